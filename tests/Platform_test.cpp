// The host platform layer: device paths under the host root, the one
// command runner, the unit's clock, the periodic timer on absolute
// deadlines and the priority-inheriting locks.
#include "platform/Clock.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/Mount.h"
#include "platform/PiMutex.h"
#include "platform/RealTime.h"
#include "support/HostRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <thread>

// The unit's absolute paths are mapped by putting the root in front of them, so code under test
// can keep using the names it has on the device.
TEST(DevicePath, ResolvesDevicePathsUnderTheRoot)
{
    HostRoot root;
    EXPECT_EQ(platform::devicePath("/dev/watchdog"), root.path() + "/dev/watchdog");
    EXPECT_EQ(platform::applicationDir(), root.path() + "/home/root");
    EXPECT_EQ(platform::serialPortPath("ttymxc4"), root.path() + "/dev/ttymxc4");
    // A name without a leading slash is taken as relative to the root and gets the missing
    // separator.
    EXPECT_EQ(platform::devicePath("home/root/x"), root.path() + "/home/root/x");
}

TEST(DevicePath, RefusesPathsThatClimbOutOfTheRoot)
{
    HostRoot root;
    // Worked out, this path would be /etc/passwd and still lie below the root. It is refused for
    // its ".." steps all the same, and the refusal shows as an empty string that callers have to
    // check for.
    EXPECT_TRUE(platform::devicePath("/home/root/../../etc/passwd").isEmpty());
    EXPECT_TRUE(platform::devicePath("..").isEmpty());
    // isUnderRoot takes a complete host path, not a unit path, and has to resolve the ".." before
    // comparing; a plain prefix test would accept this one.
    EXPECT_FALSE(platform::isUnderRoot(root.path() + "/../elsewhere"));
    EXPECT_TRUE(platform::isUnderRoot(root.path() + "/home/root/a/b"));
}

