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
// A store that fails on the device file is not dropped: it is kept aside,
// one per word, and its word is known not writable (Earom.h) until the
// storage thread's trials (vFkt_SchreibbarkeitPruefen, every 500 ms) have
// made it, however long that takes. Meanwhile the writer takes nothing of
// that word, peers' writes to it are refused, and writes that are not
// refused (the screens, the controller) give the kept store their value.
// The device's other words go on being written, unless the device as a
// whole takes no write (Earom.h): then its entries wait in the ring. So no
// value the queue took is lost to a device or a word that recovers. The
// first failure of a word is reported once (log line, AL_EAROM with word
// index + 10000, err8); further failures of it are not.
//
// Locks: mutexPusPopStack guards positions, count and the entry being
// written; it is never held during a file write. It is priority-inheriting,
// since the real-time CANopen thread queues parameter writes too. One writer lock is held
// from the take of an entry to the end of its store, and by every direct
// store, so that two stores of one word never overtake each other.
//
// A planned restart (software update, main window destroyed, SIGTERM or
// SIGINT) calls CheckStackCountDelay first, so that no queued change is
// lost.
//
// Sets stored whole: the values a unit change queued (and what else
// waits when it ends), and whatever waits when CheckStackCountDelay is
// called, are taken out of the ring together as one collected set; its
// mark and journal are written before the first of them reaches the
// EEPROM, the next write step stores all of them, then the record of
// exact values that goes with them (TqbEinh.h); the journal stays until
// every word of the set has reached its file (a word its file refused
// waits, kept, with the journal, and a trial or a start stores it from
// there), then it is removed and the mark cleared. A start that finds the
// journal under its mark stores the set again before anything is loaded
// (vFkt_EAStackJournalNachholen). So a stop or a power loss at any moment
// leaves such a set all before or all after, never in part; an
// acknowledged set is not lost. While a unit change is being made the
// writer takes nothing, and a collected set goes before any value of the
// ring (whose values of the same words are newer).
//
// Sets of many values at once (a unit change from any writer, an import's
// store, a recipe, the backup set, the resets with the backup set's and
// the distributor's rows) are made as cEaSatz: while one is being made the
// writer takes nothing, and every store its thread makes, queued or at
// once, waits for the set's end, which collects them all (a set needs no
// room in the ring). A set is asked for before anything of it changes
// (bFkt_EAStackSatzMoeglich) and refused when the store could not keep it
// whole; should its mark or journal fail all the same when it ends, it is
// refused then and RAM put back (bFkt_EAStackSatzAbgewiesen): never taken
// without its journal.
//
// The mark: a triple at main EEPROM word SATZ_MARKE_WORT, a number of the
// set (1 to 32767, another than the one before), written before its
// journal and cleared (0) once the journal is removed. A journal is stored
// at a start only while the EEPROM holds its mark, so one that outlived
// its set (its removal failed: the mark is cleared all the same, the
// store error reported and the removal tried again while the unit runs)
// or that was put back is never stored over later values.
//
// Journal file EaSammel.dat in the application folder, written whole (a
// temporary file renamed over the old one, file and folder flushed before
// the set counts as taken; its removal flushed likewise), lines with the
// check field of Crc16.h and CR LF:
//
//   | Line             | Record text          | Meaning                        |
//   |------------------|----------------------|--------------------------------|
//   | first            | "EaSammel3:%04d:     | N, the number of word lines;   |
//   |                  | %05d:%1d:%1d:%1d:"   | the mark; the units the store  |
//   |                  |                      | holds once the set is stored   |
//   |                  |                      | (GRAD_C_F, DRUCK_EINHEITEN,    |
//   |                  |                      | DURCHFLUSS_EINHEITEN)          |
//   | N word lines     | "%05d:%06d:%06d:"    | word index, the set's value,   |
//   |                  |                      | the value the word stood at    |
//   |                  |                      | when the set was made (each    |
//   |                  |                      | word once)                     |
//   | record lines     | as EinheitenHerkunft | the record of exact values     |
//   |                  | .dat (TqbEinh.h)     | once the set is stored         |
//   | last             | "Ende:%04d:%05d:"    | number of record lines, CRC-16 |
//   |                  |                      | (Crc16.h) of all bytes before  |
//
// While words of the set wait for their file, the journal holds only
// those (rewritten once the others are stored), so that a start never puts
// a set's value back over one written after it.
//
// A value "stands" at what its triple decides to (Earom.h). A start stores
// the set again, whole (words that stand at the set's value already are
// not written), only while the EEPROM holds the journal's mark, and only
// where its units are those the store holds once it is stored and a unit
// it changes brings converted values along: values without their unit,
// or a unit without its values, would be read in another unit than they
// were made in. The earlier build's journal ("EaSammel2:%04d:", no mark)
// is stored only while every word stands at the value it stood at or at
// the set's, and every value lies within its limits. A journal that does
// not fit (the first build's "EaSammel:%04d:" without former values
// included) is refused whole and kept as EaSammel.dat.verworfen (log
// line, store error), and the mark cleared: nothing of it is stored, and
// nothing is guessed.

