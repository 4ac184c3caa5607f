// Distributor valve control: valve outputs by mode and state as the boards
// receive them, holding off, flow controller, set-flow recomputation with
// pressure set points and pump set point, sensor faults, and the automatic
// mode on the simulated plant.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/Zonenregelung.h"
#include "SimConsole.h"
#include "support/VerteilerUmgebung.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class WasserVerteilerRegelungTest : public VerteilerTest {
protected:
    void SetUp() override
    {
        VerteilerTest::SetUp();
        KonfiguriereVerteiler(1);
        SetzePara(EN_MOTOR_VALVE, 1);
        SetzePara(CAL_MV, 0);
    }

    static void schritte(int n)
    {
        for (int i = 0; i < n; ++i)
            WV_Regelung();
    }

    // Unit on in the automatic mode until it has settled (the mean circuit
    // temperature equals its average): 60 s of initialisation, then one
    // round of the circuits.
    static void zumAktivZustand()
    {
        GeraetEin(true);
        SetzePara(MODUS_WV, 2);
        schritte(1200 + 16);
        ASSERT_EQ(Para(WV_REG), 3);
    }

    // The valve value and test bit of CIRCUIT (from 1) in the simulator's
    // "valves" listing.
    static std::pair<int, int> ventil(UnitHarness &lauf, int kreis)
    {
        sim::SimConsole konsole(lauf.sim(), std::string());
        std::istringstream in(konsole.execute("valves"));
        std::string zeile;
        while (std::getline(in, zeile)) {
            int k = 0, wert = 0, test = 0;
            if (std::sscanf(zeile.c_str(), "circuit %d valve %d test %d", &k, &wert, &test) == 3 && k == kreis)
                return {wert, test};
        }
        ADD_FAILURE() << "no line for circuit " << kreis;
        return {-1, -1};
    }
};

TEST_F(WasserVerteilerRegelungTest, ValveOutputsReachTheBoardByModeSignalAndState)
{
    struct Fall {
        const char *name;
        T_INTEGER16 calMv;
        bool ein;
        T_INTEGER16 kreise; // QUANT_CIRCUITS_1
        T_INTEGER16 stellwert;
        int kreis; // from 1
        int erwartet;
    };
    const Fall faelle[] = {
        {"fixed 40 %", 0, true, 8, 40, 4, 400},   {"4-20 mA 50 %", 1, true, 8, 50, 4, 600},
        {"4-20 mA 0 %", 1, true, 8, 0, 4, 200},    {"unit off", 0, false, 8, 40, 4, 1000},
        {"unit off 4-20 mA", 1, false, 8, 40, 4, 1000}, {"absent circuit", 0, true, 4, 40, 6, 0},
        {"absent circuit 4-20 mA", 1, true, 4, 40, 6, 200},
    };
    for (const Fall &f : faelle) {
        UnitHarness lauf;
        lauf.start();
        reset_verz = 0;
        KonfiguriereVerteiler(1);
        SetzePara(EN_MOTOR_VALVE, 1);
        SetzePara(MODUS_WV, 0);
        SetzePara(CAL_MV, f.calMv);
        SetzePara(QUANT_CIRCUITS_1, f.kreise);
        SetzePara(VALVE_STELLWERT_X, f.stellwert, T_INTEGER16(f.kreis - 1));
        GeraetEin(f.ein);
        lauf.run(2.0);
        EXPECT_EQ(Para(Y_AKT_X, T_INTEGER16(f.kreis - 1)), f.erwartet) << f.name;
        EXPECT_EQ(ventil(lauf, f.kreis), std::make_pair(f.erwartet, 0)) << f.name;
    }
}

TEST_F(WasserVerteilerRegelungTest, WithoutMotorValvesTheValvesStayOpenUnlessThePumpFollowsTheDistributor)
{
    struct Fall {
        T_INTEGER16 motor, modusPumpe;
        T_INTEGER32 erwartet;
    };
    const Fall faelle[] = {{1, 0, 300}, {0, 0, 1000}, {0, 3, 1000}, {0, 4, 300}};
    GeraetEin(true);
    SetzePara(MODUS_WV, 0);
    SetzePara(VALVE_STELLWERT_X, 30, 3);
    for (const Fall &f : faelle) {
        SetzePara(EN_MOTOR_VALVE, f.motor);
        SetzePara(MODUS_PUMPE, f.modusPumpe);
        schritte(16);
        EXPECT_EQ(Para(Y_AKT_X, 3), f.erwartet) << f.motor << " " << f.modusPumpe;
    }
}

