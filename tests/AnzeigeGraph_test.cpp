// The trend page: legend keys by configuration and STATUS_BUTTONS, the
// curves in their scenes, the magnifiers and their limits, grid and scale
// bar, the enlarge keys and the way back, and the left arrow.

#include "Application/Anzeigen/AnzeigeGraph.h"
#include "Application/Anzeigen/AnzeigeGraph2.h"
#include "Application/Anzeigen/TrendZeichnen.h"
#include "Application/Menu.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/Pixel.h"
#include "support/TrendUmgebung.h"

#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Trend;

// Fixture for the trend page. SetUp prepares settings and filled rings but opens no page, so a
// test can still change parameters, configuration or rings before it calls Zeige(). Tests drive
// the page through click() and Ontimer(), then read parameters, scene items or pixels.
class Trendseite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs first so that all seven legend keys start enabled. A test about missing sensors
        // overwrites this configuration before it opens the page.
        AlleTrendFuehler();
        put_parameter(GRAPH_RES, 0, 1, NUR_RAM, FALSE);
        // 0x47F is 0x07F, the seven curve bits, plus 0x400, the grid bit. The hex values in the
        // tests below are built from these parts.
        put_parameter(STATUS_BUTTONS, 0, 0x47F, NUR_RAM, FALSE);
        // 600 samples fill the left chart completely at level 1, where one point is drawn for two
        // samples: 600 / 2 = 300 points.
        ringe.FuelleAlle(600);
    }
    // Opens a new trend page the way the menu does and returns it. The page takes its zoom, keys
    // and grid from the parameters as they stand at this moment, so they must be set before the
    // call.
    AnzeigeGraph *Zeige()
    {
        AktMenu = &MenuGraph;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeGraph *>(LastWindow);
        s->setParent(&b.fenster);
        return s;
    }
    Bildschirm b;
    TrendRinge ringe;
};

TEST_F(Trendseite, LegendKeysShowTheirCurveLiveValueAndBit)
{
    // Of 0x311 only 0x001 and 0x010 are curve bits, so keys 0 and 4 are on. The 0x300 part must
    // not switch on a key.
    put_parameter(STATUS_BUTTONS, 0, 0x311, NUR_RAM, FALSE);
    put_parameter(SOLLWERT_AKT, 0, 600, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    // Keys are 190 x 45 on a pitch of 192 x 50, which leaves gaps of 2 px between columns and 5 px
    // between rows.
    const QPoint orte[7] = {{15, 230}, {207, 230}, {399, 230}, {591, 230}, {15, 280}, {207, 280}, {399, 280}};
    for (int k = 0; k < KURVEN; ++k) {
        SCOPED_TRACE(k);
        ClickTextButton *t = s->CButton[k];
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->geometry(), QRect(orte[k], QSize(190, 45)));
        EXPECT_TRUE(t->isEnabled());
        EXPECT_EQ(t->isAktive, k == 0 || k == 4) << "bits 0x001 and 0x010";
        EXPECT_EQ(t->Released_Picture.size(), QSize(190, 45));
        EXPECT_EQ(t->ClickedPicture.size(), QSize(190, 45));
        EXPECT_TRUE(t->text().startsWith(TextVon(Kurven[k].text) + QLatin1Char(' '))) << qPrintable(t->text());
    }
    QString wert;
    // The expected text comes from the same formatter with the page's own exponent, so the test
    // holds for whichever temperature resolution is configured.
    CreateZahlenString(600, s->iExp, wert, SOLLWERT_AKT, true, TRUE);
    EXPECT_EQ(s->CButton[0]->text(), TextVon(T039_Sollwert1_SP1) + QLatin1Char(' ') + wert);
    EXPECT_EQ(s->CButton[7], nullptr) << "eight places, seven used";

    // The live value follows at the next refresh.
    put_parameter(SOLLWERT_AKT, 0, 650, NUR_RAM, FALSE);
    // Calling the refresh directly avoids waiting for a timer and makes the moment of the update
    // exact.
    s->Ontimer();
    CreateZahlenString(650, s->iExp, wert, SOLLWERT_AKT, true, TRUE);
    EXPECT_EQ(s->CButton[0]->text(), TextVon(T039_Sollwert1_SP1) + QLatin1Char(' ') + wert);

    // The charts end at x 370 and start again at x 430. The three middle keys, 38 px wide from x
    // 380, fit into that gap.
    EXPECT_EQ(s->ButtonPlus->geometry(), QRect(380, 30, 38, 38));
    EXPECT_EQ(s->ButtonMinus->geometry(), QRect(380, 90, 38, 38));
    EXPECT_EQ(s->ButtonRaster->geometry(), QRect(380, 170, 38, 38));
    EXPECT_EQ(s->ButtonZoomLinks->geometry(), QRect(180, 25, 38, 38));
    EXPECT_EQ(s->ButtonZoomRechts->geometry(), QRect(580, 25, 38, 38));
    ASSERT_NE(s->ButtonLinks, nullptr);
    EXPECT_EQ(s->ButtonLinks->geometry(), QRect(10, 328, 178, 50));
    EXPECT_EQ(s->ActDots->Value, 4);
    EXPECT_EQ(s->ActDots->MaxValue, 4);
    EXPECT_EQ(s->graphicsView->geometry(), QRect(20, 20, 350, 200));
    EXPECT_EQ(s->graphicsView2->geometry(), QRect(430, 20, 350, 200));
}

