// The pictures of the distributor pages.
//
// Circuits page: the inlet piece (58x56) and one pipe piece per circuit
// (79x86, the circuit pitch), so that the row reads as one distributor: a
// steel header runs through every piece at the same height, and from it
// each circuit drops through its valve to a state lamp in the circuit's
// colour (green with a tick, yellow with "!", red with a cross); the last
// circuit's piece closes the header with an end cap.
//
// Overview page: the circuit tiles (198x68) and the common tile (244x91),
// light cards tinted and edged in the state colour with a band along the
// bottom; white with a grey edge while pressed. The texts come from the
// screen.
//
// Keys (47x48): save as limits, the flow control, the freeze key (the view
// changes: two arrows; frozen: a blue snowflake on white; not possible: a
// pale key) and the plain pressed face.
#include "bilder/Zeichnen.h"

#include <QLinearGradient>

namespace bilder {
namespace {

// Header and branch pipes: brushed steel.
const QColor STAHL_HELL(196, 208, 218);
const QColor STAHL(132, 150, 166);
const QColor STAHL_DUNKEL(84, 100, 116);
const QColor VENTIL(64, 72, 80);
const QColor BLASS(232, 232, 232);
const QColor BLASS_ZEICHEN(196, 196, 196);

// The header in the circuit pieces (the inlet piece stands 7 px higher on
// the page). The pressure badges of the page lie above and below it.
constexpr double ROHR_OBEN = 2, ROHR_DICKE = 16;

enum eZustand { GRUEN_Z, GELB_Z, ROT_Z, WEISS_Z };

QColor Farbe(eZustand z)
{
    switch (z) {
    case GRUEN_Z: return GRUEN;
    case GELB_Z: return GELB;
    case ROT_Z: return ROT;
    default: return HELLGRAU;
    }
}

QColor Toenung(eZustand z)
{
    switch (z) {
    case GRUEN_Z: return QColor(224, 243, 228);
    case GELB_Z: return QColor(253, 243, 206);
    case ROT_Z: return QColor(250, 219, 216);
    default: return WEISS;
    }
}

// A horizontal pipe from x1 to x2 with its top at y: steel with a light
// line along its upper third, dark edges.
void Rohr(QPainter &p, double x1, double x2, double y, double dicke)
{
    QLinearGradient g(0, y, 0, y + dicke);
    g.setColorAt(0, STAHL_DUNKEL);
    g.setColorAt(0.3, STAHL_HELL);
    g.setColorAt(0.65, STAHL);
    g.setColorAt(1, STAHL_DUNKEL);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(x1, y, x2 - x1, dicke));
}

// A vertical pipe from y1 to y2 centred at x, in the state colour.
void Abgang(QPainter &p, double x, double y1, double y2, double dicke, const QColor &farbe)
{
    QLinearGradient g(x - dicke / 2, 0, x + dicke / 2, 0);
    g.setColorAt(0, farbe.darker(135));
    g.setColorAt(0.35, farbe.lighter(125));
    g.setColorAt(1, farbe.darker(135));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(x - dicke / 2, y1, dicke, y2 - y1));
}

// The circuit's valve: two dark triangles tip to tip across the branch,
// with the stem and hand wheel of its actuator beside it.
void Ventil(QPainter &p, double x, double y, double b)
{
    p.setPen(Strich(VENTIL, 2));
    p.drawLine(QPointF(x, y), QPointF(x + b + 5, y));
    p.setPen(QPen(VENTIL, 1.5));
    p.setBrush(WEISS);
    p.drawEllipse(QPointF(x + b + 6, y), 3, 3);
    p.setPen(QPen(WEISS, 1));
    p.setBrush(VENTIL);
    QPolygonF oben, unten;
    oben << QPointF(x - b, y - b) << QPointF(x + b, y - b) << QPointF(x, y);
    unten << QPointF(x - b, y + b) << QPointF(x + b, y + b) << QPointF(x, y);
    p.drawPolygon(oben);
    p.drawPolygon(unten);
}

