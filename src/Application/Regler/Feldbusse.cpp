/*
 * Switches between the remote interfaces and condenses the state of the selected one into a status
 * value. A constant table maps each protocol value to its callbacks, while vInitFeldbusse makes
 * the change in a fixed order under lebenszyklus: Stopp when needed, then the own address, then
 * Start. Interfaces with a chip or thread of their own are reached through registered function
 * pointers, so these have to be set before the first start. fRunning and NetX_BusState are the
 * state shared with the PROFINET and EtherNet/IP threads, and CreateFeldbusStatus reads both. The
 * CAN helpers run system commands one after another and wait for each.
 */
#include "Application/Regler/Feldbusse.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Tools/Log.h"
#include "platform/CommandRunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

std::atomic<T_UNSIGNED8> fRunning{0};
std::atomic<T_UNSIGNED32> NetX_BusState{0};
// CAN_BUS_OFF_flag is defined by the CAN driver, which sets it.
std::atomic<T_UNSIGNED8> int_geraete_adr[2];

// Indexed by SIO_PROTOKOLL 0..13.
const T_INTEGER16 stFeldbParaStatus[4][14] = {
    // 0  1  2  3  4  5  6  7  8  9 10 11 12 13
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, // SIO_ADRESSE
    {0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0}, // SIO_FORMAT, SIO_BAUDRATE, FELDBUS_HARDWARE
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, // DP_BAUDRATE
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, // CAN_BAUDRATE
};