TEST_F(WasserVerteilerRegelungTest, CoolDownEmptyingDavozerAndLeakStopHoldTheAlarmsOffAndOpenTheValves)
{
    std::atomic<bool> *flaggen[] = {&off_60_flag, &fo_60_flag, &change_flag, &bOutHeatDavozerDelayed, nullptr};
    for (std::atomic<bool> *flagge : flaggen) {
        vWasserVerteilerRegelungZuruecksetzen();
        SetzePara(LECKSTOP_BETRIEB, 0);
        zumAktivZustand();
        SetzePara(MODUS_WV, 0);
        SetzePara(VALVE_STELLWERT_X, 20, 5);
        schritte(16);
        ASSERT_EQ(Para(Y_AKT_X, 5), 200);
        ASSERT_FALSE(bUnterdrueckeAlarme);

        if (flagge)
            *flagge = true;
        else
            SetzePara(LECKSTOP_BETRIEB, 1);
        schritte(16);
        EXPECT_TRUE(bUnterdrueckeAlarme);
        EXPECT_EQ(Para(Y_AKT_X, 5), 1000);
        EXPECT_EQ(Para(WV_REG), 0);
        EXPECT_EQ(TextTextfeld, T001_Leertext);
        if (flagge)
            *flagge = false;
    }
}

