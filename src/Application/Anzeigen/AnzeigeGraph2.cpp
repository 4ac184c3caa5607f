/*
 * Shows one chart of the trend page enlarged, temperatures or flow and pressure, as
 * isTemperaturGraph says. The constructor builds the widgets with all legend entries hidden; Load,
 * to be called once the flag is set, fills them, reads which curves are on and draws the first
 * picture. A one-second timer then refreshes legend texts and chart. The hidden state of the
 * legend labels records which curves count, for the scale, the axes and the lines. Zoom level and
 * curve choice are read from the stored parameters and not changed here.
 */
#include "Application/Anzeigen/AnzeigeGraph2.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/TrendZeichnen.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QTimer>

using namespace Trend;

namespace {

constexpr int BREITE = 600;
constexpr int OBEN = 32, UNTEN = 288;

constexpr eKurve TEMPERATUR_SLOTS[4] = {KURVE_SOLLWERT, KURVE_RUECKLAUF, KURVE_ISTWERT, KURVE_EXTERN};
// KURVEN fills the slot that has no curve; it must be tested for before Kurven or the selection is
// indexed with it.
constexpr eKurve DURCHFLUSS_DRUCK_SLOTS[4] = {KURVE_DURCHFLUSS, KURVE_DRUCK_BEHAELTER, KURVE_DRUCK_VL, KURVEN};

// The scene's visible rectangle per variant: the axis labels left (and
// right) of the chart fit.
const QRectF SZENE_TEMPERATUR(-90.5, 0.5, 700, 320);
const QRectF SZENE_DURCHFLUSS_DRUCK(-45.5, 0.5, 700, 320);

QLabel *Beschriftet(QWidget *parent, const QRect &ort)
{
    auto *l = new QLabel(parent);
    l->setGeometry(ort);
    // The font is shared and handed out by reference, so its size is set anew before each use;
    // setFont leaves the label with its own copy.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(14);
    l->setFont(f);
    return l;
}

} // namespace

AnzeigeGraph2::AnzeigeGraph2(QWidget *parent) : QDialog(parent), sTabellen(2)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #f5f5f5;"));
    scene = new QGraphicsScene(this);
    graphicsView = new QGraphicsView(scene, this);
    graphicsView->setGeometry(30, 20, 700, 320);
    graphicsView->setFrameShape(QFrame::NoFrame);
    graphicsView->setFrameShadow(QFrame::Plain);
    graphicsView->setLineWidth(0);
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setRenderHint(QPainter::Antialiasing);
    HalbesPixel(graphicsView);

    ButtonZurueck = new ClickButton(740, 40, 38, 38, this);
    ButtonZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Graph/exit_r"));
    ButtonZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Graph/pm_pressed"));
    connect(ButtonZurueck, &QPushButton::clicked, this, &AnzeigeGraph2::OnButtonZurueckClicked);

    EinheitLinks = Beschriftet(this, QRect(35, 0, 40, 20));
    EinheitRechts = Beschriftet(this, QRect(690, 0, 40, 20));
    // Both unit labels start hidden; ZeichneRasterDurchflDruck brings them up with their axes,
    // while the temperature chart writes its unit into the scene.
    for (QLabel *l : {EinheitLinks, EinheitRechts}) {
        l->setStyleSheet(QStringLiteral("color: #676767;"));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        l->hide();
    }
    EinheitRechts->setText(sFkt_DruckEinheit());

    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);
    iExpDruck = rz[0].druck_mb_exp.load();
    // Hidden until Load fills them: no curve is drawn before.
    for (int s = 0; s < 4; ++s) {
        LegendeLabel[s] = Beschriftet(this, QRect(60 + 176 * s, 350, 16, 16));
        GLabel[s] = Beschriftet(this, QRect(81 + 176 * s, 350, 140, 20));
        LegendeLabel[s]->hide();
        GLabel[s]->hide();
    }
    SetzeIstwertEintrag();

    timerGraph2 = new QTimer(this);
    connect(timerGraph2, &QTimer::timeout, this, &AnzeigeGraph2::Ontimer);
    timerGraph2->start(1000);
}

eKurve AnzeigeGraph2::Kurve(int s) const
{
    return isTemperaturGraph ? TEMPERATUR_SLOTS[s] : DURCHFLUSS_DRUCK_SLOTS[s];
}

// Asks isHidden and not isVisible, which in Qt is also false while the page itself is not on
// screen; Load could then draw no curves before the dialog is shown.
bool AnzeigeGraph2::Gezeigt(int s) const { return !GLabel[s]->isHidden(); }

sAuswahl AnzeigeGraph2::Auswahl() const
{
    sAuswahl a;
    for (int s = 0; s < 4; ++s)
        if (Kurve(s) != KURVEN)
            a.an[Kurve(s)] = Gezeigt(s);
    return a;
}

