#pragma once
// The controller's life cycle. HardwareInit brings the controller up in the
// start-up thread (storage, texts, parameters, measuring ranges, first set
// point, distributor EEPROMs); MesswerteInit completes the start in the GUI
// thread about 2 s later and releases the controller; from then on
// main_idle, called every 10 ms in the controller idle thread, runs what the
// IO-bus schedule asks for through the one-place mailbox
// u8RegelZone/u8AktionsFlags (IoBus.h):
//
//   | Bit  | Work                                                          |
//   |------|---------------------------------------------------------------|
//   | 0x01 | actual values of the channel group (each group every 300 ms)  |
//   | 0x02 | zone control (group 1) or pump output (group 3), then the     |
//   |      | status words and the digital-input word                      |
//   | 0x08 | sequence control and distributor control (every 50 ms)        |
//
// ReglerInitState (Drproto.h) only moves down: 3 process start, 2 while
// HardwareInit runs (no IO-bus request), 1 until MesswerteInit (the tick
// polls, the idle loop waits), 0 released.

#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;

// Restart delays, counted down by the zone control: set to 5 by
// HardwareInit. While reset_verz is not 0 the filters pass values through;
// while NeustartVerz is not 0 no trend sample is taken.
extern std::atomic<T_UNSIGNED8> fb_verz;
extern std::atomic<T_UNSIGNED8> reset_verz;
extern std::atomic<T_UNSIGNED8> NeustartVerz;
// Pump start delay, from EINSCHALT_VERZOEGERUNG at initialisation.
extern std::atomic<T_UNSIGNED16> PumpeStartVerzoegerung;
// Set on every control slot: a new process image is due for the fieldbuses.
extern std::atomic<bool> bDpUpdateFlag;
// Set by MesswerteInit before the remote interface is started.
extern std::atomic<bool> sio_Resbit;

// Controller initialisation; start-up thread, once.
void HardwareInit();
// Completion of the start and release of the controller; GUI thread, once.
void MesswerteInit();
// One pass of the idle loop; controller idle thread, every 10 ms.
// AktWindow is handed to the remote interface for sending.
void main_idle(TimingWindow *AktWindow);

// Back to the state of process start (ReglerInitState 3, first-pass flag,
// cadence counter). For repeated start-ups in tests.
void vMainIdleZuruecksetzen();

