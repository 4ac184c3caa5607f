// The pictures of the program screen: run-mode keys (off grey, running once
// green with the play mark, repeating green with the circling arrows),
// the step badge, the row keys (insert, delete step, copy, configure) and
// the keys the screen shares with the recipe screen (stick, new, delete,
// confirm). Pale grey faces are the keys that cannot be used now.
#include "bilder/Zeichnen.h"

#include <cmath>

namespace bilder {
namespace {

// Fills the picture table with functions that paint on demand: Programmbilder stores a Zeichner
// under each path, to be run with a painter and a size. Nearly all come from Mit, which paints the
// key face and then hands a glyph function the top left corner and side of a square, in which the
// glyph places its strokes as fractions of that side. Glyphs that also paint in the face colour
// take it as boden; KopierenAuf and StickMit bind it so that they fit the Glyphe signature. The
// glyphs leave pen and brush changed, so each sets its own before drawing.
const QColor BLASS(232, 232, 232);      // unusable key
const QColor BLASS_ZEICHEN(196, 196, 196);

// The triangle spans 0.30 to 0.84 g, right of the middle, because its weight lies towards the flat
// side: its centroid is at (0.30 + 0.84 + 0.30) / 3 = 0.48 g. The outline in the fill colour adds
// 0.03 g around it.
void Abspielen(QPainter &p, double x, double y, double g, const QColor &c)
{
    QPainterPath dreieck;
    dreieck.moveTo(x + g * 0.30, y + g * 0.16);
    dreieck.lineTo(x + g * 0.84, y + g * 0.5);
    dreieck.lineTo(x + g * 0.30, y + g * 0.84);
    dreieck.closeSubpath();
    p.setPen(Strich(c, g * 0.06));
    p.setBrush(c);
    p.drawPath(dreieck);
}

// Two arrows chasing each other round a circle.
void Wiederholen(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g / 2, y + g / 2);
    const double r = g * 0.32;
    const QRectF kreis(m.x() - r, m.y() - r, 2 * r, 2 * r);
    p.setBrush(Qt::NoBrush);
    // Flat caps end each arc exactly at its angle, where the base of the head sits.
    p.setPen(QPen(c, g * 0.11, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 2; ++i) {
        // The arcs run from 20 to 145 and from 200 to 325 degrees. Each gap of 55 degrees takes a
        // head, whose tip reaches about 32 degrees past the arc's end (0.2 g along the tangent at
        // radius 0.32 g).
        const double start = 20 + 180 * i; // degrees, counter-clockwise
        p.drawArc(kreis, int(start * 16), int(125 * 16));
        const double w = (start + 125) * PI / 180;
        const QPointF spitze(m.x() + r * std::cos(w), m.y() - r * std::sin(w));
        // Tangent of the arc's end, pointing on along the turn.
        const QPointF t(-std::sin(w), -std::cos(w));
        // Points outward from the centre, at right angles to t; the sines are negated because y
        // grows downwards on the screen.
        const QPointF n(std::cos(w), -std::sin(w));
        const double l = g * 0.2, b = g * 0.14;
        QPainterPath kopf;
        kopf.moveTo(spitze + t * l);
        kopf.lineTo(spitze + n * b);
        kopf.lineTo(spitze - n * b);
        kopf.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(kopf);
        p.setBrush(Qt::NoBrush);
        // The head was filled without a pen, so the second arc would not show unless the arc's pen
        // is set again.
        p.setPen(QPen(c, g * 0.11, Qt::SolidLine, Qt::FlatCap));
    }
}

void Plus(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.16));
    p.drawLine(QPointF(x + g * 0.18, y + g / 2), QPointF(x + g * 0.82, y + g / 2));
    p.drawLine(QPointF(x + g / 2, y + g * 0.18), QPointF(x + g / 2, y + g * 0.82));
}

// The same bar as the horizontal one of Plus, so that the two keys match.
void Minus(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.16));
    p.drawLine(QPointF(x + g * 0.18, y + g / 2), QPointF(x + g * 0.82, y + g / 2));
}

