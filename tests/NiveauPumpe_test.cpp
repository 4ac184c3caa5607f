// Level, filling and pump: the level command with its debounce, the
// filling-time limit, the leak detection, the pump state machine with its
// change-over delays and the pump stop after a loss of level; cycle by cycle
// and stepped against the simulator's tank.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr T_UNSIGNED16 EIN_KONTAKT = 0x0001, UNTEN = 0x0002, OBEN = 0x0004, MITTE = 0x4000;
constexpr T_UNSIGNED16 VENTIL_FUELLEN = 0x0020, PUMPE = 0x0010, RUECKWAERTS = 0x0004;

void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
bool aktiv(eAlarmIndex a) { return bFkt_AlarmAktiv(a); }
bool ventilOffen() { return (u16_OutWord & VENTIL_FUELLEN) != 0; }

// The level functions alone, one 50 ms cycle at a time, the unit on.
class NiveauTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h; // every controller global at its start state

    void SetUp() override
    {
        ses_ein_flag = true;
        status_power_good = true;
        setze(NIVEAU_STATUS, 1); // automatic filling
    }
    // N cycles with the float switches KONTAKTE (and the external on
    // contact closed); the valve after the last.
    bool Zyklen(T_UNSIGNED16 kontakte, int n = 1)
    {
        u16ExtKontakte = kontakte | EIN_KONTAKT;
        for (int i = 0; i < n; ++i)
            niveau_steuerung();
        return ventilOffen();
    }
    // Pump (P), direction (R) or neither (-) after each of N cycles with
    // COMMAND.
    std::string Pumpe(T_UNSIGNED8 kommando, int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i) {
            PumpenStateMachine(kommando);
            const T_UNSIGNED16 w = u16_OutWord;
            s += (w & PUMPE) ? ((w & RUECKWAERTS) ? 'B' : 'P') : ((w & RUECKWAERTS) ? 'R' : '-');
        }
        return s;
    }
};

TEST_F(NiveauTest, FillingStartsAndEndsOnTheSecondCycleOfANewLevel)
{
    Zyklen(UNTEN | OBEN, 2);
    EXPECT_FALSE(Zyklen(UNTEN)) << "between the switches: first cycle";
    EXPECT_TRUE(Zyklen(UNTEN)) << "second cycle";
    EXPECT_TRUE(Zyklen(UNTEN | OBEN)) << "full: first cycle";
    EXPECT_FALSE(Zyklen(UNTEN | OBEN)) << "second cycle";
    EXPECT_TRUE(bFuellStandOK);

    // Below the lowest switch: the level is not fine at once, the alarm
    // and the filling follow from the second cycle.
    EXPECT_FALSE(Zyklen(0));
    EXPECT_FALSE(bFuellStandOK);
    EXPECT_TRUE(Zyklen(0, 20));
    EXPECT_FALSE(aktiv(AL_NIVEAU_MIN)) << "delay of 20 raising cycles";
    Zyklen(0);
    EXPECT_TRUE(aktiv(AL_NIVEAU_MIN));
    EXPECT_EQ(arburg_st_al1[0] & 0x08, 0x08);

    // Manual filling never opens the valve.
    setze(NIVEAU_STATUS, 0);
    EXPECT_FALSE(Zyklen(0, 3));
}

TEST_F(NiveauTest, ImplausibleFloatSwitchesStopFillingAndPump)
{
    struct Fall {
        T_INTEGER16 schalter;
        T_UNSIGNED16 kontakte;
        bool unplausibel;
    };
    const Fall faelle[] = {
        {2, OBEN, true},
        {2, UNTEN, false},
        {3, MITTE, true},
        {3, UNTEN | OBEN, true},
        {3, UNTEN | MITTE | OBEN, false},
        {1, OBEN, false},
    };
    for (const Fall &f : faelle) {
        QuittiereAlarmLogbuchEintrag(AL_SCHWIMMERSCHALTER_DEFEKT, 1);
        setze(FLOATSW_QUANT, f.schalter);
        Zyklen(f.kontakte, 62); // delay of 60 raising cycles
        EXPECT_EQ(aktiv(AL_SCHWIMMERSCHALTER_DEFEKT), f.unplausibel) << f.schalter << " " << f.kontakte;
        if (f.unplausibel) {
            EXPECT_FALSE(ventilOffen());
            EXPECT_FALSE(bFuellStandOK);
            pumpen_steuerung();
            EXPECT_EQ(KommandoPumpeLR, PUMPE_AUS);
        }
    }
}

TEST_F(NiveauTest, FillingLongerThanFuelldauerMaxClosesTheValve)
{
    setze(FUELLDAUER_MAX, 2);
    Zyklen(UNTEN); // debounce
    EXPECT_TRUE(Zyklen(UNTEN, 2399)) << "2399 cycles of filling";
    EXPECT_FALSE(Zyklen(UNTEN)) << "the 2400th closes the valve";
    Zyklen(UNTEN, 2);
    EXPECT_TRUE(aktiv(AL_FUELLDAUER_UEBERSCHR));
    pumpen_steuerung();
    EXPECT_EQ(KommandoPumpeLR, PUMPE_AUS);

    // Switching on again clears it.
    InternSwitchON(QUELLE_SCHNITTSTELLE);
    EXPECT_FALSE(aktiv(AL_FUELLDAUER_UEBERSCHR));
}

