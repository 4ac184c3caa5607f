/*
 * Keeps Qt log text in one process-wide list, which the installed handler fills and the query
 * methods copy out under the same mutex.
 */
#include "support/LogMitschnitt.h"

#include <QElapsedTimer>
#include <QThread>

#include <mutex>

namespace {

std::mutex zeilenMutex;
QStringList gefangen;

void fangen(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> lock(zeilenMutex);
    gefangen << text;
}

} // namespace

LogMitschnitt::LogMitschnitt()
{
    {
        std::lock_guard<std::mutex> lock(zeilenMutex);
        gefangen.clear();
    }
    alt_ = qInstallMessageHandler(fangen);
}

LogMitschnitt::~LogMitschnitt()
{
    qInstallMessageHandler(alt_);
}

QStringList LogMitschnitt::zeilen(const QString &teil) const
{
    std::lock_guard<std::mutex> lock(zeilenMutex);
    return teil.isEmpty() ? gefangen : gefangen.filter(teil);
}

// Polls every 5 ms; the count is taken afresh after the loop, so a line that arrives just as the
// time runs out still counts.
bool LogMitschnitt::warte(const QString &teil, int ms, int anzahl) const
{
    QElapsedTimer t;
    t.start();
    while (zeilen(teil).size() < anzahl && t.elapsed() < ms)
        QThread::msleep(5);
    return zeilen(teil).size() >= anzahl;
}
