#pragma once
// The sequence control, the set-point and sensor selection and the unit
// state flags as far as the tick, the actual-value acquisition, the idle
// loop and the zone control use them. Each definition in
// ReglerPlatzhalter.cpp stands in until the sequence control is built; the
// names and argument lists are theirs.

#include "Application/Regler/Def.h"

#include <atomic>

// Unit state read by the tick.
extern std::atomic<bool> diagnose_aktiv;         // guided diagnosis drives the outputs
extern std::atomic<bool> bDiagnose_AK_Abkuehlen; // its cool-down step
extern std::atomic<bool> HeizenGesperrt;         // heating locked
extern std::atomic<bool> vorschuetz_flag;        // main contactor enabled
extern std::atomic<T_UNSIGNED8> direct_status;   // direct cooling active
extern std::atomic<bool> Kuehlen_1_AktivChiller, Kuehlen_2_AktivChiller; // chiller forms of the cooling stages

// Selected control sensor: 2 Profibus, 3 external, 4 return, 5 flow line,
// 6 OPC UA, 7 PROFINET, other internal.
extern std::atomic<T_INTEGER16> AktuellerIstwert;
// Key code pending for the sequence control.
extern std::atomic<T_INTEGER16> uiKey;

// Unit state read by the zone control and the pump output.
extern std::atomic<bool> fo_60_flag;      // cool-down of the mould emptying running
extern std::atomic<bool> out01_flag;      // heating released
extern std::atomic<bool> out02_flag;      // cooling released
extern std::atomic<bool> pid_stop_flag;   // output held at 0 (film-sensor error)
extern std::atomic<bool> status_lock_heat; // heating locked by the alarm scheduler
extern std::atomic<bool> status_lock_cool_kaskade; // cooling locked by the cascade limit
extern std::atomic<T_UNSIGNED8> err1_2_ext_sen_flag; // external control sensor replaced
extern std::atomic<bool> out_pumpe_flag;  // pump output requested
extern std::atomic<bool> m_OutHeatDavozer; // DavOzer heating phase

void steuerungTQB(T_INTEGER16 key);
void sollwert_auswahl(bool bNeu);
void istwert_out();
void BetriebsstdRelais_zaehler();
// Hours until the next service, and the pump's hours since its last reset.
T_INTEGER16 GetVerbrauchteStunden();
T_INTEGER16 GetPumpenStunden();

// Calls of the sequence control, so that the idle loop's tests see it run.
struct sReglerAufrufe {
    std::atomic<int> steuerung{0};
};
extern sReglerAufrufe stReglerAufrufe;

// Collective alarm of priority 2 while the unit is on, and the tripped
// refill-rate (leakage) supervision.
extern std::atomic<bool> bSammelAlarm;
extern std::atomic<bool> ati_alarm_flag;

// Mould emptying running (the differential-pressure flow reads 0 then).
extern std::atomic<bool> change_flag;

// Unit state of the sequence control read by the screens and the edit lock.
extern std::atomic<T_INTEGER16> LOC_Status;       // key-lock level: LOC while SPERRE_EIN, else 0
extern std::atomic<bool> bStatusTankTemp_hys_pump_off; // chiller's pump pause
extern std::atomic<bool> beinahe_leer_flag;       // tank almost empty
extern std::atomic<bool> closed_flag;             // system closure closed
extern std::atomic<T_UNSIGNED8> start_wasserwechsel; // water change requested (1), cleared by its consumer

// DavOzer after-run running (the heating output held off after the DavOzer).
extern std::atomic<bool> bOutHeatDavozerDelayed;

// Switching the unit on and off; source 1 key, 4 remote interface or
// parameter write, 8 external contact, 16 time switch.
void InternSwitchON(T_INTEGER16 quelle);
void InternSwitchOFF(T_INTEGER16 quelle);
// The collective process alarm is active.
extern std::atomic<bool> asammel_flag;
// An IO-board error alarm is active.
extern std::atomic<bool> AlarmErrorIO_BoardAktiv;

// What the fieldbus process image reads of the sequence control, the
// process alarms and the set-point selection; each stands in until its
// owner is built.
extern std::atomic<T_UNSIGNED8> OnlyOneChange;       // a mould emptying has switched the unit off
extern std::atomic<bool> SammelAlarmFilterFlag;      // collective alarm longer than its filter time
extern std::atomic<T_INTEGER16> set_status;          // set-point source in force (1 set point 2)
extern std::atomic<T_INTEGER16> IstWertFuerProfibus; // actual value of the analog actual-value output
