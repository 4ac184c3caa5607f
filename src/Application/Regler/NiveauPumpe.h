#pragma once
// Level, filling and pump of the unit's circuit. The expansion tank has one,
// two or three float switches (FLOATSW_QUANT); every 50 ms the level command
// decides whether the tank needs filling, the filling valve follows it under
// a filling-time supervision, refills are counted per hour to detect a leak,
// the level alarms are raised, the pump command says whether and which way
// the pump may run, and a state machine drives the pump and direction relays
// with their change-over delays. Once a second it derives whether level and
// flow have been fine (which can stop the pump after a loss of level) and
// holds the refill request for the machine interface.
//
// Inputs (bits of u16ExtKontakte, 1 = wet or closed): 0x2 lower, 0x4 upper,
// 0x4000 middle float switch, 0x1000 flow switch. Outputs (u16_OutWord):
// 0x20 filling valve, 0x10 pump, 0x04 pump reversed.
//
// Level command Kommando_Niveau: 1 fill (between the switches), 2 empty
// (below the lowest), 3 full. A new low or full level acts from the second
// cycle it is seen (one cycle of debounce).
//
// Pump: command 1 off, 10 forward, 20 reversed. StatusPumpeLR: 1 stopping
// or stopped, 2 forward, 4 reversed, each with 0x8 once the change-over is
// complete (9, 10, 12). A stop drops the direction relay after 400 ms; a
// change of direction stops the pump, switches the relay after 400 ms and
// restarts 1 s later; a start from rest forward is immediate, reversed
// after 200 ms.
//
// Thread: the controller idle thread; the flags are single atomics read by
// other modules and the screens.

#include "Application/Regler/Def.h"

#include <atomic>

// Pump commands.
enum : T_UNSIGNED8 { PUMPE_AUS = 1, PUMPE_VORWAERTS = 10, PUMPE_RUECKWAERTS = 20 };

extern std::atomic<T_INTEGER16> Kommando_Niveau;
extern std::atomic<bool> niveau_niedrig_flag;  // a low level has been seen for one cycle
extern std::atomic<bool> befuellen_flag;       // filling requested
extern std::atomic<bool> bFuellStandOK;        // the level is fine
extern std::atomic<bool> niveau_alarm_sammel;  // AL_NIVEAU_MIN for the collective alarm (false for 240 s after start)
extern std::atomic<T_UNSIGNED8> KommandoPumpeLR; // pump command of this cycle
extern std::atomic<T_UNSIGNED8> StatusPumpeLR;
extern std::atomic<bool> out_pumpe_flag;       // pump output requested
extern std::atomic<T_UNSIGNED8> out_pumpe_links_flag; // direction relay requested (reversed)
// Set by the state machine when the pump restarts after a change-over;
// taken by the motor-protection masking.
extern std::atomic<bool> LeckstoppWechsel;
extern std::atomic<bool> PumpOffFromFlowOrFillingDelayed; // the pump stops: level lost
extern std::atomic<bool> status_filling_ok;
extern std::atomic<bool> status_flow_ok_Durchfluss;
extern std::atomic<bool> status_flow_ok_Stroemung;
// Openings of the filling valve since the counter store last took them.
extern std::atomic<T_UNSIGNED16> u16ZaehlerZyklusFuellen;
// Cycles of the first 240 s after program start, counted down to 0.
extern std::atomic<T_INTEGER16> reset_verz_240s;

// Level, filling, refill counting and filling valve; every 50 ms. Returns
// the filling request.
bool niveau_steuerung();
// Filling-time supervision of the request; returns it, false once the time
// FUELLDAUER_MAX has run out (AL_FUELLDAUER_UEBERSCHR).
bool fuelldauerUeberwachung(bool befuellen);
// Sets KommandoPumpeLR; every 50 ms.
void pumpen_steuerung();
// One step of the pump state machine with COMMAND; drives the pump and
// direction outputs. Returns 0 (the caller stores it back as the command).
T_UNSIGNED8 PumpenStateMachine(T_UNSIGNED8 kommando);
// Level and flow status and the delayed pump stop; once a second.
void filling_OK_flow_OK_bestimmen();
// Refill request bit of the machine interface; once a second.
void vFkt_NachfuellenFlagFuerArburg();

// Clears the refill counters of the leak detection (an emptying that is
// aborted after its valve phase refills the circuit).
void vNachfuellZaehlerLoeschen();

// Back to the state of process start. For tests.
void vNiveauPumpeZuruecksetzen();
