// The running unit (build/bin/ZRP2) against a distributor board of the
// test's own (tests/support/verteiler_board.py), on pseudo-terminals linked
// into the host root: the valve values the unit sends, the sensor alarms it
// writes into alog.dat with the zone word of the circuit or board, and,
// under Xvfb with real clicks, the start-up check that takes an unpaired
// board's contents into the unit.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "support/EinheitProzess.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Ends the unit and the board responder; true when the unit was still
// running.
bool Beende(QProcess &unit, QProcess &board)
{
    const bool laeuft = unit.state() == QProcess::Running;
    unit.kill();
    unit.waitForFinished(5000);
    board.closeWriteChannel();
    if (!board.waitForFinished(3000)) {
        board.kill();
        board.waitForFinished(3000);
    }
    return laeuft;
}

TEST(WasserVerteilerBus, UnitSendsTheValveValuesAndLogsTheSensorAlarmsWithTheirZone)
{
    const QString quelle = qEnvironmentVariable("ZRP2_SOURCE_DIR");
    ASSERT_FALSE(quelle.isEmpty());
    HostRoot root;

    // The stored settings of a distributor-only unit with six circuits on
    // board 1, 4-20 mA valve signals and Pt100 sensors.
    StarteParameterSpeicher();
    const struct {
        T_INTEGER16 index, wert;
    } einstellungen[] = {
        {GER_KONF_QVM_WQX, 3}, {QUANT_CIRCUITS_1, 6}, {CAL_MV, 1}, {EN_TEMP_CIR, 1},
        {TEMP_CIR, 2},         {EN_TEMP_IN, 1},       {TEMP_IN, 2},
    };
    for (const auto &e : einstellungen)
        put_parameter(e.index, 0, e.wert, SPEICHERN_SOFORT, FALSE);

    // The board: circuit 3 (index 2) reports a broken temperature sensor,
    // the inlet sensor a short circuit.
    QProcess board;
    board.setProcessChannelMode(QProcess::SeparateChannels);
    board.start("/usr/bin/python3",
                {quelle + "/tests/support/verteiler_board.py", root.path(), "--break", "2", "--short-inlet"});
    ASSERT_TRUE(board.waitForStarted(10000));
    ASSERT_TRUE(board.waitForReadyRead(10000)) << board.readAllStandardError().toStdString();
    ASSERT_EQ(board.readLine().trimmed(), "ready");

    // The unit's log goes to a file: it writes more than a pipe holds.
    QProcess unit;
    unit.setStandardErrorFile(root.file("/unit.log"));
    ASSERT_TRUE(StarteEinheit(unit, root.path()));

    // Unit off: every existing valve fully open (1000), the two absent
    // circuits shut (0, as 4 mA: 200).
    const std::map<int, int> erwartet = {{0, 1000}, {1, 1000}, {2, 1000}, {3, 1000},
                                         {4, 1000}, {5, 1000}, {6, 200},  {7, 200}};
    const std::pair<int, int> kreisBruch{AL_WV_FUHLER_BRUCH_ZONE_X, 3};
    const std::pair<int, int> zulaufKurz{AL_WV_KURZSCHLUSS_WV_Y, 1};
    const QRegularExpression zeile(R"(^valve (\d) (-?\d+)$)");
    std::map<int, int> ventile;
    std::set<std::pair<int, int>> log;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 90000 && unit.state() == QProcess::Running) {
        board.waitForReadyRead(200);
        while (board.canReadLine()) {
            const auto m = zeile.match(QString::fromLatin1(board.readLine().trimmed()));
            if (m.hasMatch())
                ventile[m.captured(1).toInt()] = m.captured(2).toInt();
        }
        log = AlarmLogEintraege(root.path());
        if (ventile == erwartet && log.count(kreisBruch) && log.count(zulaufKurz))
            break;
    }
    const bool laeuft = Beende(unit, board);

    EXPECT_TRUE(laeuft) << root.read("/unit.log").right(3000).toStdString();
    EXPECT_EQ(ventile, erwartet);
    EXPECT_EQ(log.count(kreisBruch), 1u) << "break of circuit 3's sensor, zone word 3";
    EXPECT_EQ(log.count(zulaufKurz), 1u) << "short of board 1's inlet sensor, zone word 1";
    for (const auto &e : log) {
        if (e.first == AL_WV_FUHLER_BRUCH_ZONE_X && e.second != 0) {
            EXPECT_EQ(e.second, 3) << "no other circuit's sensor";
        }
    }
}

// Xvfb on a display it picks itself; ended with the object.
class Xvfb {
public:
    bool starte()
    {
        anzeige_ = StarteXvfbAnzeige(p_, QString(), nullptr);
        return !anzeige_.isEmpty();
    }
    QString anzeige() const { return anzeige_; }
    // xdotool with ARGS on this display: true when it succeeded, its output
    // in AUSGABE.
    bool xdotool(const QStringList &args, QByteArray *ausgabe = nullptr) const
    {
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", anzeige_);
        x.setProcessEnvironment(env);
        x.start("xdotool", args);
        const bool ok = x.waitForFinished(10000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
        if (ausgabe)
            *ausgabe = x.readAllStandardOutput();
        return ok;
    }
    ~Xvfb()
    {
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }

private:
    QProcess p_;
    QString anzeige_;
};

// The stored value of a general parameter kept in the external EEPROM
// (address above 1000), read from the file as the unit left it.
int16_t ExternGespeichert(const HostRoot &root, T_INTEGER16 index)
{
    const QByteArray b = root.read("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom");
    const int i = 2 * 3 * (dr_parameter[index].earom_adr - 1000);
    return i + 1 < b.size() ? int16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)) : int16_t(-32768);
}

