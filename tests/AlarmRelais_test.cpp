// The one-second schedulers and the time switch: collective alarm and
// warning relays with the lamp and the alarm stop, the delayed flow and
// IO-board alarms, the pump start delay, and the weekly time switch on an
// injected clock, mostly stepped against the simulator.

#include "Application/PC/AlarmLogDatei.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t RELAIS_ALARM = 0x0200, RELAIS_WARNUNG = 0x0400;
constexpr uint8_t LAMPE = 0x08, GERAET_EIN = 0x10;

void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
bool aktiv(eAlarmIndex a) { return bFkt_AlarmAktiv(a); }
void Ausloesen(eAlarmIndex a)
{
    for (int i = 0; i <= AlarmListe[a].AlarmDelay; ++i)
        SetzeAlarmLogbuchEintrag(a, 0);
}

QDateTime uhrZeit;
QDateTime TestUhr() { return uhrZeit; }
// 2 March 2026 is a Monday.
QDateTime Zeit(int tag, int stunde, int minute) { return QDateTime(QDate(2026, 3, 1 + tag), QTime(stunde, minute)); }

class RelaisTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    void SetUp() override
    {
        InitAlLogFile(); // so that entering an alarm raises no storage alarm
        h.start();
    }
    uint16_t Relais() { return h.sim().plant().outputs().outWord & (RELAIS_ALARM | RELAIS_WARNUNG); }
    // Passes with the lamp on among the next N passes of the sequence control.
    int LampeAn(int n)
    {
        int an = 0;
        for (int i = 0; i < n; ++i) {
            h.step(5);
            an += (u16_OutWord_Erw & LAMPE) ? 1 : 0;
        }
        return an;
    }
    void Einschalten()
    {
        InternSwitchON(QUELLE_SCHNITTSTELLE);
        h.run(1.5);
    }
};

TEST_F(RelaisTest, AlarmRelayAndLampOnlyWhileOnAndTheAlarmStopSwitchesOff)
{
    Ausloesen(AL_ISTWERT_PB_MB); // priority 2, no check clears it here
    h.run(2.0);
    EXPECT_EQ(Relais(), 0) << "unit off";
    EXPECT_EQ(LampeAn(40), 0);

    Einschalten();
    EXPECT_EQ(Relais(), RELAIS_ALARM);
    EXPECT_EQ(h.sim().plant().outputs().outWordErw & GERAET_EIN, GERAET_EIN);
    EXPECT_EQ(LampeAn(20), 7) << "350 ms of each second";

    setze(ALARM_STOP, 1);
    h.run(1.0);
    EXPECT_FALSE(ses_ein_flag) << "switched off within one second";
    h.run(1.0);
    EXPECT_EQ(Relais(), 0);
    EXPECT_EQ(h.sim().plant().outputs().outWordErw & GERAET_EIN, 0);
}

TEST_F(RelaisTest, WarningRelayAndA300msLampEveryFiveSeconds)
{
    Einschalten();
    Ausloesen(AL_PROFIBUS); // priority 1
    h.run(1.0);
    EXPECT_EQ(Relais(), RELAIS_WARNUNG);
    EXPECT_EQ(LampeAn(400), 4 * 6) << "300 ms every 5 s";
    QuittiereAlarmLogbuchEintrag(AL_PROFIBUS, 1);
    h.run(1.0);
    EXPECT_EQ(Relais(), 0);
}

TEST_F(RelaisTest, FlowAlarmLocksHeatingAfter3s)
{
    Einschalten();
    // Flow measured, and a minimum flow above the pump's flow.
    put_parameter_pre(EN_FLOW, 0, 1, NUR_RAM, false, true);
    h.run(3.0);
    setze(ALARM_FLOW, get_parameter(ISTWERT_DURCHFLUSS, 0, LESE_RAM) * 2);
    for (int i = 0; i < 400 && !aktiv(AL_DURCHFLUSS_MIN); ++i)
        h.step(5);
    ASSERT_TRUE(aktiv(AL_DURCHFLUSS_MIN));
    h.run(2.9);
    EXPECT_FALSE(status_lock_heat);
    h.run(1.2);
    EXPECT_TRUE(status_lock_heat) << "after more than 3 s";
    setze(ALARM_FLOW, 0);
    h.run(2.0);
    EXPECT_FALSE(status_lock_heat);
}

