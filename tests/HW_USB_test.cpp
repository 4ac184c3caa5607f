// Stick detection, presence check, mounting and the SD-card test on the
// host root's stand-in media; and the running unit finding a stick.
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/WorkerThreads.h"
#include "platform/CommandRunner.h"
#include "platform/Mount.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList *mitschnitt = nullptr;
void Mitschreiben(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (mitschnitt)
        mitschnitt->append(text);
}

// Collects the debug lines while it lives.
class DebugZeilen {
public:
    DebugZeilen() : alt_(qInstallMessageHandler(Mitschreiben)) { mitschnitt = &zeilen; }
    ~DebugZeilen()
    {
        qInstallMessageHandler(alt_);
        mitschnitt = nullptr;
    }
    QStringList zeilen;

private:
    QtMessageHandler alt_;
};

void steckeEin(const HostRoot &root, const QString &geraet, bool mitDateisystem = true)
{
    root.write("/dev/" + geraet, QByteArray());
    if (mitDateisystem)
        QDir().mkpath(root.file("/sticks/" + geraet));
}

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
        if (versuche++ == 0) {
            QFile knoten(fileName());
            knoten.open(QIODevice::WriteOnly);
            return false;
        }
        return QFile::open(modus);
    }
    int versuche = 0;
};

class UsbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(root.file("/media"));
        kanal.init();
        UsbKanal = &kanal;
    }
    void TearDown() override
    {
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
        HostRoot root;
        QDir().mkpath(root.file("/media"));
        for (const QString &g : f.vorhanden)
            steckeEin(root, g);
        HW_USB kanal;
        kanal.init();
        DebugZeilen debug;
        kanal.usb_zyklisch();
        EXPECT_TRUE(kanal.StickErkannt()) << f.geraet.toStdString();
        EXPECT_EQ(kanal.GetUsbStatus(), 2);
        EXPECT_EQ(kanal.getUsbDevice(), f.geraet);
        EXPECT_TRUE(debug.zeilen.contains("USB auf " + f.geraet + " erkannt")) << debug.zeilen.join('|').toStdString();
        // Present: the following steps only look at the open probes.
        kanal.usb_zyklisch();
        EXPECT_EQ(kanal.getUsbDevice(), f.geraet);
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
    EXPECT_FALSE(QFileInfo::exists(root.file("/var/log/commands.log")));
}

TEST(UsbErkennung, PartitionAppearingAfterItsDiskIsTaken)
{
    for (int disk : {0, 1}) {
        HostRoot root;
        QDir().mkpath(root.file("/media"));
        HW_USB kanal;
        kanal.init();
        QFile *&partition = disk == 0 ? kanal.usb_device1 : kanal.usb_device2;
        auto *spaet = new SpaetePartition(partition->fileName());
        delete partition;
        partition = spaet;
        steckeEin(root, disk == 0 ? "sda" : "sdb");
        kanal.usb_zyklisch();
        EXPECT_EQ(kanal.getUsbDevice(), disk == 0 ? "sda1" : "sdb1");
        EXPECT_EQ(spaet->versuche, 2);
    }
}

TEST_F(UsbTest, PulledStickIsNoticedOnlyOnceTheStickLockIsFreeThenFoundUnderItsNewName)
{
    steckeEin(root, "sdb1");
    kanal.usb_zyklisch();
    ASSERT_EQ(kanal.getUsbDevice(), "sdb1");

    ziehe(root, "sdb1");
    mutexUSB.lock(); // an export is using the stick
    for (int i = 0; i < 3; ++i) {
        USB_check_status();
        kanal.usb_zyklisch();
    }
    EXPECT_EQ(kanal.GetUsbStatus(), 2);
    EXPECT_EQ(kanal.getUsbDevice(), "sdb1");
    mutexUSB.unlock();

    USB_check_status();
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
    EXPECT_EQ(kanal.GetUsbStatus(), 2);
}