// An unpaired board is offered for adoption about 10 s after start; yes
// (a real click) takes its words, a circuit count outside 2..8 as the
// nearest limit, into the stored parameters and the image file, and marks
// the board as paired: word 1 first, then word 0, then the corrected count.
TEST(WasserVerteilerBus, UnpairedBoardIsTakenIntoTheUnitOnYes)
{
    const QString quelle = qEnvironmentVariable("ZRP2_SOURCE_DIR");
    const QString bau = qEnvironmentVariable("ZRP2_BUILD_DIR");
    ASSERT_FALSE(quelle.isEmpty());
    for (const auto &fall : {std::pair<int, int>{0, 2}, {200, 8}}) {
        SCOPED_TRACE(fall.first);
        HostRoot root;
        StarteParameterSpeicher();
        for (const auto &e : {std::pair<T_INTEGER16, T_INTEGER16>{GER_KONF_QVM_WQX, 3}, {DEVICE_NR_LO, 4711},
                              {DEVICE_NR_HI, 3}, {QUANT_CIRCUITS_1, 5}})
            put_parameter(e.first, 0, e.second, SPEICHERN_SOFORT, FALSE);
        QFile sprache(bau + "/data/DataFlash.bin");
        if (sprache.open(QIODevice::ReadOnly))
            root.write("/home/root/DataFlash.bin", sprache.readAll());

        Xvfb x;
        ASSERT_TRUE(x.starte());
        QProcess board;
        board.setProcessChannelMode(QProcess::SeparateChannels);
        board.start("/usr/bin/python3", {quelle + "/tests/support/verteiler_board.py", root.path(), "--eeprom",
                                         QString("36=%1").arg(fall.first), "--eeprom", "39=1500"});
        ASSERT_TRUE(board.waitForStarted(10000));
        ASSERT_TRUE(board.waitForReadyRead(10000)) << board.readAllStandardError().toStdString();
        ASSERT_EQ(board.readLine().trimmed(), "ready");

        // The unit's log goes to a file: it writes more than a pipe holds.
        QProcess unit;
        unit.setStandardErrorFile(root.file("/unit.log"));
        auto log = [&] { return root.read("/unit.log"); };
        QElapsedTimer seitStart;
        seitStart.start();
        ASSERT_TRUE(StarteEinheit(unit, root.path(), x.anzeige()));

        // The question box ("Ask") with T1420. The writes the board got
        // until then (the start-up's own range corrections) do not count.
        qint64 gefragt = -1;
        while (seitStart.elapsed() < 60000 && unit.state() == QProcess::Running) {
            QThread::msleep(200);
            if (log().contains("Verteiler-Abgleich: Frage 1420")
                && x.xdotool({"search", "--onlyvisible", "--name", "^Ask$"})) {
                gefragt = seitStart.elapsed();
                break;
            }
        }
        ASSERT_GE(gefragt, 9000) << log().right(3000).toStdString();
        EXPECT_FALSE(log().contains("Verteiler-Abgleich: Frage 1423"));
        while (board.waitForReadyRead(300))
            board.readAllStandardOutput();

        // JA, the right-hand key of the small box at (160,90), 480x300. The
        // question is the first box of the start: the limits the settings
        // left OFF are no store error, so no message lies under it and its
        // keys take the tap at once.
        EXPECT_FALSE(log().contains("Meldung 122")) << "the parameter memory error";
        ASSERT_TRUE(x.xdotool({"mousemove", "540", "340", "click", "1"}));
        std::vector<std::pair<int, int>> geschrieben;
        const QRegularExpression zeile(R"(^write (\d+) (-?\d+)$)");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && geschrieben.size() < 3 && unit.state() == QProcess::Running) {
            board.waitForReadyRead(200);
            while (board.canReadLine()) {
                const auto m = zeile.match(QString::fromLatin1(board.readLine().trimmed()));
                if (m.hasMatch())
                    geschrieben.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
            }
        }
        const std::vector<std::pair<int, int>> erwartet = {{1, 3 + 0x2000}, {0, 4711}, {36, fall.second}};
        EXPECT_EQ(geschrieben, erwartet) << log().right(3000).toStdString();

        // Stored once the write-behind queue has run; the image file too.
        t.restart();
        while (t.elapsed() < 20000 && (ExternGespeichert(root, QUANT_CIRCUITS_1) != fall.second
                                       || ExternGespeichert(root, TEMP_MAX) != 150))
            QThread::msleep(100);
        EXPECT_EQ(ExternGespeichert(root, QUANT_CIRCUITS_1), fall.second);
        EXPECT_EQ(ExternGespeichert(root, TEMP_MAX), 150);
        const QList<QByteArray> datei = root.read("/home/root/public/WV1_WV2_EEPROM.dat").split('\n');
        ASSERT_GT(datei.size(), 39);
        EXPECT_TRUE(datei[36].startsWith(QString("0036:%1:").arg(fall.second, 6, 10, QChar('0')).toLatin1()));
        EXPECT_TRUE(datei[39].startsWith("0039:001500:"));
        EXPECT_TRUE(log().contains(QString("WV1 Wort 36 = %1").arg(fall.first).toLatin1())) << "logged";

        const bool laeuft = Beende(unit, board);
        EXPECT_TRUE(laeuft) << "the unit runs on";
    }
}

} // namespace
