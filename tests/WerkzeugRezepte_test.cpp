// The mould recipe store: the file the unit writes (with an independent
// checker, tests/support/rezept_pruefer.py), applying a recipe into RAM and
// the EEPROMs, damaged and foreign files that must change nothing, names,
// the rename rule, and the list with the active recipe that stays on its
// file.

#include "Application/Anzeigen/AnzeigeWerkzeug.h"
#include "Application/Menu.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/WerkzeugEintrag.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Readable QStrings and byte arrays in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QDateTime ZEIT(QDate(2027, 2, 1), QTime(9, 5));

QByteArray Lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

QByteArray MitFeld(const QByteArray &satz) { return satz + sFkt_PruefFeld(satz).toLatin1(); }

// A main line with its check field, as the unit writes it.
QByteArray HauptZeile(int n, int adresse, int index, int wert)
{
    return MitFeld(QString::asprintf("%04d:%04d:%04d:%06d:", n, adresse, index, wert).toLatin1());
}

QByteArray VerteilerZeile(int n, int zone, int adresse, int index, int wert)
{
    return MitFeld(QString::asprintf("%04d:%04d:%04d:%04d:%06d:", n, zone, adresse, index, wert).toLatin1());
}

// The lines of a file (split at CR LF) and back.
QList<QByteArray> Zeilen(const QByteArray &d) { return d.split('\n'); }
QByteArray Verbinde(const QList<QByteArray> &z) { return QByteArrayList(z).join('\n'); }

// Line of the file that holds main row R (lines 1 and 2 come first); a
// distributor line at file line K has the record number K - 4 (lines 1 and
// 2, "Ende" and "WQX_Parameters" before it).
int HauptZeilenNr(int r) { return 2 + r; }

// The row of ZweiterParametesatz that holds INDEX.
int Reihe(int index)
{
    for (int r = 0; r < LaengeWerkzeuglisteListe; ++r)
        if (ZweiterParametesatz[r].IndexParameter == index)
            return r;
    return -1;
}

// The warnings of one apply.
QString Protokoll;
void Merke(QtMsgType typ, const QMessageLogContext &, const QString &text)
{
    if (typ == QtWarningMsg)
        Protokoll += text + QLatin1Char('\n');
}

class Rezepte : public ::testing::Test {
protected:
    void SetUp() override
    {
        Werkzeuge = &liste;
        ordner = sFkt_WerkzeugOrdner();
        platform::setHostClock(ZEIT);
    }
    void TearDown() override
    {
        Bildschirm::Aufraeumen();
        Werkzeuge = nullptr;
        rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1);
        platform::resetHostClock();
    }
    // A new recipe from the present values; its file name.
    QString Neu(const QString &beschreibung = QStringLiteral("Form A"))
    {
        QString name;
        EXPECT_TRUE(bFkt_WerkzeugSpeichern(ordner, name, beschreibung, false, platform::localNow()));
        return name;
    }
    // The checker's verdict on FILE; with the distributor rows when MITWV.
    QString Pruefer(const QString &datei, bool mitWv)
    {
        QJsonArray haupt, wv;
        for (int r = 0; r < LaengeWerkzeuglisteListe; ++r) {
            const int i = ZweiterParametesatz[r].IndexParameter;
            haupt.append(QJsonArray{i, dr_parameter[i].earom_adr});
        }
        for (const ParameterSatz2 &e : WV_WerkzeugParameterTabelle)
            wv.append(QJsonArray{int(e.IndexParameter), dr_parameter[e.IndexParameter].earom_adr,
                                 istParameterAllg(e.IndexParameter)});
        QJsonObject tabelle{{"main", haupt}, {"distributor", mitWv ? QJsonValue(wv) : QJsonValue()}};
        const QString json = ordner + QStringLiteral("../tabelle.json");
        Schreibe(json, QJsonDocument(tabelle).toJson());
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/rezept_pruefer.py"),
                 ordner + datei, json});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }
    T_INTEGER16 Ram(int index, int zone = 0) { return T_INTEGER16(get_parameter(T_INTEGER16(index), T_INTEGER16(zone), LESE_RAM)); }
    T_INTEGER16 Gespeichert(int index, int zone = 0)
    {
        return T_INTEGER16(get_parameter(T_INTEGER16(index), T_INTEGER16(zone), LESE_EAROM_WERT));
    }
    // Stores VALUE at once (RAM and EEPROM).
    void Setze(int index, int wert, int zone = 0)
    {
        put_parameter(T_INTEGER16(index), T_INTEGER16(zone), T_INTEGER16(wert), SPEICHERN_SOFORT, FALSE);
    }
    // Every RAM value of every zone.
    std::vector<T_INTEGER16> AlleRam()
    {
        std::vector<T_INTEGER16> werte;
        for (int z = 0; z < ANZ_ZONEN; ++z)
            for (int i = 0; i < PARAMETER_MAX_2; ++i)
                werte.push_back(Ram(i, z));
        return werte;
    }

    Bildschirm b;
    WerkzeugRezepte liste;
    QString ordner;
};

