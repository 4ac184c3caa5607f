// The Modbus RTU slave of the running unit against real masters we did not
// write: mbpoll and pymodbus (with pyserial for raw frames) on the other end
// of the machine port's pseudo-terminal pair, the unit polling unit-sim.
#include "Application/Regler/Drpara.h"
#include "support/LaufendeEinheit.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int SLAVE = 17;

struct Ausgabe {
    int code;
    QString text;
};

// mbpoll with OPTIONEN on PORT; with WERTE it writes them.
Ausgabe Mbpoll(const QString &port, const QStringList &optionen, const QStringList &werte = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("mbpoll"), QStringList{"-m", "rtu", "-a", QString::number(SLAVE), "-b", "9600", "-P",
                                                  "none", "-0", "-1", "-o", "1"} + optionen + QStringList{port} + werte);
    p.waitForFinished(10000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

// One line per step of tests/support/modbus_master.py.
QStringList Pymodbus(const QString &port, const QStringList &schritte)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("ZRP2_SOURCE_DIR") + "/tests/support/modbus_master.py", port,
                        QString::number(SLAVE)} +
                schritte);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}


std::array<T_UNSIGNED16, 3> Tripel(T_UNSIGNED16 wert) { return {wert, wert, T_UNSIGNED16(~wert)}; }

class ModbusGegenstelle : public ::testing::Test {
protected:
    ModbusGegenstelle() : unit(qEnvironmentVariable("ZRP2_BUILD_DIR")) {}

    // Starts the unit with the machine port as Modbus slave SLAVE at 9600
    // 8N1 and waits until it answers.
    void Start(T_INTEGER16 freigabe)
    {
        unit.Speichern({{SIO_PROTOKOLL, 11}, {SIO_ADRESSE, SLAVE}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 7},
                        {SIO_REMOTE_STATUS, freigabe}, {SP_MAX, 95}, {SOLLWERT1, 40}, {CONTROL_ON, 0}});
        QString fehler;
        ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Register(1) >= 0; }, 60000)) << unit.Log().toStdString();
        // The release takes effect with the next status update after the
        // start; the status register's bit 0 reports it.
        if (freigabe) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return (Register(12) & 0x01) == 0; }, 10000));
        }
    }
    // A register's value read with mbpoll, -1 without a reply.
    int Register(int r)
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\[%1\\]:\\s+(-?\\d+)").arg(r))
                                              .match(Mbpoll(port(), {"-r", QString::number(r)}).text);
        return m.hasMatch() ? (m.captured(1).toInt() & 0xFFFF) : -1;
    }
    QString port() const { return unit.MasterPort(); }

    LaufendeEinheit unit;
};

TEST_F(ModbusGegenstelle, MbpollReadsAndWritesWithTheRemoteRelease)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    Ausgabe a = Mbpoll(port(), {"-r", "1", "-c", "2"});
    EXPECT_TRUE(a.text.contains(QRegularExpression(R"(\[1\]:\s+400\b)"))) << a.text.toStdString();
    EXPECT_TRUE(a.text.contains(QRegularExpression(R"(\[2\]:\s+112\b)"))) << a.text.toStdString();

    a = Mbpoll(port(), {"-r", "1", "-c", "10"});
    EXPECT_TRUE(a.text.contains("Illegal data address")) << a.text.toStdString();

    a = Mbpoll(port(), {"-r", "1"}, {"655"});
    EXPECT_TRUE(a.text.contains("Illegal function")) << a.text.toStdString();
    QThread::msleep(300);
    EXPECT_EQ(unit.Tripel(SOLLWERT1), Tripel(40)) << "nothing stored";

    // The operator releases remote control.
    unit.EinheitStoppen();
    ASSERT_NO_FATAL_FAILURE(Start(1));
    a = Mbpoll(port(), {"-r", "1"}, {"655"});
    EXPECT_EQ(a.code, 0) << a.text.toStdString() << unit.Log().right(3000).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(66); }, 5000)) << "stored as its triple";
    a = Mbpoll(port(), {"-r", "1"});
    EXPECT_TRUE(a.text.contains(QRegularExpression(R"(\[1\]:\s+660\b)"))) << a.text.toStdString();

    a = Mbpoll(port(), {"-r", "1"}, {"960"});
    EXPECT_TRUE(a.text.contains("Illegal data value")) << a.text.toStdString();
    EXPECT_EQ(unit.Tripel(SOLLWERT1), Tripel(66));
    EXPECT_TRUE(unit.EinheitLaeuft());
}

