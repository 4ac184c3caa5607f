// The pictures of the alarm log screen: the priority marks of its rows and
// the keys for help, acknowledge, delete, clearing the list and saving it
// to the stick.
//
// State colours: red an alarm to acknowledge, blue a key at rest (also a
// warning to acknowledge), dark blue pressed, pale grey nothing to do.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

const QColor ORANGE(240, 130, 30);
const QColor MARKE_GRAU(170, 172, 175);
const QColor BLASS(232, 232, 232);
const QColor BLASS_ZEICHEN(196, 196, 196);

// A priority mark: an upright bar with round ends.
Zeichner Marke(QColor farbe)
{
    return [=](QPainter &p, const QSizeF &s) {
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), s.width() / 2 - 0.5, s.width() / 2 - 0.5);
    };
}

// ---- Glyphs ----

void Fragezeichen(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.13));
    p.setBrush(Qt::NoBrush);
    QPainterPath haken;
    const double r = g * 0.2, mx = x + g * 0.5, my = y + g * 0.3;
    haken.arcMoveTo(QRectF(mx - r, my - r, 2 * r, 2 * r), 165);
    haken.arcTo(QRectF(mx - r, my - r, 2 * r, 2 * r), 165, -235);
    haken.quadTo(QPointF(mx, my + r * 1.2), QPointF(mx, y + g * 0.66));
    p.drawPath(haken);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(mx, y + g * 0.86), g * 0.085, g * 0.085);
}

void Haken(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.13));
    p.setBrush(Qt::NoBrush);
    QPainterPath h;
    h.moveTo(x + g * 0.14, y + g * 0.52);
    h.lineTo(x + g * 0.4, y + g * 0.78);
    h.lineTo(x + g * 0.88, y + g * 0.24);
    p.drawPath(h);
}

// A waste bin: lid with handle, and a body with three ribs.
void Eimer(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x + g * 0.14, y + g * 0.22), QPointF(x + g * 0.86, y + g * 0.22));
    p.drawLine(QPointF(x + g * 0.38, y + g * 0.2), QPointF(x + g * 0.42, y + g * 0.08));
    p.drawLine(QPointF(x + g * 0.42, y + g * 0.08), QPointF(x + g * 0.58, y + g * 0.08));
    p.drawLine(QPointF(x + g * 0.58, y + g * 0.08), QPointF(x + g * 0.62, y + g * 0.2));
    QPainterPath koerper;
    koerper.moveTo(x + g * 0.22, y + g * 0.32);
    koerper.lineTo(x + g * 0.28, y + g * 0.92);
    koerper.lineTo(x + g * 0.72, y + g * 0.92);
    koerper.lineTo(x + g * 0.78, y + g * 0.32);
    p.drawPath(koerper);
    p.setPen(Strich(c, g * 0.06));
    for (double f : {0.38, 0.5, 0.62})
        p.drawLine(QPointF(x + g * f, y + g * 0.42), QPointF(x + g * (0.5 + (f - 0.5) * 0.85), y + g * 0.82));
}

// The whole list deleted: four lines of a list, struck out by a cross.
void ListeLoeschen(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.08));
    for (int i = 0; i < 4; ++i) {
        const double yy = y + g * (0.16 + 0.22 * i);
        p.drawLine(QPointF(x + g * 0.08, yy), QPointF(x + g * (i < 2 ? 0.84 : 0.46), yy));
    }
    p.setPen(Strich(c, g * 0.1));
    p.drawLine(QPointF(x + g * 0.6, y + g * 0.6), QPointF(x + g * 0.92, y + g * 0.92));
    p.drawLine(QPointF(x + g * 0.92, y + g * 0.6), QPointF(x + g * 0.6, y + g * 0.92));
}

// A key at rest (NAME_r, blue) and pressed (NAME_p, dark blue).
void Taste(Tabelle &t, const QString &name, Glyphe glyph, double g = 30)
{
    t[name + QStringLiteral("_r")] = TasteMit(BLAU, glyph, WEISS, g);
    t[name + QStringLiteral("_p")] = TasteMit(DUNKELBLAU, glyph, WEISS, g);
}

void AlarmLog(Tabelle &t)
{
    t["images/Alarmlog/alarm_rot"] = Marke(ROT);
    t["images/Alarmlog/alarm_orange"] = Marke(ORANGE);
    t["images/Alarmlog/alarm_grau"] = Marke(MARKE_GRAU);
    Taste(t, QStringLiteral("images/Alarmlog/hilfe"), Fragezeichen);
    Taste(t, QStringLiteral("images/Alarmlog/del_alarm"), Eimer);
    Taste(t, QStringLiteral("images/Alarmlog/liste_loeschen"), ListeLoeschen, 32);
    t["images/Alarmlog/ok_rot_r"] = TasteMit(ROT, Haken, WEISS, 30);
    t["images/Alarmlog/ok_blau_r"] = TasteMit(BLAU, Haken, WEISS, 30);
    t["images/Alarmlog/ok_p"] = TasteMit(DUNKELBLAU, Haken, WEISS, 30);
    t["images/Alarmlog/ok_aus"] = TasteMit(BLASS, Haken, BLASS_ZEICHEN, 30);
}

const Familie familie(AlarmLog);

} // namespace
} // namespace bilder
