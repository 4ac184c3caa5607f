// The companion stand-in (data/zid_node/zid.server.js) under node, driven by
// the test in the unit's place over its standard input and output, and by
// its console socket.

#include "support/HostRoot.h"
#include "support/Konsole.h"
#include "support/Verbinden.h"
#include "support/ZidKonsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QByteArray kSplit = "::%%::";
const QByteArray kEom = "::%EOM%::";

class StandIn : public ::testing::Test {
protected:
    HostRoot root;
    QProcess node;
    QByteArray rest;

    // Node with the stand-in, as the unit starts it.
    virtual void starte(const QStringList &argumente) { node.start("node", argumente); }

    void SetUp() override
    {
        installiereZidStandIn(root.path());
        const QString assets = root.path() + "/home/root/zid_node/assets";
        node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        starte({root.path() + "/home/root/zid_node/zid.server.js", "--paramDir=" + assets, "--cacheDir=" + assets});
        ASSERT_TRUE(node.waitForStarted(10000));
        ASSERT_EQ(naechste(), "noreply::%%::readyToReceive");
        ASSERT_EQ(naechste(), "zid1::%%::get_param_data");
    }
    void TearDown() override
    {
        node.closeWriteChannel();
        if (!node.waitForFinished(5000))
            node.kill();
        node.waitForFinished(5000);
    }
    // The next message the stand-in wrote, without its end mark; empty after
    // the time limit.
    QByteArray naechste(int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!rest.contains(kEom) && t.elapsed() < ms) {
            if (node.waitForReadyRead(100))
                rest += node.readAllStandardOutput();
        }
        const int ende = rest.indexOf(kEom);
        if (ende < 0)
            return QByteArray();
        const QByteArray n = rest.left(ende);
        rest.remove(0, ende + kEom.size());
        return n;
    }
    void sende(const QByteArray &nachricht)
    {
        node.write(nachricht + kEom);
        node.waitForBytesWritten(1000);
    }
    // A round trip that shows everything sent before it was handled.
    QByteArray gateway()
    {
        sende("isLinkdockAvailable::%%::1");
        return naechste();
    }
    QString datei(const QString &geraetepfad) const { return root.file(geraetepfad); }
    // A stick mounted on /media/usb-drive as the host's stand-in of "mount"
    // leaves it: the medium's folder on the mount point, the mount table
    // entry naming it.
    void stecke()
    {
        QDir().mkpath(datei("/media/usb-drive"));
        root.write("/var/lib/host-mounts/sdb1/mountpoint", "/media/usb-drive");
    }
    // The files in the stick's folder, hidden ones too.
    QStringList stickInhalt() const
    {
        return QDir(datei("/media/usb-drive")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
};

TEST_F(StandIn, AnswersTheGatewayQueryAsTheConsoleSwitchesIt)
{
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0");
    EXPECT_EQ(zidBefehl(root.path(), "gateway on"), "ok\n");
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::1");
    EXPECT_EQ(zidBefehl(root.path(), "gateway off"), "ok\n");
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0");

    EXPECT_EQ(QFileInfo(datei("/run/zid-node.sock")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    for (const QByteArray zeile : {"gateway maybe", "opcua", "opcua 40000", "opcua 1.5", "send nothing",
                                   "send alarm::%%::x", "reboot"}) {
        EXPECT_TRUE(zidBefehl(root.path(), zeile).startsWith("error:")) << zeile.constData();
    }
    EXPECT_TRUE(zidBefehl(root.path(), QByteArray(5000, 'x')).startsWith("error: line too long"));
    EXPECT_TRUE(zidBefehl(root.path(), "status").contains("gateway off"));
}

TEST_F(StandIn, KeepsOneHistoryLinePerAlarm)
{
    sende("alarm::%%::990;2;238;1:ALARM_SEPARATOR:IO-Board fehlt");
    sende("disableAlarm::%%::990");
    sende("alarm::%%::x;2;238;1:ALARM_SEPARATOR:kaputt"); // refused
    sende("alarm::%%::2030;1;393;677:ALARM_SEPARATOR:Durchfluss; niedrig");
    gateway();
    QFile f(datei("/home/root/zid_node/assets/alarms.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(QRegularExpression("^1\\d{12};990;2;238;1;IO-Board fehlt$").match(zeilen[0]).hasMatch())
        << zeilen[0].constData();
    EXPECT_TRUE(zeilen[1].endsWith(";2030;1;393;677;Durchfluss; niedrig"));
    EXPECT_TRUE(zidBefehl(root.path(), "log").contains("alarm cleared: code 990"));
}

// The unit's value list: the unit's part and the distributors' part, each
// with its header.
const QByteArray kWerte = "zid1::%%::TIMESTAMP;PARA_IDX;PARA_WERT;PARA_MIN;PARA_MAX;PARA_EINH_TEXT;PARA_NK_DIGIT\r\n"
                          "1700000000000;ISTWERT;455;0;2000;C;1\r\n"
                          "1700000000000;Y_AKT;-20;-100;100;%;0\r\n"
                          "TIMESTAMP;PARA_IDX;PARA_WERT;PARA_MIN;PARA_MAX;PARA_EINH_TEXT;PARA_NK_DIGIT\r\n"
                          "1700000000001;IST_FLOW_X_00;125;0;5000;l/min;2\r\n"
                          "1700000000001;BROKEN;abc;0;1;;0\r\n";

TEST_F(StandIn, ExportsTheRecordedValuesAsCsvIntoTheStick)
{
    sende(kWerte);
    stecke();
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    ASSERT_EQ(naechste(), "noreply::%%::outputProcessData");
    QFile f(datei("/media/usb-drive/process.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray csv = f.readAll();
    EXPECT_TRUE(QRegularExpression("^TIME;ISTWERT;Y_AKT;IST_FLOW_X_00\r\n"
                                   "\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d;45\\.5;-20;1\\.25\r\n$")
                    .match(QString::fromUtf8(csv))
                    .hasMatch())
        << csv.constData();
    // A period that ended before the sample leaves only the header.
    sende("excelExport::%%::processdata;/media/usb-drive/leer.csv;0");
    ASSERT_EQ(naechste(), "noreply::%%::outputProcessData");
    QFile leer(datei("/media/usb-drive/leer.csv"));
    ASSERT_TRUE(leer.open(QIODevice::ReadOnly));
    EXPECT_EQ(leer.readAll(), "TIME;ISTWERT;Y_AKT;IST_FLOW_X_00\r\n");
}

TEST_F(StandIn, WritesOnlyPlainFilesInTheStickFolderAndNeverThroughALink)
{
    const QString aussen = root.path() + "/aussen";
    QDir().mkpath(aussen);
    // Without a stick folder the export fails: no notice, so that the unit
    // reports the failure.
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0");

    QDir().mkpath(root.path() + "/media");
    ASSERT_TRUE(QFile::link(aussen, datei("/media/usb-drive")));
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0");
    EXPECT_TRUE(QDir(aussen).isEmpty());

    QFile::remove(datei("/media/usb-drive"));
    QDir().mkpath(datei("/media/usb-drive/sub"));
    for (const QByteArray nutzlast :
         {"processdata;/home/root/process.csv;1", "processdata;/media/usb-drive/../process.csv;1",
          "processdata;/media/usb-drive/sub/process.csv;1", "processdata;/media/usb-drive/.hidden.csv;1",
          "processdata;/media/usb-drive/process.txt;1", "changelog;/media/usb-drive/process.csv;1",
          "processdata;/media/usb-drive/process.csv;-1", "processdata;/media/usb-drive/process.csv"}) {
        sende("excelExport::%%::" + nutzlast);
        EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0") << nutzlast.constData();
    }
    EXPECT_EQ(QDir(datei("/media/usb-drive/sub")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(datei("/home/root/process.csv")));
    EXPECT_FALSE(QFileInfo::exists(datei("/media/process.csv")));

    // A link in the target's place is replaced, its target left alone.
    stecke();
    QFile ziel(aussen + "/ziel.csv");
    ASSERT_TRUE(ziel.open(QIODevice::WriteOnly));
    ziel.write("unverändert");
    ziel.close();
    ASSERT_TRUE(QFile::link(aussen + "/ziel.csv", datei("/media/usb-drive/process.csv")));
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    ASSERT_EQ(naechste(), "noreply::%%::outputProcessData");
    EXPECT_FALSE(QFileInfo(datei("/media/usb-drive/process.csv")).isSymLink());
    ASSERT_TRUE(ziel.open(QIODevice::ReadOnly));
    EXPECT_EQ(ziel.readAll(), "unverändert");
}

// The bare mount point without a stick is a folder on internal storage:
// nothing is written there, and the failure is reported (no notice).
TEST_F(StandIn, WithoutAMountedStickNothingIsWrittenOnInternalStorage)
{
    sende(kWerte);
    QDir().mkpath(datei("/media/usb-drive"));
    root.write("/var/lib/host-mounts/sdc1/mountpoint", "/media/sdcard"); // another medium
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0");
    EXPECT_EQ(stickInhalt(), QStringList());
    EXPECT_TRUE(zidBefehl(root.path(), "log").contains("export failed: no stick mounted"));

    stecke();
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    EXPECT_EQ(naechste(), "noreply::%%::outputProcessData");
    EXPECT_EQ(stickInhalt(), QStringList{"process.csv"});
}

// A stick with little room left, stood in for by a limit on the size of the
// files the stand-in may write: the write falls short and then fails.
class VollerStick : public StandIn {
protected:
    void starte(const QStringList &argumente) override
    {
        // Beyond the limit a write fails (EFBIG) instead of ending the process.
        QStringList a{"-c", "trap '' XFSZ; ulimit -f 4; exec node \"$@\"", "node"};
        node.start("/bin/sh", a + argumente);
    }
};

TEST_F(VollerStick, ExportThatDoesNotFitLeavesNoFileAndReportsTheFailure)
{
    // A sample of 400 values with long ids: a CSV of some 16 KB, far beyond
    // the 2 KB left.
    QByteArray werte = "zid1::%%::TIMESTAMP;PARA_IDX;PARA_WERT;PARA_MIN;PARA_MAX;PARA_EINH_TEXT;PARA_NK_DIGIT\r\n";
    for (int i = 0; i < 400; ++i)
        werte += "1700000000000;A_PARAMETER_WITH_A_LONG_ID_" + QByteArray::number(i) + ";" + QByteArray::number(10000 + i)
                 + ";0;99999;;0\r\n";
    sende(werte);
    stecke();
    sende("excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000");
    EXPECT_EQ(gateway(), "noreply::%%::isLinkdockAvailableResponse::%%::0") << "no notice of a written export";
    EXPECT_EQ(stickInhalt(), QStringList()) << "neither the file nor a part of it";
    EXPECT_TRUE(zidBefehl(root.path(), "log").contains("export failed: ")) << zidBefehl(root.path(), "log").constData();
    EXPECT_EQ(node.state(), QProcess::Running);
}

TEST_F(StandIn, ConsoleFeedsTheOpcUaValueAndRelaysARawRequest)
{
    EXPECT_EQ(zidBefehl(root.path(), "opcua 455"), "ok\n");
    const QByteArray opc = naechste();
    EXPECT_TRUE(QRegularExpression("^opc\\d+::%%::set_param::%%::ISTWERT_OPC_UA::%%::455::%%::1$")
                    .match(QString::fromUtf8(opc))
                    .hasMatch())
        << opc.constData();
    sende(opc.left(opc.indexOf(kSplit)) + kSplit + "0");
    EXPECT_EQ(zidBefehl(root.path(), "opcua stop"), "ok\n");

    // A raw request: the reply the unit gives is printed.
    QLocalSocket s;
    QString fehler;
    ASSERT_TRUE(VerbindeLokal(s, datei("/run/zid-node.sock"), 30000, &fehler)) << qPrintable(fehler);
    s.write("send r7::%%::get_param_metadata\n");
    s.flush();
    QByteArray anfrage;
    for (int i = 0; i < 5 && !anfrage.startsWith("r7"); ++i)
        anfrage = naechste(); // a pending value feed may come first
    EXPECT_EQ(anfrage, "r7::%%::get_param_metadata");
    sende("r7::%%::PARA_IDX;TEXT_POINTER;SEMANTIC_TYPE;KPI_TYPE;SCOPE\r\nISTWERT;390;1;1;0\r\n");
    const QByteArray antwort = KonsolenAntwort(s, 30000);
    EXPECT_EQ(antwort, "PARA_IDX;TEXT_POINTER;SEMANTIC_TYPE;KPI_TYPE;SCOPE\r\nISTWERT;390;1;1;0\r\n\nok\n");
}

// The end marks on what it sends, as the environment sets them at start
// and the console switches them; the messages themselves stay the same.
TEST(StandInEndeMarken, LeavesThemOffOnEveryOtherRequestOrAllAsSwitched)
{
    const struct {
        QByteArray umgebung;
        QByteArray start; // its first two messages, as written
    } faelle[] = {
        {"off", "noreply::%%::readyToReceivezid1::%%::get_param_data"},
        {"some", "noreply::%%::readyToReceive::%EOM%::zid1::%%::get_param_data::%EOM%::"},
        {"", "noreply::%%::readyToReceive::%EOM%::zid1::%%::get_param_data::%EOM%::"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.umgebung.constData());
        HostRoot root;
        installiereZidStandIn(root.path());
        const QString assets = root.path() + "/home/root/zid_node/assets";
        QProcess node;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("ZID_END_MARKS", QString::fromLatin1(f.umgebung));
        node.setProcessEnvironment(umgebung);
        node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        node.start("node", {root.path() + "/home/root/zid_node/zid.server.js", "--paramDir=" + assets,
                            "--cacheDir=" + assets});
        ASSERT_TRUE(node.waitForStarted(10000));
        auto lies = [&](int n, int ms = 30000) {
            QByteArray r;
            QElapsedTimer t;
            t.start();
            while (r.size() < n && t.elapsed() < ms)
                if (node.waitForReadyRead(100))
                    r += node.readAllStandardOutput();
            return r;
        };
        EXPECT_EQ(lies(f.start.size()), f.start);
        // A request written without its mark holds back what follows until
        // the unit (this test) has answered it.
        if (!f.umgebung.isEmpty())
            node.write("zid1::%%::x::%EOM%::");

        const QByteArray marken = f.umgebung.isEmpty() ? QByteArray("on") : f.umgebung;
        EXPECT_TRUE(zidBefehl(root.path(), "status").contains("end marks " + marken));
        // Any id goes, digits first included, with the marks as switched;
        // without them the second request waits for the first one's answer.
        if (f.umgebung == "off") {
            zidBefehl(root.path(), "send 7x::%%::get_param_data", 500); // no reply: this test is the unit
            zidBefehl(root.path(), "send 8x::%%::get_param_data", 500);
            const QByteArray anfrage = "7x::%%::get_param_data";
            EXPECT_EQ(lies(anfrage.size() + 1, 1000), anfrage);
            node.write("7x::%%::1::%EOM%::");
            EXPECT_EQ(lies(anfrage.size()), "8x::%%::get_param_data");
            node.write("8x::%%::1::%EOM%::");
        }
        // With every other request unmarked the same holds, and the write
        // after it begins with the mark the unit waited for, so that what
        // follows begins at a certain boundary.
        if (f.umgebung == "some") {
            zidBefehl(root.path(), "send 7x::%%::get_param_data", 500);
            zidBefehl(root.path(), "send 8x::%%::get_param_data", 500);
            const QByteArray anfrage = "7x::%%::get_param_data";
            EXPECT_EQ(lies(anfrage.size() + 1, 1000), anfrage);
            node.write("7x::%%::1::%EOM%::");
            const QByteArray danach = "::%EOM%::8x::%%::get_param_data::%EOM%::";
            EXPECT_EQ(lies(danach.size()), danach);
            node.write("8x::%%::1::%EOM%::");
        }
        // Once a mark went out the unit frames by marks until the stand-in
        // starts again: every unmarked message would be dropped there.
        EXPECT_EQ(zidBefehl(root.path(), "marks off").startsWith("error:"), f.umgebung != "off");
        EXPECT_EQ(zidBefehl(root.path(), "marks on"), "ok\n");
        node.write("isLinkdockAvailable::%%::1::%EOM%::");
        const QByteArray antwort = "noreply::%%::isLinkdockAvailableResponse::%%::0::%EOM%::";
        EXPECT_TRUE(lies(antwort.size()).endsWith(antwort));
        EXPECT_TRUE(zidBefehl(root.path(), "marks sometimes").startsWith("error:"));
        node.closeWriteChannel();
        EXPECT_TRUE(node.waitForFinished(30000));
    }
}

TEST_F(StandIn, EndsWhenTheUnitClosesItsInput)
{
    ASSERT_TRUE(QFileInfo::exists(datei("/run/zid-node.sock")));
    node.closeWriteChannel();
    ASSERT_TRUE(node.waitForFinished(30000));
    EXPECT_EQ(node.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(datei("/run/zid-node.sock")));
}

// A unit started anew starts its companion while the one of its earlier
// life may still be ending: the new one takes the console's path over, and
// the old one's end must not remove the new one's socket.
TEST_F(StandIn, AnEndingStandInLeavesTheConsoleOfTheOneStartedAfterIt)
{
    const QString assets = root.path() + "/home/root/zid_node/assets";
    QProcess neu;
    neu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    neu.start("node", {root.path() + "/home/root/zid_node/zid.server.js", "--paramDir=" + assets,
                       "--cacheDir=" + assets});
    ASSERT_TRUE(neu.waitForStarted(10000));
    // It says it is ready once its console listens on the path.
    QByteArray ausgabe;
    QElapsedTimer t;
    t.start();
    while (!ausgabe.contains("readyToReceive") && t.elapsed() < 30000)
        if (neu.waitForReadyRead(100))
            ausgabe += neu.readAllStandardOutput();
    ASSERT_TRUE(ausgabe.contains("readyToReceive"));
    node.closeWriteChannel();
    ASSERT_TRUE(node.waitForFinished(30000));
    EXPECT_TRUE(QFileInfo::exists(datei("/run/zid-node.sock"))) << "the old one removed the new one's socket";
    EXPECT_TRUE(KonsolenBefehl(datei("/run/zid-node.sock"), "gateway off", 3000, false, ProzessVon(neu.processId()))
                    .endsWith("ok\n"));
    neu.closeWriteChannel();
    if (!neu.waitForFinished(10000))
        neu.kill();
    neu.waitForFinished(5000);
}

} // namespace
