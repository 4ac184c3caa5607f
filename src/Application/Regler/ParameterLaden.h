#pragma once
// Loading the parameter image (anz_parameter of every zone record) from the
// two EEPROMs at start-up and after a reset, an import or a recipe load:
// every stored triple is checked and repaired, values outside their limits
// fall back, a parameter set of an older software release is migrated.
// Also the factory resets of the main and the distributor parameters and the
// counters kept outside the parameter image.
//
// Start-up order (ParameterStartLaden, called by the controller
// initialisation in the start-up thread after InitEaromFile,
// InitExtEaromFile, the write-behind queue reset, the IO bus and the
// language): clear IgnoriereFehler; report an EEPROM the open found new
// (vFkt_NeueEepromsMelden); InitBetriebsStunden; today's date;
// InitZaehlerstaende; init_ram; the alarm log; init_ParameterSatz2; clear
// IgnoriereFehler; report an EEPROM found not writable
// (vFkt_SchreibsperreMelden). Repairs are
// reported, except after a software change, when they stay silent up to the
// end of the backup-set check.
//
// Threads: the start-up thread before the worker threads start; later loads
// and resets in the thread of the parameter writer that asked for them.

#include "Application/Regler/Def.h"

#include <QString>

#include <atomic>

// The software version SW_VERSION must hold.
constexpr T_INTEGER16 SOFTWARE_VERSION = 2524;

// Counters composed from their parameter pairs (high x 65536 + low):
// operating minutes (TIMER_HIGH/TIMER_LOW) and the valve switching counts.
extern std::atomic<T_UNSIGNED32> u32_anz_betriebsstd;
extern std::atomic<T_UNSIGNED32> u32_anz_ZaehlerZyklusKuehlen;
extern std::atomic<T_UNSIGNED32> u32_anz_ZaehlerZyklusFuellen;
extern std::atomic<T_UNSIGNED32> u32_anz_ZaehlerZyklusDavozer;

// The units in force as last remembered (GRAD_C_F, DRUCK_EINHEITEN,
// DURCHFLUSS_EINHEITEN); a unit change compares against them.
extern std::atomic<T_INTEGER16> anz_para_grad_c_f_alt;
extern std::atomic<T_INTEGER16> anz_para_bar_psi_alt;
extern std::atomic<T_INTEGER16> anz_para_lmin_m3h_galmin_alt;

// The whole start-up load in its order (see above). The values it changes
// (triples repaired, values moved into their limits, a remote release
// switched off with SIO_PROTOKOLL 0 after the backup-set check) are each
// named in the service log book and reported together by one AL_EAROM
// entry at its end: with the change's own extra number when there was one,
// with 31000 + their number when there were several.
void ParameterStartLaden();

// A value the load changed (INDEX in ZONE, AL_EAROM extra number ZUSATZ,
// WAS: how, e.g. "80 -> 200 (200..50)"): a line in the service log book
// naming the parameter ("2210 SOLLWERT1: 80 -> 200 (200..50)"), and unless
// IgnoriereFehler is set err8 := 1 and AL_EAROM, collected during
// ParameterStartLaden, at once otherwise.
void vFkt_ParameterAenderungMelden(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 zusatz, const QString &was);

// True when external word 0 holds the distributor marker 23125.
T_BOOL IstVerteilerInitialisiert();

// Check and load TIMER_LOW/TIMER_HIGH and compose u32_anz_betriebsstd.
void InitBetriebsStunden();
// Check and load the safety-valve date and interval (and recompute its due
// date) and the three valve counter pairs; compose the counters.
void InitZaehlerstaende();

// The full load: the software change (a sound SW_VERSION triple naming
// another release: AL_NEUE_FIRMWARE, the version stored, repairs silent up
// to the end of the start-up load; a set of an older release is migrated;
// a damaged version triple is only repaired and reported), the parameters
// the limits depend on, every parameter in every zone it has, the configuration word,
// a range pass that replaces values outside their limits by their fallback
// values (stored at once; each stored value so changed is reported by a
// line in the service log book naming the parameter, its value and limits,
// and, unless a software change silences the load, by err8 and AL_EAROM
// with index + 3000, vFkt_ParameterAenderungMelden; repeated while it
// changes something, since a fallback
// can move another parameter's limit), the units remembered. A parameter
// whose fallback is another parameter's value (SP_MAX falls back to
// OBERE_GRENZE_SOLLWERT, ...) is checked after that one is loaded. One unit
// change for every reader (cEinheitenWechsel); once the controller runs
// (ReglerInitState 0), RAM first takes the stored units as a unit change
// takes them, and the live values of those quantities that are not stored
// (the actual values, the active set point) are kept in them rather than
// set to their table values.
void init_ram();

// Triple check of the backup set (and with distributor 1 of the
// distributor entries, per-zone ones in every zone).
void init_ParameterSatz2();

// Factory reset of the main parameters 0 to 376 at level 1 (not the
// counters and unit configuration, status_parameter bit 0x4), 10 (all, with
// counters and maintenance dates) or 12 (as 10 plus the Profibus interface
// preset); any other level does nothing. The values and the units they
// are in change as one unit change for every reader; once the controller
// runs, the live values that are not stored are kept, converted into the
// reset's units, as init_ram keeps them. Ends with the alarm
// log cleared, the remote interface restarted and err8 cleared. Made
// inside the caller's set (cEaSatz), the restart is left to the caller,
// after its set: vFkt_FeldbusseNachReset.
void init_earom(T_INTEGER16 init_wert);

// The remote interface restart (vInitFeldbusse) of a reset made by
// init_earom inside the calling thread's set: made now, once; nothing when
// none waits. The thread that made the reset, once its set has ended and
// been stored: the restart waits for the interface threads to end, whose
// callbacks wait for the unit change lock the set holds.
void vFkt_FeldbusseNachReset();

// Factory reset of the distributor parameters 377 to 470 in every zone at
// level 1 or 10, the distributor backup entries and the marker. False
// without the external EEPROM; true otherwise (levels other than 1 and 10
// do nothing).
T_BOOL init_earom_wasserverteiler(T_INTEGER16 init_wert);

// Remembers the units in force (anz_para_..._alt := RAM values), after the
// RAM image was loaded or stored as a whole. A temperature unit other than
// the one remembered reloads the set-point programs (Programme), so that
// they are in the unit in force, as after a change of GRAD_C_F.
void vFkt_EinheitenMerken();

// What RAM holds from outside the store, taken again after a reload or a
// reset while the controller runs (ReglerInitState 0; at the start the
// start's own steps take it): the boards' software versions
// (vFkt_KartenVersionenEintragen) and the network take-over (address,
// gateway, mask; NetzwerkUebernahme.h), which the load set to their table
// values. Blocks the caller while the network tools run. init_ram and
// init_earom end with it.
void vFkt_LaufendeWerteEintragen();

// One watchdog kick from a long loop, when the timing window exists.
void vFkt_WatchdogNachtriggern();
