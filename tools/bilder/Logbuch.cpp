// The pictures of the log-book screen: the row keys edit (a pencil; blue,
// pale while the entry is too old to change) and delete (a cross; red,
// pale likewise), and the info screen's log-book key (an open book).
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

const QColor BLASS(232, 232, 232); // unusable key
const QColor BLASS_ZEICHEN(196, 196, 196);

// A pencil lying from the lower left to the upper right: point, shaft
// and the cap at its end.
void Stift(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.save();
    p.translate(x + g / 2, y + g / 2);
    p.rotate(-45);
    const double l = g * 0.9, b = g * 0.22;
    QPainterPath spitze;
    spitze.moveTo(-l / 2, 0);
    spitze.lineTo(-l / 2 + b * 1.1, -b / 2);
    spitze.lineTo(-l / 2 + b * 1.1, b / 2);
    spitze.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(spitze);
    p.drawRect(QRectF(-l / 2 + b * 1.3, -b / 2, l - b * 2.1, b));
    p.drawRoundedRect(QRectF(l / 2 - b * 0.65, -b / 2, b * 0.65, b), b * 0.2, b * 0.2);
    p.restore();
}

void Kreuz(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.16));
    p.drawLine(QPointF(x + g * 0.2, y + g * 0.2), QPointF(x + g * 0.8, y + g * 0.8));
    p.drawLine(QPointF(x + g * 0.8, y + g * 0.2), QPointF(x + g * 0.2, y + g * 0.8));
}

// An open book seen from above: two pages bent down to the spine, a few
// lines of writing on each.
void Logbuch(Tabelle &t)
{
    t["images/Logbuch/bearb_blau"] = TasteMit(BLAU, Stift, WEISS, 32);
    t["images/Logbuch/del_rot"] = TasteMit(ROT, Kreuz, WEISS, 26);
    t["images/Logbuch/del_no"] = TasteMit(BLASS, Kreuz, BLASS_ZEICHEN, 26);
}

const Familie familie(Logbuch);

} // namespace
} // namespace bilder
