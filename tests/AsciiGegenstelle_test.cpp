// The machine port's two ASCII protocols of the running unit against a
// master of our own written from their frame tables
// (tests/support/ascii_master.py, pyserial) on the other end of the
// machine port's pseudo-terminal pair, the unit polling unit-sim.
#include "Application/Regler/Drpara.h"
#include "support/LaufendeEinheit.h"

#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

// Checks what the running unit answers on its machine port in the protocols that SIO_PROTOKOLL 1
// and 6 select, and what it stores. Each test sets the baud rate, saves its parameters and starts
// the unit with Start, polls with WarteAuf until replies come, and then sends a list of steps
// through Master, which gives one line per step, "none" for silence. Stored values are compared as
// Tripel: the value twice and its complement, so 50 is {50, 50, 65485} and -5 is {65531, 65531,
// 4}.
std::array<T_UNSIGNED16, 3> Tripel(T_INTEGER16 wert)
{
    const auto w = static_cast<T_UNSIGNED16>(wert);
    return {w, w, T_UNSIGNED16(~w)};
}

// One reply block of the machine-maker protocol, from the master's
// "HEX:ok" token; empty when the token is not one well-framed block.
QByteArray Block(const QString &zeile)
{
    const QStringList t = zeile.split(' ', Qt::SkipEmptyParts);
    // A line with several tokens means several blocks or none that counts, and gives an empty
    // result just like a bad frame.
    if (t.size() != 1 || !t[0].endsWith(QLatin1String(":ok")))
        return {};
    // Cuts off ":ok" and decodes the rest, so "313031:ok" becomes the three characters "101".
    return QByteArray::fromHex(t[0].chopped(3).toLatin1());
}

// Written as two literals because a hex escape takes in all hex digits that follow; "\x7F47" would
// be read as one character.
const QByteArray NAK = QByteArray("1007\x7F") + "47";

class AsciiGegenstelle : public ::testing::Test {
protected:
    AsciiGegenstelle() : unit(qEnvironmentVariable("ZRP2_BUILD_DIR")) {}

    void Start(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte)
    {
        // Saved before the start, so that the unit comes up with these values.
        unit.Speichern(werte);
        QString fehler;
        // A failed ASSERT leaves only this method, which is why the tests wrap Start in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
    }
    // The master's lines, one per step.
    QStringList Master(const QStringList &schritte) { return unit.AsciiMaster(baud, schritte); }
    QString Einmal(const QStringList &schritt)
    {
        const QStringList r = Master(schritt);
        // The substitute text has two words, so Block turns it into an empty array and a waiting
        // check simply tries again.
        return r.size() == 1 ? r[0] : QStringLiteral("<no line>");
    }
    // Waits until the unit answers STEP with a reply that satisfies OK.
    template <typename Pruefung>
    bool WarteAuf(const QStringList &schritt, Pruefung ok)
    {
        // Each try sends the step again, for up to 60 s, so the step must be one that may be
        // repeated.
        return QTest::qWaitFor([&] { return ok(Einmal(schritt)); }, 60000);
    }

    LaufendeEinheit unit;
    QString baud;
};

