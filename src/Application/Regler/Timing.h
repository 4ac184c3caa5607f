#pragma once
// The 10 ms tick and the output stages. The tick drives, in this order, the
// machine protocols' time-outs, the display blink phases, the time
// proportioning of the two heater stages and the cooling, the writing of
// those decisions into the output words, one IO-bus request and the IO-bus
// receive time-out.
//
// Output words (1 = energised), carried by every IO-bus request:
//
//   u16_OutWord (base board)             u16_OutWord_Erw (extension, low byte)
//   0x0001 cooling 1 / compressor        0x0001 cooling 2
//   0x0002 main contactor                0x0002 external controller active
//   0x0004 pump reversed (leak stop)     0x0004 DavOzer output
//   0x0008 water-change valve            0x0008 alarm lamp
//   0x0010 pump                          0x0010 unit on
//   0x0020 filling valve                 0x0020 internal pump
//   0x0040 heater stage 2
//   0x0080 heater stage 1 (SSR)          u16_OutWord_Diagnose: 0x0001, 0x0002
//   0x0100 system closure valve          (relay test only)
//   0x0200 alarm relay  0x0400 warning relay  0x0800 limit relay
//   0x1000 limiter unlocking  0x2000 emptying valve
//
// The words are changed bit by bit from the start-up thread (tick, relay
// test), the idle thread (sequence control) and the GUI thread (guided
// diagnosis): every read-modify-write goes through vAendereAusgangsWort,
// which makes it one indivisible change of the atomic word (no lock, so
// the real-time tick never waits for a screen). Readers take a word whole.
//
// Time-proportioning values count 10 ms ticks; the cycle lengths and
// on-times are written by the zone controller (idle thread).

#include "Application/Regler/Def.h"

#include "platform/PiMutex.h"

#include <atomic>

class TimingWindow;

// Held by the tick for its whole run and by the idle loop while it takes
// the IO-bus mailbox. Priority-inheriting: the idle thread holding it runs
// at the tick's priority while the tick waits.
extern platform::PiMutex msMutex;

// Clears the bits LOESCHEN and then sets the bits SETZEN of WORT (one of
// the three output words) in one indivisible change. Any thread.
void vAendereAusgangsWort(std::atomic<T_UNSIGNED16> &wort, T_UNSIGNED16 loeschen, T_UNSIGNED16 setzen);
// Sets (EIN) or clears the bits MASKE of WORT in one indivisible change.
void vSetzeAusgang(std::atomic<T_UNSIGNED16> &wort, T_UNSIGNED16 maske, bool ein);

// Output-stage decisions of this tick.
extern std::atomic<bool> out_h, out_h2, out_k, out_k2;

// Cycle lengths and on-times (written by the zone controller) and the
// running counters (ticks left), all in 10 ms ticks.
extern std::atomic<T_UNSIGNED16> cz_max_h, cz_max_h2, cz_max_k;
extern std::atomic<T_UNSIGNED16> yz_max_h, yz_max_h2, yz_max_k;
extern std::atomic<T_UNSIGNED16> cz_akt_h, cz_akt_h2, cz_akt_k;
extern std::atomic<T_UNSIGNED16> yz_akt_h, yz_akt_h2, yz_akt_k;

// Cooling is demanded while direct cooling is active (read by the level
// control).
extern std::atomic<bool> cool_on_direkt_kuehlen_flag;
// Last cooling decision of the time proportioning.
extern std::atomic<bool> cool_flag;
// Blink phases of the screens: blink_flag changes every 500 ms,
// blink2_flag every second.
extern std::atomic<bool> blink_flag, blink2_flag;

// Cooling-valve switch-ons since the counter store last took them, and
// those at a critical return temperature. Incremented by the tick; the
// counter store takes them with u16Fkt_NimmZyklusKuehlen, so that no count
// is lost between the threads.
extern std::atomic<T_UNSIGNED16> u16ZaehlerZyklusKuehlen;
extern std::atomic<T_UNSIGNED16> u16ZaehlerZyklusKuehlenCritical;
// Returns the count so far and sets it to 0 in one step (any thread).
T_UNSIGNED16 u16Fkt_NimmZyklusKuehlen(bool critical);

// The whole tick (start-up thread, caller holds msMutex).
void timing(TimingWindow *AktWindow);
// Decisions out_h, out_h2, out_k, out_k2 for this tick.
void heizen_kuehlen_berechnen();
// Writes the decisions into the output words.
void vControlOutHeizenKuehlen();

// Back to the state of process start. For repeated start-ups in tests.
void vTimingZuruecksetzen();
