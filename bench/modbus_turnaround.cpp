// Modbus read turnaround through the running unit: build/bin/ZRP2 on a host
// root of its own with unit-sim on the IO-bus ports and a socat
// pseudo-terminal pair as machine port (Modbus slave 17, 9600 8N1), polled
// by libmodbus as master: a read of registers 1 and 2 (set point and
// operating letter), then a pause so that the line is quiet before the next
// request, as the slave requires, lengthened by 0 to 10 ms at random so that
// the requests do not lock onto the phase of the unit's 10 ms idle loop.
// Prints p50, p99 and max of the time from the request's send to the
// complete reply, the requests without reply and the machine's load
// average. With LOAD busy threads the bench loads the machine itself while
// it polls. Not a test: run it by hand, from the build folder whose bin/
// holds ZRP2 and unit-sim.
//
//   modbus_turnaround [polls] [pause ms] [load threads]   (default 1000, 40, 0)

#include "Application/Regler/Drpara.h"
#include "Last.h"
#include "support/LaufendeEinheit.h"

#include <QCoreApplication>
#include <QDir>

#include <modbus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using Uhr = std::chrono::steady_clock;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int polls = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int pauseMs = argc > 2 ? std::atoi(argv[2]) : 40;
    const int lastThreads = argc > 3 ? std::atoi(argv[3]) : 0;

    LaufendeEinheit unit(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    unit.Speichern({{SIO_PROTOKOLL, 11}, {SIO_ADRESSE, 17}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 7}});
    QString fehler;
    if (!unit.Starten(&fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }

    modbus_t *ctx = modbus_new_rtu(unit.MasterPort().toLocal8Bit().constData(), 9600, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 17) != 0 || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "master port: %s\n", modbus_strerror(errno));
        return 1;
    }
    modbus_set_response_timeout(ctx, 1, 0);
    uint16_t regs[2];
    const Uhr::time_point frist = Uhr::now() + std::chrono::seconds(60);
    while (modbus_read_registers(ctx, 1, 2, regs) != 2) {
        if (Uhr::now() > frist) {
            std::fprintf(stderr, "no reply from the unit\n%s\n", qPrintable(unit.Log()));
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // Busy threads competing for the processors while the bench polls.
    auto last = std::make_unique<BusyLast>(lastThreads);

    std::vector<double> ms;
    int fehlend = 0;
    std::mt19937 zufall(1);
    std::uniform_int_distribution<int> versatzUs(0, 10000);
    for (int i = 0; i < polls; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs) + std::chrono::microseconds(versatzUs(zufall)));
        const Uhr::time_point t0 = Uhr::now();
        if (modbus_read_registers(ctx, 1, 2, regs) == 2)
            ms.push_back(std::chrono::duration<double, std::milli>(Uhr::now() - t0).count());
        else
            ++fehlend;
    }
    const QByteArray lastDanach = LastMittel();
    last.reset();
    modbus_close(ctx);
    modbus_free(ctx);

    std::printf("Modbus FC 3 read of 2 registers, %d polls, %d to %d ms of quiet after each reply, %d load threads\n",
                polls, pauseMs, pauseMs + 10, lastThreads);
    std::printf("  load average at the end: %s\n", lastDanach.constData());
    std::printf("  turnaround p50 %.2f ms  p99 %.2f ms  max %.2f ms  without reply %d\n", Perzentil(ms, 0.5),
                Perzentil(ms, 0.99), ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), fehlend);
    return fehlend == 0 ? 0 : 2;
}
