// Board-support release, Profibus link selection (the link itself:
// Vpc3Spi_test), file-system flush, commands kept off the GUI thread, the
// input-word preset and the log line format.
#include "Application/Regler/Drproto.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/Tools/WorkerThreads.h"
#include "platform/CommandRunner.h"
#include "support/HostRoot.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

TEST(Systemdienste, BoardSupportReleaseSelectsProfibusBusAndLine)
{
    struct Fall {
        const char *name;
        std::optional<QByteArray> inhalt; // nullopt: no file
        bool k6240;
    };
    // The literal with the NUL is split because \0 followed by 03 would be read as one octal
    // escape. Its length 8 is given since the string would otherwise end at the NUL.
    const Fall faelle[] = {
        {"exact", QByteArray("K6240.03"), true},
        {"trailing newline", QByteArray("K6240.03\n"), true},
        {"more after 8 bytes", QByteArray("K6240.031 build 7\n"), true},
        {"first seven chars", QByteArray("K6240.0"), false},
        {"lower case", QByteArray("k6240.03"), false},
        {"empty file", QByteArray(), false},
        {"other release", QByteArray("K6240.02"), false},
        {"NUL inside", QByteArray("K6240\0" "03", 8), false},
        {"no file", std::nullopt, false},
    };
    for (const Fall &f : faelle) {
        // A new root for each case, so that "no file" does not find the file of the case before.
        HostRoot root;
        if (f.inhalt)
            root.write("/home/root/bsp.txt", *f.inhalt);
        EXPECT_EQ(CheckBSPVersion(), f.k6240) << f.name;
        const ProfibusAnschluss a = ProfibusAnschlussWaehlen();
        EXPECT_EQ(a.spiBus, f.k6240 ? 0 : 1) << f.name;
        EXPECT_EQ(a.gpio, f.k6240 ? 137 : 1) << f.name;
    }
}

// Checks the command by the log the runner writes under the host root: sync without arguments,
// marked as run.
TEST(Systemdienste, SyncFlashRunsSyncWithATimeLimit)
{
    HostRoot root;
    SyncFlash();
    const QString log = QString::fromUtf8(root.read("/var/log/commands.log"));
    EXPECT_TRUE(log.contains(QRegularExpression(" sync    # run\\n"))) << log.toStdString();
}

// The result is 0x1067 plus bit 0x4000 of the old value. 0xFFFF thus becomes 0x5067, and 0xBFFF,
// which has all bits but that one, becomes 0x1067.
TEST(Systemdienste, SimuWerteLadenKeepsOnlyBit4000)
{
    const struct {
        T_UNSIGNED16 vorher, nachher;
    } faelle[] = {{0x0000, 0x1067}, {0xFFFF, 0x5067}, {0x4000, 0x5067}, {0xBFFF, 0x1067}};
    for (const auto &f : faelle) {
        u16ExtKontakte = f.vorher;
        SimuWerteLaden();
        EXPECT_EQ(u16ExtKontakte.load(), f.nachher) << std::hex << f.vorher;
    }
}

namespace {
// Qt takes a plain function as message handler, which cannot capture the test's list, so the list
// is reached through this pointer. While it is null, messages are dropped.
QStringList *mitschnitt = nullptr;
void Mitschreiben(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    if (mitschnitt)
        *mitschnitt << msg;
}
} // namespace

TEST(Log, LineHasWordTimeAndTextQuotedOnlyByLogS)
{
    QStringList zeilen;
    // Set before the handler is installed and cleared after the old one is back, because the list
    // is local to this test.
    mitschnitt = &zeilen;
    const QtMessageHandler alt = qInstallMessageHandler(Mitschreiben);
    LogS("ZID-Start");
    Log("Init DataFlash OK!");
    // A null text still writes a line, with word and time but no text; the count of four below
    // includes it.
    Log(nullptr);
    LogS("say \"hi\"");
    // Put back before the first ASSERT, which may leave the test early and would leave the handler
    // installed.
    qInstallMessageHandler(alt);
    mitschnitt = nullptr;

    ASSERT_EQ(zeilen.size(), 4);
    const QString zeit = "\"\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\"";
    EXPECT_TRUE(QRegularExpression("^Log " + zeit + " \"ZID-Start\"$").match(zeilen[0]).hasMatch()) << zeilen[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^Log " + zeit + " Init DataFlash OK!$").match(zeilen[1]).hasMatch()) << zeilen[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^Log " + zeit + " ?$").match(zeilen[2]).hasMatch()) << zeilen[2].toStdString();
    // LogS puts quotes around the text and a backslash before quotes inside it.
    EXPECT_TRUE(zeilen[3].endsWith(" \"say \\\"hi\\\"\"")) << zeilen[3].toStdString();
}

TEST(Systemdienste, CommandsOfTheGuiThreadRunOnAHelperWhileItsTimersGoOn)
{
    HostRoot root;
    QThread *gui = QThread::currentThread();
    // Written by whichever thread runs the command and read here only after that command has
    // returned.
    QThread *lief = nullptr;
    std::atomic<bool> timerLief{false};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { timerLief = true; });
    // The timer belongs to this thread, so it fires only if the thread keeps handling events while
    // it waits for the command.
    timer.start(1);
    platform::setCommandResponder([&](const QString &, const QStringList &) -> std::optional<platform::CommandResult> {
        lief = QThread::currentThread();
        // Waits for the GUI thread's timer: a GUI thread blocked in the
        // command would never fire it.
        for (int i = 0; i < 5000 && !timerLief; ++i)
            QThread::msleep(1);
        platform::CommandResult r;
        r.started = true;
        r.exitCode = 0;
        r.output = "aus";
        return r;
    });
    const platform::CommandResult r = BefehlAusfuehren("hwclock", {"-r"}, 1000);
    // The responder refers to locals of this test, so it must be gone before they are.
    platform::setCommandResponder({});
    EXPECT_EQ(r.output, QByteArray("aus"));
    EXPECT_NE(lief, gui);
    EXPECT_TRUE(timerLief);

    // Any other thread runs its command itself.
    QThread *selbst = nullptr;
    std::thread arbeiter([&] {
        // Overwrites the helper's thread noted above. Here the function has to run directly on the
        // calling thread.
        vFkt_AusserhalbGuiThread([&] { lief = QThread::currentThread(); });
        selbst = QThread::currentThread();
    });
    // Both pointers are complete after the join. They are only compared, as the thread they stand
    // for has ended.
    arbeiter.join();
    EXPECT_EQ(lief, selbst);
}
