#pragma once
// The EtherNet/IP adapter firmware of the netX51 model, with a scanner on
// the network side. Every request the unit puts into channel 0's mailbox
// is confirmed at once (command + 1, its number, status 0 or the one set by
// `eip fail`). The stack runs once it was configured (0x3612) and
// communication started (0x2F30 with 1); the bus is on while the host asks
// for it; the scanner's connection stands from `eip connect` to `eip
// disconnect`. The configuration deleted (0x2F14) stops the stack until it
// is configured and started again.
//
// Console commands (numbers decimal or 0x-hex; HEX: bytes as one hex string):
//   eip connect | eip disconnect    the scanner connects or leaves
//   eip out HEX                     the scanner's output (up to 124 bytes, zero-filled)
//   eip in?                         HEX of the 119 bytes the unit wrote last
//   eip cl3 SERVICE CLASS INST ATTR [HEX]
//                                   an explicit request; answers, once the
//                                   unit has answered, grc=0x.. len=N data=HEX
//                                   (len: data bytes of the answer)
//   eip reset 0|1                   a reset indication of that type
//   eip link                        a link status change indication
//   eip fail CMD STATUS             confirm request CMD with STATUS (0: again 0)
//   eip packets?                    every packet the unit put into the
//                                   mailbox: t=ms cmd=0x.... len=N data=HEX
//
// Thread: the owner's thread only.

#include "Netx51Model.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace sim {

class NetxEthernetIP : public NetxFirmware {
public:
    NetxEthernetIP();

    const char *consoleWord() const override { return "eip"; }
    const char *name() const override { return "ethernetip"; }
    void start(Netx51Model &chip) override;
    void hostCos(uint32_t cos) override;
    void channelInit() override;
    void packet(const NetxPacket &p) override;
    void outputs(const uint8_t *data, uint32_t len) override;
    bool inputs(uint8_t *data, uint32_t len) override;
    std::string command(const std::vector<std::string> &args) override;
    std::string pending() override;

    long exchanges() const { return exchanges_; }

private:
    void update();
    long ms() const;

    Netx51Model *chip_ = nullptr;
    std::chrono::steady_clock::time_point t0_;
    bool configured_ = false;
    bool running_ = false;
    bool busOn_ = false;
    bool connected_ = false;
    uint32_t nextId_ = 1;
    std::vector<uint8_t> fromScanner_ = std::vector<uint8_t>(124, 0);
    std::vector<uint8_t> toScanner_ = std::vector<uint8_t>(119, 0);
    std::vector<std::string> packets_;
    std::map<uint32_t, uint32_t> fail_;
    long exchanges_ = 0;
    // The explicit request waiting for the unit's answer.
    bool cl3Waiting_ = false;
    std::string cl3Answer_;
    std::chrono::steady_clock::time_point cl3Deadline_;
};

} // namespace sim
