/*
 * Keeps a log as a text file with one entry per line, milliseconds and text joined by '#'. New
 * entries are appended; changing or deleting one rewrites the whole file through ersetzeZeile.
 * Entries are addressed by line number, which bFkt_LiesLogbuch hands out with each entry. A
 * deletion takes its line out, so later lines move up by one and the log must be read again before
 * another number is used.
 */
#include "Application/PC/LogBuch.h"

#include "Application/Tools/Systemdienste.h"
#include "platform/Clock.h"
#include "platform/DevicePath.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

// Indexed directly by eMeldungIndex, so the rows must stand in the order of that enum.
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

// Held from reading the old content to replacing the file, so that an entry appended by another
// thread in between is not lost.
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
            // NEU must bring its own line end; an empty result removes the line.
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
    // Creates nothing: the folder is made by SetzeLogbuchEintrag, the file by the first append.
    qDebug().noquote() << "Logbuch:" << logbuchPfad();
}

void SetzeLogbuchEintrag(const QString &qMeldung, bool ZeileHinzufuegen, int LogZeilenIndex)
{
    const QByteArray text = einzeilig(qMeldung);
    QDir().mkpath(WorkingDirectory());
    QMutexLocker lock(&mutexFileLogBuch);
    if (ZeileHinzufuegen) {
        const QByteArray zeile = QByteArray::number(platform::localNow().toMSecsSinceEpoch()) + '#' + text + "\r\n";
        QFile f(logbuchPfad());
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(zeile);
        return;
    }
    ersetzeZeile(LogZeilenIndex, [&](const QByteArray &alt) {
        // The time stamp survives a change: "1700#alt" with the new text "neu" becomes "1700#neu".
        // Without a '#' the whole old line is kept in front.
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
    // The bound stops the count at the buffer's end when the text fills it without a terminating
    // zero.
    while (n < DF_PUFFER_ZEICHEN && gw_AusgabeString[n] != 0)
        ++n;
    SetzeLogbuchEintrag(QString::fromUtf16(reinterpret_cast<const char16_t *>(gw_AusgabeString), n), true, 0);
}

bool bFkt_LiesLogbuch(QVector<sLogbuchEintrag> &Eintraege)
{
    Eintraege.clear();
    QFile f(logbuchPfad());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast(); // after the last line end
    for (int i = 0; i < zeilen.size(); ++i) {
        QString z = zeilen[i];
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
        const QStringList teile = z.split(QLatin1Char('#'));
        // Skipped lines still count in i, so that Zeile matches the line count in ersetzeZeile.
        if (teile.size() != 2)
            continue;
        sLogbuchEintrag e;
        e.Zeile = i;
        e.Zeit = teile[0];
        e.Text = teile[1];
        Eintraege.append(e);
    }
    return true;
}

bool bFkt_LogbuchZeit(const QString &Zeit, qint64 &Ms)
{
    // Digits only, as the writer puts them; 18 of them never overflow.
    bool ok = !Zeit.isEmpty() && Zeit.size() <= 18;
    // Checked by hand because toLongLong would also take a sign or surrounding blanks.
    for (const QChar c : Zeit)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    Ms = ok ? Zeit.toLongLong() : 0;
    return ok;
}

void LoescheLogbuchEintrag(int LogZeilenIndex)
{
    QMutexLocker lock(&mutexFileLogBuch);
    // Synced only after a successful rewrite; an index without a line changes nothing.
    if (ersetzeZeile(LogZeilenIndex, [](const QByteArray &) { return QByteArray(); }))
        SyncFlash();
}
