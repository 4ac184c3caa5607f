#pragma once
// The zone control cycle: turns the control difference of the unit into
// the controller output and hands it to the output stages. One zone step
// (zone_runTQB) runs when the IO-bus schedule has delivered the actual
// values of channel group 1, twice per 600 ms bus cycle (nominally every
// 0.3 s). In this order it ramps the set point and applies the cooling-rate
// limit, runs the PID or the self-optimisation, applies the dead band, the
// film-temperature, start-up and output limits, chooses between heating and
// cooling, splits heating between the two heater stages, computes the
// time-proportioning cycle and on-time of each output for the 10 ms output
// stage, and writes the output parameters.
//
// The unit's controller is zone 0: every function takes a zone, the idle
// loop always passes 0, and the PID state lives in zone 0's record
// (Drstruct.h). Controller units: 12 bits over the measuring range; output
// -4095 (full cooling) .. 4095 (full heating).
//
// Threads: the zone step and calc_parameter run in the controller idle
// thread (calc_parameter also in the storage and start-up threads). The
// time-proportioning values are read by the 10 ms tick and the output
// parameters by the IO-bus sender, each one aligned value written whole.

#include "Application/Regler/Def.h"

#include <atomic>

// The start-up heating limit is in force (shown by the home screen).
extern std::atomic<bool> HeizenReduktionStartAktiv;
// Two-point cooling stages 1 and 2 (read by the output stage and the
// chiller control).
extern std::atomic<bool> Kuehlen_1_Aktiv, Kuehlen_2_Aktiv;

// One zone step of ZONE (0; other zones do nothing).
void zone_runTQB(T_INTEGER16 zone);

// Derives the controller constants of ZONE's record from the parameters:
// dead band, output limits, start-up limit and period, cooling offset.
// Called at initialisation, once a second by the storage thread, and after
// a recipe load, a parameter-set import and a factory reset.
void calc_parameter(T_INTEGER8 zone);

// Controller off: y := 0, every time-proportioning value reset, the
// two-point cooling stages off; with I_LOESCH also the integral and the
// output filter cleared.
void regelung_aus(T_INTEGER16 zone, bool i_loesch);

// Ends the self-optimisation: optphase := 0, OPTIMIERUNG := 0 (RAM) when it
// is 0 or 1; with OPT_FEHLER bit 0x08 of zone 0's status_err is set, which
// the screens report as an optimisation error. Any caller of the idle
// thread (zone step, releases, mould emptying).
void pid_opt_end(T_INTEGER16 zone, bool opt_fehler);

// The steps of the zone step, each on ZONE's record.
void rampe(T_INTEGER16 zone);                              // set-point ramp
void rampeAK_AbkuehlbegrenzungKuehlen(T_INTEGER16 zone);   // cooling-rate limit above 150 degC
void dead_band(T_INTEGER16 zone);                          // y := 0 within the dead band
void hk_umschaltung(T_INTEGER16 zone);                     // heating/cooling mode by the sign of y
void y_begrenzung(T_INTEGER16 zone);                       // output limits
void y_begrenzungStartup(T_INTEGER16 zone);                // heating limit after program start
void StellgradBegrenzungFilm(T_INTEGER16 zone);            // heating limit by the film temperature

// Time proportioning of heater stage 1 and the cooling (outputs 0..4095),
// and of heater stage 2: cycle lengths and on-times in 10 ms ticks.
void cyk_zeiten(T_INTEGER16 h, T_INTEGER16 k);
void cyk_zeiten_2(T_INTEGER16 h2);

// Back to the state of process start (step counters, start-up period,
// ramp counters, flags). For repeated start-ups in tests.
void vZonenregelungZuruecksetzen();
