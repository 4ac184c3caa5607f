// Draws the pictures of the screens at build time: every row of the picture
// list (data/images/bilder.tsv: resource name, width, height) becomes one PNG
// of exactly that size, and a resource file lists them under their names.
// Flat keys in the unit's palette with vector glyphs; no text, so the
// pictures do not depend on the fonts of the build machine.
//
//   make-pictures --list bilder.tsv --out DIR --qrc FILE.qrc
//
// A name the tool cannot draw, a bad size or a failed write ends it with an
// error, so the build fails rather than ship a missing picture.
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Palette of the screens.
const QColor BLAU(80, 150, 200);        // key blue
const QColor DUNKELBLAU(40, 75, 100);   // pressed key, dark tile
const QColor WEISS(255, 255, 255);
const QColor GRAU(112, 111, 111);
const QColor HELLGRAU(179, 178, 178);
const QColor ROT(208, 52, 44);
const QColor GELB(244, 184, 26);
const QColor GRUEN(60, 165, 85);
const QColor GRUEN_HELL(196, 232, 203);
const QColor AUS_GRAU(98, 104, 110);
const QColor AUS_HELL(214, 216, 218);

constexpr double PI = 3.14159265358979323846;

// A key face: rounded square filling the picture, with a faint lower edge
// that lifts it off the bar.
void Taste(QPainter &p, const QSizeF &s, const QColor &farbe, double radius = 12)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe.darker(118));
    p.drawRoundedRect(QRectF(1, 2, s.width() - 2, s.height() - 3), radius, radius);
    p.setBrush(farbe);
    p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 4), radius, radius);
}

QPen Strich(const QColor &farbe, double breite)
{
    return QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Glyphs, drawn into a box of size g with its top left at (x, y).

void Haus(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.085));
    QPainterPath dach;
    dach.moveTo(x + g * 0.06, y + g * 0.48);
    dach.lineTo(x + g * 0.5, y + g * 0.08);
    dach.lineTo(x + g * 0.94, y + g * 0.48);
    p.drawPath(dach);
    QPainterPath koerper;
    koerper.moveTo(x + g * 0.18, y + g * 0.40);
    koerper.lineTo(x + g * 0.18, y + g * 0.92);
    koerper.lineTo(x + g * 0.82, y + g * 0.92);
    koerper.lineTo(x + g * 0.82, y + g * 0.40);
    p.drawPath(koerper);
}

void Schluessel(QPainter &p, double x, double y, double g, const QColor &c)
{
    // Open-ended spanner, diagonal from lower left to upper right.
    p.save();
    p.translate(x + g / 2, y + g / 2);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double l = g * 0.95, b = g * 0.16;
    p.drawRoundedRect(QRectF(-l / 2 + g * 0.12, -b / 2, l - g * 0.24, b), b / 2, b / 2);
    const double r = g * 0.2;
    for (double sx : {-1.0, 1.0}) {
        QPainterPath kopf;
        kopf.addEllipse(QPointF(sx * (l / 2 - r * 0.6), 0), r, r);
        QPainterPath maul;
        maul.addRect(QRectF(sx > 0 ? l / 2 - r * 0.75 : -l / 2 - r * 0.6, -r * 0.38, r * 1.35, r * 0.76));
        p.drawPath(kopf.subtracted(maul));
    }
    p.restore();
}

void Schieber(QPainter &p, double x, double y, double g, const QColor &c)
{
    // Three slide switches: the device functions.
    const double knopf[3] = {0.68, 0.32, 0.55};
    for (int i = 0; i < 3; ++i) {
        const double yy = y + g * (0.2 + 0.3 * i);
        p.setPen(Strich(c, g * 0.07));
        p.drawLine(QPointF(x + g * 0.08, yy), QPointF(x + g * 0.92, yy));
        p.setPen(Strich(c, g * 0.06));
        p.setBrush(c);
        p.drawEllipse(QPointF(x + g * knopf[i], yy), g * 0.1, g * 0.1);
    }
}

