#pragma once
// Waiting in a test's main thread for something another thread does: the
// main thread's events keep running meanwhile (queued calls, timers).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Runs the events of the calling thread until PRED holds (true) or MS
// milliseconds have passed (false).
template <typename Pred>
bool Warte(Pred pred, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}
