// Guided diagnosis, step 3 (level switches, filling, pump, top-up and water
// change) against the simulator's plant in stepped time: the motor
// protection, the component blamed for too high a head, a leak during the
// top-up, the automatic level test's time limit, the reference filling time
// stored once, and the level test by hand with the technician filling what
// the message asks.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Fall = DiagnoseFall;

// A filled unit with cooling water: the tank at LITER, the circuit full.
sim::PlantParameters Gefuellt(double liter)
{
    sim::PlantParameters p;
    p.tankStartL = liter;
    return p;
}

bool Aus(T_UNSIGNED16 bits) { return (u16_OutWord.load() & bits) == 0; }

TEST(DiagnoseSchritt3, MotorProtectionHaltsThePumpCheckWithThePumpOff)
{
    Fall f(Gefuellt(7.0));
    f.h.sim().injectFault(sim::Fault::MotorProtection);
    f.h.run(1.0);
    f.t.OeffneBei(1, D_SCHRITT_3_2, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisMeldung(T890_D312_MotorschutzFUIstDefekt, 10));
    EXPECT_EQ(f.t.bild->DiagnoseStep, D_CHECK_PUMPE_3);
    EXPECT_EQ(f.t.bild->DiagnoseStatus, 1);
    EXPECT_TRUE(Aus(0x0010));
    f.t.bild->Button_Abbruch->click();
}

TEST(DiagnoseSchritt3, SoundPumpGoesOnToTheTopUp)
{
    Fall f(Gefuellt(7.0));
    f.t.OeffneBei(1, D_SCHRITT_3_2, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisZustand(D_CHECK_FUELLUNG_AUTO_2, 10));
    EXPECT_FALSE(Aus(0x0010)) << "the pump runs on";
    EXPECT_GT(para(ISTWERT_DRUCK_VL), 9);
    EXPECT_LE(para(ISTWERT_DRUCK_VL), (para(PR_VL_CLOSE) * 7 + 5) / 10);
    f.t.bild->Button_Abbruch->click();
}

// A flow-line pressure above 70 % of the reference's head in the pump check
// blames the DavOzer valve only where one is fitted (KONF_EA26 1, the
// DavOzer menu's rule), else the return-line valve or the shut-off valve.
TEST(DiagnoseSchritt3, PressureTooHighBlamesTheDavOzerValveOnlyWhereOneIsFitted)
{
    const struct {
        int ea26, rls;
        eDFTexte text;
    } faelle[] = {
        {1, 0, T891_D313_DavozerVentiulUmlaufGeschlossenZustandFest},
        {0, 1, T892_D314_MagnetVentilRuecklaufSicherSitztFest},
        {0, 0, T893_D315_DruckZuHochAbsperrHahn_SchmutzFaenger},
        {2, 0, T893_D315_DruckZuHochAbsperrHahn_SchmutzFaenger},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(testing::Message() << c.ea26 << " / " << c.rls);
        Fall f(Gefuellt(7.0));
        put_parameter(KONF_EA26, 0, static_cast<T_INTEGER16>(c.ea26), SPEICHERN, FALSE);
        put_parameter(EN_RLS, 0, static_cast<T_INTEGER16>(c.rls), SPEICHERN, FALSE);
        put_parameter(PR_VL_CLOSE, 0, 1, SPEICHERN, FALSE); // 0.1 bar: any head is too high
        f.t.OeffneBei(1, D_SCHRITT_3_2, &f.b.fenster);
        ASSERT_TRUE(f.t.Laufe([&] { return f.t.bild->DiagnoseStatus == 1; }, 10));
        EXPECT_EQ(f.t.bild->DiagnoseStep, D_CHECK_PUMPE_3);
        EXPECT_EQ(f.t.bild->AktuelleMeldung(), c.text);
        EXPECT_TRUE(Aus(0x0010)) << "the pump off";
        f.t.bild->Button_Abbruch->click();
    }
}

// A leak the filling valve outruns: every loss of level during the top-up
// refills; the 51st loss, after 50 refills, ends the run.
TEST(DiagnoseSchritt3, LeakDuringTheTopUpEndsTheRunAfterFiftyRefills)
{
    sim::PlantParameters p = Gefuellt(2.5);
    p.leakLpm = 3.0;
    Fall f(p);
    f.t.OeffneBei(1, D_CHECK_FUELLUNG_AUTO, &f.b.fenster);
    int nachfuellungen = 0;
    f.t.Bei(T969_EsWirdNachgefuellt, DiagnoseTechniker::Keine, [&] { ++nachfuellungen; });
    ASSERT_TRUE(f.t.LaufeBisMeldung(T897_D319_GeraetKannNichtBefuellenServiceF, 600));
    EXPECT_EQ(f.t.bild->DiagnoseStep, D_ENDE);
    EXPECT_EQ(f.t.bild->DiagnoseStatus, 1) << "only Cancel";
    EXPECT_EQ(f.t.bild->anzahl_cyc_fill, 50);
    EXPECT_EQ(nachfuellungen, 50);
    EXPECT_TRUE(Aus(0x0010));
    f.t.Laufe([] { return false; }, 2);
    EXPECT_EQ(f.t.bild->DiagnoseStep, D_ENDE) << "halted: the end waits for Cancel";
    f.t.bild->Button_Abbruch->click();
}

