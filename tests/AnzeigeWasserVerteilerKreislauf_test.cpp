// The circuits page offscreen, in stepped time (one on_timer call is one
// 500 ms tick): layout and pictures, the circuits shown per board and the
// end piece, the change of board every 10 s and the freeze key, the flow
// texts (unit off, flow-low blink, valve openings), the state colours, the
// inlet values and the control message, and the keys.

#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Anzeigen/AnzeigeWVService.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerKreislauf.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"
#include "Application/Menu.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/UserTexte.h"
#include "Application/qt_menu.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/Pixel.h"
#include "support/VerteilerUmgebung.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// What the page shows in place of a flow it cannot give, for instance while the unit is off.
const QString STRICHE = QStringLiteral("----");

// Left end of circuit n's pipe piece on the page.
int RohrX(int n) { return 123 + 79 * n; }

// Starts every test with both boards, no unit, the default names and known values for the
// circuits. A test that needs another configuration sets it before calling Zeige; later changes
// reach the open page through Takte.
class Kreislauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        VerteilerAnzeigeRuhe();
        KonfiguriereVerteilerAnzeige(4); // both boards, no unit
        // The list of names is shared and made once, then kept for the following tests. Loading it
        // anew each time undoes names that a test has written into it.
        if (!Bezeichnung)
            Bezeichnung = new UserTexte();
        Bezeichnung.load()->LadeUserTexte(); // "Kreis 1" ... "Verteiler 2"
        SetzeKreiswerte();
    }
    void TearDown() override { VerteilerAnzeigeRuhe(); }
    AnzeigeWasserVerteilerKreislauf *Zeige() { return b.Zeige<AnzeigeWasserVerteilerKreislauf>(MenuWasserVerteilerKreislauf); }
    // Calls the timer slot directly. Twenty calls are 10 s, the time after which the page changes
    // boards.
    static void Takte(AnzeigeWasserVerteilerKreislauf *s, int n)
    {
        for (int i = 0; i < n; ++i)
            s->on_timer();
    }
    // Places 0 to 7 are the circuits of board 1 and 8 to 15 those of board 2; 16 and 17 are the
    // names of the boards themselves.
    static QString Label(int i) { return Bezeichnung.load()->BezeichnungTextListe.at(i); }
    Bildschirm b;
};

// ---- Layout ----

