#pragma once
// The mailbox packet layer between the EtherNet/IP application and the
// communication chip's channel mailbox: numbers requests, waits for the
// confirmation of a request, hands indications that arrive meanwhile to the
// channel's indication handler (or refuses them) and parks confirmations
// that a nested wait receives for an outer one. Each request of the
// configuration writes its request and confirmation line; the dump of
// every packet sent and received, and the fields of every indication, are
// a trace at the debug level of the logging category "zrp2.netx.packets"
// (off by default, so that a scanner polling explicit requests does not
// grow the log without bound; on with
// QT_LOGGING_RULES="zrp2.netx.packets.debug=true").
//
// Packet (1596 bytes): a 40-byte header of ten 32-bit words, then up to
// 1556 data bytes.
//
//   | Word | Field    | Meaning                                              |
//   |------|----------|------------------------------------------------------|
//   | 0    | ulDest   | 0x20: the communication channel                      |
//   | 1..3 | ulSrc, ulDestId, ulSrcId | 0 in the unit's requests             |
//   | 4    | ulLen    | number of data bytes                                 |
//   | 5    | ulId     | packet number: pairs a confirmation with its request |
//   | 6    | ulState  | 0 or the error of a confirmation or answer           |
//   | 7    | ulCmd    | even: request or indication; odd: its answer (+1)    |
//   | 8    | ulExt    | bits 0xC0: the packet belongs to a sequence          |
//   | 9    | ulRout   | 0                                                    |
//
// Thread: the EtherNet/IP thread alone. The layer is re-entrant within that
// thread: an indication handler may itself send requests.

#include "Application/Regler/EthernetIP/EipAppDaten.h"

#include <QLoggingCategory>

#include <cstdint>

// The packet trace (see above).
Q_DECLARE_LOGGING_CATEGORY(netxPakete)

// Status of an answer to an indication the firmware's receiver does not know.
constexpr uint32_t ERR_HIL_UNKNOWN_COMMAND = 0xC0000004u;

// Handler of a channel's indications: true when it has answered the packet.
typedef bool (*PFN_INDICATION_HANDLER)(CIFX_PACKET *ptPacket, void *pvUserData);

struct SYNC_PACKET_INTERFACE_QUEUED_PACKET_T {
    bool fUsed;
    CIFX_PACKET tPacket;
};
struct SYNC_PACKET_INTERFACE_INDICATON_HANDLER_T {
    PFN_INDICATION_HANDLER fnHandler;
    void *pvUserData;
};

// Sets up the confirmation queue of channel ULCHANNEL (0..2) with DEPTH
// slots; false for another index, a channel that has one, or no memory.
bool Pkt_Init(uint32_t ulChannel, uint32_t ulDepth);
// Releases every queue and handler; the packet number runs on.
void Pkt_Deinit();
// Keeps the channel's indication handler; false when one is registered
// already (the old one stays) or for an index outside 0..2.
bool Pkt_RegisterIndicationHandler(uint32_t ulChannel, PFN_INDICATION_HANDLER fnHandler, void *pvUserData);

// Puts one packet into the channel's mailbox (time-out in ms); the result of
// the put (0 success).
uint32_t Pkt_SendPacket(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket, uint32_t ulTimeout);
// Gets one packet (time-out in ms); the result of the get (0 success,
// CIFX_DEV_GET_NO_PACKET when none came).
uint32_t Pkt_ReceivePacket(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket, uint32_t ulTimeout);
// Sends the request in PTPACKET with the next packet number (the same in a
// sequence) and waits for its confirmation, which is then in PTPACKET; 0
// when it came (its ulState is left to the caller), else the error: of the
// put, CIFX_DEV_GET_NO_PACKET when nothing came within a get's time-out,
// or a receive error that repeats more than ten times in a row.
uint32_t Pkt_SendReceivePacket(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket, uint32_t ulTimeout);
// One mailbox step: a parked confirmation or one packet received within
// 10 ms is handed to the indication handler; an indication it does not
// take is refused, a confirmation dropped. 0, or the receive error
// (CIFX_DEV_GET_NO_PACKET when nothing waits).
uint32_t Pkt_CheckReceiveMailbox(APP_DATA_T *ptAppData, uint32_t ulChannel, CIFX_PACKET *ptPacket);
// The packet's header and data on the debug channel (whatever the trace).
void Pkt_DumpPacket(const CIFX_PACKET *ptPacket);

// ---- For tests ----

// Replaces the toolkit's channel put and get; null restores them.
typedef int32_t (*PFN_PUT_PACKET)(CIFXHANDLE, CIFX_PACKET *, uint32_t);
typedef int32_t (*PFN_GET_PACKET)(CIFXHANDLE, uint32_t, CIFX_PACKET *, uint32_t);
void Pkt_KanalZugriffSetzen(PFN_PUT_PACKET put, PFN_GET_PACKET get);
// The last packet number given out.
uint32_t Pkt_LetzteNummer();