TEST_F(UsbTest, StickIsFoundWithinTwoSecondsOfTheControllersRelease)
{
    steckeEin(root, "sdb1");
    SpeicherZyklusZuruecksetzen();
    ReglerInitState = 1;
    for (int i = 0; i < 40; ++i)
        SpeicherTakt();
    EXPECT_FALSE(kanal.StickErkannt()) << "no detection before the release";
    ReglerInitState = 0;
    int takte = 0;
    while (!kanal.StickErkannt() && takte < 100) {
        SpeicherTakt();
        ++takte;
    }
    ReglerInitState = 3;
    EXPECT_TRUE(kanal.StickErkannt());
    EXPECT_LE(takte, 40) << "50 ms ticks";
}

TEST_F(UsbTest, MountSucceedsOnlyWhenTheStickReallyIsMounted)
{
    steckeEin(root, "sdb1");
    kanal.usb_zyklisch();
    ASSERT_TRUE(kanal.MountStick());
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
    EXPECT_FALSE(kanal.MountStick());
    kanal.UnMountStick();
    steckeEin(root, "sdb1");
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
    EXPECT_EQ(root.commandCount("mount"), 3);
    EXPECT_EQ(root.commandCount("umount"), 3);
}

TEST_F(UsbTest, NothingIsMountedWithoutAStickOrForAStrangeDeviceName)
{
    EXPECT_FALSE(kanal.MountStick());
    kanal.UnMountStick();
    for (const QString &name : {QString(), QString("-o"), QString("sdb1/../sda"), QString("SDB1 x")}) {
        bool ok = true;
        mount_it(name, &ok);
        EXPECT_FALSE(ok);
        unmount_it(name);
    }
    EXPECT_FALSE(QFileInfo::exists(root.file("/var/log/commands.log")));
}

TEST(SdKarte, StatusOneOnlyForAMountedCardThatReadsBack)
{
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
        put_parameter(SD_CARD_STATUS, 0, 7, NUR_RAM, FALSE);
        if (f.geraet)
            root.write("/dev/mmcblk0p1", QByteArray());
        if (f.dateisystem)
            QDir().mkpath(root.file("/sticks/mmcblk0p1"));
        const QString draussen = root.file("/home/root/wichtig.dat");
        root.write("/home/root/wichtig.dat", "bleibt");
        if (f.testDateiIstVerweis)
            QFile::link(draussen, root.file("/sticks/mmcblk0p1/test.txt"));

        HW_USB sd;
        sd.initSdKarte();
        EXPECT_EQ(sd.SdCardStatus.load(), f.status) << f.name;
        EXPECT_EQ(get_parameter(SD_CARD_STATUS, 0, 0), f.status) << f.name;
        EXPECT_EQ(platform::isMountPoint("/media/sdcard"), f.dateisystem) << f.name;
        const QFileInfo test(root.file("/media/sdcard/test.txt"));
        EXPECT_FALSE(test.exists() || test.isSymLink()) << f.name;
        EXPECT_EQ(root.read("/home/root/wichtig.dat"), QByteArray("bleibt")) << f.name;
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
    for (const char *knoten : {"/dev/sda", "/dev/sdb1"}) {
        QFile f(root.path() + knoten);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QProcess unit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZRP2_ROOT", root.path());
    unit.setProcessEnvironment(env);
    unit.start(bauOrdner + "/bin/ZRP2", {});
    ASSERT_TRUE(unit.waitForStarted(10000));

    QString log;
    auto warteAuf = [&](const QString &zeile, int ms) {
        QElapsedTimer t;
        t.start();
        while (!log.contains(zeile) && t.elapsed() < ms && unit.state() == QProcess::Running) {
            unit.waitForReadyRead(100);
            log += QString::fromLocal8Bit(unit.readAllStandardError());
        }
        return log.contains(zeile);
    };
    unit.setReadChannel(QProcess::StandardError);
    const bool erster = warteAuf("USB auf sdb1 erkannt", 30000);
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
    unit.kill();
    unit.waitForFinished(5000);

    EXPECT_TRUE(erster) << log.toStdString();
    EXPECT_TRUE(befehle.contains("mkdir /media/usb-drive")) << befehle.toStdString();
    EXPECT_TRUE(zweiter) << log.toStdString();
    EXPECT_TRUE(log.contains("SD-Card Device existiert nicht!"));
}
