/*
 * Plays an EtherNet/IP adapter stack together with the scanner on its bus, steered by console
 * commands. The host's requests arrive in packet(), which changes the configured and running state
 * and posts an answer; command() changes the scanner's side and posts indications to the host.
 * Both end in the same state flags, which update() turns into the channel state the host sees. An
 * explicit request spans three calls: command() sends it, packet() catches the host's answer and
 * pending() hands that answer to the console. start() must come first, since the others use the
 * chip pointer it stores.
 */
#include "NetxEthernetIP.h"

#include "NetxDpm.h"
#include "Vpc3Model.h" // parseHex, toHex

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sim {

using namespace netxdpm;

namespace {
// Commands of the adapter and system interfaces.
constexpr uint32_t kSetConfiguration = 0x3612;
constexpr uint32_t kStartStopComm = 0x2F30;
constexpr uint32_t kDeleteConfig = 0x2F14;
constexpr uint32_t kResetInd = 0x1A24;
constexpr uint32_t kCl3Ind = 0x1A3E;
constexpr uint32_t kLinkStatusInd = 0x2F8A;
// Sizes in bytes of the cyclic data: what the scanner sends becomes the host's input, and what the
// host outputs goes to the scanner.
constexpr uint32_t kFromScanner = 124;
constexpr uint32_t kToScanner = 119;

void le32(std::vector<uint8_t> &d, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d.push_back(uint8_t(v >> (8 * i)));
}

// Little-endian; data too short for the whole word read as 0, so a start/stop request without data
// counts as a stop.
uint32_t rd32(const std::vector<uint8_t> &d, size_t at)
{
    if (d.size() < at + 4)
        return 0;
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// A number in decimal or 0x-hex.
bool number(const std::string &s, uint32_t *v)
{
    if (s.empty())
        return false;
    char *end = nullptr;
    // Base 0 lets the prefix choose: 0x10 gives 16, and a leading zero means octal, so 010 gives
    // 8. Trailing text is refused through the end pointer, and overflow through the range check,
    // as strtoull() then returns its largest value.
    const unsigned long long n = std::strtoull(s.c_str(), &end, 0);
    if (*end != '\0' || n > 0xFFFFFFFFull || s[0] == '-')
        return false;
    *v = uint32_t(n);
    return true;
}

std::string hex(uint32_t v, int digits)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%0*X", digits, v);
    return b;
}
} // namespace

NetxEthernetIP::NetxEthernetIP()
    : t0_(std::chrono::steady_clock::now())
{
}

long NetxEthernetIP::ms() const
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0_).count());
}

void NetxEthernetIP::start(Netx51Model &chip)
{
    chip_ = &chip;
    chip.setFirmwareId("EtherNet/IP Adapter", 3, 7, 0, 2, 2020, 3, 16);
    update();
}

void NetxEthernetIP::update()
{
    showState(*chip_, configured_ && running_, busOn_, connected_);
}

void NetxEthernetIP::hostCos(uint32_t cos)
{
    busOn_ = (cos & HCOS_BUS_ON) != 0;
    update();
}

// Only the bus request is dropped; configuration, running state and the scanner's connection
// survive a channel initialisation.
void NetxEthernetIP::channelInit()
{
    busOn_ = false;
    update();
}

void NetxEthernetIP::packet(const NetxPacket &p)
{
    {
        std::ostringstream o;
        o << "t=" << ms() << " cmd=" << hex(p.cmd, 4) << " len=" << p.data.size() << " data=" << toHex(p.data);
        packets_.push_back(o.str());
        // The log keeps the last 1000 packets, answers to indications included.
        if (packets_.size() > 1000)
            packets_.erase(packets_.begin());
    }
    if (p.cmd & 1) {
        // An answer to an indication; the explicit request's is reported.
        if (p.cmd == kCl3Ind + 1 && cl3Waiting_) {
            std::ostringstream o;
            // The answer repeats the 24-byte request header, then has the status word at 24 and
            // the data from 28: an answer of 30 bytes reports len=2.
            const size_t n = p.data.size() > 28 ? p.data.size() - 28 : 0;
            std::vector<uint8_t> d(p.data.begin() + std::ptrdiff_t(p.data.size() - n), p.data.end());
            o << "grc=" << hex(rd32(p.data, 24), 2) << " len=" << n << " data=" << toHex(d) << "\nok\n";
            cl3Answer_ = o.str();
            cl3Waiting_ = false;
        }
        return;
    }
    NetxPacket a = p;
    std::swap(a.dest, a.src);
    std::swap(a.destId, a.srcId);
    a.cmd = p.cmd + 1;
    a.data.clear();
    const auto f = fail_.find(p.cmd);
    // A status set with the fail command is returned instead of success, and the request then has
    // no effect: a failed start leaves running_ as it was.
    a.state = f == fail_.end() ? 0 : f->second;
    if (a.state == 0) {
        if (p.cmd == kSetConfiguration && p.data.size() >= 20) {
            // Input and output lengths are the words at offsets 12 and 16, hence the minimum of 20
            // bytes.
            const uint32_t in = std::min<uint32_t>(rd32(p.data, 12), IO_AREA_SIZE);
            const uint32_t out = std::min<uint32_t>(rd32(p.data, 16), IO_AREA_SIZE);
            chip_->setAreaLengths(in, out);
            configured_ = true;
        } else if (p.cmd == kStartStopComm) {
            running_ = rd32(p.data, 0) == 1;
        } else if (p.cmd == kDeleteConfig) {
            configured_ = false;
            running_ = false;
        }
    }
    chip_->post(a);
    update();
}

