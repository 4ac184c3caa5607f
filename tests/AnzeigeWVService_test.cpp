// The distributor service screen offscreen, in stepped time (one
// onTimerTick call is one 100 ms slot): the two tables with their
// conditions, the units, the seconds to the next set point, the board key
// and the keys that do not close it.

#include "Application/Anzeigen/AnzeigeWVService.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerKreislauf.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "support/Bildschirm.h"
#include "support/VerteilerUmgebung.h"

#include <QFontMetrics>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Gives each of the 16 circuits values of its own, a base plus the index z, so a cell that read
// the wrong circuit or board would show a different number. Tests open the screen with Zeige and
// move its time on with Schlitze.
class Service : public ::testing::Test {
protected:
    void SetUp() override
    {
        KonfiguriereVerteilerAnzeige(4);
        SetzePara(MODUS_WV, 2);
        SetzePara(EN_MOTOR_VALVE, 1);
        SetzePara(EN_PRESS_IN, 1);
        SetzePara(EN_PRESS_OUT, 1);
        SetzePara(EN_TEMP_IN, 1);
        // The two boards get different inlet temperatures, 55 and 60, so a difference taken with
        // the other board's inlet would be off by 5.
        SetzePara(IST_TEMP_IN_1, 55);
        SetzePara(IST_TEMP_IN_2, 60);
        for (int z = 0; z < 16; ++z) {
            SetzePara(IST_TEMP_CIR_X, 40 + z, z);
            SetzePara(IST_FLOW_X, 100 + z, z);
            SetzePara(VALVE_FLOW_SET_X, 90 + z, z);
            SetzePara(FLOW_100_X, 200 + z, z);
            SetzePara(VALVE_DT_X, 5, z);
            SetzePara(Y_AKT_X, 500 + z, z);
        }
        // Pressures in hundredths of a bar: 412 stands for 4.12 bar.
        Ist_Press_In_1_C = 412;
        Ist_Press_Out_1_C = 287;
        T_CYCLE_REG_DT_Zaehler = 0;
    }
    // These three are plain variables written directly, so they go back to 0 here. The parameters
    // written in SetUp are set afresh before the next test.
    void TearDown() override
    {
        Ist_Press_In_1_C = 0;
        Ist_Press_Out_1_C = 0;
        T_CYCLE_REG_DT_Zaehler = 0;
    }
    AnzeigeWVService *Zeige() { return b.Zeige<AnzeigeWVService>(MenuAnzeigeWVService); }
    // Calls the timer slot directly, so n slots of screen time pass without waiting.
    static void Schlitze(AnzeigeWVService *s, int n)
    {
        for (int i = 0; i < n; ++i)
            s->onTimerTick();
    }
    // Joins a row into one string so that a single comparison covers all its cells. An empty cell
    // leaves nothing between two bars, so it still counts as a place. The texts are read at the
    // call, so the same array of cells can be used again after the board has changed.
    static QString Zeile(QLabel *const *zellen, int n)
    {
        QStringList t;
        for (int i = 0; i < n; ++i)
            t << zellen[i]->text();
        return t.join(QLatin1Char('|'));
    }
    Bildschirm b;
};

