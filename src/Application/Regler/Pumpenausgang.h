#pragma once
// Speed demand of the pump's frequency converter, every 0.3 s (schedule
// slots of channel group 3), from one of five modes (MODUS_PUMPE):
//
//   | Mode | Demand                                                        |
//   |------|---------------------------------------------------------------|
//   | 0    | fixed: PUMPE_STELLWERT percent                                |
//   | 1    | flow PID on PUMPE_DURCHFLUSS_WERT (or the distributor's       |
//   |      | differential pressure in its automatic mode)                  |
//   | 2    | automatic: every 30 s down by 10 per mille while internal     |
//   |      | and return temperature differ little and the zone is settled, |
//   |      | else up by 20; between 500 and 1000                           |
//   | 3, 4 | pressure PID on PUMPE_DRUCK_WERT (or the distributor's        |
//   |      | differential pressure)                                        |
//
// A cool-down or mould emptying runs the pump at full speed (unless
// PUMP_CONTROL_COOL), a stopped pump gets 0, no speed control 1000. The
// demand goes to the pump's analog output, or with PUMP_VALVE_MODE split:
// the first half opens the bypass valve with the pump at its minimum, the
// second half raises the pump with the valve open. Outputs in per mille,
// 200..1000 with live zero.
//
// Thread: the controller idle thread. The analog values are read by the
// IO-bus sender (each one aligned word).

#include "Application/Regler/Def.h"

#include <atomic>

// Analog outputs of pump and bypass valve, per mille (200..1000 with live
// zero), carried to the base board by the IO bus.
extern std::atomic<T_INTEGER16> i16PumpeStellwertAnalog;
extern std::atomic<T_INTEGER16> i16VentilStellwertAnalog;

// Computes and writes the pump and valve outputs and Y_PUMPE, Y_PUMPE2,
// Y_VALVE2 (RAM only).
void FrequenzumrichterOutput();

// The pump PIDs (0.3 s step, 32-bit floats), control difference E in the
// unit of their set point, XP in 0.1 % (0: gain 1000), TN and TV in
// seconds; demand 0..1000. Both share the integral yi_pumpe of zone 0 and
// keep their own previous difference.
T_INTEGER16 pid_f_Durchfluss(T_INTEGER16 e, T_INTEGER16 xp, T_INTEGER16 tn, T_INTEGER16 tv);
T_INTEGER16 pid_f_Druck(T_INTEGER16 e, T_INTEGER16 xp, T_INTEGER16 tn, T_INTEGER16 tv);

// Back to the state of process start. For tests.
void vPumpenausgangZuruecksetzen();
