// Text exports to the USB stick (see USB_Log.h).

#include "Application/Regler/USB_Log.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/PC/ErsatzTeilListe.h"
#include "Application/PC/LogBuch.h"
#include "Application/PC/UsbDatei.h"
#include "Application/Menu.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/USB_SatzMenues.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "Application/Tools/LogParaWrite.h"
#include "platform/Clock.h"
#include "platform/DevicePath.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

// Builds the text exports and hands them to the stick through UsbDateiSitzung. An export opens a
// session, passes finished lines to Schreibe without checking each one, and takes the verdict for
// the whole file from Schliesse. Values go through a small set of shared helpers that turn
// parameter values, text ids and time stamps into readable text, with the raw field as fallback.
// The logs kept as text files are read and split before a session is opened, so an unreadable
// source leaves an earlier export on the stick untouched.
const sUSB_LogText LogTexte[USB_LOG_MAX] = {
    {"", T335_UeberschriftAlarmListe, T336_BeschreibungAlarmListe},             // USB_LOG_BUCH
    {"LogPara.txt", T343_UeberschriftParameterListe, T344_BeschreibungParameterListe}, // USB_LOG_PARAMETER
};

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString ZEITFORM = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// Text of a text id in the export form: line breaks as blanks.
QString text(int id) { return sFkt_DfText(id, DF_ZEILEN_BLANK); }

// A text id read from a file: its text when it names one, else the number.
QString textOderZahl(const QString &feld)
{
    // The check runs on the 64-bit number, before it is cut to int, so an oversized number is not
    // mistaken for a valid id.
    bool ok = false;
    const qint64 id = feld.toLongLong(&ok);
    return ok && bFkt_IstTextId(id) ? text(int(id)) : feld;
}

// On failure toLongLong leaves 0 in WERT, so callers must go by the return value: a false result
// and a real "0" look alike in WERT.
bool zahl(const QString &feld, qint64 &wert)
{
    bool ok = false;
    wert = feld.toLongLong(&ok);
    return ok;
}

QString zeitText(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(ZEITFORM); }

// "%06d" of the unit number.
QString geraeteNummer()
{
    // Pads with zeros to at least six digits: 42 gives "000042", which keeps the file names of
    // different units equally long.
    return QString::asprintf("%06d", int(get_parameter_pre(DEVICE_NR_LO, 0, LESE_RAM, false)));
}

// Value text without decimals, with unit, as the header shows it.
QString kopfWert(eParameterTabelle index)
{
    QString s;
    CreateZahlenString(get_parameter_pre(index, 0, LESE_RAM, false), 0, s, index, false, TRUE);
    return s;
}

// The choice text of value WERT of a choice parameter, the language's own
// name for SPRACHE_WAHL; the number when the value has no text.
QString auswahlText(eParameterTabelle index, qint64 wert)
{
    // The languages have their own count and their own text source, so SPRACHE_WAHL is settled
    // here and does not reach the choice table below.
    if (index == SPRACHE_WAHL)
        return wert >= 0 && wert < i16Fkt_GetAnzahlSprachen() ? sFkt_DfSprachText(int(wert), DF_ZEILEN_BLANK)
                                                                : QString::number(wert);
    // The bound must be tested before the array access: with 3 choices, values 0 to 2 index the
    // texts, while -1 or 3 come out as digits.
    if (wert < 0 || wert >= i16Fkt_AuswahlAnzahl(index))
        return QString::number(wert);
    return text(dr_parameter[index].p16_TextIndexSonderTxt[wert]);
}

// The lines of a text file of the unit, line ends removed; false when it
// cannot be opened.
bool liesZeilen(const QString &pfad, QStringList &zeilen)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Splitting "a\r\nb\r\n" gives "a\r", "b\r" and an empty rest; the rest is dropped and the CRs
    // are cut, leaving "a" and "b". An empty file gives an empty list and still counts as read.
    zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast(); // after the last line end
    for (QString &z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    return true;
}

QString rechtsAuffuellen(QString s, int breite)
{
    // Filling never cuts: a longer text pushes the next column.
    if (s.size() < breite)
        s += QString(breite - s.size(), QLatin1Char(' '));
    return s;
}

