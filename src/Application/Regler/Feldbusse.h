#pragma once
// Selection and life cycle of the remote interface. The moulding machine
// talks to the unit over exactly one interface at a time, chosen by
// SIO_PROTOKOLL; the table below is the one dispatch of what each value runs:
//
//   | P     | Interface                     | Byte receiver              | 10 ms tick              | Idle pass          |
//   |-------|-------------------------------|----------------------------|-------------------------|--------------------|
//   | 0     | none                          | -                          | -                       | -                  |
//   | 1..5  | machine-maker ASCII protocol  | SioGetChar_ArburgProtokoll | vFkt_ArburgMSInterrupt  | sio_feldbus1       |
//   | 6     | the unit's ASCII-hex protocol | SioGetChar_StandardProtokoll | vFkt_SioRxTimeout     | sio_feldbus1       |
//   | 7     | Profibus DP                   | (fieldbus interrupt thread) | -                      | dp_user_main       |
//   | 8     | OPC UA (companion process)    | -                          | -                       | -                  |
//   | 9     | SPI plastics-industry protocol| SioGetChar_SpiProtokoll    | SPI_Timing, SPI_Timing2 | sio_feldbus1       |
//   | 10    | CANopen, EUROMAP 66           | (CANopen thread)           | -                       | sio_idle_9 / 100 ms|
//   | 11    | Modbus RTU slave              | vFkt_MBIsrGetChar          | vFkt_MB_SioMsInterrupt  | sio_feldbus1       |
//   | 12    | PROFINET IO                   | (PROFINET thread)          | -                       | -                  |
//   | 13    | EtherNet/IP                   | (EtherNet/IP thread)       | -                       | -                  |
//
// Besides, P 11 runs MB_SioIdle on every status-word step of the idle loop,
// and after each reply sent on the machine port the receiver of P 1..5
// (vFkt_ArburgReset) or of P 6 and 11 (ResetBuffer) is made ready again.
//
// vInitFeldbusse stops the running interface and starts the selected one;
// CreateFeldbusStatus publishes FELDBUS_STATUS, DP_BAUDRATE and sio_remote
// twice a second; IstWertErlaubt tells the choice dialogs which values of a
// few selection parameters fit this configuration.
//
// The bus interfaces whose code lives in modules of their own (Profibus,
// CANopen, PROFINET, EtherNet/IP) are started and stopped through hooks
// that those modules register once at start, before the first
// vInitFeldbusse (the start-up thread or the main window). A hook that is
// not registered does nothing; a register read without a hook reads 0.

#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;

// ---- The dispatch by SIO_PROTOKOLL ----

struct sSioProtokoll {
    void (*Empfaenger)(T_UNSIGNED8 u8Char);   // byte receiver, start-up thread
    void (*Takt)();                           // 10 ms tick, start-up thread under msMutex
    void (*Auswertung)(TimingWindow *AktWindow); // every idle pass while u8FeldbusInitFlag is 0
    void (*StatusSchritt)();                  // every status-word step of the idle loop
    void (*NachDemSenden)();                  // after a reply left on the machine port
};

// The row of protocol value P; an empty row (all null) outside 0..13.
const sSioProtokoll &SioProtokoll(T_INTEGER32 P);

// Back to the state of process start: the CANopen idle cadence. Tests.
void vSioDispatchZuruecksetzen();

// ---- Life cycle ----

// Stops the running interface when needed and starts the one SIO_PROTOKOLL
// selects. Runs in the caller's thread (GUI thread, writer of a parameter,
// reset, production test) and blocks it for the 500 ms pause after a stop,
// for the CAN service commands and for ending an interface thread (bounded
// and logged). Calls are serialised: a second caller waits for the first.
// Called from inside an interface thread (CANopen after a bus-off, PROFINET
// after its failed bus-on attempts) it never waits for that thread itself:
// the restart is handed to the application's main thread and the call
// returns at once; the calling thread then leaves its loop.
void vInitFeldbusse();

// Recomputes FELDBUS_STATUS (and, for Profibus, DP_BAUDRATE) and sio_remote
// (from SIO_REMOTE_STATUS). Storage thread, twice a second, caller holds
// ProfibusMutex.
void CreateFeldbusStatus();

// Whether VALUE may be offered for the selection parameter INDEX
// (SET_STATUS, OUTPUT_TYPE_SENSOR, SENSOR_STATUS, MODUS_PUMPE,
// SIO_PROTOKOLL) in this configuration; true for any other parameter.
// GUI thread; reads parameters only.
bool IstWertErlaubt(T_INTEGER16 index, T_INTEGER16 value);

// ---- State (each item read and written whole, no lock) ----

