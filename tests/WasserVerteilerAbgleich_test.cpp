// The start-up check of the distributor boards: which question or message
// each state of the boards brings, and what the answers change; and, over
// two starts of the parameter store against the simulated board, that an
// adopted board is not offered again.

#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerAbgleich.h"
#include "Application/Regler/WertText.h"
#include "support/ParameterUmgebung.h"
#include "support/VerteilerUmgebung.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Gezeigt = std::vector<std::pair<eDFTexte, QString>>;

// Both boards read, paired with this unit and equal to the unit's images.
void BoardsWieImBild()
{
    for (int n = 0; n < WV_EEPROM_WORTE; ++n) {
        rec_buffer_wv1[n] = WV_ParameterSatz->InternWV1EEPROMcopy[n].load();
        rec_buffer_wv2[n] = WV_ParameterSatz->InternWV2EEPROMcopy[n].load();
    }
    rec_buffer_wv1[0] = T_INTEGER16(Para(DEVICE_NR_LO));
    rec_buffer_wv1[1] = T_INTEGER16(Para(DEVICE_NR_HI) + 0x2000);
    rec_buffer_wv2[0] = T_INTEGER16(Para(DEVICE_NR_LO));
    rec_buffer_wv2[1] = T_INTEGER16(Para(DEVICE_NR_HI) + 0x4000);
}

class WasserVerteilerAbgleich : public VerteilerTest {
protected:
    void SetUp() override
    {
        VerteilerTest::SetUp();
        if (!WV_ParameterSatz)
            WV_ParameterSatz = new WV1_WV2_EEPROM();
        WV_ParameterSatz->LadeWv1Wv2Array();
    }
    void TearDown() override { vWasserVerteilerBilderZuruecksetzen(); }

    // Runs the check answering every question with JA; what was shown.
    Gezeigt Pruefe(bool ja)
    {
        Gezeigt gezeigt;
        PruefeVerteilerBoards([&](eDFTexte text, eDFTexte links, eDFTexte rechts, const QString &zusatz) {
            const bool frage = links == T113_DIALOG_NEIN && rechts == T112_DIALOG_JA;
            EXPECT_TRUE(frage || (links == T001_Leertext && rechts == T114_DIALOG_OK)) << int(text);
            gezeigt.emplace_back(text, zusatz);
            return frage && ja;
        });
        return gezeigt;
    }
};

TEST_F(WasserVerteilerAbgleich, EachBoardStateBringsItsQuestionAndOnlyYesAdoptsTheBoard)
{
    struct Fall {
        const char *was;
        T_INTEGER16 geraet; // GER_KONF_QVM_WQX
        std::function<void()> boards;
        bool ja;
        Gezeigt erwartet;
        T_INTEGER16 kreise1; // QUANT_CIRCUITS_1 afterwards (the board holds 5)
    } faelle[] = {
        {"paired and equal", 1, [] {}, true, {}, 8},
        {"board alarm", 1, [] { AlVarWV[AL_WV_BOARD][1].AlarmGesetzt = 1; }, true,
         {{T1397_H995_HILFE_WVBoardFehlt, " WV1"}}, 8},
        {"read not finished", 1, [] { bLeseStatusWV1 = true; }, true, {{T1397_H995_HILFE_WVBoardFehlt, " WV1"}}, 8},
        {"not paired, no", 1, [] { rec_buffer_wv1[1] = 0; }, false, {{T1420_WV1NichtErkanntTransferWV1ToQVM, "WV1"}}, 8},
        {"not paired, yes", 1, [] { rec_buffer_wv1[1] = 0; }, true, {{T1420_WV1NichtErkanntTransferWV1ToQVM, "WV1"}}, 5},
        {"contents differ, no", 1, [] { rec_buffer_wv1[7] = 3; }, false,
         {{T1423_SollDerInhaltWV1toQVMkopiertWerden, "\n1. Index: 7"}}, 8},
        {"contents differ, yes", 1, [] { rec_buffer_wv1[7] = 3; }, true,
         {{T1423_SollDerInhaltWV1toQVMkopiertWerden, "\n1. Index: 7"}}, 5},
        {"board 2 not paired", 2, [] { rec_buffer_wv2[0] = 1; }, true, {{T1421_WV2NichtErkanntTransferWV2ToQVM, "WV2"}},
         8},
        {"board 2 differs", 2, [] { rec_buffer_wv2[20] = 1; }, false,
         {{T1426_SollDerInhaltWV2toQVMkopiertWerden, "\n1. Index: 20"}}, 8},
        {"service parts differ", 2, [] { rec_buffer_wv2[40] = 1; }, true,
         {{T1426_SollDerInhaltWV2toQVMkopiertWerden, "\n1. Index: 40"},
          {T1424_WV1WV2ServiceInhaltUngleich, "\n1. Index: 40"}},
         8},
        {"board 1 missing: board 2 not compared with it", 2,
         [] {
             bLeseStatusWV1 = true;
             rec_buffer_wv2[40] = 1;
             WV_ParameterSatz->InternWV2EEPROMcopy[40] = 1;
         },
         true, {{T1397_H995_HILFE_WVBoardFehlt, " WV1"}}, 8},
        {"board 2 missing", 2, [] { AlVarWV[AL_WV_BOARD][2].AlarmGesetzt = 1; }, true,
         {{T1397_H995_HILFE_WVBoardFehlt, " WV2"}}, 8},
    };
    for (const Fall &f : faelle) {
        vAlarmeAufStartZustand();
        vWasserVerteilerBilderZuruecksetzen();
        KonfiguriereVerteiler(f.geraet);
        SetzePara(QUANT_CIRCUITS_1, 8);
        WV_ParameterSatz->LadeWv1Wv2Array();
        BoardsWieImBild();
        rec_buffer_wv1[36] = 5;
        WV_ParameterSatz->InternWV1EEPROMcopy[36] = 5; // a difference only an adoption shows
        f.boards();
        EXPECT_EQ(Pruefe(f.ja), f.erwartet) << f.was;
        EXPECT_EQ(Para(QUANT_CIRCUITS_1), f.kreise1) << f.was;
        WV_ParameterSatz->InternWV2EEPROMcopy[40] = WV_ParameterSatz->InternWV1EEPROMcopy[40].load();
    }
}