TEST_F(Trendseite, AbsentSensorsLeaveTheirKeysEmptyAndTheirCurvesUndrawn)
{
    // STATUS_BUTTONS keeps all curve bits from SetUp. Whatever is absent below is therefore absent
    // because of the configuration, not because its curve was switched off.
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_TEMPERIERGERAET | KONF_DRUCK_ANZEIGE;
    put_parameter(EN_PRESSURE_VESSEL, 0, 0, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    for (int k : {1, 2, 3, 5}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(s->CButton[k]->isEnabled()) << "inert";
        EXPECT_TRUE(s->CButton[k]->text().isEmpty());
        EXPECT_TRUE(s->CButton[k]->Released_Picture.isNull());
        // isHidden() asks about the key itself. isVisible() would also depend on whether its
        // parents are shown.
        EXPECT_FALSE(s->CButton[k]->isHidden()) << "stays at its place";
    }
    EXPECT_TRUE(s->CButton[6]->isEnabled()) << "supply pressure fitted";
    EXPECT_NE(Pfad(s->scene, KURVE_SOLLWERT), nullptr);
    EXPECT_EQ(Pfad(s->scene, KURVE_RUECKLAUF), nullptr) << "bit set, sensor absent";
    EXPECT_EQ(Pfad(s->scene2, KURVE_DURCHFLUSS), nullptr);
    EXPECT_NE(Pfad(s->scene2, KURVE_DRUCK_VL), nullptr);
    EXPECT_FALSE(Texte(s->scene2).contains(QStringLiteral("l/min"))) << "no flow axis";
    // A Qt button that is disabled ignores click(), so the operator's choice survives while the
    // sensor is missing and applies again once it is fitted.
    s->CButton[1]->click();
    EXPECT_EQ(para(STATUS_BUTTONS), 0x47F) << "the bit stays set";
}

TEST_F(Trendseite, CurvesInTheirPensWithEndDotsOnTheirLastPoints)
{
    AnzeigeGraph *s = Zeige();
    // The point counts follow from level 1 taking every second slot. The left chart draws slots 0
    // to 598, which gives 300 points; the right chart starts at slot 120, which gives (600 - 120)
    // / 2 = 240. The order of the left chart's rows is also the expected stacking order, from
    // bottom to top.
    const struct {
        eKurve k;
        QGraphicsScene *scene;
        int punkte, dot;
    } kurven[] = {{KURVE_SOLLWERT, s->scene, 300, 10},        {KURVE_RUECKLAUF, s->scene, 300, 8},
                  {KURVE_ISTWERT, s->scene, 300, 8},         {KURVE_EXTERN, s->scene, 300, 8},
                  {KURVE_DURCHFLUSS, s->scene2, 240, 8},     {KURVE_DRUCK_VL, s->scene2, 240, 8},
                  {KURVE_DRUCK_BEHAELTER, s->scene2, 240, 8}};
    // Starts below any valid index so that the first curve passes. A path that is not found in the
    // item list gives -1 and fails the comparison.
    qreal zVorher = -1;
    for (const auto &c : kurven) {
        SCOPED_TRACE(c.k);
        QGraphicsPathItem *p = Pfad(c.scene, c.k);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pen().widthF(), Kurven[c.k].breite);
        EXPECT_EQ(p->brush().style(), Qt::NoBrush);
        ASSERT_EQ(p->path().elementCount(), c.punkte);
        const QPointF letzter = p->path().elementAt(c.punkte - 1);
        // Points lie 1 px apart from x 0, so the last of 300 has x 299. The end dot must be
        // centred exactly there.
        EXPECT_EQ(letzter.x(), c.punkte - 1);
        EXPECT_EQ(p->path().elementAt(0).x, 0);
        QGraphicsEllipseItem *d = Punkt(c.scene, c.k);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->rect().size(), QSizeF(c.dot, c.dot));
        EXPECT_EQ(d->rect().center(), letzter);
        if (c.scene == s->scene) {
            // Later curves lie over earlier ones: set point, return, actual, external.
            const qreal z = c.scene->items(Qt::AscendingOrder).indexOf(p);
            EXPECT_GT(z, zVorher);
            zVorher = z;
        }
    }
}

