// The unit as an EtherNet/IP adapter against unit-sim --netx51 ethernetip,
// as on the device: the packets it puts into the chip's mailbox, explicit
// requests to the CIP Parameter object, reset indications and the cyclic
// exchange with the scanner.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "support/ChipAnlage.h"
#include "support/ParameterUmgebung.h"

#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct Paket {
    long t;
    uint32_t cmd;
    QByteArray daten;
};

QList<Paket> Pakete(ChipAnlage &a)
{
    QList<Paket> r;
    const QRegularExpression z(QStringLiteral("^t=(\\d+) cmd=0x([0-9A-F]+) len=(\\d+) data=([0-9A-F]*)$"));
    for (const QString &zeile : a.befehl("packets?").split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = z.match(zeile);
        if (m.hasMatch())
            r.push_back({m.captured(1).toLong(), m.captured(2).toUInt(nullptr, 16), QByteArray::fromHex(m.captured(4).toLatin1())});
    }
    return r;
}

QList<uint32_t> Befehle(const QList<Paket> &p, int ab = 0)
{
    QList<uint32_t> r;
    for (int i = ab; i < p.size(); ++i)
        r.push_back(p[i].cmd);
    return r;
}

const QList<uint32_t> KONFIGURATION = {0x3612, 0x2F80, 0x1AF2, 0x1A02, 0x1AF8, 0x3614, 0x2F30};

uint32_t Le(const QByteArray &d, int at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | quint8(d[at + i]);
    return v;
}

} // namespace

