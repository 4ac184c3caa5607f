// Distributor limit alarms: about 10 s of violation on the plant, strict
// comparisons, limits that are off, board alarms with one or two boards,
// clearing while not evaluated, and the protocol status bits.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WasserVerteilerAlarme.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "support/VerteilerUmgebung.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture on top of VerteilerTest: SetUp leaves the unit on, with two boards and the flow and
// pressure units chosen. Most tests write readings and limits straight into the parameters and
// call the checks directly, so no time has to pass. The plant test instead lets the simulator
// deliver the values and runs the clock.
class WasserVerteilerAlarmeTest : public VerteilerTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only this override, so the base preparation has to be invoked here,
        // before the settings below are laid over it.
        VerteilerTest::SetUp();
        GeraetEin(true);
        KonfiguriereVerteiler(2);
        // A flow unit of 0 holds the flow check off (see AlarmsAreClearedWhileNotEvaluated), so
        // flow alarms need a nonzero value here.
        SetzePara(DURCHFLUSS_EINHEITEN, 1);
        SetzePara(DRUCK_EINHEITEN, 1);
        SetzePara(EN_PRESS_IN, 1);
    }

    // N evaluations of circuit K's three checks.
    static void pruefe(int k, int n = 14)
    {
        // The default of 14 is one more than the 13 evaluations that raise an alarm, so a lasting
        // violation is active on return. With n = 1 a test sees what a single evaluation changes.
        for (int i = 0; i < n; ++i) {
            WV_TemperaturAlarmHandling(k);
            WV_DurchflussAlarmHandling(k);
            WV_DruckAlarmHandling(k);
        }
    }

    // The value that switches a limit off is the lower end of its own parameter range; the last
    // argument false selects that end.
    static T_INTEGER32 aus(T_INTEGER16 index, T_INTEGER16 zone = 0) { return get_scan_grenze(index, T_UNSIGNED8(zone), false); }
};

