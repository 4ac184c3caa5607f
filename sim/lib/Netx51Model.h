#pragma once
// The netX51 communication chip as the unit sees it over SPI: the serial
// DPM frames, the detection answer and 64 KiB of DPM in the layout of
// NetxDpm.h, with the handshakes of the system channel and channel 0. What
// the protocol stack does (which packets it answers, when the bus runs, the
// cyclic data) is the firmware's, a NetxFirmware chosen at start
// (`unit-sim --netx51 profinet`).
//
// SPI side (one transfer is one frame, answered by a frame of the same
// length):
//
//   | Frame                      | Answer                                   |
//   |----------------------------|------------------------------------------|
//   | read: 4-byte header + n    | bytes 4.. the DPM from the address       |
//   | read of 3 at 0xFF84        | bytes 0..2 the chip code 0x11 0x00 0x00  |
//   | write: 3-byte header + n   | zeros; the DPM takes the n bytes         |
//
// Addresses beyond the DPM read 0 and drop writes. The chip reacts to a
// write of the host flags at once (before the next frame): a COS command
// is handed to the firmware and acknowledged, a packet in a send mailbox
// is taken out and handed over, output data are handed over and
// acknowledged, taken input data are refilled, the next queued packet is
// posted into an emptied receive mailbox.
//
// Thread: the owner's thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct NetxPacket {
    uint32_t dest = 0, src = 0, destId = 0, srcId = 0, id = 0, state = 0, cmd = 0, ext = 0, rout = 0;
    std::vector<uint8_t> data;
};

class Netx51Model;

// The protocol stack on the chip.
class NetxFirmware {
public:
    virtual ~NetxFirmware() = default;
    // The word of the console commands ("pn") and the firmware's name.
    virtual const char *consoleWord() const = 0;
    virtual const char *name() const = 0;
    // Power-on: fill the channel's fields (firmware identification, lengths).
    virtual void start(Netx51Model &chip) = 0;
    // The host's COS flags after each COS command of channel 0.
    virtual void hostCos(uint32_t cos) = 0;
    // Channel initialisation requested by the host.
    virtual void channelInit() = 0;
    // A packet the host put into channel 0's send mailbox.
    virtual void packet(const NetxPacket &p) = 0;
    // The host handed over output area 0 (its first LEN bytes are valid).
    virtual void outputs(const uint8_t *data, uint32_t len) = 0;
    // Fresh input data for area 0 while communicating; false: none.
    virtual bool inputs(uint8_t *data, uint32_t len) = 0;
    // The host asked which chip answers.
    virtual void detected() {}
    // One console line without the leading word; the answer ends "ok\n" or
    // "error: ...\n".
    virtual std::string command(const std::vector<std::string> &args) = 0;
    // A command that answered "" waits for the unit: its answer once there
    // (then "" again), "" while it waits.
    virtual std::string pending() { return std::string(); }

protected:
    // Shows the channel's state to the host (ready, then running, bus on and
    // communicating, each only with the one before) and refreshes the input
    // area.
    static void showState(Netx51Model &chip, bool running, bool busOn, bool connected);
};

class Netx51Model {
public:
    explicit Netx51Model(std::unique_ptr<NetxFirmware> firmware);

    // One SPI transfer of N bytes.
    void transfer(const uint8_t *tx, uint8_t *rx, size_t n);

    NetxFirmware &firmware() { return *fw_; }

    // ---- For the firmware ----
    uint32_t netxCos() const;
    void setNetxCos(uint32_t flags);
    uint32_t hostCos() const;
    // Lengths of input and output area 0 (at most 4096 each).
    void setAreaLengths(uint32_t in, uint32_t out);
    void setFirmwareId(const std::string &name, uint16_t major, uint16_t minor, uint16_t build,
                       uint16_t revision, uint16_t year, uint8_t month, uint8_t day);
    // Queues a packet for the host on channel 0 (posted when the mailbox
    // is empty); data beyond 1556 bytes are cut.
    void post(const NetxPacket &p);
    // Offers fresh input when the host has taken the last (asks inputs()).
    void refreshInput();

    // ---- Observation ----
    uint8_t dpm(uint32_t address) const { return address < mem_.size() ? mem_[address] : 0; }
    long detections() const { return detections_; }
    long transfers() const { return transfers_; }
    uint64_t bytes() const { return bytes_; }

private:
    uint32_t get32(uint32_t a) const;
    void put32(uint32_t a, uint32_t v);
    void hostFlagsWritten(bool system);
    void postNext(bool system);
    NetxPacket takePacket(uint32_t mailbox) const;
    void evenHandshakes();

    std::unique_ptr<NetxFirmware> fw_;
    std::vector<uint8_t> mem_;
    std::deque<NetxPacket> toHost_, toHostSystem_;
    long detections_ = 0;
    long transfers_ = 0;
    uint64_t bytes_ = 0;
};

// The PROFINET IO device firmware with an IO controller on the bus side.
// The stack runs once it is configured (PNS_IF_SET_CONFIGURATION_REQ)
// and while it is switched on (`pn stack on`, the default); the bus is on
// while the host asks for it; the connection stands from `pn connect` to
// `pn disconnect`. Bus state for the host: not running -> no connection ->
// data exchange.
//
// Console commands (HEX: bytes as one hex string):
//   pn connect | pn disconnect  the IO controller connects or leaves
//   pn out HEX        the controller's output (up to 132 bytes, zero-filled)
//   pn in?            HEX of the 127 bytes the unit wrote last
//   pn stack on|off   the protocol stack runs or not
//   pn config?        len= cmd= vendor= device= station= submods= prov= cons=
//                     (decimal; prov and cons of the submodule in slot 1)
//   pn status         state=not_running|bus_off|waiting|data_exchange
//                     detect= buson= buson_prev= host= exchanges=
class NetxProfinet : public NetxFirmware {
public:
    const char *consoleWord() const override { return "pn"; }
    const char *name() const override { return "profinet"; }
    void start(Netx51Model &chip) override;
    void hostCos(uint32_t cos) override;
    void channelInit() override;
    void packet(const NetxPacket &p) override;
    void outputs(const uint8_t *data, uint32_t len) override;
    bool inputs(uint8_t *data, uint32_t len) override;
    void detected() override;
    std::string command(const std::vector<std::string> &args) override;

    long exchanges() const { return exchanges_; }

private:
    void update();

    Netx51Model *chip_ = nullptr;
    bool stackOn_ = true;
    bool configured_ = false;
    bool busOn_ = false;
    bool hostReady_ = false;
    bool connected_ = false;
    std::vector<uint8_t> fromController_ = std::vector<uint8_t>(132, 0);
    std::vector<uint8_t> toController_ = std::vector<uint8_t>(132, 0);
    long buson_ = 0, busonPrev_ = 0, detect_ = 0, exchanges_ = 0;
    // The configuration last received.
    bool haveConfig_ = false;
    uint32_t cfgLen_ = 0, cfgCmd_ = 0, vendor_ = 0, device_ = 0, submods_ = 0, prov_ = 0, cons_ = 0;
    std::string station_;
};

// The firmware named NAME ("profinet"); null for an unknown name.
std::unique_ptr<NetxFirmware> makeNetxFirmware(const std::string &name);

} // namespace sim