TEST_F(WasserVerteilerRegelungTest, FlowControllerByProportionalIntegralAndDerivativePart)
{
    struct Schritt {
        T_INTEGER16 e;
        T_INTEGER16 y;
    };
    struct Fall {
        T_INTEGER16 xp, tn, tv;
        std::vector<Schritt> folge;
    };
    const Fall faelle[] = {
        // Proportional alone, band 3.0: full output at an error of 30.
        {30, 0, 0, {{30, 1000}, {15, 500}, {-10, 0}, {0, 0}}},
        // Band 0 counts as the gain 1000.
        {0, 0, 0, {{1, 1000}, {0, 0}}},
        // Integral, reset time 10 s: 0.08 of the proportional part per step;
        // an error beyond 1.02 bands empties it.
        {30, 10, 0, {{15, 540}, {15, 580}, {31, 1000}, {15, 540}}},
        // Derivative on a change of at least 20, only within two bands.
        {30, 0, 8, {{0, 0}, {25, 1000}, {25, 833}, {19, 633}}},
    };
    for (const Fall &f : faelle) {
        vWasserVerteilerRegelungZuruecksetzen();
        for (const Schritt &s : f.folge)
            EXPECT_EQ(pid_f_WV_Durchfluss(s.e, 7, f.xp, f.tn, f.tv), s.y)
                << "xp " << f.xp << " tn " << f.tn << " tv " << f.tv << " e " << s.e;
    }
    EXPECT_EQ(pid_f_WV_Durchfluss(30, 16, 30, 0, 0), 0) << "no circuit 16";
    EXPECT_FLOAT_EQ(f_WVmin_max(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(f_WVmin_max(-5.0f, 0.0f, 1.0f), 0.0f);
}

TEST_F(WasserVerteilerRegelungTest, SetFlowFromTheTemperatureDifferenceWithItsBounds)
{
    struct Fall {
        const char *name;
        T_INTEGER16 fluss, temperatur, dt, alarmMin, flowMin, flowMax;
        T_INTEGER32 erwartet;
    };
    const T_INTEGER16 aus = -1; // ALARM_FLOW_CIR_MIN_X at its lower limit
    // Inlet 50, KONF_DF_FLOW_LOW 10 (a lower bound of 11).
    const Fall faelle[] = {
        {"100 x |60 - 50| / 5", 100, 60, 5, aus, 20, 400, 200},
        {"minimum-flow alarm 50 lifts to 55", 10, 60, 5, 50, 20, 400, 55},
        {"above FLOW_MAX", 100, 60, 5, aus, 20, 150, 150},
        {"below FLOW_MIN", 10, 51, 5, aus, 20, 400, 20},
        {"sensor span low end x 1.1", 5, 51, 5, aus, 5, 400, 11},
        {"difference 0 taken as 1", 30, 60, 0, aus, 20, 400, 300},
        {"circuit colder than the inlet", 100, 40, 5, aus, 20, 400, 200},
    };
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 50);
    SetzePara(KONF_DF_FLOW_HIGH, 400);
    SetzePara(KONF_DF_FLOW_LOW, 10);
    SetzePara(MODUS_PUMPE, 0);
    for (const Fall &f : faelle) {
        vWasserVerteilerRegelungZuruecksetzen();
        SetzePara(FLOW_MIN, f.flowMin);
        SetzePara(FLOW_MAX, f.flowMax);
        SetzePara(IST_FLOW_X, f.fluss, 2);
        SetzePara(IST_TEMP_CIR_X, f.temperatur, 2);
        SetzePara(VALVE_DT_X, f.dt, 2);
        SetzePara(ALARM_FLOW_CIR_MIN_X,
                  f.alarmMin == aus ? get_scan_grenze(ALARM_FLOW_CIR_MIN_X, 2, false) : f.alarmMin, 2);
        zumAktivZustand();
        EXPECT_EQ(Para(VALVE_FLOW_SET_X, 2), f.erwartet) << f.name;
        if (f.dt == 0) {
            EXPECT_EQ(Para(VALVE_DT_X, 2), 1) << f.name;
        }
    }
}

TEST_F(WasserVerteilerRegelungTest, PressureSetPointsAndThePumpSetPointFromReferencesTakenOnce)
{
    struct Fall {
        T_INTEGER16 motor, modusPumpe;
        T_INTEGER32 pumpe, modusDanach;
    };
    // Reference: 3.00 bar in, 1.00 bar back at 10.0 l/min; at the set flow
    // of 20.0 l/min the circuit needs (2.00 bar) x 2^2 = 8.0 bar.
    const Fall faelle[] = {{1, 1, 96, 4}, {0, 4, 80, 4}, {1, 0, 0, 0}};
    SetzePara(QUANT_CIRCUITS_1, 2);
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 50);
    SetzePara(FLOW_MIN, 20);
    SetzePara(FLOW_MAX, 400);
    SetzePara(KONF_DF_FLOW_HIGH, 400);
    for (const Fall &f : faelle) {
        vWasserVerteilerRegelungZuruecksetzen();
        SetzePara(EN_MOTOR_VALVE, f.motor);
        SetzePara(MODUS_PUMPE, f.modusPumpe);
        SetzePara(PUMPE_SET_DPRESS, 0);
        Ist_Press_In_1_C = 300;
        Ist_Press_Out_1_C = 100;
        for (T_INTEGER16 k : {0, 1}) {
            SetzePara(IST_FLOW_X, 100, k);
            SetzePara(IST_TEMP_CIR_X, 54, k); // 100 x 4 / 2 = 200
            SetzePara(VALVE_DT_X, 2, k);
        }
        zumAktivZustand();
        EXPECT_EQ(Para(PRESS_VL_100_1), 300);
        EXPECT_EQ(Para(PRESS_RL_100_1), 100);
        EXPECT_EQ(Para(FLOW_100_X, 1), 100);
        EXPECT_EQ(Para(VALVE_FLOW_SET_X, 1), 200);
        EXPECT_EQ(Para(VALVE_PRESS_SET_X, 1), 80) << f.motor << " " << f.modusPumpe;
        EXPECT_EQ(Para(PUMPE_SET_DPRESS), f.pumpe) << f.motor << " " << f.modusPumpe;
        EXPECT_EQ(Para(MODUS_PUMPE), f.modusDanach) << f.motor << " " << f.modusPumpe;

        // Later readings change the set values, never the references.
        Ist_Press_In_1_C = 500;
        SetzePara(IST_FLOW_X, 50, 1);
        SetzePara(VALVE_DT_X, 1, 1);
        VALVE_DT_X_Veraendert = true;
        schritte(16);
        EXPECT_EQ(Para(PRESS_VL_100_1), 300);
        EXPECT_EQ(Para(FLOW_100_X, 1), 100);
        EXPECT_EQ(Para(VALVE_FLOW_SET_X, 1), 200) << "50 x 4 / 1";
    }
}