TEST(CommandRunner, RecordsEveryCommandAndRunsOnlyHarmlessOnes)
{
    HostRoot root;
    // Commands that would change this machine are recorded, not run.
    auto r = platform::runCommand("date", {"-s", "2020-01-01 00:00"}, 1000);
    // A command that is only recorded reports success, so ok() does not tell a caller whether
    // anything was executed.
    EXPECT_TRUE(r.ok());
    r = platform::runCommand("/sbin/shutdown", {"-r", "now"}, 1000);
    EXPECT_TRUE(r.ok());
    // mkdir runs, but under the root.
    r = platform::runCommand("mkdir", {"-p", "/media/usb-drive"}, 2000);
    EXPECT_TRUE(r.ok());
    // The argument named a unit path, and the folder appears below the root: the runner translates
    // path arguments before it starts the program.
    EXPECT_TRUE(QFileInfo(root.file("/media/usb-drive")).isDir());

    // The record keeps the command as the unit gave it, with untranslated paths and with quotes
    // around an argument that contains a space.
    const QString log = QString::fromUtf8(root.read("/var/log/commands.log"));
    EXPECT_TRUE(log.contains("date -s \"2020-01-01 00:00\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("/sbin/shutdown -r now"));
    EXPECT_TRUE(log.contains("mkdir -p /media/usb-drive"));
}

TEST(CommandRunner, RefusesPathsOutsideTheRoot)
{
    HostRoot root;
    const QString outside = QDir::tempPath() + "/zrp2-must-not-exist";
    // A relative path is refused here, unlike in devicePath, which places it under the root.
    for (const QStringList &args : {QStringList{"-p", "/home/root/../../x"}, QStringList{"relative"}}) {
        const auto r = platform::runCommand("mkdir", args, 1000);
        // refused tells a command turned down by the runner from one that failed by itself; ok()
        // is false in either case.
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
        // Returning no value leaves the command to the runner's normal handling, which is why
        // "route" below has an empty output.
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
    // The responder is set through a free function and does not belong to the root object, so the
    // test takes it out again itself.
    platform::setCommandResponder({});
}

TEST(CommandRunner, StandardInputReachesTheCommandButNeverTheRecord)
{
    HostRoot root;
    QByteArray gesehen;
    platform::setCommandInputObserver(
        [&](const QString &, const QStringList &, const QByteArray &eingabe) { gesehen = eingabe; });
    const QByteArray geheim = "root:$6$salz$geheimer.hash\n";
    EXPECT_TRUE(platform::runCommand("chpasswd", {"-e"}, 1000, geheim).ok());
    // The observer refers to the local variable gesehen and must be gone before that variable goes
    // out of scope.
    platform::setCommandInputObserver({});
    EXPECT_EQ(gesehen, geheim);
    // The record holds program and arguments only. Data that must stay out of the log therefore
    // has to go through standard input, not through an argument.
    EXPECT_EQ(root.commands(), QStringList{"chpasswd -e"});
    const QByteArray log = root.read("/var/log/commands.log");
    EXPECT_FALSE(log.contains("salz")) << log.constData();
    EXPECT_FALSE(log.contains("root:")) << log.constData();
}

TEST(Clock, RecordedDateCommandsMoveTheUnitClockNotThisMachines)
{
    HostRoot root;
    const QDateTime maschine = QDateTime::currentDateTime();
    struct Fall {
        const char *argument;
        QDate tag;  // invalid: today's date as the unit clock had it
        QTime zeit; // invalid: the clock is not moved
    };
    // A date alone sets midnight, and a time alone keeps the clock's current date. Text that is no
    // valid date or time, such as 30 February or hour 25, leaves the clock running as it was.
    const Fall faelle[] = {
        {"2031-07-04", QDate(2031, 7, 4), QTime(0, 0)},
        {"13:45:10", QDate(), QTime(13, 45, 10)},
        {"2029-02-28 23:59:00", QDate(2029, 2, 28), QTime(23, 59)},
        {"2024-05-01 08:30", QDate(2024, 5, 1), QTime(8, 30)},
        {"2024-02-30", QDate(), QTime()},
        {"25:00:00", QDate(), QTime()},
        {"next friday", QDate(), QTime()},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.argument);
        // Read anew for each row, because the clock keeps what earlier rows set: the row with only
        // 13:45:10 is expected on 2031-07-04, the date from the row before it.
        const QDateTime vorher = platform::localNow();
        // Even the rows with an invalid argument report success, so the result does not show
        // whether the clock moved.
        EXPECT_TRUE(platform::runCommand("date", {"-s", f.argument}, 1000).ok());
        const QDateTime jetzt = platform::localNow();
        if (!f.zeit.isValid()) {
            // The clock runs on between the two readings, so the comparison allows a few seconds.
            EXPECT_LT(std::abs(vorher.secsTo(jetzt)), 5);
            continue;
        }
        EXPECT_EQ(jetzt.date(), f.tag.isValid() ? f.tag : vorher.date());
        EXPECT_LT(std::abs(QDateTime(jetzt.date(), f.zeit).secsTo(jetzt)), 5);
    }
    EXPECT_LT(std::abs(maschine.secsTo(QDateTime::currentDateTime())), 60);

    // A test's next root starts the clock at this machine's time again.
    platform::setHostClock(QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    // Building a root resets the clock, even while the first root still exists. The date in 2020
    // set just before would otherwise remain.
    HostRoot andere;
    EXPECT_LT(std::abs(QDateTime::currentDateTime().secsTo(platform::localNow())), 5);
}

TEST(Clock, AHeldClockStandsStillUntilADateCommandMovesIt)
{
    HostRoot root;
    // The odd 250 ms make the exact comparison below meaningful: a clock that dropped the
    // milliseconds would not match.
    const QDateTime halt(QDate(2026, 3, 3), QTime(14, 5, 0, 250));
    platform::holdHostClock(halt);
    QThread::msleep(20);
    EXPECT_EQ(platform::localNow().toMSecsSinceEpoch(), halt.toMSecsSinceEpoch());
    EXPECT_TRUE(platform::runCommand("date", {"-s", "2031-07-04 10:00:00"}, 1000).ok());
    // Setting the time also ends the hold, so a later reading must be greater than this one.
    const QDateTime gestellt = platform::localNow();
    QThread::msleep(20);
    EXPECT_GT(platform::localNow(), gestellt) << "runs again once set";
    EXPECT_EQ(gestellt.date(), QDate(2031, 7, 4));
}

namespace {

// A stick "D" plugged into the host root: its device node and its files.
void steckeEin(const HostRoot &root, const QString &d, const QByteArray &inhalt)
{
    // An empty file is enough for the device node. The medium's content lives in /sticks under the
    // same name, and a mount needs both parts.
    root.write("/dev/" + d, QByteArray());
    root.write("/sticks/" + d + "/liesmich.txt", inhalt);
}

} // namespace

TEST(HostMount, MountShowsTheSticksFilesAndUmountGivesThemBack)
{
    HostRoot root;
    steckeEin(root, "sdb1", "vom Stick");
    root.write("/media/usb-drive/darunter.txt", "Flash"); // hidden while mounted
    const QStringList mount = {"-o", "nosuid,nodev,noexec", "/dev/sdb1", "/media/usb-drive"};

    EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
    ASSERT_TRUE(platform::runCommand("mount", mount, 1000).ok());
    EXPECT_TRUE(platform::isMountPoint("/media/usb-drive"));
    // A trailing slash must not make the same folder look like a different one.
    EXPECT_TRUE(platform::isMountPoint("/media/usb-drive/"));
    EXPECT_EQ(root.read("/media/usb-drive/liesmich.txt"), QByteArray("vom Stick"));
    EXPECT_FALSE(QFileInfo::exists(root.file("/media/usb-drive/darunter.txt")));
    // The mounted folder has to be a real directory; a symbolic link could pass the reads above
    // but would look different to code that checks the file type.
    EXPECT_FALSE(QFileInfo(root.file("/media/usb-drive")).isSymLink());
    // Mounted twice, or a second medium on the same folder: refused.
    steckeEin(root, "sdc1", "anderer");
    // 32 is the status that the mount program uses for a failed mount, so callers see the same
    // number as on the unit.
    EXPECT_EQ(platform::runCommand("mount", mount, 1000).exitCode, 32);
    EXPECT_EQ(platform::runCommand("mount", {"/dev/sdc1", "/media/usb-drive"}, 1000).exitCode, 32);

    root.write("/media/usb-drive/export.txt", "neu");
    // By device or by mount point; the spare argument does no harm.
    ASSERT_TRUE(platform::runCommand("umount", {"/dev/sdb1", "/media/usb-drive"}, 1000).ok());
    EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
    // The file written through the mount point must end up on the stick, while the folder's own
    // file comes back into view.
    EXPECT_EQ(root.read("/sticks/sdb1/export.txt"), QByteArray("neu"));
    EXPECT_EQ(root.read("/media/usb-drive/darunter.txt"), QByteArray("Flash"));
    EXPECT_EQ(platform::runCommand("umount", {"/media/usb-drive"}, 1000).exitCode, 32);

    // A second round shows that the first unmount left nothing behind that blocks a mount, this
    // time without options and with only the mount point given to umount.
    ASSERT_TRUE(platform::runCommand("mount", {"/dev/sdb1", "/media/usb-drive"}, 1000).ok());
    ASSERT_TRUE(platform::runCommand("umount", {"/media/usb-drive"}, 1000).ok());
    EXPECT_TRUE(QFileInfo(root.file("/sticks/sdb1")).isDir());

    const QString log = QString::fromUtf8(root.read("/var/log/commands.log"));
    EXPECT_TRUE(log.contains("mount -o nosuid,nodev,noexec /dev/sdb1 /media/usb-drive")) << log.toStdString();
    EXPECT_TRUE(log.contains("umount /dev/sdb1 /media/usb-drive"));
}

TEST(HostMount, FailsWithStatus32AndChangesNothing)
{
    HostRoot root;
    root.write("/media/usb-drive/darunter.txt", "Flash");
    steckeEin(root, "sdd1", "x");
    QDir().mkpath(root.file("/media/leer"));
    root.write("/dev/sda1", QByteArray()); // device without a file system folder
    root.write("/sticks/sdc1/a", "b");     // folder without a device
    // The last four rows fail for their arguments: a file as mount point, a device path with "..",
    // a device name without /dev, and a missing mount point.
    const QStringList faelle[] = {
        {"/dev/sda1", "/media/usb-drive"},
        {"/dev/sdc1", "/media/usb-drive"},
        {"/dev/sdd1", "/media/fehlt"},          // no mount point
        {"/dev/sdd1", "/media/usb-drive/darunter.txt"},
        {"/dev/../sdd1", "/media/leer"},
        {"sdd1", "/media/leer"},
        {"/dev/sdd1"},
    };
    for (const QStringList &args : faelle) {
        const auto r = platform::runCommand("mount", args, 1000);
        EXPECT_EQ(r.exitCode, 32) << args.join(' ').toStdString();
        EXPECT_FALSE(r.ok());
    }
    EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
    EXPECT_FALSE(platform::isMountPoint("/media/leer"));
    EXPECT_EQ(root.read("/media/usb-drive/darunter.txt"), QByteArray("Flash"));
    // The stick's folder must still be in its place, since a failed mount that had already moved
    // it would lose the medium.
    EXPECT_TRUE(QFileInfo(root.file("/sticks/sdd1")).isDir());
    EXPECT_EQ(platform::runCommand("umount", {"/dev/sdd1"}, 1000).exitCode, 32);
}

// The unit's process killed inside the stand-in's mount (table written,
// nothing moved; or the mount point's folder moved aside, the medium not
// yet in its place): an unmount undoes it, the folders as before, and the
// next mount works.
TEST(HostMount, AMountCutBetweenItsStepsIsUndoneByTheUnmount)
{
    // Each pass builds the interrupted state by hand in a fresh root, so the second case cannot
    // profit from the clean-up of the first.
    for (const bool beiseite : {false, true}) {
        SCOPED_TRACE(beiseite ? "mount point moved aside" : "nothing moved");
        HostRoot root;
        root.write("/media/usb-drive/darunter.txt", "Flash");
        steckeEin(root, "sdb1", "Stick");
        // The mount table is a folder for each device, named after it, whose file "mountpoint"
        // holds the unit path. The mount point's own folder waits beside that file as "under".
        root.write("/var/lib/host-mounts/sdb1/mountpoint", "/media/usb-drive");
        if (beiseite)
            ASSERT_TRUE(QDir().rename(root.file("/media/usb-drive"), root.file("/var/lib/host-mounts/sdb1/under")));
        // The table entry alone makes this true, even in the pass where no folder exists at the
        // mount point.
        EXPECT_TRUE(platform::isMountPoint("/media/usb-drive"));
        // The unmount reports failure because no medium was in place, yet it still restores the
        // folder and removes the entry. A caller must not read 32 as "nothing changed".
        EXPECT_EQ(platform::runCommand("umount", {"/media/usb-drive"}, 1000).exitCode, 32);
        EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
        EXPECT_EQ(root.read("/media/usb-drive/darunter.txt"), QByteArray("Flash"));
        EXPECT_FALSE(QFileInfo::exists(root.file("/var/lib/host-mounts/sdb1")));
        ASSERT_TRUE(platform::runCommand("mount", {"/dev/sdb1", "/media/usb-drive"}, 1000).ok());
        ASSERT_TRUE(platform::runCommand("umount", {"/media/usb-drive"}, 1000).ok());
        EXPECT_EQ(root.read("/media/usb-drive/darunter.txt"), QByteArray("Flash"));
        EXPECT_TRUE(QFileInfo(root.file("/sticks/sdb1")).isDir());
    }
}

TEST(PeriodicTimer, TellsTheDeadlinesPassedAndHowLateTheFirstOfThemIs)
{
    // Before its first deadline take() finds nothing and does not wait.
    platform::PeriodicTimer langsam(10000000000);
    // There is no descriptor before start(), and take() may be called in that state.
    EXPECT_EQ(langsam.descriptor(), -1);
    EXPECT_EQ(langsam.take().deadlines, 0u);
    ASSERT_TRUE(langsam.start());
    ASSERT_GE(langsam.descriptor(), 0);
    EXPECT_EQ(langsam.take().deadlines, 0u);

    platform::PeriodicTimer timer(2000000);
    ASSERT_TRUE(timer.start());
    std::this_thread::sleep_for(std::chrono::milliseconds(9));
    const platform::PeriodicTimer::Expiry a = timer.take();
    // With a period of 2 ms, deadlines at 2, 4, 6 and 8 ms have passed after 9 ms, and the first
    // of them is 7 ms late. Only lower bounds are checked, because a sleep may last longer than
    // asked.
    EXPECT_GE(a.deadlines, 4u);
    EXPECT_GE(a.lateNs, 7000000); // the first deadline lay 2 ms after the start
    // The next call starts from the first deadline not yet counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const platform::PeriodicTimer::Expiry b = timer.take();
    EXPECT_GE(b.deadlines, 2u);
    // With n deadlines passed, the oldest is at least n - 1 periods old. For example, 3 deadlines
    // mean at least 4 ms.
    EXPECT_GE(b.lateNs, int64_t(b.deadlines - 1) * 2000000);
}

TEST(PiMutex, LockedByOneThreadAtATimeTheRecursiveOneAgainByItsHolder)
{
    platform::PiMutex m;
    platform::PiRecursiveMutex r;
    std::lock_guard<platform::PiMutex> a(m);
    std::lock_guard<platform::PiRecursiveMutex> b(r);
    // This extra lock needs its own unlock; the guard's lock remains, so the mutex is still held
    // when the thread below tries it.
    EXPECT_TRUE(r.try_lock());
    r.unlock();
    // Both start as true, so a false afterwards can only come from the thread's own attempts. A
    // second thread is needed because the holder itself can take the recursive mutex again.
    bool frei = true, rFrei = true;
    std::thread([&] {
        frei = m.try_lock();
        rFrei = r.try_lock();
    }).join();
    EXPECT_FALSE(frei);
    EXPECT_FALSE(rFrei);
}
