// Host CAN: "can0" is an SLCAN adapter on a pseudo-terminal whose slave is
// linked at <root>/dev/can0 (see Can.h and SlcanAdapter.h).
#include "platform/Can.h"

#include "platform/DevicePath.h"
#include "platform/SlcanAdapter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace platform {

namespace {

// Must not be 0, since canInterfaceIndex() returns 0 for "no such interface".
constexpr unsigned CAN0_INDEX = 1;
// Bytes for the peer that the pseudo-terminal did not take yet; beyond
// this a slow or absent reader loses whole lines.
constexpr size_t MAX_PENDING = 8192;

// The adapter and its pseudo-terminal, once per process.
struct HostCan {
    PiMutex mutex; // the CANopen thread may run at real-time priority
    SlcanAdapter adapter;
    // Stays -1 until create() has succeeded, and so also tells whether the adapter exists.
    int master = -1;
    int slave = -1; // held open, so that the master never hangs up between peers
    std::string pending;

    bool create();
    void flush();
};

// The object is never deleted, so no destructor at exit can take it from a thread that still uses
// it.
HostCan &hostCan()
{
    static HostCan *can = new HostCan; // lives as long as the process
    return *can;
}

// Call with the mutex held. The members are set only after the last step that can fail, so a
// failed call leaves nothing open and the next one starts afresh.
bool HostCan::create()
{
    if (master >= 0)
        return true;
    const int m = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m < 0)
        return false;
    char name[128] = {};
    if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0) {
        const int e = errno;
        ::close(m);
        errno = e;
        return false;
    }
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        const int e = errno;
        ::close(m);
        errno = e;
        return false;
    }
    // Without raw mode the terminal would echo the frames written to the master back as if the
    // peer had sent them, and would turn the CR that ends each line into a newline.
    termios t{};
    if (tcgetattr(s, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
    }
    const QString link = devicePath(QStringLiteral("/dev/can0"));
    QDir().mkpath(QFileInfo(link).absolutePath());
    const QByteArray linkPath = QFile::encodeName(link);
    struct stat st{};
    // lstat looks at the link itself, so a link left by an ended process is found even when its
    // target is gone. Anything other than a link is kept and makes the call fail with EEXIST.
    if (lstat(linkPath.constData(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            qWarning().noquote() << "CAN: " << link << " exists and is no link; left alone";
            ::close(s);
            ::close(m);
            errno = EEXIST;
            return false;
        }
        ::unlink(linkPath.constData());
    }
    if (::symlink(name, linkPath.constData()) != 0) {
        const int e = errno;
        ::close(s);
        ::close(m);
        errno = e;
        return false;
    }
    master = m;
    slave = s;
    return true;
}

// Call with the mutex held. Writes until the pseudo-terminal takes no more; the rest stays in
// order for the next send() or readPeer(), as no other code here retries it.
void HostCan::flush()
{
    while (!pending.empty()) {
        const ssize_t n = ::write(master, pending.data(), pending.size());
        if (n <= 0)
            return;
        pending.erase(0, size_t(n));
    }
}

// Filters and queue belong to the port, while the adapter and its terminal are shared: frames read
// through one port are not seen by another.
class HostCanPort : public CanPort {
public:
    // Read without the mutex: a port is made only after create() succeeded, and master does not
    // change after that.
    int descriptor() const override { return hostCan().master; }

    bool setFilters(const std::vector<CanFilter> &filters) override
    {
        filters_ = filters;
        filtered_ = true;
        return true;
    }

    bool setErrorFilter(uint32_t classes) override
    {
        errorClasses_ = classes;
        return true;
    }

    int receive(CanFrame &frame) override
    {
        // One read can bring several frames, so the queue is emptied first. The descriptor need
        // not be readable while frames still wait here; a caller that watches it should call until
        // 0 comes back.
        if (queue_.empty())
            readPeer();
        if (queue_.empty())
            return 0;
        frame = queue_.front();
        queue_.pop_front();
        return 1;
    }

    int send(const CanFrame &frame) override
    {
        HostCan &can = hostCan();
        std::lock_guard<PiMutex> lock(can.mutex);
        const std::string line = can.adapter.toPeer(frame);
        // A line is added whole or not at all, so the peer never sees half a line. With 8180 bytes
        // pending, a 22-byte line would make 8202 and is dropped.
        if (!line.empty() && can.pending.size() + line.size() <= MAX_PENDING)
            can.pending += line;
        can.flush();
        // Also 1 when the line was empty or dropped, so a missing or slow peer does not make the
        // caller send again.
        return 1;
    }

private:
    bool passes(const CanFrame &f) const
    {
        // Error frames bypass the receive filters. The mask removes the flag bits, leaving the
        // classes: with errorClasses_ 0x41 a frame of class 0x40 passes, with 0 none does.
        if (f.id & CAN_FRAME_ERR)
            return (f.id & errorClasses_ & CAN_ID_EXT_MASK) != 0;
        if (!filtered_)
            return true;
        for (const CanFilter &flt : filters_) {
            // For example, id 0x180 with mask 0x780 lets 0x185 pass, because 0x185 & 0x780 is
            // 0x180.
            if ((f.id & flt.mask) == (flt.id & flt.mask))
                return true;
        }
        return false;
    }

    void readPeer()
    {
        HostCan &can = hostCan();
        std::lock_guard<PiMutex> lock(can.mutex);
        uint8_t buf[512];
        std::string answer;
        std::vector<CanFrame> frames;
        // A bounded number of reads per call, so that a flooding peer
        // cannot hold the CANopen thread.
        for (int i = 0; i < 8; ++i) {
            const ssize_t n = ::read(can.master, buf, sizeof buf);
            if (n <= 0)
                break;
            can.adapter.fromPeer(buf, size_t(n), answer, frames);
        }
        // A peer that closes its channel (python-can does so first when it
        // connects) gets nothing that was meant for an earlier peer.
        if (can.adapter.takeClosed()) {
            // Drops what the terminal still holds for the peer to read. This and the clearing come
            // before the new answers are added, or the reply to the close itself would be lost.
            tcflush(can.slave, TCIFLUSH);
            can.pending.clear();
        }
        if (!answer.empty() && can.pending.size() + answer.size() <= MAX_PENDING)
            can.pending += answer;
        can.flush();
        // Filtering happens on arrival, so a later setFilters() does not touch frames already
        // queued.
        for (const CanFrame &f : frames) {
            if (passes(f))
                queue_.push_back(f);
        }
    }

    std::vector<CanFilter> filters_;
    bool filtered_ = false;
    uint32_t errorClasses_ = 0;
    std::deque<CanFrame> queue_;
};

} // namespace

