#include "support/HostRoot.h"

#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

HostRoot::HostRoot()
{
    platform::setDeviceRoot(dir_.path());
    QDir().mkpath(platform::applicationDir());
}

HostRoot::~HostRoot()
{
    platform::setDeviceRoot(QString());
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

int HostRoot::commandCount(const QString &program) const
{
    const QStringList lines = QString::fromUtf8(read("/var/log/commands.log")).split(QLatin1Char('\n'));
    int n = 0;
    for (const QString &line : lines)
        n += line.contains(QLatin1Char(' ') + program + QLatin1Char(' ')) ? 1 : 0;
    return n;
}
