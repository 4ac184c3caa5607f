// The set-point program runner, stepped with the controller core against
// the simulator: the sequence control ticks it once a second and its set
// point becomes SOLLWERT_AKT. Ramps up and down, repeat, a 0-minute step,
// switching off, a change of the temperature unit while a program runs and
// with a recipe, the factory values or a parameter set, DELETE_ALL, and
// loads from another thread while programs run.

#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/ProgrammRegler.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "support/Bildschirm.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/ProgrammDateien.h"
#include "support/UnitHarness.h"
#include "support/UsbStick.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }

// Writes the program NAME of STEPS (start, end, minutes) in degC.
void Schreibe(const QString &name, std::initializer_list<sProgramm> schritte)
{
    ASSERT_TRUE(SchreibeProgrammDatei(sFkt_ProgrammOrdner(), name, schritte));
}

class ProgrammLauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.start();
        uiKey = TASTE_EIN;
        h.step(5);
        uiKey = 0;
        h.run(1.0);
        ASSERT_TRUE(ses_ein_flag);
        Programme = &regler;
    }
    void TearDown() override { Programme = nullptr; }

    // Loads the folder and starts program 0; one pass of the sequence
    // control takes its set point.
    void Starte(bool wiederholen = false)
    {
        regler.LadeProgramme();
        ASSERT_TRUE(regler.StarteProgramm(0));
        if (wiederholen)
            regler.SetModeRepeat();
        takte_ = 0;
        h.step(5);
    }
    // Steps the unit until the runner has made its N-th tick since the
    // start (or stopped); the same pass of the sequence control has copied
    // its set point. A tick moves AktSekunde on, or back to 0 at a restart.
    T_INTEGER32 NachTakt(int n)
    {
        for (long i = 0; i < 200L * 1000 && regler.Running && takte_ < n; ++i) {
            const int vorher = regler.AktSekunde;
            h.step(1);
            if (regler.AktSekunde != vorher)
                ++takte_;
        }
        return ram(SOLLWERT_AKT);
    }
    int takte_ = 0;
    std::shared_ptr<Programm> Programm0() const { return regler.HoleProgramm(0); }

    HostRoot root;
    UnitHarness h;
    ProgrammRegler regler;
};

TEST_F(ProgrammLauf, RampUpOnceReachesItsEndAndStops)
{
    Schreibe(QStringLiteral("auf"), {sProgramm(20, 80, 10)});
    Starte();
    EXPECT_EQ(ram(SOLLWERT_AKT), 20);
    EXPECT_EQ(set_status, 3) << "the program is the set-point source";
    EXPECT_EQ(Programm0()->Modus, PROGRAMM_EINMAL);
    EXPECT_EQ(NachTakt(10), 21);
    EXPECT_EQ(NachTakt(300), 50);
    EXPECT_EQ(NachTakt(599), 80);
    EXPECT_TRUE(regler.Running);
    NachTakt(600);
    EXPECT_FALSE(regler.Running);
    EXPECT_EQ(regler.Sollwert, 80);
    EXPECT_EQ(Programm0()->Modus, PROGRAMM_AUS);
    EXPECT_FALSE(Programm0()->IstAktiv);
    h.step(5);
    EXPECT_EQ(set_status, 0) << "back to the operator's set point";
}

TEST_F(ProgrammLauf, RampDown)
{
    Schreibe(QStringLiteral("ab"), {sProgramm(80, 20, 5)});
    Starte();
    EXPECT_EQ(ram(SOLLWERT_AKT), 80);
    EXPECT_EQ(NachTakt(5), 79);
    EXPECT_EQ(NachTakt(150), 50);
    EXPECT_EQ(NachTakt(299), 20);
}

TEST_F(ProgrammLauf, RepeatBeginsStepOneAt600AndStartsAgainAt900)
{
    Schreibe(QStringLiteral("wdh"), {sProgramm(20, 80, 10), sProgramm(80, 80, 5)});
    Starte(true);
    EXPECT_EQ(NachTakt(599), 80);
    EXPECT_EQ(Programm0()->AktStep, 0);
    EXPECT_EQ(NachTakt(600), 80);
    EXPECT_EQ(Programm0()->AktStep, 1);
    EXPECT_EQ(NachTakt(899), 80);
    EXPECT_EQ(NachTakt(900), 20) << "step 0's start value in the same tick";
    EXPECT_EQ(regler.AktSekunde, 0);
    EXPECT_EQ(Programm0()->AktStep, 0);
    EXPECT_TRUE(regler.Running);
    EXPECT_EQ(Programm0()->Modus, PROGRAMM_WIEDERHOLEN);
    EXPECT_EQ(NachTakt(910), 21) << "the second pass ramps again";
}

