// A unit change on the running unit (bin/ZRP2 with unit-sim and the
// companion stand-in, no distributor) cut off by a kill (SIGKILL, as a
// power cut leaves the files) at moments from its journal's appearance,
// through its word writes (each word takes the device's time, as on the
// device), to well after its storing, and by an orderly stop (SIGTERM)
// right after its answer. The
// change is acknowledged before the cut, so every restart must come back
// in the new unit with the unit parameter, every stored value of its
// quantity (every zone, every OFF) and the record of exact values as the
// clean change left them; the unit's lives log no store error, no refused
// journal or record, no message or question, no sanitizer report; a stop
// by SIGTERM ends by itself with exit code 0, everything stored.
#include "Application/PC/Earom.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "support/LaufendeEinheit.h"
#include "support/NachKill.h"
#include "support/ParameterUmgebung.h"
#include "support/RundeWerte.h"
#include "support/SatzStoerung.h"
#include "support/VerteilerUmgebung.h"
#include "support/ZidKonsole.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

// What a stored value reads as: the value its triple stands for, or this
// for a triple that is not sound.
constexpr T_INTEGER32 UNGESUND = std::numeric_limits<T_INTEGER32>::min();

// Every stored value of a quantity (and its unit parameter), by index and
// zone.
using Werte = std::map<std::pair<int, int>, T_INTEGER32>;

// Kill points: as soon as the change's journal is written, before its
// answer, when the set's step (within 50 ms) has stored little or nothing
// of it yet, so that the start stores it from the journal; 50 ms after
// its answer, within the first write steps; inside the set's word writes,
// at 60 % of the time its journal lived in the clean change, counted from
// its appearance (at 40 % and 80 % too while no kill has landed inside);
// 400 ms and 1.5 s after its answer, after the set's step and long after.
enum KillArt { AM_JOURNAL, NACH_ANTWORT, IM_SATZ };
struct KillPunkt {
    KillArt art;
    double wert; // ms after the answer, or the share of the journal's life
};
const KillPunkt KILL_PUNKTE[] = {{AM_JOURNAL, 0},     {NACH_ANTWORT, 50}, {IM_SATZ, 0.6},      {IM_SATZ, 0.4},
                                 {IM_SATZ, 0.8},      {NACH_ANTWORT, 400}, {NACH_ANTWORT, 1500}};

// The values IST holds other than SOLL, one "index/zone: soll -> ist" each.
std::string unterschiede(const Werte &soll, const Werte &ist)
{
    std::string s;
    const auto text = [](T_INTEGER32 w) { return w == UNGESUND ? std::string("unsound") : std::to_string(w); };
    for (const auto &[schluessel, w] : soll) {
        const auto it = ist.find(schluessel);
        const T_INTEGER32 n = it == ist.end() ? UNGESUND : it->second;
        if (n != w)
            s += std::to_string(schluessel.first) + "/" + std::to_string(schluessel.second) + ": " + text(w) + " -> "
                 + text(n) + "; ";
    }
    return s;
}

class EinheitenAbbruch : public ::testing::Test {
protected:
    LaufendeEinheit unit{qEnvironmentVariable("ZRP2_BUILD_DIR")};
    int logAnfang = 0; // where the log of the unit's current life begins
    int anfrage = 0;   // the companion requests' running number
    int killsVorDemSatz = 0, kills = 0;
    int nachgeholt = 0; // starts that stored words of a set from its journal

    void SetUp() override
    {
        // In degC, bar and l/min, values that round when converted; the
        // set-point limits no higher than the highest temperature, or each
        // start would correct them.
        StarteParameterSpeicher();
        BelegeRundeWerte();
        const auto hoechste = T_INTEGER16(get_parameter(TEMP_MAX, 0, LESE_RAM));
        for (T_INTEGER16 grenze : {SP_MAX, OBERE_GRENZE_SOLLWERT})
            put_parameter(grenze, 0, hoechste, SPEICHERN_SOFORT, FALSE);
        installiereZidStandIn(unit.root().path());
    }