TEST_F(Service, TablesShowTheControlsValuesForTheBoardShown)
{
    auto *s = Zeige();
    ASSERT_NE(s, nullptr);
    // The first index is the column and the second the row. In the circuit table row 0 holds the
    // headings, row 1 the units and rows 2 to 9 the eight circuits of the board shown.
    EXPECT_EQ(s->Distri[3][0]->geometry(), QRect(346, 10, 108, 40));
    EXPECT_EQ(s->Circuit[6][9]->geometry(), QRect(682, 346, 108, 20));
    EXPECT_EQ(s->TCycleRegDtText->text(), QStringLiteral("new setpoint in"));
    EXPECT_EQ(s->Distri[0][0]->text(), QStringLiteral("distributor"));
    EXPECT_EQ(s->Distri[0][2]->text(), QStringLiteral("board 1"));
    EXPECT_EQ(s->Distri[3][0]->text(), QStringLiteral("diff. press.\n actual"));
    EXPECT_EQ(s->Distri[3][1]->text(), QStringLiteral("[bar]"));
    EXPECT_EQ(s->Distri[3][2]->text(), QStringLiteral("1.25")) << "4.12 - 2.87 bar, one decimal more";
    EXPECT_EQ(s->Distri[5][2]->text(), QStringLiteral("55"));
    EXPECT_EQ(s->Distri[4][0]->text(), QString()) << "no unit: no set point";
    QLabel *const kopf[7] = {s->Circuit[0][0], s->Circuit[1][0], s->Circuit[2][0], s->Circuit[3][0],
                             s->Circuit[4][0], s->Circuit[5][0], s->Circuit[6][0]};
    EXPECT_EQ(Zeile(kopf, 7), QStringLiteral("circuit|diff. temp.\n set|diff. temp.\n actual|flow\n max.|flow\n set|"
                                             "flow\n actual|valve\n degree"));
    // The circuit number has no unit, so the string starts with a bar.
    QLabel *const einheit[7] = {s->Circuit[0][1], s->Circuit[1][1], s->Circuit[2][1], s->Circuit[3][1],
                                s->Circuit[4][1], s->Circuit[5][1], s->Circuit[6][1]};
    EXPECT_EQ(Zeile(einheit, 7), QStringLiteral("|[\u00B0K]|[\u00B0K]|[l/min]|[l/min]|[l/min]|[%]"));
    // Row 5 is z = 3 on board 1, shown as circuit 4. Its temperature is 40 + 3 = 43, so the actual
    // difference is 55 - 43 = 12. The flows 203, 93 and 103 are tenths of l/min, and the valve
    // value 503 is per mille, shown as 50.3 %.
    QLabel *const kreis3[7] = {s->Circuit[0][5], s->Circuit[1][5], s->Circuit[2][5], s->Circuit[3][5],
                               s->Circuit[4][5], s->Circuit[5][5], s->Circuit[6][5]};
    EXPECT_EQ(Zeile(kreis3, 7), QStringLiteral("4|5|12|20.3|9.3|10.3|50.3"));

    // Board 2: numbers, name, key text and every circuit column at once.
    ASSERT_FALSE(s->ButBoard_1_2->isHidden());
    // The key names the board it leads to, not the one on show: "b 2" while board 1 is displayed.
    EXPECT_EQ(s->ButBoard_1_2->text(), QStringLiteral("b 2"));
    s->ButBoard_1_2->click();
    EXPECT_EQ(s->ButBoard_1_2->text(), QStringLiteral("b 1"));
    EXPECT_EQ(s->Distri[0][2]->text(), QStringLiteral("board 2"));
    // The same cells now stand for z = 11. The temperature is 51 and board 2's inlet is 60, so the
    // difference is 9; the flow maximum 211 reads 21.1 and the valve value 511 reads 51.1.
    EXPECT_EQ(Zeile(kreis3, 7), QStringLiteral("12|5|9|21.1|10.1|11.1|51.1"));
}

