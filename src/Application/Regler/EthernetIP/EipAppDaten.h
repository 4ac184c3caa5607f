#pragma once
// The EtherNet/IP application's data: the communication channels with their
// one packet buffer and protocol operations. Everything here is used by the
// EtherNet/IP thread alone.

#include "Application/Regler/netX51/NetxToolkit.h"

#include <cstdint>

struct APP_DATA_T;

// Events the protocol's event operation is declared for; none is raised.
enum APP_EVENT_E {
    APP_EVENT_NONE = 0,
    APP_EVENT_SET_ALARM1, APP_EVENT_CLEAR_ALARM1,
    APP_EVENT_SET_ALARM2, APP_EVENT_CLEAR_ALARM2,
    APP_EVENT_SET_ALARM3, APP_EVENT_CLEAR_ALARM3,
    APP_EVENT_SET_ALARM4, APP_EVENT_CLEAR_ALARM4,
    APP_EVENT_SET_ERROR1, APP_EVENT_CLEAR_ERROR1,
    APP_EVENT_SET_ERROR2, APP_EVENT_CLEAR_ERROR2,
    APP_EVENT_SET_ERROR3, APP_EVENT_CLEAR_ERROR3,
    APP_EVENT_SET_ERROR4, APP_EVENT_CLEAR_ERROR4,
};

// The protocol operations of one channel, in this order.
struct PROTOCOL_DESCRIPTOR_T {
    uint32_t (*pfStartChannelConfiguration)(APP_DATA_T *ptAppData);
    uint32_t (*pfPacketHandler)(APP_DATA_T *ptAppData);
    void (*pfEventHandler)(APP_DATA_T *ptAppData, APP_EVENT_E eEvent, uint32_t ulEventData);
    uint32_t (*pfTerminalHandler)(APP_DATA_T *ptAppData, const char *szCommand);
};

struct APP_COMM_CHANNEL_T {
    CIFX_PACKET tPacket;             // every request, confirmation, indication and answer
    CIFXHANDLE hChannel = nullptr;   // null while the channel is not open
    CHANNEL_INFORMATION tChannelInfo{};  // refreshed by the ready wait
    PROTOCOL_DESCRIPTOR_T tProtocol;
};

constexpr int APP_KANAELE = 3;

struct APP_DATA_T {
    APP_COMM_CHANNEL_T *aptChannels[APP_KANAELE] = {};
    BOARD_INFORMATION tBoardInfo{}; // filled by the board search of the start-up dump
    // Declared but not read: the run flag is the global fRunning.
    bool fRunning = false;
    bool fInputDataValid = false;
    uint16_t usSollwert = 0, usSteuerwort = 0;
    uint32_t aulVentilZeiten[2] = {};
    uint32_t ulGrafikAnfrage = 0;
};

// The one application data of the EtherNet/IP thread.
extern APP_DATA_T g_tAppData;

// Packet data fields are little-endian, at any byte offset.
inline void EipSetze16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void EipSetze32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint32_t EipLies32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
