/*
 * Draws two live line charts from the history ring of the chosen zoom level and lets the operator
 * change what they show. Each second Ontimer takes the ring's position into Stand, and both charts
 * are computed from that one snapshot: value range, then the line that maps values to y, then axes
 * and curves. The legend keys hold the choice of curves in isAktive, which feeds the scales as
 * well as the drawing and is mirrored bit by bit into STATUS_BUTTONS. A change of zoom or grid
 * alters the state and the stored parameter; the next tick draws it.
 */
#include "Application/Anzeigen/AnzeigeGraph.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Anzeigen/TrendZeichnen.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

using namespace Trend;

namespace {

constexpr int BREITE_LINKS = 300, BREITE_RECHTS = 240;
constexpr int RASTER_BIT = 0x400;
constexpr eKurve TEMPERATUREN[] = {KURVE_SOLLWERT, KURVE_RUECKLAUF, KURVE_ISTWERT, KURVE_EXTERN};
constexpr eKurve DURCHFLUSS_DRUCK[] = {KURVE_DURCHFLUSS, KURVE_DRUCK_VL, KURVE_DRUCK_BEHAELTER};

bool IstTemperatur(int k)
{
    return k == KURVE_SOLLWERT || k == KURVE_RUECKLAUF || k == KURVE_ISTWERT || k == KURVE_EXTERN;
}

// The scenes' visible rectangles: the axis labels left of the chart (and
// right of the flow/pressure chart) fit.
const QRectF SZENE_LINKS(-32.5, 12.5, 350, 200);
const QRectF SZENE_RECHTS(-50.5, 12.5, 350, 200);

// The scene rectangle is fixed here, because a QGraphicsScene without one grows with its items and
// the view would shift as labels and curves come and go.
QGraphicsView *Ansicht(QWidget *parent, int x, QGraphicsScene *scene, const QRectF &rechteck)
{
    scene->setSceneRect(rechteck);
    auto *v = new QGraphicsView(scene, parent);
    v->setGeometry(x, 20, 350, 200);
    v->setStyleSheet(QStringLiteral("background-color: #f7f7f7"));
    v->setFrameShape(QFrame::NoFrame);
    v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setRenderHint(QPainter::Antialiasing);
    HalbesPixel(v);
    return v;
}

ClickButton *GraphTaste(QWidget *parent, int x, int y, const char *bild)
{
    auto *b = new ClickButton(x, y, 38, 38, parent);
    b->Released_Picture = QPixmap(QString::fromLatin1(bild));
    b->ClickedPicture = QPixmap(QStringLiteral(":images/Graph/pm_pressed"));
    return b;
}

// Reads, alters and writes back the whole parameter, since the curve bits and the grid bit share
// it. With 0x003 stored, setting 0x400 writes 0x403, and clearing 0x001 then writes 0x402.
void SchreibeBit(int bit, bool an)
{
    const T_INTEGER32 alt = para(STATUS_BUTTONS);
    put_parameter(STATUS_BUTTONS, 0, T_INTEGER16(an ? alt | bit : alt & ~bit), SPEICHERN, FALSE);
}

} // namespace

