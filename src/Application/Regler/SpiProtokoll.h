#pragma once
// SPI plastics-industry protocol on the machine port (SIO_PROTOKOLL 9,
// default 2400 baud 8N1, offered with the RS-485 interface). The unit is a
// device on the host's line: the host opens an exchange with EOT, selects
// the unit by its address character, sends a two-character command and
// ENQ; the unit answers a read with a data block, or acknowledges a write
// and then receives the host's data block.
//
// Control characters: SOH 0x01, STX 0x02, ETX 0x03, EOT 0x04, ENQ 0x05,
// DLE 0x10, NAK 0x15, SYN 0x16, ETB 0x17; blank 0x20. The address
// character is (SIO_ADRESSE + 31) modulo 256: address 1 is 0x20.
//
// From the host:
//
//   | Frame          | Bytes                                                 |
//   |----------------|-------------------------------------------------------|
//   | request        | EOT, blank, address, command 1, command 2, blank, ENQ |
//   | data block     | DLE, STX, data, DLE, ETX, CRC high, CRC low           |
//   | block received | DLE, "1"                                              |
//   | block refused  | error character (0x20 or above), NAK                  |
//
// From the unit:
//
//   | Frame            | Bytes                                                       |
//   |------------------|-------------------------------------------------------------|
//   | data block       | DLE, SOH, blank, address, command 1, command 2, blank,      |
//   |                  | error byte, DLE, STX, data, DLE, ETX, CRC high, CRC low     |
//   | write acknowledge| blank, address, command 1, command 2, blank, DLE, "0"       |
//   | ACK1             | DLE, "1"                                                    |
//   | error reply      | error byte, NAK                                             |
//   | reply request    | ENQ                                                         |
//   | end of exchange  | EOT                                                         |
//
// Inside a data block every data byte equal to DLE travels twice and counts
// once; DLE SYN inside the block is dropped. The CRC is CRC-16/ARC
// (polynomial 0xA001 reflected, start 0), sent high byte first; the unit's
// block covers blank, address, both commands, blank, error byte, STX, the
// data and ETX; the host's block covers its data and its terminator.
//
// Commands (command 1 is always a blank):
//
//   | Command 2 | Kind  | Data                                                   |
//   |-----------|-------|--------------------------------------------------------|
//   | 0x40      | read  | status word (u8_Common | u8_ProcessMachine1 |          |
//   |           |       | u16_Process) & 0x02FF, high byte first                 |
//   | "B"       | read  | (u8_Common | u8_ProcessMachine1 | u16_Machine1) & 0x40FF |
//   | "D"       | read  | (u8_Common | u8_Machine2) & 0x3F                       |
//   | "H"       | read  | 1 while the unit is switched on, else 0                |
//   | "p"       | read  | actual value in degF, IEEE-754 float, MSB first        |
//   | "1"       | write | set point in degF, float MSB first (4 bytes)           |
//   | "I"       | write | two bytes, bit 0 of the second: 1 on, 0 off            |
//
// The error byte is 0x20 without an error; codes are ORed into it: 0x01
// sequence error, 0x03 malformed request, 0x0C command not served, 0x44
// remote control not released, 0x84 wrong length or value outside the
// limits (also NaN, infinity, whole degrees beyond 16 bits), 0x85 CRC.
//
// Timers, in 10 ms ticks: A (100, host's answer) sends the next reply
// request, at most two, then EOT; B (20, inside a data block) resets the
// exchange; D (120, no activity since the host's last byte) sends EOT when
// the unit was addressed and resets. Each expiry is logged.
//
// Threads: the receiver runs in the start-up thread, the tick step there
// under msMutex, the evaluation (SioSPI) in the controller idle thread.
// They share the exchange state and SioStd without a lock; each item is
// one atomic value written whole. Replies go out through the machine port's
// send routine at the end of the idle step, after the state that takes the
// host's answer is set, so that an answer that comes at once is never
// dropped.

#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;

