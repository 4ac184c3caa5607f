#pragma once
// Real-time scheduling and periodic timers on absolute deadlines.
//
// A thread under SCHED_FIFO runs before every ordinary thread of the
// machine as soon as it is ready, so a busy machine does not delay its
// wake-up. It may take that policy with CAP_SYS_NICE (root) or up to the
// priority its RLIMIT_RTPRIO allows. The policy is set with
// SCHED_RESET_ON_FORK: threads and processes the thread starts begin at
// ordinary priority. Such a thread must never spin: it blocks on its timer
// or its descriptors, always with a time limit.
//
// The periodic timer is a timerfd on CLOCK_MONOTONIC armed with absolute
// deadlines (start + k x period), so its ticks never drift, however late a
// wake-up comes; a late reader learns how many deadlines have passed.
//
// Device and host alike (both Linux). Threads: the scheduling functions
// act on the calling thread; a timer belongs to the thread that reads it.

#include <QString>

#include <cstdint>

namespace platform {

// CLOCK_MONOTONIC in ns.
int64_t monotonicNs();
// CLOCK_MONOTONIC in ms: the clock of guards and time-outs measured by
// difference (never set, never jumps).
inline int64_t monotonicMs() { return monotonicNs() / 1000000; }

// The highest SCHED_FIFO priority the calling thread may take: the
// system's highest with CAP_SYS_NICE, else its soft RLIMIT_RTPRIO (0: it
// may not use real-time scheduling at all).
int realTimePriorityCeiling();

// Puts the calling thread under SCHED_FIFO at PRIORITY (1 to 99), with
// SCHED_RESET_ON_FORK. False when the system refused; *WHY then says why.
bool setRealTimePriority(int priority, QString *why);

// The calling thread's policy (SCHED_OTHER, SCHED_FIFO, ...; without the
// reset-on-fork flag), its priority (0 for ordinary threads) and whether
// its children start at ordinary priority.
struct ThreadScheduling {
    int policy;
    int priority;
    bool resetOnFork;
};
ThreadScheduling threadScheduling();

// Locks the process's pages in memory, those mapped now and those mapped
// later, each from its first use on (mlockall with MCL_ONFAULT where the
// system has it: the 8 MB stacks of the threads stay as small as they are
// used). Acts once per process; later calls return the first result. False
// with *WHY when refused (no right, RLIMIT_MEMLOCK too small) and in builds
// with sanitizers, whose shadow memory cannot be locked.
bool lockProcessMemory(QString *why);

class PeriodicTimer {
public:
    explicit PeriodicTimer(int64_t periodNs);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer &) = delete;
    PeriodicTimer &operator=(const PeriodicTimer &) = delete;

    // Arms the timer: the first deadline one period from now, then one
    // every period. False (no descriptor) when the system refused.
    bool start();
    // Readable (poll, epoll, QSocketNotifier) while a deadline has passed
    // that take() has not counted yet; -1 before start().
    int descriptor() const { return fd_; }
    int64_t periodNs() const { return periodNs_; }

    // What passed since the last take(): the number of deadlines (0 when
    // none; never blocks) and how long after the first of them the call
    // came, in ns.
    struct Expiry {
        uint64_t deadlines;
        int64_t lateNs;
    };
    Expiry take();

private:
    int64_t periodNs_;
    int fd_ = -1;
    int64_t firstNs_ = 0;  // the first deadline
    uint64_t taken_ = 0;   // deadlines counted so far
};

} // namespace platform
