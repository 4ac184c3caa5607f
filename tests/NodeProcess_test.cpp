// The companion bridge: the send tick and its queues, the gateway counter
// and the reading of the companion's output stepped in-process; start,
// restart, back-off and stop against a real node process written here that
// relays its standard input and output to the test; and the companion
// stand-in beside the simulated unit.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/NodeProcess.h"
#include "support/HostRoot.h"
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

Wirkung wirkungVon(const std::vector<QByteArray> &teile)
{
    NodeProcess b;
    std::vector<QByteArray> gesendet;
    b.SetzeSender([&](const QByteArray &n) { gesendet.push_back(n); });
    b.NodeSchreibtNoch = true;
    for (const QByteArray &t : teile)
        b.NimmAusgabe(t);
    Wirkung w{false, !b.NodeSchreibtNoch, b.LinkdockAvailable == 3};
    for (const QTimer *t : b.findChildren<QTimer *>())
        w.tick = w.tick || (t->isActive() && t->interval() == 500);
    // Nothing is left over to be handled a second time: undoing the
    // effects and handing in an unrelated message changes nothing.
    b.NodeSchreibtNoch = true;
    b.LinkdockAvailable = 0;
    b.NimmAusgabe("noreply::%%::other::%EOM%::");
    EXPECT_TRUE(b.NodeSchreibtNoch);
    EXPECT_EQ(b.LinkdockAvailable, 0);
    EXPECT_TRUE(gesendet.empty()) << "notices get no reply";
    return w;
}

std::vector<QByteArray> inStuecken(const QByteArray &alles, int groesse)
{
    std::vector<QByteArray> r;
    for (int i = 0; i < alles.size(); i += groesse)
        r.push_back(alles.mid(i, groesse));
    return r;
}

