// The CANopen thread.
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"

#include "Application/Regler/CANopen/CO_Linux_tasks.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Callbacks.h"
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/Log.h"

#include "platform/Can.h"
#include "platform/CommandRunner.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char *const CAN_DEVICE = "can0";
// Bounds how late the inner loop notices an end request: epoll_wait returns after at most 100 ms
// and endRequested is asked again.
constexpr int EPOLL_FRIST_MS = 100;
const char *const PROGRAMM = "canopend";

// Reports only: a record whose marker words differ leads to a message on stderr, and the start
// goes on with it.
void pruefeMarker(const char *name, uint32_t erstes, uint32_t letztes)
{
    if (erstes != CO_OD_FIRST_LAST_WORD || letztes != CO_OD_FIRST_LAST_WORD)
        std::fprintf(stderr, "Program init - %s - Error in %s.\n", PROGRAMM, name);
}

// Guards aktuell(). The mutex is not recursive, so none of the functions that take it may be
// called while it is held.
QMutex lebenszyklus;
// The newest thread object; never destroyed with the process, so that a
// thread still running at exit is not torn down under itself.
std::shared_ptr<socket_main_thread> &aktuell()
{
    static auto *p = new std::shared_ptr<socket_main_thread>;
    return *p;
}

} // namespace

// The new thread holds its predecessor until socket_main has waited for it, which keeps the old
// object alive after aktuell() names the new one.
socket_main_thread::socket_main_thread(std::shared_ptr<socket_main_thread> vorgaenger)
    : vorgaenger_(std::move(vorgaenger))
{
    setObjectName(QString::fromLatin1(PROGRAMM));
}

socket_main_thread::~socket_main_thread() = default;

void socket_main_thread::CO_StartCanService(const char *device)
{
    CanDienstStarten(device);
}

void socket_main_thread::CO_StopCanService(const char *device)
{
    CanDienstStoppen(device);
}

void socket_main_thread::CO_set_bitrate(const char *device)
{
    CanBitrateSetzen(device);
}

// Two flags, because CO_endProgram is shared by all thread objects and set back to 0 by each
// start. ende_ belongs to this object and stays set, so a request that falls between the ende_
// check and that reset in socket_main is still seen by endRequested.
void socket_main_thread::requestEnd()
{
    ende_ = true;
    CO_endProgram = 1;
}

bool socket_main_thread::endRequested() const
{
    return ende_ || CO_endProgram != 0;
}

// fertig_ is set last, with release order: whoever reads true in warteBisFertig also sees the
// finished clean-up of socket_main.
void socket_main_thread::run()
{
    socket_main();
    fertig_.store(true, std::memory_order_release);
}

// QThread::wait also returns true for a thread that was never started; fertig_ tells that case
// from a completed run. False after the time limit too.
bool socket_main_thread::warteBisFertig(unsigned long ms)
{
    return wait(ms) && fertig_.load(std::memory_order_acquire);
}

