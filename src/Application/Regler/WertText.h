#pragma once
// Value text: the one conversion of a parameter value into the text that
// screens, logs and exports show, by the parameter's display kind in the
// parameter table, optionally followed by the text of the unit in force.
//
//   kind (StatusAnzeige)        value                 text
//   0x0002 at or below the      any                   the OFF text, never a unit
//          lower limit
//   0x0004                      minutes               "10:05"
//   0x0100                      day code              "29.02.2024"
//   0x0020                      minutes               whole hours "10"
//   0x0400                      32-bit address        "192.168.1.10"
//   otherwise                   iExp 1..3 decimals    "-0.05" (always ".")
//
// A few status parameters have texts of their own (software versions as
// "major/minor", the 16-bit sensor condition word in hex).
//
// Unit texts: a temperature, a temperature difference (K) or a rate (K/min)
// whose number follows the temperature unit reads in degF with GRAD_C_F 1
// ("°F", "°F/min"); pressures and flows follow DRUCK_EINHEITEN and
// DURCHFLUSS_EINHEITEN; a choice carries no unit.
//
// Threads: the GUI thread and the start-up thread; the texts are fetched
// into buffers of the call's own, not into gw_AusgabeString.

#include "Application/Regler/Def.h"

#include <QString>

// Replaces tmpString with the text of iValue as parameter ParameterIndex with
// iExp decimals (0 to 3; other counts show the plain integer). With
// MitEinheit the unit text follows (temperature, pressure and flow units as
// GRAD_C_F, DRUCK_EINHEITEN and DURCHFLUSS_EINHEITEN select them), with
// MitLeerZeichen after a narrow no-break space (U+202F). A parameter index
// outside the table shows the plain number without unit.
void CreateZahlenString(T_INTEGER32 iValue, int iExp, QString &tmpString, int ParameterIndex, bool MitLeerZeichen,
                        T_BOOL MitEinheit);

// True when VALUE of parameter PARAMETERINDEX reads as off: its display
// kind shows the OFF text at the lower limit (0x0002) and the value lies at
// or below that limit. A limit never set (an initial value below a range
// that starts higher, such as -1 under TEMP_MIN - 1) is off as well.
bool bFkt_WertIstAus(int ParameterIndex, T_INTEGER32 iValue);

// The short unit texts of the units in force, for axes, headings and
// tiles: temperature by GRAD_C_F ("°F" with 1, else "°C"), flow by
// DURCHFLUSS_EINHEITEN ("m³/h" with 2, "gpm" with 3, else "l/min"),
// pressure by DRUCK_EINHEITEN ("psi" with 2, else "bar"); the same texts as
// the language file's unit texts, which the value texts use.
QString sFkt_TemperaturEinheit();
QString sFkt_DurchflussEinheit();
QString sFkt_DruckEinheit();

// The unit text PARAMETERINDEX is shown with in the units now in force (see
// above); empty when it has none.
QString sFkt_EinheitText(int ParameterIndex);

// Text id of the unit parameter PARAMETERINDEX is shown with in the units
// now in force (GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN), and in
// *MODUS the mode to fetch it with; T001_Leertext when it has none. A row
// whose decimals are fixed (not the measuring range's) holds its number in
// the factory unit and keeps that unit's text. A rate in degF keeps the id
// of K/min: sFkt_EinheitText gives its text. For screens that fetch their
// texts once instead of on every refresh and show no rate (the process
// lists).
T_INTEGER32 i32Fkt_EinheitTextId(int ParameterIndex, T_INTEGER32 *modus);

// Screens: the cooling water's differential pressure (ISTWERT_DRUCK_DIFF_COOLW)
// is kept in tenths of bar whatever pressure unit is in force (it is
// measured on DIFFPR_MAX and compared with MIN_PRESSURE_CW, both set in
// bar). While psi is in force a screen shows it in whole psi, as the unit's
// other pressures: *WERT (tenths of bar) and *EXP become the shown number
// and decimals, and the result is the unit text id T1104_psi. Any other
// parameter or unit: T001_Leertext, nothing changed.
T_INTEGER32 i32Fkt_InPsiGezeigt(int ParameterIndex, T_INTEGER32 *wert, int *exp);

// The 32-bit value of a pair of parameters in ZONE: i16LoIndex holds the low
// half, the next parameter the high half (IPv4 addresses, the device
// number). The low half is taken unsigned, so a subnet mask stored as
// -256 / -1 reads 0xFFFFFF00. An index without a following parameter gives 0.
T_UNSIGNED32 u32Fkt_GetParameterPaar(T_INTEGER16 i16LoIndex, T_INTEGER16 zone);
