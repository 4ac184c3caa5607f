// Period jitter and CPU time of the CANopen thread's 1 ms task under SDO
// traffic: the real thread (epoll loop, absolute 1 ms timer, main task) on
// the in-process loopback bus. The node is made SYNC producer with a 1 ms
// cycle, so every tick sends one SYNC; the sending times of the SYNC
// frames give the tick period. Meanwhile a client thread keeps the SDO
// server busy (segmented upload of 0x1008, expedited upload of 0x1017, in
// turn, back to back). Beside it a bare timerfd loop with the CANopen
// thread's scheduling wakes every 1 ms: the machine's own wake-up latency,
// the floor to compare against. With LOAD busy threads the bench loads the
// processors while it measures.
//
// Prints the cores it may run on (its affinity) and the machine's load
// average (every process's) before and after; the CANopen thread's
// scheduling, the SYNC frames sent against the 1 ms ticks that passed
// (mean period, p50, p99, max, lost slots) and the same for the floor, the
// counters the loop keeps of itself (its diagnosis values), the CPU time
// of the CANopen thread per tick, the SDO transfers done, and the longest
// intervals the thread itself recorded (0x2107). Not a test: run
// it by hand (Release build).
//
//   canopen_jitter [seconds] [load threads] [--ohne-sdo]
//                  (default 30 s, no load, with SDO traffic)

#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/Echtzeit.h"
#include "Last.h"
#include "platform/Can.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using platform::CanFrame;

CanFrame rahmen(uint32_t id, std::vector<uint8_t> d)
{
    CanFrame f;
    f.id = id;
    f.dlc = uint8_t(d.size());
    std::copy(d.begin(), d.end(), f.data);
    return f;
}

// The thread id of the thread named "canopend"; 0 when there is none.
pid_t canopendTid()
{
    for (const QString &t : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + t + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "canopend")
            return pid_t(t.toInt());
    }
    return 0;
}

