#pragma once
// The parameter change log "log_para_items.txt" in the folder "logbuch" of
// the application directory: every change an operator makes through the
// value-entry dialogs. UTF-8 text, CR LF line ends, ";" between fields.
//
// Line 1, the header, always:
//   TIME_STAMP_EPOCH;PARA_INDEX;PARA_NAME_INDEX;OLD_VALUE;NEW_VALUE;EXPONENT;ZONE
// Every further line one change, oldest first, seven decimal integers:
//
//   | Field             | Content                                          |
//   |-------------------|--------------------------------------------------|
//   | TIME_STAMP_EPOCH  | ms since 1970-01-01 00:00 UTC                    |
//   | PARA_INDEX        | external number 1000..1394, 0 when it has none   |
//   | PARA_NAME_INDEX   | text id of the name the parameter was edited by  |
//   | OLD_VALUE         | raw value before the change                      |
//   | NEW_VALUE         | raw value stored                                 |
//   | EXPONENT          | decimals: shown value = raw / 10^EXPONENT        |
//   | ZONE              | zone of the value entry + 1 (1 the unit itself)  |
//
// Above 99000 bytes at an opening, the 1000 oldest change lines are dropped
// (the header stays); the trim rewrites the file through a temporary file
// renamed over it, so a crash leaves the old or the new log whole.
//
// Threads: the start-up thread once (LogParaFileInit), then the GUI thread
// only (the value-entry dialogs); no lock. Nothing is reported to callers.

#include "Application/Regler/Def.h"
#include "eDFTexte.h"

#include <QFile>
#include <QIODevice>
#include <QString>

extern const char *const LOG_PARA_DATEI;
extern const char *const LOG_PARA_KOPF;
constexpr qint64 LOG_PARA_GRENZE_BYTES = 99000;
constexpr int LOG_PARA_KUERZUNG_ZEILEN = 1000;

// The change log's file object; made by LogParaFileInit, named at each opening.
extern QFile *LogParaFile;

// Start-up thread, once: creates the folder when missing and the file with
// its header when missing (an over-size file is trimmed).
void LogParaFileInit();

// Opens Datei in the log folder (ReadOnly, or Append) into LogParaFile,
// trimming it first when it is larger than 99000 bytes. True when open.
bool LogParaOpenFile(const QString &Datei, QIODevice::OpenMode LeseSchreibe);

// Drops the 1000 oldest change lines (all, when there are fewer), keeps the
// header, then flushes the file system.
void ReduziereFile();

// Appends one change by an operator (called right after put_parameter_pre
// took the value). ParameterIndex: index in the parameter table;
// ParaText: the name it was edited under; AlterWert, NeuerWert: raw values.
// Nothing is logged when the values are equal, for DELETE_ALL, IEA and
// LINKDOCK_ZULASSEN (their writes start actions), for VNC_PASSWD and for an
// index outside the table; a change of SPERR_CODE is logged with old and new
// value 0. The zone is GetAktZone() at the call (the unit, -1, counts as 0).
// A file deleted meanwhile is created anew with its header.
void LogSaveParameter(int ParameterIndex, eDFTexte ParaText, T_INTEGER32 AlterWert, T_INTEGER32 NeuerWert);
