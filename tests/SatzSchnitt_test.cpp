// Every way in that stores a set of many values at once, cut off after
// each of its word writes: a power cut leaves the device files as they
// stand after the k-th word the set's store wrote (the writes counted at
// the store, over the whole set: its mark, its words, the mark cleared),
// and a start on those files must find every word the set changes as it
// was before the set or every one as the set leaves it, never a mix, the
// distributor image with them, and report nothing.

#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "platform/DevicePath.h"
#include "support/EinheitenHaken.h"
#include "support/HostRoot.h"
#include "support/LogMitschnitt.h"
#include "support/NachKill.h"
#include "support/ParameterUmgebung.h"
#include "support/RundeWerte.h"
#include "support/UsbStick.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The files under the host root (the logs left out: they only grow).
using Dateien = std::map<QString, QByteArray>;

Dateien Sichere(const HostRoot &root)
{
    Dateien d;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (pfad.contains(QStringLiteral("/logbuch/")) || pfad.contains(QStringLiteral("/var/log/")))
            continue;
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly))
            d[pfad] = f.readAll();
    }
    return d;
}

void Stelle(const HostRoot &root, const Dateien &d)
{
    for (const auto &[pfad, inhalt] : Sichere(root))
        if (!d.count(pfad))
            QFile::remove(pfad);
    for (const auto &[pfad, inhalt] : d) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
        f.write(inhalt);
    }
}

// The files of the store: both EEPROMs, the journal, the record of exact
// values, the distributor image and its words on their way.
QStringList SpeicherDateien(const HostRoot &root)
{
    return {root.file(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom")),
            root.file(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom")),
            root.file(QStringLiteral("/home/root/EaSammel.dat")),
            root.file(QStringLiteral("/home/root/EinheitenHerkunft.dat")),
            root.file(QStringLiteral("/home/root/public/WV1_WV2_EEPROM.dat")),
            root.file(QStringLiteral("/home/root/WV_Ausstehend.dat"))};
}

// Those of them that exist, as they stand.
Dateien SichereSpeicher(const HostRoot &root)
{
    Dateien d;
    for (const QString &pfad : SpeicherDateien(root)) {
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly))
            d[pfad] = f.readAll();
    }
    return d;
}

// What a start makes of the store: the value every triple of both devices
// stands for (each word index that is a multiple of three, the set's mark
// and the distributor marker aside), and the image words of board 1, each
// as the value it gives its parameter in the unit in force (a word that
// gives the same stored value another way, as an earlier board word the
// value still agrees with, is the same; OFF in another unit's form is not).
struct Stand {
    std::map<int, T_INTEGER16> worte;
    std::vector<T_INTEGER16> bild;
};

