// The netX51 link stepped against a fake SPI device: read and write frames,
// the detection exception and the detection table, and a missing device.
#include "Application/Regler/netX51/SerialDpm.h"
#include "platform/Spi.h"
#include "support/HostRoot.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// Records every frame and answers with bytes 0, 1, 2, ... (or a queued
// answer for the detection).
struct Draht {
    // Complete transmit frames, header included, in the order sent; failed transfers are recorded
    // too.
    std::vector<std::vector<uint8_t>> frames;
    std::deque<std::vector<uint8_t>> kennungen; // answers to detection frames
    bool fehler = false;
};

class FakeLink : public platform::SpiLink {
public:
    // The link only borrows the wire. The fixture owns it, so a test can still read the frames
    // whichever link object sent them.
    explicit FakeLink(Draht &d) : d_(d) {}
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        d_.frames.emplace_back(tx, tx + len);
        if (d_.fehler)
            return false;
        // Receive byte i holds i + 1, header positions included. After a four-byte header the
        // first data byte is therefore 5.
        for (size_t i = 0; i < len; ++i)
            rx[i] = uint8_t(i + 1);
        // A detection frame is a four-byte header plus three data bytes, with FF 84 as the low
        // address bytes. A queued answer replaces the bytes from position 0, under the header;
        // with an empty queue the counting pattern stays.
        if (len == 7 && tx[1] == 0xFF && tx[2] == 0x84 && !d_.kennungen.empty()) {
            const std::vector<uint8_t> k = d_.kennungen.front();
            d_.kennungen.pop_front();
            std::copy(k.begin(), k.end(), rx);
        }
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 200000}; }

private:
    Draht &d_;
};

class SerialDpm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be registered before OS_SpiInit, which then opens the fake instead of a
        // device.
        platform::setSpiBackend("/dev/spidev0.0",
                                [this](const platform::SpiSettings &) { return std::make_unique<FakeLink>(draht); });
        ASSERT_EQ(OS_SpiInit(nullptr), 0);
    }
    // The registered function captures this fixture, so it has to be removed before the fixture
    // goes away.
    void TearDown() override { platform::setSpiBackend("/dev/spidev0.0", {}); }
    Draht draht;
    DEVICEINSTANCE dev;
};

TEST_F(SerialDpm, ReadReturnsExactlyTheBytesAfterTheHeader)
{
    for (uint32_t n : {1u, 3u, 300u}) {
        draht.frames.clear();
        // One guard byte more than requested. An overrun would put the pattern there (6, 8 or 49
        // for the three lengths), which differs from 0xEE.
        std::vector<uint8_t> ziel(n + 1, 0xEE);
        EXPECT_EQ(Read_NX51(&dev, 0x12345, ziel.data(), n), ziel.data());
        ASSERT_EQ(draht.frames.size(), 1u) << n;
        const std::vector<uint8_t> &f = draht.frames[0];
        ASSERT_EQ(f.size(), 4 + n);
        // Bit 7 marks a read and the low bits carry the address from bit 16 up: 0x12345 gives 81
        // 23 45.
        EXPECT_EQ(f[0], 0x81);
        EXPECT_EQ(f[1], 0x23);
        EXPECT_EQ(f[2], 0x45);
        // The length field is one byte, so 300 is sent as 0 and only the frame size tells the real
        // length.
        EXPECT_EQ(f[3], n <= 255 ? n : 0u);
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_EQ(ziel[i], uint8_t(i + 5)) << n << " byte " << i;
        EXPECT_EQ(ziel[n], 0xEE) << "written beyond " << n;
    }
}

// Address 0xFF84 is the exception: its result starts at receive byte 0. The neighbouring 0xFF85
// already skips the header and starts with 5.
TEST_F(SerialDpm, DetectionReadReturnsTheBytesClockedWithTheHeader)
{
    uint8_t ziel[3] = {};
    Read_NX51(&dev, 0xFF84, ziel, 3);
    EXPECT_EQ(ziel[0], 1);
    EXPECT_EQ(ziel[2], 3);
    Read_NX51(&dev, 0xFF85, ziel, 3);
    EXPECT_EQ(ziel[0], 5);
}