TEST_F(ProgrammLauf, ZeroMinuteStepHoldsItsStartUntilTheFirstTick)
{
    Schreibe(QStringLiteral("null"), {sProgramm(30, 40, 0)});
    Starte();
    EXPECT_EQ(ram(SOLLWERT_AKT), 30);
    NachTakt(1);
    EXPECT_FALSE(regler.Running) << "run once: stops after its one tick";
    EXPECT_EQ(regler.Sollwert, 30);

    Starte(true);
    EXPECT_EQ(ram(SOLLWERT_AKT), 30);
    for (int i = 0; i < 3; ++i) {
        const long bis = h.ticks() + 100;
        while (h.ticks() < bis)
            h.step(1);
        EXPECT_TRUE(regler.Running);
        EXPECT_EQ(ram(SOLLWERT_AKT), 40) << "repeating: holds the end value";
    }
}

TEST_F(ProgrammLauf, SwitchingOffStopsAndSwitchingOnDoesNotRestart)
{
    Schreibe(QStringLiteral("aus"), {sProgramm(20, 80, 10)});
    Starte();
    NachTakt(20);
    uiKey = TASTE_AUS;
    h.step(5);
    uiKey = 0;
    h.step(10);
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_FALSE(regler.Running);
    EXPECT_EQ(Programm0()->Modus, PROGRAMM_AUS);
    uiKey = TASTE_EIN;
    h.step(5);
    uiKey = 0;
    h.run(3.0);
    EXPECT_TRUE(ses_ein_flag);
    EXPECT_FALSE(regler.Running);
    EXPECT_EQ(set_status, 0);
}

TEST_F(ProgrammLauf, UnitChangeAtMinuteFiveGoesOnInTenthsWithoutAJump)
{
    Schreibe(QStringLiteral("einheit"), {sProgramm(20, 80, 10)});
    Starte();
    EXPECT_EQ(NachTakt(300), 50);
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 2, SPEICHERN, false, false));
    EXPECT_TRUE(regler.Running) << "a change of unit does not stop the program";
    EXPECT_EQ(regler.Sollwert, 500);
    h.step(5);
    EXPECT_EQ(ram(SOLLWERT_AKT), 500);
    EXPECT_EQ(Programm0()->Step[0].StartTemp, 200);
    EXPECT_EQ(Programm0()->Modus, PROGRAMM_EINMAL) << "the reloaded program shows that it runs";
    EXPECT_TRUE(Programm0()->IstAktiv);
    EXPECT_EQ(NachTakt(301), 501);
    EXPECT_EQ(NachTakt(599), 799);
    NachTakt(600);
    EXPECT_FALSE(regler.Running);
    EXPECT_EQ(regler.Sollwert, 799);
}

TEST_F(ProgrammLauf, DeleteAllStopsTheProgramAndEmptiesTheTable)
{
    Schreibe(QStringLiteral("weg"), {sProgramm(20, 80, 10)});
    Starte();
    NachTakt(5);
    put_parameter_pre(DELETE_ALL, 0, 1, SPEICHERN, false, true);
    EXPECT_FALSE(regler.Running);
    EXPECT_FALSE(QDir(sFkt_ProgrammOrdner()).exists());
    EXPECT_EQ(regler.AnzahlProgramme(), 0);
    EXPECT_TRUE(regler.Kopie().Texte.isEmpty());
    h.step(5);
    EXPECT_EQ(set_status, 0);
}

TEST_F(ProgrammLauf, ProgramWithoutStepsDoesNotStart)
{
    QDir().mkpath(sFkt_ProgrammOrdner());
    root.write(QStringLiteral("/home/root/programm/leer.prog"), "Leer\r\n00:0001:0000:\r\nEndeProgramm");
    regler.LadeProgramme();
    EXPECT_FALSE(regler.StarteProgramm(0));
    EXPECT_FALSE(regler.StarteProgramm(5)) << "no program at that index";
    EXPECT_FALSE(regler.Running);
    EXPECT_EQ(regler.HoleProgramm(0)->Modus, PROGRAMM_AUS);
    regler.StoppeProgramm(); // with nothing running: clears the flags only
    EXPECT_FALSE(regler.Running);
}

