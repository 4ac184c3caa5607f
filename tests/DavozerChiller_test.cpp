// DavOzer, water change, venting aid and the chiller functions, called in
// their own rhythm on a unit at its start state.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Zonenregelung.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr T_UNSIGNED16 ZYKLUS = 0x1000;
constexpr T_UNSIGNED16 WASSERWECHSEL = 0x0008;

// Writes zone 0 only, and the cast limits the value to 16 bits.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

// The functions under test work on global state. root is declared before h, so it is built first
// and destroyed last. ses_ein_flag is a global too, which is why TearDown clears it again.
class ZusatzTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    void SetUp() override { ses_ein_flag = true; }
    void TearDown() override { ses_ein_flag = false; }
    // N cycles of 50 ms of the DavOzer.
    void Davozer(int n)
    {
        for (int i = 0; i < n; ++i)
            SteuerungDavozer();
    }
};

TEST_F(ZusatzTest, DavozerPulseFollowsTheCycleSignalAfterItsDelay)
{
    setze(KONF_EA26, 1);
    setze(DAVOZER_AKTIV, 1);
    setze(DAVOZER_START, 1);    // 20 cycles
    setze(DAVOZER_DURATION, 2); // 40 cycles
    setze(DAVOZER_STANDBY, 10);
    // A contact that is closed from the first call on has no rising edge, so the state stays 2 and
    // the output off.
    u16ExtKontakte = ZYKLUS; // closed at program start: no cycle yet
    Davozer(5);
    EXPECT_EQ(m_DavOzerAktiv, 2);
    EXPECT_FALSE(m_OutHeatDavozer);

    // One call with the contact open gives the next closing its edge. The delay is 20 calls of 50
    // ms, so the output comes on with call 21.
    u16ExtKontakte = 0;
    Davozer(1);
    u16ExtKontakte = ZYKLUS;
    Davozer(20);
    EXPECT_FALSE(m_OutHeatDavozer) << "start delay";
    Davozer(1);
    EXPECT_TRUE(m_OutHeatDavozer);
    EXPECT_EQ(m_DavOzerAktiv, 1);
    EXPECT_TRUE(u16_OutWord_Erw & 0x0004);
    EXPECT_EQ(u16ZaehlerZyklusDavozer, 1);
    Davozer(41);
    EXPECT_FALSE(m_OutHeatDavozer);
    EXPECT_TRUE(bOutHeatDavozerDelayed) << "after-run";
    Davozer(99);
    EXPECT_FALSE(bOutHeatDavozerDelayed);
    // The contact has stayed closed all this time; only its edge counts as a cycle.
    EXPECT_EQ(u16ZaehlerZyklusDavozer, 1);

    // 161 calls since the edge, about 8 s, are still too few for the lowering; 200 more are
    // enough.
    EXPECT_FALSE(m_DAVOZER_Absenkung);
    Davozer(200);
    EXPECT_TRUE(m_DAVOZER_Absenkung) << "no cycle signal for DAVOZER_STANDBY";

    // The function itself writes DAVOZER_AKTIV back to 0 once KONF_EA26 no longer fits.
    setze(KONF_EA26, 2);
    Davozer(1);
    EXPECT_EQ(get_parameter(DAVOZER_AKTIV, 0, LESE_RAM), 0) << "not configured";
    EXPECT_EQ(m_DavOzerAktiv, 0);
}

TEST_F(ZusatzTest, WaterChangeRefusedHotOrWithManualFillingAndTimedAtOnce)
{
    rz[0].status_betriebsart.fetch_or(KONF_WASSERWECHSEL);
    setze(WW_DURATION, 2);
    setze(NIVEAU_STATUS, 0);
    start_wasserwechsel = 1;
    WasserWechselFunktion();
    EXPECT_FALSE(u16_OutWord & WASSERWECHSEL) << "manual filling";
    // A refused request is used up, so the next case has to set it again.
    EXPECT_EQ(start_wasserwechsel, 0);

    setze(NIVEAU_STATUS, 1);
    // The limit is read from the unit's own constant, so one step above it holds in whatever
    // scaling is set.
    setze(ISTWERT_INTERN, rz[0].mb_90 + 1);
    start_wasserwechsel = 1;
    WasserWechselFunktion();
    EXPECT_FALSE(u16_OutWord & WASSERWECHSEL) << "above 90 degC";

    setze(ISTWERT_INTERN, 40);
    setze(WW_KONFI, 3);
    setze(WW_INTERVALL, 1);
    int offen = 0;
    // 20 calls make a second, so the loop covers 70 s: room for the change at the start and the
    // one after a minute, but not for a third at two minutes. Each lasts 2 s, or 40 calls.
    for (int i = 0; i < 20 * 70; ++i) {
        WasserWechselFunktion();
        offen += (u16_OutWord & WASSERWECHSEL) != 0;
        if (i == 20 * 5) {
            EXPECT_EQ(offen, 20 * 2) << "the first change at once, for WW_DURATION";
        }
    }
    EXPECT_EQ(offen, 20 * 4) << "and the next one a minute later";
}