AnzeigeGraph::AnzeigeGraph(QWidget *parent) : QDialog(parent), sTabellen(1)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3"));
    scene = new QGraphicsScene(this);
    scene2 = new QGraphicsScene(this);
    graphicsView = Ansicht(this, 20, scene, SZENE_LINKS);
    graphicsView2 = Ansicht(this, 430, scene2, SZENE_RECHTS);

    ButtonZoomLinks = GraphTaste(this, 180, 25, ":images/Graph/zoom_r");
    ButtonPlus = GraphTaste(this, 380, 30, ":images/Graph/lupe_plus_r");
    ButtonMinus = GraphTaste(this, 380, 90, ":images/Graph/lupe_minus_r");
    ButtonRaster = GraphTaste(this, 380, 170, ":images/Graph/gitter_r");
    ButtonZoomRechts = GraphTaste(this, 580, 25, ":images/Graph/zoom_r");
    connect(ButtonZoomLinks, &QPushButton::clicked, this, &AnzeigeGraph::OnButton_ZoomLinks_clicked);
    connect(ButtonPlus, &QPushButton::clicked, this, &AnzeigeGraph::OnButton_Plus_clicked);
    connect(ButtonMinus, &QPushButton::clicked, this, &AnzeigeGraph::OnButton_Minus_clicked);
    connect(ButtonRaster, &QPushButton::clicked, this, &AnzeigeGraph::OnButton_Raster_clicked);
    connect(ButtonZoomRechts, &QPushButton::clicked, this, &AnzeigeGraph::OnButton_ZoomRechts_clicked);

    const T_INTEGER32 status = para(STATUS_BUTTONS);
    RasterEinblenden = (status & RASTER_BIT) != 0;
    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);
    iExpDruck = rz[0].druck_mb_exp.load();

    // Entry k must be the slot that passes k to Umschalten: the same index selects the key, its
    // picture and its bit in Kurven.
    void (AnzeigeGraph::*const klick[KURVEN])() = {
        &AnzeigeGraph::Button_0_Clicked, &AnzeigeGraph::Button_1_Clicked, &AnzeigeGraph::Button_2_Clicked,
        &AnzeigeGraph::Button_3_Clicked, &AnzeigeGraph::Button_4_Clicked, &AnzeigeGraph::Button_5_Clicked,
        &AnzeigeGraph::Button_6_Clicked};
    for (int k = 0; k < KURVEN; ++k) {
        const int x = 15 + 192 * (k % 4), y = k < 4 ? 230 : 280;
        auto *b = new ClickTextButton(x, y, 190, 45, this, Qt::black);
        CButton[k] = b;
        // The disabled state is the lasting mark of a missing sensor: Aktiv and Ontimer test it,
        // so such a key needs no name or slot.
        if (!Vorhanden(eKurve(k))) {
            b->setEnabled(false); // empty and inert
            continue;
        }
        b->Released_Picture = QPixmap(QString::fromLatin1(Kurven[k].bild));
        b->ClickedPicture = QPixmap(QStringLiteral(":images/Graph/graph_p"));
        ParaName[k] = Name(eKurve(k));
        b->setText(LegendenText(ParaName[k], eKurve(k), Decimals(eKurve(k))));
        b->isAktive = (status & Kurven[k].bit) != 0;
        connect(b, &QPushButton::clicked, this, klick[k]);
    }

    ClickButton *rechts = nullptr;
    SeitenKarussell::Platziere(KARUSSELL_TREND, this, &ButtonLinks, &rechts, &ActDots);
    if (ButtonLinks)
        connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeGraph::OnButton_Links_clicked);

    timerGraph = new QTimer(this);
    connect(timerGraph, &QTimer::timeout, this, &AnzeigeGraph::Ontimer);
    timerGraph->start(1000);

    // The ring must be chosen before its position is read, and the keys above must exist before
    // either chart is drawn, because Aktiv asks them which curves to show.
    SetzeIstwertEintrag();
    LeseRing();
    ZeichneGraph();
    ZeichneGraph_2();
}

bool AnzeigeGraph::Aktiv(eKurve k) const { return CButton[k] && CButton[k]->isEnabled() && CButton[k]->isAktive; }

sAuswahl AnzeigeGraph::Auswahl() const
{
    sAuswahl a;
    for (int k = 0; k < KURVEN; ++k)
        a.an[k] = Aktiv(eKurve(k));
    return a;
}

int AnzeigeGraph::Decimals(eKurve k) const
{
    if (IstTemperatur(k))
        return iExp;
    return k == KURVE_DURCHFLUSS ? 1 : iExpDruck;
}

void AnzeigeGraph::LeseRing() { Stand = LeseStand(IstWertEintrag); }

// Level, ring and spacings change together, because points and label tables must agree on the
// level. Stand is not touched and still describes the former ring, so LeseRing has to run before
// the next drawing, as in Ontimer and SaveStatus.
void AnzeigeGraph::SetzeIstwertEintrag()
{
    iZoom = Stufe(para(GRAPH_RES));
    IstWertEintrag = Ring(iZoom);
    posTabOffset = Stufen[iZoom].posTabOffset;
    posScreen_offset = Stufen[iZoom].posScreen_offset;
}

