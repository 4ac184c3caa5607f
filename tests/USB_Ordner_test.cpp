// Folder copies between the application directory and the stick.
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Ordner.h"
#include "platform/DevicePath.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/UsbStick.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Ordner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lists are reached through the global pointers, so both objects must exist before the
        // pointers are set.
        programme = std::make_unique<ProgrammRegler>();
        rezepte = std::make_unique<WerkzeugRezepte>();
        Programme = programme.get();
        Werkzeuge = rezepte.get();
    }
    void TearDown() override
    {
        // Cleared here because the unique_ptr members are destroyed only after TearDown; the
        // globals would otherwise point at freed objects.
        Programme = nullptr;
        Werkzeuge = nullptr;
    }
    // Yields the path the code under test uses, while AppDatei and AppLies go through the test
    // root at /home/root/. The tests mix both, so the two must name the same directory.
    QString App(const QString &pfad) const { return platform::applicationDir() + QLatin1Char('/') + pfad; }
    void AppDatei(const QString &pfad, const QByteArray &inhalt = "x") const
    {
        b.root.write(QStringLiteral("/home/root/") + pfad, inhalt);
    }
    QByteArray AppLies(const QString &pfad) const { return b.root.read(QStringLiteral("/home/root/") + pfad); }
    QStringList StickListe(const QString &ordner) const
    {
        // Hidden and System are included so that a dot file or a dangling link copied by mistake
        // shows up too. The order is case-sensitive: "B.PDF" comes before "a.pdf".
        return QDir(stick.Datei(ordner)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    int Mounts() const { return b.root.commandCount("mount"); }

    Bildschirm b;
    // Must stay below b, since members are built in declaration order and the stick is constructed
    // from b.root.
    UsbStick stick{b.root};
    Bediener bediener{Bediener::Rechts};
    std::unique_ptr<ProgrammRegler> programme;
    std::unique_ptr<WerkzeugRezepte> rezepte;
};

TEST_F(Ordner, ManualsTwiceTheSecondRunCopiesNothingAndReportsAFailure)
{
    AppDatei("manual/a.pdf", "A");
    AppDatei("manual/B.PDF", "B");
    AppDatei("manual/.versteckt.pdf");
    AppDatei("manual/notiz.txt");
    // A directory and, below, a link, both with a matching extension: neither may be exported, nor
    // may the link's target outside the manual folder be copied under its name.
    QDir().mkpath(App("manual/ordner.pdf"));
    AppDatei("geheim.txt", "geheim");
    QFile::link(App("geheim.txt"), App("manual/verweis.pdf"));

    SpeichereManual();
    EXPECT_EQ(StickListe("manual"), (QStringList{"B.PDF", "a.pdf"}));
    EXPECT_EQ(stick.Lies("manual/a.pdf"), QByteArray("A"));
    // The source changes between the runs, so a second run that overwrote the stick's file would
    // leave "A2" there.
    AppDatei("manual/a.pdf", "A2");
    SpeichereManual();
    EXPECT_EQ(stick.Lies("manual/a.pdf"), QByteArray("A")) << "the stick keeps its copy";
    EXPECT_EQ(bediener.gesehen,
              (std::vector<QString>{TextVon(T1146_Manual_s_Exportiert), TextVon(T1147_FehlerBeimExportieren)}));
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Ordner, LogsTwiceReplaceTheStickCopies)
{
    AppDatei("logbuch/DiagnoseLog1.txt", "D1");
    AppDatei("logbuch/referenzlog7.TXT", "R7");
    AppDatei("logbuch/LogFile.log", "nicht");
    EXPECT_TRUE(bSaveDiagnoseLogViaUSB());
    // Logs follow the opposite rule to manuals: the newer content has to replace the copy on the
    // stick.
    AppDatei("logbuch/DiagnoseLog1.txt", "D1 neu");
    EXPECT_TRUE(bSaveDiagnoseLogViaUSB());
    EXPECT_EQ(StickListe("logbuch"), (QStringList{"DiagnoseLog1.txt", "referenzlog7.TXT"}));
    EXPECT_EQ(stick.Lies("logbuch/DiagnoseLog1.txt"), QByteArray("D1 neu"));
    EXPECT_TRUE(bediener.gesehen.empty());
    EXPECT_TRUE(stick.Frei());

    // A stick that does not mount: the export failed, though nothing was new.
    QDir(stick.Datei(QString())).removeRecursively();
    // True means success for this export, whereas the program and recipe imports return true when
    // they fail.
    EXPECT_FALSE(bSaveDiagnoseLogViaUSB());
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Ordner, ProgramImportCopiesInNameOrderUpToTenThenRefusesWithoutMounting)
{
    // Three programs on the unit leave seven of the ten places. The stick offers eight, sorted B,
    // PROG1, b, c, d, e, f, g, so g.prog is the one left behind.
    for (const char *n : {"a.prog", "m.prog", "z.prog"})
        AppDatei(QStringLiteral("programm/") + QLatin1String(n));
    // Each file holds its own name as content, so a copy can be checked against its source.
    for (const char *n : {"f.prog", "b.prog", "PROG1.PROG", "e.prog", "c.prog", "B.prog", "d.prog", "g.prog"})
        stick.Schreibe(QStringLiteral("programm/") + QLatin1String(n), n);
    Programme->LadeProgramme();
    ASSERT_EQ(Programme->ProgrammFileListe.size(), 3);

    // Runs while the report dialog is open, as only then is there an active modal widget to
    // photograph. It is reset after the import so that later dialogs are not photographed.
    bediener.waehrendOffen = [] { Bildschirm::Foto(QApplication::activeModalWidget(), QStringLiteral("kopierbericht")); };
    EXPECT_FALSE(bLadeProgrammeViaUSB(App("programm")));
    bediener.waehrendOffen = nullptr;
    const QStringList kopiert = {"B.prog", "PROG1.PROG", "b.prog", "c.prog", "d.prog", "e.prog", "f.prog"};
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T1179_DIALOG_ProgrammeVomUSBgelesen)
                                       + "\r\nB.prog\nPROG1.PROG\nb.prog\nc.prog\nd.prog\ne.prog\nf.prog\n\r\n7 Datei(en) kopiert");
    // The report function supplies everything after the heading: a line break, one name per line,
    // then the count.
    EXPECT_EQ(sFkt_KopierBericht(kopiert), bediener.gesehen[0].mid(TextVon(T1179_DIALOG_ProgrammeVomUSBgelesen).size()));
    EXPECT_FALSE(QFileInfo::exists(App("programm/g.prog")));
    EXPECT_EQ(AppLies("programm/PROG1.PROG"), QByteArray("PROG1.PROG"));
    EXPECT_TRUE(stick.Frei());

    // Reads the directory again so that the list holds the seven new files as well, 3 + 7 = 10,
    // before the refusal is tested.
    Programme->LadeProgramme();
    const int mounts = Mounts();
    bediener.gesehen.clear();
    EXPECT_TRUE(bLadeProgrammeViaUSB(App("programm")));
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1099_DIALOG_KopierenFehlgeschlagen)});
    EXPECT_EQ(Mounts(), mounts) << "ten programs: the stick is not touched";
}

