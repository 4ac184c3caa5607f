#pragma once
// What the timing benchmarks share: the machine's load average, busy
// threads that load the processors, and the floor to compare a periodic
// thread against, a bare timerfd loop that does nothing but wake up.

#include "Perzentil.h"

#include <QByteArray>
#include <QFile>

#include <poll.h>
#include <sched.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

// The first three fields of /proc/loadavg: the whole machine's load
// average (every process on every core), not this process's.
inline QByteArray LastMittel()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> felder = f.readLine().trimmed().split(' ');
    return felder.mid(0, 3).join(' ');
}

// The cores this process may run on (its affinity, e.g. under taskset),
// which is what its threads share; the machine's count where that cannot
// be read.
inline int NutzbareKerne()
{
    cpu_set_t satz;
    CPU_ZERO(&satz);
    if (sched_getaffinity(0, sizeof(satz), &satz) == 0 && CPU_COUNT(&satz) > 0)
        return CPU_COUNT(&satz);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Which cores this process may run on, as taskset writes them ("0,1",
// "0-7", "0-3,6"); the count's range where the affinity cannot be read.
inline QByteArray KernListe()
{
    cpu_set_t satz;
    CPU_ZERO(&satz);
    if (sched_getaffinity(0, sizeof(satz), &satz) != 0 || CPU_COUNT(&satz) == 0)
        return "0-" + QByteArray::number(NutzbareKerne() - 1);
    QByteArray liste;
    for (int k = 0; k < CPU_SETSIZE; ++k) {
        if (!CPU_ISSET(k, &satz))
            continue;
        int bis = k;
        while (bis + 1 < CPU_SETSIZE && CPU_ISSET(bis + 1, &satz))
            ++bis;
        if (!liste.isEmpty())
            liste += ',';
        liste += QByteArray::number(k);
        if (bis > k)
            liste += (bis == k + 1 ? "," : "-") + QByteArray::number(bis);
        k = bis;
    }
    return liste;
}

// "2 cores (0,1)": how many and which cores the process may run on.
inline QByteArray KerneText()
{
    const int n = NutzbareKerne();
    return QByteArray::number(n) + (n == 1 ? " core (" : " cores (") + KernListe() + ')';
}

inline int64_t MonotonNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// "SCHED_FIFO 40" or "SCHED_OTHER" for the calling thread.
inline const char *PolitikText(int politik)
{
    switch (politik) {
    case SCHED_FIFO:
        return "SCHED_FIFO";
    case SCHED_RR:
        return "SCHED_RR";
    case SCHED_OTHER:
        return "SCHED_OTHER";
    default:
        return "other";
    }
}

// N threads at ordinary priority that count as fast as they can until the
// object is destroyed.
class BusyLast {
public:
    explicit BusyLast(int n)
    {
        for (int i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                volatile unsigned long x = 0;
                while (!ende_.load(std::memory_order_relaxed))
                    x = x + 1;
            });
    }
    ~BusyLast()
    {
        ende_ = true;
        for (std::thread &t : threads_)
            t.join();
    }
    BusyLast(const BusyLast &) = delete;
    BusyLast &operator=(const BusyLast &) = delete;

private:
    std::atomic<bool> ende_{false};
    std::vector<std::thread> threads_;
};

// The floor: a thread that waits on a timerfd armed with absolute
// deadlines every PERIOD ns and records when it woke up; with the
// scheduling policy and priority given (SCHED_OTHER: as it is). It waits
// with a time limit, so even at real-time priority it never spins.
class LeerTakt {
public:
    LeerTakt(int64_t periodeNs, int politik, int prioritaet, size_t erwartet) : periodeNs_(periodeNs)
    {
        wachNs_.reserve(erwartet);
        thread_ = std::thread([this, politik, prioritaet] { laufen(politik, prioritaet); });
    }
    ~LeerTakt() { stoppen(); }
    LeerTakt(const LeerTakt &) = delete;
    LeerTakt &operator=(const LeerTakt &) = delete;

    void stoppen()
    {
        ende_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // After stoppen(): the wake-up times, the deadlines passed without a
    // wake-up of their own (timer overruns) and the latest wake-up after
    // its deadline in ns.
    const std::vector<int64_t> &wachNs() const { return wachNs_; }
    uint64_t ueberlaeufe() const { return ueberlaeufe_; }
    std::vector<double> verspaetungUs() const { return verspaetungUs_; }
    bool politikGesetzt() const { return politikGesetzt_; }

private:
    void laufen(int politik, int prioritaet)
    {
        if (politik != SCHED_OTHER) {
            sched_param p{};
            p.sched_priority = prioritaet;
            politikGesetzt_ = sched_setscheduler(0, politik, &p) == 0; // this thread
        }
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        const int64_t start = MonotonNs() + periodeNs_;
        itimerspec t{};
        t.it_value.tv_sec = time_t(start / 1000000000);
        t.it_value.tv_nsec = long(start % 1000000000);
        t.it_interval.tv_sec = time_t(periodeNs_ / 1000000000);
        t.it_interval.tv_nsec = long(periodeNs_ % 1000000000);
        timerfd_settime(fd, TFD_TIMER_ABSTIME, &t, nullptr);
        uint64_t abgelaufen = 0; // deadlines passed since the start
        while (!ende_.load(std::memory_order_relaxed)) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            uint64_t n = 0;
            if (::read(fd, &n, sizeof n) != ssize_t(sizeof n) || n == 0)
                continue;
            const int64_t jetzt = MonotonNs();
            abgelaufen += n;
            ueberlaeufe_ += n - 1;
            wachNs_.push_back(jetzt);
            verspaetungUs_.push_back(double(jetzt - (start + int64_t(abgelaufen - 1) * periodeNs_)) / 1e3);
        }
        ::close(fd);
    }

    int64_t periodeNs_;
    std::atomic<bool> ende_{false};
    bool politikGesetzt_ = false;
    std::vector<int64_t> wachNs_;
    std::vector<double> verspaetungUs_;
    uint64_t ueberlaeufe_ = 0;
    std::thread thread_;
};

// The counters a loop of the unit keeps of itself (Echtzeit.h), as the
// difference between two readings.
struct TaktZaehler {
    uint64_t schlitze = 0, verspaetet = 0, verloren = 0;
    uint32_t maxUs = 0;
};
template <typename Diagnose>
TaktZaehler TaktZaehlerLesen(const Diagnose &d)
{
    return {d.u64Schlitze.load(), d.u64Verspaetet.load(), d.u64Verloren.load(), d.u32MaxVerspaetungUs.load()};
}
inline void TaktZaehlerZeile(const char *name, const TaktZaehler &vorher, const TaktZaehler &nachher)
{
    std::printf("%s: %llu deadlines, %llu slots made up late, %llu lost; latest wake-up since start %.1f ms\n", name,
                static_cast<unsigned long long>(nachher.schlitze - vorher.schlitze),
                static_cast<unsigned long long>(nachher.verspaetet - vorher.verspaetet),
                static_cast<unsigned long long>(nachher.verloren - vorher.verloren), double(nachher.maxUs) / 1000.0);
}

// One line of figures for a periodic thread that woke at the times WACH
// (ns) with PERIODE (ns) between its deadlines: the count, the mean period
// and its deviation, p50, p99 and max of the period, and the slots lost
// against the deadlines that passed from its first to its last wake-up.
inline void PeriodenZeile(const char *name, const std::vector<int64_t> &wach, int64_t periodeNs)
{
    if (wach.size() < 2) {
        std::printf("%s: fewer than two wake-ups\n", name);
        return;
    }
    std::vector<double> ms;
    ms.reserve(wach.size());
    for (size_t i = 1; i < wach.size(); ++i)
        ms.push_back(double(wach[i] - wach[i - 1]) / 1e6);
    const double spanneNs = double(wach.back() - wach.front());
    const double mittelMs = spanneNs / double(wach.size() - 1) / 1e6;
    const double sollMs = double(periodeNs) / 1e6;
    const long erwartet = long(spanneNs / double(periodeNs) + 0.5) + 1;
    const long verloren = erwartet - long(wach.size());
    std::printf("%s: %zu of %ld slots, mean period %.4f ms (%+.3f %%), p50 %.3f ms, p99 %.3f ms, max %.3f ms, "
                "lost slots %ld (%.3f %%)\n",
                name, wach.size(), erwartet, mittelMs, 100.0 * (mittelMs - sollMs) / sollMs, Perzentil(ms, 0.5),
                Perzentil(ms, 0.99), *std::max_element(ms.begin(), ms.end()), verloren,
                100.0 * double(verloren) / double(erwartet));
}
