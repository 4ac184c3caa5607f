// Guided diagnosis, step 4 (filled unit: sensors, pressures, flows, the
// DavOzer valve): the flow check at its limits, the valve test only where
// the valve is fitted, the flow ratio of the DavOzer valve (also without an
// open flow), the alignment of control and return sensor and its skip, the
// level watch, and a DavOzer valve whose bypass never opens, against the
// simulator's plant in stepped time.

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

// A filled unit (the plant's defaults) ready for a diagnosis.
struct Fall : DiagnoseFall {
    Fall() : DiagnoseFall(sim::PlantParameters())
    {
        put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE);
        CheckStackCountDelay();
    }
    AnzeigeDiagnose *d() { return t.bild; }
    int Gesehen(eDFTexte text) const { return static_cast<int>(std::count(t.gesehen.begin(), t.gesehen.end(), text)); }
};

// The flow with the shut-off valve open against FLOW_OPEN 300: 240 and 330
// are the limits (80 % and 110 %, rounded by integer division).
TEST(DiagnoseSchritt4, FlowCheckAtItsLimits)
{
    const struct {
        int fls, pvls, ea26;
        eDFTexte text; // T001: passes
    } faelle[] = {
        {240, 20, 1, T001_Leertext},
        {239, 24, 1, T961_D426_DurchflImKurzSchlGeringPumpeSchwach}, // pressure up to 120 %: weak pump
        {239, 25, 1, T912_D410_DurchFlussMediumseitigVerstopft},
        {330, 20, 1, T001_Leertext},
        {331, 20, 1, T914_D412_DurchflussSensorDefektOder}, // the unit has a DavOzer valve
        {331, 20, 0, T913_D411_DurchFlussSensorHoherWertBauteilDefekt},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(testing::Message() << c.fls << " / " << c.pvls << " / " << c.ea26);
        Fall f;
        put_parameter(KONF_EA26, 0, static_cast<T_INTEGER16>(c.ea26), SPEICHERN, FALSE);
        put_parameter(FLOW_OPEN, 0, 300, SPEICHERN, FALSE);
        put_parameter(PR_VL_OPEN, 0, 20, SPEICHERN, FALSE);
        put_parameter(FLS, 0, static_cast<T_INTEGER16>(c.fls), SPEICHERN, FALSE);
        put_parameter(PVLS, 0, static_cast<T_INTEGER16>(c.pvls), SPEICHERN, FALSE);
        f.t.OeffneBei(0, D_CHECK_FLOW_2, &f.b.fenster);
        f.t.Bei(T915_D413_SchliessenAbSperrHahnAmKurzschussSchlauch, DiagnoseTechniker::Keine);
        ASSERT_TRUE(f.t.LaufeBisMeldung(T915_D413_SchliessenAbSperrHahnAmKurzschussSchlauch, 5));
        for (eDFTexte t : {T961_D426_DurchflImKurzSchlGeringPumpeSchwach, T912_D410_DurchFlussMediumseitigVerstopft,
                           T914_D412_DurchflussSensorDefektOder, T913_D411_DurchFlussSensorHoherWertBauteilDefekt})
            EXPECT_EQ(f.Gesehen(t), t == c.text ? 1 : 0) << t;
        f.d()->Button_Abbruch->click();
    }
}

