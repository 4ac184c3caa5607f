// The trend charts: legend keys tinted in their curve's colour (neutral
// when the curve is off), the legend marks of the enlarged chart, and the
// small keys for enlarging, zooming, the grid and going back.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

// The curve colours by legend key (graph_1 .. graph_7): set point, return,
// flow, tank pressure, actual value, external sensor, supply pressure.
const QColor KURVE[7] = {QColor(0, 188, 255),  QColor(125, 22, 206), QColor(234, 204, 54), QColor(148, 153, 70),
                         QColor(255, 0, 183),  QColor(0, 98, 174),   QColor(251, 176, 19)};

QColor Mische(const QColor &a, const QColor &b, double anteilA)
{
    auto m = [&](int x, int y) { return int(x * anteilA + y * (1 - anteilA) + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// A legend key: a pale face of the curve's colour with a frame and, along
// the bottom, the curve's line; the label is drawn over it in black. Off:
// a pale grey face, grey frame, no line.
Zeichner LegendenTaste(QColor farbe, bool an)
{
    return [=](QPainter &p, const QSizeF &s) {
        const QColor flaeche = an ? Mische(farbe, WEISS, 0.22) : QColor(236, 237, 238);
        Taste(p, s, flaeche, 8);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(an ? farbe : QColor(200, 201, 203), 2));
        p.drawRoundedRect(QRectF(2, 2, s.width() - 4, s.height() - 6), 7, 7);
        if (an) {
            p.setPen(Strich(farbe, 4));
            p.drawLine(QPointF(16, s.height() - 10), QPointF(s.width() - 16, s.height() - 10));
        }
    };
}

// A legend mark: the curve's line with its end dot.
Zeichner Marke(QColor farbe)
{
    return [=](QPainter &p, const QSizeF &s) {
        const double m = s.height() / 2;
        p.setPen(Strich(farbe, 3));
        p.drawLine(QPointF(1.5, m), QPointF(s.width() - 1.5, m));
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawEllipse(QPointF(s.width() / 2, m), 4.5, 4.5);
    };
}

// Corner brackets of a square: with their corners at the square's corners
// (enlarge), or turned round with their corners inside (back to the page).
void Ecken(QPainter &p, double x, double y, double g, const QColor &c, bool aussen)
{
    p.setPen(Strich(c, g * 0.13));
    p.setBrush(Qt::NoBrush);
    const double l = g * 0.34;
    for (int ex : {0, 1}) {
        for (int ey : {0, 1}) {
            const double cx = x + ex * g, cy = y + ey * g;     // the square's corner
            const double sx = ex ? -1 : 1, sy = ey ? -1 : 1;   // towards the centre
            const double qx = cx + sx * l, qy = cy + sy * l;   // the corner inside
            QPainterPath w;
            if (aussen) {
                w.moveTo(qx, cy);
                w.lineTo(cx, cy);
                w.lineTo(cx, qy);
            } else {
                w.moveTo(cx, qy);
                w.lineTo(qx, qy);
                w.lineTo(qx, cy);
            }
            p.drawPath(w);
        }
    }
}

void Vergroessern(QPainter &p, double x, double y, double g, const QColor &c) { Ecken(p, x, y, g, c, true); }
void Verkleinern(QPainter &p, double x, double y, double g, const QColor &c) { Ecken(p, x, y, g, c, false); }

// A magnifier with plus or minus in its glass.
void Lupe(QPainter &p, double x, double y, double g, const QColor &c, bool plus)
{
    const QPointF m(x + g * 0.42, y + g * 0.42);
    const double r = g * 0.32;
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.1));
    p.drawEllipse(m, r, r);
    p.setPen(Strich(c, g * 0.16));
    p.drawLine(QPointF(m.x() + r * 0.78, m.y() + r * 0.78), QPointF(x + g * 0.94, y + g * 0.94));
    p.setPen(Strich(c, g * 0.09));
    const double a = r * 0.52;
    p.drawLine(QPointF(m.x() - a, m.y()), QPointF(m.x() + a, m.y()));
    if (plus)
        p.drawLine(QPointF(m.x(), m.y() - a), QPointF(m.x(), m.y() + a));
}

void LupePlus(QPainter &p, double x, double y, double g, const QColor &c) { Lupe(p, x, y, g, c, true); }
void LupeMinus(QPainter &p, double x, double y, double g, const QColor &c) { Lupe(p, x, y, g, c, false); }

// A chart grid: frame with two lines each way.
void Gitter(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.08));
    p.drawRoundedRect(QRectF(x + g * 0.06, y + g * 0.06, g * 0.88, g * 0.88), g * 0.08, g * 0.08);
    p.setPen(Strich(c, g * 0.06));
    for (double t : {0.35, 0.65}) {
        p.drawLine(QPointF(x + g * t, y + g * 0.1), QPointF(x + g * t, y + g * 0.9));
        p.drawLine(QPointF(x + g * 0.1, y + g * t), QPointF(x + g * 0.9, y + g * t));
    }
}

Zeichner KleineTaste(Glyphe glyph)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, BLAU, 8);
        const double g = s.width() * 0.58;
        glyph(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, WEISS);
    };
}

void Trendbilder(Tabelle &t)
{
    for (int k = 0; k < 7; ++k) {
        t[QStringLiteral("images/Graph/graph_%1").arg(k + 1)] = LegendenTaste(KURVE[k], true);
        t[QStringLiteral("images/Graph/legende_%1").arg(k + 1)] = Marke(KURVE[k]);
    }
    t["images/Graph/graph_p"] = LegendenTaste(HELLGRAU, false);
    t["images/Graph/zoom_r"] = KleineTaste(Vergroessern);
    t["images/Graph/exit_r"] = KleineTaste(Verkleinern);
    t["images/Graph/lupe_plus_r"] = KleineTaste(LupePlus);
    t["images/Graph/lupe_minus_r"] = KleineTaste(LupeMinus);
    t["images/Graph/gitter_r"] = KleineTaste(Gitter);
    // Pressed: the key sinks, whichever it is.
    t["images/Graph/pm_pressed"] = [](QPainter &p, const QSizeF &s) { Taste(p, s, DUNKELBLAU, 8); };
}

const Familie familie(Trendbilder);

} // namespace
} // namespace bilder
