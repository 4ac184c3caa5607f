#pragma once
// Entry parsers: turn the text typed on a keypad (or an address text of the
// system) back into a parameter value. Four forms:
//
//   form        text            value
//   number      "-12.35"        integer scaled by 10^iExp, half away from zero
//   h:mm        "1:30", "90"    minutes
//   date        "29.02.2024"    day code (year-2018)*372 + (month-1)*31 + (day-1)
//   IPv4        "192.168.1.10"  32 bits, first number in the top byte
//
// The parsers never fail loudly: a text that is no number reads as 0 and an
// invalid date or address gives 0; the caller decides by the parameter's
// limits. A number too large for 32 bits (or an infinity) saturates at the
// 32-bit bound of its sign, so that every limit test refuses it instead of
// taking a wrapped value.
//
// Threads: any; no shared state.

#include "Application/Regler/Def.h"

#include <QString>

// Decimal text with "." as decimal point to an integer with iExp decimals:
// iExp 1 to 3 round half away from zero ("12.345" with 2 gives 1235), any
// other iExp truncates toward zero ("12.7" with 0 gives 12). The text is read
// and scaled as a 32-bit float, whose rounding the stored values follow.
int iErstelleWertAusAnzeige(const QString &StrValue, int iExp);

// "h:mm" to minutes: hours x 60 plus the first two characters after the
// first ":" ("1:305" gives 90, ":45" gives 45); without ":" the text is a
// plain number of minutes. Parts that are no integer read as 0.
int iErstelleWertAusAnzeigeDoppelPunkt(const QString &StrValue);

// "d.m.y" (two-digit years count from 2000) to a day code; 0 for anything
// that is not a calendar date from 2018 to 2099. 0 is also 1 January 2018.
int iErstelleWertAusAnzeigeDate(const QString &StrValue);

// "a.b.c.d" with every part 0 to 255 to a x 2^24 + b x 2^16 + c x 2^8 + d,
// computed and returned unsigned; 0 when there are not exactly four parts
// or a part lies outside 0 to 255. A part that is no integer reads as 0.
T_UNSIGNED32 iErstelleWertAusAnzeigeIPAdresse(const QString &StrValue);
