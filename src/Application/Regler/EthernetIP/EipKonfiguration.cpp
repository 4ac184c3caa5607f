/*
 * Builds the requests that bring the adapter firmware into operation and judges their
 * confirmations. Each request is assembled in channel 0's one packet buffer, and Austausch sends
 * it and waits there for the confirmation, so a step cannot rely on what an earlier one left in
 * the buffer. Protocol_StartConfiguration must come first: it sets up the packet layer and the
 * indication handler, registers the application and then runs AppEIS_ConfigureStack. That sequence
 * can also run alone, as it does after a reset indication.
 */
#include "Application/Regler/EthernetIP/EipKonfiguration.h"

#include "Application/Regler/EthernetIP/EipIndikationen.h"
#include "Application/Regler/EthernetIP/NetxPakete.h"

#include <QDebug>
#include <QString>

#include <cstdio>
#include <cstring>

const PROTOCOL_IDENTIFICATION_T g_tProtocolIdentification = {"EtherNet/IP Adapter", 3, 7};

// Filled by position, so the order must follow PROTOCOL_DESCRIPTOR_T. The first two operations
// have the same signature, and the compiler would not notice if they were exchanged.
const PROTOCOL_DESCRIPTOR_T g_tRealtimeProtocolHandlers = {
    Protocol_StartConfiguration,
    Protocol_PacketHandler,
    Protocol_EventHandler,
    Protocol_TerminalHandler,
};

// The size is repeated in the header, and both must change with the number of entries: too small
// does not compile, too large leaves entries with a null name that LookupCommandCode could return
// for command 0.
const COMMAND_NAME_T s_atCommandNameLookupTable[35] = {
    {"HIL_CHANNEL_INIT_REQ", 0x2F80},
    {"HIL_CHANNEL_INIT_CNF", 0x2F81},
    {"HIL_REGISTER_APP_REQ", 0x2F10},
    {"HIL_REGISTER_APP_CNF", 0x2F11},
    {"HIL_UNREGISTER_APP_REQ", 0x2F12},
    {"HIL_UNREGISTER_APP_CNF", 0x2F13},
    {"HIL_START_STOP_COMM_REQ", 0x2F30},
    {"HIL_START_STOP_COMM_CNF", 0x2F31},
    {"HIL_LINK_STATUS_CHANGE_IND", 0x2F8A},
    {"HIL_LINK_STATUS_CHANGE_RES", 0x2F8B},
    {"HIL_SET_REMANENT_DATA_REQ", 0x2F8C},
    {"HIL_SET_REMANENT_DATA_CNF", 0x2F8D},
    {"EIP_APS_SET_CONFIGURATION_PARAMETERS_REQ", 0x3612},
    {"EIP_APS_SET_CONFIGURATION_PARAMETERS_CNF", 0x3613},
    {"EIP_OBJECT_MR_REGISTER_REQ", 0x1A02},
    {"EIP_OBJECT_MR_REGISTER_CNF", 0x1A03},
    {"HIL_SET_HANDSHAKE_CONFIG_REQ", 0x2F34},
    {"HIL_SET_HANDSHAKE_CONFIG_CNF", 0x2F35},
    {"EIP_OBJECT_CIP_SERVICE_REQ", 0x1AF8},
    {"EIP_OBJECT_CIP_SERVICE_CNF", 0x1AF9},
    {"EIP_OBJECT_CONNECTION_IND", 0x1A2E},
    {"EIP_OBJECT_CONNECTION_RES", 0x1A2F},
    {"EIP_OBJECT_RESET_IND", 0x1A24},
    {"EIP_OBJECT_RESET_RES", 0x1A25},
    {"EIP_OBJECT_CL3_SERVICE_IND", 0x1A3E},
    {"EIP_OBJECT_CL3_SERVICE_RES", 0x1A3F},
    {"EIP_OBJECT_CIP_OBJECT_CHANGE_IND", 0x1AFA},
    {"EIP_OBJECT_CIP_OBJECT_CHANGE_RES", 0x1AFB},
    {"HIL_DELETE_CONFIG_REQ", 0x2F14},
    {"HIL_DELETE_CONFIG_CNF", 0x2F15},
    {"EIP_OBJECT_AS_REGISTER_REQ", 0x1A0C},
    {"EIP_OBJECT_AS_REGISTER_CNF", 0x1A0D},
    {"EIP_APS_CONFIG_DONE_REQ", 0x3614},
    {"EIP_APS_CONFIG_DONE_CNF", 0x3615},
    {"Unknown command", 0xFFFFFFFFu},
};

