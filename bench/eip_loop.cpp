// The EtherNet/IP application loop against the netX51 chip model in this
// process (a plain program; run by hand, never by ctest):
//
//   build/bench/eip_loop [SECONDS]      (default 5)
//
// Starts the interface as the life cycle does (SIO_PROTOKOLL 13, remote
// mode), waits for the configuration, connects the scanner, sends it a set
// point and lets the loop run. Prints the duration of the loop passes
// without the 10 ms pause (min, mean, max, in microseconds: mailbox step,
// bus state and cyclic exchange over the chip's SPI frames) and the full
// exchanges (read, mapping and write) per second.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/EthernetIP/EthernetIP.h"
#include "Application/Regler/Feldbusse.h"
#include "NetxEthernetIP.h"
#include "support/HostRoot.h"
#include "support/NetxChip.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int sekunden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    HostRoot root;
    SetzeParameterZurueck();
    NetxChip chip(std::make_unique<sim::NetxEthernetIP>());
    vFeldbusPauseSetzen([](int) {});
    vEthernetIPAnmelden();
    put_parameter(SIO_REMOTE_STATUS, 0, 1, NUR_RAM, FALSE);
    put_parameter(SIO_PROTOKOLL, 0, 13, NUR_RAM, FALSE);
    CreateFeldbusStatus();
    vInitFeldbusse();

    QElapsedTimer t;
    t.start();
    while (chip.befehl("packets?").find("cmd=0x2F30") == std::string::npos) {
        if (t.elapsed() > 20000) {
            std::fprintf(stderr, "eip_loop: the adapter was not configured\n");
            return 1;
        }
        QThread::msleep(10);
    }
    chip.befehl("connect");
    chip.befehl("out 00C801");
    QThread::msleep(500);

    EipStatistikZuruecksetzen();
    const sEipStatistik a = EipStatistik();
    QElapsedTimer messung;
    messung.start();
    QThread::sleep(unsigned(sekunden));
    const sEipStatistik b = EipStatistik();
    const double s = double(messung.nsecsElapsed()) / 1e9;

    put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
    vInitFeldbusse();

    const uint64_t n = b.durchlaeufe - a.durchlaeufe;
    std::printf("passes: %llu in %.1f s (%.1f per s)\n", static_cast<unsigned long long>(n), s, double(n) / s);
    std::printf("pass duration without the pause, us: min %llu  mean %.0f  max %llu\n",
                static_cast<unsigned long long>(b.minUs), n ? double(b.summeUs - a.summeUs) / double(n) : 0.0,
                static_cast<unsigned long long>(b.maxUs));
    std::printf("exchanges per second: %.1f\n", double(b.austausche - a.austausche) / s);
    return 0;
}