    // The stored values as the unit's files hold them now, read the way a
    // start reads them.
    static Werte ausDenDateien(eGroesse g)
    {
        InitEaromFile();
        InitExtEaromFile();
        std::vector<T_INTEGER16> indizes = werteDer(g);
        indizes.push_back(einheitParameter[g]);
        Werte w;
        for (T_INTEGER16 index : indizes) {
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
                if (!gespeichert(index, z))
                    continue;
                const auto wort = [&](T_UNSIGNED8 modus) { return T_INTEGER16(get_parameter(index, z, modus)); };
                const sTripelEntscheid e = stFkt_EntscheideTripel(wort(LESE_EAROM_WERT), wort(LESE_EAROM_KOPIE),
                                                                  wort(LESE_EAROM_KOMPL),
                                                                  i16Fkt_GetKorrekturWert(index));
                w[{index, z}] = e.befund == TRIPEL_GESUND ? e.wert : UNGESUND;
            }
        }
        return w;
    }

    // Each word written takes the device's time from the next start on: a
    // set's store lasts as long as on the device, and kills land inside
    // its writes.
    void WieAufDemGeraet() { unit.Umgebung(QStringLiteral("ZRP2_EEPROM_WORT_US"), QString::number(GERAETE_WORT_US)); }

    QString journalPfad() const { return unit.root().file(QStringLiteral("/home/root/EaSammel.dat")); }

    // SENDEN runs on a thread of its own while the journal is watched for;
    // the unit is killed NACH after the journal's appearance (its answer
    // may not come before), then for sure, and SENDEN ended.
    void toeteAmJournal(const std::function<void()> &senden, std::chrono::microseconds nach, int fristMs,
                        const std::string &wo)
    {
        JournalWaechter waechter(journalPfad(), unit.EinheitPid(), nach,
                                 fristMs);
        std::thread t(senden);
        while (!waechter.Vorbei())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        waechter.Ende();
        EXPECT_TRUE(waechter.Getoetet()) << wo << ": no journal";
        unit.EinheitToeten();
        t.join();
    }

    // The record of exact values as it stands.
    QByteArray aufzeichnung() const { return unit.root().read(QStringLiteral("/home/root/EinheitenHerkunft.dat")); }

    QByteArray befehl(const QByteArray &was, int ms = 10000)
    {
        return zidBefehl(unit.root().path(), "send e" + QByteArray::number(++anfrage) + "::%%::" + was, ms);
    }

    // Starts the unit and waits until the companion's console answers its
    // value list (the start-up load, and with it a journal's set, is done
    // then); the list's values by id.
    std::map<QByteArray, T_INTEGER32> starte()
    {
        logAnfang = unit.root().read(QStringLiteral("/unit.log")).size();
        QString fehler;
        EXPECT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
        std::map<QByteArray, T_INTEGER32> liste;
        const Uhr::time_point ende = Uhr::now() + std::chrono::seconds(60);
        while (liste.empty() && Uhr::now() < ende) {
            const QByteArray antwort = befehl("get_param_data", 3000);
            if (!antwort.endsWith("ok\n")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            liste = BegleiterWerte(antwort);
        }
        EXPECT_FALSE(liste.empty()) << "the unit does not answer the companion\n"
                                    << unit.Log().right(3000).toStdString();
        return liste;
    }

    // Once the set is stored (its journal gone) and the values stand still:
    // the stored values.
    Werte gespeichertNachDemSatz(eGroesse g)
    {
        const QString journal = journalPfad();
        Werte vorher;
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (QFile::exists(journal))
                continue;
            const Werte jetzt = ausDenDateien(g);
            if (jetzt == vorher)
                return jetzt;
            vorher = jetzt;
        }
        ADD_FAILURE() << "the stored values do not settle";
        return vorher;
    }

    // The unit's log of its current life has none of what a store error, a
    // refused journal or record, a message or question or a sanitizer
    // leaves (a distributor parameter's record line too: a unit without one
    // converts what is stored); a word that moves on its own may have been
    // cut in its write by the kill and repaired by its triple.
    void pruefeLeben(const std::string &wo)
    {
        const QString log = QString::fromLocal8Bit(unit.root().read(QStringLiteral("/unit.log")).mid(logAnfang));
        const QRegularExpression fehler(QStringLiteral(
            R"(verworfen|Parameter beim Laden geaendert|Parameterspeicher meldet Fehler|nicht beschreibbar|)"
            R"(FalscherWert|"Meldung \d+"|AddressSanitizer|runtime error)"));
        for (const QString &zeile : log.split(QLatin1Char('\n'))) {
            EXPECT_FALSE(fehler.match(zeile).hasMatch() && !EigenesWortZerrissen(zeile)) << wo << ": the unit logged\n"
                                                         << zeile.toStdString() << "\n"
                                                         << log.right(4000).toStdString();
        }
    }

    // Writes the unit parameter of G through the companion; true when the
    // unit answered "0".
    bool wechsle(eGroesse g, T_INTEGER16 einheit)
    {
        const QByteArray antwort = befehl("set_param::%%::" + BegleiterId(einheitParameter[g]) + "::%%::"
                                          + QByteArray::number(einheit));
        EXPECT_EQ(antwort, "0\nok\n") << "unit parameter " << einheitParameter[g] << " to " << einheit;
        return antwort == "0\nok\n";
    }

    // What the restart loaded and what the files hold after it: SOLL, in
    // every stored value, and the record of exact values SOLLAUFZEICHNUNG
    // (without which the way back would not be exact); the loaded values
    // (those the companion lists) the stored ones.
    void pruefeNeustart(eGroesse g, const Werte &soll, const QByteArray &sollAufzeichnung, const std::string &wo)
    {
        const std::map<QByteArray, T_INTEGER32> geladen = starte();
        const QString log = QString::fromLocal8Bit(unit.root().read(QStringLiteral("/unit.log")).mid(logAnfang));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(EaSammel\.dat: (\d+) Werte nachgeholt)")).match(log);
        nachgeholt += m.hasMatch() && m.captured(1).toInt() > 0;
        const Werte ist = gespeichertNachDemSatz(g);
        EXPECT_EQ(unterschiede(soll, ist), "") << wo;
        EXPECT_EQ(aufzeichnung().toStdString(), sollAufzeichnung.toStdString()) << wo << ": the record of exact values";
        for (const auto &[schluessel, n] : ist) {
            const auto it = schluessel.second == 0 ? geladen.find(BegleiterId(T_INTEGER16(schluessel.first)))
                                                   : geladen.end();
            if (it != geladen.end()) {
                EXPECT_EQ(it->second, n) << wo << ": loaded parameter " << schluessel.first;
            }
        }
    }

    // From the first unit A of the quantity to B and back: the clean
    // changes give the values each unit must come back with; then each
    // kill point of the table in both directions, and the orderly stop.
    void tabelle(eGroesse g, T_INTEGER16 a, T_INTEGER16 b)
    {
        WieAufDemGeraet();
        const T_INTEGER16 p = einheitParameter[g];
        const Werte anfang = ausDenDateien(g);
        ASSERT_EQ(anfang.at({p, 0}), a);
        starte();
        const Werte inA = gespeichertNachDemSatz(g);
        EXPECT_EQ(unterschiede(anfang, inA), "") << "the first start changed stored values";

        // The clean changes, the unit left running; how long each one's
        // journal lives, from its appearance to its removal.
        const QString journalDatei = journalPfad();
        double journalMs[2] = {0, 0};
        std::optional<JournalWaechter> beobachter(std::in_place, journalDatei, 0, std::chrono::microseconds(0), 60000);
        ASSERT_TRUE(wechsle(g, b));
        const Werte inB = gespeichertNachDemSatz(g);
        beobachter->Ende();
        journalMs[0] = beobachter->SpanneMs();
        const QByteArray aufzeichnungB = aufzeichnung();
        ASSERT_EQ(inB.at({p, 0}), b);
        int umgerechnet = 0;
        for (const auto &[schluessel, w] : inB)
            umgerechnet += w != inA.at(schluessel);
        EXPECT_GE(umgerechnet, 3) << "the change converts the quantity's values";
        beobachter.emplace(journalDatei, 0, std::chrono::microseconds(0), 60000);
        ASSERT_TRUE(wechsle(g, a));
        const Werte zurueck = gespeichertNachDemSatz(g);
        beobachter->Ende();
        journalMs[1] = beobachter->SpanneMs();
        ASSERT_TRUE(journalMs[0] > 0 && journalMs[1] > 0) << "a clean change wrote no journal";
        const QByteArray aufzeichnungA = aufzeichnung();
        EXPECT_EQ(unterschiede(inA, zurueck), "") << "there and back leaves every stored value";
        pruefeLeben("the clean changes");

        const Werte *soll[2] = {&inB, &zurueck};
        const QByteArray *sollAufzeichnung[2] = {&aufzeichnungB, &aufzeichnungA};
        const T_INTEGER16 nach[2] = {b, a};
        const Werte *vor[2] = {&zurueck, &inB};
        const QString journal = journalPfad();
        int imSatz = 0, innen = 0;
        for (const KillPunkt &k : KILL_PUNKTE) {
            if (k.art == IM_SATZ && imSatz > 0 && innen > 0)
                continue;
            imSatz += k.art == IM_SATZ;
            for (int r = 0; r < 2; ++r) {
                const std::string wo = "parameter " + std::to_string(p) + " to " + std::to_string(nach[r])
                                       + (k.art == AM_JOURNAL ? std::string(", killed at its journal")
                                          : k.art == IM_SATZ  ? ", killed at " + std::to_string(int(100 * k.wert))
                                                                   + " % of its store"
                                                              : ", killed " + std::to_string(int(k.wert))
                                                                   + " ms after its answer");
                if (k.art == NACH_ANTWORT) {
                    ASSERT_TRUE(wechsle(g, nach[r])) << wo;
                    std::this_thread::sleep_for(std::chrono::milliseconds(int(k.wert)));
                    unit.EinheitToeten();
                } else {
                    const QByteArray anfrageText = "send e" + QByteArray::number(++anfrage) + "::%%::set_param::%%::"
                                                   + BegleiterId(p) + "::%%::" + QByteArray::number(nach[r]);
                    toeteAmJournal([anfrageText, pfad = unit.root().path()] { zidBefehl(pfad, anfrageText, 5000); },
                                   std::chrono::microseconds(qint64(k.wert * journalMs[r] * 1000)), 10000, wo);
                }
                ++kills;
                // Inside the writes: the journal there and some, not all,
                // of the values the change moves stored, as the files hold
                // them at the kill.
                const bool mitDemJournal = QFile::exists(journal);
                killsVorDemSatz += mitDemJournal;
                const Werte beimKill = ausDenDateien(g);
                int bewegt = 0, neu = 0;
                for (const auto &[schluessel, w] : *soll[r]) {
                    if (vor[r]->at(schluessel) == w)
                        continue;
                    ++bewegt;
                    neu += beimKill.count(schluessel) && beimKill.at(schluessel) == w;
                }
                const bool drin = mitDemJournal && neu > 0 && neu < bewegt;
                innen += drin;
                std::printf("%s: at the kill %s, %d of %d values the change moves stored%s\n", wo.c_str(),
                            mitDemJournal ? "the journal there" : "no journal", neu, bewegt,
                            drin ? ": inside the writes" : "");
                pruefeLeben(wo);
                pruefeNeustart(g, *soll[r], *sollAufzeichnung[r], wo);
            }
        }
        for (int r = 0; r < 2; ++r) {
            const std::string wo = "parameter " + std::to_string(p) + " to " + std::to_string(nach[r])
                                   + ", SIGTERM at its answer";
            ASSERT_TRUE(wechsle(g, nach[r])) << wo;
            EXPECT_TRUE(unit.EinheitStoppen()) << wo << ": the unit did not end by itself with exit code 0";
            EXPECT_FALSE(QFile::exists(journal)) << wo << ": the set is not stored at the end";
            EXPECT_EQ(unterschiede(*soll[r], ausDenDateien(g)), "") << wo << ": not everything stored at the end";
            pruefeLeben(wo);
            pruefeNeustart(g, *soll[r], *sollAufzeichnung[r], wo);
        }
        pruefeLeben("the last start");
        std::printf("parameter %d: its journal lived %.0f and %.0f ms; %d of %d kills with the set still in its journal, "
                    "%d inside the word writes, %d starts stored words of it\n",
                    p, journalMs[0], journalMs[1], killsVorDemSatz, kills, innen, nachgeholt);
        // The kill at the journal comes before the set's step: the start's
        // store of a journal is exercised.
        EXPECT_GT(nachgeholt, 0) << "no start found a set in its journal that was not stored yet";
        EXPECT_GT(innen, 0) << "no kill landed inside the set's word writes";
    }
};

