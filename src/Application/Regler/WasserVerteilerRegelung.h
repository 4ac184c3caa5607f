#pragma once
// Distributor valve control: every 50 ms, right after the sequence control,
// WV_Regelung treats one circuit (0..15 in turn, so each every 800 ms) and
// sets its valve output Y_AKT_X in per mille, which the next IO-bus request
// for the circuit carries to its board (command 0x50 + n).
//
// Modes (MODUS_WV): 0 a fixed opening VALVE_STELLWERT_X per circuit; 1 a
// flow controller per circuit on VALVE_FLOW_SET_X; 2 automatic equal
// temperature difference. In mode 2 the state WV_REG runs
//
//   | WV_REG | State          | Valves | Leaves when                          |
//   |--------|----------------|--------|--------------------------------------|
//   | 0      | abort / idle   | 1000   | the first automatic step             |
//   | 1      | initialisation | 1000   | 60 s of operation (TimerStart 1200)  |
//   | 2      | stabilisation  | 1000   | the mean circuit temperature is      |
//   |        |                |        | within 9 of its running average      |
//   | 3      | active         | flow   | unit off or alarms held off (to 0)   |
//   |        |                | contr. |                                      |
//
// On entering 3 the reference pressures and flows are taken once; then
// every T_CYCLE_REG_DT minutes (and at once after a change of VALVE_DT_X)
// each circuit gets the set flow at which its temperature difference to
// the inlet reaches VALVE_DT_X, the pressure difference it needs at that
// flow (VALVE_PRESS_SET_X), and the unit's pump the differential-pressure
// set point PUMPE_SET_DPRESS (pump mode MODUS_PUMPE 4).
//
// Valve signal (CAL_MV): 0 = 0-10 V, output 0..1000; 1 = 4-20 mA, output
// 200..1000. Unit off, cool-down, mould emptying, DavOzer after-run or leak
// stop: every existing valve fully open and the distributor alarms held off
// (bUnterdrueckeAlarme). A circuit that does not exist gets 0 (200).
//
// Thread: the controller idle thread only. The flags below are atomics the
// screens, the measurement and the alarms read without a lock.

#include "Application/Regler/Def.h"

#include <atomic>

// True while the distributor range and limit alarms are held off (cool-down
// before off, mould emptying, DavOzer after-run, leak stop).
extern std::atomic<bool> bUnterdrueckeAlarme;
// Text id of the state message of the circuits screen: T001_Leertext,
// T1363_WV_RegInitialisierung or T1364_WV_RegTempNichtEingeschwungen.
extern std::atomic<T_INTEGER32> TextTextfeld;
// Calls left until the next recomputation of the set flows in mode 2.
extern std::atomic<T_INTEGER32> T_CYCLE_REG_DT_Zaehler;
// Set by the parameter layer when a circuit's VALVE_DT_X changes; forces a
// recomputation of the set flows.
extern std::atomic<bool> VALVE_DT_X_Veraendert;

// One step: the next circuit.
void WV_Regelung();

// Flow controller of circuit AktZone (0..15): error e_i (set minus actual
// flow), proportional band kp_anz (one decimal), reset time tn_anz and
// derivative time tv_anz in seconds (0 = off). Result 0..1000. Keeps the
// circuit's previous error and integral part.
T_INTEGER16 pid_f_WV_Durchfluss(T_INTEGER16 e_i, T_INTEGER16 AktZone, T_INTEGER16 kp_anz, T_INTEGER16 tn_anz,
                                T_INTEGER16 tv_anz);

// VALUE clamped to MIN..MAX (above max gives max, below min gives min).
T_FLOAT32 f_WVmin_max(T_FLOAT32 value, T_FLOAT32 min, T_FLOAT32 max);

// Back to the state of process start. For repeated start-ups in tests.
void vWasserVerteilerRegelungZuruecksetzen();