// The minimum switch never closes (no water): with TEF_MIN_Zeit 30 the
// halt comes on the tick on which WarteZeit reaches 62 (62 / 2 > 30).
TEST(DiagnoseSchritt3, AutomaticLevelTestHaltsWhenWaitingExceedsItsLimit)
{
    sim::PlantParameters p = Gefuellt(0.0);
    p.coolingWaterConnected = 0.0;
    Fall f(p);
    f.t.OeffneBei(0, D_ERMITTLE_DIA_NIV_MIN, &f.b.fenster);
    f.t.bild->TEF_MIN_Zeit = 30;
    f.t.bild->WarteZeit = 0;
    f.t.bild->DiagnoseStatus = 2; // the ask of the state before
    int gesehen = -1;
    for (int takt = 0; takt < 80 && f.t.bild->DiagnoseStatus != 1; ++takt) {
        gesehen = f.t.bild->WarteZeit; // what the timer handler sees in this tick
        for (int i = 0; i < 50; ++i)
            f.t.Schritt();
    }
    EXPECT_EQ(gesehen, 62);
    EXPECT_EQ(f.t.bild->AktuelleMeldung(), T880_D302_SchwimmerSchMinimumIstDefekt);
    EXPECT_EQ(f.t.bild->DiagnoseStep, D_ERMITTLE_DIA_NIV_MIN);
    EXPECT_TRUE(Aus(0x0120)) << "filling valve and system closure off";
    f.t.bild->Button_Abbruch->click();
}

// The reference run stores the filling time to the minimum switch once,
// when the state is left, not on every tick of the wait.
TEST(DiagnoseSchritt3, ReferenceFillingTimeIsStoredOnceWhenTheStateIsLeft)
{
    Fall f(LeeresGeraet());
    f.h.sim().plant().connectCoolingWater(true);
    f.t.OeffneBei(1, D_SCHRITT_3_NIV_AUTO, &f.b.fenster);
    const T_INTEGER32 anfang = para(DURATION_FILL_MIN);
    int aenderungen = 0, takteIn47 = 0;
    T_INTEGER32 zuletzt = anfang;
    ASSERT_TRUE(f.t.Laufe(
        [&] {
            if (para(DURATION_FILL_MIN) != zuletzt) {
                zuletzt = para(DURATION_FILL_MIN);
                ++aenderungen;
            }
            if (f.t.bild->DiagnoseStep == D_ERMITTLE_REF_NIV_MIN && f.t.uhr.JetztMs() % 500 == 0)
                ++takteIn47;
            return f.t.bild->DiagnoseStep >= D_SCHRITT_3_2;
        },
        150));
    EXPECT_GT(takteIn47, 100) << "the tank filled from the minimum to the maximum switch meanwhile";
    EXPECT_EQ(aenderungen, 1);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(DURATION_FILL_MIN, 0, LESE_EAROM_WERT), zuletzt);
    EXPECT_NE(zuletzt, anfang);
    f.t.bild->Button_Abbruch->click();
}

// The level test by hand with one switch: the technician fills the litres
// the message names, the minimum switch closes, and the run goes on to the
// pump (35, 36, 37, 53); No on the question skips the test.
TEST(DiagnoseSchritt3, LevelTestByHandAndItsSkip)
{
    for (const bool ueberspringen : {false, true}) {
        SCOPED_TRACE(ueberspringen ? "skipped" : "by hand");
        sim::PlantParameters p = Gefuellt(0.0);
        Fall f(p);
        put_parameter(NIVEAU_STATUS, 0, 0, SPEICHERN, FALSE);
        put_parameter(FLOATSW_QUANT, 0, 1, SPEICHERN, FALSE);
        put_parameter(FILL_VOLUME_MIN, 0, 25, SPEICHERN, FALSE);
        if (ueberspringen)
            f.t.Bei(T957_MoechtenSieDiaSchwSchManuDurchfuehren, DiagnoseTechniker::Nein);
        f.t.OeffneBei(1, D_SCHRITT_3, &f.b.fenster);
        ASSERT_TRUE(f.t.LaufeBisZustand(D_CHECK_PUMPE_2, 20));
        const auto &g = f.t.gesehen;
        EXPECT_EQ(g.front(), T957_MoechtenSieDiaSchwSchManuDurchfuehren);
        const bool gefuellt = std::count(g.begin(), g.end(), T878_D300_FuellenSieManuell) == 1;
        const bool ok = std::count(g.begin(), g.end(), T879_D301_SchwimmerSchalterMinimumArbeitetKorrekt) == 1;
        EXPECT_EQ(gefuellt, !ueberspringen);
        EXPECT_EQ(ok, !ueberspringen);
        EXPECT_NEAR(f.h.sim().plant().tankLitres(), ueberspringen ? 0.0 : 2.5, 0.01);
        f.t.bild->Button_Abbruch->click();
    }
}

} // namespace
