// The sets the screens store many words with, cut off by a power cut
// (SIGKILL of the unit's process group, Xvfb and the simulator left
// running) or an orderly stop (SIGTERM) end to end under
// Xvfb by real clicks: the import of a parameter set saved on a unit in
// degF, a recipe made on such a unit, the backup set saved from the factory
// service list and the factory reset of the info screen. Each path runs
// once cleanly from a root prepared so that it changes many stored words:
// the words it changes are those that differ between the state before and
// after it. Then it is cut off at moments from the appearance of its
// journal, through its word writes (each word takes the device's time, as
// on the device), to well after its storing, each time from the same state before
// (the EEPROM files and the record of exact values put back while the unit
// is down); every restart must hold every such word as before or every one
// as after, never a mix, and start without a question, a store error or a
// sanitizer report.

#include "Application/Menu.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "platform/DevicePath.h"
#include "support/LogMitschnitt.h"
#include "support/NachKill.h"
#include "support/ParameterUmgebung.h"
#include "support/SatzStoerung.h"
#include "support/VerteilerUmgebung.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const QString HAUPT = QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom");
const QString EXTERN = QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom");
const QString JOURNAL = QStringLiteral("/home/root/EaSammel.dat");
const QString HERKUNFT = QStringLiteral("/home/root/EinheitenHerkunft.dat");
const QString BILD = QStringLiteral("/home/root/public/WV1_WV2_EEPROM.dat");
const QString AUSSTEHEND = QStringLiteral("/home/root/WV_Ausstehend.dat");

const QColor BLAU(80, 150, 200);      // key face
const QColor AUS_GRAU(98, 104, 110);  // recipe not active
const QColor GRUEN(60, 165, 85);      // active recipe
const QPoint INFO(145, 50), EINSTELLUNGEN(325, 50);

bool BoxOffen(const QImage &i) { return Ist(i, BOX_PUNKT, BOX); }

QByteArray Lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(pfad.section(QLatin1Char('/'), 0, -2));
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

// Both EEPROM files as the unit's root holds them: the main device's words,
// then the external one's (word EAROM_WORTE + n is external word n).
std::vector<quint16> Worte(const QString &root)
{
    std::vector<quint16> w;
    for (const QString &datei : {HAUPT, EXTERN}) {
        const QByteArray b = Lies(root + datei);
        const int anzahl = datei == HAUPT ? EAROM_WORTE : EXT_EAROM_WORTE;
        for (int i = 0; i < anzahl; ++i)
            w.push_back(2 * i + 1 < b.size() ? quint16(quint8(b[2 * i]) | quint8(b[2 * i + 1]) << 8) : 0xFFFF);
    }
    return w;
}

std::string WortName(int w)
{
    return w < EAROM_WORTE ? "main word " + std::to_string(w) : "external word " + std::to_string(w - EAROM_WORTE);
}

// The three stored words (value, copy, complement) of parameter P, zone 0,
// as Worte numbers them.
std::vector<int> TripelWorte(T_INTEGER16 p)
{
    const T_INTEGER32 w = i32Fkt_ParameterWort(p, 0);
    if (w < 0)
        return {};
    const int i = w > EXT_EAROM_INDEX ? EAROM_WORTE + int(w) - EXT_EAROM_INDEX : int(w);
    return {i, i + 1, i + 2};
}

// The stored words of those that move on their own whatever a set does
// (NachKill.h), and the store's mark of an open set (EaStack.h): written
// before a set's journal and cleared after it, also by the start after a
// stop between the two, so it stands at "none" after a set stored and after
// one that never began, erased or cleared. The active recipe's mark is
// stored with the recipe's set and compared with it.
std::set<int> EigeneWorte()
{
    std::set<int> w;
    for (T_INTEGER16 p : EigenstaendigeParameter())
        for (int i : TripelWorte(p))
            w.insert(i);
    for (int n = 0; n < 3; ++n)
        w.insert(SATZ_MARKE_WORT + n);
    return w;
}

// One way a set is made on the screens: what the root holds before the
// first start, the clicks up to the confirming one, that click, and what a
// clean run waits for after it (its closing message answered).
struct Weg {
    const char *name;
    std::function<void(XvfbEinheit &)> vorbereiten;
    std::function<bool(XvfbEinheit &)> hin;
    std::function<bool(XvfbEinheit &)> bestaetigen;
    std::function<bool(XvfbEinheit &)> fertig;
    // Parameters whose stored value the set must change (and so carry).
    std::vector<T_INTEGER16> imSatz = {};
    // False: only the rows of the table of outcomes (a file not writable,
    // the kill at the journal), not the kills at further moments.
    bool alleKills = true;
    // The set must change the distributor board's words, so that the start
    // after a cut shows the board rebuilt.
    bool aendertBoard = false;
    // The set is read from the USB stick: also killed the moment the stick
    // is mounted, and the next round's click must find it again (a restart
    // without a power cut keeps the mount; here the kill keeps the host's
    // mount table).
    bool vomStick = false;
};

class SatzAbbruch : public ::testing::Test {
protected:
    // The test process's own log (its preparations of the roots) kept off
    // the output, where hundreds of lines would bury a failure's; the
    // unit's lives log into their root's unit.log.
    LogMitschnitt eigenesLog;
    XvfbEinheit e{qEnvironmentVariable("ZRP2_BUILD_DIR")};
    qint64 logAnfang = 0, startLogEnde = 0; // the log of the unit's life: its start, where it had settled
    std::set<int> eigene = EigeneWorte();
    QByteArray vorHaupt, vorExtern, vorHerkunft, vorBild;
    bool vorHerkunftDa = false;
    std::vector<int> vorBoard; // distributor board 1's words before the set
    int sprache = 0;           // the unit's language, for the messages it showed

