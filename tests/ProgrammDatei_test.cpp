// The set-point program file: the writer byte for byte against the known
// example and an independent checker (tests/support/programm_pruefer.py),
// the reader with its unit columns, earlier layout, damaged and hostile
// files, and the runner's load of a folder (order, count, alarm).

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammDatei.h"
#include "Application/Regler/ProgrammRegler.h"
#include "platform/Clock.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/ProgrammDateien.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Fixed save time for the tests. A generated file name carries it as two digits each for year,
// month, day, hour and minute, so 1 February 2027, 09:05 appears as 2702010905.
const QDateTime ZEIT(QDate(2027, 2, 1), QTime(9, 5));

// The file of the example: "Test", one step 20 -> 20 degC over 10 minutes.
QByteArray Beispiel()
{
    // A step row holds its number, start, end and minutes, then start and end in whole degC, in
    // degF and in tenths of a degree C, and last the check field. For 20 degC that gives 0020,
    // 0068 and 0200.
    QByteArray b = "Test\r\n01:0001:-068:\r\n00:0020:0020:0010:0020:0020:0068:0068:0200:0200:0083:\r\n";
    // The file has ten step rows however many are in use. The nine unused ones hold freezing point
    // in their unit columns: 0 degC, 32 degF, 0 tenths.
    for (int i = 1; i < 10; ++i) {
        const QByteArray satz = QString::asprintf("%02d:0032:0032:0001:0000:0000:0032:0032:0000:0000:", i).toLatin1();
        // The check field comes from the program's own function, so a change there would alter
        // expectation and output alike. The literal 0083 in row 0, the literal row 1 in the first
        // test and the external checker keep it pinned.
        b += satz + sFkt_PruefFeld(satz).toLatin1() + ":\r\n";
    }
    return b + "EndeProgramm";
}

// Runs the independent checker on FILE; its output, and OK when it passed.
QString Pruefe(const QString &datei, int gradCF, bool &ok)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/programm_pruefer.py"), datei,
             QString::number(gradCF)});
    p.waitForFinished(30000);
    // Both conditions are needed because the exit code means nothing after a crash. Standard error
    // is returned too, so that a Python traceback shows up in the failure message.
    ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

class ProgrammDateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        // The alarm list is global and outlives a single test. Without this acknowledgement an
        // alarm raised by an earlier test would still be active where the loader test expects
        // none.
        QuittiereAlarmLogbuchEintrag(AL_PROGRAMM_DATEI, 1);
        ordner = sFkt_ProgrammOrdner();
    }
    // Only the first test sets the host clock, but the reset runs after each one, so a failed
    // assertion cannot leave the fixed time behind for other tests.
    void TearDown() override { platform::resetHostClock(); }
    void Einheit(int gradCF) { put_parameter(GRAD_C_F, 0, T_INTEGER16(gradCF), NUR_RAM, FALSE); }
    // Creates the program folder on demand, so a test that never calls this and never saves runs
    // without one. A failed ASSERT here only leaves this helper; the calling test goes on.
    void Datei(const QString &name, const QByteArray &inhalt) const
    {
        QDir().mkpath(ordner);
        QFile f(ordner + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // Reads CONTENT as the loader does; true when the file was sound.
    bool Lies(const QByteArray &inhalt, Programm &p, int gradCF = 0)
    {
        // The pair is the permitted temperature range in the unit passed. Values outside it are
        // clamped and make the result false, as with a start of -500, which loads as -100.
        return bFkt_ProgrammDateiLesen(inhalt, gradCF, {-100, 500}, p);
    }

    HostRoot root;
    QString ordner;
};

TEST_F(ProgrammDateiTest, NewProgramTestIsWrittenByteForByteAsTheExampleAndPassesTheIndependentChecker)
{
    platform::setHostClock(ZEIT);
    auto p = MacheProgramm({sProgramm(20, 20, 10)});
    // An empty name asks the writer to build one from description and time and hand it back here.
    // A name already filled in, as in the tests below, is used as it stands.
    QString name;
    ASSERT_TRUE(bFkt_ProgrammSpeichern(ordner, name, QStringLiteral("Test"), *p, 0, platform::localNow()));
    EXPECT_EQ(name, QStringLiteral("Test2702010905.prog"));
    QFile f(ordner + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_EQ(inhalt, Beispiel());
    EXPECT_TRUE(inhalt.contains("\r\n01:0032:0032:0001:0000:0000:0032:0032:0000:0000:0103:\r\n"));
    EXPECT_TRUE(inhalt.endsWith("\r\nEndeProgramm"));
    bool ok = false;
    const QString bericht = Pruefe(ordner + name, 0, ok);
    EXPECT_TRUE(ok) << qPrintable(bericht);
    EXPECT_TRUE(bericht.contains(QStringLiteral("step 0: 20 20 10 | 20 20 | 68 68 | 200 200"))) << qPrintable(bericht);
}

TEST_F(ProgrammDateiTest, ConversionsOfEveryUnitPassTheIndependentChecker)
{
    // The cases pin the rounding. In tenths, -105 becomes -10 and 205 becomes 21 whole degrees, so
    // halves go upward; 99 degF becomes 37 degC but 372 tenths, so the tenths are not derived from
    // the rounded degC value.
    const struct {
        int gradCF;
        sProgramm schritt;
        const char *zeile; // what the checker reads back
    } faelle[] = {
        {0, sProgramm(37, -10, 30), "step 0: 37 -10 30 | 37 -10 | 99 15 | 370 -100"},
        {1, sProgramm(99, 32, 500), "step 0: 99 32 500 | 37 0 | 99 32 | 372 0"},
        {2, sProgramm(-105, 205, 0), "step 0: -105 205 0 | -10 21 | 14 69 | -105 205"},
    };
    for (const auto &f : faelle) {
        auto p = MacheProgramm({f.schritt, sProgramm(1, 2, 3)}, f.gradCF);
        QString name = QStringLiteral("einheit%1.prog").arg(f.gradCF);
        ASSERT_TRUE(bFkt_ProgrammSpeichern(ordner, name, QStringLiteral("U"), *p, f.gradCF, ZEIT));
        bool ok = false;
        const QString bericht = Pruefe(ordner + name, f.gradCF, ok);
        EXPECT_TRUE(ok) << qPrintable(bericht);
        EXPECT_TRUE(bericht.contains(QLatin1String(f.zeile))) << qPrintable(bericht);
        EXPECT_TRUE(bericht.contains(QStringLiteral("step 1: ")));
    }
    // The same conversion without a file: it must give the -10 and 14 that the checker read back
    // for the start of the last case.
    const sProgrammEinheiten e = stFkt_ProgrammEinheiten(-105, 2);
    EXPECT_EQ(e.Grad, -10);
    EXPECT_EQ(e.Fahrenheit, 14);
}

TEST_F(ProgrammDateiTest, ProgramOpenWhileTheUnitChangedIsStoredWithItsTrueTemperatures)
{
    // Values held in degC, written while the unit is tenths.
    auto p = MacheProgramm({sProgramm(37, 50, 10)}, 0);
    QString name = QStringLiteral("wechsel.prog");
    ASSERT_TRUE(bFkt_ProgrammSpeichern(ordner, name, QStringLiteral("W"), *p, 2, ZEIT));
    bool ok = false;
    const QString bericht = Pruefe(ordner + name, 2, ok);
    EXPECT_TRUE(ok) << qPrintable(bericht);
    EXPECT_TRUE(bericht.contains(QStringLiteral("step 0: 370 500 10 | 37 50 | 99 122 | 370 500")))
        << qPrintable(bericht);
}

TEST_F(ProgrammDateiTest, ReaderTakesTheColumnsOfThePresentUnit)
{
    // One file, three units: the reader picks the column pair that matches the unit, 20, 68 or
    // 200, and does no conversion of its own on these values.
    for (const auto &[gradCF, wert] : {std::pair{0, 20}, std::pair{1, 68}, std::pair{2, 200}}) {
        Programm p;
        EXPECT_TRUE(bFkt_ProgrammDateiLesen(Beispiel(), gradCF, {-1000, 4000}, p)) << gradCF;
        EXPECT_EQ(p.PrgName, QStringLiteral("Test"));
        EXPECT_EQ(p.StepCount, 1);
        EXPECT_EQ(p.Step[0].StartTemp, wert) << gradCF;
        EXPECT_EQ(p.Step[0].EndTemp, wert) << gradCF;
        EXPECT_EQ(p.Step[0].Dauer, 10);
        EXPECT_EQ(p.Modus, PROGRAMM_AUS);
        // The program remembers the unit its values are in. The writer relies on this when the
        // unit has changed since loading, as the test above shows with 37 degC stored as 370
        // tenths.
        EXPECT_EQ(p.Einheit, gradCF);
    }
}

TEST_F(ProgrammDateiTest, DamagedAndForeignFilesLoadClampedWithTheirFault)
{
    QByteArray manipuliert = Beispiel();
    // Only the degC end column changes; the leading end column stays 20. That the reader then
    // returns 21 shows that it takes the unit columns, not the leading ones, when they are
    // present.
    manipuliert.replace("0010:0020:0020:0068", "0010:0020:0021:0068"); // field 5, old check field
    QByteArray langeDauer = Beispiel();
    langeDauer.replace("00:0020:0020:0010:", "00:0020:0020:99999:");
    QByteArray elf = Beispiel();
    elf.replace("01:0001:-068:", "11:0001:-068:");
    const QByteArray zuKurz = "Kurz\r\n02:0001:0000:\r\n00:0020:0030:\r\n";
    // The data contains a zero byte, so its length must be passed explicitly below. The
    // subtraction of 1 there drops just the terminator that the compiler adds to the literal.
    static const char muell[] = "\xff\x00:::\n\n:\r::\x80";
    // A false result does not mean an empty program: whatever could be read is kept, and missing
    // or non-numeric fields become 0. A step count of 11 exceeds the ten rows and gives no steps
    // at all. In the earlier layout the only row is numbered 03 yet lands in step 0, so rows count
    // by position.
    const struct {
        const char *name;
        QByteArray inhalt;
        bool gesund;
        int schritte;
        T_INTEGER32 start, ende, dauer; // step 0
        T_INTEGER32 ende1;              // step 1
    } faelle[] = {
        {"the example", Beispiel(), true, 1, 20, 20, 10, 0},
        {"field 5 changed, check field kept", manipuliert, false, 1, 20, 21, 10, 0},
        {"earlier layout", "Alt\r\n01:0001:\r\n03:0100:0150:0030:\r\nEndeProgramm", true, 1, 100, 150, 30, 0},
        {"step count 11", elf, false, 0, 0, 0, 0, 0},
        {"duration 99999", langeDauer, false, 1, 20, 20, MAX_DAUER_MINUTEN, 0},
        {"start below the range", "U\r\n01:0001:\r\n00:-500:0020:0001:", false, 1, -100, 20, 1, 0},
        {"short lines, file ends early", zuKurz, false, 2, 20, 30, 0, 0},
        {"fields that are no numbers", "N\r\n01:\r\n00:abc:0020:x:", false, 1, 0, 20, 0, 0},
        {"no line 2", "Nur Text", false, 0, 0, 0, 0, 0},
        {"empty file", "", false, 0, 0, 0, 0, 0},
        {"garbage", QByteArray(muell, sizeof(muell) - 1), false, 0, 0, 0, 0, 0},
    };
    for (const auto &f : faelle) {
        Programm p;
        EXPECT_EQ(Lies(f.inhalt, p), f.gesund) << f.name;
        EXPECT_EQ(p.StepCount, f.schritte) << f.name;
        EXPECT_EQ(p.Step[0].StartTemp, f.start) << f.name;
        EXPECT_EQ(p.Step[0].EndTemp, f.ende) << f.name;
        EXPECT_EQ(p.Step[0].Dauer, f.dauer) << f.name;
        // Step 1 is checked even where fewer steps are loaded: entries beyond the step count must
        // be 0, not leftovers.
        EXPECT_EQ(p.Step[1].EndTemp, f.ende1) << f.name;
    }
}

TEST_F(ProgrammDateiTest, DescriptionLosesControlCharactersAndReadsBackTrimmed)
{
    auto p = MacheProgramm({sProgramm(20, 20, 10)});
    QString name = QStringLiteral("text.prog");
    ASSERT_TRUE(bFkt_ProgrammSpeichern(ordner, name, QStringLiteral("  Zwei\r\nZeilen\t\x01 "), *p, 0, ZEIT));
    QFile f(ordner + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("  ZweiZeilen \r\n01:")) << inhalt.left(20).constData();
    Programm gelesen;
    EXPECT_TRUE(Lies(inhalt, gelesen));
    EXPECT_EQ(gelesen.PrgName, QStringLiteral("ZweiZeilen"));
}

TEST_F(ProgrammDateiTest, NamesStayInTheFolderAndNeverReplaceAFile)
{
    auto p = MacheProgramm({sProgramm(20, 20, 10)});
    // A new name takes the first six characters of the description, with dots and slashes turned
    // into underscores: "../../x" gives six underscores and loses its x. The order of the cases
    // matters, because the three that start with "Anfahr" collide within the same minute and get
    // no suffix, then _2, then _3.
    const struct {
        const char *beschreibung, *name;
    } faelle[] = {
        {"../../x", "______2702010905.prog"},
        {"a/b", "a_b2702010905.prog"},
        {"Anfahren kalt", "Anfahr2702010905.prog"},
        {"Anfahren warm", "Anfahr2702010905_2.prog"},
        {"Anfahr", "Anfahr2702010905_3.prog"},
        {"  x", "  x2702010905.prog"},
    };
    for (const auto &f : faelle) {
        QString name;
        ASSERT_TRUE(bFkt_ProgrammSpeichern(ordner, name, QString::fromUtf8(f.beschreibung), *p, 0, ZEIT));
        EXPECT_EQ(name, QString::fromLatin1(f.name)) << f.beschreibung;
        EXPECT_TRUE(QFile::exists(ordner + name)) << f.beschreibung;
    }
    // Six cases must leave six files; fewer would mean that one save had overwritten another.
    EXPECT_EQ(QDir(ordner).entryList({QStringLiteral("*.prog")}, QDir::Files).size(), 6);
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/home/x2702010905.prog")));

    // A name from elsewhere that would leave the folder is not written.
    QString fremd = QStringLiteral("../ausserhalb.prog");
    // A name handed in is refused, not rewritten with underscores as a description would be.
    EXPECT_FALSE(bFkt_ProgrammSpeichern(ordner, fremd, QStringLiteral("F"), *p, 0, ZEIT));
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/home/root/ausserhalb.prog")));
}

TEST_F(ProgrammDateiTest, FailedWriteKeepsTheOldFile)
{
    Datei(QStringLiteral("alt.prog"), Beispiel());
    // The temporary file's place is taken by a folder: the write fails.
    QDir().mkpath(ordner + QStringLiteral(".alt.prog.neu"));
    auto p = MacheProgramm({sProgramm(50, 60, 5)});
    QString name = QStringLiteral("alt.prog");
    EXPECT_FALSE(bFkt_ProgrammSpeichern(ordner, name, QStringLiteral("Neu"), *p, 0, ZEIT));
    QFile f(ordner + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new content goes to a temporary file first, so a failure at that stage must leave the
    // old file unchanged byte for byte.
    EXPECT_EQ(f.readAll(), Beispiel());
}

TEST_F(ProgrammDateiTest, LoaderTakesTheFirstTenFilesByNameIgnoringCase)
{
    // Twelve programs for ten places. B before a2 would be the plain byte order, so the mixed case
    // shows that sorting ignores it; c.PROG does the same for the extension. The files k and l
    // fall off the end.
    const char *namen[] = {"B.prog", "a2.prog", "c.PROG", "d.prog", "e.prog", "f.prog",
                           "g.prog", "h.prog", "i.prog", "j.prog", "k.prog", "l.prog"};
    for (const char *n : namen) {
        QByteArray inhalt = Beispiel();
        // Each file carries its own name as description, which ties the text list to the file
        // list. No alarm is expected afterwards, so the description is not covered by a check
        // field.
        inhalt.replace("Test\r\n", QByteArray(n).split('.')[0] + "\r\n");
        Datei(QString::fromLatin1(n), inhalt);
    }
    Datei(QStringLiteral("notiz.txt"), "kein Programm");
    QDir().mkpath(ordner + QStringLiteral("ordner.prog"));
    ProgrammRegler r;
    r.LadeProgramme();
    const ProgrammRegler::Tabelle t = r.Kopie();
    ASSERT_EQ(t.Dateien.size(), 10);
    EXPECT_EQ(t.Dateien.first(), QStringLiteral("a2.prog"));
    EXPECT_EQ(t.Dateien[1], QStringLiteral("B.prog"));
    EXPECT_EQ(t.Dateien[2], QStringLiteral("c.PROG"));
    EXPECT_EQ(t.Dateien.last(), QStringLiteral("j.prog"));
    EXPECT_EQ(t.Texte.first(), QStringLiteral("a2"));
    EXPECT_EQ(t.Programme.size(), 10u);
    EXPECT_EQ(r.AnzahlProgramme(), 10);
    EXPECT_FALSE(bFkt_AlarmAktiv(AL_PROGRAMM_DATEI));
}

TEST_F(ProgrammDateiTest, LoaderRaisesTheProgramFileAlarmAndKeepsTheValues)
{
    QByteArray manipuliert = Beispiel();
    manipuliert.replace("0010:0020:0020:0068", "0010:0020:0021:0068");
    QByteArray langeDauer = Beispiel();
    langeDauer.replace("00:0020:0020:0010:", "00:0020:0020:99999:");
    const struct {
        const char *name;
        QByteArray inhalt;
        T_INTEGER32 ende, dauer;
    } faelle[] = {
        {"field 5 changed, check field kept", manipuliert, 21, 10},
        {"duration 99999", langeDauer, 20, MAX_DAUER_MINUTEN},
        {"garbage", QByteArray("\x01\xfe::\n\r\n7:x", 10), 0, 0},
    };
    for (const auto &f : faelle) {
        // Acknowledged for each case, since an alarm still active from the previous one would make
        // the check below pass without a new fault.
        QuittiereAlarmLogbuchEintrag(AL_PROGRAMM_DATEI, 1);
        // Empties the folder so that x.prog is the only program and sits at index 0.
        QDir(ordner).removeRecursively();
        Datei(QStringLiteral("x.prog"), f.inhalt);
        ProgrammRegler r;
        r.LadeProgramme();
        EXPECT_TRUE(bFkt_AlarmAktiv(AL_PROGRAMM_DATEI)) << f.name;
        const std::shared_ptr<Programm> p = r.HoleProgramm(0);
        ASSERT_TRUE(p) << f.name;
        EXPECT_EQ(p->Step[0].EndTemp, f.ende) << f.name;
        EXPECT_EQ(p->Step[0].Dauer, f.dauer) << f.name;
        // Even a file of garbage keeps its place in the table and counts as a program, here with
        // zero values.
        EXPECT_EQ(r.AnzahlProgramme(), 1) << f.name;
    }
    EXPECT_EQ(AlarmListe[AL_PROGRAMM_DATEI].CodeNummer, 1114);
}

TEST_F(ProgrammDateiTest, MissingFolderGivesOneEmptyProgramAndNoList)
{
    ProgrammRegler r;
    r.LadeProgramme();
    const ProgrammRegler::Tabelle t = r.Kopie();
    EXPECT_TRUE(t.Dateien.isEmpty());
    EXPECT_TRUE(t.Texte.isEmpty());
    // The table keeps one program without steps even when there is no folder, so index 0 exists.
    // The program count is 0 all the same, so it must not be taken from the size of this vector.
    ASSERT_EQ(t.Programme.size(), 1u);
    EXPECT_EQ(t.Programme[0]->StepCount, 0);
    EXPECT_EQ(r.AnzahlProgramme(), 0);
}

} // namespace
