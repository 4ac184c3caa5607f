#pragma once
// The netX51's dual-port memory (DPM) as this unit's toolkit layer and the
// chip's firmware share it: 64 KiB, reached byte-addressed over the serial
// DPM link (every access one SPI transfer). All multi-byte values are
// little-endian. The chip model of the simulator speaks the same layout.
//
// System channel (the chip as a whole):
//
//   | Offset | Size | Field                                               |
//   |--------|------|-----------------------------------------------------|
//   | 0x0000 | 48   | system information block (NETX_DPM_SYSTEM_INFO)     |
//   | 0x0040 | 4    | netX flags of the system channel (chip writes)      |
//   | 0x0044 | 4    | host flags of the system channel (host writes)      |
//   | 0x0048 | 2    | free packets of the system send mailbox             |
//   | 0x004A | 2    | packets waiting in the system receive mailbox       |
//   | 0x0100 | 1596 | system send mailbox (host -> chip), one packet      |
//   | 0x0800 | 1596 | system receive mailbox (chip -> host), one packet   |
//
// Communication channels 0 and 1 at 0x1000 + 0x4000 * n (the firmware uses
// channel 0; channel 1 is left empty by it):
//
//   | Offset | Size | Field                                               |
//   |--------|------|-----------------------------------------------------|
//   | +0x000 | 4    | netX flags (handshake bits, chip writes)            |
//   | +0x004 | 4    | host flags (handshake bits, host writes)            |
//   | +0x008 | 4    | netX COS flags (chip state, below)                  |
//   | +0x00C | 4    | host COS flags (host state and requests, below)     |
//   | +0x010 | 4    | communication state (0 off, 1 stop, 2 idle, 3 op)   |
//   | +0x014 | 4    | communication error (0 none)                        |
//   | +0x018 | 4    | mailbox size (1596)                                 |
//   | +0x01C | 4    | length of input area 0 (chip -> host), bytes        |
//   | +0x020 | 4    | length of output area 0 (host -> chip), bytes       |
//   | +0x024 | 2    | free packets of the send mailbox                    |
//   | +0x026 | 2    | packets waiting in the receive mailbox              |
//   | +0x028 | 76   | firmware identification (NETX_DPM_FIRMWARE_ID)      |
//   | +0x100 | 1596 | send mailbox (host -> chip), one packet             |
//   | +0x800 | 1596 | receive mailbox (chip -> host), one packet          |
//   | +0x1000| 4096 | input area 0 (chip -> host)                         |
//   | +0x2000| 4096 | output area 0 (host -> chip)                        |
//
// Handshake bits: each side only toggles its own bit of a pair; whose turn
// it is follows from whether the two bits are equal.
//
//   | Bit | Pair            | Equal                  | Different             |
//   |-----|-----------------|------------------------|-----------------------|
//   | 0   | COS command     | chip took host COS     | host COS changed      |
//   | 2   | send mailbox    | mailbox free           | packet for the chip   |
//   | 3   | receive mailbox | mailbox empty          | packet for the host   |
//   | 4   | output area 0   | host may write         | chip takes the data   |
//   | 5   | input area 0    | chip fills new data    | host may read         |
//
// The system channel uses bits 2 and 3 only. A packet in a mailbox is a
// 40-byte header (ten 32-bit fields: dest, src, dest id, src id, len, id,
// state, cmd, ext, rout) and len data bytes, at most 1556.
//
// netX COS flags: 0x01 ready, 0x02 running (the protocol stack is
// configured and runs), 0x04 bus on, 0x08 communicating (a controller or
// scanner holds a connection), 0x10 error.
// Host COS flags: 0x01 application ready, 0x02 bus on, 0x04 channel
// initialisation request (the chip restarts the channel; done when the COS
// command is acknowledged with the ready flag set).
//
// Detection: a read of 3 bytes at address 0xFF84 answers the chip code in
// the three bytes clocked while the header goes out (netX51: low five bits
// of the first byte 0x11).

#include <cstdint>