TEST_F(Rezepte, FileWithAndWithoutDistributorPassesTheIndependentChecker)
{
    put_parameter(XP_H, 0, 35, NUR_RAM, FALSE);
    put_parameter(OFFSET_1_REGEL, 0, -5, NUR_RAM, FALSE);
    const QString ohne = Neu(QStringLiteral("Form A\r\nzweite Zeile\x01"));
    EXPECT_EQ(ohne, QStringLiteral("Form A2702010905.wzg"));
    const QByteArray d = Lies(ordner + ohne);
    const QList<QByteArray> z = Zeilen(d);
    EXPECT_EQ(z[0], QByteArray("Form Azweite Zeile\r")) << "line 1 without CR, LF and control characters";
    // The unit's clock runs on from ZEIT while the file is written.
    ASSERT_TRUE(z[1].endsWith('\r'));
    const qint64 zeit = z[1].chopped(1).toLongLong();
    EXPECT_GE(zeit, ZEIT.toMSecsSinceEpoch());
    EXPECT_LT(zeit, ZEIT.toMSecsSinceEpoch() + 60000);
    EXPECT_EQ(z[2], QByteArray("0000:0020:0017:000035:-094\r")) << "XP_H, the example line";
    EXPECT_EQ(z[HauptZeilenNr(Reihe(OFFSET_1_REGEL))].mid(15, 6), QByteArray("-00005"));
    EXPECT_EQ(z.size(), 2 + 101 + 1);
    EXPECT_EQ(z.last(), QByteArray("Ende")) << "no line end after the marker";
    EXPECT_EQ(Pruefer(ohne, false), QStringLiteral("main=101 distributor=0"));

    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    put_parameter(VALVE_STELLWERT_X, 15, 77, NUR_RAM, FALSE);
    const QString mit = Neu(QStringLiteral("Form A"));
    EXPECT_EQ(mit, QStringLiteral("Form A2702010905_2.wzg")) << "the same minute: a second file";
    const QByteArray m = Lies(ordner + mit);
    EXPECT_TRUE(m.contains("\r\nEnde\r\nWQX_Parameters\r\n0101:"));
    EXPECT_TRUE(m.endsWith("\r\nEndeWV"));
    EXPECT_TRUE(m.contains(VerteilerZeile(211, 15, dr_parameter[ALARM_FLOW_CIR_MIN_X].earom_adr, ALARM_FLOW_CIR_MIN_X,
                                          Ram(ALARM_FLOW_CIR_MIN_X, 15))
                           + "\r\nEndeWV"))
        << "the last per-circuit row, zone 15, line 211";
    EXPECT_TRUE(m.contains(":0015:" + QString::asprintf("%04d:%04d:000077:", int(dr_parameter[VALVE_STELLWERT_X].earom_adr),
                                                         int(VALVE_STELLWERT_X)).toLatin1()));
    EXPECT_EQ(Pruefer(mit, true), QStringLiteral("main=101 distributor=111"));
}

TEST_F(Rezepte, AppliedRecipeReachesRamAndTheEepromsOnceTheQueueDrains)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    put_parameter(XP_H, 0, 35, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 61, NUR_RAM, FALSE);
    put_parameter(VALVE_STELLWERT_X, 3, 42, NUR_RAM, FALSE);
    const QString name = Neu();
    rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1);
    Setze(XP_H, 40);
    Setze(SOLLWERT1, 50);
    Setze(VALVE_STELLWERT_X, 0, 3);

    ASSERT_TRUE(bFkt_WerkzeugAnwenden(ordner + name));
    EXPECT_EQ(Ram(XP_H), 35);
    EXPECT_EQ(Ram(SOLLWERT1), 61);
    EXPECT_EQ(Ram(VALVE_STELLWERT_X, 3), 42) << "the distributor block is applied on a unit without one";
    CheckStackCountDelay();
    EXPECT_EQ(Gespeichert(XP_H), 35);
    EXPECT_EQ(Gespeichert(SOLLWERT1), 61);
    // The main EEPROM file holds the value word of the triple at 3 x address.
    const QByteArray eeprom = Lies(EaromDateiName());
    const int w = 3 * dr_parameter[SOLLWERT1].earom_adr;
    ASSERT_GT(eeprom.size(), 2 * w + 1);
    EXPECT_EQ(T_INTEGER16(quint8(eeprom[2 * w]) | quint8(eeprom[2 * w + 1]) << 8), 61);
}

