#pragma once
// Engineering units: the temperature (GRAD_C_F 0 degC, 1 degF, 2 0.1 degC),
// pressure (DRUCK_EINHEITEN 0 off, 1 bar, 2 psi) and flow
// (DURCHFLUSS_EINHEITEN 0 off, 1 l/min, 2 m3/h, 3 US gal/min) units in
// force; the conversion in place of every stored value when a unit changes;
// point conversions between the unit in force and fixed units.
//
// Stored representation:
//   temperature  degC, degF: whole degrees; 0.1 degC: tenths
//   hysteresis   degC and 0.1 degC: tenths; degF: whole degrees
//   pressure     bar: tenths of a bar; psi: whole psi
//   flow         tenths of the unit in all three units
//
// Threads: the unit change runs in the writer's thread of the unit
// parameter; the point conversions in any thread.
//
// A unit change is one step for every reader: the unit parameter, every
// stored value of its quantity, the actual values and the trend rings
// change together while cEinheitenWechsel is held (EinheitenSperre, the
// unit's one order of unit changes). Every writer of a unit parameter makes
// its write and the conversion one change: a requested write through
// bFkt_PutParameterStandard (the screens, the companion, the serial
// protocols, the fieldbus parameter channel, the diagnosis), a set of
// values in its own units (import, recipe), a reload of the whole image
// (factory reset, reset to initial values) and the diagnosis's way back
// under a cEinheitenWechsel of their own. Every requested write of a value
// the units change waits for a change another thread is making
// (cEinheitenWarten), so no value is converted twice. The samplers (trend,
// actual values) never wait for a change and never write between two
// steps of it; readers that show or send a value with its unit read under
// vFkt_InEinerEinheit. What a change stores is stored as one set at its
// end (EaStack.h): after a stop or a power loss at any moment the stored
// values of the quantity are all in the unit stored with them.
//
// Round trips are lossless: beside every value a unit change converts, the
// exact value it came from and that value's unit are kept until the value
// is written otherwise (a write counter per parameter and zone), and the
// next change converts from that exact value, not from the rounded one;
// back in its own unit the value is the one it was. The exact values of
// the stored values come back after a restart from a record of their
// own (made of the exact values behind the values given to the store, not
// behind RAM: a value written to RAM alone, or units switched in RAM alone,
// leave it), and the distributor's from the boards' words where those agree with
// the stored values (the pressure display off counts as bar and the flow
// display off as l/min, their scales). Sensor scaling that the measurement
// needs finer than the stored tenths of m3/h or gal/min (the distributor's
// flow scale) is read through that exact value (f64Fkt_DurchflussLminExakt).
//
// Record file "EinheitenHerkunft.dat" in the application folder, one line
// per exact value of a stored parameter (only those whose value is not its
// own exact value):
//
//   | Bytes | Field                                                     |
//   |-------|-----------------------------------------------------------|
//   | 0-4   | "%04d:" parameter index                                   |
//   | 5-7   | "%02d:" zone                                              |
//   | 8-14  | "%06d:" exact value                                       |
//   | 15-16 | "%1d:" its unit (GRAD_C_F, DRUCK_EINHEITEN or              |
//   |       | DURCHFLUSS_EINHEITEN value of the parameter's quantity)   |
//   | 17-23 | "%06d:" the stored value it stands for                    |
//   | 24-25 | "%1d:" the unit the stored value is in                    |
//   | 26-29 | check field of bytes 0-25 (Crc16.h)                       |
//   | 30-31 | CR LF                                                     |
//
// e.g. "0436:00:000010:1:000001:2:" and its check field: KONF_DF_FLOW_LOW
// 0.1 m3/h stands for 1.0 l/min. A line is taken only when it fits: its
// check field, a stored parameter of a quantity with units, the unit in
// force and the stored value as named, and the exact value converting to
// the stored one (or the value OFF); a parameter named twice is taken from
// neither line. What does not fit is refused and logged, never guessed at.