namespace netxdpm {

constexpr uint32_t DPM_SIZE = 0x10000;
constexpr uint32_t MAILBOX_SIZE = 1596;
constexpr uint32_t PACKET_HEADER_SIZE = 40;
constexpr uint32_t PACKET_DATA_MAX = MAILBOX_SIZE - PACKET_HEADER_SIZE; // 1556
constexpr uint32_t IO_AREA_SIZE = 4096;

// System channel.
constexpr uint32_t SYS_INFO = 0x0000;
constexpr uint32_t SYS_INFO_SIZE = 48;
constexpr uint32_t SYS_NETX_FLAGS = 0x0040;
constexpr uint32_t SYS_HOST_FLAGS = 0x0044;
constexpr uint32_t SYS_SEND_FREE = 0x0048;
constexpr uint32_t SYS_RECV_PENDING = 0x004A;
constexpr uint32_t SYS_SEND_MBX = 0x0100;
constexpr uint32_t SYS_RECV_MBX = 0x0800;

// Communication channels.
constexpr uint32_t CHANNEL_COUNT = 2;
constexpr uint32_t channelBase(uint32_t channel) { return 0x1000 + 0x4000 * channel; }
constexpr uint32_t CH_NETX_FLAGS = 0x000;
constexpr uint32_t CH_HOST_FLAGS = 0x004;
constexpr uint32_t CH_NETX_COS = 0x008;
constexpr uint32_t CH_HOST_COS = 0x00C;
constexpr uint32_t CH_COMM_STATE = 0x010;
constexpr uint32_t CH_COMM_ERROR = 0x014;
constexpr uint32_t CH_MAILBOX_SIZE = 0x018;
constexpr uint32_t CH_IN_LEN = 0x01C;
constexpr uint32_t CH_OUT_LEN = 0x020;
constexpr uint32_t CH_SEND_FREE = 0x024;
constexpr uint32_t CH_RECV_PENDING = 0x026;
constexpr uint32_t CH_FIRMWARE = 0x028;
constexpr uint32_t CH_FIRMWARE_SIZE = 76;
constexpr uint32_t CH_SEND_MBX = 0x100;
constexpr uint32_t CH_RECV_MBX = 0x800;
constexpr uint32_t CH_IN_AREA = 0x1000;
constexpr uint32_t CH_OUT_AREA = 0x2000;

// Handshake bits.
constexpr uint32_t HSK_COS_CMD = 0x01;
constexpr uint32_t HSK_SEND_MBX = 0x04;
constexpr uint32_t HSK_RECV_MBX = 0x08;
constexpr uint32_t HSK_PD0_OUT = 0x10;
constexpr uint32_t HSK_PD0_IN = 0x20;

// netX COS flags.
constexpr uint32_t NCOS_READY = 0x01;
constexpr uint32_t NCOS_RUNNING = 0x02;
constexpr uint32_t NCOS_BUS_ON = 0x04;
constexpr uint32_t NCOS_COMMUNICATING = 0x08;
constexpr uint32_t NCOS_ERROR = 0x10;

// Host COS flags.
constexpr uint32_t HCOS_APP_READY = 0x01;
constexpr uint32_t HCOS_BUS_ON = 0x02;
constexpr uint32_t HCOS_INIT = 0x04;

// Detection.
constexpr uint32_t DETECT_ADDRESS = 0xFF84;
constexpr uint8_t DETECT_NETX51 = 0x11;

// System information block (48 bytes at SYS_INFO).
//   | Off | Size | Field                       |
//   | 0   | 4    | cookie "netX"               |
//   | 4   | 4    | DPM size                    |
//   | 8   | 4    | device number               |
//   | 12  | 4    | serial number               |
//   | 16  | 8    | hardware options (4 x 16)   |
//   | 24  | 2    | manufacturer                |
//   | 26  | 2    | production date             |
//   | 28  | 4    | licence flags 1             |
//   | 32  | 4    | licence flags 2             |
//   | 36  | 2    | licence id                  |
//   | 38  | 2    | licence flags               |
//   | 40  | 2    | device class                |
//   | 42  | 1    | hardware revision           |
//   | 43  | 1    | hardware compatibility      |
//   | 44  | 4    | reserved                    |
constexpr uint8_t COOKIE[4] = {'n', 'e', 't', 'X'};

// Firmware identification (76 bytes at CH_FIRMWARE).
//   | Off | Size | Field                                  |
//   | 0   | 8    | major, minor, build, revision (4 x 16) |
//   | 8   | 1    | length of the name                     |
//   | 9   | 63   | name                                   |
//   | 72  | 2    | year                                   |
//   | 74  | 1    | month                                  |
//   | 75  | 1    | day                                    |

// Serial DPM frames: a read is a 4-byte header and N filler bytes, the
// data answered behind the header; a write is a 3-byte header and the data.
//   read  header: 0x80 | addr[19:16], addr[15:8], addr[7:0], N (0 above 255)
//   write header: addr[19:16], addr[15:8], addr[7:0]
constexpr uint8_t READ_BIT = 0x80;

inline uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
inline void put32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

} // namespace netxdpm
