// The pictures of the home screen: the status keys of the unit (68x68), the
// set-point keys (50x50), and the bars with their symbols.
//
// State colours: green on, grey off, pale grey not fitted, a light face with
// a coloured glyph pressed (also the disabled look of a key that is on).
#include "bilder/Zeichnen.h"

#include <QLinearGradient>

#include <cmath>

namespace bilder {
namespace {

const QColor ORANGE(240, 130, 30);
const QColor EIS(90, 160, 220);
const QColor BLASS(232, 232, 232);   // face of a key that has nothing to offer
const QColor BLASS_ZEICHEN(196, 196, 196);

// ---- Glyphs ----

// A valve in a pipe: two triangles tip to tip under a hand wheel. Open, the
// triangles are hollow and the pipe runs through; closed, they are solid.
void Ventil(QPainter &p, double x, double y, double g, const QColor &c, bool offen)
{
    const double my = y + g * 0.62, h = g * 0.26;
    const double l = x + g * 0.16, r = x + g * 0.84, m = x + g * 0.5;
    p.setPen(Strich(c, g * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x + g * 0.02, my), QPointF(l, my));
    p.drawLine(QPointF(r, my), QPointF(x + g * 0.98, my));
    QPolygonF links, rechts;
    links << QPointF(l, my - h) << QPointF(m, my) << QPointF(l, my + h);
    rechts << QPointF(r, my - h) << QPointF(m, my) << QPointF(r, my + h);
    p.setBrush(offen ? QBrush(Qt::NoBrush) : QBrush(c));
    p.drawPolygon(links);
    p.drawPolygon(rechts);
    if (offen)
        p.drawLine(QPointF(l + g * 0.06, my), QPointF(r - g * 0.06, my));
    p.drawLine(QPointF(m, my), QPointF(m, y + g * 0.2));
    p.drawLine(QPointF(m - g * 0.18, y + g * 0.16), QPointF(m + g * 0.18, y + g * 0.16));
}

// Three arcs over a dot: the gateway's radio link. Struck through when off.
void Funk(QPainter &p, double x, double y, double g, const QColor &c, bool durchgestrichen)
{
    const QPointF m(x + g / 2, y + g * 0.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.08));
    for (int i = 1; i <= 3; ++i) {
        const double r = g * 0.2 * i;
        p.drawArc(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(m, g * 0.07, g * 0.07);
    if (durchgestrichen) {
        p.setPen(Strich(c, g * 0.08));
        p.drawLine(QPointF(x + g * 0.14, y + g * 0.9), QPointF(x + g * 0.86, y + g * 0.1));
    }
}

// Two arrows in opposite directions: data to and from the machine.
void Austausch(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.09));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        const double yy = y + g * (i == 0 ? 0.32 : 0.68);
        const double spitze = i == 0 ? x + g * 0.9 : x + g * 0.1;
        const double ende = i == 0 ? x + g * 0.1 : x + g * 0.9;
        const double s = i == 0 ? -1 : 1; // back from the tip
        p.drawLine(QPointF(ende, yy), QPointF(spitze, yy));
        QPainterPath kopf;
        kopf.moveTo(spitze + s * g * 0.18, yy - g * 0.15);
        kopf.lineTo(spitze, yy);
        kopf.lineTo(spitze + s * g * 0.18, yy + g * 0.15);
        p.drawPath(kopf);
    }
}

// A leaf with its vein: the DavOzer's economy mode.
void Blatt(QPainter &p, double x, double y, double g, const QColor &c, const QColor &ader)
{
    QPainterPath blatt;
    blatt.moveTo(x + g * 0.14, y + g * 0.88);
    blatt.cubicTo(x + g * 0.06, y + g * 0.38, x + g * 0.42, y + g * 0.1, x + g * 0.92, y + g * 0.08);
    blatt.cubicTo(x + g * 0.9, y + g * 0.6, x + g * 0.6, y + g * 0.92, x + g * 0.14, y + g * 0.88);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(blatt);
    p.setPen(Strich(ader, g * 0.05));
    p.setBrush(Qt::NoBrush);
    QPainterPath a;
    a.moveTo(x + g * 0.08, y + g * 0.96);
    a.quadTo(x + g * 0.42, y + g * 0.52, x + g * 0.78, y + g * 0.22);
    p.drawPath(a);
}

// A small keypad: the entry of a value.
void Tastenblock(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double feld = g * 0.24, abstand = g * 0.07;
    const double breite = 3 * feld + 2 * abstand, hoehe = 4 * feld * 0.8 + 3 * abstand;
    const double x0 = x + (g - breite) / 2, y0 = y + (g - hoehe) / 2;
    for (int zeile = 0; zeile < 4; ++zeile)
        for (int spalte = 0; spalte < 3; ++spalte)
            p.drawRoundedRect(QRectF(x0 + spalte * (feld + abstand), y0 + zeile * (feld * 0.8 + abstand), feld,
                                     feld * 0.8),
                              g * 0.03, g * 0.03);
}