// R = 10 x FLE / FLS in tenths; FLS 0 gives 10 x FLE. The reference run
// stores it; the diagnosis compares it and the bypass flow.
TEST(DiagnoseSchritt4, DavOzerFlowRatioAndItsCheck)
{
    const struct {
        int modus, fls, fle, referenz, flEco;
        int gespeichert;  // FLOW_ECO_ON_OFF afterwards
        eDFTexte text;    // T001: passes
    } faelle[] = {
        {1, 600, 60, 10, 0, 1, T001_Leertext},
        {1, 0, 2, 10, 0, 20, T001_Leertext},
        {0, 0, 2, 19, 0, 19, T926_D424_DAVOZERBypassventiloeffnetNicht}, // R 20 is not above 19 + 1
        {0, 600, 180, 1, 0, 1, T925_D423_DAVOZERUmlaufventilNichtZu},     // R 3 above 1 + 1
        {0, 600, 60, 1, 0, 1, T001_Leertext},
        {0, 600, 21, 1, 1, 1, T925_D423_DAVOZERUmlaufventilNichtZu},      // no flow may pass the sensor
        {0, 600, 20, 1, 1, 1, T001_Leertext},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(testing::Message() << c.modus << " " << c.fls << " " << c.fle << " " << c.flEco);
        Fall f;
        put_parameter(FLS, 0, static_cast<T_INTEGER16>(c.fls), SPEICHERN, FALSE);
        put_parameter(FLE, 0, static_cast<T_INTEGER16>(c.fle), SPEICHERN, FALSE);
        put_parameter(FLOW_ECO_ON_OFF, 0, static_cast<T_INTEGER16>(c.referenz), SPEICHERN, FALSE);
        put_parameter(FL_ECO, 0, static_cast<T_INTEGER16>(c.flEco), SPEICHERN, FALSE);
        f.t.OeffneBei(c.modus, D_WERTE_AUS_ECO_VENTIL, &f.b.fenster);
        ASSERT_TRUE(f.t.LaufeBisZustand(D_SCHRITT_5, 10)) << f.d()->DiagnoseStep;
        EXPECT_EQ(para(FLOW_ECO_ON_OFF), c.gespeichert);
        for (eDFTexte t : {T925_D423_DAVOZERUmlaufventilNichtZu, T926_D424_DAVOZERBypassventiloeffnetNicht})
            EXPECT_EQ(f.Gesehen(t), t == c.text ? 1 : 0) << t;
        EXPECT_EQ(u16_OutWord_Erw & 0x04, 0) << "DavOzer valve off at the end of the step";
        f.d()->Button_Abbruch->click();
    }
}

// Yes at 78 moves control and return sensor half their gap towards each
// other (stored); Skip leaves both offsets as they were.
TEST(DiagnoseSchritt4, AlignmentOfControlAndReturnSensorAndItsSkip)
{
    for (const bool ja : {true, false}) {
        SCOPED_TRACE(ja ? "yes" : "skip");
        Fall f;
        put_parameter(OFFSET_1_REGEL, 0, 0, SPEICHERN, FALSE);
        put_parameter(OFFSET_RL, 0, 0, SPEICHERN, FALSE);
        f.h.sim().setChannel(2, 26.1); // the return sensor 1.1 K above the water
        f.h.sim().plant().setTemperatures(25.0, 25.0);
        f.h.sim().setChannel(0, 25.0);
        f.h.run(5);
        const T_INTEGER32 regel = para(ISTWERT_INTERN), ruecklauf = para(ISTWERT_RUECKLAUF);
        ASSERT_GT(ruecklauf - regel, 5);
        f.t.Bei(T971_AbglVorRueckLaufVornehmen, ja ? DiagnoseTechniker::Weiter : DiagnoseTechniker::Nein);
        f.t.OeffneBei(0, D_ABGLEICH_VL_RL, &f.b.fenster);
        ASSERT_TRUE(f.t.LaufeBisZustand(D_CHECK_DRUCK_VL, 5));
        CheckStackCountDelay();
        EXPECT_EQ(get_parameter(OFFSET_1_REGEL, 0, LESE_EAROM_WERT), ja ? (ruecklauf - regel + 1) / 2 : 0);
        EXPECT_EQ(get_parameter(OFFSET_RL, 0, LESE_EAROM_WERT), ja ? (regel - ruecklauf + 1) / 2 : 0);
        f.d()->Button_Abbruch->click();
    }
}

