// The keys of the USB import and export: "save" (a diskette, the exports),
// "load" (an arrow into a tray, the import), each released, pressed and
// disabled, and the info screen's USB key (a stick between an up and a down
// arrow); the marks of the file chooser's rows: a folder and a file.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

const QColor GESPERRT(232, 232, 232);
const QColor GESPERRT_ZEICHEN(196, 196, 196);

// A straight arrow at XM from Y0 to Y1, its head of size KOPF at Y1.
void Pfeilchen(QPainter &p, double xm, double y0, double y1, double kopf, double breite, const QColor &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, breite));
    p.drawLine(QPointF(xm, y0), QPointF(xm, y1));
    const double d = y1 > y0 ? -1 : 1;
    QPainterPath spitze;
    spitze.moveTo(xm - kopf, y1 + d * kopf);
    spitze.lineTo(xm, y1);
    spitze.lineTo(xm + kopf, y1 + d * kopf);
    p.drawPath(spitze);
}

// An arrow coming down into an open tray.
void InDieSchale(QPainter &p, double x, double y, double g, const QColor &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.1));
    QPainterPath schale;
    schale.moveTo(x + g * 0.1, y + g * 0.58);
    schale.lineTo(x + g * 0.1, y + g * 0.9);
    schale.lineTo(x + g * 0.9, y + g * 0.9);
    schale.lineTo(x + g * 0.9, y + g * 0.58);
    p.drawPath(schale);
    Pfeilchen(p, x + g * 0.5, y + g * 0.06, y + g * 0.68, g * 0.22, g * 0.1, c);
}

// A USB stick standing upright, its plug at the top.
void Stick(QPainter &p, double x, double y, double g, const QColor &c, const QColor &boden)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x + g * 0.36, y + g * 0.34, g * 0.28, g * 0.6), g * 0.05, g * 0.05);
    p.setBrush(Qt::NoBrush);
    p.setPen(Strich(c, g * 0.045));
    p.drawRect(QRectF(x + g * 0.4, y + g * 0.1, g * 0.2, g * 0.22));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(x + g * 0.435, y + g * 0.15, g * 0.045, g * 0.05));
    p.drawRect(QRectF(x + g * 0.52, y + g * 0.15, g * 0.045, g * 0.05));
    // The stick's light.
    p.setBrush(boden);
    p.drawEllipse(QPointF(x + g * 0.5, y + g * 0.82), g * 0.04, g * 0.04);
}

Zeichner UpDownTaste(QColor farbe)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe);
        const double g = 60, x = (s.width() - g) / 2, y = (s.height() - 3 - g) / 2;
        Stick(p, x, y, g, WEISS, farbe);
        Pfeilchen(p, x + g * 0.14, y + g * 0.82, y + g * 0.28, g * 0.09, g * 0.06, WEISS); // up: to the stick
        Pfeilchen(p, x + g * 0.86, y + g * 0.28, y + g * 0.82, g * 0.09, g * 0.06, WEISS); // down: from it
    };
}

// A folder: a blue pocket with its tab, filling the picture.
void Ordner(QPainter &p, const QSizeF &s)
{
    const double w = s.width(), h = s.height();
    p.setPen(Qt::NoPen);
    p.setBrush(DUNKELBLAU);
    QPainterPath reiter;
    reiter.moveTo(w * 0.06, h * 0.3);
    reiter.lineTo(w * 0.06, h * 0.2);
    reiter.lineTo(w * 0.4, h * 0.2);
    reiter.lineTo(w * 0.48, h * 0.3);
    reiter.closeSubpath();
    p.drawPath(reiter);
    p.setBrush(BLAU);
    p.drawRoundedRect(QRectF(w * 0.06, h * 0.3, w * 0.88, h * 0.56), w * 0.06, w * 0.06);
}

// A sheet of paper with a folded corner and three lines of text.
void Blatt(QPainter &p, const QSizeF &s)
{
    const double w = s.width(), h = s.height();
    const QColor c = GRAU;
    p.setBrush(WEISS);
    p.setPen(Strich(c, w * 0.06));
    QPainterPath blatt;
    blatt.moveTo(w * 0.2, h * 0.08);
    blatt.lineTo(w * 0.58, h * 0.08);
    blatt.lineTo(w * 0.8, h * 0.3);
    blatt.lineTo(w * 0.8, h * 0.92);
    blatt.lineTo(w * 0.2, h * 0.92);
    blatt.closeSubpath();
    p.drawPath(blatt);
    p.setBrush(Qt::NoBrush);
    QPainterPath ecke;
    ecke.moveTo(w * 0.58, h * 0.08);
    ecke.lineTo(w * 0.58, h * 0.3);
    ecke.lineTo(w * 0.8, h * 0.3);
    p.drawPath(ecke);
    for (double y : {0.47, 0.62, 0.77})
        p.drawLine(QPointF(w * 0.32, h * y), QPointF(w * 0.68, h * y));
}

void ImportExport(Tabelle &t)
{
    const struct {
        const char *zustand;
        QColor farbe, zeichen;
    } zustaende[] = {{"_r", BLAU, WEISS}, {"_p", DUNKELBLAU, WEISS}, {"_d", GESPERRT, GESPERRT_ZEICHEN}};
    for (const auto &z : zustaende) {
        t[QStringLiteral("images/Allgemein/save") + QLatin1String(z.zustand)] = TasteMit(z.farbe, Diskette, z.zeichen, 30);
        t[QStringLiteral("images/Allgemein/load") + QLatin1String(z.zustand)] =
            TasteMit(z.farbe, InDieSchale, z.zeichen, 30);
    }
    t["images/info/UpDown_r"] = UpDownTaste(BLAU);
    t["images/info/UpDown_p"] = UpDownTaste(DUNKELBLAU);
    t["images/Allgemein/ordner"] = Ordner;
    t["images/Allgemein/datei"] = Blatt;
}

const Familie familie(ImportExport);

} // namespace
} // namespace bilder