// With distributor 1 configured and its board paired with the unit: the
// board's words a temperature change rewrites (an OFF alarm's word follows
// the unit) take seconds to reach the board; after a kill or an orderly
// stop before that, the start writes them without asking, and the board
// ends as the clean change leaves it.
class EinheitenAbbruchVerteiler : public EinheitenAbbruch {
protected:
    std::vector<int> bild() const { return VerteilerBild1(unit.root().path()); }

    QString lebenslog() const
    {
        return QString::fromLocal8Bit(unit.root().read(QStringLiteral("/unit.log")).mid(logAnfang));
    }

    // After a start: the boards compared with the images without a
    // question, and board 1 holding the image; the image.
    std::vector<int> abgeglichen(const std::string &wo)
    {
        return VerteilerAbgeglichen(unit.root().path(), [this] { return lebenslog(); }, wo);
    }

    // Distributor 1 configured, its image built from the parameters as a
    // first start builds it; the board holds it and this unit's
    // identification, as after an adoption. The unit started on it, the
    // board compared: the image in BILD.
    void gepaart(std::vector<int> &bild_)
    {
        put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE);
        KonfiguriereVerteiler(1);
        if (!WV_ParameterSatz)
            WV_ParameterSatz = new WV1_WV2_EEPROM;
        WV_ParameterSatz->LadeWv1Wv2Array();
        const std::vector<int> w = bild();
        ASSERT_FALSE(w.empty()) << "no image file";
        starte(); // unit-sim and its boards, the unit along with them
        ASSERT_TRUE(unit.EinheitStoppen());
        ASSERT_EQ(bild(), w) << "the unit's first moments changed its image";
        ASSERT_TRUE(PaareVerteilerBoard1(unit.root().path(), w,
                                         T_INTEGER16(get_parameter(DEVICE_NR_LO, 0, LESE_EAROM_WERT)),
                                         T_INTEGER16(get_parameter(DEVICE_NR_HI, 0, LESE_EAROM_WERT))));
        starte();
        bild_ = abgeglichen("paired");
    }
};

