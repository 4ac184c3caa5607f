// The companion bridge: the send tick and its queues, the gateway counter
// and the reading of the companion's output stepped in-process; start,
// restart, back-off and stop against a real node process written here that
// relays its standard input and output to the test; and the companion
// stand-in beside the simulated unit.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/NodeProcess.h"
#include "support/HostRoot.h"
#include "support/Konsole.h"
#include "support/NodeStrom.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"
#include "support/UnitHarness.h"
#include "support/Verbinden.h"
#include "support/VerteilerUmgebung.h"
#include "support/ZidKonsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>

namespace {

const QByteArray kGatewayAbfrage = "isLinkdockAvailable::%%::1::%EOM%::";

// The expected "alarm" message of a row whose text is "Text <id>".
QByteArray alarmNachricht(int index, const QString &text)
{
    const sAlarmListe &z = AlarmListe[index];
    return "alarm::%%::" + QByteArray::number(z.CodeNummer) + ';' + QByteArray::number(z.Prioritaet) + ';'
           + QByteArray::number(int(z.DataFlash_ParaTextIndex)) + ';'
           + QByteArray::number(int(z.DataFlash_HilfeTextIndex)) + ":ALARM_SEPARATOR:" + text.toUtf8()
           + "::%EOM%::";
}

QString textVon(int index) { return QStringLiteral("Text %1").arg(int(AlarmListe[index].DataFlash_ParaTextIndex)); }

// Every alarm text of the table as "Text <id>" with a second line, unless
// EIGENE gives the text.
void ladeAlarmTexte(QMap<int, QString> eigene = {})
{
    for (int i = 0; i < AL_MAX; ++i)
        if (!eigene.contains(AlarmListe[i].DataFlash_ParaTextIndex))
            eigene.insert(AlarmListe[i].DataFlash_ParaTextIndex, textVon(i) + QStringLiteral("\nZweite Zeile"));
    ladeTestTexte(eigene);
}

class Gestuft : public ::testing::Test {
protected:
    HostRoot root;
    NodeProcess bruecke;
    std::vector<QByteArray> gesendet;

