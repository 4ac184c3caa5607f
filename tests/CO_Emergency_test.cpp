// Emergencies: the profile's report and reset, the byte layout on the bus,
// the inhibit time, the error register and the pre-defined error field.
#include "Application/Regler/CANopen/CO_Emergency.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Bytes = std::array<uint8_t, 8>;

// Checks emergency messages from the report call to the frame on the bus and to the objects 0x1001
// and 0x1003. Reports and resets only queue a message; it goes out when schritt runs the device,
// with at least 10 ms between two messages. The cases therefore report first, then step, then
// collect the frames. They start with a few steps and a discarded gesendet, or go by the
// dictionary alone, so that start-up traffic does not count.
Bytes bytes(const platform::CanFrame &f)
{
    Bytes b{};
    std::copy(f.data, f.data + 8, b.begin());
    return b;
}

// Takes every frame sent so far and keeps those with identifier 0x81, which is 0x80 plus node id
// 1, the id these tests run with. Frames with other identifiers are lost to later checks.
std::vector<platform::CanFrame> emergencies(CanopenPruefstand &p)
{
    return CanopenPruefstand::mitId(p.gesendet(), 0x81);
}

TEST(Emergency, ProfileReportsAreSentOnceUntilAResetRearmsThem)
{
    CanopenPruefstand p;
    p.schritt(5);
    p.gesendet();
    // The first call marks number 12 as set. The second finds it set and queues nothing, which is
    // why one frame is expected after 50 ms although the inhibit time would allow more.
    CO_errorReport_qzm(CO->em, 12, 0xFF11, CO_EM_KIND_ALARM_BLOCK);
    CO_errorReport_qzm(CO->em, 12, 0xFF11, CO_EM_KIND_ALARM_BLOCK);
    p.schritt(50);
    auto e = emergencies(p);
    ASSERT_EQ(e.size(), 1u);
    // The error code is sent low byte first, so 0xFF11 appears as 0x11, 0xFF.
    EXPECT_EQ(bytes(e[0]), (Bytes{0x11, 0xFF, 0xA1, 0x01, 0, 0, 0, 0}));

    // The reset of any profile number clears them all and sends one reset
    // message, because 12 was set; then 12 reports again.
    CO_errorReset_qzm(CO->em, 15, CO_EM_KIND_RESET);
    p.schritt(20);
    EXPECT_TRUE(emergencies(p).empty()) << "15 was not set: nothing is sent";
    // Bit 12 * 8 + 4 = 100 is bit 4 of byte 12, the byte that belongs to profile number 12.
    EXPECT_FALSE(CO_isError(CO->em, 12 * 8 + 4)) << "bytes 10 to 27 cleared";
    CO_errorReport_qzm(CO->em, 12, 0xFF11, CO_EM_KIND_ALARM_BLOCK);
    // Number 12 is set this time, so the reset queues a message of its own behind the report. The
    // 50 ms that follow cover the inhibit time between the two.
    CO_errorReset_qzm(CO->em, 12, CO_EM_KIND_RESET);
    p.schritt(50);
    e = emergencies(p);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(bytes(e[1]), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Emergency, ProfileKindsHaveTheirByteLayout)
{
    struct Fall {
        uint8_t nummer;
        uint16_t code;
        uint32_t info;
        Bytes erwartet;
    };
    const Fall faelle[] = {
        {10, 0xF001, CO_EM_KIND_SENSOR, {0x01, 0xF0, 0x89, 0x01, 0, 0, 0, 0}},
        {11, 0x6320, CO_EM_KIND_STORE, {0x20, 0x63, 0x81, 0x00, 0, 0, 0, 0}},
        {27, 0xFF1F, CO_EM_KIND_ALARM_BLOCK, {0x1F, 0xFF, 0xA1, 0x01, 0, 0, 0, 0}},
        // Another kind: byte 2 is the error register (generic and manufacturer).
        {20, 0x1234, 0x00000505, {0x34, 0x12, 0x81, 0x00, 0x05, 0x05, 0, 0}},
    };
    // Every row gets a fresh device. Otherwise numbers still set from an earlier row would show in
    // the error register, and the inhibit time would hold the next message back.
    for (const Fall &f : faelle) {
        CanopenPruefstand p;
        p.schritt(5);
        p.gesendet();
        CO_errorReport_qzm(CO->em, f.nummer, f.code, f.info);
        p.schritt(5);
        const auto e = emergencies(p);
        ASSERT_EQ(e.size(), 1u) << int(f.nummer);
        EXPECT_EQ(e[0].dlc, 8);
        EXPECT_EQ(bytes(e[0]), f.erwartet) << int(f.nummer);
    }
}

TEST(Emergency, StandardReportKeepsItsInfoCodeWhateverItsLowByte)
{
    CanopenPruefstand p;
    p.schritt(5);
    p.gesendet();
    CO_errorReport(CO->em, CO_EM_GENERIC_ERROR, 0x1000, 0x000002AA);
    p.schritt(5);
    const auto e = emergencies(p);
    ASSERT_EQ(e.size(), 1u);
    // Byte 3 is the error number and the info code follows low byte first: 0x000002AA becomes
    // 0xAA, 0x02, 0, 0.
    EXPECT_EQ(bytes(e[0]), (Bytes{0x00, 0x10, 0x01, CO_EM_GENERIC_ERROR, 0xAA, 0x02, 0, 0}));
}

TEST(Emergency, InhibitTimeSpacesMessagesAndTheFieldKeepsTheNewestFirst)
{
    CanopenPruefstand p;
    p.schritt(5);
    p.gesendet();
    CO_errorReport_qzm(CO->em, 10, 0xF001, CO_EM_KIND_SENSOR);
    CO_errorReport_qzm(CO->em, 11, 0x6320, CO_EM_KIND_STORE);
    p.schritt(1);
    EXPECT_EQ(emergencies(p).size(), 1u);
    // These 8 steps end 9 ms after the reports, still inside the 10 ms. The 2 steps after them
    // cross the limit and release the second message.
    p.schritt(8);
    EXPECT_TRUE(emergencies(p).empty()) << "inhibit time 10 ms";
    p.schritt(2);
    EXPECT_EQ(emergencies(p).size(), 1u);

    EXPECT_EQ(p.lesenU32(0x1003, 0), 2u);
    // An entry holds the first four message bytes as one number: code 0x6320 in the low half, 0x81
    // from byte 2 and 0x00 from byte 3 above it. The later report stands at sub-index 1.
    EXPECT_EQ(p.lesenU32(0x1003, 1), 0x00816320u);
    EXPECT_EQ(p.lesenU32(0x1003, 2), 0x0189F001u);
    // Sub-index 0 takes only the value 0, which empties the field. Any entry itself is read-only,
    // hence the other abort code on the next line.
    EXPECT_EQ(p.schreibenU32(0x1003, 0, 1, 1), 0x06090030u);
    EXPECT_EQ(p.schreibenU32(0x1003, 1, 0), 0x06010002u);
    EXPECT_EQ(p.schreibenU32(0x1003, 0, 0, 1), 0u);
    EXPECT_EQ(p.lesenU32(0x1003, 0), 0u);
    // An emptied entry still reads as 0 and does not abort.
    EXPECT_EQ(p.lesenU32(0x1003, 1), 0u);
}

TEST(Emergency, ErrorRegisterFollowsTheFieldAndBlocksTheNmtStart)
{
    CanopenPruefstand p;
    p.schritt(5);
    CO_errorReport_qzm(CO->em, 11, 0x6320, CO_EM_KIND_STORE);
    p.schritt(2);
    // 0x81 is bit 0, generic error, plus bit 7, manufacturer specific.
    EXPECT_EQ(p.lesenU32(0x1001, 0), 0x81u);
    p.nmt(1);
    p.schritt(2);
    EXPECT_EQ(CO_NMT_state, CO_NMT_PRE_OPERATIONAL) << "start refused while the error register is set";
    CO_errorReset_qzm(CO->em, 11, CO_EM_KIND_RESET);
    CO_errorReport(CO->em, CO_EM_RPDO_WRONG_LENGTH, 0x8210, 2);
    p.schritt(2);
    // Resetting 11 took bit 7 away. The wrong-length report sets bit 4, communication error, next
    // to the generic bit 0, which gives 0x11.
    EXPECT_EQ(p.lesenU32(0x1001, 0), 0x11u);
    CO_errorReset(CO->em, CO_EM_RPDO_WRONG_LENGTH, 0);
    p.schritt(2);
    EXPECT_EQ(p.lesenU32(0x1001, 0), 0u);
    p.nmt(1);
    p.schritt(2);
    EXPECT_EQ(CO_NMT_state, CO_NMT_OPERATIONAL);
}

TEST(Emergency, FullQueueDropsAndReportsItselfOnceThereIsRoom)
{
    CanopenPruefstand p;
    p.schritt(5);
    p.gesendet();
    // No step runs inside the loop, so nothing leaves the queue and the last two reports find no
    // room. A queue size above 16 would push the numbers past 27, the highest profile number the
    // other cases use.
    for (uint8_t n = 10; n < 10 + CO_EM_QUEUE_SIZE + 2; ++n)
        CO_errorReport_qzm(CO->em, n, uint16_t(0xFF00 + n), CO_EM_KIND_ALARM_BLOCK);
    p.schritt(200);
    const auto e = emergencies(p);
    // The extra message is the one about the full buffer. At 10 ms each, the 200 ms are enough for
    // about 20 messages.
    ASSERT_EQ(e.size(), CO_EM_QUEUE_SIZE + 1u);
    EXPECT_EQ(CO_getUint16(e[CO_EM_QUEUE_SIZE - 1].data), 0xFF00 + 10 + CO_EM_QUEUE_SIZE - 1);
    EXPECT_EQ(e.back().data[3], CO_EM_EMERGENCY_BUFFER_FULL);
}

TEST(Emergency, ReportOutsideTheFieldIsReportedAsWrongReport)
{
    CanopenPruefstand p;
    p.schritt(5);
    p.gesendet();
    CO_errorReport_qzm(CO->em, 30, 0xFF00, CO_EM_KIND_ALARM_BLOCK);
    CO_errorReport(CO->em, 250, 0x1000, 0);
    p.schritt(30);
    const auto e = emergencies(p);
    // Both calls are refused before the device runs, so they share a single message instead of
    // causing one each.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].data[3], CO_EM_WRONG_ERROR_REPORT);
    EXPECT_EQ(e[0].data[4], 250) << "the last wrong number";
}

TEST(Emergency, NothingIsSentWhileStopped)
{
    CanopenPruefstand p;
    p.schritt(5);
    p.nmt(2);
    p.schritt(2);
    p.gesendet();
    // The report is held while the node is stopped and goes out once command 128 brings it back to
    // pre-operational.
    CO_errorReport_qzm(CO->em, 10, 0xF001, CO_EM_KIND_SENSOR);
    p.schritt(20);
    EXPECT_TRUE(emergencies(p).empty());
    p.nmt(128);
    p.schritt(2);
    EXPECT_EQ(emergencies(p).size(), 1u);
}

} // namespace
