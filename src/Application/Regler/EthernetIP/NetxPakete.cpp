/*
 * Exchanges mailbox packets with the channels and matches each confirmation to its request by
 * command and number. Pkt_SendReceivePacket sends a request and waits; indications arriving
 * meanwhile go to the registered handler or are refused, and confirmations of other requests are
 * parked in a queue per channel. Pkt_CheckReceiveMailbox serves parked packets first and then the
 * mailbox. Pkt_Init must have created the queue before anything can be parked, and Pkt_Deinit
 * frees it. The shared state has no lock, so the calls belong in one thread.
 */
#include "Application/Regler/EthernetIP/NetxPakete.h"

#include "Application/Regler/EthernetIP/EipKonfiguration.h"
#include "Application/Regler/Feldbusse.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(netxPakete, "zrp2.netx.packets", QtInfoMsg)

namespace {

// Sizes the tables below and bounds the index into aptChannels, so that array needs at least this
// many entries.
constexpr uint32_t KANAELE = 3;
constexpr uint32_t SEQUENZ_BITS = 0xC0;
// Receive errors other than "no packet" in a row that end a wait: a chip
// that keeps failing must not hold the thread for ever.
constexpr int MAX_EMPFANGSFEHLER = 10;

// Holds the number given out last, not the next one: it is raised before use, so the first
// ordinary request carries 2.
uint32_t s_ulNextPacketId = 1;
SYNC_PACKET_INTERFACE_QUEUED_PACKET_T **s_aaptReceiveQueue[KANAELE] = {};
uint32_t s_aiReceiveQueueDepths[KANAELE] = {};
SYNC_PACKET_INTERFACE_INDICATON_HANDLER_T s_atIndicationHandler[KANAELE] = {};

// Sending and receiving go through these two pointers, which Pkt_KanalZugriffSetzen can exchange.
PFN_PUT_PACKET putPacket = xChannelPutPacket;
PFN_GET_PACKET getPacket = xChannelGetPacket;

void Dbg(const QString &text)
{
    qDebug().noquote() << text;
}

// A trace line: only at the category's debug level.
void Spur(const QString &text)
{
    qCDebug(netxPakete).noquote() << text;
}

bool SpurAn()
{
    return netxPakete().isDebugEnabled();
}

QString Hex(uint32_t v)
{
    return QString::number(v, 16);
}

QString Name(uint32_t cmd)
{
    return QString::fromLatin1(LookupCommandCode(cmd));
}

const QString LINIE(56, QLatin1Char('='));

CIFXHANDLE Handle(APP_DATA_T *app, uint32_t kanal)
{
    // The range is checked before the slot is read, so a wrong channel number gives null instead
    // of an access beyond the table.
    if (!app || kanal >= KANAELE || !app->aptChannels[kanal])
        return nullptr;
    return app->aptChannels[kanal]->hChannel;
}

// Answers an indication nobody handled with "invalid command", so that the
// firmware is not left waiting.
void Ablehnen(APP_DATA_T *app, uint32_t kanal, CIFX_PACKET *p)
{
    // An answer carries the command of its indication plus one, so 0x100 goes back as 0x101. The
    // packet is changed in place, and the other header fields, the number among them, return as
    // they came.
    p->tHeader.ulCmd += 1;
    p->tHeader.ulLen = 0;
    p->tHeader.ulState = uint32_t(CIFX_INVALID_COMMAND);
    Pkt_SendPacket(app, kanal, p, 500);
}

bool Behandeln(uint32_t kanal, CIFX_PACKET *p)
{
    const SYNC_PACKET_INTERFACE_INDICATON_HANDLER_T &h = s_atIndicationHandler[kanal];
    // False means no handler is registered or it did not take the packet, and the caller then has
    // to refuse it. A handler that returns true must have seen to the answer itself.
    return h.fnHandler && h.fnHandler(p, h.pvUserData);
}

// Parks a stray confirmation in the first free slot; false when none is free.
bool Parken(uint32_t kanal, const CIFX_PACKET *p)
{
    // Without Pkt_Init the depth is 0 and nothing can be parked.
    for (uint32_t i = 0; i < s_aiReceiveQueueDepths[kanal]; ++i) {
        SYNC_PACKET_INTERFACE_QUEUED_PACKET_T *slot = s_aaptReceiveQueue[kanal][i];
        if (!slot->fUsed) {
            slot->fUsed = true;
            slot->tPacket = *p;
            return true;
        }
    }
    return false;
}

// Takes the parked confirmation CMD/ID into P; false when there is none.
bool Abholen(uint32_t kanal, uint32_t cmd, uint32_t id, CIFX_PACKET *p)
{
    for (uint32_t i = 0; i < s_aiReceiveQueueDepths[kanal]; ++i) {
        SYNC_PACKET_INTERFACE_QUEUED_PACKET_T *slot = s_aaptReceiveQueue[kanal][i];
        // Both must match: the command alone could pick up the confirmation of another request
        // with the same command.
        if (slot->fUsed && slot->tPacket.tHeader.ulCmd == cmd && slot->tPacket.tHeader.ulId == id) {
            *p = slot->tPacket;
            slot->fUsed = false;
            return true;
        }
    }
    return false;
}

void KanalFreigeben(uint32_t kanal)
{
    if (s_aaptReceiveQueue[kanal]) {
        for (uint32_t i = 0; i < s_aiReceiveQueueDepths[kanal]; ++i)
            std::free(s_aaptReceiveQueue[kanal][i]);
        std::free(s_aaptReceiveQueue[kanal]);
    }
    // The null pointer is what lets Pkt_Init set up this channel again.
    s_aaptReceiveQueue[kanal] = nullptr;
    s_aiReceiveQueueDepths[kanal] = 0;
}

} // namespace