void meldung(eDFTexte id) { CreateFrage(id, T001_Leertext, T114_DIALOG_OK, false, QString()); }

} // namespace

QString GeneriereDokumentKopf(eUSB_Logs AusgabeNummer)
{
    // The kind indexes the table unchecked, so callers may pass only USB_LOG_BUCH or
    // USB_LOG_PARAMETER, not USB_LOG_MAX.
    const sUSB_LogText &t = LogTexte[AusgabeNummer];
    QString kopf;
    kopf += text(t.DataFlash_Ueberschrift) + CRLF;
    kopf += CRLF;
    kopf += QStringLiteral("Type: QVM- R") + kopfWert(GERAETEKENNUNG) + CRLF;
    kopf += text(T185_InfoGeraeteNr) + QStringLiteral(": ") + kopfWert(DEVICE_NR_LO) + CRLF;
    kopf += platform::localNow().toString(ZEITFORM) + CRLF;
    kopf += text(T187_InfoSW_Version) + QStringLiteral("; ") + kopfWert(SW_VERSION) + CRLF;
    kopf += text(t.DataFlash_Beschreibung) + CRLF;
    return kopf;
}

void TrenneText(QString *Text, int ZeilenEnde)
{
    if (ZeilenEnde == 0)
        *Text += QLatin1Char(';');
}

void GeneriereStringFuerParameter(QString *qTextStringLocal, eParameterTabelle AktParameterLocal, int Zone,
                                  int ZeilenEnde)
{
    const parameter_satz &zeile = dr_parameter[AktParameterLocal];
    // The availability check gets the menu zone as it stands; only the value access further down
    // needs it converted to a value zone. Both reasons for "-" are settled before any value is
    // read.
    if (!ist_parameter_vorhanden(AktParameterLocal, T_INTEGER16(Zone), 0) || (zeile.StatusAnzeige & ANZEIGE_NUR_LESEN)) {
        *qTextStringLocal += QLatin1Char('-');
    } else {
        // Maps the menu zone to the zone the value is stored under: BOARD1 becomes 0 and BOARD1 +
        // 1 becomes 1, a negative zone becomes 0, and other zones below BOARD1 stay unchanged.
        const int wertZone = Zone >= BOARD1 ? Zone - BOARD1 : qMax(Zone, 0);
        const T_INTEGER32 wert = get_parameter_pre(AktParameterLocal, T_UNSIGNED8(wertZone), LESE_RAM, false);
        if (zeile.StatusAnzeige & ANZEIGE_AUSWAHL) {
            *qTextStringLocal += auswahlText(AktParameterLocal, wert);
        } else {
            QString s;
            CreateZahlenString(wert, i8Fkt_GetScanExp(AktParameterLocal), s, AktParameterLocal, false, TRUE);
            *qTextStringLocal += s;
        }
    }
    TrenneText(qTextStringLocal, ZeilenEnde);
}

bool SpeichereAlarmLogbuch()
{
    const QString name = QStringLiteral("ActualAlarms%1.txt").arg(geraeteNummer());
    UsbDateiSitzung datei(name, QIODevice::WriteOnly);
    datei.Schreibe(GeneriereDokumentKopf(USB_LOG_BUCH));
    QString zeile;
    // The count is tested first, so entry 72 is never requested. The first entry that yields no
    // string ends the list, and later ones are not looked at.
    for (int n = 0; n < 72 && CreateAlarmEintragString(zeile, n, 3); ++n)
        datei.Schreibe(zeile);
    return datei.Schliesse();
}

