// The stick's file layer on the host root's stand-in stick.
#include "Application/PC/UsbDatei.h"
#include "Application/Tools/HW_USB.h"
#include "platform/Mount.h"
#include "support/HostRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Drives UsbOpenFile, UsbReadBytes, UsbWriteBytes and UsbCloseFile against a directory tree in
// which /sticks/sdb1 plays the stick and /media/usb-drive is the mount point. An open mounts and
// the close unmounts, so the tests close even after a failed open and count the mount and umount
// commands. The functions take no channel argument; the fixture hands them its own through the
// global UsbKanal.
class UsbDateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(root.file("/media"));
        root.write("/dev/sdb1", QByteArray());
        QDir().mkpath(root.file("/sticks/sdb1"));
        kanal.init();
        kanal.usb_zyklisch();
        ASSERT_TRUE(kanal.StickErkannt());
        UsbKanal = &kanal;
        USB_PC_Start();
    }
    // Closes while UsbKanal still points to the channel, because a failed ASSERT can leave a test
    // with its file open. The pointer is cleared before kanal goes away with the fixture.
    void TearDown() override
    {
        UsbCloseFile();
        UsbKanal = nullptr;
    }
    QByteArray lies(const QString &name)
    {
        QByteArray inhalt;
        if (!UsbOpenFile(name, QIODevice::ReadOnly)) {
            UsbCloseFile(); // unmounts what the open mounted
            return "<nicht offen>";
        }
        // Seven bytes force longer files through several reads; "neu" takes one read of 3 bytes
        // and a second that returns 0. The error value 0xFFFFFFFF is unsigned and so also above 0,
        // which is why the loop tests for it separately.
        T_UNSIGNED8 puffer[7];
        T_UNSIGNED32 n;
        while ((n = UsbReadBytes(puffer, sizeof puffer)) > 0 && n != 0xFFFFFFFFu)
            inhalt.append(reinterpret_cast<const char *>(puffer), int(n));
        EXPECT_EQ(n, 0u) << "0 at the end of the file";
        UsbCloseFile();
        return inhalt;
    }
    HostRoot root;
    HW_USB kanal;
};

} // namespace

TEST_F(UsbDateiTest, WritesReplacesAndReadsBackWithTheStickMountedOnlyMeanwhile)
{
    ASSERT_TRUE(UsbOpenFile("LogPara.txt", QIODevice::WriteOnly));
    EXPECT_TRUE(platform::isMountPoint("/media/usb-drive"));
    UsbWriteBytes("Zeile 1\r\n");
    UsbWriteBytes(QString::fromUtf8("Grüße\r\n"));
    UsbCloseFile();
    EXPECT_FALSE(platform::isMountPoint("/media/usb-drive"));
    // The literal is split after \x9f because a hex escape runs on over following hex digits and
    // would swallow the e.
    EXPECT_EQ(root.read("/sticks/sdb1/LogPara.txt"), QByteArray("Zeile 1\r\nGr\xc3\xbc\xc3\x9f" "e\r\n"));

    // The second export of the same name replaces the first, shorter or not.
    ASSERT_TRUE(UsbOpenFile("LogPara.txt", QIODevice::WriteOnly));
    UsbWriteBytes("neu");
    UsbCloseFile();
    EXPECT_EQ(lies("LogPara.txt"), QByteArray("neu"));
    EXPECT_EQ(lies("fehlt.txt"), QByteArray("<nicht offen>"));

    // Two opens for writing and two calls of lies() make four; the missing fehlt.txt counts too,
    // as its open mounts before it fails.
    EXPECT_EQ(root.commandCount("mount"), 4);
    EXPECT_EQ(root.commandCount("umount"), 4);
    EXPECT_TRUE(QDir(root.file("/media/usb-drive")).isEmpty());
}

TEST_F(UsbDateiTest, FailedMountOpensNothingAndCreatesNothingOnTheFlash)
{
    QDir(root.file("/sticks/sdb1")).removeRecursively(); // no file system to mount
    EXPECT_FALSE(UsbOpenFile("Export.txt", QIODevice::WriteOnly));
    UsbWriteBytes("verloren");
    UsbCloseFile();
    EXPECT_TRUE(QDir(root.file("/media/usb-drive")).isEmpty());
    EXPECT_EQ(root.commandCount("mount"), 1);
    EXPECT_EQ(root.commandCount("umount"), 1);

    // Without a stick nothing is mounted at all.
    kanal.SetUsbStatus(0);
    // The stick's directory is back, so the unchanged count of 1 below comes from the channel
    // having no stick, not from a missing directory.
    root.write("/sticks/sdb1/x", "y");
    QFile::remove(root.file("/dev/sdb1"));
    kanal.usb_zyklisch();
    EXPECT_FALSE(UsbOpenFile("Export.txt", QIODevice::WriteOnly));
    UsbCloseFile();
    EXPECT_EQ(root.commandCount("mount"), 1);
}

TEST_F(UsbDateiTest, NamesAreSinglePathComponents)
{
    root.write("/media/geheim.txt", "bleibt");
    // Seen from /media/usb-drive, "../geheim.txt" is the file written above. The mount count of 0
    // shows that names are refused before any mount.
    for (const QString &name : {QString(), QString("."), QString(".."), QString("../geheim.txt"),
                                QString("programm/a.prog"), QString("/geheim.txt")}) {
        EXPECT_FALSE(UsbOpenFile(name, QIODevice::WriteOnly)) << name.toStdString();
        UsbCloseFile();
    }
    EXPECT_EQ(root.commandCount("mount"), 0);
    EXPECT_EQ(root.read("/media/geheim.txt"), QByteArray("bleibt"));
}

TEST_F(UsbDateiTest, LinksOnTheStickAreNeverFollowed)
{
    const QString draussen = root.file("/home/root/alog.dat");
    root.write("/home/root/alog.dat", "Alarmlog");
    QFile::link(draussen, root.file("/sticks/sdb1/ActualAlarms000001.txt"));
    QFile::link(draussen, root.file("/sticks/sdb1/LogPara.bin"));

    // Writing puts a regular file in the link's place, while reading refuses the link. The target
    // exists, so a followed link would show as a changed alog.dat or a successful open.
    ASSERT_TRUE(UsbOpenFile("ActualAlarms000001.txt", QIODevice::WriteOnly));
    UsbWriteBytes("Export");
    UsbCloseFile();
    EXPECT_EQ(root.read("/home/root/alog.dat"), QByteArray("Alarmlog"));
    EXPECT_FALSE(QFileInfo(root.file("/sticks/sdb1/ActualAlarms000001.txt")).isSymLink());
    EXPECT_EQ(root.read("/sticks/sdb1/ActualAlarms000001.txt"), QByteArray("Export"));

    EXPECT_FALSE(UsbOpenFile("LogPara.bin", QIODevice::ReadOnly));
    UsbCloseFile();
}

TEST_F(UsbDateiTest, ReadAndWriteWithoutAnOpenFileDoNothing)
{
    T_UNSIGNED8 puffer[4] = {};
    EXPECT_EQ(UsbReadBytes(puffer, sizeof puffer), 0xFFFFFFFFu);
    UsbWriteBytes("nirgends");
    ASSERT_TRUE(UsbOpenFile("nur.txt", QIODevice::WriteOnly));
    EXPECT_EQ(UsbReadBytes(puffer, sizeof puffer), 0xFFFFFFFFu); // not open for reading
    UsbCloseFile();
    // The empty file shows that text written before the open was dropped, not held back for the
    // next file.
    EXPECT_EQ(root.read("/sticks/sdb1/nur.txt"), QByteArray());
}
