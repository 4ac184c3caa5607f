#pragma once
// Control sensor and set point, and the releases of heating and cooling.
// Every 50 ms the sequence control asks which sensor the controller
// controls on (fuehler_auswahl) and which set point is active
// (sollwert_auswahl), and whether heating and cooling are released.
//
// Control sensors (AktuellerIstwert):
//
//   | Value | Sensor                 | Value | Sensor                 |
//   |-------|------------------------|-------|------------------------|
//   | 0     | none (unit off)        | 4     | return sensor          |
//   | 1     | internal sensor        | 5     | flow-line sensor       |
//   | 2     | value from Profibus    | 6     | value from OPC UA      |
//   | 3     | external sensor        | 7     | value from PROFINET    |
//
// A configured sensor that fails falls back to the internal sensor, then
// the flow-line, then the return sensor, each with its info alarm; with no
// sensor left the unit switches off (AL_KEIN_TEMPERATUR_SIGNAL). A remote
// value of 5000 (none), outside the range of ISTWERT_INTERN or, over OPC
// UA, not refreshed for 100 passes (5 s) counts as failed.
//
// Set-point sources (set_status): 0 set point 1, 1 set point 2, 2 external
// analog set point, 3 set-point program; a remote interface writes
// SOLLWERT1 and its SET_STATUS (set_status2 gives the finer source). The
// chosen value goes to SOLLWERT_AKT (display units, RAM) and, as the
// controller's target, to w of zone 0 (0 display units while a cool-down
// runs).
//
// Thread: the controller idle thread; istwert_out also runs in the zone
// step of the same thread.

#include "Application/Regler/Def.h"

#include <atomic>

extern std::atomic<T_INTEGER16> AktuellerIstwert;
extern std::atomic<bool> bKeinRegelSensorVerfuegbar;   // no usable control sensor
// 1 while the configured external sensor is faulty and another replaces it.
extern std::atomic<T_UNSIGNED8> err1_2_ext_sen_flag;
extern std::atomic<T_INTEGER16> set_status;  // set-point source shown to the operator
extern std::atomic<T_INTEGER16> set_status2; // finer: 4 fieldbus, 5 serial protocol
extern std::atomic<bool> HeizenGesperrt;     // heating locked (pump off, limiter, film)
extern std::atomic<bool> out01_flag;         // heating released
extern std::atomic<bool> out02_flag;         // cooling released
extern std::atomic<bool> pid_stop_flag;      // controller output held at 0 (film-sensor error)
extern std::atomic<T_INTEGER16> IstWertFuerProfibus; // actual value for the fieldbus images

// Control-sensor selection; every 50 ms.
void fuehler_auswahl();
// Set-point selection; PROGRAMM: a set-point program is running. Every
// 50 ms and once at the controller initialisation.
void sollwert_auswahl(bool programm);
// Heating lock; once a second.
void HeizenSperren();
// Heating and cooling release; every 50 ms, only while the unit is on.
void heizungs_freigabe();
void kuehlen_freigabe();
// Actual-value analog output ISTWERT_OUT (per mille, RAM); every zone step.
void istwert_out();
// External-controller output (u16_OutWord_Erw 0x02); every 50 ms.
void SetzeAusgangExtRegler();

// Back to the state of process start. For tests.
void vSollwertAuswahlZuruecksetzen();
