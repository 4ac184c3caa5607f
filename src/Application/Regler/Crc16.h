#pragma once
// CRC-16 with the reflected polynomial 0xA001 and the check field of the
// unit's record files.
//
// One table pair serves every CRC-16 of the unit:
//   - CRC-16/MODBUS (start 0xFFFF, no final XOR): u16Fkt_Crc16 and
//     u16Fkt_MB_Crc16, one computation under two names. It guards the
//     IO-bus and Modbus frames (low byte first on the wire) and the record
//     lines of the parameter-set, program, recipe and distributor-image
//     files. "123456789" gives 0x4B37, "abc" 0x5749, no bytes 0xFFFF.
//   - CRC-16/ARC (start 0): u16Fkt_Crc16Arc, the language file's CRCs.
//
// Check field of a record line: the record text (from the start of the
// line up to and including the ":" in front of the field, never the line
// end) is followed by the low byte of its CRC-16/MODBUS taken as a signed
// number and printed "%04d", so always four characters:
//
//   | Low byte    | Signed     | Field         |
//   |-------------|------------|---------------|
//   | 0x00..0x7F  | 0..127     | "0000".."0127"|
//   | 0x80..0xFF  | -128..-1   | "-128".."-001"|
//
// A reader compares only the low eight bits of the number it reads, so
// "0311" checks like "0055". Record texts covered, by file:
//
//   | File                      | Record text                          | Bytes |
//   |---------------------------|--------------------------------------|-------|
//   | LogPara.bin, *.wzg main   | "%04d:%04d:%04d:%06d:"               | 22    |
//   | *.wzg distributor block   | "%04d:%04d:%04d:%04d:%06d:"          | 27    |
//   | *.prog line 2             | "%02d:%04d:" (field then ":")        | 8     |
//   | *.prog step line          | "%02d:" and nine "%04d:" (then ":")  | 48    |
//   | WV1_WV2_EEPROM.dat        | "%04d:%06d:%06d:" (never checked)    | 19    |
//
// Everything here is pure: any thread, no lock.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QString>

// The CRC-16/MODBUS table pair (Modbus over Serial Line): u8_CRCHiTable
// feeds the low byte of the result, u8_CRCLoTable the high byte.
extern const T_UNSIGNED8 u8_CRCHiTable[256];
extern const T_UNSIGNED8 u8_CRCLoTable[256];

// One byte step on CRC (reflected, 0xA001).
void AddCRC(T_UNSIGNED16 &crc, T_UNSIGNED8 byte);

// CRC-16/MODBUS of usDataLen bytes at pu8_Msg; u16Fkt_Crc16Lang for more
// than 65535 bytes (the store's journal).
T_UNSIGNED16 u16Fkt_Crc16(const T_UNSIGNED8 *pu8_Msg, T_UNSIGNED16 usDataLen);
T_UNSIGNED16 u16Fkt_Crc16Lang(const void *pData, T_UNSIGNED32 len);
T_UNSIGNED16 u16Fkt_MB_Crc16(const T_UNSIGNED8 *pu8_Msg, T_UNSIGNED16 usDataLen);

// CRC-16/ARC of len bytes (start value 0).
T_UNSIGNED16 u16Fkt_Crc16Arc(const void *pData, T_UNSIGNED32 len);

// The four-character check field of the record text Satz (at most 65535
// bytes), to be written directly behind it.
QString sFkt_PruefFeld(const QByteArray &Satz);

// True when Zeile holds at least SatzLaenge + 4 bytes and the four
// characters behind its first SatzLaenge bytes are a decimal number (digits,
// or "-" and three digits) whose low eight bits equal the low byte of the
// CRC of those SatzLaenge bytes.
bool bFkt_PruefFeldOk(const QByteArray &Zeile, int SatzLaenge);
