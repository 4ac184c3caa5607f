#include "platform/Clock.h"

#include <atomic>

namespace platform {

#ifdef ZRP2_HOST
namespace {
// Milliseconds the unit's clock runs ahead of this machine's.
std::atomic<qint64> versatzMs{0};
} // namespace

QDateTime localNow() { return QDateTime::currentDateTime().addMSecs(versatzMs.load()); }

void setHostClock(const QDateTime &at) { versatzMs = QDateTime::currentDateTime().msecsTo(at); }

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

void resetHostClock() { versatzMs = 0; }
#else
QDateTime localNow() { return QDateTime::currentDateTime(); }
#endif

} // namespace platform