// The state lamp: a disc in the state colour with its sign.
void Lampe(QPainter &p, const QPointF &m, double r, eZustand z)
{
    const QColor farbe = Farbe(z);
    p.setPen(QPen(farbe.darker(140), 1.5));
    p.setBrush(farbe);
    p.drawEllipse(m, r, r);
    switch (z) {
    case GRUEN_Z: {
        p.setPen(Strich(WEISS, r * 0.28));
        QPainterPath haken;
        haken.moveTo(m.x() - r * 0.48, m.y() + r * 0.02);
        haken.lineTo(m.x() - r * 0.12, m.y() + r * 0.38);
        haken.lineTo(m.x() + r * 0.5, m.y() - r * 0.36);
        p.setBrush(Qt::NoBrush);
        p.drawPath(haken);
        break;
    }
    case GELB_Z: {
        const QColor zeichen(60, 45, 0);
        p.setPen(Strich(zeichen, r * 0.26));
        p.drawLine(QPointF(m.x(), m.y() - r * 0.52), QPointF(m.x(), m.y() + r * 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(zeichen);
        p.drawEllipse(QPointF(m.x(), m.y() + r * 0.5), r * 0.15, r * 0.15);
        break;
    }
    case ROT_Z:
        p.setPen(Strich(WEISS, r * 0.26));
        p.drawLine(QPointF(m.x() - r * 0.42, m.y() - r * 0.42), QPointF(m.x() + r * 0.42, m.y() + r * 0.42));
        p.drawLine(QPointF(m.x() - r * 0.42, m.y() + r * 0.42), QPointF(m.x() + r * 0.42, m.y() - r * 0.42));
        break;
    default: break;
    }
}

// One circuit's pipe piece: the header through the whole width (or, for
// the last circuit, to an end cap), the branch with its valve and the lamp.
Zeichner Rohrstueck(eZustand z, bool ende)
{
    return [=](QPainter &p, const QSizeF &s) {
        const double mitte = s.width() / 2;
        Abgang(p, mitte, ROHR_OBEN + ROHR_DICKE - 2, 62, 10, Farbe(z));
        if (ende) {
            Rohr(p, 0, s.width() - 14, ROHR_OBEN, ROHR_DICKE);
            // End cap: a rounded plug a little taller than the pipe.
            p.setPen(QPen(STAHL_DUNKEL, 1));
            p.setBrush(STAHL);
            p.drawRoundedRect(QRectF(s.width() - 16, ROHR_OBEN - 2, 9, ROHR_DICKE + 4), 3, 3);
        } else {
            Rohr(p, 0, s.width(), ROHR_OBEN, ROHR_DICKE);
        }
        // The branch's collar on the header.
        p.setPen(Qt::NoPen);
        p.setBrush(STAHL_DUNKEL);
        p.drawRoundedRect(QRectF(mitte - 8, ROHR_OBEN + ROHR_DICKE - 1, 16, 5), 1.5, 1.5);
        Ventil(p, mitte, 44, 6);
        Lampe(p, QPointF(mitte, 71), 13, z);
    };
}

// The inlet: the supply comes in from the left through a flange into the
// header, the arrow shows the direction of flow; below it the return
// leaves to the left.
void Zulauf(QPainter &p, const QSizeF &s)
{
    const double oben = ROHR_OBEN + 7; // the piece stands 7 px higher than the circuits
    Rohr(p, 0, 12, oben + 4, ROHR_DICKE - 8);
    Rohr(p, 14, s.width(), oben, ROHR_DICKE);
    p.setPen(QPen(STAHL_DUNKEL, 1));
    p.setBrush(STAHL);
    p.drawRoundedRect(QRectF(9, oben - 4, 7, ROHR_DICKE + 8), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(BLAU);
    QPolygonF zu;
    const double y = oben + ROHR_DICKE / 2;
    zu << QPointF(24, y - 2.5) << QPointF(36, y - 2.5) << QPointF(36, y - 6) << QPointF(46, y) << QPointF(36, y + 6)
       << QPointF(36, y + 2.5) << QPointF(24, y + 2.5);
    p.drawPolygon(zu);
    // The return, thinner, with its arrow pointing out.
    const double r = 42;
    Rohr(p, 6, 18, r - 4, 8);
    QPolygonF zurueck;
    zurueck << QPointF(0, r) << QPointF(7, r - 6) << QPointF(7, r + 6);
    p.setBrush(STAHL_DUNKEL);
    p.drawPolygon(zurueck);
}

// A tile: a light card in the state colour's tint, edged in the colour,
// with a band along its bottom. Two pixels of margin keep neighbouring
// tiles apart.
Zeichner Karte(eZustand z)
{
    return [=](QPainter &p, const QSizeF &s) {
        const QRectF karte(2, 2, s.width() - 4, s.height() - 4);
        const QColor farbe = Farbe(z);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawRoundedRect(karte.translated(0, 1.5), 8, 8);
        p.setBrush(Toenung(z));
        p.setPen(QPen(farbe, z == WEISS_Z ? 1.5 : 2.5));
        p.drawRoundedRect(karte.adjusted(1, 1, -1, -1), 8, 8);
        if (z == WEISS_Z)
            return;
        QPainterPath band;
        band.addRoundedRect(karte.adjusted(1, 1, -1, -1), 8, 8);
        QPainterPath unten;
        unten.addRect(QRectF(karte.left(), karte.bottom() - 7, karte.width(), 8));
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawPath(band.intersected(unten));
    };
}

// The flow control: a drop inside a circular arrow.
void Regelung(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(Tropfen(x + g * 0.32, y + g * 0.24, g * 0.36));
    p.setPen(Strich(c, g * 0.08));
    p.setBrush(Qt::NoBrush);
    const QRectF kreis(x + g * 0.06, y + g * 0.06, g * 0.88, g * 0.88);
    p.drawArc(kreis, 120 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The arrow head at the arc's start (120 degrees), pointing along it.
    const QPointF spitze(x + g * 0.5 - g * 0.44 * 0.5, y + g * 0.5 - g * 0.44 * 0.866);
    QPolygonF kopf;
    kopf << spitze + QPointF(-g * 0.16, -g * 0.04) << spitze + QPointF(g * 0.1, -g * 0.12)
         << spitze + QPointF(g * 0.04, g * 0.14);
    p.drawPolygon(kopf);
}

// Frozen: a white key edged in blue with a blue snowflake.
void Eingefroren(QPainter &p, const QSizeF &s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(BLAU.darker(118));
    p.drawRoundedRect(QRectF(1, 2, s.width() - 2, s.height() - 3), 12, 12);
    p.setBrush(WEISS);
    p.setPen(QPen(BLAU, 2));
    p.drawRoundedRect(QRectF(2, 2, s.width() - 4, s.height() - 6), 11, 11);
    Schneeflocke(p, (s.width() - 30) / 2, (s.height() - 3 - 30) / 2, 30, BLAU);
}

void Wasserverteiler(Tabelle &t)
{
    t["images/wasserverteiler/WV_KreislaufStart"] = Zulauf;
    t["images/wasserverteiler/WV_Gruen"] = Rohrstueck(GRUEN_Z, false);
    t["images/wasserverteiler/WV_Gelb"] = Rohrstueck(GELB_Z, false);
    t["images/wasserverteiler/WV_Rot"] = Rohrstueck(ROT_Z, false);
    t["images/wasserverteiler/WV_EndeGruen"] = Rohrstueck(GRUEN_Z, true);
    t["images/wasserverteiler/WV_EndeGelb"] = Rohrstueck(GELB_Z, true);
    t["images/wasserverteiler/WV_EndeRot"] = Rohrstueck(ROT_Z, true);
    const struct {
        const char *name;
        eZustand z;
    } karten[] = {{"gruen", GRUEN_Z}, {"gelb", GELB_Z}, {"rot", ROT_Z}, {"weiss", WEISS_Z}};
    for (const auto &k : karten) {
        t[QStringLiteral("images/wasserverteiler/kreis_%1").arg(QLatin1String(k.name))] = Karte(k.z);
        t[QStringLiteral("images/wasserverteiler/gesamt_%1").arg(QLatin1String(k.name))] = Karte(k.z);
    }
    t["images/wasserverteiler/Eco"] = TasteMit(BLAU, Regelung, WEISS, 32);
    t["images/wasserverteiler/FreezeAktiv"] = TasteMit(BLAU, Wechsel, WEISS, 32);
    t["images/wasserverteiler/FreezeInAktiv"] = Eingefroren;
    t["images/wasserverteiler/FreezeDisabled"] = TasteMit(BLASS, Schneeflocke, BLASS_ZEICHEN, 30);
}

const Familie familie(Wasserverteiler);

} // namespace
} // namespace bilder
