/*
 * Keeps a semicolon-separated change log that trims itself. A change passes the filter in
 * LogSaveParameter, becomes one line and is appended through LogParaOpenFile, which checks the
 * size and calls ReduziereFile before opening. These openings share the one QFile behind datei();
 * the trim reads through a QFile of its own.
 */
#include "Application/Tools/LogParaWrite.h"

#include "Application/PC/LogBuch.h"
#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "Application/Tools/Systemdienste.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

const char *const LOG_PARA_DATEI = "log_para_items.txt";
const char *const LOG_PARA_KOPF = "TIME_STAMP_EPOCH;PARA_INDEX;PARA_NAME_INDEX;OLD_VALUE;NEW_VALUE;EXPONENT;ZONE";
QFile *LogParaFile = nullptr;

namespace {

QString logPfad()
{
    return WorkingDirectory() + QLatin1String(LOG_PARA_DATEI);
}

// Made on first use, so an opening does not depend on LogParaFileInit having run.
QFile &datei()
{
    if (!LogParaFile)
        LogParaFile = new QFile();
    return *LogParaFile;
}

// Offset behind the next ZEILEN lines of INHALT from offset VON (at most
// its size).
int hinterZeile(const QByteArray &inhalt, int von, int zeilen)
{
    int pos = von;
    for (int i = 0; i < zeilen && pos < inhalt.size(); ++i) {
        const int lf = inhalt.indexOf('\n', pos);
        // A last line without a line feed still counts as a line and ends at the size of the
        // content.
        pos = lf < 0 ? inhalt.size() : lf + 1;
    }
    return pos;
}

} // namespace

void LogParaFileInit()
{
    datei();
    QDir().mkpath(WorkingDirectory());
    // ReadOnly does not create a missing file, so its failure leads to the append that creates it
    // and writes the header.
    if (!LogParaOpenFile(QLatin1String(LOG_PARA_DATEI), QIODevice::ReadOnly)) {
        if (LogParaOpenFile(QLatin1String(LOG_PARA_DATEI), QIODevice::WriteOnly | QIODevice::Append))
            datei().write(QByteArray(LOG_PARA_KOPF) + "\r\n");
    }
    datei().close();
}

bool LogParaOpenFile(const QString &Datei, QIODevice::OpenMode LeseSchreibe)
{
    QFile &f = datei();
    // An open QFile takes neither a new name nor a second open().
    f.close();
    const QString pfad = WorkingDirectory() + Datei;
    const qint64 groesse = QFileInfo(pfad).size();
    // The trim has to come before the open: it replaces the file, and a handle opened earlier
    // could still point to the old one.
    if (groesse > LOG_PARA_GRENZE_BYTES) {
        qDebug() << "LogParaDatei zu gross:" << groesse << "Bytes, wird gekuerzt";
        ReduziereFile();
    }
    f.setFileName(pfad);
    qDebug().noquote() << QStringLiteral("LogParaDatei-open: ") + pfad;
    return f.open(LeseSchreibe);
}

void ReduziereFile()
{
    QFile f(logPfad());
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray alt = f.readAll();
    f.close();
    // The inner call skips the header, the outer one the changes to drop: of 1500 changes the last
    // 500 stay, of 800 none.
    const int rest = hinterZeile(alt, hinterZeile(alt, 0, 1), LOG_PARA_KUERZUNG_ZEILEN);
    if (bFkt_DateiErsetzen(logPfad(), QByteArray(LOG_PARA_KOPF) + "\r\n" + alt.mid(rest)))
        SyncFlash();
}

void LogSaveParameter(int ParameterIndex, eDFTexte ParaText, T_INTEGER32 AlterWert, T_INTEGER32 NeuerWert)
{
    // Compared before the lock code is zeroed, otherwise its changes would never be logged.
    if (AlterWert == NeuerWert)
        return;
    switch (ParameterIndex) {
    case DELETE_ALL:
    case IEA:
    case LINKDOCK_ZULASSEN:
    case VNC_PASSWD:
        return;
    case SPERR_CODE:
        // The lock code is a secret: only that it changed is kept.
        AlterWert = NeuerWert = 0;
        break;
    default:
        if (ParameterIndex < 0 || ParameterIndex >= ANZ_PARAMETER_ZEILEN)
            return;
        break;
    }
    const int zone = GetAktZone() < 0 ? 0 : GetAktZone();
    const QByteArrayList felder = {
        QByteArray::number(QDateTime::currentMSecsSinceEpoch()),
        QByteArray::number(get_FixIndexFromParaIndex(static_cast<eParameterTabelle>(ParameterIndex))),
        QByteArray::number(int(ParaText)),
        QByteArray::number(AlterWert),
        QByteArray::number(NeuerWert),
        QByteArray::number(int(i8Fkt_GetScanExp(T_INTEGER16(ParameterIndex)))),
        QByteArray::number(zone + 1),
    };

    QDir().mkpath(WorkingDirectory());
    // Asked before the opening, because Append creates a missing file.
    const bool neu = !QFileInfo::exists(logPfad());
    if (!LogParaOpenFile(QLatin1String(LOG_PARA_DATEI), QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray zeilen;
    if (neu)
        zeilen = QByteArray(LOG_PARA_KOPF) + "\r\n";
    zeilen += felder.join(';') + "\r\n";
    datei().write(zeilen);
    datei().close();
}
