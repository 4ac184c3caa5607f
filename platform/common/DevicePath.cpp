/*
 * Maps the unit's absolute paths to paths under a root folder, so that a host build works inside a
 * folder of its own; elsewhere the root stays empty, and paths unchanged, unless one is set. The
 * root is settled at the first deviceRoot call or by setDeviceRoot, and is kept behind one mutex.
 * The path helpers all go through devicePath, which reads the root anew on each call.
 */
#include "platform/DevicePath.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <unistd.h>

namespace platform {

namespace {

QMutex rootMutex;
QString rootFolder;
bool rootKnown = false;

#ifdef ZRP2_HOST
QString executableDir()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return QDir::currentPath();
    // readlink writes no terminator; the size passed above leaves room for it.
    buf[n] = '\0';
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath();
}

QString defaultRoot()
{
    const QByteArray env = qgetenv("ZRP2_ROOT");
    if (!env.isEmpty())
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    // build/bin/ZRP2 -> build/device-root
    return QDir(executableDir() + QStringLiteral("/../device-root")).absolutePath();
}
#endif

} // namespace

QString deviceRoot()
{
    QMutexLocker lock(&rootMutex);
    if (!rootKnown) {
#ifdef ZRP2_HOST
        rootFolder = defaultRoot();
#endif
        rootKnown = true;
    }
    return rootFolder;
}

void setDeviceRoot(const QString &root)
{
    QMutexLocker lock(&rootMutex);
#ifdef ZRP2_HOST
    rootFolder = root.isEmpty() ? defaultRoot() : QDir(root).absolutePath();
#else
    rootFolder = root;
#endif
    rootKnown = true;
}

QString devicePath(const QString &absoluteDevicePath)
{
    QString p = absoluteDevicePath;
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    const auto parts = p.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // Only a whole ".." part is refused, with an empty result; a name such as "a..b" passes.
        if (part == QLatin1String(".."))
            return QString();
    }
    return deviceRoot() + p;
}

std::string devicePathStd(const char *absoluteDevicePath)
{
    return devicePath(QString::fromUtf8(absoluteDevicePath ? absoluteDevicePath : "")).toStdString();
}

QString applicationDir()
{
    return devicePath(QStringLiteral("/home/root"));
}

QString serialPortPath(const QString &name)
{
    return devicePath(QStringLiteral("/dev/") + name);
}

bool isUnderRoot(const QString &hostPath)
{
    const QString root = deviceRoot();
    if (root.isEmpty())
        return true;
    const QString clean = QDir::cleanPath(QDir(root).absoluteFilePath(hostPath));
    // The added slash keeps a sibling out: with root /tmp/root, the path /tmp/root2/x is not under
    // it.
    return clean == root || clean.startsWith(root + QLatin1Char('/'));
}

} // namespace platform
