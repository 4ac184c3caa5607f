#pragma once
// The start-up thread. It runs the start-up sequence of the storage, the
// texts and the controller while the GUI thread shows the logo, opens the
// three serial ports, and then stays alive as the thread of the 10 ms
// controller tick, of a 500 ms timer and of the byte input of all ports.
// A one-shot timer of the GUI thread completes the start 2 s later there
// (InitAfterDelay).

#include "Application/Regler/Def.h"
#include "Application/Tools/Fertigungstest.h"

#include <QThread>
#include <QTimer>

#include <atomic>

class InitThread : public QThread {
    Q_OBJECT
public:
    // GUI thread: creates the four trend rings.
    explicit InitThread(QObject *parent = nullptr);

public slots:
    // GUI thread, about 2 s after the start-up thread reached its loop:
    // measurement, first sequence pass, remote interface, controller
    // released; network; restart entry in the alarm log.
    void InitAfterDelay();

protected:
    void run() override;
};

// 10 ms tick of the controller (start-up thread): timing under msMutex.
// Runs once per slot of the tick's timer (TaktGeber.h).
void On_10ms_Timer();
constexpr int64_t TAKT_10MS_NS = 10000000;
// 500 ms timer (start-up thread): starts the production test when
// FERTIGUNGSTEST_START is 1 or 2 and takes the value back to 0. The test
// object is made in this thread, which owns the serial ports. A start
// while a test runs is refused with a log line; after the end of a test a
// start replaces it. Returns whether it started one.
bool On_500ms_Timer();