TEST_F(Trendseite, ALegendKeyChangesOnlyItsBitAndItsCurveAtOnce)
{
    AnzeigeGraph *s = Zeige();
    ASSERT_NE(Pfad(s->scene, KURVE_SOLLWERT), nullptr);
    // Key 0 owns bit 0x001 and key 6 owns 0x040: 0x47F becomes 0x47E, then 0x43E, and 0x43F when
    // key 0 is pressed again. The grid bit 0x400 must stay set throughout.
    s->CButton[0]->click();
    EXPECT_FALSE(s->CButton[0]->isAktive);
    EXPECT_EQ(para(STATUS_BUTTONS), 0x47E);
    EXPECT_EQ(Pfad(s->scene, KURVE_SOLLWERT), nullptr) << "gone without waiting for the refresh";
    EXPECT_NE(Pfad(s->scene, KURVE_ISTWERT), nullptr);
    s->CButton[6]->click();
    EXPECT_EQ(para(STATUS_BUTTONS), 0x43E);
    EXPECT_EQ(Pfad(s->scene2, KURVE_DRUCK_VL), nullptr);
    s->CButton[0]->click();
    EXPECT_EQ(para(STATUS_BUTTONS), 0x43F);
    EXPECT_NE(Pfad(s->scene, KURVE_SOLLWERT), nullptr);
    // Stored: a later visit starts with the same keys.
    CheckStackCountDelay();
    // Reads the stored value, not the working one that para() returns. CheckStackCountDelay() has
    // to run first so that the pending change gets written.
    EXPECT_EQ(get_parameter(STATUS_BUTTONS, 0, LESE_EAROM_WERT), 0x43F);
    Bildschirm::Aufraeumen();
    s = Zeige();
    EXPECT_TRUE(s->CButton[0]->isAktive);
    EXPECT_FALSE(s->CButton[6]->isAktive);
}

TEST_F(Trendseite, MagnifiersStepTheZoomAndStopAtItsLimits)
{
    // The zoom runs from level 0, the shortest window, to level 4, the longest. Plus lowers
    // GRAPH_RES by one and minus raises it.
    AnzeigeGraph *s = Zeige();
    EXPECT_EQ(s->iZoom, 1);
    EXPECT_EQ(s->IstWertEintrag, &ringe.ring[0]);
    s->ButtonPlus->click();
    EXPECT_EQ(para(GRAPH_RES), 0);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(GRAPH_RES, 0, LESE_EAROM_WERT), 0) << "stored";
    // At level 0 neighbouring samples lie 5 px apart and no slot is skipped, so 300 px hold 60
    // samples, one minute at one sample a second.
    EXPECT_EQ(s->posScreen_offset, 5);
    EXPECT_EQ(s->posTabOffset, 1);
    s->ButtonPlus->click();
    EXPECT_EQ(para(GRAPH_RES), 0) << "no shorter window";
    // Levels 0 and 1 share ring 0 and differ only in how densely they draw it. From level 1 on,
    // level n reads ring n - 1. Entry 0 is there to keep the index equal to the level.
    cIstwertEintrag *erwartet[5] = {&ringe.ring[0], &ringe.ring[0], &ringe.ring[1], &ringe.ring[2], &ringe.ring[3]};
    for (int stufe = 1; stufe <= 4; ++stufe) {
        // The parameter and the ring pointer change within the click, while the drawing waits for
        // the refresh. That is why Ontimer() is called before the labels are checked.
        s->ButtonMinus->click();
        EXPECT_EQ(para(GRAPH_RES), stufe);
        EXPECT_EQ(s->IstWertEintrag, erwartet[stufe]);
    }
    s->ButtonMinus->click();
    EXPECT_EQ(para(GRAPH_RES), 4) << "no longer window";
    // The chart follows at the refresh: the 24-hour ring, its time labels.
    s->Ontimer();
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("-22h")));
}

TEST_F(Trendseite, AZoomOutsideItsLimitsShowsLevel1AndStoresNothing)
{
    // 7 lies above the highest level 4. The page falls back to level 1 for display but leaves the
    // parameter alone until a magnifier is pressed.
    put_parameter(GRAPH_RES, 0, 7, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    s->Ontimer();
    EXPECT_EQ(s->iZoom, 1);
    EXPECT_EQ(s->IstWertEintrag, &ringe.ring[0]);
    EXPECT_EQ(para(GRAPH_RES), 7);
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("-9 min")));
    // Counts down from the displayed level 1, giving 0. Counting from the stored 7 would give 6,
    // which is again out of range.
    s->ButtonPlus->click();
    EXPECT_EQ(para(GRAPH_RES), 0) << "from the level shown";
}

TEST_F(Trendseite, GridOffShowsTheScaleBarWithTheColumnsTimeSpan)
{
    // 0x07F keeps all seven curves on and clears only the grid bit 0x400.
    put_parameter(STATUS_BUTTONS, 0, 0x07F, NUR_RAM, FALSE);
    put_parameter(GRAPH_RES, 0, 0, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    EXPECT_FALSE(s->RasterEinblenden);
    for (QGraphicsScene *sc : {s->scene, s->scene2}) {
        const QStringList t = Texte(sc);
        // The bar's text is the time one grid column covers. At level 0 the column labels run from
        // -55s to -45s and so on, a distance of 10 s.
        EXPECT_TRUE(t.contains(QStringLiteral("10s")));
        EXPECT_FALSE(t.contains(QStringLiteral("-45s")));
    }
    s->ButtonRaster->click();
    EXPECT_EQ(para(STATUS_BUTTONS), 0x47F);
    // Unlike a legend key, which redraws at once, the grid key only changes its bit here. The
    // scene still shows the old state until Ontimer().
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("10s"))) << "changes at the next refresh";
    s->Ontimer();
    QStringList t = Texte(s->scene);
    EXPECT_FALSE(t.contains(QStringLiteral("10s")));
    for (const char *e : {"-55s", "-45s", "-35s", "-25s", "-15s", "-5s"})
        EXPECT_TRUE(t.contains(QLatin1String(e))) << e;
    t = Texte(s->scene2);
    EXPECT_FALSE(t.contains(QStringLiteral("-55s"))) << "the right chart starts at the second label";
    EXPECT_TRUE(t.contains(QStringLiteral("-45s")));
    EXPECT_TRUE(t.contains(QStringLiteral("-5s")));
    Bildschirm::Foto(s, QStringLiteral("trend_stufe0_raster"));
    s->ButtonRaster->click();
    EXPECT_EQ(para(STATUS_BUTTONS), 0x07F);
}

