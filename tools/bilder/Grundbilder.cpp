// The pictures of the framework: navigation bar, dials of the bar, tiles of
// the enhanced menu, list keys, LEDs and the device functions.
#include "bilder/Zeichnen.h"

namespace bilder {
namespace {

// Fills in the function keys as a product of names and states: 9 names times 3 states give 27
// entries, such as images/Settings/Opt_off. A new function needs just one more pair in the list.
void Funktionsbilder(Tabelle &tabelle)
{
    // The glyph type takes painter, x, y, size and colour and nothing more. A drawing function
    // with a further parameter has to be wrapped in a lambda that fixes it.
    const std::pair<const char *, std::function<void(QPainter &, double, double, double, const QColor &)>> bilder[] = {
        {"AlarmWert", Thermometer}, {"Leckstopp", Leckstopp}, {"Kommunikation", Kommunikation},
        {"Leeren", Leeren}, {"KuehlenAus", Schneeflocke}, {"PumpenSteuerung", Pumpe},
        {"Opt", Sprungantwort}, {"WWechsel", Wechsel}, {"DavOzer", Blasen}};
    // The state word serves twice, as the end of the key and as the argument that tells
    // FunktionsTaste which look to draw. QLatin1String only points at its characters, which is
    // fine here because string literals live as long as the program.
    for (const auto &b : bilder)
        for (const char *z : {"off", "on", "disabled"})
            tabelle[QStringLiteral("images/Settings/%1_%2").arg(QLatin1String(b.first), QLatin1String(z))] =
                FunktionsTaste(QLatin1String(z), b.second);
}

// Builds the fixed list first, merges it into the caller's table, then lets Funktionsbilder add
// its computed entries.
void Grundbilder(Tabelle &t)
{
    // Entries whose drawing function needs colours besides painter and size are wrapped in
    // lambdas, which fix the colours and leave the signature the table expects.
    const Tabelle eigene = {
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
         // The same tile as Setup_inaktiv, drawn first so that its face does not cover the dash.
         Kachel(p, s, QColor(238, 238, 238), QColor(205, 205, 205), true);
         p.setPen(Strich(QColor(205, 205, 205), 2));
         // A dash 14 long, tied to the bottom edge: on a tile 100 high it lies at y = 88.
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
     [](QPainter &p, const QSizeF &s) { Leuchte(p, s, GRUEN, QColor(170, 240, 170)); }},
    {"images/Allgemein/baustelle",
     [](QPainter &p, const QSizeF &s) { Werkzeuge(p, 0, 0, s.width(), QColor(214, 226, 236), BLAU); }},
    };
    // A range insert keeps an entry whose key is already in the table, whereas the assignments in
    // Funktionsbilder replace it.
    t.insert(eigene.begin(), eigene.end());
    // These keys all start with images/Settings/, which no key above does, so the two steps cannot
    // collide.
    Funktionsbilder(t);
}

// Constructed during static initialisation, this object hands over Grundbilder, which nothing else
// here calls. The unnamed namespace lets other files use the name familie too.
const Familie familie(Grundbilder);

} // namespace
} // namespace bilder
