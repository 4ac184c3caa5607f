// The unit as a PROFINET IO device against unit-sim --netx51 profinet, as
// on the device: both processes on one host root, the chip model behind
// dev/spidev0.0, the IO controller driven through the simulator's console.
// Parameters are stored before the start through the unit's own store.
#include "Application/Regler/Drproto.h"
#include "support/ChipAnlage.h"
#include "support/ParameterUmgebung.h"
#include "support/ZidKonsole.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <random>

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

// A parameter's value in the running unit, read through the companion
// stand-in's value list; -1 without an answer.
int Wert(const ChipAnlage &a, const QByteArray &name)
{
    const QByteArray liste = zidBefehl(a.root.path(), "send w::%%::get_param_data", 5000);
    for (const QByteArray &zeile : liste.split('\n')) {
        const QList<QByteArray> f = zeile.trimmed().split(';');
        if (f.value(1) == name)
            return f.value(2).toInt();
    }
    return -1;
}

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

TEST(ProfinetEinheit, ControllerLeavingThirtyTimesAtRandomMomentsIsAlwaysWaitedFor)
{
    Anlage a;
    Speichere({{SIO_PROTOKOLL, 12}, {SIO_REMOTE_STATUS, 1}});
    const int soll = T_INTEGER16(get_scan_grenze(SOLLWERT1, 0, true)) - 5;
    installiereZidStandIn(a.root.path());
    QString fehler;
    ASSERT_TRUE(a.starten(&fehler)) << fehler.toStdString();
    ASSERT_TRUE(Anlage::warte([&] { return a.pn("status").startsWith("state=waiting"); }, 30000))
        << a.pn("status").toStdString() << a.log().right(4000).toStdString();
    ASSERT_TRUE(Anlage::warte([&] { return Wert(a, "FELDBUS_STATUS") == 3; }, 30000)) << a.log().right(4000).toStdString();

    // The controller's data: set point, on, and a read of SOLLWERT1 (code
    // 33) through the parameter channel.
    a.pn("out " + hex16(soll) + "01" + QString("00").repeated(121) + "0301100021000000");
    // Each time the controller leaves at a random moment around the next
    // pass's bus-state check and transfers: the pass begins about 100 ms
    // after the exchange the simulator has just counted.
    const unsigned saat = std::random_device{}();
    std::mt19937 zufall(saat);
    std::uniform_int_distribution<int> versatzUs(95000, 106000), getrennt(0, 60);
    for (int i = 0; i < 30; ++i) {
        a.pn("connect");
        const long n = a.status("exchanges");
        QElapsedTimer t;
        t.start();
        while (a.status("exchanges") <= n && t.elapsed() < 5000)
            QThread::usleep(300);
        QThread::usleep(unsigned(versatzUs(zufall)));
        a.pn("disconnect");
        QThread::msleep(unsigned(getrennt(zufall)));
        const int s = Wert(a, "FELDBUS_STATUS");
        ASSERT_TRUE(s == 2 || s == 3) << "cycle " << i << ": " << s << ", seed " << saat << "\n"
                                      << a.log().right(4000).toStdString();
    }
    // Disconnected: waiting for the controller, never a hardware error.
    EXPECT_TRUE(Anlage::warte([&] { return Wert(a, "FELDBUS_STATUS") == 3; }, 5000)) << "seed " << saat;
    EXPECT_FALSE(a.log().contains(QRegularExpression(" State = 0x[0-9A-F]{8} !")))
        << "the thread never ended; seed " << saat << "\n" << a.log().right(4000).toStdString();

    // The controller comes back: data exchange, the set point taken.
    a.pn("connect");
    EXPECT_TRUE(Anlage::warte([&] {
        const QByteArray e = a.eingabe();
        return e.size() == 127 && e.mid(119, 5) == QByteArray::fromHex("0301100021") && quint8(e[124]) == (soll >> 8)
            && quint8(e[125]) == (soll & 0xFF);
    }, 10000)) << a.pn("in?").toStdString();
    EXPECT_TRUE(Anlage::warte([&] { return Wert(a, "FELDBUS_STATUS") == 2; }, 5000));
    EXPECT_EQ(Wert(a, "SOLLWERT1"), soll);
    EXPECT_EQ(a.unit.state(), QProcess::Running);
}