TEST_F(EinheitenAbbruchVerteiler, ABoardGetsTheWordsOfAChangeStoppedBeforeThemAtTheStartWithoutAQuestion)
{
    std::vector<int> inC;
    ASSERT_NO_FATAL_FAILURE(gepaart(inC));

    // The clean changes to 0.1 degC and back.
    ASSERT_TRUE(wechsle(TEMPERATUR, 2));
    const std::vector<int> inZehntel = abgeglichen("the clean change");
    ASSERT_NE(inZehntel, inC) << "the change rewrites no board word: nothing to prove";
    ASSERT_TRUE(wechsle(TEMPERATUR, 0));
    EXPECT_EQ(abgeglichen("the clean change back"), inC);

    const std::vector<int> *soll[2] = {&inZehntel, &inC};
    const T_INTEGER16 nach[2] = {2, 0};
    int nachgeschrieben = 0;
    for (int ms : {-1, 0, 300}) {
        for (int r = 0; r < 2; ++r) {
            const std::string wo = "to " + std::to_string(nach[r])
                                   + (ms < 0 ? ", SIGTERM at its answer" : ", killed " + std::to_string(ms) + " ms after its answer");
            ASSERT_TRUE(wechsle(TEMPERATUR, nach[r])) << wo;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
            if (ms < 0)
                EXPECT_TRUE(unit.EinheitStoppen()) << wo;
            else
                unit.EinheitToeten();
            pruefeLeben(wo);
            starte();
            EXPECT_EQ(abgeglichen(wo), *soll[r]) << wo;
            nachgeschrieben += lebenslog().count(QStringLiteral("stand noch aus, nachgeschrieben"));
            pruefeLeben(wo);
        }
    }
    EXPECT_GT(nachgeschrieben, 0) << "no stop came before the board had the change's words";
}