int AnzeigeGraph2::Decimals(eKurve k) const
{
    if (isTemperaturGraph)
        return iExp;
    return k == KURVE_DURCHFLUSS ? 1 : iExpDruck;
}

// An unchanged text skips the font fitting. The fit is asked for with 14 each time, not with the
// current size, so a text once made smaller can grow back. It uses the label's width, which is why
// Load sets the geometry first.
void AnzeigeGraph2::Legende(int s)
{
    QLabel *l = GLabel[s];
    const QString text = LegendenText(ParaName[s], Kurve(s), Decimals(Kurve(s)));
    if (text == l->text())
        return;
    QFont f = l->font();
    f.setPixelSize(i32Fkt_PassendePixel(text, l->width(), 14));
    l->setFont(f);
    l->setText(text);
}

void AnzeigeGraph2::Load()
{
    const T_INTEGER32 status = para(STATUS_BUTTONS);
    if (!isTemperaturGraph) {
        EinheitLinks->setText(sFkt_DurchflussEinheit());
        for (int s = 0; s < 3; ++s) {
            LegendeLabel[s]->setGeometry(55 + 216 * s, 350, 16, 16);
            GLabel[s]->setGeometry(76 + 216 * s, 350, 180, 20);
        }
    }
    scene->setSceneRect(isTemperaturGraph ? SZENE_TEMPERATUR : SZENE_DURCHFLUSS_DRUCK);
    for (int s = 0; s < 4; ++s) {
        const eKurve k = Kurve(s);
        gefuellt[s] = k != KURVEN && Vorhanden(k);
        if (gefuellt[s]) {
            LegendeLabel[s]->setPixmap(QPixmap(QString::fromLatin1(Kurven[k].marke)));
            ParaName[s] = Name(k);
            Legende(s);
        }
        // gefuellt is tested first, so the empty slot never indexes Kurven. A filled slot whose
        // bit is off stays hidden, though Ontimer keeps its text current.
        const bool zeigen = gefuellt[s] && (status & Kurven[k].bit) != 0;
        LegendeLabel[s]->setVisible(zeigen);
        GLabel[s]->setVisible(zeigen);
    }
    SetzeIstwertEintrag();
    Zeichne();
}

// At level 0 the points stand 10 units apart, so 60 steps fill the chart's 600; the other levels
// use one unit a step, giving 600. Called by the constructor and Load but not by the timer, so the
// level stays fixed while the page is open.
void AnzeigeGraph2::SetzeIstwertEintrag()
{
    iZoom = Stufe(para(GRAPH_RES));
    IstWertEintrag = Ring(iZoom);
    posScreen_offset = iZoom == 0 ? 10 : 1;
}

void AnzeigeGraph2::Zeichne()
{
    Stand = LeseStand(IstWertEintrag);
    if (isTemperaturGraph)
        ZeichneGraph();
    else
        ZeichneGraphDurchflDruck();
}

void AnzeigeGraph2::GetMinMax()
{
    const sBereich b =
        TemperaturSkala(IstWertEintrag, Stand, IstWertEintrag1Min10Min, Auswahl(), 1, 1, para(GRAD_C_F) == 2);
    iMinValue = b.min;
    iMaxValue = b.max;
}

void AnzeigeGraph2::ErmittleMB()
{
    // The chart is 256 high: a range of 0..400 gives m = -256 / 400 = -0.64 and b = 288, so 400
    // lies at y 32 and 0 at y 288.
    const sGerade g = Gerade({iMinValue, iMaxValue}, UNTEN - OBEN, OBEN);
    Var_m = g.m;
    Var_b = g.b;
}

// Flow uses the members that hold the temperature range in the other variant, as a page shows one
// variant at a time. ErmittleMBDurchflDruck can therefore reuse ErmittleMB for flow and adds just
// the pressure line.
void AnzeigeGraph2::GetMinMaxDurchflDruck()
{
    sBereich fl, dr;
    DurchflussDruckSkala(IstWertEintrag, Stand, IstWertEintrag1Min10Min, Auswahl(), 1, 1, 80, fl, dr);
    iMinValue = fl.min;
    iMaxValue = fl.max;
    iMinValueDruck = dr.min;
    iMaxValueDruck = dr.max;
}

void AnzeigeGraph2::ErmittleMBDurchflDruck()
{
    ErmittleMB();
    const sGerade dr = Gerade({iMinValueDruck, iMaxValueDruck}, UNTEN - OBEN, OBEN);
    Var_mDruck = dr.m;
    Var_bDruck = dr.b;
}