void Zahnrad(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g / 2, y + g / 2);
    const double ra = g * 0.47, ri = g * 0.36, loch = g * 0.15;
    QPainterPath rad;
    const int zaehne = 8;
    for (int i = 0; i < zaehne * 4; ++i) {
        const double w = (i - 0.5) * 2 * PI / (zaehne * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? ra : ri;
        const QPointF pt(m.x() + r * std::cos(w), m.y() + r * std::sin(w));
        if (i == 0)
            rad.moveTo(pt);
        else
            rad.lineTo(pt);
    }
    rad.closeSubpath();
    QPainterPath innen;
    innen.addEllipse(m, loch, loch);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(rad.subtracted(innen));
}

void Glocke(QPainter &p, double x, double y, double g, const QColor &c)
{
    QPainterPath glocke;
    glocke.moveTo(x + g * 0.14, y + g * 0.76);
    glocke.cubicTo(x + g * 0.26, y + g * 0.62, x + g * 0.2, y + g * 0.2, x + g * 0.5, y + g * 0.17);
    glocke.cubicTo(x + g * 0.8, y + g * 0.2, x + g * 0.74, y + g * 0.62, x + g * 0.86, y + g * 0.76);
    glocke.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(glocke);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.86), g * 0.1, g * 0.1);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.13), g * 0.06, g * 0.06);
}

void Schloss(QPainter &p, double x, double y, double g, const QColor &c, bool offen)
{
    p.setPen(Strich(c, g * 0.11));
    p.setBrush(Qt::NoBrush);
    QPainterPath buegel;
    const double l = x + g * 0.28, r = x + g * 0.72, oben = y + g * 0.1;
    const double hub = offen ? g * 0.16 : 0.0;
    buegel.moveTo(l, y + g * 0.46 - (offen ? g * 0.08 : 0));
    buegel.lineTo(l, oben + g * 0.2 - hub);
    buegel.arcTo(QRectF(l, oben - hub, r - l, g * 0.4), 180, -180);
    buegel.lineTo(r, y + g * 0.46 - (offen ? hub + g * 0.02 : 0));
    if (offen) {
        p.save();
        p.translate(r, y + g * 0.46);
        p.rotate(-16);
        p.translate(-r, -(y + g * 0.46));
    }
    p.drawPath(buegel);
    if (offen)
        p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x + g * 0.16, y + g * 0.44, g * 0.68, g * 0.5), g * 0.08, g * 0.08);
}

// Keyhole cut into a lock body of colour BODEN.
void Schluesselloch(QPainter &p, double x, double y, double g, const QColor &boden)
{
    p.setBrush(boden);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.63), g * 0.07, g * 0.07);
    p.drawRect(QRectF(x + g * 0.475, y + g * 0.63, g * 0.05, g * 0.17));
}

void Netz(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g / 2, y + g * 0.54);
    const double r = g * 0.38;
    p.setPen(Strich(c, g * 0.11));
    p.setBrush(Qt::NoBrush);
    // The ring, open at the top around the bar (angles counter-clockwise
    // from 3 o'clock: 120 to 420 degrees leaves 60..120 free).
    p.drawArc(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
    p.drawLine(QPointF(m.x(), y + g * 0.06), QPointF(m.x(), y + g * 0.48));
}

void Uhr(QPainter &p, const QPointF &m, double r, const QColor &ring, const QColor &zeiger)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(m, r, r);
    p.setPen(Strich(zeiger, r * 0.2));
    p.drawLine(m, QPointF(m.x(), m.y() - r * 0.6));
    p.drawLine(m, QPointF(m.x() + r * 0.45, m.y()));
}

