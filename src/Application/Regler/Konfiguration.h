#pragma once
// Configuration word, status words and measuring-range constants: turns the
// unit's configuration parameters into the configuration word
// status_betriebsart (KONF_ bits, Drstruct.h), the controller status word
// status_regler with CONTROLLER_STATUS and GERAETE_STATUS, and the
// measuring-range constants of the selected temperature, pressure and flow
// units, which the parameter table's limits and decimals point to.
//
// Threads: the storage thread (once a second), the start-up thread, and any
// writer of parameters. Every field is one aligned store; a reader may see
// the constants of one unit mixed with the next for one computation.

#include "Application/Regler/Def.h"

#include <atomic>

#include "Application/Regler/SioProtokolle.h" // sio_remote

// Key-lock state for the navigation bar: 0 no lock, 1 configured and open,
// 2 configured and closed.
extern std::atomic<T_INTEGER16> SperrStatus;
// Number of zones reported to the Profibus layer (1).
extern std::atomic<T_INTEGER16> zone_max_display;

// Recomputes the configuration word of ZONE's record (0..15; other values do
// nothing) from zone 0's parameters, the measuring-range constants,
// SollwertAuswahlEnde, the status words and SperrStatus. The pressure and
// flow bits 0x40, 0x80 and 0x400 read the unit and distributor bits of zone
// 0's word as it stood before, so they follow a change of GER_KONF_QVM_WQX
// one computation later.
void load_mb_konstanten(T_INTEGER16 zone);

// Recomputes status_regler, CONTROLLER_STATUS and GERAETE_STATUS (zone 0
// only; other zones do nothing).
void update_status(T_INTEGER16 zone);

// zone_max_display := 1 and GERAETEKENNUNG := 8501 (RAM): the unit's type
// identifier reported to the remote interfaces.
void get_zone_max_display();

// ---- Provided by neighbouring modules ----

// Unit state flags of the sequence control (ses_ein_flag: Drproto.h).
extern std::atomic<bool> off_60_flag;   // cool-down before off running
extern std::atomic<bool> change_aktiv;  // mould emptying running
extern std::atomic<bool> ls_flag;       // emptying by suction
extern std::atomic<bool> wasser_wechsel_systemverschluss_flag; // water change needs the closure valve
// Range status of the sensor behind an actual-value parameter: bit 0 over
// range, bit 1 under range.
T_UNSIGNED16 u16GetSensorStatus(T_UNSIGNED16 u16Index);