TEST_F(AsciiGegenstelle, MachineMakerProtocolWithRemoteRelease)
{
    // Must match SIO_BAUDRATE in the parameters below: 2 goes with 4800 here, 3 with 9600 in the
    // ASCII-hex test.
    baud = "4800";
    ASSERT_NO_FATAL_FAILURE(Start({{SIO_PROTOKOLL, 1}, {SIO_ADRESSE, 1}, {SIO_BAUDRATE, 2}, {SIO_FORMAT, 5},
                                   {SIO_REMOTE_STATUS, 1}, {INTERFACE_WV_ON, 0}, {GER_KONF_QVM_WQX, 0},
                                   {SP_MIN, -30}, {SP_MAX, 95}, {SOLLWERT1, 40}, {CONTROL_ON, 0}}));
    // The release takes effect with the status update after the start: the
    // general status byte loses bit 0x01.
    ASSERT_TRUE(WarteAuf({"block", "1", "A0400`s "}, [](const QString &z) {
        const QByteArray b = Block(z);
        // The size is checked first, since a missing reply gives an empty array in which index 13
        // does not exist.
        return b.size() == 19 && (b[13] & 0x01) == 0;
    })) << unit.Log().toStdString();

    // Three strings make one step: kind, address and content. The set point is sent in tenths, so
    // "0500" means 50.0.
    const QStringList r = Master({
        "block", "1", "A0500`r ",
        "block", "1", "A0500`r ",
        "block", "1", "q0500`r ",
        "block", "1", "A0500`r!",
        "block", "1", "q0500`r!",
        "badsum", "1", "A0600`r ",
        "block", "2", "A0600`r ",
        "block", "1", "A0600`",                // L = 12: refused before it acts
    });
    ASSERT_EQ(r.size(), 8) << r.join('\n').toStdString();
    const QByteArray erste = Block(r[0]);
    ASSERT_EQ(erste.size(), 19) << r[0].toStdString();
    EXPECT_TRUE(erste.startsWith("1013A"));
    // Taken from the second reply, when the first request has already asked for r.
    EXPECT_EQ(Block(r[1])[16], 'r') << "the unit runs";
    EXPECT_TRUE(Block(r[2]).startsWith("1017q")) << r[2].toStdString();
    EXPECT_TRUE(Block(r[3]).startsWith("1017A")) << r[3].toStdString();
    // Characters 3 and 4 give the block length in hex digits counted on from "0": "13" is 0x13 =
    // 19, "17" is 0x17 = 23, and "1;" is 0x1B = 27 because ";" follows ten places after "1".
    EXPECT_EQ(Block(r[3]).size(), 23);
    EXPECT_TRUE(Block(r[4]).startsWith("101;q")) << r[4].toStdString();
    EXPECT_EQ(Block(r[4]).size(), 27);
    EXPECT_EQ(Block(r[5]), NAK) << "exactly one NAK: " << r[5].toStdString();
    EXPECT_EQ(r[6], "none") << "another address";
    EXPECT_EQ(Block(r[7]), NAK) << r[7].toStdString();
    // The value is stored some time after the reply, so the check waits. It must be 50, not the 60
    // of the refused blocks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(50); }, 5000)) << "stored";
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(CONTROL_ON) == Tripel(1); }, 5000)) << "switched on";

    EXPECT_EQ(Block(Einmal({"block", "1", "A-050`r "})).size(), 19);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(-5); }, 5000)) << "-5.0 degC";
    EXPECT_TRUE(unit.EinheitLaeuft()) << unit.Log().toStdString();
}

TEST_F(AsciiGegenstelle, MachineMakerWindowOfTheDistributorWithoutRelease)
{
    baud = "4800";
    ASSERT_NO_FATAL_FAILURE(Start({{SIO_PROTOKOLL, 1}, {SIO_ADRESSE, 1}, {SIO_BAUDRATE, 2}, {SIO_FORMAT, 5},
                                   {SIO_REMOTE_STATUS, 0}, {INTERFACE_WV_ON, 1}, {GER_KONF_QVM_WQX, 1},
                                   {SOLLWERT1, 40}, {CONTROL_ON, 0}}));
    ASSERT_TRUE(WarteAuf({"block", "1", "A0550`r "}, [](const QString &z) { return Block(z).size() == 19; }))
        << unit.Log().toStdString();

    // With the distributor, the unit also answers for circuits at addresses above its own; 9 is
    // still answered and 10 is not.
    const QStringList r = Master({
        "block", "1", "A0550`r ",
        "block", "3", "A0550`r!",
        "block", "3", "A0550`a ",
        "block", "9", "A0550`p ",
        "block", "10", "A0550`p ",
    });
    ASSERT_EQ(r.size(), 5) << r.join('\n').toStdString();
    const QByteArray einheit = Block(r[0]);
    ASSERT_EQ(einheit.size(), 19);
    EXPECT_EQ(einheit[13] & 0x01, 0x01) << "remote control not released";
    // The request asked for r, but without the release the unit stays at p.
    EXPECT_EQ(einheit[16], 'p') << "not switched on";
    const QByteArray kreis = Block(r[1]);
    EXPECT_TRUE(kreis.startsWith("3017A")) << r[1].toStdString();
    EXPECT_EQ(Block(r[2]), NAK) << "a circuit takes only p and r: " << r[2].toStdString();
    EXPECT_TRUE(Block(r[3]).startsWith("9013A")) << r[3].toStdString();
    EXPECT_EQ(r[4], "none") << "beyond the window";
    // That something does not happen cannot be waited for, so a late store gets 300 ms to show
    // itself. The 55.0 from the requests must not replace the 40.
    QTest::qWait(300);
    EXPECT_EQ(unit.Tripel(SOLLWERT1), Tripel(40)) << "nothing taken";
    EXPECT_EQ(unit.Tripel(CONTROL_ON), Tripel(0));
}

