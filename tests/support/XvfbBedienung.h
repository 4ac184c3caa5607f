#pragma once
// The operator's hand on the unit under Xvfb (XvfbEinheit): colours and
// places of the screens, clicks, waiting for a screen, typing on the list's
// keypad and the set-point keypad, finding a list entry, the parameters the
// unit stored or is to find stored when it starts, and the screenshot
// folder. Shared by the end-to-end tests.

#include "Application/Menu.h"
#include "Application/Regler/Def.h"
#include "support/XvfbEinheit.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <set>
#include <utility>

const QColor LEISTE(189, 188, 188);   // bar background #bdbcbc
const QColor INHALT(227, 227, 227);   // content screens
const QColor DUNKELBLAU(40, 75, 100); // pressed or current key
const QColor KACHEL(40, 75, 100);     // list tile at rest
const QColor TASTE(80, 150, 200);     // keypad key
const QColor BOX(1, 1, 1);            // message box
const QColor DOT_HIER(112, 111, 111); // page dot of the page shown
const QColor DOT(179, 178, 178);      // other page dots

// The small message box's right-hand key (OK, yes), and a probe point of
// the box itself.
const QPoint OK_TASTE(540, 340);
const QPoint BOX_PUNKT(170, 100);

// <build>/screenshots, created when missing.
QString Ordner();

// Waits (bounded) until BEDINGUNG holds for a screenshot; returns that one
// (a null image on time-out or when the unit has ended).
QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung);
// BILD once its area R has been painted whole: screenshots 300 ms apart
// until two agree over R but for at most ERLAUBT pixels (live values that
// move; a loaded machine paints a box or a page in parts), at most MS; the
// last one taken.
QImage Ruhig(const XvfbEinheit &e, QImage bild, const QRect &r, int ms = 5000, int erlaubt = 0);
// Waits (bounded) until BEDINGUNG holds; its last answer.
bool WarteBis(const XvfbEinheit &e, int ms, const std::function<bool()> &bedingung);
// Waits for the navigation bar and the first 6 s of the unit's life.
bool WarteAufLeiste(const XvfbEinheit &e);

bool Ist(const QImage &img, QPoint p, const QColor &farbe);
// Pixels of R where screens A and B differ clearly (a channel by more than
// 48: a text or a key, not the anti-aliasing of the same one).
int Unterschied(const QImage &a, const QImage &b, const QRect &r);
// Answers the pairing question of a distributor board new to the unit
// ("yes"), which comes about 10 s after the start; true once the unit has
// logged the answer and the box is gone.
bool VerteilerAbgleichJa(const XvfbEinheit &e);
// Screen point of content point (X, Y).
QPoint Inhalt(int x, int y);
bool Klick(const XvfbEinheit &e, QPoint p);

// Centre of list tile M (0..5) and of the list keypad's key (X, Y) at 64 px.
QPoint Kachel(int m);
QPoint Taste(int x, int y);
QPoint Ziffer(int d);
// Types TEXT (digits and '.') on the list keypad.
void Tippe(const XvfbEinheit &e, const char *text);

// Slot of the first item of MENU that PASST accepts, as a fresh unit lists
// the items (the test process holds the same initial parameters), or -1.
int Slot(const sMenu &menu, const std::function<bool(const sMenuItem &)> &passt);
// Slot of parameter P, or of the entry that leads to submenu SUB.
int Slot(const sMenu &menu, eParameterTabelle p);
int Slot(const sMenu &menu, const sMenu *sub);
// Brings list slot SLOT into view, the list showing from slot OFFSET on
// (moved on by the lines scrolled), and returns the centre of its tile.
QPoint ZeigeSlot(const XvfbEinheit &e, int slot, int &offset);

// The numeric keypad (440x305), a window of its own placed about the middle
// of the screen: its top left, found by its frame colour, and the centres
// of its 60x60 keys.
QPoint TastenfeldOrt(const QImage &img);
inline QPoint Tastenfeld(QPoint ort, int x, int y) { return ort + QPoint(x + 30, y + 30); }
QPoint TastenfeldZiffer(QPoint ort, int d);
inline QPoint TastenfeldSave(QPoint ort) { return Tastenfeld(ort, 20, 222); }
// Opens nothing: waits for the keypad, types ZAHL and presses SAVE.
bool TippeUndSpeichere(const XvfbEinheit &e, int zahl);

// The stored triple of parameter P (zone 0) in the board EEPROM under the
// unit's root.
QVector<quint16> Tripel(const XvfbEinheit &e, T_INTEGER16 p);

// Before the unit starts: stores the parameters (index, value of zone 0)
// in the EEPROM files under its root, and RAISE then enters alarm-log
// entries through the unit's own alarm functions, the write index stored
// with them. The test process's own parameter store is left on that root.
void SpeichereVorStart(const XvfbEinheit &e, std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte,
                       const std::function<void()> &eintraege = {});

// (alarm index, zone word) of every used record of the alarm log file
// ROOT/home/root/alog.dat, as the unit wrote it.
std::set<std::pair<int, int>> AlarmLogEintraege(const QString &root);

// The service code of the provisioning file the tests write.
constexpr char SERVICE_CODE[] = "123.45";

// A fresh unit as the bench or the factory meets it: writes the
// provisioning file "zugang.conf" (mode 0600) with SERVICE_CODE before the
// unit starts, starts it and opens Settings, basic settings. False (with
// FEHLER) when a screen does not come.
bool StarteInDieGrundeinstellungen(XvfbEinheit &e, QString *fehler);
// In the list on screen (from its top): opens the keypad of list slot
// SLOT, types TEXT and presses SAVE.
bool GibInListeEin(const XvfbEinheit &e, int slot, const char *text, QString *fehler);
// The same for an enumerated parameter of at most eight values: opens its
// choice tiles, chooses WERT and presses SAVE.
bool WaehleInListe(const XvfbEinheit &e, int slot, int wert, QString *fehler);

// The factory's way into the reference run on a fresh unit: as above, then
// opens the factory level with the service code, the diagnosis menu (its
// screenshot diagnose_werksmenue.png) and presses "Testlauf". False (with
// FEHLER) when a screen does not come.
bool StarteTestlauf(XvfbEinheit &e, QString *fehler);

// The lines of the unit's one reference log so far (empty while none).
QStringList ReferenzLog(const XvfbEinheit &e);

