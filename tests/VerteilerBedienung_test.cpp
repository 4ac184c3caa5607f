// The distributor pages end to end under Xvfb, as an operator uses them:
// the running unit, the simulator for the base board and distributor
// boards of the test's own (tests/support/verteiler_board.py) on the
// distributor port, real clicks through xdotool, screenshots from the X
// display kept under the build folder for review.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "SensorSignal.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"
#include "support/XvfbBedienung.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

const QColor ROT(208, 52, 44), GRUEN(60, 165, 85);
const QColor SERVICE_TASTE(96, 96, 96);
const QColor ZELLE(211, 213, 211);         // service screen cell
const QColor BLASS(232, 232, 232);         // a key that cannot be used

// Centre of circuit N's state lamp, 10 px down, clear of its sign.
QPoint Lampe(int n) { return Inhalt(123 + 79 * n + 39, 57 + 71 + 10); }
// A point in the state band along the bottom of circuit K's tile.
QPoint ZonenKachel(int k) { return Inhalt(5 + 198 * (k % 4) + 100, 6 + 68 * (k / 4) + 62); }

qint64 jetzt() { return QDateTime::currentMSecsSinceEpoch(); }

// The boards on the distributor port: the simulator keeps the base board
// on ttymxc1, its own distributor boards switched off.
class Boards {
public:
    // Starts the responder for card 8 (and card 9 with ZWEI) with every
    // circuit at 50 degC and 10.5 l/min; true once it is ready.
    bool starte(const QString &root, bool zwei)
    {
        const double temp = sim::rawFromTemperature(sim::TempSensor::Pt100Narrow, 50.0);
        const sim::AnalogSignal fluss{0.0, 40.0, 4.0, 20.0, 20.0};
        QStringList args = {qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/verteiler_board.py"),
                            root, QStringLiteral("--only-port5"), QStringLiteral("--temp"),
                            QString::number(temp, 'g', 10), QStringLiteral("--flow"),
                            QString::number(fluss.raw(10.5), 'g', 10)};
        if (zwei)
            args << QStringLiteral("--card9");
        args << Zusatz;
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start(QStringLiteral("/usr/bin/python3"), args);
        if (!p_.waitForStarted(10000) || !p_.waitForReadyRead(10000))
            return false;
        return p_.readLine().trimmed() == "ready";
    }
    // More arguments of the responder (EEPROM words: "--eeprom", "4=-1").
    QStringList Zusatz;
    void sende(const QByteArray &zeile) { p_.write(zeile + '\n'); p_.waitForBytesWritten(1000); }
    // Every EEPROM write reported since the last call: (card, word) -> value.
    std::map<std::pair<int, int>, int> schreiben()
    {
        p_.waitForReadyRead(50);
        static const QRegularExpression zeile(QStringLiteral("^(card9 )?write (\\d+) (-?\\d+)$"));
        std::map<std::pair<int, int>, int> w;
        while (p_.canReadLine()) {
            const auto m = zeile.match(QString::fromLatin1(p_.readLine().trimmed()));
            if (m.hasMatch())
                w[{m.captured(1).isEmpty() ? 8 : 9, m.captured(2).toInt()}] = m.captured(3).toInt();
        }
        return w;
    }
    ~Boards()
    {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(3000)) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }

private:
    QProcess p_;
};

// The stored settings of a distributor-only unit (GER_KONF_QVM_WQX 3 one
// board, 4 two) with 4-20 mA flow transmitters, in the unit's root before
// it starts. The rest comes from the boards when they are taken in.
void Einstellungen(const QString &root, T_INTEGER16 geraet)
{
    platform::setDeviceRoot(root);
    StarteParameterSpeicher();
    for (const auto &e : {std::pair<T_INTEGER16, T_INTEGER16>{GER_KONF_QVM_WQX, geraet}, {DEVICE_NR_LO, 4711},
                          {DEVICE_NR_HI, 3}, {FLOW_INPUT, 1}, {TEMP_MIN, 0}})
        put_parameter(e.first, 0, e.second, SPEICHERN_SOFORT, FALSE);
    // The circuit temperature limits off (at TEMP_MIN - 1, with the boards'
    // TEMP_MIN).
    for (T_INTEGER16 k = 0; k < 16; ++k)
        for (T_INTEGER16 g : {ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X})
            put_parameter(g, k, -1, SPEICHERN_SOFORT, FALSE);
    platform::setDeviceRoot(QString());
}

