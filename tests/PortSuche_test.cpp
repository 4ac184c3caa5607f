// The search for the serial ports' devices: it runs in a thread of its own,
// so that a slow file system does not hold the start-up thread; a port
// linked later is opened there and works in the start-up thread, one
// unplugged is given up, and one linked again is opened with the machine
// port's settings as the start-up thread applied them last.
#include "Application/Regler/Drproto.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/InitThread.h"
#include "Application/Tools/PortSuche.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "support/HostRoot.h"
#include "support/SeriellePorts.h"
#include "support/Warte.h"
#include "support/XvfbEinheit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSerialPort>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace {

// The path resolution of the search, standing in for a file system that
// may be held as long as the test wants.
std::atomic<bool> halten{false};
std::atomic<bool> gehalten{false};
std::atomic<bool> imPortThread{false};
std::atomic<int> aufloesungen{0};
// While set, the machine port's device is gone for the search; the count
// of resolutions when the search first found it so.
std::atomic<bool> maschinenPortWeg{false};
std::atomic<int> wegGefunden{-1};

QString Aufloesung(const QString &pfad)
{
    if (IstPortThread())
        imPortThread = true;
    const int n = ++aufloesungen;
    if (maschinenPortWeg && pfad.endsWith(QLatin1String("/ttymxc4"))) {
        int keine = -1;
        wegGefunden.compare_exchange_strong(keine, n);
        return QString();
    }
    while (halten) {
        gehalten = true;
        QThread::msleep(5);
    }
    gehalten = false;
    return QFileInfo(pfad).canonicalFilePath();
}

QMutex beobachtungMutex;
QByteArray beobachtet;

void Beobachter(eSerialPort port, const QByteArray &daten)
{
    QMutexLocker lock(&beobachtungMutex);
    if (port == eSerialPort::Uart5)
        beobachtet += daten;
}

// Runs WORK in the start-up thread and waits for it.
template <typename F>
void ImPortThread(F work)
{
    std::atomic<bool> fertig{false};
    ASSERT_TRUE(ImPortThreadAusfuehren([&] {
        work();
        fertig = true;
    }));
    ASSERT_TRUE(Warte([&] { return fertig.load(); }));
}

bool MaschinenPortOffen()
{
    bool offen = false;
    ImPortThread([&] { offen = serialPort_uart5->isOpen(); });
    return offen;
}

// Bytes both ways between the line's master and the start-up thread's port.
void Austausch(const Leitung &leitung, const QByteArray &hin, const QByteArray &zurueck)
{
    {
        QMutexLocker lock(&beobachtungMutex);
        beobachtet.clear();
    }
    ASSERT_EQ(::write(leitung.master, hin.constData(), size_t(hin.size())), hin.size());
    EXPECT_TRUE(Warte([&] {
        QMutexLocker lock(&beobachtungMutex);
        return beobachtet.size() >= hin.size();
    }));
    {
        QMutexLocker lock(&beobachtungMutex);
        EXPECT_EQ(beobachtet, hin);
    }
    ImPortThread([&] { serialPort_uart5->write(zurueck); });
    EXPECT_EQ(leitung.Lies(zurueck.size()), zurueck);
}

} // namespace

class PortSucheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(root.file("/dev"));
        PortSuche::SetzeAufloesung(&Aufloesung);
        put_parameter(SIO_PROTOKOLL, 0, 0, 0, FALSE); // the bytes are read and discarded
        SetzeSerialBeobachter(Beobachter);
        ASSERT_TRUE(start.Starten());
    }
    void TearDown() override
    {
        halten = false;
        maschinenPortWeg = false;
        start.quit();
        start.wait();
        SetzeSerialBeobachter(nullptr);
        PortSuche::SetzeAufloesung(nullptr);
    }

    HostRoot root;
    PortThread start;
};