// A recipe whose main values differ from the unit's, then each damage,
// applied with the row's key: the message, and every EEPROM byte and RAM
// value is as before.
TEST_F(Rezepte, DamagedAndForeignFilesFailAndChangeNothing)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    put_parameter(XP_H, 0, 35, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 61, NUR_RAM, FALSE);
    const QString name = Neu();
    rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1);
    SetzeParameterZurueck();
    const QByteArray gut = Lies(ordner + name);
    const QList<QByteArray> z = Zeilen(gut);
    const int sollwert = HauptZeilenNr(Reihe(SOLLWERT1)), spMax = HauptZeilenNr(Reihe(SP_MAX));
    const int ersterWv = z.indexOf("WQX_Parameters\r") + 1;
    const int proKreis = ersterWv + 15; // the first line of VALVE_STELLWERT_X, zone 0
    auto ersetze = [&](int zeile, const QByteArray &neu) {
        QList<QByteArray> k = z;
        k[zeile] = neu + "\r";
        return Verbinde(k);
    };
    const struct {
        const char *fall;
        QByteArray datei;
        const char *grund; // in the log line of the refusal
    } faelle[] = {
        {"short line", ersetze(sollwert, z[sollwert].left(20)), "short line"},
        // 61 -> 62 would keep the check field's low byte: a change it catches.
        {"check field", ersetze(sollwert, z[sollwert].left(15) + "000071:" + z[sollwert].mid(22, 4)), "check field"},
        {"line number", ersetze(sollwert, HauptZeile(sollwert - 1, dr_parameter[SOLLWERT1].earom_adr, SOLLWERT1, 61)), "line number"},
        {"unknown address", ersetze(sollwert, HauptZeile(sollwert - 2, 999, SOLLWERT1, 61)), "unknown address"},
        {"value no number",
         ersetze(sollwert, MitFeld(QString::asprintf("%04d:%04d:0001:", sollwert - 2, int(dr_parameter[SOLLWERT1].earom_adr))
                                       .toLatin1()
                                   + "0x0061:")),
         "field"},
        {"parameter outside the lists",
         ersetze(sollwert, HauptZeile(sollwert - 2, dr_parameter[SPERR_CODE].earom_adr, SPERR_CODE, 4711)), "outside the recipe"},
        {"distributor parameter in the main block",
         ersetze(sollwert, HauptZeile(sollwert - 2, dr_parameter[MODUS_WV].earom_adr, MODUS_WV, 1)), "outside the recipe"},
        {"main parameter in the distributor block",
         ersetze(proKreis, VerteilerZeile(proKreis - 4, 0, dr_parameter[SOLLWERT1].earom_adr, SOLLWERT1, 61)), "outside the recipe"},
        {"zone 16", ersetze(proKreis, VerteilerZeile(proKreis - 4, 16, dr_parameter[VALVE_STELLWERT_X].earom_adr,
                                                     VALVE_STELLWERT_X, 0)), "zone"},
        {"SP_MAX beyond its limit", ersetze(spMax, HauptZeile(spMax - 2, dr_parameter[SP_MAX].earom_adr, SP_MAX, 9999)), "outside its limits"},
        {"no \"Ende\"", gut.left(gut.indexOf("Ende\r\nWQX")), "no \"Ende\""},
        {"no \"EndeWV\"", gut.left(gut.size() - 6), "no \"EndeWV\""},
        {"empty", QByteArray(), "no \"Ende\""},
    };
    liste.LadeRezepte();
    AktMenu = &MenuWerkzeug;
    MenuWorker->CreateWindowNewMenu(ANZEIGE_WERKZEUG, &b.fenster, 0);
    auto *anzeige = dynamic_cast<AnzeigeWerkzeug *>(LastWindow);
    ASSERT_TRUE(anzeige);
    const QByteArray haupt = Lies(EaromDateiName()), extern_ = Lies(ExtEaromDateiName());
    const std::vector<T_INTEGER16> ram = AlleRam();
    for (const auto &f : faelle) {
        Schreibe(ordner + name, f.datei);
        Protokoll.clear();
        const QtMessageHandler alt = qInstallMessageHandler(Merke);
        {
            // The operator's apply key on the recipe screen.
            Bediener bediener(Bediener::Rechts);
            QTest::mouseClick(anzeige->Eintrag[0]->WerkzeugAktivButton, Qt::LeftButton);
            // The message with the reason on a line of its own.
            ASSERT_EQ(bediener.gesehen.size(), 1u) << f.fall;
            EXPECT_TRUE(bediener.gesehen[0].startsWith(TextVon(T1084_DIALOG_FehlerBeimWerkzeugLaden) + "\n"))
                << f.fall << ": " << bediener.gesehen[0].toStdString();
            EXPECT_GT(bediener.gesehen[0].size(), TextVon(T1084_DIALOG_FehlerBeimWerkzeugLaden).size() + 8) << f.fall;
        }
        qInstallMessageHandler(alt);
        EXPECT_TRUE(Protokoll.contains(QLatin1String(f.grund))) << f.fall << ": " << Protokoll.toStdString();
        EXPECT_EQ(para(WERKZEUG_NR_AKTIV), -1) << f.fall;
        CheckStackCountDelay();
        EXPECT_TRUE(AlleRam() == ram) << f.fall;
        EXPECT_EQ(Ram(SOLLWERT1), dr_parameter[SOLLWERT1].initial_wert) << f.fall;
        EXPECT_EQ(Lies(EaromDateiName()), haupt) << f.fall;
        EXPECT_EQ(Lies(ExtEaromDateiName()), extern_) << f.fall;
    }
    // The undamaged file applies.
    Schreibe(ordner + name, gut);
    EXPECT_TRUE(bFkt_WerkzeugAnwenden(ordner + name));
    EXPECT_EQ(Ram(SOLLWERT1), 61);
}