TEST_F(Trendseite, EmptyRingsShowAxesGridAndLabelsWithoutCurves)
{
    // Emptied before the page opens, so that the constructor and first drawing also meet a ring
    // without samples.
    TrendRinge::Fuelle(ringe.ring[0], 0, TrendRinge::Verlauf);
    AnzeigeGraph *s = Zeige();
    // Empty, and one sample at level 1, which is no point yet: axes, grid
    // and labels on the 0..400 scale, no curve.
    for (int proben : {0, 1}) {
        TrendRinge::Fuelle(ringe.ring[0], proben, TrendRinge::Verlauf);
        s->Ontimer();
        for (QGraphicsScene *sc : {s->scene, s->scene2})
            EXPECT_TRUE(Texte(sc).contains(QStringLiteral("-5min"))) << proben << " samples: time labels";
        EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("400"))) << proben << " samples: axis labels";
        // The flow axis has the same raw range of 0 to 400 but counts in tenths, so its top label
        // is 40 where the temperature axis reads 400.
        EXPECT_TRUE(Texte(s->scene2).contains(QStringLiteral("40"))) << "flow in l/min from tenths";
        EXPECT_EQ(Pfad(s->scene, KURVE_SOLLWERT), nullptr);
        EXPECT_EQ(Punkt(s->scene, KURVE_SOLLWERT), nullptr);
    }
    // At level 0 it is one end dot at the right edge, on the 0..400 scale.
    s->ButtonPlus->click();
    s->Ontimer();
    EXPECT_EQ(s->iMinValue, 0);
    EXPECT_EQ(s->iMaxValue, 400);
    ASSERT_NE(Punkt(s->scene, KURVE_SOLLWERT), nullptr);
    // The newest sample takes the last of 60 places, 5 px apart: 59 * 5 = 295.
    EXPECT_EQ(Punkt(s->scene, KURVE_SOLLWERT)->rect().center().x(), 295);
}

// The rings as the storage thread fills them from the start, one call a
// second: the 24-hour ring takes its first sample in the 144th second.
TEST_F(Trendseite, DayViewShowsItsAxesGridAndLabelsFromTheStart)
{
    // The second counts below hold only if recording starts from nothing, so the rings are
    // emptied, the recorder's state is reset and NeustartVerz is set to 0.
    for (cIstwertEintrag &r : ringe.ring)
        TrendRinge::Fuelle(r, 0, TrendRinge::Verlauf);
    vIstwertListenZuruecksetzen();
    NeustartVerz = 0;
    // Simulates n seconds of recording, one call for each second. The calls add up over the test:
    // 10, then 40, then 144.
    auto sekunden = [](int n) {
        for (int i = 0; i < n; ++i)
            AktuallisiereListe();
    };
    const QStringList tag = {QStringLiteral("-22h"), QStringLiteral("-18h"), QStringLiteral("-14h"),
                             QStringLiteral("-10h"), QStringLiteral("-6h"),  QStringLiteral("-2h")};
    // True if all the given labels are present and -4,5h is not. That label belongs to level 3, so
    // finding it means an old drawing was left standing. The right chart is checked with
    // tag.mid(1) because it has no -22h column.
    auto zeigtTag = [&](QGraphicsScene *sc, const QStringList &labels) {
        const QStringList t = Texte(sc);
        for (const QString &l : labels)
            if (!t.contains(l))
                return false;
        return !t.contains(QStringLiteral("-4,5h"));
    };

    // 10 s after the start the day view, opened at once, shows its axes,
    // grid and labels, although its ring holds nothing yet.
    sekunden(10);
    put_parameter(GRAPH_RES, 0, 4, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    EXPECT_TRUE(zeigtTag(s->scene, tag)) << qPrintable(Texte(s->scene).join(QLatin1Char('|')));
    EXPECT_TRUE(zeigtTag(s->scene2, tag.mid(1)));
    Bildschirm::Foto(s, QStringLiteral("trend_tag_nach_start"));
    Bildschirm::Aufraeumen();

    // 40 s after the start: the 5-hour ring holds a sample, the day ring
    // none. Level 3 draws; level 4 then shows its own labels, not level 3's.
    sekunden(30);
    // A ring of 600 slots over 5 hours takes one sample every 30 s, so after 40 s ring 2 holds its
    // first. The day ring needs 86400 / 600 = 144 s.
    put_parameter(GRAPH_RES, 0, 3, NUR_RAM, FALSE);
    s = Zeige();
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("-4,5h")));
    s->ButtonMinus->click();
    ASSERT_EQ(s->iZoom, 4);
    s->Ontimer();
    EXPECT_TRUE(zeigtTag(s->scene, tag)) << "an empty day ring: the day's frame, not level 3's drawing";
    EXPECT_TRUE(zeigtTag(s->scene2, tag.mid(1)));

    // The first day sample: axes, grid and the day's labels at once.
    sekunden(104);
    ASSERT_EQ(ringe.ring[3].ListIndex.load(), 1);
    s->Ontimer();
    EXPECT_TRUE(zeigtTag(s->scene, tag)) << qPrintable(Texte(s->scene).join(QLatin1Char('|')));
    EXPECT_TRUE(zeigtTag(s->scene2, tag.mid(1))) << "the right chart from the second label on";
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("400")));
    Bildschirm::Foto(s, QStringLiteral("trend_tag_erste_probe"));

    // Back to level 3 and out again: level 4's labels replace level 3's.
    s->ButtonPlus->click();
    s->Ontimer();
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("-4,5h")));
    s->ButtonMinus->click();
    s->Ontimer();
    EXPECT_TRUE(zeigtTag(s->scene, tag));
    // A screen opened at level 4 draws the same.
    Bildschirm::Aufraeumen();
    // GRAPH_RES is still 4 from the last minus click, so the new page opens in the day view
    // without further setup.
    s = Zeige();
    EXPECT_TRUE(zeigtTag(s->scene, tag));
}

