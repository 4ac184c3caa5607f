// The navigation bar's disabled keys: the key face and glyph of the
// enabled key in pale greys, so that a key that cannot be used now reads
// apart from the dark blue key of the screen shown.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

const QColor GESPERRT(232, 232, 232);        // face of a disabled key
const QColor GESPERRT_ZEICHEN(196, 196, 196); // its glyph

void NaviZustaende(Tabelle &t)
{
    t["images/Navi/home_d"] = TasteMit(GESPERRT, Haus, GESPERRT_ZEICHEN, 56, -2);
    t["images/Navi/service_d"] = TasteMit(GESPERRT, Schluessel, GESPERRT_ZEICHEN);
    t["images/Navi/funktionen_d"] = TasteMit(GESPERRT, Schieber, GESPERRT_ZEICHEN);
    t["images/Navi/enh_d"] = TasteMit(GESPERRT, Zahnrad, GESPERRT_ZEICHEN);
    t["images/Navi/alarm_d"] = TasteMit(GESPERRT, Glocke, GESPERRT_ZEICHEN);
    // The on/off key keeps telling on from off while it is disabled.
    t["images/Navi/ein_d"] = EinAusTaste(GESPERRT, GRUEN.lighter(140), false);
    t["images/Navi/aus_d"] = EinAusTaste(GESPERRT, GESPERRT_ZEICHEN, false);
}

const Familie familie(NaviZustaende);

} // namespace
} // namespace bilder
