/*
 * Plays a PROFINET device firmware on the simulated chip, with the controller on the network side
 * driven by console commands. The host's configuration packet sizes two process data buffers: one
 * the console fills and the host reads through inputs(), one the host fills through outputs() and
 * the console reads back. State changes from the host or the console end in update(), which pushes
 * the flags to the chip. start() has to come first, because the other paths use the chip pointer
 * it stores.
 */
#include "Netx51Model.h"

#include "NetxDpm.h"
#include "PnsPakete.h"
#include "Vpc3Model.h" // parseHex, toHex

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sstream>

namespace sim {

using namespace netxdpm;

namespace {
constexpr uint32_t kFromController = 132; // bytes the controller sends (the unit's input area)
constexpr uint32_t kShownToController = 127;
constexpr uint32_t kUnknownCommand = 0x800A0006;
} // namespace

void NetxProfinet::start(Netx51Model &chip)
{
    // Stored before update(), which dereferences it.
    chip_ = &chip;
    chip.setFirmwareId("PROFINET IO Device", 3, 12, 0, 5, 2021, 6, 15);
    update();
}

void NetxProfinet::update()
{
    // Running needs both the console's stack switch and an accepted configuration; either one
    // alone shows a stopped stack.
    showState(*chip_, stackOn_ && configured_, busOn_, connected_);
}

void NetxProfinet::hostCos(uint32_t cos)
{
    // Counts calls with the bit set, not rising edges: two calls in a row that both carry it add
    // 2.
    if (cos & HCOS_BUS_ON)
        ++buson_;
    busOn_ = (cos & HCOS_BUS_ON) != 0;
    hostReady_ = (cos & HCOS_APP_READY) != 0;
    update();
}

// Drops only the bus; configuration, connection and buffers survive, and the next hostCos() with
// the bus-on bit brings it back.
void NetxProfinet::channelInit()
{
    busOn_ = false;
    update();
}

// Closes one counting period: after three bus-on calls, status shows buson=0 and buson_prev=3.
void NetxProfinet::detected()
{
    ++detect_;
    busonPrev_ = buson_;
    buson_ = 0;
}

void NetxProfinet::packet(const NetxPacket &p)
{
    // Requests have even command numbers and their answers the next odd one, so bit 0 tells them
    // apart.
    if (p.cmd & 1)
        return; // a response to an indication; this firmware sends none
    NetxPacket a = p;
    std::swap(a.dest, a.src);
    std::swap(a.destId, a.srcId);
    a.cmd = p.cmd + 1;
    a.state = 0;
    a.data.clear();
    if (p.cmd == PNS_IF_SET_CONFIGURATION_REQ) {
        cfgLen_ = uint32_t(p.data.size());
        cfgCmd_ = p.cmd;
        haveConfig_ = true;
        // Zeroed first, so fields beyond the end of a short packet read as 0; the exact length
        // check below then refuses it.
        PNS_IF_SET_CONFIGURATION_REQUEST_DATA_T c{};
        if (!p.data.empty())
            std::memcpy(&c, p.data.data(), std::min(p.data.size(), sizeof c));
        const PNS_IF_DEVICE_PARAMETER_T &d = c.tDeviceParameters;
        vendor_ = d.ulVendorId;
        device_ = d.ulDeviceId;
        station_.assign(reinterpret_cast<const char *>(d.abNameOfStation),
                        std::min<size_t>(d.ulNameOfStationLen, sizeof d.abNameOfStation));
        submods_ = c.tModuleConfig.tApi.ulNumSubmodItems;
        prov_ = cons_ = 0;
        uint32_t prov = 0, cons = 0;
        // The count comes from the packet, so the loop is capped, while config? still reports the
        // number received.
        for (uint32_t i = 0; i < std::min(submods_, PNS_MAX_SUBMODULES); ++i) {
            const PNS_IF_SUBMODULE_STRUCT_T &s = c.tModuleConfig.atSubmodules[i];
            prov += s.ulProvDataLen;
            cons += s.ulConsDataLen;
            if (s.usSlot == 1) {
                prov_ = s.ulProvDataLen;
                cons_ = s.ulConsDataLen;
            }
        }
        // The sums over the submodules must fit the I/O areas. A refusal leaves an earlier
        // accepted configuration and its buffers in force, though config? already shows the
        // refused values.
        const bool ok = cfgLen_ == sizeof c && c.ulTotalConfigPckLen == sizeof c && prov <= IO_AREA_SIZE &&
                        cons <= IO_AREA_SIZE;
        if (ok) {
            configured_ = true;
            // The controller's data come in, the unit's go out.
            chip_->setAreaLengths(cons, prov);
            // Fresh zeroed buffers, so no process data carry over from the previous configuration.
            fromController_.assign(cons, 0);
            toController_.assign(prov, 0);
        } else {
            a.state = 0xC0000001; // configuration refused
        }
        update();
    } else if (p.cmd == PNS_IF_GET_IP_ADDR_REQ) {
        PNS_IF_GET_IP_ADDR_CNF_DATA_T ip{0x0A00A8C0, 0x00FFFFFF, 0}; // 192.168.0.10/24
        const auto *b = reinterpret_cast<const uint8_t *>(&ip);
        a.data.assign(b, b + sizeof ip);
    } else {
        a.state = kUnknownCommand;
    }
    chip_->post(a);
}

void NetxProfinet::outputs(const uint8_t *data, uint32_t len)
{
    // Bytes beyond the configured length are dropped; a shorter block leaves the tail unchanged.
    const uint32_t n = std::min<uint32_t>(len, uint32_t(toController_.size()));
    std::copy(data, data + n, toController_.begin());
    ++exchanges_;
}

bool NetxProfinet::inputs(uint8_t *data, uint32_t len)
{
    const size_t n = std::min<size_t>(len, fromController_.size());
    std::copy(fromController_.begin(), fromController_.begin() + std::ptrdiff_t(n), data);
    return true;
}

std::string NetxProfinet::command(const std::vector<std::string> &args)
{
    auto fail = [](const std::string &why) { return "error: " + why + "\n"; };
    if (args.size() == 1 && (args[0] == "connect" || args[0] == "disconnect")) {
        connected_ = args[0] == "connect";
        update();
        return "ok\n";
    }
    if (args.size() == 2 && args[0] == "out") {
        std::vector<uint8_t> b;
        if (!parseHex(args[1], &b, kFromController))
            return fail("out takes up to 132 bytes as hex");
        // Zero-fills to at least 132 bytes, so a short command clears what an earlier one set:
        // "out 0102" leaves 01 02 followed by zeros.
        b.resize(std::max<size_t>(fromController_.size(), kFromController), 0);
        fromController_ = b;
        chip_->refreshInput();
        return "ok\n";
    }
    if (args.size() == 1 && args[0] == "in?") {
        std::vector<uint8_t> b(toController_.begin(),
                               toController_.begin() + std::ptrdiff_t(std::min<size_t>(toController_.size(), kShownToController)));
        return toHex(b) + "\nok\n";
    }
    if (args.size() == 2 && args[0] == "stack" && (args[1] == "on" || args[1] == "off")) {
        stackOn_ = args[1] == "on";
        // Switching the stack on again does not restore the bus; the host has to signal bus-on
        // anew.
        if (!stackOn_)
            busOn_ = false;
        update();
        return "ok\n";
    }
    if (args.size() == 1 && args[0] == "config?") {
        if (!haveConfig_)
            return fail("no configuration received");
        std::ostringstream o;
        o << "len=" << cfgLen_ << " cmd=" << cfgCmd_ << " vendor=" << vendor_ << " device=" << device_
          << " station=" << station_ << " submods=" << submods_ << " prov=" << prov_ << " cons=" << cons_ << "\nok\n";
        return o.str();
    }
    if (args.size() == 1 && args[0] == "status") {
        const uint32_t cos = chip_->netxCos();
        // The first missing flag names the state: running with the bus on but not communicating
        // gives "waiting".
        const char *state = !(cos & NCOS_RUNNING)       ? "not_running"
                            : !(cos & NCOS_BUS_ON)       ? "bus_off"
                            : !(cos & NCOS_COMMUNICATING) ? "waiting"
                                                          : "data_exchange";
        std::ostringstream o;
        o << "state=" << state << " detect=" << detect_ << " buson=" << buson_ << " buson_prev=" << busonPrev_
          << " host=" << (hostReady_ ? 1 : 0) << " exchanges=" << exchanges_ << "\nok\n";
        return o.str();
    }
    return fail("pn connect|disconnect, pn out HEX, pn in?, pn stack on|off, pn config?, pn status");
}

} // namespace sim
