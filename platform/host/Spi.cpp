// Host SPI: no bus. A chip model answers either in process (registered
// per device path) or in another process through a SOCK_SEQPACKET socket
// listening at the device path under the root.
#include "platform/Spi.h"

#include "platform/DevicePath.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
QMutex backendMutex;
QHash<QString, SpiBackend> &backends()
{
    static QHash<QString, SpiBackend> map;
    return map;
}
// A socket connected to PATH, with one second for each send and receive;
// -1 with errno set when it cannot be had.
int verbinden(const QByteArray &path)
{
    sockaddr_un addr{};
    if (size_t(path.size()) >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    timeval frist{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &frist, sizeof frist);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// A chip model in another process: each transfer is one message, answered
// by one message of the same length. A model that went away (restarted
// simulator) is connected again on the next transfer; a late or short
// answer drops the connection, so that no stale answer is ever taken for
// the next transfer's.
class SocketLink : public SpiLink {
public:
    SocketLink(QByteArray path, int fd, const SpiSettings &s) : path_(std::move(path)), fd_(fd), settings_(s) {}
    ~SocketLink() override { schliessen(); }

    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        if (fd_ < 0)
            fd_ = verbinden(path_);
        if (fd_ < 0)
            return false;
        if (::send(fd_, tx, len, MSG_NOSIGNAL) != ssize_t(len)) {
            schliessen();
            return false;
        }
        antwort_.resize(len + 1);
        const ssize_t n = ::recv(fd_, antwort_.data(), antwort_.size(), 0);
        if (n != ssize_t(len)) {
            schliessen();
            return false;
        }
        if (rx)
            std::memcpy(rx, antwort_.data(), len);
        return true;
    }
    SpiSettings settings() const override { return settings_; }

private:
    void schliessen()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    QByteArray path_;
    int fd_;
    SpiSettings settings_;
    std::vector<uint8_t> antwort_;
};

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
    if (backend) {
        r.link = backend(wanted);
    } else {
        const QByteArray path = devicePath(device).toLocal8Bit();
        struct stat st{};
        if (::stat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            const int fd = verbinden(path);
            if (fd >= 0) {
                r.link = std::make_unique<SocketLink>(path, fd, wanted);
                return r;
            }
            r.failedStep = SpiStep::Open;
            r.error = errno;
            return r;
        }
    }
    if (!r.link) {
        r.failedStep = SpiStep::Open;
        r.error = ENODEV;
    }
    return r;
}

} // namespace platform