void AnzeigeGraph::GetMinMax()
{
    const sBereich b =
        TemperaturSkala(IstWertEintrag, Stand, IstWertEintrag1Min10Min, Auswahl(), 1, 2, para(GRAD_C_F) == 2);
    iMinValue = b.min;
    iMaxValue = b.max;
}

void AnzeigeGraph::ErmittleMB()
{
    const sGerade g = Gerade({iMinValue, iMaxValue}, 120, 60);
    Var_m = g.m;
    Var_b = g.b;
}

void AnzeigeGraph::GetMinMaxRechts()
{
    sBereich fl, dr;
    DurchflussDruckSkala(IstWertEintrag, Stand, IstWertEintrag1Min10Min, Auswahl(), 2, 2, 400, fl, dr);
    iMinValueDurchfl = fl.min;
    iMaxValueDurchfl = fl.max;
    iMinValueDruck = dr.min;
    iMaxValueDruck = dr.max;
}

void AnzeigeGraph::ErmittleMBRechts()
{
    const sGerade fl = Gerade({iMinValueDurchfl, iMaxValueDurchfl}, 120, 60);
    const sGerade dr = Gerade({iMinValueDruck, iMaxValueDruck}, 120, 60);
    Var_mDurchfl = fl.m;
    Var_bDurchfl = fl.b;
    Var_mDruck = dr.m;
    Var_bDruck = dr.b;
}

// Each chart passes its own marker, so that drawing the left one does not make the right one look
// up to date. Once the ring holds a sample the answer is false and the charts are redrawn every
// tick.
bool AnzeigeGraph::RahmenSteht(int &rahmen)
{
    if (!IstWertEintrag)
        return true; // the rings are made at start-up; none, nothing to draw
    // Level and grid packed in one number: level 2 gives 4 without and 5 with the grid, level 3
    // gives 6 or 7. No state yields -1, so the first call with a ring asks for a drawing.
    const int jetzt = iZoom * 2 + (RasterEinblenden ? 1 : 0);
    if (Stand.Anzahl() == 0 && rahmen == jetzt)
        return true;
    rahmen = jetzt;
    return false;
}

// Range and line come first because ZeichneRaster, handed on as a callback, takes no arguments and
// reads them from the members.
void AnzeigeGraph::ZeichneGraph()
{
    const sPunkte p = Punkte(Stand, BREITE_LINKS, posTabOffset, posScreen_offset);
    GetMinMax();
    ErmittleMB();
    // Axes, grid and the level's labels stand from the first drawing on,
    // also before the ring holds a sample or yields a point (one sample at
    // a step of two); an empty ring then leaves them as they are.
    if (RahmenSteht(RahmenLinks))
        return;
    std::vector<sKurvenZug> zuege;
    for (eKurve k : TEMPERATUREN)
        if (Aktiv(k))
            zuege.push_back({k, {Var_m, Var_b}, k == KURVE_SOLLWERT ? 10 : 8});
    ZeichneChart(scene, *IstWertEintrag, p, zuege, [this] { ZeichneRaster(); });
}

void AnzeigeGraph::ZeichneGraph_2()
{
    const sPunkte p = Punkte(Stand, BREITE_RECHTS, posTabOffset, posScreen_offset);
    GetMinMaxRechts();
    ErmittleMBRechts();
    if (RahmenSteht(RahmenRechts))
        return;
    std::vector<sKurvenZug> zuege;
    for (eKurve k : DURCHFLUSS_DRUCK) {
        if (!Aktiv(k))
            continue;
        // Flow and pressure share the chart area but have a line each, so a curve must be given
        // the pair of its own quantity.
        const bool durchfluss = k == KURVE_DURCHFLUSS;
        zuege.push_back({k, durchfluss ? sGerade{Var_mDurchfl, Var_bDurchfl} : sGerade{Var_mDruck, Var_bDruck}, 8});
        const std::atomic<T_INTEGER16> *reihe = Reihe(*IstWertEintrag, k);
        for (int i = 1; i < p.anzahl; ++i) {
            const T_INTEGER16 v = Probe(reihe, p.Slot(i));
            if (v < 0)
                qDebug().nospace() << "Pos: " << p.Slot(i) << "  Istwert= " << v;
        }
    }
    ZeichneChart(scene2, *IstWertEintrag, p, zuege, [this] { ZeichneRasterRechts(); });
}

