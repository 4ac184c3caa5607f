#pragma once
// Names and descriptions of the unit's record files made from operator text:
// the set-point programs ("programm/*.prog") and the mould recipes
// ("werkzeug/*.wzg"). The description comes from the text keyboard (which
// offers "/", "\", ":" and more) or from a file on a stick, so it is cleaned
// before it becomes a file's first line, and the part of it that goes into
// a file name is reduced to characters that cannot lead out of the folder.
//
// Name of a new record file:
//
//   | Part        | Content                                                  |
//   |-------------|----------------------------------------------------------|
//   | stem        | first six characters of the description (all when        |
//   |             | shorter), blanks included; every character outside       |
//   |             | [A-Za-z0-9 _-] becomes "_"                               |
//   | time        | local date and time of saving, "yyMMddhhmm"              |
//   | number      | none; "_2", "_3", ... when the name is taken             |
//   | extension   | ".prog" or ".wzg"                                         |
//
// "Anfahren kalt" saved on 5 March 2026 at 14:07 as a program:
// Anfahr2603051407.prog; a second one in the same minute
// Anfahr2603051407_2.prog. A new file never replaces an existing one.
//
// Pure functions apart from the look at the folder; any thread.

#include <QDateTime>
#include <QString>

// Characters of the description that go into a file name.
constexpr int DATEINAME_ZEICHEN = 6;

// The description as it may stand in a file's first line: CR, LF and every
// other control character removed; blanks at the ends are kept.
QString sFkt_BeschreibungBereinigt(const QString &Beschreibung);

// The stem of a file name: the first DATEINAME_ZEICHEN characters of the
// description with every character outside [A-Za-z0-9 _-] replaced by "_".
QString sFkt_DateiNamensStamm(const QString &Beschreibung);

// A free name for a new file in the folder ORDNER (host path): stem, ZEIT as
// "yyMMddhhmm", a number when the name is taken, then ENDUNG (".prog",
// ".wzg"). Empty when no free name was found (a thousand taken).
QString sFkt_NeuerDateiName(const QString &Ordner, const QString &Beschreibung, const QDateTime &Zeit,
                            const QString &Endung);

// True when NAME is one plain file name whose path lies directly in the
// folder ORDNER (host path, must exist) once both are made canonical; a
// name with "/", "..", a NUL or nothing at all is refused, and so is a
// symbolic link that points out of the folder.
bool bFkt_DateiImOrdner(const QString &Ordner, const QString &Name);
