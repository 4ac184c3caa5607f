// Stick detection, presence check, mounting and the SD-card test on the
// host root's stand-in media; the running unit finding a stick; and the
// software update from the stick or the local update folder.
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/WorkerThreads.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/Mount.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

// A Qt message handler is a plain function without an object, so the list it fills has to be
// reachable through a global. Null means that nobody is collecting.
QStringList *mitschnitt = nullptr;
// Lines are kept and not passed on to the earlier handler, so they do not appear in the test's
// output while collecting. The list has no lock: collect only where the messages come from one
// thread.
void Mitschreiben(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (mitschnitt)
        mitschnitt->append(text);
}

// Collects the debug lines while it lives.
class DebugZeilen {
public:
    // Remembers the handler that was installed before. There is one global list pointer, so two
    // collectors must not live at the same time.
    DebugZeilen() : alt_(qInstallMessageHandler(Mitschreiben)) { mitschnitt = &zeilen; }
    ~DebugZeilen()
    {
        // The old handler returns before the pointer is cleared. The list itself is still alive
        // here, since members are destroyed after the destructor's body.
        qInstallMessageHandler(alt_);
        mitschnitt = nullptr;
    }
    QStringList zeilen;

private:
    QtMessageHandler alt_;
};

// An empty file under /dev plays the device node, and the folder of the same name under /sticks
// plays its file system. Without that folder the device is found but cannot be mounted.
void steckeEin(const HostRoot &root, const QString &geraet, bool mitDateisystem = true)
{
    root.write("/dev/" + geraet, QByteArray());
    if (mitDateisystem)
        QDir().mkpath(root.file("/sticks/" + geraet));
}

// Only the node goes. The files under /sticks stay, so the same stick can be plugged in again with
// its content.
void ziehe(const HostRoot &root, const QString &geraet)
{
    QFile::remove(root.file("/dev/" + geraet));
}

// A device probe whose partition shows up just after the first probe failed.
class SpaetePartition : public QFile {
public:
    using QFile::QFile;
    bool open(OpenMode modus) override
    {
        // The first call creates the node through a second QFile and still reports failure, so
        // this object stays closed and the next call can open it normally. That reproduces a
        // partition node that appears between two probes.
        if (versuche++ == 0) {
            QFile knoten(fileName());
            knoten.open(QIODevice::WriteOnly);
            return false;
        }
        return QFile::open(modus);
    }
    // Counts the calls of open(), which shows the test whether the partition was probed a second
    // time.
    int versuche = 0;
};

// Gives each test a fresh host root and a channel that is initialised but has not searched yet.
// Nothing is plugged in, and the first usb_zyklisch() does the detection.
class UsbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mount point is made with a plain mkdir, which needs its parent folder to exist.
        QDir().mkpath(root.file("/media"));
        kanal.init();
        // USB_check_status() and SpeicherTakt() take no channel as argument. They reach the
        // fixture's one through this global pointer.
        UsbKanal = &kanal;
    }
    void TearDown() override
    {
        // The channel dies with the fixture, so the global must not go on pointing to it. The
        // empty responder removes any faked command answers a test has installed.
        UsbKanal = nullptr;
        platform::setCommandResponder({});
    }
    HostRoot root;
    HW_USB kanal;
};

} // namespace

TEST(UsbErkennung, FirstOpenProbeInOrderIsTheStick)
{
    struct Fall {
        QStringList vorhanden;
        QString geraet;
    };
    // Partitions are tried in letter order before whole disks. With sda and sdb1 present the
    // answer is sdb1, and sda is taken only when no partition is there. The order in which the
    // nodes were created plays no part.
    const Fall faelle[] = {
        {{"sda1"}, "sda1"},
        {{"sda", "sdb1"}, "sdb1"},
        {{"sdd1", "sdc1"}, "sdc1"},
        {{"sdd1"}, "sdd1"},
        {{"sdb", "sda"}, "sda"},  // whole disks without partition table
        {{"sdb"}, "sdb"},
        {{"sdb", "sdb1"}, "sdb1"},
        {{"sdb", "sda", "sdd1", "sdc1", "sdb1", "sda1"}, "sda1"},
    };
    for (const Fall &f : faelle) {
        // A new root for each case, so neither nodes nor logged commands carry over and the mkdir
        // count below can be exact.
        HostRoot root;
        QDir().mkpath(root.file("/media"));
        for (const QString &g : f.vorhanden)
            steckeEin(root, g);
        HW_USB kanal;
        kanal.init();
        DebugZeilen debug;
        kanal.usb_zyklisch();
        EXPECT_TRUE(kanal.StickErkannt()) << f.geraet.toStdString();
        // 2 stands for a stick found, 0 for none.
        EXPECT_EQ(kanal.GetUsbStatus(), 2);
        EXPECT_EQ(kanal.getUsbDevice(), f.geraet);
        EXPECT_TRUE(debug.zeilen.contains("USB auf " + f.geraet + " erkannt")) << debug.zeilen.join('|').toStdString();
        // Present: the following steps only look at the open probes.
        kanal.usb_zyklisch();
        EXPECT_EQ(kanal.getUsbDevice(), f.geraet);
        // Still one after two steps, so the mount point is made on detection and not again in
        // every cycle.
        EXPECT_EQ(root.commandCount("mkdir"), 1);
        EXPECT_TRUE(QString::fromUtf8(root.read("/var/log/commands.log")).contains("mkdir /media/usb-drive"));
        EXPECT_TRUE(QFileInfo(root.file("/media/usb-drive")).isDir());
    }
}

TEST_F(UsbTest, NoDeviceNoStickAndNothingRun)
{
    root.write("/dev/sdc", QByteArray()); // not a probed device
    kanal.usb_zyklisch();
    EXPECT_FALSE(kanal.StickErkannt());
    EXPECT_EQ(kanal.GetUsbStatus(), 0);
    EXPECT_TRUE(kanal.getUsbDevice().isEmpty());
    // The fixture has already called init(), so a missing log also shows that neither init() nor a
    // search without result runs a command. The mount point folder has to wait for a stick.
    EXPECT_FALSE(QFileInfo::exists(root.file("/var/log/commands.log")));
}

