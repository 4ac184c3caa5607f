// Cost of the Profibus slave: one cyclic exchange (dp_user_main, module 7
// with new output data, its evaluation and the image to the master), one
// interrupt service (a parameter telegram) and the chip's start
// (startup_vpc with its memory test). Each runs against the chip model
// twice: called in process (the driver's own cost, with the model's), and
// in a thread behind the host's SPI socket at dev/spidev1.0 (one message
// round trip per transfer, as against unit-sim). The counter "transfers" is per call.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "Vpc3Model.h"
#include "platform/DevicePath.h"
#include "platform/Gpio.h"
#include "platform/Spi.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

const char *const kPrm = "88010B0B06A600";
const char *const kModul7 = "10551311595F5F51602020" "6A6F6F6F" "B7";

std::vector<std::string> worte(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

// The chip and its master, reached in process or from a thread behind the
// socket. Commands to the master go through run(), which executes them in
// the chip's thread.
class Bus {
public:
    explicit Bus(bool socket) : socket_(socket)
    {
        root_ = std::make_unique<QTemporaryDir>();
        platform::setDeviceRoot(root_->path());
        platform::gpioExport(128);
        QDir().mkpath(root_->path() + "/dev");
        // No reset line: reading its file before every transfer (as
        // unit-sim does) would be counted as the driver's time.
        chip_.onInterruptLine = [this](int) { ++kanten_; };
        if (!socket) {
            struct Direkt : platform::SpiLink {
                explicit Direkt(sim::Vpc3Model &m) : m_(m) {}
                bool transfer(const uint8_t *tx, uint8_t *rx, size_t n) override
                {
                    m_.transfer(tx, rx, n);
                    return true;
                }
                platform::SpiSettings settings() const override { return {3, 8, 5000000}; }
                sim::Vpc3Model &m_;
            };
            vFkt_Vpc3LinkSetzen(std::make_unique<Direkt>(chip_));
            return;
        }
        const std::string pfad = (root_->path() + "/dev/spidev1.0").toStdString();
        hoert_ = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, pfad.c_str(), sizeof a.sun_path - 1);
        ::bind(hoert_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(hoert_, 1);
        ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, befehl_);
        thread_ = std::thread([this] { dienen(); });
        main_spi(1);
    }
    ~Bus()
    {
        vFkt_Vpc3LinkSetzen(nullptr);
        if (socket_) {
            run("ende");
            thread_.join();
            ::close(hoert_);
            ::close(befehl_[0]);
            ::close(befehl_[1]);
        }
    }

    // A console line for the master, run in the chip's thread.
    void run(const std::string &zeile)
    {
        if (!socket_) {
            befehl(zeile);
            return;
        }
        ::send(befehl_[0], zeile.data(), zeile.size(), 0);
        char c;
        ::recv(befehl_[0], &c, 1, 0);
    }
    // Serves the interrupt edges as the interrupt thread would.
    void bedienen()
    {
        while (kanten_ > 0) {
            kanten_ = 0;
            vpc3_isr();
        }
    }

private:
    void befehl(const std::string &zeile)
    {
        if (zeile == "zyklus")
            master_.cycle();
        else
            master_.command(worte(zeile));
    }
    void dienen()
    {
        int verbindung = ::accept(hoert_, nullptr, nullptr);
        for (;;) {
            pollfd fds[2] = {{verbindung, POLLIN, 0}, {befehl_[1], POLLIN, 0}};
            ::poll(fds, 2, -1);
            if (fds[0].revents & POLLIN) {
                uint8_t tx[512], rx[512];
                const ssize_t n = ::recv(verbindung, tx, sizeof tx, 0);
                if (n > 0) {
                    chip_.transfer(tx, rx, size_t(n));
                    ::send(verbindung, rx, size_t(n), MSG_NOSIGNAL);
                }
            }
            if (fds[1].revents & POLLIN) {
                char buf[1024];
                const ssize_t n = ::recv(befehl_[1], buf, sizeof buf, 0);
                const std::string zeile(buf, size_t(n > 0 ? n : 0));
                if (zeile != "ende")
                    befehl(zeile);
                ::send(befehl_[1], "k", 1, 0);
                if (zeile == "ende")
                    break;
            }
        }
        ::close(verbindung);
    }

    bool socket_;
    std::unique_ptr<QTemporaryDir> root_;
    sim::Vpc3Model chip_;
    sim::DpMaster master_{chip_};
    std::atomic<int> kanten_{0};
    int hoert_ = -1;
    int befehl_[2] = {-1, -1};
    std::thread thread_;
};

void vorbereiten()
{
    load_mb_konstanten(0);
    put_parameter(SIO_ADRESSE, 0, 3, NUR_RAM, FALSE);
    sio_remote = true;
}

void starten(Bus &bus)
{
    shutdown_vpc();
    startup_vpc();
    bus.run("baud 3");
    bus.bedienen();
}

void BM_Start(benchmark::State &state)
{
    vorbereiten();
    Bus bus(state.range(0) != 0);
    T_UNSIGNED32 transfers = 0;
    for (auto _ : state) {
        const T_UNSIGNED32 vorher = u32Vpc3Transfers;
        shutdown_vpc();
        startup_vpc();
        transfers = u32Vpc3Transfers - vorher;
    }
    state.counters["transfers"] = transfers;
    if (ucDpFatalErrorFile)
        state.SkipWithError("start failed");
}
BENCHMARK(BM_Start)->Arg(0)->Arg(1)->ArgName("socket")->Unit(benchmark::kMicrosecond);

void BM_DpUserMainModul7(benchmark::State &state)
{
    vorbereiten();
    Bus bus(state.range(0) != 0);
    starten(bus);
    bus.run(std::string("prm ") + kPrm);
    bus.bedienen();
    bus.run(std::string("cfg ") + kModul7);
    bus.bedienen();
    std::string out = "out " + std::string(130 * 2, '0');
    out[4 + 5] = '1'; // control byte 0x01 after a set point of 0
    bus.run(out);
    dp_user_main();
    T_UNSIGNED32 transfers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bus.run("zyklus"); // the master's new output
        state.ResumeTiming();
        const T_UNSIGNED32 vorher = u32Vpc3Transfers;
        dp_user_main();
        transfers = u32Vpc3Transfers - vorher;
    }
    state.counters["transfers"] = transfers;
    if (ucDpModul != 7)
        state.SkipWithError("not configured");
}
BENCHMARK(BM_DpUserMainModul7)->Arg(0)->Arg(1)->ArgName("socket")->Unit(benchmark::kMicrosecond);

void BM_InterruptParameters(benchmark::State &state)
{
    vorbereiten();
    Bus bus(state.range(0) != 0);
    starten(bus);
    T_UNSIGNED32 transfers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bus.run(std::string("prm ") + kPrm);
        state.ResumeTiming();
        const T_UNSIGNED32 vorher = u32Vpc3Transfers;
        vpc3_isr();
        transfers = u32Vpc3Transfers - vorher;
    }
    state.counters["transfers"] = transfers;
}
BENCHMARK(BM_InterruptParameters)->Arg(0)->Arg(1)->ArgName("socket")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
