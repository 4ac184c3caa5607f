// Configuration of the CANopen device: initialisation and the NMT master.
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

namespace {

// Checks how the device comes up for valid and invalid node ids, how a master command acts on the
// sending node, what a communication reset restores and whether the dictionary records are intact.
// Each case builds a CanopenPruefstand, which initialises the global CO for one node id. From then
// on schritt lets the device run and gesendet hands over the frames sent since its last call, so a
// bare call of gesendet only discards earlier traffic.
TEST(CANopenKonfiguration, NodeIdOutsideOneTo127FailsWithTheParameterError)
{
    for (int id : {0, 128, -1, 300}) {
        CanopenPruefstand p(id);
        EXPECT_EQ(p.initErgebnis(), CO_ERROR_PARAMETERS) << id;
        EXPECT_FALSE(CO->initialised);
        EXPECT_EQ(CO->CANmodule[0]->port, nullptr) << "CO_delete ran";
        p.schritt(100); // runs on without doing anything
        EXPECT_TRUE(p.gesendet().empty());
    }
    for (int id : {1, 127}) {
        CanopenPruefstand p(id);
        EXPECT_EQ(p.initErgebnis(), CO_ERROR_NO) << id;
    }
}

TEST(CANopenKonfiguration, NmtMasterCommandGoesOutAndAppliesToThisNodeWhenAddressed)
{
    CanopenPruefstand p(9);
    p.schritt(2);
    p.gesendet();
    EXPECT_EQ(CO_sendNMTcommand(CO, 1, 5), CO_ERROR_NO);
    p.schritt(1);
    // Node 5 was addressed and this is node 9, so its own state stays as it was. The next command
    // uses node 0, which means all nodes and so includes the sender.
    EXPECT_EQ(CO_NMT_state, CO_NMT_PRE_OPERATIONAL);
    EXPECT_EQ(CO_sendNMTcommand(CO, 1, 0), CO_ERROR_NO);
    p.schritt(1);
    EXPECT_EQ(CO_NMT_state, CO_NMT_OPERATIONAL);
    // Both commands are on the bus, also the one that did not concern this node: two bytes each,
    // command first, then node.
    const auto n = CanopenPruefstand::mitId(p.gesendet(), 0x000);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].dlc, 2);
    EXPECT_EQ(n[0].data[0], 1);
    EXPECT_EQ(n[0].data[1], 5);
    EXPECT_EQ(n[1].data[1], 0);
}

TEST(CANopenKonfiguration, CommunicationResetBringsBackThePowerOnValuesOfTheCommunicationObjects)
{
    for (uint8_t befehl : {uint8_t(130), uint8_t(129)}) {
        CanopenPruefstand p(4);
        // A master moves TPDO 1, shortens the heartbeat, switches RPDO 2 off
        // and writes a manufacturer object.
        ASSERT_EQ(p.schreibenU32(0x1800, 1, 0x80000184u), 0u);
        // The write before set bit 31, which marks the PDO as not valid. A new identifier is
        // accepted only in that state.
        ASSERT_EQ(p.schreibenU32(0x1800, 1, 0x1A5), 0u);
        ASSERT_EQ(p.schreibenU32(0x1017, 0, 500, 2), 0u);
        ASSERT_EQ(p.schreibenU32(0x1401, 1, 0x80000304u), 0u);
        ASSERT_EQ(p.schreibenU32(0x2110, 1, 1234), 0u);
        p.nmt(1);
        p.schritt(2);
        CO_PDO_TriggerFlag[0] = 1;
        p.schritt(2);
        EXPECT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x1A5).size(), 1u) << int(befehl);

        p.nmt(befehl, 4);
        p.schritt(3);
        ASSERT_EQ(p.resets(), 1);
        // The defaults are formed with the node id again: 0x180 + 4 = 0x184 here and 0x300 + 4 =
        // 0x304 for RPDO 2.
        EXPECT_EQ(p.lesenU32(0x1800, 1), 0x184u) << int(befehl);
        EXPECT_EQ(p.lesenU32(0x1017, 0), 1000u);
        EXPECT_EQ(p.lesenU32(0x1401, 1), 0x304u);
        EXPECT_EQ(p.lesenU32(0x2110, 1), 1234u) << "the manufacturer's objects keep theirs";
        // The reset left the node pre-operational, and TPDOs go out only in operational, so it has
        // to be started again before the trigger.
        p.nmt(1);
        p.schritt(2);
        p.gesendet();
        CO_PDO_TriggerFlag[0] = 1;
        p.schritt(2);
        const auto g = p.gesendet();
        EXPECT_EQ(CanopenPruefstand::mitId(g, 0x184).size(), 1u) << "TPDO 1 on its power-on identifier";
        EXPECT_TRUE(CanopenPruefstand::mitId(g, 0x1A5).empty());
    }
}

TEST(CANopenKonfiguration, DictionaryRecordsCarryTheirMarkers)
{
    EXPECT_EQ(CO_OD_ROM.FirstWord, CO_OD_FIRST_LAST_WORD);
    EXPECT_EQ(CO_OD_ROM.LastWord, CO_OD_FIRST_LAST_WORD);
    EXPECT_EQ(CO_OD_RAM.FirstWord, CO_OD_FIRST_LAST_WORD);
    EXPECT_EQ(CO_OD_RAM.LastWord, CO_OD_FIRST_LAST_WORD);
    EXPECT_EQ(CO_OD_EEPROM.FirstWord, CO_OD_FIRST_LAST_WORD);
    EXPECT_EQ(CO_OD_EEPROM.LastWord, CO_OD_FIRST_LAST_WORD);
}

} // namespace
