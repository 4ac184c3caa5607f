// Text exports to the stick, read back byte for byte from the stick's
// folder of the host root.
#include "Application/Menu.h"
#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Log.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "Application/Tools/LogParaWrite.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/DateiGrenze.h"
#include "support/EinheitenHaken.h"
#include "support/UsbStick.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Expected texts are fetched from the text table, so the tests hold no wording of their own and
// follow the selected language.
QString T(int id) { return sFkt_DfText(id, DF_ZEILEN_BLANK); }

// Splits at CR LF only, so a line that ends in a bare LF stays joined to the next and fails the
// comparison. After the closing CR LF the split leaves one empty string, which is taken off; an
// empty file therefore gives an empty list.
QStringList Zeilen(const QByteArray &datei)
{
    QStringList z = QString::fromUtf8(datei).split(QStringLiteral("\r\n"));
    EXPECT_EQ(z.last(), QString()) << "the file ends with CR LF";
    z.removeLast();
    return z;
}

// A plain function, because the alarm log takes its time source as a function pointer. With a
// fixed time the entries can be compared literally.
QDateTime festeZeit() { return QDateTime(QDate(2026, 3, 3), QTime(14, 5)); }

class UsbLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The low and high part together make device number 42, which the header shows as it is
        // and the file names carry with six digits, as in ActualAlarms000042.txt.
        put_parameter(DEVICE_NR_LO, 0, 42, NUR_RAM, FALSE);
        put_parameter(DEVICE_NR_HI, 0, 0, NUR_RAM, FALSE);
    }
    void schreibeApp(const QString &pfad, const QByteArray &inhalt) const
    {
        b.root.write(QStringLiteral("/home/root/") + pfad, inhalt);
    }

    // The order of these two members matters: the stick is built on b.root, so the screen with its
    // host root has to come first and is destroyed last.
    Bildschirm b;
    UsbStick stick{b.root};
};

// Checks the seven lines that the alarm lists and the parameter list begin with; the contents
// start at index 7.
void PruefeKopf(const QStringList &z, eDFTexte ueberschrift, eDFTexte beschreibung)
{
    // A failed ASSERT leaves this helper only, not the test that called it. It keeps the accesses
    // up to z[6] within the list.
    ASSERT_GE(z.size(), 7);
    EXPECT_EQ(z[0], T(ueberschrift));
    EXPECT_EQ(z[1], QString());
    EXPECT_TRUE(z[2].startsWith(QStringLiteral("Type: QVM- R"))) << qPrintable(z[2]);
    EXPECT_EQ(z[3], T(T185_InfoGeraeteNr) + QStringLiteral(": 42"));
    // The time of writing is taken from the clock, so only its form is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(z[4]).hasMatch())
        << qPrintable(z[4]);
    QString version;
    CreateZahlenString(0, 0, version, SW_VERSION, false, TRUE);
    EXPECT_EQ(z[5], T(T187_InfoSW_Version) + QStringLiteral("; ") + version);
    EXPECT_EQ(z[6], T(beschreibung));
}

