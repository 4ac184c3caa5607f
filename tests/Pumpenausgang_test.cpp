// Pump speed output: the flow and pressure PID, the demand by unit state
// and mode, the automatic mode, the distributor's differential pressure,
// the minimum, live zero and the pump/bypass-valve split.

#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

namespace {

// Writes zone 0 in RAM only, as the raw stored number: the value is narrowed to 16 bits, and its
// scaling is the parameter's own (300 in MIN_Y_PUMP is 30.0 %).
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
T_INTEGER32 para0(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }

class PumpeTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    void SetUp() override
    {
        // Both flags are needed: with the pump flag off the output is 0, and with the unit off the
        // minimum set below is not applied.
        ses_ein_flag = true;
        out_pumpe_flag = true;
        setze(PUMPE_STEUERUNG_AKTIV, 1);
        setze(MIN_Y_PUMP, 300); // 30.0 %
    }

    // Demand of mode 0 with PROZENT percent.
    void fest(T_INTEGER32 prozent)
    {
        // One output pass only, so live zero, valve mode and minimum must be set before this is
        // called.
        setze(MODUS_PUMPE, 0);
        setze(PUMPE_STELLWERT, prozent);
        FrequenzumrichterOutput();
    }
};

TEST_F(PumpeTest, PidGainIntegralWindowAndDerivative)
{
    EXPECT_EQ(pid_f_Durchfluss(1, 0, 0, 0), 1000) << "XP 0: gain 1000";
    EXPECT_EQ(pid_f_Durchfluss(-5, 0, 0, 0), 0);

    rz[0].yi_pumpe = 50.0f;
    // XP 1000 gives a gain of 1, so a difference of 10 yields 10. The integral is preset to 50 so
    // that its clearing shows.
    EXPECT_EQ(pid_f_Durchfluss(10, 1000, 0, 0), 10) << "TN 0: no integral";
    EXPECT_EQ(rz[0].yi_pumpe, 0.0f);

    rz[0].yi_pumpe = 50.0f;
    // 1021 lies just above 1.02 * 1000 = 1020. The cleared integral is also the starting point of
    // the next call.
    EXPECT_EQ(pid_f_Druck(1021, 1000, 100, 0), 1000);
    EXPECT_EQ(rz[0].yi_pumpe, 0.0f) << "beyond 1.02 XP the integral is cleared";
    // The integral grows from 0 by 500 * 0.3 / 100 = 1.5, which fits 0.3 s per call; 501.5 is
    // returned as 501.
    EXPECT_EQ(pid_f_Druck(500, 1000, 100, 0), 501);
    EXPECT_FLOAT_EQ(rz[0].yi_pumpe, 1.5f);

    // A jump of the difference gives a derivative kick (own previous
    // difference per PID).
    rz[0].yi_pumpe = 0.0f;
    // Both PIDs first see a difference of 0, so that the jump to 30 is known: 30 * 3 / 0.3 = 300
    // on top of the proportional 30. With a shared previous difference the second PID would see no
    // jump and return 30.
    pid_f_Druck(0, 1000, 0, 3);
    pid_f_Durchfluss(0, 1000, 0, 3);
    EXPECT_EQ(pid_f_Durchfluss(30, 1000, 0, 3), 30 + 300);
    EXPECT_EQ(pid_f_Druck(30, 1000, 0, 3), 30 + 300) << "the pressure PID keeps its own previous difference";
}

TEST_F(PumpeTest, FixedPercentageInPerMilleWithAndWithoutLiveZero)
{
    struct Fall {
        T_INTEGER16 prozent, liveZero, analog, yPumpe;
    };
    // Live zero maps 0..1000 onto 200..1000: 50 % gives 200 + 0.8 * 500 = 600, 30 % gives 440.
    // Y_PUMPE keeps the plain percentage either way.
    for (const Fall &f : {Fall{50, 0, 500, 50}, Fall{50, 1, 600, 50}, Fall{100, 1, 1000, 100}, Fall{30, 1, 440, 30}}) {
        setze(KONF_OUT_PUMP_LIVE_ZERO, f.liveZero);
        fest(f.prozent);
        EXPECT_EQ(i16PumpeStellwertAnalog, f.analog) << f.prozent << " " << f.liveZero;
        EXPECT_EQ(para0(Y_PUMPE), f.yPumpe) << f.prozent << " " << f.liveZero;
    }
}

