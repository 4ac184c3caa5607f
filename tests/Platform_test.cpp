// The host platform layer: device paths under the host root and the one
// command runner.
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(DevicePath, ResolvesDevicePathsUnderTheRoot)
{
    HostRoot root;
    EXPECT_EQ(platform::devicePath("/dev/watchdog"), root.path() + "/dev/watchdog");
    EXPECT_EQ(platform::applicationDir(), root.path() + "/home/root");
    EXPECT_EQ(platform::serialPortPath("ttymxc4"), root.path() + "/dev/ttymxc4");
    EXPECT_EQ(platform::devicePath("home/root/x"), root.path() + "/home/root/x");
}

TEST(DevicePath, RefusesPathsThatClimbOutOfTheRoot)
{
    HostRoot root;
    EXPECT_TRUE(platform::devicePath("/home/root/../../etc/passwd").isEmpty());
    EXPECT_TRUE(platform::devicePath("..").isEmpty());
    EXPECT_FALSE(platform::isUnderRoot(root.path() + "/../elsewhere"));
    EXPECT_TRUE(platform::isUnderRoot(root.path() + "/home/root/a/b"));
}

TEST(CommandRunner, RecordsEveryCommandAndRunsOnlyHarmlessOnes)
{
    HostRoot root;
    // Commands that would change this machine are recorded, not run.
    auto r = platform::runCommand("date", {"-s", "2020-01-01 00:00"}, 1000);
    EXPECT_TRUE(r.ok());
    r = platform::runCommand("/sbin/shutdown", {"-r", "now"}, 1000);
    EXPECT_TRUE(r.ok());
    // mkdir runs, but under the root.
    r = platform::runCommand("mkdir", {"-p", "/media/usb-drive"}, 2000);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(QFileInfo(root.file("/media/usb-drive")).isDir());

    const QString log = QString::fromUtf8(root.read("/var/log/commands.log"));
    EXPECT_TRUE(log.contains("date -s \"2020-01-01 00:00\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("/sbin/shutdown -r now"));
    EXPECT_TRUE(log.contains("mkdir -p /media/usb-drive"));
}

TEST(CommandRunner, RefusesPathsOutsideTheRoot)
{
    HostRoot root;
    const QString outside = QDir::tempPath() + "/zrp2-must-not-exist";
    for (const QStringList &args : {QStringList{"-p", "/home/root/../../x"}, QStringList{"relative"}}) {
        const auto r = platform::runCommand("mkdir", args, 1000);
        EXPECT_TRUE(r.refused);
        EXPECT_FALSE(r.ok());
    }
    const auto r = platform::runCommand("chmod", {"777", "/../../etc"}, 1000);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(QFileInfo::exists(outside));
}

TEST(CommandRunner, ResponderAnswersRecordedCommands)
{
    HostRoot root;
    platform::setCommandResponder([](const QString &p, const QStringList &) -> std::optional<platform::CommandResult> {
        if (p != "ip")
            return std::nullopt;
        platform::CommandResult r;
        r.started = true;
        r.exitCode = 0;
        r.output = "inet 192.168.0.10/24\n";
        return r;
    });
    EXPECT_EQ(platform::runCommand("ip", {"addr"}, 1000).output, QByteArray("inet 192.168.0.10/24\n"));
    EXPECT_TRUE(platform::runCommand("route", {}, 1000).output.isEmpty());
    platform::setCommandResponder({});
}