TEST_F(Trendseite, EnlargeAndBackKeepZoomGridAndKeys)
{
    // 0x735 mixes all groups of bits: 0x35 for four curves, 0x300 for bits outside this page's
    // keys and grid, and 0x400 for the grid. A trip to the enlarged chart that dropped any of them
    // would show.
    put_parameter(STATUS_BUTTONS, 0, 0x735, NUR_RAM, FALSE);
    put_parameter(GRAPH_RES, 0, 3, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    s->ButtonZoomLinks->click();
    EXPECT_EQ(AktMenu, &MenuGraphZoom);
    auto *gross = dynamic_cast<AnzeigeGraph2 *>(LastWindow);
    ASSERT_NE(gross, nullptr);
    EXPECT_TRUE(gross->isTemperaturGraph);
    // The enlarged page takes the zoom from the same parameter, so both pages stay on the same
    // time window.
    EXPECT_EQ(gross->iZoom, 3);
    Bildschirm::Aufraeumen();
    gross->ButtonZurueck->click();
    EXPECT_EQ(AktMenu, &MenuGraph);
    s = dynamic_cast<AnzeigeGraph *>(LastWindow);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(para(STATUS_BUTTONS), 0x735);
    EXPECT_EQ(para(GRAPH_RES), 3);
    EXPECT_EQ(s->iZoom, 3);
    EXPECT_TRUE(s->RasterEinblenden);
    // Compares each key with its own bit in 0x35, the curve part of 0x735.
    for (int k = 0; k < KURVEN; ++k)
        EXPECT_EQ(s->CButton[k]->isAktive, (0x35 & Kurven[k].bit) != 0) << k;
    Bildschirm::Aufraeumen();
    s->ButtonZoomRechts->click();
    gross = dynamic_cast<AnzeigeGraph2 *>(LastWindow);
    ASSERT_NE(gross, nullptr);
    EXPECT_FALSE(gross->isTemperaturGraph);
}

TEST_F(Trendseite, TheLeftArrowStoresTheListPageAndKeepsTheOtherBits)
{
    put_parameter(STATUS_BUTTONS, 0, 0x735, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    // The arrow clears just 0x100: 0x735 becomes 0x635. Curves, grid and 0x200 must not change.
    s->ButtonLinks->click();
    EXPECT_EQ(AktMenu, &MenuProzessListe2);
    EXPECT_EQ(para(STATUS_BUTTONS), 0x635);
}

TEST_F(Trendseite, AxesTakeTheirUnitsAndLabels)
{
    put_parameter(DURCHFLUSS_EINHEITEN, 0, 2, NUR_RAM, FALSE);
    AnzeigeGraph *s = Zeige();
    QStringList t = Texte(s->scene);
    EXPECT_TRUE(t.contains(QStringLiteral("°C")));
    EXPECT_EQ(s->iMaxValue - s->iMinValue, 80) << "25 to 70 degC";
    t = Texte(s->scene2);
    EXPECT_TRUE(t.contains(QStringLiteral("m³/h")));
    EXPECT_TRUE(t.contains(QStringLiteral("bar")));
    // The limits are raw values in tenths: 110 and 150 appear on the axis as 11 and 15.
    EXPECT_EQ(s->iMinValueDurchfl, 110);
    EXPECT_EQ(s->iMaxValueDurchfl, 150);
    EXPECT_TRUE(t.contains(QStringLiteral("11"))) << "flow labelled in l/min from tenths";
    EXPECT_TRUE(t.contains(QStringLiteral("15")));
}

// Qt's message handler is a plain function and cannot capture a local vector, so the target is
// passed through this pointer. Null means nothing is collected.
std::vector<QString> *debugZeilen = nullptr;

// While installed, it replaces the normal output: debug texts are collected and messages of other
// types are dropped.
void SammleDebug(QtMsgType typ, const QMessageLogContext &, const QString &text)
{
    if (typ == QtDebugMsg && debugZeilen)
        debugZeilen->push_back(text);
}

TEST_F(Trendseite, NegativeSamplesOfADrawnFlowOrPressureCurveAreReportedOnTheDebugChannel)
{
    // Sets the flow to -5 in slots 120, 200 and 202 and everything else to 40. All three slots are
    // even, so level 1, which takes every second slot, draws them.
    TrendRinge::Fuelle(ringe.ring[0], 600, [](eKurve k, int i) {
        // Slot 120 is the first point of the right chart at level 1.
        return T_INTEGER16(k == KURVE_DURCHFLUSS && (i == 120 || i == 200 || i == 202) ? -5 : 40);
    });
    std::vector<QString> zeilen;
    debugZeilen = &zeilen;
    // Installed before the page opens because the first drawing already produces the messages.
    const QtMessageHandler alt = qInstallMessageHandler(SammleDebug);
    AnzeigeGraph *s = Zeige();
    // Slots 200 and 202 are reported, slot 120 is not: it is the curve's starting point. Since the
    // whole list is compared, one extra message would fail too.
    const std::vector<QString> erwartet = {QStringLiteral("Pos: 200  Istwert= -5"),
                                           QStringLiteral("Pos: 202  Istwert= -5")};
    EXPECT_EQ(zeilen, erwartet);
    ASSERT_NE(Pfad(s->scene2, KURVE_DURCHFLUSS), nullptr) << "drawn unchanged";
    // Scene y grows downwards, so a value under the minimum gives a larger y. The point is neither
    // clamped nor left out.
    EXPECT_GT(Pfad(s->scene2, KURVE_DURCHFLUSS)->path().elementAt(0).y, 180) << "below the chart's minimum line";
    // A hidden flow curve reports nothing.
    s->CButton[KURVE_DURCHFLUSS]->click();
    // Cleared after the click, so that only what the following refresh reports is judged.
    zeilen.clear();
    s->Ontimer();
    EXPECT_TRUE(zeilen.empty());
    // The old handler returns and the pointer is reset before the local vector goes out of scope,
    // so later messages cannot reach a dead object.
    qInstallMessageHandler(alt);
    debugZeilen = nullptr;
}

// The pump is off: the linear flow transmitter (0.5-3.5 V for 2.0-40.0
// l/min) reads below its lower voltage. The flow parameter keeps the
// range's lower end; the trend records and shows no flow, never 2.0 l/min.
TEST_F(Trendseite, AFlowBelowItsSensorsRangeIsRecordedAndShownAsNoFlow)
{
    // Voltages are in hundredths and flows in tenths: 50 and 350 are 0.5 V and 3.5 V, 20 and 400
    // are 2.0 and 40.0 l/min.
    for (const auto &[p, v] : {std::pair{FLOW, 0}, {FLOW_INPUT, 2}, {KONF_DF_0_10V_LOW, 50}, {KONF_DF_0_10V_HIGH, 350},
                               {KONF_DF_GRENZE_LOW, 20}, {KONF_DF_GRENZE_HIGH, 400}, {OFFSET_FLOW, 0},
                               {SCHWELLE_FLOW, 9}, {FILTER_FLOW, 0}, {LECKSTOP_BETRIEB, 0}})
        put_parameter(T_INTEGER16(p), 0, T_INTEGER16(v), NUR_RAM, FALSE);
    // At 2.0 V the line gives 20 + (2.0 - 0.5) / 3.0 * 380 = 210. At 0.3 V and at 0.5 V the
    // parameter reads 20 in both cases, yet the trend must show 0 and 20. The recorder therefore
    // cannot tell them apart by the parameter alone.
    const struct {
        float volt;
        T_INTEGER32 parameter, gezeigt;
    } faelle[] = {{0.0f, 20, 0}, {0.3f, 20, 0}, {0.5f, 20, 20}, {2.0f, 210, 210}};
    cIstwertEintrag &r = ringe.ring[0];
    ses_ein_flag = true; // the unit on, the pump's flow below the range
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        AnzeigeGraph *s = Zeige();
        for (const auto &f : faelle) {
            SCOPED_TRACE(testing::Message() << sprache << " " << f.volt);
            // The input is a fraction of 10 V, so 2.0 V is passed as 0.2.
            stIoDatenZoneIn[5].f32IstwertVonIo = f.volt / 10.0f;
            stIoDatenZoneIn[5].u16StatusVonIo = 0;
            get_istwert(5);
            get_istwert(5);
            ASSERT_EQ(para(ISTWERT_DURCHFLUSS), f.parameter);
            AktuallisiereListe();
            // ListIndex is the next slot to write, so the newest sample lies one before it. Adding
            // the length before the modulo keeps the result valid at index 0, where it gives the
            // last slot.
            const int letzter = (r.ListIndex.load() + ISTWERT_LISTE_LAENGE - 1) % ISTWERT_LISTE_LAENGE;
            EXPECT_EQ(r.IstWertDurchFluss[letzter].load(), f.gezeigt);
            s->Ontimer();
            QString wert;
            CreateZahlenString(f.gezeigt, 1, wert, ISTWERT_DURCHFLUSS, true, TRUE);
            EXPECT_EQ(s->CButton[KURVE_DURCHFLUSS]->text(), TextVon(T599_TachoDurchfluss) + QLatin1Char(' ') + wert);
            if (f.volt == 0.0f)
                Bildschirm::Foto(s, QStringLiteral("trend_durchfluss_unter_bereich_%1").arg(sprache ? "en" : "de"));
        }
        Bildschirm::Aufraeumen();
    }
    // Language, input values and ses_ein_flag are global and outlive the fixture, so they are put
    // back for the tests that follow.
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    stIoDatenZoneIn[5].f32IstwertVonIo = 0.0f;
    vIstwerteZuruecksetzen();
    ses_ein_flag = false;
}

// The flow's tile reads "----" wherever the home screen and the process
// list show no number for the flow: the unit off, the pump standing (the
// flow below its threshold, which they blink), a leak stop, mould
// emptying; a number otherwise.
TEST_F(Trendseite, FlowTileShowsNoNumberWhereTheOtherPagesShowNone)
{
    // The parameter holds a valid 2.0 l/min in all cases. The dashes must therefore come from the
    // state of the unit, not from the value.
    put_parameter(ISTWERT_DURCHFLUSS, 0, 20, NUR_RAM, FALSE);
    put_parameter(LECKSTOP_BETRIEB, 0, 0, NUR_RAM, FALSE);
    QString zwei;
    CreateZahlenString(20, 1, zwei, ISTWERT_DURCHFLUSS, true, TRUE);
    // Apart from the first row the unit is on and a single condition is set, so a failure names
    // the condition that was missed. The last row proves that the number returns once all are
    // cleared.
    const struct {
        const char *was;
        bool ein, blinkt, leckstop, absaugen, entleeren;
        QString gezeigt;
    } faelle[] = {
        {"unit off", false, false, false, false, false, QStringLiteral("----")},
        {"pump standing", true, true, false, false, false, QStringLiteral("----")},
        {"leak stop", true, false, true, false, false, QStringLiteral("----")},
        {"emptying by suction", true, false, false, true, false, QStringLiteral("----")},
        {"mould emptying", true, false, false, false, true, QStringLiteral("----")},
        {"flowing", true, false, false, false, false, zwei},
    };
    // One page serves all rows, so each state must take effect through the refresh alone, also
    // after a different one.
    AnzeigeGraph *s = Zeige();
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        ses_ein_flag = f.ein;
        df_blink_flag = f.blinkt;
        put_parameter(LECKSTOP_BETRIEB, 0, f.leckstop ? 1 : 0, NUR_RAM, FALSE);
        ls_flag = f.absaugen;
        change_aktiv = f.entleeren;
        s->Ontimer();
        EXPECT_EQ(s->CButton[KURVE_DURCHFLUSS]->text(), TextVon(T599_TachoDurchfluss) + QLatin1Char(' ') + f.gezeigt);
    }
    ses_ein_flag = false;
    df_blink_flag = false;
    ls_flag = false;
    change_aktiv = false;
    put_parameter(LECKSTOP_BETRIEB, 0, 0, NUR_RAM, FALSE);
}