bool SpeichereParametersatz()
{
    UsbDateiSitzung datei(QString::fromLatin1(LogTexte[USB_LOG_PARAMETER].DateiName), QIODevice::WriteOnly);
    datei.Schreibe(GeneriereDokumentKopf(USB_LOG_PARAMETER));
    // Every value in the units the file names: the lines are built wholly
    // before or after a unit change, then written.
    QStringList zeilen;
    // The block starts by clearing the list, so it can be run again from the top without leaving
    // lines from an earlier pass. The stick is written only afterwards, from the finished list.
    vFkt_InEinerEinheit([&] {
        zeilen.clear();
        vFkt_DurchlaufeSatzMenues([&](const sSatzEintrag &e) {
            // An entry without an item stands for the menu itself and gives the heading line; the
            // parameter entries that follow belong under it.
            if (!e.Item) {
                zeilen << text(T348_ParameterAusgabeMenue) + text(e.Menu->DataFlash_HeaderTextIndex) + CRLF;
                return;
            }
            if (e.Index == DP_BAUDRATE || e.Index == ZUGANG_HARLOW_SERVICE || e.Index == SPERR_CODE)
                return;
            QString z = QStringLiteral("  ") + text(e.Item->DataFlash_ParaTextIndex) + e.Nummer;
            TrenneText(&z, 0);
            // The 1 marks the line end, so no ";" follows the value; the separator after the name
            // was set by the call before.
            GeneriereStringFuerParameter(&z, e.Index, e.MenuZone, 1);
            zeilen << z + CRLF;
        });
    });
    for (const QString &z : zeilen)
        datei.Schreibe(z);
    return datei.Schliesse();
}

bool SpeichereAlarmLogbuchAusDatei()
{
    QStringList zeilen;
    if (!liesZeilen(platform::applicationDir() + QStringLiteral("/zid_node/assets/alarms.txt"), zeilen))
        return true;
    UsbDateiSitzung datei(QStringLiteral("Alarms_zid%1.txt").arg(geraeteNummer()), QIODevice::WriteOnly);
    datei.Schreibe(GeneriereDokumentKopf(USB_LOG_BUCH));
    datei.Schreibe(QStringLiteral("TIME;CODE;ALARM;PRIORITY") + CRLF);
    for (const QString &z : zeilen) {
        const QStringList f = z.split(QLatin1Char(';'));
        qint64 zeit = 0, prio = 0;
        // The size test comes first because it protects the field accesses. A line whose time is
        // not a number, such as a caption line, is skipped.
        if (f.size() < 5 || !zahl(f[0], zeit))
            continue;
        if (!zahl(f[2], prio))
            prio = 0;
        // The source order is time, code, priority, text, and the export moves the priority to the
        // end. "1000;17;2;abc;" splits into five fields, the last one empty, and ends as
        // "17;abc;RED" behind the formatted time.
        const char *farbe = prio == 1 ? ";YELLOW" : prio == 2 ? ";RED" : ";NO";
        datei.Schreibe(zeitText(zeit) + QLatin1Char(';') + f[1] + QLatin1Char(';') + textOderZahl(f[3])
                       + QLatin1String(farbe) + CRLF);
    }
    // Negated on purpose: Schliesse reports success as true, while this function reports true for
    // "not exported".
    return !datei.Schliesse();
}

eUsbExportErgebnis eFkt_SaveListeMeldungenViaUSB()
{
    QVector<sLogbuchEintrag> eintraege;
    if (!bFkt_LiesLogbuch(eintraege))
        return EXPORT_QUELLE_FEHLT;
    UsbDateiSitzung datei(QStringLiteral("LogMeldungen.txt"), QIODevice::WriteOnly);
    datei.Schreibe(QStringLiteral("LogMeldungen.txt") + CRLF);
    // Walks the entries backwards, since the book is held oldest first and the export shows the
    // newest on top.
    for (auto it = eintraege.crbegin(); it != eintraege.crend(); ++it) {
        qint64 zeit = 0;
        if (!bFkt_LogbuchZeit(it->Zeit, zeit))
            continue;
        datei.Schreibe(QDateTime::fromMSecsSinceEpoch(zeit).toString(QStringLiteral("dd.MM.yyyy  ")) + it->Text + CRLF);
    }
    return datei.Schliesse() ? EXPORT_GESCHRIEBEN : EXPORT_STICK_FEHLER;
}

bool bSaveListeMeldungenViaUSB() { return eFkt_SaveListeMeldungenViaUSB() != EXPORT_GESCHRIEBEN; }

namespace {

// A value of the change log as the parameter shows it.
QString aenderungsWert(eParameterTabelle index, const QString &feld, int nachkomma)
{
    qint64 wert = 0;
    if (!zahl(feld, wert))
        return feld;
    const parameter_satz &zeile = dr_parameter[index];
    // The limit is compared in 64 bits before the value is narrowed for formatting. It also comes
    // before the choice branch, so a choice above its limit shows "Error" rather than its number.
    // IP addresses are exempt from the limit.
    if (!(zeile.StatusAnzeige & ANZEIGE_IP_ADRESSE) && wert > get_scan_grenze(index, 0, true))
        return QStringLiteral("Error");
    if (zeile.StatusAnzeige & ANZEIGE_AUSWAHL)
        return auswahlText(index, wert);
    QString s;
    CreateZahlenString(T_INTEGER32(wert), nachkomma, s, index, false, TRUE);
    return s;
}

} // namespace

