// Palette, glyphs and key faces shared by the picture families, and the
// table the families fill.
#include "bilder/Zeichnen.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace bilder {

// A key face: rounded square filling the picture, with a faint lower edge
// that lifts it off the bar.
void Taste(QPainter &p, const QSizeF &s, const QColor &farbe, double radius)
{
    // Both rectangles start near the top, but the darker one ends at height - 1 and the face at
    // height - 3, so two pixels of the darker tone show below. The darker one has to be painted
    // first. The painter keeps this brush and the empty pen afterwards, so a glyph drawn next must
    // set what it needs.
    p.setPen(Qt::NoPen);
    p.setBrush(farbe.darker(118));
    p.drawRoundedRect(QRectF(1, 2, s.width() - 2, s.height() - 3), radius, radius);
    p.setBrush(farbe);
    p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 4), radius, radius);
}

// The round caps reach half the width past each end point, so glyphs keep their end points away
// from the edge of the box. In Haus the roof starts at 0.06 g with a 0.085 g pen and so reaches
// out to about 0.02 g.
QPen Strich(const QColor &farbe, double breite)
{
    return QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Glyphs, drawn into a box of size g with its top left at (x, y).

void Haus(QPainter &p, double x, double y, double g, const QColor &c)
{
    // drawPath fills open paths too, closing them with a straight line. With the brush Taste
    // leaves behind, the walls would be filled over part of the roof.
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
    // With the origin in the middle of the box and a turn of -45 degrees, the spanner can be laid
    // out along the x axis, +x pointing to the upper right.
    p.translate(x + g / 2, y + g / 2);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double l = g * 0.95, b = g * 0.16;
    p.drawRoundedRect(QRectF(-l / 2 + g * 0.12, -b / 2, l - g * 0.24, b), b / 2, b / 2);
    const double r = g * 0.2;
    // Both heads come from one formula, mirrored by the sign. The centres lie at 0.355 g from the
    // middle with radius 0.2 g, so a head ends at 0.555 g. The rectangle cut out of it runs from
    // 0.325 g to 0.595 g, past the rim, which opens the jaw outwards.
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
        // The bars lie at 0.2, 0.5 and 0.8 of the box height, and knopf gives the knob's place
        // along each as a fraction of the width.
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
    // Four points make one tooth: two on the outer radius, two on the inner. 32 points stand 11.25
    // degrees apart, and the shift by half a step puts points 0 and 1 at -5.6 and +5.6 degrees, so
    // the first tooth is centred on 3 o'clock.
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
    // The hub is cut out of the path rather than painted over, so whatever lies beneath shows
    // through and no background colour is needed.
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
    // The clapper spans 0.76 g to 0.96 g and just touches the bell's lower edge at 0.76 g. The
    // knob at the top reaches down to 0.19 g and overlaps the dome, which starts at 0.17 g.
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.86), g * 0.1, g * 0.1);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.13), g * 0.06, g * 0.06);
}

void Schloss(QPainter &p, double x, double y, double g, const QColor &c, bool offen)
{
    p.setPen(Strich(c, g * 0.11));
    p.setBrush(Qt::NoBrush);
    QPainterPath buegel;
    const double l = x + g * 0.28, r = x + g * 0.72, oben = y + g * 0.1;
    // An open shackle is raised by 0.16 g. Its left leg starts at 0.38 g instead of 0.46 g, and
    // its right leg ends at 0.28 g, clear of the body.
    const double hub = offen ? g * 0.16 : 0.0;
    buegel.moveTo(l, y + g * 0.46 - (offen ? g * 0.08 : 0));
    buegel.lineTo(l, oben + g * 0.2 - hub);
    // The arc starts at 9 o'clock, and the negative sweep takes it clockwise over the top to the
    // right leg. A positive one would sag through the bottom.
    buegel.arcTo(QRectF(l, oben - hub, r - l, g * 0.4), 180, -180);
    buegel.lineTo(r, y + g * 0.46 - (offen ? hub + g * 0.02 : 0));
    if (offen) {
        p.save();
        // Moving there and back makes the turn pivot on the point where the right leg would enter
        // the body. The -16 degrees lower the left leg's end from 0.38 g to about 0.50 g, inside
        // the body, whose top is at 0.44 g, while the right end stays free at about 0.29 g.
        p.translate(r, y + g * 0.46);
        p.rotate(-16);
        p.translate(-r, -(y + g * 0.46));
    }
    p.drawPath(buegel);
    // Must match the save above, which is made for the open lock only. It also brings the body
    // back to the upright coordinates.
    if (offen)
        p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Drawn after the shackle so that it covers the ends of the legs and their round caps.
    p.drawRoundedRect(QRectF(x + g * 0.16, y + g * 0.44, g * 0.68, g * 0.5), g * 0.08, g * 0.08);
}

