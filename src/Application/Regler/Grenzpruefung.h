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

// The value FLOW_MIN or TEMP_MIN had in RAM before the write being
// re-checked (set by the write's side effect): a dependent limit that sat at
// OFF under the old minimum (Temp_Min_Alt - 1) moves to OFF under the new.
extern std::atomic<T_INTEGER16> Temp_Min_Alt;

// The follow-ups of a write of WERT to INDEX in ZONE with storage mode
// MODUS. Only zone 0 is handled (any other zone: nothing). First the
// configuration word and the measuring-range constants are derived anew,
// then the follow-ups of INDEX run.
void check_mb_grenzen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 modus);

// One dependent limit of INDEX in ZONE against the new minimum or maximum:
// check_if_off        RAM value == Temp_Min_Alt - 1 (OFF): := minimum - 1
// check_if_over_max   RAM value > maximum:                 := maximum
// check_if_under_off_min  RAM value < minimum - 1:        := minimum
// check_if_under_min  RAM value < minimum:                 := minimum
void check_if_off(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus);
void check_if_over_max(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 maximum, T_UNSIGNED8 modus);
void check_if_under_off_min(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus);
void check_if_under_min(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus);
