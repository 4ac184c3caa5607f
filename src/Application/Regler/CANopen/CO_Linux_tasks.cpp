// CANopen stack: the tasks of the CANopen thread on one epoll set.
#include "Application/Regler/CANopen/CO_Linux_tasks.h"

#include "Application/Regler/CANopenNodeBindings/CANopen.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>
#include <mutex>

namespace {

int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool addFd(int fdEpoll, int fd)
{
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    return epoll_ctl(fdEpoll, EPOLL_CTL_ADD, fd, &ev) == 0;
}

struct MainTask {
    int timer = -1;
    int event = -1;
    uint16_t lastTime = 0;
    uint16_t *maxTime = nullptr;
    std::mutex eventMutex; // the wake-up may come from another thread while the task closes
} mainTask;

void armMain(uint16_t ms)
{
    itimerspec t{};
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_nsec = long(ms % 1000) * 1000000L;
    timerfd_settime(mainTask.timer, 0, &t, nullptr);
}

struct RxTmrTask {
    int timer = -1;
    int can = -1;
    long intervalNs = 1000000;
    int64_t lastTickNs = 0;
    uint16_t *maxTime = nullptr;
} rxTmr;

} // namespace

bool taskMain_init(int fdEpoll, uint16_t *maxTime)
{
    mainTask.timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    {
        std::lock_guard<std::mutex> lock(mainTask.eventMutex);
        mainTask.event = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    mainTask.maxTime = maxTime;
    mainTask.lastTime = CO_timer1ms;
    if (mainTask.timer < 0 || mainTask.event < 0)
        return false;
    armMain(1);
    return addFd(fdEpoll, mainTask.timer) && addFd(fdEpoll, mainTask.event);
}

void taskMain_close(void)
{
    if (mainTask.timer >= 0)
        ::close(mainTask.timer);
    mainTask.timer = -1;
    std::lock_guard<std::mutex> lock(mainTask.eventMutex);
    if (mainTask.event >= 0)
        ::close(mainTask.event);
    mainTask.event = -1;
}

void taskMain_cbSignal(void)
{
    std::lock_guard<std::mutex> lock(mainTask.eventMutex);
    if (mainTask.event >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(mainTask.event, &one, sizeof one);
    }
}

bool taskMain_process(int fd, CO_NMT_reset_cmd_t *reset, uint16_t timer1ms)
{
    if (fd < 0 || (fd != mainTask.timer && fd != mainTask.event))
        return false;
    uint64_t v = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd, &v, sizeof v);
    const uint16_t diff = uint16_t(timer1ms - mainTask.lastTime);
    mainTask.lastTime = timer1ms;
    if (mainTask.maxTime && diff > *mainTask.maxTime)
        CO_memStore(mainTask.maxTime, &diff, 2);
    uint16_t next = 50;
    const CO_NMT_reset_cmd_t r = CO_process(CO, diff, &next);
    if (reset)
        *reset = r;
    armMain(uint16_t(next + 1));
    return true;
}

bool CANrx_taskTmr_init(int fdEpoll, long intervalns, uint16_t *maxTime)
{
    rxTmr.intervalNs = intervalns > 0 ? intervalns : 1000000;
    rxTmr.maxTime = maxTime;
    rxTmr.timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    rxTmr.can = CO ? CO_CANdescriptor(CO->CANmodule[0]) : -1;
    if (rxTmr.timer < 0)
        return false;
    // Absolute ticks from the next whole interval on.
    const int64_t now = nowNs();
    const int64_t first = now + rxTmr.intervalNs;
    itimerspec t{};
    t.it_value.tv_sec = time_t(first / 1000000000);
    t.it_value.tv_nsec = long(first % 1000000000);
    t.it_interval.tv_sec = time_t(rxTmr.intervalNs / 1000000000);
    t.it_interval.tv_nsec = rxTmr.intervalNs % 1000000000;
    if (timerfd_settime(rxTmr.timer, TFD_TIMER_ABSTIME, &t, nullptr) != 0)
        return false;
    rxTmr.lastTickNs = now;
    bool ok = addFd(fdEpoll, rxTmr.timer);
    if (rxTmr.can >= 0)
        ok = addFd(fdEpoll, rxTmr.can) && ok;
    return ok;
}

void CANrx_taskTmr_close(void)
{
    if (rxTmr.timer >= 0)
        ::close(rxTmr.timer);
    rxTmr.timer = -1;
    rxTmr.can = -1; // the port belongs to the CAN module
}

CO_RxTmrEvent CANrx_taskTmr_process(int fd, uint32_t *ticks)
{
    if (fd < 0)
        return CO_RxTmrEvent::NONE;
    if (fd == rxTmr.can) {
        if (CO)
            CO_CANrxFromPort(CO->CANmodule[0], 256);
        return CO_RxTmrEvent::RECEIVED;
    }
    if (fd != rxTmr.timer)
        return CO_RxTmrEvent::NONE;
    uint64_t expirations = 0;
    if (::read(fd, &expirations, sizeof expirations) != ssize_t(sizeof expirations) || expirations == 0)
        expirations = 1;
    const int64_t now = nowNs();
    const int64_t intervalUs = (now - rxTmr.lastTickNs) / 1000;
    rxTmr.lastTickNs = now;
    if (rxTmr.maxTime) {
        const uint16_t us = intervalUs > 65535 ? 65535 : uint16_t(intervalUs);
        uint16_t old = 0;
        CO_memLoad(&old, rxTmr.maxTime, 2);
        if (us > old)
            CO_memStore(rxTmr.maxTime, &us, 2);
    }
    if (ticks)
        *ticks = uint32_t(expirations);
    if (CO && CO->CANmodule[0]->CANnormal) {
        // Frames a bounded read left behind are taken here at the latest.
        CO_CANrxFromPort(CO->CANmodule[0], 256);
        const uint32_t us = uint32_t(expirations * uint64_t(rxTmr.intervalNs) / 1000);
        const bool_t syncWas = CO_process_SYNC_RPDO(CO, us);
        CO_process_TPDO(CO, syncWas, us);
        CO_CANmodule_process(CO->CANmodule[0]);
    }
    return CO_RxTmrEvent::TICK;
}
