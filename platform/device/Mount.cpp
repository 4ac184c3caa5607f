// Device: a mount point lies on another file system than its parent.
#include "platform/Mount.h"

#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

bool isMountPoint(const QString &absoluteDevicePath)
{
    const QString path = QDir::cleanPath(devicePath(absoluteDevicePath));
    if (path.isEmpty() || path == QLatin1String("/"))
        return false;
    struct stat folder {};
    struct stat parent {};
    if (::stat(QFile::encodeName(path).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return false;
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &parent) != 0)
        return false;
    return folder.st_dev != parent.st_dev;
}

} // namespace platform
