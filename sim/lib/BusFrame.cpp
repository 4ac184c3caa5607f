/*
 * Converts requests and replies to and from their wire bytes and cuts an incoming byte stream into
 * requests. Encoders fill a zeroed buffer by index and append the CRC last; decoders check length,
 * marker and CRC before writing any output field. The framer runs the request decoder at
 * successive buffer offsets, so its idea of a valid frame is the decoder's own. It keeps
 * unfinished bytes between calls.
 */
#include "BusFrame.h"

#include <cstring>

namespace sim {

uint16_t crc16Modbus(const uint8_t *data, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

namespace {

// Needs n >= 2, or n - 2 wraps around; both decoders test the exact length first.
bool crcMatches(const uint8_t *data, size_t n)
{
    const uint16_t crc = crc16Modbus(data, n - 2);
    return data[n - 2] == (crc & 0xFF) && data[n - 1] == (crc >> 8);
}

void appendCrc(std::vector<uint8_t> &frame)
{
    const uint16_t crc = crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

// Shifting the bit pattern makes the byte order independent of the host: 1.0f is 0x3F800000 and
// goes out as 00 00 80 3F. The frame must already hold at + 4 bytes.
void putFloat(std::vector<uint8_t> &frame, size_t at, float v)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof v, "IEEE 754 single expected");
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i)
        frame[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

float getFloat(const uint8_t *p)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(p[i]) << (8 * i);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

bool decodeRequest(const uint8_t *data, size_t n, Request &out)
{
    if (data == nullptr || n != kRequestLength || data[0] != 0x00 || data[1] != kFrameMarker
        || !crcMatches(data, n))
        return false;
    // The two 16-bit fields differ in byte order: bytes 34 12 here give 0x1234, while value below
    // needs 12 34.
    out.outWord = static_cast<uint16_t>(data[2] | (data[3] << 8));
    out.outWordErw = data[4];
    out.outWordDiagnose = data[5];
    out.card = data[10];
    out.command = data[11];
    out.value = static_cast<uint16_t>((data[12] << 8) | data[13]);
    out.writeByte = data[14];
    return true;
}

std::vector<uint8_t> encodeRequest(const Request &r)
{
    // Bytes 0 and 6..9 stay zero from this fill; the CRC brings the length to 17.
    std::vector<uint8_t> f(15, 0);
    f[1] = kFrameMarker;
    f[2] = static_cast<uint8_t>(r.outWord & 0xFF);
    f[3] = static_cast<uint8_t>(r.outWord >> 8);
    f[4] = r.outWordErw;
    f[5] = r.outWordDiagnose;
    f[10] = r.card;
    f[11] = r.command;
    f[12] = static_cast<uint8_t>(r.value >> 8);
    f[13] = static_cast<uint8_t>(r.value & 0xFF);
    f[14] = r.writeByte;
    appendCrc(f);
    return f;
}

std::vector<uint8_t> encodeReply(const Reply &r)
{
    std::vector<uint8_t> f(14, 0);
    f[0] = r.card;
    f[1] = kFrameMarker;
    f[2] = r.command;
    if (r.rawValues) {
        std::memcpy(f.data() + 3, r.payload, sizeof r.payload);
    } else {
        putFloat(f, 3, r.value1);
        putFloat(f, 7, r.value2);
    }
    f[11] = r.status;
    f[12] = static_cast<uint8_t>(r.word >> 8);
    f[13] = static_cast<uint8_t>(r.word & 0xFF);
    appendCrc(f);
    return f;
}

bool decodeReply(const uint8_t *data, size_t n, Reply &out)
{
    if (data == nullptr || n != kReplyLength || data[1] != kFrameMarker || !crcMatches(data, n))
        return false;
    out.card = data[0];
    out.command = data[2];
    // Always read as floats; rawValues and payload in OUT keep their earlier contents.
    out.value1 = getFloat(data + 3);
    out.value2 = getFloat(data + 7);
    out.status = data[11];
    out.word = static_cast<uint16_t>((data[12] << 8) | data[13]);
    return true;
}

std::vector<std::vector<uint8_t>> RequestFramer::feed(const uint8_t *data, size_t n, double now)
{
    std::vector<std::vector<uint8_t>> frames;
    // A negative last_ means nothing has been fed yet. Bytes discarded here are not added to
    // dropped_.
    if (last_ >= 0.0 && now - last_ > gap_ && !buf_.empty())
        buf_.clear();
    last_ = now;
    buf_.insert(buf_.end(), data, data + n);
    size_t start = 0;
    while (buf_.size() - start >= kRequestLength) {
        Request r;
        if (decodeRequest(buf_.data() + start, kRequestLength, r)) {
            frames.emplace_back(buf_.begin() + static_cast<std::ptrdiff_t>(start),
                buf_.begin() + static_cast<std::ptrdiff_t>(start + kRequestLength));
            start += kRequestLength;
        } else {
            // Moves one byte only, since a real frame may start inside the rejected window: 3
            // noise bytes before a frame cost three steps.
            ++dropped_;
            ++start;
        }
    }
    // At most 16 bytes remain, waiting for the next call.
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start));
    return frames;
}

} // namespace sim