// The stored settings of a distributor-only unit (GER_KONF_QVM_WQX 3 one
// board, 4 two) just after its distributors were configured: their
// parameters at the factory values (the temperature limits OFF at -1 under
// TEMP_MIN 10) and marked as set, 4-20 mA flow transmitters.
void WerksEinstellungen(const QString &root, T_INTEGER16 geraet)
{
    platform::setDeviceRoot(root);
    StarteParameterSpeicher();
    init_earom_wasserverteiler(1);
    for (const auto &e : {std::pair<T_INTEGER16, T_INTEGER16>{GER_KONF_QVM_WQX, geraet}, {DEVICE_NR_LO, 4711},
                          {DEVICE_NR_HI, 3}, {FLOW_INPUT, 1}})
        put_parameter(e.first, 0, e.second, SPEICHERN_SOFORT, FALSE);
    platform::setDeviceRoot(QString());
}

// Starts the unit with the responder and takes the new boards into it:
// the start-up check asks for each board about 10 s after start, the
// operator answers yes. NACH_LEISTE runs as soon as the start page shows.
bool Starte(XvfbEinheit &e, Boards &boards, bool zwei, const std::function<void()> &nachLeiste = {})
{
    e.SimKonfig = QStringLiteral("wv1_board = 0\nwv2_board = 0\n");
    e.VorEinheit = [&] { return boards.starte(e.Root(), zwei); };
    if (!e.Starte() || !WarteAufLeiste(e))
        return false;
    if (nachLeiste)
        nachLeiste();
    const int fragen = zwei ? 2 : 1;
    auto antworten = [&] {
        QFile log(e.Root() + QStringLiteral("/unit.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll().count("Verteiler-Abgleich: Antwort ja") : 0;
    };
    const qint64 bis = jetzt() + 40000;
    qint64 ruhigSeit = jetzt();
    while (jetzt() < bis && e.LaeuftEinheit()) {
        if (Ist(e.Bildschirm(), BOX_PUNKT, BOX)) {
            Klick(e, OK_TASTE);
            QThread::msleep(500);
            ruhigSeit = jetzt();
        } else if (antworten() >= fragen && jetzt() - ruhigSeit > 1500) {
            break;
        }
        QThread::msleep(200);
    }
    if (antworten() < fragen)
        return false;
    boards.schreiben(); // the pairing words, not the test's
    // The unit on (the key held over a pass of the sequence control), so
    // that the flows show.
    const QPoint ein(736, 55);
    e.XDoTool({QStringLiteral("mousemove"), QString::number(ein.x()), QString::number(ein.y()),
               QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(1500);
    e.XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")});
    return !Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(706, 55), GRUEN); }).isNull();
}

// The stored value of per-circuit parameter INDEX of circuit ZONE in the
// external EEPROM of the unit's root.
int Gespeichert(const XvfbEinheit &e, T_INTEGER16 index, int zone)
{
    QFile f(e.Root() + QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom"));
    if (!f.open(QIODevice::ReadOnly))
        return -99999;
    const QByteArray b = f.readAll();
    const int i = 2 * (1200 + 375 * zone + 3 * (dr_parameter[index].earom_adr - 1000));
    return i + 1 < b.size() ? int16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)) : -99999;
}

// The stored value of general parameter INDEX in the external EEPROM.
int GespeichertAllg(const XvfbEinheit &e, T_INTEGER16 index)
{
    QFile f(e.Root() + QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom"));
    if (!f.open(QIODevice::ReadOnly))
        return -99999;
    const QByteArray b = f.readAll();
    const int i = 2 * 3 * (dr_parameter[index].earom_adr - 1000);
    return i + 1 < b.size() ? int16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)) : -99999;
}

void Foto(const QImage &img, const char *name) { img.save(Ordner() + QStringLiteral("/%1.png").arg(QLatin1String(name))); }

// The alarm log as the unit left it: (alarm index, zone word) per record.
std::vector<std::pair<int, int>> AlarmLog(const XvfbEinheit &e)
{
    QFile f(e.Root() + QStringLiteral("/home/root/alog.dat"));
    std::vector<std::pair<int, int>> log;
    if (!f.open(QIODevice::ReadOnly))
        return log;
    const QByteArray b = f.readAll();
    auto wort = [&](int i) { return int(int16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8))); };
    for (int k = 0; k + 10 <= b.size(); k += 10)
        if (wort(k + 4) != -1)
            log.emplace_back(wort(k + 4), wort(k + 8));
    return log;
}

// A unit whose distributors were just configured (their temperature limits
// OFF at the factory value) starts again, takes the boards in (their own
// limits OFF too, TEMP_MIN 0.0 degC) and runs for a minute with every
// circuit at 50 degC: no parameter memory error, no store alarm, every
// temperature limit still OFF and no circuit alarm. One board and two
// (each its own case: they share nothing, and a run may take them side by
// side); screenshots of the circuits and the alarm list.
class VerteilerAus : public ::testing::TestWithParam<bool> {};