TEST_F(PumpeTest, DemandFollowsTheUnitState)
{
    struct Fall {
        const char *name;
        bool ein, pumpe, abkuehlen, regelungBeimKuehlen, drehzahl, davozer;
        T_INTEGER16 analog;
    };
    // Every row asks for 50 %, so 1000 or 0 means that the state overrode the demand. The stopped
    // pump gives 0 even though the minimum is 300.
    const Fall faelle[] = {
        {"mode 0", true, true, false, false, true, false, 500},
        {"cool-down: full speed", true, true, true, false, true, false, 1000},
        {"cool-down with speed control", true, true, true, true, true, false, 500},
        {"pump stopped", true, false, false, false, true, false, 0},
        {"no speed control", true, true, false, false, false, false, 1000},
        {"DavOzer heating", true, true, true, false, true, true, 500},
    };
    for (const Fall &f : faelle) {
        ses_ein_flag = f.ein;
        out_pumpe_flag = f.pumpe;
        off_60_flag = f.abkuehlen;
        m_OutHeatDavozer = f.davozer;
        setze(PUMP_CONTROL_COOL, f.regelungBeimKuehlen);
        setze(PUMPE_STEUERUNG_AKTIV, f.drehzahl);
        // A leftover integral must not add to a fixed demand: the rows at half speed expect
        // exactly 500.
        rz[0].yi_pumpe = 77.0f;
        fest(50);
        EXPECT_EQ(i16PumpeStellwertAnalog, f.analog) << f.name;
    }

    // The minimum holds only while the unit is on and the pump runs.
    off_60_flag = false;
    // The last row left DavOzer heating on, so it is reset before the minimum is checked.
    m_OutHeatDavozer = false;
    setze(PUMPE_STEUERUNG_AKTIV, 1);
    setze(MIN_Y_PUMP, 400);
    out_pumpe_flag = true;
    // 300 is raised to 400, and Y_PUMPE shows the raised value. With the unit off the same demand
    // stays at 300, although the pump flag is still set.
    fest(30);
    EXPECT_EQ(i16PumpeStellwertAnalog, 400);
    EXPECT_EQ(para0(Y_PUMPE), 40);
    ses_ein_flag = false;
    fest(30);
    EXPECT_EQ(i16PumpeStellwertAnalog, 300);
}

TEST_F(PumpeTest, ValveModeOpensTheBypassFirstThenRaisesThePump)
{
    setze(PUMP_VALVE_MODE, 1);
    struct Fall {
        T_INTEGER16 prozent, liveZero, pumpe, ventil;
    };
    // Up to 50 % the valve opens at twice the demand while the pump stays at its minimum of 300.
    // Above that the pump covers its remaining range: 75 % gives 300 + 700 * 250 / 500 = 650. With
    // live zero, 300 and 500 become 440 and 600.
    const Fall faelle[] = {
        {25, 0, 300, 500}, {50, 0, 300, 1000}, {75, 0, 650, 1000}, {100, 0, 1000, 1000}, {25, 1, 440, 600},
    };
    for (const Fall &f : faelle) {
        setze(KONF_OUT_PUMP_LIVE_ZERO, f.liveZero);
        setze(KONF_OUT_VALVE2_LIVE_ZERO, f.liveZero);
        fest(f.prozent);
        EXPECT_EQ(i16PumpeStellwertAnalog, f.pumpe) << f.prozent;
        EXPECT_EQ(i16VentilStellwertAnalog, f.ventil) << f.prozent;
        // In this mode Y_PUMPE holds the total demand, not the pump's share.
        EXPECT_EQ(para0(Y_PUMPE), f.prozent);
    }
    // Live zero is still on from the last row, so 30 and 50 show that both displayed shares leave
    // it out.
    fest(25);
    EXPECT_EQ(para0(Y_PUMPE2), 30);
    EXPECT_EQ(para0(Y_VALVE2), 50);
}