    QString Pfad(const QString &p) const { return e.Root() + p; }
    QString LebensLog() const { return QString::fromLocal8Bit(Lies(Pfad(QStringLiteral("/unit.log"))).mid(logAnfang)); }
    bool LogHat(const QString &text) const { return LebensLog().contains(text); }

    // The unit started (or restarted) and settled: the bar up, its first
    // six seconds past, no journal, the stored words still. Those words.
    std::vector<quint16> Gesetzt(const std::string &wo)
    {
        if (!WarteAufLeiste(e)) {
            ADD_FAILURE() << wo << ": no bar\n" << qPrintable(e.EinheitLog());
            return {};
        }
        std::vector<quint16> w = Still(wo);
        startLogEnde = Lies(Pfad(QStringLiteral("/unit.log"))).size();
        return w;
    }

    // The words A and B hold apart, but for those that move on their own
    // (all of B's where the two differ in length).
    std::vector<int> Verschieden(const std::vector<quint16> &a, const std::vector<quint16> &b) const
    {
        std::vector<int> w;
        for (size_t i = 0; i < b.size(); ++i)
            if ((a.size() != b.size() || a[i] != b[i]) && !eigene.count(int(i)))
                w.push_back(int(i));
        return w;
    }

    // Once no journal waits and two reads 300 ms apart agree but for the
    // words that move on their own: the stored words.
    std::vector<quint16> Still(const std::string &wo)
    {
        std::vector<quint16> vorher;
        for (int i = 0; i < Frist(100); ++i) {
            QThread::msleep(300);
            if (QFile::exists(Pfad(JOURNAL)))
                continue;
            std::vector<quint16> jetzt = Worte(e.Root());
            if (vorher.size() == jetzt.size() && Verschieden(vorher, jetzt).empty())
                return jetzt;
            vorher = std::move(jetzt);
        }
        ADD_FAILURE() << wo << ": the stored words do not settle";
        return vorher;
    }

    // The log of the unit's life up to its settling (all of it with
    // GANZ) holds nothing of a store error, a refused journal or record, a
    // sanitizer report, nor up to its settling of a question or a message;
    // a word that moves on its own may have been cut in its write by the
    // kill and repaired by its triple.
    void PruefeLog(const std::string &wo, bool ganz = false)
    {
        const QRegularExpression fehler(QStringLiteral(
            R"(verworfen|Parameter beim Laden geaendert|Parameterspeicher meldet Fehler|nicht beschreibbar|)"
            R"(nicht geschrieben|nicht entfernt|FalscherWert|AddressSanitizer|runtime error)"));
        const QRegularExpression frage(QStringLiteral(R"(Meldung \d+|Frage)"));
        const QString log = ganz ? LebensLog() : LebensLog().left(int(startLogEnde - logAnfang));
        for (const QString &zeile : log.split(QLatin1Char('\n'))) {
            EXPECT_FALSE((fehler.match(zeile).hasMatch() && !EigenesWortZerrissen(zeile))
                         || (!ganz && frage.match(zeile).hasMatch()))
                << wo << ": the unit logged\n" << zeile.toStdString() << "\n" << log.right(3000).toStdString();
        }
    }

    // The state before the set, with the unit down: its EEPROM files and
    // the record of exact values as they were, no journal.
    // The distributor's image file and board 1's words go with them: the
    // board as the unit left it, no board word on its way.
    void MerkeVorher()
    {
        vorHaupt = Lies(Pfad(HAUPT));
        vorExtern = Lies(Pfad(EXTERN));
        vorHerkunftDa = QFile::exists(Pfad(HERKUNFT));
        vorHerkunft = Lies(Pfad(HERKUNFT));
        vorBild = Lies(Pfad(BILD));
        vorBoard = VerteilerBoard1(e.Root());
    }
    bool SetzeVorherEin()
    {
        QFile::remove(Pfad(JOURNAL));
        QFile::remove(Pfad(HERKUNFT));
        QFile::remove(Pfad(AUSSTEHEND));
        bool ok = Schreibe(Pfad(HAUPT), vorHaupt) && Schreibe(Pfad(EXTERN), vorExtern)
                  && (!vorHerkunftDa || Schreibe(Pfad(HERKUNFT), vorHerkunft)) && Schreibe(Pfad(BILD), vorBild);
        // The board's words too, until they hold: a write the killed unit
        // sent just before its end may reach the board after them (unit-sim
        // reads its line when the loaded machine lets it).
        for (int versuch = 0; ok && versuch < 5; ++versuch) {
            for (size_t n = 0; n < vorBoard.size() && ok; ++n)
                ok = e.Simulator("eeprom 1 " + QByteArray::number(int(n)) + " " + QByteArray::number(vorBoard[n])) == "ok\n";
            QThread::msleep(Frist(300));
            const std::vector<int> b = VerteilerBoard1(e.Root());
            if (b == vorBoard)
                return ok;
            for (size_t n = 0; n < b.size(); ++n)
                if (b[n] != vorBoard[n])
                    std::printf("board word %zu: %d after it was put back to %d\n", n, b[n], vorBoard[n]);
        }
        return false;
    }
    bool Neustart()
    {
        logAnfang = Lies(Pfad(QStringLiteral("/unit.log"))).size();
        return e.StarteEinheitWieder();
    }

