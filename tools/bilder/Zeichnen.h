// The picture tool's drawing kit: the palette of the screens, glyphs drawn
// into a square box, key faces built from them, and the table of drawings
// by resource name.
//
// Each screen family has one file in this folder that fills the table with
// its own drawings and registers itself once:
//
//     namespace bilder { namespace {
//     void Trendbilder(Tabelle &t) { t["images/Graph/zoom_r"] = ...; }
//     const Familie familie(Trendbilder);
//     } }
//
// and one list beside data/images/bilder.tsv naming its pictures and sizes.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>

namespace bilder {

// Palette of the screens.
inline const QColor BLAU(80, 150, 200);      // key blue
inline const QColor DUNKELBLAU(40, 75, 100); // pressed key, dark tile
inline const QColor WEISS(255, 255, 255);
inline const QColor GRAU(112, 111, 111);
inline const QColor HELLGRAU(179, 178, 178);
inline const QColor ROT(208, 52, 44);
inline const QColor GELB(244, 184, 26);
inline const QColor GRUEN(60, 165, 85);
inline const QColor GRUEN_HELL(196, 232, 203);
inline const QColor AUS_GRAU(98, 104, 110);
inline const QColor AUS_HELL(214, 216, 218);

constexpr double PI = 3.14159265358979323846;

// Draws one picture into a painter over the whole size.
using Zeichner = std::function<void(QPainter &, const QSizeF &)>;
// Draws a glyph into the box of size g with its top left at (x, y).
using Glyphe = std::function<void(QPainter &, double, double, double, const QColor &)>;
using Tabelle = std::map<QString, Zeichner>;

// A key face: rounded square filling the picture, with a faint lower edge
// that lifts it off the bar.
void Taste(QPainter &p, const QSizeF &s, const QColor &farbe, double radius = 12);
QPen Strich(const QColor &farbe, double breite);

// Glyphs.
void Haus(QPainter &p, double x, double y, double g, const QColor &c);
void Schluessel(QPainter &p, double x, double y, double g, const QColor &c);
void Schieber(QPainter &p, double x, double y, double g, const QColor &c);
void Zahnrad(QPainter &p, double x, double y, double g, const QColor &c);
void Glocke(QPainter &p, double x, double y, double g, const QColor &c);
void Schloss(QPainter &p, double x, double y, double g, const QColor &c, bool offen);
void Schluesselloch(QPainter &p, double x, double y, double g, const QColor &boden);
void Netz(QPainter &p, double x, double y, double g, const QColor &c);
void Uhr(QPainter &p, const QPointF &m, double r, const QColor &ring, const QColor &zeiger);
void Pfeil(QPainter &p, double x, double y, double g, const QColor &c, double winkel, int spitzen);
void Zurueck(QPainter &p, double x, double y, double g, const QColor &c);
void Werkzeuge(QPainter &p, double x, double y, double g, const QColor &kreis, const QColor &c);
void Thermometer(QPainter &p, double x, double y, double g, const QColor &c);
QPainterPath Tropfen(double x, double y, double g);
void Leckstopp(QPainter &p, double x, double y, double g, const QColor &c);
void Kommunikation(QPainter &p, double x, double y, double g, const QColor &c);
void Leeren(QPainter &p, double x, double y, double g, const QColor &c);
void Schneeflocke(QPainter &p, double x, double y, double g, const QColor &c);
void Pumpe(QPainter &p, double x, double y, double g, const QColor &c);
void Sprungantwort(QPainter &p, double x, double y, double g, const QColor &c);
void Wechsel(QPainter &p, double x, double y, double g, const QColor &c);
void Blasen(QPainter &p, double x, double y, double g, const QColor &c);
// A diskette (storing): the shutter and the label are holes in it.
void Diskette(QPainter &p, double x, double y, double g, const QColor &c);

// Whole pictures.
void Tacho(QPainter &p, const QSizeF &s, const QColor &bogen);
void Kachel(QPainter &p, const QSizeF &s, const QColor &farbe, const QColor &zeichen, bool rand);
// A round indicator lamp filling the picture: colour FARBE, lit towards
// the upper left with LICHT.
void Leuchte(QPainter &p, const QSizeF &s, const QColor &farbe, const QColor &licht);

// Key faces.
// Key with a glyph of size g centred in the picture (dy moves it down).
Zeichner TasteMit(QColor farbe, Glyphe glyph, QColor zeichen, double g = 44, double dy = 0);
Zeichner SchlossTaste(QColor farbe, bool offen);
Zeichner EinAusTaste(QColor farbe, QColor zeichen, bool zeitschaltuhr);
Zeichner PfeilTaste(QColor farbe, double winkel, int spitzen);
Zeichner ZurueckTaste(QColor farbe);
// A key of the device functions: blue off, green on, pale grey disabled.
Zeichner FunktionsTaste(const QString &zustand, Glyphe glyph);

// Registers a family's filling function; define one at namespace scope.
struct Familie {
    explicit Familie(void (*fuelle)(Tabelle &));
};

// Every drawing of every family, by resource name ("images/Navi/home_r").
const Tabelle &AlleZeichner();

} // namespace bilder
