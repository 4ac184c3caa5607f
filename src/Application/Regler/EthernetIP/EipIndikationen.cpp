/*
 * Answers the packets the firmware sends unasked, building the answer in the same channel buffer
 * that holds the indication. AppEIS_PacketHandler picks the treatment by command code; an explicit
 * parameter request is checked, turned into an eight-byte block for the parameter channel and
 * answered from the globals that channel leaves behind. The configuration requests use this buffer
 * too, so fields must be read, and a reset indication saved, before another exchange or the answer
 * overwrites them. A reset leads back into the configuration sequence.
 */
#include "Application/Regler/EthernetIP/EipIndikationen.h"

#include "Application/Regler/EthernetIP/EipKonfiguration.h"
#include "Application/Regler/EthernetIP/NetxPakete.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/Profibus/Prozessabbild.h"

#include <QDebug>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cstring>

uint16_t laufNr = 0;

namespace {

constexpr uint32_t CIP_KLASSE_PARAMETER = 0x0F;
constexpr uint32_t CIP_ATTRIBUT_WERT = 5;
constexpr uint8_t CIP_GET_ATTRIBUTE = 0x0E;
constexpr uint8_t CIP_SET_ATTRIBUTE = 0x10;
constexpr uint32_t ERR_EIP_REFUSED = 0xC0000001u;
constexpr uint32_t CL3_KOPF = 24;    // request fields before abData
constexpr uint32_t CL3_ANTWORT = 28; // answer fields before abData

// CIP general status codes.
enum : uint8_t {
    GRC_OK = 0x00,
    GRC_WERT_UNGUELTIG = 0x03,
    GRC_ZIEL_UNBEKANNT = 0x05,
    GRC_DIENST = 0x08,
    GRC_ATTRIBUT = 0x09,
    GRC_NICHT_SETZBAR = 0x0E,
    GRC_RECHTE = 0x0F,
    GRC_ZUSTAND = 0x10,
    GRC_ZU_WENIG_DATEN = 0x13,
    GRC_ZU_VIELE_DATEN = 0x15,
    GRC_HERSTELLER = 0x1F,
};

void Schlafen(uint32_t ms) { QThread::msleep(ms); }
// Stays non-null, since AppEIS_PauseSetzen puts Schlafen back when given null; Reset can therefore
// call it unchecked.
void (*pauseNachReset)(uint32_t) = Schlafen;

void Dbg(const QString &text)
{
    qDebug().noquote() << text;
}

// A trace line of the packet layer's category (debug level only).
void Spur(const QString &text)
{
    qCDebug(netxPakete).noquote() << text;
}

QString Hex(uint32_t v)
{
    return QString::number(v, 16);
}

// Turns a refusal by the parameter channel into a CIP general status. Success is judged by the
// caller, because it looks different for reading and writing. A code without its own case, such as
// 7 or 254, becomes GRC_HERSTELLER.
uint8_t Status(T_INTEGER16 kanalCode)
{
    switch (kanalCode) {
    case 3: return GRC_RECHTE;
    case 4: return GRC_WERT_UNGUELTIG;
    case 6: return GRC_NICHT_SETZBAR;
    case 8: return GRC_ZIEL_UNBEKANNT;
    case 9: return GRC_ZUSTAND;
    default: return GRC_HERSTELLER;
    }
}

// Data bytes of a packet, bounded by the buffer whatever ulLen says.
uint32_t Laenge(const CIFX_PACKET &p)
{
    return std::min<uint32_t>(p.tHeader.ulLen, CIFX_MAX_DATA_SIZE);
}

// Answers with the command plus 1, the given status and, with ECHO, the
// length and data as received (bounded), else length 0.
void Antworten(APP_DATA_T *app, CIFX_PACKET *p, uint32_t status, bool echo)
{
    p->tHeader.ulCmd += 1;
    p->tHeader.ulState = status;
    p->tHeader.ulLen = echo ? Laenge(*p) : 0;
    Pkt_SendPacket(app, 0, p, 500);
}

// AppEIS_DeleteConfig builds its request in the buffer P points to, so the type is read and the
// start of the indication copied first. Types other than 1 skip the deletion but get the same
// answer, pause and new configuration.
void Reset(APP_DATA_T *app, CIFX_PACKET *p)
{
    const uint32_t typ = EipLies32(p->abData + 4);
    Dbg(QStringLiteral("Reset Type %i ") + QString::number(typ) + QStringLiteral(" Indication"));
    // 48 bytes cover the packet header and the two 32-bit reset fields.
    uint8_t kopie[48];
    std::memcpy(kopie, p, sizeof kopie);
    if (typ == 1) {
        const uint32_t r = AppEIS_DeleteConfig(app);
        if (r != 0)
            Dbg(QStringLiteral("HIL_DELETE_CONFIG_REQ failed with error code ") + Hex(r));
    }
    // Brings back the indication's header, so that the answer goes out with its fields and not
    // with those left by the delete exchange.
    std::memcpy(p, kopie, sizeof kopie);
    p->tHeader.ulLen = 0;
    p->tHeader.ulCmd = EIP_OBJECT_RESET_IND + 1;
    p->tHeader.ulState = 0;
    const uint32_t r = Pkt_SendPacket(app, 0, p, 500);
    if (r != 0)
        Dbg(QStringLiteral("Sending EIP_OBJECT_RESET_RES failed with error code ") + Hex(r));
    // The answer has to be sent before this point, because the configuration steps reuse the
    // buffer. The thread is blocked during the pause.
    pauseNachReset(1000);
    AppEIS_ConfigureStack(app);
}

void Verbindung(const CIFX_PACKET &p)
{
    const uint8_t *d = p.abData;
    Dbg(QStringLiteral("Connection changed: Type %1, State %2").arg(EipLies32(d + 4)).arg(EipLies32(d)));
    Dbg(QStringLiteral("  Paths: %1 %2 %3").arg(EipLies32(d + 8)).arg(EipLies32(d + 12)).arg(EipLies32(d + 16)));
}

} // namespace

