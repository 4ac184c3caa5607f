#pragma once
// The operator's hand on the unit under Xvfb (XvfbEinheit): colours and
// places of the screens, clicks, waiting for a screen, typing on the list's
// keypad, finding a list entry, and the screenshot folder. Shared by the
// end-to-end tests.

#include "Application/Menu.h"
#include "support/XvfbEinheit.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

const QColor LEISTE(189, 188, 188);   // bar background #bdbcbc
const QColor INHALT(227, 227, 227);   // content screens
const QColor DUNKELBLAU(40, 75, 100); // pressed or current key
const QColor KACHEL(40, 75, 100);     // list tile at rest
const QColor TASTE(80, 150, 200);     // keypad key

// <build>/screenshots, created when missing.
QString Ordner();

// Waits (bounded) until BEDINGUNG holds for a screenshot; returns that one
// (a null image on time-out or when the unit has ended).
QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung);
// Waits (bounded) until BEDINGUNG holds; its last answer.
bool WarteBis(const XvfbEinheit &e, int ms, const std::function<bool()> &bedingung);
// Waits for the navigation bar and the first 6 s of the unit's life.
bool WarteAufLeiste(const XvfbEinheit &e);

bool Ist(const QImage &img, QPoint p, const QColor &farbe);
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