TEST_F(WasserVerteilerAbgleich, BoardBelowTheSetPointLimitLowersTheLimit)
{
    KonfiguriereVerteiler(1);
    BoardsWieImBild();
    rec_buffer_wv1[1] = 0;
    rec_buffer_wv1[39] = 900; // the board's highest temperature, 90.0 degC
    ASSERT_EQ(Para(OBERE_GRENZE_SOLLWERT), 100);
    const Gezeigt gezeigt = Pruefe(true);
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_EQ(gezeigt[1].first, T1433_DIALOG_IntSPzuGrossReduziertAufWV1_SP);
    EXPECT_TRUE(gezeigt[1].second.startsWith("90")) << gezeigt[1].second.toStdString();
    EXPECT_EQ(Para(OBERE_GRENZE_SOLLWERT), 90);

    // A missing board leaves the limit alone.
    SetzePara(OBERE_GRENZE_SOLLWERT, 100);
    AlVarWV[AL_WV_BOARD][1].AlarmGesetzt = 1;
    EXPECT_EQ(Pruefe(true).size(), 1u);
    EXPECT_EQ(Para(OBERE_GRENZE_SOLLWERT), 100);
}

// A board fresh from the factory, adopted with yes: at the next start of
// the unit (parameters loaded from its stored words, the image from its
// file, the board read anew) the board and the unit agree, and nothing is
// asked. A distributor-only unit and a unit with one distributor.
TEST(WasserVerteilerNeustart, AdoptedBoardIsNotOfferedAgainAtTheNextStart)
{
    for (const T_INTEGER16 geraet : {3, 1}) {
        SCOPED_TRACE(geraet);
        HostRoot root;
        UnitHarness h;
        ReglerInitState = 0;
        StarteParameterSpeicher();
        put_parameter(GER_KONF_QVM_WQX, 0, geraet, SPEICHERN_SOFORT, FALSE);
        auto starte = [&] {
            vWasserVerteilerBilderZuruecksetzen();
            StarteParameterSpeicher();
            h.start();
            h.run(4.0); // the board's EEPROM is read
            ASSERT_FALSE(bLeseStatusWV1);
        };
        auto pruefe = [](Gezeigt &gezeigt) {
            PruefeVerteilerBoards([&](eDFTexte text, eDFTexte, eDFTexte rechts, const QString &zusatz) {
                gezeigt.emplace_back(text, zusatz);
                return rechts == T112_DIALOG_JA;
            });
        };
        starte();
        Gezeigt erste;
        pruefe(erste);
        ASSERT_FALSE(erste.empty());
        EXPECT_EQ(erste[0].first, T1420_WV1NichtErkanntTransferWV1ToQVM);
        h.run(20.0); // the pairing and any corrected words reach the board
        CheckStackCountDelay();

        starte();
        Gezeigt zweite;
        pruefe(zweite);
        for (const auto &g : zweite)
            ADD_FAILURE() << "asked again: " << int(g.first) << qPrintable(g.second);
        for (int n = 4; n <= 56; ++n)
            EXPECT_EQ(rec_buffer_wv1[n], WV_ParameterSatz->InternWV1EEPROMcopy[n]) << "word " << n;
    }
}