namespace {

// ---- Dispatch ----

// Idle-thread state: passes since the CANopen idle work last ran.
T_UNSIGNED8 canTakt = 0;

// Counts passes instead of measuring time. From 0, ten passes raise canTakt to 10 and the eleventh
// runs sio_idle_9; since the count then restarts at 1, not 0, every tenth pass after that runs it.
void CanIdle(TimingWindow *AktWindow)
{
    if (canTakt > 9) {
        sio_idle_9(AktWindow);
        canTakt = 1;
    } else {
        ++canTakt;
    }
}

// Takes ProfibusMutex itself, so a caller already holding it would block here for good if the
// mutex is not recursive.
void ProfibusIdle(TimingWindow *)
{
    QMutexLocker lock(&ProfibusMutex);
    dp_user_main();
}

void SpiTakt()
{
    SPI_Timing();
    SPI_Timing2();
}

void StdNachDemSenden() { ResetBuffer(&SioStd); }

const sSioProtokoll ARBURG{SioGetChar_ArburgProtokoll, vFkt_ArburgMSInterrupt, sio_feldbus1, nullptr, vFkt_ArburgReset};
const sSioProtokoll KEINE{};

// The position in the array is the protocol value, so rows must not be moved or left out. A null
// member means that the protocol has no work at that point, and callers have to test each pointer
// before the call.
const sSioProtokoll tabelle[14] = {
    KEINE,                                                                           // 0 off
    ARBURG, ARBURG, ARBURG, ARBURG, ARBURG,                                          // 1..5
    {SioGetChar_StandardProtokoll, vFkt_SioRxTimeout, sio_feldbus1, nullptr, StdNachDemSenden}, // 6
    {nullptr, nullptr, ProfibusIdle, nullptr, nullptr},                              // 7 Profibus
    KEINE,                                                                           // 8 OPC UA
    {SioGetChar_SpiProtokoll, SpiTakt, sio_feldbus1, nullptr, nullptr},              // 9 SPI
    {nullptr, nullptr, CanIdle, nullptr, nullptr},                                   // 10 CANopen
    {vFkt_MBIsrGetChar, vFkt_MB_SioMsInterrupt, sio_feldbus1, MB_SioIdle, StdNachDemSenden}, // 11 Modbus
    KEINE,                                                                           // 12 PROFINET
    KEINE,                                                                           // 13 EtherNet/IP
};

// ---- Life cycle state: under lebenszyklus, except what is atomic ----

QMutex lebenszyklus;
// The thread hooks are also read by the in-thread test, without lebenszyklus.
QMutex hookSperre;
// Makes the first vInitFeldbusse take the selected protocol as the previous one, so that process
// start does not count as a change and skips the stop with its pause.
bool erstAufruf = true;
// Protocol that the last stop made way for; a different selection is what triggers the next stop.
// Guarded by lebenszyklus.
T_INTEGER16 ProtokollAlt = 0;
sProfibusHooks profibus;
sThreadHooks threadHooks[THREAD_ANZAHL];

void Schlafen(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }
// Atomic because vFeldbusPauseSetzen exchanges it without taking lebenszyklus.
std::atomic<void (*)(int)> pauseNachStopp{Schlafen};

// Storage-thread state of CreateFeldbusStatus: updates still to report
// data exchange after the last reply.
T_UNSIGNED8 siotakt_zeit = 0;

const char *const threadNamen[THREAD_ANZAHL] = {"CANopen", "PROFINET", "EtherNet/IP"};

// Uses hookSperre alone because vInitFeldbusse asks before it locks lebenszyklus. An interface
// thread waiting for lebenszyklus could otherwise be the very thread that the holder of that lock
// is waiting to see end.
bool ImSchnittstellenThread()
{
    QMutexLocker lock(&hookSperre);
    for (const sThreadHooks &h : threadHooks)
        if (h.ImThread && h.ImThread())
            return true;
    return false;
}

// An interface without a registered hook counts as not running. The hooks are read here without
// hookSperre, which is enough because callers hold lebenszyklus and vThreadHooksSetzen needs both
// locks to write.
bool Laeuft(eSchnittstellenThread art)
{
    return threadHooks[art].Laeuft && threadHooks[art].Laeuft();
}

// Ends the thread of ART when it runs; false when it is still running.
bool ThreadEnden(eSchnittstellenThread art)
{
    if (!Laeuft(art))
        return true;
    if (threadHooks[art].Beenden)
        threadHooks[art].Beenden();
    // Beenden waits only for a bounded time, so its return proves nothing; the thread is asked
    // again before it counts as ended.
    if (!Laeuft(art))
        return true;
    LogS(QStringLiteral("%1 thread did not end").arg(QLatin1String(threadNamen[art])));
    return false;
}

// Starts the thread of ART once no interface thread of any kind runs any
// longer: at most one interface thread runs.
void ThreadStarten(eSchnittstellenThread art)
{
    // The loop includes ART itself, so a CANopen thread that still runs is ended and started
    // afresh on each call that selects it.
    for (int a = 0; a < THREAD_ANZAHL; ++a) {
        if (!ThreadEnden(static_cast<eSchnittstellenThread>(a))) {
            LogS(QStringLiteral("%1 not started: an interface thread still runs")
                     .arg(QLatin1String(threadNamen[art])));
            return;
        }
    }
    if (!threadHooks[art].Starten) {
        LogS(QStringLiteral("%1 not available").arg(QLatin1String(threadNamen[art])));
        return;
    }
    // Set before the start, so that a call right after this one does not
    // take the netX thread for one that has ended.
    if (art != THREAD_CANOPEN)
        fRunning = 1;
    threadHooks[art].Starten();
}

void ProfibusAufruf(void (*f)())
{
    if (f)
        f();
}

T_UNSIGNED8 ProfibusLesen(T_UNSIGNED16 adresse)
{
    return profibus.u8fkt_BusRdBuf ? profibus.u8fkt_BusRdBuf(adresse) : 0;
}

// Shuts down whatever may be running, without looking at which interface it was: CAN service,
// Profibus chip, then the threads. P is the protocol selected next, not the one being stopped.
void Stopp(T_INTEGER16 P)
{
    // Reads SIO_PROTOKOLL itself: when 10 is selected the CAN service is already running again
    // after this line, otherwise it stays stopped.
    CanBitrateSetzen("can0");
    // Suspends the idle evaluation before the chip goes offline; vInitFeldbusse clears the flag
    // again after the stop.
    u8FeldbusInitFlag = 1;
    {
        QMutexLocker lock(&ProfibusMutex);
        ProfibusAufruf(profibus.shutdown_vpc);
    }
    // Clearing the flag first lets the PROFINET and EtherNet/IP loops leave by themselves during
    // the pause, before ThreadEnden asks and waits.
    fRunning = 0;
    pauseNachStopp.load()(500);
    for (int a = 0; a < THREAD_ANZAHL; ++a)
        ThreadEnden(static_cast<eSchnittstellenThread>(a));
    // A bus-off belongs to the CANopen that ran; with another interface
    // selected it must not force a stop on every later call.
    if (P != 10)
        CAN_BUS_OFF_flag = false;
    ProtokollAlt = P;
}

void EigeneAdresse(T_INTEGER16 P)
{
    // Only the low byte of the address counts, and the subtractions below wrap modulo 256: address
    // 1 gives 0x01 - 0x50 = 0xB1.
    const T_UNSIGNED8 a = static_cast<T_UNSIGNED8>(para(SIO_ADRESSE) & 0xFF);
    if (P >= 1 && P <= 5) {
        int_geraete_adr[0] = static_cast<T_UNSIGNED8>(a - 0x50);
        // -1 marks "no new second byte". A smaller distance gives a wider window: with address 1
        // and distance 0x47 the second byte is 0xBA, nine above the first; with 0x4F it is 0xB2,
        // one above.
        T_INTEGER16 abstand = -1;
        if (para(INTERFACE_WV_ON) == 0) {
            abstand = 0x4F;
        } else {
            switch (para(GER_KONF_QVM_WQX)) {
            case 0: abstand = 0x4F; break;
            case 1: abstand = 0x47; break;
            case 2: abstand = 0x3F; break;
            case 3: abstand = 0x48; break;
            case 4: abstand = 0x40; break;
            default: break; // the second byte stays as it was
            }
        }
        if (abstand >= 0)
            int_geraete_adr[1] = static_cast<T_UNSIGNED8>(a - abstand);
    } else if (P == 6) {
        // Address 26 is 0x1A and is stored as the characters '1' and 'A'.
        static const char hex[] = "0123456789ABCDEF";
        int_geraete_adr[0] = static_cast<T_UNSIGNED8>(hex[a >> 4]);
        int_geraete_adr[1] = static_cast<T_UNSIGNED8>(hex[a & 0x0F]);
    }
}

// Tries the chip start at most twice and judges each try by ucDpFatalErrorFile alone.
// u8FeldbusInitFlag stays 1 for the whole start and is released only after success.
void ProfibusStarten()
{
    ucDpFatalErrorFile = 0;
    ucDpFatalErrorNr = 0;
    uiDpFatalErrorLine = 0;
    u8FeldbusInitFlag = 1;
    bool gescheitert = true;
    {
        QMutexLocker lock(&ProfibusMutex);
        for (int versuch = 0; versuch < 2 && gescheitert; ++versuch) {
            // Without this the record of the first failure would make a successful second try look
            // failed. The error number is not cleared, but it is used only when the last try
            // failed too.
            if (versuch > 0)
                ucDpFatalErrorFile = 0;
            ProfibusAufruf(profibus.shutdown_vpc);
            ProfibusAufruf(profibus.shutdown_vpc);
            ProfibusAufruf(profibus.startup_vpc);
            gescheitert = ucDpFatalErrorFile != 0;
        }
        if (profibus.vFkt_BusWrBuf)
            profibus.vFkt_BusWrBuf(VPC3_MODE_REG1_S, 0x02);
    }
    if (gescheitert) // the idle loop and the interrupt service leave the chip alone
        SetzeAlarmLogbuchEintrag(AL_PROFIBUS, ucDpFatalErrorNr);
    else
        u8FeldbusInitFlag = 0;
}

void Start(T_INTEGER16 P)
{
    switch (P) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 11:
        init_sio();
        bInitSerialPort = true;
        sio_remote = false;
        break;
    case 7:
        ProfibusStarten();
        break;
    case 10:
        ThreadStarten(THREAD_CANOPEN);
        CAN_BUS_OFF_flag = false;
        break;
    case 12:
        // A netX interface that is already running survives a call with unchanged selection; after
        // a change Stopp has cleared fRunning, so the thread is started.
        if (fRunning == 0)
            ThreadStarten(THREAD_PROFINET);
        break;
    case 13:
        if (fRunning == 0)
            ThreadStarten(THREAD_ETHERNETIP);
        break;
    default: // 0, 8 (the companion process serves OPC UA)
        break;
    }
}