// Keyhole cut into a lock body of colour BODEN.
void Schluesselloch(QPainter &p, double x, double y, double g, const QColor &boden)
{
    // No pen is set here: the hole relies on the empty pen that Schloss leaves, and must follow
    // it. With another pen the hole would get an outline.
    p.setBrush(boden);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.63), g * 0.07, g * 0.07);
    p.drawRect(QRectF(x + g * 0.475, y + g * 0.63, g * 0.05, g * 0.17));
}

void Netz(QPainter &p, double x, double y, double g, const QColor &c)
{
    // The centre sits a little below the middle to make room for the bar. With half the pen width
    // added, the glyph reaches from about 0.005 g at the top of the bar to 0.975 g at the bottom
    // of the ring.
    const QPointF m(x + g / 2, y + g * 0.54);
    const double r = g * 0.38;
    p.setPen(Strich(c, g * 0.11));
    p.setBrush(Qt::NoBrush);
    // The ring, open at the top around the bar (angles counter-clockwise
    // from 3 o'clock: 120 to 420 degrees leaves 60..120 free).
    p.drawArc(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
    p.drawLine(QPointF(m.x(), y + g * 0.06), QPointF(m.x(), y + g * 0.48));
}

// The hands stand at three o'clock, the longer one up and the shorter to the right. Given the
// key's own colour for them, as EinAusTaste does, they look cut out of the disc.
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
    // Centres the row of chevrons before the common shift of 0.1 g against the pointing direction.
    // For two of them start is -0.13 g, so they lie at -0.03 g and 0.23 g; a single one lies at
    // 0.1 g. A count of zero draws nothing.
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
    // From the top of the circle, 180 degrees clockwise round the right side to its bottom at 0.74
    // g, where the lower line runs back to the left.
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
    // A margin of 0.18 g on each side centres the spanner. Its heads end 0.555 of their box from
    // the middle, here about 0.36 g, so they stay within the disc's radius of 0.5 g.
    Schluessel(p, x + g * 0.18, y + g * 0.18, g * 0.64, c);
}

// The dial of a gauge: a light card with a flat coloured arc between the
// caption and the value. The gauge draws its texts over it: the caption in
// (5, 10, w-10, 22), the value at 34 px centred in (35, 35, 120, 40), the
// range ends at 16 px at the top of (10, 50, 30, 20) and (w-40, 50, 30, 20).
// The arc runs in the gap between the caption's lowest glyph (y 31) and the
// value's digits (from y 42), and it ends just above the range texts, so
// that they stand under the ends of the scale; all of it lies well inside
// the card. Light notches divide the scale into eight.
void Tacho(QPainter &p, const QSizeF &s, const QColor &bogen)
{
    p.setPen(QPen(QColor(205, 205, 205), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 8, 8);
    // These are fixed pixels and do not grow with the picture; only the horizontal centre follows
    // the width. The arc's top is at 50 - 15 = 35, and the 6 pixel pen makes it cover 32 to 38,
    // within the gap described above. With the pen it needs 174 pixels of width.
    const double cx = s.width() / 2, cy = 50, rx = 84, ry = 15;
    const QRectF ellipse(cx - rx, cy - ry, 2 * rx, 2 * ry);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(bogen, 6, Qt::SolidLine, Qt::RoundCap));
    // 8 to 172 degrees: the rounded ends stay above the range texts.
    p.drawArc(ellipse, 8 * 16, 164 * 16);
    // The notches have the card's colour and so look like gaps in the arc. They must be drawn
    // after it.
    p.setPen(QPen(QColor(250, 250, 250), 1.5));
    for (int i = 1; i < 8; ++i) {
        const double w = PI * i / 8;
        const QPointF punkt(cx - rx * std::cos(w), cy - ry * std::sin(w));
        // Across the band: along the ellipse's normal at this point.
        QPointF normale(std::cos(w) / rx, std::sin(w) / ry);
        // Brought to length 1 so that each notch is 7 pixels long, half a pixel more than the band
        // on either side. At i = 4 the normal is (0, 1/15), which becomes (0, 1), and the notch
        // runs from y 31.5 to 38.5.
        normale /= std::hypot(normale.x(), normale.y());
        p.drawLine(punkt - 3.5 * normale, punkt + 3.5 * normale);
    }
}