// The difference takes the inlet the screen shows: the boards' inlet
// sensors, else the unit's own actual value; with neither, none.
TEST_F(Service, TemperatureDifferenceUsesTheInletTheScreenShows)
{
    // The inlet cell and the difference are checked together, since both must rest on the same
    // source. Circuit 4, z = 3, is at 43: with the sensors 55 - 43 = 12, with the unit's value 48
    // - 43 = 5.
    const struct {
        const char *name;
        int enTempIn;
        T_INTEGER16 geraet; // GER_KONF_QVM_WQX: 2 with the unit, 4 without
        const char *zulauf, *differenz; // inlet cell and circuit 3's difference
    } faelle[] = {
        {"inlet sensors", 1, 4, "55", "12"},
        {"the unit's actual value", 0, 2, "48", "5"},
        {"neither", 0, 4, "----", "----"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        KonfiguriereVerteilerAnzeige(f.geraet);
        SetzePara(EN_TEMP_IN, f.enTempIn);
        // Written in all three cases. In the last one it must be ignored, because that
        // configuration has no unit, and dashes appear in both cells.
        SetzePara(ISTWERT_INTERN, 48);
        auto *s = Zeige();
        Schlitze(s, 6);
        EXPECT_EQ(s->Distri[5][2]->text(), QString::fromLatin1(f.zulauf));
        EXPECT_EQ(s->Circuit[2][5]->text(), QString::fromLatin1(f.differenz)) << "circuit 3 at 43";
        Bildschirm::Aufraeumen();
    }
}

TEST_F(Service, SetAndMaximumCellsOnlyWhileTheControlUsesThem)
{
    // The cells show when the distributor control is automatic (mode 2), or when the pump runs in
    // mode 4 and its speed control is fitted. The third case has the mode without the fitted
    // control, the fourth and fifth the control with other modes; all three must leave the cells
    // empty.
    const struct {
        const char *name;
        int modusWV, modusPumpe;
        bool pumpe; // pump speed control fitted
        bool gezeigt;
    } faelle[] = {
        {"automatic distributor control", 2, 0, false, true},
        {"pump on differential pressure", 1, 4, true, true},
        {"pump mode 4 without pump control", 1, 4, false, false},
        {"fixed valves", 0, 1, true, false},
        {"desired flow", 1, 3, true, false},
    };
    for (const auto &f : faelle) {
        SetzePara(MODUS_WV, f.modusWV);
        SetzePara(MODUS_PUMPE, f.modusPumpe);
        const T_UNSIGNED32 k = rz[0].status_betriebsart.load();
        // Only the pump bit is set or cleared, and the other bits of the status word stay as they
        // were. The constant is cast before ~ so that the mask has the width of the word.
        rz[0].status_betriebsart = f.pumpe ? k | KONF_PUMPE_DREHZAHL : k & ~T_UNSIGNED32(KONF_PUMPE_DREHZAHL);
        auto *s = Zeige();
        Schlitze(s, 12);
        // A sample of headings, units and values, because the whole column must go blank and not
        // just its numbers.
        for (QLabel *zelle : {s->Distri[1][0], s->Distri[1][2], s->Distri[2][0], s->Distri[2][2], s->Circuit[1][0],
                              s->Circuit[1][2], s->Circuit[3][0], s->Circuit[3][9], s->Circuit[4][1], s->Circuit[4][5]})
            EXPECT_EQ(zelle->text().isEmpty(), !f.gezeigt) << f.name;
        // The counter-check: a screen that had filled in nothing would pass the empty cases above,
        // but not this one.
        EXPECT_FALSE(s->Circuit[5][2]->text().isEmpty()) << f.name << ": the actual flow always";
        Bildschirm::Aufraeumen();
    }
}

TEST_F(Service, SecondsToTheNextSetPointRoundToWholeSeconds)
{
    auto *s = Zeige();
    // The expected texts fit a counter with 20 steps a second, rounded half up: 29 / 20 = 1.45
    // gives 1s, 30 / 20 = 1.5 gives 2s and 50 / 20 = 2.5 gives 3s.
    for (const auto &f : {std::pair<int, const char *>{29, "1s"}, {30, "2s"}, {31, "2s"}, {50, "3s"}, {0, "0s"}}) {
        T_CYCLE_REG_DT_Zaehler = f.first;
        // Of three slots in a row one is always the refresh, wherever in its cycle the screen
        // stands.
        Schlitze(s, 3); // every 300 ms
        EXPECT_EQ(s->TCycleRegDt->text(), QString::fromLatin1(f.second)) << f.first;
    }
}

TEST_F(Service, UnitsFollowTheUnitsParameters)
{
    SetzePara(DURCHFLUSS_EINHEITEN, 2);
    SetzePara(DRUCK_EINHEITEN, 2);
    SetzePara(GRAD_C_F, 1);
    // Opened after the units are set. Each later change of a unit is likewise followed by a fresh
    // Zeige before the cells are read.
    auto *s = Zeige();
    EXPECT_EQ(s->Circuit[5][1]->text(), QStringLiteral("[m\u00B3/h]"));
    EXPECT_EQ(s->Distri[3][1]->text(), QStringLiteral("[psi]"));
    EXPECT_EQ(s->Distri[5][1]->text(), QStringLiteral("[\u00B0F]"));
    // A difference of two degF temperatures is in Fahrenheit degrees.
    EXPECT_EQ(s->Circuit[1][1]->text(), QStringLiteral("[\u00B0F]"));
    EXPECT_EQ(s->Circuit[2][1]->text(), QStringLiteral("[\u00B0F]"));
    SetzePara(GRAD_C_F, 2);
    s = Zeige();
    EXPECT_EQ(s->Circuit[2][1]->text(), QStringLiteral("[\u00B0K]")) << "tenths of degC";
    SetzePara(GRAD_C_F, 1);
    SetzePara(DURCHFLUSS_EINHEITEN, 3);
    s = Zeige();
    EXPECT_EQ(s->Circuit[5][1]->text(), QStringLiteral("[gpm]"));
    // Back to l/min, bar and Celsius, on which the other tests' expected texts rest.
    SetzePara(DURCHFLUSS_EINHEITEN, 1);
    SetzePara(DRUCK_EINHEITEN, 1);
    SetzePara(GRAD_C_F, 0);
}

TEST_F(Service, OneBoardHidesTheBoardKey)
{
    KonfiguriereVerteilerAnzeige(3);
    auto *s = Zeige();
    EXPECT_TRUE(s->ButBoard_1_2->isHidden());
    EXPECT_EQ(s->Distri[0][2]->text(), QStringLiteral("board 1"));
    // Without the second board the table still runs to its last row, circuit 8.
    EXPECT_EQ(s->Circuit[0][9]->text(), QStringLiteral("8"));
}

TEST_F(Service, ControlStateAndBackKey)
{
    SetzePara(WV_REG, 3);
    auto *s = Zeige();
    EXPECT_EQ(s->Distri[0][1]->text(), sFkt_DfText(T1401_WV_REG_Aktiv, DF_ZEILEN_BLANK));
    // The screen is already open, so the change has to arrive through the timer slots that follow.
    SetzePara(WV_REG, 0);
    Schlitze(s, 6);
    EXPECT_EQ(s->Distri[0][1]->text(), QString()) << "nothing while aborted";
    // Esc (also from the remote view) leaves the screen where it is.
    QTest::keyClick(s, Qt::Key_Escape);
    // Both are checked, since the key could hide the screen or put another one in its place.
    EXPECT_FALSE(s->isHidden());
    EXPECT_EQ(LastWindow, s);
    s->But_Zurueck->click();
    EXPECT_EQ(AktMenu, &MenuWasserVerteilerKreislauf);
    // AktMenu only names the menu chosen. The cast proves that the window belonging to it was
    // really created.
    EXPECT_NE(dynamic_cast<AnzeigeWasserVerteilerKreislauf *>(LastWindow), nullptr);
}

TEST_F(Service, FinishedLookInGermanAndEnglish)
{
    SetzePara(WV_REG, 2);
    SetzePara(PUMPE_SET_DPRESS, 12);
    SetzePara(PRESS_VL_100_1, 40);
    SetzePara(PRESS_RL_100_1, 22);
    // By the 20 steps a second seen above this is 18.85 s, shown rounded, so the picture has a
    // two-digit time.
    T_CYCLE_REG_DT_Zaehler = 377;
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        // Opened after the language is chosen, so that its texts are built in that language.
        auto *s = Zeige();
        Schlitze(s, 6);
        Bildschirm::Foto(s, QStringLiteral("wv_service_%1").arg(sprache ? "en" : "de"));
        // findChildren goes through the whole widget tree, so a label added to the screen later is
        // checked without a change here. Texts are split at the newline because a label is as wide
        // as its longest line, not as the whole string.
        for (QLabel *l : s->findChildren<QLabel *>()) {
            QFontMetrics fm(l->font());
            for (const QString &zeile : l->text().split(QLatin1Char('\n')))
                EXPECT_LE(fm.horizontalAdvance(zeile), l->width()) << qPrintable(zeile);
        }
        Bildschirm::Aufraeumen();
    }
    // The language is global and SetUp does not choose one, so it is put back for the tests that
    // follow.
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

} // namespace