TEST_F(UsbLog, AlarmLogEmptyGivesTheHeaderAloneFullGives72LinesNewestFirst)
{
    vAlarmeAufStartZustand();
    // From here on entries are stamped with festeZeit() until the source is set back to null at
    // the end.
    vSetzeAlarmZeitquelle(&festeZeit);
    put_parameter(LOGBUCH_ZEIGER, 0, 0, SPEICHERN_SOFORT, FALSE);
    InitAlLogFile();
    LoescheAlarmLogBuch();

    // With an erased log the export still succeeds and writes the header without any entries.
    ASSERT_TRUE(SpeichereAlarmLogbuch());
    QStringList z = Zeilen(stick.Lies("ActualAlarms000042.txt"));
    EXPECT_EQ(z.size(), 7);
    PruefeKopf(z, T335_UeberschriftAlarmListe, T336_BeschreibungAlarmListe);

    // 80 alarms into the 72-entry ring: the oldest eight are gone.
    const eAlarmIndex alarme[] = {AL_DRUCK_LOW, AL_USB, AL_PROGRAMM_DATEI, AL_IMPORT_EXPORT};
    // The entries carry i as their value, which tells later which ones survived. Of 0 to 79 the
    // ring keeps the last 72, so 8 is the oldest left.
    for (int i = 0; i < 80; ++i) {
        const eAlarmIndex a = alarme[i % 4];
        // An alarm is entered only once it has been reported for longer than its delay, so it is
        // set AlarmDelay + 1 times in a row.
        for (int k = 0; k <= AlarmListe[a].AlarmDelay; ++k)
            SetzeAlarmLogbuchEintrag(a, T_INTEGER16(i));
        // The same alarm returns four rounds later; it is acknowledged so that it makes a new
        // entry then.
        QuittiereAlarmLogbuchEintrag(a, 1);
    }
    ASSERT_TRUE(SpeichereAlarmLogbuch());
    z = Zeilen(stick.Lies("ActualAlarms000042.txt"));
    ASSERT_EQ(z.size(), 7 + 72);
    // The newest entry comes first: the last round has i = 79, and 79 % 4 = 3 selects
    // AL_IMPORT_EXPORT, shown with code 2141 and the value 0079.
    EXPECT_EQ(z[7], QStringLiteral("  3.03. 14:05  Code: 2141,  ") + sFkt_DfText(T247_H2141_FehlerImportExport, 1)
                        + QStringLiteral(" 0079"));
    EXPECT_TRUE(z.last().endsWith(QStringLiteral(" 0008"))) << qPrintable(z.last());
    // Time source and alarm states belong to the whole process, so they are put back for the tests
    // that follow.
    vSetzeAlarmZeitquelle(nullptr);
    vAlarmeAufStartZustand();
}

// The item text of parameter P in the set menus.
QString Name(eParameterTabelle p)
{
    // The first menu item with this parameter wins; a parameter in none of the menus gives a null
    // string.
    for (const sMenu *m : MenuListe)
        for (int i = 0; i < m->i32CountOfMenuItems; ++i)
            if (m->pMenuItems[i].ParamIndex == p)
                return T(m->pMenuItems[i].DataFlash_ParaTextIndex);
    return QString();
}

// The first line of the parameter list that names item text NAME.
QString ZeileVon(const QStringList &z, const QString &name)
{
    // The semicolon belongs to the search, so a name that is only the beginning of a longer one
    // does not match. No match gives a null string, which compares equal to an empty one.
    for (const QString &l : z)
        if (l.startsWith(QStringLiteral("  ") + name + QLatin1Char(';')))
            return l;
    return QString();
}

