#include "support/Verbinden.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Between two tries: long enough not to spin on a peer that is starting,
// short against the time a start takes.
constexpr int PAUSE_MS = 20;

// Tries VERSUCH (true: connected; false: *LETZTER says why) until it
// succeeds or Frist(MS) has passed; the failure, naming WAS, in *FEHLER,
// or on stderr without one.
template <typename Versuch>
bool Wiederhole(const QString &was, int ms, QString *fehler, bool ereignisse, Versuch versuch)
{
    const int frist = Frist(ms);
    QElapsedTimer uhr;
    uhr.start();
    QString letzter;
    int versuche = 0;
    for (;;) {
        ++versuche;
        if (versuch(int(std::max<qint64>(1, frist - uhr.elapsed())), &letzter))
            return true;
        if (uhr.elapsed() >= frist)
            break;
        if (ereignisse && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, PAUSE_MS);
        QThread::msleep(PAUSE_MS);
    }
    const QString text = QStringLiteral("%1: not reached within %2 ms (%3 tries), last error: %4")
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

bool VerbindeLokal(QLocalSocket &s, const QString &pfad, int ms, QString *fehler, bool ereignisse)
{
    return Wiederhole(pfad, ms, fehler, ereignisse, [&](int rest, QString *letzter) {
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

int VerbindeSockel(const QString &pfad, int typ, int ms, QString *fehler)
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
    Wiederhole(pfad, ms, fehler, false, [&](int, QString *letzter) {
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

int OeffneGeraet(const QString &pfad, int flags, int ms, QString *fehler)
{
    const QByteArray p = QFile::encodeName(pfad);
    int fd = -1;
    Wiederhole(pfad, ms, fehler, false, [&](int, QString *letzter) {
        fd = ::open(p.constData(), flags | O_CLOEXEC);
        if (fd >= 0)
            return true;
        *letzter = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    });
    return fd;
}
