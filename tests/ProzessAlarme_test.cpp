// The process alarms stepped against the simulator in process: each alarm
// the simulator can provoke comes after its delay and goes with its cause;
// the safety temperature limiter, its lock and its unlocking pulse; the
// limit evaluation's kinds; the collective alarm's interface bit.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "support/EinheitEin.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the whole unit against the simulated plant and watches the alarm flags from outside. Each
// table case switches a fresh unit on, prepares its parameters, provokes a cause in the simulator
// and polls until the alarm rises, then removes the cause and polls until it falls; the other
// tests drive the limiter, the limit evaluation and the flow alarm step by step. Parameters, rz
// and flags such as ses_ein_flag are globals shared with the control code, so each test builds its
// HostRoot and UnitHarness before it touches them.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }
bool aktiv(eAlarmIndex a) { return bFkt_AlarmAktiv(a); }
void KonfigBit(T_UNSIGNED32 bit) { rz[0].status_betriebsart.fetch_or(bit); }

// Runs the unit until PRAEDIKAT holds, at most SEKUNDEN; the unit time it
// took, or -1.
double Bis(UnitHarness &h, const std::function<bool()> &praedikat, double sekunden)
{
    // The condition is tested before the first step, so one that already holds returns 0. One
    // step(5) counts as 50 ms; the summed 0.05 is inexact in binary, so compare the result with
    // some slack, not for equality.
    for (double t = 0; t <= sekunden; t += 0.05) {
        if (praedikat())
            return t;
        h.step(5);
    }
    return -1;
}

// Flow measured (its side effect sets the configuration bits) and the
// minimum flow at half the flow of the running pump.
void MitDurchfluss(UnitHarness &h)
{
    put_parameter_pre(EN_FLOW, 0, 1, NUR_RAM, false, true);
    h.run(3.0);
    // The limit comes from the measured value, hence the run before it. Integer division rounds
    // down: a reading of 301 gives 150.
    setze(ALARM_FLOW, ram(ISTWERT_DURCHFLUSS) / 2);
}

// One row of the table. An alarm condition may join several flags with &&; it rises when all of
// them hold and counts as gone as soon as one drops. A delay of 0.0 sets no lower bound.
struct Fall {
    const char *name;
    std::function<void(UnitHarness &)> vorbereiten;        // parameters, after 5 s of running
    std::function<void(sim::Simulator &, bool)> ursache;  // provoke (true) or remove (false)
    std::function<bool()> alarm;
    double verzoegerung; // the raise comes no earlier than this, seconds
};

class ProzessAlarmFall : public ::testing::TestWithParam<Fall> {};

TEST_P(ProzessAlarmFall, RaisedAfterItsDelayAndClearedWhenTheCauseGoes)
{
    const Fall &f = GetParam();
    // Declared before the harness, so it exists while the harness is built and is destroyed after
    // it.
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    ASSERT_TRUE(ses_ein_flag);
    f.vorbereiten(h);
    h.run(2.0);
    // The condition must be false after the preparation has had two seconds to act, otherwise the
    // rise below would prove nothing about the cause.
    ASSERT_FALSE(f.alarm()) << "before the cause";

    f.ursache(h.sim(), true);
    const double bis = Bis(h, f.alarm, 60.0);
    ASSERT_GE(bis, 0.0) << "raised";
    // Time counts from the moment the cause was set: with a delay of 9.0 a rise at 8.95 s fails.
    // The -1 of a timeout never gets here, since the ASSERT above ends the case.
    EXPECT_GE(bis, f.verzoegerung) << "not before its delay";

    f.ursache(h.sim(), false);
    EXPECT_GE(Bis(h, [&] { return !f.alarm(); }, 60.0), 0.0) << "cleared with the cause";
}

