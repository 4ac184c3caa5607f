// The keys of the service info screen.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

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

void Info(Tabelle &t)
{
    t["images/info/FirmwareUpdate_r"] = TasteMit(BLAU, Einspielen, WEISS, 48);
    t["images/info/FirmwareUpdate_p"] = TasteMit(DUNKELBLAU, Einspielen, WEISS, 48);
}

const Familie familie(Info);

} // namespace
} // namespace bilder