TEST_F(WasserVerteilerAlarmeTest, ViolationOfAboutTenSecondsRaisesTheAlarmOnThePlant)
{
    // One violation on the simulated plant. For circuit alarms zone is the circuit number, for
    // board alarms it is 0 for board 1 and 1 for board 2.
    struct Fall {
        const char *name;
        int kanal; // distributor channel held by the simulator
        double wert;
        std::function<void()> grenze;
        eAlarmWVIndex alarm;
        int zone;
    };
    // Simulator values are in whole units, while flow and pressure limits are in tenths: a flow of
    // 2.0 reads as 20 and lies below 30, a pressure of 6.0 reads as 60 and lies above 50.
    // Temperatures compare directly. Channels 0 to 15 carry circuit temperatures, 16 to 31 flows,
    // 32 and 33 inlet pressures, 36 and 37 inlet temperatures.
    const Fall faelle[] = {
        {"circuit 3 above its maximum", 3, 80.0, [] { SetzePara(ALARM_TEMP_CIR_MAX_X, 70, 3); },
         AL_WV_TEMP_UEBER_MAX_KREIS_X, 3},
        {"circuit 3 below its minimum", 3, 30.0, [] { SetzePara(ALARM_TEMP_CIR_MIN_X, 40, 3); },
         AL_WV_TEMP_UNTER_MIN_KREIS_X, 3},
        {"inlet of board 1 above its maximum", 36, 80.0, [] { SetzePara(ALARM_TEMP_MAX_1, 70); },
         AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y, 0},
        {"inlet of board 2 below its minimum", 37, 30.0, [] { SetzePara(ALARM_TEMP_MIN_2, 40); },
         AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y, 1},
        {"flow of circuit 5 below its minimum", 16 + 5, 2.0, [] { SetzePara(ALARM_FLOW_CIR_MIN_X, 30, 5); },
         AL_WV_DF_LOW_X, 5},
        {"inlet pressure of board 1 above its maximum", 32, 6.0, [] { SetzePara(ALARM_PRESS_MAX_1, 50); },
         AL_WV_MAX_DRUCK_HIGH_Y, 0},
        {"inlet pressure of board 2 below its minimum", 33, 1.0, [] { SetzePara(ALARM_PRESS_MIN_2, 20); },
         AL_WV_MIN_DRUCK_LOW_Y, 1},
    };
    for (const Fall &f : faelle) {
        UnitHarness lauf;
        lauf.start();
        // A running restart delay would hold off the temperature and flow checks and so shift the
        // moment measured below.
        reset_verz = 0;
        KonfiguriereVerteiler(2);
        PasseVerteilerAnSimulatorAn(&lauf.sim());
        // 50 degrees, a flow of 10.0 and a pressure of 3.0 violate none of the limits in the
        // table, so only the channel under test can raise its alarm.
        lauf.sim().plant().setTemperatures(50.0, 50.0);
        for (int k = 0; k < 16; ++k)
            lauf.sim().setDistributorChannel(16 + k, 10.0);
        lauf.sim().setDistributorChannel(32, 3.0);
        lauf.sim().setDistributorChannel(33, 3.0);
        // Set last on purpose: channels 21, 32 and 33 have just received their harmless values,
        // and this one must win.
        lauf.sim().setDistributorChannel(f.kanal, f.wert);
        f.grenze();
        lauf.run(3.6); // the boards take the sensor settings (one round)
        GeraetEin(true);
        // 12 evaluations 0.8 s apart pass before the 13th raises it.
        lauf.run(9.0);
        // The 13th evaluation comes 12 x 0.8 = 9.6 s after the first, so 9.0 s is too short in any
        // case. The first turn may take up to 0.8 s to arrive, which puts the alarm at 10.4 s at
        // the latest, inside the 11.5 s reached by the next run.
        EXPECT_FALSE(WVAktiv(f.alarm, f.zone)) << f.name;
        lauf.run(2.5);
        EXPECT_TRUE(WVAktiv(f.alarm, f.zone)) << f.name;
        // Back within the limit: gone at the circuit's next turn.
        lauf.sim().releaseDistributorChannel(f.kanal);
        // A released temperature channel falls back to the plant's 50 degrees. Flow and pressure
        // channels are held at their harmless values again instead.
        if (f.kanal >= 16 && f.kanal < 32)
            lauf.sim().setDistributorChannel(f.kanal, 10.0);
        if (f.kanal == 32 || f.kanal == 33)
            lauf.sim().setDistributorChannel(f.kanal, 3.0);
        // Longer than one round of 0.8 s, so the circuit is evaluated at least once; clearing
        // needs no repeated good readings.
        lauf.run(1.5);
        EXPECT_FALSE(WVAktiv(f.alarm, f.zone)) << f.name;
    }
}

