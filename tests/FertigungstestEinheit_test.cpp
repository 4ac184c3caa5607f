// The production test end to end, as the factory bench runs it: the unit
// under Xvfb with unit-sim on a fresh host root, the serial bench
// (support/pruefstand_seriell.py) on the machine port and on the
// distributor side of the IO bus in place of the simulator's link,
// python-can (support/can_7400.py) on the unit's CAN adapter, two sticks
// and the SD card in the root, and no external EEPROM. The bench opens the
// service level with the code of the unit's own provisioning file and
// writes 2 into the production-test start by real clicks; the test then
// runs on the unit's own threads and timers, asks the operator about the
// missing EEPROM, and the simulator counts the IO-bus requests all along.

#include "Application/Menu.h"
#include "Application/PC/AlarmLogDatei.h"
#include "Application/Regler/Drpara.h"
#include "support/Bildschirm.h"
#include "support/Pruefstand.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The small box's left-hand key (no).
const QPoint NEIN_TASTE(260, 340);

QByteArray Datei(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(pfad.section(QLatin1Char('/'), 0, -2));
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// TEXT with bytes outside printable ASCII as "<hh>".
std::string Lesbar(const QString &text)
{
    std::string s;
    for (const char c : text.toLatin1())
        s += c >= 0x20 && c < 0x7F ? std::string(1, c) : QString::asprintf("<%02x>", unsigned(quint8(c))).toStdString();
    return s;
}

// The X window of the unit's question box (its title "Ask"), empty while
// none is open.
QString FrageFenster(const XvfbEinheit &e)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), e.Display());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Ask$")});
    return p.waitForFinished(10000) ? QString::fromLatin1(p.readAllStandardOutput()).trimmed() : QString();
}

// The simulator's status lines so far: (its seconds, requests seen).
std::vector<std::pair<int, qulonglong>> Anfragen(const XvfbEinheit &e)
{
    static const QRegularExpression zeile(QStringLiteral("^t=(\\d+)s .* req (\\d+) "));
    std::vector<std::pair<int, qulonglong>> z;
    for (const QString &l : QString::fromLatin1(Datei(e.Root() + QStringLiteral("/sim.log"))).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = zeile.match(l);
        if (m.hasMatch())
            z.emplace_back(m.captured(1).toInt(), m.captured(2).toULongLong());
    }
    return z;
}