const Fall faelle[] = {
    {"LowFlow", [](UnitHarness &h) { MitDurchfluss(h); },
     [](sim::Simulator &s, bool an) { an ? s.setChannel(5, 2.0) : s.releaseChannel(5); },
     [] { return aktiv(AL_DURCHFLUSS_MIN); }, 9.0},
    {"OverTemperatureLimit",
     [](UnitHarness &) {
         // Kind 1 takes ALARM_LIMIT as an absolute value, as the Grenzwert test shows with 11
         // against 10, so the set point plays no part in this case.
         setze(ALARM_LIMIT_KONF, 1);
         setze(ALARM_LIMIT, 60);
     },
     [](sim::Simulator &s, bool an) { an ? s.setChannel(0, 90.0) : s.releaseChannel(0); },
     [] { return aktiv(AL_LIMIT_HIGH) && (arburg_st_al2 & 0x08); }, 9.0},
    {"ControlSensorBreakLocksHeatingAndContactor",
     [](UnitHarness &) {},
     [](sim::Simulator &s, bool an) { s.injectFault(sim::Fault::SensorBreak, 0, an); },
     [] { return asammel_flag && !vorschuetz_flag && (SPI_Status.u8_Common & 0x08); }, 0.0},
    {"LowLevelInTheCollectiveAlarm",
     [](UnitHarness &) { reset_verz_240s = 0; },
     [](sim::Simulator &s, bool an) { s.injectFault(sim::Fault::LowLevel, 0, an); },
     [] { return asammel_flag && !vorschuetz_flag; }, 0.0},
    {"SecondMotorProtection",
     [](UnitHarness &) { setze(EN_MS_2, 1); },
     [](sim::Simulator &s, bool an) { s.injectFault(sim::Fault::MotorProtection2, 0, an); },
     [] { return aktiv(AL_MOTORSCHUTZ_2); }, 9.0},
    {"PhaseMissing",
     [](UnitHarness &) { setze(EN_VOLT_MONITOR, 1); },
     [](sim::Simulator &s, bool an) { s.injectFault(sim::Fault::PhaseMissing, 0, an); },
     [] { return aktiv(AL_PHASE_FEHLT) && !status_power_good && (arburg_st_al2 & 0x02); }, 2.9},
    {"FlowLinePressureHigh",
     [](UnitHarness &) {
         KonfigBit(KONF_DRUCK_ANZEIGE);
         setze(EN_PRESSURE_VL, 1);
         // The limit is placed 100 counts above the present reading, so the case starts below it
         // whatever pressure the plant delivers.
         setze(HOCHDRUCK, ram(ISTWERT_DRUCK_VL) + 100);
     },
     [](sim::Simulator &s, bool an) { an ? s.setChannel(7, 20.0) : s.releaseChannel(7); }, // past the limit, 10 bar over the plant's
     [] { return aktiv(AL_DRUCK_HIGH) && (SPI_Status.u8_ProcessMachine1 & 0x40); }, 0.0},
};

// The row's name becomes the test's suffix, so names must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Simulator, ProzessAlarmFall, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<Fall> &i) { return std::string(i.param.name); });

TEST(Begrenzer, TripLocksSwitchingOnAndTheAcknowledgeSendsTheUnlockingPulse)
{
    HostRoot root;
    UnitHarness h;
    h.start();
    h.run(1.0);
    h.sim().injectFault(sim::Fault::LimiterTripped);
    ASSERT_GE(Bis(h, [] { return aktiv(AL_STB); }, 5.0), 0.0);
    EXPECT_TRUE(status_lock_stb);

    // The key is held for one 50 ms cycle and released; the half second after it gives a switch-on
    // time to show if it were accepted.
    uiKey = TASTE_EIN;
    h.step(5);
    uiKey = 0;
    h.run(0.5);
    EXPECT_FALSE(ses_ein_flag) << "switching on is refused";
    EXPECT_FALSE(h.sim().plant().outputs().outWord & 0x1000) << "no pulse without an acknowledge";

    // The cause has to go first, then the log is cleared. No step lies between the clearing and
    // the check, so the lock is released within the call itself.
    h.sim().injectFault(sim::Fault::LimiterTripped, 0, false);
    LoescheAlarmLogBuch(); // the operator clears the log with AL_STB active
    EXPECT_FALSE(status_lock_stb);
    // The pulse: 40 cycles of 50 ms on output 0x1000.
    int zyklen = 0;
    // 80 cycles are 4 s, twice the pulse, so a pulse that lasted too long or came again would push
    // the count past 40.
    for (int i = 0; i < 80; ++i) {
        h.step(5);
        if (u16_OutWord & 0x1000)
            ++zyklen;
    }
    EXPECT_EQ(zyklen, 40);
    EXPECT_FALSE(aktiv(AL_STB));
}