TEST_F(WasserVerteilerRegelungTest, SetFlowsAreRecomputedEveryCycleTimeAndAfterADifferenceChange)
{
    SetzePara(T_CYCLE_REG_DT, 3);
    zumAktivZustand();
    // A recomputation sets the counter to the cycle time (3 x 1200 calls).
    std::vector<int> neu;
    for (int i = 0; i < 8000; ++i) {
        WV_Regelung();
        if (T_CYCLE_REG_DT_Zaehler == 3600)
            neu.push_back(i);
    }
    ASSERT_GE(neu.size(), 2u);
    for (size_t i = 1; i < neu.size(); ++i)
        EXPECT_EQ(neu[i] - neu[i - 1], 3600);

    // A changed temperature difference (through the parameter layer)
    // recomputes at the next step; writing the same value does not.
    schritte(100);
    put_parameter_pre(VALVE_DT_X, 4, Para(VALVE_DT_X, 4), NUR_RAM, false, false);
    WV_Regelung();
    EXPECT_NE(T_CYCLE_REG_DT_Zaehler, 3600);
    put_parameter_pre(VALVE_DT_X, 4, Para(VALVE_DT_X, 4) + 1, NUR_RAM, false, false);
    EXPECT_TRUE(VALVE_DT_X_Veraendert);
    WV_Regelung();
    EXPECT_EQ(T_CYCLE_REG_DT_Zaehler, 3600);
    EXPECT_FALSE(VALVE_DT_X_Veraendert);

    // Cycle time 0: every step (a new cycle time applies from the next
    // recomputation on).
    vWasserVerteilerRegelungZuruecksetzen();
    SetzePara(T_CYCLE_REG_DT, 0);
    zumAktivZustand();
    SetzePara(IST_FLOW_X, 100, 6);
    SetzePara(IST_TEMP_CIR_X, 70, 6);
    SetzePara(IST_TEMP_IN_1, 60);
    SetzePara(VALVE_DT_X, 5, 6);
    SetzePara(FLOW_MAX, 400);
    schritte(16);
    EXPECT_EQ(Para(VALVE_FLOW_SET_X, 6), 200);
    EXPECT_EQ(T_CYCLE_REG_DT_Zaehler, 0);
}

TEST_F(WasserVerteilerRegelungTest, SensorFaultOfCircuit15OpensItsValveAndAbortsItsControl)
{
    h.start();
    reset_verz = 0;
    KonfiguriereVerteiler(2);
    PasseVerteilerAnSimulatorAn(&h.sim());
    SetzePara(EN_MOTOR_VALVE, 1);
    SetzePara(MODUS_WV, 0);
    SetzePara(VALVE_STELLWERT_X, 40, 15);
    SetzePara(VALVE_STELLWERT_X, 40, 14);
    GeraetEin(true);
    h.run(2.0);
    ASSERT_EQ(ventil(h, 16).first, 400);

    ASSERT_TRUE(h.sim().injectFault(sim::Fault::DistributorSensorBreak, 15));
    for (int i = 0; i < 120 && !WVAktiv(AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER, 15); ++i)
        h.run(0.5);
    EXPECT_TRUE(WVAktiv(AL_WV_FUHLER_BRUCH_ZONE_X, 15));
    EXPECT_TRUE(WVAktiv(AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER, 15));
    EXPECT_FALSE(WVAktiv(AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER, 14));
    h.run(1.0);
    EXPECT_EQ(ventil(h, 16).first, 1000);
    EXPECT_EQ(ventil(h, 15).first, 400);

    // Repaired: the valve follows its setting again; the abort alarm stays
    // until it is acknowledged.
    h.sim().injectFault(sim::Fault::DistributorSensorBreak, 15, false);
    h.run(3.0);
    EXPECT_FALSE(WVAktiv(AL_WV_FUHLER_BRUCH_ZONE_X, 15));
    EXPECT_EQ(ventil(h, 16).first, 400);
    EXPECT_TRUE(WVAktiv(AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER, 15));
}