Stand LeseStand()
{
    Stand s;
    const auto lies = [](int w, int n) {
        return w <= EXT_EAROM_INDEX ? earom_read(T_INTEGER16(w + n)) : ext_earom_read(T_INTEGER16(w - EXT_EAROM_INDEX + n));
    };
    for (int w = 6; w < EAROM_WORTE - 2; w += 3)
        s.worte[w] = stFkt_EntscheideTripel(lies(w, 0), lies(w, 1), lies(w, 2), -32768).wert;
    for (int w = EXT_EAROM_INDEX + 3; w < EXT_EAROM_INDEX + EXT_EAROM_WORTE - 2; w += 3)
        s.worte[w] = stFkt_EntscheideTripel(lies(w, 0), lies(w, 1), lies(w, 2), -32768).wert;
    for (int n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
        s.bild.push_back(WV_ParameterSatz ? BerechneWertFuerQVM1(WV_ParameterSatz->InternWV1EEPROMcopy[n].load(), n)
                                          : T_INTEGER16(0));
    return s;
}

// The word writes of the device files, at the store.
std::function<void()> beiWort;
void WortGeschrieben()
{
    if (beiWort)
        beiWort();
}

class SatzSchnitt : public ::testing::Test {
protected:
    HostRoot root;
    UsbStick stick{root};
    Dateien anfang; // a unit with distributor 1, in degC, bar and l/min, values that round

    void SetUp() override
    {
        ReglerInitState = 0;
        StarteParameterSpeicher();
        put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE);
        CheckStackCountDelay();
        starte();
        ASSERT_TRUE(WV_ParameterSatz && WV_ParameterSatz->bGeladen) << "no distributor image";
        BelegeRundeWerte();
        CheckStackCountDelay();
        QDir().mkpath(platform::applicationDir() + QStringLiteral("/werkzeug"));
        anfang = Sichere(root);
    }

    void TearDown() override
    {
        vFkt_EaromWortKostenSetzen(nullptr);
        beiWort = nullptr;
        vWasserVerteilerBilderZuruecksetzen();
    }

    // A start on the files as they stand.
    void starte()
    {
        vWasserVerteilerBilderZuruecksetzen();
        StarteParameterSpeicher();
        load_mb_konstanten(0);
    }

    // One way in: VORBEREITEN brings the state before (from ANFANG, started),
    // TUN makes the set (true: taken); then what waits is stored.
    struct Weg {
        const char *name;
        std::function<void()> vorbereiten;
        std::function<bool()> tun;
    };

    // The word writes K at which the set is cut: every one of a set of at
    // most 200, else the first and last 60 and 100 spread between them.
    static std::vector<int> Schnitte(int n)
    {
        std::vector<int> k;
        for (int i = 1; i <= n; ++i)
            if (n <= 200 || i <= 60 || i > n - 60 || (i - 60) % ((n - 120) / 100 + 1) == 0)
                k.push_back(i);
        return k;
    }

    void tabelle(const Weg &weg)
    {
        // Before.
        Stelle(root, anfang);
        starte();
        weg.vorbereiten();
        CheckStackCountDelay();
        const Dateien vorher = Sichere(root);
        starte();
        const Stand a = LeseStand();
        // The set, its store's files taken at each of its word writes.
        std::vector<Dateien> beimWort;
        vFkt_EaromWortKostenSetzen(&WortGeschrieben);
        beiWort = [&] { beimWort.push_back(SichereSpeicher(root)); };
        // And the moment the journal is there, before the set's board words
        // (a stop the moment the journal appears).
        std::vector<Dateien> beimJournal;
        EinheitenHaken journal([&](int schritt) {
            if (schritt == EINHEITEN_SCHRITT_JOURNAL)
                beimJournal.push_back(SichereSpeicher(root));
        });
        err8 = 0;
        ASSERT_TRUE(weg.tun()) << weg.name;
        CheckStackCountDelay();
        beiWort = nullptr;
        ASSERT_FALSE(QFile::exists(platform::applicationDir() + QStringLiteral("/EaSammel.dat")));
        // After, as a start finds it.
        starte();
        const Stand b = LeseStand();
        std::set<int> satz, eigene;
        for (T_INTEGER16 p : EigenstaendigeParameter())
            eigene.insert(int(i32Fkt_ParameterWort(p, 0)));
        for (const auto &[w, v] : a.worte)
            if (b.worte.at(w) != v && !eigene.count(w))
                satz.insert(w);
        ASSERT_GT(satz.size(), 3u) << weg.name << ": the set changes too little to show a cut";

        ASSERT_FALSE(beimJournal.empty()) << weg.name << ": no journal";
        const int n = int(beimWort.size());
        int wieVorher = 0, wieNachher = 0, schnitte = 0;
        // The cuts: after each chosen word write (k), then (k = 0) the
        // moment each journal appeared.
        std::vector<std::pair<int, const Dateien *>> alle;
        for (int k : Schnitte(n))
            alle.push_back({k, &beimWort[size_t(k - 1)]});
        for (const Dateien &j : beimJournal)
            alle.push_back({0, &j});
        for (const auto &[k, beimSchnitt] : alle) {
            const std::string wo = std::string(weg.name)
                                   + (k > 0 ? ", cut after word write " + std::to_string(k) + " of " + std::to_string(n)
                                            : std::string(", cut the moment its journal appeared"));
            // The store's files as the cut left them, the others as before.
            Dateien d = vorher;
            for (const QString &pfad : SpeicherDateien(root))
                d.erase(pfad);
            for (const auto &[pfad, inhalt] : *beimSchnitt)
                d[pfad] = inhalt;
            Stelle(root, d);
            LogMitschnitt log;
            err8 = 0;
            starte();
            ++schnitte;
            const Stand c = LeseStand();
            int alt = 0, neu = 0;
            for (int w : satz) {
                alt += c.worte.at(w) == a.worte.at(w);
                neu += c.worte.at(w) == b.worte.at(w);
            }
            const bool ganzAlt = alt == int(satz.size()), ganzNeu = neu == int(satz.size());
            EXPECT_TRUE(ganzAlt || ganzNeu) << wo << ": mixed, " << alt << " of " << satz.size()
                                            << " words as before, " << neu << " as after\n"
                                            << log.zeilen().join('\n').toStdString();
            wieVorher += ganzAlt;
            wieNachher += ganzNeu && !ganzAlt;
            if (k == 0)
                EXPECT_TRUE(ganzNeu) << wo << ": its journal was there";
            for (const auto &[w, v] : a.worte)
                if (!satz.count(w) && !eigene.count(w) && c.worte.at(w) != v)
                    ADD_FAILURE() << wo << ": word " << w << " outside the set moved: " << v << " -> " << c.worte.at(w);
            if (ganzAlt || ganzNeu)
                EXPECT_EQ(c.bild, ganzNeu ? b.bild : a.bild) << wo << ": the distributor image";
            // A word that moves on its own, cut inside its triple, is the one
            // repair a start may report.
            QStringList reparaturen = log.zeilen(QStringLiteral("beim Laden geaendert"));
            for (auto z = reparaturen.begin(); z != reparaturen.end();)
                z = EigenesWortZerrissen(*z) ? reparaturen.erase(z) : z + 1;
            EXPECT_TRUE(reparaturen.isEmpty()) << wo << "\n" << log.zeilen().join('\n').toStdString();
            EXPECT_TRUE(err8 == 0 || !log.zeilen(QStringLiteral("beim Laden geaendert")).isEmpty())
                << wo << ": a store error at the start\n" << log.zeilen().join('\n').toStdString();
            EXPECT_FALSE(log.enthaelt(QStringLiteral("verworfen"))) << wo << "\n" << log.zeilen().join('\n').toStdString();
        }
        std::printf("%s: %d word writes, %zu words of the set, %d cuts: %d whole as before, %d whole as after\n",
                    weg.name, n, satz.size(), schnitte, wieVorher, wieNachher);
        EXPECT_GT(wieVorher, 0) << weg.name;
        EXPECT_GT(wieNachher, 0) << weg.name;
    }

    // The state of now saved elsewhere in degF, psi and gal/min (a set file
    // or a recipe), then the unit back as it was.
    template <typename Sichern> void inAnderenEinheiten(Sichern sichern)
    {
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN, true, false));
        ASSERT_TRUE(put_parameter_pre(DRUCK_EINHEITEN, 0, 2, SPEICHERN, true, false));
        ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 3, SPEICHERN, true, false));
        ASSERT_TRUE(put_parameter_pre(SOLLWERT1, 0, 140, SPEICHERN, true, false));
        CheckStackCountDelay();
        sichern();
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, SPEICHERN, true, false));
        ASSERT_TRUE(put_parameter_pre(DRUCK_EINHEITEN, 0, 1, SPEICHERN, true, false));
        ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN, true, false));
        CheckStackCountDelay();
    }

    // Values the backup set and the resets change.
    static void verstelle()
    {
        put_parameter(SOLLWERT1, 0, T_INTEGER16(para(SOLLWERT1) + 7), SPEICHERN, FALSE);
        put_parameter(XP_H, 0, T_INTEGER16(para(XP_H) + 5), SPEICHERN, FALSE);
        put_parameter(TN_H, 0, T_INTEGER16(para(TN_H) + 3), SPEICHERN, FALSE);
        put_parameter(ALARM_FLOW_CIR_MIN_X, 2, 40, SPEICHERN, FALSE);
        CheckStackCountDelay();
    }
};

