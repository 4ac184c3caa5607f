// What the parameter layer hands to the CANopen object mirror and writes
// through to the distributor boards' images and write stacks.

#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/WasserVerteiler.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The words pushed for one board, oldest first. The write index points at the last word pushed and
// entry 0 is not used, so an index of 0 means an empty stack.
std::vector<int> Stapel(int board)
{
    const auto *s = board == 0 ? WV1_EEPROM_Stack : WV2_EEPROM_Stack;
    const int n = board == 0 ? i16SchreibAdresseWV1 : i16SchreibAdresseWV2;
    std::vector<int> worte;
    for (int i = 1; i <= n; ++i)
        worte.push_back(s[i]);
    return worte;
}

class ParameterSpiegelTest : public ::testing::Test {
protected:
    HostRoot root;
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFkt_E66ObjekteZuruecksetzen();
        vFkt_E66AlarmbloeckeZuruecksetzen();
        // Empties both write stacks, so that Stapel returns just the words pushed by the test
        // itself.
        vWasserVerteilerBilderZuruecksetzen();
        // Created once and kept for the following tests; the fixture does not free it.
        if (!WV_ParameterSatz)
            WV_ParameterSatz = new WV1_WV2_EEPROM();
    }
    void TearDown() override { vWasserVerteilerBilderZuruecksetzen(); }
    static void distributoren(T_UNSIGNED32 bits)
    {
        // Both distributor bits are cleared before the wanted ones are set, so a row can also take
        // a board away; the other mode bits stay.
        rz[0].status_betriebsart = (rz[0].status_betriebsart & ~(KONF_VERTEILER_1 | KONF_VERTEILER_2)) | bits;
    }
};

TEST_F(ParameterSpiegelTest, EveryRamWriteReachesTheObjectMirror)
{
    const T_INTEGER16 *slot = CO_OD_RAM_QZM.anz_parameter;
    put_parameter(SOLLWERT1, 0, 50, NUR_RAM, FALSE);
    // The mirror holds set points in tenths, so 50 becomes 500, while the ramp below goes over
    // unscaled as 33.
    EXPECT_EQ(slot[E66_SLOT_SOLLWERT1], 500) << "0.1 degC";
    put_parameter(SOLLWERT2, 0, 45, SPEICHERN, FALSE);
    EXPECT_EQ(slot[E66_SLOT_SOLLWERT2], 450);
    put_parameter(RAMPE_FALLEND, 9, 33, NUR_RAM, FALSE);
    EXPECT_EQ(slot[E66_SLOT_RAMPE_FALLEND], 33) << "a write in any zone";
    put_parameter(ALARM_VL, 0, 90, NUR_RAM, TRUE);
    EXPECT_EQ(st_AlarmBlockData[2].level, 900) << "the level of the block linked to it";
    // PARAMETER_MAX_2 lies behind the last parameter; such a write must leave the mirror as it
    // was.
    put_parameter(PARAMETER_MAX_2, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(slot[E66_SLOT_SOLLWERT1], 500);
}

TEST_F(ParameterSpiegelTest, StoredDistributorValuesAreWrittenThroughToTheirBoards)
{
    constexpr T_UNSIGNED32 BEIDE = KONF_VERTEILER_1 | KONF_VERTEILER_2;
    // An empty list means that nothing may be pushed to that board. Each board has eight circuits,
    // and the word counts from its own first one: OFFSET_FLOW_X in zone 2 is word 20 + 2 = 22 on
    // board 1, in zone 9 it is word 20 + (9 - 8) = 21 on board 2.
    struct Fall {
        T_UNSIGNED32 konfig;
        T_INTEGER16 index, zone;
        T_UNSIGNED8 modus;
        std::vector<int> wv1, wv2; // words pushed
    } faelle[] = {
        {KONF_VERTEILER_1, OFFSET_TEMP_IN_1, 0, SPEICHERN, {9}, {}},
        {KONF_VERTEILER_1, OFFSET_TEMP_IN_1, 0, NUR_RAM, {}, {}},  // RAM only
        {0, OFFSET_TEMP_IN_1, 0, SPEICHERN, {}, {}},               // no distributor configured
        {BEIDE, OFFSET_FLOW_X, 9, SPEICHERN, {}, {21}},           // circuit 10 lies on board 2
        {BEIDE, OFFSET_FLOW_X, 2, SPEICHERN, {22}, {}},
        {KONF_VERTEILER_1, OFFSET_FLOW_X, 9, SPEICHERN, {}, {}},
        {BEIDE, OFFSET_TEMP_IN_2, 0, SPEICHERN, {}, {9}},
        {BEIDE, ALARM_TEMP_MAX_2, 0, SPEICHERN, {}, {5}},
        {BEIDE, FLOW_MAX, 0, SPEICHERN, {37}, {37}},               // service part: both boards
        {KONF_VERTEILER_1, EN_PRESS_IN, 0, SPEICHERN, {55}, {}},  // enables: word 55
        {BEIDE, SOLLWERT1, 0, SPEICHERN, {}, {}},
    };
    for (const auto &f : faelle) {
        // Without this the words of earlier rows would still be on the stacks, and the exact
        // comparison would fail.
        vWasserVerteilerBilderZuruecksetzen();
        distributoren(f.konfig);
        // The value is the same in every row, so a repeated parameter is often unchanged; the word
        // has to be pushed all the same.
        put_parameter(f.index, f.zone, 5, f.modus, FALSE);
        EXPECT_EQ(Stapel(0), f.wv1) << f.index << " zone " << f.zone;
        EXPECT_EQ(Stapel(1), f.wv2) << f.index << " zone " << f.zone;
    }
    // The image holds the new value in board units (°C: tenths).
    EXPECT_EQ(WV_ParameterSatz->InternWV2EEPROMcopy[9], 50);
}

TEST_F(ParameterSpiegelTest, WriteThroughAlsoForAnUnchangedValueAndOncePerZone)
{
    distributoren(KONF_VERTEILER_1);
    put_parameter(OFFSET_TEMP_IN_1, 0, 0, SPEICHERN, FALSE); // equals the stored value
    // The push must not depend on a change in value: the board gets its word even if the parameter
    // layer has nothing new to store.
    EXPECT_EQ(Stapel(0), std::vector<int>{9});
    // All zones: one word per circuit of board 1, nothing for the others.
    put_parameter(OFFSET_TEMP_X, 0, 4, SPEICHERN, TRUE);
    // The 9 is still there from the first write, as the stacks were not emptied in between. Zones
    // 0 to 7 add words 28 + zone, so 28 to 35; zones 8 to 15 belong to board 2, which is not
    // configured.
    EXPECT_EQ(Stapel(0), (std::vector<int>{9, 28, 29, 30, 31, 32, 33, 34, 35}));
}

} // namespace