    // The last lines of the unit's lives about the distributor's boards
    // and images and its starts, for a failure's message.
    std::string WvZeilen() const
    {
        QStringList z;
        for (const QString &zeile : QString::fromLocal8Bit(Lies(Pfad(QStringLiteral("/unit.log")))).split(QLatin1Char('\n')))
            if (zeile.contains(QStringLiteral("WV")) || zeile.contains(QStringLiteral("Verteiler"))
                || zeile.contains(QStringLiteral("ZID-Start")) || zeile.contains(QStringLiteral("EaSammel")))
                z << zeile;
        return z.mid(std::max(0, int(z.size()) - 60)).join(QLatin1Char('\n')).toStdString();
    }

    // The messages the unit showed in its current life from log offset AB
    // on ("Meldung N" and their texts), and the lines that say why it
    // refused a store.
    std::string Gesagt(qint64 ab) const
    {
        std::string g;
        const QString log = QString::fromLocal8Bit(Lies(Pfad(QStringLiteral("/unit.log"))).mid(ab));
        const QRegularExpression meldung(QStringLiteral(R"(Meldung (\d+)\b(?! beantwortet))"));
        for (const QString &zeile : log.split(QLatin1Char('\n'))) {
            std::string teil;
            const QRegularExpressionMatch m = meldung.match(zeile);
            if (m.hasMatch())
                teil = "message \"" + MeldungsText(m.captured(1).toInt(), sprache) + "\"";
            else if (zeile.contains(QStringLiteral("abgewiesen")))
                teil = "log: " + zeile.section(QLatin1Char('"'), 3, -2).toStdString();
            if (!teil.empty() && g.find(teil) == std::string::npos && g.size() < 600)
                g += (g.empty() ? "" : "; ") + teil;
        }
        return g.empty() ? "no message" : g;
    }

