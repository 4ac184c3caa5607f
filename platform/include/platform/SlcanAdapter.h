#pragma once
// The host's SLCAN adapter: the line protocol between the CAN interface
// "can0" of the host build and a peer on its pseudo-terminal (see Can.h).
// A pure state machine, fed bytes and frames; the pseudo-terminal itself
// belongs to the host's CAN port.
//
// Lines from the peer end with CR (LF is ignored); at most 31 characters.
//
//   Line            Meaning                                   Answer
//   Sn              bit rate n (channel closed), n = 0..8:    CR
//                   10k 20k 50k 100k 125k 250k 500k 800k 1M
//   O               open the channel (a bit rate was set)      CR
//   C               close the channel                         CR
//   V               version                                   "V0101" CR
//   F               status flags                              "F00" CR
//   tiiildd..       standard data frame: 3 hex digits of      none
//                   identifier (<= 7FF), length digit 0..8,
//                   2 hex digits per data byte
//   Tiiiiiiiildd..  extended data frame: 8 hex digits          none
//                   (<= 1FFFFFFF)
//   riiil, Riiiiiiiil  remote request, standard or extended    none
//   !XX             host only: the interface reports an error   CR
//                   frame of class XX (hex), e.g. 40 bus-off,
//                   01 transmit time-out
//   anything else, a malformed line, a frame while the channel is closed:
//                   BEL (0x07)
//
// The unit's frames go to the peer as t/T/r/R lines in the same form.
// Frames pass in either direction only while the interface is up, the
// peer's channel is open and the peer's bit rate equals the interface's.
// An error frame reaches the unit while the interface is up.

#include "platform/Can.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SlcanAdapter {
public:
    static constexpr size_t MAX_LINE = 31;

    // Bytes from the peer. Appends the answers for the peer to ANSWER and
    // the frames for the unit to FRAMES.
    void fromPeer(const uint8_t *data, size_t n, std::string &answer, std::vector<CanFrame> &frames);

    // A frame the unit sends: the line for the peer (CR included), or an
    // empty string when the frame does not reach the peer.
    std::string toPeer(const CanFrame &frame) const;

    // The interface's state as the external commands set it.
    void setLink(bool up, uint32_t bitrate);
    void setLinkUp(bool up);

    // True once after the peer sent C (its earlier output may be stale).
    bool takeClosed()
    {
        const bool c = closed_;
        closed_ = false;
        return c;
    }

    bool channelOpen() const { return open_; }
    uint32_t peerBitrate() const { return peerBitrate_; }
    bool linkUp() const { return linkUp_; }
    uint32_t linkBitrate() const { return linkBitrate_; }
    // Frames pass between unit and peer.
    bool passes() const { return linkUp_ && open_ && peerBitrate_ != 0 && peerBitrate_ == linkBitrate_; }

private:
    void line(std::string &answer, std::vector<CanFrame> &frames);
    bool frameLine(CanFrame &frame) const;

    std::string line_;
    bool overlong_ = false;
    bool open_ = false;
    bool closed_ = false;
    uint32_t peerBitrate_ = 0;
    bool linkUp_ = false;
    uint32_t linkBitrate_ = 0;
};

} // namespace platform
