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
#include <functional>
#include <vector>

extern std::atomic<T_BOOL> emo_DisplayFlag;  // the restart lock switched the unit off
extern std::atomic<T_BOOL> remote_flag;      // a local switching request was refused: remote control
extern std::atomic<T_BOOL> bExtKontFlag;     // switch-on refused: external release contact open
extern std::atomic<T_BOOL> verriegelt_flag;  // parameter interlocked
extern std::atomic<T_BOOL> stb_flag;         // safety temperature limiter tripped
extern std::atomic<T_BOOL> opt_fertig_flag;  // self-optimisation finished

// A message (OK key only) or a question to the operator from code that may
// run in any thread (the parameter side effects of screens and of remote
// writers). In the GUI thread the box opens at once; a question's JA runs
// when the operator answers with the right-hand key. From any other thread
// the request waits for CheckForDialogBox: a message until it is
// acknowledged, a question until it has been shown once, its JA then
// running in the GUI thread. NEIN (when given) runs in the same way when
// the question was answered otherwise, so that a caller that must not wait
// learns both answers. At most 8 requests wait (a further one is dropped
// and logged); a message already waiting is not queued twice.
void vFkt_Meldung(eDFTexte text);
void vFkt_Frage(eDFTexte text, eDFTexte links, eDFTexte rechts, const std::function<void()> &ja,
                const std::function<void()> &nein = {});

// The caller is about to show a message of its own that names the
// parameter memory's error its run raised (a refused import, a reset that
// failed); FRUEHER is err8 as it stood before that run. The run's report
// then counts as acknowledged, as after the store-error message of
// CheckForDialogBox (err8 cleared, AL_EAROM acknowledged, the next such
// message not before its delay): no second box says it again, over the
// caller's (a screen's refresh runs while that one is open) or after it,
// taking the operator's next tap. A report pending before the run
// (FRUEHER not 0) is left for its own message. GUI thread.
void vFkt_SpeicherFehlerGemeldet(T_UNSIGNED8 frueher);

// Shows the pending requests, in a fixed order, each in the small box with
// an OK key, then the waiting messages and questions in the order they
// came. GUI thread only; a call made while a box of an earlier call is
// still open (from another screen's timer) returns at once.
void CheckForDialogBox();

// The text id of the most important status message present, T001_Leertext
// when there is none. Any thread.
eDFTexte CheckForMeldung();

// Every text id CheckForMeldung can give besides T001_Leertext, so that a
// screen can fetch their texts once, before its refresh shows them.
std::vector<eDFTexte> MeldungsTexte();

// Returns the remembered acknowledgements of CheckForDialogBox and the
// waiting messages and questions to the state of process start. For tests.
void vAnfragenAufStartZustand();