    void SetUp() override
    {
        ladeAlarmTexte();
        bruecke.SetzeSender([this](const QByteArray &n) { gesendet.push_back(n); });
    }
    // One send tick; what it sent.
    std::vector<QByteArray> tick()
    {
        gesendet.clear();
        bruecke.CheckAlarmsAndOthers();
        return gesendet;
    }
};

TEST_F(Gestuft, TwentyAlarmsGiveNineteenMessagesNewestFirstAndNoResetInThatTick)
{
    for (int i = 0; i < 20; ++i)
        bruecke.SetAlarm(i);
    bruecke.ReSetAlarm(AL_LECKAGE);
    bruecke.SetAlarm(-1); // outside the table: ignored
    bruecke.ReSetAlarm(AL_MAX);

    std::vector<QByteArray> erwartet;
    for (int i = 18; i >= 0; --i)
        erwartet.push_back(alarmNachricht(i, textVon(i)));
    EXPECT_EQ(tick(), erwartet);
    EXPECT_EQ(tick(), std::vector<QByteArray>{"disableAlarm::%%::820::%EOM%::"});
    EXPECT_TRUE(tick().empty());

    // The emptied queue takes the next alarm.
    bruecke.SetAlarm(19);
    EXPECT_EQ(tick(), std::vector<QByteArray>{alarmNachricht(19, textVon(19))});
}

TEST_F(Gestuft, RequestsGoBeforeAlarmsOneKindPerTick)
{
    bruecke.ReSetAlarm(AL_IO_BOARD);
    bruecke.SetAlarm(AL_LECKAGE);
    bruecke.StartExportProcessData();
    bruecke.StartResetAndAllowAdoption();
    bruecke.StartResetAndAllowAdoption(); // twice before its tick: one message

    EXPECT_EQ(tick(), std::vector<QByteArray>{"resetAndAllowAdoption::%%::1800000::%EOM%::"});
    EXPECT_EQ(tick(),
              std::vector<QByteArray>{"excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000::%EOM%::"});
    EXPECT_EQ(tick(), std::vector<QByteArray>{alarmNachricht(AL_LECKAGE, textVon(AL_LECKAGE))});
    EXPECT_EQ(tick(), std::vector<QByteArray>{"disableAlarm::%%::990::%EOM%::"});
    EXPECT_TRUE(tick().empty());
}

TEST_F(Gestuft, AlarmTextIsItsFirstLineCutTo199Units)
{
    const QString lang(250, QChar(0x00C4)); // two UTF-8 bytes each
    const QString vorEmoji = QString(198, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x94\xA5") + QStringLiteral("yy");
    struct Fall {
        QString text;
        QString gesendet;
    } const faelle[] = {
        {lang, lang.left(199)},
        {QStringLiteral("Kurz\nZweite Zeile"), QStringLiteral("Kurz")},
        {QString(199, QLatin1Char('z')) + QStringLiteral("\nweiter"), QString(199, QLatin1Char('z'))},
        // A character of two units across the cut is left out whole.
        {vorEmoji, QString(198, QLatin1Char('x'))},
        {QString(), QString()},
    };
    const int id = AlarmListe[AL_IO_BOARD].DataFlash_ParaTextIndex;
    for (const Fall &f : faelle) {
        ladeAlarmTexte({{id, f.text}});
        gesendet.clear();
        bruecke.SendAlarm(AL_IO_BOARD);
        ASSERT_EQ(gesendet.size(), 1u);
        EXPECT_EQ(gesendet[0].toStdString(), alarmNachricht(AL_IO_BOARD, f.gesendet).toStdString());
        EXPECT_TRUE(gesendet[0].startsWith("alarm::%%::990;2;238;1:ALARM_SEPARATOR:"));
    }
}

TEST_F(Gestuft, GatewayCounterFollowsAnswersAndCountsDownWithQueries)
{
    auto antwort = [this](const QByteArray &feld) {
        bruecke.NimmAusgabe("noreply::%%::isLinkdockAvailableResponse::%%::" + feld + "::%EOM%::");
    };
    antwort("1");
    EXPECT_EQ(bruecke.LinkdockAvailable, 3);
    for (int erwartet : {2, 1, 0, 0}) {
        gesendet.clear();
        bruecke.QueryIsLinkdockAvailable();
        EXPECT_EQ(gesendet, std::vector<QByteArray>{kGatewayAbfrage});
        EXPECT_EQ(bruecke.LinkdockAvailable, erwartet);
    }
    struct Fall {
        QByteArray feld;
        int danach;
    } const faelle[] = {
        {"0", 0}, {"2", 0}, {"", 0}, {"1x", 0}, {" 1", 0}, {"1", 3}, {"10", 3}, {"00", 0}, {"-1", 3},
    };
    for (const Fall &f : faelle) {
        antwort(f.feld);
        EXPECT_EQ(bruecke.LinkdockAvailable, f.danach) << f.feld.constData();
    }
    antwort("0");
    bruecke.NimmAusgabe("noreply::%%::isLinkdockAvailableResponse::%EOM%::"); // no field 3
    EXPECT_EQ(bruecke.LinkdockAvailable, 0);
}

TEST_F(Gestuft, ReadyToReceiveTwiceKeepsOneTick)
{
    auto ticks = [this] {
        int aktiv = 0;
        for (const QTimer *t : bruecke.findChildren<QTimer *>())
            aktiv += t->isActive() && t->interval() == 500;
        return aktiv;
    };
    EXPECT_EQ(ticks(), 0);
    bruecke.NimmAusgabe("noreply::%%::readyToReceive::%EOM%::");
    bruecke.NimmAusgabe("noreply::%%::readyToReceive::%EOM%::");
    EXPECT_EQ(ticks(), 1);
}

// The three notices, and where their effects show: the send tick runs, the
// export is finished, the gateway is present.
const QByteArray kBereit = "noreply::%%::readyToReceive::%EOM%::";
const QByteArray kExportFertig = "noreply::%%::outputProcessData::%EOM%::";
const QByteArray kGateway = "noreply::%%::isLinkdockAvailableResponse::%%::1::%EOM%::";

struct Wirkung {
    bool tick;
    bool exportFertig;
    bool gateway;
    bool operator==(const Wirkung &o) const
    {
        return tick == o.tick && exportFertig == o.exportFertig && gateway == o.gateway;
    }
};

bool tickLaeuft(const NodeProcess &b)
{
    for (const QTimer *t : b.findChildren<QTimer *>())
        if (t->isActive() && t->interval() == 500)
            return true;
    return false;
}

// The effects of BLOECKE, each handed over as one read.
Wirkung wirkungVon(const std::vector<QByteArray> &bloecke)
{
    NodeProcess b;
    std::vector<QByteArray> gesendet;
    b.SetzeSender([&](const QByteArray &n) { gesendet.push_back(n); });
    b.NodeSchreibtNoch = true;
    for (const QByteArray &t : bloecke)
        b.NimmAusgabe(t);
    const Wirkung w{tickLaeuft(b), !b.NodeSchreibtNoch, b.LinkdockAvailable == 3};
    // Nothing is kept to be handled a second time: undoing the effects and
    // handing in an unrelated message changes nothing.
    b.NodeSchreibtNoch = true;
    b.LinkdockAvailable = 0;
    b.NimmAusgabe("noreply::%%::other");
    EXPECT_TRUE(b.NodeSchreibtNoch);
    EXPECT_EQ(b.LinkdockAvailable, 0);
    // Notices get no reply; a piece of one that reads as a request (a read
    // without end marks is a message) is refused.
    for (const QByteArray &n : gesendet)
        EXPECT_TRUE(n.endsWith("::%%::1::%EOM%::")) << n.constData();
    return w;
}

std::vector<QByteArray> inStuecken(const QByteArray &alles, int groesse)
{
    std::vector<QByteArray> r;
    for (int i = 0; i < alles.size(); i += groesse)
        r.push_back(alles.mid(i, groesse));
    return r;
}

// Without end marks each read is a message (or glued ones); once the
// companion has ended a message with an end mark, the marks frame its
// messages whatever the reads.
TEST(NodeProcessLesen, EndMarksFrameTheMessagesOnceSeenAndWithoutThemEachReadIsOne)
{
    const QByteArray alle = kBereit + kExportFertig + kGateway;
    const QByteArray ohneMarken = QByteArray(alle).replace("::%EOM%::", "");
    const QByteArray nachBereit = kExportFertig + kGateway;
    const int inEndeMarke = kBereit.size() + kExportFertig.size() - 4;
    const int inTrenner = kBereit.size() + 12;
    std::vector<QByteArray> bereitDannStuecke{kBereit};
    for (const QByteArray &b : inStuecken(nachBereit, 1))
        bereitDannStuecke.push_back(b);
    std::vector<QByteArray> bereitDann7{kBereit};
    for (const QByteArray &b : inStuecken(nachBereit, 7))
        bereitDann7.push_back(b);
    struct Fall {
        const char *name;
        std::vector<QByteArray> bloecke;
        Wirkung erwartet;
    } const faelle[] = {
        {"three marked in one read", {alle}, {true, true, true}},
        {"one per read", {kBereit, kExportFertig, kGateway}, {true, true, true}},
        {"one per read, unmarked", {"noreply::%%::readyToReceive", "noreply::%%::outputProcessData",
                                    "noreply::%%::isLinkdockAvailableResponse::%%::1"}, {true, true, true}},
        // Each name takes no further field, and the next field is a name again.
        {"three unmarked in one read", {ohneMarken}, {true, true, true}},
        // After a marked message, bytes without their mark are the start
        // of the next message: held, not carried out.
        {"unmarked notice after a marked one", {kBereit + "noreply::%%::outputProcessData"}, {true, false, false}},
        // Marks seen, the pieces of a message are put together.
        {"byte by byte after a marked one", bereitDannStuecke, {true, true, true}},
        {"in 7-byte pieces after a marked one", bereitDann7, {true, true, true}},
        {"cut inside an end mark", {alle.left(inEndeMarke), alle.mid(inEndeMarke)}, {true, true, true}},
        {"cut inside a separator", {alle.left(inTrenner), alle.mid(inTrenner)}, {true, true, true}},
        // Before the first end mark each read stands alone; the mark is
        // found however it is split, and frames what follows.
        {"byte by byte", inStuecken(alle, 1), {false, true, true}},
        {"the first mark split", {"noreply::%%::readyToReceive::%EO", "M%::" + kExportFertig}, {true, true, false}},
        {"a notice in two reads, unmarked", {"noreply::%%::isLinkdockAvailableRes", "ponse::%%::1"}, {false, false, false}},
        {"part of a name is no name", {kBereit, "noreply::%%::outputProcess"}, {true, false, false}},
        // Where the gateway's "1" ends and the next id begins cannot be
        // told: neither is carried out.
        {"unmarked notice after a number", {"noreply::%%::isLinkdockAvailableResponse::%%::1noreply::%%::readyToReceive"},
         {false, false, false}},
        // A NUL spoils the field it ends and begins the next message.
        {"a NUL in the gateway's field", {QByteArrayLiteral("noreply::%%::isLinkdockAvailableResponse::%%::1\0xx::%EOM%::")},
         {false, false, false}},
        {"a notice after a NUL", {QByteArrayLiteral("noreply::%%::isLinkdockAvailableResponse::%%::1\0") + kBereit},
         {true, false, false}},
        {"a notice after a NUL, unmarked", {QByteArrayLiteral("\0noreply::%%::isLinkdockAvailableResponse::%%::1")},
         {false, false, true}},
        {"a name with more after it matches nothing", {"noreply::%%::readyToReceive\n::%EOM%::" + kGateway},
         {false, false, true}},
        // A line end after a name is no id: the notice after it is no request.
        {"a line end between glued notices", {"noreply::%%::readyToReceive\nnoreply::%%::outputProcessData"},
         {false, false, false}},
        {"a notice with a field more", {"noreply::%%::readyToReceive::%%::x::%EOM%::" + kGateway}, {false, false, true}},
        {"a part without separator is ignored", {"readyToReceive::%EOM%::" + kGateway}, {false, false, true}},
        {"outputChangeLog also ends the export", {"noreply::%%::outputChangeLog::%EOM%::"}, {false, true, false}},
        {"unknown notice", {"noreply::%%::somethingElse::%EOM%::"}, {false, false, false}},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(wirkungVon(f.bloecke), f.erwartet) << f.name;
}

// --- the read handler with real parameter writes ---

QByteArray setParam(const QByteArray &id, const QByteArray &parameter, const QByteArray &wert)
{
    return id + "::%%::set_param::%%::" + parameter + "::%%::" + wert;
}

// The unit with its parameters at their initial values, remote mode on; the
// bridge's messages are kept, a value list shortened to "id:list". The
// bridge's clock is stepped by the blocks (see lies).
class Lesen : public ::testing::Test {
protected:
    HostRoot root;
    std::vector<QByteArray> antworten;
    qint64 jetzt = 0;

    void SetUp() override
    {
        SetzeParameterZurueck();
        sio_remote = true;
    }
    void TearDown() override { sio_remote = false; }
    // Hands BLOECKE to a new bridge, one read each; the replies as
    // "id:payload" and what changed in the parameter image. A block
    // "<wait N>" steps the clock by N ms, "<timer>" fires the held start's
    // timer (whether or not its time has come), kFristUm does both with the
    // whole bound.
    ParameterAbbild lies(const std::vector<QByteArray> &bloecke, NodeProcess &b)
    {
        antworten.clear();
        b.SetzeUhr([this] { return jetzt; });
        b.SetzeSender([this](const QByteArray &n) {
            EXPECT_TRUE(n.endsWith("::%EOM%::")) << n.left(100).constData();
            const int trenner = n.indexOf("::%%::");
            const QByteArray nutzlast = n.mid(trenner + 6, n.size() - trenner - 6 - 9);
            antworten.push_back(n.left(trenner) + ':' + (nutzlast.startsWith("TIMESTAMP") ? "list" : nutzlast));
        });
        const ParameterAbbild vorher = LeseParameterAbbild();
        for (const QByteArray &block : bloecke) {
            if (block == kFristUm) {
                jetzt += NodeProcess::MAX_WARTEZEIT_MS;
                b.AngefangeneNachrichtVerfallen();
            } else if (block == kTimer) {
                b.AngefangeneNachrichtVerfallen();
            } else if (block.startsWith("<wait ")) {
                jetzt += block.mid(6, block.size() - 7).toInt();
            } else {
                b.NimmAusgabe(block);
            }
        }
        return AbbildAenderungen(vorher, LeseParameterAbbild(), true);
    }
    // In place of a read: the time bound of a held message start runs out.
    static inline const QByteArray kFristUm = "<time bound over>";
    static inline const QByteArray kTimer = "<timer>";
};

// A write alone in its read is taken at once whatever its id; a value that
// is not exactly a number is answered "1" at once; writes glued in one read
// are split where that is certain and otherwise nothing of them is written.
TEST_F(Lesen, AWriteIsTakenOnlyWhereItsBoundsAndItsValueAreCertain)
{
    const QByteArray eom = "::%EOM%::";
    const std::pair<int, int> sp1{SOLLWERT1, 0}, sp2{SOLLWERT2, 0}, leck{LECKSTOP_BETRIEB, 0};
    struct Fall {
        const char *name;
        std::vector<QByteArray> bloecke;
        std::vector<QByteArray> antworten;
        ParameterAbbild geschrieben;
    } const faelle[] = {
        {"numeric id, 47", {setParam("11", "SOLLWERT1", "47")}, {"11:0"}, {{sp1, 47}}},
        {"id of digits only, marked", {setParam("11", "SOLLWERT1", "47") + eom}, {"11:0"}, {{sp1, 47}}},
        {"alphanumeric id, -25", {setParam("w4", "SOLLWERT1", "-25")}, {"w4:0"}, {{sp1, -25}}},
        {"4x7", {setParam("w3", "SOLLWERT1", "4x7")}, {"w3:1"}, {}},
        {"4x7, marked", {setParam("w3", "SOLLWERT1", "4x7") + eom}, {"w3:1"}, {}},
        {"12.5", {setParam("w3", "SOLLWERT1", "12.5")}, {"w3:1"}, {}},
        // Its end "::" may begin an end mark: the read waits for the next
        // one (or the bound) before it is taken as it stood.
        {"empty value", {setParam("w3", "SOLLWERT1", ""), kFristUm}, {"w3:1"}, {}},
        {"NULL where no NULL is allowed", {setParam("w3", "SOLLWERT1", "NULL")}, {"w3:1"}, {}},
        {"NULL leaves its parameter alone", {"m1::%%::set_mode::%%::NULL::%%::1"}, {"m1:0"}, {{leck, 1}}},
        {"NULL beside a value that is no number", {"m1::%%::set_mode::%%::NULL::%%::1x"}, {"m1:1"}, {}},
        {"two reads a moment apart, numeric ids",
         {setParam("11", "SOLLWERT1", "47"), setParam("12", "SOLLWERT2", "48")}, {"11:0", "12:0"},
         {{sp1, 47}, {sp2, 48}}},
        {"two marked in one read", {setParam("11", "SOLLWERT1", "47") + eom + setParam("12", "SOLLWERT2", "-25") + eom},
         {"11:0", "12:0"}, {{sp1, 47}, {sp2, -25}}},
        {"two marked in one read, the first no number",
         {setParam("w3", "SOLLWERT1", "4x7") + eom + setParam("w4", "SOLLWERT2", "-25") + eom}, {"w3:1", "w4:0"},
         {{sp2, -25}}},
        // Once marks were seen, a write without its mark waits for it.
        {"unmarked after a marked one waits", {setParam("w3", "SOLLWERT1", "47") + eom + setParam("w4", "SOLLWERT2", "-25")},
         {"w3:0"}, {{sp1, 47}}},
        // "4x7w4": the value could end after any of its bytes.
        {"two unmarked in one read", {setParam("w3", "SOLLWERT1", "4x7") + setParam("w4", "SOLLWERT2", "-25")},
         {"w3:1"}, {}},
        {"two unmarked in one read, numeric ids",
         {setParam("11", "SOLLWERT1", "47") + setParam("12", "SOLLWERT2", "48")}, {"11:1"}, {}},
        {"two unmarked in one read, the first 12.5",
         {setParam("w3", "SOLLWERT1", "12.5") + setParam("w4", "SOLLWERT2", "48")}, {"w3:1"}, {}},
        // Whether the OPC UA mark is "1" or "1q" cannot be told.
        {"a marked OPC UA write glued to a list request", {setParam("w1", "SOLLWERT1", "47::%%::1") + "q2::%%::get_param_data"},
         {"w1:1"}, {}},
        // After a name that takes no further field, the rest of the field is
        // the next message's id.
        {"notice and write in one read", {"noreply::%%::readyToReceive12::%%::set_param::%%::SOLLWERT1::%%::47"},
         {"12:0"}, {{sp1, 47}}},
        {"notice, list request and write in one read",
         {"noreply::%%::readyToReceiveg1::%%::get_param_data13::%%::set_param::%%::SOLLWERT1::%%::-25"},
         {"g1:list", "13:0"}, {{sp1, -25}}},
        {"marked write, then list request and write under one mark",
         {setParam("w1", "SOLLWERT1", "47") + eom + "g1::%%::get_param_dataw2::%%::set_param::%%::SOLLWERT2::%%::48" + eom},
         {"w1:0", "g1:list", "w2:0"}, {{sp1, 47}, {sp2, 48}}},
        // A read that could be cut in more than one way writes nothing; a
        // write whose id is certain learns so.
        {"write, list request and write in one read",
         {setParam("w1", "SOLLWERT1", "47") + "g1::%%::get_param_data13::%%::set_param::%%::SOLLWERT2::%%::-25"},
         {"w1:1", "13:1"}, {}},
        // A write split over two reads: each piece on its own.
        {"a write in two reads", {setParam("w1", "SOLLWERT1", "-"), "25"}, {"w1:1"}, {}},
        {"an unknown request, then a write", {"u1::%%::frobnicate", setParam("u2", "SOLLWERT1", "47")},
         {"u1:1", "u2:0"}, {{sp1, 47}}},

        // With end marks a message split over reads is put together, wherever the cut.
        {"split in the value", {kBereit, setParam("s1", "SOLLWERT1", "4"), "7" + eom}, {"s1:0"}, {{sp1, 47}}},
        {"split in the id", {kBereit, "s", "2::%%::set_param::%%::SOLLWERT1::%%::47" + eom}, {"s2:0"}, {{sp1, 47}}},
        {"split in the end mark",
         {kBereit + setParam("s1", "SOLLWERT1", "47") + "::%", "EOM%::" + setParam("w141", "SOLLWERT2", "48") + eom},
         {"s1:0", "w141:0"}, {{sp1, 47}, {sp2, 48}}},
        // A start whose mark does not come in time is refused, and its late
        // rest is dropped, not taken for a message.
        {"the time bound runs out",
         {kBereit, setParam("s1", "SOLLWERT1", "4"), kFristUm, "7" + eom + setParam("s2", "SOLLWERT2", "48") + eom},
         {"s1:1", "s2:0"}, {{sp2, 48}}},
        {"the time bound for a start without id", {kBereit, "s1::", kFristUm, "%%::set_param::%%::SOLLWERT1::%%::47" + eom},
         {}, {}},
        {"the size bound", {kBereit, setParam("s1", "SOLLWERT1", QByteArray(NodeProcess::MAX_ANGEFANGEN, '4')),
                            "7" + eom + setParam("s2", "SOLLWERT2", "48") + eom},
         {"s1:1", "s2:0"}, {{sp2, 48}}},
        // A NUL ends a message and spoils the field it ends.
        {"a NUL in a value", {kBereit + QByteArrayLiteral("n1::%%::set_param::%%::SOLLWERT1::%%::25\0") + "9" + eom},
         {"n1:1"}, {}},
        {"a NUL, then a glued write",
         {kBereit + QByteArrayLiteral("n1::%%::set_param::%%::SOLLWERT1::%%::27\0") + setParam("n4", "SOLLWERT2", "5") + eom},
         {"n1:1", "n4:0"}, {{sp2, 5}}},
        {"a NUL, then a glued write, unmarked",
         {QByteArrayLiteral("n1::%%::set_param::%%::SOLLWERT1::%%::27\0") + setParam("n4", "SOLLWERT2", "5")},
         {"n1:1", "n4:0"}, {{sp2, 5}}},
        {"a NUL, then a glued write in the next read",
         {kBereit + QByteArrayLiteral("n1::%%::set_param::%%::SOLLWERT1::%%::27\0n"), "4::%%::set_param::%%::SOLLWERT2::%%::5" + eom},
         {"n1:1", "n4:0"}, {{sp2, 5}}},
        // A request glued behind a value reads as fields more: refused.
        {"unknown name glued", {setParam("u1", "SOLLWERT1", "3") + "5::%%::no_such_request"}, {"u1:1"}, {}},
        {"unknown name glued, marked", {kBereit + setParam("u1", "SOLLWERT1", "4") + "7::%%::no_such_request" + eom},
         {"u1:1"}, {}},
        {"unknown name with a field glued", {setParam("u1", "SOLLWERT2", "-1") + "9::%%::new_request::%%::x"}, {"u1:1"}, {}},
        // Every request fits its form.
        {"a field more", {setParam("x1", "SOLLWERT1", "47::%%::1::%%::x")}, {"x1:1"}, {}},
        {"an OPC UA mark other than 0 or 1", {setParam("x1", "SOLLWERT1", "47::%%::2")}, {"x1:1"}, {}},
        {"an OPC UA mark 01", {setParam("x1", "SOLLWERT1", "47::%%::01")}, {"x1:1"}, {}},
        {"the OPC UA mark 0", {setParam("x1", "SOLLWERT1", "47::%%::0")}, {"x1:0"}, {{sp1, 47}}},
        {"set_mode with a field more", {"m1::%%::set_mode::%%::NULL::%%::1::%%::1"}, {"m1:1"}, {}},
        {"set_mode with a field less", {"m1::%%::set_mode::%%::1"}, {"m1:1"}, {}},
        {"a list request with a field", {"g1::%%::get_param_data::%%::x"}, {"g1:1"}, {}},
        // A line end after a name is no id: nothing after it is a request.
        {"a line end after a name", {"noreply::%%::readyToReceive\nnoreply::%%::outputProcessData"}, {}, {}},

        // After a dropped start, a whole message of its form is a message
        // (the start with it is none: seven fields of set_param).
        // A bound cuts anywhere in a field: the last field held ("47",
        // "47w") may hold the beginning of the next id ("7w5", "w9"), so
        // what follows up to the next certain boundary is no message of its
        // own; after the next mark one is.
        {"unmarked write dropped at its bound, then a marked one",
         {kBereit, setParam("12", "SOLLWERT1", "47"), kFristUm, setParam("w5", "SOLLWERT2", "48") + eom,
          setParam("w6", "SOLLWERT1", "3") + eom},
         {"12:1", "w6:0"}, {{sp1, 3}}},
        {"unmarked write, the marked one read after the bound",
         {kBereit, setParam("12", "SOLLWERT1", "47"), "<wait 1000>", setParam("w5", "SOLLWERT2", "48") + eom},
         {"12:1"}, {}},
        {"the bound cut the next id: its rest is no id",
         {kBereit, setParam("5", "SOLLWERT1", "47w"), kFristUm, setParam("9", "TN_H", "3") + eom,
          setParam("s2", "SOLLWERT2", "48") + eom},
         {"5:1", "s2:0"}, {{sp2, 48}}},
        // A NUL after it ends the field: what follows the NUL is judged by
        // the bytes before it.
        {"the bound cut the next id, the message of its rest ended by a NUL",
         {kBereit, setParam("5", "SOLLWERT1", "47w"), kFristUm,
          setParam("9", "TN_H", "3") + QByteArrayLiteral("\0") + setParam("s3", "TN_H", "4") + eom},
         {"5:1", "s3:0"}, {{{TN_H, 0}, 4}}},
        {"unmarked notice dropped, then a list request",
         {kBereit, "noreply::%%::isLinkdockAvailableResponse::%%::1", kFristUm, "g1::%%::get_param_data" + eom},
         {}, {}},
        // Only after a name that takes no further fields the next id begins
        // where the bound cut.
        {"unmarked notice that ends with its name dropped, then a list request",
         {kBereit, "noreply::%%::readyToReceive", kFristUm, "g1::%%::get_param_data" + eom}, {"g1:list"}, {}},
        // A mark begun before the bound and ended after it frames what
        // follows, however many NULs and bounds cut it.
        {"a mark begun before the bound, its rest after a NUL",
         {kBereit, setParam("a0", "TN_DF", "622::%%::0:"), "<wait 1300>",
          QByteArrayLiteral(":%\0EOM%::") + setParam("b0", "TN_H", "123") + eom},
         {"a0:1", "b0:0"}, {{{TN_H, 0}, 123}}},
        {"a mark cut by the bound and two NULs",
         {kBereit, setParam("a0", "TN_DF", "622::"), kFristUm,
          QByteArrayLiteral("%E\0O\0M%::") + setParam("b0", "TN_H", "123") + eom},
         {"a0:1", "b0:0"}, {{{TN_H, 0}, 123}}},
        {"a mark cut by a NUL, then by the bound",
         {kBereit, setParam("a0", "TN_DF", "622") + QByteArrayLiteral("::%E\0O"), kFristUm,
          "M%::" + setParam("b0", "TN_H", "123") + eom},
         {"a0:1", "b0:0"}, {{{TN_H, 0}, 123}}},
        // The rest of an id cut by the bound reads as a whole write: the
        // cut bytes with it are one too, so it is dropped unanswered.
        {"the rest of an id after the bound", {kBereit, "s", kFristUm, "1::%%::set_param::%%::SOLLWERT1::%%::47" + eom,
                                               setParam("s2", "SOLLWERT2", "48") + eom},
         {"s2:0"}, {{sp2, 48}}},
        // A notice without its mark and the beginning of the next id, cut
        // by the bound: what follows may be that id's rest, not an id.
        {"the rest of an id glued to an unmarked notice, after the bound",
         {kBereit, "noreply::%%::readyToReceiveno", kFristUm, "reply::%%::readyToReceive" + eom,
          setParam("s2", "SOLLWERT2", "48") + eom},
         {"s2:0"}, {{sp2, 48}}},
        {"the rest of an unknown request after the bound", {kBereit, "u1::%%::frob", kFristUm, "nicate::%%::x" + eom},
         {"u1:1"}, {}},
        // A dropped write short of its value: with the next message it
        // could be one write, whose value field holds the next id.
        {"a dropped write short of its value, then a list request",
         {kBereit, "12::%%::set_param::%%::TN_H", kFristUm, "w5::%%::get_param_data" + eom}, {"12:1"}, {}},
        // Glued within the bound: where the first value ends cannot be told.
        {"unmarked write glued to a marked one",
         {kBereit, setParam("12", "SOLLWERT1", "47") + setParam("w5", "SOLLWERT2", "48") + eom}, {"12:1"}, {}},

        // The first end mark, split over two reads at any byte, is found.
        {"the first mark split", {setParam("w4", "SOLLWERT2", "48") + "::%EO", "M%::" + setParam("w5", "SOLLWERT1", "47") + eom},
         {"w4:0", "w5:0"}, {{sp1, 47}, {sp2, 48}}},
        {"the first mark split after its first byte",
         {setParam("w4", "SOLLWERT2", "48") + ":", ":%EOM%::" + setParam("w5", "SOLLWERT1", "4"), "7" + eom},
         {"w4:0", "w5:0"}, {{sp1, 47}, {sp2, 48}}},
        // Its rest after the bound: the read was a message as it stood (its
        // value "48::%EO"), and the late rest of the mark is still one.
        {"the first mark's rest after the bound",
         {setParam("w4", "SOLLWERT2", "48") + "::%EO", kFristUm, "M%::" + setParam("w5", "SOLLWERT1", "47") + eom},
         {"w4:1", "w5:0"}, {{sp1, 47}}},
        {"an unmarked read ending in a colon is a read",
         {setParam("w4", "SOLLWERT2", "48:"), setParam("w5", "SOLLWERT1", "47")}, {"w4:1", "w5:0"}, {{sp1, 47}}},

        // The bound is 1000 ms from the first byte held, however the timer
        // fires and however many reads add to the start.
        {"a timer that fires early drops nothing",
         {kBereit, setParam("s1", "SOLLWERT1", "4"), "<wait 999>", kTimer, "7" + eom}, {"s1:0"}, {{sp1, 47}}},
        {"the bound runs from the first byte, not the last read",
         {kBereit, "s1::%%::set_param", "<wait 600>", "::%%::SOLLWERT1::%%::4", "<wait 400>", kTimer,
          "7" + eom + setParam("s2", "SOLLWERT2", "48") + eom},
         {"s1:1", "s2:0"}, {{sp2, 48}}},
        {"a start past its bound is dropped by the next read",
         {kBereit, setParam("s1", "SOLLWERT1", "4"), "<wait 1000>", "7" + eom + setParam("s2", "SOLLWERT2", "48") + eom},
         {"s1:1", "s2:0"}, {{sp2, 48}}},

        // Without end marks each message alone in its read is taken; glued
        // behind a notice with a field, no write's id can be told.
        {"one write per read, back to back",
         {setParam("11", "SOLLWERT1", "47"), setParam("12", "SOLLWERT2", "48"), setParam("13", "TN_H", "35")},
         {"11:0", "12:0", "13:0"}, {{sp1, 47}, {sp2, 48}, {{TN_H, 0}, 35}}},
        {"a write glued behind the gateway's answer",
         {"noreply::%%::isLinkdockAvailableResponse::%%::1" + setParam("12", "SOLLWERT1", "47")}, {}, {}},

        // A NUL never makes an id.
        {"a NUL in an id", {kBereit + QByteArrayLiteral("q00\0") + setParam("143", "SOLLWERT1", "47") + eom
                            + setParam("w2", "SOLLWERT2", "48") + eom},
         {"w2:0"}, {{sp2, 48}}},
        {"a NUL in an id, unmarked", {QByteArrayLiteral("q00\0") + setParam("143", "SOLLWERT1", "47")}, {}, {}},
        // The held start of a message cut by a NUL in the next read: its
        // rest is no id either.
        {"a NUL in a held id", {kBereit + "no", QByteArrayLiteral("\0reply::%%::readyToReceive") + eom,
                                setParam("w2", "SOLLWERT2", "48") + eom},
         {"w2:0"}, {{sp2, 48}}},
        {"a NUL in a mark", {kBereit + setParam("w1", "SOLLWERT1", "47") + QByteArrayLiteral("::%EO\0M%::")
                             + setParam("q00143", "SOLLWERT2", "48") + eom},
         {"w1:1", "q00143:0"}, {{sp2, 48}}},
        {"a NUL in a mark, its rest in the next read",
         {kBereit + setParam("w1", "SOLLWERT1", "47") + QByteArrayLiteral("::%E\0O"), "M%::" + setParam("q5", "SOLLWERT2", "48") + eom},
         {"w1:1", "q5:0"}, {{sp2, 48}}},
        {"a NUL in a name", {kBereit + QByteArrayLiteral("w1::%%::set_pa\0ram::%%::SOLLWERT1::%%::47") + eom}, {"w1:1"}, {}},
        {"a NUL right after a mark", {kBereit + QByteArrayLiteral("\0") + setParam("w2", "SOLLWERT2", "48") + eom},
         {"w2:0"}, {{sp2, 48}}},

        // An id answered for a request not carried out is bounded.
        {"a dropped start with a long id",
         {kBereit, setParam(QByteArray(NodeProcess::MAX_ID + 1, 'i'), "SOLLWERT1", "4"), kFristUm}, {}, {}},
        {"a dropped start with an id of the longest length",
         {kBereit, setParam(QByteArray(NodeProcess::MAX_ID, 'i'), "SOLLWERT1", "4"), kFristUm},
         {QByteArray(NodeProcess::MAX_ID, 'i') + ":1"}, {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeParameterZurueck();
        NodeProcess b;
        const ParameterAbbild d = lies(f.bloecke, b);
        EXPECT_EQ(antworten, f.antworten);
        EXPECT_EQ(d, f.geschrieben) << AbbildText(d);
    }
}

// The rest of an id a NUL cut, behind a whole marked message and handed
// over in two reads cut at every byte: never an id, whatever the cut; the
// write after it is taken.
TEST_F(Lesen, TheRestOfAnIdANulCutIsNoIdWhereverTheReadsAreCut)
{
    const QByteArray eom = "::%EOM%::";
    const QByteArray alles =
        QByteArray("no\0reply::%%::readyToReceive", 28) + eom + setParam("w2", "SOLLWERT2", "48") + eom;
    for (int schnitt = 0; schnitt <= alles.size(); ++schnitt) {
        SCOPED_TRACE(testing::Message() << "cut at " << schnitt);
        SetzeParameterZurueck();
        NodeProcess b;
        const ParameterAbbild d = lies({kBereit + alles.left(schnitt), alles.mid(schnitt)}, b);
        EXPECT_EQ(antworten, std::vector<QByteArray>{"w2:0"});
        EXPECT_EQ(d, (ParameterAbbild{{{SOLLWERT2, 0}, 48}})) << AbbildText(d);
    }
    // Held past the bound before its rest comes: dropped, its id not
    // answered either.
    for (int schnitt = 3; schnitt <= 37; ++schnitt) {
        SCOPED_TRACE(testing::Message() << "cut at " << schnitt << ", the bound run out");
        SetzeParameterZurueck();
        NodeProcess b;
        const ParameterAbbild d = lies({kBereit + alles.left(schnitt), kFristUm, alles.mid(schnitt)}, b);
        EXPECT_EQ(antworten, std::vector<QByteArray>{"w2:0"});
        EXPECT_EQ(d, (ParameterAbbild{{{SOLLWERT2, 0}, 48}})) << AbbildText(d);
    }
}

// Write, list request and write as the companion writes them, handed over
// in two reads cut at every byte.
//
// With end marks (after the companion's first message, whole): whatever
// the cut, each request is answered once as sent and nothing else is
// stored.
//
// Without end marks a read is all the unit has to go by, and what the
// sender's messages say is:
//   - no id is answered twice, and only ids sent or the id a read begins
//     with (a read presents its first field as an id) are answered;
//   - a read that holds a write's whole value field (from the separator
//     before it) with more bytes behind it (the value runs into the next
//     message: "477" may be 47 and id 7, or 4 and id 77) writes nothing;
//   - any other read: a request that lies whole in it and begins at its
//     start or right where a whole list request (a name that takes no
//     fields) ends must be answered as sent, a write's value stored; any
//     other write whole in it may be; and the only other value it may
//     store is its last field where the read ends inside a write's value
//     (a companion that split it made a shorter value, as far as any
//     reader can tell).
TEST_F(Lesen, GluedWritesAndAListRequestCutAtEveryByteWriteNothingThatWasNotSent)
{
    struct Anfrage {
        QByteArray id, text;
        QByteArray antwort;
        int parameter; // -1: the list request
        int wert;
    } const anfragen[] = {
        {"11", setParam("11", "SOLLWERT1", "47"), "11:0", SOLLWERT1, 47},
        {"7", "7::%%::get_param_data", "7:list", -1, 0},
        {"12", setParam("12", "SOLLWERT2", "-25"), "12:0", SOLLWERT2, -25},
    };
    for (const QByteArray &marke : {QByteArray(), QByteArray("::%EOM%::")}) {
        QByteArray alles;
        std::vector<std::pair<int, int>> lage; // where each request lies, without its end mark
        std::vector<int> wertVon;               // where a write's value begins
        for (const Anfrage &a : anfragen) {
            lage.push_back({alles.size(), alles.size() + a.text.size()});
            wertVon.push_back(a.parameter < 0 ? -1 : alles.size() + a.text.lastIndexOf("::%%::") + 6);
            alles += a.text + marke;
        }
        for (int schnitt = 0; schnitt < alles.size(); ++schnitt) {
            SCOPED_TRACE(testing::Message() << (marke.isEmpty() ? "unmarked" : "marked") << ", cut at " << schnitt);
            std::vector<std::pair<int, int>> lesungen;
            if (schnitt > 0)
                lesungen.push_back({0, schnitt});
            lesungen.push_back({schnitt, alles.size()});
            std::vector<QByteArray> bloecke;
            if (!marke.isEmpty())
                bloecke.push_back(kBereit);
            for (const auto &[von, bis] : lesungen)
                bloecke.push_back(alles.mid(von, bis - von));
            SetzeParameterZurueck();
            NodeProcess b;
            const ParameterAbbild d = lies(bloecke, b);

            if (!marke.isEmpty()) {
                EXPECT_EQ(antworten, (std::vector<QByteArray>{"11:0", "7:list", "12:0"}));
                EXPECT_EQ(d, (ParameterAbbild{{{SOLLWERT1, 0}, 47}, {{SOLLWERT2, 0}, -25}})) << AbbildText(d);
                continue;
            }
            std::set<QByteArray> ids{"11", "7", "12"}, beantwortet;
            for (const auto &[von, bis] : lesungen) {
                const QByteArray lesung = alles.mid(von, bis - von);
                ids.insert(lesung.left(lesung.indexOf("::%%::")));
            }
            for (const QByteArray &a : antworten) {
                const QByteArray id = a.left(a.lastIndexOf(':'));
                EXPECT_TRUE(ids.count(id)) << "answer to an id not sent: " << a.constData();
                EXPECT_TRUE(beantwortet.insert(id).second) << "answered twice: " << a.constData();
            }
            ParameterAbbild erlaubt, verlangt;
            std::set<QByteArray> nullErlaubt; // ids that may be answered "0"
            for (const auto &[von, bis] : lesungen) {
                bool wertGeklebt = false;
                for (size_t i = 0; i < std::size(anfragen); ++i)
                    wertGeklebt |= wertVon[i] - 6 >= von && lage[i].second < bis;
                if (wertGeklebt)
                    continue;
                int anfang = von; // where a request must begin to be told
                for (size_t i = 0; i < std::size(anfragen); ++i) {
                    const Anfrage &a = anfragen[i];
                    // A write whole in the read may be taken as sent.
                    if (a.parameter >= 0 && lage[i].first >= von && lage[i].second <= bis) {
                        erlaubt[{a.parameter, 0}] = a.wert;
                        nullErlaubt.insert(a.id);
                    }
                    if (lage[i].first == anfang && lage[i].second <= bis) {
                        EXPECT_EQ(std::count(antworten.begin(), antworten.end(), a.antwort), 1) << a.antwort.constData();
                        if (a.parameter >= 0) {
                            verlangt[{a.parameter, 0}] = a.wert;
                            nullErlaubt.insert(a.id);
                        } else {
                            anfang = lage[i].second;
                        }
                    }
                    if (a.parameter >= 0 && wertVon[i] < bis && bis <= lage[i].second) {
                        const int ab = std::max(von, wertVon[i]);
                        erlaubt[{a.parameter, 0}] = alles.mid(ab, bis - ab).toInt();
                        const QByteArray lesung = alles.mid(von, bis - von);
                        nullErlaubt.insert(lesung.left(lesung.indexOf("::%%::")));
                    }
                }
            }
            for (const auto &[stelle, wert] : d) {
                const bool ok = (verlangt.count(stelle) && verlangt.at(stelle) == wert)
                                || (erlaubt.count(stelle) && erlaubt.at(stelle) == wert);
                EXPECT_TRUE(ok) << "a value not sent whole:" << AbbildText({{stelle, wert}});
            }
            for (const auto &[stelle, wert] : verlangt)
                EXPECT_EQ(d.count(stelle) ? d.at(stelle) : -9999, wert);
            for (const QByteArray &a : antworten)
                if (a.endsWith(":0")) {
                    EXPECT_TRUE(nullErlaubt.count(a.left(a.size() - 2))) << "taken: " << a.constData();
                }
        }
    }
}

// The random companion (support/NodeStrom.h, whose header says what the
// unit must do from the messages sent): thousands of socket writes of
// writes, list requests, malformed writes, unknown names and notices,
// split and glued at random bytes with end marks (marks left off, NULs in
// ids and marks, the first mark split, starts near the size bound, waits
// past the time bound, inside marks, last fields and the ids after them),
// and glued whole without; remote mode and a store that refuses come and
// go. After every write: no value stored that was not sent whole, no
// answer to an id not sent, every request sent alone at a certain start
// or glued where the cut is certain answered once as sent, every dropped
// start whose id is certain answered "1".
TEST_F(Lesen, RandomWritesSplitAndGluedStoreOnlyWhatWasSentWhole)
{
    for (const bool marken : {true, false}) {
        SCOPED_TRACE(marken ? "with end marks" : "without end marks");
        SetzeParameterZurueck();
        const ParameterAbbild vorher = LeseParameterAbbild();
        std::mt19937 zufall(marken ? 20261216u : 70u);
        NodeProcess b;
        nodestrom::Strom::Einstellung e;
        e.marken = marken;
        e.schreibvorgaenge = 4000;
        std::optional<UnbeschreibbaresEeprom> gesperrt;
        e.speicher = [&](bool nimmt) {
            if (nimmt)
                gesperrt.reset();
            else
                gesperrt.emplace();
        };
        nodestrom::Strom strom(b, [&](uint32_t n) { return uint32_t(zufall() % n); }, e);
        EXPECT_EQ(strom.Lauf(), "");
        gesperrt.reset();
        EXPECT_GE(strom.Geschrieben(), 4000);
        EXPECT_GT(strom.Nachrichten(), 3000);
        // Glued messages cut where they were sent, due to be handled so.
        EXPECT_GT(strom.GeklebtGenau(), 10);
        if (marken) {
            // The run reached the bounds, the marks left off, drops inside
            // marks, last fields and the ids after them, and dropped starts
            // due an answer.
            EXPECT_GT(strom.Verworfen(), 20);
            EXPECT_GT(strom.OhneMarke(), 100);
            EXPECT_GT(strom.InMarkeVerworfen(), 10);
            EXPECT_GT(strom.ImFeldVerworfen(), 10);
            EXPECT_GT(strom.AbgelehntFaellig(), 10);
        }
        std::printf("%s: %d writes, %d dropped by a bound (%d in a mark, %d in a last field or the id after it, %d "
                    "due \"1\"), %d glued groups due as sent\n",
                    marken ? "with end marks" : "without end marks", strom.Geschrieben(), strom.Verworfen(),
                    strom.InMarkeVerworfen(), strom.ImFeldVerworfen(), strom.AbgelehntFaellig(), strom.GeklebtGenau());
        // Nothing but the parameters the companion wrote changed.
        std::set<std::pair<int, int>> beobachtet;
        for (const nodestrom::Parameter &p : nodestrom::Beobachtete())
            beobachtet.insert({p.index, 0});
        for (const auto &[stelle, wert] : AbbildAenderungen(vorher, LeseParameterAbbild(), true))
            EXPECT_TRUE(beobachtet.count(stelle)) << AbbildText({{stelle, wert}});
    }
}

TEST(NodeProcessNeustart, FirstRestartAtOnceThenBacksOffUpToAMinute)
{
    NodeProcess b;
    struct Ende {
        qint64 laufzeitMs;
        int verzoegerung;
    } const folge[] = {
        {3000, 0},     // the first end after a start: at once
        {200, 1000},   // ended again within 10 s
        {0, 2000},     // a failed start counts the same
        {9999, 4000},  {100, 8000}, {100, 16000}, {100, 32000}, {100, 60000}, {100, 60000},
        {30000, 0},    // ran for a while: at once, the back-off stays
        {100, 60000},
        {60000, 0},    // a minute of running starts afresh
        {100, 1000},
    };
    for (const Ende &e : folge)
        EXPECT_EQ(b.NeustartVerzoegerung(e.laufzeitMs), e.verzoegerung) << e.laufzeitMs;
}

// --- against a real node process ---

// The test's companion: it reports its arguments, its nice value and its
// pid as one JSON line on <root>/run/relay.sock, then relays its standard
// input to the socket and the socket to its standard output.
const char kRelay[] = R"JS(
const net = require('net');
const os = require('os');
const arg = process.argv.find((a) => a.startsWith('--paramDir='));
const root = arg.slice('--paramDir='.length, -'/home/root/zid_node/assets'.length);
const s = net.createConnection(root + '/run/relay.sock', () => {
  s.write(JSON.stringify({ argv: process.argv, nice: os.getPriority(), pid: process.pid }) + '\n');
  process.stdin.on('data', (d) => s.write(d));
  s.on('data', (d) => process.stdout.write(d));
});
s.on('error', () => process.exit(3));
s.on('close', () => process.exit(0));
process.stdin.on('end', () => process.exit(0));
)JS";

// One run of the test's companion as the test sees it.
struct Lauf {
    QLocalSocket *socket = nullptr;
    QJsonObject hallo;
    QByteArray empfangen; // what the unit wrote to the companion
};

class MitNode : public ::testing::Test {
protected:
    HostRoot root;
    QLocalServer server;
    std::vector<Lauf> laeufe;
    QString ordner;

    void SetUp() override
    {
        ladeAlarmTexte();
        ordner = root.path() + "/home/root/zid_node";
        root.write("/home/root/zid_node/zid.server.js", kRelay);
        QDir().mkpath(root.path() + "/run");
        ASSERT_TRUE(server.listen(root.path() + "/run/relay.sock"));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket *s = server.nextPendingConnection()) {
                laeufe.push_back(Lauf{s, {}, {}});
                QObject::connect(s, &QLocalSocket::readyRead, [this, s] { lies(s); });
                lies(s);
            }
        });
    }
    void lies(QLocalSocket *s)
    {
        for (Lauf &l : laeufe) {
            if (l.socket != s)
                continue;
            l.empfangen += s->readAll();
            const int nl = l.empfangen.indexOf('\n');
            if (l.hallo.isEmpty() && nl >= 0) {
                l.hallo = QJsonDocument::fromJson(l.empfangen.left(nl)).object();
                l.empfangen.remove(0, nl + 1);
            }
        }
    }
    // Bounds that leave room for a slow start of node on a loaded machine.
    bool warte(const std::function<bool()> &bedingung, int ms = 30000) { return QTest::qWaitFor(bedingung, ms); }
    bool warteAufLauf(size_t n) { return warte([&] { return laeufe.size() >= n && !laeufe[n - 1].hallo.isEmpty(); }); }
    void schreibe(const QByteArray &b)
    {
        laeufe.back().socket->write(b);
        laeufe.back().socket->flush();
    }
};

TEST_F(MitNode, StartsNicedWithItsArgumentsAndSendsOnlyTheGatewayQueryBeforeReady)
{
    NodeProcess b;
    b.SetAlarm(AL_LECKAGE);
    b.StartExportProcessData();
    b.process();
    ASSERT_TRUE(warteAufLauf(1));

    const QString assets = ordner + "/assets";
    const QStringList argumente = {"-n", "10", "node", ordner + "/zid.server.js", "--paramDir=" + assets,
                                   "--cacheDir=" + assets};
    ASSERT_NE(b.Kindprozess(), nullptr);
    EXPECT_EQ(b.Kindprozess()->program(), "nice");
    EXPECT_EQ(b.Kindprozess()->arguments(), argumente);
    const QJsonArray argv = laeufe[0].hallo["argv"].toArray();
    ASSERT_EQ(argv.size(), 4);
    EXPECT_EQ(argv[1].toString(), ordner + "/zid.server.js");
    EXPECT_EQ(argv[2].toString(), "--paramDir=" + assets);
    EXPECT_EQ(argv[3].toString(), "--cacheDir=" + assets);
    const int eigenerNice = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(laeufe[0].hallo["nice"].toInt(), std::min(eigenerNice + 10, 19));

    // Gateway queries and nothing else until the companion is ready: two
    // at least (a loaded machine may see the timer's third before it looks).
    ASSERT_TRUE(warte([&] { return laeufe[0].empfangen.size() >= 2 * kGatewayAbfrage.size(); }));
    EXPECT_TRUE(laeufe[0].empfangen.startsWith(kGatewayAbfrage + kGatewayAbfrage)) << laeufe[0].empfangen.toStdString();
    EXPECT_EQ(QByteArray(laeufe[0].empfangen).replace(kGatewayAbfrage, ""), QByteArray())
        << laeufe[0].empfangen.toStdString();

    laeufe[0].empfangen.clear();
    schreibe(kBereit);
    const QByteArray exportNachricht = "excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000::%EOM%::";
    const QByteArray alarm = alarmNachricht(AL_LECKAGE, textVon(AL_LECKAGE));
    ASSERT_TRUE(warte([&] { return laeufe[0].empfangen.contains(alarm); }));
    // The send tick after the request, the next with the alarm; gateway
    // queries go on between them.
    EXPECT_EQ(QByteArray(laeufe[0].empfangen).replace(kGatewayAbfrage, ""), exportNachricht + alarm);

    // Two messages in one write; then one message in two writes, put
    // together by its end mark; then a message whose end mark does not
    // come in time: dropped by the unit's own timer, and its late mark with
    // it (the gateway queries only ever lower the counter).
    b.NodeSchreibtNoch = true;
    schreibe(kExportFertig + kGateway);
    ASSERT_TRUE(warte([&] { return !b.NodeSchreibtNoch && b.LinkdockAvailable > 0; }));
    schreibe("noreply::%%::isLinkdockAvailableResponse::%%::0::%EOM%::");
    ASSERT_TRUE(warte([&] { return b.LinkdockAvailable == 0; }));
    schreibe("noreply::%%::isLinkdockAvailableRes");
    QTest::qWait(300);
    EXPECT_EQ(b.LinkdockAvailable, 0);
    schreibe("ponse::%%::1::%EOM%::");
    EXPECT_TRUE(warte([&] { return b.LinkdockAvailable > 0; }));
    schreibe("noreply::%%::isLinkdockAvailableResponse::%%::0");
    QTest::qWait(NodeProcess::MAX_WARTEZEIT_MS + 500);
    schreibe("::%EOM%::");
    QTest::qWait(300);
    EXPECT_GT(b.LinkdockAvailable, 0);
    EXPECT_EQ(laeufe.size(), 1u);
}

TEST_F(MitNode, KilledItStartsAgainAtOnceAndAfterStopNothingStarts)
{
    NodeProcess b;
    b.process();
    ASSERT_TRUE(warteAufLauf(1));

    // With a runtime in the companion's folder, that one is started.
    const QString node = QStandardPaths::findExecutable("node");
    ASSERT_FALSE(node.isEmpty());
    ASSERT_TRUE(QFile::link(node, ordner + "/node"));
    ASSERT_EQ(::kill(static_cast<pid_t>(laeufe[0].hallo["pid"].toInt()), SIGKILL), 0);
    ASSERT_TRUE(warteAufLauf(2));
    EXPECT_EQ(b.Kindprozess()->arguments().value(2), ordner + "/node");

    b.Stop();
    EXPECT_EQ(b.Kindprozess()->state(), QProcess::NotRunning);
    QTest::qWait(1500);
    EXPECT_EQ(laeufe.size(), 2u);
    EXPECT_EQ(b.Kindprozess()->state(), QProcess::NotRunning);
}

TEST_F(MitNode, AFailedStartIsTriedAgain)
{
    // Without a search path "nice" cannot be started at all.
    const QByteArray pfad = qgetenv("PATH");
    QTemporaryDir leer;
    qputenv("PATH", leer.path().toLocal8Bit());
    NodeProcess b;
    b.process();
    QTest::qWait(1500);
    qputenv("PATH", pfad);
    ASSERT_NE(b.Kindprozess(), nullptr);
    EXPECT_TRUE(laeufe.empty());
    EXPECT_TRUE(warteAufLauf(1));
}

TEST_F(MitNode, ACompanionFailingAtOnceIsRestartedWithGrowingDelays)
{
    // A runtime in the companion's folder that leaves a mark at each start
    // and fails at once.
    root.write("/home/root/zid_node/node", "#!/bin/sh\necho -n x >> \"$(dirname \"$0\")/starts\"\nexit 1\n");
    QFile::setPermissions(ordner + "/node", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString marken = ordner + "/starts";
    NodeProcess b;
    b.process();
    // Starts at once, again at once, after 1 s and after 2 more s; without
    // the back-off there would be hundreds by then.
    ASSERT_TRUE(warte([&] { return QFileInfo(marken).size() >= 3; }));
    QTest::qWait(1000);
    EXPECT_LE(QFileInfo(marken).size(), 5);
    b.Stop();
    const qint64 beimStop = QFileInfo(marken).size();
    QTest::qWait(2500);
    EXPECT_EQ(QFileInfo(marken).size(), beimStop);
}

// --- the stand-in beside the unit and its simulated boards ---

// A console command to the stand-in under ROOT that does not block this
// thread (the bridge answers the stand-in's request from it); the answer up
// to its closing "ok" or "error" line.
QByteArray konsoleNebenher(const QString &root, const QByteArray &zeile)
{
    const QByteArray antwort = KonsolenBefehl(root + "/run/zid-node.sock", zeile, 30000, true);
    if (antwort.isEmpty())
        ADD_FAILURE() << "the stand-in's console does not answer " << zeile.constData();
    return antwort;
}

// The stand-in without end marks, with them and with every other one: its
// "readyToReceive" and the request it writes right after it both take
// effect, the unit's alarms then reach it, and a write with an id of
// digits is answered and stored. With every other mark, a write that goes
// out without its mark is dropped after the time bound and answered "1",
// and the marked write after it is carried out under its own id.
TEST(NodeProcessStandIn, WithAndWithoutEndMarksItsFirstNoticeAndRequestBothTakeEffect)
{
    for (const QByteArray marken : {"off", "on", "some"}) {
        SCOPED_TRACE(marken.constData());
        HostRoot root;
        SetzeParameterZurueck();
        ladeAlarmTexte();
        installiereZidStandIn(root.path());
        // "some" from the writes below on: started so, its samples would
        // fall on the unmarked ones.
        qputenv("ZID_END_MARKS", marken == "some" ? "on" : marken);
        NodeProcess b;
        b.SetAlarm(AL_LECKAGE);
        b.process();
        // The request: the unit's value list is the stand-in's first sample.
        // The console blocks this thread: asked only once the stand-in runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(root.file("/run/zid-node.sock")); }, 30000));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return zidBefehl(root.path(), "status", 2000).contains("samples 1;"); }, 30000));
        // The notice: the send tick runs and has sent the queued alarm.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QFile alarme(root.file("/home/root/zid_node/assets/alarms.txt"));
                return alarme.open(QIODevice::ReadOnly) && alarme.readAll().contains(";820;");
            },
            30000));
        // The gateway query stops (an answer under way comes first), so that
        // the stand-in's answer to it is not written in the moment of the
        // write below (its next sample is 10 s away): glued behind the
        // answer's "0", the write's id could not be told and the write would
        // be dropped.
        for (QTimer *t : b.findChildren<QTimer *>())
            if (t->interval() == 3000)
                t->stop();
        QTest::qWait(100);
        // "some" from here: this write marked, the next not.
        const T_INTEGER32 sollwert2 = para(SOLLWERT2);
        EXPECT_EQ(konsoleNebenher(root.path(), "marks " + marken), "ok\n");
        EXPECT_EQ(konsoleNebenher(root.path(), "send 12::%%::set_param::%%::SOLLWERT1::%%::47"), "0\nok\n");
        EXPECT_EQ(para(SOLLWERT1), 47);
        EXPECT_EQ(konsoleNebenher(root.path(), "send 13::%%::set_param::%%::SOLLWERT2::%%::48"),
                  marken == "some" ? "1\nok\n" : "0\nok\n");
        EXPECT_EQ(para(SOLLWERT2), marken == "some" ? sollwert2 : 48);
        EXPECT_EQ(konsoleNebenher(root.path(), "send 14::%%::set_param::%%::SOLLWERT1::%%::12"), "0\nok\n");
        EXPECT_EQ(para(SOLLWERT1), 12);
        EXPECT_EQ(konsoleNebenher(root.path(), "send 15::%%::set_param::%%::SOLLWERT1::%%::4x7"), "1\nok\n");
        EXPECT_EQ(para(SOLLWERT1), 12);
        qunsetenv("ZID_END_MARKS");
        b.Stop();
    }
}