void Pfeil(QPainter &p, double x, double y, double g, const QColor &c, double winkel, int spitzen)
{
    // Chevrons pointing along WINKEL (0 up, 180 down), SPITZEN of them.
    p.save();
    p.translate(x + g / 2, y + g / 2);
    p.rotate(winkel);
    p.setPen(Strich(c, g * 0.14));
    p.setBrush(Qt::NoBrush);
    const double abstand = g * 0.26;
    const double start = -(spitzen - 1) * abstand / 2;
    for (int i = 0; i < spitzen; ++i) {
        const double yy = start + i * abstand + g * 0.1;
        QPainterPath v;
        v.moveTo(-g * 0.3, yy + g * 0.15);
        v.lineTo(0, yy - g * 0.15);
        v.lineTo(g * 0.3, yy + g * 0.15);
        p.drawPath(v);
    }
    p.restore();
}

void Zurueck(QPainter &p, double x, double y, double g, const QColor &c)
{
    // U-turn arrow: back to the previous screen.
    p.setPen(Strich(c, g * 0.12));
    p.setBrush(Qt::NoBrush);
    QPainterPath bogen;
    bogen.moveTo(x + g * 0.28, y + g * 0.3);
    bogen.lineTo(x + g * 0.6, y + g * 0.3);
    bogen.arcTo(QRectF(x + g * 0.42, y + g * 0.3, g * 0.44, g * 0.44), 90, -180);
    bogen.lineTo(x + g * 0.3, y + g * 0.74);
    p.drawPath(bogen);
    QPainterPath spitze;
    spitze.moveTo(x + g * 0.44, y + g * 0.1);
    spitze.lineTo(x + g * 0.22, y + g * 0.3);
    spitze.lineTo(x + g * 0.44, y + g * 0.5);
    p.drawPath(spitze);
}

void Werkzeuge(QPainter &p, double x, double y, double g, const QColor &kreis, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kreis);
    p.drawEllipse(QRectF(x, y, g, g));
    Schluessel(p, x + g * 0.18, y + g * 0.18, g * 0.64, c);
}

