#include "support/Verbinden.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

QString Prozess::Text() const
{
    return QStringLiteral("%1 (pid %2)").arg(name.isEmpty() ? QStringLiteral("process") : name).arg(pid);
}

namespace {

// Fields of /proc/PID/stat: the command name in brackets (which may hold
// blanks and brackets itself), then the state, the parent, ... and the
// start as field 22.
struct Stand {
    QString name;
    char zustand = 0;
    qint64 eltern = 0;
    quint64 start = 0;
};

std::optional<Stand> LiesStand(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zeile = f.readAll();
    const int auf = zeile.indexOf('('), zu = zeile.lastIndexOf(')');
    if (auf < 0 || zu < auf)
        return std::nullopt;
    const QList<QByteArray> felder = zeile.mid(zu + 2).split(' ');
    // From the state (field 3) on: the start is the 20th of them.
    if (felder.size() < 20 || felder[0].size() != 1)
        return std::nullopt;
    Stand s;
    s.name = QString::fromLocal8Bit(zeile.mid(auf + 1, zu - auf - 1));
    s.zustand = felder[0][0];
    s.eltern = felder[1].toLongLong();
    s.start = felder[19].toULongLong();
    return s;
}

} // namespace

Prozess ProzessVon(qint64 pid)
{
    Prozess p;
    p.pid = pid;
    if (pid <= 0)
        return Prozess{};
    if (const std::optional<Stand> s = LiesStand(pid)) {
        p.start = s->start;
        p.eltern = s->eltern;
        p.name = s->name;
    }
    return p;
}

bool Laeuft(const Prozess &p)
{
    if (!p.bekannt() || p.start == 0)
        return false;
    const std::optional<Stand> s = LiesStand(p.pid);
    // Z: ended, not yet waited for; X: being removed.
    return s && s->start == p.start && s->zustand != 'Z' && s->zustand != 'X';
}

Prozess GegenstelleVon(int fd)
{
    ucred wer{};
    socklen_t laenge = sizeof wer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &wer, &laenge) != 0 || wer.pid <= 0)
        return Prozess{};
    return ProzessVon(wer.pid);
}

namespace {

// Between two tries: long enough not to spin on a peer that is starting,
// short against the time a start takes.
constexpr int PAUSE_MS = 20;

// Tries VERSUCH (true: connected; false: *LETZTER says why) until it
// succeeds, Frist(MS) has passed or PEER has ended; the failure, naming
// WAS, in *FEHLER, or on stderr without one.
template <typename Versuch>
bool Wiederhole(const QString &was, int ms, QString *fehler, bool ereignisse, const Prozess &peer, Versuch versuch)
{
    const int frist = Frist(ms);
    QElapsedTimer uhr;
    uhr.start();
    QString letzter;
    int versuche = 0;
    bool beendet = false;
    for (;;) {
        ++versuche;
        if (versuch(int(std::max<qint64>(1, frist - uhr.elapsed())), &letzter))
            return true;
        if (peer.bekannt() && !Laeuft(peer)) {
            beendet = true;
            break;
        }
        if (uhr.elapsed() >= frist)
            break;
        if (ereignisse && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, PAUSE_MS);
        QThread::msleep(PAUSE_MS);
    }
    const QString text =
        beendet ? QStringLiteral("%1: %2 has ended; given up after %3 tries in %4 ms, last error: %5")
                      .arg(was, peer.Text())
                      .arg(versuche)
                      .arg(uhr.elapsed())
                      .arg(letzter)
                : QStringLiteral("%1: not reached within %2 ms (%3 tries), last error: %4")
                      .arg(was)
                      .arg(frist)
                      .arg(versuche)
                      .arg(letzter);
    if (fehler)
        *fehler = text;
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return false;
}

} // namespace

bool VerbindeLokal(QLocalSocket &s, const QString &pfad, int ms, QString *fehler, bool ereignisse,
                   const Prozess &peer)
{
    return Wiederhole(pfad, ms, fehler, ereignisse, peer, [&](int rest, QString *letzter) {
        s.abort();
        s.connectToServer(pfad);
        // A connection the peer's backlog holds back completes within the
        // slice; a refused one fails at once.
        if (s.waitForConnected(std::min(rest, 500)))
            return true;
        *letzter = s.errorString();
        s.abort();
        return false;
    });
}

int VerbindeSockel(const QString &pfad, int typ, int ms, QString *fehler, const Prozess &peer)
{
    const QByteArray p = QFile::encodeName(pfad);
    sockaddr_un adr{};
    if (size_t(p.size()) >= sizeof adr.sun_path) {
        const QString text = pfad + QStringLiteral(": path too long for a local socket");
        if (fehler)
            *fehler = text;
        else
            std::fprintf(stderr, "%s\n", qPrintable(text));
        return -1;
    }
    adr.sun_family = AF_UNIX;
    std::memcpy(adr.sun_path, p.constData(), size_t(p.size()));
    int fd = -1;
    Wiederhole(pfad, ms, fehler, false, peer, [&](int, QString *letzter) {
        fd = ::socket(AF_UNIX, typ | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&adr), sizeof adr) == 0)
            return true;
        *letzter = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        return false;
    });
    return fd;
}

int OeffneGeraet(const QString &pfad, int flags, int ms, QString *fehler, const Prozess &peer)
{
    const QByteArray p = QFile::encodeName(pfad);
    int fd = -1;
    Wiederhole(pfad, ms, fehler, false, peer, [&](int, QString *letzter) {
        fd = ::open(p.constData(), flags | O_CLOEXEC);
        if (fd >= 0)
            return true;
        *letzter = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    });
    return fd;
}