void AnzeigeGraph2::ZeichneGraph()
{
    const sPunkte p = Punkte(Stand, BREITE, 1, posScreen_offset);
    GetMinMax();
    ErmittleMB();
    if (OhnePunkt(p))
        return;
    // Set point, return, actual value, external sensor: slots 0, 1, 2, 3.
    std::vector<sKurvenZug> zuege;
    for (int s = 0; s < 4; ++s)
        if (Gezeigt(s))
            zuege.push_back({Kurve(s), {Var_m, Var_b}, s == 0 ? 10 : 8});
    // Reached without points when the scene is still empty: axes and grid are drawn, and no curve
    // is attempted.
    if (p.anzahl < 1)
        zuege.clear();
    ZeichneChart(scene, *IstWertEintrag, p, zuege, [this] { ZeichneRaster(); });
}

void AnzeigeGraph2::ZeichneGraphDurchflDruck()
{
    const sPunkte p = Punkte(Stand, BREITE, 1, posScreen_offset);
    GetMinMaxDurchflDruck();
    ErmittleMBDurchflDruck();
    if (OhnePunkt(p))
        return;
    // Flow (slot 0), supply pressure (slot 2), tank pressure (slot 1).
    const sGerade dr{Var_mDruck, Var_bDruck};
    std::vector<sKurvenZug> zuege;
    if (Gezeigt(0))
        zuege.push_back({KURVE_DURCHFLUSS, {Var_m, Var_b}, 10});
    if (Gezeigt(2))
        zuege.push_back({KURVE_DRUCK_VL, dr, 8});
    if (Gezeigt(1))
        zuege.push_back({KURVE_DRUCK_BEHAELTER, dr, 8});
    if (p.anzahl < 1)
        zuege.clear();
    ZeichneChart(scene, *IstWertEintrag, p, zuege, [this] { ZeichneRasterDurchflDruck(); });
}

// Both callers dereference the ring right after this test, so a null ring must give true.
bool AnzeigeGraph2::OhnePunkt(const sPunkte &p) const
{
    // Nothing to draw yet: the chart keeps what it shows, or gets its axes,
    // grid and labels when it shows nothing.
    return !IstWertEintrag || (p.anzahl < 1 && !scene->items().isEmpty());
}

namespace {

// Labels and lines of one axis at X; returns the y of its top label.
int Achse(QGraphicsScene *scene, int min, int &max, float m, float b, qreal x, bool zehntel)
{
    const std::vector<int> werte = Teilung({min, max});
    // The caller's maximum becomes the top label; m and b were computed before and stay, so labels
    // and curves keep the same line.
    max = werte.back();
    int y = 0;
    for (int v : werte) {
        y = int(float(v) * m + b);
        Text(scene, Beschriftung(v, zehntel), x, y - 10, 15);
        Linie(scene, 0, y, BREITE, y);
    }
    return y;
}

void Zeitachse(QGraphicsScene *scene, int anzahl, int offset, int breite, const QString *einheit, int yOben)
{
    for (int j = 0; j < anzahl; ++j) {
        const int x = offset + j * breite;
        Linie(scene, x, yOben, x, UNTEN);
        Text(scene, einheit[j], x - 20, 290, 15);
    }
}

} // namespace

void AnzeigeGraph2::ZeichneRaster()
{
    const int yOben = Achse(scene, iMinValue, iMaxValue, Var_m, Var_b, -50, para(GRAD_C_F) == 2);
    // Must follow Achse, which has set iMaxValue to the top label: the same formula then puts the
    // unit level with that label.
    Text(scene, sFkt_TemperaturEinheit(), -80, int(float(iMaxValue) * Var_m + Var_b) - 10, 15, Qt::black);
    Zeitachse(scene, Spalten[iZoom], OffsetLine[iZoom], StartVal[iZoom], Einheit[iZoom], yOben);
}

// Flow has the left axis, the two pressures share the right one, so either pressure brings it up.
// With both axes shown the column lines start at the top of the pressure axis, drawn last.
void AnzeigeGraph2::ZeichneRasterDurchflDruck()
{
    int yOben = 0;
    if (!LegendeLabel[0]->isHidden()) {
        EinheitLinks->show();
        yOben = Achse(scene, iMinValue, iMaxValue, Var_m, Var_b, -40, true);
    }
    if (!LegendeLabel[1]->isHidden() || !LegendeLabel[2]->isHidden()) {
        EinheitRechts->show();
        yOben = Achse(scene, iMinValueDruck, iMaxValueDruck, Var_mDruck, Var_bDruck, 620, iExpDruck >= 1);
    }
    Zeitachse(scene, Spalten[iZoom], OffsetLine[iZoom], StartVal[iZoom], Einheit[iZoom], yOben);
}

void AnzeigeGraph2::Ontimer()
{
    for (int s = 0; s < 4; ++s)
        if (gefuellt[s])
            Legende(s);
    Zeichne();
    CheckForDialogBox();
}

void AnzeigeGraph2::OnButtonZurueckClicked()
{
    AktMenu = &MenuGraph;
    if (MenuWorker)
        MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH, this, 0);
}
