// Device CAN: a raw SocketCAN socket on the interface.
#include "platform/Can.h"

#include <linux/can.h>
#include <linux/can/raw.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Owns the descriptor: the destructor closes it, so nothing else may close it or use it after the
// port is gone.
class SocketCanPort : public CanPort {
public:
    explicit SocketCanPort(int fd) : fd_(fd) {}
    ~SocketCanPort() override { ::close(fd_); }

    int descriptor() const override { return fd_; }

    bool setFilters(const std::vector<CanFilter> &filters) override
    {
        std::vector<can_filter> f(filters.size());
        for (size_t i = 0; i < filters.size(); ++i) {
            f[i].can_id = filters[i].id;
            f[i].can_mask = filters[i].mask;
        }
        // A zero-length filter list makes the kernel deliver no data or remote frames, which is
        // what an empty FILTERS asks for.
        return setsockopt(fd_, SOL_CAN_RAW, CAN_RAW_FILTER, f.empty() ? nullptr : f.data(),
                          socklen_t(f.size() * sizeof(can_filter)))
               == 0;
    }

    bool setErrorFilter(uint32_t classes) override
    {
        const can_err_mask_t mask = classes;
        return setsockopt(fd_, SOL_CAN_RAW, CAN_RAW_ERR_FILTER, &mask, sizeof mask) == 0;
    }

    int receive(CanFrame &frame) override
    {
        can_frame f{};
        const ssize_t n = ::read(fd_, &f, sizeof f);
        // The socket is non-blocking, so an empty receive queue shows up as EAGAIN and is reported
        // as 0, not as a failure.
        if (n < 0)
            return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
        if (size_t(n) != sizeof f) {
            errno = EPROTO;
            return -1;
        }
        frame = CanFrame();
        // The identifier is copied with its flag bits, since CanFrame uses SocketCAN's layout.
        frame.id = f.can_id;
        // The length is cut to 8 before it sizes the copy below, so the copy stays inside both
        // data arrays.
        frame.dlc = f.can_dlc > 8 ? 8 : f.can_dlc;
        std::memcpy(frame.data, f.data, frame.dlc);
        return 1;
    }

    int send(const CanFrame &frame) override
    {
        can_frame f{};
        f.can_id = frame.id;
        f.can_dlc = frame.dlc > 8 ? 8 : frame.dlc;
        std::memcpy(f.data, frame.data, f.can_dlc);
        const ssize_t n = ::write(fd_, &f, sizeof f);
        if (n == ssize_t(sizeof f))
            return 1;
        // ENOBUFS means that the interface's transmit queue is full, so it counts as busy like
        // EAGAIN and the caller may try again.
        return (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)) ? 0 : -1;
    }

private:
    int fd_;
};

} // namespace

unsigned canInterfaceIndex(const char *name)
{
    return if_nametoindex(name);
}

std::unique_ptr<CanPort> openInterfacePort(unsigned ifIndex)
{
    const int fd = ::socket(PF_CAN, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, CAN_RAW);
    if (fd < 0)
        return nullptr;
    sockaddr_can addr{};
    addr.can_family = AF_CAN;
    addr.can_ifindex = int(ifIndex);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        // close() may change errno, so bind's error is kept across it for the caller.
        const int e = errno;
        ::close(fd);
        errno = e;
        return nullptr;
    }
    return std::make_unique<SocketCanPort>(fd);
}

} // namespace platform
