// The PROFINET thread in this process under the interface life cycle,
// against the simulator's netX51 model behind "/dev/spidev0.0": the state
// it publishes before and after a controller connects, its end when the
// interface is changed away, and a missing SPI device. The thread runs in
// real time; the tests wait for its events with deadlines.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profinet/Profinet.h"
#include "Application/Regler/netX51/NetxDpm.h"
#include "Netx51Model.h"
#include "platform/Spi.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>

namespace {

// The chip model shared by the PROFINET thread (transfers) and the test
// (console commands).
struct Chip {
    std::mutex m;
    sim::Netx51Model model{sim::makeNetxFirmware("profinet")};
    std::string pn(const std::string &args)
    {
        std::vector<std::string> w;
        std::istringstream in(args);
        for (std::string s; in >> s;)
            w.push_back(s);
        std::lock_guard<std::mutex> l(m);
        return model.firmware().command(w);
    }
    long status(const std::string &key)
    {
        std::smatch t;
        const std::string s = pn("status");
        return std::regex_search(s, t, std::regex(key + "=(\\d+)")) ? std::stol(t[1]) : -1;
    }
};

// Moments at which the controller leaves, pinned to the unit's transfers of
// one pass of the cycle.
enum class Abgang {
    Keiner,
    VorDemLesen,   // after the bus-state check answered "communicating"
    BeimLesen,     // while the input is read: the write fails
    ChipVersagt,   // as VorDemLesen, and from then on the chip answers no transfer
};

class Link : public platform::SpiLink {
public:
    Link(Chip &c, std::atomic<Abgang> &abgang) : c_(c), abgang_(abgang) {}
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        std::lock_guard<std::mutex> l(c_.m);
        if (tot_)
            return false;
        c_.model.transfer(tx, rx, len);
        const bool lesen = (tx[0] & netxdpm::READ_BIT) != 0;
        const uint32_t adresse = uint32_t(tx[0] & 0x0F) << 16 | uint32_t(tx[1]) << 8 | tx[2];
        const uint32_t kanal = netxdpm::channelBase(0);
        const Abgang a = abgang_;
        if (a == Abgang::Keiner) {
            cosLesen_ = -1;
        } else if (a == Abgang::BeimLesen) {
            if (lesen && adresse == kanal + netxdpm::CH_IN_AREA)
                verlassen(false);
        } else if (!lesen && adresse == kanal + netxdpm::CH_HOST_COS) {
            cosLesen_ = 0; // a bus-on request: it reads the chip's COS flags twice
        } else if (lesen && adresse == kanal + netxdpm::CH_NETX_COS && cosLesen_ >= 0 && ++cosLesen_ == 2) {
            verlassen(a == Abgang::ChipVersagt);
        }
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 200000}; }

private:
    void verlassen(bool chipVersagt)
    {
        c_.model.firmware().command({"disconnect"});
        abgang_ = Abgang::Keiner;
        tot_ = chipVersagt;
    }
    Chip &c_;
    std::atomic<Abgang> &abgang_;
    int cosLesen_ = -1;
    bool tot_ = false;
};

bool warte(const std::function<bool()> &bedingung, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!bedingung()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

T_INTEGER32 FeldbusStatus()
{
    QMutexLocker l(&ProfibusMutex);
    CreateFeldbusStatus();
    return para(FELDBUS_STATUS);
}

class ProfinetThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFeldbusseZuruecksetzen();
        vFeldbusPauseSetzen([](int) {});
        vProfinetAnmelden();
    }
    void TearDown() override
    {
        vFeldbusseZuruecksetzen();
        vThreadHooksSetzen(THREAD_PROFINET, {});
        vFeldbusPauseSetzen(nullptr);
        platform::setSpiBackend("/dev/spidev0.0", {});
    }
    void mitChip()
    {
        platform::setSpiBackend("/dev/spidev0.0",
                                [this](const platform::SpiSettings &) { return std::make_unique<Link>(chip, abgang); });
    }
    static void Waehle(T_INTEGER16 P)
    {
        put_parameter(SIO_PROTOKOLL, 0, P, NUR_RAM, FALSE);
        vInitFeldbusse();
    }
    HostRoot root;
    Chip chip;
    std::atomic<Abgang> abgang{Abgang::Keiner};
};