// Expects the caller to hold ProfibusMutex, as the register reads do not lock. Example: low status
// 0x60 and high status 0x03 pass both checks, bits 4-5 give 2, so the status is 2 and DP_BAUDRATE
// becomes 3.
T_INTEGER16 ProfibusStatus()
{
    T_INTEGER16 s;
    if (ucDpFatalErrorFile) {
        s = 1;
    } else {
        const T_UNSIGNED8 l = ProfibusLesen(VPC3_STATUS_L);
        if ((l & 0xC0) == 0) {
            s = 4;
        } else if ((ProfibusLesen(VPC3_STATUS_H) & 0x0F) > 9) {
            s = 4;
        } else {
            switch ((l >> 4) & 0x03) {
            case 2: s = 2; break;
            case 3: s = 4; break;
            default: s = 3; break;
            }
        }
    }
    const T_UNSIGNED8 h = ProfibusLesen(VPC3_STATUS_H);
    const T_UNSIGNED8 l = ProfibusLesen(VPC3_STATUS_L);
    // 10 stands for "no baud rate found": either bits 6-7 are zero or the code is above 9. Without
    // a read hook both registers read 0, which gives 10 as well.
    const T_INTEGER16 baud = (l & 0xC0) == 0 ? 10 : std::min<T_INTEGER16>(h & 0x0F, 10);
    put_parameter(DP_BAUDRATE, 0, baud, NUR_RAM, FALSE);
    return s;
}