namespace {

// The scale bar that stands for the grid when it is off: one column wide,
// with its time span above it; and a faint line at the chart area's foot
// from UNTEN_LINKS to UNTEN_RECHTS.
void Massstab(QGraphicsScene *scene, int spalte, const QString &text, qreal untenLinks, qreal untenRechts)
{
    Linie(scene, 190, 55, 190 + spalte, 55);
    Linie(scene, 190, 52, 190, 58);
    Linie(scene, 190 + spalte, 52, 190 + spalte, 58);
    Text(scene, text, 200, 40, 12);
    Linie(scene, untenLinks, 199, untenRechts, 199, QColor(250, 250, 250));
}

} // namespace

void AnzeigeGraph::ZeichneRaster()
{
    const bool zehntel = para(GRAD_C_F) == 2;
    Text(scene, sFkt_TemperaturEinheit(), -22, 25, 12, Qt::black);
    const std::vector<int> werte = Teilung({iMinValue, iMaxValue});
    // The top label becomes the maximum after Var_m and Var_b were computed, so labels, grid lines
    // and curves still use the same line. GetMinMax sets the value afresh at the next drawing.
    iMaxValue = werte.back();
    int yLetzte = 0;
    for (int v : werte) {
        yLetzte = int(float(v) * Var_m + Var_b);
        Text(scene, Beschriftung(v, zehntel), -32, yLetzte - 10, 12);
        if (RasterEinblenden)
            Linie(scene, 0, yLetzte, BREITE_LINKS, yLetzte);
    }
    if (!RasterEinblenden) {
        Massstab(scene, StartVal[iZoom], ZoomStufe[iZoom], 0, 299);
        return;
    }
    // yLetzte now holds the y of the last label, the axis maximum, where the column lines begin;
    // the label loop has to come first.
    for (int j = 0; j < Spalten[iZoom]; ++j) {
        const int x = OffsetLine[iZoom] + j * StartVal[iZoom];
        Linie(scene, x, yLetzte, x, 180);
        Text(scene, Einheit[iZoom][j], x - 15, 185, 12);
    }
}

void AnzeigeGraph::ZeichneRasterRechts()
{
    int yLetzte = 0;
    // Draws one axis and writes its top label back into max. yLetzte is shared by both calls: with
    // flow and pressure shown, the column lines start at the top of the pressure axis, which is
    // drawn last.
    auto achse = [&](int &min, int &max, float m, float b, qreal x, bool zehntel) {
        const std::vector<int> werte = Teilung({min, max});
        max = werte.back();
        for (int v : werte) {
            yLetzte = int(float(v) * m + b);
            Text(scene2, Beschriftung(v, zehntel), x, yLetzte - 10, 12);
            if (RasterEinblenden)
                Linie(scene2, 0, yLetzte, BREITE_RECHTS, yLetzte);
        }
    };
    if (Aktiv(KURVE_DURCHFLUSS)) {
        Text(scene2, sFkt_DurchflussEinheit(), -40, 25, 12, Qt::black);
        achse(iMinValueDurchfl, iMaxValueDurchfl, Var_mDurchfl, Var_bDurchfl, -50, true);
    }
    if (Aktiv(KURVE_DRUCK_BEHAELTER) || Aktiv(KURVE_DRUCK_VL)) {
        Text(scene2, sFkt_DruckEinheit(), 270, 25, 12, Qt::black);
        achse(iMinValueDruck, iMaxValueDruck, Var_mDruck, Var_bDruck, 270, iExpDruck >= 1);
    }
    if (!RasterEinblenden) {
        Massstab(scene2, StartVal[iZoom], ZoomStufe[iZoom], -50, 289);
        return;
    }
    // One column line fewer than the left chart: its labels start at the
    // left chart's second one.
    for (int i = 0; i + 1 < Spalten[iZoom]; ++i) {
        // With five columns i runs from 0 to 3 and takes labels 1 to 4; the limit on i + 1 keeps
        // the label index inside the level's columns.
        const int x = OffsetLine[iZoom] + i * StartVal[iZoom];
        Linie(scene2, x, yLetzte, x, 180);
        Text(scene2, Einheit[iZoom][i + 1], x - 15, 185, 12);
    }
}