    void Tabelle(const Weg &weg)
    {
        QDir(e.Root()).mkpath(QStringLiteral("home/root"));
        QDir(e.Root()).mkpath(QStringLiteral("media"));
        // Distributor 1 configured (its rows initialised); once the way has
        // prepared the root, its image built from the parameters as a first
        // start builds it, and unit-sim's board paired with the unit before
        // its first start (its words and this unit's identification, as an
        // adoption leaves them): no start asks.
        SpeichereVorStart(e, {{GER_KONF_QVM_WQX, 1}}, [] {
            KonfiguriereVerteiler(1);
            // Its rows marked as given their initial values, as configuring
            // the distributor on the unit leaves them.
            ext_earom_write(0, VERTEILER_MARKE);
        });
        weg.vorbereiten(e);
        T_INTEGER16 lo = 0, hi = 0;
        SpeichereVorStart(e, {}, [&] {
            KonfiguriereVerteiler(1);
            LadeVerteilerBilder();
            lo = T_INTEGER16(get_parameter(DEVICE_NR_LO, 0, LESE_EAROM_WERT));
            hi = T_INTEGER16(get_parameter(DEVICE_NR_HI, 0, LESE_EAROM_WERT));
            sprache = int(get_parameter(SPRACHE_WAHL, 0, LESE_RAM));
        });
        ASSERT_FALSE(VerteilerBild1(e.Root()).empty()) << "no image file";
        e.VorEinheit = [this, lo, hi] { return PaareVerteilerBoard1(e.Root(), VerteilerBild1(e.Root()), lo, hi); };
        ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
        const std::vector<quint16> vorher = Gesetzt("the first start");
        ASSERT_FALSE(vorher.empty());
        PruefeLog("the first start");
        BoardWieBild(e.Root(), "the first start");
        // The state before, taken with the unit down (a kill of the settled
        // unit loses nothing), and the unit started on it again; from now on
        // each word written takes the device's time, so that the set's
        // store lasts as long as on the device.
        e.ToeteEinheit();
        MerkeVorher();
        e.Umgebung.insert(QStringLiteral("ZRP2_EEPROM_WORT_US"), QString::number(GERAETE_WORT_US));
        ASSERT_TRUE(Neustart()) << qPrintable(e.Fehler);
        ASSERT_FALSE(Gesetzt("the start before the clean run").empty());

        // The clean run, the unit left running; how long the set's journal
        // lives, from its appearance to its removal.
        ASSERT_TRUE(weg.hin(e)) << weg.name << ": the way to the set\n" << qPrintable(e.EinheitLog());
        JournalWaechter beobachter(Pfad(JOURNAL), 0, {}, Frist(120000));
        ASSERT_TRUE(weg.bestaetigen(e));
        ASSERT_TRUE(weg.fertig(e)) << weg.name << ": the clean run does not end\n" << qPrintable(e.EinheitLog());
        // A store the screen does not close with a message: until its first
        // words are stored (a loaded machine takes the click late).
        for (int i = 0; i < Frist(200) && Verschieden(vorher, Worte(e.Root())).empty(); ++i)
            QThread::msleep(100);
        const std::vector<quint16> nachher = Still("the clean run");
        beobachter.Ende();
        const double journalMs = beobachter.SpanneMs();
        for (const JournalWaechter::JournalLeben &l : beobachter.Leben())
            std::printf("%s: the clean run's journal from %.0f to %.0f ms\n", weg.name, l.von, l.bis);
        ASSERT_GT(journalMs, 0) << weg.name << ": the clean run wrote no journal";
        ASSERT_EQ(nachher.size(), vorher.size());
        const std::vector<int> satz = Verschieden(vorher, nachher);
        ASSERT_GE(satz.size(), 30u) << weg.name << ": the set changes too few stored words to show anything";
        for (T_INTEGER16 p : weg.imSatz) {
            EXPECT_FALSE(TripelWorte(p).empty()) << "parameter " << p << " is not stored";
            for (int w : TripelWorte(p))
                EXPECT_TRUE(std::find(satz.begin(), satz.end(), w) != satz.end())
                    << weg.name << ": parameter " << p << " word " << w << " not changed by the set";
        }
        // The board as the clean run leaves it (once its words have reached
        // it), where the set leaves the distributor configured.
        const std::vector<int> konfiguration = TripelWorte(GER_KONF_QVM_WQX);
        ASSERT_FALSE(konfiguration.empty());
        const auto verteilerIn = [&](const std::vector<quint16> &w) { return w[size_t(konfiguration[0])] != 0; };
        const std::vector<int> nachBoard =
            verteilerIn(nachher) ? BoardWieBild(e.Root(), "the clean run") : VerteilerBoard1(e.Root());
        const bool boardGleich =
            std::equal(vorBoard.begin() + WV_EA_BOARD_ERSTES, vorBoard.end(), nachBoard.begin() + WV_EA_BOARD_ERSTES);
        std::printf("%s: the set %s the distributor board's words\n", weg.name, boardGleich ? "leaves" : "changes");
        EXPECT_TRUE(!weg.aendertBoard || !boardGleich) << weg.name << ": the set changes no board word: nothing to prove";

        // Whole or none: the words of the set all as before (0) or all as
        // after (1), never a mix (-1).
        int ganz = 0, keins = 0, geprueft = 0, kills = 0, mitJournal = 0, nachgeholt = 0;
        const auto pruefeGanz = [&](const std::vector<quint16> &ist, const std::string &wo) {
            int wieVorher = 0, wieNachher = 0;
            std::string alsVorher, alsNachher, weder;
            for (int w : satz) {
                const bool v = ist[size_t(w)] == vorher[size_t(w)], a = ist[size_t(w)] == nachher[size_t(w)];
                wieVorher += v;
                wieNachher += a;
                std::string &liste = v ? alsVorher : a ? alsNachher : weder;
                if (liste.size() < 1500)
                    liste += WortName(w) + ": " + std::to_string(vorher[size_t(w)]) + " -> "
                             + std::to_string(nachher[size_t(w)]) + ", now " + std::to_string(ist[size_t(w)]) + "\n";
            }
            const std::string gemischt = "as after:\n" + alsNachher + "neither:\n" + weder + "as before:\n" + alsVorher;
            const int n = int(satz.size());
            EXPECT_TRUE(wieVorher == n || wieNachher == n)
                << wo << ": a mix of " << wieVorher << " words as before and " << wieNachher << " as after of " << n
                << "\n" << gemischt;
            ++geprueft;
            ganz += wieNachher == n;
            keins += wieVorher == n && wieNachher != n;
            return wieNachher == n ? 1 : wieVorher == n ? 0 : -1;
        };

        // Each round from the state before: the unit killed settled, the
        // files and the board put back, started and settled again; not
        // where the last round's start found every word as before (a set
        // refused), which leaves that state.
        bool aufVorher = false;
        const auto vonVorne = [&](const std::string &wo) {
            if (!aufVorher) {
                e.ToeteEinheit();
                if (!SetzeVorherEin() || !Neustart())
                    return false;
                const std::vector<quint16> start = Gesetzt(wo + ", the start before it");
                if (start.empty())
                    return false;
            }
            aufVorher = false;
            return weg.hin(e);
        };
        // The start after a cut: whole or none; with BOARD the board
        // compared without a question and holding what the clean run left
        // (or what it held before, for a set that is not stored).
        const auto nachDemAbbruch = [&](const std::string &wo, bool board = false) {
            PruefeLog(wo + ", its life before the cut", true);
            const std::string start = wo + ", the start after it";
            EXPECT_TRUE(Neustart()) << qPrintable(e.Fehler);
            const std::vector<quint16> ist = Gesetzt(start);
            if (ist.size() != vorher.size()) {
                ADD_FAILURE() << start << ": no stored words";
                return std::string("no start");
            }
            PruefeLog(start);
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral(R"(EaSammel\.dat: (\d+) Werte nachgeholt)")).match(LebensLog());
            const bool ausJournal = m.hasMatch() && m.captured(1).toInt() > 0;
            nachgeholt += ausJournal;
            const int zustand = pruefeGanz(ist, start);
            std::string ausgang = zustand == 1   ? "whole: every word of the set stored"
                                  : zustand == 0 ? "refused: every word as before"
                                                 : "MIXED";
            if (ausJournal)
                ausgang += " (the start stored it from the journal)";
            if (board && zustand >= 0) {
                const std::vector<int> b = verteilerIn(ist) ? VerteilerAbgeglichen(e.Root(), [this] { return LebensLog(); }, start)
                                                            : VerteilerBoard1(e.Root());
                const std::vector<int> &soll = zustand == 1 ? nachBoard : vorBoard;
                const bool gleich = b.size() == soll.size()
                                    && std::equal(b.begin() + WV_EA_BOARD_ERSTES, b.end(), soll.begin() + WV_EA_BOARD_ERSTES);
                const auto text = [](const std::vector<int> &v) {
                    std::string t;
                    for (int w : v)
                        t += " " + std::to_string(w);
                    return t;
                };
                EXPECT_TRUE(gleich) << start << ": the board's words are not as "
                                    << (zustand == 1 ? "the clean run leaves them" : "they were before") << "\nboard:     "
                                    << text(b) << "\nimage:     " << text(VerteilerBild1(e.Root()))
                                    << "\nbefore:    " << text(vorBoard) << "\nclean run: " << text(nachBoard)
                                    << "\nthe distributor's lines of the unit's lives:\n" << WvZeilen();
                ausgang += zustand == 1 ? (gleich ? ", the board as the clean run leaves it" : ", the board OTHER than the clean run's")
                                        : (gleich ? ", the board as before" : ", the board OTHER than before");
            }
            aufVorher = zustand == 0;
            return ausgang + ", no message or question at the start";
        };