#include "Application/Regler/Def.h"
#include "platform/PiMutex.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

struct StEAStore {
    T_INTEGER16 iIndex; // word index (<= 3000 main, > 3000 external EEPROM)
    T_INTEGER16 iWert;
};

constexpr int EA_STACK_SLOTS = 400;

// Word index of the mark of the set whose journal is on the medium: main
// EEPROM words 3 to 5, below the parameters (they begin at word 30); 0
// while no set is being stored.
constexpr T_INTEGER16 SATZ_MARKE_WORT = 3;

extern platform::PiMutex mutexPusPopStack;

// Both positions to slot 0, count 0. Controller initialisation, before
// anything is queued.
void init_EAStack();

// Queues one store: a waiting (or kept failed) entry of IINDEX takes the
// value in place, else a new entry goes to the end. True when refused because 400 entries
// of other words are waiting (the caller decides what becomes of the
// value), false when queued. Any thread.
T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert);

// Takes the oldest ring entry whose device is not known to be unwritable
// into EINTRAG (kept failed stores are left to their trials); false when
// there is none.
bool pop_EAStack(StEAStore &eintrag);

// One write step: a collected set whose journal is written, whole;
// otherwise the oldest ring entry whose device is not known to be
// unwritable (none while a unit change is being made), with the record of
// exact values first rewritten without a line the value is about to leave
// (vFkt_HerkunftSichern, TqbEinh.h). True when a store failed: the entry
// is kept to be stored again once its word can be written (the store's log
// line, AL_EAROM with word index + 10000, the first time the word fails),
// or dropped when it never can be (no external EEPROM: log line
// "iIndex:%3d  FalscherWert=%6d" and AL_EAROM). False when it succeeded or
// nothing could be taken.
T_BOOL main_EAStack();

// Writes everything queued at once in the calling thread, as one collected
// set (vFkt_EAStackSammeln), with the periodic writer held off
// (bBlockEEPROMwrite); failures are ORed into err8. A set or unit change
// another thread is making ends first and is stored with it; the unit
// change lock is held for the collection only, not while the words are
// written, so actual values and writers of other threads go on meanwhile.
// Devices and words known not writable are tried first
// (vFkt_SchreibbarkeitPruefen); entries of a device that still cannot be
// written stay queued, kept stores of words that still cannot be written
// stay kept.
void CheckStackCountDelay();

// Runs ARBEIT and tells whether the parameter store reported no error
// meanwhile. err8 is cleared for the run and what it held before is ORed
// back afterwards: an error of the run is seen even when err8 was set
// already, and no earlier report is lost. A store error of another thread
// during the run counts as one of the run. GUI thread (the one reader that
// clears err8 is CheckForDialogBox there).
bool bFkt_OhneSpeicherFehler(const std::function<void()> &arbeit);

// Takes every ring entry whose device takes writes out of the ring into
// the collected set (a value of a word already in it replaces the older
// one) and writes the set's mark (a new journal) and journal; the next
// write step stores the set. Result: LEER, no set waits; GESICHERT, a set
// waits and its journal is on the medium; OHNE_JOURNAL, values wait whose
// journal could not be written (log line "EaSammel.dat nicht geschrieben",
// store error): what other writers queued is stored all the same, one
// value after the other, since it was taken, but a stop in the middle may
// leave it in part; a set's own words (cEaSatz) are refused instead. A
// caller that must not take a set it cannot keep whole asks
// bFkt_EAStackSatzMoeglich before it changes anything. At the end of every unit change
// (cEinheitenWechsel, before its count is even) and in CheckStackCountDelay.
// Any thread but the real-time ones (it writes a file). In a thread making
// a set (cEaSatz) it collects nothing (LEER): the set's end collects it
// whole.
enum class eEASammeln { LEER, GESICHERT, OHNE_JOURNAL };
eEASammeln vFkt_EAStackSammeln();

