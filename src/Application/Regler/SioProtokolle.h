#pragma once
// The machine serial link and what every remote interface shares: the one
// buffer of the machine port SioStd with its reset and the start of each
// serial protocol, the idle loop's evaluation step, the parameter code list
// that maps the protocols' one-byte codes to parameters (and the group list
// of the unit's ASCII-hex protocol), the remote read and write of one value
// with decimal exponent (GetData, PutData) with the two computed status
// words, the self-optimisation permission, and the one-shot command flags
// and status bytes through which the remote interfaces and the sequence
// control meet.
//
// Threads: the byte receivers and the 10 ms timers (with the resets they
// call) run in the start-up thread, the timers under msMutex; the
// evaluations, GetData and PutData in the controller idle thread; the
// command flags are set by every interface's thread. Shared fields are
// atomics, each read and written whole; a block is evaluated only after its
// receiver has marked it complete, and the receiver takes no byte while a
// block waits or is being evaluated.

#include "Application/Regler/Def.h"
#include "Application/Regler/Feldbusse.h"

#include <atomic>

class TimingWindow;

// ---- The machine port's buffer ----

// One serial protocol channel; its one instance SioStd serves the machine
// port for all serial protocols.
//
//   | Field        | Meaning                                                    |
//   |--------------|------------------------------------------------------------|
//   | sio_sndbuf   | the reply being built; the send routine writes its first n |
//   | sio_recbuf   | the bytes received so far; byte k of a block at index k    |
//   | recptr       | bytes received (next receive index)                        |
//   | sndptr       | send position (cleared on reset)                           |
//   | sndNumChars  | bytes to send (cleared on reset)                           |
//   | u8Blockready | 0 receiving; 1 a complete block waits for the idle loop;   |
//   |              | 2 it is being evaluated (until the link is reset)          |
//   | u8HwKennung  | kind of channel: 1 = the machine's serial port (UART)      |
constexpr int SIO_PUFFER_GROESSE = 261;
struct sSioBuf {
    T_UNSIGNED8 sio_sndbuf[SIO_PUFFER_GROESSE];
    T_UNSIGNED8 sio_recbuf[SIO_PUFFER_GROESSE];
    std::atomic<T_UNSIGNED16> recptr;
    std::atomic<T_UNSIGNED16> sndptr;
    std::atomic<T_UNSIGNED16> sndNumChars;
    std::atomic<T_UNSIGNED8> u8Blockready;
    std::atomic<T_UNSIGNED8> u8HwKennung;
};
extern sSioBuf SioStd;

// Link state beside the buffer.
extern std::atomic<bool> rx_enable;          // a block start has been seen / reception on
extern std::atomic<T_INTEGER8> rx_timeout;   // receive time-out, 10 ms ticks (0 idle)
extern std::atomic<bool> siorx_adr_korrekt;  // the received address is the unit's
extern std::atomic<bool> b_PinTxdIntern;     // ready for a new block; set by every reset
extern std::atomic<T_UNSIGNED8> storemode;   // storage mode of the next PutData: 0 RAM, 1 RAM and EEPROM
// Limit check of the last SOLLWERT1 written remotely: -1 below, 0 inside,
// 1 above (the set-point selection raises its alarms from it).
extern std::atomic<T_INTEGER16> i16ErrHiLoSollwertSchnittstelle;
// 1 after every reply the selected interface sent; consumed by the status.
extern std::atomic<T_UNSIGNED8> ucSioTaktFlag;
// The remote interface has control: it changes set points, parameters and
// the unit's state only while this is set. Follows SIO_REMOTE_STATUS twice
// a second; a remote control word can set it in between.
extern std::atomic<bool> sio_remote;

// Clears the receive state of a UART channel (u8HwKennung 1): block ready,
// receive and send positions, send count, receive enable, time-out and
// address match; marks the link ready. Other kinds: nothing. Any thread.
void ResetBuffer(sSioBuf *pBuf);

// Starts the selected serial protocol (P 1..6, 9, 11): sio_Resbit := 1, the
// protocol's own start, SioStd marked as the machine port. Called by
// vInitFeldbusse.
void init_sio();

// The idle loop's evaluation step of the serial protocols (P 1..6, 9, 11);
// replies go out through AktWindow's send routine. Controller idle thread.
void sio_feldbus1(TimingWindow *AktWindow);

// 10 ms receive time-out of the ASCII-hex protocol: counts rx_timeout down;
// the tick on which it was 1 resets SioStd. Start-up thread.
void vFkt_SioRxTimeout();

