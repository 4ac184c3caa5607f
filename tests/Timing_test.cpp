// The 10 ms tick: time proportioning of heating and cooling, the pulsed
// cooling valve, blink phases, the output words and their common lock, and
// the hand-over of the cooling-valve counters.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Timing.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Steps the 10 ms control by hand and compares counted ticks with the configured times. The
// proportioning tests call heizen_kuehlen_berechnen directly and read its decisions from out_h and
// out_k; others start the UnitHarness, whose tick carries the decisions on into the output words
// and to the simulator. Demand and times are globals, so a test sets them before it ticks and
// calls vTimingZuruecksetzen when a further run must begin with fresh counters. The last two tests
// run real threads against the shared counter and output word.
class TimingTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    // Decisions of N ticks: how many had heater stage 1 on.
    int heizTicks(int n)
    {
        int ein = 0;
        for (int i = 0; i < n; ++i) {
            heizen_kuehlen_berechnen();
            ein += out_h ? 1 : 0;
        }
        return ein;
    }
};

TEST_F(TimingTest, HeaterStageIsOnForTheOnTimeOfEveryCycle)
{
    struct Fall {
        T_UNSIGNED16 zyklus, ein;
        int erwartet; // on-ticks in 300 ticks
    };
    // Three cycles of 100 ticks with 30 on give 90. With a cycle time of 0 there is nothing to
    // divide: an on-time of 5 keeps the heater on for all 300 ticks, 0 keeps it off.
    const Fall faelle[] = {{100, 30, 90}, {100, 0, 0}, {100, 100, 300}, {0, 5, 300}, {0, 0, 0}};
    for (const Fall &f : faelle) {
        vTimingZuruecksetzen();
        ses_ein_flag = true;
        cz_max_h = f.zyklus;
        yz_max_h = f.ein;
        EXPECT_EQ(heizTicks(300), f.erwartet) << f.zyklus << "/" << f.ein;
    }
    // Within a cycle the on-time comes first.
    vTimingZuruecksetzen();
    cz_max_h = 100;
    yz_max_h = 30;
    for (int i = 0; i < 100; ++i) {
        heizen_kuehlen_berechnen();
        EXPECT_EQ(out_h.load(), i < 30) << i;
    }
}

TEST_F(TimingTest, LockedHeatingFreezesTheCycleAndUnitOffClearsTheOutputs)
{
    ses_ein_flag = true;
    cz_max_h = 100;
    yz_max_h = 30;
    EXPECT_EQ(heizTicks(10), 10);
    // Ten of the 30 on-ticks are used up here. As the lock stops the counter, the next 90 ticks
    // hold the other 20 and then 70 off; a counter running on through the 50 locked ticks would
    // give 30.
    HeizenGesperrt = true;
    EXPECT_EQ(heizTicks(50), 0);
    HeizenGesperrt = false;
    EXPECT_EQ(heizTicks(90), 20) << "the cycle continues where it stopped";

    // A cycle counter reset to 1 starts a new cycle at the next tick.
    cz_akt_h = 1;
    yz_max_h = 40;
    EXPECT_EQ(heizTicks(100), 40);

    h.start();
    // The bits are set beforehand so that the tick has to clear them itself.
    u16_OutWord = 0x00C1;
    u16_OutWord_Erw = 0x0001;
    ses_ein_flag = false;
    h.tick();
    EXPECT_EQ(u16_OutWord & 0x00C1, 0);
    EXPECT_EQ(u16_OutWord_Erw & 0x0001, 0);
}

TEST_F(TimingTest, SimulatorSeesTheHeaterBitIn30Of100Requests)
{
    h.start();
    ses_ein_flag = true;
    cz_max_h = 100;
    yz_max_h = 30;
    // Ticks alone: the zone control (idle loop) would set its own times.
    for (int i = 0; i < 100; ++i) // settle into whole cycles
        h.tick();
    // Drops the frames of the settling ticks. The window counted next is exactly one cycle long,
    // so it holds 30 on-ticks wherever in the cycle it begins.
    h.clearFrames();
    int simSieht = 0;
    for (int i = 0; i < 100; ++i) {
        h.tick();
        simSieht += (h.sim().plant().outputs().outWord & 0x80) ? 1 : 0;
    }
    int mitHeizung = 0, anfragen = 0;
    // The bytes sent on port 0 are counted apart from the simulator's own view, so sending and
    // decoding are both checked.
    for (const auto &f : h.frames()) {
        if (f.port != 0)
            continue;
        ++anfragen;
        mitHeizung += (f.bytes[2] & 0x80) ? 1 : 0;
    }
    EXPECT_EQ(anfragen, 100);
    EXPECT_EQ(mitHeizung, 30);
    EXPECT_EQ(simSieht, 30);
}

