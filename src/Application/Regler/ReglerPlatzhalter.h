#pragma once
// The process functions of the sequence control (mould emptying, cool-down,
// system closure and pressure; DavOzer, water change, venting and chiller;
// the process alarms), the guided diagnosis's flags and the hour counters,
// as far as the tick, the zone control and the sequence control use them.
// Each definition in ReglerPlatzhalter.cpp stands in until its part is
// built and does the least; the names and argument lists are theirs.

#include "Application/Regler/Def.h"

#include <atomic>

// Guided diagnosis.
extern std::atomic<bool> diagnose_aktiv;         // the diagnosis drives the outputs
extern std::atomic<bool> bDiagnose_AK_Abkuehlen; // its cool-down step

// Mould emptying, cool-down, system closure and pressure.
extern std::atomic<T_UNSIGNED8> steuer_flag;     // emptying state: 0 idle, 1..7 running, 50 abort
extern std::atomic<bool> EntleerenGestartet;     // one-shot: emptying started or its valve phase ended
extern std::atomic<bool> closed_flag;            // the system is closed by its temperature
extern std::atomic<bool> status_abpumpen_KuehlungDirektInDirekt; // tank pumped down after direct cooling
extern std::atomic<T_INTEGER16> pr_soll;         // pressure set point, 0.01 bar (-100: no sensor)
extern std::atomic<T_UNSIGNED8> direct_status;   // direct cooling in force
extern std::atomic<bool> wasser_wechsel_systemverschluss_flag; // water change needs the closure valve
void arburg_formentleerung();
void SteuerungFormentleerung();
void off_60();
void system_verschluss();
void DruckKontrolle();
T_INTEGER16 PrSollBerechnen();
void UmschaltungDirektAufIndirekteKuehlung();

// DavOzer, water change, venting and chiller.
extern std::atomic<T_UNSIGNED8> m_DavOzerAktiv;  // 0 inactive, 1 heating pulse, 2 between pulses
extern std::atomic<bool> m_DAVOZER_Absenkung;    // standby: set point lowered
extern std::atomic<bool> m_OutHeatDavozer;       // DavOzer heating phase
extern std::atomic<bool> bOutHeatDavozerDelayed; // heating phase and its after-run
extern std::atomic<bool> wasser_entlueften_kuehlen_flag; // venting aid running
extern std::atomic<bool> bStatus_hys_pump_on;    // the chiller tank reached its temperature
extern std::atomic<bool> bPumpeAusFromChiller;   // the chiller's pump run-on has ended
extern std::atomic<bool> Kuehlen_1_AktivChiller, Kuehlen_2_AktivChiller; // chiller forms of the cooling stages
extern std::atomic<bool> bStatusTankTemp_hys_pump_off; // chiller's pump pause (shown by the on/off key)
extern std::atomic<T_UNSIGNED8> start_wasserwechsel; // water change requested (1), cleared by its consumer
void SteuerungDavozer();
void WasserWechselFunktion();
void WasserEntlueftenFunktion();
void KaelteTanktemperaturV4b();
void ChillerSteuerung();

// Process alarms.
extern std::atomic<bool> vorschuetz_flag;        // main contactor enabled
extern std::atomic<bool> asammel_flag;           // collective alarm: heating locked
extern std::atomic<bool> status_lock_heat_kaskade; // heating locked by the cascade limit
extern std::atomic<bool> status_lock_cool_kaskade; // cooling locked by the cascade limit
extern std::atomic<bool> film_temp_err_flag;     // film temperature fault
extern std::atomic<T_INTEGER16> anz_w_akt;       // set point of zone 0, display units (limit alarm)
extern std::atomic<T_INTEGER16> anz_x_akt;       // ISTWERT (limit alarm)
extern std::atomic<bool> SammelAlarmFilterFlag;  // collective alarm longer than its filter time
void film_alarm();
void ruecklauf_alarm();
void kaskaden_alarm();
void Alarm_STB_SicherheitsTemperaturBegrenzer();
void sammel_alarm();
void PhaseDrehrichtungCheck();
void VorlaufAlarm();
void stroemungswaechter();
void durchfluss_alarm();
void durchfluss_alarm2();
void Durchfluss_alarmToArburg();
void druck_alarm();
void MotorschutzSchalter2();
void DiagnoseAlarme();
void limit_deltat_alarm();
void DruckUeberwachung();
void OPCUA_MinMaxToleranzAlarm();
void AlarmAbweichungVL_Film();

// Hour counters.
void BetriebsstdRelais_zaehler();
// Hours until the next service, and the pump's hours since its last reset.
T_INTEGER16 GetVerbrauchteStunden();
T_INTEGER16 GetPumpenStunden();