// A menu tile of the enhanced-parameter menu: the text sits in the middle,
// a small gear marks it as a settings group.
void Kachel(QPainter &p, const QSizeF &s, const QColor &farbe, const QColor &zeichen, bool rand)
{
    p.setPen(rand ? QPen(QColor(200, 200, 200), 1) : QPen(Qt::NoPen));
    // darker(100) leaves the colour as it is, so a bordered tile shows its lower edge only by the
    // outline, while a tile without a border gets the darker strip that Taste also uses.
    p.setBrush(farbe.darker(rand ? 100 : 118));
    p.drawRoundedRect(QRectF(0.5, 1.5, s.width() - 1, s.height() - 2), 8, 8);
    p.setBrush(farbe);
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 3), 8, 8);
    Zahnrad(p, s.width() - 22, 6, 15, zeichen);
}


// Glyphs of the device functions.

void Leuchte(QPainter &p, const QSizeF &s, const QColor &farbe, const QColor &licht)
{
    // The bright spot is off centre and the gradient ends after 0.6 of the width. In a square
    // picture the lower right rim is about 0.68 away, so it shows the plain colour.
    QRadialGradient verlauf(QPointF(s.width() * 0.4, s.height() * 0.35), s.width() * 0.6);
    verlauf.setColorAt(0, licht);
    verlauf.setColorAt(1, farbe);
    p.setPen(QPen(farbe.darker(140), 1));
    p.setBrush(verlauf);
    p.drawEllipse(QRectF(1, 1, s.width() - 2, s.height() - 2));
}

void Thermometer(QPainter &p, double x, double y, double g, const QColor &c)
{
    // A thermometer beside a limit mark: the alarm value.
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.07));
    p.drawRoundedRect(QRectF(x + g * 0.30, y + g * 0.04, g * 0.18, g * 0.62), g * 0.09, g * 0.09);
    p.setBrush(c);
    // The bulb starts at 0.62 g and overlaps the tube, which ends at 0.66 g, so the two join. The
    // column drawn next ends inside the bulb.
    p.drawEllipse(QPointF(x + g * 0.39, y + g * 0.78), g * 0.16, g * 0.16);
    p.drawLine(QPointF(x + g * 0.39, y + g * 0.35), QPointF(x + g * 0.39, y + g * 0.7));
    p.setPen(Strich(c, g * 0.08));
    p.drawLine(QPointF(x + g * 0.60, y + g * 0.24), QPointF(x + g * 0.92, y + g * 0.24));
    p.drawLine(QPointF(x + g * 0.76, y + g * 0.08), QPointF(x + g * 0.76, y + g * 0.40));
}

// Only builds the path; the caller chooses pen and brush. The first control point coincides with
// the tip, which keeps it pointed, and the arc runs clockwise from the right through the bottom at
// y + g to the left side.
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
    // Angle 90 points right and -90 left. The negative offset allows for the 0.9 g box: the first
    // chevron is centred at -0.2 + 0.45 = 0.25 g, the second at 0.3 + 0.45 = 0.75 g.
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
    // The drop's box is centred below the tub: 0.36 + 0.14 = 0.5 g across, starting 0.1 g under
    // the tub's floor.
    p.drawPath(Tropfen(x + g * 0.36, y + g * 0.6, g * 0.28));
}

