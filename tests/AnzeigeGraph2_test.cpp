// The enlarged trend chart: legend slots of both variants by sensors and
// STATUS_BUTTONS, every sample at 600 px, the initial scales, the fixed
// grid and unit labels, and the back key.

#include "Application/Anzeigen/AnzeigeGraph.h"
#include "Application/Anzeigen/AnzeigeGraph2.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/TrendUmgebung.h"

#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using namespace Trend;

// Opens the enlarged trend page through the menu code, with sample rings filled beforehand, and
// reads back its legend, scales and scene items. The page takes its sensors, resolution and shown
// curves from global state, so a test sets these before Zeige() and, for a second look, clears the
// screen, changes them and opens the page anew. The flag given to Zeige() chooses between the
// temperature variant and the one for flow and pressure.
class Gross : public ::testing::Test {
protected:
    void SetUp() override
    {
        AlleTrendFuehler();
        put_parameter(GRAPH_RES, 0, 1, NUR_RAM, FALSE);
        // 0x47F sets bits 0 to 6 and bit 10, with which every curve of both variants is shown.
        put_parameter(STATUS_BUTTONS, 0, 0x47F, NUR_RAM, FALSE);
        ringe.FuelleAlle(600);
    }
    AnzeigeGraph2 *Zeige(bool temperatur)
    {
        // Set by hand, as if the operator had come here from the trend page; the back key must
        // later change it to MenuGraph.
        AktMenu = &MenuGraphZoom;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH_2, &b.fenster, temperatur ? 1 : 0);
        // The menu leaves the page it has built in LastWindow, the only place to get it from.
        auto *s = dynamic_cast<AnzeigeGraph2 *>(LastWindow);
        s->setParent(&b.fenster);
        return s;
    }
    Bildschirm b;
    TrendRinge ringe;
};

TEST_F(Gross, TemperatureSlotsShowTheCurvesOfTheSetBits)
{
    // Bits 0 and 4 only: they bring up slots 0 and 2, and the other two slots stay in place but
    // hidden.
    put_parameter(STATUS_BUTTONS, 0, 0x011, NUR_RAM, FALSE);
    AnzeigeGraph2 *s = Zeige(true);
    const bool gezeigt[4] = {true, false, true, false};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(s->Gezeigt(slot), gezeigt[slot]);
        EXPECT_EQ(s->GLabel[slot]->isHidden(), !gezeigt[slot]);
        EXPECT_EQ(s->LegendeLabel[slot]->isHidden(), !gezeigt[slot]);
        // Slots lie 176 px apart and the text starts 21 px right of its colour mark: slot 2 has
        // its mark at 60 + 352 = 412 and its text at 433.
        EXPECT_EQ(s->LegendeLabel[slot]->geometry(), QRect(60 + 176 * slot, 350, 16, 16));
        EXPECT_EQ(s->GLabel[slot]->geometry(), QRect(81 + 176 * slot, 350, 140, 20));
    }
    EXPECT_TRUE(s->GLabel[0]->text().startsWith(TextVon(T039_Sollwert1_SP1) + QLatin1Char(' ')));
    EXPECT_TRUE(s->GLabel[2]->text().startsWith(TextVon(T1100_ISTWERT) + QLatin1Char(' ')));
    EXPECT_EQ(s->LegendeLabel[0]->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
    EXPECT_NE(Pfad(s->scene, KURVE_SOLLWERT), nullptr);
    EXPECT_NE(Pfad(s->scene, KURVE_ISTWERT), nullptr);
    EXPECT_EQ(Pfad(s->scene, KURVE_RUECKLAUF), nullptr);
    EXPECT_EQ(Pfad(s->scene, KURVE_EXTERN), nullptr);
    EXPECT_TRUE(Texte(s->scene).contains(QStringLiteral("°C")));
    // Here the unit stands in the scene as °C; the two unit labels at the sides are for flow and
    // pressure.
    EXPECT_TRUE(s->EinheitLinks->isHidden());
    EXPECT_TRUE(s->EinheitRechts->isHidden());

    // A sensor that is not fitted leaves its slot empty whatever its bit.
    Bildschirm::Aufraeumen();
    // Overwrites the sensor flags set in SetUp. Slots 1 and 3 lose their sensors and stay empty,
    // although 0x07F sets all of bits 0 to 6.
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_TEMPERIERGERAET;
    put_parameter(STATUS_BUTTONS, 0, 0x07F, NUR_RAM, FALSE);
    s = Zeige(true);
    EXPECT_TRUE(s->Gezeigt(0));
    EXPECT_FALSE(s->Gezeigt(1));
    EXPECT_TRUE(s->Gezeigt(2));
    EXPECT_FALSE(s->Gezeigt(3));
    EXPECT_TRUE(s->GLabel[1]->text().isEmpty());
}

