/*
 * Emulates the chip's dual-port memory behind SPI frames. transfer() reads or writes mem_, and a
 * write that touches a host flags word runs hostFlagsWritten(), which compares the host's
 * handshake bits with the chip's own. For data from the host, unequal bits mean work to do, and
 * the chip toggles its bit to acknowledge. For data to the host, the chip toggles its bit to offer
 * something, and equal bits mean the host has taken it. Packets, outputs and COS flags go to the
 * firmware object, whose packets wait in a queue until the receive mailbox is empty.
 */
#include "Netx51Model.h"

#include "NetxDpm.h"
#include "NetxEthernetIP.h"

#include <algorithm>
#include <cstring>

namespace sim {

using namespace netxdpm;

namespace {
constexpr uint32_t CH0 = 0x1000; // channelBase(0)
} // namespace

// Names match exactly, case included. The model accepts a null result and then runs as a chip
// without a protocol stack, but firmware() must not be called on it because it dereferences the
// pointer.
std::unique_ptr<NetxFirmware> makeNetxFirmware(const std::string &name)
{
    if (name == "profinet")
        return std::make_unique<NetxProfinet>();
    if (name == "ethernetip")
        return std::make_unique<NetxEthernetIP>();
    return nullptr;
}

Netx51Model::Netx51Model(std::unique_ptr<NetxFirmware> firmware)
    : fw_(std::move(firmware))
    , mem_(DPM_SIZE, 0)
{
    // System information block.
    std::memcpy(&mem_[SYS_INFO], COOKIE, sizeof COOKIE);
    put32(SYS_INFO + 4, DPM_SIZE);
    put32(SYS_INFO + 8, 7833000);  // device number
    put32(SYS_INFO + 12, 20345);   // serial number
    netxdpm::put16(&mem_[SYS_INFO + 24], 1);      // manufacturer
    netxdpm::put16(&mem_[SYS_INFO + 26], 0x1621); // production date: week 21 of 2016
    netxdpm::put16(&mem_[SYS_INFO + 40], 0x0010); // device class
    mem_[SYS_INFO + 42] = 3;                      // hardware revision
    netxdpm::put16(&mem_[SYS_SEND_FREE], 1);
    put32(CH0 + CH_MAILBOX_SIZE, MAILBOX_SIZE);
    netxdpm::put16(&mem_[CH0 + CH_SEND_FREE], 1);
    setNetxCos(NCOS_READY);
    // The firmware starts last because start() writes its identification and state into the DPM;
    // the defaults above would otherwise overwrite them.
    if (fw_)
        fw_->start(*this);
}

// Unlike transfer() and dpm(), this pair does no bounds check: all four bytes from the address
// must lie inside the DPM.
uint32_t Netx51Model::get32(uint32_t a) const
{
    return netxdpm::get32(&mem_[a]);
}

void Netx51Model::put32(uint32_t a, uint32_t v)
{
    netxdpm::put32(&mem_[a], v);
}

void Netx51Model::transfer(const uint8_t *tx, uint8_t *rx, size_t n)
{
    ++transfers_;
    bytes_ += n;
    // The answer is cleared before the frame is read, so RX and TX must not overlap. Bytes not
    // filled below, and frames too short for a header, therefore answer zeros.
    std::memset(rx, 0, n);
    if (n < 3)
        return;
    // The address has 20 bits, its top four in the low nibble of the first byte: nibble 0 followed
    // by 0xFF 0x84 gives 0xFF84.
    const uint32_t adresse = uint32_t(tx[0] & 0x0F) << 16 | uint32_t(tx[1]) << 8 | tx[2];
    if (tx[0] & READ_BIT) {
        if (n < 4)
            return;
        const size_t len = n - 4;
        // Three data bytes make a frame of 7 with the 4-byte header. Only the first code byte is
        // set, as the other two are already zero, and the normal read still fills bytes 4 to 6.
        if (adresse == DETECT_ADDRESS && len == 3) {
            ++detections_;
            rx[0] = DETECT_NETX51;
            if (fw_)
                fw_->detected();
        }
        for (size_t i = 0; i < len; ++i) {
            const size_t a = adresse + i;
            rx[4 + i] = a < mem_.size() ? mem_[a] : 0;
        }
        return;
    }
    const size_t len = n - 3;
    for (size_t i = 0; i < len; ++i) {
        const size_t a = adresse + i;
        if (a < mem_.size())
            mem_[a] = tx[3 + i];
    }
    // A write that reaches a host flags word is the host's signal.
    auto trifft = [&](uint32_t wort) { return adresse < wort + 4 && adresse + len > wort; };
    // Any overlap with the four bytes counts, so a 2-byte write to the upper half of the word is
    // enough. One long write can reach both words; the system channel is then served first.
    if (trifft(SYS_HOST_FLAGS))
        hostFlagsWritten(true);
    if (trifft(CH0 + CH_HOST_FLAGS))
        hostFlagsWritten(false);
}

uint32_t Netx51Model::netxCos() const
{
    return get32(CH0 + CH_NETX_COS);
}

void Netx51Model::setNetxCos(uint32_t flags)
{
    put32(CH0 + CH_NETX_COS, flags);
    // The highest state reached wins: running with the bus on but not communicating gives 2.
    put32(CH0 + CH_COMM_STATE, (flags & NCOS_COMMUNICATING) ? 3 : (flags & NCOS_RUNNING) ? 2 : 1);
}

uint32_t Netx51Model::hostCos() const
{
    return get32(CH0 + CH_HOST_COS);
}

void Netx51Model::setAreaLengths(uint32_t in, uint32_t out)
{
    put32(CH0 + CH_IN_LEN, std::min(in, IO_AREA_SIZE));
    put32(CH0 + CH_OUT_LEN, std::min(out, IO_AREA_SIZE));
}

// The name is a length byte at offset 8 and at most 63 characters from offset 9. It thus ends
// before offset 72, where the year begins; longer names are cut.
void Netx51Model::setFirmwareId(const std::string &name, uint16_t major, uint16_t minor, uint16_t build,
                                uint16_t revision, uint16_t year, uint8_t month, uint8_t day)
{
    uint8_t *fw = &mem_[CH0 + CH_FIRMWARE];
    std::memset(fw, 0, CH_FIRMWARE_SIZE);
    netxdpm::put16(fw, major);
    netxdpm::put16(fw + 2, minor);
    netxdpm::put16(fw + 4, build);
    netxdpm::put16(fw + 6, revision);
    const size_t n = std::min<size_t>(name.size(), 63);
    fw[8] = uint8_t(n);
    std::memcpy(fw + 9, name.data(), n);
    netxdpm::put16(fw + 72, year);
    fw[74] = month;
    fw[75] = day;
}

NetxPacket Netx51Model::takePacket(uint32_t mailbox) const
{
    NetxPacket p;
    const uint8_t *k = &mem_[mailbox];
    p.dest = netxdpm::get32(k);
    p.src = netxdpm::get32(k + 4);
    p.destId = netxdpm::get32(k + 8);
    p.srcId = netxdpm::get32(k + 12);
    // The length comes from the host's own packet header, so it is limited before the copy to stay
    // within the largest packet.
    const uint32_t len = std::min(netxdpm::get32(k + 16), PACKET_DATA_MAX);
    p.id = netxdpm::get32(k + 20);
    p.state = netxdpm::get32(k + 24);
    p.cmd = netxdpm::get32(k + 28);
    p.ext = netxdpm::get32(k + 32);
    p.rout = netxdpm::get32(k + 36);
    p.data.assign(k + PACKET_HEADER_SIZE, k + PACKET_HEADER_SIZE + len);
    return p;
}

void Netx51Model::post(const NetxPacket &p)
{
    toHost_.push_back(p);
    postNext(false);
}

// Posts at most one packet, and only while the receive bits are equal. The rest of the queue waits
// until a later write of the host flags shows that the mailbox was emptied.
void Netx51Model::postNext(bool system)
{
    std::deque<NetxPacket> &queue = system ? toHostSystem_ : toHost_;
    const uint32_t netx = system ? SYS_NETX_FLAGS : CH0 + CH_NETX_FLAGS;
    const uint32_t host = system ? SYS_HOST_FLAGS : CH0 + CH_HOST_FLAGS;
    const uint32_t mbx = system ? SYS_RECV_MBX : CH0 + CH_RECV_MBX;
    const uint32_t pending = system ? SYS_RECV_PENDING : CH0 + CH_RECV_PENDING;
    if (queue.empty() || ((get32(netx) ^ get32(host)) & HSK_RECV_MBX))
        return; // nothing to post, or the host has not taken the last one
    const NetxPacket p = queue.front();
    queue.pop_front();
    uint8_t *k = &mem_[mbx];
    const uint32_t len = uint32_t(std::min<size_t>(p.data.size(), PACKET_DATA_MAX));
    const uint32_t felder[10] = {p.dest, p.src, p.destId, p.srcId, len, p.id, p.state, p.cmd, p.ext, p.rout};
    for (int i = 0; i < 10; ++i)
        netxdpm::put32(k + 4 * i, felder[i]);
    if (len)
        std::memcpy(k + PACKET_HEADER_SIZE, p.data.data(), len);
    // The toggle comes after header and data are in place, since it is what tells the host that
    // the mailbox is full.
    put32(netx, get32(netx) ^ HSK_RECV_MBX);
    netxdpm::put16(&mem_[pending], 1);
}

void Netx51Model::refreshInput()
{
    const uint32_t netx = get32(CH0 + CH_NETX_FLAGS);
    const uint32_t host = get32(CH0 + CH_HOST_FLAGS);
    if ((netx ^ host) & HSK_PD0_IN)
        return; // the host has not yet taken the last input
    if (!(netxCos() & NCOS_COMMUNICATING) || !fw_)
        return;
    // The length is limited again because the host can overwrite any DPM field, including this
    // one.
    const uint32_t len = std::min(get32(CH0 + CH_IN_LEN), IO_AREA_SIZE);
    // Without fresh data the bit stays as it is and nothing is offered. The flags word read before
    // the call is written back here, so inputs() must not change it, for example by posting a
    // packet.
    if (fw_->inputs(&mem_[CH0 + CH_IN_AREA], len))
        put32(CH0 + CH_NETX_FLAGS, netx ^ HSK_PD0_IN);
}

void Netx51Model::evenHandshakes()
{
    // Channel restart: mailboxes and IO areas empty, our bits even with the
    // host's; the COS command bit is acknowledged by the caller.
    const uint32_t mask = HSK_SEND_MBX | HSK_RECV_MBX | HSK_PD0_OUT | HSK_PD0_IN;
    const uint32_t netx = get32(CH0 + CH_NETX_FLAGS);
    const uint32_t host = get32(CH0 + CH_HOST_FLAGS);
    put32(CH0 + CH_NETX_FLAGS, (netx & ~mask) | (host & mask));
    toHost_.clear();
    netxdpm::put16(&mem_[CH0 + CH_RECV_PENDING], 0);
}

// Serves one write of the host flags in a fixed order: COS command, send mailbox, output data,
// input refill, next packet to the host. The chip's flags are read again after firmware calls that
// may have changed them by posting a packet or refreshing the input.
void Netx51Model::hostFlagsWritten(bool system)
{
    const uint32_t netxAddr = system ? SYS_NETX_FLAGS : CH0 + CH_NETX_FLAGS;
    const uint32_t host = get32(system ? SYS_HOST_FLAGS : CH0 + CH_HOST_FLAGS);
    uint32_t netx = get32(netxAddr);
    const uint32_t anders = netx ^ host;

    if (!system && (anders & HSK_COS_CMD)) {
        const uint32_t cos = hostCos();
        if (cos & HCOS_INIT) {
            // Once the bits are even, a packet or output signalled in the same write as the
            // initialisation is no longer seen by the steps below and is dropped.
            evenHandshakes();
            if (fw_)
                fw_->channelInit();
        } else if (fw_) {
            fw_->hostCos(cos);
        }
        netx = get32(netxAddr);
        // evenHandshakes() leaves this bit alone, so it still differs here and the toggle makes it
        // equal, which is the acknowledgement.
        put32(netxAddr, netx ^ HSK_COS_CMD);
    }
    netx = get32(netxAddr);
    if ((netx ^ host) & HSK_SEND_MBX) {
        const NetxPacket p = takePacket(system ? SYS_SEND_MBX : CH0 + CH_SEND_MBX);
        put32(netxAddr, netx ^ HSK_SEND_MBX); // the mailbox is free again
        if (system) {
            // The system channel knows no commands: every request is
            // answered as unknown.
            if ((p.cmd & 1) == 0) {
                // Only even commands are requests, and the answer carries the request's number
                // plus one. It is queued here and posted by postNext() at the end.
                NetxPacket a = p;
                a.cmd = p.cmd + 1;
                a.state = 0x800A0006;
                a.data.clear();
                toHostSystem_.push_back(a);
            }
        } else if (fw_) {
            fw_->packet(p);
        }
    }
    netx = get32(netxAddr);
    if (!system && ((netx ^ host) & HSK_PD0_OUT)) {
        if (fw_)
            fw_->outputs(&mem_[CH0 + CH_OUT_AREA], std::min(get32(CH0 + CH_OUT_LEN), IO_AREA_SIZE));
        put32(netxAddr, netx ^ HSK_PD0_OUT);
    }
    if (!system) {
        refreshInput();
        // Shows whether the last packet is still unread. This must come before postNext(), which
        // sets the field to 1 when it posts another one.
        netxdpm::put16(&mem_[CH0 + CH_RECV_PENDING], ((get32(netxAddr) ^ host) & HSK_RECV_MBX) ? 1 : 0);
    } else {
        netxdpm::put16(&mem_[SYS_RECV_PENDING], ((get32(netxAddr) ^ host) & HSK_RECV_MBX) ? 1 : 0);
    }
    postNext(system);
}

void NetxFirmware::showState(Netx51Model &chip, bool running, bool busOn, bool connected)
{
    uint32_t cos = NCOS_READY;
    if (running)
        cos |= NCOS_RUNNING;
    if (running && busOn)
        cos |= NCOS_BUS_ON;
    if (running && busOn && connected)
        cos |= NCOS_COMMUNICATING;
    // The flags go first because refreshInput() offers data only when it finds the communicating
    // flag in the DPM.
    chip.setNetxCos(cos);
    chip.refreshInput();
}

} // namespace sim