TEST(UsbErkennung, PartitionAppearingAfterItsDiskIsTaken)
{
    for (int disk : {0, 1}) {
        HostRoot root;
        QDir().mkpath(root.file("/media"));
        HW_USB kanal;
        kanal.init();
        // A reference to the channel's own pointer, so that assigning to it below swaps the probe
        // the channel really uses.
        QFile *&partition = disk == 0 ? kanal.usb_device1 : kanal.usb_device2;
        auto *spaet = new SpaetePartition(partition->fileName());
        // The original probe is deleted because nothing else holds it once the pointer is
        // overwritten. Its file name was copied into the replacement one line earlier, so this
        // order matters.
        delete partition;
        partition = spaet;
        steckeEin(root, disk == 0 ? "sda" : "sdb");
        kanal.usb_zyklisch();
        // The whole disk is there from the start, yet the partition must win: the disk's node only
        // prompts a second look at its partition.
        EXPECT_EQ(kanal.getUsbDevice(), disk == 0 ? "sda1" : "sdb1");
        // Exactly two tries: the failed one and the repeat after the disk was seen. The probe is
        // read while the channel is still alive.
        EXPECT_EQ(spaet->versuche, 2);
    }
}

TEST_F(UsbTest, PulledStickIsNoticedOnlyOnceTheStickLockIsFreeThenFoundUnderItsNewName)
{
    steckeEin(root, "sdb1");
    kanal.usb_zyklisch();
    ASSERT_EQ(kanal.getUsbDevice(), "sdb1");

    ziehe(root, "sdb1");
    // The test holds the lock in the very thread that calls the check, so the check has to give up
    // at once when the lock is taken. If it waited, the test would hang here.
    mutexUSB.lock(); // an export is using the stick
    for (int i = 0; i < 3; ++i) {
        USB_check_status();
        kanal.usb_zyklisch();
    }
    // Although the node is gone, status and name stay as long as the lock is held, so a running
    // export does not lose its device.
    EXPECT_EQ(kanal.GetUsbStatus(), 2);
    EXPECT_EQ(kanal.getUsbDevice(), "sdb1");
    mutexUSB.unlock();

    USB_check_status();
    // The check alone takes the status back. The device name is looked at only after the next
    // search step has run.
    EXPECT_EQ(kanal.GetUsbStatus(), 0);
    EXPECT_FALSE(kanal.StickErkannt());
    kanal.usb_zyklisch();
    EXPECT_TRUE(kanal.getUsbDevice().isEmpty());

    steckeEin(root, "sdc1");
    DebugZeilen debug;
    kanal.usb_zyklisch();
    EXPECT_EQ(kanal.getUsbDevice(), "sdc1");
    EXPECT_TRUE(debug.zeilen.contains("USB auf sdc1 erkannt"));
    USB_check_status();
    // With the node present the check leaves the status as it is.
    EXPECT_EQ(kanal.GetUsbStatus(), 2);
}

TEST_F(UsbTest, StickIsFoundWithinTwoSecondsOfTheControllersRelease)
{
    steckeEin(root, "sdb1");
    // Starts the storage cycle from its beginning, so that the tick counts below do not depend on
    // earlier tests.
    SpeicherZyklusZuruecksetzen();
    ReglerInitState = 1;
    // 40 ticks of 50 ms are 2 s, the same span in which the stick has to be found after the
    // release.
    for (int i = 0; i < 40; ++i)
        SpeicherTakt();
    EXPECT_FALSE(kanal.StickErkannt()) << "no detection before the release";
    ReglerInitState = 0;
    int takte = 0;
    // The bound of 100 ticks ends the loop if the stick is not found, so the test fails instead of
    // running on.
    while (!kanal.StickErkannt() && takte < 100) {
        SpeicherTakt();
        ++takte;
    }
    // The state is global, so it is set back before the checks.
    ReglerInitState = 3;
    EXPECT_TRUE(kanal.StickErkannt());
    EXPECT_LE(takte, 40) << "50 ms ticks";
}

TEST_F(UsbTest, MountSucceedsOnlyWhenTheStickReallyIsMounted)
{
    steckeEin(root, "sdb1");
    kanal.usb_zyklisch();
    ASSERT_TRUE(kanal.MountStick());
    // The return value alone is not enough here: the mount table of the host root is asked as
    // well.
    EXPECT_TRUE(platform::isMountPoint("/media/usb-drive"));
    kanal.UnMountStick();
    EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
    kanal.UnMountStick(); // nothing left to unmount
    const QString log = QString::fromUtf8(root.read("/var/log/commands.log"));
    EXPECT_TRUE(log.contains("mount -o nosuid,nodev,noexec /dev/sdb1 /media/usb-drive")) << log.toStdString();
    EXPECT_TRUE(log.contains("umount /dev/sdb1 /media/usb-drive"));
    EXPECT_EQ(root.commandCount("mount"), 1);
    EXPECT_EQ(root.commandCount("umount"), 1);

    // A file system that does not mount, and a mount that reports success
    // but mounted nothing: both are no mounted stick.
    QDir(root.file("/sticks/sdb1")).removeRecursively();
    // The node is still there but its file system is gone, so the mount command itself fails.
    EXPECT_FALSE(kanal.MountStick());
    kanal.UnMountStick();
    steckeEin(root, "sdb1");
    // Only mount is answered, with exit code 0 and without doing anything. For other commands
    // nullopt leaves the usual handling in place.
    platform::setCommandResponder([](const QString &p, const QStringList &) -> std::optional<platform::CommandResult> {
        if (p != "mount")
            return std::nullopt;
        platform::CommandResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    });
    EXPECT_FALSE(kanal.MountStick());
    kanal.UnMountStick();
    // Three attempts, one good and two failed, and each is matched by one umount. A failed mount
    // is therefore cleaned up as well and leaves nothing half done.
    EXPECT_EQ(root.commandCount("mount"), 3);
    EXPECT_EQ(root.commandCount("umount"), 3);
}

