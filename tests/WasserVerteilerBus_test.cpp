// The running unit (build/bin/ZRP2) against a distributor board of the
// test's own (tests/support/verteiler_board.py), on pseudo-terminals linked
// into the host root: the valve values the unit sends, and the sensor
// alarms it writes into alog.dat with the zone word of the circuit or board.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "support/EinheitProzess.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {

// (alarm index, zone word) of every used record of alog.dat.
std::set<std::pair<int, int>> AlarmLog(const QString &datei)
{
    QFile f(datei);
    std::set<std::pair<int, int>> eintraege;
    if (!f.open(QIODevice::ReadOnly))
        return eintraege;
    const QByteArray b = f.readAll();
    auto wort = [&](int i) { return int16_t(uint8_t(b[2 * i]) | (uint8_t(b[2 * i + 1]) << 8)); };
    for (int r = 0; r < 72 && 10 * r + 10 <= b.size(); ++r) {
        if (wort(5 * r + 2) >= 0)
            eintraege.insert({wort(5 * r + 2), wort(5 * r + 4)});
    }
    return eintraege;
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

    QProcess unit;
    ASSERT_TRUE(StarteEinheit(unit, root.path()));

    // Unit off: every existing valve fully open (1000), the two absent
    // circuits shut (0, as 4 mA: 200).
    const std::map<int, int> erwartet = {{0, 1000}, {1, 1000}, {2, 1000}, {3, 1000},
                                         {4, 1000}, {5, 1000}, {6, 200},  {7, 200}};
    const std::pair<int, int> kreisBruch{AL_WV_FUHLER_BRUCH_ZONE_X, 3};
    const std::pair<int, int> zulaufKurz{AL_WV_KURZSCHLUSS_WV_Y, 1};
    const QString alog = root.file("/home/root/alog.dat");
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
        log = AlarmLog(alog);
        if (ventile == erwartet && log.count(kreisBruch) && log.count(zulaufKurz))
            break;
    }
    const bool laeuft = unit.state() == QProcess::Running;
    unit.kill();
    unit.waitForFinished(5000);
    board.closeWriteChannel();
    if (!board.waitForFinished(3000)) {
        board.kill();
        board.waitForFinished(3000);
    }

    EXPECT_TRUE(laeuft) << unit.readAllStandardError().toStdString();
    EXPECT_EQ(ventile, erwartet);
    EXPECT_EQ(log.count(kreisBruch), 1u) << "break of circuit 3's sensor, zone word 3";
    EXPECT_EQ(log.count(zulaufKurz), 1u) << "short of board 1's inlet sensor, zone word 1";
    for (const auto &e : log) {
        if (e.first == AL_WV_FUHLER_BRUCH_ZONE_X && e.second != 0) {
            EXPECT_EQ(e.second, 3) << "no other circuit's sensor";
        }
    }
}

} // namespace