unsigned canInterfaceIndex(const char *name)
{
    if (!name || std::strcmp(name, "can0") != 0) {
        errno = ENODEV;
        return 0;
    }
    HostCan &can = hostCan();
    std::lock_guard<PiMutex> lock(can.mutex);
    return can.create() ? CAN0_INDEX : 0;
}

std::unique_ptr<CanPort> openInterfacePort(unsigned ifIndex)
{
    if (ifIndex != CAN0_INDEX) {
        errno = ENODEV;
        return nullptr;
    }
    HostCan &can = hostCan();
    std::lock_guard<PiMutex> lock(can.mutex);
    // The index is a constant that a caller may pass without having asked canInterfaceIndex()
    // first, so the adapter may still have to be created here.
    if (!can.create())
        return nullptr;
    return std::make_unique<HostCanPort>();
}

void hostCanFollowCommand(const QString &program, const QStringList &args)
{
    // Only the file name counts, so "ip" matches with or without a folder before it.
    const QString name = QFileInfo(program).fileName();
    HostCan &can = hostCan();
    if (name == QLatin1String("systemctl") && args.size() == 2 && args[0] == QLatin1String("stop")
        && args[1] == QLatin1String("can0.service")) {
        std::lock_guard<PiMutex> lock(can.mutex);
        can.adapter.setLinkUp(false);
        return;
    }
    if (name != QLatin1String("ip") || args.size() < 4 || args[0] != QLatin1String("link")
        || args[1] != QLatin1String("set") || args[2] != QLatin1String("can0"))
        return;
    if (args.size() == 4 && args[3] == QLatin1String("down")) {
        std::lock_guard<PiMutex> lock(can.mutex);
        // Taking the link down keeps the bit rate; setLink() replaces both.
        can.adapter.setLinkUp(false);
        return;
    }
    // Only the full form with a bit rate brings the link up. A rate that is not a number leaves
    // the link as it was.
    if (args.size() == 8 && args[3] == QLatin1String("up") && args[4] == QLatin1String("type")
        && args[5] == QLatin1String("can") && args[6] == QLatin1String("bitrate")) {
        bool ok = false;
        const uint rate = args[7].toUInt(&ok);
        if (ok) {
            std::lock_guard<PiMutex> lock(can.mutex);
            can.adapter.setLink(true, rate);
        }
    }
}

} // namespace platform
