#pragma once
// The alarm-log file "alog.dat" in the application directory.
//
// Exactly 720 bytes: 72 records of 10 bytes, record k (ring slot k) at byte
// offset 10k, five 16-bit words little-endian, no header, no check sum, no
// year:
//
//   word (file word)   bytes   content
//   0   (5k)           0, 1    time: byte 0 hour, byte 1 minute
//   1   (5k+1)         2, 3    date: byte 2 day, byte 3 month
//   2   (5k+2)         4, 5    alarm index, 0xFFFF (-1) = empty
//   3   (5k+3)         6, 7    extra number, signed
//   4   (5k+4)         8, 9    zone word: 0 unit, 1..16 distributor zone + 1
//
// An empty record reads 0, 0, -1, 0, 0. Every access is one
// open-seek-transfer-close under mAlarmLog; any thread.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

constexpr int ALOG_WORTE_JE_EINTRAG = 5;
constexpr int ALOG_WORTE = 360;
constexpr int ALOG_DATEI_BYTES = 720;

// Word offsets inside a record.
enum : int { ALOG_ZEIT = 0, ALOG_DATUM = 1, ALOG_INDEX = 2, ALOG_ZUSATZ = 3, ALOG_ZONE = 4 };

// What alog_read yields when the word cannot be read (no file, file too
// short): the record is then taken as invalid by the start-up load.
constexpr T_UNSIGNED16 ALOG_LESEFEHLER = 0x8000;

extern QMutex mAlarmLog;

// Opens or creates the file (start-up thread, after the EEPROM files). A
// missing file is created with 72 empty records.
void InitAlLogFile();

// Host path of the file; empty before InitAlLogFile.
QString AlLogDateiName();

// One file word at word index adresse (0..359). alog_write returns true
// when the open, the seek or the write failed.
T_BOOL alog_write(T_UNSIGNED16 adresse, T_UNSIGNED16 wert);
T_UNSIGNED16 alog_read(T_UNSIGNED16 adresse);

// As alog_read, false when the word could not be read.
bool bFkt_AlogLesen(T_UNSIGNED16 adresse, T_UNSIGNED16 *wert);

// Size of the file in bytes, -1 when it cannot be opened.
qint64 i64Fkt_AlogDateiGroesse();

// 720 bytes of empty records.
QByteArray AlogLeererInhalt();

// Rewrites the whole file as 72 empty records in one write (also mends a
// short or over-long file). On failure sets err8 and raises AL_EAROM with
// extra number 20000.
void vIniFlashAlarmLogbuch();
