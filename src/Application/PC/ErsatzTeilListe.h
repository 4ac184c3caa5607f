#pragma once
// The unit's spare-parts list: "de_spareparts.bom" (SPRACHE_WAHL 0) or
// "en_spareparts.bom" (any other language) in the folder "spare" of the
// application directory, brought in from a stick by the service file
// import. Read by the spare-parts screen and its stick export.
//
// A text file of lines (LF or CR LF), UTF-8, fields separated by ";" (no
// quoting; empty fields count):
//
//   | Line      | Meaning                                                 |
//   |-----------|---------------------------------------------------------|
//   | 1         | ignored                                                 |
//   | 2         | captions: with at least four fields and field 1 "1",    |
//   |           | field 3 heads the designation column and field 4 the    |
//   |           | description column; never a part row                    |
//   | 3 and on  | a part with at least four fields, else skipped: status, |
//   |           | order number, designation, description; further fields  |
//   |           | ignored. Status "3" is drawn set back (no separator).   |
//
// The file comes from outside: reading stops after 1 MiB (a partial last
// line is dropped) and keeps at most 1000 characters of a line, so that a
// stray large file cannot stall the screen. Either limit is logged.
//
// GUI thread (screen and export); no shared state.

#include <QString>
#include <QStringList>

constexpr qint64 ERSATZTEIL_MAX_BYTES = 1024 * 1024;
constexpr int ERSATZTEIL_MAX_ZEICHEN = 1000;

struct sErsatzTeilListe {
    bool MitKopf = false; // line 2 gave the captions
    QString Kopf1, Kopf2; // designation and description captions
    // One element per part row, in file order.
    QStringList StatusErsatzteil, BestellNr, Bezeichnung_1, Beschreibung_2;
};

enum eErsatzTeilQuelle {
    ERSATZTEIL_KEIN_ORDNER, // no real folder "spare" (a link counts as none)
    ERSATZTEIL_KEINE_LISTE, // no list of the language, or it does not open
    ERSATZTEIL_GELESEN,
};

// Host path of the list of the language selected now.
QString sFkt_ErsatzTeilDatei();

// Reads the list of the language selected now into LISTE (emptied first).
eErsatzTeilQuelle eFkt_LeseErsatzTeilListe(sErsatzTeilListe &liste);

// Reads the list file PFAD into LISTE (emptied first); false when it does
// not open.
bool bFkt_LeseErsatzTeilDatei(const QString &pfad, sErsatzTeilListe &liste);