        const QString journal = Pfad(JOURNAL);
        const std::string tabelle = std::string("screens_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();

        // (a) and (b): the set asked for while the external or the main
        // EEPROM file takes no write, killed 3 s later, started again with
        // the file writable: whole or refused, and what the screen said.
        const QString dateien[2] = {Pfad(EXTERN), Pfad(HAUPT)};
        const char *dateiFall[2] = {"(a) external EEPROM file not writable for 3 s, killed, started writable",
                                    "(b) main EEPROM file not writable for 3 s, killed, started writable"};
        for (int d = 0; d < 2; ++d) {
            const std::string wo = std::string(weg.name) + ", " + dateiFall[d];
            ASSERT_TRUE(vonVorne(wo)) << wo << "\n" << qPrintable(e.EinheitLog());
            const qint64 klick = Lies(Pfad(QStringLiteral("/unit.log"))).size();
            std::string weise;
            {
                UnbeschreibbareDatei datei(dateien[d]);
                ASSERT_TRUE(datei.Gelungen()) << wo << ": the file cannot be made unwritable here";
                weise = datei.Weise();
                QElapsedTimer t;
                t.start();
                EXPECT_TRUE(weg.bestaetigen(e)) << wo;
                QThread::msleep(ulong(std::max<qint64>(0, Frist(2500) - t.elapsed())));
                e.Bildschirm().save(Ordner() + QStringLiteral("/satz_%1_%2.png")
                                                   .arg(QString::fromLatin1(weg.name).replace(QLatin1Char(' '), QLatin1Char('_')))
                                                   .arg(d == 0 ? QStringLiteral("extern") : QStringLiteral("haupt")));
                QThread::msleep(ulong(std::max<qint64>(0, Frist(3000) - t.elapsed())));
                e.ToeteEinheit();
                ++kills;
                ASSERT_TRUE(datei.Freigeben()) << wo;
            }
            const std::string gesagt = Gesagt(klick) + " (the file " + weise + ")";
            logAnfang = Lies(Pfad(QStringLiteral("/unit.log"))).size(); // its life's store errors are the case's own
            const std::string ausgang = nachDemAbbruch(wo, true);
            // Never mixed; and since the store refuses a set it could not
            // keep whole before anything of it changes, refused, and the
            // screen said so.
            EXPECT_EQ(ausgang.rfind("refused", 0), 0u) << wo << ": " << ausgang;
            EXPECT_NE(gesagt.find("message"), std::string::npos) << wo << ": the screen said nothing";
            SatzTabellenZeile(tabelle, weg.name, dateiFall[d], ausgang, gesagt);
        }

        // Kill moments: (c) the moment the journal appears, before the set's
        // write step unless the machine keeps the watcher from running for
        // that long (then it is made again, up to three times, so that a
        // start stores the set from its journal); with every kill, 50 ms
        // after the click; for a set read from the stick, the moment the
        // stick's file shows under the mount point, the next round's click
        // then made on a unit started with the stick still mounted; inside
        // the set's word writes, at 60 % of the time its journal lived in
        // the clean run, counted from its appearance (at 40 % and 80 % too
        // while no kill has landed inside); 1.5 s after the click.
        enum Art { JOURNAL, NACH_KLICK, STICK, IM_SATZ };
        struct Moment {
            Art art;
            double wert; // ms after the click, or the share of the journal's life
        };
        const Moment momente[] = {{JOURNAL, 0}, {JOURNAL, 0},   {JOURNAL, 0},   {NACH_KLICK, 50}, {STICK, 0},
                                  {IM_SATZ, 0.6}, {IM_SATZ, 0.4}, {IM_SATZ, 0.8}, {NACH_KLICK, 1500}};
        const QString stickDatei = Pfad(QStringLiteral("/media/usb-drive/LogPara.bin"));
        int imSatz = 0, innen = 0;
        for (const Moment &m : momente) {
            if (m.art == JOURNAL && nachgeholt > 0)
                continue;
            if ((m.art != JOURNAL && !weg.alleKills) || (m.art == STICK && !weg.vomStick))
                continue;
            if (m.art == IM_SATZ && imSatz > 0 && innen > 0)
                continue;
            const std::string wo = std::string(weg.name)
                                   + (m.art == JOURNAL  ? std::string(", killed at its journal")
                                      : m.art == STICK   ? std::string(", killed the moment the stick is mounted")
                                      : m.art == IM_SATZ ? ", killed at " + std::to_string(int(100 * m.wert))
                                                               + " % of its store"
                                                         : ", killed " + std::to_string(int(m.wert)) + " ms after the click");
            ASSERT_TRUE(vonVorne(wo)) << wo << "\n" << qPrintable(e.EinheitLog());
            const qint64 klick = Lies(Pfad(QStringLiteral("/unit.log"))).size();
            if (m.art == NACH_KLICK) {
                ASSERT_TRUE(weg.bestaetigen(e));
                QThread::msleep(ulong(m.wert));
            } else {
                // Watched from the moment of the click; killed the moment
                // it is there, or that share of its life later.
                imSatz += m.art == IM_SATZ;
                JournalWaechter waechter(m.art == STICK ? stickDatei : journal, e.EinheitPid(),
                                         std::chrono::microseconds(qint64(m.wert * journalMs * 1000)), Frist(20000));
                const bool geklickt = weg.bestaetigen(e);
                for (int i = 0; i < Frist(4000) && !waechter.Vorbei() && e.LaeuftEinheit(); ++i)
                    QThread::msleep(5);
                waechter.Ende();
                EXPECT_TRUE(geklickt);
                EXPECT_TRUE(waechter.Getoetet())
                    << wo << (m.art == STICK ? ": the stick's file never showed" : ": no journal") << "; the unit "
                    << (e.LaeuftEinheit() ? "runs" : "had ended") << ", said " << Gesagt(klick) << "\nits log since the click:\n"
                    << QString::fromLocal8Bit(Lies(Pfad(QStringLiteral("/unit.log"))).mid(klick)).right(3000).toStdString();
            }
            e.ToeteEinheit();
            ++kills;
            if (m.art == STICK)
                std::printf("%s: at the kill the stick %s\n", wo.c_str(),
                            QFileInfo::exists(Pfad(QStringLiteral("/var/lib/host-mounts/sdb1"))) ? "still mounted"
                                                                                                 : "unmounted again");
            // Inside the writes: the journal there and some, not all, of
            // the set's words stored, as the files hold them at the kill.
            const bool mitDemJournal = QFile::exists(journal);
            mitJournal += mitDemJournal;
            const std::vector<quint16> beimKill = Worte(e.Root());
            int neu = 0;
            for (int w : satz)
                neu += beimKill[size_t(w)] == nachher[size_t(w)];
            const bool drin = mitDemJournal && neu > 0 && neu < int(satz.size());
            innen += drin;
            std::printf("%s: at the kill %s, %d of %zu words of the set stored%s\n", wo.c_str(),
                        mitDemJournal ? "the journal there" : "no journal", neu, satz.size(),
                        drin ? ": inside the writes" : "");
            const std::string gesagt = Gesagt(klick);
            const std::string ausgang = nachDemAbbruch(wo, m.art == JOURNAL);
            if (m.art == JOURNAL && nachgeholt > 0)
                SatzTabellenZeile(tabelle, weg.name, "(c) killed the moment its journal appeared", ausgang,
                                  gesagt + " before the kill");
        }
        EXPECT_GT(nachgeholt, 0) << weg.name << ": no start stored a set from its journal";
        if (!weg.alleKills)
            return;

        // The orderly stop right after the click ends by itself, every word
        // of the set stored. A journal it leaves holds no word: only the
        // mark of the set's board words not yet in the distributor's image
        // file, which the start then writes, the board as the clean run
        // leaves it.
        const std::string wo = std::string(weg.name) + ", SIGTERM 50 ms after the click";
        ASSERT_TRUE(vonVorne(wo)) << wo << "\n" << qPrintable(e.EinheitLog());
        ASSERT_TRUE(weg.bestaetigen(e));
        QThread::msleep(50);
        e.BeendeEinheit();
        EXPECT_EQ(e.WarteAufEnde(Frist(30000)), 0) << wo << ": the unit did not end by itself with exit code 0\n"
                                                  << qPrintable(e.EinheitLog());
        if (QFile::exists(journal)) {
            EXPECT_TRUE(Lies(journal).startsWith("EaSammel3:0000:")) << wo << ": a journal with words left\n"
                                                                     << Lies(journal).left(200).toStdString();
            std::printf("%s: the journal left with its mark alone\n", wo.c_str());
        }
        pruefeGanz(Worte(e.Root()), wo + ", the files at its end");
        nachDemAbbruch(wo, true);

        std::printf("%s: %zu words of the set, its journal lived %.0f ms; %d kills, %d with the journal present, %d "
                    "inside the word writes, %d starts stored words from it; %d states whole as after, %d as before, "
                    "%d mixed\n",
                    weg.name, satz.size(), journalMs, kills, mitJournal, innen, nachgeholt, ganz, keins,
                    geprueft - ganz - keins);
        EXPECT_GT(innen, 0) << weg.name << ": no kill landed inside the set's word writes";
    }
};