// Hands the first N bytes of pBuf's send buffer to the machine port (copied
// at the call, written by the port's thread); then the receiver is made
// ready again and ucSioTaktFlag set (vFkt_SioGesendet). Without a window
// and a sender (tests stepping without ports) the reply is dropped and the
// link made ready at once. Controller idle thread.
void vFkt_SioSenden(TimingWindow *AktWindow, T_UNSIGNED32 n, sSioBuf *pBuf);
// What follows a reply on the machine port: the selected protocol's receiver
// is made ready again, then ucSioTaktFlag := 1. The port's thread.
void vFkt_SioGesendet();
// Replaces the port as the receiver of replies (tests); nullptr: the port.
using tSioSender = void (*)(const T_UNSIGNED8 *pDaten, T_UNSIGNED32 u32Anzahl);
void vFkt_SioSetzeSender(tSioSender sender);

// ---- Parameter code list ----

// Access bits of a code row.
enum : T_UNSIGNED8 {
    SIO_LESEN_ASCII = 0x04,     // readable over the ASCII-hex protocol
    SIO_SCHREIBEN_ASCII = 0x08, // writable over the ASCII-hex protocol
    SIO_LESEN_FELDBUS = 0x10,   // readable over the fieldbus parameter channel
    SIO_SCHREIBEN_FELDBUS = 0x20, // writable over the fieldbus parameter channel
};

struct sSioParaCodeZuordnung {
    T_UNSIGNED8 u8ParaCode;   // code on the wire
    T_UNSIGNED8 u8SioStatus;  // access bits
    T_INTEGER16 i16ParaIndex; // parameter
};
// 95 rows in ascending code order; the last is the end row (code 255,
// mask 0, INV_PARA_INDEX). Code 120 has two rows: STATUSWORT2 (ASCII-hex)
// first, CONTROLLER_STATUS (fieldbus) second.
constexpr int SIO_PARA_CODES = 95;
constexpr T_INTEGER16 SIO_PARA_CODE_ENDE = SIO_PARA_CODES - 1;
extern const sSioParaCodeZuordnung SioParaCodeListe[SIO_PARA_CODES];

struct sSioGruppenCodeZuordnung {
    T_UNSIGNED8 u8GruppenCode;
    T_UNSIGNED8 u8ParaCode;
    T_INTEGER16 i16ParaIndex;
};
// 49 rows, the rows of one group in the order the group read answers them;
// ended by group 255, code 0, INV_PARA_INDEX.
constexpr int SIO_GRUPPEN_CODES = 49;
extern const sSioGruppenCodeZuordnung SioGruppenCodeListe[SIO_GRUPPEN_CODES];

// The first row with code u16Paracode and a fieldbus access bit (0x10 or
// 0x20) and, with u8StatusCheck 1, whose parameter exists in i16Zone's
// configuration; SIO_PARA_CODE_ENDE (mask 0) when none qualifies.
T_INTEGER16 SearchParaCodeListenIndex(T_INTEGER16 i16Zone, T_UNSIGNED16 u16Paracode, T_UNSIGNED8 u8StatusCheck);

// ---- Remote read and write of one value ----

// The value a remote read reports: STATUSWORT1 and STATUSWORT2 computed
// (reading STATUSWORT1 clears sio_Resbit, err8 and the self-optimisation
// error bit), TIMER_LOW the operating hours (0xFFFF from 65536 h on), any
// other parameter its RAM value. General parameters are read from zone 0.
T_INTEGER16 GetData(T_INTEGER16 index, T_INTEGER8 zone);

// Results of PutData.
enum : T_UNSIGNED8 {
    PUT_OK = 0,           // taken
    PUT_ZUSTAND = 3,      // refused in the present state
    PUT_WERT = 4,         // value refused
    PUT_SPEICHERFEHLER = 254, // the parameter store reports an error (err8), or could not
                              // take the write now (full queue: nothing changed)
};
// Writes WERT x 10^EXPO, scaled to the parameter's decimals, with storage
// mode storemode: SOLLWERT1, SP_MAX, CONTROL_ON, SPRACHE_WAHL (after its
// limit check: eFkt_NachEigenerRegel), OPTIMIERUNG and the remote
// control word STATUSWORT2 have their own rules, every other parameter the
// limit check, put_parameter and check_mb_grenzen. A refused value changes
// nothing (a refused SOLLWERT1 still records its limit check). A switch-on
// (CONTROL_ON 1, or the control word's on bit) that the unit refuses (its
// limiter's lock-out, a missing release, ...) is answered 3, and a control
// word so answered takes none of its bits. A switch-on or language the
// store cannot keep is answered 254 and changes nothing. General
// parameters are written to zone 0; a zone outside 0..15 is refused (4).
// Controller idle thread (and the fieldbus threads).
T_UNSIGNED8 PutData(T_INTEGER16 index, T_INTEGER8 zone, T_INTEGER16 wert, T_INTEGER16 expo);

