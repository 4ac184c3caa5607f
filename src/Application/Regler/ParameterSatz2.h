#pragma once
// The backup parameter set and the maintenance dates.
//
// The backup set is a second copy of the main settings in a reserved area of
// the EEPROMs: PARAMETER_STORE = 1 saves the working values into it, the
// factory-reset screen restores it, and the same lists make up a mould
// recipe. Each entry is one stored triple (Earom.h) at its backup address A:
//
//   list                          A            word
//   ZweiterParametesatz (101)     300..400     main 3A (900..1202)
//   WV_WerkzeugParameterTabelle   1100..1115   external 3(A-1000), general
//     (21, distributor)           1030..1035   external 1200 + 375z + 3(A-1000), per zone
//
// Maintenance dates are day codes:
//   code = (year - 2018) x 372 + (month - 1) x 31 + (day - 1)
// Date arithmetic (adding days, days between) uses the calendar; a code
// naming a day a month does not have (30 February) counts on into the next
// month.
//
// Threads: the writer of PARAMETER_STORE or of the reset (usually the GUI
// thread), the start-up thread. Stores go through the write-behind queue.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"

#include <QDate>

#include <atomic>

struct ParameterSatz2 {
    eParameterTabelle IndexParameter;
    T_INTEGER16 earom_adr; // backup address, -1 on the end entry
};

constexpr int LaengeWerkzeuglisteListe = 101;
constexpr int LaengeWerkzeuglisteListeWV = 21;

// 101 entries and the end entry {377, -1}.
extern const ParameterSatz2 ZweiterParametesatz[LaengeWerkzeuglisteListe + 1];
extern const ParameterSatz2 WV_WerkzeugParameterTabelle[LaengeWerkzeuglisteListeWV];

// Today's day code (GetCurrentDate), and the day the safety-valve test falls
// due (GetDateSiVentOver).
extern std::atomic<T_UNSIGNED16> u16AktuellesDatum;
extern std::atomic<T_UNSIGNED16> u16AktDatumSafetyVentil;

// Word index of entry E in zone Z: 3A for an address up to 1000 and for a
// general distributor entry (above 3000 means external), 1200 + 375z + 3A
// for a per-zone distributor entry.
T_INTEGER16 i16Fkt_Satz2WortIndex(const ParameterSatz2 &e, T_INTEGER16 zone);

// Queue the initial value of every entry into its backup address (the
// distributor list in all 16 zones for per-zone entries). Failures set err8.
void InitZweitenParameterSatz();
void InitZweitenParameterSatzWV();

// Queue the current RAM values into the backup addresses; the distributor
// entries (each zone its own value) only with distributor 1 configured.
void SchreibeZweitenParameterSatz();

// Restores the backup set over the working parameters: the main mirror is
// read from the device again; the unit takes the backup's units as a
// parameter set's import takes a set's (vFkt_EinheitenDesSatzes: what the
// backup does not carry is converted into them), then each entry's value
// word is written (vFkt_SatzWertSchreiben, zone 0, storage mode 1), with
// distributor 1 also the distributor entries zone by zone, all as one unit
// change, the converted values stored as well; then the units in force are
// remembered (vFkt_EinheitenMerken) and the exact values forgotten (a new
// parameter image). Values are taken as stored.
void LadeZweitenParameterSatz();

// Read mode 0: -1. Modes 1 to 3: the value, copy or complement word of the
// triple at word index WORTINDEX (main mirror; for the WV variant the word
// index is above 3000 and names the external mirror).
T_INTEGER32 GetParameterSatz2(T_INTEGER16 wortIndex, int modus);
T_INTEGER32 GetParameterSatz2WV(T_INTEGER16 wortIndex, int modus);

// Queues WERT at WORTINDEX; nothing for a negative word index or a parameter
// outside 0..470. A refused store sets err8.
void PutParameterSatz2(T_INTEGER16 index, T_INTEGER16 wortIndex, T_INTEGER16 wert);

// ---- maintenance dates ----

// Day code of DATUM, and the date of a day code.
T_UNSIGNED16 u16Fkt_TagCode(const QDate &datum);
QDate Fkt_DatumAusTagCode(T_UNSIGNED16 code);

// NEXT_SERVICE_SAFETYVALVE := today (storage mode 1).
void WartungZaehlerSicherheitsventilZuruecksetzen();
// Days from the date in NEXT_SERVICE_SAFETYVALVE to today.
T_INTEGER16 GetVerbrauchteTage();
// NEXT_SERVICE_DATE := today + DAYS_SERVICE_INTERVALL days; the operating
// time at the reset into AL_SERVICE_TIMER_LOW/HIGH (storage mode 1).
void WartungIntervallZaehlerZuruecksetzen();
void GetCurrentDate();
void GetDateSiVentOver();

// Where "today" comes from (the unit clock by default); tests set a fixed
// day. Set it before other threads use the dates.
void vSetzeDatumQuelle(QDate (*Quelle)());