// A unit in degF with distributor 1: its parameters, in an application
// folder of its own, with the set point at 140 degF (140 degC would be
// plainly wrong) and circuit 1's lower temperature alarm at 86 degF (a
// board word); WAS then makes what the test takes from it.
void AufEinerFahrenheitEinheit(const std::function<void()> &was)
{
    static QTemporaryDir andere;
    const QString alt = platform::deviceRoot();
    platform::setDeviceRoot(andere.path());
    QDir().mkpath(platform::applicationDir());
    StarteParameterSpeicher();
    put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE);
    KonfiguriereVerteiler(1);
    SetzeTemperaturEinheit(1);
    put_parameter(SOLLWERT1, 0, 140, SPEICHERN_SOFORT, FALSE);
    put_parameter(ALARM_TEMP_MIN_1, 0, 86, SPEICHERN_SOFORT, FALSE);
    was();
    platform::setDeviceRoot(alt);
}

// Settings, basic settings: their list on screen.
bool Grundeinstellungen(const XvfbEinheit &e)
{
    return Klick(e, EINSTELLUNGEN)
           && !Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull()
           && Klick(e, Inhalt(35 + 89, 50 + 46))
           && !Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 9), KACHEL); }).isNull();
}

// In the list on screen: the choice tiles of slot SLOT opened and tile
// WERT chosen, SAVE not pressed.
bool KachelGewaehlt(const XvfbEinheit &e, int slot, int wert)
{
    const auto kachel = [](int v) { return Inhalt(396 + 4 + 204 * (v / 4) + 100, 5 + 62 * (v % 4) + 29); };
    int offset = 0;
    if (slot < 0 || !Klick(e, ZeigeSlot(e, slot, offset))
        || Warte(e, 10000, [&](const QImage &i) { return !Ist(i, kachel(0), INHALT); }).isNull()
        || !Klick(e, kachel(wert)))
        return false;
    QThread::msleep(Frist(300));
    return true;
}

