#pragma once
// Five optional functions of the sequence control:
//
// - DavOzer: after each cycle signal of the moulding machine (input 0x1000
//   with KONF_EA26 1) and a start delay DAVOZER_START, the DavOzer output
//   (u16_OutWord_Erw 0x0004) heats for DAVOZER_DURATION seconds; without a
//   cycle signal for DAVOZER_STANDBY seconds the set point is lowered;
// - water change: the water-change valve (u16_OutWord 0x0008) exchanges
//   circuit water for WW_DURATION seconds on request, after switching on or
//   every WW_INTERVALL minutes; the same valve serves the pressure relief
//   pulses and the pump-down after a change to indirect cooling;
// - venting aid: after switching on with direct cooling, water is let in
//   for VENT_AID_TIME seconds while the heating is locked;
// - chiller tank temperature: the tank chilling output is held in the band
//   TANK_SET +- TANK_HYS (tenths of a degC); the pump waits until the tank
//   has reached its set temperature;
// - chiller control: the refrigeration circuit's protective switches, the
//   compressor's start delay (2 s) and run-on of the internal pump
//   (u16_OutWord_Erw 0x0020, 10 s), and the pump stop 300 s after a
//   pressure switch trip.
//
// Thread: the controller idle thread. SteuerungDavozer and
// WasserWechselFunktion every 50 ms, the others once a second. The flags
// are single atomics read by other threads and the screens.

#include "Application/Regler/Def.h"

#include <atomic>

extern std::atomic<T_UNSIGNED8> m_DavOzerAktiv;  // 0 inactive, 1 heating pulse, 2 between pulses
extern std::atomic<bool> m_DAVOZER_Absenkung;    // standby: set point lowered
extern std::atomic<bool> m_OutHeatDavozer;       // DavOzer heating pulse
extern std::atomic<bool> bOutHeatDavozerDelayed; // heating pulse and its 99-cycle after-run
// Switch-ons of the DavOzer output since the counter store last took them.
extern std::atomic<T_UNSIGNED16> u16ZaehlerZyklusDavozer;
extern std::atomic<T_UNSIGNED8> start_wasserwechsel; // water change requested (1), cleared here
extern std::atomic<bool> wasser_entlueften_kuehlen_flag; // venting aid running
extern std::atomic<bool> bStatus_hys_pump_on;    // the chiller tank reached its temperature
extern std::atomic<bool> bStatusTankTemp_hys_pump_off; // its negation (shown by the on/off key)
extern std::atomic<bool> status_tank_chill_on;   // tank chilling output on
extern std::atomic<bool> status_lock_chill;      // a refrigeration protective switch has tripped
extern std::atomic<bool> bPumpeAusFromChiller;   // the pump run-on after a pressure switch trip has ended
extern std::atomic<bool> Kuehlen_1_AktivChiller, Kuehlen_2_AktivChiller; // cooling stages as released

void SteuerungDavozer();
void WasserWechselFunktion();
void WasserEntlueftenFunktion();
void KaelteTanktemperaturV4b();
void ChillerSteuerung();

// Back to the state of process start. For tests.
void vDavozerChillerZuruecksetzen();
