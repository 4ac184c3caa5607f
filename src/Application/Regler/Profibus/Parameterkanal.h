#pragma once
// The fieldbus parameter channel: the PLC reads or writes one parameter at
// a time through an 8-byte request and an 8-byte answer riding in the
// cyclic image (Profibus modules 1, 3, 5, 7; PROFINET) or an explicit
// request (EtherNet/IP). Codes and access rights come from the parameter
// code list (SioParaCodeListe, bits 0x10 read, 0x20 write over the
// fieldbus).
//
//   | Byte | Request                         | Answer: read | write | refused |
//   |------|---------------------------------|--------------|-------|---------|
//   | 0    | count (changed for a new one)   | count        | count | count   |
//   | 1    | zone + 1 (1 = the unit)         | zone + 1     | zone+1| zone + 1|
//   | 2    | 0x10 read, 0x20 write RAM,      | command      | cmd   | command |
//   |      | 0x21 write RAM and EEPROM       |              |       |         |
//   | 3, 4 | parameter code, high byte first | code         | 0, 0  | 0, code |
//   | 5, 6 | value, high byte first (write)  | value        | 0, 0  | 0, 0    |
//   | 7    | exponent: value / 10^exp (write)| decimals     | 0     | 0       |
//
// Result codes (answer byte 4): 0 written, 3 unknown command, 4 value not
// acceptable, 5 zone not available, 6 not writable over the fieldbus, 7
// remote mode off, 8 code not released (or OPTIMIERUNG), 9 the
// self-optimisation may not start, 254 written but the store reports an
// error, or (command 0x21) not written because the store's write-behind
// queue cannot take it now.
//
// A request is new when a byte differs from the last one or the 500 ms
// blink phase has turned since: a standing read is refreshed and a
// standing write carried out again twice a second.
//
// Thread: the thread of the running bus; one bus runs at a time.

#include "Application/Regler/Def.h"

// The answer, copied into the image by the bus. All zero from start.
extern T_UNSIGNED8 ucDpKonfigKanalAntwort[8];
// What the last evaluation answered: -1 a read with its value, else the
// result code in answer byte 4 (0 written). A read's answer carries the
// code's low byte there, so only this tells a refused read apart.
extern T_INTEGER16 iDpKanalErgebnis;

// Evaluates one request (8 bytes) and updates the answer.
void DpBlockAuswerten(const T_UNSIGNED8 *anfrage);

// Answer bytes 3, 5, 6, 7 := 0, byte 4 := CODE.
void DpSIOError(T_UNSIGNED8 code);

// Writes WERT / 10^EXPONENT to parameter INDEX in ZONE with the storage
// mode storemode: rescaled to the parameter's decimals (in 64 bits), range
// and limit checked, CONTROLLER_STATUS through DpPutStatus. A changed
// value keeps the rules the serial protocols keep for it
// (eFkt_NachEigenerRegel, SioProtokolle.h): a switch-on goes through the
// unit's switch-on and its interlocks, a language is loaded; refused, 9.
// A write the store cannot keep with storemode 1 (the switch-on and the
// language too) is 254 and nothing is written. Result code 0, 4, 8, 9 or
// 254. A taken write clears the process image's
// self-optimisation latch when OPTLATCH is set (a request new by its
// bytes; not its half-second repetition).
T_UNSIGNED8 DpPutData(T_INTEGER16 index, T_INTEGER8 zone, T_INTEGER16 wert, T_INTEGER16 exponent,
                      bool optLatch = true);

// Write of CONTROLLER_STATUS: bit 1 starts (or, clear, ends) the zone's
// self-optimisation, bit 3 sets SP_SWITCH, bit 4 clears the
// self-optimisation error, bit 7 clears err8. 0, or 9 when the start is not
// allowed (nothing changes then).
T_UNSIGNED8 DpPutStatus(T_INTEGER8 zone, T_INTEGER16 wert);

// Forgets the held request and clears the answer. Tests.
void vDpKanalZuruecksetzen();
