#pragma once
// Making the EtherNet/IP adapter firmware ready: the channel's protocol
// operations, the system and channel requests, and the configuration
// sequence with the unit's identity, assemblies, QoS and encapsulation
// settings and the registration of the CIP Parameter object (class 0x0F).
//
// Configuration sequence, each step one request on channel 0 waited for up
// to 500 ms; the first failing step ends it with its code:
//
//   | Step | Request                                   | Cmd    | Fails on           |
//   |------|-------------------------------------------|--------|--------------------|
//   | 1    | configuration parameter set (282 bytes)   | 0x3612 | exchange or status |
//   | 2    | channel init                              | 0x2F80 | exchange           |
//   | 3    | set object parameter, flags 1             | 0x1AF2 | exchange or status |
//   | 4    | register class 0x0F with the router       | 0x1A02 | exchange or status |
//   | 5    | get attribute 5 of instance 5, class 0x0F | 0x1AF8 | exchange or status |
//   | 6    | configuration done                        | 0x3614 | exchange or status |
//   | 7    | start communication (ulParam 1)           | 0x2F30 | exchange           |
//
// Configuration parameter set (version 3, little-endian, 282 bytes):
//
//   | Offset | Field                          | Value            |
//   |--------|--------------------------------|------------------|
//   | 0      | ulParameterVersion             | 3                |
//   | 4      | ulSystemFlags, ulWdgTime       | 0, 100           |
//   | 12     | ulInputLen, ulOutputLen        | 124, 119         |
//   | 20     | ulTcpFlag                      | 0x410            |
//   | 24     | ulIpAddr, ulNetMask, ulGateway | 0 (no fixed IP)  |
//   | 36     | usVendId, usProductType, usProductCode | 283, 12, 291 |
//   | 42     | ulSerialNumber                 | 0                |
//   | 46     | bMajorRev, bMinorRev           | 1, 1             |
//   | 48     | abDeviceName[32]               | 3, "QVM", 0...   |
//   | 80     | input assembly instance, flags | 100, 1           |
//   | 88     | output assembly instance, flags| 101, 8           |
//   | 96     | ulQoSFlags, bTag802Enable      | 0, 0             |
//   | 101    | DSCP PTP event, PTP general, urgent, scheduled, high, low, explicit | 59, 47, 55, 47, 43, 31, 27 |
//   | 108    | ulNameServer, ulNameServer_2   | 0, 0             |
//   | 116    | abDomainName[50]               | empty            |
//   | 166    | abHostName[66]                 | empty            |
//   | 232    | bSelectAcd                     | 1                |
//   | 233    | tLastConflictDetected[35]      | 0                |
//   | 268    | bQuickConnectFlags             | 0                |
//   | 269    | abAdminState[2]                | 1, 1             |
//   | 271    | bTTLValue                      | 1                |
//   | 272    | bAllocControl, reserved, usNumMCast, ulMcastStartAddr | 0 |
//   | 280    | usEncapInactivityTimer (s)     | 120              |
//
// Thread: the EtherNet/IP thread alone.

#include "Application/Regler/EthernetIP/EipAppDaten.h"

#include <cstdint>

// Commands of the system and adapter interfaces.
enum : uint32_t {
    HIL_REGISTER_APP_REQ = 0x2F10,
    HIL_UNREGISTER_APP_REQ = 0x2F12,
    HIL_DELETE_CONFIG_REQ = 0x2F14,
    HIL_START_STOP_COMM_REQ = 0x2F30,
    HIL_SET_HANDSHAKE_CONFIG_REQ = 0x2F34,
    HIL_CHANNEL_INIT_REQ = 0x2F80,
    HIL_LINK_STATUS_CHANGE_IND = 0x2F8A,
    HIL_SET_REMANENT_DATA_REQ = 0x2F8C,
    EIP_APS_SET_CONFIGURATION_PARAMETERS_REQ = 0x3612,
    EIP_APS_CONFIG_DONE_REQ = 0x3614,
    EIP_OBJECT_MR_REGISTER_REQ = 0x1A02,
    EIP_OBJECT_AS_REGISTER_REQ = 0x1A0C,
    EIP_OBJECT_RESET_IND = 0x1A24,
    EIP_OBJECT_CONNECTION_IND = 0x1A2E,
    EIP_OBJECT_CL3_SERVICE_IND = 0x1A3E,
    EIP_OBJECT_FWD_OPEN_COMPLETION_IND = 0x1A4C,
    EIP_OBJECT_FWD_CLOSE_IND = 0x1A4E,
    EIP_OBJECT_LFWD_OPEN_IND = 0x1A60,
    EIP_OBJECT_SET_PARAMETER_REQ = 0x1AF2,
    EIP_OBJECT_CIP_SERVICE_REQ = 0x1AF8,
    EIP_OBJECT_CIP_OBJECT_CHANGE_IND = 0x1AFA,
};

