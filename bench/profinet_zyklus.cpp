// PROFINET cycle: period of the exchange (mean, p99) and SPI bytes per
// cycle, with the PROFINET thread under the life cycle against the
// simulator's netX51 model in process, a controller connected and sending
// a parameter-channel read every cycle. A plain program, run by hand:
//
//   build/bench/profinet_zyklus [SECONDS]   (default 20)
//
// The period is taken from the thread's exchange counter, sampled every
// millisecond; the bus time is what the bytes take at the link's 200 kHz.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Profinet/Profinet.h"
#include "Application/Regler/netX51/SerialDpm.h"
#include "Netx51Model.h"
#include "Perzentil.h"
#include "platform/DevicePath.h"
#include "platform/Spi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::mutex chipSperre;
sim::Netx51Model chip{sim::makeNetxFirmware("profinet")};

class Link : public platform::SpiLink {
public:
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        std::lock_guard<std::mutex> l(chipSperre);
        chip.transfer(tx, rx, len);
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 200000}; }
};

void pn(std::vector<std::string> args)
{
    std::lock_guard<std::mutex> l(chipSperre);
    chip.firmware().command(args);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    const double sekunden = argc > 1 ? std::atof(argv[1]) : 20.0;
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    platform::setSpiBackend("/dev/spidev0.0", [](const platform::SpiSettings &) { return std::make_unique<Link>(); });
    vProfinetAnmelden();
    put_parameter(SIO_REMOTE_STATUS, 0, 1, NUR_RAM, FALSE);
    put_parameter(SIO_PROTOKOLL, 0, 12, NUR_RAM, FALSE);
    pn({"out", std::string(248, '0') + "0101100021000000"});
    pn({"connect"});
    vInitFeldbusse();

    QElapsedTimer uhr;
    uhr.start();
    while (u32ProfinetZyklen() < 3 && uhr.elapsed() < 10000)
        QThread::msleep(1);
    if (u32ProfinetZyklen() < 3) {
        std::fprintf(stderr, "profinet_zyklus: no exchange\n");
        return 1;
    }
    std::vector<double> perioden;
    uint32_t letzte = u32ProfinetZyklen();
    const uint64_t bytes0 = u64NetxSpiBytes();
    const uint64_t transfers0 = u64NetxTransfers();
    const uint32_t zyklen0 = letzte;
    qint64 zuletzt = uhr.nsecsElapsed();
    const qint64 ende = zuletzt + qint64(sekunden * 1e9);
    while (uhr.nsecsElapsed() < ende) {
        QThread::usleep(200);
        const uint32_t z = u32ProfinetZyklen();
        if (z != letzte) {
            const qint64 jetzt = uhr.nsecsElapsed();
            perioden.push_back(double(jetzt - zuletzt) / 1e6 / double(z - letzte));
            zuletzt = jetzt;
            letzte = z;
        }
    }
    const double zyklen = double(letzte - zyklen0);
    const double bytes = double(u64NetxSpiBytes() - bytes0) / zyklen;
    const double transfers = double(u64NetxTransfers() - transfers0) / zyklen;
    double summe = 0;
    for (double p : perioden)
        summe += p;
    put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
    vInitFeldbusse();
    std::printf("cycles %.0f, period mean %.2f ms, p99 %.2f ms, max %.2f ms\n", zyklen, summe / double(perioden.size()),
                Perzentil(perioden, 0.99), Perzentil(perioden, 1.0));
    std::printf("per cycle: %.1f SPI transfers, %.1f bytes (%.2f ms on the bus at 200 kHz)\n", transfers, bytes,
                bytes * 8.0 / 200.0);
    return 0;
}
