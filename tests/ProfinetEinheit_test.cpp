// The unit as a PROFINET IO device against unit-sim --netx51 profinet, as
// on the device: both processes on one host root, the chip model behind
// dev/spidev0.0, the IO controller driven through the simulator's console.
// Parameters are stored before the start through the unit's own store.
#include "Application/Regler/Drproto.h"
#include "support/EinheitProzess.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Anlage {
public:
    ~Anlage()
    {
        for (QProcess *p : {&unit, &sim}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
        }
    }

    bool starten(QString *fehler, const QStringList &vorher = {})
    {
        sim.setStandardOutputFile(QProcess::nullDevice());
        sim.setStandardErrorFile(root.path() + "/unit-sim.log");
        sim.start(qEnvironmentVariable("ZRP2_BUILD_DIR") + "/bin/unit-sim",
                  {"--root", root.path(), "--netx51", "profinet"});
        if (!sim.waitForStarted(5000) || !warte([&] { return QFileInfo::exists(root.path() + "/dev/spidev0.0"); }, 10000)) {
            *fehler = "unit-sim did not come up";
            return false;
        }
        konsole.connectToServer(root.path() + "/run/unit-sim.sock");
        if (!konsole.waitForConnected(5000)) {
            *fehler = "no console";
            return false;
        }
        for (const QString &b : vorher)
            pn(b);
        unit.setStandardOutputFile(QProcess::nullDevice());
        unit.setStandardErrorFile(root.path() + "/unit.log");
        if (!StarteEinheit(unit, root.path())) {
            *fehler = "the unit did not start";
            return false;
        }
        return true;
    }

    // One console line; the answer without its closing "ok".
    QString pn(const QString &befehl)
    {
        konsole.write(("pn " + befehl + "\n").toLatin1());
        konsole.flush();
        QByteArray antwort;
        QElapsedTimer t;
        t.start();
        while (!antwort.endsWith("ok\n") && !antwort.contains("error") && t.elapsed() < 5000) {
            konsole.waitForReadyRead(100);
            antwort += konsole.readAll();
        }
        antwort.chop(antwort.endsWith("ok\n") ? 3 : 0);
        return QString::fromLatin1(antwort).trimmed();
    }
    // The value of KEY in the answer to "pn status".
    long status(const QString &key)
    {
        const QRegularExpressionMatch m = QRegularExpression(key + "=(\\d+)").match(pn("status"));
        return m.hasMatch() ? m.captured(1).toLong() : -1;
    }

    static bool warte(const std::function<bool()> &bedingung, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!bedingung()) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
    QByteArray eingabe() { return QByteArray::fromHex(pn("in?").toLatin1()); }
    QString log() const
    {
        QFile f(root.path() + "/unit.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    HostRoot root;
    QProcess sim, unit;
    QLocalSocket konsole;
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
