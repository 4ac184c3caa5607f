#pragma once
// The unit's own ASCII-hex line protocol (SIO_PROTOKOLL 6, default 9600
// baud 7E1): the unit is a slave on the machine port. A host reads and
// writes any parameter of the code list SioParaCodeListe, reads predefined
// groups, and takes control through the remote control word STATUSWORT2;
// values go through GetData and PutData. Writes are taken whatever
// sio_remote says.
//
// A block is a line: LF, upper-case hex pairs, CR. A byte is two digits,
// high nibble first; a 16-bit value four digits in two's complement; a
// value travels as mantissa and signed 8-bit decimal exponent (readings
// carry minus the parameter's decimals).
//
//   | Chars  | Request field                                               |
//   |--------|-------------------------------------------------------------|
//   | 0      | LF                                                          |
//   | 1, 2   | address: low byte of SIO_ADRESSE                            |
//   | 3, 4   | zone 01..10 (zone record zone - 1)                          |
//   | 5, 6   | command: 10 read, 15 group read, 20 write, 21 write, store  |
//   | 7, 8   | parameter code, or group number 00..0E                      |
//   | 9..12  | write: mantissa                                             |
//   | 13, 14 | write: exponent                                             |
//   | then 2 | checksum: the pairs from the address on plus it sum to 0    |
//   | last   | CR                                                          |
//
//   | Reply        | Layout                                                  | Length      |
//   |--------------|---------------------------------------------------------|-------------|
//   | read         | LF addr zone cmd code value(4) exp(2) checksum CR       | 18          |
//   | group read   | LF addr zone cmd {code value(4) exp(2)}... checksum CR  | 7 + 8n + 3  |
//   | write, error | LF addr zone cmd result(2) checksum CR                  | 12          |
//
// Results: 00 written; 02 malformed block or wrong checksum; 03 command,
// code or group unknown, no read access, or refused in the present state;
// 04 value refused; 05 zone outside 1..16; 06 not writable; FE taken, but
// the parameter store reports an error. A block to another address, one
// cut short by 100 ms of silence, and 261 characters without CR get no
// reply.
//
// Threads: receiver in the start-up thread, its 100 ms time-out in the
// 10 ms tick (vFkt_SioRxTimeout), evaluation in the controller idle thread.
// While a block waits or is answered (SioStd.u8Blockready 1 or 2) the
// receiver takes no byte.

#include "Application/Regler/Def.h"
#include "Application/Regler/SioProtokolle.h"

class TimingWindow;

// Result codes of the replies.
enum : T_UNSIGNED8 {
    QZM_OK = 0x00,
    QZM_RAHMEN = 0x02,       // malformed block or wrong checksum
    QZM_UNBEKANNT = 0x03,    // command, code or group; or refused in the present state
    QZM_WERT = 0x04,         // value refused
    QZM_ZONE = 0x05,         // zone outside 1..16
    QZM_NICHT_SCHREIBBAR = 0x06,
    QZM_SPEICHERFEHLER = 0xFE,
};

// Byte receiver (start-up thread, each byte of the machine port).
void SioGetChar_StandardProtokoll(T_UNSIGNED8 u8Char);

// The idle-loop step: refreshes the address characters int_geraete_adr from
// SIO_ADRESSE and answers a complete block. Controller idle thread.
void sio_st(TimingWindow *AktWindow);

// Evaluates the block in SioStd and sends the reply through AktWindow's
// send routine (which resets the link), or resets the link without one.
void QZM_BlockAuswerten(TimingWindow *AktWindow);

// ---- Hex coding ----

// Two digits to a byte (a character above 0x40 counts as a letter).
T_UNSIGNED8 Conv2BufToDez(const T_UNSIGNED8 *p);
// Four digits to a signed 16-bit value (two's complement).
T_INTEGER16 Conv4BufToDez(const T_UNSIGNED8 *p);
// A byte as two, a 16-bit value as four upper-case digits.
void Conv2DezToBuf(T_UNSIGNED8 *p, T_UNSIGNED8 wert);
void Conv4DezToBuf(T_UNSIGNED8 *p, T_UNSIGNED16 wert);

// ---- Steps of the evaluation, on the received block in SioStd ----

// The received address (characters 1, 2) and the unit's own (low byte of
// SIO_ADRESSE) as numbers.
T_UNSIGNED8 GetReceivedAddress();
T_UNSIGNED8 ConvertAddress();
// -1 when fewer than three characters were received, else whether the two
// addresses match (1) or not (0).
T_INTEGER8 CheckMyOwnAddress();
// The zone field (1..16), 0 when outside.
T_UNSIGNED8 CheckZone();
// Frame check: the first CR lies within the first 256 characters and
// within what was received, every character between the opening LF and it
// is an upper-case hex digit, and their number is even. Result: the index
// of the CR, or -1.
T_INTEGER16 CheckString();
// Whether the pairs from the address up to the CR at ENDE (checksum
// included) sum to 0 modulo 256.
bool CheckSummenAnalyse(T_INTEGER16 ende);

// ---- Building a reply in SioStd.sio_sndbuf ----

// Checksum of the reply's pairs from the address up to position N
// (exclusive).
T_UNSIGNED8 CheckSumme(T_UNSIGNED16 n);
// Sends the 12-character result reply with CODE.
void SIOError(TimingWindow *AktWindow, T_UNSIGNED8 code);
// Appends code, value (GetData) and exponent of parameter INDEX in zone
// record ZONE at position *N when it exists in the unit's configuration;
// true when appended.
bool GetGroupPara(T_UNSIGNED16 *n, T_UNSIGNED8 code, T_INTEGER16 index, T_INTEGER8 zone);
// Appends group GRUPPE for zone record ZONE; the number of parameters.
int build_group(T_UNSIGNED16 *n, T_UNSIGNED8 gruppe, T_INTEGER8 zone);
// Closes a reply of N characters with checksum and CR and sends it.
void CompleteBuffer(TimingWindow *AktWindow, T_UNSIGNED16 n);