TEST_F(AsciiGegenstelle, AsciiHexProtocolWritesWithoutRelease)
{
    baud = "9600";
    ASSERT_NO_FATAL_FAILURE(Start({{SIO_PROTOKOLL, 6}, {SIO_ADRESSE, 1}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 0},
                                   {SIO_REMOTE_STATUS, 0}, {INTERFACE_WV_ON, 0}, {GER_KONF_QVM_WQX, 0},
                                   {SP_MAX, 95}, {SOLLWERT1, 40}}));
    ASSERT_TRUE(WarteAuf({"line", "01011021"}, [](const QString &z) { return !AsciiHexLinie(z).isEmpty(); }))
        << unit.Log().toStdString();

    // A "line" step gives just the pairs, while "lineraw" gives every byte in hex, for lines that
    // are malformed on purpose.
    const QStringList r = Master({
        "line", "01011021",
        "line", "01011507",
        "line", "0101150B",
        "line", "01111021",
        "line", "01012010006400",
        "line", "01012021000106",
        "lineraw", QByteArray("\n01010a21DF\r").toHex(),
        "line", "01012121003700",
        "line", "02011021",
        "lineraw", (QByteArray("\n01") + QByteArray(258, '0')).toHex(),
        "line", "01011021",
    });
    ASSERT_EQ(r.size(), 11) << r.join('\n').toStdString();
    // Value 0028 is 40 with exponent 00. The last two digits are taken from the reply itself, so
    // this compares everything but the checksum.
    EXPECT_EQ(AsciiHexLinie(r[0]), "01011021002800" + AsciiHexLinie(r[0]).right(2)) << r[0].toStdString();
    // 26 characters on the wire less line feed and carriage return. After six digits of head come
    // entries of eight, so the codes stand at 6 and 14.
    EXPECT_EQ(AsciiHexLinie(r[1]).size(), 26 - 2) << "group 7: both status words";
    EXPECT_TRUE(AsciiHexLinie(r[1]).mid(6, 2) == "70" && AsciiHexLinie(r[1]).mid(14, 2) == "78") << r[1].toStdString();
    EXPECT_EQ(AsciiHexLinie(r[2]).mid(6, 2), "78") << "group 11 without distributor";
    EXPECT_EQ(AsciiHexLinie(r[2]).size(), 18 - 2);
    // Expected results of the steps 3 to 7 in their order: wrong zone, read-only code, bad
    // exponent, lower-case digit, and the write that is taken.
    const QString codes[] = {"05", "06", "04", "02", "00"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(AsciiHexLinie(r[3 + i]).size(), 10) << r[3 + i].toStdString();
        EXPECT_EQ(AsciiHexLinie(r[3 + i]).mid(6, 2), codes[i]) << r[3 + i].toStdString();
    }
    EXPECT_EQ(r[8], "none") << "another address";
    EXPECT_EQ(r[9], "none") << "261 characters without CR";
    // Shows both that the overlong line did not block the receiver and that the write arrived:
    // 0037 is 55.
    EXPECT_EQ(AsciiHexLinie(r[10]).left(14), "01011021003700") << r[10].toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(55); }, 5000))
        << "command 21 stores, release or not";
    EXPECT_TRUE(unit.EinheitLaeuft()) << unit.Log().toStdString();
}

} // namespace