T_INTEGER16 NetXStatus()
{
    // Read once, so that all comparisons judge the same value even if the thread publishes a new
    // one meanwhile.
    const T_UNSIGNED32 zustand = NetX_BusState;
    if (fRunning) {
        if (zustand == 0)
            return 2;
        if (zustand == 0x800C0021u)
            return 3;
        return zustand == 0x800C0012u ? 4 : 0;
    }
    // With the thread ended the same code can mean something else: 0x800C0021 is 3 while running
    // but 1 here, and 0, which was 2, becomes 0.
    if (zustand == 0x800C0012u)
        return 4;
    return zustand == 0x800C0021u || zustand == NETX_KEINE_HARDWARE ? 1 : 0;
}

void CanKommando(const QStringList &argumente)
{
    // The list must not be empty: its first element is the program, the rest its arguments. The
    // outcome is only logged, so callers go on with their next command even after a failure.
    const QString programm = argumente.first();
    const QStringList rest = argumente.mid(1);
    const platform::CommandResult r = platform::runCommand(programm, rest, 10000);
    QString ergebnis;
    if (!r.started)
        ergebnis = QStringLiteral("not started");
    else if (r.timedOut)
        ergebnis = QStringLiteral("time limit exceeded");
    else
        ergebnis = QStringLiteral("exit status %1").arg(r.exitCode);
    LogS(argumente.join(QLatin1Char(' ')) + QStringLiteral(": ") + ergebnis);
}

bool ist(T_INTEGER16 index) { return para(index) != 0; }

} // namespace

// ---- Dispatch ----

const sSioProtokoll &SioProtokoll(T_INTEGER32 P)
{
    // Returns a reference to a constant row in either case, so the result itself needs no null
    // test and stays valid.
    return P >= 0 && P < 14 ? tabelle[P] : KEINE;
}

