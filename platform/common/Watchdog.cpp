#include "platform/Watchdog.h"

#include "platform/DevicePath.h"

#include <QDir>

namespace platform {

bool kickWatchdog(QFile &dev)
{
#ifdef ZRP2_HOST
    // Append keeps a regular file's earlier kicks, which plain WriteOnly would truncate.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
#else
    const QIODevice::OpenMode mode = QIODevice::WriteOnly;
#endif
    if (!dev.open(mode))
        return false;
    const bool ok = dev.write("1", 1) == 1;
    dev.close();
    return ok;
}

void prepareDeviceRoot()
{
#ifdef ZRP2_HOST
    for (const char *p : {"/dev", "/home/root", "/sys/class/gpio", "/var/log"})
        QDir().mkpath(devicePath(QString::fromLatin1(p)));
#endif
}

} // namespace platform