void NetxEthernetIP::outputs(const uint8_t *data, uint32_t len)
{
    // At most 119 bytes are taken; a shorter output area leaves the later bytes at their earlier
    // values.
    const uint32_t n = std::min<uint32_t>(len, kToScanner);
    std::copy(data, data + n, toScanner_.begin());
    ++exchanges_;
}

bool NetxEthernetIP::inputs(uint8_t *data, uint32_t len)
{
    const size_t n = std::min<size_t>(len, fromScanner_.size());
    std::copy(fromScanner_.begin(), fromScanner_.begin() + std::ptrdiff_t(n), data);
    // Input is always available, so while communicating the area is refilled each time the host
    // has taken it, even with unchanged data.
    return true;
}

// The deadline is checked only here, so it takes a poll to end the wait. An answer or the timeout
// error is returned once; the next call gives an empty string again.
std::string NetxEthernetIP::pending()
{
    if (cl3Waiting_) {
        if (std::chrono::steady_clock::now() < cl3Deadline_)
            return std::string();
        cl3Waiting_ = false;
        return "error: no answer from the unit\n";
    }
    std::string a;
    a.swap(cl3Answer_);
    return a;
}

std::string NetxEthernetIP::command(const std::vector<std::string> &args)
{
    auto fail = [](const std::string &why) { return "error: " + why + "\n"; };
    // Each indication gets its own id and goes through the chip's queue, so several may be sent
    // before the host empties its mailbox.
    auto indication = [this](uint32_t cmd, std::vector<uint8_t> data) {
        NetxPacket p;
        p.dest = 0x20;
        p.cmd = cmd;
        p.id = nextId_++;
        p.data = std::move(data);
        chip_->post(p);
    };
    if (args.size() == 1 && (args[0] == "connect" || args[0] == "disconnect")) {
        connected_ = args[0] == "connect";
        update();
        return "ok\n";
    }
    if (args.size() == 2 && args[0] == "out") {
        std::vector<uint8_t> b;
        if (!parseHex(args[1], &b, kFromScanner))
            return fail("out takes up to 124 bytes as hex");
        // Zero-filled to the full size: 3 bytes given are followed by 121 zeros.
        b.resize(kFromScanner, 0);
        fromScanner_ = b;
        // Offered at once if the host has taken the last input. Otherwise the data wait in
        // fromScanner_, and a further out command before then replaces them.
        chip_->refreshInput();
        return "ok\n";
    }
    if (args.size() == 1 && args[0] == "in?")
        return toHex(toScanner_) + "\nok\n";
    if ((args.size() == 5 || args.size() == 6) && args[0] == "cl3") {
        uint32_t v[4];
        for (int i = 0; i < 4; ++i)
            if (!number(args[size_t(i) + 1], &v[i]))
                return fail("cl3 SERVICE CLASS INST ATTR [HEX]: numbers decimal or 0x-hex");
        std::vector<uint8_t> werte;
        if (args.size() == 6 && !parseHex(args[5], &werte, 64))
            return fail("cl3 data: up to 64 bytes as hex");
        if (v[0] > 0xFF)
            return fail("the service is one byte");
        // There is one answer buffer and one deadline, so only one explicit request can be open at
        // a time.
        if (cl3Waiting_)
            return fail("an explicit request is still waiting for its answer");
        std::vector<uint8_t> d;
        le32(d, 1); // connection
        d.push_back(uint8_t(v[0]));
        // Three padding bytes bring the service to a full word, so the header is 24 bytes long and
        // the optional data start at offset 24.
        d.insert(d.end(), 3, 0);
        le32(d, v[1]);
        le32(d, v[2]);
        le32(d, v[3]);
        le32(d, 0); // member
        d.insert(d.end(), werte.begin(), werte.end());
        // An earlier answer that was never fetched is discarded, so pending() cannot return it for
        // this request.
        cl3Answer_.clear();
        cl3Waiting_ = true;
        cl3Deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        indication(kCl3Ind, d);
        return std::string(); // answered by pending()
    }
    if (args.size() == 2 && args[0] == "reset" && (args[1] == "0" || args[1] == "1")) {
        std::vector<uint8_t> d;
        le32(d, 0);
        le32(d, args[1] == "1" ? 1 : 0);
        indication(kResetInd, d);
        return "ok\n";
    }
    if (args.size() == 1 && args[0] == "link") {
        std::vector<uint8_t> d;
        for (uint32_t w : {0u, 1u, 1u, 100u, 1u, 0u, 0u, 0u}) // port, full duplex, link up, speed
            le32(d, w);
        indication(kLinkStatusInd, d);
        return "ok\n";
    }
    if (args.size() == 3 && args[0] == "fail") {
        uint32_t cmd, status;
        if (!number(args[1], &cmd) || !number(args[2], &status))
            return fail("fail CMD STATUS: numbers decimal or 0x-hex");
        // The status applies to each later request with this command until status 0 removes the
        // entry.
        if (status)
            fail_[cmd] = status;
        else
            fail_.erase(cmd);
        return "ok\n";
    }
    if (args.size() == 1 && args[0] == "packets?") {
        std::string r;
        for (const std::string &l : packets_)
            r += l + "\n";
        return r + "ok\n";
    }
    return fail("eip connect|disconnect, eip out HEX, eip in?, eip cl3 SERVICE CLASS INST ATTR [HEX], "
                "eip reset 0|1, eip link, eip fail CMD STATUS, eip packets?");
}

} // namespace sim
