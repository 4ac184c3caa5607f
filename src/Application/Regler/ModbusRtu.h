#pragma once
// Modbus RTU slave on the machine port (SIO_PROTOKOLL 11, default 9600 baud
// 8N1) at the address SIO_ADRESSE (1 to 247; 0 is the broadcast). Serves
// function codes 3, 6, 8 (sub-function 0) and 16 on the register map
// stMBParameterObd (ModbusObd.cpp).
//
// Frames (16-bit fields high byte first; CRC-16/MODBUS over all bytes
// before it, low byte first):
//
//   | FC | Request                                  | Reply                              |
//   |----|------------------------------------------|------------------------------------|
//   | 3  | A 3 S(2) N(2) CRC            (N 1..125)  | A 3 2N value(2)xN CRC              |
//   | 6  | A 6 R(2) V(2) CRC                        | echo of the request                |
//   | 8  | A 8 0 0 D(2) CRC             (sub 0)     | echo of the request                |
//   | 16 | A 16 S(2) N(2) 2N V(2)xN CRC (N 1..123)  | A 16 S(2) N(2) CRC                 |
//   | -  | exception                                | A F|0x80 code CRC                  |
//
// Exceptions: 1 illegal function (code not served, read-only register,
// write without remote release), 2 illegal data address (a register of the
// range does not exist in this configuration), 3 illegal data value (value
// outside its limits, invalid operating-mode command, quantity or byte
// count out of range), 4 server device failure (the parameter store's
// write-behind queue is full: the value is not taken, the master may
// repeat the write). A wrong CRC, a foreign address, an inter-byte gap of
// two ticks inside a predicted frame or a frame longer than 256 bytes (the
// longest RTU frame; logged with the port) get no reply; a broadcast
// (address 0) is carried out but never answered.
//
// Link: the receiver predicts the frame length of the codes 3, 6, 8, 16, 23
// and 105 after the second, sixth and (FC 23) tenth byte; a frame of any
// other code (FC 17 report slave id: 4 bytes, FC 43: 7 bytes, ...) ends when
// the line goes quiet for two ticks and is taken when its CRC holds. After
// every reset reception stays off until the line was quiet: bytes not taken
// into a frame (another slave's frame, noise, a request sent too early)
// restart a full 10 ms step of silence; our own reply does not, so the tick
// after the reply has left switches reception on. Threads: receiver and
// 10 ms step in the start-up thread, evaluation and MB_SioIdle in the
// controller idle thread.

#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;
struct sSioBuf;

// One register: address, zone record, variable (variable registers) or
// parameter, access (0x01 read only, 0x02 read and write), configuration
// mask (the register exists while it shares a bit with zone 0's
// status_betriebsart) and an optional value handler (function code, value;
// result the value to store or report).
struct MBParameterObd {
    T_UNSIGNED16 ModbusAddr;
    T_INTEGER16 iModZone;
    std::atomic<T_INTEGER16> *i16_MB_Wert;
    T_INTEGER16 PMIndex;
    T_UNSIGNED8 u8_MB_Attribute;
    T_UNSIGNED32 i16StatusFreigabe;
    T_INTEGER16 (*MBUsrFkt)(T_UNSIGNED8 u8FunctionCode, T_INTEGER16 wert);
};
enum : T_UNSIGNED8 { MB_NUR_LESEN = 0x01, MB_LESEN_SCHREIBEN = 0x02 };
constexpr T_UNSIGNED16 MB_OBD_ENDE = 0xFFFF; // address of the end row
constexpr int MB_OBD_ZEILEN = 53;
extern const MBParameterObd stMBParameterObd[MB_OBD_ZEILEN + 1];

// Exception codes.
enum : T_UNSIGNED8 {
    MB_EX_FUNKTION = 1,
    MB_EX_ADRESSE = 2,
    MB_EX_WERT = 3,
    MB_EX_GERAET = 4,
};