TEST_F(WasserVerteilerAlarmeTest, LimitsAreStrictAndALimitAtItsLowerLimitIsOff)
{
    // unter and ueber are the alarms expected for circuit 6 after a full pruefe().
    struct Fall {
        T_INTEGER32 temperatur, min, max;
        bool unter, ueber;
    };
    // A reading equal to its limit is still good: 70 against a maximum of 70 is quiet, 71 is not,
    // and likewise 40 and 39 at the minimum. The last two rows switch one limit off. The maximum
    // is also off at its lower end, so 200 degrees raises nothing there, although it is far above
    // that number.
    const Fall faelle[] = {
        {70, 40, 70, false, false},           {71, 40, 70, false, true},          {40, 40, 70, false, false},
        {39, 40, 70, true, false},            {-30, aus(ALARM_TEMP_CIR_MIN_X, 6), 70, false, false},
        {200, 40, aus(ALARM_TEMP_CIR_MAX_X, 6), false, false},
    };
    SetzePara(EN_TEMP_CIR, 1);
    for (const Fall &f : faelle) {
        // Counters and alarms of the previous row must not carry over, or a quiet row could
        // inherit an alarm.
        vAlarmeAufStartZustand();
        SetzePara(IST_TEMP_CIR_X, f.temperatur, 6);
        SetzePara(ALARM_TEMP_CIR_MIN_X, f.min, 6);
        SetzePara(ALARM_TEMP_CIR_MAX_X, f.max, 6);
        pruefe(6);
        EXPECT_EQ(WVAktiv(AL_WV_TEMP_UNTER_MIN_KREIS_X, 6), f.unter) << f.temperatur << " " << f.min << " " << f.max;
        EXPECT_EQ(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, 6), f.ueber) << f.temperatur << " " << f.min << " " << f.max;
        // Bit 0x20 stands for both directions. Circuit 6 has entry 7 because the entries are
        // shifted by one in this configuration.
        EXPECT_EQ((arburg_st_al1[7] & 0x20) != 0, f.unter || f.ueber) << f.temperatur;
    }
    // Off limits of the board and flow alarms never raise either.
    vAlarmeAufStartZustand();
    SetzePara(IST_FLOW_X, 0, 0);
    SetzePara(ALARM_FLOW_CIR_MIN_X, aus(ALARM_FLOW_CIR_MIN_X), 0);
    SetzePara(IST_FLOW_COM_1, 0);
    SetzePara(ALARM_FLOW_COM_1, aus(ALARM_FLOW_COM_1));
    SetzePara(IST_PRESS_IN_1, 0);
    SetzePara(ALARM_PRESS_MIN_1, aus(ALARM_PRESS_MIN_1));
    pruefe(0);
    // Looking at the counter is stricter than looking at the alarm: it shows that not one of the
    // 14 evaluations counted as a violation.
    for (eAlarmWVIndex al : {AL_WV_DF_LOW_X, AL_WV_DF_LOW_Y, AL_WV_MIN_DRUCK_LOW_Y})
        EXPECT_EQ(WVZaehler(al, 0), 0) << al;
}

TEST_F(WasserVerteilerAlarmeTest, BoardAlarmsGoWithCircuitsZeroAndOneAndNeedTheirBoard)
{
    // Every board value beyond its limits.
    SetzePara(IST_TEMP_IN_1, 90);
    SetzePara(IST_TEMP_IN_2, 90);
    SetzePara(ALARM_TEMP_MAX_1, 70);
    SetzePara(ALARM_TEMP_MAX_2, 70);
    SetzePara(IST_FLOW_COM_1, 10);
    SetzePara(IST_FLOW_COM_2, 10);
    SetzePara(ALARM_FLOW_COM_1, 50);
    SetzePara(ALARM_FLOW_COM_2, 50);
    SetzePara(IST_PRESS_IN_1, 90);
    SetzePara(IST_PRESS_IN_2, 90);
    SetzePara(ALARM_PRESS_MAX_1, 50);
    SetzePara(ALARM_PRESS_MAX_2, 50);
    const eAlarmWVIndex board[] = {AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y, AL_WV_DF_LOW_Y, AL_WV_MAX_DRUCK_HIGH_Y};
    // With one board the values of board 2 still violate their limits, yet must raise nothing.
    for (int geraet : {1, 2}) {
        vAlarmeAufStartZustand();
        KonfiguriereVerteiler(T_INTEGER16(geraet));
        for (int k = 2; k < 16; ++k)
            pruefe(k);
        // The sum covers both boards, so a count on either of them fails the test.
        for (eAlarmWVIndex al : board)
            EXPECT_EQ(WVZaehler(al, 0) + WVZaehler(al, 1), 0) << "only circuits 0 and 1 " << al;
        pruefe(0);
        pruefe(1);
        for (eAlarmWVIndex al : board) {
            EXPECT_TRUE(WVAktiv(al, 0)) << geraet << " " << al;
            // Circuit 0 evaluates board 1 and circuit 1 evaluates board 2, the latter only if two
            // boards are configured.
            EXPECT_EQ(WVAktiv(al, 1), geraet == 2) << geraet << " " << al;
        }
    }
}

