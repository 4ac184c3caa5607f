// The Profibus controller's SPI link: frames of the four accesses, failed
// transfers, the reset line, the device choice and the host's link to a
// chip model in another process (a SOCK_SEQPACKET socket at the device).
#include "Application/Regler/Profibus/Vpc3Spi.h"
#include "platform/DevicePath.h"
#include "platform/Gpio.h"
#include "platform/Spi.h"
#include "support/HostRoot.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Records every frame; answers byte i of a frame with (i + 1) * 3.
struct Aufzeichnung : platform::SpiLink {
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        frames.emplace_back(tx, tx + len);
        for (size_t i = 0; i < len; ++i)
            rx[i] = uint8_t((i + 1) * 3);
        return ok;
    }
    platform::SpiSettings settings() const override { return {3, 8, 5000000}; }
    std::vector<std::vector<uint8_t>> frames;
    bool ok = true;
};

} // namespace

TEST(Vpc3Spi, AccessesSendOneFrameEachAndSplitLongBlocks)
{
    auto link = std::make_unique<Aufzeichnung>();
    Aufzeichnung *a = link.get();
    vFkt_Vpc3LinkSetzen(std::move(link));

    vFkt_BusWrBuf(0x0123, 0x5A);
    EXPECT_EQ(u8fkt_BusRdBuf(0x07F0), 12); // byte 3 of the answer
    std::vector<uint8_t> gelesen(132);
    vFkt_CopyBytesFromControllerToRAM(gelesen.data(), 0x0200, 132);
    std::vector<uint8_t> daten(400, 0x11);
    vFkt_CopyBytesFromRamToController(0x0040, daten.data(), 400);

    ASSERT_EQ(a->frames.size(), 6u);
    EXPECT_EQ(a->frames[0], (std::vector<uint8_t>{0x12, 0x01, 0x23, 0x5A}));
    EXPECT_EQ(a->frames[1], (std::vector<uint8_t>{0x13, 0x07, 0xF0, 0x00}));
    EXPECT_EQ(a->frames[2].size(), 135u);
    EXPECT_EQ(std::vector<uint8_t>(a->frames[2].begin(), a->frames[2].begin() + 3), (std::vector<uint8_t>{0x03, 0x02, 0x00}));
    EXPECT_EQ(gelesen.front(), 12);  // reply byte 3
    EXPECT_EQ(gelesen.back(), uint8_t(135 * 3));
    // 400 bytes: 197 + 197 + 6 from 0x40, 0x105, 0x1CA.
    const size_t laengen[] = {200, 200, 9};
    const uint8_t adressen[][2] = {{0x00, 0x40}, {0x01, 0x05}, {0x01, 0xCA}};
    for (int i = 0; i < 3; ++i) {
        const auto &f = a->frames[size_t(3 + i)];
        EXPECT_EQ(f.size(), laengen[i]);
        EXPECT_EQ(f[0], 0x02);
        EXPECT_EQ(f[1], adressen[i][0]);
        EXPECT_EQ(f[2], adressen[i][1]);
    }

    // A failed transfer reads zeros, not the previous answer.
    a->ok = false;
    vFkt_CopyBytesFromControllerToRAM(gelesen.data(), 0x0200, 132);
    EXPECT_EQ(gelesen, std::vector<uint8_t>(132, 0));
    EXPECT_EQ(u8fkt_BusRdBuf(0x10), 0);
    vFkt_Vpc3LinkSetzen(nullptr);
    EXPECT_EQ(u8fkt_BusRdBuf(0x10), 0);
}

TEST(Vpc3Spi, ResetLineTakesOnlyZeroAndOne)
{
    HostRoot root;
    ASSERT_TRUE(platform::gpioExport(128));
    dp_reset(1);
    EXPECT_EQ(platform::gpioRead(128, "value"), "1");
    dp_reset(2);
    EXPECT_EQ(platform::gpioRead(128, "value"), "1");
    dp_reset(0);
    EXPECT_EQ(platform::gpioRead(128, "value"), "0");
    dp_reset(-1);
    EXPECT_EQ(platform::gpioRead(128, "value"), "0");
}