// A value queued just before a failing apply is stored, not lost between
// RAM and EEPROM by the reload.
TEST_F(Rezepte, FailedApplyKeepsAValueQueuedJustBefore)
{
    const QString name = Neu();
    Schreibe(ordner + name, Lies(ordner + name).replace("\r\nEnde", "\r\n"));
    put_parameter(SOLLWERT2, 0, 77, SPEICHERN, FALSE);
    ASSERT_GT(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_FALSE(bFkt_WerkzeugAnwenden(ordner + name));
    EXPECT_EQ(Ram(SOLLWERT2), 77);
    EXPECT_EQ(Gespeichert(SOLLWERT2), 77);
}

// A recipe applied while 400 values of other words wait in the queue: its
// values and its mark wait with its set instead of being refused, so the
// apply that says so is stored, and a start brings the recipe back with
// its mark, not the values before it.
TEST_F(Rezepte, RecipeAppliedWhileTheQueueIsFullIsStoredWithItsMark)
{
    // The store of this host root, started as the unit starts.
    StarteParameterSpeicher();
    put_parameter(XP_H, 0, 35, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 61, NUR_RAM, FALSE);
    const QString name = Neu();
    Setze(XP_H, 40);
    Setze(SOLLWERT1, 50);
    Setze(WERKZEUG_NR_AKTIV, -1);
    err8 = 0;

    FuelleEAStackMitFremdenWorten();
    QString grund = QStringLiteral("unset");
    ASSERT_TRUE(bFkt_WerkzeugAnwenden(ordner + name, &grund, 3)) << grund.toStdString();
    EXPECT_EQ(grund, QString());
    EXPECT_EQ(int(err8), 0) << "no store of the recipe refused";
    CheckStackCountDelay();
    StarteParameterSpeicher();
    EXPECT_EQ(Ram(XP_H), 35);
    EXPECT_EQ(Ram(SOLLWERT1), 61);
    EXPECT_EQ(Ram(WERKZEUG_NR_AKTIV), 3);
    EXPECT_EQ(Gespeichert(WERKZEUG_NR_AKTIV), 3);
}

TEST_F(Rezepte, DeviceRowsAreSkippedMovedIndexesMatchedAndOutOfLimitDistributorValuesSkipped)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    const int geraet[] = {SCHWELLE_FLOW, OBERE_GRENZE_SOLLWERT, UNTERE_GRENZE_SOLLWERT, EN_WW};
    for (int i : geraet) {
        ASSERT_GE(Reihe(i), 0) << i;
        ASSERT_TRUE(dr_parameter[i].status_parameter & (SPEICHER_GERAETESPEZIFISCH | SPEICHER_SOFORT)) << i;
    }
    put_parameter(XP_H, 0, 35, NUR_RAM, FALSE);
    const QString name = Neu();
    rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1);
    QList<QByteArray> z = Zeilen(Lies(ordner + name));
    // Device rows with other values than the unit's.
    for (int i : geraet) {
        const int zeile = HauptZeilenNr(Reihe(i));
        z[zeile] = HauptZeile(zeile - 2, dr_parameter[i].earom_adr, i, Ram(i) == 0 ? 1 : 0) + "\r";
    }
    // XP_H under an index another parameter has now: matched by its address.
    z[2] = HauptZeile(0, dr_parameter[XP_H].earom_adr, TV_H, 33) + "\r";
    // A circuit value far beyond its limit, and one within.
    const int proKreis = z.indexOf("WQX_Parameters\r") + 1 + 15;
    z[proKreis + 2] = VerteilerZeile(proKreis + 2 - 4, 2, dr_parameter[VALVE_STELLWERT_X].earom_adr, VALVE_STELLWERT_X,
                                     30000) + "\r";
    z[proKreis + 3] = VerteilerZeile(proKreis + 3 - 4, 3, dr_parameter[VALVE_STELLWERT_X].earom_adr, VALVE_STELLWERT_X,
                                     55) + "\r";
    Schreibe(ordner + name, Verbinde(z));
    std::vector<T_INTEGER16> vorher;
    for (int i : geraet)
        vorher.push_back(Ram(i));
    const T_INTEGER16 tvH = Ram(TV_H), kreis2 = Ram(VALVE_STELLWERT_X, 2);

    ASSERT_TRUE(bFkt_WerkzeugAnwenden(ordner + name));
    for (size_t k = 0; k < vorher.size(); ++k)
        EXPECT_EQ(Ram(geraet[k]), vorher[k]) << geraet[k];
    EXPECT_EQ(Ram(XP_H), 33);
    EXPECT_EQ(Ram(TV_H), tvH) << "the moved index names XP_H's address";
    EXPECT_EQ(Ram(VALVE_STELLWERT_X, 2), kreis2) << "beyond its limit: skipped";
    EXPECT_EQ(Ram(VALVE_STELLWERT_X, 3), 55);
}