TEST_F(WasserVerteilerAlarmeTest, AlarmsAreClearedWhileNotEvaluated)
{
    // A temperature, a flow and a pressure alarm of board 1, active.
    SetzePara(IST_TEMP_CIR_X, 90, 0);
    SetzePara(ALARM_TEMP_CIR_MAX_X, 70, 0);
    SetzePara(IST_FLOW_X, 5, 0);
    SetzePara(ALARM_FLOW_CIR_MIN_X, 30, 0);
    SetzePara(IST_PRESS_IN_1, 90);
    SetzePara(ALARM_PRESS_MAX_1, 50);
    // setze(true) brings about the state that stops the evaluation, setze(false) takes it back.
    struct Fall {
        const char *name;
        std::function<void(bool)> setze;
        bool druckBleibt; // the pressure check does not wait for the restart delay
    };
    const Fall faelle[] = {
        {"unit off", [](bool b) { GeraetEin(!b); }, false},
        {"alarms held off", [](bool b) { bUnterdrueckeAlarme = b; }, false},
        {"restart delay", [](bool b) { reset_verz = b ? 3 : 0; }, true},
    };
    for (const Fall &f : faelle) {
        vAlarmeAufStartZustand();
        pruefe(0);
        // Asserted first, since the expectations after the change would otherwise pass without an
        // alarm ever having been there.
        ASSERT_TRUE(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, 0)) << f.name;
        ASSERT_TRUE(WVAktiv(AL_WV_DF_LOW_X, 0)) << f.name;
        ASSERT_TRUE(WVAktiv(AL_WV_MAX_DRUCK_HIGH_Y, 0)) << f.name;
        f.setze(true);
        // One evaluation must be enough to clear, in contrast to the 13 needed to raise.
        pruefe(0, 1);
        EXPECT_FALSE(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, 0)) << f.name;
        EXPECT_EQ(arburg_st_al1[1] & 0x20, 0) << f.name;
        EXPECT_FALSE(WVAktiv(AL_WV_DF_LOW_X, 0)) << f.name;
        EXPECT_EQ(WVAktiv(AL_WV_MAX_DRUCK_HIGH_Y, 0), f.druckBleibt) << f.name;
        // Without this the next case could not raise its alarms, because the checks would still be
        // held off.
        f.setze(false);
    }
    // Leak stop and a missing flow unit hold off the flow check alone.
    for (int fall = 0; fall < 2; ++fall) {
        vAlarmeAufStartZustand();
        pruefe(0);
        // Pass 0 turns the leak stop on, pass 1 sets the flow unit to 0. The temperature alarm has
        // to survive both.
        SetzePara(fall == 0 ? LECKSTOP_BETRIEB : DURCHFLUSS_EINHEITEN, fall == 0 ? 1 : 0);
        pruefe(0, 1);
        EXPECT_FALSE(WVAktiv(AL_WV_DF_LOW_X, 0)) << fall;
        EXPECT_TRUE(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, 0)) << fall;
        SetzePara(LECKSTOP_BETRIEB, 0);
        SetzePara(DURCHFLUSS_EINHEITEN, 1);
    }
}