void socket_main_thread::socket_main()
{
    // Predecessor and successor work on the same CO, CO_OD records and flags, so the wait comes
    // before the first access to them. Letting go of the pointer keeps repeated restarts from
    // building a chain of old thread objects.
    if (vorgaenger_) {
        vorgaenger_->warteBisFertig();
        vorgaenger_.reset();
    }
    // Asked only after the wait: a thread replaced before it got going still ends later than its
    // predecessor, so its own successor has waited for both.
    if (ende_)
        return;
    // The predecessor leaves this at 1; without the reset the loop below would not be entered.
    CO_endProgram = 0;

    E66Init();
    can_bereit_flag = 0;
    CAN_BUS_OFF_flag = false;

    CO_set_bitrate(CAN_DEVICE);

    const int nodeId = int(para(SIO_ADRESSE));
    if (nodeId < 1 || nodeId > 127)
        std::fprintf(stderr, "Wrong node ID (%d)\n", nodeId);

    const unsigned ifIndex = platform::canInterfaceIndex(CAN_DEVICE);
    if (ifIndex == 0)
        CO_errExit(QStringLiteral("Can't find CAN device \"%1\"").arg(QString::fromLatin1(CAN_DEVICE)).toUtf8().constData());

    qDebug().noquote() << QStringLiteral("%1 - starting CANopen device with Node ID %2(0x%3)")
                              .arg(QString::fromLatin1(PROGRAMM))
                              .arg(nodeId)
                              .arg(nodeId & 0xFF, 2, 16, QLatin1Char('0'));

    pruefeMarker("CO_OD_RAM", CO_OD_RAM.FirstWord, CO_OD_RAM.LastWord);
    pruefeMarker("CO_OD_EEPROM", CO_OD_EEPROM.FirstWord, CO_OD_EEPROM.LastWord);
    pruefeMarker("CO_OD_ROM", CO_OD_ROM.FirstWord, CO_OD_ROM.LastWord);

    // No signal handlers: the loop ends on the life cycle's request, and
    // SIGINT and SIGTERM keep ending the process.

    const uint32_t einschaltungen = __atomic_add_fetch(&CO_OD_EEPROM.powerOnCounter, 1, __ATOMIC_RELAXED);
    // Counted ahead of the loop: a restart of the thread raises the number, a communication reset
    // does not.
    qDebug().noquote() << QStringLiteral(", count=%1").arg(einschaltungen);

    int fdEpoll = -1;
    bool ersterDurchgang = true;
    bool uebergeben = false; // a bus-off handed the interface to the life cycle
    CO_NMT_reset_cmd_t reset = CO_RESET_NOT;
    // CO_RESET_NOT lets the first pass in and CO_RESET_COMM asks for another; any other command
    // leaves the loop and leads to the clean-up.
    while (!endRequested() && !uebergeben && (reset == CO_RESET_NOT || reset == CO_RESET_COMM)) {
        qDebug().noquote() << QString::fromLatin1(PROGRAMM) + QStringLiteral(" - communication reset ...");
        if (!ersterDurchgang && CO)
            CO_CANsetConfigurationMode(CO->CANmodule[0]);
        if (CO)
            CO_CANsetConfigurationMode(CO->CANmodule[0]);
        const CO_ReturnError_t r = CO_KommunikationsReset(ifIndex, nodeId);
        can_bereit_flag = 1;
        if (r != CO_ERROR_NO)
            CO_errExit(QStringLiteral("Communication reset - CANopen initialization failed, err=%1").arg(r).toUtf8().constData());

        // Done on every pass, after the communication reset and before CO_CANsetNormalMode, so
        // that the callbacks are in place when communication begins.
        E66CallbacksRegistrieren(CO->SDO[0]);

        CO_EM_initCallback(CO->em, taskMain_cbSignal);
        CO_SDO_initCallback(CO->SDO[0], taskMain_cbSignal);
        CO_SDOclient_initCallback(CO->SDOclient, taskMain_cbSignal);
        CO_time_init(CO->TIME, CO->SDO[0], CO_OD_RAM.time.text, sizeof CO_OD_RAM.time.text,
                     &CO_OD_RAM.time.epochTimeBaseMs, &CO_OD_RAM.time.epochTimeOffsetMs, 0x2130);

        // The epoll set and the two tasks are created once and survive later communication resets.
        if (ersterDurchgang) {
            ersterDurchgang = false;
            fdEpoll = epoll_create(4);
            if (fdEpoll < 0)
                CO_errExit("Program init - epoll_create failed");
            taskMain_init(fdEpoll, &CO_OD_RAM.performance[4]);
            // The interval is in nanoseconds: 1000000 is 1 ms, the same cycle stored below as 1000
            // us, so both change together. The array index is the sub-index of 0x2107 less one:
            // performance[2] is sub-index 3.
            CANrx_taskTmr_init(fdEpoll, 1000000, &CO_OD_RAM.performance[2]);
            const uint16_t zyklus = 1000;
            CO_memStore(&CO_OD_RAM.performance[1], &zyklus, 2);
            // The loop below waits on its timers only: real-time priority
            // where the process may.
            bFkt_EchtzeitEinrichten(eEchtzeitRolle::Canopen);
        }

        CO_CANsetNormalMode(CO->CANmodule[0]);
        // Must be cleared, or after a communication reset the old command would keep the inner
        // loop from running.
        reset = CO_RESET_NOT;
        qDebug().noquote() << QString::fromLatin1(PROGRAMM) + QStringLiteral(" - running ...");

        while (reset == CO_RESET_NOT && !endRequested()) {
            epoll_event ev{};
            // With a time limit, so that even at real-time priority the loop
            // never waits on a descriptor for ever.
            const int ready = epoll_wait(fdEpoll, &ev, 1, EPOLL_FRIST_MS);
            if (ready == 0) {
                // Nothing due (the 1 ms timer keeps it from happening while it runs).
            } else if (ready != 1) {
                // EINTR is only an interrupted wait and the loop goes round again. Other errors
                // carry errno in the low digits: EBADF (9) gives 0x11100009.
                if (errno != EINTR) {
                    CO_error(0x11100000u + uint32_t(errno));
                    // A broken epoll set would otherwise fill the log as fast as it fails.
                    usleep(100000);
                }
            } else {
                uint32_t ticks = 0;
                // The receive and timer task is asked first; only a descriptor it answers with
                // NONE goes to the main task, which can also set reset and so end this loop. One
                // that neither takes is reported.
                switch (CANrx_taskTmr_process(ev.data.fd, &ticks)) {
                case CO_RxTmrEvent::TICK:
                    // Adds the reported number rather than one, so a late round with 3 ticks moves
                    // the clock by 3.
                    CO_timer1ms += uint16_t(ticks);
                    break;
                case CO_RxTmrEvent::RECEIVED:
                    break;
                case CO_RxTmrEvent::NONE:
                    if (!taskMain_process(ev.data.fd, &reset, CO_timer1ms))
                        CO_error(0x11200000u);
                    break;
                }
            }
            // The service is stopped before the field buses are initialised again. reset is still
            // CO_RESET_NOT here, so uebergeben is what keeps the outer loop from starting another
            // pass on the interface.
            if (CAN_BUS_OFF_flag && !endRequested()) {
                CO_StopCanService(CAN_DEVICE);
                vInitFeldbusse();
                uebergeben = true;
                break;
            }
        }
    }

    CO_endProgram = 1;
    // Both tasks close before the epoll descriptor they were set up with, and the stack's objects
    // go last.
    CANrx_taskTmr_close();
    taskMain_close();
    if (fdEpoll >= 0)
        ::close(fdEpoll);
    CO_delete(ifIndex);
    qDebug().noquote() << QStringLiteral("%1 on %2 (nodeId=0x%3) - finished.\n")
                              .arg(QString::fromLatin1(PROGRAMM), QString::fromLatin1(CAN_DEVICE))
                              .arg(nodeId & 0xFF, 2, 16, QLatin1Char('0'));
}

