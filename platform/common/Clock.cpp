#include "platform/Clock.h"

#ifdef ZRP2_HOST
#include "platform/DevicePath.h"

#include <QFile>
#endif

#include <atomic>
#include <mutex>

namespace platform {

#ifdef ZRP2_HOST
namespace {
// Milliseconds the unit's clock runs ahead of this machine's.
std::atomic<qint64> versatzMs{0};
// While set, the clock stands at haltMs (ms since the epoch).
std::atomic<bool> gehalten{false};
std::atomic<qint64> haltMs{0};
std::once_flag haltDatei;

void halte(const QDateTime &at)
{
    haltMs = at.toMSecsSinceEpoch();
    gehalten = true;
}

// A unit started by a test finds the moment to hold in its root.
void liesHaltDatei()
{
    QFile f(devicePath(QStringLiteral("/run/clock-hold")));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QDateTime at =
        QDateTime::fromString(QString::fromLatin1(f.read(64)).trimmed(), QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    if (at.isValid())
        halte(at);
}
} // namespace

QDateTime localNow()
{
    std::call_once(haltDatei, liesHaltDatei);
    if (gehalten.load())
        return QDateTime::fromMSecsSinceEpoch(haltMs.load());
    return QDateTime::currentDateTime().addMSecs(versatzMs.load());
}

void setHostClock(const QDateTime &at)
{
    std::call_once(haltDatei, [] {}); // a clock set by hand is not held by a file read later
    versatzMs = QDateTime::currentDateTime().msecsTo(at);
    gehalten = false;
}

void holdHostClock(const QDateTime &at)
{
    std::call_once(haltDatei, [] {});
    halte(at);
}

bool setHostClockFromDateArgument(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *form : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(form));
        if (dt.isValid()) {
            setHostClock(dt);
            return true;
        }
    }
    const QDate tag = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (tag.isValid()) {
        setHostClock(QDateTime(tag, QTime(0, 0)));
        return true;
    }
    for (const char *form : {"hh:mm:ss", "hh:mm"}) {
        const QTime zeit = QTime::fromString(t, QLatin1String(form));
        if (zeit.isValid()) {
            setHostClock(QDateTime(localNow().date(), zeit));
            return true;
        }
    }
    return false;
}

void resetHostClock()
{
    std::call_once(haltDatei, [] {});
    versatzMs = 0;
    gehalten = false;
}
#else
QDateTime localNow() { return QDateTime::currentDateTime(); }
#endif

} // namespace platform