// The unit change of each peer (the companion, the ASCII-hex protocol on
// the machine port) with distributor 1 paired, each row of the table of
// outcomes (SatzStoerung.h) checked and printed: with (a) the external
// and (b) the main EEPROM file not writable for 3 s, killed, started
// again writable: every stored value of the quantity and the board all as
// before or all as after, never mixed, and what the peer was answered;
// (c) killed the moment its journal appears: values and board as the
// clean change leaves them, without a question; (d) the unit switched in
// RAM alone by the ASCII-hex protocol (a write without store), then a
// write of the companion stored, then a restart: what the companion meant,
// in the unit the store holds.
TEST_F(EinheitenAbbruchVerteiler, EachPeersUnitChangeIsWholeOrRefusedWhenAFileTakesNoWriteOrItsJournalIsCut)
{
    enum Schreiber { BEGLEITER, ASCII_HEX };
    const char *schreiberName[2] = {"unit change by the companion", "unit change by the ASCII-hex protocol"};
    const char *tabelle = "peers";
    // The ASCII-hex protocol at address 1, 9600 baud, on the machine port.
    for (auto [p, w] : {std::pair{SIO_PROTOKOLL, 6}, {SIO_ADRESSE, 1}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 0}})
        put_parameter(p, 0, T_INTEGER16(w), SPEICHERN_SOFORT, FALSE);
    WieAufDemGeraet();
    std::vector<int> inC;
    ASSERT_NO_FATAL_FAILURE(gepaart(inC));
    const Werte wC = gespeichertNachDemSatz(TEMPERATUR);
    ASSERT_TRUE(wechsle(TEMPERATUR, 2));
    const std::vector<int> inZ = abgeglichen("the clean change");
    const Werte wZ = gespeichertNachDemSatz(TEMPERATUR);
    ASSERT_TRUE(wechsle(TEMPERATUR, 0));
    ASSERT_EQ(abgeglichen("the clean change back"), inC);
    ASSERT_NE(inZ, inC) << "the change rewrites no board word: nothing to prove";

    // A line of the ASCII-hex protocol: command 0x20 (write) or 0x21 (write
    // and store) of parameter code CODE (GRAD_C_F 0x1B), the value with
    // exponent 0; the reply's result, "no reply" without one. Each waits
    // first until the protocol answers a read (the interface starts some
    // 2 s after the unit).
    const auto asciiHex = [&](int befehl, int code, T_INTEGER16 wert) {
        const bool bereit = QTest::qWaitFor(
            [&] { return !AsciiHexLinie(unit.AsciiMaster("9600", {"line", "0101101B"}).value(0)).isEmpty(); }, 20000);
        EXPECT_TRUE(bereit) << "the ASCII-hex protocol does not answer";
        const QString zeile = QString::asprintf("0101%02X%02X%04X00", befehl, code, unsigned(quint16(wert)));
        const QString antwort = AsciiHexLinie(unit.AsciiMaster("9600", {"line", zeile}).value(0));
        return antwort.size() == 10 ? "result " + antwort.mid(6, 2).toStdString() : std::string("no reply");
    };
    // The unit change to EINHEIT by writer S (stored), its answer awaited
    // for at most MS; what the peer was answered.
    const auto aendere = [&](Schreiber s, T_INTEGER16 einheit, int ms = 10000) {
        if (s == ASCII_HEX) {
            const std::string r = asciiHex(0x21, 0x1B, einheit);
            return r == "no reply" ? std::string("no answer") : "answered " + r;
        }
        const QByteArray a =
            befehl("set_param::%%::" + BegleiterId(GRAD_C_F) + "::%%::" + QByteArray::number(einheit), ms);
        return a.isEmpty() ? std::string("no answer") : "answered \"" + a.left(a.indexOf('\n')).toStdString() + "\"";
    };
    // The lines of the unit's current life that say why it refused a
    // store, without their time stamps.
    const auto abweisungen = [&] {
        std::string g;
        for (const QString &z : lebenslog().split(QLatin1Char('\n')))
            if (z.contains(QStringLiteral("abgewiesen")) && g.size() < 400)
                g += (g.empty() ? "log: " : "; ") + z.section(QLatin1Char('"'), 3, -2).toStdString();
        return g;
    };
    // After a restart: the stored values and the board all as before the
    // change to EINHEIT (FALSE) or all as after it (TRUE), or mixed (none);
    // the outcome as the table says it.
    const auto ausgang = [&](const std::string &wo, T_INTEGER16 einheit, std::optional<bool> &nachher) {
        const std::vector<int> b = abgeglichen(wo);
        const Werte w = gespeichertNachDemSatz(TEMPERATUR);
        const Werte &vorW = einheit == 2 ? wC : wZ, &nachW = einheit == 2 ? wZ : wC;
        const std::vector<int> &vorB = einheit == 2 ? inC : inZ, &nachB = einheit == 2 ? inZ : inC;
        nachher.reset();
        if (unterschiede(vorW, w).empty() && b == vorB)
            nachher = false;
        else if (unterschiede(nachW, w).empty() && b == nachB)
            nachher = true;
        const bool frage = lebenslog().contains(QStringLiteral("Verteiler-Abgleich: Frage"));
        const auto gemischt = [&] {
            // Which part is neither as before nor as after: the values, or
            // the board beside values that are whole.
            if (!unterschiede(vorW, w).empty() && !unterschiede(nachW, w).empty())
                return "MIXED: the values, as before but " + unterschiede(vorW, w).substr(0, 300);
            std::string t = unterschiede(nachW, w).empty() ? "MIXED: every value as after, the board not:"
                                                            : "MIXED: every value as before, the board not:";
            const std::vector<int> &soll = unterschiede(nachW, w).empty() ? nachB : vorB;
            for (size_t n = WV_EA_BOARD_ERSTES; n < b.size() && n < soll.size() && t.size() < 400; ++n)
                if (b[n] != soll[n])
                    t += " word " + std::to_string(n) + " " + std::to_string(b[n]) + " where " + std::to_string(soll[n]) + ";";
            return t;
        };
        return std::string(!nachher ? gemischt()
                           : *nachher ? "whole: every value and the board as the clean change leaves them"
                                      : "refused: every value and the board as before")
               + (frage ? ", a question" : ", no question");
    };

    // (a) and (b): the change asked while a file takes no write; killed
    // 3 s later, started writable.
    const QString dateien[2] = {unit.root().file(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom")),
                                unit.root().file(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"))};
    const char *dateiFall[2] = {"(a) external EEPROM file not writable for 3 s, killed, started writable",
                                "(b) main EEPROM file not writable for 3 s, killed, started writable"};
    for (Schreiber sch : {BEGLEITER, ASCII_HEX}) {
        for (int d = 0; d < 2; ++d) {
            const std::string wo = std::string(schreiberName[sch]) + ", " + dateiFall[d];
            const Uhr::time_point anfang = Uhr::now();
            UnbeschreibbareDatei datei(dateien[d]);
            ASSERT_TRUE(datei.Gelungen()) << wo << ": the file cannot be made unwritable here";
            const std::string antwort = aendere(sch, 2);
            std::this_thread::sleep_until(anfang + std::chrono::seconds(3));
            unit.EinheitToeten();
            const std::string gesagt = antwort + "; " + abweisungen() + " (" + datei.Weise() + ")";
            ASSERT_TRUE(datei.Freigeben()) << wo;
            starte();
            std::optional<bool> nachher;
            const std::string a = ausgang(wo, 2, nachher);
            // Never mixed; and since the store refuses a set it could not
            // keep whole before anything of it changes, refused, and the
            // peer told so.
            EXPECT_EQ(nachher, std::optional<bool>(false)) << wo << ": " << a;
            EXPECT_TRUE(antwort == "answered \"1\"" || (sch == ASCII_HEX && antwort != "answered result 00"))
                << wo << ": " << antwort;
            pruefeLeben(wo + ", the start after it");
            SatzTabellenZeile(tabelle, schreiberName[sch], dateiFall[d], a, gesagt);
            if (nachher.value_or(false)) {
                ASSERT_TRUE(wechsle(TEMPERATUR, 0)) << wo;
                ASSERT_EQ(abgeglichen(wo + ", back"), inC);
            }
        }
    }

    // (c): killed the moment the journal appears, the companion's change to
    // 0.1 degC, the ASCII-hex protocol's back to degC (whole, as a clean
    // change leaves it: the journal stands for the set).
    for (Schreiber sch : {BEGLEITER, ASCII_HEX}) {
        const T_INTEGER16 einheit = sch == BEGLEITER ? 2 : 0;
        const std::string wo = std::string(schreiberName[sch]) + " to " + std::to_string(einheit) + ", killed at its journal";
        std::string antwort;
        toeteAmJournal([&] { antwort = aendere(sch, einheit, 3000); }, std::chrono::microseconds(0), 20000, wo);
        pruefeLeben(wo);
        starte();
        std::optional<bool> nachher;
        const std::string a = ausgang(wo, einheit, nachher);
        EXPECT_EQ(nachher, std::optional<bool>(true)) << wo << ": " << a;
        EXPECT_TRUE(lebenslog().contains(QStringLiteral("Werte nachgeholt"))) << wo << ": the start did not store it";
        pruefeLeben(wo + ", the start after it");
        SatzTabellenZeile(tabelle, schreiberName[sch],
                          "(c) killed the moment its journal appeared (to " + std::to_string(einheit) + ")", a,
                          antwort + " before the kill; the start stored it from the journal");
    }

    // (d): the unit switched to degF in RAM alone, then a stored write of
    // the companion, then a restart (an orderly stop: the single value's
    // store is not a set): first the unit itself, to 0.1 degC; then a set
    // point of 80 degF, meant in the unit the companion saw.
    const char *dFall = "(d) degF in RAM alone by the ASCII-hex protocol, then a stored write of the companion, restart";
    {
        const std::string wo = "GRAD_C_F 2 stored by the companion after degF in RAM alone";
        const std::string ram = asciiHex(0x20, 0x1B, 1);
        EXPECT_EQ(ram, "result 00") << wo;
        const std::string antwort = aendere(BEGLEITER, 2);
        EXPECT_EQ(antwort, "answered \"0\"") << wo;
        EXPECT_TRUE(unit.EinheitStoppen()) << wo;
        starte();
        std::optional<bool> nachher;
        const std::string a = ausgang(wo, 2, nachher);
        EXPECT_EQ(nachher, std::optional<bool>(true)) << wo << ": " << a;
        pruefeLeben(wo);
        SatzTabellenZeile(tabelle, "unit change by the companion", dFall, a + " (from degC, the stored unit)",
                          "RAM-only write " + ram + "; the change " + antwort);
        ASSERT_TRUE(wechsle(TEMPERATUR, 0));
        ASSERT_EQ(abgeglichen(wo + ", back"), inC);
    }
    {
        const std::string wo = "SOLLWERT2 80 stored by the companion after degF in RAM alone";
        const std::string ram = asciiHex(0x20, 0x1B, 1);
        EXPECT_EQ(ram, "result 00") << wo;
        const QByteArray a = befehl("set_param::%%::" + BegleiterId(SOLLWERT2) + "::%%::80");
        EXPECT_EQ(a, "0\nok\n") << wo;
        EXPECT_TRUE(unit.EinheitStoppen()) << wo;
        const std::map<QByteArray, T_INTEGER32> liste = starte();
        const T_INTEGER16 gemeint = i16Fkt_TemperaturUmrechnen(80, 1, 0, FALSE);
        ASSERT_NE(gemeint, 80);
        const Werte w = gespeichertNachDemSatz(TEMPERATUR);
        Werte soll = wC;
        soll[{SOLLWERT2, 0}] = gemeint;
        EXPECT_EQ(unterschiede(soll, w), "") << wo;
        EXPECT_EQ(liste.at(BegleiterId(GRAD_C_F)), 0) << wo;
        EXPECT_EQ(liste.at(BegleiterId(SOLLWERT2)), gemeint) << wo;
        pruefeLeben(wo);
        SatzTabellenZeile(tabelle, "SOLLWERT2 80 (degF) by the companion", dFall,
                          "SOLLWERT2 " + std::to_string(w.count({SOLLWERT2, 0}) ? w.at({SOLLWERT2, 0}) : UNGESUND)
                              + " degC stored, GRAD_C_F " + std::to_string(liste.at(BegleiterId(GRAD_C_F)))
                              + "; every other value as before",
                          "RAM-only write " + ram + "; the value answered \"" + a.left(a.indexOf('\n')).toStdString()
                              + "\"");
    }
}

// While the application folder takes no new entry (immutable; the EEPROM
// files still writable) the journal of a unit change cannot be written:
// the change through the companion is refused ("1") with nothing changed,
// not answered "0" and stored without its journal. Once the folder takes
// entries again the same change is taken (the tables below show it whole
// across a kill).
TEST_F(EinheitenAbbruch, AUnitChangeIsRefusedWhileItsJournalCannotBeWrittenAndTakenOnceItCan)
{
    const QString ordner = unit.root().file(QStringLiteral("/home/root"));
    const Werte anfang = ausDenDateien(FLUSS);
    ASSERT_EQ(anfang.at({DURCHFLUSS_EINHEITEN, 0}), 1);
    starte();
    if (!OrdnerSperren(ordner, true))
        FAIL() << "the application folder cannot be made to refuse a new entry here: the case cannot run, and must "
                  "not pass unseen";
    const QByteArray antwort = befehl("set_param::%%::" + BegleiterId(DURCHFLUSS_EINHEITEN) + "::%%::2");
    const std::map<QByteArray, T_INTEGER32> liste = BegleiterWerte(befehl("get_param_data"));
    ASSERT_TRUE(OrdnerSperren(ordner, false));
    EXPECT_EQ(antwort, "1\nok\n") << unit.Log().right(2000).toStdString();
    EXPECT_EQ(liste.at(BegleiterId(DURCHFLUSS_EINHEITEN)), 1) << "the unit in force";
    EXPECT_EQ(unterschiede(anfang, gespeichertNachDemSatz(FLUSS)), "") << "stored values moved";
    EXPECT_TRUE(unit.Log().contains(QStringLiteral("Einheitenwechsel abgewiesen")));

    ASSERT_TRUE(wechsle(FLUSS, 2));
    const Werte inB = gespeichertNachDemSatz(FLUSS);
    EXPECT_EQ(inB.at({DURCHFLUSS_EINHEITEN, 0}), 2);
    EXPECT_NE(unterschiede(anfang, inB), "") << "the change converts the flow values";
    pruefeLeben("the change taken");
}

TEST_F(EinheitenAbbruch, ATemperatureUnitChangeCutOffComesBackWholeInTheNewUnit) { tabelle(TEMPERATUR, 0, 1); }
TEST_F(EinheitenAbbruch, APressureUnitChangeCutOffComesBackWholeInTheNewUnit) { tabelle(DRUCK, 1, 2); }
TEST_F(EinheitenAbbruch, AFlowUnitChangeCutOffComesBackWholeInTheNewUnit) { tabelle(FLUSS, 1, 2); }

} // namespace
