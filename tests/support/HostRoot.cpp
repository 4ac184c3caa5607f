/*
 * Redirects the platform layer's device paths into a temporary folder for the life of the object,
 * and reads and writes files there by their device path. The constructor sets the root before it
 * creates the application folder, and the destructor clears the root and resets the clock again.
 * commands and commandCount evaluate the command log found under that root.
 */
#include "support/HostRoot.h"

#include "platform/Clock.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

HostRoot::HostRoot()
{
    platform::setDeviceRoot(dir_.path());
    platform::resetHostClock();
    QDir().mkpath(platform::applicationDir());
}

HostRoot::~HostRoot()
{
    platform::setDeviceRoot(QString());
    platform::resetHostClock();
}

QString HostRoot::file(const QString &devicePath) const
{
    return platform::devicePath(devicePath);
}

void HostRoot::write(const QString &devicePath, const QByteArray &content) const
{
    const QString p = file(devicePath);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray HostRoot::read(const QString &devicePath) const
{
    QFile f(file(devicePath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList HostRoot::commands() const
{
    QStringList zeilen;
    // Skips the first two words and takes the text up to the first four blanks followed by "# ":
    // "d t reboot -f    # note" gives "reboot -f". A line without such a note is left out.
    const QRegularExpression zeile(QStringLiteral("^\\S+ \\S+ (.*?)    # .*$"));
    for (const QByteArray &z : read(QStringLiteral("/var/log/commands.log")).split('\n')) {
        const auto m = zeile.match(QString::fromUtf8(z));
        if (m.hasMatch())
            zeilen << m.captured(1);
    }
    return zeilen;
}

int HostRoot::commandCount(const QString &program) const
{
    // The blank after the name keeps longer names out: "ls" counts "ls -l" but not "lsusb -v", nor
    // a bare "ls". Escaping makes dots in PROGRAM literal.
    return commands().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(program)
                                                + QStringLiteral(" "))).size();
}