TEST_P(VerteilerAus, OffLimitsStayOffThroughTheStartAndTheAdoptionUnderXvfb)
{
    const bool zwei = GetParam();
    SCOPED_TRACE(zwei ? "two boards" : "one board");
    const char *n = zwei ? "2" : "1";
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    WerksEinstellungen(e.Root(), zwei ? 4 : 3);
    Boards boards;
    boards.Zusatz = QStringList{QStringLiteral("--eeprom"),  QStringLiteral("4=-1"), QStringLiteral("--eeprom"),
                                QStringLiteral("5=-1"),      QStringLiteral("--eeprom9"), QStringLiteral("4=-1"),
                                QStringLiteral("--eeprom9"), QStringLiteral("5=-1")};
    ASSERT_TRUE(Starte(e, boards, zwei)) << qPrintable(e.Fehler) << qPrintable(e.EinheitLog());
    const qint64 ein = jetzt();
    // A minute on; a circuit alarm would have come after about 10 s.
    while (jetzt() - ein < 60000 && e.LaeuftEinheit())
        QThread::msleep(500);
    ASSERT_TRUE(e.LaeuftEinheit());
    const QImage kreislauf = e.Bildschirm();
    Foto(kreislauf, QStringLiteral("wv_aus_%1_kreislauf").arg(n).toLatin1().constData());
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(Ist(kreislauf, Lampe(k), GRUEN)) << "circuit " << k + 1;

    const QString log = e.EinheitLog();
    EXPECT_FALSE(log.contains(QStringLiteral("Meldung 122"))) << "the parameter memory error";
    EXPECT_FALSE(log.contains(QStringLiteral("Bereichspruefung beim Laden")));
    for (const auto &[index, zone] : AlarmLog(e)) {
        EXPECT_FALSE(index == AL_EAROM && zone == 0) << "a store alarm";
        EXPECT_FALSE(zone > 0 && (index == AL_WV_TEMP_UEBER_MAX_KREIS_X || index == AL_WV_TEMP_UNTER_MIN_KREIS_X))
            << "a circuit temperature alarm, circuit " << zone;
    }
    // TEMP_MIN is the boards' 0.0 degC: OFF is -1.
    EXPECT_EQ(GespeichertAllg(e, TEMP_MIN), 0);
    for (T_INTEGER16 g : {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1, ALARM_TEMP_MIN_2, ALARM_TEMP_MAX_2})
        EXPECT_EQ(GespeichertAllg(e, g), -1) << g;
    for (int k = 0; k < 16; ++k)
        for (T_INTEGER16 g : {ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X})
            EXPECT_EQ(Gespeichert(e, g, k), -1) << g << " circuit " << k + 1;

    // The alarm list.
    ASSERT_TRUE(Klick(e, QPoint(415, 51)));
    QThread::msleep(1500);
    Foto(e.Bildschirm(), QStringLiteral("wv_aus_%1_alarmliste").arg(n).toLatin1().constData());
    EXPECT_TRUE(e.LaeuftEinheit());
}

INSTANTIATE_TEST_SUITE_P(VerteilerBedienung, VerteilerAus, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "ZweiBoards" : "EinBoard"; });

