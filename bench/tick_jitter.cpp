// Period of the unit's 10 ms tick in its real thread: the start-up thread
// (InitThread) runs the whole start-up sequence on a fresh host root and
// then ticks from its own timer, as in the unit; the idle thread and the
// storage thread run beside it as the main window starts them. Only the
// IO-bus sender is replaced: each request goes to the in-process simulator,
// whose reply is fed back through the receiver at once. Every tick sends
// exactly one request on "ttymxc1", so the sending times of those requests
// are the tick's times.
//
// Beside the unit a bare timerfd loop with the same scheduling as the tick
// thread wakes every 10 ms and does nothing else: the machine's own wake-up
// latency, the floor to compare the tick against. With LOAD busy threads
// the bench loads the processors while it measures.
//
// Prints the cores it may run on (its affinity) and the machine's load
// average (every process's, not its own) before and after; the tick thread's
// scheduling, mean period, p50, p99, max and lost slots of the tick and of
// the floor, the floor's wake-up latency, and the counters the tick keeps
// of itself (its diagnosis values). Not a test: run it by hand (Release
// build).
//
//   tick_jitter [seconds] [load threads]     (default 30 s, 0)

#include "Application/Regler/Drproto.h"
#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/InitThread.h"
#include "Application/Tools/WorkerThreads.h"
#include "Last.h"
#include "SimSender.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t PERIODE_NS = 10000000;

// Written by the tick thread only while `messen` is set; read after.
std::atomic<bool> messen{false};
std::vector<int64_t> tickNs;
std::atomic<int> tickPolitik{-1};
std::atomic<int> tickPrioritaet{0};

void TickSenden(TimingWindow *fenster, const T_UNSIGNED8 *daten, T_UNSIGNED32 anzahl, bool uart6)
{
    if (!uart6) {
        if (tickPolitik.load(std::memory_order_relaxed) < 0) {
            // From the kernel: pthread_getschedparam may answer what the
            // thread was started with.
            sched_param p{};
            sched_getparam(0, &p);
            tickPrioritaet = p.sched_priority;
            tickPolitik = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
        }
        if (messen.load(std::memory_order_acquire) && tickNs.size() < tickNs.capacity())
            tickNs.push_back(MonotonNs());
    }
    BenchSimSenden(fenster, daten, anzahl, uart6);
    if (!uart6)
        BenchSimulator().step(0.01);
}

QThread *StarteArbeiter(QObject *worker, QThread::Priority prioritaet)
{
    auto *thread = new QThread();
    worker->moveToThread(thread);
    QObject::connect(thread, SIGNAL(started()), worker, SLOT(process()));
    thread->start();
    thread->setPriority(prioritaet);
    return thread;
}

// Runs the GUI thread's events for MS milliseconds.
void Laufen(int ms)
{
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < ende) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double sekunden = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 30.0;
    const int lastThreads = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    qputenv("QT_LOGGING_RULES", "*.debug=false");

    tickNs.reserve(size_t(sekunden * 100 * 1.2) + 100);
    vFkt_MBIO_SetzeSender(&TickSenden);

    // As the main window starts them: the start-up thread at once, the
    // idle and storage threads 150 ms later.
    auto *init = new InitThread();
    init->start(QThread::HighestPriority);
    Laufen(150);
    QThread *idle = StarteArbeiter(new MainIdleThread(), QThread::HighPriority);
    QThread *speicher = StarteArbeiter(new eeprom_thread(), QThread::LowPriority);

    // The start completes about 2 s after the start-up thread entered its loop.
    for (int i = 0; i < 3000 && ReglerInitState != 0; ++i)
        Laufen(10);
    if (ReglerInitState != 0) {
        std::fprintf(stderr, "the start did not complete\n");
        return 1;
    }
    Laufen(1000);

    const QByteArray lastVorher = LastMittel();
    BusyLast last(lastThreads);
    Laufen(500);
    const int politik = tickPolitik.load();
    LeerTakt boden(PERIODE_NS, politik, tickPrioritaet.load(), size_t(sekunden * 100 * 1.2) + 100);
    const TaktZaehler vorher = TaktZaehlerLesen(stTaktDiagnose10ms);
    messen.store(true, std::memory_order_release);
    Laufen(int(sekunden * 1000));
    messen.store(false, std::memory_order_release);
    const TaktZaehler nachher = TaktZaehlerLesen(stTaktDiagnose10ms);
    boden.stoppen();
    const QByteArray lastNachher = LastMittel();

    std::printf("10 ms tick over %.0f s with %d busy threads on %s; the machine's load average (all its "
                "processes) before %s, after %s\n",
                sekunden, lastThreads, KerneText().constData(), lastVorher.constData(), lastNachher.constData());
    std::printf("tick thread: %s %d; floor loop: %s\n", PolitikText(politik), tickPrioritaet.load(),
                politik == SCHED_OTHER ? "SCHED_OTHER" : boden.politikGesetzt() ? "same" : "SCHED_OTHER (not permitted)");
    QThread::msleep(20); // the tick thread's last push is long done
    PeriodenZeile("unit tick      ", tickNs, PERIODE_NS);
    PeriodenZeile("floor (timerfd)", boden.wachNs(), PERIODE_NS);
    const std::vector<double> spaet = boden.verspaetungUs();
    std::printf("floor wake-up latency: p50 %.0f us, p99 %.0f us, max %.0f us\n", Perzentil(spaet, 0.5),
                Perzentil(spaet, 0.99), spaet.empty() ? 0.0 : *std::max_element(spaet.begin(), spaet.end()));
    TaktZaehlerZeile("tick's own counters", vorher, nachher);

    vFkt_MBIO_SetzeSender(nullptr);
    for (QThread *t : {idle, speicher, static_cast<QThread *>(init)}) {
        t->quit();
        t->wait(5000);
    }
    std::fflush(stdout);
    // The unit's threads and globals are not built to be torn down.
    std::_Exit(0);
}