TEST(RelaisPlan, IoBoardAlarmCountsForTheCollectiveAlarmAfter10s)
{
    HostRoot root;
    UnitHarness h; // the scheduler alone, one call per 50 ms pass
    Ausloesen(AL_IO_BOARD);
    for (int i = 0; i < 10 * 20; ++i)
        AlarmWarnRelaisSchalten();
    EXPECT_FALSE(AlarmErrorIO_BoardAktiv);
    for (int i = 0; i < 20; ++i)
        AlarmWarnRelaisSchalten();
    EXPECT_TRUE(AlarmErrorIO_BoardAktiv) << "after more than 10 s";
    QuittiereAlarmLogbuchEintrag(AL_IO_BOARD, 1);
    for (int i = 0; i < 20; ++i)
        AlarmWarnRelaisSchalten();
    EXPECT_FALSE(AlarmErrorIO_BoardAktiv);
}

TEST_F(RelaisTest, PumpStartDelayCountsDownOncePerSecond)
{
    Einschalten();
    PumpeStartVerzoegerung = 3;
    h.run(1.0);
    EXPECT_EQ(PumpeStartVerzoegerung, 2);
    h.run(5.0);
    EXPECT_EQ(PumpeStartVerzoegerung, 0);
}

TEST_F(RelaisTest, TimeSwitchActsOnceAtTheMinutesOfTheDay)
{
    vSetzeSchaltuhrZeitquelle(&TestUhr);
    setze(SCHALTUHR_EIN, 1);
    setze(TIMER_ON_MON, 6 * 60);
    setze(TIMER_OFF_MON, 18 * 60 + 30);
    setze(TIMER_ON_TUE, -1);
    setze(TIMER_ON_WED, 7 * 60 + 15);
    struct Schritt {
        QDateTime zeit;
        bool ein;
    };
    const Schritt schritte[] = {
        {Zeit(1, 5, 59), false},
        {Zeit(1, 6, 0), true},   // Monday's on time
        {Zeit(1, 18, 29), true},
        {Zeit(1, 18, 30), false}, // Monday's off time
        {Zeit(2, 6, 1), false},  // Tuesday: -1, never
        {Zeit(2, 6, 0), false},
        {Zeit(3, 7, 15), true},  // Wednesday
    };
    for (const Schritt &s : schritte) {
        uhrZeit = s.zeit;
        h.run(0.1);
        EXPECT_EQ(ses_ein_flag, s.ein) << s.zeit.toString().toStdString();
    }

    // Within the minute the time acts only once: switched off by hand, the
    // unit stays off.
    setze(CONTROL_ON, 0);
    h.run(0.5);
    EXPECT_FALSE(ses_ein_flag);

    // Switched on within a minute whose time is set, the time switch acts
    // at once.
    setze(SCHALTUHR_EIN, 0);
    uhrZeit = Zeit(1, 6, 0);
    h.run(0.5);
    EXPECT_FALSE(ses_ein_flag);
    setze(SCHALTUHR_EIN, 1);
    h.run(0.1);
    EXPECT_TRUE(ses_ein_flag);
}

TEST_F(RelaisTest, TimeSwitchOffTimeEmptiesOrCoolsDownFirst)
{
    vSetzeSchaltuhrZeitquelle(&TestUhr);
    setze(SCHALTUHR_EIN, 1);
    setze(TIMER_OFF_MON, 12 * 60);
    setze(EN_DRAINING, 1);
    setze(CHANGE_TIME, 60);
    Einschalten();
    h.sim().setChannel(0, 80.0); // above T_ABSENK: emptying and cool-down cool first
    h.run(3.0);
    struct Fall {
        T_INTEGER16 change, offKonfig;
        bool leeren, abkuehlen, ein;
    };
    for (const Fall &f : {Fall{1, 0, true, false, true}, Fall{0, 1, false, true, true}, Fall{0, 0, false, false, false}}) {
        setze(CHANGE_STATUS, f.change);
        setze(OFF_KONFIG, f.offKonfig);
        steuer_flag = 0; // what the case before started
        change_aktiv = false;
        fo_60_flag = false;
        off_60_flag = false;
        setze(OFF_STATUS, 0);
        uhrZeit = Zeit(1, 11, 59);
        h.run(0.1);
        uhrZeit = Zeit(1, 12, 0);
        h.run(0.1);
        EXPECT_EQ(bool(change_aktiv), f.leeren) << f.change << f.offKonfig;
        EXPECT_EQ(bool(off_60_flag), f.abkuehlen) << f.change << f.offKonfig;
        EXPECT_EQ(ses_ein_flag, f.ein) << f.change << f.offKonfig;
    }
}

} // namespace
