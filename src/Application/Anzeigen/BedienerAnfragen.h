#pragma once
// Conditions that other threads report to the operator, and the status
// message of the home and distributor screens.
//
// Code outside the GUI thread never opens a dialog: it sets one of the
// request flags below (or err0, err8, bit 0x08 of zone 0's status_err), and
// the screens' refresh timers call CheckForDialogBox, which shows each
// pending request as a message box and clears it when acknowledged.

#include "Application/Regler/Def.h"
#include "Application/Regler/Sprachen.h"

#include <atomic>

extern std::atomic<T_BOOL> emo_DisplayFlag;  // the restart lock switched the unit off
extern std::atomic<T_BOOL> remote_flag;      // a local switching request was refused: remote control
extern std::atomic<T_BOOL> bExtKontFlag;     // switch-on refused: external release contact open
extern std::atomic<T_BOOL> verriegelt_flag;  // parameter interlocked
extern std::atomic<T_BOOL> stb_flag;         // safety temperature limiter tripped
extern std::atomic<T_BOOL> opt_fertig_flag;  // self-optimisation finished

// Shows the pending requests, in a fixed order, each in the small box with
// an OK key. GUI thread only; a call made while a box of an earlier call is
// still open (from another screen's timer) returns at once.
void CheckForDialogBox();

// The text id of the most important status message present, T001_Leertext
// when there is none. Any thread.
eDFTexte CheckForMeldung();

// Returns the remembered acknowledgements of CheckForDialogBox to the
// state of process start. For tests.
void vAnfragenAufStartZustand();
