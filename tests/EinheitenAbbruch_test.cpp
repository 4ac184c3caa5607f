// A unit change on the running unit (bin/ZRP2 with unit-sim and the
// companion stand-in, no distributor) cut off by a kill (SIGKILL, as a
// power cut leaves the files) at moments from its answer to well after its
// storing, and by an orderly stop (SIGTERM) right after its answer. The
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
#include "support/LaufendeEinheit.h"
#include "support/ParameterUmgebung.h"
#include "support/RundeWerte.h"
#include "support/ZidKonsole.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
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

// Kill points after the change's answer, in ms: at once, within the first
// write steps, after the set's step, long after.
const int KILL_NACH_MS[] = {0, 50, 150, 400, 1500};

// A parameter of the distributors: a unit without one (as here) does not
// load it at its start.
bool verteilerParameter(T_INTEGER16 index)
{
    return (dr_parameter[index].status_betriebsart & (KONF_VERTEILER_1 | KONF_VERTEILER_2)) != 0;
}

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
                if (!gespeichert(index, z) || verteilerParameter(index))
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

    // The record of exact values as it stands, without the lines of
    // distributor parameters (see pruefeLeben).
    QByteArray aufzeichnung() const
    {
        QByteArray ohne;
        for (const QByteArray &z : unit.root().read(QStringLiteral("/home/root/EinheitenHerkunft.dat")).split('\n'))
            if (!z.isEmpty() && !verteilerParameter(T_INTEGER16(z.left(4).toInt())))
                ohne += z + '\n';
        return ohne;
    }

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
        const QString journal = unit.root().file(QStringLiteral("/home/root/EaSammel.dat"));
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
    // leaves. The one exception: the record's lines of distributor
    // parameters, which a unit without a distributor converts from values
    // it never loaded, so that a start refuses them (a fault of its own,
    // not of the change's storing).
    void pruefeLeben(const std::string &wo)
    {
        const QString log = QString::fromLocal8Bit(unit.root().read(QStringLiteral("/unit.log")).mid(logAnfang));
        const QRegularExpression fehler(QStringLiteral(
            R"(verworfen|Parameter beim Laden geaendert|Parameterspeicher meldet Fehler|nicht beschreibbar|)"
            R"(FalscherWert|"Meldung \d+"|AddressSanitizer|runtime error)"));
        const QRegularExpression verteiler(
            QStringLiteral(R"(EinheitenHerkunft\.dat: \d+ Eintraege verworfen \(Zeile \d+: parameter (\d+) )"));
        for (const QString &zeile : log.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch v = verteiler.match(zeile);
            if (v.hasMatch() && verteilerParameter(T_INTEGER16(v.captured(1).toInt())))
                continue;
            EXPECT_FALSE(fehler.match(zeile).hasMatch()) << wo << ": the unit logged\n"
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
        const Werte ist = gespeichertNachDemSatz(g);
        EXPECT_EQ(unterschiede(soll, ist), "") << wo;
        EXPECT_EQ(aufzeichnung().toStdString(), sollAufzeichnung.toStdString()) << wo << ": the record of exact values";
        for (const auto &[schluessel, n] : ist) {
            const auto it = schluessel.second == 0 ? geladen.find(BegleiterId(T_INTEGER16(schluessel.first)))
                                                   : geladen.end();
            if (it != geladen.end())
                EXPECT_EQ(it->second, n) << wo << ": loaded parameter " << schluessel.first;
        }
    }

    // From the first unit A of the quantity to B and back: the clean
    // changes give the values each unit must come back with; then each
    // kill point of the table in both directions, and the orderly stop.
    void tabelle(eGroesse g, T_INTEGER16 a, T_INTEGER16 b)
    {
        const T_INTEGER16 p = einheitParameter[g];
        const Werte anfang = ausDenDateien(g);
        ASSERT_EQ(anfang.at({p, 0}), a);
        starte();
        const Werte inA = gespeichertNachDemSatz(g);
        EXPECT_EQ(unterschiede(anfang, inA), "") << "the first start changed stored values";

        // The clean changes, the unit left running.
        ASSERT_TRUE(wechsle(g, b));
        const Werte inB = gespeichertNachDemSatz(g);
        const QByteArray aufzeichnungB = aufzeichnung();
        ASSERT_EQ(inB.at({p, 0}), b);
        int umgerechnet = 0;
        for (const auto &[schluessel, w] : inB)
            umgerechnet += w != inA.at(schluessel);
        EXPECT_GE(umgerechnet, 3) << "the change converts the quantity's values";
        ASSERT_TRUE(wechsle(g, a));
        const Werte zurueck = gespeichertNachDemSatz(g);
        const QByteArray aufzeichnungA = aufzeichnung();
        EXPECT_EQ(unterschiede(inA, zurueck), "") << "there and back leaves every stored value";
        pruefeLeben("the clean changes");

        const Werte *soll[2] = {&inB, &zurueck};
        const QByteArray *sollAufzeichnung[2] = {&aufzeichnungB, &aufzeichnungA};
        const T_INTEGER16 nach[2] = {b, a};
        const QString journal = unit.root().file(QStringLiteral("/home/root/EaSammel.dat"));
        for (int ms : KILL_NACH_MS) {
            for (int r = 0; r < 2; ++r) {
                const std::string wo = "parameter " + std::to_string(p) + " to " + std::to_string(nach[r])
                                       + ", killed " + std::to_string(ms) + " ms after its answer";
                ASSERT_TRUE(wechsle(g, nach[r])) << wo;
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                unit.EinheitToeten();
                ++kills;
                killsVorDemSatz += QFile::exists(journal);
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
        std::printf("parameter %d: %d of %d kills with the set still in its journal\n", p, killsVorDemSatz, kills);
    }
};

TEST_F(EinheitenAbbruch, ATemperatureUnitChangeCutOffComesBackWholeInTheNewUnit) { tabelle(TEMPERATUR, 0, 1); }
TEST_F(EinheitenAbbruch, APressureUnitChangeCutOffComesBackWholeInTheNewUnit) { tabelle(DRUCK, 1, 2); }
TEST_F(EinheitenAbbruch, AFlowUnitChangeCutOffComesBackWholeInTheNewUnit) { tabelle(FLUSS, 1, 2); }

} // namespace
