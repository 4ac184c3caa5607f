// The unit as a user starts it: build/bin/ZRP2 headless on an empty host
// root, without any serial port, with the companion stand-in.
#include "support/ZidKonsole.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "support/EinheitProzess.h"

#include <vector>

TEST(ProcessStart, StartsHeadlessLogsFirstKicksWatchdogAndRunsWithoutPorts)
{
    const QString bauOrdner = qEnvironmentVariable("ZRP2_BUILD_DIR");
    ASSERT_FALSE(bauOrdner.isEmpty());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    installiereZidStandIn(root.path());

    QProcess unit;
    ASSERT_TRUE(StarteEinheit(unit, root.path()));

    // Follow the watchdog file: each kick appends one "1". The start-up
    // thread also kicks inside the long parameter-load loops: a burst of
    // kicks within one second counts as one.
    const QString watchdog = root.path() + "/dev/watchdog";
    std::vector<qint64> kickZeiten;
    QElapsedTimer t;
    t.start();
    qint64 groesse = 0;
    while (t.elapsed() < 30000 && kickZeiten.size() < 3 && unit.state() == QProcess::Running) {
        const qint64 neu = QFileInfo(watchdog).size();
        if (neu > groesse && (kickZeiten.empty() || t.elapsed() - kickZeiten.back() >= 1000))
            kickZeiten.push_back(t.elapsed());
        groesse = neu;
        unit.waitForFinished(20);
    }
    // Past the 5 s mark, when the navigation bar replaced the logo.
    while (t.elapsed() < kickZeiten.front() + 5500 && unit.state() == QProcess::Running)
        unit.waitForFinished(50);
    const bool laeuft = unit.state() == QProcess::Running;
    // The unit has started its companion, which ends with the unit.
    const QString begleiter = root.path() + "/run/zid-node.sock";
    const QByteArray begleiterStatus = zidBefehl(root.path(), "status");
    unit.kill();
    unit.waitForFinished(5000);
    while (QFileInfo::exists(begleiter) && t.elapsed() < 60000)
        QThread::msleep(50);
    EXPECT_TRUE(begleiterStatus.contains("gateway off")) << begleiterStatus.constData();
    EXPECT_FALSE(QFileInfo::exists(begleiter));
    const QString log = QString::fromLocal8Bit(unit.readAllStandardError());

    EXPECT_TRUE(laeuft) << log.toStdString();
    // The watchdog keeps being kicked while the unit runs (the 2 s period
    // itself is checked in-process, without wall-clock timing).
    ASSERT_GE(kickZeiten.size(), 3u) << log.toStdString();

    const auto logZeilen = log.split('\n');
    QString ersteLogZeile;
    for (const QString &z : logZeilen) {
        if (z.startsWith("Log ")) {
            ersteLogZeile = z;
            break;
        }
    }
    EXPECT_TRUE(QRegularExpression(R"(^Log "\d\d:\d\d:\d\d\.\d{3}" "ZID-Start"$)").match(ersteLogZeile).hasMatch())
        << ersteLogZeile.toStdString();
    EXPECT_TRUE(log.contains("InitStart"));
    EXPECT_TRUE(log.contains("Port nicht geoeffnet"));
    EXPECT_TRUE(log.contains("TimerUpdate")) << log.toStdString();
    // The threads' priorities and ids are a debug trace, not the unit's log.
    EXPECT_FALSE(log.contains("Priority=")) << log.toStdString();
    EXPECT_FALSE(log.contains("From main thread")) << log.toStdString();
    EXPECT_TRUE(QFileInfo(root.path() + "/home/root").isDir());
    QFile befehle(root.path() + "/var/log/commands.log");
    ASSERT_TRUE(befehle.open(QIODevice::ReadOnly));
    EXPECT_TRUE(befehle.readAll().contains("nice -n 10 node " + root.path().toUtf8() + "/home/root/zid_node/zid.server.js"));
}
