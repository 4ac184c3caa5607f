// The pictures of the recipe screen's rows: the apply key (a mould, grey
// while the recipe is not the active one, green while it is, dark blue
// pressed), the new-description key (a pencil) and the overwrite key (a
// diskette). The stick, new and delete keys are shared with the program
// and alarm log screens.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

const QColor BLASS(232, 232, 232); // unusable key
const QColor BLASS_ZEICHEN(196, 196, 196);

// A mould seen from the side: two halves closed on each other, the cavity
// between them and the sprue from the top.
void Form(QPainter &p, double x, double y, double g, const QColor &c)
{
    QPainterPath haelften;
    haelften.addRoundedRect(QRectF(x + g * 0.08, y + g * 0.22, g * 0.4, g * 0.64), g * 0.05, g * 0.05);
    haelften.addRoundedRect(QRectF(x + g * 0.52, y + g * 0.22, g * 0.4, g * 0.64), g * 0.05, g * 0.05);
    QPainterPath kavitaet;
    kavitaet.addEllipse(QPointF(x + g * 0.5, y + g * 0.56), g * 0.2, g * 0.16);
    kavitaet.addRect(QRectF(x + g * 0.45, y + g * 0.22, g * 0.1, g * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(haelften.subtracted(kavitaet));
    // The sprue bush above the parting line.
    p.drawRect(QRectF(x + g * 0.36, y + g * 0.08, g * 0.28, g * 0.1));
}

// A pencil from the lower left to the upper right, writing on a line.
void Stift(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.save();
    p.translate(x + g * 0.5, y + g * 0.46);
    p.rotate(-45);
    const double l = g * 0.78, b = g * 0.2;
    QPainterPath stift;
    stift.moveTo(-l / 2, 0);
    stift.lineTo(-l / 2 + b * 0.9, -b / 2);
    stift.lineTo(l / 2, -b / 2);
    stift.lineTo(l / 2, b / 2);
    stift.lineTo(-l / 2 + b * 0.9, b / 2);
    stift.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(stift);
    p.restore();
    p.setPen(Strich(c, g * 0.07));
    p.drawLine(QPointF(x + g * 0.1, y + g * 0.92), QPointF(x + g * 0.62, y + g * 0.92));
}

void Werkzeugbilder(Tabelle &t)
{
    t["images/Werkzeug/button_off"] = TasteMit(AUS_GRAU, Form, WEISS, 32);
    t["images/Werkzeug/button_on"] = TasteMit(GRUEN, Form, WEISS, 32);
    t["images/Werkzeug/button_p"] = TasteMit(DUNKELBLAU, Form, WEISS, 32);
    t["images/Werkzeug/bearbeiten_r"] = TasteMit(BLAU, Stift, WEISS, 30);
    t["images/Werkzeug/bearbeiten_no"] = TasteMit(BLASS, Stift, BLASS_ZEICHEN, 30);
    t["images/Werkzeug/save_r"] = TasteMit(BLAU, Diskette, WEISS, 28);
    t["images/Werkzeug/save_p"] = TasteMit(DUNKELBLAU, Diskette, WEISS, 28);
}

const Familie familie(Werkzeugbilder);

} // namespace
} // namespace bilder
