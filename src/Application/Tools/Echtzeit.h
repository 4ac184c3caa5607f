#pragma once
// Real-time timing of the unit's two periodic loops: the 10 ms tick of the
// start-up thread (IO bus, output stages) and the 1 ms loop of the CANopen
// thread.
//
// Scheduling: each loop's thread puts itself under SCHED_FIFO when it
// enters its loop, the tick (priority 40) above the CANopen loop (35), both
// above every ordinary thread of the machine, and the process's memory is
// locked once. Threads and commands they start begin at ordinary priority.
// Where the process may not (neither root nor CAP_SYS_NICE, RLIMIT_RTPRIO
// too small) the unit logs it once and both loops run at ordinary priority.
// A real-time loop never spins: it waits on its timer, with a time limit.
//
// Slots: both loops run from absolute deadlines (platform::PeriodicTimer).
// A wake-up after several deadlines runs the slots that passed one after
// the other, at most TAKT_NACHHOLEN_MAX of them; older ones beyond that are
// skipped and counted lost. So a loop keeps its exact mean period through
// short delays, and a long stall does not end in a burst of slots.
//
// Diagnosis values: per loop, the deadlines passed, the slots made up late,
// the slots lost and the latest wake-up after a deadline; written by the
// loop's thread, read by any thread. The storage thread logs lost slots, at
// most one line per loop every 10 s:
//   "10-ms-Takt: N Schlitze verloren, M nachgeholt (seit der letzten
//    Meldung; insgesamt L verloren), laengste Verspaetung X ms"

#include <atomic>
#include <cstdint>

enum class eEchtzeitRolle { Takt10ms, Canopen };

constexpr int ECHTZEIT_PRIO_TAKT = 40;
constexpr int ECHTZEIT_PRIO_CANOPEN = 35;
constexpr uint32_t TAKT_NACHHOLEN_MAX = 5;
constexpr int64_t TAKT_MELDUNG_ABSTAND_MS = 10000;

// The priority ROLLE takes when the process may use up to DECKE: its own,
// capped at DECKE, the CANopen loop always one below the tick; 0 when it
// must do without.
int16_t i16Fkt_EchtzeitPrioritaet(eEchtzeitRolle rolle, int decke);

// Calling thread: SCHED_FIFO at the role's priority (the CANopen loop
// always one below the tick, also where RLIMIT_RTPRIO caps both) and the
// memory locked; logs the policy taken. Without the right: the first
// refusal in the process is logged ("Echtzeit nicht moeglich ..."), the
// thread stays as it is, and the result is false.
bool bFkt_EchtzeitEinrichten(eEchtzeitRolle rolle);

struct sTaktDiagnose {
    std::atomic<uint64_t> u64Schlitze{0};         // deadlines passed
    std::atomic<uint64_t> u64Verspaetet{0};       // slots run after the next deadline had passed
    std::atomic<uint64_t> u64Verloren{0};         // slots skipped
    std::atomic<uint32_t> u32MaxVerspaetungUs{0}; // latest wake-up after a deadline
};
extern sTaktDiagnose stTaktDiagnose10ms;
extern sTaktDiagnose stTaktDiagnoseCanopen;

// One wake-up of a loop: ABGELAUFEN deadlines passed since the last one,
// the first of them VERSPAETUNG_NS ago. Counts them into D and returns how
// many slots to run now: all of them, at most TAKT_NACHHOLEN_MAX. Thread
// of the loop.
uint32_t u32Fkt_TaktAufwachen(sTaktDiagnose &d, uint64_t abgelaufen, int64_t verspaetungNs);

// Set by the 10 ms tick while it runs a made-up slot that another follows
// at once: no input is read between the two (the thread's event loop does
// not run), so a receiver's silence time-out must not count it. Thread of
// the tick.
extern std::atomic<bool> bTaktSchlitzFolgtSofort;

// Writes the log line of each loop that lost slots since its last line,
// unless its last line is younger than TAKT_MELDUNG_ABSTAND_MS; JETZT_MS
// is a monotonic time. Returns the lines written. Storage thread.
int16_t i16Fkt_TaktVerlusteMelden(int64_t jetztMs);

// Back to the state of process start: counters, report state and the
// once-logged refusal. For tests.
void vEchtzeitZuruecksetzen();
