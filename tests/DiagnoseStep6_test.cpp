// Guided diagnosis, step 6 (heating, system closure, heat performance, hold
// at the maximum, supervision) against the simulator's plant in stepped
// time: every way into the cool-down with the heating off in the next
// request frame, the automatic top-up's limit, the heating budget, the hold
// with two heater stages, and the heating time of one tick.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr T_UNSIGNED16 HEIZUNG = 0x00C2; // heating 1 and 2, main contactor

// A filled unit at START degC with both heater stages and the film alarm
// above the maximum set point (100 degC).
struct Fall : DiagnoseFall {
    explicit Fall(double start, sim::PlantParameters p = GesundesGeraet()) : DiagnoseFall(Gefuellt(p))
    {
        put_parameter(EN_HEAT2, 0, 1, SPEICHERN, FALSE);
        put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE); // a reference run was made
        put_parameter(ALARM_FILM, 0, 1200, SPEICHERN, FALSE);
        CheckStackCountDelay();
        h.sim().plant().setTemperatures(start, start);
        h.run(3);
    }
    static sim::PlantParameters Gefuellt(sim::PlantParameters p)
    {
        p.tankStartL = 5.0;
        p.circuitStartL = p.circuitVolumeL;
        p.coolingWaterConnected = 1.0;
        p.mouldMassKg = 1.0;
        return p;
    }
    AnzeigeDiagnose *d() { return t.bild; }
    bool Gesehen(eDFTexte text) const { return std::count(t.gesehen.begin(), t.gesehen.end(), text) > 0; }
};

bool ImAbkuehlen(AnzeigeDiagnose *d) { return d->DiagnoseStep >= D_SCHRITT_7_PRE; }

