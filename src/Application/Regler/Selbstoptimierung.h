#pragma once
// Self-optimisation of the zone controller: drives the process through one
// cooling, heating and cooling cycle at full output and derives the PID
// parameters from the overshoot and the time the actual value took to turn.
//
//   | Phase | Output      | Leaves when                                      |
//   |-------|-------------|--------------------------------------------------|
//   | 1     | unchanged   | at once (request seen)                           |
//   | 2     | full cooling| x below w - 205 (optdiff 205) or w - 123 (0)     |
//   | 3     | full heating| x reaches w - optdiff: peak tracking starts      |
//   | 4     | full cooling| x 3 units below its peak                         |
//   | 5     | 0           | evaluation, at once                              |
//
// Phases 2 to 4 time out after 24000 steps (two hours) with an error.
// Evaluation: overshoot o = optdiff + peak - w; XP_H = 3 o (2 o with an
// external sensor), limited to 20..150, XP_K = 2 XP_H; TV = the steps of
// phase 4 times 0.3 s (times 0.147 s with an external sensor), at least
// 7 s; TN = 5 TV. The values are written as an interface write, stored.
//
// In two-point configuration the cooling outputs follow the stage flags,
// not the output: here both cooling stages are switched on while a phase
// cools and off otherwise, so the cooling phases cool in both
// configurations.
//
// It is started by optphase := 1 (the side effect of OPTIMIERUNG = 1, or a
// remote interface). Thread: the controller idle thread (zone step).

#include "Application/Regler/Def.h"

// One step of the self-optimisation of ZONE; writes y of its record.
void pid_optTQB(T_INTEGER16 zone);