// Run flag of the PROFINET and EtherNet/IP thread loops: the thread sets it
// when it starts and leaves its loop when it is cleared.
extern std::atomic<T_UNSIGNED8> fRunning;
// The netX chip's last bus state, published by the PROFINET thread and the
// EtherNet/IP loop: 0 on the bus, 0x800C0021 waiting for parameters,
// 0x800C0012 no connection.
extern std::atomic<T_UNSIGNED32> NetX_BusState;
// NetX_BusState of a chip interface thread that found no usable SPI device
// for the chip; with the thread ended it reads as a hardware error.
constexpr T_UNSIGNED32 NETX_KEINE_HARDWARE = 0x800C0010u;
// Set by the CAN receive path on a bus-off error frame; a set flag makes the
// next vInitFeldbusse stop and restart CANopen, which clears it.
extern std::atomic<bool> CAN_BUS_OFF_flag;
// The unit's own address as the serial protocols compare it: for P 1..5 the
// window of address characters (first 0xB0 + A, second the end of the
// circuits' window), for P 6 two upper-case hex characters of A.
extern std::atomic<T_UNSIGNED8> int_geraete_adr[2];

// Which interface settings exist for the selected P (only bit 0 counts):
// row 0 SIO_ADRESSE; row 1 SIO_FORMAT, SIO_BAUDRATE, FELDBUS_HARDWARE;
// row 2 DP_BAUDRATE; row 3 CAN_BAUDRATE.
extern const T_INTEGER16 stFeldbParaStatus[4][14];

// ---- Hooks of the bus interfaces ----

// The Profibus controller chip. Every call is made under ProfibusMutex.
// The chip's start error record (ucDpFatalErrorFile, ...) is in Profibus.h.
struct sProfibusHooks {
    void (*shutdown_vpc)() = nullptr;  // takes the chip offline, holds it in reset
    void (*startup_vpc)() = nullptr;   // starts it as DP slave; failure in the error record
    T_UNSIGNED8 (*u8fkt_BusRdBuf)(T_UNSIGNED16 adresse) = nullptr;        // one chip register
    void (*vFkt_BusWrBuf)(T_UNSIGNED16 adresse, T_UNSIGNED8 wert) = nullptr;
};
void vProfibusHooksSetzen(const sProfibusHooks &hooks);

// Chip registers the life cycle uses.
enum : T_UNSIGNED16 {
    VPC3_STATUS_L = 4,    // bits 4-5 DP state, 6-7 watchdog/baud search state
    VPC3_STATUS_H = 5,    // bits 0-3 baud-rate code
    VPC3_MODE_REG1_S = 8, // write: 0x02 end of interrupt
};

// An interface that runs a thread of its own (CANopen, PROFINET,
// EtherNet/IP). Its module keeps the thread object; the life cycle asks it
// to start and to end, and never starts one while another interface thread
// still runs.
enum eSchnittstellenThread { THREAD_CANOPEN, THREAD_PROFINET, THREAD_ETHERNETIP, THREAD_ANZAHL };
struct sThreadHooks {
    // Starts the interface's thread with the caller's priority.
    void (*Starten)() = nullptr;
    // Asks the running thread to leave its loop and waits for it, bounded
    // (the module's own limit). Never called from that thread itself.
    void (*Beenden)() = nullptr;
    // True from the start until the thread has finished.
    bool (*Laeuft)() = nullptr;
    // True when the caller is the interface's own thread.
    bool (*ImThread)() = nullptr;
};
void vThreadHooksSetzen(eSchnittstellenThread art, const sThreadHooks &hooks);

// ---- The CAN link "can0" ----
// Commands through the platform command runner, each waited for with a time
// limit; the exit status is logged. Any thread.

// Rate argument of "ip link ... bitrate" for CAN_BAUDRATE: 0..7 give
// 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000; any other
// value 500000.
const char *CanBitrateText(T_INTEGER32 canBaudrate);
// "systemctl stop|start <geraet>.service".
void CanDienstStoppen(const char *geraet);
void CanDienstStarten(const char *geraet);
// The steps of socket_main_thread::CO_set_bitrate: with SIO_PROTOKOLL other
// than 10 the service is stopped; with 10 it is stopped, the link brought up
// at the bit rate of CAN_BAUDRATE ("ip link set <geraet> up type can
// bitrate R") and the service started again. Run by every stop of an
// interface and by the CANopen thread when it starts.
void CanBitrateSetzen(const char *geraet);

// ---- For tests ----

// Replaces the pause after a stop (default: sleep MS milliseconds); tests
// stepping without wall-clock time pass a function that returns at once.
void vFeldbusPauseSetzen(void (*pause)(int ms));
// Back to process start: first call pending, state cleared, hooks kept;
// an interface thread still running is ended.
void vFeldbusseZuruecksetzen();