// The dial of a gauge: a light card with a coloured arc over the value.
void Tacho(QPainter &p, const QSizeF &s, const QColor &bogen)
{
    p.setPen(QPen(QColor(205, 205, 205), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 8, 8);
    const QPointF m(s.width() / 2, 97);
    const double r = 60;
    p.setPen(QPen(QColor(226, 226, 226), 9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    p.setPen(QPen(bogen, 9, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    for (int i = 0; i <= 8; ++i) {
        const double w = PI * i / 8;
        const double r1 = r - 8, r2 = r - (i % 2 ? 11 : 14);
        p.drawLine(QPointF(m.x() - r1 * std::cos(w), m.y() - r1 * std::sin(w)),
                   QPointF(m.x() - r2 * std::cos(w), m.y() - r2 * std::sin(w)));
    }
}

// A menu tile of the enhanced-parameter menu: the text sits in the middle,
// a small gear marks it as a settings group.
void Kachel(QPainter &p, const QSizeF &s, const QColor &farbe, const QColor &zeichen, bool rand)
{
    p.setPen(rand ? QPen(QColor(200, 200, 200), 1) : QPen(Qt::NoPen));
    p.setBrush(farbe.darker(rand ? 100 : 118));
    p.drawRoundedRect(QRectF(0.5, 1.5, s.width() - 1, s.height() - 2), 8, 8);
    p.setBrush(farbe);
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 3), 8, 8);
    Zahnrad(p, s.width() - 22, 6, 15, zeichen);
}


// Glyphs of the device functions.

void Thermometer(QPainter &p, double x, double y, double g, const QColor &c)
{
    // A thermometer beside a limit mark: the alarm value.
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.07));
    p.drawRoundedRect(QRectF(x + g * 0.30, y + g * 0.04, g * 0.18, g * 0.62), g * 0.09, g * 0.09);
    p.setBrush(c);
    p.drawEllipse(QPointF(x + g * 0.39, y + g * 0.78), g * 0.16, g * 0.16);
    p.drawLine(QPointF(x + g * 0.39, y + g * 0.35), QPointF(x + g * 0.39, y + g * 0.7));
    p.setPen(Strich(c, g * 0.08));
    p.drawLine(QPointF(x + g * 0.60, y + g * 0.24), QPointF(x + g * 0.92, y + g * 0.24));
    p.drawLine(QPointF(x + g * 0.76, y + g * 0.08), QPointF(x + g * 0.76, y + g * 0.40));
}

QPainterPath Tropfen(double x, double y, double g)
{
    QPainterPath t;
    t.moveTo(x + g * 0.5, y);
    t.cubicTo(x + g * 0.5, y, x + g * 0.92, y + g * 0.5, x + g * 0.92, y + g * 0.68);
    t.arcTo(QRectF(x + g * 0.08, y + g * 0.26, g * 0.84, g * 0.74), 0, -180);
    t.cubicTo(x + g * 0.08, y + g * 0.5, x + g * 0.5, y, x + g * 0.5, y);
    return t;
}

void Leckstopp(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(Tropfen(x + g * 0.12, y + g * 0.02, g * 0.76));
    p.setPen(Strich(c, g * 0.09));
    p.drawLine(QPointF(x + g * 0.06, y + g * 0.94), QPointF(x + g * 0.94, y + g * 0.06));
}

void Kommunikation(QPainter &p, double x, double y, double g, const QColor &c)
{
    Pfeil(p, x, y - g * 0.2, g * 0.9, c, 90, 1);
    Pfeil(p, x + g * 0.1, y + g * 0.3, g * 0.9, c, -90, 1);
}

void Leeren(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setPen(Strich(c, g * 0.07));
    p.setBrush(Qt::NoBrush);
    QPainterPath wanne;
    wanne.moveTo(x + g * 0.1, y + g * 0.08);
    wanne.lineTo(x + g * 0.1, y + g * 0.5);
    wanne.lineTo(x + g * 0.9, y + g * 0.5);
    wanne.lineTo(x + g * 0.9, y + g * 0.08);
    p.drawPath(wanne);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(Tropfen(x + g * 0.36, y + g * 0.6, g * 0.28));
}

void Schneeflocke(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g / 2, y + g / 2);
    p.setPen(Strich(c, g * 0.07));
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(m);
        p.rotate(60 * i);
        p.drawLine(QPointF(0, -g * 0.46), QPointF(0, g * 0.46));
        for (double sy : {-1.0, 1.0}) {
            p.drawLine(QPointF(0, sy * g * 0.28), QPointF(-g * 0.12, sy * g * 0.40));
            p.drawLine(QPointF(0, sy * g * 0.28), QPointF(g * 0.12, sy * g * 0.40));
        }
        p.restore();
    }
}

void Pumpe(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g / 2, y + g / 2);
    p.setPen(Strich(c, g * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, g * 0.42, g * 0.42);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF dreieck;
    dreieck << QPointF(m.x() - g * 0.2, m.y() - g * 0.26) << QPointF(m.x() + g * 0.3, m.y())
            << QPointF(m.x() - g * 0.2, m.y() + g * 0.26);
    p.drawPolygon(dreieck);
}

void Sprungantwort(QPainter &p, double x, double y, double g, const QColor &c)
{
    // A damped step response over its target line: the self-optimisation.
    p.setPen(Strich(c, g * 0.05));
    p.drawLine(QPointF(x + g * 0.04, y + g * 0.32), QPointF(x + g * 0.96, y + g * 0.32));
    p.setPen(Strich(c, g * 0.08));
    p.setBrush(Qt::NoBrush);
    QPainterPath kurve;
    kurve.moveTo(x + g * 0.04, y + g * 0.92);
    for (int i = 1; i <= 40; ++i) {
        const double t = i / 40.0;
        const double v = 1 - std::exp(-4.0 * t) * std::cos(9.0 * t);
        kurve.lineTo(x + g * (0.04 + 0.92 * t), y + g * (0.92 - 0.6 * v));
    }
    p.drawPath(kurve);
}

