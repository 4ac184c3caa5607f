#pragma once
// How the unit's water circuit is emptied, closed, opened and shut down:
//
// - the mould emptying, a timed sequence (states of steuer_flag, 50 ms
//   cycles): 1 start, 2 cool with set point 0 until ISTWERT < T_ABSENK,
//   3 pause (1 s with suction, 3 s with compressed air), 4 emptying valve
//   open for CHANGE_TIME seconds, 5 pause (0.5 s / 3 s), 6 pressure relief,
//   7 the unit switched off; 50 aborts and clears the emptied state;
// - the cool-down before off: the unit runs on with set point 0 until the
//   temperature is below T_ABSENK (or SYSTEM_CLOSED, if lower), then
//   switches itself off; OFF_STATUS is stored, so it survives a restart;
// - the system closure: at or above SYSTEM_CLOSED (and for 31 cycles after
//   switching on with indirect cooling) the circuit is closed, below it the
//   system closure valve opens it to the tank; direct cooling is possible
//   only while it is open;
// - the pressure set point of a pressurised circuit, (T/100)^4 bar absolute
//   as gauge pressure plus OFFSET_PR_SOLL, in 0.01 bar, and the relief
//   pulses (2 of every 20 cycles) that keep the vessel pressure under it.
//
// Outputs of u16_OutWord: 0x2000 emptying valve, 0x0100 system closure
// valve (energised = open to the tank), 0x0020 filling valve (only cleared
// here).
//
// Thread: the controller idle thread; SteuerungFormentleerung,
// arburg_formentleerung, system_verschluss, DruckKontrolle and off_60 every
// 50 ms, PrSollBerechnen and UmschaltungDirektAufIndirekteKuehlung once a
// second. The flags are single atomics read by other threads.

#include "Application/Regler/Def.h"

#include <atomic>

extern std::atomic<T_UNSIGNED8> steuer_flag;     // emptying state: 0 idle, 1..7 running, 50 abort
extern std::atomic<bool> EntleerenGestartet;     // one-shot: emptying started or its valve phase ended
extern std::atomic<bool> out_leeren_flag;        // the emptying valve is commanded open
extern std::atomic<bool> closed_flag;            // the system is closed by its temperature
extern std::atomic<bool> status_abpumpen_KuehlungDirektInDirekt; // tank pumped down after direct cooling
extern std::atomic<T_INTEGER16> pr_soll;         // pressure set point, 0.01 bar (-100: no sensor)
extern std::atomic<T_UNSIGNED8> direct_status;   // direct cooling in force
extern std::atomic<bool> wasser_wechsel_systemverschluss_flag; // water change needs the closure valve
extern std::atomic<T_INTEGER32> timer_pressure_on; // cycles of a relief pulse still to run

// Emptying requests of the remote interfaces, the off key and the time
// switch (arburg_change_start / _stop) into cm_formentleerung.
void arburg_formentleerung();
// The emptying sequence.
void SteuerungFormentleerung();
// The cool-down before off.
void off_60();
// 1 when every usable circuit sensor is below SYSTEM_CLOSED, 2 otherwise
// (also when no sensor is usable).
T_UNSIGNED8 TemperaturCheck();
// The system closure valve and direct_status.
void system_verschluss();
// The pressure relief pulses.
void DruckKontrolle();
// Computes pr_soll and ISTWERT_DRUCKREG_IN_GRAD_CELSIUS; returns pr_soll.
T_INTEGER16 PrSollBerechnen();
// The tank pump-down after a change from direct to indirect cooling.
void UmschaltungDirektAufIndirekteKuehlung();

// Back to the state of process start. For tests.
void vFormentleerungZuruecksetzen();
