// The SLCAN line protocol of the host's CAN interface.
#include "platform/SlcanAdapter.h"

#include <cstdio>

namespace platform {

namespace {

constexpr char CR = '\r';
constexpr char BEL = '\a';

// Indexed by the digit of the peer's S command: "S4" selects 125000.
constexpr uint32_t bitrates[9] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// N hex digits of S from POS; false when one is not a hex digit.
bool hexNumber(const std::string &s, size_t pos, size_t n, uint32_t &value)
{
    // Checked before any digit is read, so a line that is too short is refused. Callers ask for at
    // most 8 digits, which just fill the 32 bits of VALUE.
    if (pos + n > s.size())
        return false;
    value = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = hexDigit(s[pos + i]);
        if (d < 0)
            return false;
        value = value << 4 | uint32_t(d);
    }
    return true;
}

} // namespace

void SlcanAdapter::setLink(bool up, uint32_t bitrate)
{
    linkUp_ = up;
    linkBitrate_ = bitrate;
}

void SlcanAdapter::setLinkUp(bool up)
{
    linkUp_ = up;
}

// A line may arrive in pieces: line_ and overlong_ carry over to the next call until a CR ends the
// line. ANSWER and FRAMES are added to, not replaced, so the caller can collect several reads.
// Line feeds are skipped, and an empty line gets no answer.
void SlcanAdapter::fromPeer(const uint8_t *data, size_t n, std::string &answer, std::vector<CanFrame> &frames)
{
    for (size_t i = 0; i < n; ++i) {
        const char c = char(data[i]);
        if (c == '\n')
            continue;
        if (c == CR) {
            if (overlong_)
                answer += BEL;
            else if (!line_.empty())
                line(answer, frames);
            line_.clear();
            overlong_ = false;
            continue;
        }
        // The rest of a line that is too long is discarded up to its CR, which then yields a
        // single BEL; the part already stored is not run as a command.
        if (line_.size() >= MAX_LINE)
            overlong_ = true;
        else
            line_ += c;
    }
}

// Parses kind, identifier, length digit and data. "t1232AABB" gives identifier 0x123 and length 2;
// its data starts at position 5, so the line must have exactly 5 + 4 = 9 characters. On false
// FRAME may be partly filled and must not be used.
bool SlcanAdapter::frameLine(CanFrame &frame) const
{
    const char kind = line_[0];
    const bool extended = kind == 'T' || kind == 'R';
    const bool remote = kind == 'r' || kind == 'R';
    const size_t idDigits = extended ? 8 : 3;
    uint32_t id = 0;
    if (!hexNumber(line_, 1, idDigits, id))
        return false;
    if (id > (extended ? CAN_ID_EXT_MASK : CAN_ID_STD_MASK))
        return false;
    if (line_.size() < idDigits + 2)
        return false;
    const int dlc = hexDigit(line_[idDigits + 1]);
    if (dlc < 0 || dlc > 8)
        return false;
    const size_t dataPos = idDigits + 2;
    // A remote request carries a length but no data digits.
    const size_t expected = dataPos + (remote ? 0 : size_t(dlc) * 2);
    if (line_.size() != expected)
        return false;
    frame = CanFrame();
    frame.id = id | (extended ? CAN_FRAME_EFF : 0) | (remote ? CAN_FRAME_RTR : 0);
    frame.dlc = uint8_t(dlc);
    if (!remote) {
        for (int b = 0; b < dlc; ++b) {
            uint32_t v = 0;
            if (!hexNumber(line_, dataPos + size_t(b) * 2, 2, v))
                return false;
            frame.data[b] = uint8_t(v);
        }
    }
    return true;
}

// Needs a non-empty line_, which fromPeer() ensures. A command that succeeds returns from its
// case; a break leads to the BEL at the end, the answer to whatever is malformed, unknown or not
// allowed now.
void SlcanAdapter::line(std::string &answer, std::vector<CanFrame> &frames)
{
    const char cmd = line_[0];
    switch (cmd) {
    case 'S':
        // The rate can be set only while the channel is closed.
        if (line_.size() == 2 && !open_ && line_[1] >= '0' && line_[1] <= '8') {
            peerBitrate_ = bitrates[line_[1] - '0'];
            answer += CR;
            return;
        }
        break;
    case 'O':
        if (line_.size() == 1 && !open_ && peerBitrate_ != 0) {
            open_ = true;
            answer += CR;
            return;
        }
        break;
    case 'C':
        // Accepted on a closed channel too, since a new peer may close first. closed_ records it
        // for the port, which then discards output meant for the earlier peer.
        if (line_.size() == 1) {
            open_ = false;
            closed_ = true;
            answer += CR;
            return;
        }
        break;
    case 'V':
        if (line_.size() == 1) {
            answer += "V0101";
            answer += CR;
            return;
        }
        break;
    case 'F':
        if (line_.size() == 1) {
            answer += "F00";
            answer += CR;
            return;
        }
        break;
    case 't':
    case 'T':
    case 'r':
    case 'R': {
        CanFrame frame;
        if (open_ && frameLine(frame)) {
            // A well-formed frame that passes() refuses is dropped without a BEL.
            if (passes())
                frames.push_back(frame);
            return;
        }
        break;
    }
    // Lets the peer raise an error frame: "!40" becomes identifier 0x20000040. It needs the link
    // up but neither an open channel nor a matching bit rate; the port's error classes still
    // decide whether it is delivered.
    case '!': {
        uint32_t classes = 0;
        if (line_.size() == 3 && hexNumber(line_, 1, 2, classes)) {
            if (linkUp_) {
                CanFrame frame;
                frame.id = CAN_FRAME_ERR | classes;
                frame.dlc = 8;
                frames.push_back(frame);
            }
            answer += CR;
            return;
        }
        break;
    }
    default:
        break;
    }
    answer += BEL;
}

std::string SlcanAdapter::toPeer(const CanFrame &frame) const
{
    // An empty string means there is nothing to send, and HostCanPort::send() skips it.
    if (!passes() || (frame.id & CAN_FRAME_ERR) || frame.dlc > 8)
        return {};
    const bool extended = frame.id & CAN_FRAME_EFF;
    const bool remote = frame.id & CAN_FRAME_RTR;
    char buf[40];
    int n = 0;
    // The identifier is padded to the fixed width that the protocol expects: extended 0x123 with
    // length 0 becomes "T000001230".
    if (extended)
        n = std::snprintf(buf, sizeof buf, "%c%08X%u", remote ? 'R' : 'T', unsigned(frame.id & CAN_ID_EXT_MASK),
                          unsigned(frame.dlc));
    else
        n = std::snprintf(buf, sizeof buf, "%c%03X%u", remote ? 'r' : 't', unsigned(frame.id & CAN_ID_STD_MASK),
                          unsigned(frame.dlc));
    std::string s(buf, size_t(n));
    if (!remote) {
        // BUF is reused for each byte, as its text is already in S. The longest line has 1 + 8 + 1
        // + 16 characters and the CR, 27 in all.
        for (int i = 0; i < frame.dlc; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", unsigned(frame.data[i]));
            s += buf;
        }
    }
    s += CR;
    return s;
}

} // namespace platform