void Wechsel(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QRectF kreis(x + g * 0.12, y + g * 0.12, g * 0.76, g * 0.76);
    p.setPen(Strich(c, g * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawArc(kreis, 30 * 16, 140 * 16);
    p.drawArc(kreis, 210 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double w : {30.0, 210.0}) {
        const double r = g * 0.38, b = w * PI / 180;
        const QPointF spitze(x + g / 2 + r * std::cos(b), y + g / 2 - r * std::sin(b));
        const double sx = w < 180 ? 1 : -1;
        QPolygonF kopf;
        kopf << spitze + QPointF(-sx * g * 0.14, -sx * g * 0.02) << spitze + QPointF(sx * g * 0.1, -sx * g * 0.06)
             << spitze + QPointF(sx * g * 0.02, sx * g * 0.14);
        p.drawPolygon(kopf);
    }
}

void Blasen(QPainter &p, double x, double y, double g, const QColor &c)
{
    // Rising bubbles: the DavOzer.
    p.setPen(Strich(c, g * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x + g * 0.32, y + g * 0.70), g * 0.2, g * 0.2);
    p.drawEllipse(QPointF(x + g * 0.68, y + g * 0.44), g * 0.15, g * 0.15);
    p.drawEllipse(QPointF(x + g * 0.40, y + g * 0.18), g * 0.1, g * 0.1);
}

using Zeichner = std::function<void(QPainter &, const QSizeF &)>;

// Key with a glyph of size G centred in the picture (dy moves it down).
Zeichner TasteMit(QColor farbe, std::function<void(QPainter &, double, double, double, const QColor &)> glyph,
                  QColor zeichen, double g = 44, double dy = 0)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe);
        glyph(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2 + dy, g, zeichen);
    };
}

Zeichner SchlossTaste(QColor farbe, bool offen)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe);
        const double g = 46, x = (s.width() - g) / 2, y = (s.height() - 3 - g) / 2;
        Schloss(p, x, y, g, WEISS, offen);
        Schluesselloch(p, x, y, g, farbe);
    };
}

Zeichner EinAusTaste(QColor farbe, QColor zeichen, bool zeitschaltuhr)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe);
        const double g = 46;
        Netz(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, zeichen);
        if (zeitschaltuhr)
            Uhr(p, QPointF(s.width() - 17, 17), 11, zeichen, farbe);
    };
}

Zeichner PfeilTaste(QColor farbe, double winkel, int spitzen)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, 8);
        const double g = s.width() * 0.6;
        Pfeil(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, WEISS, winkel, spitzen);
    };
}

Zeichner ZurueckTaste(QColor farbe)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, 8);
        const double g = s.width() * 0.66;
        Zurueck(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, WEISS);
    };
}

// A key of the device functions: blue off, green on, pale grey disabled.
Zeichner FunktionsTaste(const QString &zustand, std::function<void(QPainter &, double, double, double, const QColor &)> glyph)
{
    const bool aus = zustand == QLatin1String("disabled");
    const QColor farbe = aus ? QColor(232, 232, 232) : zustand == QLatin1String("on") ? GRUEN : BLAU;
    return TasteMit(farbe, glyph, aus ? QColor(196, 196, 196) : WEISS, 46);
}

void Funktionsbilder(std::map<QString, Zeichner> &tabelle)
{
    const std::pair<const char *, std::function<void(QPainter &, double, double, double, const QColor &)>> bilder[] = {
        {"AlarmWert", Thermometer}, {"Leckstopp", Leckstopp}, {"Kommunikation", Kommunikation},
        {"Leeren", Leeren}, {"KuehlenAus", Schneeflocke}, {"PumpenSteuerung", Pumpe},
        {"Opt", Sprungantwort}, {"WWechsel", Wechsel}, {"DavOzer", Blasen}};
    for (const auto &b : bilder)
        for (const char *z : {"off", "on", "disabled"})
            tabelle[QStringLiteral("images/Settings/%1_%2").arg(QLatin1String(b.first), QLatin1String(z))] =
                FunktionsTaste(QLatin1String(z), b.second);
}

