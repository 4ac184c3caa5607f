// NMT slave and heartbeat: boot-up, heartbeat timing, commands, resets.
#include "Application/Regler/CANopen/CO_NMT_Heartbeat.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

namespace {

// Checks the node's state machine through its heartbeat and CO_NMT_state. On each heartbeat
// identifier, 0x700 plus the node id, the one data byte gives the state: 0x00 boot-up, 0x04
// stopped, 0x05 operational, 0x7F pre-operational. This helper turns collected frames into that
// list of states and checks that each has length 1. The cases count steps of 1 ms, so the steps
// spent before a check belong to the expected timing.
std::vector<uint8_t> zustaende(const std::vector<platform::CanFrame> &rahmen, uint32_t id)
{
    std::vector<uint8_t> z;
    for (const auto &f : CanopenPruefstand::mitId(rahmen, id)) {
        EXPECT_EQ(f.dlc, 1);
        z.push_back(f.data[0]);
    }
    return z;
}

TEST(NmtHeartbeat, BootUpThenFirstHeartbeatAfter500MsThenEverySecond)
{
    CanopenPruefstand p(3);
    p.schritt(1);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703), (std::vector<uint8_t>{0x00}));
    // Together with the first step this makes 499 ms, one short of the first heartbeat. The same
    // pattern follows for the period: 999 ms without a frame, then one more step.
    p.schritt(498);
    EXPECT_TRUE(zustaende(p.gesendet(), 0x703).empty());
    p.schritt(1);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703), (std::vector<uint8_t>{0x7F}));
    p.schritt(999);
    EXPECT_TRUE(zustaende(p.gesendet(), 0x703).empty());
    p.schritt(1);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703), (std::vector<uint8_t>{0x7F}));
    p.schritt(3000);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703).size(), 3u);
}

TEST(NmtHeartbeat, CommandsChangeTheStateAndTheHeartbeatShowsItAtOnce)
{
    CanopenPruefstand p(3);
    p.schritt(10);
    p.gesendet();
    struct Fall {
        std::vector<uint8_t> befehl;
        uint8_t zustand;
    };
    const Fall faelle[] = {
        {{1, 3}, 0x05},   // start, this node
        {{2, 0}, 0x04},   // stop, all nodes
        {{128, 3}, 0x7F}, // pre-operational
        {{1, 4}, 0x7F},   // another node: ignored
        {{1}, 0x7F},      // one byte: ignored
        {{1, 3, 0}, 0x7F}, // three bytes: ignored
        {{7, 3}, 0x7F},   // unknown command
        {{1, 0}, 0x05},
    };
    for (const Fall &f : faelle) {
        // Sent as a raw frame, because p.nmt builds a proper command and the table also needs
        // lengths of one and three bytes.
        p.senden(0x000, f.befehl);
        p.schritt(2);
        EXPECT_EQ(CO_NMT_state, f.zustand) << int(f.befehl[0]);
    }
    const auto z = zustaende(p.gesendet(), 0x703);
    // The whole run takes 10 + 8 * 2 = 26 ms, far below the 500 ms of the first periodic
    // heartbeat, so every frame here comes from a change of state. Ignored commands and repeated
    // states add none.
    EXPECT_EQ(z, (std::vector<uint8_t>{0x05, 0x04, 0x7F, 0x05})) << "one heartbeat per change";
}

TEST(NmtHeartbeat, ResetNodeAndResetCommunicationRestartTheCommunication)
{
    for (uint8_t befehl : {uint8_t(129), uint8_t(130)}) {
        CanopenPruefstand p(3);
        p.schritt(10);
        p.nmt(1);
        p.schritt(2);
        ASSERT_EQ(CO_NMT_state, CO_NMT_OPERATIONAL);
        p.gesendet();
        p.nmt(befehl, 3);
        p.schritt(3);
        EXPECT_EQ(p.resets(), 1) << int(befehl);
        // Only the boot-up may appear: the heartbeat timing starts anew with the communication.
        EXPECT_EQ(zustaende(p.gesendet(), 0x703), (std::vector<uint8_t>{0x00})) << "a new boot-up";
        EXPECT_EQ(CO_NMT_state, CO_NMT_PRE_OPERATIONAL);
    }
}

