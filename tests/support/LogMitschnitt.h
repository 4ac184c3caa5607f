#pragma once
// The unit's log (the Qt debug channel) caught while the object lives:
// every line, from any thread, in order. One at a time; the handler before
// it comes back when it ends.

#include <QString>
#include <QStringList>

class LogMitschnitt {
public:
    LogMitschnitt();
    ~LogMitschnitt();
    LogMitschnitt(const LogMitschnitt &) = delete;
    LogMitschnitt &operator=(const LogMitschnitt &) = delete;

    // The lines so far that contain TEIL (all of them for an empty TEIL).
    QStringList zeilen(const QString &teil = QString()) const;
    bool enthaelt(const QString &teil) const { return !zeilen(teil).isEmpty(); }
    // Waits up to MS milliseconds until ANZAHL lines contain TEIL.
    bool warte(const QString &teil, int ms, int anzahl = 1) const;

private:
    QtMessageHandler alt_;
};
