// PDOs: mapping changes, TPDO sending rules, RPDO reception with callbacks.
#include "Application/Regler/CANopen/CO_PDO.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

namespace {

// Maps TPDO N (0-based) with ENTRIES in the CiA 301 order.
void mappe(CanopenPruefstand &p, uint16_t mapIndex, const std::vector<uint32_t> &entries)
{
    // A count of 0 switches the mapping off, without which the entries are refused. The count is
    // written last because that write checks the mapping as a whole and puts it into use. ASSERT
    // macros return only from the function they stand in, so a failure here ends the helper, not
    // the calling test.
    ASSERT_EQ(p.schreibenU32(mapIndex, 0, 0, 1), 0u);
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(p.schreibenU32(mapIndex, uint8_t(i + 1), entries[i]), 0u);
    ASSERT_EQ(p.schreibenU32(mapIndex, 0, uint32_t(entries.size()), 1), 0u);
}

// Brings the node to operational, the state in which PDOs are exchanged, and discards what was
// sent on the way, so that the caller counts from zero.
void starte(CanopenPruefstand &p)
{
    p.nmt(1);
    p.schritt(2);
    ASSERT_EQ(CO_NMT_state, CO_NMT_OPERATIONAL);
    p.gesendet();
}

TEST(Tpdo, TriggerFlagSendsOneTpdoNoSoonerThanTheInhibitTime)
{
    CanopenPruefstand p;
    // TPDO 1 keeps its 30 ms inhibit time; it carries the error register.
    mappe(p, 0x1A00, {0x10010008});
    starte(p);
    CO_PDO_TriggerFlag[0] = 1;
    p.schritt(1);
    EXPECT_EQ(CO_PDO_TriggerFlag[0], 0);
    auto t = CanopenPruefstand::mitId(p.gesendet(), 0x181);
    ASSERT_EQ(t.size(), 1u);
    // The mapping entry 0x10010008 reads as index 0x1001, sub-index 0, 8 bits, so the frame is one
    // byte long.
    EXPECT_EQ(t[0].dlc, 1);

    CO_PDO_TriggerFlag[0] = 1;
    // 28 ms after the first TPDO the 30 ms are not over yet. The 2 steps further down reach them
    // and the pending TPDO goes out.
    p.schritt(28);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x181).empty());
    EXPECT_EQ(CO_PDO_TriggerFlag[0], 0) << "taken at once, sent when the inhibit time allows";
    p.schritt(2);
    EXPECT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x181).size(), 1u);
    p.schritt(100);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x181).empty()) << "no change of state, no event timer";
}

TEST(Tpdo, MappingChangesFollowTheCia301Sequence)
{
    CanopenPruefstand p;
    const uint16_t m = 0x1A02;
    struct Schritt {
        uint8_t sub;
        uint32_t wert;
        uint32_t abbruch;
    };
    // The rows build on each other and must stay in order: whether an entry is accepted depends on
    // the count written before it. An entry packs index, sub-index and length in bits, so
    // 0x21100120 is object 0x2110, sub-index 1, 32 bits.
    const Schritt schritte[] = {
        {1, 0x10010008, 0},
        {0, 1, 0},
        {2, 0x10010008, 0x06010000},   // an entry while mapped
        {0, 9, 0x06040042},            // more than 8 entries
        {0, 0, 0},
        {1, 0x10000020, 0x06040041},   // not mappable
        {1, 0x66100108, 0x06020000},   // no such object
        {1, 0x10180508, 0x06090011},   // no such sub-index
        {1, 0x1001000C, 0x06040041},   // not whole bytes
        {1, 0x10010010, 0x06040041},   // longer than the object
        {1, 0x21100120, 0},
        {2, 0x21100220, 0},
        {3, 0x10010008, 0},
        {0, 3, 0x06040042},            // 9 bytes
        {0, 2, 0},
    };
    // Sub-index 0 is a one-byte count and the entries are four bytes wide, so the size of the
    // write follows the sub-index.
    for (const Schritt &s : schritte)
        EXPECT_EQ(p.schreibenU32(m, s.sub, s.wert, s.sub == 0 ? 1 : 4), s.abbruch) << s.sub << " " << std::hex << s.wert;
    EXPECT_EQ(p.lesenU32(m, 0), 2u);
    // Two entries of 32 bits fill the 8 bytes of a frame. The third entry is still stored but not
    // counted.
    EXPECT_EQ(CO->TPDO[2]->pdo.dataLength, 8);
    // The direction counts: the error register cannot be received.
    EXPECT_EQ(p.schreibenU32(0x1602, 1, 0x10010008), 0x06040041u);
}

