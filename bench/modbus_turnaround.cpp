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
// With "paced" each request is instead the longest frame, a write of 123
// registers (255 bytes, registers 1 to 123: answered with exception 2, as
// registers 3 to 9 do not exist), written byte by byte at the line's own
// pace (one byte every 1.04 ms, 266 ms a frame) as a real line delivers it;
// the turnaround is then counted from its last byte. The writer thread runs
// under SCHED_FIFO where the bench may, so that the line has no gaps of
// its own. With "nort" the unit is started without real-time rights, so
// that the load reaches its start-up thread as on a machine where it may
// not use them.
//
//   modbus_turnaround [polls] [pause ms] [load threads] [paced] [nort]   (default 1000, 40, 0)

#include "Application/Regler/Drpara.h"
#include "Last.h"
#include "support/LaufendeEinheit.h"

#include <QCoreApplication>
#include <QDir>

#include <modbus.h>

#include <poll.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using Uhr = std::chrono::steady_clock;

namespace {

// R with its CRC-16/MODBUS appended, low byte first.
std::vector<uint8_t> MitCrc(std::vector<uint8_t> r)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : r) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    r.push_back(uint8_t(crc & 0xFF));
    r.push_back(uint8_t(crc >> 8));
    return r;
}

// The write of 123 registers from register 1 to SLAVE.
std::vector<uint8_t> LangerRahmen(int slave)
{
    std::vector<uint8_t> r{uint8_t(slave), 16, 0, 1, 0, 123, 246};
    for (int i = 0; i < 123; ++i) {
        r.push_back(uint8_t((400 + i) >> 8));
        r.push_back(uint8_t(400 + i));
    }
    return MitCrc(r);
}

// Writes RAHMEN to FD one byte every ZEICHEN_NS from absolute deadlines, in
// a thread of its own under SCHED_FIFO where allowed; the time of the last
// byte, and the longest gap between two writes.
struct Gesendet {
    Uhr::time_point ende;
    double laengsteLueckeMs = 0;
};
Gesendet SchreibeImTakt(int fd, const std::vector<uint8_t> &rahmen, long zeichenNs)
{
    Gesendet g;
    std::thread t([&] {
        sched_param p{};
        p.sched_priority = 10;
        sched_setscheduler(0, SCHED_FIFO, &p); // this thread only; as it is when refused
        timespec frist{};
        clock_gettime(CLOCK_MONOTONIC, &frist);
        Uhr::time_point vorher = Uhr::now();
        for (uint8_t b : rahmen) {
            if (::write(fd, &b, 1) != 1)
                return;
            const Uhr::time_point jetzt = Uhr::now();
            g.laengsteLueckeMs =
                std::max(g.laengsteLueckeMs, std::chrono::duration<double, std::milli>(jetzt - vorher).count());
            vorher = jetzt;
            frist.tv_nsec += zeichenNs;
            while (frist.tv_nsec >= 1000000000) {
                frist.tv_nsec -= 1000000000;
                ++frist.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &frist, nullptr);
        }
        g.ende = vorher;
    });
    t.join();
    return g;
}

// Reads N bytes from FD within MS; what came.
std::vector<uint8_t> Lies(int fd, size_t n, int ms)
{
    std::vector<uint8_t> r;
    const Uhr::time_point frist = Uhr::now() + std::chrono::milliseconds(ms);
    while (r.size() < n && Uhr::now() < frist) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        uint8_t puffer[64];
        const ssize_t k = ::read(fd, puffer, sizeof puffer);
        if (k > 0)
            r.insert(r.end(), puffer, puffer + k);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int polls = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int pauseMs = argc > 2 ? std::atoi(argv[2]) : 40;
    const int lastThreads = argc > 3 ? std::atoi(argv[3]) : 0;
    bool imTakt = false, ohneEchtzeit = false;
    for (int i = 4; i < argc; ++i) {
        imTakt = imTakt || std::strcmp(argv[i], "paced") == 0;
        ohneEchtzeit = ohneEchtzeit || std::strcmp(argv[i], "nort") == 0;
    }

    LaufendeEinheit unit(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    if (ohneEchtzeit) {
        QStringList vorsatz;
        if (geteuid() == 0)
            vorsatz << QStringLiteral("setpriv") << QStringLiteral("--bounding-set=-sys_nice") << QStringLiteral("--");
        unit.Vorsatz(vorsatz << QStringLiteral("prlimit") << QStringLiteral("--rtprio=0") << QStringLiteral("--"));
    }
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

    // The line stands for a UART, which delivers every byte at its pace
    // whatever the processors do: its relay runs before the load.
    bool leitungEchtzeit = false;
    if (imTakt) {
        sched_param p{};
        p.sched_priority = 20;
        leitungEchtzeit = sched_setscheduler(pid_t(unit.LeitungPid()), SCHED_FIFO, &p) == 0;
    }

    // Busy threads competing for the processors while the bench polls.
    auto last = std::make_unique<BusyLast>(lastThreads);

    std::vector<double> ms;
    int fehlend = 0;
    int lueckenImSenden = 0;
    int fehlendMitLuecke = 0;
    std::mt19937 zufall(1);
    std::uniform_int_distribution<int> versatzUs(0, 10000);
    const std::vector<uint8_t> rahmen = LangerRahmen(17);
    const std::vector<uint8_t> ausnahme = MitCrc({17, 0x90, 2});
    const int fd = modbus_get_socket(ctx);
    for (int i = 0; i < polls; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs) + std::chrono::microseconds(versatzUs(zufall)));
        if (imTakt) {
            tcflush(fd, TCIFLUSH);
            const Gesendet g = SchreibeImTakt(fd, rahmen, 1041667);
            // A gap of the bench's own of two ticks is one on the line: the
            // slave rightly drops that frame.
            const bool luecke = g.laengsteLueckeMs >= 20.0;
            lueckenImSenden += luecke;
            // A late reply counts as one: on a loaded machine the answer
            // may take longer than a master would wait.
            if (Lies(fd, ausnahme.size(), 3000) == ausnahme) {
                ms.push_back(std::chrono::duration<double, std::milli>(Uhr::now() - g.ende).count());
            } else {
                ++fehlend;
                fehlendMitLuecke += luecke;
            }
            continue;
        }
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

    if (imTakt)
        std::printf("Modbus FC 16 write of 123 registers (255 bytes) at 9600 baud pace, answered with exception 2, "
                    "%d polls, %d to %d ms of quiet after each reply, %d load threads, unit %s real-time rights\n",
                    polls, pauseMs, pauseMs + 10, lastThreads, ohneEchtzeit ? "without" : "with its");
    else
        std::printf("Modbus FC 3 read of 2 registers, %d polls, %d to %d ms of quiet after each reply, %d load "
                    "threads, unit %s real-time rights\n",
                    polls, pauseMs, pauseMs + 10, lastThreads, ohneEchtzeit ? "without" : "with its");
    if (imTakt)
        std::printf("  line relay under SCHED_FIFO: %s; frames with a gap of 20 ms or more in the bench's own "
                    "sending: %d, of them without reply: %d; a reply is awaited 3 s\n",
                    leitungEchtzeit ? "yes" : "no (not allowed)", lueckenImSenden, fehlendMitLuecke);
    std::printf("  load average at the end: %s\n", lastDanach.constData());
    std::printf("  turnaround p50 %.2f ms  p99 %.2f ms  max %.2f ms  without reply %d\n", Perzentil(ms, 0.5),
                Perzentil(ms, 0.99), ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), fehlend);
    return fehlend == 0 ? 0 : 2;
}