constexpr uint32_t HIL_PACKET_DEST_COMM_CHANNEL = 0x20;
constexpr uint32_t EIP_PARAMETERSATZ_LAENGE = 282;

struct PROTOCOL_IDENTIFICATION_T {
    const char *szFirmwareName;
    uint16_t usFwMajor, usFwMinor;
};
extern const PROTOCOL_IDENTIFICATION_T g_tProtocolIdentification;

// The protocol operations of the EtherNet/IP channel, in descriptor order.
extern const PROTOCOL_DESCRIPTOR_T g_tRealtimeProtocolHandlers;

struct COMMAND_NAME_T {
    const char *szName;
    uint32_t ulCommand;
};
extern const COMMAND_NAME_T s_atCommandNameLookupTable[35];
// The name of a command for the debug lines; "Unknown command" when none.
const char *LookupCommandCode(uint32_t ulCmd);

// Packet layer for channel 0 (queue depth 1), AppEIS_PacketHandler as its
// indication handler, application registration, then the configuration
// sequence: 0 or the first failing step's code (0x800B0031 when the packet
// layer or the handler registration was refused).
uint32_t Protocol_StartConfiguration(APP_DATA_T *ptAppData);
// One mailbox step of channel 0; "not ready" and "no packet" count as 0.
uint32_t Protocol_PacketHandler(APP_DATA_T *ptAppData);
void Protocol_EventHandler(APP_DATA_T *ptAppData, APP_EVENT_E eEvent, uint32_t ulEventData);
uint32_t Protocol_TerminalHandler(APP_DATA_T *ptAppData, const char *szCommand);

// The configuration sequence (steps 1 to 7): 0 or the failing step's code.
uint32_t AppEIS_ConfigureStack(APP_DATA_T *ptAppData);
// The single steps, each in channel 0's packet buffer.
uint32_t AppEIS_SendSetConfigurationParameters(APP_DATA_T *ptAppData);
uint32_t AppEIS_ChannelInit(APP_DATA_T *ptAppData);
uint32_t EIP_SetObjectParameter(APP_DATA_T *ptAppData);
uint32_t EIP_CreateObjectClass(APP_DATA_T *ptAppData);
uint32_t EIP_ObjectCIPServiceReq(APP_DATA_T *ptAppData);
uint32_t EIP_ConfigDone(APP_DATA_T *ptAppData);
uint32_t AppEIS_StartCommunication(APP_DATA_T *ptAppData);
// Deletion of the stored configuration (reset type 1), judged by the exchange.
uint32_t AppEIS_DeleteConfig(APP_DATA_T *ptAppData);

// Writes the 282-byte configuration parameter set (table above) to ZIEL.
void AppEIS_ParameterSatz(uint8_t *ziel);

// System packets: a cleared request header to the channel and its data.
void App_SysPkt_AssembleRegisterAppReq(CIFX_PACKET *ptPkt);
void App_SysPkt_AssembleChannelInitReq(CIFX_PACKET *ptPkt);
void App_SysPkt_AssembleStartStopCommReq(CIFX_PACKET *ptPkt, bool fStart);
// Logs a link status change (two ports: port, full duplex, link up, speed,
// 32 bits each) and answers it with status 0; the send result.
uint32_t App_SysPkt_HandleLinkStatusChangeInd(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPkt);