TEST(NmtHeartbeat, StoppedNodeAnswersNoSdo)
{
    CanopenPruefstand p;
    p.schritt(2);
    p.nmt(2);
    p.schritt(2);
    std::vector<uint8_t> w;
    // All bits set is the bench's result for a request that got no answer, not an abort code sent
    // by the server.
    EXPECT_EQ(p.sdoLesen(0x1000, 0, w), 0xFFFFFFFFu);
    p.nmt(128);
    EXPECT_EQ(p.sdoLesen(0x1000, 0, w), 0u);
}

TEST(NmtHeartbeat, StartUpObjectBit2StartsOperational)
{
    CanopenPruefstand p;
    EXPECT_EQ(CO_NMT_state, CO_NMT_PRE_OPERATIONAL);
    // The start-up object is evaluated during initialisation, so it is changed first and CO_init
    // is run again. The module then has to be put into normal mode once more before it takes part
    // in bus traffic.
    CO_OD_ROM.NMTStartup = 0x04;
    ASSERT_EQ(CO_init(1, 1, 0), CO_ERROR_NO);
    CO_CANsetNormalMode(CO->CANmodule[0]);
    p.schritt(1);
    EXPECT_EQ(CO_NMT_state, CO_NMT_OPERATIONAL);
}

TEST(NmtHeartbeat, NewProducerTimeCountsFromTheLastHeartbeat)
{
    CanopenPruefstand p(3);
    p.schritt(500);
    ASSERT_EQ(zustaende(p.gesendet(), 0x703), (std::vector<uint8_t>{0x00, 0x7F})) << "boot-up, first heartbeat";
    p.schritt(100);
    ASSERT_EQ(p.schreibenU32(0x1017, 0, 20000, 2), 0u);
    // About 2100 ms have passed since the last heartbeat, beyond the old 1000 ms but well below
    // 20000 ms.
    p.schritt(2000);
    EXPECT_TRUE(zustaende(p.gesendet(), 0x703).empty()) << "a longer period: none after the old one";
    // A shorter period that has already passed since the last heartbeat:
    // one at once, then one every period.
    ASSERT_EQ(p.schreibenU32(0x1017, 0, 500, 2), 0u);
    p.schritt(1);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703), (std::vector<uint8_t>{0x7F}));
    // One step plus 497 stays just under the new 500 ms period, and the 4 steps after it pass it.
    p.schritt(497);
    EXPECT_TRUE(zustaende(p.gesendet(), 0x703).empty());
    p.schritt(4);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703).size(), 1u);
    // Off, then on again: one at once.
    ASSERT_EQ(p.schreibenU32(0x1017, 0, 0, 2), 0u);
    p.schritt(1000);
    EXPECT_TRUE(zustaende(p.gesendet(), 0x703).empty());
    ASSERT_EQ(p.schreibenU32(0x1017, 0, 300, 2), 0u);
    // More than 1000 ms lie behind the last heartbeat, so the new 300 ms are already over and one
    // is due immediately.
    p.schritt(1);
    EXPECT_EQ(zustaende(p.gesendet(), 0x703).size(), 1u);
}

TEST(NmtHeartbeat, ProducerTimeZeroSendsNoHeartbeat)
{
    CanopenPruefstand p(3);
    ASSERT_EQ(p.schreibenU32(0x1017, 0, 0, 2), 0u);
    p.gesendet();
    // With the default of 1000 ms, three heartbeats would fall into a span this long.
    p.schritt(3000);
    EXPECT_TRUE(zustaende(p.gesendet(), 0x703).empty());
}

} // namespace
