#pragma once
// Parameter access layer: reads a parameter's RAM value or one of its stored
// words, writes the RAM image and, when asked, the EEPROMs (queued or at
// once) and the image of a distributor board, resolves limits and decimals,
// and offers small predicates over the table. No side effects of a change
// happen here; requested changes go through put_parameter_pre.
//
// Zones 0 to 15; the zone argument is used as given, also for general
// parameters (mapping those to zone 0 is the caller's business). An index or
// zone outside the table reads 0 and writes nothing.
//
// Threads: any. No lock: every value is one aligned 16-bit word, so readers
// see the old or the new value; the store has its own locks.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/ParameterPre.h"     // get_parameter_pre, put_parameter_pre
#include "Application/Regler/SioProtokolle.h"   // canopen_ram_store
#include "Application/Regler/Sprachen.h"        // i16Fkt_GetAnzahlSprachen
#include "Application/Regler/WasserVerteiler.h" // Schreibe_EEPROM_WV1, Schreibe_EEPROM_WV2

#include <atomic>
#include <functional>
#include <vector>

// Read modes of get_parameter.
enum : T_UNSIGNED8 {
    LESE_RAM = 0,         // RAM value
    LESE_EAROM_WERT = 1,  // stored value word
    LESE_EAROM_KOPIE = 2, // stored copy word
    LESE_EAROM_KOMPL = 3, // stored complement word
};

// Storage modes of put_parameter.
enum : T_UNSIGNED8 {
    NUR_RAM = 0,          // RAM only; the unsaved flag stays set
    SPEICHERN = 1,        // store when the stored value differs (any other mode acts alike)
    SPEICHERN_IMMER = 2,  // store even when equal
    SPEICHERN_SOFORT = 4, // store even when equal, at once, never queued
    // As 1, for a write whose outcome a peer is told (a remote interface,
    // the companion): when the write-behind queue cannot take the store, or
    // the store knows it cannot write the device (bFkt_EaromSchreibbar),
    // nothing of the write happens (RAM, stored words, distributor images
    // and the unsaved flag stay as they are) and put_parameter answers
    // true, so that the peer gets its refusal instead of a value that a
    // restart would lose. Only the write itself: follow-ups the parameter
    // layer derives from it are stored with mode 1.
    SPEICHERN_ODER_ABLEHNEN = 8,
};

// The storage mode of a peer's write asked for with MODUS: RAM only stays
// so, any store becomes SPEICHERN_ODER_ABLEHNEN.
inline T_UNSIGNED8 u8Fkt_Ablehnbar(T_UNSIGNED8 modus)
{
    return modus == NUR_RAM ? modus : T_UNSIGNED8(SPEICHERN_ODER_ABLEHNEN);
}

// RAM value (mode 0) or stored word (modes 1 to 3) of INDEX (0..474) in
// ZONE, sign-extended. A parameter without storage address reports its
// initial value as stored word (its complement for mode 3).
T_INTEGER32 get_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED8 ram_earom);

// Writes VALUE into the RAM image of INDEX (0..470) in ZONE, or in all 16
// zones with ALLE_ZONEN; then, unless the mode is 0, stores it (see the
// storage modes) and mirrors it to the distributor boards. A failed or
// refused store sets err8, except that with SPEICHERN_ODER_ABLEHNEN a store
// the queue refuses, or one on a device known not writable, leaves the
// parameter untouched and the result is true (for ALLE_ZONEN: the zones
// whose store was refused). False otherwise.
T_BOOL put_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 ram_earom,
                     T_BOOL alle_zonen);

// RAM write only: the slot, the unsaved flag and the CANopen object mirror;
// the value is written otherwise, so the exact value a unit change kept
// behind it is forgotten (vFkt_ParameterGeschrieben, TqbEinh.h).
void ram_store(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert);

// The word index (EaStack.h) the value of INDEX in ZONE is stored at; -1
// for a value that is not stored (no storage address, or a per-zone row
// kept in RAM only).
T_INTEGER32 i32Fkt_ParameterWort(T_INTEGER16 index, T_INTEGER16 zone);

// Lower (OBEN false) or upper limit of INDEX as it stands now: the row's
// number plus the referenced value, or the computed limit of the few
// parameters whose limits depend on the configuration.
T_INTEGER32 get_scan_grenze(T_INTEGER16 index, T_UNSIGNED8 zone, bool oben);

// Decimal count of INDEX in the units in force.
T_INTEGER8 i8Fkt_GetScanExp(T_INTEGER16 index);

// -1 below the lower limit, 1 above the upper limit, 0 within.
T_INTEGER16 check_scan_grenzen(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert);

// Whether the store has room now for what a peer's writes
// (SPEICHERN_ODER_ABLEHNEN) of these values would queue: a free entry of the
// write-behind queue for each value that differs from what the store will
// hold. Each such value is counted as a new entry, also where it would
// replace a waiting one, so the answer errs towards "no". A request of
// several values asks before it writes any, so that it is refused whole
// rather than half written. Any thread; another writer may still take the
// room before the writes come.
struct sParameterWert {
    T_INTEGER16 index;
    T_INTEGER16 zone;
    T_INTEGER16 wert;
};
bool bFkt_SpeicherHatPlatz(const std::vector<sParameterWert> &werte);

