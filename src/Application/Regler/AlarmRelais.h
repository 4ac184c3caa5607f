#pragma once
// The slower clocks of the sequence control: two one-second schedulers
// that take one slot per 50 ms pass (slot n in the n-th pass of each group
// of 20), and the weekly time switch.
//
// AlarmeBearbeiten runs the one-second checks of the process alarms, one
// per slot, and switches the unit off while the flow sensor is defective:
//
//   | Slot | Work                     | Slot | Work                          |
//   |------|--------------------------|------|-------------------------------|
//   | 0    | flow-line temperature    | 10   | pressure set point            |
//   | 1    | flow switch              | 11   | level and flow status         |
//   | 2    | minimum flow, flow warn. | 12   | chiller                       |
//   | 3    | flow report              | 13   | sensor-fault report           |
//   | 4    | flow-line pressure       | 14   | direct to indirect cooling    |
//   | 5    | second motor protection  | 15   | system pressure               |
//   | 6    | diagnosis monitors       | 16   | OPC UA tolerance band         |
//   | 7    | limit and delta-T alarm  | 17   | flow line to film deviation   |
//   | 8    | chiller tank temperature | 18   | -                             |
//   | 9    | heating lock             | 19   | flow sensor defective: off    |
//
// AlarmWarnRelaisSchalten drives the outputs: u16_OutWord 0x0200 collective
// alarm relay (an active alarm of priority 2 while the unit is on; with
// ALARM_STOP it switches the unit off), 0x0400 warning relay (priority 1),
// 0x0800 limit comparator relay; u16_OutWord_Erw 0x0008 alarm lamp (350 ms
// of each second with an alarm, 300 ms every 5 s with a warning only),
// 0x0010 unit on. It also derives the heating lock status_lock_heat, the
// filtered IO-board alarm and the 3 s flow-alarm delay, and counts the pump
// start delay down.
//
// ZeitschaltUhr switches the unit on and off at the minutes of each weekday
// (TIMER_ON_MON..TIMER_OFF_SUN, -1 = not on that day) while SCHALTUHR_EIN is
// 1. It reads the local time from a clock the start-up installs
// (vSetzeSchaltuhrZeitquelle); without one it does nothing. Each time acts once,
// in the pass in which its minute begins.
//
// Thread: the controller idle thread.

#include "Application/Regler/Def.h"

#include <QDateTime>

#include <atomic>

extern std::atomic<bool> bSammelAlarm;          // an alarm of priority 2 is active (unit on)
extern std::atomic<bool> bSammelWarn;           // a warning of priority 1 is active (unit on)
extern std::atomic<bool> status_lock_heat;      // heating locked by level, flow, film, motor or pressure
extern std::atomic<bool> al_flow_delayed3s;     // a flow alarm has lasted more than 3 s
extern std::atomic<bool> AlarmErrorIO_BoardAktiv; // AL_IO_BOARD has lasted more than 10 s

// One slot of each scheduler; every 50 ms.
void AlarmeBearbeiten();
void AlarmWarnRelaisSchalten();

// Installs the clock of the time switch: a function giving the unit's
// local date and time (nullptr: none, the time switch rests). Set it
// before the idle loop runs.
void vSetzeSchaltuhrZeitquelle(QDateTime (*Quelle)());
// The time switch; every 50 ms.
void ZeitschaltUhr();

// Back to the state of process start (slot counters, lamp period, minute);
// the installed clock stays. For tests.
void vAlarmRelaisZuruecksetzen();