TEST(Tpdo, ReadsNoMappedObjectsWhileItsMappingCannotBeUsed)
{
    CanopenPruefstand p;
    // Written straight into the dictionary's memory, since an SDO write would refuse such an
    // entry. CO_init then meets it as it would a stored mapping.
    CO_OD_RAM.TPDOMappingParameter[2] = {1, {0x43210108}};
    ASSERT_EQ(CO_init(1, 1, 0), CO_ERROR_NO);
    CO_CANsetNormalMode(CO->CANmodule[0]);
    p.schritt(1);
    // The initialisation sets the count to 0 but leaves the entry readable, so a master can see
    // what was configured.
    EXPECT_EQ(p.lesenU32(0x1A02, 0), 0u);
    EXPECT_EQ(p.lesenU32(0x1A02, 1), 0x43210108u);
    starte(p);
    CO_PDO_TriggerFlag[2] = 1;
    p.schritt(5);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x381).empty());
}

TEST(Tpdo, EventTimerAndChangeOfStateSend)
{
    CanopenPruefstand p;
    mappe(p, 0x1A02, {0x60000108});
    ASSERT_EQ(p.schreibenU32(0x1802, 5, 100, 2), 0u);
    starte(p);
    p.schritt(350);
    // The event timer of 100 ms runs out three times in 350 ms.
    EXPECT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x381).size(), 3u);
    // The next timer event is still some 50 ms away, so a frame within a single step can only come
    // from the changed input.
    CO_OD_RAM.readInput8Bit[0] = 0x5A;
    p.schritt(1);
    const auto t = CanopenPruefstand::mitId(p.gesendet(), 0x381);
    ASSERT_EQ(t.size(), 1u) << "a change of a detected object sends at once";
    EXPECT_EQ(t[0].data[0], 0x5A);
}

TEST(Tpdo, SynchronousTypeSendsOnEveryNthSync)
{
    CanopenPruefstand p;
    mappe(p, 0x1A02, {0x10010008});
    // Transmission type 2 means one TPDO for every second SYNC: six of them give three frames.
    ASSERT_EQ(p.schreibenU32(0x1802, 2, 2, 1), 0u);
    starte(p);
    for (int i = 0; i < 6; ++i) {
        p.senden(0x080, {});
        p.schritt(5);
    }
    EXPECT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x381).size(), 3u);
}

TEST(Pdo, CobIdChangesOnlyThroughNotValidAndDefaultsCarryTheNodeId)
{
    CanopenPruefstand p(4);
    EXPECT_EQ(p.lesenU32(0x1800, 1), 0x184u);
    EXPECT_EQ(p.lesenU32(0x1401, 1), 0x304u);
    // An unused RPDO stays marked not valid, without the node id added.
    EXPECT_EQ(p.lesenU32(0x1404, 1), 0x80000000u);
    // TPDO 3 is still valid at this point, so the change is refused. The next write repeats its
    // current identifier with bit 31 set, which is allowed.
    EXPECT_EQ(p.schreibenU32(0x1802, 1, 0x390), 0x06090030u);
    EXPECT_EQ(p.schreibenU32(0x1802, 1, 0x80000384u), 0u);
    EXPECT_EQ(CO_OD_RAM.TPDOCommunicationParameter[2].COB_IDUsedByTPDO, 0x80000380u) << "kept without the node id";
    EXPECT_EQ(p.schreibenU32(0x1802, 1, 0x701), 0x06090030u) << "heartbeat identifier";
    EXPECT_EQ(p.schreibenU32(0x1802, 1, 0x20000390u), 0x06090030u) << "29-bit identifier";
    // Accepted now because the PDO is off. It differs from the default identifier and is therefore
    // read back exactly as written.
    EXPECT_EQ(p.schreibenU32(0x1802, 1, 0x390), 0u);
    EXPECT_EQ(p.lesenU32(0x1802, 1), 0x390u);
    EXPECT_EQ(p.schreibenU32(0x1802, 2, 252, 1), 0x06090030u);
    // Types 1 to 240 are the synchronous ones, so 241 is the first value beyond them.
    EXPECT_EQ(p.schreibenU32(0x1402, 2, 241, 1), 0x06090030u);
}