TEST_F(SatzSchnitt, AUnitChangeOfAPeerCutAtAnyWordComesBackWholeOrNotAtAll)
{
    tabelle({"temperature unit change of a peer", [] {},
             [] { return put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN_ODER_ABLEHNEN, true, true); }});
    tabelle({"flow unit change on the screens", [] {},
             [] { return put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN, true, false); }});
}

TEST_F(SatzSchnitt, AnImportCutAtAnyWordComesBackWholeOrNotAtAll)
{
    tabelle({"import of a set saved in degF, psi and gal/min",
             [this] { inAnderenEinheiten([this] { stick.Schreibe(QStringLiteral("LogPara.bin"), baFkt_ParametersatzDatei()); }); },
             [] { return LeseParametersatz2(nullptr) == 0; }});
}

TEST_F(SatzSchnitt, ARecipeCutAtAnyWordComesBackWholeOrNotAtAll)
{
    const QString ordner = platform::applicationDir() + QStringLiteral("/werkzeug");
    QString name;
    tabelle({"recipe saved in degF, psi and gal/min",
             [&] {
                 inAnderenEinheiten([&] {
                     name.clear();
                     ASSERT_TRUE(bFkt_WerkzeugSpeichern(ordner, name, QStringLiteral("Schnitt"), false,
                                                        QDateTime(QDate(2026, 12, 1), QTime(8, 0))));
                 });
             },
             [&] { return bFkt_WerkzeugAnwenden(ordner + QLatin1Char('/') + name, nullptr, 3); }});
}

TEST_F(SatzSchnitt, TheBackupSetCutAtAnyWordComesBackWholeOrNotAtAll)
{
    tabelle({"backup set saved", [] { verstelle(); },
             [] {
                 // A command: its result is always false.
                 put_parameter_pre(PARAMETER_STORE, 0, 1, SPEICHERN, true, false);
                 return err8 == 0;
             }});
}

TEST_F(SatzSchnitt, TheResetsCutAtAnyWordComeBackWholeOrNotAtAll)
{
    tabelle({"factory reset of the info screen (the backup set saved in degF)",
             [this] { inAnderenEinheiten([] { SchreibeZweitenParameterSatz(); }); verstelle(); },
             [] { return bFkt_WerksReset(); }});
    tabelle({"reset to initial values", [this] { inAnderenEinheiten([] {}); verstelle(); },
             [] {
                 put_parameter_pre(PARAMETER_STORE, 0, 3, SPEICHERN, true, false);
                 return err8 == 0;
             }});
    tabelle({"Init EEPROM", [this] { inAnderenEinheiten([] {}); verstelle(); },
             [] {
                 put_parameter_pre(IEA, 0, 1, SPEICHERN, true, false);
                 return err8 == 0;
             }});
}

} // namespace