#include "Application/Regler/Def.h"

#include "platform/PiMutex.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// End marker of the conversion lists.
constexpr T_INTEGER16 EINHEITEN_LISTE_ENDE = 4095;

// Conversion lists (parameter indices, ended by EINHEITEN_LISTE_ENDE).
extern const T_INTEGER16 celsius10_abs_tab[]; // absolute temperatures
extern const T_INTEGER16 celsius10_rel_tab[]; // temperature differences
extern const T_INTEGER16 gesamt_tab[];        // limits re-checked after a unit change
extern const T_INTEGER16 bar_psi_tab[];       // pressures
extern const T_INTEGER16 durchfluss_tab[];    // flows

// OFF value of the distributor temperature alarms in the old unit during a
// temperature unit change (TEMP_MIN - 1 before the change).
extern T_INTEGER16 ALARM_TEMP_AUS_alt;

// Unit changes: convert every stored value of the quantity from ALT to NEU
// in place (general parameters in zone 0, per-zone ones in all zones), each
// written with put_parameter and storage mode MODUS. The caller has already
// written the new unit parameter. Temperature and pressure changes end with
// a limit re-check and the recomputation of the actual values. Each is a
// unit change (cEinheitenWechsel) of its own, or part of the caller's.
// A value RAM holds apart from the store (written to RAM alone, as the
// distributor start check lowers the set-point limit) stays so: with a
// MODUS that stores, the store's number is converted and stored, and
// RAM's converted in RAM alone (the limit re-check clamps it there), so
// that a round trip stores the same values whether a start came between
// or not. The start check's lowering itself, while it stands, is made
// again after a temperature change, as a start in the new unit makes it
// (bFkt_SollwertGrenzeAufVerteilerSenken).
void berechne_einheiten(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus);
void berechne_druck_einheiten(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus);
void berechne_durchfluss_einheiten(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus);

// The start's check of the distributor boards: when the set-point limit
// OBERE_GRENZE_SOLLWERT lies above the distributor's highest temperature
// TEMP_MAX, it is lowered to it in RAM alone, with its follow-ups (SP_MAX,
// the set points, ...), so that the stored limit stays and the next start
// checks again; true then. While the values it moved hold the numbers it
// gave them, a temperature change that stores makes the lowering again
// from the stored values, as a start in the new unit does, instead of
// converting those numbers. Any thread (under the unit change lock).
bool bFkt_SollwertGrenzeAufVerteilerSenken();

// Before a set of values written in its own units is taken as it stands
// (a parameter-set file, a mould recipe): the unit takes the set's units
// GRAD, DRUCK and FLUSS (the set's GRAD_C_F, DRUCK_EINHEITEN and
// DURCHFLUSS_EINHEITEN; a value outside its unit parameter's limits, -1 for
// one the set does not carry, leaves that quantity as it is), and every
// present value is converted as a unit change in the settings converts it,
// with storage mode MODUS: by default all in RAM (storage mode 0, marked
// unsaved). So what the set does not carry (the factory set-point limits,
// the distributor ranges) reads in the set's units, and the set's values
// meet the limits of their own units. Ends with the measuring-range
// constants of the new units. The caller stores (ram_to_earom) or reloads
// (init_ram) what it kept in RAM. The thread of the caller.
void vFkt_EinheitenDesSatzes(T_INTEGER16 grad, T_INTEGER16 druck, T_INTEGER16 fluss, T_UNSIGNED8 modus = 0);