// What the operator sees, in both languages, at the wide values.
TEST_F(Trendseite, LegendTextsFitTheirKeysInBothLanguages)
{
    put_parameter(SOLLWERT_AKT, 0, T_INTEGER16(get_scan_grenze(SOLLWERT_AKT, 0, true)), NUR_RAM, FALSE);
    // The minus sign and the eights make long texts, which is what the fit has to cope with.
    for (eParameterTabelle p : {ISTWERT_INTERN, ISTWERT_RUECKLAUF, ISTWERT_EXT})
        put_parameter(p, 0, -888, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DURCHFLUSS, 0, 1888, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DRUCK_VL, 0, 188, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DRUCK_BEHAELTER, 0, 188, NUR_RAM, FALSE);
    // The fit is measured on 182 px, the key's 190 less 8 for margins. Starting from 16 px, a text
    // may shrink to 14 but no further.
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        AnzeigeGraph *s = Zeige();
        // A long text shrinks (from 16 px), but stays readable.
        for (int k = 0; k < KURVEN; ++k)
            EXPECT_GE(i32Fkt_PassendePixel(s->CButton[k]->text(), 190 - 8, 16), 14)
                << sprache << " " << qPrintable(s->CButton[k]->text());
        Bildschirm::Aufraeumen();
    }
    i32Fkt_InitSprachen(0);
}