TEST(NodeProcessLesen, EachMessageIsHandledOnceHoweverTheReadsFall)
{
    const QByteArray alle = kBereit + kExportFertig + kGateway;
    const int inEndeMarke = kBereit.size() + kExportFertig.size() - 4;
    const int inTrenner = kBereit.size() + 12;
    struct Fall {
        const char *name;
        std::vector<QByteArray> teile;
        Wirkung erwartet;
    } const faelle[] = {
        {"three in one read", {alle}, {true, true, true}},
        {"one per read", {kBereit, kExportFertig, kGateway}, {true, true, true}},
        {"byte by byte", inStuecken(alle, 1), {true, true, true}},
        {"in 7-byte pieces", inStuecken(alle, 7), {true, true, true}},
        {"cut inside an end mark", {alle.left(inEndeMarke), alle.mid(inEndeMarke)}, {true, true, true}},
        {"cut inside a separator", {alle.left(inTrenner), alle.mid(inTrenner)}, {true, true, true}},
        {"text after a NUL is not read", {QByteArrayLiteral("noreply::%%::isLinkdockAvailableResponse::%%::1\0xx::%EOM%::")},
         {false, false, true}},
        {"a name with more after it matches nothing", {"noreply::%%::readyToReceive\n::%EOM%::" + kGateway},
         {false, false, true}},
        {"a block without separator is ignored", {"readyToReceive::%EOM%::" + kGateway}, {false, false, true}},
        {"outputChangeLog also ends the export", {"noreply::%%::outputChangeLog::%EOM%::"}, {false, true, false}},
        {"unknown notice", {"noreply::%%::somethingElse::%EOM%::"}, {false, false, false}},
        // A message that its name ends needs no end mark, also after marked ones.
        {"unmarked notice after a marked one", {kBereit, "noreply::%%::outputProcessData"}, {true, true, false}},
        {"part of a name waits for the rest", {kBereit, "noreply::%%::outputProcess"}, {true, false, false}},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(wirkungVon(f.teile), f.erwartet) << f.name;
}

// Five messages, three notices and two requests, as a companion sends them
// with end marks, without, or on every other one only; cut into reads at
// one place with a pause between them, handed over whole, byte by byte or
// one message per read. Each must be carried out exactly once: the
// notices' effects show, each request has its one reply, nothing is left.
TEST(NodeProcessLesen, EveryMessageIsTakenOnceWithOrWithoutEndMarksHoweverTheReadsFall)
{
    const QByteArray nachrichten[] = {
        "noreply::%%::readyToReceive",
        "q1::%%::set_param::%%::NO_SUCH_ID::%%::47",
        "noreply::%%::isLinkdockAvailableResponse::%%::1",
        "q2::%%::set_mode::%%::NULL::%%::NULL",
        "noreply::%%::outputProcessData",
    };
    const std::vector<QByteArray> antworten = {"q1::%%::1::%EOM%::", "q2::%%::1::%EOM%::"};
    enum class Marken { Alle, Keine, JedeZweite };
    // Places to cut at: so many bytes from the beginning of a message, or
    // from the end of its text (before its end mark).
    const struct {
        int nachricht;
        int bytes;
        bool vomEnde;
    } schnitte[] = {
        {0, 3, false},  // inside an id
        {0, 9, false},  // inside a separator
        {0, 18, false}, // inside a name
        {0, 0, true},   // right after a name
        {0, 4, true},   // inside an end mark (unmarked: inside the next message)
        {1, 0, false},  // between two messages
        {1, 1, false},  // inside a request id
        {1, 12, false}, // inside a request name
        {1, -1, true},  // inside a number
        {1, 0, true},   // right after a number
        {2, -1, true},  // right after a separator
        {3, -2, true},  // inside "NULL"
        {4, 20, false}, // inside the last name
    };

    for (const Marken marken : {Marken::Alle, Marken::Keine, Marken::JedeZweite}) {
        std::vector<QByteArray> einzeln;
        for (size_t i = 0; i < std::size(nachrichten); ++i)
            einzeln.push_back(nachrichten[i]
                              + (marken == Marken::Alle || (marken == Marken::JedeZweite && i % 2 == 0)
                                     ? QByteArray("::%EOM%::")
                                     : QByteArray()));
        QByteArray alles;
        std::vector<int> anfang;
        for (const QByteArray &n : einzeln) {
            anfang.push_back(alles.size());
            alles += n;
        }

        struct Fall {
            std::string name;
            std::vector<QByteArray> lesungen;
            int pauseMs;
        };
        std::vector<Fall> faelle{{"in one read", {alles}, 0}, {"byte by byte", inStuecken(alles, 1), 0}};
        for (const int pause : {0, 10, 100}) {
            faelle.push_back({"one message per read", einzeln, pause});
            for (const auto &s : schnitte) {
                const int bei = anfang[size_t(s.nachricht)] + s.bytes
                                + (s.vomEnde ? int(nachrichten[s.nachricht].size()) : 0);
                faelle.push_back({"cut at byte " + std::to_string(bei), {alles.left(bei), alles.mid(bei)}, pause});
            }
        }
        for (const Fall &f : faelle) {
            SCOPED_TRACE(testing::Message() << "marks " << int(marken) << ", " << f.name << ", pause " << f.pauseMs);
            NodeProcess b;
            std::vector<QByteArray> gesendet;
            b.SetzeSender([&](const QByteArray &n) { gesendet.push_back(n); });
            b.NodeSchreibtNoch = true;
            for (size_t i = 0; i < f.lesungen.size(); ++i) {
                if (i > 0 && f.pauseMs > 0)
                    QTest::qWait(f.pauseMs);
                b.NimmAusgabe(f.lesungen[i]);
            }
            // The last message is whole with its name: nothing waits for a pause.
            EXPECT_EQ(b.WartendeBytes(), 0);
            EXPECT_EQ(gesendet, antworten);
            EXPECT_FALSE(b.NodeSchreibtNoch);
            EXPECT_EQ(b.LinkdockAvailable, 3);
            int ticks = 0;
            for (const QTimer *t : b.findChildren<QTimer *>())
                ticks += t->isActive() && t->interval() == 500;
            EXPECT_EQ(ticks, 1);
        }
    }
}

// Without end marks: a message ending in a number is taken once the
// companion pauses; messages glued in one write are told apart by the
// names; where the glue cannot be cut, the write before is refused and
// the message after it dropped.
TEST(NodeProcessLesen, WithoutEndMarksMessagesEndAtTheNextNameOrAPause)
{
    NodeProcess b;
    std::vector<QByteArray> gesendet;
    b.SetzeSender([&](const QByteArray &n) { gesendet.push_back(n); });
    b.NimmAusgabe("noreply::%%::isLinkdockAvailableResponse::%%::1");
    EXPECT_EQ(b.LinkdockAvailable, 0) << "the number may go on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.LinkdockAvailable == 3; }, 5000));
    EXPECT_EQ(b.WartendeBytes(), 0);

    // The request id "7" after the number 47 cannot be told from it.
    b.NimmAusgabe("a1::%%::set_param::%%::NO_SUCH_ID::%%::477::%%::get_param_data");
    QTest::qWait(400);
    EXPECT_EQ(gesendet, std::vector<QByteArray>{"a1::%%::1::%EOM%::"});
    EXPECT_EQ(b.WartendeBytes(), 0);

    // A name glued to garbage: neither is carried out.
    gesendet.clear();
    b.LinkdockAvailable = 0;
    b.NimmAusgabe("noreply::%%::somethingElsez9::%%::isLinkdockAvailableResponse::%%::1::%EOM%::");
    EXPECT_TRUE(gesendet.empty());
    EXPECT_EQ(b.LinkdockAvailable, 0);
}

TEST(NodeProcessLesen, AnOverlongRemainderIsDroppedAndReadingGoesOn)
{
    EXPECT_EQ(wirkungVon({kBereit, QByteArray(NodeProcess::MAX_REST_BYTES + 1, 'x'), kGateway}),
              (Wirkung{true, false, true}));
    // Within the limit the remainder is kept and glued to what follows.
    EXPECT_EQ(wirkungVon({kBereit, "noreply::%%::outputProc", "essData::%EOM%::"}), (Wirkung{true, true, false}));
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

    // Two messages in one write, then one message in two writes (the
    // gateway queries only ever lower the counter).
    b.NodeSchreibtNoch = true;
    schreibe(kExportFertig + kGateway);
    ASSERT_TRUE(warte([&] { return !b.NodeSchreibtNoch && b.LinkdockAvailable > 0; }));
    schreibe("noreply::%%::isLinkdockAvailableResponse::%%::0::%EOM%::");
    ASSERT_TRUE(warte([&] { return b.LinkdockAvailable == 0; }));
    schreibe("noreply::%%::isLinkdockAvailableRes");
    QTest::qWait(300);
    schreibe("ponse::%%::1::%EOM%::");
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

// The stand-in without end marks, and with them on every other message
// only: its "readyToReceive" and the request it writes right after it (in
// the same moment, so mostly in one read) both take effect, and the
// unit's alarms then reach it.
TEST(NodeProcessStandIn, WithoutEndMarksItsFirstNoticeAndRequestBothTakeEffect)
{
    for (const QByteArray marken : {"off", "some"}) {
        SCOPED_TRACE(marken.constData());
        HostRoot root;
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
