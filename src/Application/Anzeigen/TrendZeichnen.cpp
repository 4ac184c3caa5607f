// Scene pieces of the trend screens (see TrendZeichnen.h).

#include "Application/Anzeigen/TrendZeichnen.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertText.h"
#include "global.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPainterPath>

namespace Trend {

// Builds the graphics items of a trend chart and the text of its legend. ZeichneChart works out
// the curve points with Kurve, empties the scene, lets the caller draw the grid and puts each
// curve on top through ZeichneKurve. Linie and Text add single pieces, while LegendenText reads
// the live parameter and not the ring. The shift by half a pixel set here replaces the view's
// earlier transform and centres one-pixel lines on a pixel row instead of between two.
void HalbesPixel(QGraphicsView *view) { view->setTransform(QTransform::fromTranslate(0.5, 0.5)); }

void Linie(QGraphicsScene *scene, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &farbe)
{
    scene->addLine(x1, y1, x2, y2, QPen(farbe));
}

void Text(QGraphicsScene *scene, const QString &text, qreal x, qreal y, int pixel, const QColor &farbe)
{
    // The font is a shared reference, so the size set here stays for its next user. The item keeps
    // its own copy, so texts added earlier do not change.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(pixel);
    QGraphicsSimpleTextItem *t = scene->addSimpleText(text, f);
    t->setBrush(farbe);
    t->setPos(x, y);
}

void ZeichneKurve(QGraphicsScene *scene, const std::vector<QPointF> &punkte, eKurve k, int punkt)
{
    if (punkte.empty())
        return;
    const sKurvenArt &art = Kurven[k];
    const QPen stift(art.farbe, art.breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainterPath pfad(punkte.front());
    for (size_t i = 1; i < punkte.size(); ++i)
        pfad.lineTo(punkte[i]);
    scene->addPath(pfad, stift);
    const QPointF &ende = punkte.back();
    // The dot is centred on the newest point: with punkt 6 at x = 300 it spans 297 to 303, plus
    // half the pen width on each side.
    scene->addEllipse(ende.x() - punkt / 2.0, ende.y() - punkt / 2.0, punkt, punkt, stift, QBrush(art.farbe));
}

void ZeichneChart(QGraphicsScene *scene, const cIstwertEintrag &ring, const sPunkte &p,
                  const std::vector<sKurvenZug> &zuege, const std::function<void()> &raster)
{
    std::vector<std::vector<QPointF>> kurven;
    for (const sKurvenZug &z : zuege)
        kurven.push_back(Kurve(Reihe(ring, z.k), p, z.g));
    // Clearing deletes every item of the scene, so pointers kept to earlier items are invalid from
    // here on. The grid must follow the clearing and precede the curves, because later items lie
    // on top. RASTER must hold a callable.
    scene->clear();
    raster();
    for (size_t i = 0; i < zuege.size(); ++i)
        ZeichneKurve(scene, kurven[i], zuege[i].k, zuege[i].punkt);
}

QString Name(eKurve k) { return sFkt_DfText(Kurven[k].text, DF_ERSTE_ZEILE) + QLatin1Char(' '); }

QString LegendenText(const QString &name, eKurve k, int decimals)
{
    // No number where the home screen and the process list show none: the
    // unit off, the flow below its threshold or the pump standing (they
    // blink it), a leak stop, mould emptying.
    if (k == KURVE_DURCHFLUSS
        && (!ses_ein_flag.load() || df_blink_flag.load() || para(LECKSTOP_BETRIEB) != 0 || ls_flag.load()
            || change_aktiv.load()))
        return name + QStringLiteral("----");
    QString wert;
    const int p = Kurven[k].parameter;
    T_INTEGER32 v = para(T_INTEGER16(p));
    // The flow is converted for display only here; the curve itself is drawn from the ring's
    // samples as stored.
    if (k == KURVE_DURCHFLUSS)
        v = i32Fkt_DurchflussAnzeige(v);
    CreateZahlenString(v, decimals, wert, p, true, TRUE);
    return name + wert;
}


} // namespace Trend
