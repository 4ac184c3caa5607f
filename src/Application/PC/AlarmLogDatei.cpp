/*
 * Stores the alarm log word by word or as one whole image. InitAlLogFile has to come first,
 * because reads and writes fail until it has set the path. mAlarmLog guards both path and file; as
 * it is not recursive, no function here calls another locking one while holding it.
 */
#include "Application/PC/AlarmLogDatei.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "platform/DevicePath.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

QMutex mAlarmLog;

namespace {

QString AlLogFile; // set once by InitAlLogFile, read under mAlarmLog

bool schreibeGanzeDatei(const QByteArray &inhalt)
{
    QMutexLocker lock(&mAlarmLog);
    if (AlLogFile.isEmpty())
        return false;
    QFile f(AlLogFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(inhalt) == inhalt.size();
    f.close();
    // Written data may sit in Qt's buffer until close flushes it, so the error state is checked
    // only afterwards.
    return ok && f.error() == QFileDevice::NoError;
}

} // namespace

QString AlLogDateiName()
{
    QMutexLocker lock(&mAlarmLog);
    return AlLogFile;
}

QByteArray AlogLeererInhalt()
{
    QByteArray b(ALOG_DATEI_BYTES, '\0');
    // Only the index word differs from zero: for record 1 these are bytes 14 and 15.
    for (int k = 0; k < ALOG_WORTE / ALOG_WORTE_JE_EINTRAG; ++k) {
        b[10 * k + 4] = char(0xFF);
        b[10 * k + 5] = char(0xFF);
    }
    return b;
}

void InitAlLogFile()
{
    const QString name = platform::applicationDir() + QStringLiteral("/alog.dat");
    {
        // This inner scope frees the mutex before vIniFlashAlarmLogbuch locks it again; holding it
        // would deadlock.
        QMutexLocker lock(&mAlarmLog);
        AlLogFile = name;
    }
    if (QFileInfo::exists(name))
        return;
    qDebug() << "Neue ALog Datei anlegen" << name;
    vIniFlashAlarmLogbuch();
}

T_BOOL alog_write(T_UNSIGNED16 adresse, T_UNSIGNED16 wert)
{
    if (adresse >= ALOG_WORTE)
        return TRUE;
    QMutexLocker lock(&mAlarmLog);
    if (AlLogFile.isEmpty())
        return TRUE;
    QFile f(AlLogFile);
    // ReadWrite opens without truncating, so the other words keep their values. Writing 0x1234 to
    // word 7 puts 0x34 at byte 14 and 0x12 at byte 15.
    if (!f.open(QIODevice::ReadWrite))
        return TRUE;
    const char bytes[2] = {char(wert & 0xFF), char(wert >> 8)};
    bool ok = f.seek(qint64(adresse) * 2) && f.write(bytes, 2) == 2;
    f.close();
    ok = ok && f.error() == QFileDevice::NoError;
    return ok ? FALSE : TRUE;
}

bool bFkt_AlogLesen(T_UNSIGNED16 adresse, T_UNSIGNED16 *wert)
{
    *wert = ALOG_LESEFEHLER;
    if (adresse >= ALOG_WORTE)
        return false;
    QMutexLocker lock(&mAlarmLog);
    if (AlLogFile.isEmpty())
        return false;
    QFile f(AlLogFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    unsigned char bytes[2];
    const bool ok = f.seek(qint64(adresse) * 2) && f.read(reinterpret_cast<char *>(bytes), 2) == 2;
    if (ok)
        *wert = T_UNSIGNED16(bytes[0] | (bytes[1] << 8));
    return ok;
}

T_UNSIGNED16 alog_read(T_UNSIGNED16 adresse)
{
    // Needs no initial value, since bFkt_AlogLesen stores ALOG_LESEFEHLER before its first check.
    T_UNSIGNED16 wert;
    bFkt_AlogLesen(adresse, &wert);
    return wert;
}

qint64 i64Fkt_AlogDateiGroesse()
{
    QMutexLocker lock(&mAlarmLog);
    if (AlLogFile.isEmpty())
        return -1;
    QFile f(AlLogFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.size();
}

void vIniFlashAlarmLogbuch()
{
    if (schreibeGanzeDatei(AlogLeererInhalt()))
        return;
    err8 = 1;
    SetzeAlarmLogbuchEintrag(AL_EAROM, 20000);
}