namespace {

// The product name, copied into the device name of the parameter set.
const char s_abProductName[] = "QVM";

void Dbg(const QString &text)
{
    qDebug().noquote() << text;
}

// Channel 0 must be entered in aptChannels before any request is built; there is no null check
// here.
CIFX_PACKET &Paket(APP_DATA_T *app)
{
    return app->aptChannels[0]->tPacket;
}

// A cleared request header to the communication channel.
void Kopf(CIFX_PACKET *p, uint32_t cmd, uint32_t laenge)
{
    std::memset(&p->tHeader, 0, sizeof p->tHeader);
    p->tHeader.ulDest = HIL_PACKET_DEST_COMM_CHANNEL;
    p->tHeader.ulCmd = cmd;
    p->tHeader.ulLen = laenge;
    // Clears just the LAENGE bytes that are sent, so fields a step leaves out are 0. Bytes behind
    // them keep what the previous packet left. LAENGE must fit the data area.
    std::memset(p->abData, 0, laenge);
}

// Sends the request in channel 0's buffer and waits for its confirmation;
// with MITSTATUS a confirmation's error status is the step's result too.
uint32_t Austausch(APP_DATA_T *app, bool mitStatus)
{
    CIFX_PACKET &p = Paket(app);
    // The confirmation arrives in the same buffer, so ulState below is its status and no longer
    // the request's 0.
    const uint32_t r = Pkt_SendReceivePacket(app, 0, &p, 500);
    if (r != 0)
        return r;
    // Without MITSTATUS a confirmation with an error status still gives 0, and the sequence goes
    // on.
    return mitStatus ? p.tHeader.ulState : 0;
}

} // namespace

// Searches the table from the start. The result points to a string constant, which the caller must
// not free.
const char *LookupCommandCode(uint32_t ulCmd)
{
    for (const COMMAND_NAME_T &z : s_atCommandNameLookupTable)
        if (z.ulCommand == ulCmd)
            return z.szName;
    return "Unknown command";
}

// ---- Protocol operations ----

uint32_t Protocol_StartConfiguration(APP_DATA_T *ptAppData)
{
    // The handler is registered before the first exchange, because indications can arrive while a
    // confirmation is awaited. If Pkt_Init fails, the registration is not tried.
    if (!Pkt_Init(0, 1) || !Pkt_RegisterIndicationHandler(0, AppEIS_PacketHandler, ptAppData))
        return uint32_t(CIFX_DRV_INIT_FAILED);
    // Application registration belongs to the start alone: it is not a step of
    // AppEIS_ConfigureStack, so a reset does not repeat it.
    App_SysPkt_AssembleRegisterAppReq(&Paket(ptAppData));
    const uint32_t r = Austausch(ptAppData, false);
    if (r != 0)
        return r;
    return AppEIS_ConfigureStack(ptAppData);
}

uint32_t Protocol_PacketHandler(APP_DATA_T *ptAppData)
{
    const uint32_t r = Pkt_CheckReceiveMailbox(ptAppData, 0, &Paket(ptAppData));
    // An empty mailbox is the usual outcome of polling and must not look like a failure to the
    // caller. Other codes are passed on.
    if (r == uint32_t(CIFX_DEV_NOT_READY) || r == uint32_t(CIFX_DEV_GET_NO_PACKET))
        return 0;
    return r;
}

void Protocol_EventHandler(APP_DATA_T *, APP_EVENT_E, uint32_t) {}

// Accepts a null command. The result is 0 whether or not the command is known.
uint32_t Protocol_TerminalHandler(APP_DATA_T *, const char *szCommand)
{
    if (szCommand && std::strcmp(szCommand, "help") == 0)
        std::printf("Hello from the EIS protocol part: no terminal commands implemented yet\r\n");
    return 0;
}

// ---- Configuration ----