TEST_F(NiveauTest, OilUnitsFillByHand)
{
    setze(KONF_OEL_WASSER_KAELTE, 1);
    EXPECT_FALSE(Zyklen(0));
    EXPECT_EQ(get_parameter(NIVEAU_STATUS, 0, LESE_RAM), 0);
    EXPECT_FALSE(Zyklen(0, 25));
    EXPECT_TRUE(aktiv(AL_NIVEAU_MIN));
    Zyklen(UNTEN | OBEN, 25);
    EXPECT_FALSE(aktiv(AL_NIVEAU_MIN));
    EXPECT_TRUE(aktiv(AL_NIVEAU_MAX)) << "an oil unit overfilled";
}

TEST_F(NiveauTest, PumpChangeOverDelays)
{
    EXPECT_EQ(Pumpe(PUMPE_AUS, 9), "---------") << "a stop settles after 8 cycles";
    EXPECT_EQ(StatusPumpeLR, 9);
    EXPECT_EQ(Pumpe(PUMPE_VORWAERTS, 2), "PP") << "forward from rest at once";
    // Forward to reversed: pump off, relay after 8 cycles, pump 20 later.
    EXPECT_EQ(Pumpe(PUMPE_RUECKWAERTS, 29), std::string(8, '-') + std::string(20, 'R') + "B");
    EXPECT_TRUE(LeckstoppWechsel);
    EXPECT_EQ(StatusPumpeLR, 12);
    // A stop drops the relay after 8 cycles.
    EXPECT_EQ(Pumpe(PUMPE_AUS, 9), "RRRRRRRR-");
    EXPECT_EQ(Pumpe(PUMPE_RUECKWAERTS, 5), "RRRRB") << "reversed from rest after 4 cycles";
}

TEST_F(NiveauTest, LossOfLevelStopsThePumpAfterItsDelay)
{
    out_pumpe_flag = true;
    setze(EN_FLOW, 1);
    setze(ISTWERT_DURCHFLUSS, 100); // above ALARM_FLOW: the flow is fine
    struct Fall {
        T_INTEGER16 niveauStatus;
        int sekunden; // once-a-second calls with the lower switch dry
    };
    for (const Fall &f : {Fall{1, 12}, Fall{0, 1}}) {
        setze(NIVEAU_STATUS, f.niveauStatus);
        u16ExtKontakte = UNTEN | OBEN;
        for (int i = 0; i < 5; ++i)
            filling_OK_flow_OK_bestimmen();
        EXPECT_FALSE(PumpOffFromFlowOrFillingDelayed);
        u16ExtKontakte = 0;
        int n = 0;
        while (!PumpOffFromFlowOrFillingDelayed && n < 30) {
            filling_OK_flow_OK_bestimmen();
            ++n;
        }
        EXPECT_EQ(n, f.sekunden) << f.niveauStatus;
    }
}

// The simulator's tank, with automatic filling, TANK_L litres at the
// start and a leak of LECK_LPM.
sim::PlantParameters Tank(double tankL, double leckLpm)
{
    sim::PlantParameters p;
    p.tankStartL = tankL;
    p.leakLpm = leckLpm;
    return p;
}

// Starts the unit, lets it read its inputs, and switches it on with the on
// key, held for one pass.
void Einschalten(UnitHarness &h)
{
    h.start();
    h.run(1.0);
    setze(NIVEAU_STATUS, 1);
    uiKey = TASTE_EIN;
    h.step(5);
    uiKey = 0;
}

TEST(Tank, DryLowerSwitchFillsFromTheSecondPassUntilTheTankIsFull)
{
    HostRoot root;
    UnitHarness h(sim::BoardSettings(), Tank(1.0, 0.0)); // below the lower switch at 2 l
    Einschalten(h);
    ASSERT_TRUE(ses_ein_flag);
    EXPECT_FALSE(ventilOffen()) << "first pass: the low level is noted";
    h.step(5);
    EXPECT_TRUE(ventilOffen()) << "second pass: filling";
    h.run(2.0);
    EXPECT_TRUE(aktiv(AL_NIVEAU_MIN));
    EXPECT_TRUE(h.sim().plant().outputs().outWord & VENTIL_FUELLEN);

    int sekunden = 0;
    while (h.sim().plant().tankLitres() < 8.0 && sekunden < 120) {
        h.run(1.0);
        ++sekunden;
    }
    h.run(1.0);
    EXPECT_FALSE(ventilOffen());
    EXPECT_FALSE(aktiv(AL_NIVEAU_MIN));
    EXPECT_NEAR(h.sim().plant().tankLitres(), 8.1, 0.2) << "filled to the upper switch at 8 l";
    EXPECT_EQ(u16ZaehlerZyklusFuellen, 1);
    h.run(5.0);
    EXPECT_TRUE(out_pumpe_flag) << "the pump runs again once the tank is full";
}

TEST(Tank, SixthRefillWithinTheCountingHourSwitchesOffWithLeakage)
{
    HostRoot root;
    UnitHarness h(sim::BoardSettings(), Tank(7.0, 2.0));
    Einschalten(h);
    setze(ATI_ZEIT, 5); // refills are counted after 5 minutes
    setze(AQUA_TIMER, 5);
    h.run(290.0);
    EXPECT_GT(u16ZaehlerZyklusFuellen, 10) << "refills of the settling time";
    EXPECT_FALSE(aktiv(AL_LECKAGE));
    EXPECT_TRUE(ses_ein_flag);

    const T_UNSIGNED16 vorher = u16ZaehlerZyklusFuellen;
    int sekunden = 0;
    while (ses_ein_flag && sekunden < 120) {
        h.run(1.0);
        ++sekunden;
    }
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_TRUE(aktiv(AL_LECKAGE));
    EXPECT_TRUE(ati_alarm_flag);
    EXPECT_GE(u16ZaehlerZyklusFuellen - vorher, 6) << "the sixth counted refill";
    EXPECT_EQ(get_parameter(CONTROL_ON, 0, LESE_RAM), 0);
}

} // namespace