TEST_F(ZusatzTest, TankPumpReleaseOnceTheTankHasComeDownToItsSetTemperature)
{
    rz[0].status_betriebsart.fetch_or(KONF_DIAGNOSE_KARTE);
    setze(KONF_OEL_WASSER_KAELTE, 2);
    setze(TANK_TEMP_CTR, 1);
    setze(GRAD_C_F, 2); // tenths
    setze(TANK_SET, 150);
    setze(TANK_HYS, 10);
    // The order of the rows matters, since each builds on the state the last one left. 155 appears
    // twice: falling, the pump is still locked and cooling runs; rising, the pump stays released
    // and cooling stays off. With 150 set and a hysteresis of 10, cooling stops at 139 and returns
    // at 161.
    struct {
        int t;
        bool pumpe, kaelte;
    } const schritte[] = {
        {200, false, true}, {155, false, true}, {149, true, true}, // stepped past 15.0 degC
        {139, true, false}, {155, true, false}, {161, true, true},
    };
    for (const auto &s : schritte) {
        setze(ISTWERT_KW_OUTLET, s.t);
        KaelteTanktemperaturV4b();
        EXPECT_EQ(bStatus_hys_pump_on, s.pumpe) << s.t;
        EXPECT_EQ(bStatusTankTemp_hys_pump_off, !s.pumpe) << s.t;
        EXPECT_EQ(status_tank_chill_on, s.kaelte) << s.t;
    }
}

TEST_F(ZusatzTest, PressureSwitchLocksTheCompressorAtOnceAndStopsThePump300sLater)
{
    rz[0].status_betriebsart.fetch_or(KONF_ZWEIPUNKT);
    setze(KONF_OEL_WASSER_KAELTE, 2);
    Kuehlen_1_Aktiv = true;
    // All three contacts closed is the healthy state; the step below drops only 0x0010.
    u16ExtKontakte = 0x0008 | 0x0010 | 0x0800;
    for (int i = 0; i < 4; ++i)
        ChillerSteuerung();
    EXPECT_TRUE(Kuehlen_1_AktivChiller) << "released 2 s after the demand";

    u16ExtKontakte = 0x0008 | 0x0800; // high-pressure switch open
    int sekunden = 0;
    // One call stands for one second here. The limit of 60 ends the loop if the alarm never comes,
    // and the assertion after it then fails.
    while (!bFkt_AlarmAktiv(AL_PRESSOSTAT) && sekunden < 60) {
        ChillerSteuerung();
        ++sekunden;
    }
    ASSERT_TRUE(bFkt_AlarmAktiv(AL_PRESSOSTAT));
    EXPECT_TRUE(status_lock_chill);
    EXPECT_FALSE(Kuehlen_1_AktivChiller);
    // The call that raised the alarm counts as the first second: 298 more make 299, and the single
    // call after them is the 300th, which stops the pump.
    for (int i = 0; i < 298; ++i)
        ChillerSteuerung();
    EXPECT_FALSE(bPumpeAusFromChiller);
    ChillerSteuerung();
    EXPECT_TRUE(bPumpeAusFromChiller);
    // A global demand that would otherwise carry over into the next test.
    Kuehlen_1_Aktiv = false;
}

TEST_F(ZusatzTest, VentingAidRunsOncePerSwitchOnWithDirectCooling)
{
    setze(VENT_AID_TIME, 3);
    setze(DIRECT_STATUS, 1);
    setze(ISTWERT_INTERN, 40);
    // SetUp has already set the flag, so one call with it cleared is needed for the function to
    // see a switch-on.
    ses_ein_flag = false;
    WasserEntlueftenFunktion();
    ses_ein_flag = true;
    int an = 0;
    for (int i = 0; i < 10; ++i) {
        WasserEntlueftenFunktion();
        an += wasser_entlueften_kuehlen_flag;
    }
    // Three of the ten calls, as VENT_AID_TIME sets; the other seven show that it does not start
    // again while the unit stays on.
    EXPECT_EQ(an, 3);
}

} // namespace
