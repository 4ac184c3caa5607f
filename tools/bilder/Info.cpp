// The keys of the service screens: the info screen's keys, blue released,
// dark blue pressed, pale grey disabled (diagnosis, service ticket,
// maintenance); the maintenance screen's counter reset key (pressed, the
// plain dark key face); the buy key of the spare-parts rows (the rows only
// ever show it disabled).
#include "bilder/Zeichnen.h"

#include <cmath>

namespace bilder {
namespace {

const QColor GESPERRT(232, 232, 232);
const QColor GESPERRT_ZEICHEN(196, 196, 196);

// Software update: a bold arrow down into a tray, new software going in.
void Einspielen(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.11));
    QPainterPath schale;
    schale.moveTo(x + g * 0.1, y + g * 0.6);
    schale.lineTo(x + g * 0.1, y + g * 0.9);
    schale.lineTo(x + g * 0.9, y + g * 0.9);
    schale.lineTo(x + g * 0.9, y + g * 0.6);
    p.drawPath(schale);
    p.setPen(Strich(c, g * 0.13));
    p.drawLine(QPointF(x + g * 0.5, y + g * 0.06), QPointF(x + g * 0.5, y + g * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF spitze;
    spitze << QPointF(x + g * 0.24, y + g * 0.42) << QPointF(x + g * 0.76, y + g * 0.42)
           << QPointF(x + g * 0.5, y + g * 0.72);
    p.drawPolygon(spitze);
}

// Factory settings: a circular arrow turning back, counter-clockwise.
void ZurueckDrehen(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g * 0.5, y + g * 0.52);
    const double r = g * 0.36;
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.12));
    // Qt counts angles counter-clockwise from three o'clock, in 1/16 degree.
    p.drawArc(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), 110 * 16, 290 * 16);
    const double w = 110 * PI / 180;
    const QPointF ende(m.x() + r * std::cos(w), m.y() - r * std::sin(w));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF spitze;
    spitze << ende + QPointF(g * 0.2, -g * 0.02) << ende + QPointF(-g * 0.05, -g * 0.17)
           << ende + QPointF(-g * 0.04, g * 0.16);
    p.drawPolygon(spitze);
}

// Diagnosis: a magnifier over a pulse line.
void Lupe(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g * 0.42, y + g * 0.42);
    const double r = g * 0.3;
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.09));
    p.drawEllipse(m, r, r);
    p.setPen(Strich(c, g * 0.14));
    p.drawLine(QPointF(x + g * 0.65, y + g * 0.65), QPointF(x + g * 0.9, y + g * 0.9));
    p.setPen(Strich(c, g * 0.06));
    QPainterPath puls;
    puls.moveTo(m.x() - r * 0.75, m.y());
    puls.lineTo(m.x() - r * 0.3, m.y());
    puls.lineTo(m.x() - r * 0.1, m.y() - r * 0.5);
    puls.lineTo(m.x() + r * 0.15, m.y() + r * 0.45);
    puls.lineTo(m.x() + r * 0.35, m.y());
    puls.lineTo(m.x() + r * 0.75, m.y());
    p.drawPath(puls);
}

// Service ticket: a ticket with round notches at its sides and a tear line.
void Ticket(QPainter &p, double x, double y, double g, const QColor &c)
{
    QPainterPath karte;
    karte.addRoundedRect(QRectF(x + g * 0.05, y + g * 0.22, g * 0.9, g * 0.56), g * 0.06, g * 0.06);
    QPainterPath kerben;
    kerben.addEllipse(QPointF(x + g * 0.05, y + g * 0.5), g * 0.09, g * 0.09);
    kerben.addEllipse(QPointF(x + g * 0.95, y + g * 0.5), g * 0.09, g * 0.09);
    for (int i = 0; i < 4; ++i)
        kerben.addRect(QRectF(x + g * 0.66, y + g * (0.27 + 0.125 * i), g * 0.05, g * 0.07));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(karte.subtracted(kerben));
}

