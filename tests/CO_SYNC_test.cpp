// SYNC producer and consumer.
#include "Application/Regler/CANopen/CO_SYNC.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

namespace {

// Each test writes the SYNC objects of a fresh bench, lets time pass with schritt() and picks the
// frames it wants by identifier: 0x80 for SYNC, 0x81 for emergencies. gesendet() hands over what
// was sent since the last call, so a call with its result unused empties the list before the part
// that counts.
TEST(Sync, ProducerSendsEveryPeriodWithItsCounter)
{
    CanopenPruefstand p;
    EXPECT_EQ(p.schreibenU32(0x1006, 0, 10000), 0u);
    EXPECT_EQ(p.schreibenU32(0x1019, 0, 3, 1), 0x08000022u) << "overflow value only while the period is 0";
    EXPECT_EQ(p.schreibenU32(0x1006, 0, 0), 0u);
    EXPECT_EQ(p.schreibenU32(0x1019, 0, 1, 1), 0x06090030u);
    EXPECT_EQ(p.schreibenU32(0x1019, 0, 3, 1), 0u);
    EXPECT_EQ(p.schreibenU32(0x1006, 0, 10000), 0u);
    // Bit 30 makes the unit the producer; the rest is the identifier 0x80.
    EXPECT_EQ(p.schreibenU32(0x1005, 0, 0x40000080u), 0u);
    p.gesendet();
    // The period is 10000 µs, so 40 steps of 1 ms give four frames.
    p.schritt(40);
    const auto s = CanopenPruefstand::mitId(p.gesendet(), 0x80);
    ASSERT_EQ(s.size(), 4u);
    // The counter starts at 1 and returns to 1 after the overflow value 3.
    const uint8_t zaehler[] = {1, 2, 3, 1};
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].dlc, 1);
        EXPECT_EQ(s[i].data[0], zaehler[i]);
    }
    EXPECT_EQ(p.schreibenU32(0x1005, 0, 0x40000081u), 0x06090030u) << "identifier changes only while not producing";
}

TEST(Sync, ReceivedSyncOfTheWrongLengthIsReported)
{
    CanopenPruefstand p;
    p.schritt(2);
    p.gesendet();
    p.senden(0x080, {1});
    p.schritt(2);
    const auto e = CanopenPruefstand::mitId(p.gesendet(), 0x81);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(CO_getUint16(e[0].data), 0x8240);
}

TEST(Sync, ConsumerReportsAMissingSyncAfterOneAndAHalfPeriods)
{
    CanopenPruefstand p;
    ASSERT_EQ(p.schreibenU32(0x1006, 0, 20000), 0u);
    p.senden(0x080, {});
    p.schritt(2);
    p.gesendet();
    // The limit is 1.5 × 20 ms = 30 ms: 2 + 29 steps are still quiet, three more are past it.
    p.schritt(29);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x81).empty());
    p.schritt(3);
    EXPECT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x81).size(), 1u);
    p.senden(0x080, {});
    p.schritt(12); // past the emergency inhibit time
    const auto e = CanopenPruefstand::mitId(p.gesendet(), 0x81);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(CO_getUint16(e[0].data), 0x0000) << "reset when SYNC comes again";
}

} // namespace