// A stored value converted from unit ALT into unit NEU as a unit change
// converts it (the same rounding): a temperature (GRAD_C_F values; RELATIV
// for a difference), a pressure (DRUCK_EINHEITEN values) or a flow
// (DURCHFLUSS_EINHEITEN values; 0 stays 0). Equal or unknown units leave
// the value; results beyond 16 bits saturate. Any thread.
T_INTEGER16 i16Fkt_TemperaturUmrechnen(T_INTEGER16 wert, T_INTEGER16 alt, T_INTEGER16 neu, T_BOOL relativ);
T_INTEGER16 i16Fkt_DruckUmrechnen(T_INTEGER16 wert, T_INTEGER16 alt, T_INTEGER16 neu);
T_INTEGER16 i16Fkt_DurchflussUmrechnen(T_INTEGER16 wert, T_INTEGER16 alt, T_INTEGER16 neu);

// The factory value of INDEX in the units in force (zone-0 RAM of GRAD_C_F,
// DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN): the factory values are degC, bar
// and l/min; a parameter of the conversion lists (and ALARM_LIMIT,
// VALVE_DT_COM, the hysteresis) is converted as a unit change from those
// units would convert it. A factory value that is OFF stays as it stands
// (OFF under the factory limits of every unit). Any thread.
T_INTEGER16 i16Fkt_InitialwertInEinheit(T_INTEGER16 index);

// ---- One order of unit changes ----

// Held by every unit change from the write of its unit parameter to the
// last converted value and trend sample; a change made while one is held
// by the same thread (a set's three units) is part of it. The trend's
// sampling step and the actual values' writers only try it: they never
// wait for a change another thread is making.
platform::PiRecursiveMutex &EinheitenSperre();

// GRAD_C_F, DRUCK_EINHEITEN or DURCHFLUSS_EINHEITEN.
bool bFkt_IstEinheitParameter(T_INTEGER16 index);

// Counts the unit changes: odd while one is being made. Any thread.
T_UNSIGNED32 u32Fkt_EinheitenStand();

// Whether the calling thread is in the middle of a unit change.
bool bFkt_ImEinheitenWechsel();

// A unit change as one step (RAII): takes EinheitenSperre and makes the
// count odd; the outermost one, when it ends, makes it even, writes the
// distributor boards' words held back meanwhile
// (vFkt_VerteilerNachEinheitenWechsel), releases the lock, takes the trend
// sample that came meanwhile and writes the distributor image file once for
// all the board words the change wrote (rather than once for each of them).
class WVBildDateiSammler;
class cEinheitenWechsel {
public:
    cEinheitenWechsel();
    ~cEinheitenWechsel();
    cEinheitenWechsel(const cEinheitenWechsel &) = delete;
    cEinheitenWechsel &operator=(const cEinheitenWechsel &) = delete;

private:
    WVBildDateiSammler *bildDatei_;
};

// A requested write of INDEX (from a screen, the companion, a serial
// protocol, Modbus, a fieldbus, CANopen), while the object lives: when
// INDEX is a unit parameter or a value the units change, it waits for a
// unit change another thread is making and holds the next one off, so
// that the value is taken in the unit in force when it is written and
// converted by no change or by one, never half. Nothing for other
// parameters. Not for the controller's own writes in the 10 ms tick.
// Without INDEX: whatever is written (the store's drain of everything
// queued, CheckStackCountDelay).
class cEinheitenWarten {
public:
    explicit cEinheitenWarten(T_INTEGER16 index);
    cEinheitenWarten();
    cEinheitenWarten(const cEinheitenWarten &) = delete;
    cEinheitenWarten &operator=(const cEinheitenWarten &) = delete;

private:
    void warte();
    std::unique_lock<platform::PiRecursiveMutex> lock_;
};

// An actual value computed since the count read STAND, in the units that
// were in force then, written to INDEX in ZONE (RAM only) unless a unit
// change began since or is being made: then it is dropped (the change
// converts what the parameter holds, the next measurement is in the new
// unit). Never waits. True when written.
bool bFkt_IstwertSchreiben(T_UNSIGNED32 stand, T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert);

// Runs LESEN (reads only) so that what it reads lies wholly before or
// wholly after any unit change: again when a change came between. In the
// thread of a unit change, at once. Not for the real-time threads.
void vFkt_InEinerEinheit(const std::function<void()> &lesen);

