// The spare-parts list file: which lines are captions and parts, the
// language's file, and the limits that keep a stray large file harmless.
#include "Application/PC/ErsatzTeilListe.h"

#include "Application/Regler/Parameter.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdio>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ErsatzTeile : public ::testing::Test {
protected:
    // Resets the language too, which Lies() relies on: it writes the German list and expects that
    // one to be read.
    void SetUp() override { SetzeParameterZurueck(); }
    // Replaces the list file and reads it into a new structure, so that no case sees rows of the
    // one before.
    sErsatzTeilListe Lies(const QByteArray &inhalt)
    {
        root.write("/home/root/spare/de_spareparts.bom", inhalt);
        sErsatzTeilListe l;
        EXPECT_EQ(eFkt_LeseErsatzTeilListe(l), ERSATZTEIL_GELESEN);
        return l;
    }
    HostRoot root;
};

TEST_F(ErsatzTeile, CaptionLineAndPartRows)
{
    // The first line of a file is passed over whatever it holds. The second gives the captions,
    // from its fields 3 and 4, if it has at least four fields and begins with 1. Part rows follow
    // from the third line on.
    const struct {
        const char *name;
        QByteArray datei;
        bool kopf;
        QString kopf1, kopf2;
        QStringList bezeichnung;
    } faelle[] = {
        {"captions and two parts, CR LF", "egal\r\n1;Nr;Benennung;Beschreibung\r\n1;A-1;Pumpe;Kreisel\r\n3;A-2;Dichtung;zur Pumpe\r\n",
         true, "Benennung", "Beschreibung", {"Pumpe", "Dichtung"}},
        {"only two lines", "egal\n1;Nr;Benennung;Beschreibung", true, "Benennung", "Beschreibung", {}},
        {"caption field 1 is 2: no captions, not a row", "egal\n2;Nr;Benennung;Beschreibung\n1;A-1;Pumpe;x\n", false,
         "", "", {"Pumpe"}},
        {"caption line of three fields", "egal\n1;Nr;Benennung\n1;A-1;Pumpe;x\n", false, "", "", {"Pumpe"}},
        {"three-field row skipped, six-field row cut to four", "egal\n1;a;b;c\n1;A-1;kurz\n1;A-2;lang;d;e;f\n\n", true,
         "b", "c", {"lang"}},
        {"empty fields count", "\n1;;;\n;;;\n", true, "", "", {""}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const sErsatzTeilListe l = Lies(f.datei);
        EXPECT_EQ(l.MitKopf, f.kopf);
        EXPECT_EQ(l.Kopf1, f.kopf1);
        EXPECT_EQ(l.Kopf2, f.kopf2);
        EXPECT_EQ(l.Bezeichnung_1, f.bezeichnung);
        // The four lists run in parallel, one entry per part, so a skipped row must be missing
        // from all of them.
        EXPECT_EQ(l.StatusErsatzteil.size(), f.bezeichnung.size());
        EXPECT_EQ(l.BestellNr.size(), f.bezeichnung.size());
        EXPECT_EQ(l.Beschreibung_2.size(), f.bezeichnung.size());
    }
    // Shows which field goes to which list; the fifth field is dropped.
    const sErsatzTeilListe l = Lies("x\n1;Nr;B;C\n3;A-2;Dichtung;zur Pumpe;mehr\n");
    EXPECT_EQ(l.StatusErsatzteil, QStringList{"3"});
    EXPECT_EQ(l.BestellNr, QStringList{"A-2"});
    EXPECT_EQ(l.Beschreibung_2, QStringList{"zur Pumpe"});
}

TEST_F(ErsatzTeile, FileOfTheLanguageElseNothing)
{
    sErsatzTeilListe l;
    // Nothing has been written yet, so even the folder is missing; that is told apart from a
    // folder without the right list.
    EXPECT_EQ(eFkt_LeseErsatzTeilListe(l), ERSATZTEIL_KEIN_ORDNER);
    root.write("/home/root/spare/de_spareparts.bom", "x\n1;a;b;c\n1;A-1;Pumpe;x\n");
    // Language 1 with only the German file present: there is no falling back to it.
    put_parameter(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(eFkt_LeseErsatzTeilListe(l), ERSATZTEIL_KEINE_LISTE) << "language 1 reads only the English list";
    EXPECT_TRUE(l.StatusErsatzteil.isEmpty());
    root.write("/home/root/spare/en_spareparts.bom", "x\n1;a;b;c\n1;A-1;Pump;x\n");
    EXPECT_EQ(eFkt_LeseErsatzTeilListe(l), ERSATZTEIL_GELESEN);
    EXPECT_EQ(l.Bezeichnung_1, QStringList{"Pump"});
    // Language 4 has no list of its own here and uses the English file name.
    put_parameter(SPRACHE_WAHL, 0, 4, NUR_RAM, FALSE);
    EXPECT_TRUE(sFkt_ErsatzTeilDatei().endsWith(QStringLiteral("/spare/en_spareparts.bom")));
}

// A line is cut after 1000 characters (its fields beyond that are lost),
// and nothing after the first MiB is read: a 6 MiB file of one line and a
// 3 MiB file of rows both come back at once with what fits.
TEST_F(ErsatzTeile, LongLinesAndLargeFilesAreCut)
{
    // The first two fields with their semicolons take 6 characters, the x's 990 and the next
    // semicolon 1. That makes 997 and leaves three for the description, "Bes". The rest of the
    // line is discarded, so the next row is read whole.
    const QByteArray lang = "1;A-1;" + QByteArray(990, 'x') + ";Beschreibung\n";
    sErsatzTeilListe l = Lies("x\n1;a;b;c\n" + lang + "1;A-2;kurz;y\n");
    EXPECT_EQ(l.Bezeichnung_1, (QStringList{QString(990, QLatin1Char('x')), "kurz"}));
    EXPECT_EQ(l.Beschreibung_2, (QStringList{"Bes", "y"})) << "cut after 1000 characters";

    // Measures both large files together; the time is only printed and no limit is checked.
    QElapsedTimer uhr;
    uhr.start();
    // The cut line has three fields and gives no row, and the valid row behind it lies beyond the
    // part that is read.
    l = Lies("x\n1;a;b;c\n1;A;" + QByteArray(6 << 20, 'y') + ";z\n1;B;b;c\n");
    EXPECT_TRUE(l.StatusErsatzteil.isEmpty()) << "the first MiB ends inside the long line";

    QByteArray viele = "x\n1;a;b;c\n";
    const QByteArray zeile = "1;A-100;Bezeichnung;Beschreibung\n"; // 33 bytes
    while (viele.size() < (3 << 20))
        viele += zeile;
    l = Lies(viele);
    // The two lines before the rows take 2 + 8 = 10 bytes. With a limit of 1048576 bytes, 1048566
    // / 33 gives 31774 whole rows and 24 bytes over. Those 24 bytes already hold four fields, yet
    // the incomplete row must not count.
    EXPECT_EQ(l.StatusErsatzteil.size(), (ERSATZTEIL_MAX_BYTES - 10) / zeile.size());
    std::printf("3 MiB list read in %lld ms\n", static_cast<long long>(uhr.elapsed()));
}

} // namespace