// Two sheets, the front one over the back one.
void Kopieren(QPainter &p, double x, double y, double g, const QColor &c, const QColor &boden)
{
    p.setPen(Strich(c, g * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(x + g * 0.14, y + g * 0.08, g * 0.5, g * 0.6), g * 0.06, g * 0.06);
    // Filling the front sheet with the face colour hides the back sheet's lines beneath it.
    p.setBrush(boden);
    p.drawRoundedRect(QRectF(x + g * 0.36, y + g * 0.3, g * 0.5, g * 0.6), g * 0.06, g * 0.06);
    p.setPen(Strich(c, g * 0.06));
    for (int i = 0; i < 3; ++i) {
        const double yy = y + g * (0.46 + 0.12 * i);
        p.drawLine(QPointF(x + g * 0.47, yy), QPointF(x + g * 0.75, yy));
    }
}

// A USB stick lying upright, with an arrow off it (HOCH) or onto it.
void Stick(QPainter &p, double x, double y, double g, const QColor &c, const QColor &boden, int pfeil)
{
    const double sx = x + g * 0.16;
    p.setPen(Strich(c, g * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(sx + g * 0.06, y + g * 0.1, g * 0.22, g * 0.18)); // plug
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(sx, y + g * 0.28, g * 0.34, g * 0.62), g * 0.07, g * 0.07);
    p.setBrush(boden);
    p.drawRect(QRectF(sx + g * 0.1, y + g * 0.14, g * 0.05, g * 0.06));
    p.drawRect(QRectF(sx + g * 0.19, y + g * 0.14, g * 0.05, g * 0.06));
    // Zero draws the stick alone, leaving the right side free for the cross of StickAus; a
    // positive value points the arrow up, a negative one down.
    if (pfeil == 0)
        return;
    const double ax = x + g * 0.74;
    const double oben = y + g * 0.2, unten = y + g * 0.82;
    p.setPen(Strich(c, g * 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(ax, oben), QPointF(ax, unten));
    // The offset d sets the barbs behind the tip: pointing up, the tip is at 0.2 g and the barbs
    // at 0.36 g; pointing down, 0.82 g and 0.66 g.
    const double spitze = pfeil > 0 ? oben : unten, d = pfeil > 0 ? g * 0.16 : -g * 0.16;
    QPainterPath v;
    v.moveTo(ax - g * 0.15, spitze + d);
    v.lineTo(ax, spitze);
    v.lineTo(ax + g * 0.15, spitze + d);
    p.drawPath(v);
}

void StickAus(QPainter &p, double x, double y, double g, const QColor &c, const QColor &boden)
{
    Stick(p, x, y, g, c, boden, 0);
    // Stick returns with no pen set, so the cross needs its own.
    p.setPen(Strich(c, g * 0.09));
    p.drawLine(QPointF(x + g * 0.6, y + g * 0.3), QPointF(x + g * 0.9, y + g * 0.7));
    p.drawLine(QPointF(x + g * 0.9, y + g * 0.3), QPointF(x + g * 0.6, y + g * 0.7));
}

void Papierkorb(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.08));
    // QPainter fills open paths too; without this the basket would be filled with whatever brush
    // was set before.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x + g * 0.14, y + g * 0.22), QPointF(x + g * 0.86, y + g * 0.22));
    p.drawLine(QPointF(x + g * 0.4, y + g * 0.1), QPointF(x + g * 0.6, y + g * 0.1));
    QPainterPath korb;
    korb.moveTo(x + g * 0.22, y + g * 0.3);
    korb.lineTo(x + g * 0.28, y + g * 0.9);
    korb.lineTo(x + g * 0.72, y + g * 0.9);
    korb.lineTo(x + g * 0.78, y + g * 0.3);
    p.drawPath(korb);
    p.setPen(Strich(c, g * 0.06));
    for (double f : {0.4, 0.5, 0.6})
        p.drawLine(QPointF(x + g * f, y + g * 0.4), QPointF(x + g * f, y + g * 0.8));
}

