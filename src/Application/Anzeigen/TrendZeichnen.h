#pragma once
// What both trend screens put into their graphics scenes: grid lines,
// texts, curves with their end dots, and the texts of the legends and axis
// units. GUI thread only.

#include "Application/Anzeigen/TrendDaten.h"

#include <QString>

#include <functional>
#include <vector>

class QGraphicsScene;
class QGraphicsView;

namespace Trend {

// Grid and axis lines.
const QColor LINIE(170, 170, 170);
// Axis labels.
const QColor SCHRIFT(103, 103, 103);

// Shifts the view's drawing by half a pixel, so that whole scene
// coordinates fall on pixel centres and the 1 px grid lines are crisp. The
// view places a scene rectangle at whole pixels only: one whose corner lies
// on half coordinates then shows (x, y) at (x - left, y - top).
void HalbesPixel(QGraphicsView *view);

// A line from (x1, y1) to (x2, y2), by default in the grid colour.
void Linie(QGraphicsScene *scene, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &farbe = LINIE);
// A text with its top left at (x, y) in the shared font at PIXEL px.
void Text(QGraphicsScene *scene, const QString &text, qreal x, qreal y, int pixel, const QColor &farbe = SCHRIFT);

// Curve K through PUNKTE in its pen, with an end dot PUNKT px wide centred
// on the last point. Nothing for no points.
void ZeichneKurve(QGraphicsScene *scene, const std::vector<QPointF> &punkte, eKurve k, int punkt);

// One curve of a chart: curve K on axis G, its end dot PUNKT px wide.
struct sKurvenZug {
    eKurve k;
    sGerade g;
    int punkt;
};

// Draws a chart anew: clears SCENE, has RASTER put in the axes and grid,
// then the curves of ZUEGE through the points P of RING, later ones over
// earlier ones.
void ZeichneChart(QGraphicsScene *scene, const cIstwertEintrag &ring, const sPunkte &p,
                  const std::vector<sKurvenZug> &zuege, const std::function<void()> &raster);

// The label of curve K with its trailing blank ("Sollwert 1 ").
QString Name(eKurve k);
// The legend text of curve K: NAME followed by its live value with
// DECIMALS and its unit; the flow's "----" where the home screen and the
// process list show no number for it.
QString LegendenText(const QString &name, eKurve k, int decimals);

} // namespace Trend