TEST_F(Rezepte, NamesStayInTheFolderAndNeverReplaceAFile)
{
    const struct {
        const char *beschreibung;
        const char *name;
    } faelle[] = {
        {"../../x", "______2702010905.wzg"},
        {"a/b", "a_b2702010905.wzg"},
        {"Anfahren kalt", "Anfahr2702010905.wzg"},
        {"Anfahren warm", "Anfahr2702010905_2.wzg"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Neu(QString::fromUtf8(f.beschreibung)), QString::fromLatin1(f.name)) << f.beschreibung;
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("../../x2702010905.wzg")));
    EXPECT_TRUE(Lies(ordner + QStringLiteral("Anfahr2702010905.wzg")).startsWith("Anfahren kalt\r\n"));
    // A name from outside that leads out of the folder is refused.
    QString boese = QStringLiteral("../draussen.wzg");
    EXPECT_FALSE(bFkt_WerkzeugSpeichern(ordner, boese, QStringLiteral("x"), false, ZEIT));
    EXPECT_FALSE(QFileInfo::exists(ordner + boese));
}

TEST_F(Rezepte, RenameOnlyWithin24HoursKeepsTheRestAndOverwriteLeavesNothingOld)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    QString name = Neu(QStringLiteral("Eine recht lange Beschreibung"));
    rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1);
    const QByteArray alt = Lies(ordner + name);
    const QByteArray rest = alt.mid(alt.indexOf('\n') + 1);
    const qint64 t0 = ZEIT.toMSecsSinceEpoch();
    const struct {
        const char *fall;
        qint64 jetzt;
        QByteArray stempel;
        bool erlaubt;
    } faelle[] = {
        {"24 h - 1 s", t0 + UMBENENNEN_MS - 1000, QByteArray::number(t0), true},
        {"24 h exactly", t0 + UMBENENNEN_MS, QByteArray::number(t0), true},
        {"24 h + 1 ms", t0 + UMBENENNEN_MS + 1, QByteArray::number(t0), false},
        {"stamp in the future", t0 - 5000, QByteArray::number(t0), true},
        {"stamp no number", t0, "gestern", false},
        {"stamp empty", t0, "", false},
    };
    for (const auto &f : faelle) {
        const QByteArray datei = "Alt\r\n" + f.stempel + rest.mid(rest.indexOf('\r'));
        Schreibe(ordner + name, datei);
        EXPECT_EQ(bFkt_UmbenennenErlaubt(QString::fromLatin1(f.stempel), f.jetzt), f.erlaubt) << f.fall;
        QString n = name;
        EXPECT_EQ(bFkt_WerkzeugSpeichern(ordner, n, QStringLiteral("Neu\n"), true,
                                         QDateTime::fromMSecsSinceEpoch(f.jetzt)),
                  f.erlaubt)
            << f.fall;
        EXPECT_EQ(Lies(ordner + name), f.erlaubt ? "Neu\r\n" + datei.mid(5) : datei) << f.fall;
    }

    // Overwriting with a short description and no distributor: nothing of
    // the long file is left.
    put_parameter(XP_H, 0, 36, NUR_RAM, FALSE);
    ASSERT_TRUE(bFkt_WerkzeugSpeichern(ordner, name, QStringLiteral("K"), false, ZEIT));
    EXPECT_EQ(Lies(ordner + name), baFkt_WerkzeugDateiText(QStringLiteral("K"), t0));

    // A write that cannot be made: false, the file as it was.
    QDir().mkpath(ordner + QLatin1Char('.') + name + QStringLiteral(".neu"));
    const QByteArray vorher = Lies(ordner + name);
    EXPECT_FALSE(bFkt_WerkzeugSpeichern(ordner, name, QStringLiteral("L"), false, ZEIT));
    EXPECT_EQ(Lies(ordner + name), vorher);
}