TEST(EthernetIPEinheit, ConfiguresAnswersExplicitRequestsAndResets)
{
    ChipAnlage a({"--netx51", "ethernetip"}, "/dev/spidev0.0", "eip");
    StarteParameterSpeicher();
    put_parameter(SIO_PROTOKOLL, 0, 13, SPEICHERN_SOFORT, FALSE);
    put_parameter(SIO_REMOTE_STATUS, 0, 1, SPEICHERN_SOFORT, FALSE);
    const T_INTEGER32 gespeichert = para(SOLLWERT1);
    const T_INTEGER32 oben = get_scan_grenze(SOLLWERT1, 0, true);
    const int dez = i8Fkt_GetScanExp(SOLLWERT1);
    QString fehler;
    ASSERT_TRUE(a.starten(&fehler)) << fehler.toStdString();

    ASSERT_TRUE(ChipAnlage::warte([&] { return Befehle(Pakete(a)).contains(0x2F30); }, 30000))
        << a.befehl("packets?").toStdString() << a.log().right(3000).toStdString();
    QList<Paket> p = Pakete(a);
    EXPECT_EQ(Befehle(p), QList<uint32_t>{0x2F10} + KONFIGURATION);
    EXPECT_TRUE(a.log().contains("Serial DPM protocol detected: NETX51"));
    // The parameter set at its places (version 3, little-endian).
    const QByteArray s = p[1].daten;
    ASSERT_EQ(s.size(), 282);
    EXPECT_EQ(Le(s, 0, 4), 3u);
    EXPECT_EQ(Le(s, 12, 4), 124u);
    EXPECT_EQ(Le(s, 16, 4), 119u);
    EXPECT_EQ(Le(s, 36, 2), 283u);
    EXPECT_EQ(Le(s, 38, 2), 12u);
    EXPECT_EQ(Le(s, 40, 2), 291u);
    EXPECT_EQ(s.mid(46, 2), QByteArray::fromHex("0101"));
    EXPECT_EQ(s.mid(48, 4), QByteArray("\x03QVM"));
    EXPECT_EQ(Le(s, 80, 4), 100u);
    EXPECT_EQ(Le(s, 84, 4), 1u);
    EXPECT_EQ(Le(s, 88, 4), 101u);
    EXPECT_EQ(Le(s, 92, 4), 8u);
    EXPECT_EQ(s.mid(101, 7), QByteArray::fromHex("3B2F372F2B1F1B"));
    EXPECT_EQ(quint8(s[232]), 1);
    EXPECT_EQ(Le(s, 280, 2), 120u);

    // Explicit requests to the CIP Parameter object.
    const QString lesen = a.befehl("cl3 0x0e 0x0f 33 5");
    EXPECT_EQ(lesen, QString::asprintf("grc=0x00 len=3 data=%04X%02X", unsigned(gespeichert), unsigned(dez)));
    const T_INTEGER32 neu = oben - 1;
    // Remote mode follows SIO_REMOTE_STATUS once the storage thread's
    // status cycle runs; until then a write is refused with 0x1F.
    const QString schreiben = QString::asprintf("cl3 0x10 0x0f 33 5 %04X%02X", unsigned(neu), unsigned(dez));
    EXPECT_TRUE(ChipAnlage::warte([&] { return a.befehl(schreiben) != "grc=0x1F len=0 data="; }, 10000));
    EXPECT_EQ(a.befehl(schreiben), "grc=0x00 len=0 data=") << a.log().right(3000).toStdString();
    EXPECT_EQ(a.befehl("cl3 0x0e 0x0f 33 5"), QString::asprintf("grc=0x00 len=3 data=%04X%02X", unsigned(neu), unsigned(dez)));
    EXPECT_EQ(a.befehl(QString::asprintf("cl3 0x10 0x0f 33 5 %04X%02X", unsigned(oben + 1), unsigned(dez))),
              "grc=0x03 len=0 data=");
    EXPECT_EQ(a.befehl("cl3 0x0e 0x0f 3 5"), "grc=0x05 len=0 data=");
    EXPECT_EQ(a.befehl("cl3 0x0e 0x0f 33 1"), "grc=0x09 len=0 data=");
    EXPECT_EQ(a.befehl("cl3 0x01 0x0f 33 5"), "grc=0x08 len=0 data=");

    // A scanner polling the set point: one log line per request.
    const int zeilenVorher = a.log().count('\n');
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(a.befehl("cl3 0x0e 0x0f 33 5").startsWith("grc=0x00"));
    EXPECT_LE(a.log().count('\n') - zeilenVorher, 25);

    // The scanner connects: the standard block, zeros at 109..118.
    a.befehl("connect");
    // (its set point the stored one, so that the EEPROM keeps it)
    a.befehl("out " + QString::asprintf("%04X81", unsigned(gespeichert)));
    QByteArray in;
    ASSERT_TRUE(ChipAnlage::warte([&] {
        in = QByteArray::fromHex(a.befehl("in?").toLatin1());
        return in.size() == 119 && in.left(17) != QByteArray(17, '\0');
    }, 10000)) << a.befehl("in?").toStdString();
    EXPECT_EQ(in.mid(109), QByteArray(10, '\0'));

    // Reset of type 1: deletion, answer, a second's pause, configuration.
    const int vorher = Pakete(a).size();
    a.befehl("reset 1");
    ASSERT_TRUE(ChipAnlage::warte([&] { return Befehle(Pakete(a), vorher).contains(0x2F30); }, 10000))
        << a.befehl("packets?").toStdString();
    p = Pakete(a);
    QList<uint32_t> nachReset;
    int antwort = -1;
    for (int i = vorher; i < p.size(); ++i) {
        if (p[i].cmd == 0x1A25)
            antwort = i;
        if (p[i].cmd != 0x1A3F) // answers to other requests are not part of it
            nachReset.push_back(p[i].cmd);
    }
    EXPECT_EQ(nachReset, (QList<uint32_t>{0x2F14, 0x1A25} + KONFIGURATION));
    ASSERT_GE(antwort, 0);
    EXPECT_GE(p[antwort + 1].t - p[antwort].t, 1000);

    const int vorher0 = Pakete(a).size();
    a.befehl("reset 0");
    ASSERT_TRUE(ChipAnlage::warte([&] { return Befehle(Pakete(a), vorher0).contains(0x2F30); }, 10000));
    EXPECT_EQ(Befehle(Pakete(a), vorher0), QList<uint32_t>{0x1A25} + KONFIGURATION);

    // The write went to RAM only: the stored set point is the old one.
    a.unit.terminate();
    ASSERT_TRUE(a.unit.waitForFinished(10000));
    StarteParameterSpeicher();
    EXPECT_EQ(para(SOLLWERT1), gespeichert);
}