TEST_F(WasserVerteilerAlarmeTest, StatusBitsOfSensorFaultsFlowFaultsAndTheirEntry)
{
    SetzePara(EN_TEMP_CIR, 1);
    SetzePara(IST_TEMP_CIR_X, 90, 4);
    SetzePara(ALARM_TEMP_CIR_MAX_X, 70, 4);
    SetzePara(IST_FLOW_X, 100, 4);
    SetzePara(ALARM_FLOW_CIR_MIN_X, 30, 4);
    struct Fall {
        T_INTEGER16 geraet;
        int eintrag;
    };
    // With the unit itself the circuit's entry is k + 1, on a
    // distributor-only unit k.
    for (const Fall &f : {Fall{2, 5}, Fall{4, 4}}) {
        vAlarmeAufStartZustand();
        // The bits are compared as whole values below, so leftovers from the previous pass would
        // spoil the result.
        for (auto &e : arburg_st_al1)
            e = 0;
        KonfiguriereVerteiler(f.geraet);
        // A broken sensor: bit 0x01, no limit alarm on its reading.
        AlVarWV[AL_WV_FUHLER_BRUCH_ZONE_X][5].AlarmGesetzt = 1;
        // The second index of AlVarWV is the circuit number plus one, so 5 means circuit 4.
        // Fourteen evaluations would be enough to raise the alarm for 90 against 70 if the reading
        // were used.
        pruefe(4);
        EXPECT_EQ(arburg_st_al1[f.eintrag], 0x01) << f.geraet;
        EXPECT_FALSE(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, 4));
        // Repaired: bit 0x01 goes at the next evaluation, the limit counts.
        AlVarWV[AL_WV_FUHLER_BRUCH_ZONE_X][5].AlarmGesetzt = 0;
        pruefe(4, 1);
        EXPECT_EQ(arburg_st_al1[f.eintrag], 0x20) << f.geraet;
        // A 4 mA fault of the flow sensor: bit 0x10 without the flow alarm.
        AlVarWV[AL_WV_STROM_KLEINER_4MA_X][5].AlarmGesetzt = 1;
        pruefe(4, 1);
        // Masked, because the temperature is still too high and may keep bit 0x20 set. The flow of
        // 100 is above its minimum of 30, so bit 0x10 can only come from the sensor fault.
        EXPECT_EQ(arburg_st_al1[f.eintrag] & 0x10, 0x10) << f.geraet;
        EXPECT_EQ(WVZaehler(AL_WV_DF_LOW_X, 4), 0);
        EXPECT_FALSE(WVAktiv(AL_WV_DF_LOW_X, 4));
        // This is the entry the other configuration would use for the same circuit.
        EXPECT_EQ(arburg_st_al1[f.eintrag == 5 ? 4 : 5], 0) << "no neighbour touched";
    }
}

TEST_F(WasserVerteilerAlarmeTest, StepsThroughTheExistingCircuitsStartingWithCircuitOne)
{
    SetzePara(QUANT_CIRCUITS_1, 3);
    for (T_INTEGER16 k = 0; k < 16; ++k) {
        SetzePara(IST_TEMP_CIR_X, 90, k);
        SetzePara(ALARM_TEMP_CIR_MAX_X, 70, k);
    }
    WV_AlarmHandling();
    EXPECT_EQ(WVZaehler(AL_WV_TEMP_UEBER_MAX_KREIS_X, 1), 1);
    EXPECT_EQ(WVZaehler(AL_WV_TEMP_UEBER_MAX_KREIS_X, 0), 0);
    // Together with the call above this makes 16, one for each circuit number. A missing circuit
    // uses up its call too: if it were skipped, 16 calls would reach some of the remaining
    // circuits twice and their counters would show 2.
    for (int i = 0; i < 15; ++i)
        WV_AlarmHandling();
    // Circuits 3..7 do not exist with three circuits on board 1.
    for (int k : {0, 1, 2, 8, 9, 15})
        EXPECT_EQ(WVZaehler(AL_WV_TEMP_UEBER_MAX_KREIS_X, k), 1) << k;
    for (int k : {3, 7})
        EXPECT_EQ(WVZaehler(AL_WV_TEMP_UEBER_MAX_KREIS_X, k), 0) << k;
    // Without distributor 1 nothing is evaluated.
    KonfiguriereVerteiler(0);
    for (int i = 0; i < 16; ++i)
        WV_AlarmHandling();
    // The counter keeps its 1: without a distributor the violation is neither counted further nor
    // cleared.
    EXPECT_EQ(WVZaehler(AL_WV_TEMP_UEBER_MAX_KREIS_X, 1), 1);
}

} // namespace
