#pragma once
// The set-point program file: one text file per program in the folder
// "programm" of the application directory, named once when the program is
// made (DateiNamen.h: stem, "yyMMddhhmm", ".prog"); later saves rewrite it
// under that name.
//
// Lines end with CR LF, except the last. Numbers "%04d" (a minus sign takes
// one of the four places: -10 is "-010"); fields end with ":".
//
//   | Line  | Content                                                       |
//   |-------|---------------------------------------------------------------|
//   | 1     | description (UTF-8)                                           |
//   | 2     | "%02d:%04d:" step count, Modus; check field "%04d:" over 8    |
//   | 3..12 | step slot 0..9, "%02d:" and nine "%04d:" (48 characters),     |
//   |       | check field "%04d:" over those 48                             |
//   | 13    | "EndeProgramm", no line end                                   |
//
// Step slot i:
//
//   | Field | Step in use (i < step count)        | Spare slot |
//   |-------|-------------------------------------|------------|
//   | 0     | i                                   | i          |
//   | 1, 2  | start, end in the unit of GRAD_C_F  | 32, 32     |
//   | 3     | duration in minutes                 | 1          |
//   | 4, 5  | start, end in whole degC            | 0, 0       |
//   | 6, 7  | start, end in whole degF            | 32, 32     |
//   | 8, 9  | start, end in tenths of degC        | 0, 0       |
//   | 10    | check field                         |            |
//
// Conversions from v in the unit of GRAD_C_F (integer, divisions truncate
// toward zero):
//
//   | GRAD_C_F     | degC          | degF                  | tenths         |
//   |--------------|---------------|-----------------------|----------------|
//   | 0 (degC)     | v             | (18 v + 5) / 10 + 32  | 10 v           |
//   | 1 (degF)     | 5 (v-32) / 9  | v                     | 50 (v-32) / 9  |
//   | 2 (tenths)   | (v + 5) / 10  | (18 v + 50) / 100 + 32| v              |
//
// Reading takes start and end from the fields of the present unit (4/5,
// 6/7 or 8/9), so a change of GRAD_C_F needs only a reload. A step line of
// at most ten fields is of the earlier layout: fields 1, 2, 3 as they stand,
// no check field. A file is faulty (the loader raises AL_PROGRAMM_DATEI)
// when a check field does not match, a step line or one of its fields is
// missing or no number (read as 0), the step count lies outside 0..10 (no
// steps), or a value lies outside its range: durations are clamped to
// 0..500 minutes, start and end values to the measuring range. The values
// of a faulty file are loaded all the same. Line 2's mode and check field
// are not evaluated; a loaded program starts with Modus off.
//
// Pure functions apart from bFkt_ProgrammSpeichern; any thread.

#include "Application/Regler/ProgrammRegler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A value in the unit GRADCF (0, 1, 2) in whole degC, whole degF and
// tenths of degC, by the table above.
struct sProgrammEinheiten {
    T_INTEGER32 Grad, Fahrenheit, Zehntel;
};
sProgrammEinheiten stFkt_ProgrammEinheiten(T_INTEGER32 v, T_INTEGER32 GradCF);

// The whole file of program P with the description BESCHREIBUNG (cleaned of
// control characters). The steps are converted from the program's own
// unit (Einheit); fields 1 and 2 are written in the unit GRADCF, the
// present GRAD_C_F. So a program that was open while the unit changed is
// stored with its true temperatures.
QByteArray baFkt_ProgrammDateiText(const QString &Beschreibung, const Programm &P, T_INTEGER32 GradCF);

// Limits a loaded program's values must keep.
struct sProgrammGrenzen {
    T_INTEGER32 TempMin, TempMax; // measuring range, unit of GRADCF
};

// Reads the file contents INHALT into P (a new program: description, step
// count, steps in the unit GRADCF, which becomes its Einheit; Modus off). True when the file was
// sound, false when it had a fault (see above); P is filled either way.
bool bFkt_ProgrammDateiLesen(const QByteArray &Inhalt, T_INTEGER32 GradCF, const sProgrammGrenzen &Grenzen,
                             Programm &P);

// Writes program P with BESCHREIBUNG into the folder ORDNER (host path,
// made when missing) under NAME, or, with NAME empty, under a new name
// made from the description and ZEIT, which is then returned in NAME. The
// file is replaced whole (temporary file renamed over it) and the file
// systems flushed. False when nothing was written: no free name, a name
// that would lie outside the folder, or a failed write (the old file stays).
bool bFkt_ProgrammSpeichern(const QString &Ordner, QString &Name, const QString &Beschreibung, const Programm &P,
                            T_INTEGER32 GradCF, const QDateTime &Zeit);