bool Pkt_Init(uint32_t ulChannel, uint32_t ulDepth)
{
    if (ulChannel >= KANAELE || s_aaptReceiveQueue[ulChannel] || ulDepth == 0)
        return false;
    auto **tabelle = static_cast<SYNC_PACKET_INTERFACE_QUEUED_PACKET_T **>(
        std::calloc(ulDepth, sizeof(SYNC_PACKET_INTERFACE_QUEUED_PACKET_T *)));
    if (!tabelle)
        return false;
    s_aaptReceiveQueue[ulChannel] = tabelle;
    for (uint32_t i = 0; i < ulDepth; ++i) {
        tabelle[i] = static_cast<SYNC_PACKET_INTERFACE_QUEUED_PACKET_T *>(
            std::calloc(1, sizeof(SYNC_PACKET_INTERFACE_QUEUED_PACKET_T)));
        // During the build the depth counts the slots that exist, so a failure frees exactly
        // those: if the slot for i = 3 fails, slots 0 to 2 and the table are released. calloc
        // leaves fUsed false in each new slot.
        s_aiReceiveQueueDepths[ulChannel] = i;
        if (!tabelle[i]) {
            KanalFreigeben(ulChannel);
            return false;
        }
    }
    s_aiReceiveQueueDepths[ulChannel] = ulDepth;
    return true;
}

void Pkt_Deinit()
{
    for (uint32_t k = 0; k < KANAELE; ++k) {
        KanalFreigeben(k);
        s_atIndicationHandler[k] = {nullptr, nullptr};
    }
}

bool Pkt_RegisterIndicationHandler(uint32_t ulChannel, PFN_INDICATION_HANDLER fnHandler, void *pvUserData)
{
    // A channel has one handler, and a second registration is refused until Pkt_Deinit clears the
    // first.
    if (ulChannel >= KANAELE || s_atIndicationHandler[ulChannel].fnHandler)
        return false;
    s_atIndicationHandler[ulChannel] = {fnHandler, pvUserData};
    return true;
}

uint32_t Pkt_SendPacket(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket, uint32_t ulTimeout)
{
    const uint32_t r = uint32_t(putPacket(Handle(ptAppData, ulChannel), ptPacket, ulTimeout));
    if (r != 0)
        Dbg(QStringLiteral("Sending packet failed with error: ") + Hex(r));
    // Pkt_DumpPacket writes without asking the category, so the check has to be made here. A
    // packet that failed to send is dumped too, without the "Sent packet" line.
    if (SpurAn()) {
        Spur(LINIE);
        if (r == 0)
            Spur(QStringLiteral("Sent packet:"));
        Pkt_DumpPacket(ptPacket);
        Spur(LINIE);
    }
    return r;
}

