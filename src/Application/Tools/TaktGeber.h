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
// each at the moment it most likely came:
// - when a frame was coming in as the hold began (bytes in the last tick
//   before it and no send of ours since, which would have ended it), or
//   when there are more bytes than the line could carry in the hold, the
//   line was busy throughout: the bytes are spread evenly over the hold,
//   so the frame shows no gap it did not have;
// - otherwise a new frame began during the hold, as late as the line's pace
//   allows (one character per character time, the last one just now), so
//   the silence before it stays a silence.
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

class QSocketNotifier;
class QTimer;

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
    // handler that does not come cannot hold the tick.
    int aufgeschoben_ = 0;
    QByteArray gehalten_; // read, waiting for the slots due
    int64_t zuletztNs_ = 0;      // the last run (monotonic)
    int64_t bytesNs_ = INT64_MIN / 2; // the last run that handed bytes on
    uint32_t sendungenBeiBytes_ = 0;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *ersatz_ = nullptr;
};