// Contacts: a person, head and shoulders.
void Person(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.3), g * 0.2, g * 0.2);
    QPainterPath schultern;
    schultern.moveTo(x + g * 0.12, y + g * 0.95);
    schultern.cubicTo(x + g * 0.12, y + g * 0.55, x + g * 0.88, y + g * 0.55, x + g * 0.88, y + g * 0.95);
    schultern.closeSubpath();
    p.drawPath(schultern);
}

// Log book: a closed book with its spine and ruled lines.
void Buch(QPainter &p, double x, double y, double g, const QColor &c, const QColor &boden)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x + g * 0.16, y + g * 0.06, g * 0.68, g * 0.88), g * 0.05, g * 0.05);
    p.setPen(Strich(boden, g * 0.05));
    p.drawLine(QPointF(x + g * 0.3, y + g * 0.06), QPointF(x + g * 0.3, y + g * 0.94));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(x + g * 0.42, y + g * (0.28 + 0.14 * i)), QPointF(x + g * 0.72, y + g * (0.28 + 0.14 * i)));
}

// A shopping cart: basket, handle and two wheels.
void Wagen(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.09));
    QPainterPath korb;
    korb.moveTo(x + g * 0.04, y + g * 0.14);
    korb.lineTo(x + g * 0.2, y + g * 0.14);
    korb.lineTo(x + g * 0.32, y + g * 0.66);
    korb.lineTo(x + g * 0.82, y + g * 0.66);
    korb.lineTo(x + g * 0.94, y + g * 0.3);
    korb.lineTo(x + g * 0.25, y + g * 0.3);
    p.drawPath(korb);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x + g * 0.38, y + g * 0.84), g * 0.08, g * 0.08);
    p.drawEllipse(QPointF(x + g * 0.76, y + g * 0.84), g * 0.08, g * 0.08);
}

// A key of NAME in its three states; the glyph of size G.
void Taste3(Tabelle &t, const QString &name, Glyphe glyph, double g, bool gesperrt)
{
    t[name + QStringLiteral("_r")] = TasteMit(BLAU, glyph, WEISS, g);
    t[name + QStringLiteral("_p")] = TasteMit(DUNKELBLAU, glyph, WEISS, g);
    if (gesperrt)
        t[name + QStringLiteral("_d")] = TasteMit(GESPERRT, glyph, GESPERRT_ZEICHEN, g);
}

void Info(Tabelle &t)
{
    t["images/info/FirmwareUpdate_r"] = TasteMit(BLAU, Einspielen, WEISS, 48);
    t["images/info/FirmwareUpdate_p"] = TasteMit(DUNKELBLAU, Einspielen, WEISS, 48);
    Taste3(t, QStringLiteral("images/info/Reset"), ZurueckDrehen, 50, false);
    Taste3(t, QStringLiteral("images/info/Diagnose"), Lupe, 50, true);
    Taste3(t, QStringLiteral("images/info/ServiceTicket"), Ticket, 52, true);
    Taste3(t, QStringLiteral("images/info/Kontakt"), Person, 46, false);
    const auto buch = [](QColor boden) {
        return [=](QPainter &p, double x, double y, double g, const QColor &c) { Buch(p, x, y, g, c, boden); };
    };
    t["images/info/LogBuch_r"] = TasteMit(BLAU, buch(BLAU), WEISS, 48);
    t["images/info/LogBuch_p"] = TasteMit(DUNKELBLAU, buch(DUNKELBLAU), WEISS, 48);
    Taste3(t, QStringLiteral("images/info/Ersatz"), Zahnrad, 46, false);
    Taste3(t, QStringLiteral("images/info/Wartung"), Schluessel, 46, true);

    t["images/Allgemein/Reset_r"] = TasteMit(BLAU, ZurueckDrehen, WEISS, 30, 1);
    t["images/Allgemein/kaufen_r"] = TasteMit(BLAU, Wagen, WEISS, 26);
    t["images/Allgemein/kaufen_p"] = TasteMit(DUNKELBLAU, Wagen, WEISS, 26);
    t["images/Allgemein/kaufen_dis"] = TasteMit(GESPERRT, Wagen, GESPERRT_ZEICHEN, 26);
}

const Familie familie(Info);

} // namespace
} // namespace bilder