// The part of a write from a protocol or the fieldbus parameter channel
// that is more than the plain write, for WERT of INDEX within its limits,
// with the storage mode MODUS of a peer's write (u8Fkt_Ablehnbar): a
// switch-on (CONTROL_ON 1) goes through the unit's own switch-on with its
// interlocks (InternSwitchON, CONTROL_ON written with MODUS) and is the
// whole write; a language is loaded and then stored. Whether the store can
// keep the value is asked first. SCHREIBEN: the plain write follows;
// GETAN: done, nothing more to write; ABGELEHNT: refused in the present
// state (the switch-on, a language that cannot be loaded), nothing
// changed; NICHT_GESPEICHERT: the store cannot keep it, nothing changed
// (the language in use stays). The caller's thread.
enum class eEigeneRegel { SCHREIBEN, GETAN, ABGELEHNT, NICHT_GESPEICHERT };
eEigeneRegel eFkt_NachEigenerRegel(T_INTEGER16 index, T_INTEGER16 wert, T_UNSIGNED8 modus);

// Whether the self-optimisation may start at the zone's present set point
// (12-bit units): with CONF set, w + 82 <= 3890; otherwise w - 82 > 204.
bool OptErlaubt(T_INTEGER8 zone);

// ---- Remote command flags and status bytes ----
// One-shot requests, set by the remote interfaces and the time switch,
// consumed and cleared by the sequence control; a request set twice before
// it is consumed acts once.
extern std::atomic<T_UNSIGNED8> arburg_change_start; // start the mould emptying
extern std::atomic<T_UNSIGNED8> arburg_change_stop;  // stop the mould emptying
extern std::atomic<T_UNSIGNED8> arburg_off_60_start; // cool down, then switch off
// Status bytes of the machine-maker protocol's reply, kept current by the
// sequence control, the alarms and the distributor alarm handling. The
// alarm bytes arburg_st_al1: entry 0 the unit (when it is fitted), then one
// per distributor circuit (entry k + 1 with the unit, k on a
// distributor-only unit); the Modbus slave reads entry 0.
constexpr int ARBURG_ST_AL1_EINTRAEGE = 17;
extern std::atomic<T_UNSIGNED8> arburg_st_allgemein;
extern std::atomic<T_UNSIGNED8> arburg_st_al1[ARBURG_ST_AL1_EINTRAEGE];
extern std::atomic<T_UNSIGNED8> arburg_st_al2;
extern std::atomic<T_UNSIGNED8> arburg_st_regler;

// Back to the state of process start (buffer, link state, flags). Tests.
void vSioZuruecksetzen();

// ---- Provided by the timing window ----

// Hands the reply to AktWindow's send routine (vFkt_UART5_SendString), which
// writes it in the port's thread and then calls vFkt_SioGesendet; without a
// window the reply is dropped and vFkt_SioGesendet runs at once.
void SioFensterSenden(TimingWindow *AktWindow, T_UNSIGNED32 n, const sSioBuf *pBuf);

// ---- Provided by the other protocols and fieldbuses ----

// Machine-maker ASCII protocol (P 1..5): receiver, its reset, character
// time-out (10 ms ticks, set by the byte input), tick, evaluation, start.
void SioGetChar_ArburgProtokoll(T_UNSIGNED8 u8Char);
void vFkt_ArburgReset();
extern T_INTEGER8 u8_ArburgCharTimeout;
void vFkt_ArburgMSInterrupt();
void sio_arburg(TimingWindow *AktWindow);
void vFkt_InitSioArburg();
// The unit's ASCII-hex protocol (P 6): receiver and evaluation.
void SioGetChar_StandardProtokoll(T_UNSIGNED8 u8Char);
void sio_st(TimingWindow *AktWindow);

// Bring the type and limits of EUROMAP 66 alarm block BLOCK (0..15) in
// line with ALARM_LIMIT_KONF after it changed (CAN_E66/E66Alarmbloecke).
void sync_alarm_type(T_INTEGER16 block);
void check_alarm_configuration(T_INTEGER16 block);

// CANopen mirror of a parameter's new RAM value, and the CANopen idle work
// every 100 ms (CAN_E66/E66Aktualisierung). The Profibus user layer
// (caller holds ProfibusMutex).
void canopen_ram_store(T_INTEGER16 index, T_INTEGER32 value);
void sio_idle_9(TimingWindow *AktWindow);
void dp_user_main();
// Actual value delivered by the Profibus or PROFINET master, display units;
// 5000 when there is none.
T_INTEGER16 i16Fkt_GetIstwertVonDP();
T_INTEGER16 i16Fkt_GetIstwertVonPN();
