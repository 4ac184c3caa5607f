#pragma once
// The 10 ms tick of the start-up thread on absolute deadlines: a periodic
// timer (platform::PeriodicTimer) read through a QSocketNotifier in the
// thread's own event loop. Each wake-up runs the slots that passed, in
// order and at most TAKT_NACHHOLEN_MAX of them, and counts them in the
// loop's diagnosis values (Echtzeit.h), so the tick averages exactly its
// period. Should the system refuse the timer, the tick runs from a precise
// QTimer instead (which starts again from "now" after a late tick).
//
// Thread: created, started and run in the thread whose event loop carries
// the tick.

#include "Application/Tools/Echtzeit.h"
#include "platform/RealTime.h"

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

class TaktGeber : public QObject {
    Q_OBJECT
public:
    // PERIODE_NS between the deadlines; SCHLITZ is the work of one slot,
    // DIAGNOSE the loop's counters.
    TaktGeber(int64_t periodeNs, sTaktDiagnose &diagnose, std::function<void()> schlitz, QObject *parent = nullptr);

    // Arms the timer from now on. False when the system refused the timer
    // and the QTimer stands in.
    bool start();

private:
    void Aufwachen();

    platform::PeriodicTimer timer_;
    sTaktDiagnose &diagnose_;
    std::function<void()> schlitz_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *ersatz_ = nullptr;
};