TEST_F(Kreislauf, WidgetsSitAtTheirPlacesWithTheirPictures)
{
    auto *s = Zeige();
    ASSERT_NE(s, nullptr);
    const struct {
        QWidget *w;
        QRect ort;
    } orte[] = {
        {s->LUeberschrift, {200, 10, 400, 30}},    {s->LVorlaufTemp, {5, 50, 60, 20}},
        {s->LRuecklaufTemp, {5, 85, 60, 20}},      {s->LVorlaufDruck, {85, 38, 75, 20}},
        {s->LRuecklaufDruck, {85, 75, 75, 20}},    {s->LGesamtDurchfluss, {160, 38, 120, 20}},
        {s->LGradCelsius, {70, 150, 20, 20}},      {s->LLiterProMin, {70, 175, 50, 20}},
        {s->ButKreislauf, {65, 50, 58, 56}},       {s->Textfeld, {15, 255, 600, 75}},
        {s->Meldung.MeldungFenster, {200, 270, 400, 50}}, {s->ButtonSave, {625, 280, 47, 48}},
        {s->ButtonEco, {682, 280, 47, 48}},        {s->ButtonFreeze, {739, 280, 47, 48}},
        {s->ButtonService, {5, 5, 100, 30}},       {s->ButtonLinks, {5, 328, 178, 50}},
        {s->ButtonRechts, {617, 328, 178, 50}},
    };
    for (const auto &o : orte) {
        // A null pointer must end the test here, because the next line reads through it.
        ASSERT_NE(o.w, nullptr);
        EXPECT_EQ(o.w->geometry(), o.ort) << qPrintable(o.w->metaObject()->className());
    }
    for (int n = 0; n < 8; ++n) {
        // A key starts 40 pixels left of its pipe piece and is 159 wide, while the pieces follow
        // every 79 pixels. Neighbouring keys therefore overlap: key 0 covers x 83 to 241 and key 1
        // starts at 162.
        EXPECT_EQ(s->ButKreis[n]->geometry(), QRect(RohrX(n) - 40, 57, 159, 210)) << n;
        // Odd places are marked as second. Their label sits lower, at y 175 instead of 150, so the
        // labels of overlapping neighbours stay apart.
        EXPECT_EQ(s->ButKreis[n]->isSecond, n % 2 == 1) << n;
    }
    EXPECT_FALSE(s->ButtonSave->Released_Picture.isNull()); // shared face, shrinks to fit
    EXPECT_EQ(s->ButKreislauf->Released_Picture.size(), QSize(58, 56));
    EXPECT_EQ(s->ButtonService->text(), QStringLiteral("Service"));
    EXPECT_TRUE(s->ButtonRechts->isHidden()) << "no unit: no way to its home page";
    // Without the unit there are two pages and this is the second. With the unit, further down, it
    // is still the second, but of six.
    EXPECT_EQ(s->ActDots->Value, 2);
    EXPECT_EQ(s->ActDots->MaxValue, 2);
    EXPECT_EQ(s->LUeberschrift->text(), Label(16));

    // The row on the page: inlet piece, then circuit pieces, the last one
    // the end piece; labels under them.
    const QImage bild = ::Bild(s);
    // The inlet piece starts at 65 and is 58 wide, so it ends where circuit 1's piece begins: 65 +
    // 58 = 123 = RohrX(0).
    EXPECT_TRUE(ZeigtBild(bild, QPoint(65, 50), QStringLiteral(":images/wasserverteiler/WV_KreislaufStart")));
    // Stops before place 7, which carries the end piece.
    for (int n = 0; n < 7; ++n)
        EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(n), 57), QStringLiteral(":images/wasserverteiler/WV_Gruen"))) << n;
    EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(7), 57), QStringLiteral(":images/wasserverteiler/WV_EndeGruen")));
    // The point lies above the heading, which begins at y 10, so the background shows there.
    EXPECT_EQ(bild.pixelColor(560, 5), QColor(227, 227, 227)) << "the screen's background";
    EXPECT_EQ(s->ButKreis[3]->text(), Label(3));
    EXPECT_EQ(s->ButKreis[3]->TemperatureValue, QStringLiteral("43"));
    EXPECT_EQ(s->ButKreis[3]->FlowValue, QStringLiteral("10.3"));

    // With the unit itself: the page between overview and home.
    KonfiguriereVerteilerAnzeige(2);
    s = Zeige();
    EXPECT_FALSE(s->ButtonRechts->isHidden());
    EXPECT_EQ(s->ActDots->Value, 2);
    EXPECT_EQ(s->ActDots->MaxValue, 6);
}

TEST_F(Kreislauf, ShowsTheBoardsCircuitsAndEndsWithTheEndPiece)
{
    KonfiguriereVerteilerAnzeige(3); // board 1 alone
    // The least count, one in between and a full board.
    for (int anzahl : {2, 5, 8}) {
        SetzePara(QUANT_CIRCUITS_1, anzahl);
        auto *s = Zeige();
        const QImage bild = ::Bild(s);
        for (int n = 0; n < 8; ++n) {
            // Place n counts from 0, so with 5 circuits the places 0 to 4 are shown and place 4 is
            // the last.
            EXPECT_EQ(s->ButKreis[n]->isHidden(), n >= anzahl) << anzahl << " " << n;
            EXPECT_EQ(s->ButKreis[n]->bLetzteKreis, n == anzahl - 1) << anzahl << " " << n;
        }
        // The end piece moves with the count: for 5 circuits it is drawn at 123 + 79 * 4 = 439.
        // The piece before it must still be the ordinary one.
        EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(anzahl - 1), 57), QStringLiteral(":images/wasserverteiler/WV_EndeGruen")))
            << anzahl;
        if (anzahl > 1) {
            EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(anzahl - 2), 57), QStringLiteral(":images/wasserverteiler/WV_Gruen")))
                << anzahl;
        }
        Bildschirm::Aufraeumen();
    }
    // A count outside the board's places still shows two circuits at least.
    SetzePara(QUANT_CIRCUITS_1, 0);
    auto *s = Zeige();
    EXPECT_FALSE(s->ButKreis[1]->isHidden());
    EXPECT_TRUE(s->ButKreis[1]->bLetzteKreis);
    SetzePara(QUANT_CIRCUITS_1, 99);
    s = Zeige();
    EXPECT_FALSE(s->ButKreis[7]->isHidden());
    EXPECT_TRUE(s->ButKreis[7]->bLetzteKreis);
}

