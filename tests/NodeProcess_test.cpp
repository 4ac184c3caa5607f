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
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"
#include "support/UnitHarness.h"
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
#include <set>
#include <signal.h>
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
    // Notices get no reply; a piece of one that reads as a request is
    // refused.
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

TEST(NodeProcessLesen, EachReadIsHandledOnItsOwnAndEndMarksSplitIt)
{
    const QByteArray alle = kBereit + kExportFertig + kGateway;
    const QByteArray ohneMarken = QByteArray(alle).replace("::%EOM%::", "");
    const int inEndeMarke = kBereit.size() + kExportFertig.size() - 4;
    const int inTrenner = kBereit.size() + 12;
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
        {"unmarked notice after a marked one", {kBereit + "noreply::%%::outputProcessData"}, {true, true, false}},
        // What the companion split over several writes is not put together.
        {"byte by byte", inStuecken(alle, 1), {false, false, false}},
        {"in 7-byte pieces", inStuecken(alle, 7), {false, false, false}},
        // The rest of the end mark runs into the next message's id.
        {"cut inside an end mark", {alle.left(inEndeMarke), alle.mid(inEndeMarke)}, {true, false, false}},
        {"cut inside a separator", {alle.left(inTrenner), alle.mid(inTrenner)}, {true, false, true}},
        {"a notice in two reads", {"noreply::%%::isLinkdockAvailableRes", "ponse::%%::1"}, {false, false, false}},
        {"part of a name is no name", {kBereit, "noreply::%%::outputProcess"}, {true, false, false}},
        // Where the gateway's "1" ends and the next id begins cannot be
        // told: neither is carried out.
        {"unmarked notice after a number", {"noreply::%%::isLinkdockAvailableResponse::%%::1noreply::%%::readyToReceive"},
         {false, false, false}},
        {"text after a NUL is not read", {QByteArrayLiteral("noreply::%%::isLinkdockAvailableResponse::%%::1\0xx::%EOM%::")},
         {false, false, true}},
        {"a name with more after it matches nothing", {"noreply::%%::readyToReceive\n::%EOM%::" + kGateway},
         {false, false, true}},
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
// bridge's messages are kept, a value list shortened to "id:list".
class Lesen : public ::testing::Test {
protected:
    HostRoot root;
    std::vector<QByteArray> antworten;

    void SetUp() override
    {
        SetzeParameterZurueck();
        sio_remote = true;
    }
    void TearDown() override { sio_remote = false; }
    // Hands BLOECKE to a new bridge, one read each; the replies as
    // "id:payload" and what changed in the parameter image.
    ParameterAbbild lies(const std::vector<QByteArray> &bloecke, NodeProcess &b)
    {
        antworten.clear();
        b.SetzeSender([this](const QByteArray &n) {
            EXPECT_TRUE(n.endsWith("::%EOM%::")) << n.left(100).constData();
            const int trenner = n.indexOf("::%%::");
            const QByteArray nutzlast = n.mid(trenner + 6, n.size() - trenner - 6 - 9);
            antworten.push_back(n.left(trenner) + ':' + (nutzlast.startsWith("TIMESTAMP") ? "list" : nutzlast));
        });
        const ParameterAbbild vorher = LeseParameterAbbild();
        for (const QByteArray &block : bloecke)
            b.NimmAusgabe(block);
        return AbbildAenderungen(vorher, LeseParameterAbbild(), true);
    }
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
        {"empty value", {setParam("w3", "SOLLWERT1", "")}, {"w3:1"}, {}},
        {"NULL where no NULL is allowed", {setParam("w3", "SOLLWERT1", "NULL")}, {"w3:1"}, {}},
        {"NULL leaves its parameter alone", {"m1::%%::set_mode::%%::NULL::%%::1"}, {"m1:0"}, {{leck, 1}}},
        {"NULL beside a value that is no number", {"m1::%%::set_mode::%%::NULL::%%::1x"}, {"m1:1"}, {}},
        {"two reads a moment apart, numeric ids",
         {setParam("11", "SOLLWERT1", "47"), setParam("12", "SOLLWERT2", "48")}, {"11:0", "12:0"},
         {{sp1, 47}, {sp2, 48}}},
        {"two marked in one read", {setParam("11", "SOLLWERT1", "47") + eom + setParam("12", "SOLLWERT2", "-25") + eom},
         {"11:0", "12:0"}, {{sp1, 47}, {sp2, -25}}},
        {"two marked in one read, the first no number",
         {setParam("w3", "SOLLWERT1", "4x7") + eom + setParam("w4", "SOLLWERT2", "-25")}, {"w3:1", "w4:0"},
         {{sp2, -25}}},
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
        {"marked write, then list request and write unmarked",
         {setParam("w1", "SOLLWERT1", "47") + eom + "g1::%%::get_param_dataw2::%%::set_param::%%::SOLLWERT2::%%::48"},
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

// The whole fields of BLOECKE (split at end marks and separators, each part
// read up to a NUL) that hold a decimal number.
std::set<T_INTEGER32> gesendeteZahlen(const std::vector<QByteArray> &bloecke)
{
    std::set<T_INTEGER32> zahlen;
    for (const QByteArray &block : bloecke)
        for (QByteArray teil : QByteArray(block).replace("::%EOM%::", QByteArray(1, '\x01')).split('\x01')) {
            if (teil.contains('\0'))
                teil.truncate(teil.indexOf('\0'));
            for (const QByteArray &feld : teil.replace("::%%::", QByteArray(1, '\x01')).split('\x01')) {
                const QByteArray ziffern = feld.startsWith('-') ? feld.mid(1) : feld;
                if (!ziffern.isEmpty() && ziffern.size() < 9
                    && std::all_of(ziffern.begin(), ziffern.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    zahlen.insert(feld.toInt());
            }
        }
    return zahlen;
}

// Write, list request and write as the companion writes them, handed over
// in two reads cut at every byte: no parameter takes a value that no field
// held whole, and every request whose bytes make up a part of a read on
// their own is answered (a write with "0", its value stored).
TEST_F(Lesen, GluedWritesAndAListRequestCutAtEveryByteWriteNothingThatWasNotSent)
{
    struct Anfrage {
        QByteArray text;
        QByteArray antwort;
        ParameterAbbild geschrieben;
    } const anfragen[] = {
        {setParam("11", "SOLLWERT1", "47"), "11:0", {{{SOLLWERT1, 0}, 47}}},
        {"7::%%::get_param_data", "7:list", {}},
        {setParam("12", "SOLLWERT2", "-25"), "12:0", {{{SOLLWERT2, 0}, -25}}},
    };
    for (const QByteArray &marke : {QByteArray(), QByteArray("::%EOM%::")}) {
        QByteArray alles;
        std::vector<std::pair<int, int>> lage; // where each request lies, without its end mark
        for (const Anfrage &a : anfragen) {
            lage.push_back({alles.size(), alles.size() + a.text.size()});
            alles += a.text + marke;
        }
        for (int schnitt = 0; schnitt < alles.size(); ++schnitt) {
            SCOPED_TRACE(testing::Message() << (marke.isEmpty() ? "unmarked" : "marked") << ", cut at " << schnitt);
            std::vector<QByteArray> bloecke{alles.left(schnitt), alles.mid(schnitt)};
            if (schnitt == 0)
                bloecke.erase(bloecke.begin());
            SetzeParameterZurueck();
            NodeProcess b;
            const ParameterAbbild d = lies(bloecke, b);
            const std::set<T_INTEGER32> gesendet = gesendeteZahlen(bloecke);
            for (const auto &[stelle, wert] : d)
                EXPECT_TRUE(gesendet.count(wert)) << "no field held" << AbbildText({{stelle, wert}});

            // The parts of the reads (between end marks), where they lie.
            std::set<std::pair<int, int>> teile;
            for (int von = 0, b0 = 0; b0 < int(bloecke.size()); von += bloecke[size_t(b0)].size(), ++b0) {
                const QByteArray &block = bloecke[size_t(b0)];
                for (int t = 0;;) {
                    const int eom = block.indexOf("::%EOM%::", t);
                    teile.insert({von + t, von + (eom < 0 ? block.size() : eom)});
                    if (eom < 0)
                        break;
                    t = eom + 9;
                }
            }
            for (size_t i = 0; i < std::size(anfragen); ++i) {
                if (!teile.count(lage[i]))
                    continue;
                EXPECT_EQ(std::count(antworten.begin(), antworten.end(), anfragen[i].antwort), 1) << i;
                for (const auto &[stelle, wert] : anfragen[i].geschrieben)
                    EXPECT_EQ(d.count(stelle) ? d.at(stelle) : -9999, wert) << i;
            }
        }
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

    // Two gateway queries and nothing else until the companion is ready.
    ASSERT_TRUE(warte([&] { return laeufe[0].empfangen.size() >= 2 * kGatewayAbfrage.size(); }));
    EXPECT_EQ(laeufe[0].empfangen, kGatewayAbfrage + kGatewayAbfrage);

    laeufe[0].empfangen.clear();
    schreibe(kBereit);
    const QByteArray exportNachricht = "excelExport::%%::processdata;/media/usb-drive/process.csv;2419200000::%EOM%::";
    const QByteArray alarm = alarmNachricht(AL_LECKAGE, textVon(AL_LECKAGE));
    ASSERT_TRUE(warte([&] { return laeufe[0].empfangen.contains(alarm); }));
    // The send tick after the request, the next with the alarm; gateway
    // queries go on between them.
    EXPECT_EQ(QByteArray(laeufe[0].empfangen).replace(kGatewayAbfrage, ""), exportNachricht + alarm);

    // Two messages in one write; then one message in two writes, whose
    // pieces are not put together; then the message unmarked in one write
    // (the gateway queries only ever lower the counter).
    b.NodeSchreibtNoch = true;
    schreibe(kExportFertig + kGateway);
    ASSERT_TRUE(warte([&] { return !b.NodeSchreibtNoch && b.LinkdockAvailable > 0; }));
    schreibe("noreply::%%::isLinkdockAvailableResponse::%%::0::%EOM%::");
    ASSERT_TRUE(warte([&] { return b.LinkdockAvailable == 0; }));
    schreibe("noreply::%%::isLinkdockAvailableRes");
    QTest::qWait(300);
    schreibe("ponse::%%::1::%EOM%::");
    QTest::qWait(500);
    EXPECT_EQ(b.LinkdockAvailable, 0);
    schreibe("noreply::%%::isLinkdockAvailableResponse::%%::1");
    EXPECT_TRUE(warte([&] { return b.LinkdockAvailable > 0; }));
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

// The stand-in without end marks, and with them on every other message
// only: its "readyToReceive" and the request it writes right after it (in
// the same moment, so mostly in one read) both take effect, the unit's
// alarms then reach it, and a write with an id of digits is answered and
// stored.
TEST(NodeProcessStandIn, WithoutEndMarksItsFirstNoticeAndRequestBothTakeEffect)
{
    for (const QByteArray marken : {"off", "some"}) {
        SCOPED_TRACE(marken.constData());
        HostRoot root;
        SetzeParameterZurueck();
        ladeAlarmTexte();
        installiereZidStandIn(root.path());
        qputenv("ZID_END_MARKS", marken);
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
        EXPECT_EQ(konsoleNebenher(root.path(), "send 12::%%::set_param::%%::SOLLWERT1::%%::47"), "0\nok\n");
        EXPECT_EQ(para(SOLLWERT1), 47);
        EXPECT_EQ(konsoleNebenher(root.path(), "send 13::%%::set_param::%%::SOLLWERT1::%%::4x7"), "1\nok\n");
        EXPECT_EQ(para(SOLLWERT1), 47);
        qunsetenv("ZID_END_MARKS");
        b.Stop();
    }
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
