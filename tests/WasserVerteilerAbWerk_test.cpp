// The simulator's distributor boards as they leave the factory, met by a
// fresh unit: one and two distributors configured, the unit started again,
// the question about the boards it does not know answered yes or no, then a
// minute of the unit on. Whatever the answer, the alarm log stays empty,
// the limits are OFF and every circuit reads what the plant has; an adopted
// board is not asked about again. And a board whose adoption finds words
// still waiting for it gets its pairing once they are out.

#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerAbgleich.h"
#include "Application/Regler/WertText.h"
#include "support/ParameterUmgebung.h"
#include "support/VerteilerUmgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Gezeigt = std::vector<eDFTexte>;

// The start-up check of the navigation bar, every question answered JA;
// the texts shown.
Gezeigt Pruefe(bool ja)
{
    Gezeigt gezeigt;
    PruefeVerteilerBoards([&](eDFTexte text, eDFTexte links, eDFTexte, const QString &) {
        gezeigt.push_back(text);
        return links == T113_DIALOG_NEIN && ja;
    });
    return gezeigt;
}

// A start of the unit on the root in force: parameters and images loaded
// from their files, the boards' EEPROMs read.
void Starte(UnitHarness &h)
{
    vWasserVerteilerBilderZuruecksetzen();
    StarteParameterSpeicher();
    h.start();
    h.run(4.0);
    ASSERT_FALSE(bLeseStatusWV1);
    ASSERT_FALSE(bLeseStatusWV2);
}

// "text index zone" of every entry of the alarm log.
std::vector<std::string> AlarmEintraege()
{
    std::vector<std::string> e;
    for (int n = 0; n < ALARM_LOG_EINTRAEGE; ++n)
        if (GetAlarmIndex(n) >= 0)
            e.push_back(std::to_string(GetAlarmIndex(n)) + " zone " + std::to_string(GetAlarmEintragZone(n)));
    return e;
}

struct Fall {
    T_INTEGER16 geraet; // GER_KONF_QVM_WQX: 1 one distributor, 2 two
    bool ja;            // the answer to "not recognised, take data?"
};

class WasserVerteilerAbWerk : public ::testing::TestWithParam<Fall> {};

TEST_P(WasserVerteilerAbWerk, EitherAnswerGivesAQuietPlantThatReadsThePlantsCircuits)
{
    const Fall f = GetParam();
    const int boards = f.geraet == 2 ? 2 : 1;
    HostRoot root;
    UnitHarness h;
    ReglerInitState = 0;
    // A fresh unit, configured with its distributors through the settings,
    // bar as its pressure unit (as scripts/run sets it), so that the
    // pressure alarms are evaluated too.
    StarteParameterSpeicher();
    ASSERT_TRUE(init_earom_wasserverteiler(1));
    put_parameter(GER_KONF_QVM_WQX, 0, f.geraet, SPEICHERN_SOFORT, FALSE);
    put_parameter(DRUCK_EINHEITEN, 0, 1, SPEICHERN_SOFORT, FALSE);
    CheckStackCountDelay();

    Starte(h);
    Gezeigt erwartet = {T1420_WV1NichtErkanntTransferWV1ToQVM};
    if (boards == 2)
        erwartet.push_back(T1421_WV2NichtErkanntTransferWV2ToQVM);
    EXPECT_EQ(Pruefe(f.ja), erwartet) << "boards that belong to no unit yet";
    h.run(20.0); // what the answer queued reaches the boards
    CheckStackCountDelay();
    EXPECT_EQ(i16SchreibAdresseWV1, 0);
    EXPECT_EQ(i16SchreibAdresseWV2, 0);

    // Limits OFF: the boards' own after yes, the unit's after no.
    for (T_INTEGER16 g : {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1, ALARM_PRESS_MIN_1, ALARM_PRESS_MAX_1,
                          ALARM_FLOW_COM_1})
        EXPECT_TRUE(bFkt_WertIstAus(g, Para(g))) << "parameter " << g << " = " << Para(g);
    for (T_INTEGER16 k = 0; k < 8 * boards; ++k)
        for (T_INTEGER16 g : {ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X})
            EXPECT_TRUE(bFkt_WertIstAus(g, Para(g, k))) << "parameter " << g << " circuit " << k + 1;
    if (f.ja) {
        for (T_INTEGER16 k = 0; k < 8 * boards; ++k)
            EXPECT_TRUE(bFkt_WertIstAus(ALARM_FLOW_CIR_MIN_X, Para(ALARM_FLOW_CIR_MIN_X, k)))
                << "circuit " << k + 1 << ": " << Para(ALARM_FLOW_CIR_MIN_X, k);
    }

    // A minute of the unit on, switched on with its key.
    put_parameter(NIVEAU_STATUS, 0, 1, NUR_RAM, FALSE);
    uiKey = TASTE_EIN;
    h.step(5);
    uiKey = 0;
    h.run(60.0);
    ASSERT_TRUE(ses_ein_flag) << "the unit is on";
    EXPECT_EQ(AlarmEintraege(), std::vector<std::string>{});
    EXPECT_EQ(CheckAlarmeWasserVerteiler(), 0);

    // Every circuit reads the plant's temperature and flow, within a digit
    // of the display.
    const double tempSchritt = std::pow(10.0, -rz[0].mb_exp.load());
    const double flussSchritt = std::pow(10.0, -rz[0].durchfluss_mb_exp.load());
    for (int k = 0; k < 8 * boards; ++k) {
        const double t = h.sim().distributorChannelValue(k);
        const double q = h.sim().distributorChannelValue(16 + k);
        EXPECT_GT(q, 1.5) << "the pump drives circuit " << k + 1;
        EXPECT_NEAR(Para(IST_TEMP_CIR_X, T_INTEGER16(k)) * tempSchritt, t, tempSchritt) << "circuit " << k + 1;
        EXPECT_NEAR(Para(IST_FLOW_X, T_INTEGER16(k)) * flussSchritt, q, flussSchritt) << "circuit " << k + 1;
    }

    // At the next start an adopted board is this unit's and equal to its
    // image: nothing is asked. A board left alone is asked about again.
    Starte(h);
    const Gezeigt wieder = Pruefe(f.ja);
    EXPECT_EQ(wieder, f.ja ? Gezeigt{} : erwartet);
}