// Without end marks, 200 writes sent to the stand-in's console back to
// back: it writes each alone and the next only after the unit's answer, so
// every one is answered "0" under its own id and carried out.
TEST(NodeProcessStandIn, WithoutEndMarksTwoHundredWritesBackToBackAreAllCarriedOut)
{
    HostRoot root;
    SetzeParameterZurueck();
    ladeAlarmTexte();
    installiereZidStandIn(root.path());
    qputenv("ZID_END_MARKS", "off");
    NodeProcess b;
    b.process();
    // The bridge lives in this thread: its events run while the stand-in
    // comes up.
    QLocalSocket konsole;
    QString fehler;
    ASSERT_TRUE(VerbindeLokal(konsole, root.file("/run/zid-node.sock"), 30000, &fehler, true)) << qPrintable(fehler);
    QByteArray befehle;
    const int werte[] = {3, 5, 12, 47, -25};
    for (int i = 0; i < 200; ++i)
        befehle += "send b" + QByteArray::number(i) + "::%%::set_param::%%::SOLLWERT1::%%::"
                   + QByteArray::number(werte[i % 5]) + "\n";
    konsole.write(befehle);
    konsole.flush();
    QByteArray antworten;
    const bool alle = QTest::qWaitFor(
        [&] {
            antworten += konsole.readAll();
            return antworten.count("ok\n") + antworten.count("error") >= 200;
        },
        60000);
    qunsetenv("ZID_END_MARKS");
    b.Stop();
    ASSERT_TRUE(alle) << antworten.right(300).constData();
    EXPECT_EQ(antworten, QByteArray("0\nok\n").repeated(200));
    EXPECT_EQ(para(SOLLWERT1), -25);
}