// ---- Steps of a unit change, for tests ----
//
// The unit calls vFkt_EinheitenWechselSchritt at these moments; a test
// acts there through the hook it sets (tests/support/EinheitenHaken.h):
//   1   a unit parameter's value has been written in a unit change
//       (bFkt_PutParameterStandard, vFkt_EinheitenDesSatzes), before its
//       quantity is converted
//   2-4 after each conversion list, the actual values, the trend
//   EINHEITEN_SCHRITT_ENDE         the outermost change has ended: the
//                                  count is even, the lock released
//   EINHEITEN_SCHRITT_LESER_WARTET a reader (vFkt_InEinerEinheit) is about
//                                  to wait for a change another thread is
//                                  making (called in the reader's thread)
//   EINHEITEN_SCHRITT_SCHREIBER_WARTET a requested write (cEinheitenWarten)
//                                  is about to wait likewise
//   EINHEITEN_SCHRITT_JOURNAL      a set's journal has just been written
//                                  (EaStack.h), nothing of it stored yet
//                                  (called under the store's locks: the
//                                  hook must not store)
// Without a hook (the unit) nothing happens.
constexpr int EINHEITEN_SCHRITT_PARAMETER = 1;
constexpr int EINHEITEN_SCHRITT_ENDE = 10;
constexpr int EINHEITEN_SCHRITT_LESER_WARTET = 11;
constexpr int EINHEITEN_SCHRITT_SCHREIBER_WARTET = 12;
constexpr int EINHEITEN_SCHRITT_JOURNAL = 13;
void vFkt_EinheitenWechselSchritt(int schritt);
// HAKEN is called with the step, in the thread that reaches it; null: none.
void vFkt_EinheitenWechselHakenSetzen(void (*haken)(int schritt));

// ---- Exact values beside the converted ones ----

// Stored tenths of the flow unit EINHEIT (a DURCHFLUSS_EINHEITEN value)
// that stand for 60 l/min: 36 for m3/h, 158 for gal/min, 600 for l/min and
// any other value. Any thread.
T_INTEGER32 i32Fkt_DurchflussFaktor(T_INTEGER16 einheit);

// The quantities the units change, each converted its own way.
enum class eEinheitGroesse { Keine, Temperatur, TemperaturRelativ, Hysterese, Druck, Fluss };
// WERT of quantity G from unit VON into unit NACH (values of its unit
// parameter) with the unit change's own conversions: the magnitude rounded
// half away from zero, beyond 16 bits saturated. Keine: WERT. Any thread.
T_INTEGER16 i16Fkt_GroesseUmrechnen(eEinheitGroesse g, T_INTEGER16 wert, T_INTEGER16 von, T_INTEGER16 nach);
// The unit in force of quantity G (its unit parameter in RAM; 0 for
// Keine). Any thread.
T_INTEGER16 i16Fkt_EinheitDer(eEinheitGroesse g);
// The unit parameter G follows (GRAD_C_F, DRUCK_EINHEITEN or
// DURCHFLUSS_EINHEITEN); -1 for Keine. Any thread.
T_INTEGER16 i16Fkt_EinheitParameterDer(eEinheitGroesse g);

// The value of a flow parameter INDEX in ZONE (RAM) in tenths of l/min,
// unrounded: from the exact value it was converted from where it still
// holds that conversion, else from the value itself. Any thread.
double f64Fkt_DurchflussLminExakt(T_INTEGER16 index, T_INTEGER16 zone);

// Whether V, the value of INDEX in ZONE in the units in force, still holds
// a unit change's conversion: then WERT and EINHEIT (a GRAD_C_F,
// DRUCK_EINHEITEN or DURCHFLUSS_EINHEITEN value) are the exact value it was
// converted from. Any thread.
bool bFkt_ExakterWert(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 &wert, T_INTEGER16 &einheit);

