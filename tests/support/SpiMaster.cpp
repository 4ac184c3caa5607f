/*
 * Builds the host's frames as byte vectors, parses the unit's data block and moves both over a
 * non-blocking serial descriptor. The free functions work on bytes alone and need no line. The
 * line class collects bytes and hands them to the free block parser until that finds a complete
 * frame. Doubled DLEs exist only on the line: checksums and parsed data use the single byte.
 */
#include "support/SpiMaster.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace spi {

uint16_t Crc16Arc(const uint8_t *p, size_t n)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// The sum wraps at 256: 1 gives 0x20, the blank, and 225 gives 0.
uint8_t Adresse(int sioAdresse) { return uint8_t((sioAdresse + 31) & 0xFF); }

// Command 2 comes first in the parameters, but command 1 goes first on the line.
Bytes Anfrage(uint8_t adresse, uint8_t befehl2, uint8_t befehl1)
{
    return {EOT, BLANK, adresse, befehl1, befehl2, BLANK, ENQ};
}

Bytes FloatBytes(float f)
{
    // Copying the bits keeps the order independent of the host: 1.0 is 0x3F800000 and goes out as
    // 3F 80 00 00.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

float AlsFloat(const Bytes &b, size_t ab)
{
    // at() throws when fewer than four bytes follow AB.
    const uint32_t u = uint32_t(b.at(ab)) << 24 | uint32_t(b.at(ab + 1)) << 16 | uint32_t(b.at(ab + 2)) << 8 |
                       b.at(ab + 3);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

Bytes Datenblock(const Bytes &daten, uint8_t ende)
{
    Bytes b{DLE, STX};
    for (uint8_t c : daten) {
        b.push_back(c);
        if (c == DLE)
            b.push_back(DLE);
    }
    b.push_back(DLE);
    b.push_back(ende);
    // The CRC runs over the undoubled data: a data byte 10 is sent as 10 10 but counted once.
    Bytes gedeckt = daten;
    gedeckt.push_back(ende);
    const uint16_t crc = Crc16Arc(gedeckt);
    b.push_back(uint8_t(crc >> 8));
    b.push_back(uint8_t(crc));
    return b;
}

Bytes SchreibQuittung(uint8_t adresse, uint8_t befehl2) { return {BLANK, adresse, BLANK, befehl2, BLANK, DLE, '0'}; }

std::optional<Block> LiesBlock(const Bytes &b)
{
    // DLE SOH, six header bytes, DLE STX.
    if (b.size() < 10 || b[0] != DLE || b[1] != SOH || b[8] != DLE || b[9] != STX)
        return std::nullopt;
    Block blk;
    blk.adresse = b[3];
    blk.befehl1 = b[4];
    blk.befehl2 = b[5];
    blk.fehler = b[7];
    // From the first blank to the error byte; the STX follows without its DLE.
    Bytes gedeckt(b.begin() + 2, b.begin() + 8);
    gedeckt.push_back(STX);
    size_t i = 10;
    for (;;) {
        // A DLE has its meaning only with the byte after it, so two must be there.
        if (i + 1 >= b.size())
            return std::nullopt;
        if (b[i] != DLE) {
            blk.daten.push_back(b[i++]);
            continue;
        }
        if (b[i + 1] == DLE) {
            blk.daten.push_back(DLE);
            i += 2;
            continue;
        }
        if (b[i + 1] != ETX)
            return std::nullopt;
        i += 2;
        break;
    }
    if (i + 2 > b.size())
        return std::nullopt;
    gedeckt.insert(gedeckt.end(), blk.daten.begin(), blk.daten.end());
    gedeckt.push_back(ETX);
    // A wrong CRC still yields the block, with crcOk false, so a caller has to check it.
    blk.crcOk = Crc16Arc(gedeckt) == uint16_t(b[i] << 8 | b[i + 1]);
    blk.laenge = i + 2;
    return blk;
}

Leitung::Leitung(const QString &pfad)
{
    fd_ = ::open(pfad.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        return;
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

Leitung::~Leitung()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void Leitung::Senden(const Bytes &b)
{
    size_t gesendet = 0;
    while (fd_ >= 0 && gesendet < b.size()) {
        const ssize_t n = ::write(fd_, b.data() + gesendet, b.size() - gesendet);
        if (n > 0) {
            gesendet += size_t(n);
        } else {
            // A full buffer makes the write fail at once; after 1 s without room the rest stays
            // unsent.
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return;
        }
    }
}

Bytes Leitung::Lesen(size_t n, int ms)
{
    Bytes b;
    QElapsedTimer t;
    t.start();
    while (fd_ >= 0 && b.size() < n) {
        const qint64 rest = ms - t.elapsed();
        if (rest <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(rest)) <= 0)
            continue;
        uint8_t puffer[256];
        // Takes no byte beyond N, which leaves the following frame for the next read.
        const ssize_t k = ::read(fd_, puffer, std::min(sizeof(puffer), n - b.size()));
        if (k > 0)
            b.insert(b.end(), puffer, puffer + k);
    }
    return b;
}

std::optional<Block> Leitung::LiesBlock(int ms)
{
    Bytes b;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // Byte by byte, so that nothing behind the block is consumed. Parsing restarts at the
        // first byte each time: a stray byte in front keeps any block from matching until the time
        // is up.
        const Bytes neu = Lesen(1, int(ms - t.elapsed()));
        b.insert(b.end(), neu.begin(), neu.end());
        if (auto blk = spi::LiesBlock(b))
            return blk;
    }
    return std::nullopt;
}

void Leitung::Leeren()
{
    uint8_t puffer[256];
    while (fd_ >= 0 && ::read(fd_, puffer, sizeof(puffer)) > 0) {
    }
}

} // namespace spi