// Every way from the heating into the cool-down of step 7 leaves the
// heating off in the next request frame.
TEST(DiagnoseSchritt6, EveryWayIntoTheCoolDownSwitchesTheHeatingOffAtOnce)
{
    const struct {
        const char *name;
        double start;                           // degC
        eDiagnoseStep von;
        std::function<void(Fall &)> vorher;     // set-up before the start
        eDiagnoseStep bei;                      // the fault comes in this state
        std::function<void(Fall &)> fehler;
        eDFTexte text;
        int status;                              // after the transition
    } faelle[] = {
        {"control sensor broken", 49.5, D_SCHRITT_6, {}, D_STARTE_AUFHEIZEN_AUF_70_GRAD,
         [](Fall &f) { f.h.sim().injectFault(sim::Fault::SensorBreak, 0); }, T1164_D621_RegelungsfAussMB, 0},
        {"motor protection", 49.5, D_SCHRITT_6, {}, D_STARTE_AUFHEIZEN_AUF_70_GRAD,
         [](Fall &f) { f.h.sim().injectFault(sim::Fault::MotorProtection); }, T1165_D622_MotorschutzFUFehlerAbbruch, 0},
        {"level drop, manual filling", 49.5, D_SCHRITT_6,
         [](Fall &) { put_parameter(NIVEAU_STATUS, 0, 0, SPEICHERN, FALSE); }, D_STARTE_AUFHEIZEN_AUF_70_GRAD,
         [](Fall &f) { f.h.sim().injectFault(sim::Fault::LowLevel); }, T1166_D623_NivMinUnterschrAbbruch, 0},
        {"level drop, automatic filling", 49.5, D_SCHRITT_6, {}, D_STARTE_AUFHEIZEN_AUF_70_GRAD,
         [](Fall &f) { f.h.sim().injectFault(sim::Fault::LowLevel); },
         T1167_D624_NivMinUntersGerKannNichtNachspeisenAbbruch, 0},
        {"film above its alarm limit", 49.5, D_SCHRITT_6, {}, D_STARTE_AUFHEIZEN_AUF_70_GRAD,
         [](Fall &f) {
             f.h.sim().setChannel(3, 125.0);
             f.h.sim().setChannel(4, 125.0);
         },
         T1168_D625_FilmtempUeberAlarmwertAbkuehlen, 2},
        {"heating budget at 85 degC", 80.0, D_SCHRITT_6,
         [](Fall &f) {
             put_parameter(TMAXH, 0, 1, SPEICHERN, FALSE);
             f.h.sim().plant().parameters().heater1Kw = 0.3;
             f.h.sim().plant().parameters().heater2Kw = 0.0;
         },
         D_STARTE_AUFHEIZEN_AUF_85_GRAD, {}, T950_D616_MaxDauerHeizungueberschritten, 0},
        {"heating budget to the maximum", 80.0, D_MELDUNG_604,
         [](Fall &f) {
             put_parameter(TMAXH, 0, 1, SPEICHERN, FALSE);
             f.h.sim().plant().parameters().heater1Kw = 0.3;
             f.h.sim().plant().parameters().heater2Kw = 0.0;
         },
         D_AUFHEIZEN_BIS_MAX_SOLLWERT, {}, T950_D616_MaxDauerHeizungueberschritten, 0},
        {"leak in the hold", 99.0, D_ANZEIGE_DER_RESTDAUER, {}, D_ANZEIGE_DER_RESTDAUER_2,
         [](Fall &f) { f.h.sim().injectFault(sim::Fault::LowLevel); }, T943_D609_WWVentilUndichtKontrollieren, 0},
        {"tight after the hold", 99.0, D_ANZEIGE_DER_RESTDAUER,
         [](Fall &) { put_parameter(THO, 0, 5, SPEICHERN, FALSE); }, D_ANZEIGE_DER_RESTDAUER_2, {},
         T941_D607_GeraetZeigtUndichtHoherTemperatur, 0},
        {"heating to the maximum skipped", 86.0, D_MELDUNG_604,
         [](Fall &f) { f.t.Bei(T937_D604_NaechsterSchrittHeizenMaxTemperatur, DiagnoseTechniker::Nein); },
         D_AUFHEIZEN_BIS_MAX_SOLLWERT, {}, T940_D606_GeraetWirdAbgekuehlt, 0},
        {"no pressure build-up", 69.5, D_SCHRITT_6,
         [](Fall &f) { f.h.sim().injectFault(sim::Fault::ValveStuckOpen, static_cast<int>(sim::Valve::SystemClosure)); },
         D_CHECK_SYSTEMVERSCHLUSS_2, {}, T954_D620_KeinDruckaufbauSystemverschlussventilDefekt, 1},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(c.name);
        Fall f(c.start);
        if (c.vorher)
            c.vorher(f);
        CheckStackCountDelay();
        f.t.OeffneBei(0, c.von, &f.b.fenster);
        f.d()->heat_up_ok = true;
        // The heating is on when the fault comes (the hold and the skipped
        // heating to the maximum come after 85 degC has switched it off).
        vSetzeAusgang(u16_OutWord, HEIZUNG, true);
        ASSERT_TRUE(f.t.LaufeBisZustand(c.bei, 1200)) << f.d()->DiagnoseStep;
        vSetzeAusgang(u16_OutWord, HEIZUNG, true);
        if (c.fehler)
            c.fehler(f);
        ASSERT_TRUE(f.t.Laufe([&] { return ImAbkuehlen(f.d()); }, 1200))
            << f.d()->DiagnoseStep << " " << f.d()->DiagnoseText->text().toStdString();
        const int wort = NaechstesAusgangsWort(f.t);
        EXPECT_EQ(wort & HEIZUNG, 0) << std::hex << wort;
        EXPECT_EQ(wort & 0x20, 0) << "filling valve";
        EXPECT_TRUE(f.Gesehen(c.text)) << f.d()->DiagnoseText->text().toStdString();
        EXPECT_EQ(f.d()->DiagnoseStatus == 1, c.status == 1);
        if (c.status == 1) {
            // Halted in front of the cool-down: it stays so until Cancel.
            EXPECT_EQ(f.d()->DiagnoseStep, D_SCHRITT_7_PRE);
            f.t.Laufe([] { return false; }, 3);
            EXPECT_EQ(f.d()->DiagnoseStep, D_SCHRITT_7_PRE);
            EXPECT_EQ(u16_OutWord & (HEIZUNG | 0x20), 0);
        }
        f.t.bild->Button_Abbruch->click();
        f.h.sim().clearFaults();
    }
}

// Automatic filling: the filling valve opens on the second tick of low
// level; after 41 ticks the run gives up.
TEST(DiagnoseSchritt6, AutomaticTopUpOpensOnTheSecondTickAndGivesUpAfterFortyOne)
{
    Fall f(55.0);
    f.t.OeffneBei(0, D_STARTE_AUFHEIZEN_AUF_70_GRAD, &f.b.fenster);
    f.d()->TimerCounterDiagnose = 1000;
    f.t.Laufe([] { return false; }, 1.0);
    f.h.sim().injectFault(sim::Fault::LowLevel);
    f.t.Laufe([] { return (u16ExtKontakte & AnzeigeDiagnose::NIVEAU_MIN) == 0; }, 1.0);
    // Ticks seen with the switch open, at the filling valve.
    int takte = 0, ventilAb = 0;
    while (takte < 60 && !ImAbkuehlen(f.d())) {
        f.t.Laufe([] { return false; }, 0.5);
        ++takte;
        if (ventilAb == 0 && (u16_OutWord & 0x20))
            ventilAb = takte;
    }
    EXPECT_EQ(ventilAb, 2);
    EXPECT_EQ(takte, 41);
    EXPECT_TRUE(f.Gesehen(T1167_D624_NivMinUntersGerKannNichtNachspeisenAbbruch));
    EXPECT_EQ(u16_OutWord & 0x20, 0);
    f.t.bild->Button_Abbruch->click();
}

