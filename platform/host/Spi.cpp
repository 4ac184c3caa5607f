// Host SPI: no bus; chip models register per device path.
#include "platform/Spi.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>

namespace platform {

namespace {
QMutex backendMutex;
QHash<QString, SpiBackend> &backends()
{
    static QHash<QString, SpiBackend> map;
    return map;
}
} // namespace

void setSpiBackend(const QString &device, SpiBackend backend)
{
    QMutexLocker lock(&backendMutex);
    if (backend)
        backends().insert(device, std::move(backend));
    else
        backends().remove(device);
}

SpiOpenResult spiOpen(const QString &device, const SpiSettings &wanted)
{
    SpiBackend backend;
    {
        QMutexLocker lock(&backendMutex);
        backend = backends().value(device);
    }
    SpiOpenResult r;
    if (backend)
        r.link = backend(wanted);
    if (!r.link) {
        r.failedStep = SpiStep::Open;
        r.error = ENODEV;
    }
    return r;
}

} // namespace platform