TEST_F(Rezepte, ListNewestFirstAndTheActiveNumberStaysOnItsFile)
{
    liste.LadeRezepte();
    EXPECT_EQ(liste.Anzahl(), 0) << "no folder: empty list";
    QDir().mkpath(ordner);
    // File times are this machine's: the files lie in its past.
    const QDateTime basis = QDateTime::currentDateTime().addDays(-1);
    const char *namen[] = {"a.wzg", "b.wzg", "c.wzg", "d.wzg", "e.wzg", "f.wzg"};
    const int minuten[] = {5, 1, 3, 3, 0, 4}; // c and d at the same time: by name
    for (int i = 0; i < 6; ++i) {
        const QString pfad = ordner + QString::fromLatin1(namen[i]);
        Schreibe(pfad, QByteArray("  Rezept ") + namen[i][0] + QByteArray("\0x  \r\n 123 \r\nEnde", 17));
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(basis.addSecs(60 * minuten[i]), QFileDevice::FileModificationTime));
    }
    Schreibe(ordner + QStringLiteral("notiz.txt"), "x\r\n1\r\n");
    QFile::link(ordner + QStringLiteral("a.wzg"), ordner + QStringLiteral("verweis.wzg"));
    liste.LadeRezepte();
    const WerkzeugRezepte::Liste l = liste.Kopie();
    EXPECT_EQ(l.Dateien, (QStringList{"a.wzg", "f.wzg", "c.wzg", "d.wzg", "b.wzg", "e.wzg"}));
    EXPECT_EQ(l.Texte[0], QStringLiteral("Rezept a")) << "cut at the NUL, trimmed";
    EXPECT_EQ(l.Stempel[0], QStringLiteral("123"));

    // Overwrite of position 3 (d), then the list load: the number goes with
    // the file to position 0.
    vFkt_SetzeWerkzeugNrAktiv(3);
    QString d = l.Dateien[3];
    platform::setHostClock(ZEIT.addSecs(120));
    ASSERT_TRUE(bFkt_WerkzeugSpeichern(ordner, d, QStringLiteral("Rezept d"), false, platform::localNow()));
    liste.LadeRezepte();
    EXPECT_EQ(liste.Datei(0), QStringLiteral("d.wzg"));
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 0);
    CheckStackCountDelay();
    EXPECT_EQ(Gespeichert(WERKZEUG_NR_AKTIV), 0) << "stored";
    // Its file gone: -1. Before any load (start-up) the number stays.
    QFile::remove(ordner + d);
    liste.LadeRezepte();
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), -1);
    vFkt_SetzeWerkzeugNrAktiv(2);
    WerkzeugRezepte neu;
    neu.LadeRezepte();
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 2);
}