TEST_F(Ordner, AProgramTheUnitHasAlreadyIsNeitherCopiedNorCounted)
{
    AppDatei("programm/a.prog", "eigen");
    stick.Schreibe("programm/a.prog", "fremd");
    stick.Schreibe("programm/b.prog", "b");
    stick.Schreibe("programm/.c.prog", "versteckt");
    // A link on the stick that leads back to the unit's own file; like the hidden .c.prog it must
    // not be imported, which leaves b.prog as the only copy.
    QFile::link(App("programm/a.prog"), stick.Datei("programm/l.prog"));
    Programme->LadeProgramme();
    EXPECT_FALSE(bLadeProgrammeViaUSB(App("programm")));
    EXPECT_EQ(bediener.gesehen,
              std::vector<QString>{TextVon(T1179_DIALOG_ProgrammeVomUSBgelesen) + "\r\nb.prog\n\r\n1 Datei(en) kopiert"});
    EXPECT_EQ(AppLies("programm/a.prog"), QByteArray("eigen"));
    EXPECT_EQ(QDir(App("programm")).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.prog", "b.prog"}));

    // Programs to the stick: the stick's own a.prog stays.
    bediener.gesehen.clear();
    // Both of the unit's programs are on the stick by now, so nothing is copied. Unlike the manual
    // export, this still shows the normal report, with a count of 0.
    SaveProgrammeViaUSB(App("programm"));
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1178_DIALOG_ProgrammeAufUSBgespeichert)
                                                     + "\r\n\r\n0 Datei(en) kopiert"});
    EXPECT_EQ(stick.Lies("programm/a.prog"), QByteArray("fremd"));
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Ordner, ImportsWithoutTheirStickFolderFailAndLeaveTheStickFree)
{
    EXPECT_TRUE(bLadeProgrammeViaUSB(App("programm")));
    EXPECT_TRUE(stick.Frei());
    EXPECT_TRUE(bLadeWerkzeugeViaUSB(App("werkzeug")));
    EXPECT_TRUE(stick.Frei());
    // A folder that is a link to the unit's own files counts as none.
    AppDatei("werkzeug/eigen.wzg");
    QFile::link(App("werkzeug"), stick.Datei("werkzeug"));
    // The target differs from the linked folder, so a file fetched through the link would appear
    // as kopie/eigen.wzg.
    EXPECT_TRUE(bLadeWerkzeugeViaUSB(App("kopie")));
    EXPECT_FALSE(QFileInfo::exists(App("kopie/eigen.wzg")));
    EXPECT_TRUE(stick.Frei());
    EXPECT_EQ(bediener.gesehen, std::vector<QString>(3, TextVon(T1099_DIALOG_KopierenFehlgeschlagen)));
}