// Records that V, now held by INDEX in ZONE in the units in force, stands
// for the exact value WERT in unit EINHEIT (a board's word taken over),
// until the parameter is written again. The board's image holds the word,
// so this alone does not rewrite the record (a later record holds it).
void vFkt_HerkunftMerken(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 wert,
                         T_INTEGER16 einheit);

// INDEX in ZONE has been written (ram_store): the exact value kept behind
// it is forgotten, whatever number was written. Lock-free; any thread, the
// real-time ones included.
void vFkt_ParameterGeschrieben(T_INTEGER16 index, T_INTEGER16 zone);

// WERT, to be written to INDEX in ZONE, has been given to the store
// (put_parameter, before RAM takes it): the exact value behind the stored
// value is the one behind WERT in RAM where the value is stored as it
// stands (cWerteWieSieStehen), none otherwise (a value written is its own
// exact value). A unit change's conversion keeps it afterwards (its own
// exact value). Lock-free.
//
// GESPEICHERT_ALS: the number the store takes for WERT
// (i16Fkt_WertFuerSpeicher); where it differs, or the store's unit of the
// quantity differs from RAM's, the stored value stands for WERT in RAM's
// unit.
void vFkt_ParameterGespeichert(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_INTEGER16 gespeichertAls);

// The number to store for WERT, the value of INDEX in ZONE in the units in
// force: where the units of its quantity were switched in RAM alone (the
// store still holds another unit parameter), WERT converted into the unit
// the store holds, OFF as the store's OFF, so that the stored set is never
// in two units and a restart brings the value the writer meant; WERT
// itself otherwise, and inside a unit change or a set, which store their
// own unit words with their values. Any thread.
T_INTEGER16 i16Fkt_WertFuerSpeicher(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert);

// While an object lives, the calling thread's writes store values as they
// stand in RAM (ram_to_earom): no value is written otherwise, and the exact
// values behind them stay.
class cWerteWieSieStehen {
public:
    cWerteWieSieStehen();
    ~cWerteWieSieStehen();
    cWerteWieSieStehen(const cWerteWieSieStehen &) = delete;
    cWerteWieSieStehen &operator=(const cWerteWieSieStehen &) = delete;
};

// A value of a parameter set taken as the set brings it (an import, the
// backup set): put_parameter of WERT to INDEX in ZONE with storage mode
// MODUS; where the parameter holds that number already, as it stands
// (cWerteWieSieStehen): the set brings back what the unit holds, the exact
// value behind it stays, and so do the boards' words.
void vFkt_SatzWertSchreiben(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 modus);

// Rewrites the record file whole (a temporary file renamed over the old
// one, then SyncFlash) with a line for each exact value behind a stored
// value that the EEPROM holds as the line names it (the value, and the
// unit of its quantity), when that has changed since it was last written;
// nothing otherwise. Called by every write step of the write-behind queue
// (EaStack.h) and before a direct store: with WORT (a word index, -1 for
// none) about to be stored with WERT, only the lines that hold both before
// and after, so that a line its value leaves is gone before the value
// reaches the EEPROM, and one the value makes true comes at the next step.
// So at no moment does the record name a stored value the EEPROM does not
// hold. Nor does it drop one the EEPROM still holds: where a word a line
// of the file depends on is still to be stored (a unit change's values
// wait for its end), that line stays while the EEPROM holds what it
// names, so a stop before the change is answered leaves the record whole.
// A record that cannot be written is removed (logged once).
void vFkt_HerkunftSichern(T_INTEGER16 wort = -1, T_INTEGER16 wert = 0);

// The record lines that hold for an EEPROM whose words are WORT(word
// index): for the journal of a collected set (EaStack.h), which writes
// them with vFkt_HerkunftAusSammel once the set is stored.
QByteArray baFkt_HerkunftZeilen(const std::function<T_INTEGER16(T_INTEGER16)> &wort);
void vFkt_HerkunftAusSammel(const QByteArray &zeilen);