// A main EEPROM file that cannot be written (immutable, as root sets it):
// the unit knows it from its start, logs the store's alarm, and refuses
// mbpoll's write with exception 4 instead of taking a value a restart
// would lose; once the file can be written again, it takes writes again
// by itself.
TEST_F(ModbusGegenstelle, MbpollWriteIsRefusedWhileTheEepromCannotBeWritten)
{
    unit.Speichern({{SIO_PROTOKOLL, 11}, {SIO_ADRESSE, SLAVE}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 7},
                    {SIO_REMOTE_STATUS, 1}, {SP_MAX, 95}, {SOLLWERT1, 40}, {CONTROL_ON, 0}});
    const QString eeprom = unit.root().file(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    const auto chattr = [&](const char *was) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(was), eeprom}) == 0;
    };
    if (!chattr("+i"))
        FAIL() << "no immutable files here (chattr needs root and ext4 or the like): the case cannot run, and must "
                  "not pass unseen";
    struct Zurueck {
        std::function<void()> f;
        ~Zurueck() { f(); }
    } zurueck{[&] { chattr("-i"); }};

    QString fehler;
    ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Register(1) >= 0; }, 60000)) << unit.Log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return (Register(12) & 0x01) == 0; }, 10000));
    const Ausgabe a = Mbpoll(port(), {"-r", "1"}, {"655"});
    EXPECT_NE(a.code, 0);
    EXPECT_TRUE(a.text.contains("Slave device or server failure")) // exception 4
        << a.text.toStdString() << unit.Log().toStdString();
    EXPECT_EQ(Register(1), 400) << "RAM keeps 40.0 degC";
    EXPECT_EQ(unit.Tripel(SOLLWERT1), Tripel(40));
    EXPECT_TRUE(unit.Log().contains("nicht beschreibbar")) << unit.Log().toStdString();

    // The store's alarm in the alarm log file: record of 10 bytes, alarm
    // index (AL_EAROM 68) in bytes 4..5, extra number 30002 in bytes 6..7.
    const QByteArray alog = unit.root().read(QStringLiteral("/home/root/alog.dat"));
    bool gemeldet = false;
    for (int r = 0; r + 10 <= alog.size(); r += 10) {
        const auto wort = [&](int b) { return int(quint8(alog[r + b])) | int(quint8(alog[r + b + 1])) << 8; };
        gemeldet |= wort(4) == 68 && wort(6) == 30002;
    }
    EXPECT_TRUE(gemeldet);
    EXPECT_TRUE(unit.EinheitLaeuft()) << unit.Log().toStdString();

    // Writable again, and no write made meanwhile: once the unit has found
    // so by itself (its log says it, within seconds), it takes mbpoll's
    // write, stores it, and a restart loads it.
    ASSERT_TRUE(chattr("-i"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Log().contains("wieder beschreibbar"); }, 30000))
        << unit.Log().toStdString();
    const Ausgabe b = Mbpoll(port(), {"-r", "1"}, {"655"});
    EXPECT_EQ(b.code, 0) << b.text.toStdString() << unit.Log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(66); }, 5000)) << "stored";
    unit.EinheitStoppen();
    ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Register(1) == 660; }, 60000)) << "66 degC loaded";
}

TEST_F(ModbusGegenstelle, PymodbusSwitchesOnEchoesAndBadFramesGetNoReply)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    const QStringList r = Pymodbus(port(), {
        "write", "1", "700", "114",                   // set point 70.0 degC and "r"
        "pause", "800",                               // the feedback refresh
        "read", "1", "2",
        "diag", "1234",
        "broadcast", "1", "500",
        "pause", "100",
        "read", "1", "1",
        "raw", "000600010258",                        // broadcast raw: no reply
        "rawnocrc", "1103000100020000",               // wrong CRC
        "raw", "120300010002",                        // another slave
        "raw", "1110000180000000",                    // FC 16, count 0x8000
        "raw", "111000010001040007",                  // byte count 4 for one register
        "read", "1", "2",
    });
    const QStringList erwartet = {
        "ok", "700 114", "1234", "sent", "500", "none", "none", "none", "none",
        "1190030dc4", // exception 3
        "600 114",
    };
    EXPECT_EQ(r, erwartet) << unit.Log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(CONTROL_ON) == Tripel(1); }, 5000)) << "switched on, stored";
    EXPECT_TRUE(unit.EinheitLaeuft()) << unit.Log().toStdString();
    EXPECT_FALSE(unit.Log().contains("runtime error")) << unit.Log().toStdString();
}

TEST_F(ModbusGegenstelle, PymodbusFramesOfEveryLengthGetAnAnswer)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    // FC 16 of 123 registers is 255 bytes, sent at once: longer than one
    // read of the port. Registers 3 to 9 do not exist: exception 2.
    QStringList schreiben{"write", "1"};
    for (int i = 0; i < 123; ++i)
        schreiben << QString::number(400 + i);
    const QStringList r = Pymodbus(port(), schreiben + QStringList{
        "slaveid",                                    // FC 17: 4 bytes
        "deviceid",                                   // FC 43: 7 bytes
        "maskwrite", "1", "65535", "0",               // FC 22: 10 bytes
        "write", "1", "600", "114",                   // and the served codes as before
        "read", "1", "2",
    });
    const QStringList erwartet = {"exception 2", "exception 1", "exception 1", "exception 1", "ok", "600 114"};
    // The long frame's answer above shows it was taken whole (an IO-bus
    // port may still drop a stale batch of board replies on a busy machine).
    EXPECT_EQ(r, erwartet) << unit.Log().toStdString();
    EXPECT_TRUE(unit.EinheitLaeuft());
}