// The checks run in the order class, attribute, service, instance, data length, and the first that
// fails sets the status: class 0x10 with attribute 7 gives 0x05, not 0x09. A request refused by
// these checks does not reach the parameter channel.
void AppEIS_HandleCl3Ind(APP_DATA_T *ptAppData)
{
    CIFX_PACKET &p = ptAppData->aptChannels[0]->tPacket;
    uint8_t *d = p.abData;
    const uint8_t service = d[4];
    const uint32_t klasse = EipLies32(d + 8);
    const uint32_t instanz = EipLies32(d + 12);
    const uint32_t attribut = EipLies32(d + 16);
    const uint32_t member = EipLies32(d + 20);
    const uint32_t n = Laenge(p);
    // A length below the 24 fixed bytes counts as no data instead of wrapping round to a huge
    // unsigned number. A ulLen of 27 gives the 3 bytes a set needs.
    const uint32_t datenLaenge = n > CL3_KOPF ? n - CL3_KOPF : 0;
    Spur(QStringLiteral("Explicit Message Received"));
    Spur(QStringLiteral("Service: %1 Instance: %2 Attribute: %3 Member: %4")
             .arg(service).arg(instanz).arg(attribut).arg(member));

    // Goes from 254 back to 1, so the number fits the block's first byte. It is counted before the
    // checks, so a refused request uses one up too.
    if (++laufNr > 254)
        laufNr = 1;

    uint8_t grc = GRC_OK;
    uint8_t daten[3] = {};
    uint32_t anzahl = 0;
    T_UNSIGNED8 *anfrage = EIP_user_sys.input_data;
    if (klasse != CIP_KLASSE_PARAMETER) {
        grc = GRC_ZIEL_UNBEKANNT;
    } else if (attribut != CIP_ATTRIBUT_WERT) {
        grc = GRC_ATTRIBUT;
    } else if (service != CIP_GET_ATTRIBUTE && service != CIP_SET_ATTRIBUTE) {
        grc = GRC_DIENST;
    } else if (instanz > 0xFF) {
        // Codes are one byte: a higher instance must not reach the code of
        // its low byte.
        grc = GRC_ZIEL_UNBEKANNT;
    } else if (service == CIP_GET_ATTRIBUTE) {
        // Block layout: running number, 1, 0x10 for read or 0x20 for write, 0, parameter code,
        // three value bytes. Reading instance 5 as the first request gives 01 01 10 00 05 00 00
        // 00.
        const T_UNSIGNED8 lesen[8] = {T_UNSIGNED8(laufNr), 1, 0x10, 0, T_UNSIGNED8(instanz), 0, 0, 0};
        std::memcpy(anfrage, lesen, sizeof lesen);
        DpBlockAuswerten(anfrage);
        // For a read, a negative result means success and 0 already counts as a refusal; for a
        // write below, 0 is the success value. The two tests must not be made alike.
        if (iDpKanalErgebnis >= 0) {
            grc = Status(iDpKanalErgebnis);
        } else {
            // The value sits at offset 5 of the channel's answer, the same place it has in the
            // write block.
            std::memcpy(daten, ucDpKonfigKanalAntwort + 5, 3);
            anzahl = 3;
        }
    } else if (datenLaenge < 3) {
        grc = GRC_ZU_WENIG_DATEN;
    } else if (datenLaenge > 3) {
        grc = GRC_ZU_VIELE_DATEN;
    } else {
        // The value lies where ulGRC is written later, so it must be in the block before the
        // answer is built. Bytes 04 D2 01 mean 1234 with one decimal.
        const uint8_t *w = d + CL3_KOPF;
        Spur(QStringLiteral("EIP WRITE DATE: %1 %2 %3").arg(w[0]).arg(w[1]).arg(w[2]));
        const T_UNSIGNED8 schreiben[8] = {T_UNSIGNED8(laufNr), 1, 0x20, 0, T_UNSIGNED8(instanz), w[0], w[1], w[2]};
        std::memcpy(anfrage, schreiben, sizeof schreiben);
        DpBlockAuswerten(anfrage);
        if (iDpKanalErgebnis != 0)
            grc = Status(iDpKanalErgebnis);
    }

    // The first 20 data bytes stay as received; the answer is written over the rest of the
    // request.
    p.tHeader.ulCmd = EIP_OBJECT_CL3_SERVICE_IND + 1;
    EipSetze32(d + 20, 0); // ulMember
    EipSetze32(d + 24, grc);
    // A successful read is 31 bytes long, a successful write 28. A refusal also has 28 and carries
    // its reason in ulGRC, while ulState just marks it as refused.
    if (grc == GRC_OK) {
        std::memcpy(d + CL3_ANTWORT, daten, anzahl);
        p.tHeader.ulLen = CL3_ANTWORT + anzahl;
        p.tHeader.ulState = 0;
    } else {
        p.tHeader.ulLen = CL3_ANTWORT;
        p.tHeader.ulState = ERR_EIP_REFUSED;
    }
    Spur(QStringLiteral("Object: %1").arg(klasse));
    Spur(QStringLiteral("Instance: %1").arg(instanz));
    Spur(QStringLiteral("Attribute: %1").arg(attribut));
    Spur(QStringLiteral("Member: 0"));
    Spur(QStringLiteral("GRC: %1").arg(grc));
    Spur(QStringLiteral("Length: %1").arg(p.tHeader.ulLen));
    // Without the trace, one line per request.
    if (!netxPakete().isDebugEnabled())
        Dbg(QStringLiteral("EIP explicit request: service 0x%1 class 0x%2 instance %3 attribute %4: GRC 0x%5, %6 bytes")
                .arg(service, 2, 16, QLatin1Char('0'))
                .arg(klasse, 2, 16, QLatin1Char('0'))
                .arg(instanz)
                .arg(attribut)
                .arg(grc, 2, 16, QLatin1Char('0'))
                .arg(anzahl));
    Pkt_SendPacket(ptAppData, 0, &p, 500);
}