TEST(FertigungstestEinheit, RepairTestFromTheServiceLevelWithTheBenchPeersAndTheEepromQuestionUnderXvfb)
{
    Bildschirm zustand; // a fresh unit's parameters in this process, for the lists' slots
    const int datum = Slot(MenuBasic, SYSTEM_DATE);
    const int start = Slot(MenuServiceEbeneQzm, FERTIGUNGSTEST_START);
    ASSERT_GE(datum, 0);
    ASSERT_GE(start, 0);

    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    const QString root = e.Root();
    // The newer board with its SD card; a stick in each USB port.
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/home/root/bsp.txt"), "K6240.03\n"));
    for (const auto &stick : {std::make_pair("sda1", "test1"), std::make_pair("sdb1", "test2")}) {
        ASSERT_TRUE(Schreibe(root + QStringLiteral("/sticks/%1/usbtest").arg(stick.first), stick.second));
        ASSERT_TRUE(Schreibe(root + QStringLiteral("/dev/%1").arg(stick.first), QByteArray()));
    }
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/dev/mmcblk0p1"), QByteArray()));
    QDir().mkpath(root + QStringLiteral("/sticks/mmcblk0p1"));
    QDir().mkpath(root + QStringLiteral("/media/usb-drive"));
    // No external EEPROM on this board: its device folder cannot come.
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050"), QByteArray()));
    // The bench takes ttymxc4 and, from the simulator, ttymxc5.
    std::unique_ptr<SeriellerPruefstand> bank;
    e.VorEinheit = [&] {
        bank = std::make_unique<SeriellerPruefstand>(root, QStringList{});
        return bank->bereit();
    };

    QElapsedTimer uhr;
    uhr.start();
    QString fehler;
    ASSERT_TRUE(StarteInDieGrundeinstellungen(e, &fehler)) << qPrintable(fehler);
    const qint64 gestartet = uhr.elapsed();
    // The CAN master waits for the adapter's link, which the unit makes
    // when the test starts CANopen.
    QProcess can;
    can.setProcessChannelMode(QProcess::MergedChannels);
    can.start(QStringLiteral("/usr/bin/python3"),
              {qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/can_7400.py"),
               root + QStringLiteral("/dev/can0"), QStringLiteral("1"), QStringLiteral("60")});
    ASSERT_TRUE(can.waitForStarted(5000));

    // The service code in the date's keypad opens the service level.
    ASSERT_TRUE(GibInListeEin(e, datum, SERVICE_CODE, &fehler)) << qPrintable(fehler);
    QThread::msleep(Frist(1000)); // the list opens the level on its next refresh
    e.Bildschirm().save(Ordner() + QStringLiteral("/fertigungstest_serviceebene.png"));
    const QString alog = root + QStringLiteral("/home/root/alog.dat");
    EXPECT_NE(Datei(alog), AlogLeererInhalt()) << "the restart is in the alarm log";

    const int simVorher = Anfragen(e).empty() ? 0 : Anfragen(e).back().first;
    const qint64 vorTest = uhr.elapsed();
    ASSERT_TRUE(WaehleInListe(e, start, 2, &fehler)) << qPrintable(fehler); // the repair test

    // The operator is asked whether to go on without the external EEPROM;
    // the test takes no step meanwhile, the bus runs on. No: the next step
    // asks again; yes: the test goes on.
    const QImage frage = Warte(e, 60000, [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX); });
    ASSERT_FALSE(frage.isNull()) << "no question";
    frage.save(Ordner() + QStringLiteral("/fertigungstest_frage.png"));
    const QString erste = FrageFenster(e);
    ASSERT_FALSE(erste.isEmpty());
    QThread::msleep(Frist(2000));
    ASSERT_TRUE(Klick(e, NEIN_TASTE));
    // The next step asks again: a box of its own.
    ASSERT_TRUE(WarteBis(e, 10000, [&] {
        const QString f = FrageFenster(e);
        return !f.isEmpty() && f != erste;
    })) << "asked again";
    // It opened in place of the first box.
    ASSERT_TRUE(e.KlickInBox(OK_TASTE));
    // The end: the alarm log emptied by the test's last step.
    const bool leer = WarteBis(e, 90000, [&] { return Datei(alog) == AlogLeererInhalt(); });
    const qint64 testDauer = uhr.elapsed() - vorTest;
    EXPECT_TRUE(leer) << qPrintable(e.EinheitLog());
    QThread::msleep(Frist(2000)); // and it stays empty
    EXPECT_EQ(Datei(alog), AlogLeererInhalt());
    e.Bildschirm().save(Ordner() + QStringLiteral("/fertigungstest_ende.png")); // the final code in the list
    EXPECT_TRUE(e.LaeuftEinheit());

    // The peers saw the strings on the right ports, the routing line set,
    // and nothing else from the test's first string on (before it the bus
    // served the distributor side).
    QStringList empfangen = bank->Empfangen();
    while (!empfangen.isEmpty() && !empfangen.first().endsWith(QStringLiteral("RS485UU")))
        empfangen.removeFirst();
    EXPECT_EQ(empfangen, (QStringList{"ttymxc5 gpio8=0 RS485UU", "ttymxc4 gpio8=0 RS485UU", "ttymxc4 gpio8=0 RS232UU",
                                      "ttymxc4 gpio8=1 TTYUU"}))
        << Lesbar(bank->Empfangen().join(QLatin1Char('|')));
    ASSERT_TRUE(can.state() == QProcess::NotRunning || can.waitForFinished(10000));
    EXPECT_TRUE(can.readAll().startsWith("OK 7400")) << "the master read the object";
    EXPECT_EQ(QDir(root + QStringLiteral("/var/lib/host-mounts")).entryList({QStringLiteral("sd*")}, QDir::Dirs),
              QStringList{})
        << "no stick left mounted";

    // The IO bus ran on at 100 requests a second through the whole test,
    // as it did before the start key. A tick thread that waits (for a
    // command, a pause or the operator) loses whole seconds: every second
    // from the start key to now keeps a quarter of the rate at least. A
    // loaded machine's late timer costs some requests in any second: the
    // mean may fall short of the seconds before the start key only by that.
    const auto zeilen = Anfragen(e);
    auto rate = [&zeilen](int von, int bis, qulonglong *wenigste, std::string *folge) {
        qulonglong summe = 0;
        int n = 0;
        for (size_t i = 1; i < zeilen.size(); ++i) {
            if (zeilen[i - 1].first < von || zeilen[i].first > bis)
                continue;
            const qulonglong d = zeilen[i].second - zeilen[i - 1].second;
            *wenigste = std::min(*wenigste, d);
            *folge += ' ' + std::to_string(d);
            summe += d;
            ++n;
        }
        return std::make_pair(n, n ? double(summe) / n : 0.0);
    };
    const int simJetzt = zeilen.empty() ? 0 : zeilen.back().first;
    qulonglong wenigste = ~0ull, wenigsteVorher = ~0ull;
    std::string folge, folgeVorher;
    const auto [sekunden, imTest] = rate(simVorher, simJetzt, &wenigste, &folge);
    const auto [sekundenVorher, vorher] = rate(simVorher - 10, simVorher, &wenigsteVorher, &folgeVorher);
    ASSERT_GE(sekunden * 1000, testDauer) << "a status line every second";
    ASSERT_GE(sekundenVorher, 5);
    EXPECT_GE(wenigste, 25u) << folge;
    EXPECT_GE(imTest, vorher - 10.0) << folge << " against" << folgeVorher;
    std::printf("unit up after %lld ms, the test took %lld ms; IO-bus requests a second: %.1f in %d s of the test "
                "(at least %llu:%s), %.1f in %d s before (at least %llu:%s)\n",
                static_cast<long long>(gestartet), static_cast<long long>(testDauer), imTest, sekunden, wenigste,
                folge.c_str(), vorher, sekundenVorher, wenigsteVorher, folgeVorher.c_str());
}

} // namespace