TEST_F(TimingTest, ContinuousCoolingValveRunsOnThenPulses)
{
    ses_ein_flag = true;
    put_parameter(COOLING_VALVE, 0, 1, NUR_RAM, FALSE);
    put_parameter(IMPULS_CV, 0, 5, NUR_RAM, FALSE);
    put_parameter(INTERVALL_CV, 0, 60, NUR_RAM, FALSE);
    // A negative y is a demand for cooling; going back to 0 starts the after-run.
    rz[0].y = -100;
    heizen_kuehlen_berechnen();
    EXPECT_TRUE(out_k);
    rz[0].y = 0;
    // 90 s after-run (the first tick ends it at 8999 left).
    std::vector<std::pair<bool, int>> laeufe; // (state, ticks)
    for (int i = 0; i < 9000 + 3 * 6000; ++i) {
        heizen_kuehlen_berechnen();
        // Collects runs of equal state. A pulse of 5 s is 500 ticks and an interval of 60 s is
        // 6000, so each pulse is followed by 5500 closed ticks.
        if (laeufe.empty() || laeufe.back().first != out_k)
            laeufe.emplace_back(out_k, 0);
        ++laeufe.back().second;
    }
    // Stops the test before the indices below could reach past the end.
    ASSERT_GE(laeufe.size(), 5u);
    EXPECT_EQ(laeufe[0], std::make_pair(true, 8999));
    EXPECT_EQ(laeufe[1], std::make_pair(false, 6001)) << "closed for one interval first";
    EXPECT_EQ(laeufe[2], std::make_pair(true, 500));
    EXPECT_EQ(laeufe[3], std::make_pair(false, 5500));
    EXPECT_EQ(laeufe[4], std::make_pair(true, 500));

    // Without an interval the valve stays closed after the after-run.
    vTimingZuruecksetzen();
    put_parameter(INTERVALL_CV, 0, 0, NUR_RAM, FALSE);
    // Even the smallest demand opens the valve. The 20000 ticks reach well beyond the after-run,
    // so a later pulse would raise the count above 8999.
    rz[0].y = -1;
    heizen_kuehlen_berechnen();
    rz[0].y = 0;
    int offen = 0;
    for (int i = 0; i < 20000; ++i) {
        heizen_kuehlen_berechnen();
        offen += out_k ? 1 : 0;
    }
    EXPECT_EQ(offen, 8999);
}

TEST_F(TimingTest, DirectCoolingTakesTheDemandInsteadOfTheValve)
{
    ses_ein_flag = true;
    rz[0].y = -500;
    // Cooling is proportioned like heating: 4 of 10 ticks, seen in the direct cooling flag while
    // out_k stays closed.
    cz_max_k = 10;
    yz_max_k = 4;
    direct_status = 1;
    int direkt = 0;
    for (int i = 0; i < 10; ++i) {
        heizen_kuehlen_berechnen();
        EXPECT_FALSE(out_k);
        direkt += cool_on_direkt_kuehlen_flag ? 1 : 0;
    }
    EXPECT_EQ(direkt, 4);
}

TEST_F(TimingTest, GuidedDiagnosisKeepsItsOutputsExceptCoolingInItsCoolDown)
{
    h.start();
    ses_ein_flag = true;
    // Zero times make the heating decision "off", so the heater bits survive the tick only because
    // the diagnosis holds them.
    cz_max_h = 0;
    yz_max_h = 0;
    bDiagnoseAusgaenge = true;
    u16_OutWord = 0x00C3;
    h.tick();
    EXPECT_EQ(u16_OutWord & 0x00C3, 0x00C3);
    bDiagnose_AK_Abkuehlen = true;
    h.tick();
    EXPECT_EQ(u16_OutWord & 0x00C3, 0x00C2) << "cooling follows out_k, the rest stays";
}

TEST_F(TimingTest, BlinkPhasesChangeEvery500msAndEverySecond)
{
    h.start(false); // the ticks from the initialisation on
    h.tick();
    EXPECT_TRUE(blink_flag);
    EXPECT_TRUE(blink2_flag) << "the first tick inverts both";
    // 50 steps are 500 ms, enough for blink_flag; blink2_flag needs 100.
    h.step(50);
    EXPECT_FALSE(blink_flag);
    EXPECT_TRUE(blink2_flag);
    h.step(50);
    EXPECT_TRUE(blink_flag);
    EXPECT_FALSE(blink2_flag);
}

TEST_F(TimingTest, CoolingValveCountsLoseNothingAcrossThreads)
{
    // The tick counts switch-ons while the counter store takes them.
    constexpr int schaltungen = 20000;
    rz[0].status_betriebsart = 0;
    std::atomic<bool> fertig{false};
    long genommen = 0;
    std::thread speicher([&] {
        while (!fertig)
            genommen += u16Fkt_NimmZyklusKuehlen(false);
    });
    for (int i = 0; i < schaltungen; ++i) {
        // One pass is a single change from off to on; switching off again prepares the next one to
        // count.
        out_k = true;
        vControlOutHeizenKuehlen();
        out_k = false;
        vControlOutHeizenKuehlen();
    }
    // The order matters: genommen is not atomic, so it may be touched here only after the join,
    // and the final take collects what was counted after the thread's last one.
    fertig = true;
    speicher.join();
    genommen += u16Fkt_NimmZyklusKuehlen(false);
    EXPECT_EQ(genommen, schaltungen);
}

TEST_F(TimingTest, OutputBitChangesOfThreeThreadsAreNotLost)
{
    u16_OutWord = 0;
    // Each thread toggles a bit of its own in the same word. Without a common lock, one could
    // write back a stale word and undo another's change. All end with their bit set: 0x0010,
    // 0x0200 and 0x2000 make 0x2210.
    auto schalten = [](T_UNSIGNED16 bit) {
        for (int i = 0; i < 20000; ++i) {
            vSetzeAusgang(u16_OutWord, bit, true);
            vSetzeAusgang(u16_OutWord, bit, false);
        }
        vSetzeAusgang(u16_OutWord, bit, true);
    };
    std::thread a(schalten, T_UNSIGNED16(0x0010));
    std::thread b(schalten, T_UNSIGNED16(0x0200));
    schalten(0x2000);
    a.join();
    b.join();
    EXPECT_EQ(u16_OutWord, 0x2210);
}

} // namespace
