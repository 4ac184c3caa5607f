#pragma once
// The IO-board bus: the unit is the master of a private serial bus to its
// IO boards (115200 baud 8N1, ports "ttymxc1" and, for the distributor
// boards, also "ttymxc5"). Every 10 ms tick sends exactly one request taken
// in turn from the 60-entry schedule stIoComList (600 ms a pass); the
// addressed board answers before the next tick. The schedule is the
// controller's clock: with each request the sender publishes, in the
// one-place mailbox u8RegelZone/u8AktionsFlags, the channel group and the
// action bits of the entry whose reply has just come in.
//
// Cards: 0 base board, 1 polled and ignored, 4 diagnosis board, 5 polled and
// ignored, 8 and 9 distributor boards 1 and 2.
//
// Request, 17 bytes (unit -> boards):
//
//   | Byte  | Content                                                 |
//   |-------|---------------------------------------------------------|
//   | 0, 1  | 0x00, 0x70                                              |
//   | 2, 3  | u16_OutWord, low byte, high byte                        |
//   | 4     | u16_OutWord_Erw, low byte                               |
//   | 5     | u16_OutWord_Diagnose, low byte                          |
//   | 6..9  | 0x00                                                    |
//   | 10    | card address                                            |
//   | 11    | command (0x00 for an idle distributor read/write slot)  |
//   | 12,13 | value field, big-endian                                 |
//   | 14    | write byte                                              |
//   | 15,16 | CRC-16/MODBUS over bytes 0..14, low byte first          |
//
// Reply, 16 bytes (board -> unit):
//
//   | Byte  | Content                                                 |
//   |-------|---------------------------------------------------------|
//   | 0     | card address (bit 7 ignored)                            |
//   | 1     | 0x70                                                    |
//   | 2     | command echo                                            |
//   | 3..6  | value 1, IEEE 754 float, little-endian                  |
//   | 7..10 | value 2, IEEE 754 float, little-endian                  |
//   | 11    | status byte                                             |
//   | 12,13 | 16-bit word, big-endian                                 |
//   | 14,15 | CRC-16/MODBUS over bytes 0..13, low byte first          |
//
// Each port has its own receiver, so bytes of the two ports never mix in
// one frame; a receiver takes what its port's read delivers, however long
// (after a hold of the start-up thread the tick makes up slots one after the
// other, and the replies of their requests come in together). A reply is
// stored at most once per request: the same card and command answered
// again (for instance on both ports) before the next request is dropped and
// counted, so that a doubled distributor EEPROM read reply cannot advance
// the read address twice.
//
// Threads: sender, receivers and time-out run in the start-up thread (the
// 10 ms tick under msMutex and the serial read handlers). The images they
// fill are atomics read by the idle thread and the screens without a lock.

#include "Application/Regler/Crc16.h"
#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;

// One schedule entry.
struct sIoKommunikation {
    T_UNSIGNED8 u8KAdresse;  // card address (request byte 10)
    T_UNSIGNED8 u8Befehl;    // command (request byte 11)
    T_UNSIGNED8 u8Zone;      // channel group 0..4 published with the entry
    T_UNSIGNED8 u8Aktion;    // action bits published with the entry
    T_UNSIGNED8 u8ParaIdent; // what the value field and write byte carry
};

constexpr int IO_COM_LIST_LAENGE = 60;
extern const sIoKommunikation stIoComList[IO_COM_LIST_LAENGE];

// Action bits of the mailbox.
enum : T_UNSIGNED8 {
    IO_AKTION_ISTWERTE = 0x01,  // actual values of the channel group
    IO_AKTION_REGELUNG = 0x02,  // zone control / pump output by group, status words, inputs
    IO_AKTION_04 = 0x04,        // not evaluated
    IO_AKTION_STEUERUNG = 0x08, // sequence control and distributor control
};

constexpr int MBIO_ANFRAGE_LAENGE = 17;
constexpr int MBIO_ANTWORT_LAENGE = 16;
constexpr int MBIO_PUFFER_LAENGE = 20;

// Send buffer and the receiver of one port.
struct s_mb_io_SioBuf {
    T_UNSIGNED8 sio_sndbuf[MBIO_PUFFER_LAENGE];
    T_UNSIGNED8 sio_recbuf[MBIO_PUFFER_LAENGE];
    volatile T_UNSIGNED8 recptr;     // bytes received
    T_INTEGER16 mb_io_blocklaenge;   // expected frame length
    T_UNSIGNED8 mb_io_rx_timeout;    // receive time-out in ticks, 0 idle
};
// SioMBIO: the request and the receiver of "ttymxc1"; SioMBIO_WV: the
// receiver of "ttymxc5".
extern s_mb_io_SioBuf SioMBIO;
extern s_mb_io_SioBuf SioMBIO_WV;

