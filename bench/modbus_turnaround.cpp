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
// the turnaround is then counted from its last byte. The machine port is
// then the bench's own line, no relay between: a pseudo-terminal whose
// unit side is linked as "ttymxc4", into which a thread of the bench
// writes the bytes from absolute deadlines, under SCHED_FIFO where the
// bench may. It times each write, so it knows the gaps its line really had:
// besides the frames answered it counts the frames whose largest gap stayed
// under 3.5 character times (3.65 ms; a Modbus frame ends after a longer
// silence) and how many of those were answered, the ones the unit must not
// lose. With "nort" the unit is started without real-time rights, so that
// the load reaches its start-up thread as on a machine where it may not
// use them.
//
//   modbus_turnaround [polls] [pause ms] [load threads] [paced] [nort]   (default 1000, 40, 0)

#include "Application/Regler/Drpara.h"
#include "Last.h"
#include "support/LaufendeEinheit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <modbus.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
// byte, and the longest gap between two writes as they completed.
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
        Uhr::time_point vorher{};
        for (uint8_t b : rahmen) {
            if (::write(fd, &b, 1) != 1)
                return;
            const Uhr::time_point jetzt = Uhr::now();
            if (vorher != Uhr::time_point{})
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

// The bench's own line to the unit: a pseudo-terminal, raw, whose unit side
// is linked at LINK; -1 when it cannot be made.
int EigeneLeitung(const QString &link)
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0)
        return -1;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    QFile::remove(link);
    return QFile::link(QString::fromLocal8Bit(ptsname(fd)), link) ? fd : -1;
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
    // Paced: the bench's own line, linked before the start, so the unit
    // opens it with its other ports.
    int leitung = -1;
    if (imTakt) {
        unit.MaschinenPortBeimStart(false);
        QDir().mkpath(unit.root().file(QStringLiteral("/dev")));
        leitung = EigeneLeitung(unit.root().file(QStringLiteral("/dev/ttymxc4")));
        if (leitung < 0) {
            std::fprintf(stderr, "no pseudo-terminal for the line: %s\n", std::strerror(errno));
            return 1;
        }
    }
    QString fehler;
    if (!unit.Starten(&fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }

    modbus_t *ctx = nullptr;
    uint16_t regs[2];
    const Uhr::time_point frist = Uhr::now() + std::chrono::seconds(60);
    if (imTakt) {
        const std::vector<uint8_t> lesen = MitCrc({17, 3, 0, 1, 0, 2});
        for (;;) {
            tcflush(leitung, TCIFLUSH);
            if (::write(leitung, lesen.data(), lesen.size()) == ssize_t(lesen.size())) {
                const std::vector<uint8_t> r = Lies(leitung, 9, 1000);
                if (r.size() == 9 && r[0] == 17 && r[1] == 3)
                    break;
            }
            if (Uhr::now() > frist) {
                std::fprintf(stderr, "no reply from the unit\n%s\n", qPrintable(unit.Log()));
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    } else {
        ctx = modbus_new_rtu(unit.MasterPort().toLocal8Bit().constData(), 9600, 'N', 8, 1);
        if (!ctx || modbus_set_slave(ctx, 17) != 0 || modbus_connect(ctx) != 0) {
            std::fprintf(stderr, "master port: %s\n", modbus_strerror(errno));
            return 1;
        }
        modbus_set_response_timeout(ctx, 1, 0);
        while (modbus_read_registers(ctx, 1, 2, regs) != 2) {
            if (Uhr::now() > frist) {
                std::fprintf(stderr, "no reply from the unit\n%s\n", qPrintable(unit.Log()));
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    // Busy threads competing for the processors while the bench polls.
    auto last = std::make_unique<BusyLast>(lastThreads);

    // 3.5 character times of 10 bits at 9600 baud.
    constexpr double STILLE_MS = 3.5 * 10.0 * 1000.0 / 9600.0;
    std::vector<double> ms;
    int fehlend = 0;
    int ganz = 0, ganzBeantwortet = 0; // frames whose own gaps stayed under STILLE_MS
    double groessteLuecke = 0, groessteLueckeUnbeantwortet = 0;
    std::mt19937 zufall(1);
    std::uniform_int_distribution<int> versatzUs(0, 10000);
    const std::vector<uint8_t> rahmen = LangerRahmen(17);
    const std::vector<uint8_t> ausnahme = MitCrc({17, 0x90, 2});
    for (int i = 0; i < polls; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs) + std::chrono::microseconds(versatzUs(zufall)));
        if (imTakt) {
            tcflush(leitung, TCIFLUSH);
            const Gesendet g = SchreibeImTakt(leitung, rahmen, 1041667);
            const bool intakt = g.laengsteLueckeMs < STILLE_MS;
            ganz += intakt;
            groessteLuecke = std::max(groessteLuecke, g.laengsteLueckeMs);
            // A late reply counts as one: on a loaded machine the answer
            // may take longer than a master would wait.
            if (Lies(leitung, ausnahme.size(), 3000) == ausnahme) {
                ms.push_back(std::chrono::duration<double, std::milli>(Uhr::now() - g.ende).count());
                ganzBeantwortet += intakt;
            } else {
                ++fehlend;
                groessteLueckeUnbeantwortet = std::max(groessteLueckeUnbeantwortet, g.laengsteLueckeMs);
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
    if (ctx) {
        modbus_close(ctx);
        modbus_free(ctx);
    }

    if (imTakt)
        std::printf("Modbus FC 16 write of 123 registers (255 bytes) at 9600 baud pace, answered with exception 2, "
                    "%d polls, %d to %d ms of quiet after each reply, %d load threads, unit %s real-time rights\n",
                    polls, pauseMs, pauseMs + 10, lastThreads, ohneEchtzeit ? "without" : "with its");
    else
        std::printf("Modbus FC 3 read of 2 registers, %d polls, %d to %d ms of quiet after each reply, %d load "
                    "threads, unit %s real-time rights\n",
                    polls, pauseMs, pauseMs + 10, lastThreads, ohneEchtzeit ? "without" : "with its");
    std::printf("  the machine's load average (all its processes) at the end: %s\n", lastDanach.constData());
    std::printf("  turnaround p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", Perzentil(ms, 0.5), Perzentil(ms, 0.99),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    std::printf("  answered: %d of %d frames\n", polls - fehlend, polls);
    if (imTakt) {
        std::printf("  frames whose own line gaps stayed under 3.5 character times (%.2f ms): %d, of them answered: "
                    "%d\n",
                    STILLE_MS, ganz, ganzBeantwortet);
        std::printf("  largest gap of the bench's own line: %.2f ms, of a frame without reply: %.2f ms; a reply is "
                    "awaited 3 s\n",
                    groessteLuecke, groessteLueckeUnbeantwortet);
        return ganzBeantwortet == ganz ? 0 : 2;
    }
    return fehlend == 0 ? 0 : 2;
}