TEST_F(UsbLog, ParameterListShowsEachSetMenuWithValuesAndADashForWhatIsAbsent)
{
    put_parameter(SOLLWERT1, 0, 55, NUR_RAM, FALSE);
    // A plain unit: no chiller, pressure or flow measurement, DavOzer, fieldbuses.
    const T_UNSIGNED32 konfig = rz[0].status_betriebsart.fetch_and(
        ~(KONF_KAELTEGERAET | KONF_DRUCK_MESSUNG | KONF_DRUCK_ANZEIGE | KONF_DURCHFLUSS | KONF_DURCHFLUSS_ANZEIGE
          | KONF_DAVOZER | KONF_PROFIBUS | KONF_CAN));
    const bool geschrieben = SpeichereParametersatz();
    const QStringList z = Zeilen(stick.Lies("LogPara.txt"));
    ASSERT_TRUE(geschrieben);
    PruefeKopf(z, T343_UeberschriftParameterListe, T344_BeschreibungParameterListe);
    EXPECT_EQ(z[7], T(T348_ParameterAusgabeMenue) + T(MenuBasic.DataFlash_HeaderTextIndex));

    // Headings of all 15 menus in table order, and only those.
    QStringList ueberschriften, erwartet;
    for (const QString &l : z)
        if (l.startsWith(T(T348_ParameterAusgabeMenue)))
            ueberschriften << l;
    for (const sMenu *m : MenuListe)
        erwartet << T(T348_ParameterAusgabeMenue) + T(m->DataFlash_HeaderTextIndex);
    // Comparing the whole lists covers order, number and duplicates of the headings at once.
    EXPECT_EQ(ueberschriften, erwartet);

    QString sp;
    // The expected value goes through the same formatting as the display, with the parameter's own
    // number of decimals.
    CreateZahlenString(55, i8Fkt_GetScanExp(SOLLWERT1), sp, SOLLWERT1, false, TRUE);
    EXPECT_EQ(ZeileVon(z, Name(SOLLWERT1)), QStringLiteral("  ") + Name(SOLLWERT1) + QLatin1Char(';') + sp);
    EXPECT_EQ(ZeileVon(z, Name(SPRACHE_WAHL)),
              QStringLiteral("  ") + Name(SPRACHE_WAHL) + QLatin1Char(';') + sFkt_DfSprachText(0, DF_ZEILEN_BLANK));
    EXPECT_EQ(ZeileVon(z, Name(SPERR_CODE)), QString()) << "the lock code is not listed";

    // Every item of the unit pass that this configuration lacks shows "-".
    int fehlend = 0;
    for (const sMenu *m : MenuListe)
        for (int i = 0; i < m->i32CountOfMenuItems; ++i) {
            const sMenuItem &it = m->pMenuItems[i];
            // Items without a parameter have a negative index and must be sorted out first, as the
            // index is used for dr_parameter in the last condition. Present parameters show a
            // value instead of a dash, and the items named here and those of the distributors are
            // left out of this check.
            if (it.ParamIndex < 0 || ist_parameter_vorhanden(it.ParamIndex, -1, 0) || it.ParamIndex == SPERR_CODE
                || it.ParamIndex == DP_BAUDRATE || it.ParamIndex == ZUGANG_HARLOW_SERVICE
                || (dr_parameter[it.ParamIndex].status_betriebsart & (KONF_VERTEILER_1 | KONF_VERTEILER_2)))
                continue;
            ++fehlend;
            const QString name = T(it.DataFlash_ParaTextIndex);
            EXPECT_TRUE(z.contains(QStringLiteral("  ") + name + QStringLiteral(";-"))) << qPrintable(name);
        }
    rz[0].status_betriebsart = konfig;
    // Makes sure that the loop above compared something; with no absent item it would pass without
    // a check.
    EXPECT_GT(fehlend, 0);
}

// A parameter list written while a unit change is being made lists every
// value as it is after the change, with the unit it is in (the set point
// 55 degC as 131, not 55 beside the new unit).
TEST_F(UsbLog, AParameterListWrittenDuringAUnitChangeListsItWhole)
{
    put_parameter(SOLLWERT1, 0, 55, NUR_RAM, FALSE);
    vFkt_EinheitenMerken();
    // The same export and read-back serves both for the list made during the change and for the
    // one made after it, so the two can be compared as a whole.
    auto lesen = [&] {
        EXPECT_TRUE(SpeichereParametersatz());
        QStringList z = Zeilen(stick.Lies("LogPara.txt"));
        // This header line would differ between two exports made at different seconds and would
        // spoil the comparison.
        if (z.size() > 4)
            z.removeAt(4); // the time of writing
        return z.join(QLatin1Char('\n')).toUtf8();
    };
    // The list is exported from within the change to GRAD_C_F = 1. It must match the later one
    // completely; a mix of old and new values would show up as a difference.
    const QByteArray waehrend =
        LiesWaehrendEinesWechsels([] { put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, false, false); }, lesen);
    const QByteArray danach = lesen();
    QString sp;
    // 55 * 9 / 5 + 32 = 131. The text is made while the new unit is still set, like the list it is
    // compared with.
    CreateZahlenString(131, i8Fkt_GetScanExp(SOLLWERT1), sp, SOLLWERT1, false, TRUE);
    // The unit is switched back before the results are compared, so that a failed check does not
    // leave it changed for other tests.
    put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, false);
    EXPECT_EQ(waehrend.toStdString(), danach.toStdString());
    EXPECT_EQ(ZeileVon(QString::fromUtf8(danach).split(QLatin1Char('\n')), Name(SOLLWERT1)),
              QStringLiteral("  ") + Name(SOLLWERT1) + QLatin1Char(';') + sp);
}