// The charts are brought up to date before CheckForDialogBox, so that a box, should one open and
// wait for an answer, does not hold up this tick's drawing.
void AnzeigeGraph::Ontimer()
{
    for (int k = 0; k < KURVEN; ++k)
        if (CButton[k]->isEnabled())
            CButton[k]->setText(LegendenText(ParaName[k], eKurve(k), Decimals(eKurve(k))));
    LeseRing();
    ZeichneGraph();
    ZeichneGraph_2();
    CheckForDialogBox();
}

// The parameter is written first because SetzeIstwertEintrag reads it back. Nothing is drawn here;
// at the next tick RahmenSteht sees another level and lets even an empty ring's chart be redrawn.
void AnzeigeGraph::SchreibeZoom(int stufe)
{
    put_parameter(GRAPH_RES, 0, T_INTEGER16(stufe), SPEICHERN, FALSE);
    SetzeIstwertEintrag();
}

// A lower level is a shorter window, so plus counts down: 2 becomes 1. At the parameter's lower
// limit the tap has no effect and nothing is stored.
void AnzeigeGraph::OnButton_Plus_clicked()
{
    // From the level in use: a stored value outside 0..4 counts as level 1.
    const int stufe = Stufe(para(GRAPH_RES));
    if (stufe > get_scan_grenze(GRAPH_RES, 0, false))
        SchreibeZoom(stufe - 1);
}

void AnzeigeGraph::OnButton_Minus_clicked()
{
    const int stufe = Stufe(para(GRAPH_RES));
    if (stufe < get_scan_grenze(GRAPH_RES, 0, true))
        SchreibeZoom(stufe + 1);
}

void AnzeigeGraph::OnButton_Raster_clicked()
{
    RasterEinblenden = !RasterEinblenden;
    SchreibeBit(RASTER_BIT, RasterEinblenden);
}

// The key must have been toggled already, as Umschalten does, because its isAktive is what gets
// stored. The chart that does not hold the curve is left for the next tick.
void AnzeigeGraph::SaveStatus(int bit, int taste)
{
    SchreibeBit(bit, CButton[taste]->isAktive);
    LeseRing();
    if (IstTemperatur(taste))
        ZeichneGraph();
    else
        ZeichneGraph_2();
}

void AnzeigeGraph::Umschalten(int taste)
{
    CButton[taste]->ToggleClick();
    SaveStatus(Kurven[taste].bit, taste);
}

void AnzeigeGraph::Button_0_Clicked() { Umschalten(0); }
void AnzeigeGraph::Button_1_Clicked() { Umschalten(1); }
void AnzeigeGraph::Button_2_Clicked() { Umschalten(2); }
void AnzeigeGraph::Button_3_Clicked() { Umschalten(3); }
void AnzeigeGraph::Button_4_Clicked() { Umschalten(4); }
void AnzeigeGraph::Button_5_Clicked() { Umschalten(5); }
void AnzeigeGraph::Button_6_Clicked() { Umschalten(6); }

// The last argument is what tells the two enlarge keys apart: 1 for the temperature chart, 0 for
// flow and pressure.
void AnzeigeGraph::OnButton_ZoomLinks_clicked()
{
    AktMenu = &MenuGraphZoom;
    if (MenuWorker)
        MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH_2, this, 1);
}

void AnzeigeGraph::OnButton_ZoomRechts_clicked()
{
    AktMenu = &MenuGraphZoom;
    if (MenuWorker)
        MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH_2, this, 0);
}

void AnzeigeGraph::OnButton_Links_clicked() { SeitenKarussell::Links(KARUSSELL_TREND, this); }
