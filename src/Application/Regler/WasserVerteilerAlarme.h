#pragma once
// Distributor limit alarms: per circuit the minimum and maximum temperature
// and the minimum flow; per board the inlet temperature window, the minimum
// common flow and the inlet pressure window. Every 50 ms, from the sequence
// control, WV_AlarmHandling treats the next existing circuit (0..15 in
// turn, each every 800 ms); board 1's alarms go with circuit 0, board 2's
// with circuit 1. The comparisons are strict; a limit at its lower limit is
// off. With the alarms' delay of 12 calls an alarm becomes active after
// about 10 s of continuous violation.
//
// The checks are evaluated while the unit is on, the alarms are not held
// off (bUnterdrueckeAlarme) and the restart delay reset_verz has run out
// (the pressure check does not wait for it); flow alarms also need a flow
// unit and no leak stop, pressure alarms a pressure unit. Otherwise they
// are cleared on the circuit's next turn.
//
// Status bits kept per circuit in arburg_st_al1 (entry k + 1 with the unit
// itself fitted, k on a distributor-only unit):
//
//   | Bit  | Set while                                                  |
//   |------|------------------------------------------------------------|
//   | 0x01 | the circuit's temperature sensor has a short or break alarm |
//   | 0x10 | the circuit's minimum-flow alarm is raised, or its 4 mA     |
//   |      | alarm is active                                            |
//   | 0x20 | its temperature is below its minimum or above its maximum   |
//
// Thread: the controller idle thread only.

#include "Application/Regler/Def.h"

// One step: the next circuit's temperature, flow and pressure checks.
void WV_AlarmHandling();

// The three checks of circuit K (0..15), in this order.
void WV_TemperaturAlarmHandling(int k);
void WV_DurchflussAlarmHandling(int k);
void WV_DruckAlarmHandling(int k);

// Back to the state of process start (the next step treats circuit 1).
// For repeated start-ups in tests.
void vWasserVerteilerAlarmeZuruecksetzen();
