#pragma once
// Waiting in a test's main thread for something another thread does: the
// main thread's events keep running meanwhile (queued calls, timers).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

// MS stretched by the build's time factor (ZRP2_ZEITFAKTOR, 1 when unset).
// The ThreadSanitizer build runs the unit, its peers and the screenshot
// tool several times slower: every bounded wait for them, and every pause
// that lets the unit catch up, takes that much longer there.
inline int Frist(int ms)
{
    static const int faktor = std::max(1, qEnvironmentVariableIntValue("ZRP2_ZEITFAKTOR"));
    return ms * faktor;
}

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

#include <QByteArray>

#include <poll.h>
#include <unistd.h>

// Reads from FD (a pseudo-terminal's master, say) until N bytes came or MS
// milliseconds have passed; what came.
inline QByteArray LiesBis(int fd, int n, int ms = 10000)
{
    QByteArray r;
    QElapsedTimer t;
    t.start();
    while (r.size() < n && t.elapsed() < ms) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[256];
            const ssize_t k = ::read(fd, buf, sizeof buf);
            if (k > 0)
                r.append(buf, static_cast<int>(k));
        }
    }
    return r;
}