// Never waits itself: the old thread is asked to end and handed to the new one, which does the
// waiting. That makes the call possible from the CANopen thread too.
void vFkt_CanopenStarten()
{
    QMutexLocker lock(&lebenszyklus);
    std::shared_ptr<socket_main_thread> &t = aktuell();
    if (t)
        t->requestEnd();
    t = std::make_shared<socket_main_thread>(t);
    t->start(QThread::InheritPriority);
}

// Waits up to 5 s in total, successors included. Called from the CANopen thread it only places the
// request, as a thread cannot wait for its own end.
void vFkt_CanopenBeenden()
{
    std::shared_ptr<socket_main_thread> t;
    {
        QMutexLocker lock(&lebenszyklus);
        t = aktuell();
        if (!t)
            return;
        t->requestEnd();
        if (QThread::currentThread() == t.get())
            return;
    }
    QElapsedTimer frist;
    frist.start();
    for (;;) {
        // Only the rest of the 5 s: after 3200 ms, 1800 remain. The clamp to 0 matters because a
        // negative rest would become a huge unsigned time.
        if (!t->warteBisFertig(static_cast<unsigned long>(qMax<qint64>(0, 5000 - frist.elapsed())))) {
            LogS(QStringLiteral("CANopen-Thread endet nicht"));
            return; // stays the newest: a later start waits for it
        }
        QMutexLocker lock(&lebenszyklus);
        std::shared_ptr<socket_main_thread> &neu = aktuell();
        // Cleared only if it is still the thread waited for. The local t keeps the object until
        // after the mutex is released.
        if (neu == t) {
            neu.reset();
            return;
        }
        // A bus-off restart started a successor meanwhile: it ends too.
        t = neu;
        t->requestEnd();
    }
}

// Compares with the newest thread only: an older one still finishing after a restart gets false.
bool bFkt_CanopenImThread()
{
    QMutexLocker lock(&lebenszyklus);
    const std::shared_ptr<socket_main_thread> &t = aktuell();
    return t && QThread::currentThread() == t.get();
}

void vFkt_CanopenAnmelden()
{
    sThreadHooks hooks;
    hooks.Starten = vFkt_CanopenStarten;
    hooks.Beenden = vFkt_CanopenBeenden;
    hooks.Laeuft = bFkt_CanopenLaeuft;
    hooks.ImThread = bFkt_CanopenImThread;
    vThreadHooksSetzen(THREAD_CANOPEN, hooks);
}

// True from the start call on, also while the new thread still waits for its predecessor.
bool bFkt_CanopenLaeuft()
{
    QMutexLocker lock(&lebenszyklus);
    const std::shared_ptr<socket_main_thread> &t = aktuell();
    return t && !t->isFinished();
}

// Works without the stack and the thread: waits for one request on 0x601, answers it once on 0x581
// and returns 0, or -1 if the port fails. The two value bytes go low byte first: errorCode 5 sends
// 05 00, errorCode 0 sends E7 03, which is 999.
int can_main(int errorCode)
{
    std::unique_ptr<platform::CanPort> port = platform::openCanPort(platform::canInterfaceIndex(CAN_DEVICE));
    if (!port) {
        std::perror("can raw socket");
        return -1;
    }
    // The mask covers all 11 identifier bits, so only 0x601 itself passes.
    port->setFilters({{0x601, 0x7FF}});
    platform::CanFrame anfrage;
    for (;;) {
        const int r = port->receive(anfrage);
        if (r < 0) {
            std::perror("can raw socket read");
            return -1;
        }
        if (r == 1)
            break;
        // Nothing pending: sleeps without a time limit until the descriptor is readable, then
        // receives again.
        pollfd p{port->descriptor(), POLLIN, 0};
        poll(&p, 1, -1);
    }
    platform::CanFrame antwort;
    antwort.id = 0x581;
    antwort.dlc = 6;
    const uint8_t wert[2] = {errorCode ? uint8_t(errorCode) : uint8_t(0xE7), errorCode ? uint8_t(0) : uint8_t(0x03)};
    const uint8_t daten[6] = {0x4B, 0x00, 0x74, 0x01, wert[0], wert[1]};
    std::memcpy(antwort.data, daten, 6);
    return port->send(antwort) == 1 ? 0 : -1;
}
