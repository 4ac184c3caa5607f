// Mould emptying, cool-down before off, system closure and the pressure
// functions, stepped against the simulator in process.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "support/EinheitEin.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Masks of single bits in the output word. Zustand() applies the first to the simulated plant's
// word, and the tests apply both to the unit's own u16_OutWord.
constexpr uint16_t VENTIL_ENTLEEREN = 0x2000;
constexpr uint16_t VENTIL_SYSTEM = 0x0100;

// Writes to RAM only, so nothing set here is meant for the EEPROM. The value is narrowed to 16
// bits, so keep it between -32768 and 32767.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }

// One phase of the simulator trace: what the unit did and for how long.
struct Phase {
    std::string was;
    double sekunden;
};

// The order of the checks decides the name: off comes before everything, an open emptying valve
// comes before fo_60_flag, and whatever is left counts as "pause". A pause therefore covers the
// settling before the emptying as well as the after-run behind it.
std::string Zustand(UnitHarness &h)
{
    // Taken from the plant's side, so the emptying phase is timed by what reaches the simulated
    // valve and not by a flag inside the controller.
    const uint16_t o = h.sim().plant().outputs().outWord;
    if (!ses_ein_flag)
        return "off";
    if (o & VENTIL_ENTLEEREN)
        return "emptying";
    if (fo_60_flag)
        return "cooling";
    return "pause";
}

TEST(Entleerung, CompressedAirEmptyingCoolsPausesEmptiesPausesAndSwitchesOff)
{
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    setze(EN_DRAINING, 1);
    setze(CHANGE_TIME, 20);
    setze(CHANGELOGIK_KONF, 0); // compressed air
    setze(T_ABSENK, 60);
    h.sim().setChannel(0, 75.0); // hot
    h.run(2.0);

    arburg_change_start = 1;
    std::vector<Phase> spur;
    // At most 1200 steps of 0.05 s, which is 60 s. An "off" ends the loop only after another phase
    // has been seen, so a unit that is still off at the first step does not end the trace early.
    for (int i = 0; i < 20 * 60 && !(spur.size() > 1 && spur.back().was == "off"); ++i) {
        h.step(5);
        if (i == 20 * 5)
            h.sim().releaseChannel(0); // after 5 s of cooling the water is at 25 degC
        const std::string z = Zustand(h);
        // A change opens the new phase before the time is added, so the step in which the change
        // shows counts for the new phase.
        if (spur.empty() || spur.back().was != z)
            spur.push_back({z, 0.0});
        spur.back().sekunden += 0.05;
    }
    // Fatal on purpose: the lines below index spur[0] to spur[4].
    ASSERT_EQ(spur.size(), 5u);
    EXPECT_EQ(spur[0].was, "cooling");
    EXPECT_GE(spur[0].sekunden, 5.0);
    EXPECT_EQ(spur[1].was, "pause");
    EXPECT_NEAR(spur[1].sekunden, 3.0, 0.7) << "3 s settle (plus the sensor's fall below T_ABSENK)";
    EXPECT_EQ(spur[2].was, "emptying");
    // The tolerance of 0.11 s is just over two steps of 0.05 s.
    EXPECT_NEAR(spur[2].sekunden, 20.0, 0.11);
    EXPECT_EQ(spur[3].was, "pause");
    EXPECT_NEAR(spur[3].sekunden, 3.1, 0.11) << "after-run, relief and the switch-off";
    EXPECT_EQ(spur[4].was, "off");

    EXPECT_EQ(ram(CONTROL_ON), 0);
    EXPECT_TRUE(change_flag) << "the mould stays emptied";
    EXPECT_TRUE(DruckEntspannung);
    h.run(1.0);
    EXPECT_TRUE(u16_OutWord & VENTIL_SYSTEM) << "the system stays open for the relief";

    // Switching on again ends the emptied state.
    uiKey = TASTE_EIN;
    h.step(5);
    // The key is held for one step only and then released.
    uiKey = 0;
    h.run(0.2);
    EXPECT_TRUE(ses_ein_flag);
    EXPECT_FALSE(change_flag);
    EXPECT_FALSE(DruckEntspannung);
}

TEST(Entleerung, RequestsRefusedWithTheFunctionOffAndStopIgnoredWhileRunning)
{
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    setze(EN_DRAINING, 1);
    setze(CHANGE_TIME, 9); // lower limit: off
    arburg_change_start = 1;
    h.run(0.5);
    EXPECT_EQ(steuer_flag, 0);

    setze(CHANGE_TIME, 30);
    arburg_change_start = 1;
    h.run(5.0);
    EXPECT_EQ(steuer_flag, 4) << "cold water: straight into the valve phase";
    arburg_change_stop = 1;
    h.run(0.5);
    EXPECT_EQ(steuer_flag, 4);

    put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true);
    h.run(0.2);
    EXPECT_FALSE(u16_OutWord & VENTIL_ENTLEEREN) << "switching off closes the valve at once";
    EXPECT_EQ(steuer_flag, 4) << "and keeps the state";
}