TEST_F(UsbLog, WithADistributorTheCircuitParametersFollowWithTheirCircuitNumbers)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    // Circuits are counted from 0 here and from 1 in the list: index 15 is the circuit printed as
    // 16 and looked up as ZONE_16 below.
    put_parameter(VALVE_STELLWERT_X, 15, 33, NUR_RAM, FALSE);
    ASSERT_TRUE(SpeichereParametersatz());
    // The distributor flag is needed only while the list is being written and is cleared before
    // the results are looked at.
    rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1);
    const QStringList z = Zeilen(stick.Lies("LogPara.txt"));

    const QString name = T(MenuValveStellwert_x.pMenuItems[0].DataFlash_ParaTextIndex);
    QStringList kreise;
    // A circuit line reads name, blank, number, semicolon, value. Cutting off the two leading
    // blanks, the name and one more blank, then stopping at the semicolon, leaves the number, such
    // as 16.
    for (const QString &l : z)
        if (l.startsWith(QStringLiteral("  ") + name + QLatin1Char(' ')))
            kreise << l.mid(2 + name.size() + 1).section(QLatin1Char(';'), 0, 0);
    QStringList erwartet;
    for (int k = 1; k <= 16; ++k)
        erwartet << QString::number(k);
    // All 16 circuits have to appear once and in rising order.
    EXPECT_EQ(kreise, erwartet);
    QString wert;
    GeneriereStringFuerParameter(&wert, VALVE_STELLWERT_X, ZONE_16, 1);
    EXPECT_TRUE(z.contains(QStringLiteral("  ") + name + QStringLiteral(" 16;") + wert)) << qPrintable(wert);
    int menues = 0;
    for (const QString &l : z)
        menues += l.startsWith(T(T348_ParameterAusgabeMenue)) ? 1 : 0;
    // The menus of the distributor are added to the ordinary ones, which are still listed.
    EXPECT_EQ(menues, LaengeMenuListe + LaengeMenuListeWV);
}

TEST_F(UsbLog, CompanionHistoryLeavesShortLinesOutAndNamesThePriorities)
{
    const qint64 t = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)).toMSecsSinceEpoch();
    const QByteArray ms = QByteArray::number(t);
    // Without a history nothing is exported and the stick is not touched.
    EXPECT_TRUE(SpeichereAlarmLogbuchAusDatei());
    // The source is looked for before the stick is mounted, so a missing history costs no mount.
    EXPECT_EQ(b.root.commandCount("mount"), 0);

    // The fields are time in milliseconds, code, priority and text number, followed by further
    // ones; a line needs more than four to be listed. Priority 0 is written as NO, 1 as YELLOW and
    // 2 as RED.
    schreibeApp("zid_node/assets/alarms.txt",
                ms + ";2141;1;247;1;Fehler Import\n"  // warning
                + ms + ";990;2;238\n"                    // four fields: left out
                + ms + ";77;0;99999;1;x\n"               // note; no such text
                + ms + ";1114;2;1416;1417;y\n");
    // The result is the reverse of the other exports: false means that the list was written, and
    // true above meant that there was nothing to export.
    EXPECT_FALSE(SpeichereAlarmLogbuchAusDatei());
    const QStringList z = Zeilen(stick.Lies("Alarms_zid000042.txt"));
    PruefeKopf(z, T335_UeberschriftAlarmListe, T336_BeschreibungAlarmListe);
    // The lines keep the order of the history. A text number without a text, 99999, is printed as
    // the number itself.
    EXPECT_EQ(z.mid(7), (QStringList{QStringLiteral("TIME;CODE;ALARM;PRIORITY"),
                                     QStringLiteral("02.01.2026 03:04:05;2141;") + T(247) + QStringLiteral(";YELLOW"),
                                     QStringLiteral("02.01.2026 03:04:05;77;99999;NO"),
                                     QStringLiteral("02.01.2026 03:04:05;1114;") + T(1416) + QStringLiteral(";RED")}));
}

