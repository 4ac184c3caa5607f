#pragma once
// The service log book "LogFile.log" in the folder "logbuch" of the
// application directory: service events and the technician's notes, one
// entry per line, oldest first, no header, no size limit. UTF-8.
//
//   | Field      | Form                                                  |
//   |------------|-------------------------------------------------------|
//   | time stamp | ms since 1970-01-01 00:00 UTC when first written,     |
//   |            | decimal, no sign, no leading zeros                    |
//   | separator  | "#"                                                   |
//   | text       | as written, line breaks turned into blanks            |
//   | line end   | CR LF                                                 |
//
// Lines count from 0. Every write (append, replace, delete) holds
// mutexFileLogBuch from opening to closing the file; readers (log-book
// screen, stick export) read without it. Replace and delete rewrite the
// file through a temporary file that is renamed over it, so a crash leaves
// the old or the new log whole. No call reports an error: a file that
// cannot be written stays as it was.
//
// Writers today run in the GUI thread; SetzeLogbuchEintragAusListe uses
// gw_AusgabeString and is GUI thread only.

#include "Application/Regler/Sprachen.h"

#include <QMutex>
#include <QString>
#include <QVector>

// The predefined service events, indexes into MeldungListe.
enum eMeldungIndex : int {
    AL_NO_MELDUNG = -1,
    ME_RESET_WERKSEINST = 0,
    ME_RESET_WARTUNG = 1,
    ME_RESET_COUNTER_PUMP = 2,
    ME_RESET_COUNTER_SAFETYVALVE = 3,
    ME_RESET_COUNTER_VALVECOOLING = 4,
    ME_RESET_COUNTER_VALVEFILLING = 5,
    ME_RESET_COUNTER_VALVEDAVOZER = 6,
    ME_DIAGNOSE_STARTED = 7,
    ME_DIAGNOSE_ABBRUCH = 8,
    ME_DIAGNOSE_OK = 9,
    ME_MAX = 10,
};

// Text id of each predefined event.
extern const eDFTexte MeldungListe[ME_MAX];

// Guards every write of the log book.
extern QMutex mutexFileLogBuch;

// The file name of the log book inside WorkingDirectory().
extern const char *const LOGBUCH_DATEI;

// The folder of the log book and the parameter change log: the application
// directory + "/logbuch/" (host path). Any thread.
QString WorkingDirectory();

// Start-up thread, once: names the folder (creates nothing).
void InitLogBuch();

// ZeileHinzufuegen true: appends an entry with qMeldung and the current
// time, creating folder and file when missing (LogZeilenIndex ignored).
// False: replaces the text of line LogZeilenIndex by qMeldung, keeping its
// time stamp (the part before its first "#") and every other line byte
// for byte; a line number beyond the file changes nothing.
void SetzeLogbuchEintrag(const QString &qMeldung, bool ZeileHinzufuegen, int LogZeilenIndex);

// Appends predefined event IndexMeldung with the first line of its text in
// the current language; an index outside 0..ME_MAX-1 adds nothing.
void SetzeLogbuchEintragAusListe(eMeldungIndex IndexMeldung);

// One entry as the log-book screen and the stick export read it: a line of
// exactly two "#"-separated parts (a line whose text holds a "#" is none).
struct sLogbuchEintrag {
    int Zeile = 0;   // line number in the file, from 0
    QString Zeit;    // the time stamp as it stands
    QString Text;
};

// True when ZEIT is a time stamp as the log book writes it (decimal digits
// only, milliseconds since the epoch); its value goes into MS.
bool bFkt_LogbuchZeit(const QString &Zeit, qint64 &Ms);

// Reads the log book (without the lock) into EINTRAEGE, oldest first; every
// line counts, entry or not. False, and EINTRAEGE empty, when the file
// cannot be opened. Any thread.
bool bFkt_LiesLogbuch(QVector<sLogbuchEintrag> &Eintraege);

// Removes line LogZeilenIndex, the others stay byte for byte; then flushes
// the file system. A line number beyond the file changes nothing.
void LoescheLogbuchEintrag(int LogZeilenIndex);
