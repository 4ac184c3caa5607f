#pragma once
// CANopen stack: the tasks of the CANopen thread on one epoll set.
//
// Main task: a one-shot timer and an event counter (eventfd). Each pass
// runs CO_process with the milliseconds since the last pass (counted by
// the 1 ms ticks, CO_timer1ms) and re-arms the timer to the wake-up it
// asks for plus 1 ms (at most 51 ms); the stack's callbacks (SDO request,
// emergency queued) wake it at once through taskMain_cbSignal.
//
// Receive and timer task: the CAN port's descriptor and a periodic timer on
// absolute deadlines (platform::PeriodicTimer), so that the ticks do not
// drift. Frames are read as they come; each tick that passed (while the
// CAN module is in normal mode) runs SYNC and RPDOs, then the TPDOs, and
// retries waiting transmissions. A late wake-up makes up the ticks that
// passed in order, at most TAKT_NACHHOLEN_MAX; the time of ticks skipped
// beyond that goes with the first one run, and the CANopen loop's
// diagnosis values count them (Echtzeit.h).
//
// Thread: the CANopen thread; taskMain_cbSignal any thread.

#include "Application/Regler/CANopen/CO_NMT_Heartbeat.h"

#include <cstdint>

// Adds the main task to the epoll set FDEPOLL; MAXTIME receives the
// longest interval between two passes in ms.
bool taskMain_init(int fdEpoll, uint16_t *maxTime);
void taskMain_close(void);
// Whether FD is the main task's; if so runs the pass and sets *RESET.
bool taskMain_process(int fd, CO_NMT_reset_cmd_t *reset, uint16_t timer1ms);
// Wakes the main task.
void taskMain_cbSignal(void);

// Adds the CAN port and a timer of INTERVALNS to the epoll set; MAXTIME
// receives the longest interval between two ticks in us (65535 beyond).
bool CANrx_taskTmr_init(int fdEpoll, long intervalns, uint16_t *maxTime);
void CANrx_taskTmr_close(void);
// What FD was for this task.
enum class CO_RxTmrEvent { NONE, RECEIVED, TICK };
// Handles FD; for a TICK, *TICKS is the number of ticks that passed.
CO_RxTmrEvent CANrx_taskTmr_process(int fd, uint32_t *ticks);