// ---- RPDO ----

struct Aufruf {
    uint16_t index;
    uint8_t sub;
    bool reading;
    int16_t para;
    uint8_t erstesByte; // the variable's first byte when called
};
std::vector<Aufruf> aufrufe;

// Notes each call with the values it had at that moment, because order and content are checked
// only after the frame has been handled.
uint32_t merker(CO_ODF_arg_t *a)
{
    aufrufe.push_back({a->index, a->subIndex, a->reading, a->u16ParaIndex, a->data[0]});
    return 0x08000021u; // a refusal is not reported and changes nothing
}

TEST(Rpdo, StoresTheBytesThenCallsTheWriteCallbacksInMappingOrder)
{
    // The list is shared by the whole file and has to start empty.
    aufrufe.clear();
    CanopenPruefstand p;
    mappe(p, 0x1602, {0x64020110, 0x62000208});
    CO_OD_configure(CO->SDO[0], 0x6200, merker, nullptr, nullptr, 0);
    CO_OD_configure(CO->SDO[0], 0x6402, merker, nullptr, nullptr, 0);

    // 0x401 is 0x400 plus node id 1, the identifier of RPDO 3. The node is still pre-operational,
    // so the frame must leave no trace.
    p.senden(0x401, {0x34, 0x12, 0x77});
    p.schritt(2);
    EXPECT_EQ(CO_OD_RAM.writeAnalogueOutput16Bit[0], 0) << "nothing is taken before operational";
    EXPECT_TRUE(aufrufe.empty());

    starte(p);
    p.senden(0x401, {0x34, 0x12, 0x77, 0xEE}); // a longer frame uses the mapped bytes
    p.schritt(1);
    // The first mapped object takes two bytes, low byte first: 0x34, 0x12 is 0x1234. The second
    // takes the byte after them, 0x77, and 0xEE belongs to no object.
    EXPECT_EQ(CO_OD_RAM.writeAnalogueOutput16Bit[0], 0x1234);
    EXPECT_EQ(CO_OD_RAM.writeOutput8Bit[1], 0x77);
    ASSERT_EQ(aufrufe.size(), 2u);
    EXPECT_EQ(aufrufe[0].index, 0x6402);
    EXPECT_EQ(aufrufe[0].sub, 1);
    EXPECT_FALSE(aufrufe[0].reading);
    EXPECT_EQ(aufrufe[0].para, -1);
    // The callback already sees the new byte in the variable. For an RPDO the store comes first,
    // unlike an SDO write, where the callback runs before it.
    EXPECT_EQ(aufrufe[0].erstesByte, 0x34);
    EXPECT_EQ(aufrufe[1].index, 0x6200);
    EXPECT_EQ(aufrufe[1].sub, 2);
    EXPECT_EQ(aufrufe[1].erstesByte, 0x77);
    // The callbacks returned an abort code, yet no emergency follows from it.
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x81).empty());

    // Two bytes are fewer than the three mapped, so none are used, not even for the first object,
    // which they would fill.
    p.senden(0x401, {0x01, 0x02});
    p.schritt(2);
    EXPECT_EQ(CO_OD_RAM.writeAnalogueOutput16Bit[0], 0x1234) << "a short frame is dropped";
    const auto e = CanopenPruefstand::mitId(p.gesendet(), 0x81);
    ASSERT_EQ(e.size(), 1u);
    // 0x8210 is the emergency code for a PDO not processed because of its length.
    EXPECT_EQ(CO_getUint16(e[0].data), 0x8210);
}

} // namespace