// The basic settings with SLOT's keypad opened by the service code typed
// into the entry CODESLOT (the factory access or the date): the level it
// opens on screen.
bool MitServiceCode(const XvfbEinheit &e, int codeSlot)
{
    QString fehler;
    if (codeSlot < 0 || !Grundeinstellungen(e) || !GibInListeEin(e, codeSlot, SERVICE_CODE, &fehler))
        return false;
    QThread::msleep(Frist(1000)); // the list opens the level on its next refresh
    return true;
}

// The factory service list reached from the basic settings with the
// service code; its entry SLOT's choice tile WERT chosen, SAVE not pressed.
bool WerksServiceWahl(const XvfbEinheit &e, int wert)
{
    const int service = Slot(MenuWerksparameter, &MenuWerksServiceParameter);
    int offset = 0;
    if (service < 0 || !MitServiceCode(e, Slot(MenuBasic, ZUGANG_HARLOW_SERVICE))
        || !Klick(e, ZeigeSlot(e, service, offset)))
        return false;
    QThread::msleep(Frist(1000));
    return KachelGewaehlt(e, Slot(MenuWerksServiceParameter, PARAMETER_STORE), wert);
}

bool ListeSpeichern(const XvfbEinheit &e) { return Klick(e, Inhalt(396 + 273 + 30, 5 + 248 + 29)); }

// Working values other than the backup set: the backup written from the
// initial values in degC, then the unit changed to degF and three values
// changed (one of them a distributor board's word); the provisioning file
// with the service code, for the factory and service levels.
void SicherungUndAndereWerte(XvfbEinheit &e)
{
    const QString zugang = e.Root() + QStringLiteral("/home/root/zugang.conf");
    ASSERT_TRUE(Schreibe(zugang, QByteArray("service=") + SERVICE_CODE + "\nschluessel=ein-langer-testschluessel-0001\n"));
    QFile::setPermissions(zugang, QFile::ReadOwner | QFile::WriteOwner);
    SpeichereVorStart(e, {}, [] {
        SchreibeZweitenParameterSatz();
        CheckStackCountDelay();
        SetzeTemperaturEinheit(1);
        put_parameter(SOLLWERT1, 0, 140, SPEICHERN_SOFORT, FALSE);
        put_parameter(XP_H, 0, T_INTEGER16(para(XP_H) + 5), SPEICHERN_SOFORT, FALSE);
        put_parameter(ALARM_TEMP_MIN_1, 0, 86, SPEICHERN_SOFORT, FALSE);
    });
}

// Answers the closing message once LOGTEXT is in the log of this life.
bool Abschluss(const XvfbEinheit &e, const std::function<bool()> &geloggt)
{
    return WarteBis(e, 30000, geloggt) && !Warte(e, 10000, BoxOffen).isNull() && e.KlickInBox(OK_TASTE)
           && !Warte(e, 10000, [](const QImage &i) { return !BoxOffen(i); }).isNull();
}

TEST_F(SatzAbbruch, AParameterSetImportedFromADegFUnitCutOffComesBackWholeOrNotAtAll)
{
    Tabelle({"import of a degF set",
             [](XvfbEinheit &u) {
                 QByteArray satz;
                 AufEinerFahrenheitEinheit([&] { satz = baFkt_ParametersatzDatei(); });
                 ASSERT_TRUE(Schreibe(u.Root() + QStringLiteral("/sticks/sdb1/LogPara.bin"), satz));
                 ASSERT_TRUE(Schreibe(u.Root() + QStringLiteral("/dev/sdb1"), QByteArray()));
             },
             [](XvfbEinheit &u) {
                 return Klick(u, INFO)
                        && !Warte(u, 10000, [](const QImage &i) { return Ist(i, Inhalt(266, 254), BLAU); }).isNull()
                        && Klick(u, Inhalt(266, 291))
                        && !Warte(u, 10000, [](const QImage &i) { return Ist(i, Inhalt(109, 13), BLAU); }).isNull()
                        && Klick(u, Inhalt(109, 34)) && !Warte(u, 10000, BoxOffen).isNull();
             },
             [](XvfbEinheit &u) { return u.KlickInBox(OK_TASTE); },
             [this](XvfbEinheit &u) {
                 return Abschluss(u, [this] { return LogHat(QStringLiteral("LogPara.bin eingelesen")); });
             },
             {},
             true,
             false,
             true});
}

