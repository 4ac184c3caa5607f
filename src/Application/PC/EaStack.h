#pragma once
// Write-behind queue in front of the parameter store: an ordinary store only
// queues the value, and the storage thread writes one queued value (three
// word writes) every 50 ms, so that no screen, protocol or controller thread
// waits for the EEPROM. A bulk operation drains the whole queue at once in
// its own thread while the periodic writer is held off.
//
// Ring of 400 slots (EAStack has 401 entries, slot 400 is never used), first
// in, first out, at most one waiting entry per word index: a newer value for
// a word that is still waiting replaces the waiting value in place (the
// entry keeps its position). So a burst of writes to N parameters holds N
// entries, every value waits at most N x 50 ms, and the device ends with
// the last value written. Both positions are advanced before use, so after
// init_EAStack the first entry goes into slot 1.
//
// A store that fails on a device is not dropped: the device is then known
// not writable (Earom.h), the entry is kept aside and the device's other
// entries stay queued, while the entries of the other device go on being
// written. The storage thread's trial of the device (vFkt_SchreibbarkeitPruefen)
// is the kept store itself; once it succeeds the device is writable again
// and the rest follows. A direct store that fails is kept the same way. So
// no value the queue took is lost to a device that recovers. A kept store
// that fails in EA_WORT_VERSUCHE trials that find the rest of the device
// writable fails for a reason of its own word: it is given up (logged),
// and the device's other values are written again.
//
// Locks: mutexPusPopStack guards positions, count and the entry being
// written; it is never held during a file write. It is priority-inheriting,
// since the real-time CANopen thread queues parameter writes too. One writer lock is held
// from the take of an entry to the end of its store, and by every direct
// store, so that two stores of one word never overtake each other.
//
// A planned restart (software update, main window destroyed) calls
// CheckStackCountDelay first, so that no queued change is lost.

#include "Application/Regler/Def.h"
#include "platform/PiMutex.h"

#include <QMutex>

#include <functional>

struct StEAStore {
    T_INTEGER16 iIndex; // word index (<= 3000 main, > 3000 external EEPROM)
    T_INTEGER16 iWert;
};

constexpr int EA_STACK_SLOTS = 400;
// Trials (one each 500 ms) of a kept store that fails on its own word
// while its device takes other words, before it is given up.
constexpr int EA_WORT_VERSUCHE = 3;

extern platform::PiMutex mutexPusPopStack;

// Both positions to slot 0, count 0. Controller initialisation, before
// anything is queued.
void init_EAStack();

// Queues one store: a waiting (or kept failed) entry of IINDEX takes the
// value in place, else a new entry goes to the end. True when refused because 400 entries
// of other words are waiting (the caller decides what becomes of the
// value), false when queued. Any thread.
T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert);

// Takes the oldest entry whose device is not known to be unwritable into
// EINTRAG (a kept failed store first); false when there is none.
bool pop_EAStack(StEAStore &eintrag);

// One write step: takes the oldest entry whose device is not known to be
// unwritable (pop_EAStack) and stores it. True when the store failed (log
// line "iIndex:%3d  FalscherWert=%6d", AL_EAROM with word index + 10000);
// the entry is kept to be stored again once its device can be written, or
// dropped when it never can be (no external EEPROM). False when it
// succeeded or nothing could be taken.
T_BOOL main_EAStack();

// Writes everything queued at once in the calling thread, with the
// periodic writer held off (bBlockEEPROMwrite); failures are ORed into err8.
// A device known not writable is tried first (vFkt_SchreibbarkeitPruefen);
// entries of a device that still cannot be written stay queued.
void CheckStackCountDelay();

// Runs ARBEIT and tells whether the parameter store reported no error
// meanwhile. err8 is cleared for the run and what it held before is ORed
// back afterwards: an error of the run is seen even when err8 was set
// already, and no earlier report is lost. A store error of another thread
// during the run counts as one of the run. GUI thread (the one reader that
// clears err8 is CheckForDialogBox there).
bool bFkt_OhneSpeicherFehler(const std::function<void()> &arbeit);

// Entries waiting in the ring (0 to 400), kept failed stores not counted.
T_INTEGER16 i16Fkt_EAStackAnzahl();
// Failed stores kept to be made again (0 to 2, one per device).
T_INTEGER16 i16Fkt_EAStackNachzuholen();

// The value word at word index INDEX as it will stand once every queued
// store has been written: the waiting value for INDEX, else the one being
// written, else the mirror word. The parameter layer compares against
// this, so that a value changed and changed back before its queued store
// ran is queued again and the device ends with the last value written. A
// kept failed store counts as waiting.
T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index);

// For the direct store: the writer lock, and the update of a waiting entry
// of word index INDEX to WERT (called with the writer lock held). A direct
// store that failed on a device now known not writable hands its value to
// bFkt_EAStackNachholen instead, to be stored again once the device can be
// written (false: no place to keep it, the value is lost to the device).
QMutex &EaSchreiberSperre();
void vFkt_EAStackWartendeAngleichen(T_INTEGER16 index, T_INTEGER16 wert);
bool bFkt_EAStackNachholen(T_INTEGER16 index, T_INTEGER16 wert);

// For the trial of a device known not writable (Earom.cpp, under the
// writer lock): the store kept for the main (EXTERN_ false) or the external
// EEPROM, false when none is kept; vFkt_EAStackNachgeholt: the trial has
// stored EINTRAG (kept no longer, unless a newer value of its word came
// meanwhile); bFkt_EAStackWortAufgeben: the trial found the device writable
// and the word of EINTRAG not: true when that was the EA_WORT_VERSUCHE-th
// time, the kept store is then given up and WERT holds its value.
bool bFkt_EAStackNachzuholenDes(bool extern_, StEAStore &eintrag);
void vFkt_EAStackNachgeholt(const StEAStore &eintrag);
bool bFkt_EAStackWortAufgeben(const StEAStore &eintrag, T_INTEGER16 &wert);