// With every other request unmarked ("some") and the gateway's answers
// running among them, 200 writes sent one at a time through the
// stand-in's console are all answered: one that went out with its mark
// "0" and carried out, one without "1" after the unit's bound (held for
// its mark, then dropped) and not carried out; none goes unanswered.
TEST(NodeProcessStandIn, WithEveryOtherMarkAndGatewayNoticesRunningTwoHundredRequestsAreAllAnswered)
{
    HostRoot root;
    SetzeParameterZurueck();
    ladeAlarmTexte();
    installiereZidStandIn(root.path());
    qputenv("ZID_END_MARKS", "some");
    NodeProcess b;
    b.process();
    // The bridge starts the stand-in from this thread's events.
    const bool laeuft = QTest::qWaitFor([&] { return QFileInfo::exists(root.file("/run/zid-node.sock")); }, 30000);
    qunsetenv("ZID_END_MARKS");
    ASSERT_TRUE(laeuft);
    QLocalSocket konsole;
    ASSERT_TRUE(KonsoleVerbinden(konsole, root.file("/run/zid-node.sock"), 30000));
    auto befehl = [&](const QByteArray &zeile) {
        konsole.write(zeile + '\n');
        konsole.flush();
        return KonsolenAntwort(konsole, 30000, true);
    };
    // The gateway's answers are notices ("1"), every 3 s one.
    EXPECT_EQ(befehl("gateway on"), "ok\n");
    int genommen = 0, abgelehnt = 0;
    const int werte[] = {3, 5, 12, 47, -25};
    for (int i = 0; i < 200; ++i) {
        const T_INTEGER32 vorher = para(SOLLWERT1);
        const int wert = werte[i % 5];
        const QByteArray antwort =
            befehl("send c" + QByteArray::number(i) + "::%%::set_param::%%::SOLLWERT1::%%::" + QByteArray::number(wert));
        if (antwort == "0\nok\n") {
            ++genommen;
            EXPECT_EQ(para(SOLLWERT1), wert) << i;
        } else {
            ASSERT_EQ(antwort, "1\nok\n") << "request " << i << " (" << genommen << " taken, " << abgelehnt
                                           << " refused before)";
            ++abgelehnt;
            EXPECT_EQ(para(SOLLWERT1), vorher) << i;
        }
    }
    // The gateway's answers were taken meanwhile, marked and unmarked.
    EXPECT_GT(b.LinkdockAvailable, 0);
    EXPECT_GT(genommen, 0);
    EXPECT_GT(abgelehnt, 0);
    b.Stop();
}