void Sonne(QPainter &p, const QPointF &m, double r, const QColor &c)
{
    p.setPen(Strich(c, r * 0.22));
    for (int i = 0; i < 8; ++i) {
        const double w = i * PI / 4;
        p.drawLine(QPointF(m.x() + r * 0.72 * std::cos(w), m.y() + r * 0.72 * std::sin(w)),
                   QPointF(m.x() + r * std::cos(w), m.y() + r * std::sin(w)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(m, r * 0.48, r * 0.48);
}

// The pump glyph turned towards the pump's direction (left: leak stop).
void PumpeNach(QPainter &p, double x, double y, double g, const QColor &c, bool links)
{
    p.save();
    if (links) {
        p.translate(2 * x + g, 0);
        p.scale(-1, 1);
    }
    Pumpe(p, x, y, g, c);
    p.restore();
}

// ---- Keys ----

// The face of a status key: on green, off grey, not fitted pale; a pressed
// face is light with the glyph in the state's colour.
enum eZustand { EIN, EIN_GEDRUECKT, AUS, AUS_GEDRUECKT, NICHT_DA };

QColor Flaeche(eZustand z)
{
    switch (z) {
    case EIN: return GRUEN;
    case EIN_GEDRUECKT: return GRUEN_HELL;
    case AUS: return AUS_GRAU;
    case AUS_GEDRUECKT: return AUS_HELL;
    default: return BLASS;
    }
}

QColor Zeichen(eZustand z)
{
    switch (z) {
    case EIN_GEDRUECKT: return GRUEN.darker(130);
    case AUS_GEDRUECKT: return AUS_GRAU;
    case NICHT_DA: return BLASS_ZEICHEN;
    default: return WEISS;
    }
}


Zeichner Statustaste(eZustand z, Glyphe glyph)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, Flaeche(z), 10);
        const double g = 44;
        glyph(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, Zeichen(z));
    };
}

Zeichner Pumpentaste(eZustand z, bool links)
{
    return Statustaste(z, [=](QPainter &p, double x, double y, double g, const QColor &c) {
        PumpeNach(p, x, y, g, c, links);
    });
}

Zeichner Ventiltaste(eZustand z, bool offen)
{
    return Statustaste(z, [=](QPainter &p, double x, double y, double g, const QColor &c) {
        Ventil(p, x, y, g, c, offen);
    });
}

Zeichner Oekotaste(eZustand z)
{
    return [=](QPainter &p, const QSizeF &s) {
        const QColor flaeche = Flaeche(z);
        Taste(p, s, flaeche, 10);
        const double g = 40;
        Blatt(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, Zeichen(z), flaeche);
    };
}

// The remote interface: two arrows. FARBE is the face, ZEICHEN the arrows;
// STOP adds a bar across them (remote control without data exchange).
Zeichner Kommunikationstaste(QColor farbe, QColor zeichen, bool stop)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, 10);
        const double g = 44, x = (s.width() - g) / 2, y = (s.height() - 3 - g) / 2;
        Austausch(p, x, y, g, zeichen);
        if (stop) {
            p.setPen(Strich(zeichen, g * 0.09));
            p.drawLine(QPointF(x + g * 0.1, y + g * 0.9), QPointF(x + g * 0.9, y + g * 0.1));
        }
    };
}

Zeichner Funktaste(QColor farbe, QColor zeichen, bool aus)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, 10);
        const double g = 44;
        Funk(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, zeichen, aus);
    };
}

// Plus or minus on a set-point key.
Zeichner Schritttaste(QColor farbe, bool plus)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, 8);
        const QPointF m(s.width() / 2, (s.height() - 3) / 2);
        const double a = s.width() * 0.26;
        p.setPen(QPen(WEISS, s.width() * 0.11, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(m.x() - a, m.y()), QPointF(m.x() + a, m.y()));
        if (plus)
            p.drawLine(QPointF(m.x(), m.y() - a), QPointF(m.x(), m.y() + a));
    };
}

// ---- Bars ----
// A bar is 24x142; the gauge maps its range onto picture rows 7 (top of the
// range) to 132 (bottom), the marker runs across it.

constexpr double OBEN = 7, UNTEN = 132;

void Roehre(QPainter &p, const QSizeF &s, const QBrush &fuellung)
{
    const QRectF r(3.5, 1.5, s.width() - 7, s.height() - 3);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(fuellung);
    p.drawRoundedRect(r, 5, 5);
}

void Teilung(QPainter &p, const QSizeF &s, int teile, int lang)
{
    p.setPen(QPen(QColor(255, 255, 255, 190), 1));
    for (int i = 0; i <= teile; ++i) {
        const double y = std::round(OBEN + (UNTEN - OBEN) * i / teile) + 0.5;
        const double b = i == lang ? s.width() - 8 : 7;
        p.drawLine(QPointF(s.width() - 4 - b, y), QPointF(s.width() - 4, y));
    }
}

void TemperaturBalken(QPainter &p, const QSizeF &s)
{
    QLinearGradient verlauf(0, OBEN, 0, UNTEN);
    verlauf.setColorAt(0, ROT);
    verlauf.setColorAt(0.5, GELB);
    verlauf.setColorAt(1, EIS);
    Roehre(p, s, verlauf);
    Teilung(p, s, 10, 5); // the middle: the set point of a symmetric scale
}