TEST_F(UsbLog, LogBookNewestFirstWithoutEntriesThatDoNotSplitInTwo)
{
    // Both functions run the same export but report it differently: the first gives the reason,
    // the second only true for an export that was not made.
    EXPECT_EQ(eFkt_SaveListeMeldungenViaUSB(), EXPORT_QUELLE_FEHLT);
    EXPECT_TRUE(bSaveListeMeldungenViaUSB());
    EXPECT_EQ(b.root.commandCount("mount"), 0);

    const QByteArray t1 = QByteArray::number(QDateTime(QDate(2025, 12, 24), QTime(10, 0)).toMSecsSinceEpoch());
    const QByteArray t2 = QByteArray::number(QDateTime(QDate(2026, 2, 1), QTime(8, 30)).toMSecsSinceEpoch());
    // Two of the four lines remain. A second # in the text splits the line into three parts, which
    // drops it, and keineZeit is not a time, so that line is missing from the result too.
    schreibeApp("logbuch/LogFile.log", t1 + "#Pumpe getauscht\r\n" + t2 + "#Ventil # geprüft\r\nkeineZeit#Text\r\n"
                                           + t2 + "#Filter gereinigt\r\n");
    EXPECT_FALSE(bSaveListeMeldungenViaUSB());
    // The entry of February comes before the one of December although it stands last in the file;
    // the first line is the name of the list.
    EXPECT_EQ(Zeilen(stick.Lies("LogMeldungen.txt")),
              (QStringList{QStringLiteral("LogMeldungen.txt"), QStringLiteral("01.02.2026  Filter gereinigt"),
                           QStringLiteral("24.12.2025  Pumpe getauscht")}));
}