// Whether the store can keep these values now: the device of each stored
// one is not known to be unwritable and its file takes writes as it
// stands now (bFkt_EaromSchreibbarGeprueft), whatever the value (a RAM
// value equal to it may stem from a store that failed), a unit parameter
// that changes finds its set one the store can keep whole
// (bFkt_EAStackSatzMoeglich), and the queue has room for them
// (bFkt_SpeicherHatPlatz). Values of parameters that are not stored are
// no matter. Any thread.
bool bFkt_SpeicherNimmt(const std::vector<sParameterWert> &werte);

// Whether WERT, to be stored at word index WORT, lies within the limits of
// the parameter stored there, as the stored values give them: GESPEICHERT
// (word index of a referenced parameter's value, zone 0) tells the value
// a limit's reference stands at, so that a set of values is checked in
// the units it stores itself. A row that shows its lower limit as OFF has
// none here: a value at or below it is OFF. A word that holds no
// parameter's value, and a limit that the measuring range or the
// configuration computes, are not told apart here (true). Any thread;
// reads no RAM value.
bool bFkt_WortImBereich(T_INTEGER16 wort, T_INTEGER16 wert,
                        const std::function<T_INTEGER16(T_INTEGER16)> &gespeichert);

// The parameter and zone whose value lies at word index WORT (zone 0 for a
// general parameter); false for a word that holds no parameter's value.
// Any thread.
bool bFkt_ParameterDesWortes(T_INTEGER16 wort, T_INTEGER16 &index, T_INTEGER16 &zone);

// The lower limit of INDEX as the store gives it: the row's number plus the
// stored value (or the one the queue will store) of its reference; false
// where the limit is a value of the measuring range or the configuration.
// Any thread.
bool bFkt_UntereGrenzeGespeichert(T_INTEGER16 index, T_INTEGER32 &grenze);

// A set refused at its end (EaStack.h): RAM of the parameters stored at the
// word indexes WORTE back to what the store holds for them, their unsaved
// flags cleared, the distributor images with them; where a unit parameter
// is among them, its unit back as stored first, in RAM (vFkt_EinheitImRam,
// ParameterPre.h, with the values that follow it and the actual values). In the
// thread of the set, under its lock.
void vFkt_GespeicherteWerteZurueck(const std::vector<T_INTEGER16> &worte);

// WERT clamped to the limits (the lower limit wins when they cross).
T_INTEGER16 BegrenzeParameter(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert);

// put_parameter with the value clamped by BegrenzeParameter.
void put_parameterChecked(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom,
                          T_BOOL alle_zonen);

// The RAM value of INDEX in zone 0 is not 0.
bool IstParameterAktiv(T_INTEGER16 index);

// Recipe check: when a recipe is loaded (WERKZEUG_NR_AKTIV not -1) and a
// recipe-relevant parameter gets a value different from its RAM value in
// ZONE, WERKZEUG_NR_AKTIV becomes -1 (stored). bFkt_EntlaedtWerkzeug tells
// whether it would.
void CheckWerkzeug(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone);
bool bFkt_EntlaedtWerkzeug(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone);

// Fallback value of a damaged stored triple: the row's number plus the
// referenced value.
T_INTEGER16 i16Fkt_GetKorrekturWert(T_INTEGER16 i16_Index);

// Kind predicates.
bool istParameterAllg(T_INTEGER16 index);        // one value for the unit (zone 0)
bool HatParameterDoppelPunkt(T_INTEGER16 index); // minutes shown as h:mm
bool HatParameterDatumPunkt(T_INTEGER16 index);  // day code shown as a date
bool HatParameterIPPunkte(T_INTEGER16 index);    // low half of an IPv4 address
bool iHatParameterScanOff(T_INTEGER16 index);    // the lower limit means OFF
// WERT of INDEX in ZONE is OFF: the row shows its lower limit as OFF and
// WERT lies at or below that limit as it stands now (in the units of now).
bool bFkt_IstAus(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert);

// Limits of ALARM_LIMIT by temperature unit (GRAD_C_F 0..2) and alarm mode
// (ALARM_LIMIT_KONF 0..7).
struct sAlarmGrenzen {
    T_INTEGER16 i16Min[8];
    T_INTEGER16 i16Max[8];
};
extern const sAlarmGrenzen mb_alarm_grenzen[3];

// Upper limit of SIO_ADRESSE by SIO_PROTOKOLL 0..13.
extern const T_INTEGER16 i16AdressOberGrenzen[14];

// ---- Provided by neighbouring modules ----

// Card image of the IO-board bus, one record per card address 0 to 9.
struct sIoDatenKarteIn {
    std::atomic<T_INTEGER16> i16Klemme;       // terminal-block temperature, 0.01 degC
    std::atomic<T_INTEGER16> i16SwVersion;    // software version x 100
    std::atomic<T_INTEGER16> i16ModulKennung; // module identifier
    std::atomic<T_INTEGER16> i16ExtKontakte;  // digital inputs
    std::atomic<T_UNSIGNED16> u16Watchdog;    // requests since the last valid reply
};
extern sIoDatenKarteIn stIoDatenKarteIn[10];

// RAM value of parameter INDEX in zone 0, where the general parameters live.
inline T_INTEGER32 para(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }
