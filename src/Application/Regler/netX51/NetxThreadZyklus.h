// The life cycle of a netX interface thread (PROFINET, EtherNet/IP): one
// thread at a time, started, ended, asked whether it runs or whether the
// caller is it. The remote interface's life cycle calls these through its
// hooks; the thread's own loop watches fRunning.
#pragma once

#include "Application/Regler/Feldbusse.h"
#include "Application/Tools/Log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QThread>

#include <memory>

template <class T>
class NetxThreadZyklus
{
public:
    // NAME appears in the log lines; ENDE_MS is how long an end waits for
    // the thread's own end sequence.
    NetxThreadZyklus(const char *name, unsigned long endeMs) : m_name(name), m_endeMs(endeMs) {}

    void starten()
    {
        QMutexLocker lock(&m_mutex);
        // The life cycle ends the previous thread first; should one still
        // run, it is not replaced (two must never share the chip).
        if (m_aktuell && !m_aktuell->isFinished()) {
            LogS(QStringLiteral("%1 thread still running, not started again").arg(QLatin1String(m_name)));
            return;
        }
        m_aktuell = std::make_shared<T>();
        m_aktuell->start(QThread::InheritPriority);
    }

    void beenden()
    {
        std::shared_ptr<T> t;
        {
            QMutexLocker lock(&m_mutex);
            t = m_aktuell;
            if (!t || QThread::currentThread() == t.get())
                return;
        }
        fRunning = 0;
        if (!t->wait(m_endeMs)) {
            LogS(QStringLiteral("%1 thread does not end").arg(QLatin1String(m_name)));
            return;
        }
        QMutexLocker lock(&m_mutex);
        if (m_aktuell == t)
            m_aktuell.reset();
    }

    bool laeuft()
    {
        QMutexLocker lock(&m_mutex);
        return m_aktuell && !m_aktuell->isFinished();
    }

    bool imThread()
    {
        QMutexLocker lock(&m_mutex);
        return m_aktuell && QThread::currentThread() == m_aktuell.get();
    }

private:
    const char *m_name;
    unsigned long m_endeMs;
    QMutex m_mutex;
    std::shared_ptr<T> m_aktuell;
};