TEST_F(UsbLog, ChangeLogShowsValuesAsTheParameterDoesAndLeavesOutUnnumberedOnes)
{
    Bediener bediener(Bediener::Rechts);
    // A change log left by an earlier test would hide the case of the missing file.
    QFile::remove(WorkingDirectory() + QLatin1String(LOG_PARA_DATEI));
    SpeichereParameterAenderungen(); // no change log
    // The export has no return value; the message the operator sees is what tells success from
    // failure.
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1147_FehlerBeimExportieren)});
    EXPECT_EQ(b.root.commandCount("mount"), 0);

    const qint64 t = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)).toMSecsSinceEpoch();
    const QByteArray ms = QByteArray::number(t);
    // The change log names a parameter by its external number, not by its index in the table, so
    // the number has to be looked up for the test file.
    const QByteArray sp = QByteArray::number(get_FixIndexFromParaIndex(SOLLWERT1));
    const QByteArray sprache = QByteArray::number(get_FixIndexFromParaIndex(SPRACHE_WAHL));
    // The upper limit is asked for at run time, so oben + 1 is the first value that is too high
    // whatever the limit is.
    const int oben = get_scan_grenze(SOLLWERT1, 0, true);
    // A line holds time, external number, text number, old value, new value, decimals and, if
    // present, the zone. The third line ends before the zone, and its result has no last column
    // either.
    b.root.write("/home/root/logbuch/log_para_items.txt",
                 QByteArray(LOG_PARA_KOPF) + "\r\n"
                 + ms + ";" + sp + ";39;40;55;1;1\r\n"                      // one decimal, zone
                 + ms + ";0;39;1;2;0;1\r\n"                                 // no external number
                 + ms + ";" + sp + ";39;40;" + QByteArray::number(oben + 1) + ";0\r\n" // above the limit, no zone
                 + ms + ";" + sprache + ";17;1;-1;0;1\r\n"                  // below the choices
                 + ms + ";" + sp + ";88888;40;41;0;1\r\n");                 // no such name text
    // Forgets the error message of the first export, so that the comparison below sees only the
    // new one.
    bediener.gesehen.clear();
    SpeichereParameterAenderungen();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1211_DIALOG_AenderungslisteZeitOk)});

    QString alt, neu;
    // The first line was logged with one decimal and the others with none, so 40 is formatted in
    // two ways here.
    CreateZahlenString(40, 1, alt, SOLLWERT1, false, TRUE);
    CreateZahlenString(55, 1, neu, SOLLWERT1, false, TRUE);
    QString v40, v41;
    CreateZahlenString(40, 0, v40, SOLLWERT1, false, TRUE);
    CreateZahlenString(41, 0, v41, SOLLWERT1, false, TRUE);
    const QString zeit = QStringLiteral("06.05.2026 07:08:09;");
    // Four of the five lines come out, in the order of the file; the one with external number 0 is
    // left out. A value above the limit becomes "Error", a choice below the first is printed as
    // the bare number -1, and a missing name text as its number 88888.
    EXPECT_EQ(Zeilen(stick.Lies("ChangeLogZid000042.txt")),
              (QStringList{QStringLiteral("TIME;PARAMETER;OLD_VALUE;NEW_VALUE;WATER_CYCLE"),
                           zeit + T(39) + QLatin1Char(';') + alt + QLatin1Char(';') + neu + QStringLiteral(";1"),
                           zeit + T(39) + QLatin1Char(';') + v40 + QStringLiteral(";Error"),
                           zeit + T(17) + QLatin1Char(';') + sFkt_DfSprachText(1, DF_ZEILEN_BLANK) + QStringLiteral(";-1;1"),
                           zeit + QStringLiteral("88888;") + v40 + QLatin1Char(';') + v41 + QStringLiteral(";1")}));
}

TEST_F(UsbLog, SparePartsInFixedColumnsInTheSelectedLanguage)
{
    // Without the folder the stick keeps an empty file.
    EXPECT_TRUE(SpeichereErsatzTeileListe());
    EXPECT_EQ(stick.Lies("SpareParts.txt"), QByteArray());
    // With the folder but no parts list in it, only the closing line with the file name is
    // written.
    QDir().mkpath(b.root.file("/home/root/spare"));
    EXPECT_TRUE(SpeichereErsatzTeileListe());
    EXPECT_EQ(stick.Lies("SpareParts.txt"), QByteArray("SpareParts.txt\r\n"));

    // Forty characters are more than the 35 of the name column. The name is not cut: the
    // description follows it directly, and the padding shrinks so that the part number still
    // starts at column 70.
    const QByteArray vierzig(40, 'D');
    // The first field is the level of the part. Level 1 becomes the heading with an empty line
    // after it, level 2 is printed at the margin and level 3 indented by one blank. Lines with too
    // few fields are not listed.
    schreibeApp("spare/de_spareparts.bom", "Kopf\n1;Nr;Benennung;Beschreibung\n"
                                           "2;A-100;Pumpe;Kreiselpumpe 3 kW\n"
                                           "3;A-101;Dichtung;zur Pumpe\n"
                                           "2;B-7;" + vierzig + ";lang\n"
                                           "zu;kurz\n");
    schreibeApp("spare/en_spareparts.bom", "Head\n0;No;Name;Description\n2;A-100;Pump;Centrifugal pump\n");
    EXPECT_TRUE(SpeichereErsatzTeileListe());
    // Five letters and 30 blanks fill the name column of 35; the description is then padded up to
    // 70, where the part number begins.
    const QString pumpe = QStringLiteral("Pumpe") + QString(30, QLatin1Char(' ')) + QStringLiteral("Kreiselpumpe 3 kW");
    EXPECT_EQ(Zeilen(stick.Lies("SpareParts.txt")),
              (QStringList{QStringLiteral("Benennung\tBeschreibung"), QString(),
                           pumpe + QString(70 - pumpe.size(), QLatin1Char(' ')) + QStringLiteral("A-100"),
                           QStringLiteral(" Dichtung") + QString(26, QLatin1Char(' ')) + QStringLiteral("zur Pumpe")
                               + QString(26, QLatin1Char(' ')) + QStringLiteral("A-101"),
                           QString::fromLatin1(vierzig) + QStringLiteral("lang") + QString(26, QLatin1Char(' '))
                               + QStringLiteral("B-7"),
                           QStringLiteral("SpareParts.txt")}));

    // Language 1 selects the English list where language 0 took the German one. Its line of level
    // 0 gives no heading, so the output begins with the part.
    put_parameter(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE);
    EXPECT_TRUE(SpeichereErsatzTeileListe());
    const QString pump = QStringLiteral("Pump") + QString(31, QLatin1Char(' ')) + QStringLiteral("Centrifugal pump");
    EXPECT_EQ(Zeilen(stick.Lies("SpareParts.txt")),
              (QStringList{pump + QString(70 - pump.size(), QLatin1Char(' ')) + QStringLiteral("A-100"),
                           QStringLiteral("SpareParts.txt")}));
}

// An export that did not reach the stick says so.
TEST_F(UsbLog, ExportsReportAStickThatDoesNotMountOrTakeTheirBytes)
{
    // The sources of the exports are all in place, so that a failure further down can come only
    // from the stick.
    schreibeApp("zid_node/assets/alarms.txt", "1;2;1;247;1;x\n");
    schreibeApp("logbuch/LogFile.log", "1#Eintrag\r\n");
    b.root.write("/home/root/logbuch/log_para_items.txt", QByteArray(LOG_PARA_KOPF) + "\r\n");
    QDir().mkpath(b.root.file("/home/root/spare"));
    // The exports report their result in different ways; geschrieben brings them to one meaning,
    // true for a list that reached the stick.
    struct Fall {
        const char *name;
        std::function<bool()> geschrieben;
    };
    Bediener bediener(Bediener::Rechts);
    const Fall faelle[] = {
        {"alarm log", [] { return SpeichereAlarmLogbuch(); }},
        {"parameter list", [] { return SpeichereParametersatz(); }},
        {"alarm history", [] { return !SpeichereAlarmLogbuchAusDatei(); }},
        {"log book", [] { return eFkt_SaveListeMeldungenViaUSB() == EXPORT_GESCHRIEBEN; }},
        {"spare parts", [] { return SpeichereErsatzTeileListe(); }},
        {"change log", [&] {
             // Messages are collected over the whole test, so the old ones are cleared before the
             // one of this export is judged.
             bediener.gesehen.clear();
             SpeichereParameterAenderungen();
             return bediener.gesehen == std::vector<QString>{TextVon(T1211_DIALOG_AenderungslisteZeitOk)};
         }},
    };
    // A stick whose file system does not mount.
    QDir(stick.Datei(QString())).removeRecursively();
    for (const Fall &f : faelle) {
        EXPECT_FALSE(f.geschrieben()) << f.name;
        // A failed export must leave the stick released as well, or the next one in the loop would
        // start from a different state.
        EXPECT_TRUE(stick.Frei()) << f.name;
    }
    // A stick that fills up after 200 bytes.
    QDir().mkpath(stick.Datei(QString()));
    // Starts as true, so that the false expected below can come only from the export.
    bool liste = true;
    {
        // The limit lasts as long as this object, hence the extra block: it is gone again before
        // the checks run and read the file back.
        DateiGrenze voll(200);
        liste = SpeichereParametersatz();
    }
    EXPECT_FALSE(liste);
    // The part that fitted remains on the stick; the failure is reported by the result, not by
    // removing the file.
    EXPECT_EQ(stick.Lies("LogPara.txt").size(), 200);
    EXPECT_TRUE(stick.Frei());
}

} // namespace
