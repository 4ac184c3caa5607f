#pragma once
// Limit re-check after a requested write: brings the parameters that depend
// on the written one back into line (set-point range, alarm limits, flow
// and temperature ranges of the circuits), converts the stored values when
// a unit changes, resets settings the new configuration cannot serve, sets
// the machine port's defaults for a new protocol, and restarts what depends
// on the written value (cycle counters, transceiver line, remote
// interface). Every follow-up write is a put_parameter with the storage
// mode of the call.
//
// Threads: the thread of the parameter writer (put_parameter_pre and the
// remote writers), always after the write itself.

#include "Application/Regler/Def.h"

#include <atomic>
#include <functional>

// The value FLOW_MIN or TEMP_MIN had in RAM before the write being
// re-checked (set by the write's side effect): a dependent limit that sat at
// or below OFF under the old minimum (Temp_Min_Alt - 1) moves to OFF under
// the new.
extern std::atomic<T_INTEGER16> Temp_Min_Alt;

// The follow-ups of a write of WERT to INDEX in ZONE with storage mode
// MODUS. Only zone 0 is handled (any other zone: nothing). First the
// configuration word and the measuring-range constants are derived anew,
// then the follow-ups of INDEX run.
void check_mb_grenzen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 modus);

// One dependent limit of INDEX in ZONE against the new minimum or maximum:
// check_if_off        RAM value <= Temp_Min_Alt - 1 (OFF): := minimum - 1
// check_if_over_max   RAM value > maximum:                 := maximum
// check_if_under_off_min  RAM value < minimum - 1:        := minimum
// check_if_under_min  RAM value < minimum:                 := minimum
void check_if_off(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus);
void check_if_over_max(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 maximum, T_UNSIGNED8 modus);
void check_if_under_off_min(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus);
void check_if_under_min(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus);

// WERT of INDEX in ZONE lies at or below an OFF value that follows another
// parameter (the distributor limits: TEMP_MIN - 1, FLOW_MIN - 1): it is
// OFF, as the alarms, the screens and the boards read it, whatever minimum
// it was set under (the factory value -1 under TEMP_MIN 10), and no value
// outside the limits. Any thread.
bool bFkt_AusUnterBezug(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert);

// WERT as a file may carry it for INDEX in ZONE: a value OFF by
// bFkt_AusUnterBezug that lies below every OFF value the row can have in the
// units in force (-30000 under a TEMP_MIN no lower than -30 degC) becomes
// the OFF value of now (the lower limit); every other value stays. So a
// file's stray number is neither stored nor exported again. Any thread.
T_INTEGER32 i32Fkt_AusBegrenzt(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert);

// The distributor limits that refer to the range parameter BEREICH
// (TEMP_MIN, TEMP_MAX, FLOW_MIN or FLOW_MAX, zone 0) follow its change from
// ALT to its present RAM value, as after a requested write of it: a limit
// that was OFF under the old minimum is OFF under the new one, a limit
// outside the new range is brought to its edge. For the writes that change
// a range parameter without a requested write (a board's contents taken
// over, the range pass at start). BEHALTEN (index, zone) true keeps a limit
// as it stands (one just taken from the board); none: every limit follows.
// Nothing when the value equals ALT, nor for any other parameter.
void vFkt_VerteilerGrenzenNachfuehren(T_INTEGER16 bereich, T_INTEGER16 alt, T_UNSIGNED8 modus,
                                      const std::function<bool(T_INTEGER16, T_INTEGER16)> &behalten = {});