TEST_F(WasserVerteilerRegelungTest, AutomaticModeOnThePlantWaitsAMinuteSettlesAndSetsThePump)
{
    sim::PlantParameters &anlage = h.sim().plant().parameters();
    anlage.noiseC = 0.0;
    anlage.distributorFlow = 1.0;
    anlage.pumpMaxLpm = 60.0; // the distributors' boards measure their circuits' flows themselves
    anlage.circuitLoadW = 900.0;
    anlage.circuitLoadStepW = 40.0;
    anlage.waterVolumeL = 100.0;
    h.start();
    reset_verz = 0;
    KonfiguriereVerteiler(1);
    PasseVerteilerAnSimulatorAn(&h.sim());
    SetzePara(EN_MOTOR_VALVE, 1);
    SetzePara(MODUS_WV, 2);
    SetzePara(MODUS_PUMPE, 3);
    SetzePara(FLOW_MIN, 5);
    SetzePara(FLOW_MAX, 400);
    SetzePara(T_CYCLE_REG_DT, 1);
    for (T_INTEGER16 k = 0; k < 8; ++k) {
        SetzePara(VALVE_DT_X, 3, k);
        SetzePara(ALARM_FLOW_CIR_MIN_X, get_scan_grenze(ALARM_FLOW_CIR_MIN_X, k, false), k);
    }
    h.sim().plant().setTemperatures(40.0, 40.0);
    // The pump runs with speed control, started by the sequence control;
    // heating and cooling are held at 0, so that the circuits' temperatures
    // are the plant's alone.
    SetzePara(PUMPE_STEUERUNG_AKTIV, 1);
    SetzePara(STELL_MAX_HEIZEN, 0);
    SetzePara(STELL_MAX_KUEHLEN, 0);
    calc_parameter(0);
    GeraetEin(true);

    // Initialisation: a minute with every valve open. Five seconds before
    // its end a step of the water temperature keeps the mean circuit
    // temperature away from its running average for a while.
    for (int s = 1; s < 60; ++s) {
        if (s == 55)
            h.sim().plant().setTemperatures(80.0, 80.0);
        h.run(1.0);
        ASSERT_EQ(Para(WV_REG), 1) << s;
        ASSERT_EQ(TextTextfeld, T1363_WV_RegInitialisierung) << s;
        ASSERT_EQ(i16PumpeStellwertAnalog, 1000) << "the pump at full speed " << s;
        for (int k = 1; k <= 8; ++k)
            ASSERT_EQ(ventil(h, k).first, 1000) << s << " circuit " << k;
    }
    h.run(3.0);
    EXPECT_EQ(Para(WV_REG), 2);
    EXPECT_EQ(TextTextfeld, T1364_WV_RegTempNichtEingeschwungen);
    for (int i = 0; i < 60 && Para(WV_REG) != 3; ++i)
        h.run(1.0);
    ASSERT_EQ(Para(WV_REG), 3);
    EXPECT_EQ(TextTextfeld, T001_Leertext);

    // References with every valve open.
    const T_INTEGER32 vl = Para(PRESS_VL_100_1), rl = Para(PRESS_RL_100_1);
    std::vector<T_INTEGER32> referenz;
    for (T_INTEGER16 k = 0; k < 8; ++k)
        referenz.push_back(Para(FLOW_100_X, k));
    EXPECT_GT(vl, rl);
    EXPECT_GT(referenz[0], 30);

    // Three minutes of control: the references stay, the valves throttle
    // every circuit towards its set flow (the flow at which its return
    // runs VALVE_DT_X above the inlet), the pump gets its
    // differential-pressure set point and follows it.
    h.run(180.0);
    EXPECT_EQ(Para(PRESS_VL_100_1), vl);
    EXPECT_EQ(Para(PRESS_RL_100_1), rl);
    T_INTEGER32 summe = 0, summeReferenz = 0;
    for (T_INTEGER16 k = 0; k < 8; ++k) {
        EXPECT_EQ(Para(FLOW_100_X, k), referenz[k]) << k;
        EXPECT_LT(ventil(h, k + 1).first, 900) << k;
        EXPECT_GT(Para(VALVE_FLOW_SET_X, k), 5) << k;
        EXPECT_LT(Para(VALVE_FLOW_SET_X, k), referenz[k]) << k;
        summe += Para(IST_FLOW_X, k);
        summeReferenz += referenz[k];
    }
    EXPECT_LT(summe, summeReferenz * 9 / 10);
    EXPECT_EQ(Para(MODUS_PUMPE), 4);
    EXPECT_GT(Para(PUMPE_SET_DPRESS), 0);
    // The pump follows the set point: with more differential pressure
    // across the distributor than it asks, it slows down.
    const T_INTEGER32 dp = (Ist_Press_In_1_C - Ist_Press_Out_1_C) / 10;
    EXPECT_LT(Para(PUMPE_SET_DPRESS), dp);
    EXPECT_LT(i16PumpeStellwertAnalog, 1000);
    EXPECT_EQ(Para(WV_REG), 3);
}

} // namespace
