#include "Application/PC/LogBuch.h"

#include "Application/Tools/Systemdienste.h"
#include "platform/DevicePath.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

const eDFTexte MeldungListe[ME_MAX] = {
    T1152_ResetWerkseinstellungen,
    T1153_ResetWartungBetriebsstundenDate,
    T1154_ResetBetriebsstdPumpe,
    T1155_ResetZyklenSicherheitsVentil,
    T1156_ResetZyklenKuehlenVentil,
    T1157_ResetZyklenVentilBefuellen,
    T1158_ResetZyklenVentilDavOzer,
    T1159_MeldungDiagnoseWurdeGestartet,
    T1160_MeldungDiagnoseAbbruch,
    T1161_MeldungDiagnoseInOrdnung,
};

QMutex mutexFileLogBuch;
const char *const LOGBUCH_DATEI = "LogFile.log";

namespace {

QString logbuchPfad()
{
    return WorkingDirectory() + QLatin1String(LOGBUCH_DATEI);
}

// One entry is one line: a text must not bring its own line breaks.
QByteArray einzeilig(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toUtf8();
}

// Rewrites the log with line LogZeilenIndex replaced by NEU(its text
// without line end); lines before it get CR LF, everything after it stays
// as it is. False, and nothing written, when the file cannot be read or
// has no such line.
template <typename F>
bool ersetzeZeile(int LogZeilenIndex, F neu)
{
    if (LogZeilenIndex < 0)
        return false;
    QFile f(logbuchPfad());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray alt = f.readAll();
    f.close();
    QByteArray inhalt;
    int pos = 0;
    for (int zeile = 0; pos < alt.size(); ++zeile) {
        const int lf = alt.indexOf('\n', pos);
        const int naechste = lf < 0 ? alt.size() : lf + 1;
        int ende = lf < 0 ? alt.size() : lf;
        if (ende > pos && alt.at(ende - 1) == '\r')
            --ende;
        const QByteArray text = alt.mid(pos, ende - pos);
        if (zeile == LogZeilenIndex) {
            inhalt += neu(text);
            inhalt += alt.mid(naechste);
            return bFkt_DateiErsetzen(logbuchPfad(), inhalt);
        }
        inhalt += text + "\r\n";
        pos = naechste;
    }
    return false;
}

} // namespace

QString WorkingDirectory()
{
    return platform::applicationDir() + QStringLiteral("/logbuch/");
}

void InitLogBuch()
{
    qDebug().noquote() << "Logbuch:" << logbuchPfad();
}

void SetzeLogbuchEintrag(const QString &qMeldung, bool ZeileHinzufuegen, int LogZeilenIndex)
{
    const QByteArray text = einzeilig(qMeldung);
    QDir().mkpath(WorkingDirectory());
    QMutexLocker lock(&mutexFileLogBuch);
    if (ZeileHinzufuegen) {
        const QByteArray zeile = QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '#' + text + "\r\n";
        QFile f(logbuchPfad());
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(zeile);
        return;
    }
    ersetzeZeile(LogZeilenIndex, [&](const QByteArray &alt) {
        const int raute = alt.indexOf('#');
        return (raute < 0 ? alt : alt.left(raute)) + '#' + text + "\r\n";
    });
}

void SetzeLogbuchEintragAusListe(eMeldungIndex IndexMeldung)
{
    if (IndexMeldung < 0 || IndexMeldung >= ME_MAX)
        return;
    vFkt_GetDfString16(gw_AusgabeString, MeldungListe[IndexMeldung], DF_ERSTE_ZEILE);
    int n = 0;
    while (n < DF_PUFFER_ZEICHEN && gw_AusgabeString[n] != 0)
        ++n;
    SetzeLogbuchEintrag(QString::fromUtf16(reinterpret_cast<const char16_t *>(gw_AusgabeString), n), true, 0);
}

void LoescheLogbuchEintrag(int LogZeilenIndex)
{
    QMutexLocker lock(&mutexFileLogBuch);
    if (ersetzeZeile(LogZeilenIndex, [](const QByteArray &) { return QByteArray(); }))
        SyncFlash();
}