TEST_F(ProfinetThread, WaitsWithoutIoUntilTheControllerConnects)
{
    mitChip();
    Waehle(12);
    ASSERT_TRUE(warte([&] { return NetX_BusState == 0x800C0021u; })) << std::hex << NetX_BusState;
    EXPECT_EQ(FeldbusStatus(), 3);
    QThread::msleep(200);
    EXPECT_EQ(chip.status("exchanges"), 0);
    EXPECT_EQ(chip.pn("config?"), "len=808 cmd=8162 vendor=286 device=277 station=netx51repns submods=5 prov=132 cons=132\nok\n");

    chip.pn("connect");
    ASSERT_TRUE(warte([&] { return chip.status("exchanges") >= 2; }));
    EXPECT_EQ(NetX_BusState, 0u);
    EXPECT_EQ(FeldbusStatus(), 2);
    EXPECT_EQ(fRunning, 1);

    // A controller that leaves: back to waiting, nothing exchanged.
    chip.pn("disconnect");
    ASSERT_TRUE(warte([&] { return NetX_BusState == 0x800C0021u; }));
    const long n = chip.status("exchanges");
    QThread::msleep(200);
    EXPECT_EQ(chip.status("exchanges"), n);
}

TEST_F(ProfinetThread, ControllerLeavingAroundTheCyclicTransferIsALostConnection)
{
    const struct {
        const char *was;
        Abgang abgang;
    } faelle[] = {
        {"between the bus-state check and the read", Abgang::VorDemLesen},
        {"between the read and the write", Abgang::BeimLesen},
    };
    mitChip();
    Waehle(12);
    for (const auto &f : faelle) {
        chip.pn("connect");
        ASSERT_TRUE(warte([&] { return NetX_BusState == 0u && chip.status("exchanges") >= 1; })) << f.was;
        abgang = f.abgang;
        ASSERT_TRUE(warte([&] { return abgang == Abgang::Keiner; })) << f.was;
        // Back to waiting for the controller, the thread runs on.
        ASSERT_TRUE(warte([&] { return NetX_BusState == 0x800C0021u; })) << f.was << std::hex << NetX_BusState;
        QThread::msleep(100);
        EXPECT_TRUE(bFkt_ProfinetLaeuft()) << f.was;
        EXPECT_EQ(fRunning, 1) << f.was;
        EXPECT_EQ(FeldbusStatus(), 3) << f.was;
    }
    // The controller comes back: data exchange again.
    const long n = chip.status("exchanges");
    chip.pn("connect");
    EXPECT_TRUE(warte([&] { return chip.status("exchanges") >= n + 2; }));
    EXPECT_EQ(FeldbusStatus(), 2);
}

TEST_F(ProfinetThread, ChipThatStopsAnsweringAfterAFailedTransferEndsTheThread)
{
    mitChip();
    Waehle(12);
    chip.pn("connect");
    ASSERT_TRUE(warte([&] { return NetX_BusState == 0u && chip.status("exchanges") >= 1; }));
    abgang = Abgang::ChipVersagt;
    ASSERT_TRUE(warte([] { return !bFkt_ProfinetLaeuft(); }));
    EXPECT_EQ(fRunning, 0);
    EXPECT_EQ(FeldbusStatus(), 1) << "hardware error";
}

TEST_F(ProfinetThread, ChangedAwayWhileWaitingEndsWithoutRestart)
{
    mitChip();
    Waehle(12);
    ASSERT_TRUE(warte([&] { return NetX_BusState == 0x800C0021u; }));
    Waehle(0); // returns once the thread has ended
    EXPECT_FALSE(bFkt_ProfinetLaeuft());
    EXPECT_EQ(fRunning, 0);
    EXPECT_EQ(chip.status("host"), 0); // the end sequence ran
    EXPECT_TRUE(chip.pn("status").find("state=bus_off") == 0) << chip.pn("status");
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(chip.status("detect"), 1);
    EXPECT_FALSE(bFkt_ProfinetLaeuft());
    EXPECT_EQ(FeldbusStatus(), 0);
}

TEST_F(ProfinetThread, StackThatNeverRunsEndsAndStartsAFreshThread)
{
    mitChip();
    chip.pn("stack off");
    Waehle(12);
    ASSERT_TRUE(warte([&] { return chip.status("detect") >= 2; }, 20000)) << chip.pn("status");
    EXPECT_EQ(chip.status("buson_prev"), 100);
    EXPECT_EQ(FeldbusStatus(), 4); // not running: no connection
}

TEST_F(ProfinetThread, MissingSpiDeviceStopsOnlyTheInterface)
{
    Waehle(12);
    ASSERT_TRUE(warte([] { return !bFkt_ProfinetLaeuft(); }));
    EXPECT_EQ(NetX_BusState, NETX_KEINE_HARDWARE);
    EXPECT_EQ(fRunning, 0);
    EXPECT_EQ(FeldbusStatus(), 1);
    // Selected again once the device is there: a new thread starts.
    mitChip();
    vInitFeldbusse();
    EXPECT_TRUE(warte([&] { return NetX_BusState == 0x800C0021u; }));
}

} // namespace
