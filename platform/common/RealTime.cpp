/*
 * Wraps the Linux calls that time-critical threads need: priority-inheriting mutexes, FIFO
 * scheduling, locked memory and a periodic timer on a file descriptor. Refusals by the kernel are
 * reported through return values, with the reason where a caller passes a string, so a program
 * without the privileges can carry on. The timer is armed and its lateness measured on the same
 * monotonic clock, which setting the wall clock does not move.
 */
#include "platform/PiMutex.h"
#include "platform/RealTime.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZRP2_MIT_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZRP2_MIT_SANITIZER 1
#endif
#endif

namespace platform {

PiMutex::PiMutex(bool recursive)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    if (recursive)
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    // Without priority-inheriting futexes the lock is an ordinary one.
    pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
    if (pthread_mutex_init(&mutex_, &attr) != 0) {
        pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_NONE);
        pthread_mutex_init(&mutex_, &attr);
    }
    pthread_mutexattr_destroy(&attr);
}

namespace {

QString systemError(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// CAP_SYS_NICE in the calling thread's effective set.
bool hasSysNice()
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capabilities lie in 32-bit words: CAP_SYS_NICE is 23, so this tests bit 23 of word 0.
    return (data[CAP_SYS_NICE / 32].effective & (1u << (CAP_SYS_NICE % 32))) != 0;
}

} // namespace

int64_t monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// With CAP_SYS_NICE the resource limit does not apply; without it RLIMIT_RTPRIO caps the priority.
// A result of 0 means that no real-time priority can be had.
int realTimePriorityCeiling()
{
    if (hasSysNice())
        return sched_get_priority_max(SCHED_FIFO);
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0)
        return 0;
    const auto highest = rlim_t(sched_get_priority_max(SCHED_FIFO));
    return int(limit.rlim_cur == RLIM_INFINITY ? highest : std::min(limit.rlim_cur, highest));
}

bool setRealTimePriority(int priority, QString *why)
{
    sched_param p{};
    p.sched_priority = priority;
    // Pid 0: the calling thread only.
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &p) == 0)
        return true;
    if (why)
        *why = systemError(errno);
    return false;
}

ThreadScheduling threadScheduling()
{
    const int policy = sched_getscheduler(0);
    sched_param p{};
    sched_getparam(0, &p);
    // The kernel reports the reset flag inside the policy value, so it is split off before the
    // policy can be compared with SCHED_FIFO.
    return {policy < 0 ? SCHED_OTHER : policy & ~SCHED_RESET_ON_FORK, p.sched_priority,
            policy >= 0 && (policy & SCHED_RESET_ON_FORK) != 0};
}

bool lockProcessMemory(QString *why)
{
    static std::once_flag once;
    static bool locked = false;
    static QString reason;
    // Tried once per process; later callers get the stored outcome and reason.
    std::call_once(once, [] {
#ifdef ZRP2_MIT_SANITIZER
        reason = QStringLiteral("sanitizer build");
#else
#ifdef MCL_ONFAULT
        locked = mlockall(MCL_CURRENT | MCL_FUTURE | MCL_ONFAULT) == 0;
        // Only EINVAL leads to the second attempt below; after another error, errno still holds
        // the cause for reason.
        if (!locked && errno == EINVAL) // a kernel without it
#endif
            locked = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
        if (!locked)
            reason = systemError(errno);
#endif
    });
    if (!locked && why)
        *why = reason;
    return locked;
}

// At least 1 ns, because a zero interval would make the timerfd fire once and stop.
PeriodicTimer::PeriodicTimer(int64_t periodNs) : periodNs_(periodNs > 0 ? periodNs : 1) {}

PeriodicTimer::~PeriodicTimer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PeriodicTimer::start()
{
    if (fd_ < 0)
        fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return false;
    // The first expiry is an absolute time kept in firstNs_, from which take works out when each
    // later one was due. Calling start again reuses the descriptor and begins a new count.
    firstNs_ = monotonicNs() + periodNs_;
    taken_ = 0;
    itimerspec t{};
    t.it_value.tv_sec = time_t(firstNs_ / 1000000000);
    t.it_value.tv_nsec = long(firstNs_ % 1000000000);
    t.it_interval.tv_sec = time_t(periodNs_ / 1000000000);
    t.it_interval.tv_nsec = long(periodNs_ % 1000000000);
    if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &t, nullptr) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

PeriodicTimer::Expiry PeriodicTimer::take()
{
    uint64_t n = 0;
    if (fd_ < 0 || ::read(fd_, &n, sizeof n) != ssize_t(sizeof n) || n == 0)
        return {0, 0};
    // Lateness counts from the oldest expiry not yet taken. With a 1 ms period and a first take
    // 3.2 ms after start, n is 3 and the result is 2.2 ms late; the next expiry is then due at 4
    // ms.
    const int64_t first = firstNs_ + int64_t(taken_) * periodNs_;
    taken_ += n;
    return {n, monotonicNs() - first};
}

} // namespace platform