TEST_F(PortSucheTest, SearchesInItsOwnThreadOpensALaterLinkAndTakesTheSettingsAppliedLast)
{
    const QString geraet = root.file("/dev/ttymxc4");
    ASSERT_TRUE(Warte([] { return SerielleSchnittstellenBereit(); }));
    EXPECT_FALSE(MaschinenPortOffen()) << "nothing linked at the start";

    // A held search holds nothing of the start-up thread: its work runs
    // while the path resolution waits.
    const int vorher = aufloesungen;
    halten = true;
    ASSERT_TRUE(Warte([] { return gehalten.load(); }));
    std::atomic<int> laeufe{0};
    for (int i = 0; i < 20; ++i)
        ImPortThread([&] { ++laeufe; });
    EXPECT_EQ(laeufe, 20);
    EXPECT_TRUE(gehalten) << "still held";
    halten = false;
    EXPECT_GT(aufloesungen, vorher);

    // The interface applies its settings while the port is missing.
    put_parameter(SIO_FORMAT, 0, 7, 0, FALSE);   // 8N1
    put_parameter(SIO_BAUDRATE, 0, 4, 0, FALSE); // 19200
    ImPortThread([] { MaschinenPortEinrichten(); });

    // Linked later: opened at the search's next round, with those settings.
    Leitung erste;
    ASSERT_GE(erste.master, 0);
    ASSERT_TRUE(QFile::link(erste.Slave(), geraet));
    ASSERT_TRUE(Warte([] { return MaschinenPortOffen(); }, Frist(5 * PORT_SUCHE_MS)));
    EXPECT_TRUE(Stty(erste.Slave()).contains(QStringLiteral("speed 19200 baud")));
    Austausch(erste, "\x02" "01RD\x03", "\x06" "ANTWORT");

    // Unplugged: given up; a change of settings meanwhile goes to the
    // next port.
    ASSERT_TRUE(QFile::remove(geraet));
    ASSERT_TRUE(Warte([] { return !MaschinenPortOffen(); }, Frist(5 * PORT_SUCHE_MS)));
    put_parameter(SIO_BAUDRATE, 0, 3, 0, FALSE); // 9600
    ImPortThread([] { MaschinenPortEinrichten(); });
    int rate = 0;
    ImPortThread([&] { rate = serialPort_uart5->baudRate(); });
    EXPECT_EQ(rate, 9600) << "kept by the port object that stands in";

    // Another line linked at the path: opened and working.
    Leitung zweite;
    ASSERT_GE(zweite.master, 0);
    ASSERT_TRUE(QFile::link(zweite.Slave(), geraet));
    ASSERT_TRUE(Warte([] { return MaschinenPortOffen(); }, Frist(5 * PORT_SUCHE_MS)));
    EXPECT_TRUE(Stty(zweite.Slave()).contains(QStringLiteral("speed 9600 baud")));
    Austausch(zweite, "\x02" "02RD\x03", "\x06" "ZWEITE");

    EXPECT_FALSE(imPortThread) << "the start-up thread resolved a device path";
}

// The search gives the machine port up (its device gone) and hands the
// give-up to the start-up thread, which is busy: the production test
// starts there first and opens the port again as its own. The give-up
// that runs after it leaves the test's port open and in its place.
TEST_F(PortSucheTest, GiveUpQueuedBeforeTheProductionTestLeavesTheTestsPortAlone)
{
    Leitung leitung;
    ASSERT_TRUE(leitung.Verbinden(root.file("/dev/ttymxc4")));
    ASSERT_TRUE(Warte([] { return MaschinenPortOffen(); }, Frist(5 * PORT_SUCHE_MS)));

    std::atomic<QSerialPort *> testPort{nullptr};
    std::atomic<bool> gegeben{false}, fertig{false};
    ASSERT_TRUE(ImPortThreadAusfuehren([&] {
        maschinenPortWeg = true;
        wegGefunden = -1;
        // The give-up is handed over right after the search found the
        // device gone, before the round's end; the next round's first
        // resolution comes after it. No events of this thread meanwhile:
        // the give-up must wait behind the test's start.
        for (int ms = 0; ms < Frist(5 * PORT_SUCHE_MS) && !gegeben; ms += 5) {
            gegeben = wegGefunden >= 0 && aufloesungen > wegGefunden;
            QThread::msleep(5);
        }
        put_parameter(FERTIGUNGSTEST_START, 0, 1, NUR_RAM, FALSE);
        if (gegeben && On_500ms_Timer())
            testPort = serialPort_uart5;
        fertig = true;
    }));
    ASSERT_TRUE(Warte([&] { return fertig.load(); }, Frist(10 * PORT_SUCHE_MS)));
    ASSERT_TRUE(gegeben) << "the search found the device gone";
    ASSERT_TRUE(fertigungstest_aktiv);

    bool offen = false;
    QSerialPort *port = nullptr;
    ImPortThread([&] { // after the give-up
        port = serialPort_uart5;
        offen = port->isOpen();
        if (offen)
            port->write("RS232UU");
    });
    EXPECT_EQ(port, testPort.load()) << "the test's port was given up";
    EXPECT_TRUE(offen);
    EXPECT_EQ(leitung.Lies(7, 2000), QByteArray("RS232UU")) << "the test's loopback reaches its line";

    ImPortThread([] {
        delete FertigungsTestWindow;
        FertigungsTestWindow = nullptr;
    });
    fertigungstest_aktiv = false;
}