// Whether the key at ORT of IMG shows the picture BILD in its left and
// right margins, where no text lies.
bool ZeigtTastenbild(const QImage &img, QPoint ort, const QString &bild)
{
    const QImage soll = QPixmap(bild).toImage().convertToFormat(QImage::Format_ARGB32);
    // A picture that fails to load must count as a mismatch. Without this check the loop would run
    // over zero rows and return true.
    if (soll.isNull())
        return false;
    // Compares two columns near each side, leaving out the outermost two. Pixels that are not
    // fully opaque are skipped, as they blend with the background and have no fixed colour on the
    // page.
    for (int y = 0; y < soll.height(); ++y)
        for (int x : {2, 3, soll.width() - 4, soll.width() - 3})
            if (qAlpha(soll.pixel(x, y)) == 255 && soll.pixel(x, y) != img.pixel(ort.x() + x, ort.y() + y))
                return false;
    return true;
}

// Every text of SCENE lies inside what its view shows.
void TexteImBild(QGraphicsScene *scene, const char *was)
{
    for (QGraphicsItem *i : scene->items()) {
        // The cast gives null for curves, lines and dots, so only text items are measured. A scene
        // without texts passes, so the presence of labels has to be checked elsewhere.
        if (auto *t = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(i)) {
            EXPECT_TRUE(scene->sceneRect().contains(t->sceneBoundingRect())) << was << " " << qPrintable(t->text());
        }
    }
}

