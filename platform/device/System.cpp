// Device: the root file system's free space and the wait for the restart.
#include "platform/System.h"

#include <QStorageInfo>
#include <QThread>

namespace platform {

qint64 rootFreeBytes()
{
    const QStorageInfo wurzel(QStringLiteral("/"));
    return wurzel.isValid() ? wurzel.bytesAvailable() : -1;
}

void awaitRestart()
{
    for (;;)
        QThread::msleep(200);
}

} // namespace platform