// The writes of the distributor image file ("public/WV1_WV2_EEPROM.dat",
// replaced whole each time) under ROOT while the object lives.
class BildDateiSchreiben {
public:
    explicit BildDateiSchreiben(const QString &root)
    {
        QDir().mkpath(root + "/home/root/public");
        fd_ = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd_, QFile::encodeName(root + "/home/root/public").constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~BildDateiSchreiben() { ::close(fd_); }
    int anzahl()
    {
        alignas(inotify_event) char puffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, puffer, sizeof puffer);
            if (n <= 0)
                return anzahl_;
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(puffer + i);
                if (e->len && QByteArray(e->name) == "WV1_WV2_EEPROM.dat")
                    ++anzahl_;
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_ = -1;
    int anzahl_ = 0;
};

// A flow unit written by the companion on a unit with a distributor: the
// image file takes the board words the change converts once for the whole
// change, not once for every word (each rewrite ends with a "sync" of the
// file systems, and the companion's answer waited for 21 of them: a second
// or more on a busy machine).
TEST(NodeProcessStandIn, AUnitChangeOnADistributorUnitRewritesTheImageFileOnce)
{
    HostRoot root;
    SetzeParameterZurueck();
    ladeAlarmTexte();
    KonfiguriereVerteiler(1);
    LadeVerteilerBilder();
    installiereZidStandIn(root.path());
    NodeProcess b;
    b.process();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(root.file("/run/zid-node.sock")); }, 30000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return zidBefehl(root.path(), "status", 2000).contains("samples 1;"); }, 30000));
    // No gateway answer glued to a write (see the test above).
    for (QTimer *t : b.findChildren<QTimer *>())
        if (t->interval() == 3000)
            t->stop();
    QTest::qWait(100);
    BildDateiSchreiben bild(root.path());
    for (const int einheit : {2, 3, 1}) {
        SCOPED_TRACE(einheit);
        const int vorher = bild.anzahl();
        EXPECT_EQ(konsoleNebenher(root.path(),
                                  "send u" + QByteArray::number(einheit)
                                      + "::%%::set_param::%%::DURCHFLUSS_EINHEITEN::%%::" + QByteArray::number(einheit)),
                  "0\nok\n");
        EXPECT_EQ(para(DURCHFLUSS_EINHEITEN), einheit);
        EXPECT_EQ(bild.anzahl() - vorher, 1) << "image file rewrites for one change";
    }
    b.Stop();
}