uint32_t Pkt_ReceivePacket(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket, uint32_t ulTimeout)
{
    // The size passed is that of the largest packet, so ptPacket must point to a full CIFX_PACKET
    // even when a short answer is expected.
    const uint32_t r =
        uint32_t(getPacket(Handle(ptAppData, ulChannel), CIFX_MAX_PACKET_SIZE, ptPacket, ulTimeout));
    if (r == 0 && SpurAn()) {
        Spur(LINIE);
        Spur(QStringLiteral("received packet:"));
        Pkt_DumpPacket(ptPacket);
        Spur(LINIE);
    }
    return r;
}

uint32_t Pkt_SendReceivePacket(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket, uint32_t ulTimeout)
{
    if (ulChannel >= KANAELE)
        return uint32_t(CIFX_INVALID_CHANNEL);
    // Kept aside because ptPacket is also the receive buffer and each incoming packet overwrites
    // the request.
    const uint32_t cmd = ptPacket->tHeader.ulCmd;
    // A request with one of these bits set in ulExt goes out under the previous number: after 8, a
    // request with ulExt 0 gets 9, and one with 0x80 following it gets 9 again.
    if (!(ptPacket->tHeader.ulExt & SEQUENZ_BITS))
        ++s_ulNextPacketId;
    // A local copy, since a handler called during the wait may send requests of its own and move
    // the counter on.
    const uint32_t nummer = s_ulNextPacketId;
    ptPacket->tHeader.ulId = nummer;

    uint32_t r = Pkt_SendPacket(ptAppData, ulChannel, ptPacket, ulTimeout);
    if (r != 0) {
        Dbg(QStringLiteral("[!!] REQ: Packet ulCmd %1 (%2) failed with error %3\n")
                .arg(Hex(cmd), Name(cmd), Hex(r)));
        return r;
    }
    Dbg(QStringLiteral("[ok] REQ:  Packet ulCmd %1 (%2)").arg(Hex(cmd), Name(cmd)));

    int fehlerInFolge = 0;
    for (;;) {
        // The timeout holds for each single get, not for the whole wait, so other packets arriving
        // in between prolong it.
        r = Pkt_ReceivePacket(ptAppData, ulChannel, ptPacket, ulTimeout);
        if (r == uint32_t(CIFX_DEV_GET_NO_PACKET)) {
            Dbg(QStringLiteral("[!!] SEND/RECV of packet failed with Status: ") + Hex(r));
            return r;
        }
        if (r != 0) {
            // Ten errors in a row are tolerated and the eleventh ends the wait; a packet received
            // in between starts the count afresh.
            if (++fehlerInFolge > MAX_EMPFANGSFEHLER)
                return r;
            continue;
        }
        fehlerInFolge = 0;
        const CIFX_PACKET_HEADER &h = ptPacket->tHeader;
        if (h.ulCmd == cmd + 1 && h.ulId == nummer)
            break;
        // Odd commands are confirmations and even ones indications. One that does not fit here
        // belongs to another request and is parked.
        if (h.ulCmd & 1) {
            Dbg(QStringLiteral("Warning: Unexpected confirmation packet queued! Are you recursively issuing "
                               "commands in your indication handler!?!"));
            if (!Parken(ulChannel, ptPacket)) {
                // The stray confirmation is dropped; a stop of the interface
                // ends the wait, which would else go on until a get times out.
                Dbg(QStringLiteral("FATAL: Confirmation queue overrun. Stopping. Don't issue commands in "
                                   "indication handlers."));
                if (fRunning == 0)
                    return uint32_t(CIFX_DEV_GET_NO_PACKET);
            }
            continue;
        }
        if (!Behandeln(ulChannel, ptPacket))
            Ablehnen(ptAppData, ulChannel, ptPacket);
        // A handler that sent its own request may have received and parked the confirmation
        // awaited here. If this call waits for number 8 and the handler sends number 9, the inner
        // wait parks 8, and without this look into the queue the outer wait would miss it.
        if (Abholen(ulChannel, cmd + 1, nummer, ptPacket)) {
            Dbg(QStringLiteral("A queued-up confirmation packet was processed!\n"));
            break;
        }
    }

    const CIFX_PACKET_HEADER &h = ptPacket->tHeader;
    if (h.ulState == 0)
        Dbg(QStringLiteral("[ok] REQ->CNF:  Packet ulCmd %1 (%2)").arg(Hex(h.ulCmd), Name(h.ulCmd)));
    else
        Dbg(QStringLiteral("[!!] REQ->CNF: Packet ulCmd %1 (%2) Status %3\n")
                .arg(Hex(h.ulCmd), Name(h.ulCmd), Hex(h.ulState)));
    // 0 means a confirmation arrived, not that the firmware accepted the request; the caller has
    // to look at ulState in ptPacket.
    return 0;
}

