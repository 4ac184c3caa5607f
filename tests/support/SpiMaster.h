#pragma once
// A host of the SPI plastics-industry protocol, written on its own from the
// protocol's frame table (nothing of the unit's code): the host's frames,
// a reader of the unit's data block with its own bit-by-bit CRC-16/ARC,
// and a serial line to the running unit.
//
//   host -> unit: request   EOT ' ' address cmd1 cmd2 ' ' ENQ
//                 block     DLE STX data DLE ETX CRC-hi CRC-lo
//                           (CRC over data and ETX, DLE in data doubled)
//                 ACK1      DLE '1';  refusal: error character, NAK
//   unit -> host: block     DLE SOH ' ' address cmd1 cmd2 ' ' error DLE STX
//                           data DLE ETX CRC-hi CRC-lo (CRC over everything
//                           from the first blank on except the DLEs)
//                 write ack ' ' address cmd1 cmd2 ' ' DLE '0'
//                 ACK1, error byte NAK, ENQ, EOT

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace spi {

using Bytes = std::vector<uint8_t>;

enum : uint8_t {
    SOH = 0x01,
    STX = 0x02,
    ETX = 0x03,
    EOT = 0x04,
    ENQ = 0x05,
    DLE = 0x10,
    NAK = 0x15,
    SYN = 0x16,
    ETB = 0x17,
    BLANK = 0x20,
};

// CRC-16/ARC: reflected polynomial 0xA001, start 0, no final XOR.
uint16_t Crc16Arc(const uint8_t *p, size_t n);
inline uint16_t Crc16Arc(const Bytes &b) { return Crc16Arc(b.data(), b.size()); }

// The address character of SIO_ADRESSE.
uint8_t Adresse(int sioAdresse);
// The request of command 2 (command 1 a blank unless given).
Bytes Anfrage(uint8_t adresse, uint8_t befehl2, uint8_t befehl1 = BLANK);
// IEEE-754 single, most significant byte first, and back.
Bytes FloatBytes(float f);
float AlsFloat(const Bytes &b, size_t ab = 0);
// The host's data block around DATEN, ended by ENDE.
Bytes Datenblock(const Bytes &daten, uint8_t ende = ETX);
// The write acknowledge the unit gives a write request.
Bytes SchreibQuittung(uint8_t adresse, uint8_t befehl2);
inline Bytes Ack1() { return {DLE, '1'}; }

// A data block of the unit, read from the front of a byte stream.
struct Block {
    uint8_t adresse = 0, befehl1 = 0, befehl2 = 0, fehler = 0;
    Bytes daten;          // with the doubled DLEs taken out
    bool crcOk = false;
    size_t laenge = 0;    // bytes the block took on the line
    uint16_t statusWort() const { return daten.size() == 2 ? uint16_t(daten[0] << 8 | daten[1]) : 0xFFFF; }
};
// nullopt when the stream does not begin with a complete data block.
std::optional<Block> LiesBlock(const Bytes &b);

// The host's end of a serial line (a pseudo-terminal), raw. Reads wait
// with a bounded deadline for the bytes they need.
class Leitung {
public:
    explicit Leitung(const QString &pfad);
    ~Leitung();
    Leitung(const Leitung &) = delete;
    Leitung &operator=(const Leitung &) = delete;
    bool offen() const { return fd_ >= 0; }

    void Senden(const Bytes &b);
    // What arrives until N bytes are there or MS passed.
    Bytes Lesen(size_t n, int ms);
    // The unit's data block, waited for up to MS.
    std::optional<Block> LiesBlock(int ms);
    // Drops what is waiting.
    void Leeren();

private:
    int fd_ = -1;
};

} // namespace spi