TEST(VerteilerBedienung, TwoBoardsCircuitsOverviewAndServiceUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    Einstellungen(e.Root(), 4);
    Boards boards;
    // Circuit 2's temperature sensor breaks as soon as the start page shows
    // (the alarm delay runs while the boards are taken in).
    qint64 gebrochen = 0;
    ASSERT_TRUE(Starte(e, boards, true, [&] {
        boards.sende("break 8 1");
        gebrochen = jetzt();
    })) << qPrintable(e.Fehler) << qPrintable(e.EinheitLog());

    // A distributor-only unit starts on the circuits page.
    const QImage start = e.Bildschirm();
    Foto(start, "wv_e2e_start");
    ASSERT_TRUE(Ist(start, Inhalt(8, 20), SERVICE_TASTE)) << "the circuits page with its service key";

    // After the alarm delay (33 measurements of 300 ms) circuit 2's pipe
    // is red on board 1's view, circuit 1's stays green; the pipe changes
    // colour with the board shown, every 10 s. Each change happened between
    // the sample before it (vorher) and the one that saw it (gesehen).
    struct sWechsel {
        qint64 vorher, gesehen;
    };
    std::vector<sWechsel> wechsel;
    QColor zuletzt;
    QImage rot;
    // The alarm delay runs on the unit's measurement cycle, which a loaded
    // machine stretches: up to 90 s for the red, then 35 s for the changes.
    qint64 probe = jetzt(), rotSeit = 0;
    while ((rot.isNull() ? jetzt() - gebrochen < 90000 : jetzt() - rotSeit < 35000) && wechsel.size() < 2
           && e.LaeuftEinheit()) {
        const QImage img = e.Bildschirm();
        const qint64 jetzt_ = jetzt();
        const QColor farbe = PixelBei(img, Lampe(1).x(), Lampe(1).y());
        if (farbe == ROT && rot.isNull()) {
            rot = img;
            rotSeit = jetzt_;
            std::printf("circuit 2 red %lld ms after the break\n", jetzt_ - gebrochen);
            EXPECT_GE(jetzt_ - gebrochen, 9000) << "not before the alarm delay";
        }
        if (!rot.isNull() && (farbe == ROT || farbe == GRUEN) && farbe != zuletzt) {
            if (zuletzt.isValid())
                wechsel.push_back({probe, jetzt_});
            zuletzt = farbe;
        }
        probe = jetzt_;
        QThread::msleep(100);
    }
    ASSERT_FALSE(rot.isNull()) << qPrintable(e.EinheitLog());
    Foto(rot, "wv_e2e_kreislauf_bruch");
    EXPECT_TRUE(Ist(rot, Lampe(0), GRUEN)) << "circuit 1 stays green";
    ASSERT_EQ(wechsel.size(), 2u) << "the view changes board";
    // The time between the two changes lies within these bounds, plus the
    // half second a screenshot may take to be taken and the paint a loaded
    // machine holds back (the change after it comes on its own time, so the
    // gap between the two shrinks by that much): 8 to 12 s, not 5 or 20.
    const qint64 kuerzest = wechsel[1].vorher - wechsel[0].gesehen, laengst = wechsel[1].gesehen - wechsel[0].vorher;
    EXPECT_LE(kuerzest, 12000) << "every 10 s";
    EXPECT_GE(laengst, 8000) << "every 10 s";

    // Board 1 has just come back: frozen there, no change for 11 s.
    ASSERT_EQ(zuletzt, ROT);
    ASSERT_TRUE(Klick(e, Inhalt(739 + 23, 280 + 24)));
    const qint64 gefroren = jetzt();
    int proben = 0, rotProben = 0;
    // Sampled until a sample lies 11 s on (a slow screenshot or sleep on a
    // busy machine must not end the watch early).
    qint64 letzte = gefroren;
    while (letzte - gefroren < 11000) {
        const QImage img = e.Bildschirm();
        letzte = jetzt();
        ++proben;
        rotProben += Ist(img, Lampe(1), ROT);
        QThread::msleep(300);
    }
    EXPECT_EQ(rotProben, proben) << "stays on board 1";
    EXPECT_GE(proben, 2);
    EXPECT_GE(letzte - gefroren, 10500) << "longer than a change takes";
    Foto(e.Bildschirm(), "wv_e2e_kreislauf_eingefroren");

    // Every circuit at 50 degC and 10.5 l/min: save, yes. Every circuit
    // with good sensors gets 47, 53 and 9.5; circuit 2 keeps its
    // temperature limits; both boards get words 12 to 19 = 95.
    const int minVorher = Gespeichert(e, ALARM_TEMP_CIR_MIN_X, 1), maxVorher = Gespeichert(e, ALARM_TEMP_CIR_MAX_X, 1);
    ASSERT_TRUE(Klick(e, Inhalt(625 + 23, 280 + 24)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX); }).isNull());
    Foto(e.Bildschirm(), "wv_e2e_speichern_frage");
    ASSERT_TRUE(e.KlickInBox(OK_TASTE));
    // The message has only the OK key: no key on the left.
    const QImage gesetzt =
        Warte(e, 10000, [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX) && Ist(i, QPoint(260, 340), BOX); });
    ASSERT_FALSE(gesetzt.isNull()) << "limits set";
    Foto(gesetzt, "wv_e2e_speichern_gesetzt");
    ASSERT_TRUE(e.KlickInBox(OK_TASTE)); // it replaced the question
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return !Ist(i, BOX_PUNKT, BOX); }).isNull());
    std::map<std::pair<int, int>, int> geschrieben;
    EXPECT_TRUE(WarteBis(e, 20000, [&] {
        for (const auto &w : boards.schreiben())
            geschrieben[w.first] = w.second;
        int fertig = 0;
        for (int karte : {8, 9})
            for (int wort = 12; wort <= 19; ++wort)
                fertig += geschrieben.count({karte, wort}) && geschrieben[{karte, wort}] == 95;
        return fertig == 16;
    }));
    for (int karte : {8, 9})
        for (int wort = 12; wort <= 19; ++wort)
            EXPECT_EQ(geschrieben[std::make_pair(karte, wort)], 95) << "card " << karte << " word " << wort;
    EXPECT_TRUE(WarteBis(e, 15000, [&] { return Gespeichert(e, ALARM_FLOW_CIR_MIN_X, 15) == 95; }));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(Gespeichert(e, ALARM_FLOW_CIR_MIN_X, k), 95) << k;
        EXPECT_EQ(Gespeichert(e, ALARM_TEMP_CIR_MIN_X, k), k == 1 ? minVorher : 47) << k;
        EXPECT_EQ(Gespeichert(e, ALARM_TEMP_CIR_MAX_X, k), k == 1 ? maxVorher : 53) << k;
    }

    // The overview: tile 2 red, tile 1 green.
    ASSERT_TRUE(Klick(e, Inhalt(5 + 89, 328 + 25)));
    const QImage zonen = Warte(e, 10000, [](const QImage &i) { return Ist(i, ZonenKachel(1), ROT); });
    ASSERT_FALSE(zonen.isNull()) << "tile 2 red";
    Foto(zonen, "wv_e2e_zonen");
    EXPECT_TRUE(Ist(zonen, ZonenKachel(0), GRUEN));
    EXPECT_TRUE(Ist(zonen, ZonenKachel(8), GRUEN)) << "board 2's first circuit";

    // Back to the circuits, then the service screen of both boards.
    ASSERT_TRUE(Klick(e, Inhalt(617 + 89, 328 + 25)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 20), SERVICE_TASTE); }).isNull());
    ASSERT_TRUE(Klick(e, Inhalt(55, 20)));
    const QImage service = Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(14, 14), ZELLE); });
    ASSERT_FALSE(service.isNull());
    Foto(service, "wv_e2e_service_b1");
    ASSERT_TRUE(Klick(e, Inhalt(738 + 26, 10 + 20)));
    const QImage service2 = Warte(e, 10000, [&](const QImage &i) {
        return Ist(i, Inhalt(14, 14), ZELLE) && i.copy(QRect(Inhalt(10, 178), QSize(108, 188))) != service.copy(QRect(Inhalt(10, 178), QSize(108, 188)));
    });
    ASSERT_FALSE(service2.isNull()) << "circuits 9 to 16";
    Foto(service2, "wv_e2e_service_b2");
    EXPECT_TRUE(e.LaeuftEinheit());
}