// The temperature unit can also change with values taken as they stand: a
// recipe, the factory values (the backup set) or a parameter set saved in
// another unit. The programs follow as after an ordinary change of
// GRAD_C_F: one started afterwards runs in the new unit.
TEST(ProgrammEinheit, ProgramsFollowAUnitTakenWithARecipeTheFactoryValuesOrAParameterSet)
{
    const QDateTime zeit(QDate(2027, 2, 1), QTime(9, 5));
    // The step from 20 to 80 degC in degC, degF and tenths of degC.
    const T_INTEGER32 start[] = {20, 68, 200}, ende[] = {80, 176, 800};
    QString rezept;
    const struct {
        const char *weg;
        T_INTEGER16 gesichert, vorher; // GRAD_C_F when saved, and when taken
        std::function<void()> sichern, nehmen;
    } faelle[] = {
        {"recipe", 0, 1,
         [&] {
             // A set-point range that lies within the limits of both units
             // (the recipe is checked against the limits the unit keeps).
             for (const auto &[p, w] : {std::pair{SP_MIN, 10}, {SP_MAX, 90}, {SOLLWERT1, 40}, {SOLLWERT2, 40}})
                 put_parameter(p, 0, T_INTEGER16(w), SPEICHERN, FALSE);
             ASSERT_TRUE(bFkt_WerkzeugSpeichern(sFkt_WerkzeugOrdner(), rezept, QStringLiteral("Form"), false, zeit));
         },
         [&] { ASSERT_TRUE(bFkt_WerkzeugAnwenden(sFkt_WerkzeugOrdner() + rezept)); }},
        {"factory values", 2, 0, [] { SchreibeZweitenParameterSatz(); }, [] { ASSERT_TRUE(bFkt_WerksReset()); }},
        {"parameter set", 1, 0, [] { ASSERT_TRUE(SpeichereParametersatz2()); },
         [] { ASSERT_EQ(LeseParametersatz2(), 0); }},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.weg);
        Bildschirm b;
        UsbStick stick{b.root};
        ProgrammRegler regler;
        Programme = &regler;
        Schreibe(QStringLiteral("p"), {sProgramm(20, 80, 10)});
        // Saved in one unit, then the unit changed the ordinary way.
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, f.gesichert, SPEICHERN, false, false));
        CheckStackCountDelay();
        f.sichern();
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, f.vorher, SPEICHERN, false, false));
        CheckStackCountDelay();
        regler.LadeProgramme();
        ASSERT_EQ(regler.HoleProgramm(0)->Step[0].StartTemp, start[f.vorher]);

        f.nehmen();
        ASSERT_EQ(para(GRAD_C_F), f.gesichert);
        ASSERT_TRUE(regler.StarteProgramm(0));
        EXPECT_EQ(regler.Sollwert, start[f.gesichert]);
        EXPECT_EQ(regler.HoleProgramm(0)->Step[0].EndTemp, ende[f.gesichert]);
        regler.StoppeProgramm();
        Programme = nullptr;
    }
}

// Loads from another thread while the runner ticks and starts and stops:
// every replaced program stays valid for whoever holds it.
TEST(ProgrammRegler, LoadsFromAnotherThreadLeaveTicksAndHoldersValid)
{
    HostRoot root;
    SetzeParameterZurueck();
    Schreibe(QStringLiteral("a"), {sProgramm(20, 80, 1), sProgramm(80, 20, 1)});
    Schreibe(QStringLiteral("b"), {sProgramm(30, 30, 0)});
    ProgrammRegler r;
    r.LadeProgramme();
    const std::shared_ptr<Programm> gehalten = r.HoleProgramm(0);
    std::atomic<bool> fertig{false};
    std::thread lader([&] {
        while (!fertig)
            r.LadeProgramme();
    });
    // At least 200 rounds, and on until the loader has replaced the table a
    // few times (a busy machine may hold the loader back).
    for (int runde = 0; runde < 200 || (r.Ladungen < 4 && runde < 100000); ++runde) {
        r.StarteProgramm(runde % 2);
        if (runde % 3 == 0)
            r.SetModeRepeat();
        for (int t = 0; t < 150; ++t)
            r.ProgrammReglerIdle();
        const ProgrammRegler::Tabelle kopie = r.Kopie();
        ASSERT_EQ(kopie.Dateien.size(), 2);
        ASSERT_EQ(kopie.Programme.size(), 2u);
        r.StoppeProgramm();
    }
    fertig = true;
    lader.join();
    EXPECT_EQ(gehalten->StepCount, 2) << "the replaced program is still whole";
    EXPECT_EQ(gehalten->Step[1].EndTemp, 20);
    EXPECT_GT(r.Ladungen, 1u);
}

} // namespace
