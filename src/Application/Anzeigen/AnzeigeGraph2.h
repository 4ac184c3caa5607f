#pragma once
// The enlarged trend chart: one chart of the trend page (temperatures, or
// flow and pressures) over nearly the whole content area, every sample of
// the time window drawn, a fixed grid, and a legend of coloured marks with
// live values under it. It has no keys for zoom, grid or curves: it shows
// the level GRAPH_RES and the curves the trend page's legend keys left on
// in STATUS_BUTTONS when it was opened.
//
//   element          x, y        size      content
//   chart            30, 20      700x320   scene: x 0..600, y 32 (top) .. 288
//   back key         740, 40     38x38     Graph/exit_r: the trend page
//   flow unit        35, 0       40x20     shown with the flow axis
//   pressure unit    690, 0      40x20     shown with the pressure axis
//   legend slot s    60 + 176s, 350        16x16 mark, 140x20 text at x + 21
//                    (flow/pressure: 55 + 216s, text 180x20 at x + 21)
//
//   slot   temperatures            flow/pressure
//   0      set point (0x001)       flow (0x004)
//   1      return (0x002)          tank pressure (0x008)
//   2      actual value (0x010)    supply pressure (0x040)
//   3      external (0x020)        -
//
// A slot is shown when its sensor is fitted and its bit is set; exactly the
// curves of the shown slots are drawn and count in the scales.
//
// The factory sets isTemperaturGraph, shows the screen and calls Load.
// GUI thread only; the rings are read without a lock (TrendDaten.h).

#include "Application/Anzeigen/TrendDaten.h"

#include <QDialog>
#include <QString>

class ClickButton;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QTimer;

class AnzeigeGraph2 : public QDialog, public Trend::sTabellen {
    Q_OBJECT
public:
    explicit AnzeigeGraph2(QWidget *parent = nullptr);
    void reject() override {}

    // true: the temperature chart; false: flow and pressures.
    bool isTemperaturGraph = false;
    // Fills the legend of the chosen variant and draws the chart once.
    void Load();

    ClickButton *ButtonZurueck;
    QGraphicsView *graphicsView;
    QGraphicsScene *scene;
    QTimer *timerGraph2;
    QLabel *LegendeLabel[4], *GLabel[4];
    QLabel *EinheitLinks, *EinheitRechts;
    QString ParaName[4];

    cIstwertEintrag *IstWertEintrag = nullptr;
    int iZoom = 1, posScreen_offset = 1;
    int iExp = 0, iExpDruck = 0;
    // Temperature scale, or the flow scale in the flow/pressure variant.
    int iMinValue = 0, iMaxValue = 400;
    float Var_m = 0, Var_b = 0;
    int iMinValueDruck = 0, iMaxValueDruck = 80;
    float Var_mDruck = 0, Var_bDruck = 0;

    void SetzeIstwertEintrag();
    void GetMinMax();
    void ErmittleMB();
    void ZeichneGraph();
    void ZeichneRaster();
    void GetMinMaxDurchflDruck();
    void ErmittleMBDurchflDruck();
    void ZeichneGraphDurchflDruck();
    void ZeichneRasterDurchflDruck();

    // Whether legend slot S is shown (its curve drawn).
    bool Gezeigt(int s) const;

public slots:
    void OnButtonZurueckClicked();
    void Ontimer();

private:
    // The curve of slot S in the chosen variant; KURVEN for none.
    Trend::eKurve Kurve(int s) const;
    Trend::sAuswahl Auswahl() const;
    int Decimals(Trend::eKurve k) const;
    // Renews the text of slot S with the live value, smaller when it would
    // not fit.
    void Legende(int s);
    void Zeichne();
    // True when the chart stays as it is: no point to draw and something
    // already drawn (an empty chart gets its axes, grid and labels).
    bool OhnePunkt(const Trend::sPunkte &p) const;

    bool gefuellt[4] = {};
    bool gezeigt[4] = {};
    Trend::sRingStand Stand;
};