// Labels the operator named at length: each is cut at its end with "…"
// and lies within its key (a centred label wider than the key lost both
// ends); a short one is shown whole. The board's name in the heading the
// same way.
TEST_F(Kreislauf, LongLabelsEndInAnEllipsisWithinTheirKeys)
{
    KonfiguriereVerteilerAnzeige(3);
    SetzePara(QUANT_CIRCUITS_1, 4);
    const QString lang = QString::fromUtf8("Düsenseite Heißkanal links oben");
    const QChar punkte(0x2026);
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        // Loading fills the whole list again, so it has to come before the names written below, or
        // they would be lost.
        Bezeichnung.load()->LadeUserTexte(); // the unnamed ones in the language
        // A reference into the shared list, not a copy: the page reads the names written through
        // it.
        QStringList &labels = Bezeichnung.load()->BezeichnungTextListe;
        labels[0] = lang;
        // Wide letters without a blank, so the cut cannot rely on a gap between words.
        labels[1] = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
        labels[2] = QStringLiteral("Kern");
        // The place after the circuits is board 1's name, which the page shows as its heading.
        labels[UserTexte::ANZ_KREISE] = lang + QStringLiteral(" und der Auswerferseite rechts unten");
        auto *s = Zeige();
        Bildschirm::Foto(s, QStringLiteral("wv_kreislauf_lange_labels_%1").arg(sprache ? "en" : "de"));
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            KreislaufButton *k = s->ButKreis[n];
            const QString zeile = k->Beschriftung();
            if (n == 2) {
                EXPECT_EQ(zeile, QStringLiteral("Kern"));
            } else {
                EXPECT_TRUE(zeile.endsWith(punkte)) << qPrintable(zeile);
                // Without its last character, the ellipsis, the line must be the beginning of the
                // full name. This proves that the end was cut, not the front or the middle.
                EXPECT_TRUE(labels[n].startsWith(zeile.chopped(1))) << qPrintable(zeile);
            }
            // Nothing of the label at the key's left and right edge.
            const QImage bild = ::Bild(k);
            // The top of the label's band, which depends on whether the key is a second one.
            const int y = k->isSecond ? 175 : 150;
            // Checks the outermost column on both sides over 20 rows. Dark pixels there would be
            // letters running over the edge; the light ground stays above 128.
            for (int x : {0, k->width() - 1})
                for (int dy = 0; dy < 20; ++dy)
                    EXPECT_GT(qGray(bild.pixel(x, y + dy)), 128) << x << "," << y + dy;
        }
        const QString kopf = s->LUeberschrift->text();
        EXPECT_TRUE(kopf.endsWith(punkte)) << qPrintable(kopf);
        EXPECT_LE(s->LUeberschrift->fontMetrics().horizontalAdvance(kopf), s->LUeberschrift->width());
        Bildschirm::Aufraeumen();
    }
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    // The list still holds the long names and English defaults, so it is loaded again once the
    // first language is back.
    Bezeichnung.load()->LadeUserTexte();
}

// ---- The view ----