// CPU time of the thread named "canopend" in ns (scheduler statistics).
long long canopendCpuNs()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(canopendTid()));
    if (stat.open(QIODevice::ReadOnly))
        return stat.readAll().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    double sekunden = 30.0;
    int lastThreads = 0;
    bool mitSdo = true;
    for (int i = 1, n = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--ohne-sdo")
            mitSdo = false;
        else if (n++ == 0)
            sekunden = std::max(1.0, std::atof(argv[i]));
        else
            lastThreads = std::max(0, std::atoi(argv[i]));
    }
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    put_parameter(SIO_PROTOKOLL, 0, 10, NUR_RAM, FALSE);
    put_parameter(SIO_ADRESSE, 0, 1, NUR_RAM, FALSE);
    put_parameter(CAN_BAUDRATE, 0, 5, NUR_RAM, FALSE);

    auto bus = std::make_shared<platform::CanLoopbackBus>();
    platform::setCanPortFactory([bus](unsigned) { return bus->open(); });
    vFkt_CanopenStarten();
    auto istId = [](uint32_t id) { return [id](const CanFrame &f) { return f.id == id; }; };
    if (!bus->waitSent([](const CanFrame &f) { return f.id == 0x701 && f.data[0] == 0; }, 10000)) {
        std::fprintf(stderr, "no boot-up\n");
        return 1;
    }
    // SYNC producer every 1 ms, then operational.
    bus->inject(rahmen(0x601, {0x23, 0x06, 0x10, 0, 0xE8, 0x03, 0, 0}));
    bus->waitSent(istId(0x581), 1000);
    bus->inject(rahmen(0x601, {0x23, 0x05, 0x10, 0, 0x80, 0, 0, 0x40}));
    bus->waitSent(istId(0x581), 1000);
    bus->inject(rahmen(0x000, {1, 1}));
    bus->takeSent();

    const QByteArray lastVorher = LastMittel();
    BusyLast last(lastThreads);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    bus->takeSent();
    int politik = SCHED_OTHER;
    sched_param prio{};
    if (const pid_t tid = canopendTid()) {
        politik = sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK;
        sched_getparam(tid, &prio);
    }
    LeerTakt boden(1000000, politik, prio.sched_priority, size_t(sekunden * 1000 * 1.2) + 100);

    const TaktZaehler vorher = TaktZaehlerLesen(stTaktDiagnoseCanopen);
    std::vector<int64_t> syncNs;
    syncNs.reserve(size_t(sekunden * 1100));
    long sdoTransfers = 0;
    const long long cpu0 = canopendCpuNs();
    long ticks = 0;
    uint16_t ticksVorher = CO_timer1ms;

    // The client: one request at a time, the next as soon as the answer is in.
    const auto ende = std::chrono::steady_clock::now() + std::chrono::duration<double>(sekunden);
    int schritt = 0; // 0-3 upload of 0x1008 (initiate, 3 segments), 4 upload of 0x1017
    bool wartet = false;
    while (std::chrono::steady_clock::now() < ende) {
        if (!wartet && mitSdo) {
            if (schritt == 0)
                bus->inject(rahmen(0x601, {0x40, 0x08, 0x10, 0, 0, 0, 0, 0}));
            else if (schritt < 4)
                bus->inject(rahmen(0x601, {uint8_t(0x60 | ((schritt - 1) & 1) << 4), 0, 0, 0, 0, 0, 0, 0}));
            else
                bus->inject(rahmen(0x601, {0x40, 0x17, 0x10, 0, 0, 0, 0, 0}));
            wartet = true;
        }
        for (const auto &s : bus->takeSent()) {
            if (s.frame.id == 0x080) {
                syncNs.push_back(s.timeNs);
            } else if (s.frame.id == 0x581) {
                wartet = false;
                if (schritt == 3 || schritt == 4)
                    ++sdoTransfers;
                schritt = (schritt + 1) % 5;
            }
        }
        const uint16_t t = CO_timer1ms;
        ticks += uint16_t(t - ticksVorher);
        ticksVorher = t;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const long long cpu1 = canopendCpuNs();
    const TaktZaehler nachher = TaktZaehlerLesen(stTaktDiagnoseCanopen);
    boden.stoppen();
    const QByteArray lastNachher = LastMittel();
    uint16_t maxTickUs = 0;
    uint16_t maxMainMs = 0;
    CO_memLoad(&maxTickUs, &CO_OD_RAM.performance[2], 2);
    CO_memLoad(&maxMainMs, &CO_OD_RAM.performance[4], 2);
    vFkt_CanopenBeenden();
    platform::setCanPortFactory(nullptr);

    std::printf("1 ms task over %.0f s with %d busy threads on %s%s; the machine's load average (all its "
                "processes) before %s, after %s\n",
                sekunden, lastThreads, KerneText().constData(), mitSdo ? ", SDO traffic" : "", lastVorher.constData(),
                lastNachher.constData());
    std::printf("CANopen thread: %s %d; floor loop: %s\n", PolitikText(politik), prio.sched_priority,
                politik == SCHED_OTHER ? "SCHED_OTHER"
                : boden.politikGesetzt() ? "same"
                                         : "SCHED_OTHER (not permitted)");
    PeriodenZeile("SYNC sent      ", syncNs, 1000000);
    PeriodenZeile("floor (timerfd)", boden.wachNs(), 1000000);
    const std::vector<double> spaet = boden.verspaetungUs();
    std::printf("floor wake-up latency: p50 %.0f us, p99 %.0f us, max %.0f us\n", Perzentil(spaet, 0.5),
                Perzentil(spaet, 0.99), spaet.empty() ? 0.0 : *std::max_element(spaet.begin(), spaet.end()));
    TaktZaehlerZeile("1 ms loop's own counters", vorher, nachher);
    std::printf("SYNC frames %zu for %ld ticks of the 1 ms loop (%.4f per tick)\n", syncNs.size(), ticks,
                ticks ? double(syncNs.size()) / double(ticks) : 0.0);
    std::printf("CPU of the CANopen thread per tick %.1f us (%ld ticks), SDO transfers %ld (%.0f/s)\n",
                ticks ? double(cpu1 - cpu0) / double(ticks) / 1e3 : 0.0, ticks, sdoTransfers,
                double(sdoTransfers) / sekunden);
    std::printf("longest tick interval recorded (0x2107/3) %u us, longest main-task interval (0x2107/5) %u ms\n",
                unsigned(maxTickUs), unsigned(maxMainMs));
    return 0;
}
