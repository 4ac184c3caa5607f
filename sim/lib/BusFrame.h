#pragma once
// Frames of the IO-board bus, as the boards see them.
//
// The unit is the bus master: every 10 ms it sends one request and the
// addressed board answers before the next tick. Both frames are guarded by
// CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF, no final XOR),
// low byte first on the wire. 115200 baud, 8N1.
//
// Request, 17 bytes (unit -> boards):
//
//   | Byte  | Content                                                    |
//   |-------|------------------------------------------------------------|
//   | 0     | 0x00                                                       |
//   | 1     | 0x70                                                       |
//   | 2, 3  | base-board output word, low byte, high byte                |
//   | 4     | extension output word (low byte only)                      |
//   | 5     | diagnosis-board output word (low byte only)                |
//   | 6..9  | 0x00                                                       |
//   | 10    | card address (0 base, 1, 4 diagnosis, 5, 8 and 9 distrib.) |
//   | 11    | command (0x00: idle distributor read/write slot)           |
//   | 12,13 | 16-bit value, big-endian (byte 12 high)                    |
//   | 14    | write byte                                                 |
//   | 15,16 | CRC over bytes 0..14, low byte first                       |
//
// Reply, 16 bytes (board -> unit):
//
//   | Byte  | Content                                                    |
//   |-------|------------------------------------------------------------|
//   | 0     | card address                                               |
//   | 1     | 0x70                                                       |
//   | 2     | command echo                                               |
//   | 3..6  | value 1, IEEE 754 float, little-endian                     |
//   | 7..10 | value 2, IEEE 754 float, little-endian                     |
//   | 11    | status byte                                                |
//   | 12,13 | 16-bit word, big-endian (byte 12 high)                     |
//   | 14,15 | CRC over bytes 0..13, low byte first                       |
//
// Thread: plain functions and value types, no shared state.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

constexpr size_t kRequestLength = 17;
constexpr size_t kReplyLength = 16;
constexpr uint8_t kFrameMarker = 0x70;

// CRC-16/MODBUS over N bytes; the low byte of the result goes first.
uint16_t crc16Modbus(const uint8_t *data, size_t n);

struct Request {
    uint16_t outWord = 0;         // base-board outputs
    uint8_t outWordErw = 0;       // extension outputs
    uint8_t outWordDiagnose = 0;  // diagnosis-board outputs
    uint8_t card = 0;
    uint8_t command = 0;
    uint16_t value = 0;
    uint8_t writeByte = 0;
};

// Checks length, marker bytes and CRC and decodes. False (OUT untouched)
// for anything that is not exactly one valid request.
bool decodeRequest(const uint8_t *data, size_t n, Request &out);
// The 17 bytes of R with its CRC (the unit's side; tests and tools use it).
std::vector<uint8_t> encodeRequest(const Request &r);

struct Reply {
    uint8_t card = 0;
    uint8_t command = 0;
    float value1 = 0.0f;
    float value2 = 0.0f;
    uint8_t status = 0;
    uint16_t word = 0;
    // With RAW_VALUES set, bytes 3..10 carry PAYLOAD as it stands instead of
    // the two floats (the distributor boards' EEPROM read).
    bool rawValues = false;
    uint8_t payload[8] = {};
};

std::vector<uint8_t> encodeReply(const Reply &r);
// Checks length, marker and CRC and decodes; false for anything else.
bool decodeReply(const uint8_t *data, size_t n, Reply &out);

// Cuts a byte stream from a serial port into requests. Bytes that do not
// lead to a valid frame are dropped one at a time until the stream is in
// step again; a gap of more than GAP seconds discards a partial frame, the
// way the boards' receivers do. Time is passed in, never read.
class RequestFramer {
public:
    explicit RequestFramer(double gapSeconds = 0.005) : gap_(gapSeconds) {}
    // Appends bytes received at time NOW (seconds, any monotonic origin)
    // and returns the complete valid request frames found (17 bytes each),
    // oldest first.
    std::vector<std::vector<uint8_t>> feed(const uint8_t *data, size_t n, double now);
    size_t pending() const { return buf_.size(); }
    // Bytes skipped while getting back in step (bad CRC, marker or noise).
    uint64_t dropped() const { return dropped_; }

private:
    std::vector<uint8_t> buf_;
    double gap_;
    double last_ = -1.0;
    uint64_t dropped_ = 0;
};

} // namespace sim