TEST_F(Ordner, RecipeImportKeepsTheListAtTwenty)
{
    // Creates r00.wzg to r18.wzg, nineteen recipes, which leaves one place for the three on the
    // stick. x.WZG sorts first and takes it.
    for (int i = 0; i < 19; ++i)
        AppDatei(QStringLiteral("werkzeug/r%1.wzg").arg(i, 2, 10, QLatin1Char('0')));
    for (const char *n : {"x.WZG", "y.wzg", "z.wzg"})
        stick.Schreibe(QStringLiteral("werkzeug/") + QLatin1String(n), n);
    Werkzeuge->LadeRezepte();
    ASSERT_EQ(Werkzeuge->RezeptFileListe.size(), 19);
    EXPECT_FALSE(bLadeWerkzeugeViaUSB(App("werkzeug")));
    Werkzeuge->LadeRezepte();
    EXPECT_EQ(Werkzeuge->RezeptFileListe.size(), 20);
    EXPECT_TRUE(QFileInfo::exists(App("werkzeug/x.WZG")));

    // With twenty recipes the call returns true as on a failure, yet the dialog is the normal
    // report with 0 files. A full program list gives the failure message instead.
    EXPECT_TRUE(bLadeWerkzeugeViaUSB(App("werkzeug")));
    EXPECT_EQ(bediener.gesehen,
              (std::vector<QString>{TextVon(T1098_DIALOG_WerkzeugeVomUSBgelesen) + "\r\nx.WZG\n\r\n1 Datei(en) kopiert",
                                    TextVon(T1098_DIALOG_WerkzeugeVomUSBgelesen) + "\r\n\r\n0 Datei(en) kopiert"}));
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Ordner, OneRecipeToTheStickByItsListPosition)
{
    AppDatei("werkzeug/form.wzg", "rezept");
    Werkzeuge->LadeRezepte();
    const int mounts = Mounts();
    // With one recipe in the list only position 0 is valid; 1 is the first past the end and -1
    // lies below it.
    bSaveWerkzeugViaUSB(App("werkzeug"), 1);
    bSaveWerkzeugViaUSB(App("werkzeug"), -1);
    EXPECT_EQ(Mounts(), mounts) << "a position outside the list touches no stick";
    bSaveWerkzeugViaUSB(App("werkzeug"), 0);
    bSaveWerkzeugViaUSB(App("werkzeug"), 0); // the stick keeps its copy
    EXPECT_EQ(stick.Lies("werkzeug/form.wzg"), QByteArray("rezept"));
    // One dialog per call, in call order: two bad positions, the successful copy, and the repeat
    // refused because the file is already there. The success text carries a '#' that is replaced
    // by a line break and the file name.
    EXPECT_EQ(bediener.gesehen,
              (std::vector<QString>{TextVon(T1099_DIALOG_KopierenFehlgeschlagen), TextVon(T1099_DIALOG_KopierenFehlgeschlagen),
                                    TextVon(T1097_DIALOG_WerkzeugAufUSBgeschrieben).replace('#', "\r\nform.wzg"),
                                    TextVon(T1099_DIALOG_KopierenFehlgeschlagen)}));
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Ordner, CopiesNeverWriteThroughALinkOnTheStick)
{
    AppDatei("manual/h.pdf", "neu");
    AppDatei("ziel.txt", "bleibt");
    QDir().mkpath(stick.Datei("manual"));
    // The target name is already taken by a link to a file on the unit. Writing through it would
    // turn "bleibt" into "neu".
    QFile::link(App("ziel.txt"), stick.Datei("manual/h.pdf"));
    SpeichereManual();
    EXPECT_EQ(AppLies("ziel.txt"), QByteArray("bleibt"));
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1147_FehlerBeimExportieren)});

    // A stick folder that is a link is not written into either.
    QDir(stick.Datei("manual")).removeRecursively();
    QFile::remove(stick.Datei("manual"));
    // The directory must exist for the final check to mean anything, since isEmpty() is also true
    // for a missing one.
    QDir().mkpath(App("anderswo"));
    QFile::link(App("anderswo"), stick.Datei("manual"));
    SpeichereManual();
    EXPECT_TRUE(QDir(App("anderswo")).isEmpty());
    EXPECT_TRUE(stick.Frei());
}

} // namespace