bool AppEIS_PacketHandler(CIFX_PACKET *ptPacket, void *pvUserData)
{
    auto *app = static_cast<APP_DATA_T *>(pvUserData);
    // AppEIS_HandleCl3Ind fetches channel 0's buffer through the application data itself, so a
    // packet from elsewhere would be answered from the wrong contents.
    if (!app || !app->aptChannels[0] || ptPacket != &app->aptChannels[0]->tPacket) {
        Dbg(QStringLiteral("Unexpected packet resource received!!!"));
        return false;
    }
    CIFX_PACKET *p = ptPacket;
    const uint8_t *d = p->abData;
    switch (p->tHeader.ulCmd) {
    case EIP_OBJECT_RESET_IND:
        Reset(app, p);
        return true;
    case EIP_OBJECT_CONNECTION_IND:
        Verbindung(*p);
        Antworten(app, p, 0, false);
        return true;
    case EIP_OBJECT_CL3_SERVICE_IND:
        AppEIS_HandleCl3Ind(app);
        return true;
    case EIP_OBJECT_FWD_OPEN_COMPLETION_IND:
        Dbg(QStringLiteral("Forward Open Compeltion Indication"));
        // Hands the received status back: it is passed by value before Antworten writes the field.
        Antworten(app, p, p->tHeader.ulState, true);
        return true;
    case EIP_OBJECT_FWD_CLOSE_IND:
        Dbg(QStringLiteral("Forward Close Indication: %1 %2").arg(EipLies32(d)).arg(EipLies32(d + 4)));
        Antworten(app, p, 0, true);
        return true;
    case EIP_OBJECT_LFWD_OPEN_IND:
        Dbg(QStringLiteral("Forward Open Indication: %1 %2 %3")
                .arg(EipLies32(d)).arg(EipLies32(d + 4)).arg(EipLies32(d + 8)));
        Antworten(app, p, 0, true);
        return true;
    case EIP_OBJECT_CIP_OBJECT_CHANGE_IND:
        Dbg(QStringLiteral("Object Changed:\n Class %1 Instance %2 Attribute %3 Member %4")
                .arg(EipLies32(d + 4)).arg(EipLies32(d + 8)).arg(EipLies32(d + 12)).arg(EipLies32(d + 16)));
        Antworten(app, p, 0, true);
        return true;
    case HIL_LINK_STATUS_CHANGE_IND:
        App_SysPkt_HandleLinkStatusChangeInd(app, 0, p);
        return true;
    default:
        break;
    }
    // Answers and confirmations have the odd code after their request, as 0x2F31 after 0x2F30.
    // They must not be answered in turn.
    if (p->tHeader.ulCmd & 1) {
        Dbg(QStringLiteral("Warning: Disregarded confirmation packet received!"));
        return false;
    }
    Dbg(QStringLiteral("Warning: Disregarded indication packet received!"));
    // An unknown indication still gets an answer, with an error status and no data, and so counts
    // as handled.
    Antworten(app, p, ERR_HIL_UNKNOWN_COMMAND, false);
    return true;
}

void AppEIS_PauseSetzen(void (*pause)(uint32_t ms))
{
    pauseNachReset = pause ? pause : Schlafen;
}
