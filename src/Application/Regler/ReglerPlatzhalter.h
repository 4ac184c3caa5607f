#pragma once
// The zone control, PID, pump output, set-point selection and sequence
// control as far as the tick, the actual-value acquisition and the idle
// loop call them. Each definition in ReglerPlatzhalter.cpp stands in until
// the controller is built; the names and argument lists are theirs.

#include "Application/Regler/Def.h"

#include <atomic>

// Analog outputs of zone 0, per mille (pump and valve).
extern std::atomic<T_INTEGER16> i16PumpeStellwertAnalog;
extern std::atomic<T_INTEGER16> i16VentilStellwertAnalog;

// Unit state read by the tick.
extern std::atomic<bool> diagnose_aktiv;         // guided diagnosis drives the outputs
extern std::atomic<bool> bDiagnose_AK_Abkuehlen; // its cool-down step
extern std::atomic<bool> HeizenGesperrt;         // heating locked
extern std::atomic<bool> vorschuetz_flag;        // main contactor enabled
extern std::atomic<T_UNSIGNED8> direct_status;   // direct cooling active
extern std::atomic<bool> Kuehlen_1_Aktiv, Kuehlen_2_Aktiv;               // two-point cooling stages
extern std::atomic<bool> Kuehlen_1_AktivChiller, Kuehlen_2_AktivChiller; // their chiller forms

// Selected control sensor: 2 Profibus, 3 external, 4 return, 5 flow line,
// 6 OPC UA, 7 PROFINET, other internal.
extern std::atomic<T_INTEGER16> AktuellerIstwert;
// Key code pending for the sequence control.
extern std::atomic<T_INTEGER16> uiKey;

void zone_runTQB(T_INTEGER16 zone);
void FrequenzumrichterOutput();
void steuerungTQB(T_INTEGER16 key);
void GetIstwertLeistung();
void sollwert_auswahl(bool bNeu);
void calc_parameter(T_INTEGER16 zone);
void BetriebsstdRelais_zaehler();

// Controller units (12 bits over [a, e]) to display units and back.
T_INTEGER16 bit_to_anz(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e);
T_INTEGER16 anz_to_bit(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e);

// Calls of the stand-ins, so that the idle loop's tests see what ran.
struct sReglerAufrufe {
    std::atomic<int> zone_run{0}, frequenzumrichter{0}, steuerung{0}, leistung{0};
};
extern sReglerAufrufe stReglerAufrufe;

// Mould emptying running (the differential-pressure flow reads 0 then).
extern std::atomic<bool> change_flag;

// Unit state of the sequence control read by the screens and the edit lock.
extern std::atomic<T_INTEGER16> LOC_Status;       // key-lock level: LOC while SPERRE_EIN, else 0
extern std::atomic<bool> fo_60_flag;              // mould emptying before off running
extern std::atomic<bool> bStatusTankTemp_hys_pump_off; // chiller's pump pause
extern std::atomic<bool> beinahe_leer_flag;       // tank almost empty
extern std::atomic<bool> closed_flag;             // system closure closed
extern std::atomic<T_UNSIGNED8> start_wasserwechsel; // water change requested (1), cleared by its consumer
