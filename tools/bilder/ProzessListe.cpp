// The lamps of the process-value lists beside the green one of the
// framework: red for an input or output that is off (or a fault), grey for
// one this unit does not have.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

void ProzessListe(Tabelle &t)
{
    t["images/Allgemein/LED_rot"] = [](QPainter &p, const QSizeF &s) { Leuchte(p, s, ROT, QColor(250, 170, 160)); };
    t["images/Allgemein/LED_grau"] = [](QPainter &p, const QSizeF &s) {
        Leuchte(p, s, QColor(176, 178, 180), QColor(236, 237, 238));
    };
}

const Familie familie(ProzessListe);

} // namespace
} // namespace bilder