void vSioDispatchZuruecksetzen()
{
    canTakt = 0;
}

// ---- Life cycle ----

void vInitFeldbusse()
{
    if (ImSchnittstellenThread()) {
        // Waiting here for this very thread to end would never return.
        LogS(QStringLiteral("Remote interface restart handed over by its own thread"));
        // Queued, so the restart runs later from the main thread's event loop, where waiting for
        // the calling thread is possible. Without an application object nothing is queued.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { vInitFeldbusse(); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker lock(&lebenszyklus);
    const T_INTEGER16 P = static_cast<T_INTEGER16>(para(SIO_PROTOKOLL));
    if (erstAufruf) {
        erstAufruf = false;
        ProtokollAlt = P;
    }
    // Protocol 0 stops on every call, even when it was selected before. A bus-off forces the stop
    // although the selection is unchanged.
    if (P == 0 || P != ProtokollAlt || CAN_BUS_OFF_flag)
        Stopp(P);
    // Has to come before Start: ProfibusStarten sets the flag again and leaves it set after a
    // failure, which clearing it later would undo.
    u8FeldbusInitFlag = 0;
    EigeneAdresse(P);
    if (P == 0 || P == 7 || P == 8 || P == 10 || P < 1 || P > 13)
        fRunning = 0;
    Start(P);
}

void CreateFeldbusStatus()
{
    const T_INTEGER32 P = para(SIO_PROTOKOLL);
    T_INTEGER16 s = 0;
    if (P < 1 || P > 13) {
        s = 0;
    } else if (P == 7) {
        s = ProfibusStatus();
    } else if (P == 12 || P == 13) {
        // Protocols 7, 12 and 13 have a state of their own to read; the remaining ones are judged
        // below by whether replies were sent lately.
        s = NetXStatus();
    } else if (ucSioTaktFlag.exchange(0)) {
        // The exchange reads and clears in one step, so a flag set in between is not lost. This
        // update and the next 49 report 2, which at two updates a second is about 25 seconds after
        // the last flag.
        siotakt_zeit = 49;
        s = 2;
    } else if (siotakt_zeit > 0) {
        --siotakt_zeit;
        s = 2;
    }
    sio_remote = para(SIO_REMOTE_STATUS) == 1;
    put_parameter(FELDBUS_STATUS, 0, s, NUR_RAM, FALSE);
}

bool IstWertErlaubt(T_INTEGER16 index, T_INTEGER16 value)
{
    const T_INTEGER32 P = para(SIO_PROTOKOLL);
    switch (index) {
    case SET_STATUS:
        return value == 0 || value == 1 || (value == 2 && konf(KONF_MODUL_5_7));
    case OUTPUT_TYPE_SENSOR:
        return value == 0 || value == 2 || (value == 1 && ist(EN_SENSOR_EXT));
    case SENSOR_STATUS:
        switch (value) {
        case 0: return true;
        case 1: return ist(EN_SENSOR_EXT);
        case 2: return konf(KONF_RUECKLAUF);
        // Values 3 to 5 need the interface to be both enabled and currently selected, so the
        // answer changes with SIO_PROTOKOLL.
        case 3: return ist(EN_INTERFACE_PB) && P == 7;
        case 4: return ist(EN_INTERFACE_OPC_UA) && P == 8;
        case 5: return ist(EN_INTERFACE_PN) && P == 12;
        default: return false;
        }
    case MODUS_PUMPE: {
        const bool druck = ist(EN_PRESSURE_VL) && ist(DRUCK_EINHEITEN);
        switch (value) {
        case 1: return konf(KONF_DURCHFLUSS_ANZEIGE);
        case 2: return konf(KONF_RUECKLAUF);
        case 3: return druck;
        case 4: return konf(KONF_VERTEILER_1) && druck;
        // Unlike the other parameters here, MODUS_PUMPE accepts 0 and any value not listed.
        default: return true;
        }
    }
    case SIO_PROTOKOLL:
        switch (value) {
        case 0: return true;
        case 1: case 2: case 3: case 5: case 6: return konf(KONF_SCHNITTSTELLE);
        case 4: return konf(KONF_SCHNITTSTELLE) && ist(PUMPE_STEUERUNG_AKTIV);
        case 7: return ist(EN_INTERFACE_PB);
        case 8: return ist(EN_INTERFACE_OPC_UA);
        case 9: return ist(EN_INTERFACE_RS485);
        case 10: return ist(EN_INTERFACE_CAN);
        case 11: return ist(EN_INTERFACE_RS232) || ist(EN_INTERFACE_RS485);
        case 12: return ist(EN_INTERFACE_PN);
        case 13: return ist(EN_INTERFACE_EIP);
        default: return false;
        }
    default:
        return true;
    }
}

// ---- Hooks ----

void vProfibusHooksSetzen(const sProfibusHooks &hooks)
{
    QMutexLocker lock(&lebenszyklus);
    // Same order as in Stopp, which takes ProfibusMutex while lebenszyklus is held; the reverse
    // order could deadlock. The second lock also keeps chip calls from seeing a half-copied set.
    QMutexLocker pb(&ProfibusMutex);
    profibus = hooks;
}

void vThreadHooksSetzen(eSchnittstellenThread art, const sThreadHooks &hooks)
{
    // Both locks are needed because readers hold just one of them. ART indexes the array unchecked
    // and must be below THREAD_ANZAHL.
    QMutexLocker lock(&lebenszyklus);
    QMutexLocker hooksLock(&hookSperre);
    threadHooks[art] = hooks;
}

// ---- CAN link ----

const char *CanBitrateText(T_INTEGER32 canBaudrate)
{
    static const char *const raten[8] = {"20000",  "50000",  "100000", "125000",
                                         "250000", "500000", "800000", "1000000"};
    return canBaudrate >= 0 && canBaudrate < 8 ? raten[canBaudrate] : "500000";
}

void CanDienstStoppen(const char *geraet)
{
    CanKommando({QStringLiteral("systemctl"), QStringLiteral("stop"),
                 QString::fromLatin1(geraet) + QStringLiteral(".service")});
}

void CanDienstStarten(const char *geraet)
{
    CanKommando({QStringLiteral("systemctl"), QStringLiteral("start"),
                 QString::fromLatin1(geraet) + QStringLiteral(".service")});
}

void CanBitrateSetzen(const char *geraet)
{
    const char *rate = CanBitrateText(para(CAN_BAUDRATE));
    CanDienstStoppen(geraet);
    // The early return comes after the stop on purpose of the sequence: with another protocol the
    // service ends up stopped and the link is not touched.
    if (para(SIO_PROTOKOLL) != 10)
        return;
    CanKommando({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), QString::fromLatin1(geraet),
                 QStringLiteral("up"), QStringLiteral("type"), QStringLiteral("can"), QStringLiteral("bitrate"),
                 QString::fromLatin1(rate)});
    CanDienstStarten(geraet);
}

// ---- For tests ----

void vFeldbusPauseSetzen(void (*p)(int ms))
{
    pauseNachStopp = p ? p : Schlafen;
}

void vFeldbusseZuruecksetzen()
{
    QMutexLocker lock(&lebenszyklus);
    // Threads are ended before the state is cleared, as one still running could publish
    // NetX_BusState or change a flag afterwards. Not to be called from an interface thread, which
    // would then wait for itself.
    for (int a = 0; a < THREAD_ANZAHL; ++a)
        ThreadEnden(static_cast<eSchnittstellenThread>(a));
    erstAufruf = true;
    ProtokollAlt = 0;
    siotakt_zeit = 0;
    fRunning = 0;
    NetX_BusState = 0;
    CAN_BUS_OFF_flag = false;
    int_geraete_adr[0] = 0;
    int_geraete_adr[1] = 0;
    u8FeldbusInitFlag = 0;
    canTakt = 0;
}
