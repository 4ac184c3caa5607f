// The remote view (see Fernansicht.h).

#include "Application/Tools/Fernansicht.h"

#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Folder of the password file: memory, not flash, on the device.
const QString PASSWORT_ORDNER = QStringLiteral("/run");

QString flagDatei() { return platform::devicePath(QString::fromLatin1(VNC_FLAGDATEI)); }

} // namespace

bool bFkt_FernansichtLaeuft()
{
    QFile flag(flagDatei());
    return flag.open(QIODevice::ReadOnly);
}

bool bFkt_FernansichtStarten(T_INTEGER16 passwort)
{
    QDir().mkpath(platform::devicePath(PASSWORT_ORDNER));
    // QTemporaryFile creates the file exclusively with mode 0600: no moment
    // in which another user could open it.
    QTemporaryFile datei(platform::devicePath(PASSWORT_ORDNER + QStringLiteral("/zrp2-vnc.XXXXXX")));
    datei.setAutoRemove(false);
    const QByteArray inhalt = QByteArray::number(passwort).rightJustified(4, '0') + '\n';
    if (!datei.open() || datei.write(inhalt) != inhalt.size() || !datei.flush()) {
        LogS(QStringLiteral("Fernansicht: Passwortdatei nicht anzulegen"));
        datei.remove();
        return false;
    }
    datei.close();
    const QString hostPfad = datei.fileName();
    const QString geraetePfad = PASSWORT_ORDNER + QLatin1Char('/') + QFileInfo(hostPfad).fileName();

    const QStringList argumente{QStringLiteral("-rmflag"),     QString::fromLatin1(VNC_FLAGDATEI),
                                QStringLiteral("-bg"),         QStringLiteral("-forever"),
                                QStringLiteral("-rfbport"),    QStringLiteral("5900"),
                                QStringLiteral("-noipv6"),     QStringLiteral("-clip"),
                                QStringLiteral("800x480+0+0"), QStringLiteral("-rawfb"),
                                QStringLiteral("/dev/fb0"),    QStringLiteral("-skip_lockkeys"),
                                QStringLiteral("-pipeinput"),  QStringLiteral("UINPUT:direct_abs=/dev/input/event0"),
                                QStringLiteral("-passwdfile"), QStringLiteral("rm:") + geraetePfad};
    const platform::CommandResult r = BefehlAusfuehren(QStringLiteral("x11vnc"), argumente, FERNANSICHT_ZEITLIMIT_MS);
    if (!r.ok())
        LogS(QStringLiteral("Fernansicht: x11vnc nicht gestartet"));
    // The server has read and removed the file by the time it puts itself
    // into the background; whatever is left (a failed start) goes now.
    QFile::remove(hostPfad);
    return true;
}

void vFkt_FernansichtStoppen()
{
    BefehlAusfuehren(QStringLiteral("killall"), {QStringLiteral("-9"), QStringLiteral("x11vnc")},
                     FERNANSICHT_ZEITLIMIT_MS);
    QFile::remove(flagDatei());
}