// A recipe saved in one temperature unit applied on a unit in another,
// every pair of degC, degF and 0.1 degC: it applies in its own unit with
// every value as saved, the factory set-point limits and the distributor
// ranges it does not carry read in its unit as a unit change converts them,
// and the distributor limits that were OFF are OFF. A recipe whose value
// the unit's limits do not admit is refused and the value named.
TEST_F(Rezepte, RecipeAppliesInItsOwnTemperatureUnitOrIsRefusedWithTheReason)
{
    // TEMP_MIN by GRAD_C_F as the unit change brings the factory value.
    const T_INTEGER16 tempMin[3] = {10, 50, 100};
    for (T_INTEGER16 rezept = 0; rezept < 3; ++rezept) {
        for (T_INTEGER16 geraet = 0; geraet < 3; ++geraet) {
            SCOPED_TRACE(QStringLiteral("recipe %1 on unit %2").arg(rezept).arg(geraet).toStdString());
            SetzeParameterZurueck();
            vFkt_EinheitenMerken();
            // A unit with distributor 1 (the configuration word follows the
            // setting, a derivation later for the dependent bits).
            put_parameter(GER_KONF_QVM_WQX, 0, 1, NUR_RAM, FALSE);
            load_mb_konstanten(0);
            load_mb_konstanten(0);
            SetzeTemperaturEinheit(rezept);
            Setze(ALARM_TEMP_CIR_MAX_X, tempMin[rezept] + 30, 4); // a real limit
            const QString name = Neu();
            ASSERT_TRUE(Lies(ordner + name).contains("WQX_Parameters"));
            SetzeTemperaturEinheit(geraet);

            QString grund = QStringLiteral("unset");
            ASSERT_TRUE(bFkt_WerkzeugAnwenden(ordner + name, &grund)) << grund.toStdString();
            EXPECT_EQ(grund, QString());
            CheckStackCountDelay();
            EXPECT_EQ(TemperaturWerkswerteAbweichungen(rezept), "");
            // Every main value as saved.
            const QList<QByteArray> z = Zeilen(Lies(ordner + name));
            for (int r = 0; r < LaengeWerkzeuglisteListe; ++r) {
                const QByteArray &zeile = z[HauptZeilenNr(r)];
                const int index = zeile.mid(10, 4).toInt();
                if (dr_parameter[index].status_parameter & (SPEICHER_GERAETESPEZIFISCH | SPEICHER_SOFORT))
                    continue;
                EXPECT_EQ(Ram(index), zeile.mid(15, 6).toInt()) << "parameter " << index;
            }
            EXPECT_EQ(Ram(ALARM_TEMP_CIR_MAX_X, 4), tempMin[rezept] + 30);
            for (T_INTEGER16 k : {0, 5, 15})
                EXPECT_TRUE(bFkt_WertIstAus(ALARM_TEMP_CIR_MIN_X, Ram(ALARM_TEMP_CIR_MIN_X, k))) << k;
        }
    }

    // A degC recipe whose SP_MAX lies above the unit's factory limit (100
    // degC, not in the recipe): refused, the value named, nothing changed.
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
    const QString name = Neu();
    QList<QByteArray> z = Zeilen(Lies(ordner + name));
    const int spMax = HauptZeilenNr(Reihe(SP_MAX));
    z[spMax] = HauptZeile(spMax - 2, dr_parameter[SP_MAX].earom_adr, SP_MAX, 150) + "\r";
    Schreibe(ordner + name, Verbinde(z));
    SetzeTemperaturEinheit(1);
    QString grund;
    EXPECT_FALSE(bFkt_WerkzeugAnwenden(ordner + name, &grund));
    EXPECT_TRUE(grund.contains(QStringLiteral("150"))) << grund.toStdString();
    EXPECT_TRUE(grund.contains(QStringLiteral("100"))) << "the limit: " << grund.toStdString();
    EXPECT_EQ(Ram(GRAD_C_F), 1);
    EXPECT_EQ(Ram(OBERE_GRENZE_SOLLWERT), 212);
    EXPECT_EQ(Ram(SP_MAX), 203);
}

// A recipe saved in psi and gal/min applied on a unit in bar and l/min
// (and the other way): it applies in its own units, its values as saved,
// and what it does not carry (the distributor's pressure range
// CAL_PRESS_MAX, 16.0 bar at the factory, and flow range
// KONF_DF_FLOW_HIGH, 18.0 l/min) reads in its units as the unit held it:
// 232 psi, 4.7 gal/min (0.3 of the 60 l/min that 15.8 gal/min stand for),
// and back 16.0 bar and 18.0 l/min, the values they were converted from
// (not 17.8, 4.7 / 15.8 x 60). A distributor limit
// far below any OFF value (-30000) is applied as OFF, the lower limit of
// now; one at the factory's OFF value (-1) as it is.
TEST_F(Rezepte, RecipeAppliesInItsOwnPressureAndFlowUnitsAndStrayLimitsAsOff)
{
    const struct {
        T_INTEGER16 druck, fluss, calPressMax, flowHigh;
    } einheiten[] = {{2, 3, 232, 47}, {1, 1, 160, 180}};
    for (int r = 0; r < 2; ++r) {
        const auto &rezept = einheiten[r], &geraet = einheiten[1 - r];
        SCOPED_TRACE("recipe in " + std::to_string(rezept.druck) + "/" + std::to_string(rezept.fluss));
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
        put_parameter(GER_KONF_QVM_WQX, 0, 1, NUR_RAM, FALSE);
        load_mb_konstanten(0);
        load_mb_konstanten(0);
        put_parameter_pre(DRUCK_EINHEITEN, 0, rezept.druck, SPEICHERN, false, true);
        put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, rezept.fluss, SPEICHERN, false, true);
        put_parameter_pre(HOCHDRUCK, 0, rezept.druck == 2 ? 87 : 60, SPEICHERN, false, true); // 6.0 bar
        CheckStackCountDelay();
        const QString name = Neu();
        put_parameter_pre(DRUCK_EINHEITEN, 0, geraet.druck, SPEICHERN, false, true);
        put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, geraet.fluss, SPEICHERN, false, true);
        CheckStackCountDelay();

        // Circuit 4's minimum far below OFF, circuit 5's at -1.
        QList<QByteArray> z = Zeilen(Lies(ordner + name));
        int ersetzt = 0;
        for (QByteArray &zeile : z) {
            if (zeile.size() < 27 || zeile[4] != ':' || zeile[9] != ':' || zeile[14] != ':' || zeile[19] != ':'
                || zeile.mid(15, 4).toInt() != ALARM_TEMP_CIR_MIN_X)
                continue;
            const int kreis = zeile.mid(5, 4).toInt();
            if (kreis == 4 || kreis == 5) {
                zeile = VerteilerZeile(zeile.left(4).toInt(), kreis, zeile.mid(10, 4).toInt(), ALARM_TEMP_CIR_MIN_X,
                                       kreis == 4 ? -30000 : -1) +
                        "\r";
                ++ersetzt;
            }
        }
        ASSERT_EQ(ersetzt, 2);
        Schreibe(ordner + name, Verbinde(z));

        QString grund = QStringLiteral("unset");
        ASSERT_TRUE(bFkt_WerkzeugAnwenden(ordner + name, &grund)) << grund.toStdString();
        EXPECT_EQ(grund, QString());
        CheckStackCountDelay();
        EXPECT_EQ(Ram(DRUCK_EINHEITEN), rezept.druck);
        EXPECT_EQ(Ram(DURCHFLUSS_EINHEITEN), rezept.fluss);
        EXPECT_EQ(Ram(HOCHDRUCK), rezept.druck == 2 ? 87 : 60);
        EXPECT_EQ(Ram(CAL_PRESS_MAX), rezept.calPressMax);
        EXPECT_EQ(Gespeichert(CAL_PRESS_MAX), rezept.calPressMax);
        EXPECT_EQ(Ram(KONF_DF_FLOW_HIGH), rezept.flowHigh);
        EXPECT_EQ(Gespeichert(KONF_DF_FLOW_HIGH), rezept.flowHigh);
        EXPECT_EQ(Ram(ALARM_TEMP_CIR_MIN_X, 4), Ram(TEMP_MIN) - 1);
        EXPECT_EQ(Gespeichert(ALARM_TEMP_CIR_MIN_X, 4), Ram(TEMP_MIN) - 1);
        EXPECT_EQ(Ram(ALARM_TEMP_CIR_MIN_X, 5), -1);
    }
}

} // namespace