const std::map<QString, Zeichner> &Zeichner_()
{
    static const std::map<QString, Zeichner> tabelle = [] {
    std::map<QString, Zeichner> t = {
        {"images/Navi/home_r", TasteMit(BLAU, Haus, WEISS, 56, -2)},
        {"images/Navi/home_p", TasteMit(DUNKELBLAU, Haus, WEISS, 56, -2)},
        {"images/Navi/service_r", TasteMit(BLAU, Schluessel, WEISS)},
        {"images/Navi/service_p", TasteMit(DUNKELBLAU, Schluessel, WEISS)},
        {"images/Navi/funktionen_r", TasteMit(BLAU, Schieber, WEISS)},
        {"images/Navi/funktionen_p", TasteMit(DUNKELBLAU, Schieber, WEISS)},
        {"images/Navi/enh_r", TasteMit(BLAU, Zahnrad, WEISS)},
        {"images/Navi/enh_p", TasteMit(DUNKELBLAU, Zahnrad, WEISS)},
        {"images/Navi/alarm_no_r", TasteMit(BLAU, Glocke, WEISS)},
        {"images/Navi/alarm_p", TasteMit(DUNKELBLAU, Glocke, WEISS)},
        {"images/Navi/alarm_rot_r", TasteMit(ROT, Glocke, WEISS)},
        {"images/Navi/alarm_gelb_r", TasteMit(GELB, Glocke, QColor(60, 50, 20))},
        {"images/Navi/lock_open_r", SchlossTaste(BLAU, true)},
        {"images/Navi/lock_open_p", SchlossTaste(DUNKELBLAU, true)},
        {"images/Navi/lock_closed_r", SchlossTaste(GRAU, false)},
        {"images/Navi/lock_closed_p", SchlossTaste(DUNKELBLAU, false)},
        {"images/Navi/ein_r", EinAusTaste(GRUEN, WEISS, false)},
        {"images/Navi/ein_p", EinAusTaste(GRUEN_HELL, GRUEN.darker(120), false)},
        {"images/Navi/ein_t", EinAusTaste(GRUEN, WEISS, true)},
        {"images/Navi/aus_r", EinAusTaste(AUS_GRAU, WEISS, false)},
        {"images/Navi/aus_p", EinAusTaste(AUS_HELL, AUS_GRAU, false)},
        {"images/Navi/aus_t", EinAusTaste(AUS_GRAU, WEISS, true)},
        {"images/Navi/Tacho/tacho_gruen", [](QPainter &p, const QSizeF &s) { Tacho(p, s, GRUEN); }},
        {"images/Navi/Tacho/tacho_gelb", [](QPainter &p, const QSizeF &s) { Tacho(p, s, GELB); }},
        {"images/Navi/Tacho/tacho_rot", [](QPainter &p, const QSizeF &s) { Tacho(p, s, ROT); }},
        {"images/Navi/Tacho/tacho_nix", [](QPainter &p, const QSizeF &s) { Tacho(p, s, HELLGRAU); }},
        {"images/Expert/Setup_r",
         [](QPainter &p, const QSizeF &s) { Kachel(p, s, BLAU, QColor(255, 255, 255, 150), false); }},
        {"images/Expert/Setup_p",
         [](QPainter &p, const QSizeF &s) { Kachel(p, s, DUNKELBLAU, QColor(255, 255, 255, 150), false); }},
        {"images/Expert/Setup_inaktiv",
         [](QPainter &p, const QSizeF &s) { Kachel(p, s, QColor(238, 238, 238), QColor(205, 205, 205), true); }},
        {"images/Expert/Setup_no",
         [](QPainter &p, const QSizeF &s) {
             Kachel(p, s, QColor(238, 238, 238), QColor(205, 205, 205), true);
             p.setPen(Strich(QColor(205, 205, 205), 2));
             p.drawLine(QPointF(10, s.height() - 12), QPointF(24, s.height() - 12));
         }},
        {"images/Allgemein/zurueck_r", ZurueckTaste(BLAU)},
        {"images/Allgemein/zurueck_p", ZurueckTaste(DUNKELBLAU)},
        {"images/Allgemein/page_up_r", PfeilTaste(BLAU, 0, 2)},
        {"images/Allgemein/page_up_p", PfeilTaste(DUNKELBLAU, 0, 2)},
        {"images/Allgemein/up_r", PfeilTaste(BLAU, 0, 1)},
        {"images/Allgemein/up_p", PfeilTaste(DUNKELBLAU, 0, 1)},
        {"images/Allgemein/down_r", PfeilTaste(BLAU, 180, 1)},
        {"images/Allgemein/down_p", PfeilTaste(DUNKELBLAU, 180, 1)},
        {"images/Allgemein/page_down_r", PfeilTaste(BLAU, 180, 2)},
        {"images/Allgemein/page_down_p", PfeilTaste(DUNKELBLAU, 180, 2)},
        {"images/Allgemein/pfeil_links_kurz_r", PfeilTaste(BLAU, -90, 1)},
        {"images/Allgemein/Pfeil_p", PfeilTaste(DUNKELBLAU, -90, 1)},
        {"images/Allgemein/LED_gruen",
         [](QPainter &p, const QSizeF &s) {
             QRadialGradient licht(QPointF(s.width() * 0.4, s.height() * 0.35), s.width() * 0.6);
             licht.setColorAt(0, QColor(170, 240, 170));
             licht.setColorAt(1, GRUEN);
             p.setPen(QPen(GRUEN.darker(140), 1));
             p.setBrush(licht);
             p.drawEllipse(QRectF(1, 1, s.width() - 2, s.height() - 2));
         }},
        {"images/Allgemein/baustelle",
         [](QPainter &p, const QSizeF &s) { Werkzeuge(p, 0, 0, s.width(), QColor(214, 226, 236), BLAU); }},
    };
    Funktionsbilder(t);
    return t;
    }();
    return tabelle;
}

