// The arrows of the page carousel: wide flat keys with the arrow glyph
// towards the neighbouring page.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

Zeichner BreiterPfeil(QColor farbe, double winkel)
{
    return [=](QPainter &p, const QSizeF &s) {
        Taste(p, s, farbe, 8);
        const double g = s.height() * 0.72;
        Pfeil(p, (s.width() - g) / 2, (s.height() - 3 - g) / 2, g, WEISS, winkel, 1);
    };
}

void Karussell(Tabelle &t)
{
    t["images/Allgemein/pfeil_links_r"] = BreiterPfeil(BLAU, -90);
    t["images/Allgemein/pfeil_links_p"] = BreiterPfeil(DUNKELBLAU, -90);
    t["images/Allgemein/pfeil_rechts_r"] = BreiterPfeil(BLAU, 90);
    t["images/Allgemein/pfeil_rechts_p"] = BreiterPfeil(DUNKELBLAU, 90);
}

const Familie familie(Karussell);

} // namespace
} // namespace bilder
