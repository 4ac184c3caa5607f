#pragma once
// The unit's operating time and the switching totals of its valves, kept in
// stored parameters, and the service reminders.
//
// Once a second while the unit is on (BetriebsstdRelais_zaehler, storage
// thread), by the second within the current ten minutes:
//
//   | Second      | Work                                                      |
//   |-------------|-----------------------------------------------------------|
//   | every 60th  | one operating minute: TIMER_LOW + 1 (RAM), carry into      |
//   |             | TIMER_HIGH (both stored at once)                          |
//   | 0 (of 600)  | the same, and TIMER_LOW stored                            |
//   | 10          | cooling valve total (COUNTER_VALVECOOLING_LOW/_HIGH)       |
//   | 15          | critical cooling switchings (return sensor), heat         |
//   |             | exchanger check above CRIT_CYC_MAX                        |
//   | 20          | today's date; safety-valve check date                     |
//   | 25          | filling valve total (COUNTER_VALVEFILLING_LOW/_HIGH)       |
//   | 30          | DavOzer output total (COUNTER_VALVEDAVOZER_LOW/_HIGH)      |
//   | 40          | service date                                              |
//
// The operating time u32_anz_betriebsstd is TIMER_HIGH x 65536 + TIMER_LOW
// minutes, at most 59999940 (999999 hours); a full minute also checks the
// service interval BETRIEBSSTUNDEN_SERVICE (hours, -1 = none) against the
// minutes at the last service reset (AL_SERVICE_TIMER_LOW/_HIGH). The
// alarms raised here are cleared only by the operator.
//
// Threads: BetriebsstdRelais_zaehler runs in the storage thread; the
// controller threads count the running switchings, which are taken with an
// atomic exchange. The two getters may be called from any thread.

#include "Application/Regler/Def.h"

#include <atomic>

// Seconds within the current ten minutes (0..599).
extern std::atomic<T_INTEGER16> z_10min;
// 1: recompute the operating time at the next call (set at program start).
extern std::atomic<T_UNSIGNED8> b_UpdateFlag;

// One second of counting; does nothing while the unit is off.
void BetriebsstdRelais_zaehler();
// Hours until the next service (0 without an interval, never below 0).
T_INTEGER16 GetVerbrauchteStunden();
// The pump's operating hours since the last reset of its timer, rounded.
T_INTEGER16 GetPumpenStunden();

// Back to the state of process start. For tests.
void vBetriebsstundenZuruecksetzen();
