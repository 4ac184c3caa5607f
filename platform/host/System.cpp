// Host stand-in of the root file system's free space and of the restart
// (see System.h).
#include "platform/System.h"

#include "platform/DevicePath.h"

#include <QFile>
#include <QStorageInfo>

#include <cstdio>
#include <unistd.h>

namespace platform {

qint64 rootFreeBytes()
{
    QFile vorgabe(devicePath(QStringLiteral("/run/free-bytes")));
    if (vorgabe.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qint64 bytes = vorgabe.read(64).trimmed().toLongLong(&ok);
        if (ok && bytes >= 0)
            return bytes;
    }
    const QStorageInfo wurzel(deviceRoot());
    return wurzel.isValid() ? wurzel.bytesAvailable() : -1;
}

void awaitRestart()
{
    // The device would go down with every thread in the middle of its
    // work: no destructors, no exit handlers.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

} // namespace platform
