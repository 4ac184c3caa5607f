/*
 * Answers calls of "ip" from prepared text and records them, while any other program gets no
 * answer from here.
 */
#include "support/NetzwerkWerkzeuge.h"

#include "platform/CommandRunner.h"

#include <QCoreApplication>
#include <QThread>

NetzwerkWerkzeuge::NetzwerkWerkzeuge()
{
    platform::setCommandResponder(
        [this](const QString &p, const QStringList &a) -> std::optional<platform::CommandResult> {
            if (p != "ip")
                return std::nullopt;
            aufrufe.append((QStringList{p} + a).join(' '));
            // Needs an existing application object, as the caller's thread is compared with the
            // one that object lives in.
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++imGuiThread;
            platform::CommandResult r;
            r.started = true;
            r.exitCode = 0;
            if (a == QStringList{"-4", "-o", "addr", "show", "dev", "eth0"})
                r.output = ipAddr;
            else if (a == QStringList{"-4", "route", "show", "default", "dev", "eth0"})
                r.output = ipRoute;
            return r;
        });
}

NetzwerkWerkzeuge::~NetzwerkWerkzeuge() { platform::setCommandResponder({}); }

// Each line loses its indentation and is joined by a backslash to its lifetime text, the way the
// tool's -o option puts a record on one line; an empty list gives an empty listing.
QByteArray IpAddrListe(const QByteArrayList &eth0Zeilen)
{
    QByteArray t;
    for (const QByteArray &z : eth0Zeilen)
        t += "2: eth0    " + z.trimmed() + "\\       valid_lft forever preferred_lft forever\n";
    return t;
}
