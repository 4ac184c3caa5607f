// Host stand-in of "mount" and "umount": a medium's file system is a folder
// under the host root that the mount moves onto the mount point and the
// unmount moves back (see Mount.h).
#include "platform/Mount.h"

#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cstdio>

namespace platform {

namespace {

// mount(8) reports every failure with this status.
constexpr int kMountFailed = 32;

QMutex tableMutex;

QString tableDir()
{
    return devicePath(QStringLiteral("/var/lib/host-mounts"));
}

QString fileSystemDir(const QString &device)
{
    return devicePath(QStringLiteral("/sticks/") + device);
}

// "/dev/sdb1" -> "sdb1"; empty for anything that is not one device node.
QString deviceName(const QString &arg)
{
    static const QRegularExpression form(QStringLiteral("^/dev/([A-Za-z0-9_]+)$"));
    const auto m = form.match(arg);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Mount point of DEVICE from the table; empty when it is not mounted.
QString mountPointOf(const QString &device)
{
    QFile f(tableDir() + QLatin1Char('/') + device + QStringLiteral("/mountpoint"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString deviceMountedOn(const QString &mountPoint)
{
    const QString wanted = QDir::cleanPath(mountPoint);
    const QStringList devices = QDir(tableDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : devices) {
        if (QDir::cleanPath(mountPointOf(d)) == wanted)
            return d;
    }
    return QString();
}

bool moveDir(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

CommandResult result(int exitCode)
{
    CommandResult r;
    r.started = true;
    r.exitCode = exitCode;
    return r;
}

// Non-option arguments; "-o" and "-t" take the next argument as value.
QStringList operands(const QStringList &args)
{
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-o") || a == QLatin1String("-t")) {
            ++i;
            continue;
        }
        if (!a.startsWith(QLatin1Char('-')))
            out << a;
    }
    return out;
}

void dropEntry(const QString &entry)
{
    QFile::remove(entry + QStringLiteral("/mountpoint"));
    QDir().rmdir(entry);
}

bool unmount(const QString &device)
{
    const QString entry = tableDir() + QLatin1Char('/') + device;
    const QString target = devicePath(mountPointOf(device));
    // A mount the process's kill cut between its steps (the kernel's is
    // one step): nothing moved yet, or the mount point's own folder moved
    // aside and the medium not yet in its place. Undone; nothing was
    // mounted.
    if (!QFileInfo::exists(entry + QStringLiteral("/under"))) {
        dropEntry(entry);
        return false;
    }
    if (!QFileInfo::exists(target)) {
        moveDir(entry + QStringLiteral("/under"), target);
        dropEntry(entry);
        return false;
    }
    QDir().mkpath(devicePath(QStringLiteral("/sticks")));
    if (!moveDir(target, fileSystemDir(device)))
        return false;
    moveDir(entry + QStringLiteral("/under"), target);
    dropEntry(entry);
    return true;
}

} // namespace

bool isMountPoint(const QString &absoluteDevicePath)
{
    QMutexLocker lock(&tableMutex);
    return !deviceMountedOn(absoluteDevicePath).isEmpty();
}

CommandResult hostMount(const QStringList &args)
{
    QMutexLocker lock(&tableMutex);
    const QStringList ops = operands(args);
    if (ops.size() != 2)
        return result(kMountFailed);
    const QString device = deviceName(ops.at(0));
    const QString mountPoint = QDir::cleanPath(ops.at(1));
    const QString target = devicePath(mountPoint);
    if (device.isEmpty() || target.isEmpty() || !mountPoint.startsWith(QLatin1Char('/')))
        return result(kMountFailed);
    if (!QFileInfo(devicePath(QStringLiteral("/dev/") + device)).isFile()
        || !QFileInfo(fileSystemDir(device)).isDir() || !mountPointOf(device).isEmpty())
        return result(kMountFailed);
    const QFileInfo targetInfo(target);
    if (!targetInfo.isDir() || targetInfo.isSymLink() || !deviceMountedOn(mountPoint).isEmpty())
        return result(kMountFailed);

    const QString entry = tableDir() + QLatin1Char('/') + device;
    if (!QDir().mkpath(entry))
        return result(kMountFailed);
    QFile table(entry + QStringLiteral("/mountpoint"));
    if (!table.open(QIODevice::WriteOnly | QIODevice::Truncate) || table.write(mountPoint.toUtf8()) < 0) {
        QDir().rmdir(entry);
        return result(kMountFailed);
    }
    table.close();
    if (!moveDir(target, entry + QStringLiteral("/under"))) {
        QFile::remove(table.fileName());
        QDir().rmdir(entry);
        return result(kMountFailed);
    }
    if (!moveDir(fileSystemDir(device), target)) {
        moveDir(entry + QStringLiteral("/under"), target);
        QFile::remove(table.fileName());
        QDir().rmdir(entry);
        return result(kMountFailed);
    }
    return result(0);
}

CommandResult hostUmount(const QStringList &args)
{
    QMutexLocker lock(&tableMutex);
    bool any = false;
    for (const QString &op : operands(args)) {
        QString device = deviceName(op);
        if (device.isEmpty() || mountPointOf(device).isEmpty())
            device = op.startsWith(QLatin1Char('/')) ? deviceMountedOn(op) : QString();
        if (!device.isEmpty() && unmount(device))
            any = true;
    }
    return result(any ? 0 : kMountFailed);
}

} // namespace platform