TEST_F(Kreislauf, OneBoardNeitherFreezesNorChanges)
{
    KonfiguriereVerteilerAnzeige(3);
    auto *s = Zeige();
    EXPECT_FALSE(s->ButtonFreeze->isEnabled());
    EXPECT_TRUE(ZeigtBild(::Bild(s->ButtonFreeze), QPoint(0, 0), QStringLiteral(":images/wasserverteiler/FreezeDisabled")));
    // 45 ticks are 22.5 s, which is past two of the moments at which two boards would change.
    Takte(s, 45);
    EXPECT_FALSE(s->Ansicht.ToggleBoard2Aktiv);
    EXPECT_EQ(s->LUeberschrift->text(), Label(16));
    EXPECT_EQ(s->ButKreis[0]->text(), Label(0));
    EXPECT_EQ(s->ButKreis[0]->TemperatureValue, QStringLiteral("40"));
}

TEST_F(Kreislauf, TwoBoardsChangeEveryTenSecondsUntilFrozen)
{
    // Board 2 gets fewer circuits than board 1, so the change must also hide keys and move the end
    // piece.
    SetzePara(QUANT_CIRCUITS_2, 3);
    auto *s = Zeige();
    ASSERT_TRUE(s->ButtonFreeze->isEnabled());
    EXPECT_TRUE(ZeigtBild(::Bild(s->ButtonFreeze), QPoint(0, 0), QStringLiteral(":images/wasserverteiler/FreezeAktiv")));
    // After 19 ticks, 9.5 s, the first board must still be there; the twentieth brings the change.
    Takte(s, 19);
    EXPECT_EQ(s->LUeberschrift->text(), Label(16));
    Takte(s, 1);
    EXPECT_EQ(s->LUeberschrift->text(), Label(17)) << "board 2 after 10 s";
    EXPECT_EQ(s->ButKreis[0]->text(), Label(8));
    // Board 2's first circuit is index 8, and the temperatures rise by one per index from 40,
    // hence 48.
    EXPECT_EQ(s->ButKreis[0]->TemperatureValue, QStringLiteral("48"));
    EXPECT_FALSE(s->ButKreis[2]->isHidden());
    EXPECT_TRUE(s->ButKreis[2]->bLetzteKreis);
    EXPECT_TRUE(s->ButKreis[3]->isHidden()) << "board 2 has three circuits";
    Takte(s, 20);
    EXPECT_EQ(s->LUeberschrift->text(), Label(16)) << "board 1 again";
    // The key was hidden while board 2 was shown and has to come back with board 1.
    EXPECT_FALSE(s->ButKreis[7]->isHidden());

    s->ButtonFreeze->click();
    EXPECT_TRUE(s->Ansicht.bFreezeActive);
    EXPECT_TRUE(ZeigtBild(::Bild(s->ButtonFreeze), QPoint(0, 0), QStringLiteral(":images/wasserverteiler/FreezeInAktiv")));
    // 60 ticks would be three changes and so end on board 2. Finding board 1 therefore shows that
    // none took place.
    Takte(s, 60);
    EXPECT_EQ(s->LUeberschrift->text(), Label(16)) << "frozen";
    s->ButtonFreeze->click();
    Takte(s, 20);
    EXPECT_EQ(s->LUeberschrift->text(), Label(17)) << "changing again";
}

TEST_F(Kreislauf, FlowTextsFollowTheUnitAndTheFlowLowFlag)
{
    auto *s = Zeige();
    // With the unit off there is no flow to report, so dashes must replace the stored readings in
    // the circuits and in the total.
    ses_ein_flag = false;
    Takte(s, 1);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(s->ButKreis[n]->FlowValue, STRICHE) << "unit off " << n;
    EXPECT_EQ(s->LGesamtDurchfluss->text(), QStringLiteral("\u03A3 ----"));

    ses_ein_flag = true;
    SetzePara(IST_FLOW_COM_1, 842);
    // Index 2 is circuit 3. Circuit 2 beside it is watched below and must keep its number
    // throughout.
    wv_df_blink_flag[2] = true;
    QStringList blinken;
    // The blink phase is a shared flag, set by hand here. The page does no timing of its own for
    // it: dashes while the flag is true, an empty text while it is false.
    for (bool phase : {true, false, true, false}) {
        blink_flag = phase;
        Takte(s, 1);
        blinken << s->ButKreis[2]->FlowValue;
        EXPECT_EQ(s->ButKreis[1]->FlowValue, QStringLiteral("10.1"));
    }
    EXPECT_EQ(blinken, QStringList({STRICHE, QString(), STRICHE, QString()}));
    // The total is held in tenths, so 842 reads 84.2. Number and unit are joined by U+202F, a
    // narrow no-break space, which the comparison needs exactly.
    EXPECT_EQ(s->LGesamtDurchfluss->text(), QStringLiteral("\u03A3 84.2\u202Fl/min"));
}