// ---- Status source ----

// Status bits that the sequence control and the process alarms keep and the
// reads report: u8_Common 0x08 collective alarm or IO-board error (0x01,
// 0x02, 0x04 are summaries the protocol refreshes before each read);
// u8_ProcessMachine1 0x10 limit band high, 0x20 low, 0x40 high pressure,
// 0x80 low pressure; u16_Process 0x200 flow alarm; u8_Machine2 0x10 sensor
// fault, 0x20 IO-board error; u16_Machine1 is not set.
struct tSPI_Status {
    std::atomic<T_UNSIGNED8> u8_Common{0};
    std::atomic<T_UNSIGNED8> u8_ProcessMachine1{0};
    std::atomic<T_UNSIGNED16> u16_Process{0};
    std::atomic<T_UNSIGNED16> u16_Machine1{0};
    std::atomic<T_UNSIGNED8> u8_Machine2{0};
};
extern tSPI_Status SPI_Status;

// ---- Exchange state ----

enum eSPI_State : T_UNSIGNED8 {
    SPI_WAIT_FOR_MESSAGE_1 = 0,
    SPI_WAIT_FOR_DEVID = 1,
    SPI_WAIT_FOR_VALID_ADDRESS = 2,
    SPI_WAIT_FOR_COMMAND_1 = 3,
    SPI_WAIT_FOR_COMMAND_2 = 4,
    SPI_WAIT_FOR_RES_20 = 5,
    SPI_WAIT_FOR_ENQ = 6,
    SPI_DISPATCH_MESSAGE_1 = 7,
    SPI_WAIT_FOR_MESSAGE_2 = 8,
    SPI_REPLY_REQUEST = 9,
    SPI_WAIT_FOR_ACK_1_BLOCK = 10,
    SPI_WAIT_FOR_NAK = 11,
    SPI_WAIT_FOR_STX = 12,
    SPI_WAIT_FOR_DATA = 13,
    SPI_WAIT_FOR_CRC1 = 14,
    SPI_WAIT_FOR_CRC2 = 15,
    SPI_WAIT_AFTER_ACK_FOR_ENQ = 16,
    SPI_DISPATCH_WRITE_MESSAGE = 17,
    SPI_END_COMMUNICATION = 18,
    SPI_REPEAT_LAST_BLOCK = 19,
};

// Codes ORed into the error byte.
enum : T_UNSIGNED8 {
    SPI_KEIN_FEHLER = 0x20,
    SPI_ERR_SEQUENZ = 0x01,
    SPI_ERR_KOPF = 0x03,
    SPI_ERR_BEFEHL = 0x0C,
    SPI_ERR_NICHT_FREIGEGEBEN = 0x44,
    SPI_ERR_WERT = 0x84,
    SPI_ERR_CRC = 0x85,
};

extern std::atomic<T_UNSIGNED8> u8SPI_State;
extern std::atomic<T_UNSIGNED8> u8SPI_COMMAND1;
extern std::atomic<T_UNSIGNED8> u8SPI_COMMAND2;
extern std::atomic<T_UNSIGNED8> u8SPI_Error;
// CRC of the block being sent, or the CRC received with a data block.
extern std::atomic<T_UNSIGNED16> u16SPI_CRC;
extern std::atomic<T_UNSIGNED8> u8SPI_ENQ_Counter;
extern std::atomic<T_UNSIGNED8> u8SPI_NAK_Counter;
extern std::atomic<T_UNSIGNED8> u8SPI_ModeReadWrite; // 1 write, 0 read
extern std::atomic<T_UNSIGNED8> u8SPI_ValidAddress;  // addressed in this exchange
extern std::atomic<bool> bSPI_EmpfangEnable;         // bytes are accepted
extern std::atomic<bool> bSPI_TransparentMode;       // a data block is being received
extern std::atomic<bool> bSPI_CRC_Enable;            // its two CRC bytes are expected
extern std::atomic<bool> bFlag_DLE;                  // the last data byte was a DLE

