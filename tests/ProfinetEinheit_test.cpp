// The unit as a PROFINET IO device against unit-sim --netx51 profinet, as
// on the device: both processes on one host root, the chip model behind
// dev/spidev0.0, the IO controller driven through the simulator's console.
// Parameters are stored before the start through the unit's own store.
#include "Application/Regler/Drproto.h"
#include "support/ChipAnlage.h"
#include "support/ParameterUmgebung.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Anlage : public ChipAnlage {
public:
    Anlage() : ChipAnlage({"--netx51", "profinet"}, "/dev/spidev0.0", "pn") {}
    QString pn(const QString &zeile) { return befehl(zeile); }
    // The value of KEY in the answer to "pn status".
    long status(const QString &key)
    {
        const QRegularExpressionMatch m = QRegularExpression(key + "=(\\d+)").match(pn("status"));
        return m.hasMatch() ? m.captured(1).toLong() : -1;
    }
    QByteArray eingabe() { return QByteArray::fromHex(pn("in?").toLatin1()); }
};

QString hex16(int v) { return QString::asprintf("%04X", unsigned(v) & 0xFFFF); }

void Speichere(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte)
{
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, w.second, SPEICHERN_SOFORT, FALSE);
}

} // namespace

TEST(ProfinetEinheit, ControllerConfiguresConnectsAndExchangesData)
{
    Anlage a;
    Speichere({{SIO_PROTOKOLL, 12}, {SIO_REMOTE_STATUS, 1}});
    const int spMax = T_INTEGER16(get_scan_grenze(SOLLWERT1, 0, true));
    const int soll = spMax - 3;
    QString fehler;
    ASSERT_TRUE(a.starten(&fehler)) << fehler.toStdString();

    // Configured and on the bus, waiting for the controller: no exchange.
    ASSERT_TRUE(Anlage::warte([&] { return a.pn("status").startsWith("state=waiting"); }, 30000))
        << a.pn("status").toStdString() << a.log().right(4000).toStdString();
    EXPECT_TRUE(a.log().contains("Serial DPM protocol detected: NETX51"));
    EXPECT_EQ(a.pn("config?"), "len=808 cmd=8162 vendor=286 device=277 station=netx51repns submods=5 prov=132 cons=132");
    QThread::msleep(300);
    EXPECT_EQ(a.status("exchanges"), 0);
    EXPECT_EQ(a.status("host"), 1);

    // Set point, control 0x01 (on), and a read of SOLLWERT1 (code 33)
    // through the parameter channel in bytes 124..131.
    const QString aus = hex16(soll) + "01" + QString("00").repeated(121) + "0101100021000000";
    EXPECT_EQ(a.pn("out " + aus), "");
    EXPECT_EQ(a.pn("connect"), "");
    ASSERT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() == 127 && e.mid(119, 5) == QByteArray::fromHex("0101100021") && quint8(e[124]) == (soll >> 8)
            && quint8(e[125]) == (soll & 0xFF);
    }, 10000)) << a.pn("in?").toStdString();
    const QByteArray e = a.eingabe();
    EXPECT_EQ(e.mid(109, 10), QByteArray(10, '\0'));
    EXPECT_EQ(quint8(e[126]), quint8(i8Fkt_GetScanExp(SOLLWERT1)));
    EXPECT_EQ(quint8(e[0]), 0); // set point taken

    // The unit was switched on: CONTROL_ON (code 143) reads 1.
    a.pn("out " + hex16(soll) + "01" + QString("00").repeated(121) + "020110008F000000");
    EXPECT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() == 127 && quint8(e[119]) == 2 && quint8(e[123]) == 143 && quint8(e[125]) == 1;
    }, 10000)) << a.pn("in?").toStdString();

    // One exchange per pass of somewhat more than 100 ms.
    const long vorher = a.status("exchanges");
    QThread::msleep(2000);
    const long zyklen = a.status("exchanges") - vorher;
    EXPECT_GE(zyklen, 5);
    EXPECT_LE(zyklen, 20);
    EXPECT_EQ(a.unit.state(), QProcess::Running);
}

TEST(ProfinetEinheit, StackThatNeverRunsRestartsTheInterfaceAfterHundredRequests)
{
    Anlage a;
    Speichere({{SIO_PROTOKOLL, 12}});
    QString fehler;
    ASSERT_TRUE(a.starten(&fehler, {"stack off"})) << fehler.toStdString();
    ASSERT_TRUE(Anlage::warte([&] { return a.status("detect") >= 2; }, 60000)) << a.pn("status").toStdString();
    EXPECT_EQ(a.status("buson_prev"), 100);
    EXPECT_TRUE(a.log().contains("Error setting application COS bus on flag: 0x800C0012"));
    EXPECT_TRUE(a.log().contains(" State = 0x800C0012 !")); // the end sequence ran

    // Once the stack runs, the fresh thread goes on the bus.
    a.pn("stack on");
    EXPECT_TRUE(Anlage::warte([&] { return a.pn("status").startsWith("state=waiting"); }, 30000))
        << a.pn("status").toStdString();
    EXPECT_EQ(a.unit.state(), QProcess::Running);
}