int Fehler(const QString &text)
{
    std::fprintf(stderr, "make-pictures: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString liste, ausgabe, qrc;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--list"))
            liste = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            ausgabe = args[i + 1];
        else if (args[i] == QLatin1String("--qrc"))
            qrc = args[i + 1];
    }
    if (liste.isEmpty() || ausgabe.isEmpty() || qrc.isEmpty()) {
        std::fprintf(stderr, "usage: make-pictures --list bilder.tsv --out DIR --qrc FILE.qrc\n");
        return 2;
    }
    QFile f(liste);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fehler(QStringLiteral("cannot read %1").arg(liste));
    QString eintraege;
    QTextStream in(&f);
    int zeile = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++zeile;
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList teile = text.split(QLatin1Char('\t'));
        bool okB = false, okH = false;
        const int b = teile.value(1).toInt(&okB), h = teile.value(2).toInt(&okH);
        if (teile.size() != 3 || !okB || !okH || b < 1 || h < 1 || b > 800 || h > 480)
            return Fehler(QStringLiteral("%1:%2: expected name, width, height").arg(liste).arg(zeile));
        const QString name = teile[0];
        const auto it = Zeichner_().find(name);
        if (it == Zeichner_().end())
            return Fehler(QStringLiteral("%1:%2: no drawing for %3").arg(liste).arg(zeile).arg(name));
        QImage bild(b, h, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        {
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            it->second(p, QSizeF(b, h));
        }
        const QString datei = QDir(ausgabe).filePath(name + QStringLiteral(".png"));
        QDir().mkpath(QFileInfo(datei).path());
        if (!bild.save(datei, "PNG"))
            return Fehler(QStringLiteral("cannot write %1").arg(datei));
        eintraege += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(name, QFileInfo(datei).absoluteFilePath());
    }
    QFile aus(qrc);
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return Fehler(QStringLiteral("cannot write %1").arg(qrc));
    const QByteArray inhalt =
        (QStringLiteral("<RCC>\n  <qresource prefix=\"/\">\n") + eintraege + QStringLiteral("  </qresource>\n</RCC>\n"))
            .toUtf8();
    return aus.write(inhalt) == inhalt.size() ? 0 : Fehler(QStringLiteral("cannot write %1").arg(qrc));
}
