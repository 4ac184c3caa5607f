#pragma once
// The checks that watch the running process: temperature limits and bands,
// flow-line, return and film temperature, flow and flow switch, pressures,
// the safety temperature limiter with its unlocking pulse, the second motor
// protection, the mains phases, the diagnosis-board monitors, the cascade
// limit of the internal temperature, the OPC UA tolerance band and the
// flow-line to film deviation; and the collective alarm that locks the
// heating and enables the main contactor.
//
// Each check raises or clears rows of the unit alarm table on every call;
// an alarm's delay counts consecutive raising calls, so the call rate fixes
// the delay in time:
//
//   | Every 50 ms (sequence control)        | Once a second (alarm scheduler slot) |
//   |---------------------------------------|--------------------------------------|
//   | film_alarm, ruecklauf_alarm,          | 0 VorlaufAlarm, 1 stroemungswaechter, |
//   | kaskaden_alarm, sammel_alarm,         | 2 durchfluss_alarm(2), 3 ..ToArburg,  |
//   | Alarm_STB_SicherheitsTemperatur-      | 4 druck_alarm, 5 MotorschutzSchalter2,|
//   | Begrenzer, PhaseDrehrichtungCheck     | 6 DiagnoseAlarme, 7 limit_deltat_alarm|
//   |                                       | 15 DruckUeberwachung, 16 OPCUA_..,    |
//   |                                       | 17 AlarmAbweichungVL_Film             |
//
// Status bits written for the machine interfaces:
//
//   | Image                          | Bit        | Meaning                      |
//   |--------------------------------|------------|------------------------------|
//   | arburg_st_al1[0]               | 0x10       | flow alarm                   |
//   | arburg_st_al1[0]               | 0x20       | film alarm AL_FILM active    |
//   | arburg_st_al2                  | 0x02       | mains phase alarm            |
//   | arburg_st_al2                  | 0x08, 0x10 | limit alarm high, low        |
//   | SPI_Status.u8_ProcessMachine1  | 0x10, 0x20 | limit band high, low         |
//   | SPI_Status.u8_ProcessMachine1  | 0x40, 0x80 | flow-line pressure high, low |
//   | SPI_Status.u16_Process         | 0x200      | flow alarm                   |
//   | SPI_Status.u8_Common           | 0x08       | collective alarm or IO error |
//
// Output 0x1000 of u16_OutWord unlocks the safety temperature limiter: a
// pulse of 40 cycles (2 s) after the unit is switched off with AL_STB
// active, or after the operator acknowledged AL_STB (bResetSTB).
//
// Thread: the controller idle thread. The flags are single atomics read by
// the screens and the interface threads without a lock.

#include "Application/Regler/Def.h"

#include <atomic>

extern std::atomic<bool> vorschuetz_flag;        // main contactor enabled (output 0x0002)
extern std::atomic<bool> asammel_flag;           // collective alarm: heating locked
extern std::atomic<bool> status_lock_heat_kaskade; // heating locked by the cascade limit
extern std::atomic<bool> status_lock_cool_kaskade; // cooling locked by the cascade limit
extern std::atomic<bool> film_temp_err_flag;     // film temperature fault
extern std::atomic<T_INTEGER16> anz_w_akt;       // set point of zone 0, display units (limit alarm)
extern std::atomic<T_INTEGER16> anz_x_akt;       // ISTWERT (limit alarm)
extern std::atomic<bool> SammelAlarmFilterFlag;  // collective alarm longer than 60 cycles
extern std::atomic<bool> flow_flag_sammel;       // flow switch alarm for the collective alarm
extern std::atomic<T_UNSIGNED8> ucKontaktFlow;   // flow switch: 1 flow present

// 50 ms checks.
void film_alarm();
void ruecklauf_alarm();
void kaskaden_alarm();
void Alarm_STB_SicherheitsTemperaturBegrenzer();
void sammel_alarm();
void PhaseDrehrichtungCheck();

// One-second checks (one slot each).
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

// Limit evaluation with the alarm value of parameter ALARM_INDEX and the
// kind of parameter KONF_INDEX (0 set point + value, 1 absolute value,
// 2 band of +- value, 3 the band armed once reached), of set point
// anz_w_akt and actual value anz_x_akt; PREVIOUS is the result of the last
// evaluation, kept on the border. True: the limit alarm condition holds.
bool TQBalarme(T_INTEGER16 alarm_index, T_INTEGER16 konf_index, bool previous);

// Back to the state of process start. For tests.
void vProzessAlarmeZuruecksetzen();