TEST_F(Kreislauf, MotorValvesShowTheValveOpeningEveryOtherFiveSeconds)
{
    // One board only: the test runs for 20 ticks, after which two boards would change and circuit
    // 5 would no longer be on show.
    KonfiguriereVerteilerAnzeige(3);
    SetzePara(EN_MOTOR_VALVE, 1);
    auto *s = Zeige();
    EXPECT_EQ(s->ButKreis[4]->FlowValue, QStringLiteral("10.4"));
    // The ninth tick, 4.5 s, still shows the flow, and the tenth switches to the valve opening.
    Takte(s, 9);
    EXPECT_EQ(s->LLiterProMin->text(), QStringLiteral("l/min"));
    Takte(s, 1);
    EXPECT_EQ(s->ButKreis[4]->FlowValue, QStringLiteral("50.4")) << "per mille as percent";
    // The unit label has to change in the same tick as the values, or a percentage would be read
    // as a flow.
    EXPECT_EQ(s->LLiterProMin->text(), QStringLiteral("%"));
    Takte(s, 10);
    EXPECT_EQ(s->ButKreis[4]->FlowValue, QStringLiteral("10.4"));
    EXPECT_EQ(s->LLiterProMin->text(), QStringLiteral("l/min"));
}

TEST_F(Kreislauf, PipesTakeTheColourOfTheirCircuitsAlarms)
{
    auto *s = Zeige();
    // The second argument counts circuits from 0 across both boards, so 1 is circuit 2 and 9 is
    // circuit 10.
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 1);
    SetzeWVAlarm(AL_WV_DF_LOW_X, 2);
    SetzeWVAlarm(AL_WV_STROM_KLEINER_4MA_X, 7);
    SetzeWVAlarm(AL_WV_TEMP_UEBER_MAX_KREIS_X, 9); // board 2
    Takte(s, 1);
    // By the alarms above: place 1 is red from the broken sensor, place 2 yellow from the low flow
    // and place 7 red from the current below 4 mA. The alarm of index 9 must not show while board
    // 1 is displayed.
    const int erwartet[8] = {KREIS_GRUEN, KREIS_ROT, KREIS_GELB, KREIS_GRUEN,
                             KREIS_GRUEN, KREIS_GRUEN, KREIS_GRUEN, KREIS_ROT};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(s->ButKreis[n]->StatusKreis, erwartet[n]) << n;
    const QImage bild = ::Bild(s);
    EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(0), 57), QStringLiteral(":images/wasserverteiler/WV_Gruen")));
    EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(1), 57), QStringLiteral(":images/wasserverteiler/WV_Rot")));
    EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(2), 57), QStringLiteral(":images/wasserverteiler/WV_Gelb")));
    // At the last place the colour has to choose the end piece's own picture, not the ordinary
    // pipe in red.
    EXPECT_TRUE(ZeigtBild(bild, QPoint(RohrX(7), 57), QStringLiteral(":images/wasserverteiler/WV_EndeRot")));
    // Together with the tick above this makes 20, so board 2 is on show. Index 9 is its place 1,
    // while place 7 is now circuit 16, which has no alarm.
    Takte(s, 19);
    EXPECT_EQ(s->ButKreis[1]->StatusKreis, KREIS_GELB) << "board 2: circuit 10";
    EXPECT_EQ(s->ButKreis[7]->StatusKreis, KREIS_GRUEN);
}

