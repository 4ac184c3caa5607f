// CAN ports: the build's interface (host SLCAN adapter or SocketCAN), or
// the factory a test installed; and the in-process loopback bus.
#include "platform/Can.h"
#include "platform/RealTime.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

// The build's own interface (host/Can.cpp or device/Can.cpp).
std::unique_ptr<CanPort> openInterfacePort(unsigned ifIndex);

namespace {
std::mutex factoryMutex;
// Hands out a reference without locking, so callers hold factoryMutex while they use it.
CanPortFactory &factory()
{
    static CanPortFactory f;
    return f;
}

// Error frames are judged by class alone and skip the id filters; with errorClasses 0, a new
// port's value, none passes. For other frames, filtered false lets everything through, while an
// empty list with filtered true lets nothing through. A filter with id 0x600 and mask 0x780 takes
// 0x607, since 0x607 & 0x780 is 0x600, but not 0x707, which gives 0x700.
bool passesFilters(const CanFrame &frame, const std::vector<CanFilter> &filters, bool filtered, uint32_t errorClasses)
{
    if (frame.id & CAN_FRAME_ERR)
        return (frame.id & errorClasses & CAN_ID_EXT_MASK) != 0;
    if (!filtered)
        return true;
    for (const CanFilter &f : filters) {
        if ((frame.id & f.mask) == (f.id & f.mask))
            return true;
    }
    return false;
}
} // namespace

void setCanPortFactory(CanPortFactory f)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    factory() = std::move(f);
}

std::unique_ptr<CanPort> openCanPort(unsigned ifIndex)
{
    CanPortFactory f;
    {
        // The factory is copied under the lock and called after its release, so one that calls
        // setCanPortFactory itself does not deadlock.
        std::lock_guard<std::mutex> lock(factoryMutex);
        f = factory();
    }
    if (f)
        return f(ifIndex);
    return openInterfacePort(ifIndex);
}

// A port on the loopback bus. Its descriptor is an eventfd that is
// readable while frames for the unit wait.
class CanLoopbackPort : public CanPort {
public:
    explicit CanLoopbackPort(std::shared_ptr<CanLoopbackBus> bus)
        : bus_(std::move(bus)), fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        // The newest port takes the bus's single port slot. Frames injected before it opened are
        // still queued, so the eventfd is raised here; otherwise a poller would sleep until the
        // next inject.
        std::lock_guard<PiMutex> lock(bus_->mutex_);
        bus_->port_ = this;
        signalLocked();
    }
    ~CanLoopbackPort() override
    {
        {
            std::lock_guard<PiMutex> lock(bus_->mutex_);
            // A later port may hold the slot by now; clearing it then would cut that port off from
            // inject's signals.
            if (bus_->port_ == this)
                bus_->port_ = nullptr;
        }
        if (fd_ >= 0)
            ::close(fd_);
    }

    int descriptor() const override { return fd_; }

    bool setFilters(const std::vector<CanFilter> &filters) override
    {
        std::lock_guard<PiMutex> lock(bus_->mutex_);
        filters_ = filters;
        filtered_ = true;
        return true;
    }

    bool setErrorFilter(uint32_t classes) override
    {
        std::lock_guard<PiMutex> lock(bus_->mutex_);
        errorClasses_ = classes;
        return true;
    }

    int receive(CanFrame &frame) override
    {
        std::lock_guard<PiMutex> lock(bus_->mutex_);
        while (!bus_->toUnit_.empty()) {
            // Frames that fail the filters are dropped, not left queued. The eventfd stays
            // readable until the queue is empty, so a caller taking one frame per wake-up is woken
            // again for the rest.
            const CanFrame f = bus_->toUnit_.front();
            bus_->toUnit_.pop_front();
            if (passesFilters(f, filters_, filtered_, errorClasses_)) {
                frame = f;
                if (bus_->toUnit_.empty())
                    drainLocked();
                return 1;
            }
        }
        drainLocked();
        return 0;
    }

    int send(const CanFrame &frame) override
    {
        {
            std::lock_guard<PiMutex> lock(bus_->mutex_);
            if (bus_->busy_)
                return 0;
            bus_->sent_.push_back({frame, monotonicNs()});
        }
        bus_->sentCv_.notify_all();
        return 1;
    }

    // Bus mutex held.
    void signalLocked()
    {
        // One write covers any number of queued frames: two injects before a receive leave the
        // counter at 1, and drainLocked's single read takes it back to 0.
        if (!bus_->toUnit_.empty() && fd_ >= 0 && !signalled_) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
            signalled_ = true;
        }
    }

private:
    void drainLocked()
    {
        if (!signalled_)
            return;
        uint64_t v = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd_, &v, sizeof v);
        signalled_ = false;
    }

    std::shared_ptr<CanLoopbackBus> bus_;
    int fd_;
    std::vector<CanFilter> filters_;
    bool filtered_ = false;
    uint32_t errorClasses_ = 0;
    bool signalled_ = false; // the eventfd is readable
};

std::unique_ptr<CanPort> CanLoopbackBus::open()
{
    // The bus must already be owned by a shared_ptr; the port's copy then keeps it alive.
    return std::make_unique<CanLoopbackPort>(shared_from_this());
}

void CanLoopbackBus::inject(const CanFrame &frame)
{
    std::lock_guard<PiMutex> lock(mutex_);
    toUnit_.push_back(frame);
    if (port_)
        port_->signalLocked();
}

std::vector<CanLoopbackBus::SentFrame> CanLoopbackBus::takeSent()
{
    std::lock_guard<PiMutex> lock(mutex_);
    std::vector<SentFrame> out(sent_.begin(), sent_.end());
    sent_.clear();
    return out;
}

// Takes frames off sent_ while searching: those before the match are lost to a later takeSent,
// those after it stay.
bool CanLoopbackBus::waitSent(const std::function<bool(const CanFrame &)> &pred, int timeoutMs, CanFrame *found)
{
    std::unique_lock<PiMutex> lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (!sent_.empty()) {
            const CanFrame f = sent_.front().frame;
            sent_.pop_front();
            if (pred(f)) {
                if (found)
                    *found = f;
                return true;
            }
        }
        // A timeout with frames waiting goes round once more, so a frame sent right at the
        // deadline is still tested.
        if (sentCv_.wait_until(lock, deadline) == std::cv_status::timeout && sent_.empty())
            return false;
    }
}

void CanLoopbackBus::setBusy(bool busy)
{
    std::lock_guard<PiMutex> lock(mutex_);
    busy_ = busy;
}

} // namespace platform