// The page as the operator sees it, in both languages: with every curve
// and the grid, then with three curves and the grid off. The texts fit
// their keys and charts; the curves, grid and keys show in their colours.
TEST_F(Trendseite, Screenshots)
{
    // One degree is 10 raw units if the temperature has a decimal place, otherwise 1. The set
    // point is 70 degrees either way, as 700 or 70.
    const int grad = i8Fkt_GetScanExp(SOLLWERT_AKT) > 0 ? 10 : 1;
    put_parameter(SOLLWERT_AKT, 0, T_INTEGER16(70 * grad), NUR_RAM, FALSE);
    put_parameter(ISTWERT_INTERN, 0, T_INTEGER16(69 * grad), NUR_RAM, FALSE);
    put_parameter(ISTWERT_DURCHFLUSS, 0, 123, NUR_RAM, FALSE);
    const QRect links(20, 20, 350, 200), rechts(430, 20, 350, 200);
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        // The first pass ends with three curves and the grid off. Without this reset the second
        // language would start from there.
        put_parameter(STATUS_BUTTONS, 0, 0x47F, NUR_RAM, FALSE);
        AnzeigeGraph *s = Zeige();
        Bildschirm::Foto(s, QStringLiteral("trend_%1").arg(sprache ? "en" : "de"));
        for (int k = 0; k < KURVEN; ++k)
            EXPECT_GE(i32Fkt_PassendePixel(s->CButton[k]->text(), 190 - 8, 16), 14) << qPrintable(s->CButton[k]->text());
        TexteImBild(s->scene, "left");
        TexteImBild(s->scene2, "right");
        QImage bild = ::Bild(s);
        for (eKurve k : {KURVE_SOLLWERT, KURVE_RUECKLAUF, KURVE_ISTWERT, KURVE_EXTERN})
            EXPECT_TRUE(HatFarbe(bild, links, Kurven[k].farbe)) << "curve " << k;
        for (eKurve k : {KURVE_DURCHFLUSS, KURVE_DRUCK_VL, KURVE_DRUCK_BEHAELTER})
            EXPECT_TRUE(HatFarbe(bild, rechts, Kurven[k].farbe)) << "curve " << k;
        // The grid's column lines cross the row of scene y 170 (the scene's
        // top 12.5 lies at the view's top).
        auto spaltenLinien = [&](const QImage &b) {
            int n = 0;
            for (int x = links.left(); x <= links.right(); ++x)
                n += b.pixelColor(x, links.top() + 158) == LINIE;
            return n;
        };
        EXPECT_EQ(spaltenLinien(bild), s->Spalten[s->iZoom]) << "one line per column";
        EXPECT_TRUE(HatFarbe(bild, QRect(20, 20, 350, 20), QColor(247, 247, 247))) << "chart background";
        for (int k = 0; k < KURVEN; ++k)
            EXPECT_TRUE(ZeigtTastenbild(bild, s->CButton[k]->pos(), QString::fromLatin1(Kurven[k].bild))) << k;

        s->CButton[1]->click();
        s->CButton[5]->click();
        s->CButton[3]->click();
        s->ButtonRaster->click();
        // The curves disappeared with their clicks, but the grid needs this refresh before the
        // picture is taken.
        s->Ontimer();
        Bildschirm::Foto(s, QStringLiteral("trend_ohne_raster_%1").arg(sprache ? "en" : "de"));
        TexteImBild(s->scene, "left, no grid");
        TexteImBild(s->scene2, "right, no grid");
        // The earlier image is a snapshot, so the page has to be captured again after the changes.
        bild = ::Bild(s);
        for (eKurve k : {KURVE_RUECKLAUF, KURVE_EXTERN})
            EXPECT_FALSE(HatFarbe(bild, links, Kurven[k].farbe)) << "hidden curve " << k;
        EXPECT_FALSE(HatFarbe(bild, rechts, Kurven[KURVE_DRUCK_BEHAELTER].farbe));
        EXPECT_TRUE(HatFarbe(bild, links, Kurven[KURVE_SOLLWERT].farbe));
        // Keys that are switched off share one neutral picture in place of the one in their
        // curve's colour.
        for (int k : {1, 3, 5})
            EXPECT_TRUE(ZeigtTastenbild(bild, s->CButton[k]->pos(), QStringLiteral(":images/Graph/graph_p"))) << k;
        EXPECT_EQ(spaltenLinien(bild), 0) << "grid off";
        Bildschirm::Aufraeumen();
    }
    i32Fkt_InitSprachen(0);
}

} // namespace
