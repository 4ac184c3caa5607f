// CRC-16/MODBUS under its two names and the check field of the record files.
#include "Application/Regler/Crc16.h"

#include <gtest/gtest.h>

namespace {

// Checks the CRC and the four-character field that record lines carry behind their text. The field
// holds only the low byte of the CRC, written as a signed decimal number; the reader compares
// those eight bits again. This helper gives the full CRC, from which the tests derive the field
// they expect.
T_UNSIGNED16 crc(const QByteArray &b)
{
    return u16Fkt_Crc16(reinterpret_cast<const T_UNSIGNED8 *>(b.constData()), T_UNSIGNED16(b.size()));
}

} // namespace

TEST(Crc16, CheckValuesAndTheirFields)
{
    struct Fall {
        QByteArray text;
        T_UNSIGNED16 crc;
        QString feld;
    };
    // 0x4B37 has the low byte 0x37 = 55, hence "0055". Empty text leaves the start value 0xFFFF,
    // whose low byte 0xFF is -1, hence "-001".
    const Fall faelle[] = {
        {"123456789", 0x4B37, "0055"},
        {"abc", 0x5749, "0073"},
        {"", 0xFFFF, "-001"}, // nothing read
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(crc(f.text), f.crc) << f.text.constData();
        EXPECT_EQ(u16Fkt_MB_Crc16(reinterpret_cast<const T_UNSIGNED8 *>(f.text.constData()),
                                  T_UNSIGNED16(f.text.size())),
                  f.crc);
        EXPECT_EQ(sFkt_PruefFeld(f.text), f.feld) << f.text.constData();
        EXPECT_TRUE(bFkt_PruefFeldOk(f.text + f.feld.toLatin1(), f.text.size()));
    }
}

TEST(Crc16, NegativeFieldOfFourCharactersIsWrittenAndAccepted)
{
    // A parameter-set record whose CRC has the low byte 0x99.
    QByteArray satz;
    // Tries values until the low byte is 0x99; as a signed byte that is 153 - 256 = -103, which
    // fills all four characters.
    for (int wert = 0; wert < 100000; ++wert) {
        satz = QString::asprintf("%04d:%04d:%04d:%06d:", 1, 3, 1, wert).toLatin1();
        if ((crc(satz) & 0xFF) == 0x99)
            break;
    }
    ASSERT_EQ(crc(satz) & 0xFF, 0x99);
    ASSERT_EQ(satz.size(), 22);
    EXPECT_EQ(sFkt_PruefFeld(satz), "-103");
    EXPECT_TRUE(bFkt_PruefFeldOk(satz + "-103\r\n", 22));
    EXPECT_TRUE(bFkt_PruefFeldOk(satz + "0153", 22)); // 153 = 0x99 as well
}

TEST(Crc16, ReaderComparesTheLowEightBitsOfAWellFormedField)
{
    const QByteArray satz = "123456789";
    struct Fall {
        QByteArray zeile;
        bool ok;
    };
    // 0x137 and 0x37 agree in the low eight bits, so "0311" passes as well as "0055".
    const Fall faelle[] = {
        {satz + "0055", true},
        {satz + "0311", true},  // 311 = 0x137
        {satz + "0055:", true}, // program files: ":" behind the field
        {satz + "0056", false},
        {satz + "-055", false},
        {satz + "00a5", false},
        {satz + " 055", false},
        {satz + "005", false},  // cut off
        {"12345678X0055", false}, // record text changed
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(bFkt_PruefFeldOk(f.zeile, 9), f.ok) << f.zeile.constData();
    // The length says where the field begins; a negative one or one beyond the line is refused.
    EXPECT_FALSE(bFkt_PruefFeldOk(satz + "0055", -1));
    EXPECT_FALSE(bFkt_PruefFeldOk(satz + "0055", 100));
}
