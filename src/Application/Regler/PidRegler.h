#pragma once
// The PID of the zone control: a floating-point PID with a fixed sample
// time of 0.3 s over control differences in controller units, with a
// temperature-dependent weakening of cooling, a proportional-band window
// for the integral, a derivative part that also feeds the integral, an
// output filter, and a two-point cooling mode with two hysteresis stages.
// The state (y_i, e_Alt, y_mittel) lives in zone 0's record.
//
// Arguments: e = w - x (controller units), w the ramped set point, kp the
// proportional band in 0.1 % of the measuring range (0 = on/off), tn the
// integral time in seconds (0 = no integral), tv the derivative time in
// seconds (0 = no derivative). The gain is 1000 / kp: at e = kp x 4.096
// units the proportional part alone reaches full output.
//
// Thread: the controller idle thread (zone step) only.

#include "Application/Regler/Def.h"

// Output of one zone step, -4095 (full cooling) .. 4095 (full heating);
// in three-point configuration the cooling offset may push a negative
// output further down (the zone step's output limit bounds it). In
// two-point configuration the cooling stages decide first.
T_INTEGER16 pidTQB(T_INTEGER16 e, T_INTEGER16 w, T_INTEGER16 kp, T_INTEGER16 tn, T_INTEGER16 tv);

// The PID proper, -4095..4095.
T_INTEGER16 pid_f(T_INTEGER16 e, T_INTEGER16 w, T_INTEGER16 kp, T_INTEGER16 tn, T_INTEGER16 tv);

// Two-point cooling: switches Kuehlen_1_Aktiv and Kuehlen_2_Aktiv by the
// hysteresis parameters; true while a stage is on.
bool pid_2PK(T_INTEGER16 e);

// True when the integral is to be cleared this step: no integral time, or
// the ramped set point changed after 6000 steps (30 minutes) in which the
// control difference never came within 2 units.
bool I_AnteilLoeschen_CheckRegelungAusgleich(T_INTEGER16 tn, T_INTEGER16 e, T_INTEGER16 w);

// Cooling factor at actual value X (controller units): 1 up to 15 degC
// (429 units), then 381 / (x - 429), at least 0.125.
T_FLOAT32 f_hk(T_FLOAT32 x);

// First-order output filter with time constant T seconds at the 0.3 s step
// (state y_mittel of zone 0); T <= 0 passes Y through.
T_FLOAT32 y_filter(T_FLOAT32 y, T_FLOAT32 t);

// VALUE clamped to [MIN, MAX].
T_FLOAT32 f_min_max(T_FLOAT32 value, T_FLOAT32 min, T_FLOAT32 max);

// Back to the state of process start (integral-reset counter). For tests.
void vPidZuruecksetzen();