TEST_F(Kreislauf, InletValuesAndPressuresShowOnlyRealReadings)
{
    KonfiguriereVerteilerAnzeige(2); // with the unit: its return sensor and pressure
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 45);
    SetzePara(IST_TEMP_IN_2, 47);
    SetzePara(EN_PRESS_IN, 1);
    // Neither the board's return pressure sensor nor the unit's own pressure is available, so the
    // field is hidden rather than filled with a zero.
    SetzePara(EN_PRESS_OUT, 0);
    SetzePara(EN_PRESSURE_VESSEL, 0);
    SetzePara(IST_PRESS_IN_1, 25);
    auto *s = Zeige();
    EXPECT_EQ(s->LVorlaufTemp->text(), QStringLiteral("45"));
    EXPECT_EQ(s->LVorlaufDruck->text(), QStringLiteral("2.5\u202Fbar"));
    EXPECT_FALSE(s->LVorlaufDruck->isHidden());
    EXPECT_TRUE(s->LRuecklaufDruck->isHidden()) << "no return pressure sensor";
    // A pressure below zero is no real reading. The page keeps the last good text instead of
    // showing or clearing it.
    SetzePara(IST_PRESS_IN_1, -3);
    Takte(s, 1);
    EXPECT_EQ(s->LVorlaufDruck->text(), QStringLiteral("2.5\u202Fbar")) << "a negative reading changes nothing";
    // With the tick above, 20 in all: the page has changed boards and takes the inlet of 47 that
    // belongs to board 2.
    Takte(s, 19);
    EXPECT_EQ(s->LVorlaufTemp->text(), QStringLiteral("47")) << "board 2's inlet";
}

TEST_F(Kreislauf, ControlMessageAppearsWhileTheControlHasOne)
{
    auto *s = Zeige();
    EXPECT_TRUE(s->Textfeld->isHidden());
    // The control leaves its message as a text number in this shared variable; the page looks at
    // it on its timer tick and shows or hides the field.
    TextTextfeld = T1364_WV_RegTempNichtEingeschwungen;
    Takte(s, 1);
    EXPECT_FALSE(s->Textfeld->isHidden());
    EXPECT_EQ(s->Textfeld->text(), sFkt_DfText(T1364_WV_RegTempNichtEingeschwungen, DF_GANZ));
    // The number of the empty text means that there is no message, so the field must vanish and
    // not stay as an empty box.
    TextTextfeld = T001_Leertext;
    Takte(s, 1);
    EXPECT_TRUE(s->Textfeld->isHidden());
    TextTextfeld = 4711; // no text of the control: nothing
    Takte(s, 1);
    EXPECT_TRUE(s->Textfeld->isHidden());
}

// ---- Keys ----

TEST_F(Kreislauf, KeysOpenFlowControlServiceOverviewAndHome)
{
    // The right key leads to the unit's home page and is shown only in a configuration with the
    // unit.
    KonfiguriereVerteilerAnzeige(2);
    auto *s = Zeige();
    s->ButtonEco->click();
    EXPECT_EQ(AktMenu, &MenuWVDurchflussRegelung);
    EXPECT_EQ(GetLastMenu(), &MenuWasserVerteilerKreislauf) << "its back key returns here";

    // The key has put another window in this one's place, so the old pointer is not used again and
    // the page is opened anew before the next key.
    s = Zeige();
    s->ButtonService->click();
    EXPECT_EQ(AktMenu, &MenuAnzeigeWVService);
    EXPECT_NE(dynamic_cast<AnzeigeWVService *>(LastWindow), nullptr);

    s = Zeige();
    s->ButtonLinks->click();
    EXPECT_NE(dynamic_cast<AnzeigeWasserVerteilerZonen *>(LastWindow), nullptr);

    s = Zeige();
    s->ButtonRechts->click();
    EXPECT_EQ(AktMenu, &MenuIstwerte);
    EXPECT_NE(dynamic_cast<AnzeigeGrundbild *>(LastWindow), nullptr);
}