void StellgradBalken(QPainter &p, const QSizeF &s)
{
    const double mitte = (OBEN + UNTEN) / 2;
    QLinearGradient verlauf(0, OBEN, 0, UNTEN);
    verlauf.setColorAt(0, ROT);
    verlauf.setColorAt(0.49, QColor(250, 210, 120));
    verlauf.setColorAt(0.51, QColor(190, 222, 245));
    verlauf.setColorAt(1, EIS.darker(120));
    Roehre(p, s, verlauf);
    Teilung(p, s, 4, 2);
    p.setPen(QPen(WEISS, 2));
    p.drawLine(QPointF(4, mitte), QPointF(s.width() - 4, mitte));
}

void PumpenBalken(QPainter &p, const QSizeF &s)
{
    QLinearGradient verlauf(0, OBEN, 0, UNTEN);
    verlauf.setColorAt(0, BLAU.darker(125));
    verlauf.setColorAt(1, QColor(200, 225, 240));
    Roehre(p, s, verlauf);
    Teilung(p, s, 7, -1); // 30 .. 100 % in steps of 10
}

void Grundbild(Tabelle &t)
{
    // Keys of the unit's functions.
    t["images/Cockpit/valve_open_r"] = Ventiltaste(EIN, true);
    t["images/Cockpit/valve_open_p"] = Ventiltaste(EIN_GEDRUECKT, true);
    t["images/Cockpit/valve_closed_r"] = Ventiltaste(AUS, false);
    t["images/Cockpit/valve_closed_p"] = Ventiltaste(AUS_GEDRUECKT, false);
    t["images/Cockpit/pump_r_on_r"] = Pumpentaste(EIN, false);
    t["images/Cockpit/pump_r_on_p"] = Pumpentaste(EIN_GEDRUECKT, false);
    t["images/Cockpit/pump_r_off"] = Pumpentaste(AUS, false);
    t["images/Cockpit/pump_l_on_r"] = Pumpentaste(EIN, true);
    t["images/Cockpit/pump_l_on_p"] = Pumpentaste(EIN_GEDRUECKT, true);
    t["images/Cockpit/pump_l_off"] = Pumpentaste(AUS, true);
    t["images/Cockpit/eco_gruen"] = Oekotaste(EIN);
    t["images/Cockpit/eco_p"] = Oekotaste(AUS);
    t["images/Cockpit/eco_off"] = Oekotaste(NICHT_DA);
    // Remote interface: selected (blue), exchanging (dark blue, blinking
    // with the off face), remote control waiting for data (yellow, struck).
    t["images/Cockpit/comm_on_r"] = Kommunikationstaste(BLAU, WEISS, false);
    t["images/Cockpit/comm_on_p"] = Kommunikationstaste(DUNKELBLAU, WEISS, false);
    t["images/Cockpit/comm_off"] = Kommunikationstaste(AUS_HELL, AUS_GRAU, false);
    t["images/Cockpit/com_stop"] = Kommunikationstaste(GELB, QColor(60, 50, 20), true);
    // Gateway: answered recently, or not.
    t["images/Cockpit/wifi_p"] = Funktaste(GRUEN, WEISS, false);
    t["images/Cockpit/wifi_off"] = Funktaste(BLASS, BLASS_ZEICHEN, true);
    // Set key and the set-point steps.
    t["images/Cockpit/set_r"] = TasteMit(BLAU, Tastenblock, WEISS, 44, 1);
    t["images/Cockpit/set_p"] = TasteMit(DUNKELBLAU, Tastenblock, WEISS, 44, 1);
    t["images/Cockpit/set_no"] = TasteMit(BLASS, Tastenblock, BLASS_ZEICHEN, 44, 1);
    t["images/Cockpit/plus_r"] = Schritttaste(BLAU, true);
    t["images/Cockpit/plus_p"] = Schritttaste(DUNKELBLAU, true);
    t["images/Cockpit/minus_r"] = Schritttaste(BLAU, false);
    t["images/Cockpit/minus_p"] = Schritttaste(DUNKELBLAU, false);

    // Bars and their end symbols.
    t["images/Bar/bar_temperatur_pegel"] = TemperaturBalken;
    t["images/Bar/bar_eis_sonne"] = StellgradBalken;
    t["images/Bar/bar_pegel_pumpe"] = PumpenBalken;
    t["images/Bar/symbol_sonne"] = [](QPainter &p, const QSizeF &s) {
        Sonne(p, QPointF(s.width() / 2, s.height() / 2), s.width() / 2 - 1, ORANGE);
    };
    t["images/Bar/symbol_eisflocke"] = [](QPainter &p, const QSizeF &s) {
        Schneeflocke(p, 1, 1, s.width() - 2, EIS.darker(115));
    };
    t["images/Bar/symbol_pumpe"] = [](QPainter &p, const QSizeF &s) { Pumpe(p, 1, 1, s.width() - 2, GRAU); };
}

const Familie familie(Grundbild);

} // namespace
} // namespace bilder