TEST_F(Gross, EverySampleAt600PxAndAtLevel0TheLast60)
{
    AnzeigeGraph2 *s = Zeige(true);
    QGraphicsPathItem *p = Pfad(s->scene, KURVE_SOLLWERT);
    ASSERT_NE(p, nullptr);
    // One sample per pixel: 600 samples lie at x = 0 to 599, none skipped.
    ASSERT_EQ(p->path().elementCount(), 600);
    EXPECT_EQ(p->path().elementAt(0).x, 0);
    EXPECT_EQ(p->path().elementAt(599).x, 599);
    Bildschirm::Foto(s, QStringLiteral("trend_gross_temperatur"));

    Bildschirm::Aufraeumen();
    put_parameter(GRAPH_RES, 0, 0, NUR_RAM, FALSE);
    s = Zeige(true);
    p = Pfad(s->scene, KURVE_ISTWERT);
    ASSERT_NE(p, nullptr);
    // At level 0 the last 60 samples share the same width at 10 px each, so sample 59 lies at 590.
    // The labels below are 10 s apart, from -55s to -5s.
    ASSERT_EQ(p->path().elementCount(), 60);
    EXPECT_EQ(p->path().elementAt(0).x, 0);
    EXPECT_EQ(p->path().elementAt(1).x, 10);
    EXPECT_EQ(p->path().elementAt(59).x, 590);
    for (const char *e : {"-55s", "-45s", "-35s", "-25s", "-15s", "-5s"})
        EXPECT_TRUE(Texte(s->scene).contains(QLatin1String(e))) << e;
}

TEST_F(Gross, TheScalesCountEveryShownSlotAndStartAt0To80)
{
    // A single sample in the ring, so that the scales are seen as they start.
    TrendRinge::Fuelle(ringe.ring[0], 1, TrendRinge::Verlauf);
    AnzeigeGraph2 *s = Zeige(false);
    EXPECT_EQ(s->iMinValue, 0);
    EXPECT_EQ(s->iMaxValue, 80);
    EXPECT_EQ(s->iMinValueDruck, 0);
    EXPECT_EQ(s->iMaxValueDruck, 80);
    // The value 80 lies at y = 32 and 0 at y = 288. This makes Var_m (32 - 288) / 80 = -3.2 and
    // Var_b 288; the factor is negative because y grows downwards.
    EXPECT_FLOAT_EQ(float(s->iMaxValue) * s->Var_m + s->Var_b, 32);
    EXPECT_FLOAT_EQ(float(s->iMinValue) * s->Var_m + s->Var_b, 288);

    // Every slot counts: a flow peak at an odd slot widens the range here
    // (the trend page takes only every second sample).
    Bildschirm::Aufraeumen();
    TrendRinge::Fuelle(ringe.ring[0], 600, [](eKurve k, int i) {
        // One flow sample of 400 at the odd index 301, all else at 50. Reading only the even
        // indices would miss it and the range would not grow; here the upper end becomes 440, 40
        // above the peak.
        return T_INTEGER16(k == KURVE_DURCHFLUSS && i == 301 ? 400 : 50);
    });
    s = Zeige(false);
    EXPECT_EQ(s->iMaxValue, 440);
}

TEST_F(Gross, FlowAndPressureVariantMovesItsSlotsAndShowsItsUnits)
{
    // Unit 2 is psi, which the right-hand label has to show further down.
    put_parameter(DRUCK_EINHEITEN, 0, 2, NUR_RAM, FALSE);
    AnzeigeGraph2 *s = Zeige(false);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(s->Gezeigt(slot));
        // Three slots instead of four, so they are wider apart: 216 px, with slot 2 at 55 + 432 =
        // 487 and its text again 21 px further right.
        EXPECT_EQ(s->LegendeLabel[slot]->geometry(), QRect(55 + 216 * slot, 350, 16, 16));
        EXPECT_EQ(s->GLabel[slot]->geometry(), QRect(76 + 216 * slot, 350, 180, 20));
    }
    EXPECT_TRUE(s->GLabel[3]->isHidden());
    EXPECT_TRUE(s->LegendeLabel[3]->isHidden());
    EXPECT_TRUE(s->GLabel[0]->text().startsWith(TextVon(T599_TachoDurchfluss)));
    EXPECT_TRUE(s->GLabel[1]->text().startsWith(TextVon(T602_TachoDruckBehaelter)));
    EXPECT_TRUE(s->GLabel[2]->text().startsWith(TextVon(T601_TachoDruckVorlauf)));
    EXPECT_FALSE(s->EinheitLinks->isHidden());
    EXPECT_EQ(s->EinheitLinks->text(), QStringLiteral("l/min"));
    EXPECT_FALSE(s->EinheitRechts->isHidden());
    EXPECT_EQ(s->EinheitRechts->text(), QStringLiteral("psi"));
    // Only checks that the three curves exist; which slot belongs to which is settled by the
    // legend texts above.
    for (eKurve k : {KURVE_DURCHFLUSS, KURVE_DRUCK_VL, KURVE_DRUCK_BEHAELTER})
        EXPECT_NE(Pfad(s->scene, k), nullptr) << k;
    Bildschirm::Foto(s, QStringLiteral("trend_gross_durchfluss"));
}