// Mailbox: written by the sender under msMutex, taken by the idle loop
// under msMutex.
extern std::atomic<T_UNSIGNED8> u8RegelZone;
extern std::atomic<T_UNSIGNED8> u8AktionsFlags;

// Sender state: index of the entry sent last, sensor-configuration step
// (0x1000..0x1500), cycle byte.
extern std::atomic<T_UNSIGNED32> u32ComListCounter;
extern std::atomic<T_INTEGER16> i16SensorZaehler;
extern std::atomic<T_UNSIGNED8> u8ZyklusByte;

// Output test values of the info screen: circuit 1..16 whose valve value is
// overridden (0 none) with its value, and the valve-bit test (0 none,
// 1..16 one circuit, 17 all).
extern std::atomic<T_UNSIGNED8> OutputIndexWV;
extern std::atomic<T_INTEGER16> OutputValueWV;
extern std::atomic<T_UNSIGNED8> OutputIndexWV_Ventil;

// Status words of the diagnosis and distributor boards (bit 0x0002 ERR0),
// and the base board's relay switching counter.
extern std::atomic<T_UNSIGNED16> u16ExtStatusDia;
extern std::atomic<T_UNSIGNED16> u16ExtStatusWV_1;
extern std::atomic<T_UNSIGNED16> u16ExtStatusWV_2;
extern std::atomic<T_UNSIGNED32> u32_anz_ZaehlerRelais1;

// Counters of what the receivers did, for the info screen and the tests.
struct sIoBusZaehler {
    std::atomic<T_UNSIGNED32> Anfragen{0};          // requests sent
    std::atomic<T_UNSIGNED32> Antworten{0};         // replies stored
    std::atomic<T_UNSIGNED32> CrcFehler{0};         // complete frame, wrong CRC
    std::atomic<T_UNSIGNED32> Rahmenfehler{0};      // second byte not 0x70 (8-byte frame)
    std::atomic<T_UNSIGNED32> FremdeKarte{0};       // valid frame from a card not evaluated
    std::atomic<T_UNSIGNED32> UnbekannterBefehl{0}; // valid frame, command not known for the card
    std::atomic<T_UNSIGNED32> Doppelt{0};           // the same reply again within one request
    std::atomic<T_UNSIGNED32> Zeitueberschreitung{0}; // partial frame discarded by the time-out
};
extern sIoBusZaehler stIoBusZaehler;

// Controller initialisation: receive time-out reload value := 2 ticks.
void vFkt_MBIO_InitSio();

// One tick's request (start-up thread, under msMutex): nothing while
// ReglerInitState is above 1; else publish the mailbox, build the next
// schedule entry's request into pBuf->sio_sndbuf and send it (cards 8 and 9
// on both ports).
void vFkt_MBIO_TransmitIoCardBus(s_mb_io_SioBuf *pBuf, TimingWindow *AktWindow);

// Per received byte of "ttymxc1" and of "ttymxc5" (start-up thread).
void vFkt_MBIOIsrGetChar(T_UNSIGNED8 u8_SsChar);
void vFkt_MBIOIsrGetCharWV(T_UNSIGNED8 u8_SsChar);

// Checks and stores the complete frame held in pBuf->sio_recbuf.
void vFkt_MBIO_IoEmpfangKomunikation(s_mb_io_SioBuf *pBuf);

// Receive time-out, once per tick after the request: a partial frame is
// discarded after 2 ticks without a byte.
void vFkt_MBIO_SioMsInterrupt();

// Empties a receiver (count, time-out and expected length 0).
void v_MBIO_ResetBuffer(s_mb_io_SioBuf *pBuf);

// Relay test (RELAIS_TEST 1): all three output words off except the one
// output RELAIS_NR names (1..22), under the output-word lock.
void vFktRelaisTest();

// Where requests go. The running unit sends through the timing window's
// serial ports; a stepped test hands the frame to a simulator instead.
// SendToUart6 selects "ttymxc5". nullptr restores the timing window.
using tMBIO_Sender = void (*)(TimingWindow *AktWindow, const T_UNSIGNED8 *pDaten, T_UNSIGNED32 u32Anzahl,
                              bool SendToUart6);
void vFkt_MBIO_SetzeSender(tMBIO_Sender sender);

// Back to the state of process start (schedule position, counters, card
// images, receivers). For repeated start-ups in tests.
void vFkt_MBIO_Zuruecksetzen();