TEST(Begrenzer, SwitchingOffWithTheTripActiveUnlocksIt)
{
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    h.sim().injectFault(sim::Fault::LimiterTripped);
    ASSERT_GE(Bis(h, [] { return aktiv(AL_STB); }, 5.0), 0.0);
    EXPECT_FALSE(vorschuetz_flag) << "the main contactor drops";
    h.sim().injectFault(sim::Fault::LimiterTripped, 0, false);
    put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true);
    ASSERT_GE(Bis(h, [] { return (u16_OutWord & 0x1000) != 0; }, 1.0), 0.0);
    EXPECT_FALSE(aktiv(AL_STB));
    EXPECT_FALSE(status_lock_stb);
    // Measured from the first cycle in which the output was seen on. Forty cycles of 50 ms make
    // 2.0 s, and 1.9 leaves two polling steps of slack.
    EXPECT_GE(Bis(h, [] { return (u16_OutWord & 0x1000) == 0; }, 3.0), 1.9);
}

// The limit evaluation's kinds against the set point 100: value, previous
// decision, expected result.
TEST(Grenzwert, KindsOfTheLimitEvaluation)
{
    HostRoot root;
    UnitHarness h;
    setze(ALARM_LIMIT, 10);
    // With limit 10, kind 0 trips above 100 + 10 = 110 and kind 1 above 10 itself; kind 2 trips
    // outside 90 to 110. Exactly on the limit the previous decision stands, so 110 gives true
    // after true and false after false.
    struct {
        int art;
        int x;
        bool vorher;
        bool erwartet;
    } const faelle[] = {
        {0, 111, false, true},  {0, 110, true, true},   {0, 110, false, false}, {0, 109, true, false},
        {1, 11, false, true},   {1, 10, true, true},    {1, 9, true, false},    {2, 89, false, true},
        {2, 111, false, true},  {2, 110, true, true},   {2, 105, true, false},
    };
    anz_w_akt = 100;
    for (const auto &f : faelle) {
        setze(ALARM_LIMIT_KONF, f.art);
        anz_x_akt = T_INTEGER16(f.x);
        EXPECT_EQ(TQBalarme(ALARM_LIMIT, ALARM_LIMIT_KONF, f.vorher), f.erwartet) << "kind " << f.art << " x " << f.x;
    }

    // Kind 3: off after a set-point change until the band has been reached.
    setze(ALARM_LIMIT_KONF, 3);
    // The band is 140 to 160. The same value 100 gives false first and true last with the same
    // arguments, so the arming is remembered between calls and their order matters.
    anz_w_akt = 150;
    anz_x_akt = 100;
    EXPECT_FALSE(TQBalarme(ALARM_LIMIT, ALARM_LIMIT_KONF, false)) << "not armed";
    anz_x_akt = 145;
    EXPECT_FALSE(TQBalarme(ALARM_LIMIT, ALARM_LIMIT_KONF, false)) << "within the band: armed";
    anz_x_akt = 100;
    EXPECT_TRUE(TQBalarme(ALARM_LIMIT, ALARM_LIMIT_KONF, false)) << "armed: outside the band";
}

TEST(Durchfluss, DuringDavozerALowFlowRaisesNothingButAnActiveAlarmStays)
{
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    MitDurchfluss(h);
    setze(KONF_EA26, 1);
    setze(DAVOZER_AKTIV, 1);
    h.run(0.5);
    ASSERT_EQ(m_DavOzerAktiv, 2);
    h.sim().setChannel(5, 2.0);
    // More than twice the 9 s the LowFlow case sets as its least delay, so an alarm that was not
    // held back would have shown by now.
    h.run(20.0);
    EXPECT_FALSE(aktiv(AL_DURCHFLUSS_MIN));
    setze(DAVOZER_AKTIV, 0);
    ASSERT_GE(Bis(h, [] { return aktiv(AL_DURCHFLUSS_MIN); }, 20.0), 0.0);
    // The flow is still low. Activating again must only hold back a new alarm, not take away the
    // one just raised.
    setze(DAVOZER_AKTIV, 1);
    h.run(5.0);
    EXPECT_TRUE(aktiv(AL_DURCHFLUSS_MIN));
}

} // namespace