void SpeichereParameterAenderungen()
{
    QStringList zeilen;
    if (!liesZeilen(WorkingDirectory() + QLatin1String(LOG_PARA_DATEI), zeilen)) {
        meldung(T1147_FehlerBeimExportieren);
        return;
    }
    UsbDateiSitzung datei(QStringLiteral("ChangeLogZid%1.txt").arg(geraeteNummer()), QIODevice::WriteOnly);
    datei.Schreibe(QStringLiteral("TIME;PARAMETER;OLD_VALUE;NEW_VALUE;WATER_CYCLE") + CRLF);
    // Starts at 1 because the first line of the change log is not exported as a change.
    for (int i = 1; i < zeilen.size(); ++i) {
        const QStringList f = zeilen[i].split(QLatin1Char(';'));
        qint64 zeit = 0, fix = 0, nachkomma = 0;
        if (f.size() < 6 || !zahl(f[1], fix) || fix < 1000 || !zahl(f[0], zeit))
            continue;
        // Clamped so that the cast to int cannot wrap a huge number onto a valid one; 4294968296
        // would otherwise become 1000. The test below compares with the unclamped number.
        const int index = get_ParaIndexFromFixIndex(int(qMin<qint64>(fix, 99999)));
        QString z = zeitText(zeit) + QLatin1Char(';') + textOderZahl(f[2]) + QLatin1Char(';');
        // The reverse lookup proves that the index really belongs to this number. Only then may
        // the index be used to format the values.
        if (get_FixIndexFromParaIndex(eParameterTabelle(index)) != fix || !zahl(f[5], nachkomma)) {
            // A number the unit does not know: the values as they stand.
            z += f[3] + QLatin1Char(';') + f[4];
        } else {
            const auto p = eParameterTabelle(index);
            z += aenderungsWert(p, f[3], int(nachkomma)) + QLatin1Char(';') + aenderungsWert(p, f[4], int(nachkomma));
        }
        if (f.size() > 6)
            z += QLatin1Char(';') + f[6];
        datei.Schreibe(z + CRLF);
    }
    // Schliesse runs while the argument is evaluated, so the stick file is closed before the
    // message box appears.
    meldung(datei.Schliesse() ? T1211_DIALOG_AenderungslisteZeitOk : T1147_FehlerBeimExportieren);
}

bool SpeichereErsatzTeileListe()
{
    // Opened before the list is read, so that even without a source folder a file is created and
    // closed empty.
    UsbDateiSitzung datei(QStringLiteral("SpareParts.txt"), QIODevice::WriteOnly);
    sErsatzTeilListe liste;
    const eErsatzTeilQuelle quelle = eFkt_LeseErsatzTeilListe(liste);
    if (quelle == ERSATZTEIL_KEIN_ORDNER)
        return datei.Schliesse(); // the stick keeps an empty file
    if (liste.MitKopf)
        datei.Schreibe(liste.Kopf1 + QLatin1Char('\t') + liste.Kopf2 + CRLF + CRLF);
    // The four lists are parallel and the status list sets the count, so the others must hold at
    // least as many entries.
    for (int i = 0; i < liste.StatusErsatzteil.size(); ++i) {
        const QString bezeichnung =
            (liste.StatusErsatzteil[i] == QLatin1String("3") ? QStringLiteral(" ") : QString()) + liste.Bezeichnung_1[i];
        // The outer padding counts the joined text. A designation of 40 characters pushes the
        // description to column 40, but the order number still starts at 70 as long as both
        // together fit.
        datei.Schreibe(rechtsAuffuellen(rechtsAuffuellen(bezeichnung, 35) + liste.Beschreibung_2[i], 70)
                       + liste.BestellNr[i] + CRLF);
    }
    datei.Schreibe(QStringLiteral("SpareParts.txt") + CRLF);
    return datei.Schliesse();
}
