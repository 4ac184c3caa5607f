#pragma once
// What the end-to-end tests under Xvfb share besides the unit itself: the
// screenshot folder, waiting for a screen state, pixel probes and clicks in
// screen coordinates, the keypad, the parameters the unit stored, and
// parameters or alarm-log entries stored on the unit's root before it starts.

#include "Application/Regler/Def.h"
#include "support/XvfbEinheit.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <utility>

// Colours of the operator interface.
inline const QColor LEISTE(189, 188, 188);     // navigation bar background #bdbcbc
inline const QColor INHALT(227, 227, 227);     // content screens
inline const QColor DUNKELBLAU(40, 75, 100);   // pressed or current key
inline const QColor BOX(1, 1, 1);              // message box
inline const QColor TASTE(80, 150, 200);       // key at rest
inline const QColor DOT_HIER(112, 111, 111);   // page dot of the page shown
inline const QColor DOT(179, 178, 178);        // other page dots

// The small message box's right-hand key (OK, yes), and a probe point of
// the box itself.
inline const QPoint OK_TASTE(540, 340);
inline const QPoint BOX_PUNKT(170, 100);

// <build>/screenshots, made when missing.
QString Ordner();

// Screen point of content point (X, Y).
inline QPoint Inhalt(int x, int y) { return QPoint(x, 100 + y); }

bool Ist(const QImage &img, QPoint p, const QColor &farbe);
bool Klick(const XvfbEinheit &e, QPoint p);

// Waits (bounded) until BEDINGUNG holds for a screenshot; returns that one,
// or a null image.
QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung);
// Waits (bounded) until BEDINGUNG holds; its last result.
bool WarteBis(const XvfbEinheit &e, int ms, const std::function<bool()> &bedingung);
// Waits for the navigation bar and until the unit has run 6 s.
bool WarteAufLeiste(const XvfbEinheit &e);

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