TEST_F(SerialDpm, WritePutsHeaderAndDataOnTheWire)
{
    uint8_t daten[5] = {9, 8, 7, 6, 5};
    EXPECT_EQ(Write_NX51(&dev, 0x01004, daten, 5), reinterpret_cast<void *>(uintptr_t(0x1004)));
    ASSERT_EQ(draht.frames.size(), 1u);
    // A write header has three bytes, without a length field and with bit 7 clear; the data
    // follows directly.
    EXPECT_EQ(draht.frames[0], (std::vector<uint8_t>{0x00, 0x10, 0x04, 9, 8, 7, 6, 5}));
}

TEST_F(SerialDpm, FailedTransferLeavesTheBufferAlone)
{
    draht.fehler = true;
    uint8_t ziel[2] = {0xAA, 0xBB};
    Read_NX51(&dev, 0, ziel, 2);
    EXPECT_EQ(ziel[0], 0xAA);
    EXPECT_EQ(ziel[1], 0xBB);
}

TEST_F(SerialDpm, DetectionTable)
{
    struct Fall {
        std::vector<std::vector<uint8_t>> antworten;
        int chip;
        size_t anfragen;
    };
    // The first answer byte selects the chip. In the last two rows 0x12 leads to a second request,
    // whose answer decides: 0x11 gives NETX_51, 0x13 no chip.
    const Fall faelle[] = {
        {{{0x11, 0x22, 0x33}}, NETX_51, 1},
        {{{0x31, 0, 0}}, NETX_51, 1},
        {{{0xF1, 0, 0}}, NETX_51, 1},
        {{{0x64, 1, 2}}, NETX_100, 1},
        {{{0xFF, 0xFF, 0xFF}}, NETX_50, 1},
        {{{0, 0, 0}}, NETX_10, 1},
        {{{0x12, 0, 0}, {0x11, 0, 0}}, NETX_51, 2},
        {{{0x12, 0, 0}, {0x13, 0, 0}}, NETX_KEIN_CHIP, 2},
    };
    for (const Fall &f : faelle) {
        draht.frames.clear();
        draht.kennungen.assign(f.antworten.begin(), f.antworten.end());
        DEVICEINSTANCE d;
        // Both fields start non-zero so that the checks below prove SerialDPM_Init clears them;
        // the pointer is just some valid address.
        d.fPCICard = 1;
        d.pbDPM = reinterpret_cast<uint8_t *>(&d);
        EXPECT_EQ(SerialDPM_Init(&d), f.chip);
        // Detection requests are counted by their header, because a recognised NETX_51 adds
        // further reads to the same record.
        size_t erkennungen = 0;
        for (const auto &fr : draht.frames)
            erkennungen += fr.size() == 7 && fr[0] == 0x80 && fr[1] == 0xFF && fr[2] == 0x84;
        EXPECT_EQ(erkennungen, f.anfragen);
        EXPECT_EQ(d.fPCICard, 0);
        EXPECT_EQ(d.pbDPM, nullptr);
        EXPECT_EQ(d.pfnHwIfRead != nullptr, f.chip == NETX_51);
        if (f.chip == NETX_51) { // then two one-byte reads of address 1
            ASSERT_EQ(draht.frames.size(), erkennungen + 2);
            // Four header bytes (read, address 0x0001, length 1) and one filler byte that clocks
            // the answer in.
            EXPECT_EQ(draht.frames.back(), (std::vector<uint8_t>{0x80, 0x00, 0x01, 0x01, 0x00}));
        }
    }
}

// Runs without the fixture, so no fake backend is registered. Both calls must return an error
// value and leave the process running, with the missing device remembered in a flag.
TEST(SerialDpmOhneGeraet, MissingDeviceEndsOnlyTheSetUp)
{
    HostRoot root; // no chip model at dev/spidev0.0
    DEVICEINSTANCE d;
    EXPECT_EQ(OS_SpiInit(nullptr), -1);
    EXPECT_EQ(SerialDPM_Init(&d), NETX_KEIN_CHIP);
    EXPECT_TRUE(bNetxSpiFehlt());
}

} // namespace