void AppEIS_ParameterSatz(uint8_t *z)
{
    // Z must have room for 282 bytes. Clearing first gives the fields named only in comments below
    // their 0. The rest is written by byte offset, low byte first: vendor 283 is 0x011B and
    // becomes 1B 01 at offsets 36 and 37.
    std::memset(z, 0, EIP_PARAMETERSATZ_LAENGE);
    EipSetze32(z + 0, 3);      // ulParameterVersion
    EipSetze32(z + 4, 0);      // ulSystemFlags
    EipSetze32(z + 8, 100);    // ulWdgTime
    EipSetze32(z + 12, 124);   // ulInputLen: from the scanner
    EipSetze32(z + 16, 119);   // ulOutputLen: to the scanner
    EipSetze32(z + 20, 0x410); // ulTcpFlag
    // 24 ulIpAddr, 28 ulNetMask, 32 ulGateway: 0, no fixed address
    EipSetze16(z + 36, 283);   // usVendId
    EipSetze16(z + 38, 12);    // usProductType: communications adapter
    EipSetze16(z + 40, 291);   // usProductCode
    // 42 ulSerialNumber: 0
    z[46] = 1;                 // bMajorRev
    z[47] = 1;                 // bMinorRev
    // Leaves out the terminating zero, giving 3. The field has 32 bytes including the length byte,
    // so a name over 31 characters would run into ulInputAssInstance at 80.
    const size_t n = sizeof s_abProductName - 1;
    z[48] = uint8_t(n);        // abDeviceName: length, then the text
    std::memcpy(z + 49, s_abProductName, n);
    EipSetze32(z + 80, 100);   // ulInputAssInstance
    EipSetze32(z + 84, 0x1);   // ulInputAssFlags
    EipSetze32(z + 88, 101);   // ulOutputAssInstance
    EipSetze32(z + 92, 0x8);   // ulOutputAssFlags
    // 96 ulQoSFlags, 100 bTag802Enable: 0
    static const uint8_t dscp[7] = {59, 47, 55, 47, 43, 31, 27};
    // Fills offsets 101 to 107, right up to ulNameServer at 108. The order of the seven values is
    // the order of the fields.
    std::memcpy(z + 101, dscp, sizeof dscp);
    // 108 ulNameServer, 112 ulNameServer_2, 116 abDomainName[50],
    // 166 abHostName[66]: 0, empty
    z[232] = 1;                // bSelectAcd
    // 233 tLastConflictDetected[35], 268 bQuickConnectFlags: 0
    z[269] = 1;                // abAdminState
    z[270] = 1;
    z[271] = 1;                // bTTLValue
    // 272 bAllocControl, 273 reserved, 274 usNumMCast, 276 ulMcastStartAddr: 0
    EipSetze16(z + 280, 120);  // usEncapInactivityTimer, seconds
}

// The confirmation's status counts here, so a parameter set the firmware refuses ends the sequence
// before the channel init.
uint32_t AppEIS_SendSetConfigurationParameters(APP_DATA_T *ptAppData)
{
    CIFX_PACKET &p = Paket(ptAppData);
    Kopf(&p, EIP_APS_SET_CONFIGURATION_PARAMETERS_REQ, EIP_PARAMETERSATZ_LAENGE);
    AppEIS_ParameterSatz(p.abData);
    return Austausch(ptAppData, true);
}

uint32_t AppEIS_ChannelInit(APP_DATA_T *ptAppData)
{
    App_SysPkt_AssembleChannelInitReq(&Paket(ptAppData));
    return Austausch(ptAppData, false);
}

uint32_t EIP_SetObjectParameter(APP_DATA_T *ptAppData)
{
    CIFX_PACKET &p = Paket(ptAppData);
    Kopf(&p, EIP_OBJECT_SET_PARAMETER_REQ, 4);
    EipSetze32(p.abData, 0x1); // ulParameterFlags
    return Austausch(ptAppData, true);
}

// Registers the class with the firmware's message router so that explicit requests to it arrive as
// indications for AppEIS_HandleCl3Ind. The number must agree with CIP_KLASSE_PARAMETER there.
uint32_t EIP_CreateObjectClass(APP_DATA_T *ptAppData)
{
    CIFX_PACKET &p = Paket(ptAppData);
    Kopf(&p, EIP_OBJECT_MR_REGISTER_REQ, 12);
    EipSetze32(p.abData + 0, 0);    // ulReserved1
    EipSetze32(p.abData + 4, 0x0F); // ulClass: CIP Parameter object
    EipSetze32(p.abData + 8, 0);    // ulOptionFlags
    return Austausch(ptAppData, true);
}