// Whether the journal can be written now: a file created and flushed in
// the application folder, the folder flushed, no folder in the journal's
// place. Any thread but the real-time ones.
bool bFkt_EAStackJournalSchreibbar();

// Whether a set can be stored whole now: its journal can be written
// (bFkt_EAStackJournalSchreibbar), both EEPROM files take writes as they
// stand (bFkt_EaromSchreibbarGeprueft; the external one where it exists),
// no word waits for its file (a store it refused, kept: an earlier set's
// journal stays open for it), and no journal is left to be removed. GRUND (may be null) says why not, empty when it can. Every set
// (a unit change from any writer, an import, a recipe, the backup set,
// the resets) asks before anything of it changes and is refused when not.
// Any thread but the real-time ones (it writes a file).
bool bFkt_EAStackSatzMoeglich(QString *grund = nullptr);

// At the start, before the parameters are loaded: a journal left by a stop
// in the middle of a set is stored again under its mark (its words that
// do not stand at the set's value yet), then the record of exact values
// it holds written, then the journal removed and the mark cleared (log
// line "EaSammel.dat: N Werte nachgeholt (M im Satz)"; one that cannot be
// removed: "EaSammel.dat nicht entfernt", a store error, tried again while
// the unit runs, and the next start refuses it). A word whose file refuses
// it now keeps the journal, with its mark, for the next trial or start. A
// journal that does not fit its format, its mark or its units is refused
// (see above); a mark without a journal (a stop between the two) is
// cleared.
void vFkt_EAStackJournalNachholen();

// The orderly end: stores what waits (CheckStackCountDelay), then takes the
// store's writer lock, the collected set's lock and both devices' locks and
// never gives them back, so that no store of another thread begins or is
// cut between its words before the process ends. GUI thread, once, right
// before the process ends; holds none of these locks.
void vFkt_SpeicherZumEnde();

// A direct store's turn (earom_store), the writer lock held: a collected
// set whose journal is written is stored first, and no set is collected
// while the object holds its lock (until freigeben() or its end), so that
// the direct value can neither come between a set's journal and its store
// nor be put back by an older value of the set. melden(), called once the
// caller's locks are released, reports what of the set failed.
class cEaDirektSpeichern {
public:
    cEaDirektSpeichern();
    // Around the store of WERT at INDEX: a word of an open journal takes the
    // newer value in the journal before, and leaves the journal once stored
    // (GESPEICHERT).
    void vorDemSpeichern(T_INTEGER16 index, T_INTEGER16 wert);
    void nachDemSpeichern(T_INTEGER16 index, bool gespeichert);
    void freigeben();
    void melden();

private:
    struct Fehler {
        T_INTEGER16 index, wert;
        bool zeile;
    };
    std::unique_lock<std::mutex> sperre_;
    std::vector<Fehler> fehler_;
};

// A set of values stored whole (RAII), in the calling thread: while it
// lives the writer takes nothing, and every store of the thread (put_parameter
// queued or at once, earom_store) joins the set instead of reaching the
// EEPROM: the ring takes it where there is room or the word waits there
// already, else it waits with the set; the unit's other writers queue as
// ever, and what they queue meanwhile is collected with it. The outermost
// one, when it ends, collects the set (vFkt_EAStackSammeln): its mark and
// journal are written before any of its words reaches the EEPROM, and the
// next write step (or CheckStackCountDelay, for a set to be stored at
// once) stores it; where they cannot be written after all, the set is
// refused (bFkt_EAStackSatzAbgewiesen) and RAM put back.
// A unit change ending inside a set collects nothing: the set's end does.
// Sets and unit changes are made one at a time (EinheitenSperre, held for
// the object's life; a set is held only while its values are made, never
// across a drain). Any thread but the real-time ones.
class cEaSatz {
public:
    cEaSatz();
    ~cEaSatz();
    cEaSatz(const cEaSatz &) = delete;
    cEaSatz &operator=(const cEaSatz &) = delete;

private:
    std::unique_lock<platform::PiRecursiveMutex> lock_;
};