TEST(NodeProcessStandIn, RecordsTheSilentBaseBoardsAlarmAndExportsToTheStick)
{
    HostRoot root;
    const QString text = QStringLiteral("IO-Board antwortet nicht");
    ladeAlarmTexte({{AlarmListe[AL_IO_BOARD].DataFlash_ParaTextIndex, text + "\nPrüfen"}});
    installiereZidStandIn(root.path());
    UnitHarness h;
    h.start();
    NodeProcess b;
    proc = &b;
    b.process();

    h.sim().injectFault(sim::Fault::CardSilent, 0);
    h.run(3.0);
    ASSERT_NE(AlVar[AL_IO_BOARD].AlarmGesetzt, 0);

    const QString alarme = root.path() + "/home/root/zid_node/assets/alarms.txt";
    auto inhalt = [&] {
        QFile f(alarme);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Other alarms of the silent board may come first.
    const bool aufgezeichnet = QTest::qWaitFor([&] { return inhalt().contains(";990;"); }, 30000);
    proc = nullptr;
    ASSERT_TRUE(aufgezeichnet);
    QList<QByteArray> felder;
    for (const QByteArray &zeile : inhalt().split('\n'))
        if (zeile.contains(";990;"))
            felder = zeile.split(';');
    ASSERT_EQ(felder.size(), 6) << inhalt().constData();
    EXPECT_GT(felder[0].toLongLong(), 1600000000000LL);
    EXPECT_EQ(felder.mid(1), (QList<QByteArray>{"990", "2", "238", "1", text.toUtf8()}));

    // The gateway switched on at the stand-in's console is seen by the next query.
    EXPECT_EQ(zidBefehl(root.path(), "gateway on"), "ok\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.LinkdockAvailable > 0; }, 30000));

    // The export as the unit asks for it: a stick plugged in and mounted
    // around the companion's write.
    root.write("/dev/sdb1", QByteArray());
    QDir().mkpath(root.file("/sticks/sdb1"));
    QDir().mkpath(root.file("/media"));
    HW_USB stick;
    stick.init();
    stick.usb_zyklisch();
    ASSERT_TRUE(stick.StickErkannt());
    {
        QMutexLocker lock(&mutexUSB);
        ASSERT_TRUE(stick.MountStick());
        b.NodeSchreibtNoch = true;
        b.StartExportProcessData();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !b.NodeSchreibtNoch; }, 30000));
        stick.UnMountStick();
    }
    QFile csv(root.file("/sticks/sdb1/process.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("TIME"));
    b.Stop();
}

} // namespace