TEST(Abkuehlen, CoolDownBeforeOffEndsBelowTheSmallerThreshold)
{
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    setze(T_ABSENK, 60);
    setze(SYSTEM_CLOSED, 50);
    // 55 lies between the two thresholds of 60 and 50, so only a comparison with the smaller one
    // keeps the unit running here.
    h.sim().setChannel(0, 55.0);
    h.run(2.0);
    arburg_off_60_start = 1;
    h.run(2.0);
    EXPECT_TRUE(off_60_flag);
    EXPECT_EQ(ram(OFF_STATUS), 1);
    EXPECT_TRUE(ses_ein_flag) << "55 degC is below T_ABSENK but not below SYSTEM_CLOSED";
    h.sim().setChannel(0, 45.0);
    h.run(3.0);
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_FALSE(off_60_flag);
    EXPECT_EQ(ram(OFF_STATUS), 0);
}

TEST(Systemverschluss, IndirectCoolingOpensNotBefore31CyclesDirectAtOnce)
{
    HostRoot root;
    UnitHarness h;
    h.start();
    h.run(1.0);
    setze(SYSTEM_CLOSED, 90);
    setze(DIRECT_STATUS, 0);
    setze(NIVEAU_STATUS, 1);
    uiKey = TASTE_EIN;
    h.step(5);
    uiKey = 0;
    int zyklen = 0;
    // The step with the key pressed is not counted, so opening in the 31st cycle after switching
    // on gives 30 here. If the valve stays shut the loop ends at 100 and the upper bound below
    // fails.
    while (!(u16_OutWord & VENTIL_SYSTEM) && zyklen < 100) {
        h.step(5);
        ++zyklen;
    }
    EXPECT_GE(zyklen, 30);
    EXPECT_LE(zyklen, 33);

    h.sim().setChannel(0, 95.0);
    h.run(2.0);
    EXPECT_FALSE(u16_OutWord & VENTIL_SYSTEM) << "closed at or above SYSTEM_CLOSED";
    EXPECT_TRUE(closed_flag);

    setze(DIRECT_STATUS, 1);
    h.sim().releaseChannel(0);
    // Gives the number of steps until the valve opens, 0 if it is open already, or -1 if it stays
    // shut for 100 steps.
    EXPECT_GE([&] {
        for (int i = 0; i < 100; ++i) {
            if (u16_OutWord & VENTIL_SYSTEM)
                return i;
            h.step(5);
        }
        return -1;
    }(),
              0);
    EXPECT_EQ(direct_status, 1);
}

TEST(Druck, SetPointAt150DegreesAndWithoutSensor)
{
    HostRoot root;
    UnitHarness h;
    EinheitEinschalten(h);
    rz[0].status_betriebsart.fetch_and(~T_UNSIGNED32(KONF_RUECKLAUF)); // the internal sensor alone
    setze(OFFSET_PR_SOLL, 55);
    h.sim().setChannel(0, 150.0);
    h.run(5.0);
    ASSERT_EQ(ram(ISTWERT_INTERN), 150);
    EXPECT_EQ(PrSollBerechnen(), 461);
    EXPECT_EQ(ram(ISTWERT_DRUCKREG_IN_GRAD_CELSIUS), 150);

    h.sim().injectFault(sim::Fault::SensorBreak, 0);
    h.run(3.0);
    // Without a valid sensor the set point is the fixed value -100, and the temperature shown for
    // it is -32768, the smallest 16-bit number.
    EXPECT_EQ(PrSollBerechnen(), -100);
    EXPECT_EQ(ram(ISTWERT_DRUCKREG_IN_GRAD_CELSIUS), -32768);
}

TEST(Druck, ReliefPulsesTwoOfEveryTwentyCyclesWithHysteresis)
{
    HostRoot root;
    UnitHarness h;
    // The harness is not stepped in this test. DruckKontrolle() is called directly, so one call is
    // one cycle and the pressures set by hand stay as they are.
    ses_ein_flag = true;
    setze(EN_PRESSURE_CONTROL, 1);
    setze(PRESSURE_CONTROL, 1);
    setze(EN_PRESSURE_VESSEL, 1);
    setze(MAX_LIMIT_PR_SOLL, 60);
    setze(MIN_LIMIT_PR_SOLL, 20);
    pr_soll = 200;
    // Counts the cycles after which the relief timer is running. Two in every twenty means that 40
    // cycles give 4.
    const auto pulse = [](int zyklen) {
        int an = 0;
        for (int i = 0; i < zyklen; ++i) {
            DruckKontrolle();
            an += timer_pressure_on > 0;
        }
        return an;
    };
    // 260 is pr_soll 200 plus MAX_LIMIT_PR_SOLL 60.
    Istwert_Druck_Behaelter_C = 250; // below 260: no relief starts
    EXPECT_EQ(pulse(40), 0);
    Istwert_Druck_Behaelter_C = 261;
    EXPECT_EQ(pulse(40), 4);
    Istwert_Druck_Behaelter_C = 250; // between 240 and 260: the relief goes on
    EXPECT_EQ(pulse(40), 4);
    Istwert_Druck_Behaelter_C = 240;
    // One whole period of 20 cycles passes uncounted, so a pulse already begun can run out before
    // zero is demanded.
    pulse(20);
    EXPECT_EQ(pulse(40), 0);
    // The flag is global and outlives the harness, so it is put back for the tests that follow.
    ses_ein_flag = false;
}

} // namespace