// Whether the calling thread is making a set (cEaSatz).
bool bFkt_ImEaSatz();

// Whether the last set the calling thread made was refused at its end: its
// journal (or its mark) could not be written after all. Nothing of it
// reached the EEPROM, and RAM was put back as the store holds it
// (vFkt_GespeicherteWerteZurueck, Parameter.h) before the set's lock was
// released; the store error is reported (err8). The caller tells its
// peer or operator that the set was not taken.
bool bFkt_EAStackSatzAbgewiesen();

// Whether the start stored a set from its journal since the last call
// (vFkt_EAStackJournalNachholen): the start-up load then writes the
// distributor boards' words in the form the stored values give them.
bool bFkt_EAStackJournalNachgeholt();

// The storage thread's look at the journal, with each trial: a journal
// whose words have all reached their files (a trial made the last one) is
// removed and its mark cleared; one that could not be removed is tried
// again. Not under the store's locks.
void vFkt_EAStackJournalPflegen();

// The distributor's board words a set or unit change held back are in the
// image file and the file of words on their way (WasserVerteiler.h): the
// journal, kept for them once its words were stored, may go. The thread
// that wrote them, holding none of the store's locks.
void vFkt_EAStackBilderGeschrieben();

// Before a trial makes the kept stores: a newer value a later write gave
// to a kept store of a journal's word goes into the journal first. Under
// the store's writer lock (vFkt_SchreibbarkeitPruefen).
void vFkt_EAStackJournalAbgleichen();

// For earom_store: when the calling thread is making a set, the store of
// WERT at INDEX joins it (true); false otherwise.
bool bFkt_EAStackSatzNimmt(T_INTEGER16 index, T_INTEGER16 wert);

// In a thread making a set: whether a store of word index INDEX waits
// (with the set or in the ring), and then its value in WERT; false in any
// other thread. The parameter layer's reads of stored words go through it.
bool bFkt_EAStackSatzWert(T_INTEGER16 index, T_INTEGER16 &wert);

// Entries waiting in the ring (0 to 400), kept failed stores and a
// collected set not counted.
T_INTEGER16 i16Fkt_EAStackAnzahl();
// Failed stores kept to be made again (0 to 400, one per word).
T_INTEGER16 i16Fkt_EAStackNachzuholen();
// Whether a failed store of word index INDEX is kept: its word is known
// not writable. Any thread (not under mutexPusPopStack).
bool bFkt_EAStackWortNachzuholen(T_INTEGER16 index);

// The value word at word index INDEX as it will stand once every queued
// store has been written: the waiting value for INDEX, else the one of the
// collected set, else the one being written, else the mirror word. The parameter layer compares against
// this, so that a value changed and changed back before its queued store
// ran is queued again and the device ends with the last value written. A
// kept failed store counts as waiting.
T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index);

// For the store (Earom.cpp), under the writer lock EaSchreiberSperre():
//
// bFkt_EAStackGespeichert: a direct store of WERT at INDEX succeeded. A
// waiting entry of the word takes WERT (so that it cannot later put back an
// older value); a kept store of it is made and kept no longer (true then:
// the word can be written again).
//
// eFkt_EAStackNachholen: a direct store of WERT at INDEX failed on the
// device file; the value is kept for the word (a value waiting for it in
// the ring is older and gives way). NEU: the word was not known to fail;
// BEKANNT: it was; KEIN_PLATZ: 400 words are kept already: a value of the
// word waiting in the ring takes WERT and waits on, else WERT is lost to
// the device.
//
// stFkt_EAStackNachzuholenDes: the kept stores of the main (EXTERN_ false)
// or the external EEPROM, for the trial; vFkt_EAStackNachgeholt: the trial
// has stored EINTRAG: kept no longer (a newer value of its word that came
// meanwhile goes to the queue).
enum eEANachholen { EA_NACHHOLEN_NEU, EA_NACHHOLEN_BEKANNT, EA_NACHHOLEN_KEIN_PLATZ };
QMutex &EaSchreiberSperre();
bool bFkt_EAStackGespeichert(T_INTEGER16 index, T_INTEGER16 wert);
eEANachholen eFkt_EAStackNachholen(T_INTEGER16 index, T_INTEGER16 wert);
std::vector<StEAStore> stFkt_EAStackNachzuholenDes(bool extern_);
void vFkt_EAStackNachgeholt(const StEAStore &eintrag);
