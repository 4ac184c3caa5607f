/*
 * Gives a test both ends of a serial line. A thread opens the unit's ports and then stays in its
 * event loop, while a raw pseudo-terminal takes the far end, its slave linked in under a device
 * path.
 */
#include "support/SeriellePorts.h"

#include "Application/Tools/SerielleSchnittstellen.h"
#include "support/Warte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

bool PortThread::Starten(int ms)
{
    // Cleared before the start, so that a second start cannot return on the flag of an earlier
    // run.
    offen_ = false;
    start();
    return Warte([this] { return offen_.load(); }, ms);
}

void PortThread::run()
{
    OeffneSerielleSchnittstellen();
    offen_ = true;
    exec();
}

Leitung::Leitung()
{
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return;
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        ::close(master);
        // Keeps the destructor from closing the descriptor a second time.
        master = -1;
        return;
    }
    termios t;
    tcgetattr(master, &t);
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
}

Leitung::~Leitung()
{
    if (master >= 0)
        ::close(master);
}

QString Leitung::Slave() const
{
    return master >= 0 ? QString::fromLocal8Bit(ptsname(master)) : QString();
}

bool Leitung::Verbinden(const QString &pfad) const
{
    // QFile::link makes no folders and fails when PFAD exists.
    QDir().mkpath(QFileInfo(pfad).path());
    return master >= 0 && QFile::link(Slave(), pfad);
}

QByteArray Leitung::Lies(int n, int ms) const
{
    return LiesBis(master, n, ms);
}

QString Stty(const QString &pfad)
{
    QProcess p;
    p.start(QStringLiteral("stty"), {QStringLiteral("-F"), pfad, QStringLiteral("-a")});
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}