// Timers: counted by the tick step while enabled; the evaluation acts on
// an expiry. Start: value 0, time-out 0, enabled; restart (of a running
// timer): value 0, time-out 0.
struct tSPI_Timer {
    std::atomic<bool> bIsTimerEnable{false};
    std::atomic<bool> bIsTimeOut{false};
    std::atomic<T_UNSIGNED8> u8_AktWert{0};
};
enum eSPI_Timer { TIMER_A_RESPONSE, TIMER_B_RECEIVE, TIMER_D_NO_ACTIVITY, TIMER_E_DELAY, SPI_TIMER_ANZAHL };
extern tSPI_Timer SPI_Timer[SPI_TIMER_ANZAHL];

// ---- Operations ----

// The byte receiver (start-up thread, each byte of the machine port).
void SioGetChar_SpiProtokoll(T_UNSIGNED8 u8Char);

// The 10 ms tick step (start-up thread under msMutex): SPI_Timing counts
// timer E, SPI_Timing2 then timers A, B and D.
void SPI_Timing();
void SPI_Timing2();

// The idle step (controller idle thread): timer expiries in the order A, B,
// D, then the states the receiver left for it (dispatch, reply request,
// write, end, repeat); at its end the step's replies go out through
// AktWindow, in the order they were made.
void SioSPI(TimingWindow *AktWindow);

// Ends the exchange and waits for the next EOT: error byte 0x20, state 0,
// commands, CRC and retry counters 0, timers A, B, D stopped, no data block,
// not addressed, receiving on, mode write. Also the protocol's start
// (init_sio). Any of the three threads.
void SPI_ResetCommunication();
void SPI_ResetCommunicationInterrupt();

// The unit's address character: (SIO_ADRESSE + 31) modulo 256.
T_UNSIGNED8 SPI_GetDeviceAdress();

// Evaluates the request of the exchange: a read makes its data block, a
// write its acknowledge (sent at the end of the idle step); an unserved
// command sets 0x0C. Idle thread.
void SPI_BlockAuswerten(TimingWindow *AktWindow);
// Carries out the write after its data block was received (length, CRC and
// value checked first; errors into the error byte). Idle thread.
void SPI_ExecuteWriteCommand();
// Writes VALUE (unit's units) to PARAMETER as an interface write, stored:
// SOLLWERT1 within its limits (else 0x84; the limit check goes to
// i16ErrHiLoSollwertSchnittstelle), CONTROL_ON switches on or off. A set
// point the parameter store cannot take now (full write-behind queue) is
// refused with 0x84 too, and nothing changes.
void SPI_WriteParameter(T_INTEGER16 parameter, T_INTEGER16 value);
// The "I" command's on (EIN 1) or off (0): a switch-on asks every
// interlock of the unit and the store first, as the other protocols' does
// (InternSwitchON); refused, nothing changes and the error byte is 0x84.
// Off is written as SPI_WriteParameter writes it.
void SPI_EinAus(T_INTEGER16 ein);
// Makes the data block with PARAMETER (a temperature) in degF as float
// (sent at the end of the idle step) and starts timer A.
void SPI_ReadParameter(T_INTEGER16 parameter, T_BOOL relativ, TimingWindow *AktWindow);

// Stores one received data byte; false when the 261-byte buffer is full.
bool SPI_AddDataChar(T_UNSIGNED8 u8Char);

T_UNSIGNED8 SPI_GetError();
bool SPI_IsError();
void SPI_SetError(T_UNSIGNED8 u8Fehler);

// A set point received in degF as float in the unit's temperature unit
// (whole degF, truncated). *pGueltig false, result 0, for NaN, infinity or
// whole degrees outside -32768..32767.
T_INTEGER16 i16GetAktSPIWert(T_FLOAT32 f32Wert, bool *pGueltig);

// Back to the state of process start (exchange, timers, status). Tests.
void vSpiZuruecksetzen();
