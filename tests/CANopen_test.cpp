// Configuration of the CANopen device: initialisation and the NMT master.
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(CO_NMT_state, CO_NMT_PRE_OPERATIONAL);
    EXPECT_EQ(CO_sendNMTcommand(CO, 1, 0), CO_ERROR_NO);
    p.schritt(1);
    EXPECT_EQ(CO_NMT_state, CO_NMT_OPERATIONAL);
    const auto n = CanopenPruefstand::mitId(p.gesendet(), 0x000);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].dlc, 2);
    EXPECT_EQ(n[0].data[0], 1);
    EXPECT_EQ(n[0].data[1], 5);
    EXPECT_EQ(n[1].data[1], 0);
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