void Schneeflocke(QPainter &p, double x, double y, double g, const QColor &c)
{
    const QPointF m(x + g / 2, y + g / 2);
    p.setPen(Strich(c, g * 0.07));
    for (int i = 0; i < 3; ++i) {
        // Saved and restored in each round so that the moves do not add up; otherwise the third
        // turn would come to 60 + 120 = 180 degrees and repeat the first. Each line crosses the
        // middle, so three of them give six arms.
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
    // The triangle's corners lie at most 0.33 g from the centre, inside the ring's inner edge at
    // 0.38 g.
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
        // At t = 0 this is 0, the starting point set by moveTo, and it settles towards 1, which
        // maps to 0.92 - 0.6 = 0.32, the height of the target line. The first overshoot, about
        // 1.27 near t = 0.3, reaches 0.16 g and stays inside the box.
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
        // The sine is subtracted because drawArc counts angles counter-clockwise while y grows
        // downwards. This puts each head on the starting end of its arc.
        const QPointF spitze(x + g / 2 + r * std::cos(b), y + g / 2 - r * std::sin(b));
        // The second head is the first turned by 180 degrees, so the sign of every offset flips.
        // The one at 30 degrees points down and the one at 210 degrees up, both clockwise.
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
    // The bubbles shrink on their way up, and their centres are far enough apart that the outlines
    // do not touch.
    p.drawEllipse(QPointF(x + g * 0.32, y + g * 0.70), g * 0.2, g * 0.2);
    p.drawEllipse(QPointF(x + g * 0.68, y + g * 0.44), g * 0.15, g * 0.15);
    p.drawEllipse(QPointF(x + g * 0.40, y + g * 0.18), g * 0.1, g * 0.1);
}

void Diskette(QPainter &p, double x, double y, double g, const QColor &c)
{
    QPainterPath koerper;
    koerper.moveTo(x + g * 0.08, y + g * 0.08);
    koerper.lineTo(x + g * 0.74, y + g * 0.08);
    koerper.lineTo(x + g * 0.92, y + g * 0.26);
    koerper.lineTo(x + g * 0.92, y + g * 0.92);
    koerper.lineTo(x + g * 0.08, y + g * 0.92);
    koerper.closeSubpath();
    QPainterPath loecher;
    loecher.addRect(QRectF(x + g * 0.26, y + g * 0.08, g * 0.40, g * 0.26));
    loecher.addRoundedRect(QRectF(x + g * 0.2, y + g * 0.52, g * 0.6, g * 0.3), g * 0.04, g * 0.04);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The shutter and label are real holes, so the key face shows through and the same glyph fits
    // a key of any colour.
    p.drawPath(koerper.subtracted(loecher));
    // The shutter's window.
    p.drawRect(QRectF(x + g * 0.52, y + g * 0.12, g * 0.09, g * 0.17));
}

// Key with a glyph of size G centred in the picture (dy moves it down).
Zeichner TasteMit(QColor farbe, std::function<void(QPainter &, double, double, double, const QColor &)> glyph,
                  QColor zeichen, double g, double dy)
{
    // Captured by value, since the drawing runs after this function has returned. The face comes
    // first because it would cover the glyph. The 3 in the height leaves out the lower edge: in a
    // 64 pixel square a 44 pixel glyph starts at (10, 8.5). An empty glyph function would throw
    // only when the picture is drawn.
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
        // The hole takes the key's colour so that it looks pierced, and it has to follow Schloss,
        // whose body would cover it.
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
        // Scales with the width alone, unlike the fixed glyph size of the lock and power keys: a
        // 40 pixel key gets a 24 pixel arrow.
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
    // The match is exact and case-sensitive. Every state other than "disabled" and "on", an empty
    // string included, gives the blue key.
    const bool aus = zustand == QLatin1String("disabled");
    const QColor farbe = aus ? QColor(232, 232, 232) : zustand == QLatin1String("on") ? GRUEN : BLAU;
    return TasteMit(farbe, glyph, aus ? QColor(196, 196, 196) : WEISS, 46);
}

namespace {

std::vector<void (*)(Tabelle &)> &Familien()
{
    // Created on first use, because Familie objects in different source files are constructed in
    // no fixed order. A plain global vector might not exist yet when the first of them registers.
    static std::vector<void (*)(Tabelle &)> familien;
    return familien;
}

} // namespace

// Only stores the pointer, which must not be null; the function itself runs when AlleZeichner
// builds the table.
Familie::Familie(void (*fuelle)(Tabelle &)) { Familien().push_back(fuelle); }

const Tabelle &AlleZeichner()
{
    // Built once, on the first call, so a family registered later is not included. Call it only
    // after the namespace-scope Familie objects exist. If two families assign the same name, the
    // one registered later wins, and across source files that order is not fixed.
    static const Tabelle tabelle = [] {
        Tabelle t;
        for (auto fuelle : Familien())
            fuelle(t);
        return t;
    }();
    return tabelle;
}

} // namespace bilder
