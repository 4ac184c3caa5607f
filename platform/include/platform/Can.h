#pragma once
// CAN: one port on a CAN interface ("can0"), frames in and out.
//
// Device: a raw SocketCAN socket bound to the interface; the receive
// filters and the error filter are the socket's (CAN_RAW_FILTER,
// CAN_RAW_ERR_FILTER), so error frames of the chosen classes arrive as
// received frames.
//
// Host: this machine has no CAN. The interface "can0" is an SLCAN adapter
// of our own on a pseudo-terminal: at the first open the process creates
// the pseudo-terminal, keeps its master for the rest of its life and links
// its slave at <root>/dev/can0 (a stale link is replaced). A peer (for
// example python-can with interface 'slcan') opens that path and speaks the
// SLCAN line protocol (see SlcanAdapter.h). Frames reach the peer only
// while its channel is open at the bit rate the interface was given with
// "ip link set can0 up type can bitrate R" (the command runner tells the
// adapter; "systemctl stop can0.service" takes the link down).
//
// Tests and benchmarks install a factory (setCanPortFactory) that opens an
// in-process loopback port (CanLoopbackBus) instead.
//
// Frame identifier, in SocketCAN's layout:
//   bits 0-28   identifier (11 bits for a standard frame)
//   0x80000000  extended frame (29-bit identifier)
//   0x40000000  remote request
//   0x20000000  error frame: bits 0-28 then carry the error classes
//               (0x01 transmit time-out, 0x40 bus-off, ...)
//
// Thread: a port is used by one thread at a time (the CANopen thread);
// the loopback bus's far end may be used from any thread.

#include "platform/PiMutex.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifdef ZRP2_HOST
#include <QStringList>
#endif

namespace platform {

constexpr uint32_t CAN_FRAME_EFF = 0x80000000u;
constexpr uint32_t CAN_FRAME_RTR = 0x40000000u;
constexpr uint32_t CAN_FRAME_ERR = 0x20000000u;
constexpr uint32_t CAN_ID_STD_MASK = 0x000007FFu;
constexpr uint32_t CAN_ID_EXT_MASK = 0x1FFFFFFFu;

// Error classes of an error frame.
constexpr uint32_t CAN_ERROR_TX_TIMEOUT = 0x01u;
constexpr uint32_t CAN_ERROR_BUS_OFF = 0x40u;

struct CanFrame {
    uint32_t id = 0;
    uint8_t dlc = 0;      // 0 to 8
    uint8_t data[8] = {};
};

// A frame passes when (frame id & mask) == (filter id & mask).
struct CanFilter {
    uint32_t id = 0;
    uint32_t mask = 0;
};

class CanPort {
public:
    virtual ~CanPort() = default;
    // Descriptor to watch with epoll: readable when receive() may have a
    // frame (it may still return 0).
    virtual int descriptor() const = 0;
    // Receive filters for data and remote frames; an empty list lets
    // none pass. Until the first call every frame passes.
    virtual bool setFilters(const std::vector<CanFilter> &filters) = 0;
    // Error classes whose error frames are delivered; 0 = none (default).
    virtual bool setErrorFilter(uint32_t classes) = 0;
    // One received frame: 1 with FRAME filled, 0 when none waits now,
    // -1 on a failure of the interface (errno set).
    virtual int receive(CanFrame &frame) = 0;
    // Sends FRAME: 1 when it was handed to the interface, 0 when the
    // interface cannot take it now (try again later), -1 on a failure.
    virtual int send(const CanFrame &frame) = 0;
};

// Index of the CAN interface NAME, 0 when there is none. Host: "can0" is
// the SLCAN adapter (created here at the first call); other names have none.
unsigned canInterfaceIndex(const char *name);

// Opens a port on the interface with index IFINDEX; null (errno set) when
// it cannot be opened.
std::unique_ptr<CanPort> openCanPort(unsigned ifIndex);

// Replaces the interface for every following openCanPort() (tests,
// benchmarks); an empty function restores the real one.
using CanPortFactory = std::function<std::unique_ptr<CanPort>(unsigned ifIndex)>;
void setCanPortFactory(CanPortFactory factory);

class CanLoopbackPort;

// In-process CAN bus with one far end, for tests and benchmarks: ports
// opened from it carry the unit's frames to the far end and the far end's
// frames to the unit, through the port's filters.
class CanLoopbackBus : public std::enable_shared_from_this<CanLoopbackBus> {
public:
    struct SentFrame {
        CanFrame frame;
        int64_t timeNs; // CLOCK_MONOTONIC when the unit sent it
    };

    // A port on this bus (one at a time is expected; a new one replaces
    // the filters). Frames injected before any port exists are kept.
    std::unique_ptr<CanPort> open();

    // Far end: a frame (or error frame) from the bus to the unit.
    void inject(const CanFrame &frame);
    // Far end: frames the unit sent since the last take.
    std::vector<SentFrame> takeSent();
    // Far end: waits up to TIMEOUTMS for a sent frame for which PRED is
    // true; the frames before it and it are taken, the rest stay.
    bool waitSent(const std::function<bool(const CanFrame &)> &pred, int timeoutMs,
                  CanFrame *found = nullptr);
    // Far end: from now on the port's send() reports the interface busy
    // (0) while BUSY is true.
    void setBusy(bool busy);

private:
    friend class CanLoopbackPort;
    PiMutex mutex_; // the unit's CANopen thread may run at real-time priority
    std::condition_variable_any sentCv_;
    std::deque<CanFrame> toUnit_;
    std::deque<SentFrame> sent_;
    bool busy_ = false;
    CanLoopbackPort *port_ = nullptr;
};

#ifdef ZRP2_HOST
// Host: an external command that concerns the CAN interface "can0"
// ("systemctl stop can0.service", "ip link set can0 up type can bitrate R",
// "ip link set can0 down"); called by the command runner for every command
// it records. Other commands are ignored.
void hostCanFollowCommand(const QString &program, const QStringList &args);
#endif

} // namespace platform
