// The process-data export: the companion stand-in writes process.csv onto
// the mounted stick; without an answer the export ends after 50 s of a
// stepped clock while the GUI thread's watchdog kick goes on.
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Prozessdaten.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/TimingWindow.h"
#include "platform/Watchdog.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/UsbStick.h"
#include "support/Warte.h"
#include "support/ZidKonsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Prozessdaten : public ::testing::Test {
protected:
    void SetUp() override { proc = &bruecke; }
    void TearDown() override
    {
        proc = nullptr;
        bruecke.Stop();
        vSetzeProzessDatenUhr(nullptr);
    }
    Bildschirm b;
    UsbStick stick{b.root};
    NodeProcess bruecke;
};

TEST_F(Prozessdaten, TheCompanionStandInWritesProcessCsvOntoTheStick)
{
    installiereZidStandIn(b.root.path());
    bruecke.process();
    // The stand-in has started once its console is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(b.root.file("/run/zid-node.sock")); }, 30000));

    Bediener bediener(Bediener::Rechts);
    SpeichereProzessDaten();
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T1193_DIALOG_ProzessDatenUSBKannDauern),
                                                      TextVon(T1194_DIALOG_ProzessDatenVorgabeZeitOk)}));
    EXPECT_TRUE(stick.Lies("process.csv").startsWith("TIME"));
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Prozessdaten, WithoutAnAnswerT1147After50SecondsWhileTheWatchdogIsKicked)
{
    // The unit's clock runs 25 times faster: 50 s pass in 2 s.
    QElapsedTimer echt;
    echt.start();
    vSetzeProzessDatenUhr([&] { return echt.elapsed() * 25; });
    platform::prepareDeviceRoot();
    TimingWindow fenster;
    fenster.TimerWatchDog->setInterval(100);
    const QString watchdog = b.root.file("/dev/watchdog");

    // No companion runs: the request stays unanswered.
    std::vector<qint64> kicks;
    Bediener bediener(Bediener::Rechts);
    bediener.waehrendOffen = [&] { kicks.push_back(QFileInfo(watchdog).size()); };
    const qint64 start = echt.elapsed() * 25;
    SpeichereProzessDaten();
    const qint64 dauer = echt.elapsed() * 25 - start;
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T1193_DIALOG_ProzessDatenUSBKannDauern),
                                                      TextVon(T1147_FehlerBeimExportieren)}));
    EXPECT_GE(dauer, PROZESSDATEN_FRIST_MS);
    // A look of the real clock, stretched where the build runs slower.
    EXPECT_LT(dauer, PROZESSDATEN_FRIST_MS + 25 * Frist(1500)) << "within a look of the limit";
    ASSERT_EQ(kicks.size(), 2u);
    EXPECT_GE(kicks[1] - kicks[0], 5) << "the watchdog was kicked during the wait";
    EXPECT_TRUE(bruecke.NodeSchreibtNoch);
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Prozessdaten, TheOutcomeFollowsTheCompanionsAnswerNotTheTimeSpentOnTheFirstMessage)
{
    std::atomic<qint64> jetzt{0};
    vSetzeProzessDatenUhr([&] { return jetzt.load(); });
    Bediener bediener(Bediener::Rechts);
    // The operator leaves the first message open for a minute, meanwhile
    // the companion has written the file.
    bediener.waehrendOffen = [&] {
        if (bediener.gesehen.size() == 1) {
            jetzt += 60000;
            bruecke.NodeSchreibtNoch = false;
        }
    };
    SpeichereProzessDaten();
    EXPECT_EQ(bediener.gesehen.back(), TextVon(T1194_DIALOG_ProzessDatenVorgabeZeitOk));

    // The same minute without an answer: the failure at once.
    bediener.gesehen.clear();
    bediener.waehrendOffen = [&] {
        if (bediener.gesehen.size() == 1)
            jetzt += 60000;
    };
    QElapsedTimer t;
    t.start();
    SpeichereProzessDaten();
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_EQ(bediener.gesehen.back(), TextVon(T1147_FehlerBeimExportieren));
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Prozessdaten, AStickThatDoesNotMountAsksNothingOfTheCompanion)
{
    QDir(stick.Datei(QString())).removeRecursively();
    Bediener bediener(Bediener::Rechts);
    SpeichereProzessDaten();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1147_FehlerBeimExportieren)});
    EXPECT_FALSE(bruecke.NodeSchreibtNoch);
    EXPECT_TRUE(stick.Frei());
}

} // namespace