// The level during the step: automatic filling opens the filling valve
// while the minimum switch is open and closes it once it is wet; manual
// filling asks for a top-up on every tick (status 3, then Next).
TEST(DiagnoseSchritt4, LevelWatchFillsOrAsksForATopUp)
{
    for (const bool automatisch : {true, false}) {
        SCOPED_TRACE(automatisch ? "automatic" : "manual");
        Fall f;
        put_parameter(NIVEAU_STATUS, 0, automatisch ? 1 : 0, SPEICHERN, FALSE);
        f.t.Bei(T927_D425_BeffuellenMinMediumNachfuellen, DiagnoseTechniker::Keine);
        f.t.OeffneBei(0, D_SCHRITT_4, &f.b.fenster);
        ASSERT_TRUE(f.t.LaufeBisZustand(D_CHECK_TEMPERATUREN_STEP4_60s, 2));
        f.h.sim().injectFault(sim::Fault::LowLevel);
        f.t.Laufe([] { return false; }, 3);
        if (automatisch) {
            EXPECT_EQ(u16_OutWord & 0x20, 0x20);
            EXPECT_EQ(f.Gesehen(T927_D425_BeffuellenMinMediumNachfuellen), 0);
        } else {
            EXPECT_EQ(u16_OutWord & 0x20, 0);
            EXPECT_GE(f.Gesehen(T927_D425_BeffuellenMinMediumNachfuellen), 5) << "on every tick";
            EXPECT_EQ(f.d()->DiagnoseStatus, 3);
        }
        EXPECT_EQ(f.d()->DiagnoseStep, D_CHECK_TEMPERATUREN_STEP4_60s) << "the count-down goes on";
        f.h.sim().clearFaults();
        f.t.Laufe([] { return false; }, 1);
        EXPECT_EQ(u16_OutWord & 0x20, 0);
        f.d()->Button_Abbruch->click();
    }
}

// The valve test switches the DavOzer valve (extended output 0x04) for its
// 10 s only on a unit with the valve's input, KONF_EA26 1 (the DavOzer
// menu's rule); the configuration bit alone is set on every unit.
TEST(DiagnoseSchritt4, DavOzerValveTestOnlyWithTheValvesInput)
{
    for (const int ea26 : {0, 1, 2}) {
        SCOPED_TRACE(ea26);
        Fall f;
        put_parameter(KONF_EA26, 0, static_cast<T_INTEGER16>(ea26), SPEICHERN, FALSE);
        put_parameter(FLS, 0, 600, SPEICHERN, FALSE);
        f.t.OeffneBei(0, D_OEFFNE_ABSPERRHAHN_2, &f.b.fenster);
        long geschaltet = 0; // 10 ms steps with the valve on
        ASSERT_TRUE(f.t.Laufe(
            [&] {
                geschaltet += (u16_OutWord_Erw & 0x04) != 0;
                return f.d()->DiagnoseStep == D_SCHRITT_5;
            },
            40));
        const bool test = ea26 == 1;
        EXPECT_EQ(geschaltet > 0, test);
        if (test) {
            EXPECT_GE(geschaltet, 1000) << "its 10 s and the two readings";
        }
        EXPECT_EQ(f.Gesehen(T923_D421_DerDruckBetraegtPvle), test ? 1 : 0);
        EXPECT_EQ(f.Gesehen(T924_D422_DerDurchflussBetraegtFle), test ? 1 : 0);
        EXPECT_EQ(u16_OutWord_Erw & 0x04, 0);
        f.d()->Button_Abbruch->click();
    }
}

// A DavOzer valve whose bypass never opens leaves the full flow: R 10 is
// far above the reference's 1.
TEST(DiagnoseSchritt4, DavOzerValveStuckClosedKeepsTheFullFlow)
{
    Fall f;
    put_parameter(KONF_EA26, 0, 1, SPEICHERN, FALSE);
    put_parameter(FLOW_ECO_ON_OFF, 0, 1, SPEICHERN, FALSE);
    f.h.sim().injectFault(sim::Fault::ValveStuckClosed, static_cast<int>(sim::Valve::DavOzer));
    f.h.sim().plant().parameters().circuitVolumeL = 1.0;
    f.t.OeffneBei(0, D_OEFFNE_ABSPERRHAHN_2, &f.b.fenster);
    put_parameter(FLS, 0, 360, SPEICHERN, FALSE); // the pump's full 36.0 l/min
    ASSERT_TRUE(f.t.LaufeBisZustand(D_SCHRITT_5, 40));
    EXPECT_EQ(f.Gesehen(T925_D423_DAVOZERUmlaufventilNichtZu), 1);
    EXPECT_NEAR(para(FLE), 360, 10);
    f.d()->Button_Abbruch->click();
}

} // namespace
