#pragma once
// The 10 ms tick of the start-up thread on absolute deadlines: a periodic
// timer (platform::PeriodicTimer) read through a QSocketNotifier in the
// thread's own event loop. Each wake-up runs the slots that passed, in
// order and at most TAKT_NACHHOLEN_MAX of them, and counts them in the
// loop's diagnosis values (Echtzeit.h), so the tick averages exactly its
// period. Should the system refuse the timer, the tick runs from a precise
// QTimer instead (which starts again from "now" after a late tick).
//
// An input whose silence the slots measure (the machine port: a gap of two
// ticks ends a frame) comes through the tick. When the thread was held and
// wakes up after several deadlines, the bytes that came meanwhile are not
// handed on before or after all the slots it makes up, but between them,
// each at the moment it came as far as the tick can tell (EingangsPlan):
// the receiver then sees the gaps the line had, no more and no fewer.
// When the hold was so long that slots were lost, the slots run stand for
// deadlines spread over the whole hold, the first for its first deadline
// (the counts of Echtzeit.h stay as they are).
//
// So that the bytes are known before the slots run, the tick lets the
// input's read handler come first while bytes wait at the input; the
// handler hands its bytes to NimmEingang, which runs the slots due once
// nothing more waits.
//
// Thread: created, started and run in the thread whose event loop carries
// the tick and the input's read handler.

#include "Application/Tools/Echtzeit.h"
#include "platform/RealTime.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class QSocketNotifier;
class QTimer;

// Where the bytes read in one run of the tick go between the slots it runs.
// No thread reads the bytes while the tick's thread is held, so their
// arrival is inferred from what the tick saw of the line before (the time
// of its last run, when nothing waited, and of the last bytes), the
// character time and the sends on the line since:
// - a frame was coming in (bytes read within the last period before the
//   hold and no send of ours since, which would have ended it): the frame went
//   on at the line's pace right after its last byte, so a tail of a few
//   bytes stays together with the frame and the quiet after it stays one;
// - otherwise a new frame began while the thread was held, as late as the
//   line's pace allows (one character per character time, the last one
//   just now), so the silence before it stays a silence.
// More bytes than the line could carry in that time came faster than its
// pace (a pseudo-terminal hands a frame over at once): a frame going on is
// spread evenly from its last byte to now, so it shows no gap; a new one
// came at once, just now. Pure; the tick's thread, or a test stepping its
// own clock.
class EingangsPlan {
public:
    explicit EingangsPlan(int64_t periodeNs) : periodeNs_(periodeNs) {}
    // The tick starts looking at the line at JETZT_NS (monotonic).
    void Beginn(int64_t jetztNs);
    // One run at JETZT_NS: FRISTEN deadlines passed, the first of them
    // VERSPAETUNG_NS ago, of which SCHLITZE slots run (the rest lost, see
    // above); ANZAHL bytes were read; one character takes ZEICHEN_NS on the
    // line (0: unknown, the bytes came at once); SENDUNGEN counts our sends
    // on the line so far. Result in VOR: SCHLITZE + 1 counts, element k the
    // bytes to hand on just before slot k, the last those after the last
    // slot (VOR keeps its storage from run to run: the tick allocates
    // nothing).
    void Verteilen(int64_t jetztNs, uint64_t fristen, int64_t verspaetungNs, uint32_t schlitze, int anzahl,
                   int64_t zeichenNs, uint32_t sendungen, std::vector<int> &vor);

private:
    int64_t periodeNs_;
    int64_t zuletztNs_ = 0;           // the last run: nothing waited after it
    int64_t bytesNs_ = INT64_MIN / 2; // when the last byte handed on came, as far as known
    int64_t gelesenNs_ = INT64_MIN / 2; // the last run that read bytes
    uint32_t sendungenBeiBytes_ = 0;
};

class TaktGeber : public QObject {
    Q_OBJECT
public:
    // PERIODE_NS between the deadlines; SCHLITZ is the work of one slot,
    // DIAGNOSE the loop's counters.
    TaktGeber(int64_t periodeNs, sTaktDiagnose &diagnose, std::function<void()> schlitz, QObject *parent = nullptr);

    // An input timed by the slots.
    struct Eingang {
        // Bytes wait at the input for its read handler.
        std::function<bool()> wartet;
        // Hands bytes on to their receiver.
        std::function<void(const QByteArray &)> geben;
        // Time of one character on the line in ns (0: unknown).
        std::function<int64_t()> zeichenNs;
        // Count of the sends on the line so far.
        std::function<uint32_t()> sendungen;
    };
    void SetzeEingang(Eingang eingang);
    // The input's read handler hands what it read here: on at once, unless
    // deadlines have passed that no slot has run for yet; then those slots
    // run now, the bytes between them.
    void NimmEingang(const QByteArray &bytes);

    // Arms the timer from now on. False when the system refused the timer
    // and the QTimer stands in.
    bool start();

    // One wake-up: FRISTEN deadlines passed, the first of them
    // VERSPAETUNG_NS before JETZT_NS (monotonic); the slots due run (at
    // most TAKT_NACHHOLEN_MAX, counted in the loop's diagnosis values), the
    // flag bTaktSchlitzFolgtSofort set for each but the last, with BYTES of
    // the input between them. The timer's wake-ups come here with its count
    // and the clock; a caller that steps its own time (the tests' harness)
    // calls it directly, without start().
    void Wecken(uint64_t fristen, int64_t verspaetungNs, int64_t jetztNs, const QByteArray &bytes = {});

private:
    void Aufwachen();
    // Runs the slots due with the bytes held, unless more bytes wait.
    void Weiter();
    // Runs the slots of the deadlines passed, BYTES between them.
    void Laufen(const QByteArray &bytes);

    platform::PeriodicTimer timer_;
    sTaktDiagnose &diagnose_;
    std::function<void()> schlitz_;
    Eingang eingang_;
    // Turns in a row left to the input's read handler; bounded, so that a
    // handler that does not come cannot hold the tick; the last of them.
    int aufgeschoben_ = 0;
    int64_t aufgeschobenNs_ = 0;
    QByteArray gehalten_; // read, waiting for the slots due
    EingangsPlan plan_;
    std::vector<int> vor_; // the plan's counts of the last run
    QSocketNotifier *notifier_ = nullptr;
    QTimer *ersatz_ = nullptr;
};