// Feedback registers (refreshed by MB_SioIdle) and the operating-mode
// command: register 2, 12, 13, 24, 25.
extern std::atomic<T_INTEGER16> iMBOperationalMode;           // letter p a k o r (s)
extern std::atomic<T_INTEGER16> iMBStatusOperationalFeedback; // letter << 8 | general status
extern std::atomic<T_INTEGER16> iMBAlarm1Alarm2Feedback;      // alarm byte 2 << 8 | alarm byte 1
extern std::atomic<T_INTEGER16> i16MB_IstwertRuecklauf;       // 0.1 degC
extern std::atomic<T_INTEGER16> i16MB_IstwertExtern;          // 0.1 degC
// 1: the last operating-mode command was invalid (one write answers 3).
extern std::atomic<T_UNSIGNED8> u8_MB_SteuerWortError;
// 1 while the last SOLLWERT1 written lay outside its limits.
extern std::atomic<T_UNSIGNED8> u8_MB_TSOLL1Error;

// Link state: expected frame length, a byte arrived since the last step,
// steps of silence, inter-byte time-out and silence needed (steps).
extern std::atomic<T_INTEGER16> MB_blocklaenge;
extern std::atomic<T_UNSIGNED8> MB_rx_receive_flag;
extern std::atomic<T_UNSIGNED8> MB_rx_stille_zaehler;
extern std::atomic<T_UNSIGNED8> u8_RxTimeOutLadeWert;
extern std::atomic<T_UNSIGNED8> u8_TxStilleZeitWert;

// The protocol's start (init_sio): sio_remote := 0, time-out 2 steps,
// silence 1 step, link state cleared.
void vFkt_MB_InitSio();
// Byte receiver (start-up thread, each byte of the machine port).
void vFkt_MBIsrGetChar(T_UNSIGNED8 u8Char);
// 10 ms step (start-up thread, under msMutex).
void vFkt_MB_SioMsInterrupt();
// Evaluates one complete frame in pBuf and sends the reply through
// AktWindow; every path ends with the link reset (by the send or here).
// Controller idle thread, from sio_feldbus1.
void MB_BlockAuswertenTemperiergeraet(sSioBuf *pBuf, TimingWindow *AktWindow);
// Sends the 5-byte exception reply; with code 0 or 255 or address 0 it
// sends nothing and only resets the link.
void vFkt_MB_SendErrorCode(T_UNSIGNED8 u8_FunctionCode, T_UNSIGNED8 u8_ErrorNr, T_UNSIGNED8 u8_Adresse, sSioBuf *pBuf,
                           TimingWindow *AktWindow);
// Row of register ADRESSE when it exists in this configuration, else 0xFFFF.
T_UNSIGNED16 MB_GetTabellenIndex(T_UNSIGNED16 adresse);
// One register write (row, function code, value): 0, or the exception 1, 3
// or 4. Exception 4: the store cannot keep the value now (its queue full,
// or its EEPROM known not writable), also when the value equals the RAM
// value; nothing changed.
T_UNSIGNED8 MB_WriteOneWord(T_UNSIGNED16 zeile, T_UNSIGNED8 u8FunctionCode, T_UNSIGNED16 wert);
// Handler of register 2, the operating-mode command: "a" start the mould
// emptying, "k" cool down and switch off, "p" switch off, "r" regulate
// (ends a self-optimisation, switches on), "s" nothing; any other value is
// refused (exception 3) and register 2 keeps the present letter. "p" and
// "r" are refused (exception 4, register 2 keeps the present letter) while
// the store cannot keep CONTROL_ON.
T_INTEGER16 MBSteuerung(T_UNSIGNED8 u8FunctionCode, T_INTEGER16 wert);
// One step of the feedback refresh in a cycle of four (letter and
// temperatures, alarm byte 1, alarm byte 2, status and alarm feedback).
// Controller idle thread, with each status-word step while P is 11.
void MB_SioIdle();

// Tests: HAKEN runs in each step of the feedback refresh that writes the
// status register, between reading the unit's state and writing the
// register (null: none). Idle thread.
void vFkt_MB_SetzeStatusHaken(void (*haken)());

// Back to the state of process start. Tests.
void vFkt_MB_Zuruecksetzen();