// The distributor temperature limits, OFF under TEMP_MIN 10 (at their
// factory value -1, or at 9 where the operator chose OFF), stay OFF through
// a start, the adoption of boards that bring TEMP_MIN 0.0 degC and limits
// of their own, a minute of the unit on, the operator's change of TEMP_MIN
// and another start; nothing of it is reported as a store error and no
// circuit raises an alarm (a limit left at 9 would be 9.0 degC under
// TEMP_MIN 0). A limit the board holds is taken as it stands; a stored
// limit outside its range is still reported. One distributor and two.
TEST(WasserVerteilerNeustart, OffLimitsStayOffThroughStartsAndTheAdoption)
{
    struct sGrenze {
        T_INTEGER16 index, zone;
    };
    std::vector<sGrenze> grenzen;
    for (T_INTEGER16 i : {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1, ALARM_TEMP_MIN_2, ALARM_TEMP_MAX_2})
        grenzen.push_back({i, 0});
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        for (T_INTEGER16 i : {ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X})
            grenzen.push_back({i, z});
    ASSERT_EQ(grenzen.size(), 36u);
    auto alleAus = [&](const char *wann, T_INTEGER16 ausser = -1) {
        for (const sGrenze &g : grenzen) {
            if (g.index == ausser)
                continue;
            EXPECT_TRUE(bFkt_WertIstAus(g.index, Para(g.index, g.zone)))
                << wann << ": parameter " << g.index << " zone " << g.zone << " = " << Para(g.index, g.zone)
                << " with TEMP_MIN " << Para(TEMP_MIN);
            EXPECT_EQ(get_parameter(g.index, g.zone, LESE_EAROM_WERT), Para(g.index, g.zone)) << wann << " stored";
        }
    };
    // The store's alarms of this start (AL_EAROM extra numbers) and the
    // service log book's lines.
    auto earom = [] {
        std::vector<T_INTEGER16> z;
        for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e)
            if (GetAlarmIndex(e) == AL_EAROM)
                z.push_back(sLogBuch[i16Fkt_AlarmLogSlot(e)].Zusatz);
        return z;
    };
    auto logbuch = [] {
        QVector<sLogbuchEintrag> e;
        bFkt_LiesLogbuch(e);
        return e.size();
    };

    for (const T_INTEGER16 geraet : {1, 2}) {
        SCOPED_TRACE(geraet);
        const int boards = geraet == 2 ? 2 : 1;
        HostRoot root;
        UnitHarness h;
        ReglerInitState = 0;
        StarteParameterSpeicher();
        // As the settings configure the distributors: their parameters at
        // the factory values, then the configuration.
        ASSERT_TRUE(init_earom_wasserverteiler(1));
        put_parameter(GER_KONF_QVM_WQX, 0, geraet, SPEICHERN_SOFORT, FALSE);
        ASSERT_EQ(Para(TEMP_MIN), 10);
        ASSERT_EQ(Para(ALARM_TEMP_CIR_MAX_X, 3), -1);
        // OFF as the operator sets it under TEMP_MIN 10: its lowest value,
        // 9. Board 2's limits (no board's words with one distributor) and
        // every other circuit's, alternately its maximum and its minimum.
        std::vector<sGrenze> neun = {{ALARM_TEMP_MIN_2, 0}, {ALARM_TEMP_MAX_2, 0}};
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; z += 2)
            neun.push_back({z % 4 == 0 ? ALARM_TEMP_CIR_MAX_X : ALARM_TEMP_CIR_MIN_X, z});
        for (const sGrenze &g : neun)
            put_parameter(g.index, g.zone, 9, SPEICHERN_SOFORT, FALSE);
        ASSERT_TRUE(bFkt_WertIstAus(ALARM_TEMP_CIR_MAX_X, Para(ALARM_TEMP_CIR_MAX_X, 0)));
        // Boards calibrated for a lower temperature span (TEMP_MIN 0.0 degC)
        // with their own inlet limits: board 1's maximum 60.0 degC, the rest
        // OFF (word -1).
        for (int b = 0; b < boards; ++b) {
            h.sim().setEepromWord(b, 38, 0);
            h.sim().setEepromWord(b, 4, 0xFFFF);
            h.sim().setEepromWord(b, 5, b == 0 ? 600 : 0xFFFF);
        }
        auto starte = [&] {
            vWasserVerteilerBilderZuruecksetzen();
            StarteParameterSpeicher();
            h.start();
            h.run(4.0); // the boards' EEPROMs are read
            ASSERT_FALSE(bLeseStatusWV1);
            ASSERT_FALSE(bLeseStatusWV2);
        };

        const std::vector<T_INTEGER16> earomVorher = earom();
        const int logbuchVorher = logbuch();
        starte();
        EXPECT_EQ(err8, 0);
        EXPECT_EQ(earom(), earomVorher);
        EXPECT_EQ(logbuch(), logbuchVorher) << "log-book lines of the start";
        alleAus("start");

        Gezeigt gezeigt;
        PruefeVerteilerBoards([&](eDFTexte text, eDFTexte, eDFTexte rechts, const QString &zusatz) {
            gezeigt.emplace_back(text, zusatz);
            return rechts == T112_DIALOG_JA;
        });
        ASSERT_GE(gezeigt.size(), size_t(boards));
        EXPECT_EQ(gezeigt[0].first, T1420_WV1NichtErkanntTransferWV1ToQVM);
        h.run(20.0); // the pairing words reach the boards
        CheckStackCountDelay();
        EXPECT_EQ(Para(TEMP_MIN), 0) << "the board's";
        EXPECT_EQ(Para(ALARM_TEMP_MAX_1), 60) << "the board's own limit";
        alleAus("adopted", ALARM_TEMP_MAX_1);
        for (const sGrenze &g : neun)
            EXPECT_EQ(Para(g.index, g.zone), -1) << "OFF under TEMP_MIN 0: parameter " << g.index << " zone " << g.zone;

        // The unit on for a minute, every circuit at 40 degC: a limit left
        // at 9 degC would raise its alarm after about 10 s.
        for (int k = 0; k < 16; ++k)
            h.sim().setDistributorChannel(k, 40.0);
        reset_verz = 0;
        GeraetEin(true);
        h.run(60.0);
        const int kreise = 8 * boards;
        for (int k = 0; k < kreise; ++k) {
            EXPECT_EQ(Para(IST_TEMP_CIR_X, T_INTEGER16(k)), 40) << "circuit " << k;
            EXPECT_FALSE(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, k)) << "circuit " << k;
            EXPECT_FALSE(WVAktiv(AL_WV_TEMP_UNTER_MIN_KREIS_X, k)) << "circuit " << k;
            EXPECT_EQ(WVZaehler(AL_WV_TEMP_UEBER_MAX_KREIS_X, k), 0) << "circuit " << k;
        }
        // The alarms were evaluated all along: a real limit below 40 degC
        // raises its alarm.
        SetzePara(ALARM_TEMP_CIR_MAX_X, 30, 1);
        h.run(12.0);
        EXPECT_TRUE(WVAktiv(AL_WV_TEMP_UEBER_MAX_KREIS_X, 1)) << "evaluated";
        SetzePara(ALARM_TEMP_CIR_MAX_X, -1, 1);
        h.run(2.0);
        GeraetEin(false);
        EXPECT_EQ(err8, 0);
        EXPECT_EQ(earom(), earomVorher);

        // The operator raises TEMP_MIN: OFF moves along.
        put_parameter_pre(TEMP_MIN, 0, 20, SPEICHERN, true, true);
        CheckStackCountDelay();
        EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, 5), 19);
        alleAus("TEMP_MIN 20", ALARM_TEMP_MAX_1);

        // Another start with one limit really outside its range: only that
        // one is reported.
        put_parameter(ALARM_TEMP_CIR_MAX_X, 2, 500, SPEICHERN_SOFORT, FALSE);
        h.run(1.0);
        std::vector<T_INTEGER16> erwartet = earom();
        erwartet.insert(erwartet.begin(), T_INTEGER16(ALARM_TEMP_CIR_MAX_X + 3000));
        const int zeilen = logbuch();
        starte();
        EXPECT_EQ(Para(ALARM_TEMP_CIR_MAX_X, 2), 19) << "its fallback";
        EXPECT_EQ(earom(), erwartet) << "the newest first";
        EXPECT_EQ(logbuch(), zeilen + 1);
        alleAus("second start", ALARM_TEMP_MAX_1);
        EXPECT_EQ(Para(ALARM_TEMP_MAX_1), 60);
    }
}

} // namespace

