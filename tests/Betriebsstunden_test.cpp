// Operating minutes, valve totals and service reminders: the one-second
// count of the storage thread called directly, the stored words read back
// from the EEPROM once the write-behind queue has been written.

#include "Application/PC/EaStack.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Timing.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

namespace {

// By default only the RAM image changes, so a test can preset a counter while the stored word
// keeps its value; SPEICHERN is passed where the EEPROM must hold it too.
void setze(T_INTEGER16 index, T_INTEGER32 wert, T_UNSIGNED8 modus = NUR_RAM)
{
    put_parameter(index, 0, T_INTEGER16(wert), modus, FALSE);
}
// The mask turns a word that comes back negative into its unsigned value: 0xFFFF reads as 65535,
// not -1.
T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM) & 0xFFFF; }
T_INTEGER32 gespeichert(T_INTEGER16 index)
{
    // Writes the queued words out first; without this the read below could still return the
    // previous value.
    CheckStackCountDelay();
    return get_parameter(index, 0, LESE_EAROM_WERT) & 0xFFFF;
}

// Each call of the counter stands for one second, so hours pass without waiting. Counting needs
// ses_ein_flag, which is global and therefore cleared again after each test. root is declared
// before h, so it is built first and destroyed last.
class ZaehlerTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h; // parameters and counters at their start state

    void SetUp() override { ses_ein_flag = true; }
    void TearDown() override { ses_ein_flag = false; }
    void Sekunden(int n)
    {
        for (int i = 0; i < n; ++i)
            BetriebsstdRelais_zaehler();
    }
};

TEST_F(ZaehlerTest, TenMinutesOfRunningAddTenStoredMinutesOnce)
{
    const T_INTEGER32 vorher = gespeichert(TIMER_LOW);
    // 599 s complete nine minutes; the 600th second completes the tenth, which triggers the store.
    Sekunden(599);
    EXPECT_EQ(ram(TIMER_LOW), vorher + 9);
    EXPECT_EQ(gespeichert(TIMER_LOW), vorher) << "the minutes between are kept in RAM";
    Sekunden(1);
    EXPECT_EQ(gespeichert(TIMER_LOW), vorher + 10);
    EXPECT_EQ(u32_anz_betriebsstd, T_UNSIGNED32(vorher + 10));

    ses_ein_flag = false;
    Sekunden(600);
    EXPECT_EQ(ram(TIMER_LOW), vorher + 10) << "nothing counts while the unit is off";
}

TEST_F(ZaehlerTest, ARestartRightAfterACarryKeepsTheTotal)
{
    // The total is 2 * 65536 + 65535 minutes, so the next minute carries into the high word. Both
    // words must be stored at once: a new low word beside the old high word would lose 65536
    // minutes.
    setze(TIMER_LOW, 0xFFFF, SPEICHERN);
    setze(TIMER_HIGH, 2, SPEICHERN);
    Sekunden(60); // a minute between the ten-minute stores
    EXPECT_EQ(gespeichert(TIMER_HIGH), 3);
    EXPECT_EQ(gespeichert(TIMER_LOW), 0);

    setze(TIMER_LOW, 1234); // the RAM image is lost with the restart
    setze(TIMER_HIGH, 0);
    InitBetriebsStunden();
    EXPECT_EQ(u32_anz_betriebsstd, 3u * 65536u);
}

TEST_F(ZaehlerTest, OperatingTimeStopsAt999999Hours)
{
    // 999999 h * 60 min, split into high word 915 and low word 34500.
    const T_UNSIGNED32 max = 59999940;
    setze(TIMER_LOW, T_INTEGER32(max & 0xFFFF));
    setze(TIMER_HIGH, T_INTEGER32(max >> 16));
    u32_anz_betriebsstd = max;
    Sekunden(600);
    EXPECT_EQ(u32_anz_betriebsstd, max);
}

TEST_F(ZaehlerTest, ServiceHoursAndPumpHours)
{
    setze(BETRIEBSSTUNDEN_SERVICE, 4000);
    setze(AL_SERVICE_TIMER_LOW, 0);
    setze(AL_SERVICE_TIMER_HIGH, 0);
    setze(PUMPE_TIMER_LOW, 0);
    setze(PUMPE_TIMER_HIGH, 0);
    struct {
        T_UNSIGNED32 minuten;
        // Hours round at the half: 29 min give 0, 30 give 1. 239969 min round to 3999 h, leaving 1
        // of 4000; 240030 round to 4001, and the remainder stops at 0.
        T_INTEGER16 service, pumpe;
    } const faelle[] = {
        {0, 4000, 0}, {29, 4000, 0}, {30, 3999, 1}, {4000 * 60 - 31, 1, 3999}, {4000 * 60 + 30, 0, 4001},
    };
    for (const auto &f : faelle) {
        u32_anz_betriebsstd = f.minuten;
        EXPECT_EQ(GetVerbrauchteStunden(), f.service) << f.minuten;
        EXPECT_EQ(GetPumpenStunden(), f.pumpe) << f.minuten;
    }
    setze(BETRIEBSSTUNDEN_SERVICE, -1);
    EXPECT_EQ(GetVerbrauchteStunden(), 0);
}

TEST_F(ZaehlerTest, ServiceIntervalAlarmAfterMoreThanItsRoundedHours)
{
    setze(BETRIEBSSTUNDEN_SERVICE, 1);
    setze(AL_SERVICE_TIMER_LOW, 0);
    setze(AL_SERVICE_TIMER_HIGH, 0);
    setze(TIMER_LOW, 88);
    setze(TIMER_HIGH, 0);
    Sekunden(60); // 89 minutes: 1 rounded hour
    // The sum is 0 only while the alarm is neither timing nor set, so the check does not depend on
    // the alarm's delay.
    EXPECT_EQ(AlVar[AL_WARTUNGSINTERVALL].i16TimeZaehler + AlVar[AL_WARTUNGSINTERVALL].AlarmGesetzt, 0);
    Sekunden(60); // 90 minutes: 2
    EXPECT_GT(AlVar[AL_WARTUNGSINTERVALL].i16TimeZaehler + AlVar[AL_WARTUNGSINTERVALL].AlarmGesetzt, 0);
}

TEST_F(ZaehlerTest, ValveTotalsAreTakenOverAndStored)
{
    rz[0].status_betriebsart.fetch_or(KONF_RUECKLAUF);
    u16ZaehlerZyklusKuehlen = 7;
    u16ZaehlerZyklusKuehlenCritical = 5;
    setze(CRIT_CYC_MAX, 0);
    Sekunden(15);
    EXPECT_EQ(u16ZaehlerZyklusKuehlen, 0);
    EXPECT_EQ(u32_anz_ZaehlerZyklusKuehlen, 7u);
    EXPECT_EQ(gespeichert(COUNTER_VALVECOOLING_LOW), 7);
    EXPECT_EQ(gespeichert(COUNTER_VALVECOOLING_TEMP_CRIT), 0) << "CRIT_CYC_MAX 0 keeps it at 0";

    // Five critical cycles exceed the limit of 4: the alarm starts and the stored count stays at
    // 0.
    setze(CRIT_CYC_MAX, 4);
    u16ZaehlerZyklusKuehlenCritical = 5;
    Sekunden(600);
    EXPECT_EQ(gespeichert(COUNTER_VALVECOOLING_TEMP_CRIT), 0);
    EXPECT_GT(AlVar[AL_WAERMETAUSCHER_PRUEFEN].i16TimeZaehler + AlVar[AL_WAERMETAUSCHER_PRUEFEN].AlarmGesetzt, 0);
}

} // namespace
