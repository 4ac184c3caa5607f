// The unit as a Profibus DP slave against unit-sim --profibus, as on the
// device: both processes on one host root, the chip model behind
// dev/spidev1.0, the DP master driven through the simulator's console.
// Parameters are stored before the start through the unit's own store.
#include "Application/Regler/Drproto.h"
#include "support/ChipAnlage.h"
#include "support/LaufendeEinheit.h"
#include "support/ParameterUmgebung.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Anlage : public ChipAnlage {
public:
    Anlage() : ChipAnlage({"--profibus"}, "/dev/spidev1.0", "dp") {}
    QString dp(const QString &zeile) { return befehl(zeile); }
    bool warteStatus(const QString &teil, int ms = 10000)
    {
        return warte([&] { return dp("status").contains(teil); }, ms);
    }
    // The input image the unit handed over, as bytes.
    QByteArray eingabe() { return QByteArray::fromHex(dp("in?").toLatin1()); }
};

QString hex16(int v) { return QString::asprintf("%04X", unsigned(v) & 0xFFFF); }

} // namespace

TEST(ProfibusEinheit, MasterConfiguresTheUnitAndExchangesData)
{
    Anlage a;
    StarteParameterSpeicher();
    put_parameter(SIO_PROTOKOLL, 0, 7, SPEICHERN_SOFORT, FALSE);
    put_parameter(SIO_ADRESSE, 0, 5, SPEICHERN_SOFORT, FALSE);
    put_parameter(SIO_REMOTE_STATUS, 0, 1, SPEICHERN_SOFORT, FALSE);
    const int spMax = T_INTEGER16(get_scan_grenze(SOLLWERT1, 0, true));
    const int soll = spMax - 3;
    QString fehler;
    ASSERT_TRUE(a.starten(&fehler)) << fehler.toStdString();

    // The unit starts the chip with module 2's layout.
    ASSERT_TRUE(a.warteStatus("state=wait_prm", 30000)) << a.dp("status").toStdString();
    EXPECT_EQ(a.dp("status"), "state=wait_prm prm=none cfg=none din=17 dout=3 sel=5 "
                              "ptr=8,25,42,59,74,89,104,108,112,123,134,139,150");

    a.dp("prm 88010B0B06A600000000");
    EXPECT_TRUE(a.warteStatus("prm=refused"));
    a.dp("prm 88010B0B06A600");
    EXPECT_TRUE(a.warteStatus("prm=ok"));
    a.dp("cfg 10551311595F5F516020206A6F6F6F");
    EXPECT_TRUE(a.warteStatus("state=data_exchange prm=ok cfg=ok din=107 dout=122"));

    a.dp("prm 88010B0B06A600");
    ASSERT_TRUE(a.warteStatus("prm=ok"));
    a.dp("cfg 10515050505050101010106020");
    EXPECT_TRUE(a.warteStatus("cfg=refused"));

    a.dp("prm 88010B0B06A600");
    ASSERT_TRUE(a.warteStatus("prm=ok"));
    a.dp("cfg 10551311595F5F516020206A6F6F6FB7");
    ASSERT_TRUE(a.warteStatus("state=data_exchange prm=ok cfg=ok din=115 dout=130"));

    // Module 7: set point, on, reserved bytes, limits above any limit
    // (ignored), and a read of SOLLWERT1 (code 33) through the channel.
    auto ausgabe = [&](int sollwert, const QString &kanal) {
        return "out " + hex16(sollwert) + "01" + "000000" + QString("7FFF").repeated(58) + kanal;
    };
    EXPECT_EQ(a.dp(ausgabe(soll, "0101100021000000")), "");
    ASSERT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() == 115 && e.mid(107, 5) == QByteArray::fromHex("0101100021") && quint8(e[112]) == (soll >> 8)
            && quint8(e[113]) == (soll & 0xFF);
    }, 10000)) << a.dp("in?").toStdString();
    QByteArray e = a.eingabe();
    EXPECT_EQ(quint8(e[0]), 0);        // set point taken
    EXPECT_EQ(quint8(e[16]) & 0x80, 0); // remote mode
    EXPECT_EQ(quint8(e[114]), quint8(i8Fkt_GetScanExp(SOLLWERT1)));
    // Stored: value, copy and complement in the EEPROM.
    const T_UNSIGNED16 w = T_UNSIGNED16(soll);
    EXPECT_TRUE(Anlage::warte([&] {
        return EepromTripel(a.root, SOLLWERT1) == std::array<T_UNSIGNED16, 3>{w, w, T_UNSIGNED16(~w)};
    }, 10000));

    // The unit was switched on: CONTROL_ON (code 143) reads 1.
    a.dp(ausgabe(soll, "020110008F000000"));
    EXPECT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() == 115 && quint8(e[107]) == 2 && quint8(e[111]) == 143 && quint8(e[113]) == 1;
    }, 10000)) << a.dp("in?").toStdString();
    // ... and runs: the state byte's bits 0-1 say on.
    EXPECT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() > 16 && (quint8(e[16]) & 0x03) == 1;
    }, 10000))
        << a.dp("in?").toStdString();

    // A set point above SP_MAX: byte 0 reports it, nothing is written.
    a.dp(ausgabe(spMax + 1, "0301100021000000"));
    EXPECT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() == 115 && quint8(e[0]) == 1 && quint8(e[107]) == 3 && quint8(e[112]) == (soll >> 8)
            && quint8(e[113]) == (soll & 0xFF);
    }, 10000)) << a.dp("in?").toStdString();
    EXPECT_EQ(a.unit.state(), QProcess::Running);
}
