#pragma once
// Mould recipes: named snapshots of the unit's process settings, one text
// file per mould in the folder "werkzeug" of the application directory,
// kept in a list (Werkzeuge) newest first, made from the present settings
// and applied with one key on the recipe screen.
//
// File "<stem><yyMMddhhmm>[_n].wzg" (name rule: DateiNamen.h). Every line
// ends in CR LF except the end markers, which carry none:
//
//   | Line(s)          | Content                                             |
//   |------------------|-----------------------------------------------------|
//   | 1                | description, UTF-8 (no control characters)         |
//   | 2                | time of saving, ms since 1970-01-01 00:00 UTC       |
//   | 3..103           | main block: one line per row of ZweiterParametesatz |
//   |                  | (101 rows, in row order)                            |
//   |                  | "Ende" (no line end)                                |
//   | only with        | CR LF "WQX_Parameters" CR LF, then one line per row |
//   | distributor 1    | of WV_WerkzeugParameterTabelle: zone 0 for a general|
//   | (0x200000)       | row, zones 0..15 for a per-circuit row (111 lines), |
//   |                  | "EndeWV" (no line end)                              |
//
// Main line "%04d:%04d:%04d:%06d:" + check field (Crc16.h) over its first
// 22 characters; distributor line "%04d:%04d:%04d:%04d:%06d:" + check field
// over 27 characters:
//
//   | Main  | Distributor | Field                                            |
//   |-------|-------------|--------------------------------------------------|
//   | 0-3   | 0-3         | line number: 0, 1, ... on through both blocks    |
//   | -     | 5-8         | zone 0..15                                       |
//   | 5-8   | 10-13       | earom_adr of the parameter (-001: not stored)    |
//   | 10-13 | 15-18       | parameter index                                  |
//   | 15-20 | 20-25       | value (get_parameter_pre, signed 16 bit)         |
//   | 22-25 | 27-30       | check field                                      |
//
// XP_H (address 20, index 17) with 35: "0000:0020:0017:000035:-094".
//
// Applying a recipe writes its values into RAM as they stand (none of the
// side effects of a change), in the recipe's own units: when its
// GRAD_C_F, DRUCK_EINHEITEN or DURCHFLUSS_EINHEITEN differ from the unit's,
// the unit first takes them and converts every setting the recipe does not
// carry (the factory set-point limits, the distributor ranges) as a unit
// change in the settings does (TqbEinh.h). It is all or nothing: a bad line
// (short, check field, line number, an address that no parameter of the
// recipe lists has, zone above 15, a block without its end marker) or a
// main value outside its limits (checked once the recipe's own units are
// in force) reloads every parameter from the EEPROMs, after the
// write-behind queue has been drained, so the unit keeps what it had.
// Parameters with status_parameter bit 0x1 or 0x4 are never taken; a
// distributor limit at or below its OFF value (OFF under another TEMP_MIN)
// is taken as it stands; any other distributor value outside its limits is
// skipped (and logged).
//
// WERKZEUG_NR_AKTIV (-1 or a list position) names the recipe applied or
// saved last. The list keeps it on its file: a list load moves it to that
// file's new position, or to -1 when the file is gone (deleted, DELETE_ALL).
//
// Threads: the GUI thread (screen), the start-up thread (first load) and
// the thread that writes DELETE_ALL (reload). The lists are guarded by
// ListenMutex; the active marks are the screen's (GUI thread).

#include "Application/Regler/Def.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

// Recipes the screen reaches (four pages of five) and that new recipes and
// stick loads fill up to.
constexpr int MAX_WERKZEUGE = 20;
// The 24 hours after saving in which a recipe may get a new description.
constexpr qint64 UMBENENNEN_MS = 86400000;

class WerkzeugRezepte {
public:
    // The lists of one load, position by position.
    struct Liste {
        QStringList Dateien; // file names, newest first
        QStringList Texte;   // line 1, trimmed
        QStringList Stempel; // line 2, trimmed
    };

    WerkzeugRezepte();

    // Rebuilds the lists from the recipe folder: plain "*.wzg" files,
    // newest first, equal times by name; a file that cannot be read is left
    // out. Then moves WERKZEUG_NR_AKTIV onto its file's new position (-1
    // when it is gone), stored. The marks are left to the screen.
    void LadeRezepte();

    Liste Kopie() const;
    int Anzahl() const;
    // File name at POSITION, empty outside the list.
    QString Datei(int position) const;

    // Under ListenMutex.
    mutable std::mutex ListenMutex;
    QString Verzeichnis; // the recipe folder of the last load that found it
    QStringList RezeptFileListe;
    QStringList RezeptTextListe;
    QStringList RezeptStempel;
    // Counts the loads, so the screen notices one made by another thread.
    std::atomic<unsigned> Ladungen{0};

    // The screen's active marks (GUI thread): the WERKZEUG_NR_AKTIV they
    // show and, per position, whether it is marked.
    int WerkzeugAlt = -1;
    bool RezeptAktiv[MAX_WERKZEUGE] = {};
};
extern WerkzeugRezepte *Werkzeuge;

// The recipe folder: application directory + "/werkzeug/".
QString sFkt_WerkzeugOrdner();

// The whole file of a recipe from the present parameter values: BESCHREIBUNG
// (cleaned of control characters) as line 1, STEMPELMS as line 2.
QByteArray baFkt_WerkzeugDateiText(const QString &Beschreibung, qint64 StempelMs);

// Writes a recipe into ORDNER (created, last level only) at ZEIT, through a
// temporary file renamed over the old one and SyncFlash:
//   - NAME empty: a new file from the present values, its name returned in
//     NAME;
//   - NAME given, NURKOPFZEILE false: overwrites NAME with the present
//     values;
//   - NAME given, NURKOPFZEILE true: replaces line 1 of NAME, the rest stays
//     byte for byte; only within 24 hours of the stamp in line 2.
// False, with the old file as it was, when the name leads out of the
// folder, the rename is refused or any step fails. GUI thread.
bool bFkt_WerkzeugSpeichern(const QString &Ordner, QString &Name, const QString &Beschreibung, bool NurKopfzeile,
                            const QDateTime &Zeit);

// Whether a recipe with STEMPEL (line 2) may get a new description at
// JETZTMS: the stamp is a decimal number and JETZTMS minus it is at most 24
// hours (a stamp in the future allows it).
bool bFkt_UmbenennenErlaubt(const QString &Stempel, qint64 JetztMs);

// Applies the recipe file at PFAD (see above). True when applied (values
// stored through the queue), false when refused (every parameter reloaded
// from the EEPROMs); then GRUND (when given) says why, for the operator: the
// value outside its limits (sFkt_SatzWertNichtGenommen), else the damaged
// line. Either way the configuration word and the controller internals
// are derived anew. GUI thread.
// NUMMER (0 and up), when given, is stored as the active recipe
// (WERKZEUG_NR_AKTIV) with the recipe's values, as one set: a stop leaves
// the values and their mark, or neither.
bool bFkt_WerkzeugAnwenden(const QString &Pfad, QString *Grund = nullptr, int Nummer = -1);

// WERKZEUG_NR_AKTIV := WERT, stored.
void vFkt_SetzeWerkzeugNrAktiv(int Wert);