TEST(VerteilerBedienung, OneBoardCircuitsOverviewAndServiceUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    Einstellungen(e.Root(), 3);
    Boards boards;
    ASSERT_TRUE(Starte(e, boards, false)) << qPrintable(e.Fehler) << qPrintable(e.EinheitLog());

    const QImage kreislauf = e.Bildschirm();
    Foto(kreislauf, "wv_e2e_1_kreislauf");
    ASSERT_TRUE(Ist(kreislauf, Inhalt(8, 20), SERVICE_TASTE));
    EXPECT_TRUE(Ist(kreislauf, Inhalt(739 + 6, 280 + 10), BLASS)) << "one board: no freeze";
    EXPECT_TRUE(Ist(kreislauf, Lampe(7), GRUEN)) << "eight circuits";

    ASSERT_TRUE(Klick(e, Inhalt(5 + 89, 328 + 25)));
    const QImage zonen = Warte(e, 10000, [](const QImage &i) { return Ist(i, ZonenKachel(0), GRUEN); });
    ASSERT_FALSE(zonen.isNull());
    Foto(zonen, "wv_e2e_1_zonen");
    EXPECT_FALSE(Ist(zonen, ZonenKachel(8), GRUEN)) << "no tiles of board 2";

    ASSERT_TRUE(Klick(e, Inhalt(617 + 89, 328 + 25)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 20), SERVICE_TASTE); }).isNull());
    ASSERT_TRUE(Klick(e, Inhalt(55, 20)));
    const QImage service = Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(14, 14), ZELLE); });
    ASSERT_FALSE(service.isNull());
    Foto(service, "wv_e2e_1_service");
    EXPECT_FALSE(Ist(service, Inhalt(738 + 10, 10 + 10), SERVICE_TASTE)) << "no board key";
    EXPECT_TRUE(Ist(service, Inhalt(682 + 10, 10 + 10), SERVICE_TASTE)) << "the back key";
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