// A process killed while it held the stick mounted and started again
// without a power cut finds the mount still there: the first use mounts
// the stick now plugged (the same or another one) and reads its files.
TEST_F(UsbTest, AMountLeftByAnEarlierLifeIsUnmountedSoTheFirstUseWorks)
{
    // First the same stick is found again, then a different one is plugged in while the old one is
    // still mounted.
    for (const QString &altes : {QString("sdb1"), QString("sda1")}) {
        SCOPED_TRACE(altes.toStdString());
        steckeEin(root, altes);
        root.write("/sticks/" + altes + "/von.txt", altes.toUtf8());
        QDir().mkpath(root.file("/media/usb-drive"));
        // Mounted past the channel, which therefore knows nothing of it, just like a process that
        // has been started again.
        ASSERT_TRUE(platform::runCommand("mount", {"/dev/" + altes, "/media/usb-drive"}, 1000).ok());
        ziehe(root, altes);
        steckeEin(root, "sdb1");
        if (altes != "sdb1")
            root.write("/sticks/sdb1/von.txt", "sdb1");
        // A new object plays the restarted process. The fixture's channel takes no part in this
        // test.
        HW_USB neu;
        neu.init();
        neu.usb_zyklisch();
        ASSERT_EQ(neu.getUsbDevice(), "sdb1");
        ASSERT_TRUE(neu.MountStick());
        // The file holds the name of its own stick. With the old mount still in place the second
        // round would read "sda1" here.
        EXPECT_EQ(root.read("/media/usb-drive/von.txt"), "sdb1");
        neu.UnMountStick();
        EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
        EXPECT_EQ(root.read("/sticks/sdb1/von.txt"), "sdb1") << "the stick's files back in place";
        EXPECT_EQ(root.read("/sticks/" + altes + "/von.txt"), altes.toUtf8());
        // Both rounds share one root, so the log and the sticks are cleared for the next one.
        QFile::remove(root.file("/var/log/commands.log"));
        QDir(root.file("/sticks")).removeRecursively();
    }
}

TEST_F(UsbTest, NothingIsMountedWithoutAStickOrForAStrangeDeviceName)
{
    EXPECT_FALSE(kanal.MountStick());
    kanal.UnMountStick();
    // An empty name, one that mount would read as an option, one that climbs out through "..", and
    // one with capitals and a blank. They must be refused before a command line is built from
    // them.
    for (const QString &name : {QString(), QString("-o"), QString("sdb1/../sda"), QString("SDB1 x")}) {
        // Starts as true, so the false below must have been written by mount_it().
        bool ok = true;
        mount_it(name, &ok);
        EXPECT_FALSE(ok);
        unmount_it(name);
    }
    // Not one command was logged, so the refusal comes before mount and umount and not from their
    // failure.
    EXPECT_FALSE(QFileInfo::exists(root.file("/var/log/commands.log")));
}

TEST(SdKarte, StatusOneOnlyForAMountedCardThatReadsBack)
{
    // What exists before the start: the device node, its file system, and a link in place of the
    // test file. The last field is the status expected from that.
    struct Fall {
        const char *name;
        bool geraet;
        bool dateisystem;
        bool testDateiIstVerweis;
        T_INTEGER16 status;
    };
    const Fall faelle[] = {
        {"no device", false, false, false, 0},
        {"card", true, true, false, 1},
        {"device without file system", true, false, false, 0},
        {"test file is a link", true, true, true, 0},
    };
    for (const Fall &f : faelle) {
        HostRoot root;
        SetzeParameterZurueck();
        QDir().mkpath(root.file("/media"));
        // 7 is neither of the two results, so a 0 afterwards must have been written by
        // initSdKarte() and cannot be a leftover.
        put_parameter(SD_CARD_STATUS, 0, 7, NUR_RAM, FALSE);
        if (f.geraet)
            root.write("/dev/mmcblk0p1", QByteArray());
        if (f.dateisystem)
            QDir().mkpath(root.file("/sticks/mmcblk0p1"));
        // A file outside the card. In the last case the card's test.txt is a link to it, and a
        // card test that wrote or deleted through the link would change it.
        const QString draussen = root.file("/home/root/wichtig.dat");
        root.write("/home/root/wichtig.dat", "bleibt");
        if (f.testDateiIstVerweis)
            QFile::link(draussen, root.file("/sticks/mmcblk0p1/test.txt"));

        HW_USB sd;
        sd.initSdKarte();
        EXPECT_EQ(sd.SdCardStatus.load(), f.status) << f.name;
        EXPECT_EQ(get_parameter(SD_CARD_STATUS, 0, 0), f.status) << f.name;
        // The mount follows the file system and not the status: the card with the link stays
        // mounted although its status is 0.
        EXPECT_EQ(platform::isMountPoint("/media/sdcard"), f.dateisystem) << f.name;
        const QFileInfo test(root.file("/media/sdcard/test.txt"));
        // exists() follows a link and reports false when the target is missing, so the link itself
        // is asked for too.
        EXPECT_FALSE(test.exists() || test.isSymLink()) << f.name;
        EXPECT_EQ(root.read("/home/root/wichtig.dat"), QByteArray("bleibt")) << f.name;
        // Mounting is tried whenever the node exists, and whether it worked is decided afterwards.
        EXPECT_EQ(root.commandCount("mount"), f.geraet ? 1 : 0) << f.name;
    }
}