uint32_t Pkt_CheckReceiveMailbox(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket)
{
    if (ulChannel >= KANAELE)
        return uint32_t(CIFX_INVALID_CHANNEL);
    bool geparkt = false;
    // Takes the lowest used slot, which need not hold the oldest packet: a slot that was freed and
    // filled again comes before older ones behind it.
    for (uint32_t i = 0; i < s_aiReceiveQueueDepths[ulChannel] && !geparkt; ++i) {
        SYNC_PACKET_INTERFACE_QUEUED_PACKET_T *slot = s_aaptReceiveQueue[ulChannel][i];
        if (slot->fUsed) {
            *ptPacket = slot->tPacket;
            slot->fUsed = false;
            geparkt = true;
        }
    }
    if (!geparkt) {
        // An empty mailbox also ends here with a nonzero code, after a wait of up to 10 ms.
        const uint32_t r = Pkt_ReceivePacket(ptAppData, ulChannel, ptPacket, 10);
        if (r != 0)
            return r;
    }
    // Read before the handler runs, because the handler gets the packet itself and may turn it
    // into its answer.
    const uint32_t cmd = ptPacket->tHeader.ulCmd;
    Spur(QStringLiteral("[ok] IND:  Packet ulCmd %1 (%2)").arg(cmd).arg(Name(cmd)));
    if (!Behandeln(ulChannel, ptPacket)) {
        // A confirmation nobody waits for is dropped: "answering" it would
        // send the firmware a request of the next command, whose
        // confirmation would come back here again and again.
        if (cmd & 1)
            Dbg(QStringLiteral("Confirmation without a waiting request dropped"));
        else
            Ablehnen(ptAppData, ulChannel, ptPacket);
    }
    return 0;
}

void Pkt_DumpPacket(const CIFX_PACKET *ptPacket)
{
    const CIFX_PACKET_HEADER &h = ptPacket->tHeader;
    Dbg(QStringLiteral("Dest   :  %1     ID   : %2").arg(h.ulDest).arg(h.ulId));
    Dbg(QStringLiteral("Src    :  %1      Sta  : %2").arg(h.ulSrc).arg(Hex(h.ulState)));
    Dbg(QStringLiteral("DestID :  %1      Cmd  : %2").arg(h.ulDestId).arg(Hex(h.ulCmd)));
    Dbg(QStringLiteral("SrcID  :  %1      Ext  : %2").arg(h.ulSrcId).arg(h.ulExt));
    Dbg(QStringLiteral("Len    :  %1     Rout : %2").arg(h.ulLen).arg(h.ulRout));
    Dbg(QStringLiteral("Data:"));
    const uint32_t n = std::min<uint32_t>(h.ulLen, CIFX_MAX_DATA_SIZE);
    QString zeile;
    for (uint32_t i = 0; i < n; ++i) {
        // Prints the line collected so far before every sixteenth byte, the first included: 20
        // bytes give an empty line, one of 16 and, after the loop, one of 4.
        if (i % 16 == 0) {
            Dbg(zeile);
            zeile.clear();
        }
        zeile += Hex(ptPacket->abData[i]) + QLatin1Char(' ');
    }
    Dbg(zeile);
}

void Pkt_KanalZugriffSetzen(PFN_PUT_PACKET put, PFN_GET_PACKET get)
{
    // Each pointer is set on its own, and null brings back the toolkit function.
    putPacket = put ? put : xChannelPutPacket;
    getPacket = get ? get : xChannelGetPacket;
}

uint32_t Pkt_LetzteNummer()
{
    return s_ulNextPacketId;
}