TEST_F(Gross, WithoutFlowAndPressureOnlyTheColumnsAreDrawn)
{
    // 0x433 is 0x47F without bits 2, 3 and 6 (0x04C), the three that show flow and the two
    // pressures.
    put_parameter(STATUS_BUTTONS, 0, 0x433, NUR_RAM, FALSE);
    AnzeigeGraph2 *s = Zeige(false);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(s->Gezeigt(slot)) << slot;
    EXPECT_TRUE(s->EinheitLinks->isHidden());
    EXPECT_TRUE(s->EinheitRechts->isHidden());
    int linien = 0;
    for (QGraphicsItem *i : s->scene->items()) {
        // Curves are the path items of the scene, so a single one fails the test.
        ASSERT_EQ(qgraphicsitem_cast<QGraphicsPathItem *>(i), nullptr) << "no curve";
        if (auto *l = qgraphicsitem_cast<QGraphicsLineItem *>(i)) {
            ++linien;
            // Without a curve there is no value scale either, so just the vertical time lines over
            // the full height of 288 remain.
            EXPECT_EQ(l->line().x1(), l->line().x2()) << "vertical";
            EXPECT_EQ(l->line().y1(), 0);
            EXPECT_EQ(l->line().y2(), 288);
        }
    }
    EXPECT_EQ(linien, 5) << "level 1: five columns";
    // The whole list is compared, so a unit or scale text left in the scene would fail too.
    EXPECT_EQ(Texte(s->scene),
              (QStringList{QStringLiteral("-9 min"), QStringLiteral("-7min"), QStringLiteral("-5min"),
                           QStringLiteral("-3min"), QStringLiteral("-1min")}));
}

TEST_F(Gross, TheBackKeyReturnsToTheTrendPage)
{
    AnzeigeGraph2 *s = Zeige(false);
    EXPECT_EQ(s->ButtonZurueck->geometry(), QRect(740, 40, 38, 38));
    // One refresh by hand first, so the key is tried on a page that has already been updated.
    s->Ontimer();
    s->ButtonZurueck->click();
    // The click changes menu and window before it returns, so both can be checked without running
    // the event loop.
    EXPECT_EQ(AktMenu, &MenuGraph);
    EXPECT_NE(dynamic_cast<AnzeigeGraph *>(LastWindow), nullptr);
}

TEST_F(Gross, LegendTextsFitTheirSlotsInBothLanguages)
{
    // Values with many wide digits make the legend texts long: the setpoint at its limit, the
    // temperatures with a sign and three eights.
    put_parameter(SOLLWERT_AKT, 0, T_INTEGER16(get_scan_grenze(SOLLWERT_AKT, 0, true)), NUR_RAM, FALSE);
    for (eParameterTabelle p : {ISTWERT_INTERN, ISTWERT_RUECKLAUF, ISTWERT_EXT})
        put_parameter(p, 0, -888, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DURCHFLUSS, 0, 1888, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DRUCK_VL, 0, 188, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DRUCK_BEHAELTER, 0, 188, NUR_RAM, FALSE);
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        for (bool temperatur : {true, false}) {
            AnzeigeGraph2 *s = Zeige(temperatur);
            for (int slot = 0; slot < 4; ++slot) {
                QLabel *l = s->GLabel[slot];
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                    << sprache << " " << qPrintable(l->text());
                // Stops a text from being made to fit by a font too small to read.
                EXPECT_GE(l->font().pixelSize(), 12) << "readable";
            }
            Bildschirm::Foto(s, QStringLiteral("trend_gross_%1_%2").arg(temperatur ? "temperatur" : "durchfluss",
                                                                        sprache ? "en" : "de"));
            Bildschirm::Aufraeumen();
        }
    }
    // The language is global, so it is put back to 0 for the tests that follow.
    i32Fkt_InitSprachen(0);
}

} // namespace