// The unit as a user runs it, a stick plugged in before the start and
// another one later.
TEST(UsbEndeZuEnde, RunningUnitFindsThePluggedStickAndTheNextOneUnderItsName)
{
    const QString bauOrdner = qEnvironmentVariable("ZRP2_BUILD_DIR");
    ASSERT_FALSE(bauOrdner.isEmpty());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char *ordner : {"/media", "/dev", "/sticks/sdb1"})
        QDir().mkpath(root.path() + ordner);
    // The whole disk sda lies beside the partition sdb1, so the running unit has to prefer the
    // partition as well.
    for (const char *knoten : {"/dev/sda", "/dev/sdb1"}) {
        QFile f(root.path() + knoten);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QProcess unit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, and ZRP2_ROOT moves the unit's devices, media and
    // logs into the temporary folder.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZRP2_ROOT", root.path());
    unit.setProcessEnvironment(env);
    unit.start(bauOrdner + "/bin/ZRP2", {});
    ASSERT_TRUE(unit.waitForStarted(10000));

    QString log;
    // The text read so far is kept in log across calls, so a line that arrived during an earlier
    // wait still counts. The wait also ends when the unit stops running, so a crash does not use
    // up the whole time.
    auto warteAuf = [&](const QString &zeile, int ms) {
        QElapsedTimer t;
        t.start();
        while (!log.contains(zeile) && t.elapsed() < ms && unit.state() == QProcess::Running) {
            unit.waitForReadyRead(100);
            log += QString::fromLocal8Bit(unit.readAllStandardError());
        }
        return log.contains(zeile);
    };
    // waitForReadyRead() watches the current read channel, which is standard output by default.
    // Qt's debug lines arrive on standard error, so without this each wait would run its full 100
    // ms.
    unit.setReadChannel(QProcess::StandardError);
    const bool erster = warteAuf("USB auf sdb1 erkannt", 30000);
    // Read before the sticks are changed, so the log shows what the first detection did.
    const QString befehle = QString::fromUtf8([&] {
        QFile f(root.path() + "/var/log/commands.log");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());

    QFile::remove(root.path() + "/dev/sdb1");
    QDir().mkpath(root.path() + "/sticks/sdc1");
    {
        QFile f(root.path() + "/dev/sdc1");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const bool zweiter = warteAuf("USB auf sdc1 erkannt", 15000);
    // The unit is ended before the results are checked, so no outcome below leaves it running.
    unit.kill();
    unit.waitForFinished(5000);

    EXPECT_TRUE(erster) << log.toStdString();
    EXPECT_TRUE(befehle.contains("mkdir /media/usb-drive")) << befehle.toStdString();
    EXPECT_TRUE(zweiter) << log.toStdString();
    EXPECT_TRUE(log.contains("SD-Card Device existiert nicht!"));
}

// ---- Software update ----

namespace {

// An ELF header for this processor: the start of this test program.
QByteArray Programm(const QByteArray &rest)
{
    // 64 bytes are the whole header of a 64-bit ELF file. The text behind it makes each program
    // distinguishable, so a test can tell which one was installed.
    QFile selbst(QStringLiteral("/proc/self/exe"));
    selbst.open(QIODevice::ReadOnly);
    return selbst.read(64) + rest;
}

using Inhalt = QMap<QString, QByteArray>; // path in the folder -> content

// Every item an update folder may hold.
Inhalt VollerOrdner(const QByteArray &kennung)
{
    // kennung goes into most of the contents, so a mix-up of two folders shows in the installed
    // files. liesmich.txt sits among the opcua files to show that only the .xml files there are
    // taken.
    return {{"ZRP2", Programm("programm " + kennung)},
            {"DataFlash.bin", "sprache " + kennung},
            {"Sprachen_QVM.txt", "liste " + kennung},
            {"zid_node/zid.server.js", "server " + kennung},
            {"zid_node/cleanup-logfiles.sh", "cleanup " + kennung},
            {"zid_node/opcua/a.xml", "xml a"},
            {"zid_node/opcua/b.xml", "xml b"},
            {"zid_node/opcua/liesmich.txt", "not copied"},
            {"zid_node/config/c.json", "json c"},
            {"zid_node/node", Programm("node " + kennung)},
            {"libatomic.so.1", "lib " + kennung}};
}

void LegeAn(const HostRoot &root, const QString &ordner, const Inhalt &inhalt)
{
    // The folder is created even when there is nothing to put in it, so an empty update folder can
    // be laid out too.
    QDir().mkpath(root.file(ordner));
    for (auto it = inhalt.begin(); it != inhalt.end(); ++it)
        root.write(ordner + "/" + it.key(), it.value());
}

// What the unit has installed before an update.
void AlterStand(const HostRoot &root)
{
    // Besides program and language file there are two runtimes, the unit's own and the system's,
    // and three kinds of process data: a plain file, a hidden one and one in a subfolder. The
    // tests on short space treat these differently.
    root.write("/home/root/ZRP2", Programm("alt"));
    root.write("/home/root/DataFlash.bin", "sprache alt");
    root.write("/home/root/zid_node/node", "node alt");
    root.write("/usr/bin/node", "system node");
    root.write("/home/root/zid_node/assets/prozess1.csv", "daten 1");
    root.write("/home/root/zid_node/assets/.prozess2", "daten 2");
    root.write("/home/root/zid_node/assets/ordner/bleibt.csv", "bleibt");
}

class UpdateTest : public UsbTest {
protected:
    void SetUp() override
    {
        UsbTest::SetUp();
        // Takes the pauses out of the update, so a run finishes inside a single step.
        kanal.UpdatePauseMs = 0;
    }
    // Arms a run and lets the next stick step take it.
    int Lauf(bool lokal)
    {
        // The start only leaves a request, which is why the run is not finished right after it.
        // The work is done inside usb_zyklisch() in the calling thread, so the result can be read
        // as soon as that returns.
        kanal.FirmwareUpdateStart(lokal);
        EXPECT_FALSE(kanal.IsFirmwareUpdateFinished());
        kanal.usb_zyklisch();
        EXPECT_TRUE(kanal.IsFirmwareUpdateFinished());
        return kanal.StatusUpdateFinished();
    }
    void ErwarteNichtsInstalliert(const char *fall)
    {
        EXPECT_EQ(root.read("/home/root/ZRP2"), Programm("alt")) << fall;
        EXPECT_EQ(root.read("/home/root/DataFlash.bin"), QByteArray("sprache alt")) << fall;
        EXPECT_FALSE(QFileInfo::exists(root.file("/home/root/ZRP2a"))) << fall;
        EXPECT_FALSE(QFileInfo::exists(root.file("/home/root/DataFlashA.bin"))) << fall;
        // The count covers everything logged in this root so far. A caller with several cases must
        // either clear the root between them or have no successful run before.
        EXPECT_EQ(root.commandCount("mv"), 0) << fall;
    }
};

// Answers the questions of the GUI thread while WORKER runs in a thread of
// its own (the storage thread's run, whose question is handed over).
std::vector<QString> ImEigenenThread(Bediener::Antwort antwort, HW_USB &kanal, const std::function<void()> &worker)
{
    // Set up before the worker starts, so that somebody is ready to answer when its question
    // comes.
    Bediener bediener(antwort);
    std::thread t(worker);
    QElapsedTimer uhr;
    uhr.start();
    // The worker waits for the answer while this thread handles events, so the loop must keep
    // running until the update reports its end. Joining earlier would block both threads.
    while (!kanal.IsFirmwareUpdateFinished() && uhr.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
    return bediener.gesehen;
}

} // namespace

TEST_F(UpdateTest, FolderSearchTakesTheFirstQvmFolderByNameInAnyLetterCaseElseSoftware)
{
    struct Fall {
        QStringList ordner, dateien;
        QString gefunden;
    };
    // The folders are created in the listed order, but the first by name wins. A plain file named
    // 0.QVM is no candidate, "Software" counts only when no .QVM folder exists, and with neither
    // the result is empty.
    const Fall faelle[] = {
        {{"B.QVM", "A.QVM"}, {}, "A.QVM"},
        {{"a.qvm"}, {}, "a.qvm"},
        {{"Software", "x.Qvm"}, {}, "x.Qvm"},
        {{}, {"0.QVM"}, ""},
        {{"Software"}, {"0.QVM"}, "Software"},
        {{"daten"}, {}, ""},
    };
    for (const Fall &f : faelle) {
        for (const bool stick : {true, false}) {
            HostRoot r;
            QDir().mkpath(r.file("/media"));
            HW_USB k;
            k.init();
            const QString basis = stick ? "/sticks/sdb1/" : "/home/root/qvm-ota/";
            QDir().mkpath(r.file(basis));
            for (const QString &o : f.ordner)
                QDir().mkpath(r.file(basis + o));
            for (const QString &d : f.dateien)
                r.write(basis + d, "keine Software");
            // A link to a folder counts as neither.
            QDir().mkpath(r.file("/home/root/anderswo.QVM"));
            // The link's name sorts before A.QVM, so it would win the search if links to folders
            // were accepted.
            QFile::link(r.file("/home/root/anderswo.QVM"), r.file(basis + "0.QVM_link.QVM"));
            // A text that no search returns, so an empty result must have been written by the
            // call.
            QString gefunden = "unverändert";
            if (stick) {
                steckeEin(r, "sdb1");
                k.usb_zyklisch();
                k.CheckStick(gefunden);
                // The search leaves the stick unmounted, with one mount and one umount, whether it
                // found a folder or not.
                EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
                EXPECT_EQ(r.commandCount("mount"), 1);
                EXPECT_EQ(r.commandCount("umount"), 1);
            } else {
                k.CheckOTAdir(gefunden);
            }
            EXPECT_EQ(gefunden, f.gefunden) << f.ordner.join(',').toStdString() << (stick ? " stick" : " local");
        }
    }
}

TEST_F(UpdateTest, RunFromTheStickInstallsEveryItemThroughTheStorageThreadsStickSlot)
{
    AlterStand(root);
    // B is laid down first although A has to be taken, and the letter inside the files shows which
    // folder was used.
    LegeAn(root, "/sticks/sdb1/B.QVM", VollerOrdner("B"));
    LegeAn(root, "/sticks/sdb1/A.QVM", VollerOrdner("A"));
    steckeEin(root, "sdb1");

    kanal.FirmwareUpdateStart(false);
    // This run goes through the storage cycle's ticks instead of calling usb_zyklisch() directly,
    // which also checks that the cycle picks up the request.
    SpeicherZyklusZuruecksetzen();
    ReglerInitState = 0;
    int takte = 0;
    while (!kanal.IsFirmwareUpdateFinished() && takte < 100) {
        SpeicherTakt();
        ++takte;
    }
    ReglerInitState = 3;
    // 20 ticks of 50 ms are one second.
    EXPECT_LE(takte, 20) << "taken by the next once-a-second stick step";
    ASSERT_TRUE(kanal.IsFirmwareUpdateFinished());
    EXPECT_EQ(kanal.StatusUpdateFinished(), 1);
    // The request is used up by the run, so the next stick step does not start a second update.
    EXPECT_FALSE(kanal.StarteFirmwareupdate.load());

    const Inhalt a = VollerOrdner("A");
    // The source is the path in the update folder and the target is the place on the unit. Most
    // keep their relative path under /home/root, but the language list goes to public and the
    // library to /lib.
    const struct {
        const char *quelle, *ziel;
    } installiert[] = {
        {"ZRP2", "/home/root/ZRP2"},
        {"DataFlash.bin", "/home/root/DataFlash.bin"},
        {"Sprachen_QVM.txt", "/home/root/public/Sprachen_QVM.txt"},
        {"zid_node/zid.server.js", "/home/root/zid_node/zid.server.js"},
        {"zid_node/cleanup-logfiles.sh", "/home/root/zid_node/cleanup-logfiles.sh"},
        {"zid_node/opcua/a.xml", "/home/root/zid_node/opcua/a.xml"},
        {"zid_node/opcua/b.xml", "/home/root/zid_node/opcua/b.xml"},
        {"zid_node/config/c.json", "/home/root/zid_node/config/c.json"},
        {"zid_node/node", "/home/root/zid_node/node"},
        {"libatomic.so.1", "/lib/libatomic.so.1"},
    };
    for (const auto &i : installiert)
        EXPECT_EQ(root.read(i.ziel), a.value(i.quelle)) << i.ziel;
    EXPECT_FALSE(QFileInfo::exists(root.file("/home/root/zid_node/opcua/liesmich.txt")));
    // Four items are first copied under a name with an added "a" and then moved over the old file.
    // None of these staging files may remain after a good run.
    for (const char *stufe : {"/home/root/ZRP2a", "/home/root/DataFlashA.bin", "/home/root/zid_node/nodea",
                              "/lib/libatomic.so.1a"})
        EXPECT_FALSE(QFileInfo::exists(root.file(stufe))) << stufe;
    // Neither folder is part of the update content, so after the run they have to exist regardless
    // of it.
    for (const char *ordner : {"/home/root/zid_node/assets", "/home/root/certificates"})
        EXPECT_TRUE(QFileInfo(root.file(ordner)).isDir()) << ordner;
    EXPECT_TRUE(QFileInfo(root.file("/home/root/ZRP2")).isExecutable());
    EXPECT_TRUE(QFileInfo(root.file("/home/root/zid_node/node")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(root.file("/usr/bin/node"))) << "the system's runtime gives way to ours";
    EXPECT_EQ(root.read("/home/root/zid_node/assets/prozess1.csv"), QByteArray("daten 1")) << "enough space: kept";

    const QStringList befehle = root.commands();
    for (const char *befehl : {"mv /home/root/ZRP2a /home/root/ZRP2", "mv /home/root/DataFlashA.bin /home/root/DataFlash.bin",
                               "chmod +x /home/root/ZRP2", "mv /home/root/zid_node/nodea /home/root/zid_node/node",
                               "chmod +x /home/root/zid_node/node", "mv /lib/libatomic.so.1a /lib/libatomic.so.1"})
        EXPECT_TRUE(befehle.contains(befehl)) << befehl << "\n" << befehle.join('\n').toStdString();
    EXPECT_EQ(root.commandCount("mount"), 1);
    EXPECT_EQ(root.commandCount("umount"), 1);
    EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
    EXPECT_EQ(root.read("/sticks/sdb1/A.QVM/ZRP2"), a.value("ZRP2")) << "the stick is read, never changed";
}

TEST_F(UpdateTest, RequestIsTakenWithoutAStickAndTheLocalFolderNeedsNone)
{
    AlterStand(root);
    // Only the program is present. The other items are optional, so the run still ends with 1.
    LegeAn(root, "/home/root/qvm-ota/A.QVM", {{"ZRP2", Programm("lokal")}});
    EXPECT_EQ(Lauf(true), 1);
    EXPECT_EQ(root.read("/home/root/ZRP2"), Programm("lokal"));
    EXPECT_TRUE(root.commands().contains("chmod +x /home/root/ZRP2"));
    EXPECT_EQ(root.commandCount("mount"), 0);
    EXPECT_FALSE(kanal.StickErkannt());
}

TEST_F(UpdateTest, StickBeforeLocalFolderInTheRunToo)
{
    AlterStand(root);
    // The local folder would come first by name, so S.QVM can win only because the stick is asked
    // before it.
    LegeAn(root, "/sticks/sdb1/S.QVM", {{"ZRP2", Programm("stick")}});
    LegeAn(root, "/home/root/qvm-ota/A.QVM", {{"ZRP2", Programm("lokal")}});
    steckeEin(root, "sdb1");
    EXPECT_EQ(Lauf(false), 1);
    EXPECT_EQ(root.read("/home/root/ZRP2"), Programm("stick"));
}

TEST_F(UpdateTest, NoUpdateFolderGivesFourAndInstallsNothing)
{
    struct Fall {
        const char *name;
        bool lokal;
        // Prepares the case on the shared root. The work common to all cases stays in the loop
        // below.
        std::function<void(const HostRoot &)> vorbereiten;
    };
    const Fall faelle[] = {
        {"stick with only Software", false,
         [](const HostRoot &r) {
             LegeAn(r, "/sticks/sdb1/Software", {{"ZRP2", Programm("x")}});
             steckeEin(r, "sdb1");
         }},
        {"stick pulled after the question", false,
         [this](const HostRoot &r) {
             LegeAn(r, "/sticks/sdb1/A.QVM", {{"ZRP2", Programm("x")}});
             steckeEin(r, "sdb1");
             // Detected first and pulled afterwards, so the channel still believes in the stick
             // when the update starts and only the mount can reveal that it is gone.
             kanal.usb_zyklisch();
             ziehe(r, "sdb1");
         }},
        {"stick whose file system does not mount", false,
         [](const HostRoot &r) {
             LegeAn(r, "/media/usb-drive/A.QVM", {{"ZRP2", Programm("x")}}); // the bare mount point
             steckeEin(r, "sdb1", false);
         }},
        {"no stick at all", false, [](const HostRoot &) {}},
        {"local folder empty", true, [](const HostRoot &r) { QDir().mkpath(r.file("/home/root/qvm-ota")); }},
    };
    for (const Fall &f : faelle) {
        AlterStand(root);
        f.vorbereiten(root);
        DebugZeilen debug;
        EXPECT_EQ(Lauf(f.lokal), 4) << f.name;
        EXPECT_TRUE(debug.zeilen.contains("Update-Fehler kein Ordner")) << f.name;
        ErwarteNichtsInstalliert(f.name);
        EXPECT_FALSE(platform::isMountPoint("/media/usb-drive")) << f.name;
        // Compared with each other instead of with a number, because some cases try to mount and
        // others do not.
        EXPECT_EQ(root.commandCount("umount"), root.commandCount("mount")) << f.name;
        // The log lies under this root too, so the command counts start at zero for the next case.
        // /media has to be made again for the mount point.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.file("/media"));
        // The channel is shared by all cases. Taking the status back and running one step without
        // any node makes it forget the stick of this case.
        kanal.SetUsbStatus(0);
        kanal.usb_zyklisch();
    }
}

TEST_F(UpdateTest, ZRP2MustBeANonEmptyProgramForThisProcessorElseTwoWithNothingInstalled)
{
    QByteArray fremd = Programm("arm");
    // Byte 18 begins the machine field of the ELF header. Flipping bits with a non-zero mask gives
    // a different machine on whatever processor the test runs.
    fremd[18] = char(fremd[18] ^ 0x55); // another machine
    QByteArray andereKlasse = Programm("32");
    // Byte 4 is the class: 1 for 32 bit, 2 for 64 bit. The other of the two is put in.
    andereKlasse[4] = char(andereKlasse.at(4) == char(2) ? 1 : 2);
    QByteArray bibliothekLos = Programm("kern");
    bibliothekLos[16] = 1; // a relocatable object, not a program
    const struct {
        const char *name;
        // Puts the bad program, or nothing at all, into the update folder whose path is passed in.
        std::function<void(const HostRoot &, const QString &)> zrp2;
    } faelle[] = {
        {"missing", [](const HostRoot &, const QString &) {}},
        {"empty", [](const HostRoot &r, const QString &o) { r.write(o + "/ZRP2", {}); }},
        {"text", [](const HostRoot &r, const QString &o) { r.write(o + "/ZRP2", "#!/bin/sh\nrm -rf /\n"); }},
        {"header only", [](const HostRoot &r, const QString &o) { r.write(o + "/ZRP2", Programm({}).left(40)); }},
        {"other machine", [&](const HostRoot &r, const QString &o) { r.write(o + "/ZRP2", fremd); }},
        {"other class", [&](const HostRoot &r, const QString &o) { r.write(o + "/ZRP2", andereKlasse); }},
        {"object file", [&](const HostRoot &r, const QString &o) { r.write(o + "/ZRP2", bibliothekLos); }},
        {"link to a program", [](const HostRoot &r, const QString &o) {
             // The target is a good program, so the refusal here rests on the link alone.
             r.write("/home/root/gut", Programm("gut"));
             QFile::link(r.file("/home/root/gut"), r.file(o + "/ZRP2"));
         }},
        {"folder", [](const HostRoot &r, const QString &o) { QDir().mkpath(r.file(o + "/ZRP2")); }},
    };
    for (const auto &f : faelle) {
        AlterStand(root);
        const QString ordner = "/home/root/qvm-ota/A.QVM";
        // A good language file lies beside each bad program, which shows that a refused program
        // stops the language file too.
        LegeAn(root, ordner, {{"DataFlash.bin", "sprache neu"}});
        f.zrp2(root, ordner);
        DebugZeilen debug;
        EXPECT_EQ(Lauf(true), 2) << f.name;
        EXPECT_FALSE(debug.zeilen.contains("Update 1")) << f.name;
        ErwarteNichtsInstalliert(f.name);
        // Only the update folder has to go. The installed files were not touched, and AlterStand()
        // writes them again for the next case.
        QDir(root.file("/home/root/qvm-ota")).removeRecursively();
    }
}

TEST_F(UpdateTest, WithoutLanguageFileTheRunGoesOnAndTheInstalledOneStays)
{
    AlterStand(root);
    // A staging file left from an earlier run must not be mistaken for a fresh copy and moved over
    // the installed language file.
    root.write("/home/root/DataFlashA.bin", "rest eines alten Laufs");
    Inhalt ohne = VollerOrdner("A");
    ohne.remove("DataFlash.bin");
    LegeAn(root, "/home/root/qvm-ota/A.QVM", ohne);
    EXPECT_EQ(Lauf(true), 1);
    EXPECT_EQ(root.read("/home/root/DataFlash.bin"), QByteArray("sprache alt"));
    EXPECT_EQ(root.read("/home/root/ZRP2"), ohne.value("ZRP2"));
    EXPECT_EQ(root.read("/home/root/zid_node/node"), ohne.value("zid_node/node"));
    EXPECT_FALSE(QFileInfo::exists(root.file("/home/root/DataFlashA.bin")));
    // This is the MD5 of empty content, which stands for a file that cannot be opened. With source
    // and copy both missing the two sums are equal, so the comparison passes and the run goes on.
    EXPECT_EQ(kanal.checksum_dataflash, QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(kanal.checksum_dataflash_neu, kanal.checksum_dataflash);
    EXPECT_FALSE(root.commands().join('\n').contains("DataFlash")) << "nothing moved";
}

namespace {

// A stick or a flash that corrupts one staging copy (the last byte flipped).
class StoerendeKopie : public HW_USB {
public:
    // The end of the target path whose copy is to be damaged. It must be set before the run, since
    // every path ends with an empty text.
    QString opfer;

protected:
    bool bKopiereDatei(const QString &Quelle, const QString &Ziel) override
    {
        // The real copy is made first and its success is reported unchanged, so the damage can be
        // found only by comparing checksums. The file keeps its length as well.
        const bool ok = HW_USB::bKopiereDatei(Quelle, Ziel);
        if (ok && Ziel.endsWith(opfer)) {
            QFile f(platform::devicePath(Ziel));
            f.open(QIODevice::ReadWrite);
            f.seek(f.size() - 1);
            char c = 0;
            f.getChar(&c);
            // Reading the byte moved the position past the end of the file. Without going back,
            // the changed byte would be appended instead of replacing the old one.
            f.seek(f.size() - 1);
            f.putChar(char(c ^ 0x01));
        }
        return ok;
    }
};

} // namespace

TEST_F(UpdateTest, CorruptStagingCopyGivesTwoRemovesTheStagingFilesAndLeavesTheInstalledOnes)
{
    for (const char *opfer : {"/ZRP2a", "/DataFlashA.bin", "/nodea", "/libatomic.so.1a"}) {
        AlterStand(root);
        LegeAn(root, "/home/root/qvm-ota/A.QVM", VollerOrdner("A"));
        // Kept from before the run, to compare with what is installed after an early failure.
        const QByteArray altZrp2 = root.read("/home/root/ZRP2");
        StoerendeKopie k;
        k.init();
        k.UpdatePauseMs = 0;
        k.opfer = opfer;
        DebugZeilen debug;
        k.FirmwareUpdateStart(true);
        k.usb_zyklisch();
        ASSERT_TRUE(k.IsFirmwareUpdateFinished()) << opfer;
        EXPECT_EQ(k.StatusUpdateFinished(), 2) << opfer;
        for (const char *stufe : {"/home/root/ZRP2a", "/home/root/DataFlashA.bin", "/home/root/zid_node/nodea",
                                  "/lib/libatomic.so.1a"})
            EXPECT_FALSE(QFileInfo::exists(root.file(stufe))) << opfer << " " << stufe;
        // Program and language file are both copied and compared before either is moved, so damage
        // to one of them leaves the unit as it was. Runtime and library follow after that move, so
        // damage there leaves a new program beside the old runtime or a missing library.
        const bool frueh = QByteArray(opfer) == "/ZRP2a" || QByteArray(opfer) == "/DataFlashA.bin";
        if (frueh) {
            EXPECT_TRUE(debug.zeilen.contains("Kopieren fehlgeschlagen: Checksummenfehler")) << opfer;
            EXPECT_EQ(root.read("/home/root/ZRP2"), altZrp2) << opfer;
            EXPECT_EQ(root.read("/home/root/DataFlash.bin"), QByteArray("sprache alt")) << opfer;
            EXPECT_EQ(root.commandCount("mv"), 0) << opfer;
        } else {
            // Program and language file are in; the runtime or the library stays as it was.
            EXPECT_TRUE(debug.zeilen.join('\n').contains("Update-Fehler: Kopieren")) << opfer;
            EXPECT_EQ(root.read("/home/root/ZRP2"), VollerOrdner("A").value("ZRP2")) << opfer;
        }
        // The runtime goes in before the library. Only a damaged library therefore finds the new
        // runtime already installed.
        EXPECT_EQ(root.read("/home/root/zid_node/node"),
                  QByteArray(opfer) == "/libatomic.so.1a" ? VollerOrdner("A").value("zid_node/node") : QByteArray("node alt"))
            << opfer;
        EXPECT_FALSE(QFileInfo::exists(root.file("/lib/libatomic.so.1"))) << opfer;
        QDir(root.path()).removeRecursively();
    }
}

TEST_F(UpdateTest, FailedMoveOrCopyOfAPresentItemGivesTwoNamingIt)
{
    // Each obstacle makes a different step fail. A folder in place of DataFlash.bin makes mv move
    // into it, where a filled folder named DataFlashA.bin blocks the way. A filled folder named
    // nodea blocks the runtime's staging copy, and a plain file named /lib leaves no place for the
    // library.
    const struct {
        const char *name;
        std::function<void(const HostRoot &)> hindernis;
        const char *zeile;
    } faelle[] = {
        {"language file cannot replace a folder",
         [](const HostRoot &r) {
             QFile::remove(r.file("/home/root/DataFlash.bin"));
             QDir().mkpath(r.file("/home/root/DataFlash.bin/DataFlashA.bin/x"));
         },
         "Update-Fehler: mv /home/root/DataFlashA.bin /home/root/DataFlash.bin"},
        {"runtime staging blocked",
         [](const HostRoot &r) { QDir().mkpath(r.file("/home/root/zid_node/nodea/x")); },
         "Update-Fehler: Kopieren node fehlgeschlagen"},
        {"no folder for the library", [](const HostRoot &r) { r.write("/lib", "eine Datei"); },
         "Update-Fehler: Kopieren libatomic.so.1 fehlgeschlagen"},
    };
    for (const auto &f : faelle) {
        AlterStand(root);
        LegeAn(root, "/home/root/qvm-ota/A.QVM", VollerOrdner("A"));
        f.hindernis(root);
        DebugZeilen debug;
        EXPECT_EQ(Lauf(true), 2) << f.name;
        // Exactly one line must begin with the expected text. It is escaped because the dots in
        // the file names would otherwise match any character.
        EXPECT_EQ(debug.zeilen.filter(QRegularExpression("^" + QRegularExpression::escape(f.zeile))).size(), 1)
            << f.name << "\n" << debug.zeilen.join('\n').toStdString();
        // The system's runtime may be gone only in the library case, where the new runtime was
        // installed before the failure. In the other two it must still be there.
        EXPECT_TRUE(QFileInfo::exists(root.file("/usr/bin/node")) || QByteArray(f.name).startsWith("no folder"))
            << f.name;
        QDir(root.path()).removeRecursively();
    }
}

TEST_F(UpdateTest, ShortSpaceAsksThroughTheGuiThreadAndNoKeepsTheCompanionData)
{
    const struct {
        // The limit lies between the two sizes: 104857600 is 100 times 1048576 and brings the
        // question, while 105906176 is 101 times that and is enough without asking.
        qint64 frei;
        Bediener::Antwort antwort;
        int ergebnis;
        bool gefragt;
    } faelle[] = {
        {104857600, Bediener::Links, 3, true},   // 100 MiB, "Cancel"
        {104857600, Bediener::Rechts, 1, true},  // 100 MiB, "Yes"
        {105906176, Bediener::Links, 1, false},  // 101 MiB: enough
    };
    for (const auto &f : faelle) {
        AlterStand(root);
        LegeAn(root, "/home/root/qvm-ota/A.QVM", VollerOrdner("A"));
        root.write("/run/free-bytes", QByteArray::number(f.frei) + "\n");
        kanal.FirmwareUpdateStart(true);
        // The question has to be answered in the GUI thread, so the step runs in a thread of its
        // own while this one handles events.
        const std::vector<QString> gesehen = ImEigenenThread(f.antwort, kanal, [this] { kanal.usb_zyklisch(); });
        ASSERT_TRUE(kanal.IsFirmwareUpdateFinished()) << f.frei;
        EXPECT_EQ(kanal.StatusUpdateFinished(), f.ergebnis) << f.frei;
        // Fatal, because the text of the first question is read right below.
        ASSERT_EQ(gesehen.size(), f.gefragt ? 1u : 0u) << f.frei;
        if (f.gefragt) {
            EXPECT_EQ(gesehen[0], "Not enough disk space for Node.js update. Delete process data records?");
        }

        // Program, language file and companion scripts are in either way.
        EXPECT_EQ(root.read("/home/root/ZRP2"), VollerOrdner("A").value("ZRP2"));
        EXPECT_EQ(root.read("/home/root/DataFlash.bin"), QByteArray("sprache A"));
        EXPECT_EQ(root.read("/home/root/zid_node/zid.server.js"), QByteArray("server A"));
        // Data is deleted only after a yes to the question, not when there was enough space. Then
        // the files directly in assets go, the hidden one included, while the one in the subfolder
        // stays.
        const bool geloescht = f.gefragt && f.ergebnis == 1;
        EXPECT_EQ(QFileInfo::exists(root.file("/home/root/zid_node/assets/prozess1.csv")), !geloescht);
        EXPECT_EQ(QFileInfo::exists(root.file("/home/root/zid_node/assets/.prozess2")), !geloescht);
        EXPECT_EQ(root.read("/home/root/zid_node/assets/ordner/bleibt.csv"), QByteArray("bleibt"));
        // A no leaves out everything from the runtime onwards: the old runtime, the system's own
        // one and the missing library all stay as they were, although the program is already new.
        if (f.ergebnis == 3) {
            EXPECT_EQ(root.read("/home/root/zid_node/node"), QByteArray("node alt"));
            EXPECT_EQ(root.read("/usr/bin/node"), QByteArray("system node"));
            EXPECT_FALSE(QFileInfo::exists(root.file("/lib/libatomic.so.1")));
        } else {
            EXPECT_EQ(root.read("/home/root/zid_node/node"), VollerOrdner("A").value("zid_node/node"));
            EXPECT_FALSE(QFileInfo::exists(root.file("/usr/bin/node")));
        }
        QDir(root.path()).removeRecursively();
    }
}

TEST_F(UpdateTest, DigestIsLowerCaseHexMd5AndEmptyContentForAFileThatDoesNotOpen)
{
    // 24581 bytes, which is no multiple of 8192, so reading in blocks of that size ends with a
    // short block of 5 bytes that must be counted as such.
    QByteArray gross(3 * 8192 + 5, 'x');
    gross[8191] = 'y';
    root.write("/home/root/gross.bin", gross);
    EXPECT_EQ(kanal.BerechneChecksumme("/home/root/", "gross.bin"),
              QCryptographicHash::hash(gross, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(kanal.BerechneChecksumme("/home/root/", "fehlt"), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    // The target is readable, but a link counts as a file that does not open, so the sum is again
    // that of empty content and not that of the target.
    QFile::link(root.file("/home/root/gross.bin"), root.file("/home/root/verweis"));
    EXPECT_EQ(kanal.BerechneChecksumme("/home/root/", "verweis"), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST_F(UpdateTest, RestartGivesShutdownAndEndsTheProcessWithStatusZero)
{
    // The call ends its process, so googletest runs it in a child and checks the exit code there.
    // The command is still visible afterwards because it is logged to a file under the root, not
    // kept in memory.
    EXPECT_EXIT(kanal.ResetQVM(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(root.commands().contains("/sbin/shutdown -r now")) << root.commands().join('\n').toStdString();
}
