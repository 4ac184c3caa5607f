// Arbitrary packets from the chip into the EtherNet/IP packet layer: the
// wait for a confirmation (with indications, stray and parked
// confirmations, receive errors in between) and the mailbox step, which
// hand indications to the adapter's handler (explicit requests into the
// parameter channel, resets with their nested configuration). No packet may
// take the unit outside a buffer, no answer may claim more data than a
// packet holds, and no write may leave a parameter outside its limits.
//
// Input: byte 0 chooses the configuration (FeldbusUmgebung.h); then steps:
// one byte S (bit 0: a request of command 0x2F10 + 2 * (S >> 1 & 7) with a
// wait, else a mailbox step), and the packets the chip gives meanwhile,
// each a length byte L (0: no packet, 1: a receive error) and L * 8 bytes
// of header and data as they come from the mailbox.
#include "FeldbusUmgebung.h"

#include "Application/Regler/EthernetIP/EipIndikationen.h"
#include "Application/Regler/EthernetIP/EipKonfiguration.h"
#include "Application/Regler/EthernetIP/NetxPakete.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

// The life cycle's run flag, which the packet layer reads.
std::atomic<T_UNSIGNED8> fRunning{1};

namespace {
const uint8_t *eingabe;
size_t rest;
void Still(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

// The toolkit's channel mailbox, fed from the input.
int32_t xChannelPutPacket(CIFXHANDLE, CIFX_PACKET *p, uint32_t)
{
    if (p->tHeader.ulLen > CIFX_MAX_DATA_SIZE)
        std::abort();
    return 0;
}

int32_t xChannelGetPacket(CIFXHANDLE, uint32_t groesse, CIFX_PACKET *p, uint32_t)
{
    if (groesse < sizeof(CIFX_PACKET) || rest == 0)
        return CIFX_DEV_GET_NO_PACKET;
    const size_t l = *eingabe++;
    --rest;
    if (l == 0)
        return CIFX_DEV_GET_NO_PACKET;
    if (l == 1)
        return CIFX_DEV_NOT_READY;
    const size_t n = std::min({l * 8, rest, sizeof(CIFX_PACKET)});
    std::memset(p, 0, sizeof *p);
    std::memcpy(p, eingabe, n);
    eingabe += n;
    rest -= n;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool einmal = [] {
        qInstallMessageHandler(Still);
        AppEIS_PauseSetzen([](uint32_t) {});
        return true;
    }();
    (void)einmal;
    if (size == 0)
        return 0;
    FeldbusAnfang(data[0]);
    static APP_COMM_CHANNEL_T kanal;
    APP_DATA_T app;
    kanal.hChannel = &kanal;
    app.aptChannels[0] = &kanal;
    Pkt_Deinit();
    Pkt_Init(0, 1);
    Pkt_RegisterIndicationHandler(0, AppEIS_PacketHandler, &app);

    eingabe = data + 1;
    rest = size - 1;
    while (rest > 0) {
        const uint8_t s = *eingabe++;
        --rest;
        if (s & 1) {
            std::memset(&kanal.tPacket, 0, sizeof kanal.tPacket);
            kanal.tPacket.tHeader.ulCmd = 0x2F10 + 2 * ((s >> 1) & 7);
            Pkt_SendReceivePacket(&app, 0, &kanal.tPacket, 500);
        } else {
            Pkt_CheckReceiveMailbox(&app, 0, &kanal.tPacket);
        }
        if (!FeldbusParameterInGrenzen())
            std::abort();
    }
    return 0;
}