// "Save as limits" writes every circuit's limits; the page's event loop
// runs on meanwhile, even while a board's write stack holds the writing up.
TEST_F(Kreislauf, SavingLimitsKeepsTheEventLoopRunning)
{
    rz[0].mb_3K = 3;
    // With these readings the limits come out at 50 - 3 = 47 for the temperature and at 95 for the
    // flow, 10 below the 105 read.
    for (int k = 0; k < 16; ++k) {
        SetzePara(IST_TEMP_CIR_X, 50, k);
        SetzePara(IST_FLOW_X, 105, k);
    }
    LadeVerteilerBilder();
    auto *s = Zeige();
    Bediener bediener(Bediener::Rechts);
    // Board 2's port sends from the question on: the event loop runs on
    // after the answer while the writing waits for the stack.
    SchreibstapelGehalten senden(1, Frist(2000));
    // Runs while a dialog is open. The count of 1 picks the first one, the question, so the hold
    // begins once and not again with the closing message.
    bediener.waehrendOffen = [&] {
        if (bediener.gesehen.size() == 1)
            senden.Halte(
                [] { return !QApplication::activeModalWidget() && Para(ALARM_FLOW_CIR_MIN_X, 15) != 95; });
    };
    s->ButtonSave->click();
    // Two dialogs: the question before saving and the message after it.
    ASSERT_EQ(bediener.gesehen.size(), 2u);
    EXPECT_GT(senden.TakteWartend(), 0) << "the event loop ran after the answer while the writing waited for the stack";
    // The longest stretch without an event must stay below a quarter of the time held. A loop that
    // stood still during the wait would fail here, even if it had run before or after.
    EXPECT_LT(senden.LaengstePauseMs(), senden.HalteMs() / 4)
        << "the event loop stood for a part of the " << senden.HalteMs() << " ms the stack was held";
    // The first and the last circuit, one on each board, so both write paths are covered.
    for (int k : {0, 15}) {
        EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, T_INTEGER16(k)), 47) << k;
        EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(k)), 95) << k;
    }
}

// One and two boards with a circuit of each colour, for review in both
// languages; the texts must fit their places.
TEST_F(Kreislauf, FinishedLookInGermanAndEnglish)
{
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 52);
    SetzePara(EN_PRESS_IN, 1);
    SetzePara(EN_PRESS_OUT, 1);
    SetzePara(IST_PRESS_IN_1, 42);
    SetzePara(IST_PRESS_OUT_1, 31);
    SetzePara(IST_FLOW_COM_1, 842);
    SetzePara(QUANT_CIRCUITS_1, 6);
    // Circuit 2 turns red and circuit 4 yellow, while the others stay green, which brings the
    // three colours into one picture.
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 1);
    SetzeWVAlarm(AL_WV_DF_LOW_X, 3);
    TextTextfeld = T1363_WV_RegInitialisierung;
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        // The default names depend on the language, so they are loaded again after it has changed.
        Bezeichnung.load()->LadeUserTexte();
        // 3 is one board and 4 is both boards, in either case without the unit. The picture's name
        // carries the number of boards, 1 or 2.
        for (int geraet : {3, 4}) {
            KonfiguriereVerteilerAnzeige(T_INTEGER16(geraet));
            auto *s = Zeige();
            Takte(s, 1);
            Bildschirm::Foto(s, QStringLiteral("wv_kreislauf_%1_%2").arg(sprache ? "en" : "de").arg(geraet == 3 ? 1 : 2));
            for (QLabel *l : {s->LVorlaufTemp, s->LVorlaufDruck, s->LRuecklaufDruck, s->LGesamtDurchfluss,
                              s->LLiterProMin, s->LUeberschrift}) {
                const QFontMetrics fm(l->font());
                // Four pixels of the label's width are kept free, so a text that just touches the
                // edge counts as too wide.
                EXPECT_LE(fm.horizontalAdvance(l->text()), l->width() - 4) << sprache << " " << qPrintable(l->text());
            }
            Bildschirm::Aufraeumen();
        }
    }
    // Only the language is put back here. The names are loaded again by the next test's SetUp.
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

} // namespace