// The glyph's side is a share of the key's width alone. At 50 x 50 and 0.6 it is 30, placed at x =
// 10 and y = (50 - 3 - 30) / 2 = 8.5, which is 1.5 above the exact middle.
Zeichner Mit(QColor farbe, Glyphe glyph, QColor zeichen, double anteil)
{
    // Captured by copy, since the function runs after Mit has returned and its parameters are
    // gone.
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, s.width() * 0.22);
        const double g = s.width() * anteil;
        glyph(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, zeichen);
    };
}

// The colour must be the one given to Mit for the face, or the front sheet shows as a patch.
Glyphe KopierenAuf(QColor boden)
{
    return [=](QPainter &p, double x, double y, double g, const QColor &c) { Kopieren(p, x, y, g, c, boden); };
}

Glyphe StickMit(QColor boden, int pfeil)
{
    return [=](QPainter &p, double x, double y, double g, const QColor &c) { Stick(p, x, y, g, c, boden, pfeil); };
}

void Programmbilder(Tabelle &t)
{
    // Run mode.
    t["images/Programm/on_grau"] = Mit(AUS_GRAU, Abspielen, WEISS, 0.6);
    t["images/Programm/on_no"] = Mit(BLASS, Abspielen, BLASS_ZEICHEN, 0.6);
    t["images/Programm/run_gruen"] = Mit(GRUEN, Abspielen, WEISS, 0.6);
    t["images/Programm/repeat_gruen"] = Mit(GRUEN, Wiederholen, WEISS, 0.7);
    t["images/Programm/sequenz"] = [](QPainter &p, const QSizeF &s) {
        // A plain badge without a key face. The pen of 2 is centred on the outline, so the inset
        // of 1 keeps the whole stroke inside the picture.
        p.setPen(QPen(GRUEN, 2));
        p.setBrush(GRUEN_HELL);
        p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 6, 6);
    };
    // Row keys.
    t["images/Programm/plus_r"] = Mit(BLAU, Plus, WEISS, 0.62);
    t["images/Programm/plus_p"] = Mit(DUNKELBLAU, Plus, WEISS, 0.62);
    t["images/Programm/minus_r"] = Mit(BLAU, Minus, WEISS, 0.62);
    t["images/Programm/minus_p"] = Mit(DUNKELBLAU, Minus, WEISS, 0.62);
    t["images/Programm/kopieren_r"] = Mit(BLAU, KopierenAuf(BLAU), WEISS, 0.66);
    t["images/Programm/kopieren_no"] = Mit(BLASS, KopierenAuf(BLASS), BLASS_ZEICHEN, 0.66);
    t["images/Programm/zahnrad_r"] = Mit(BLAU, Zahnrad, WEISS, 0.62);
    t["images/Programm/zahnrad_p"] = Mit(DUNKELBLAU, Zahnrad, WEISS, 0.62);
    t["images/Programm/zahnrad_no"] = Mit(BLASS, Zahnrad, BLASS_ZEICHEN, 0.62);
    // Shared with the recipe screen.
    t["images/Werkzeug/USB_upload_r"] = Mit(BLAU, StickMit(BLAU, 1), WEISS, 0.72);
    t["images/Werkzeug/USB_upload_p"] = Mit(DUNKELBLAU, StickMit(DUNKELBLAU, 1), WEISS, 0.72);
    t["images/Werkzeug/USB_download_r"] = Mit(BLAU, StickMit(BLAU, -1), WEISS, 0.72);
    // The lambda drops the boden argument to fit Glyphe; it needs no capture because BLASS is a
    // constant of the file.
    t["images/Werkzeug/USB_offline"] = Mit(BLASS,
        [](QPainter &p, double x, double y, double g, const QColor &c) { StickAus(p, x, y, g, c, BLASS); },
        BLASS_ZEICHEN, 0.72);
    t["images/Werkzeug/plus_r"] = Mit(BLAU, Plus, WEISS, 0.6);
    t["images/Werkzeug/plus_p"] = Mit(DUNKELBLAU, Plus, WEISS, 0.6);
    t["images/Werkzeug/plus_no"] = Mit(BLASS, Plus, BLASS_ZEICHEN, 0.6);
    t["images/Werkzeug/delete_r"] = Mit(ROT, Papierkorb, WEISS, 0.62);
}

const Familie familie(Programmbilder);

} // namespace
} // namespace bilder