TEST(Vpc3Spi, OpensTheChosenBusWithMode3At5MHzOrRunsWithout)
{
    HostRoot root;
    QStringList geoeffnet;
    platform::SpiSettings gewuenscht;
    for (const char *dev : {"/dev/spidev0.0", "/dev/spidev1.0"}) {
        const QString d = QString::fromLatin1(dev);
        platform::setSpiBackend(d, [&, d](const platform::SpiSettings &s) {
            geoeffnet << d;
            gewuenscht = s;
            return std::make_unique<Aufzeichnung>();
        });
    }
    main_spi(0);
    main_spi(7); // any value but 0 means bus 1
    EXPECT_EQ(geoeffnet, (QStringList{"/dev/spidev0.0", "/dev/spidev1.0"}));
    EXPECT_EQ(gewuenscht.mode, 3);
    EXPECT_EQ(gewuenscht.bitsPerWord, 8);
    EXPECT_EQ(gewuenscht.maxSpeedHz, 5000000u);
    EXPECT_TRUE(bFkt_Vpc3LinkOffen());

    // Without a chip the process runs on without the link.
    platform::setSpiBackend("/dev/spidev0.0", {});
    platform::setSpiBackend("/dev/spidev1.0", {});
    vFkt_Vpc3LinkSetzen(nullptr);
    main_spi(1);
    EXPECT_FALSE(bFkt_Vpc3LinkOffen());
}

namespace {

// A chip in another "process": a SOCK_SEQPACKET server at PATH that answers
// every message with its bytes plus one.
class Gegenstelle {
public:
    explicit Gegenstelle(const std::string &path) : path_(path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        ::unlink(path.c_str());
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd_, 2) == 0;
        thread_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0)
                    return;
                client_ = c;
                uint8_t buf[256];
                ssize_t n;
                while ((n = ::recv(c, buf, sizeof buf, 0)) > 0) {
                    for (ssize_t i = 0; i < n; ++i)
                        ++buf[i];
                    ::send(c, buf, size_t(n), MSG_NOSIGNAL);
                }
                ::close(c);
            }
        });
    }
    ~Gegenstelle()
    {
        ::shutdown(fd_, SHUT_RDWR);
        if (client_ >= 0)
            ::shutdown(client_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    bool bound() const { return bound_; }
    // Ends the current connection, as a restarted simulator would.
    void trennen() { ::shutdown(client_, SHUT_RDWR); }

private:
    std::string path_;
    int fd_ = -1;
    std::atomic<int> client_{-1};
    bool bound_ = false;
    std::thread thread_;
};

} // namespace

TEST(Vpc3Spi, HostReachesAChipModelThroughASocketAtTheDevicePath)
{
    HostRoot root;
    QDir().mkpath(root.file("/dev"));
    Gegenstelle chip(root.file("/dev/spidev1.0").toStdString());
    ASSERT_TRUE(chip.bound());
    main_spi(1);
    ASSERT_TRUE(bFkt_Vpc3LinkOffen());
    EXPECT_EQ(u8fkt_BusRdBuf(0x0102), 1); // data byte 0 + 1
    std::vector<uint8_t> b(150);
    vFkt_CopyBytesFromControllerToRAM(b.data(), 0, 150);
    EXPECT_EQ(b, std::vector<uint8_t>(150, 1));

    // The peer went away: the next transfer connects anew.
    chip.trennen();
    const T_UNSIGNED32 fehler = u32Vpc3Fehler;
    T_UNSIGNED8 wert = 0;
    for (int i = 0; i < 3 && wert != 1; ++i)
        wert = u8fkt_BusRdBuf(0x0102); // a failure reads 0
    EXPECT_EQ(wert, 1);
    EXPECT_LE(u32Vpc3Fehler.load(), fehler + 1);
    vFkt_Vpc3LinkSetzen(nullptr);
}