INSTANTIATE_TEST_SUITE_P(EinUndZweiBoards, WasserVerteilerAbWerk,
                         ::testing::Values(Fall{1, true}, Fall{1, false}, Fall{2, true}, Fall{2, false}),
                         [](const ::testing::TestParamInfo<Fall> &i) {
                             return std::string(i.param.geraet == 2 ? "Zwei" : "Ein") + (i.param.ja ? "Ja" : "Nein");
                         });

// Board 1 from another plant (its highest temperature 110.0 degC) adopted
// on a unit with two distributors: its service part is passed on to board
// 2, whose adoption then finds those words still waiting. Board 2's pairing
// goes after them, so at the next start neither board is asked about.
TEST(WasserVerteilerAbWerkKennung, PairingFollowsTheWordsStillWaiting)
{
    HostRoot root;
    UnitHarness h;
    ReglerInitState = 0;
    StarteParameterSpeicher();
    ASSERT_TRUE(init_earom_wasserverteiler(1));
    put_parameter(GER_KONF_QVM_WQX, 0, 2, SPEICHERN_SOFORT, FALSE);
    CheckStackCountDelay();
    for (const auto &w : std::vector<std::pair<int, int>>{{37, 150}, {39, 1100}, {43, 160}, {56, 30}, {41, 400}})
        h.sim().setEepromWord(0, w.first, uint16_t(w.second));
    Starte(h);

    PruefeVerteilerBoards([&](eDFTexte text, eDFTexte, eDFTexte, const QString &) {
        if (text == T1421_WV2NichtErkanntTransferWV2ToQVM) {
            EXPECT_GT(i16SchreibAdresseWV2, 4) << "board 1's service part waits for board 2";
        }
        return true;
    });
    EXPECT_EQ(Para(TEMP_MAX), 110);
    h.run(30.0);
    CheckStackCountDelay();
    EXPECT_EQ(i16SchreibAdresseWV2, 0);
    // Board 2's writes: the service part first, then word 1, then word 0
    // (then the circuit limits its adoption put right).
    std::vector<int> folge;
    for (const auto &w : h.sim().eepromWrites(1))
        folge.push_back(w.first);
    const auto wort1 = std::find(folge.begin(), folge.end(), 1), wort0 = std::find(folge.begin(), folge.end(), 0);
    ASSERT_NE(wort1, folge.end());
    ASSERT_NE(wort0, folge.end());
    EXPECT_EQ(wort0 - wort1, 1);
    EXPECT_GE(std::count_if(folge.begin(), wort1, [](int n) { return n >= 37 && n <= 56; }), 4) << "before the pairing";
    EXPECT_EQ(std::count_if(wort1, folge.end(), [](int n) { return n >= 37 && n <= 56; }), 0) << "none after it";
    EXPECT_EQ(h.sim().eepromWord(1, 39), 1100) << "board 1's service part on board 2";

    Starte(h);
    bool gefragt = false;
    PruefeVerteilerBoards([&](eDFTexte text, eDFTexte, eDFTexte, const QString &) {
        ADD_FAILURE() << "asked again: " << int(text);
        gefragt = true;
        return false;
    });
    EXPECT_FALSE(gefragt);
}

} // namespace