// pymodbus writes 123 registers (255 bytes, 266 ms on the line) through a
// line that delivers them one character after the other at 9600 baud,
// straight into the unit's pseudo-terminal, and the unit is held (SIGSTOP)
// for 45 ms in the middle of each frame, as a busy machine holds it: the
// frames are taken whole and answered. The line times its own writes; a
// frame may go unanswered, and be sent again as masters do, only where the
// line itself left a gap of 3.5 character times in it.
TEST_F(ModbusGegenstelle, PymodbusLongFramesAtLinePaceSurviveTheUnitHeldInTheirMiddle)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    // The paced line takes the place of socat's at the machine port.
    unit.MaschinenPortTrennen();
    QProcess leitung;
    leitung.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    leitung.start(QStringLiteral("/usr/bin/python3"),
                  {qEnvironmentVariable("ZRP2_SOURCE_DIR") + "/tests/support/takt_leitung.py",
                   unit.root().file(QStringLiteral("/dev/ttymxc4")), "9600", QString::number(unit.EinheitPid()), "100",
                   "45"});
    ASSERT_TRUE(leitung.waitForReadyRead(10000));
    const QString meister = QString::fromLocal8Bit(leitung.readLine()).trimmed();
    ASSERT_FALSE(meister.isEmpty());
    // The unit opens the port once its device is there again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pymodbus(meister, {"read", "1", "1"}) == QStringList{"400"}; }, 15000))
        << unit.Log().toStdString();

    // The line's reports so far, once it has been quiet for longer than it
    // takes to report a frame (20 ms): the earlier reads' frames are not
    // taken for the long frames sent next.
    QStringList bericht;
    auto leere = [&] {
        while (leitung.waitForReadyRead(100) || leitung.canReadLine())
            while (leitung.canReadLine())
                bericht << QString::fromLocal8Bit(leitung.readLine()).trimmed();
    };
    // The line's report of each of the next N long frames (255 bytes), in
    // the order sent: its largest gap in us, or INT_MAX where the line
    // itself broke it into pieces (more than 20 ms between two bytes).
    auto luecken = [&](int n) {
        std::vector<int> us;
        int stuecke = 0; // bytes of a broken frame reported so far
        QElapsedTimer t;
        t.start();
        while (int(us.size()) < n && t.elapsed() < 5000) {
            if (!leitung.canReadLine()) {
                leitung.waitForReadyRead(100);
                continue;
            }
            const QString zeile = QString::fromLocal8Bit(leitung.readLine()).trimmed();
            bericht << zeile;
            const QStringList f = zeile.split(' ');
            if (f.size() != 3 || f[0] != "frame")
                continue;
            if (stuecke == 0 && f[1] == "255") {
                us.push_back(f[2].toInt());
            } else if ((stuecke += f[1].toInt()) >= 255) {
                us.push_back(std::numeric_limits<int>::max());
                stuecke = 0;
            }
        }
        return us;
    };
    constexpr int STILLE_US = 3646; // 3.5 character times of 10 bits at 9600 baud
    QStringList antworten;
    int beantwortet = 0;
    bool nochmal = true;
    for (int runde = 0; runde < 3 && beantwortet < 2 && nochmal; ++runde) {
        QStringList schritte;
        for (int n = beantwortet; n < 2; ++n) {
            schritte << "write" << "1";
            for (int i = 0; i < 123; ++i)
                schritte << QString::number(400 + i);
            schritte << "pause" << "40";
        }
        const int gesendet = 2 - beantwortet;
        leere();
        const QStringList r = Pymodbus(meister, schritte);
        const std::vector<int> us = luecken(gesendet);
        antworten += r;
        for (int j = 0; j < gesendet; ++j) {
            if (j < r.size() && r[j] == QStringLiteral("exception 2")) {
                ++beantwortet;
                continue;
            }
            // Lost: sent again only where the test's own side lost it, the
            // line broke it or never carried it.
            if (size_t(j) < us.size() && us[size_t(j)] < STILLE_US) {
                ADD_FAILURE() << "a frame the line delivered whole (largest gap " << us[size_t(j)]
                              << " us) got no answer";
                nochmal = false;
            }
        }
    }
    EXPECT_EQ(beantwortet, 2) << antworten.join(", ").toStdString() << "\n"
                              << bericht.join("\n").toStdString() << "\n"
                              << unit.Log().toStdString();
    leitung.closeWriteChannel();
    if (!leitung.waitForFinished(5000))
        leitung.kill();
    EXPECT_TRUE(unit.EinheitLaeuft());
}

} // namespace
