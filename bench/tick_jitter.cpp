// Period jitter of the 10 ms tick in the running unit's thread set-up: the
// start-up thread at the highest priority with its precise 10 ms timer
// running the tick (On_10ms_Timer: timing under msMutex, one IO-bus request
// answered by the in-process simulator), the idle thread at high priority
// with its 10 ms timer running main_idle, and the GUI thread's event loop.
// Prints p50, p99 and max of the tick period and the mean CPU time of a
// tick and of an idle pass. Not a test: run it by hand on a quiet machine.
//
//   tick_jitter [seconds]     (default 60)

#include "Application/Regler/Drproto.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Tools/InitThread.h"
#include "Perzentil.h"
#include "SimSender.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

double ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Owned by one thread each while the run lasts; read after both stopped.
struct Messung {
    std::vector<double> periodenMs;
    Uhr::time_point letzte{};
    double cpuNs = 0;
    long anzahl = 0;
};

QThread *StarteThread(QThread::Priority prio, Messung &m, bool tick)
{
    auto *thread = new QThread();
    auto *timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(10);
    timer->moveToThread(thread);
    QObject::connect(timer, &QTimer::timeout, timer, [&m, tick] {
        const Uhr::time_point jetzt = Uhr::now();
        if (tick && m.letzte != Uhr::time_point{})
            m.periodenMs.push_back(std::chrono::duration<double, std::milli>(jetzt - m.letzte).count());
        m.letzte = jetzt;
        const double c0 = ThreadCpuNs();
        if (tick) {
            On_10ms_Timer();
            BenchSimulator().step(0.01);
        } else {
            main_idle(nullptr);
        }
        m.cpuNs += ThreadCpuNs() - c0;
        ++m.anzahl;
    });
    QObject::connect(thread, &QThread::started, timer, qOverload<>(&QTimer::start));
    QObject::connect(thread, &QThread::finished, timer, &QObject::deleteLater);
    thread->start(prio);
    return thread;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double sekunden = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    qputenv("QT_LOGGING_RULES", "*.debug=false");

    vFkt_MBIO_SetzeSender(&BenchSimSenden);
    HardwareInit();
    MesswerteInit();
    ses_ein_flag = true;

    Messung tick, idle;
    tick.periodenMs.reserve(size_t(sekunden * 110));
    QThread *tickThread = StarteThread(QThread::HighestPriority, tick, true);
    QThread *idleThread = StarteThread(QThread::HighPriority, idle, false);
    QTimer::singleShot(int(sekunden * 1000), &app, &QCoreApplication::quit);
    app.exec();
    for (QThread *t : {tickThread, idleThread}) {
        t->quit();
        t->wait();
        delete t;
    }

    std::printf("tick period over %.0f s (%zu periods): p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", sekunden,
                tick.periodenMs.size(), Perzentil(tick.periodenMs, 0.5), Perzentil(tick.periodenMs, 0.99),
                tick.periodenMs.empty() ? 0.0 : *std::max_element(tick.periodenMs.begin(), tick.periodenMs.end()));
    std::printf("CPU per tick %.1f us, per idle pass %.1f us\n", tick.anzahl ? tick.cpuNs / tick.anzahl / 1e3 : 0.0,
                idle.anzahl ? idle.cpuNs / idle.anzahl / 1e3 : 0.0);
    return 0;
}
