#pragma once
// The parameter-set file "LogPara.bin" on the USB stick: the unit's stored
// parameters, carried to another unit or back to the same one. ASCII text,
// fixed-length records, each guarded by its record check field (Crc16.h).
//
//   | Piece      | Bytes   | Content                                          |
//   |------------|---------|--------------------------------------------------|
//   | header     | 13      | "LogPara.bin" CR LF                              |
//   | record 1   | 28      | line 1, address 0, parameter 0, the software     |
//   |            |         | version of the writer                            |
//   | records    | 28 each | one stored parameter value each, lines 2, 3, ... |
//   | trailer    | 11      | "LogPara.bin", no line end: the end of the file  |
//
// Record, format "%04d:%04d:%04d:%06d:" then the check field and CR LF:
//
//   | Bytes | Field                                                        |
//   |-------|--------------------------------------------------------------|
//   | 0-3   | line number, 1 for record 1                                  |
//   | 5-8   | EEPROM address of the parameter (earom_adr), the key on read |
//   | 10-13 | parameter index                                              |
//   | 15-20 | value: the signed 16-bit RAM value ("-00012" for -12)        |
//   | 22-25 | check field over bytes 0-21                                  |
//   | 26-27 | CR LF                                                        |
//   (bytes 4, 9, 14 and 21 are ":")
//
// The zone is not stored: consecutive records of the same parameter and
// address stand for zones 0, 1, 2, ...; any other record for zone 0. The
// records follow the walk of USB_SatzMenues.h, leaving out DEVICE_NR_LO,
// DEVICE_NR_HI, SPERR_CODE and every parameter without an EEPROM address:
// 287 parameter records without distributor, 463 with one.
//
// Reading is all or nothing: the whole file is read and checked before one
// value is taken, so a file that fails changes nothing. It fails when it
// cannot be read, its header is not "LogPara.bin", a check field or the
// line sequence is wrong, record 1 does not name parameter 0, an address
// belongs to no parameter, a value lies outside -32768..32767, more than 16
// records run for one per-zone parameter, or the file does not end in the
// trailer directly after a record. Another software version in record 1
// asks T349_USB_SWStimmtNichtTrotzdem first. The values are taken in the
// units they were written in: when the set carries GRAD_C_F,
// DRUCK_EINHEITEN or DURCHFLUSS_EINHEITEN, the unit first takes those
// units and converts what the set does not carry, as a unit change in the
// settings does (TqbEinh.h). The values go into RAM (one the unit holds
// already as it stands, vFkt_SatzWertSchreiben), are checked against the
// limits of their units, a value still outside them is clamped (logged
// and named to the caller), and then all are stored through the EEPROM
// queue and the exact values of the unit changes forgotten (a new
// parameter image, vFkt_HerkunftVergessen); the unit's number and lock
// code (DEVICE_NR_LO, DEVICE_NR_HI, SPERR_CODE) are never taken from a
// file. The service import leaves the
// unit's units as they are (they are no service parameters): its values
// are converted from the file's units into the unit's, as a unit change
// converts them, and nothing else changes.
//
// GUI thread only.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The whole file as SpeichereParametersatz2 writes it, from the present RAM
// values (for the writer and its tests).
QByteArray baFkt_ParametersatzDatei();

// Writes "LogPara.bin" to the stick (mutexUSB held from open to close),
// replacing a file of that name. True when the whole file was written; the
// caller shows T340_ParameterListeExportiert, or T1147_FehlerBeimExportieren
// when it was not.
bool SpeichereParametersatz2();

// Reads "LogPara.bin" from the stick into the operator parameters (those
// with neither bit 0x1 nor bit 0x4 of status_parameter). Takes mutexUSB
// itself; the stick is mounted by the open and unmounted by the close. 0
// when read to its trailer and taken, 1 in every other case (then nothing
// was changed). The caller shows T341_ParameterListeImportiert or
// T350_USB_KonnteDateiNichtLesen; with 0, NICHTUEBERNOMMEN (when given)
// names, one line each, the values the unit could not take as they stood
// (sFkt_SatzWertNichtGenommen), empty when it took every value.
T_BOOL LeseParametersatz2(QString *NichtUebernommen = nullptr);

// Reads "LogPara.bin" from the top folder of the stick into the service
// parameters (status_parameter bits 0x20, 0x40, 0x80 or 0x100). The caller
// holds mutexUSB and has mounted the stick (HW_USB::MountStick succeeded)
// and unmounts it afterwards: this function neither locks nor mounts; it
// opens the file under "/media/usb-drive/" itself, never through a link.
// Result and NICHTUEBERNOMMEN as LeseParametersatz2.
T_BOOL LeseServiceParametersatz(QString *NichtUebernommen = nullptr);

// One line naming a value of a set (a parameter set, a recipe) that the
// unit does not take as it stands: the parameter's name as its menu shows
// it (with its circuit or board number), WERT and the limits in force,
// with their decimals and units, and the value taken STATTDESSEN when it
// differs ("<name>: 150 °C (10 °C .. 100 °C) -> 100 °C").
// GUI thread (the menu texts).
QString sFkt_SatzWertNichtGenommen(T_INTEGER16 Index, T_INTEGER16 Zone, T_INTEGER32 Wert, T_INTEGER32 Stattdessen);

// ---- the reader's pieces, for tests and the fuzz target ----

// Which parameters a reader takes.
enum eSatzArt : int {
    SATZ_BEDIENER = 0, // operator parameters
    SATZ_SERVICE = 1,  // service parameters
};

struct sSatzWert {
    T_INTEGER16 Index;
    T_INTEGER16 Zone;
    T_INTEGER16 Wert;
};

// Result of checking a file's content.
struct sSatzPruefung {
    bool Ok = false;            // the whole file is sound
    T_INTEGER16 Version = 0;    // the value of record 1
    std::vector<sSatzWert> Werte; // the values ART takes, in file order
    // The file's units (GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN),
    // whether ART takes them or not; -1 where the file carries none.
    T_INTEGER16 Grad = -1, Druck = -1, Fluss = -1;
};

// ---- record fields, shared with the mould recipe file ----

// The field of LAENGE bytes at VON of SATZ when it is a whole decimal
// number ("-" allowed in front, leading zeros): into WERT, true. False for
// anything else (a blank, a letter, a field beyond the end).
bool bFkt_SatzFeldZahl(const QByteArray &Satz, int Von, int Laenge, int &Wert);

// The parameter a record with EEPROM address ADRESSE and parameter INDEX
// stands for: INDEX when its row has that address, else the lowest row
// (0..470) that has it, so a file of a table whose indexes moved is still
// read; -1 for an address no parameter has.
int iFkt_ParameterZuAdresse(int Adresse, int Index);

// DEVICE_NR_LO, DEVICE_NR_HI and SPERR_CODE: never written, never taken.
bool bFkt_ReistNieImParametersatz(T_INTEGER16 index);

// Checks the content DATEI of a parameter-set file as described above and
// collects the values of the parameters that ART takes. Pure: no parameter
// is touched. Any thread.
sSatzPruefung stFkt_PruefeParametersatz(const QByteArray &Datei, eSatzArt Art);
