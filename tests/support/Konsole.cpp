#include "support/Konsole.h"

#include "support/Verbinden.h"
#include "support/Warte.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

QByteArray KonsolenAntwort(QLocalSocket &s, int ms, bool ereignisse)
{
    QByteArray antwort;
    // An error answer is one line "error: ..."; a word "error" inside an
    // answer (a log shown) does not end it.
    auto ganz = [&] {
        return antwort.endsWith("ok\n")
               || (antwort.endsWith('\n') && antwort.mid(antwort.lastIndexOf('\n', -2) + 1).startsWith("error:"));
    };
    auto weg = [&] { return s.state() != QLocalSocket::ConnectedState && s.bytesAvailable() == 0; };
    if (ereignisse) {
        Warte(
            [&] {
                antwort += s.readAll();
                return ganz() || weg();
            },
            ms);
    } else {
        QElapsedTimer t;
        t.start();
        while (!ganz() && t.elapsed() < ms) {
            if (s.waitForReadyRead(100))
                antwort += s.readAll();
            else if (weg())
                break;
        }
    }
    return ganz() ? antwort : QByteArray();
}

namespace {

// The process that answered last on each console socket, and the one that
// started it.
struct Gemerkt {
    Prozess peer, starter;
};
QMutex gemerktSperre;
QHash<QString, Gemerkt> gemerkt;

} // namespace

QByteArray KonsolenBefehl(const QString &pfad, const QByteArray &zeile, int ms, bool ereignisse,
                          const Prozess &peer, QString *fehler)
{
    QString grund;
    const auto scheitert = [&](const QString &text) {
        if (fehler)
            *fehler = text;
        else
            std::fprintf(stderr, "%s\n", qPrintable(text));
        return QByteArray();
    };
    std::optional<Gemerkt> vorher;
    {
        QMutexLocker sperre(&gemerktSperre);
        if (gemerkt.contains(pfad))
            vorher = gemerkt.value(pfad);
    }
    // The one that started the peer is gone: a new one (a new unit) may
    // come, and it is nothing the caller set up before.
    if (vorher && !Laeuft(vorher->starter))
        vorher.reset();
    const auto anderer = [&](const Prozess &jetzt) {
        return scheitert(QStringLiteral("%1: answered by %2, not by %3 as before: %4 started it anew")
                             .arg(pfad, jetzt.Text(), vorher->peer.Text(), vorher->starter.Text()));
    };
    if (vorher && !Laeuft(vorher->peer)) {
        // Whatever takes a connection now is another process: one look, no
        // waiting for it.
        QString egal;
        const int fd = VerbindeSockel(pfad, SOCK_STREAM, 0, &egal);
        const Prozess jetzt = fd >= 0 ? GegenstelleVon(fd) : Prozess{};
        if (fd >= 0)
            ::close(fd);
        if (jetzt.bekannt())
            return anderer(jetzt);
        return scheitert(QStringLiteral("%1: %2, which answered before, has ended while %3, which started it, runs")
                             .arg(pfad, vorher->peer.Text(), vorher->starter.Text()));
    }

    const int frist = Frist(ms);
    QElapsedTimer uhr;
    uhr.start();
    QLocalSocket s;
    if (!VerbindeLokal(s, pfad, ms, &grund, ereignisse, peer.bekannt() ? peer : vorher ? vorher->peer : Prozess{}))
        return scheitert(grund);
    const Prozess jetzt = GegenstelleVon(int(s.socketDescriptor()));
    const Prozess starter = ProzessVon(jetzt.eltern);
    if (vorher && jetzt != vorher->peer && starter == vorher->starter)
        return anderer(jetzt);
    // A peer this process started anew is one the caller made itself; one
    // whose starter has gone (taken over by process 1: the companion of a
    // unit that was stopped, answering until it sees its input closed) is
    // a leftover of that unit's life, not the peer a new unit starts.
    if (jetzt.bekannt() && starter.pid != ::getpid() && jetzt.eltern != 1) {
        QMutexLocker sperre(&gemerktSperre);
        gemerkt.insert(pfad, Gemerkt{jetzt, starter});
    }
    s.write(zeile + '\n');
    s.flush();
    const QByteArray antwort = KonsolenAntwort(s, int(std::max<qint64>(1, frist - uhr.elapsed())), ereignisse);
    if (antwort.isEmpty())
        return scheitert(QStringLiteral("%1: no whole answer to \"%2\" within %3 ms")
                             .arg(pfad, QString::fromLocal8Bit(zeile.left(60)))
                             .arg(frist));
    return antwort;
}
