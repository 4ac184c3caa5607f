// CANopen stack: the tasks of the CANopen thread on one epoll set.
#include "Application/Regler/CANopen/CO_Linux_tasks.h"

#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Tools/Echtzeit.h"
#include "platform/PiMutex.h"
#include "platform/RealTime.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace {

// Drives the CANopen stack from descriptors in one epoll set. The loop offers each ready
// descriptor to taskMain_process and CANrx_taskTmr_process, and each handles only its own. The
// main task runs CO_process and re-arms its one-shot timer after every pass; the other task reads
// frames and works off the timer slots that passed. Descriptors are watched level-triggered, so
// one that is not read stays ready.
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
    platform::PiMutex eventMutex; // the wake-up may come from another thread while the task closes
} mainTask;

// One shot, as the interval stays zero. A value of 0 would disarm the timer and leave only the
// event to wake the task, so callers pass at least 1. 1500 ms becomes 1 s and 500000000 ns.
void armMain(uint16_t ms)
{
    itimerspec t{};
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_nsec = long(ms % 1000) * 1000000L;
    timerfd_settime(mainTask.timer, 0, &t, nullptr);
}

struct RxTmrTask {
    std::unique_ptr<platform::PeriodicTimer> timer;
    int can = -1;
    int64_t lastTickNs = 0;
    uint16_t *maxTime = nullptr;
} rxTmr;

} // namespace

bool taskMain_init(int fdEpoll, uint16_t *maxTime)
{
    mainTask.timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    {
        std::lock_guard<platform::PiMutex> lock(mainTask.eventMutex);
        mainTask.event = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    mainTask.maxTime = maxTime;
    mainTask.lastTime = CO_timer1ms;
    // A descriptor that did open is kept here; taskMain_close closes it.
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
    // Closing under the mutex keeps taskMain_cbSignal from writing to a descriptor number that is
    // already closed or used again.
    std::lock_guard<platform::PiMutex> lock(mainTask.eventMutex);
    if (mainTask.event >= 0)
        ::close(mainTask.event);
    mainTask.event = -1;
}

void taskMain_cbSignal(void)
{
    std::lock_guard<platform::PiMutex> lock(mainTask.eventMutex);
    if (mainTask.event >= 0) {
        // The counter adds up, so several signals before the next pass are taken by one read and
        // cause one pass.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(mainTask.event, &one, sizeof one);
    }
}

bool taskMain_process(int fd, CO_NMT_reset_cmd_t *reset, uint16_t timer1ms)
{
    if (fd < 0 || (fd != mainTask.timer && fd != mainTask.event))
        return false;
    uint64_t v = 0;
    // Reading makes the descriptor not ready again; without it epoll would return at once. The
    // value does not matter.
    [[maybe_unused]] const ssize_t n = ::read(fd, &v, sizeof v);
    // The 16-bit difference survives the wrap of the counter: from 65530 to 4 is 10 ms.
    const uint16_t diff = uint16_t(timer1ms - mainTask.lastTime);
    mainTask.lastTime = timer1ms;
    if (mainTask.maxTime && diff > *mainTask.maxTime)
        CO_memStore(mainTask.maxTime, &diff, 2);
    uint16_t next = 50;
    const CO_NMT_reset_cmd_t r = CO_process(CO, diff, &next);
    if (reset)
        *reset = r;
    // The extra millisecond also keeps a requested wait of 0 from disarming the timer.
    armMain(uint16_t(next + 1));
    return true;
}

bool CANrx_taskTmr_init(int fdEpoll, long intervalns, uint16_t *maxTime)
{
    rxTmr.maxTime = maxTime;
    rxTmr.timer = std::make_unique<platform::PeriodicTimer>(intervalns > 0 ? intervalns : 1000000);
    rxTmr.can = CO ? CO_CANdescriptor(CO->CANmodule[0]) : -1;
    if (!rxTmr.timer->start()) {
        rxTmr.timer.reset();
        return false;
    }
    rxTmr.lastTickNs = platform::monotonicNs();
    bool ok = addFd(fdEpoll, rxTmr.timer->descriptor());
    // addFd comes first so that the port is added even if the timer failed; the result still
    // reports the failure.
    if (rxTmr.can >= 0)
        ok = addFd(fdEpoll, rxTmr.can) && ok;
    return ok;
}

void CANrx_taskTmr_close(void)
{
    rxTmr.timer.reset();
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
    if (!rxTmr.timer || fd != rxTmr.timer->descriptor())
        return CO_RxTmrEvent::NONE;
    const platform::PeriodicTimer::Expiry e = rxTmr.timer->take();
    // No deadline has passed, so no slot runs. lastTickNs stays as it is, so the next interval is
    // measured from the last real tick.
    if (e.deadlines == 0) {
        if (ticks)
            *ticks = 0;
        return CO_RxTmrEvent::TICK;
    }
    const int64_t now = platform::monotonicNs();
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
        *ticks = uint32_t(e.deadlines);
    // The slots that passed, in order; the time of those skipped beyond the
    // bound goes with the first one run, so the stack's timers keep time.
    const uint32_t slotsRun = u32Fkt_TaktAufwachen(stTaktDiagnoseCanopen, e.deadlines, e.lateNs);
    const auto slotUs = uint32_t(rxTmr.timer->periodNs() / 1000);
    // The conditions are checked before each slot, so the remaining ones are dropped once the
    // module leaves normal mode.
    for (uint32_t i = 0; i < slotsRun && CO && CO->CANmodule[0]->CANnormal; ++i) {
        // Frames a bounded read left behind are taken here at the latest.
        CO_CANrxFromPort(CO->CANmodule[0], 256);
        // With 5 deadlines, 3 slots run and 1000 us each, the first gets (5 - 3 + 1) * 1000 = 3000
        // us and the others 1000, 5000 in all.
        const uint32_t us = i == 0 ? uint32_t(e.deadlines - slotsRun + 1) * slotUs : slotUs;
        // Comes before the TPDOs because they need to know whether a SYNC occurred in this slot.
        const bool_t syncWas = CO_process_SYNC_RPDO(CO, us);
        CO_process_TPDO(CO, syncWas, us);
        CO_CANmodule_process(CO->CANmodule[0]);
    }
    return CO_RxTmrEvent::TICK;
}
