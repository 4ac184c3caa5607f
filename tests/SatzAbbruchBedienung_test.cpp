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
#include "support/NachKill.h"
#include "support/ParameterUmgebung.h"
#include "support/SatzStoerung.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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
// (NachKill.h). The active recipe's mark is stored with the recipe's set
// and compared with it.
std::set<int> EigeneWorte()
{
    std::set<int> w;
    for (T_INTEGER16 p : EigenstaendigeParameter())
        for (int i : TripelWorte(p))
            w.insert(i);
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
};

class SatzAbbruch : public ::testing::Test {
protected:
    XvfbEinheit e{qEnvironmentVariable("ZRP2_BUILD_DIR")};
    qint64 logAnfang = 0, startLogEnde = 0; // the log of the unit's life: its start, where it had settled
    std::set<int> eigene = EigeneWorte();
    QByteArray vorHaupt, vorExtern, vorHerkunft;
    bool vorHerkunftDa = false;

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
    void MerkeVorher()
    {
        vorHaupt = Lies(Pfad(HAUPT));
        vorExtern = Lies(Pfad(EXTERN));
        vorHerkunftDa = QFile::exists(Pfad(HERKUNFT));
        vorHerkunft = Lies(Pfad(HERKUNFT));
    }
    bool SetzeVorherEin()
    {
        QFile::remove(Pfad(JOURNAL));
        QFile::remove(Pfad(HERKUNFT));
        return Schreibe(Pfad(HAUPT), vorHaupt) && Schreibe(Pfad(EXTERN), vorExtern)
               && (!vorHerkunftDa || Schreibe(Pfad(HERKUNFT), vorHerkunft));
    }
    bool Neustart()
    {
        logAnfang = Lies(Pfad(QStringLiteral("/unit.log"))).size();
        return e.StarteEinheitWieder();
    }

    void Tabelle(const Weg &weg)
    {
        QDir(e.Root()).mkpath(QStringLiteral("home/root"));
        QDir(e.Root()).mkpath(QStringLiteral("media"));
        weg.vorbereiten(e);
        ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
        const std::vector<quint16> vorher = Gesetzt("the first start");
        ASSERT_FALSE(vorher.empty());
        PruefeLog("the first start");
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

        // Whole or none: the words of the set all as before or all as after.
        int ganz = 0, keins = 0, geprueft = 0, kills = 0, mitJournal = 0, nachgeholt = 0;
        const auto pruefeGanz = [&](const std::vector<quint16> &ist, const std::string &wo) {
            int wieVorher = 0, wieNachher = 0;
            std::string gemischt;
            for (int w : satz) {
                wieVorher += ist[size_t(w)] == vorher[size_t(w)];
                wieNachher += ist[size_t(w)] == nachher[size_t(w)];
                if (gemischt.size() < 2000)
                    gemischt += WortName(w) + ": " + std::to_string(vorher[size_t(w)]) + " -> "
                                + std::to_string(nachher[size_t(w)]) + ", now " + std::to_string(ist[size_t(w)]) + "\n";
            }
            const int n = int(satz.size());
            EXPECT_TRUE(wieVorher == n || wieNachher == n)
                << wo << ": a mix of " << wieVorher << " words as before and " << wieNachher << " as after of " << n
                << "\n" << gemischt;
            ++geprueft;
            ganz += wieNachher == n;
            keins += wieVorher == n && wieNachher != n;
        };

        // Each round from the state before: the unit killed settled, the
        // files put back, started and settled again.
        const auto vonVorne = [&](const std::string &wo) {
            e.ToeteEinheit();
            if (!SetzeVorherEin() || !Neustart())
                return false;
            const std::vector<quint16> start = Gesetzt(wo + ", the start before it");
            return !start.empty() && weg.hin(e);
        };
        const auto nachDemAbbruch = [&](const std::string &wo) {
            PruefeLog(wo + ", its life before the cut", true);
            const std::string start = wo + ", the start after it";
            ASSERT_TRUE(Neustart()) << qPrintable(e.Fehler);
            const std::vector<quint16> ist = Gesetzt(start);
            ASSERT_EQ(ist.size(), vorher.size());
            PruefeLog(start);
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral(R"(EaSammel\.dat: (\d+) Werte nachgeholt)")).match(LebensLog());
            nachgeholt += m.hasMatch() && m.captured(1).toInt() > 0;
            pruefeGanz(ist, start);
        };