TEST_F(PumpeTest, AutomaticModeMovesEvery30SecondsBetweenHalfAndFullSpeed)
{
    setze(MODUS_PUMPE, 2);
    setze(PUMPE_ABWEICHUNG_DT, 20); // 2.0 K
    ASSERT_TRUE(konf(KONF_RUECKLAUF));
    stIoDatenZoneIn[0].u16StatusMB = 0;
    stIoDatenZoneIn[2].u16StatusMB = 0;
    // 60.0 and 59.5 are 0.5 K apart, less than the allowed 2.0 K, so the speed is lowered.
    stIoDatenZoneIn[0].i16AnzeigeWert_10tel = 600;
    stIoDatenZoneIn[2].i16AnzeigeWert_10tel = 595;
    rz[0].i16_e = 0;

    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 990) << "adjusted on the first step";
    // These 99 calls must change nothing; the call after them completes the 100 between two steps.
    for (int i = 0; i < 99; ++i)
        FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 990);
    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 980);
    // 60 steps of 10 are more than the 48 needed from 980 to 500. The floor is the mode's own, as
    // MIN_Y_PUMP is only 300.
    for (int i = 0; i < 100 * 60; ++i)
        FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 500) << "never below half speed";

    stIoDatenZoneIn[2].i16AnzeigeWert_10tel = 570; // 3.0 K apart
    // 100 calls hold exactly one step, and upwards it is 20 instead of 10.
    for (int i = 0; i < 100; ++i)
        FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 520);

    stIoDatenZoneIn[2].u16StatusMB = STATUS_UEBERLAUF;
    for (int i = 0; i < 100; ++i)
        FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 1000) << "a broken return sensor: full speed";
}

TEST_F(PumpeTest, PressureModesControlTheLineOrTheDistributorsDifference)
{
    setze(MODUS_PUMPE, 3);
    // Gain 1 without integral or derivative, so the output equals the difference and can be
    // checked by hand.
    setze(XP_DF, 1000);
    setze(TN_DF, 0);
    setze(TV_DF, 0);
    // The set point counts in 0.1 bar and the measured pressure in 0.01 bar, so 30 is compared as
    // 300: 300 - 100 = 200.
    setze(PUMPE_DRUCK_WERT, 30); // 3.0 bar
    Istwert_Druck_Vl_C = 100;    // 1.00 bar
    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 300) << "e = 200: demand 200, raised to the minimum";
    Istwert_Druck_Vl_C = -300;
    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 600);

    // Distributor 1 in its automatic mode: full speed while it settles,
    // then its differential pressure.
    setze(GER_KONF_QVM_WQX, 1);
    load_mb_konstanten(0);
    // Without a configured distributor the checks below would not reach its differential pressure.
    ASSERT_TRUE(konf(KONF_VERTEILER_1));
    setze(MODUS_WV, 2);
    setze(WV_REG, 2);
    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 1000);
    // While the distributor settles, the integral is held at full speed as well.
    EXPECT_EQ(rz[0].yi_pumpe, 1000.0f);
    setze(WV_REG, 3);
    // The set point is compared as 100 and the measured difference is 300 - 100 = 200. The minimum
    // of 300 also shows that the integral of 1000 is gone, which would otherwise give 900.
    setze(PUMPE_SET_DPRESS, 10); // 1.0 bar across the distributor
    Ist_Press_In_1_C = 300;
    Ist_Press_Out_1_C = 100;
    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 300) << "2.00 bar across: e = -100, minimum";
    // The outlet now lies above the inlet: 300 - 700 = -400, so e = 100 + 400 = 500.
    Ist_Press_Out_1_C = 700;
    FrequenzumrichterOutput();
    EXPECT_EQ(i16PumpeStellwertAnalog, 500) << "1.0 bar too little: e = 500";
}

} // namespace