TEST_F(SatzAbbruch, ARecipeOfADegFUnitLoadedAndCutOffComesBackWholeOrNotAtAll)
{
    const QPoint aktiv = Inhalt(30 + 24, 62 + 6 + 3), taste = Inhalt(30 + 24, 62 + 6 + 24);
    Tabelle({"recipe of a degF unit",
             [](XvfbEinheit &u) {
                 QByteArray rezept;
                 AufEinerFahrenheitEinheit(
                     [&] { rezept = baFkt_WerkzeugDateiText(QStringLiteral("Fahrenheit"), QDateTime::currentMSecsSinceEpoch()); });
                 ASSERT_TRUE(Schreibe(u.Root() + QStringLiteral("/home/root/werkzeug/Fahrenheit2701010000.wzg"), rezept));
             },
             [aktiv](XvfbEinheit &u) {
                 return Klick(u, EINSTELLUNGEN)
                        && !Warte(u, 10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull()
                        && Klick(u, Inhalt(593 + 89, 150 + 46))
                        && !Warte(u, 10000, [aktiv](const QImage &i) { return Ist(i, aktiv, AUS_GRAU); }).isNull();
             },
             [taste](XvfbEinheit &u) { return Klick(u, taste); },
             [aktiv](XvfbEinheit &u) { return !Warte(u, 20000, [aktiv](const QImage &i) { return Ist(i, aktiv, GRUEN); }).isNull(); },
             {WERKZEUG_NR_AKTIV}});
}

TEST_F(SatzAbbruch, TheBackupSetSavedAndCutOffComesBackWholeOrNotAtAll)
{
    Tabelle({"backup set saved", SicherungUndAndereWerte, [](XvfbEinheit &u) { return WerksServiceWahl(u, 1); },
             ListeSpeichern, [](XvfbEinheit &) { return true; }});
}

TEST_F(SatzAbbruch, TheFactoryResetCutOffComesBackWholeOrNotAtAll)
{
    const QPoint taste = Inhalt(340 + 42, 80 + 42), flaeche = Inhalt(340 + 42, 80 + 6);
    Tabelle({"factory reset", SicherungUndAndereWerte,
             [taste, flaeche](XvfbEinheit &u) {
                 return Klick(u, INFO)
                        && !Warte(u, 10000, [flaeche](const QImage &i) { return Ist(i, flaeche, BLAU); }).isNull()
                        && Klick(u, taste) && !Warte(u, 10000, BoxOffen).isNull();
             },
             [](XvfbEinheit &u) { return u.KlickInBox(OK_TASTE); },
             [this](XvfbEinheit &u) {
                 return Abschluss(u, [this] {
                     return LogHat(QStringLiteral("Meldung %1").arg(int(T352_DIALOG_ParameterZurueckgesetzt)));
                 });
             }});
}

TEST_F(SatzAbbruch, TheFactoryInitialValuesRestoredFromTheServiceListAndCutOffComeBackWholeOrNotAtAll)
{
    Tabelle({"factory initial values", SicherungUndAndereWerte, [](XvfbEinheit &u) { return WerksServiceWahl(u, 3); },
             ListeSpeichern, [](XvfbEinheit &) { return true; }});
}

// The unit change of the basic settings (degC to 0.1 degC: the
// distributor board's temperature words with it) and Init EEPROM of the service level
// (level 1, the parameters without counters and configuration): the rows
// of the table of outcomes only; the kills at further moments of a set are
// the other sets' (and the unit changes' through the companion).
TEST_F(SatzAbbruch, AUnitChangeByClicksWithAFileNotWritableOrCutAtItsJournalIsWholeOrRefused)
{
    Tabelle({"unit change by clicks (degC to 0.1 degC)", [](XvfbEinheit &) {},
             [](XvfbEinheit &u) { return Grundeinstellungen(u) && KachelGewaehlt(u, Slot(MenuBasic, GRAD_C_F), 2); },
             ListeSpeichern, [](XvfbEinheit &) { return true; }, {GRAD_C_F}, false, true});
}

TEST_F(SatzAbbruch, InitEepromFromTheServiceLevelWithAFileNotWritableOrCutAtItsJournalIsWholeOrRefused)
{
    Tabelle({"Init EEPROM (service level, level 1)", SicherungUndAndereWerte,
             [](XvfbEinheit &u) {
                 const int iea = Slot(MenuServiceEbeneQzm, IEA);
                 int offset = 0;
                 if (iea < 0 || !MitServiceCode(u, Slot(MenuBasic, SYSTEM_DATE)) || !Klick(u, ZeigeSlot(u, iea, offset))
                     || Warte(u, 10000, [](const QImage &i) { return Ist(i, Taste(74, 69) - QPoint(28, 28), TASTE); })
                            .isNull())
                     return false;
                 Tippe(u, "1");
                 return true;
             },
             [](XvfbEinheit &u) { return Klick(u, Taste(212, 207)); }, // SAVE
             [](XvfbEinheit &) { return true; }, {}, false});
}

} // namespace