// Success of the exchange and the status decide the step; the attribute value in the confirmation
// is not read.
uint32_t EIP_ObjectCIPServiceReq(APP_DATA_T *ptAppData)
{
    CIFX_PACKET &p = Paket(ptAppData);
    Kopf(&p, EIP_OBJECT_CIP_SERVICE_REQ, 20);
    // The service takes one byte, and the three pad bytes are already 0 from Kopf, which puts
    // ulClass at offset 4.
    p.abData[0] = 0x0E;             // bService: get attribute, then 3 pad bytes
    EipSetze32(p.abData + 4, 0x0F); // ulClass
    EipSetze32(p.abData + 8, 5);    // ulInstance
    EipSetze32(p.abData + 12, 5);   // ulAttribute
    EipSetze32(p.abData + 16, 0);   // ulMember
    return Austausch(ptAppData, true);
}

uint32_t EIP_ConfigDone(APP_DATA_T *ptAppData)
{
    Kopf(&Paket(ptAppData), EIP_APS_CONFIG_DONE_REQ, 0);
    return Austausch(ptAppData, true);
}

uint32_t AppEIS_StartCommunication(APP_DATA_T *ptAppData)
{
    App_SysPkt_AssembleStartStopCommReq(&Paket(ptAppData), true);
    return Austausch(ptAppData, false);
}

// Overwrites channel 0's buffer, so a caller that still has to answer an indication held there
// must save it first, as Reset does.
uint32_t AppEIS_DeleteConfig(APP_DATA_T *ptAppData)
{
    Kopf(&Paket(ptAppData), HIL_DELETE_CONFIG_REQ, 0);
    return Austausch(ptAppData, false);
}

uint32_t AppEIS_ConfigureStack(APP_DATA_T *ptAppData)
{
    // The array order is the order of sending. If registering the class fails, for instance,
    // neither configuration done nor start communication is sent.
    static uint32_t (*const schritte[])(APP_DATA_T *) = {
        AppEIS_SendSetConfigurationParameters, AppEIS_ChannelInit, EIP_SetObjectParameter,
        EIP_CreateObjectClass, EIP_ObjectCIPServiceReq, EIP_ConfigDone, AppEIS_StartCommunication,
    };
    for (auto schritt : schritte) {
        const uint32_t r = schritt(ptAppData);
        if (r != 0)
            return r;
    }
    return 0;
}

// ---- System packets ----

void App_SysPkt_AssembleRegisterAppReq(CIFX_PACKET *ptPkt)
{
    Kopf(ptPkt, HIL_REGISTER_APP_REQ, 0);
}

void App_SysPkt_AssembleChannelInitReq(CIFX_PACKET *ptPkt)
{
    Kopf(ptPkt, HIL_CHANNEL_INIT_REQ, 0);
}

void App_SysPkt_AssembleStartStopCommReq(CIFX_PACKET *ptPkt, bool fStart)
{
    Kopf(ptPkt, HIL_START_STOP_COMM_REQ, 4);
    // Stopping is 2, not 0.
    EipSetze32(ptPkt->abData, fStart ? 1 : 2); // ulParam
}

uint32_t App_SysPkt_HandleLinkStatusChangeInd(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPkt)
{
    // Per port, 16 bytes: ulPort, fIsFullDuplex, fIsLinkUp, ulSpeed.
    const uint8_t *d = ptPkt->abData;
    // Speed comes last in the entry but second in the text: for the second port the values are
    // read from offsets 16, 28, 20 and 24.
    auto port = [d](int i) {
        const uint8_t *q = d + 16 * i;
        return QStringLiteral("Port:%d%1, Speed:%d%2, Duplex:%d%3, LinkUp:%d%4")
            .arg(EipLies32(q))
            .arg(EipLies32(q + 12))
            .arg(EipLies32(q + 4))
            .arg(EipLies32(q + 8));
    };
    Dbg(QStringLiteral("Link Changed:\n") + port(0));
    Dbg(port(1));
    // Turns the indication into its answer in place, 0x2F8A becoming 0x2F8B; with length 0 the
    // port data are not sent back.
    ptPkt->tHeader.ulCmd += 1;
    ptPkt->tHeader.ulLen = 0;
    ptPkt->tHeader.ulState = 0;
    return Pkt_SendPacket(ptAppData, ulChannel, ptPkt, 500);
}