        const QString journal = Pfad(JOURNAL);
        // Kill moments: the moment the journal appears, before the set's
        // write step unless the machine keeps the watcher from running for
        // that long (then it is made again, up to three times, so that a
        // start stores the set from its journal); 50 ms after the click;
        // inside the set's word writes, at 60 % of the time its journal
        // lived in the clean run, counted from its appearance (at 40 % and
        // 80 % too while no kill has landed inside); 1.5 s after the click.
        enum Art { JOURNAL, NACH_KLICK, IM_SATZ };
        struct Moment {
            Art art;
            double wert; // ms after the click, or the share of the journal's life
        };
        const Moment momente[] = {{JOURNAL, 0},   {JOURNAL, 0},   {JOURNAL, 0},   {NACH_KLICK, 50},
                                  {IM_SATZ, 0.6}, {IM_SATZ, 0.4}, {IM_SATZ, 0.8}, {NACH_KLICK, 1500}};
        int imSatz = 0, innen = 0;
        for (const Moment &m : momente) {
            if (m.art == JOURNAL && nachgeholt > 0)
                continue;
            if (m.art == IM_SATZ && imSatz > 0 && innen > 0)
                continue;
            const std::string wo = std::string(weg.name)
                                   + (m.art == JOURNAL  ? std::string(", killed at its journal")
                                      : m.art == IM_SATZ ? ", killed at " + std::to_string(int(100 * m.wert))
                                                               + " % of its store"
                                                         : ", killed " + std::to_string(int(m.wert)) + " ms after the click");
            ASSERT_TRUE(vonVorne(wo)) << wo << "\n" << qPrintable(e.EinheitLog());
            if (m.art == NACH_KLICK) {
                ASSERT_TRUE(weg.bestaetigen(e));
                QThread::msleep(ulong(m.wert));
            } else {
                // Watched from the moment of the click; killed the moment
                // it is there, or that share of its life later.
                imSatz += m.art == IM_SATZ;
                JournalWaechter waechter(journal, e.EinheitPid(),
                                         std::chrono::microseconds(qint64(m.wert * journalMs * 1000)), Frist(20000));
                const bool geklickt = weg.bestaetigen(e);
                for (int i = 0; i < Frist(4000) && !waechter.Vorbei() && e.LaeuftEinheit(); ++i)
                    QThread::msleep(5);
                waechter.Ende();
                EXPECT_TRUE(geklickt);
                EXPECT_TRUE(waechter.Getoetet()) << wo << ": no journal";
            }
            e.ToeteEinheit();
            ++kills;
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
            nachDemAbbruch(wo);
        }

        // The orderly stop right after the click ends by itself, everything
        // stored, no journal left.
        const std::string wo = std::string(weg.name) + ", SIGTERM 50 ms after the click";
        ASSERT_TRUE(vonVorne(wo)) << wo << "\n" << qPrintable(e.EinheitLog());
        ASSERT_TRUE(weg.bestaetigen(e));
        QThread::msleep(50);
        e.BeendeEinheit();
        EXPECT_EQ(e.WarteAufEnde(Frist(30000)), 0) << wo << ": the unit did not end by itself with exit code 0\n"
                                                  << qPrintable(e.EinheitLog());
        EXPECT_FALSE(QFile::exists(journal)) << wo << ": a journal left";
        pruefeGanz(Worte(e.Root()), wo + ", the files at its end");
        nachDemAbbruch(wo);

        std::printf("%s: %zu words of the set, its journal lived %.0f ms; %d kills, %d with the journal present, %d "
                    "inside the word writes, %d starts stored words from it; %d states whole as after, %d as before, "
                    "%d mixed\n",
                    weg.name, satz.size(), journalMs, kills, mitJournal, innen, nachgeholt, ganz, keins,
                    geprueft - ganz - keins);
        EXPECT_GT(nachgeholt, 0) << weg.name << ": no start stored a set from its journal";
        EXPECT_GT(innen, 0) << weg.name << ": no kill landed inside the set's word writes";
    }
};

// A unit in degF: its parameters, in an application folder of its own,
// with the set point at 140 degF (140 degC would be plainly wrong); WAS
// then makes what the test takes from it.
void AufEinerFahrenheitEinheit(const std::function<void()> &was)
{
    static QTemporaryDir andere;
    const QString alt = platform::deviceRoot();
    platform::setDeviceRoot(andere.path());
    QDir().mkpath(platform::applicationDir());
    StarteParameterSpeicher();
    SetzeTemperaturEinheit(1);
    put_parameter(SOLLWERT1, 0, 140, SPEICHERN_SOFORT, FALSE);
    was();
    platform::setDeviceRoot(alt);
}

// The factory service list reached from the basic settings with the
// service code; its entry SLOT's choice tile WERT chosen, SAVE not pressed.
bool WerksServiceWahl(const XvfbEinheit &e, int wert)
{
    const int zugang = Slot(MenuBasic, ZUGANG_HARLOW_SERVICE);
    const int service = Slot(MenuWerksparameter, &MenuWerksServiceParameter);
    const int speicher = Slot(MenuWerksServiceParameter, PARAMETER_STORE);
    if (zugang < 0 || service < 0 || speicher < 0)
        return false;
    QString fehler;
    if (!Klick(e, EINSTELLUNGEN)
        || Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull()
        || !Klick(e, Inhalt(35 + 89, 50 + 46))
        || Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 9), KACHEL); }).isNull()
        || !GibInListeEin(e, zugang, SERVICE_CODE, &fehler))
        return false;
    QThread::msleep(Frist(1000)); // the list opens the factory level on its next refresh
    int offset = 0;
    if (!Klick(e, ZeigeSlot(e, service, offset)))
        return false;
    QThread::msleep(Frist(1000));
    const auto kachel = [](int v) { return Inhalt(396 + 4 + 204 * (v / 4) + 100, 5 + 62 * (v % 4) + 29); };
    offset = 0;
    if (!Klick(e, ZeigeSlot(e, speicher, offset))
        || Warte(e, 10000, [&](const QImage &i) { return !Ist(i, kachel(0), INHALT); }).isNull()
        || !Klick(e, kachel(wert)))
        return false;
    QThread::msleep(Frist(300));
    return true;
}

bool ListeSpeichern(const XvfbEinheit &e) { return Klick(e, Inhalt(396 + 273 + 30, 5 + 248 + 29)); }

// Working values other than the backup set: the backup written from the
// initial values in degC, then the unit changed to degF and two values
// changed; the provisioning file with the service code, for the factory
// level.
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
             }});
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

} // namespace
