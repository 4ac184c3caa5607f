#pragma once
// The trend page, last page of the operating carousel: two line charts of
// the history rings, refreshed once a second. Left the temperatures (set
// point, actual value, return, external sensor), right flow and the two
// pressures. The operator picks the time window (1 minute to 24 hours)
// with the magnifiers, switches the grid, shows or hides each curve with
// its legend key (which also shows the live value) and enlarges either
// chart. Curves (bits 0x001..0x040), grid (0x400) and zoom (GRAPH_RES) are
// parameters, written with storage at every change.
//
//   element            x, y        size      content
//   temperature chart  20, 20      350x200   scene: x 0..300, y 60 (top) .. 180
//   flow/pressure      430, 20     350x200   scene: x 0..240, y 60 .. 180
//   enlarge left       180, 25     38x38     Graph/zoom_r
//   magnifier +        380, 30     38x38     shorter window (GRAPH_RES - 1)
//   magnifier -        380, 90     38x38     longer window (GRAPH_RES + 1)
//   grid               380, 170    38x38     grid or scale bar
//   enlarge right      580, 25     38x38     Graph/zoom_r
//   legend keys 0..3   15 + 192k, 230      190x45   set point, return, flow, tank pressure
//   legend keys 4..6   15 + 192k, 280      190x45   actual value, external, supply pressure
//   left arrow, dots   carousel (trend page)
//
// A legend key whose sensor is not fitted stays empty and inert, and its
// curve is never drawn, whatever its bit says.
//
// GUI thread only; the rings are read without a lock (TrendDaten.h).

#include "Application/Anzeigen/TrendDaten.h"

#include <QDialog>
#include <QString>

class ClickButton;
class ClickTextButton;
class LocationDots;
class QGraphicsScene;
class QGraphicsView;
class QTimer;

class AnzeigeGraph : public QDialog, public Trend::sTabellen {
    Q_OBJECT
public:
    explicit AnzeigeGraph(QWidget *parent = nullptr);
    void reject() override {}

    ClickButton *ButtonPlus, *ButtonMinus, *ButtonRaster, *ButtonZoomLinks, *ButtonZoomRechts;
    ClickButton *ButtonLinks = nullptr;
    ClickTextButton *CButton[8] = {};
    QString ParaName[8];
    QGraphicsView *graphicsView, *graphicsView2;
    QGraphicsScene *scene, *scene2;
    QTimer *timerGraph;
    LocationDots *ActDots = nullptr;

    cIstwertEintrag *IstWertEintrag = nullptr;
    int iZoom = 1, posTabOffset = 2, posScreen_offset = 1;
    int iExp = 0, iExpDruck = 0;
    int iMinValue = 0, iMaxValue = 400;
    float Var_m = 0, Var_b = 0;
    int iMinValueDurchfl = 0, iMaxValueDurchfl = 400;
    float Var_mDurchfl = 0, Var_bDurchfl = 0;
    int iMinValueDruck = 0, iMaxValueDruck = 400;
    float Var_mDruck = 0, Var_bDruck = 0;
    bool RasterEinblenden = false;

    // Ring, step and spacing of the level GRAPH_RES selects.
    void SetzeIstwertEintrag();
    // Temperature scale from the shown temperature curves, and its axis.
    void GetMinMax();
    void ErmittleMB();
    // Flow and pressure scales, and their axes.
    void GetMinMaxRechts();
    void ErmittleMBRechts();
    // The two charts: axes, grid and the level's labels, and the curves once
    // the ring yields a point. An empty ring leaves a chart as it stands
    // when that drawing is of the level shown, and draws the level's axes,
    // grid and labels without curves otherwise.
    void ZeichneGraph();
    void ZeichneGraph_2();
    void ZeichneRaster();
    void ZeichneRasterRechts();
    // Writes STATUS_BUTTONS with BIT set when legend key TASTE is now
    // active, cleared when not (with storage), and redraws its chart.
    void SaveStatus(int bit, int taste);

public slots:
    void OnButton_Plus_clicked();
    void OnButton_Minus_clicked();
    void OnButton_Raster_clicked();
    void OnButton_ZoomLinks_clicked();
    void OnButton_ZoomRechts_clicked();
    void OnButton_Links_clicked();
    void Ontimer();
    void Button_0_Clicked();
    void Button_1_Clicked();
    void Button_2_Clicked();
    void Button_3_Clicked();
    void Button_4_Clicked();
    void Button_5_Clicked();
    void Button_6_Clicked();

private:
    // Reads the selected ring's position once for the next drawing.
    void LeseRing();
    // Whether legend key K is present and active.
    bool Aktiv(Trend::eKurve k) const;
    Trend::sAuswahl Auswahl() const;
    int Decimals(Trend::eKurve k) const;
    void Umschalten(int taste);
    void SchreibeZoom(int stufe);

    // True when a chart can stay as it is: the ring read holds no sample
    // and RAHMEN, what the chart was last drawn for (zoom level and grid),
    // is what is shown now. Otherwise RAHMEN becomes that, and the caller
    // draws the chart.
    bool RahmenSteht(int &rahmen);

    Trend::sRingStand Stand;
    // What each chart was last drawn for: zoom level * 2 + grid shown
    // (-1: nothing yet).
    int RahmenLinks = -1, RahmenRechts = -1;
};
