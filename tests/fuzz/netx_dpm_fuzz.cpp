// The toolkit on an arbitrary DPM image: whatever the chip's handshake
// flags, mailbox headers, lengths and counts say, every operation gives a
// result code and never reads or writes outside its buffers.
//
// Input: a list of steps; each step's first byte K chooses (K % 8):
//   0 patch: address (2 bytes, little-endian), n (1 byte), n bytes into the DPM
//   1 get a packet with a buffer size of 2 bytes (at most 1596)
//   2 put a packet whose ulLen is 2 bytes
//   3 read input area 0: offset, length (2 bytes each)
//   4 write output area 0: offset, length
//   5 bus state (K / 8 % 3), host state (K / 8 % 2), reset
//   6 system device: info, mailbox state, get, put
//   7 channel information, board and driver information
// All time-outs are 0: each wait looks once.
#include "Application/Regler/netX51/NetxDpm.h"
#include "Application/Regler/netX51/NetxToolkit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> dpm(netxdpm::DPM_SIZE);

void *lesen(DEVICEINSTANCE *, uint32_t adresse, void *ziel, uint32_t n)
{
    auto *z = static_cast<uint8_t *>(ziel);
    for (uint32_t i = 0; i < n; ++i)
        z[i] = adresse + i < dpm.size() ? dpm[adresse + i] : 0;
    return ziel;
}

void *schreiben(DEVICEINSTANCE *, uint32_t adresse, void *quelle, uint32_t n)
{
    const auto *q = static_cast<const uint8_t *>(quelle);
    for (uint32_t i = 0; i < n; ++i)
        if (adresse + i < dpm.size())
            dpm[adresse + i] = q[i];
    return reinterpret_cast<void *>(uintptr_t(adresse));
}

uint16_t wort(const uint8_t *&p, const uint8_t *ende)
{
    uint16_t w = 0;
    for (int i = 0; i < 2 && p < ende; ++i)
        w = uint16_t(w | *p++ << (8 * i));
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace netxdpm;
    std::fill(dpm.begin(), dpm.end(), 0);
    std::memcpy(&dpm[SYS_INFO], COOKIE, sizeof COOKIE);
    const uint32_t ch = channelBase(0);
    put32(&dpm[ch + CH_NETX_COS], NCOS_READY | NCOS_RUNNING | NCOS_BUS_ON | NCOS_COMMUNICATING);
    put32(&dpm[ch + CH_IN_LEN], 132);
    put32(&dpm[ch + CH_OUT_LEN], 132);

    DEVICEINSTANCE dev;
    dev.ulDPMSize = DPM_SIZE;
    dev.pfnHwIfRead = lesen;
    dev.pfnHwIfWrite = schreiben;
    std::strcpy(dev.szName, "cifX0");
    CIFXHANDLE treiber = nullptr, kanal = nullptr, sys = nullptr;
    if (cifXTKitInit() != CIFX_NO_ERROR || cifXTKitAddDevice(&dev) != CIFX_NO_ERROR ||
        xDriverOpen(&treiber) != CIFX_NO_ERROR || xChannelOpen(treiber, "KV3300", 0, &kanal) != CIFX_NO_ERROR ||
        xSysdeviceOpen(treiber, "cifX0", &sys) != CIFX_NO_ERROR) {
        cifXTKitDeinit();
        return 0;
    }

    auto paket = std::make_unique<CIFX_PACKET>();
    std::vector<uint8_t> io;
    uint32_t zustand = 0;
    const uint8_t *p = data;
    const uint8_t *ende = data + size;
    while (p < ende) {
        const uint8_t k = *p++;
        switch (k % 8) {
        case 0: {
            const uint16_t a = wort(p, ende);
            const size_t n = p < ende ? *p++ : 0;
            for (size_t i = 0; i < n && p < ende; ++i)
                dpm[(a + i) % dpm.size()] = *p++;
            break;
        }
        case 1:
            xChannelGetPacket(kanal, std::min<uint32_t>(wort(p, ende), sizeof *paket), paket.get(), 0);
            break;
        case 2:
            paket->tHeader.ulLen = wort(p, ende);
            xChannelPutPacket(kanal, paket.get(), 0);
            break;
        case 3:
        case 4: {
            const uint16_t offset = wort(p, ende);
            const uint16_t laenge = wort(p, ende);
            io.assign(laenge, 0x5A);
            if (k % 8 == 3)
                xChannelIORead(kanal, 0, offset, laenge, io.data(), 0);
            else
                xChannelIOWrite(kanal, 0, offset, laenge, io.data(), 0);
            break;
        }
        case 5:
            xChannelBusState(kanal, (k / 8) % 3, &zustand, 0);
            xChannelHostState(kanal, (k / 8) % 2, &zustand, 0);
            if (k & 0x80)
                xChannelReset(kanal, CIFX_CHANNELINIT, 0);
            break;
        case 6: {
            SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK info;
            uint32_t r = 0, s = 0;
            xSysdeviceInfo(sys, CIFX_INFO_CMD_SYSTEM_INFO_BLOCK, sizeof info, &info);
            xSysdeviceGetMBXState(sys, &r, &s);
            xSysdeviceGetPacket(sys, sizeof *paket, paket.get(), 0);
            xSysdevicePutPacket(sys, paket.get(), 0);
            break;
        }
        default: {
            CHANNEL_INFORMATION ci;
            BOARD_INFORMATION bi;
            DRIVER_INFORMATION di;
            xChannelInfo(kanal, sizeof ci, &ci);
            xDriverEnumBoards(treiber, 0, sizeof bi, &bi);
            xDriverGetInformation(treiber, sizeof di, &di);
            break;
        }
        }
    }
    xSysdeviceClose(sys);
    xChannelClose(kanal);
    xDriverClose(treiber);
    cifXTKitDeinit();
    return 0;
}