// A start: nothing of the exact values is known before the record is read
// (vFkt_HerkunftLaden); what memory held is forgotten, the record file left
// as it is.
void vFkt_HerkunftStart();

// RAM holds the stored values again (units switched in RAM alone undone):
// the exact values behind the stored values stand behind RAM's again where
// RAM holds them in their units.
void vFkt_HerkunftAusGespeichertem();

// The parameter image was loaded anew from the EEPROMs (init_ram: the start
// and every reload): every exact value forgotten, then the record's lines
// taken back where they fit the values loaded (see the record file above),
// then the distributor boards' words (vFkt_VerteilerWorteAlsHerkunft). A
// reload first writes the record of the image before it.
void vFkt_HerkunftLaden();

// A new parameter image otherwise (an import, the backup set, the factory
// values, the units reloaded): every exact value forgotten, then the
// distributor boards' words taken where they agree with the new values.
void vFkt_HerkunftVergessen();

// Brings RAM into the units the store holds (the stored GRAD_C_F,
// DRUCK_EINHEITEN and DURCHFLUSS_EINHEITEN) as a unit change brings it
// (vFkt_EinheitenDesSatzes, RAM only): before stored values are loaded
// again, so that the values that are not stored (the actual values, the
// active set point) read in those units too and can be kept. The thread of
// the caller, inside its cEinheitenWechsel.
void vFkt_EinheitenWieGespeichert();

// Whether INDEX holds a value of a quantity the units change (a
// temperature or temperature difference, a pressure, a flow). Any thread.
bool bFkt_FolgtEinheiten(T_INTEGER16 index);

// Undoes units switched temporarily, as one unit change: RAM into the
// stored units (vFkt_EinheitenWieGespeichert), then every stored
// unit-dependent parameter and the three unit parameters reloaded from the
// EEPROMs; the values that are not stored (the actual values, the active
// set point) are kept, converted, rather than set to their table values.
// Then the measuring-range constants, the actual values and the trend in
// those units.
void AlleEinheitenZurueck();

// Point conversions to and from the unit in force. The tenths flags say
// whether the degC side is in tenths; RELATIV marks a difference (no 32 degF
// offset). Results beyond 16 bits saturate.
T_INTEGER16 celsius_to_akt(T_INTEGER16 wert, T_BOOL eingangZehntel, T_BOOL ausgangZehntel, T_BOOL relativ);
T_INTEGER16 akt_to_celsius(T_INTEGER16 wert, T_BOOL eingangZehntel, T_BOOL ausgangZehntel, T_BOOL relativ);
T_INTEGER16 fahrenheit_to_akt(T_INTEGER16 wert, T_BOOL relativ);
T_INTEGER16 akt_to_fahrenheit(T_INTEGER16 wert, T_BOOL relativ);
T_INTEGER16 akt_to_bar(T_INTEGER16 wert);    // to tenths of a bar
T_INTEGER16 bar_to_akt(T_INTEGER16 wert);    // from tenths of a bar
T_INTEGER16 akt_to_l_min(T_INTEGER16 wert);  // to tenths of l/min
T_INTEGER16 l_min_to_akt(T_INTEGER16 wert);  // from tenths of l/min
T_INTEGER16 LadeDurchflussIstwert(T_INTEGER16 wert); // flow actual value, tenths of l/min

// Position of WERT in [ANFANG, ENDE] on a 0 to 50000 scale, and back.
T_INTEGER32 l_anz_to_50t(T_INTEGER16 wert, T_INTEGER16 anfang, T_INTEGER16 ende);
T_INTEGER16 _50t_to_anz(T_INTEGER32 wert, T_INTEGER16 anfang, T_INTEGER16 ende);

// ---- Provided by the actual-value acquisition ----
// Recomputes the actual values of the unit's channels 0 to 16.
void vFkt_BerechneAlleMesswerte();
