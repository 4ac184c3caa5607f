/*
 * Replaces the packet layer's put and get with functions that work on queues in memory. The
 * object's address serves as the channel handle, through which these static functions find their
 * instance; the debug handler gets no handle and uses a file-wide pointer, so one object at a time
 * can capture. A packet put is recorded, may queue its own confirmation and is then shown to the
 * test's callback; a later get takes from that same queue.
 */
#include "support/NetxKanalAttrappe.h"

#include "Application/Regler/EthernetIP/NetxPakete.h"

#include <QtGlobal>

#include <cstring>

namespace {
NetxKanalAttrappe *aktiv = nullptr;
QtMessageHandler vorher = nullptr;

void Mitschnitt(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (aktiv)
        aktiv->debug << text;
}
} // namespace

NetxKanalAttrappe::NetxKanalAttrappe()
{
    std::memset(&kanal.tPacket, 0, sizeof kanal.tPacket);
    kanal.hChannel = this;
    app.aptChannels[0] = &kanal;
    aktiv = this;
    Pkt_KanalZugriffSetzen(put, get);
    vorher = qInstallMessageHandler(Mitschnitt);
}

NetxKanalAttrappe::~NetxKanalAttrappe()
{
    // The earlier handler comes back first, so lines written during the clean-up below go there
    // and not into this object's list.
    qInstallMessageHandler(vorher);
    Pkt_KanalZugriffSetzen(nullptr, nullptr);
    Pkt_Deinit();
    aktiv = nullptr;
}

std::vector<uint32_t> NetxKanalAttrappe::befehle() const
{
    std::vector<uint32_t> r;
    for (const CIFX_PACKET &p : gesendet)
        r.push_back(p.tHeader.ulCmd);
    return r;
}

CIFX_PACKET NetxKanalAttrappe::paket(uint32_t cmd, uint32_t id, std::vector<uint8_t> daten, uint32_t status)
{
    CIFX_PACKET p;
    std::memset(&p, 0, sizeof p);
    p.tHeader.ulDest = 0x20;
    p.tHeader.ulCmd = cmd;
    p.tHeader.ulId = id;
    p.tHeader.ulState = status;
    p.tHeader.ulLen = uint32_t(daten.size());
    if (!daten.empty())
        std::memcpy(p.abData, daten.data(), daten.size());
    return p;
}

int32_t NetxKanalAttrappe::put(CIFXHANDLE h, CIFX_PACKET *p, uint32_t)
{
    NetxKanalAttrappe *a = static_cast<NetxKanalAttrappe *>(h);
    if (!a || a->putFehler)
        return a ? int32_t(a->putFehler) : int32_t(0x800A0001u);
    a->gesendet.push_back(*p);
    const uint32_t cmd = p->tHeader.ulCmd;
    // An even command is a request and its confirmation is the next odd number: 0x10 is answered
    // by 0x11 with the same ulId. Odd commands are recorded only.
    if (a->bestaetigen && (cmd & 1) == 0) {
        const auto s = a->status.find(cmd);
        a->eingang.push_back(paket(cmd + 1, p->tHeader.ulId, {}, s == a->status.end() ? 0 : s->second));
    }
    // Runs after the confirmation is queued, so packets the callback appends to the queue are
    // received behind it.
    if (a->beimSenden)
        a->beimSenden(*p);
    return 0;
}

int32_t NetxKanalAttrappe::get(CIFXHANDLE h, uint32_t groesse, CIFX_PACKET *p, uint32_t timeout)
{
    NetxKanalAttrappe *a = static_cast<NetxKanalAttrappe *>(h);
    if (!a || groesse < sizeof(CIFX_PACKET))
        return int32_t(0x800A0001u);
    a->getZeitlimits.push_back(timeout);
    // A preset result uses up this get without touching the queue; the waiting packet is delivered
    // by a later one.
    if (!a->getFehler.empty()) {
        const uint32_t r = a->getFehler.front();
        a->getFehler.pop_front();
        return int32_t(r);
    }
    if (a->eingang.empty())
        return int32_t(CIFX_DEV_GET_NO_PACKET);
    *p = a->eingang.front();
    a->eingang.pop_front();
    return 0;
}