// TMAXH 1 with a heater too weak to reach 50 degC: 120 ticks of budget,
// T950 on the 121st tick in 117, then the cool-down.
TEST(DiagnoseSchritt6, WeakHeaterSpendsTheBudgetOfOneMinuteIn121Ticks)
{
    sim::PlantParameters p = GesundesGeraet();
    p.heater1Kw = 0.2;
    p.heater2Kw = 0.0;
    Fall f(30.0, p);
    put_parameter(TMAXH, 0, 1, SPEICHERN, FALSE);
    f.t.OeffneBei(0, D_SCHRITT_6, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisZustand(D_UEBERWACHE_50_GRAD, 10));
    int takte = 1; // the tick that set the budget ran 117's timer handler too
    while (f.d()->DiagnoseStep == D_UEBERWACHE_50_GRAD && takte < 200) {
        f.t.Laufe([] { return false; }, 0.5);
        ++takte;
    }
    EXPECT_EQ(takte, 121);
    EXPECT_TRUE(f.Gesehen(T950_D616_MaxDauerHeizungueberschritten));
    EXPECT_TRUE(f.t.LaufeBisMeldung(T940_D606_GeraetWirdAbgekuehlt, 2)) << "the cool-down";
    f.t.bild->Button_Abbruch->click();
}

// Two heater stages: the hold runs on heating 1 alone; it begins a little
// below the maximum - 5 K, where both stages went off, and once heating 1
// has brought it to the maximum - 3 K it stays between that and the
// maximum (in 0.1 degC, 970..1000), heating 2 off throughout.
TEST(DiagnoseSchritt6, HoldAtTheMaximumStaysInItsBandOnHeatingOne)
{
    Fall f(86.0);
    put_parameter(THO, 0, 5, SPEICHERN, FALSE);
    CheckStackCountDelay();
    const T_INTEGER32 maximum = para(OBERE_GRENZE_SOLLWERT);
    ASSERT_EQ(maximum, 1000);
    f.t.OeffneBei(0, D_AUFHEIZEN_BIS_MAX_SOLLWERT, &f.b.fenster);
    f.d()->TimerCounterDiagnose = 15 * 120; // the budget of 116
    ASSERT_TRUE(f.t.LaufeBisZustand(D_ANZEIGE_DER_RESTDAUER_2, 600));
    T_INTEGER32 tief = maximum, hoch = 0;
    bool imBand = false, heizung2 = false, heizung1 = false;
    ASSERT_TRUE(f.t.Laufe(
        [&] {
            if (f.d()->DiagnoseStep != D_ANZEIGE_DER_RESTDAUER_2)
                return true;
            imBand = imBand || para(ISTWERT_INTERN) >= maximum - 30;
            if (imBand)
                tief = std::min(tief, para(ISTWERT_INTERN));
            hoch = std::max(hoch, para(ISTWERT_INTERN));
            heizung2 = heizung2 || (u16_OutWord & 0x40);
            heizung1 = heizung1 || (u16_OutWord & 0x80);
            return false;
        },
        400));
    EXPECT_EQ(f.d()->DiagnoseStep, D_GERAET_DICHT) << "tight";
    EXPECT_TRUE(imBand);
    // Heating 1 comes on once the value is below the band: it is seen a
    // tenth or two under it (one tick of cooling, the sensor's noise).
    EXPECT_GE(tief, maximum - 32);
    EXPECT_LE(hoch, maximum);
    EXPECT_TRUE(heizung1) << "heating 1 holds";
    EXPECT_FALSE(heizung2);
    f.t.bild->Button_Abbruch->click();
}

// A heating time of one tick: TDH 1 and the performance of the reference's
// duration (DURATION_HEAT_DIAGN x 100, here 1 s: 100 %).
TEST(DiagnoseSchritt6, HeatingTimeOfOneTickGivesTdhOne)
{
    Fall f(86.0);
    put_parameter(DURATION_HEAT_DIAGN, 0, 1, SPEICHERN, FALSE);
    f.t.OeffneBei(0, D_CHECK_PERFORMANCE_HEAT_3, &f.b.fenster);
    f.d()->TimerTDH = 1;
    ASSERT_TRUE(f.t.LaufeBisMeldung(T936_D603_LeistungHeizungDiagnTdg, 2));
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(TDH, 0, LESE_EAROM_WERT), 1);
    EXPECT_EQ(get_parameter(PERFORMANCE_HEAT, 0, LESE_EAROM_WERT), 100);
    EXPECT_EQ(f.d()->TimerTDH, 2);
    f.t.bild->Button_Abbruch->click();
}

} // namespace
