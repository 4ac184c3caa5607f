// Circuit and board labels: loading with defaults and saving.
#include "Application/PC/DataFlash.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/UserTexte.h"
#include "support/HostRoot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks how 18 labels, 16 circuits followed by 2 boards, move between BezeichnungTextListe and a
// text file with one line per label. A line's position is the label's index, and an empty or
// missing line stands for the default in the current language. The tests load, edit, save and load
// again with a fresh object, and switch the language in between to tell defaults from typed
// labels.
const QString DATEI = QStringLiteral("/home/root/public/UserTexte.bin");

class UserTexteTest : public ::testing::Test {
protected:
    // The language texts come from the DataFlash.bin of the build directory, so it is copied into
    // the host root before PC_InitDataFlash() and the choice of language 0. The prefixes are read
    // last, once that language is active.
    void SetUp() override
    {
        vFkt_ResetSprachen();
        QFile f(qEnvironmentVariable("ZRP2_BUILD_DIR") + QStringLiteral("/data/DataFlash.bin"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        root.write(QStringLiteral("/home/root/DataFlash.bin"), f.readAll());
        PC_InitDataFlash();
        ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
        kreis = sFkt_DfText(T1329_KreisX, DF_ERSTE_ZEILE) + QLatin1Char(' ');
        board = sFkt_DfText(T1330_WV_Board, DF_ERSTE_ZEILE) + QLatin1Char(' ');
        // More than one character means that there is text besides the appended space; an empty
        // prefix would make the comparisons with defaults weak.
        ASSERT_GT(kreis.size(), 1);
        ASSERT_FALSE(kreis.contains(QLatin1Char('\n')));
    }
    void TearDown() override { vFkt_ResetSprachen(); }

    // Indexes 0 to 15 are circuits 1 to 16, indexes 16 and 17 are boards 1 and 2. The prefixes
    // stay those of language 0 even after a test switches the language.
    QStringList defaults() const
    {
        QStringList l;
        for (int n = 1; n <= 16; ++n)
            l << kreis + QString::number(n);
        return l << board + "1" << board + "2";
    }

    HostRoot root;
    QString kreis, board;
};

TEST_F(UserTexteTest, FileLinesOverDefaults)
{
    struct Fall {
        const char *name;
        QByteArray datei; // null: no file
        QStringList erwartet;
    };
    QStringList fuenf = defaults();
    for (int i = 0; i < 5; ++i)
        fuenf[i] = QStringLiteral("Kern %1").arg(i + 1);
    // The second line holds only spaces and the fourth nothing, so indexes 1 and 3 keep their
    // defaults. The third line ends in a bare \n and loses its tabs.
    QStringList leerzeilen = defaults();
    leerzeilen[0] = QStringLiteral("Düse links");
    leerzeilen[2] = QStringLiteral("Schieber");
    QStringList voll;
    QByteArray volleDatei;
    for (int i = 0; i < 18; ++i) {
        voll << QStringLiteral("L%1").arg(i);
        volleDatei += "  L" + QByteArray::number(i) + " \r\n";
    }
    const Fall faelle[] = {
        {"no file", QByteArray(), defaults()},
        {"five lines", "Kern 1\r\nKern 2\r\nKern 3\r\nKern 4\r\nKern 5\r\n", fuenf},
        {"blank lines", "D\xC3\xBCse links\r\n   \r\n\tSchieber\t\n\r\n", leerzeilen},
        {"all 18, trimmed", volleDatei, voll},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The file of the previous round must go, and each round uses a new object, so that no
        // case inherits labels from the one before.
        QFile::remove(root.file(DATEI));
        if (!f.datei.isNull())
            root.write(DATEI, f.datei);
        UserTexte t;
        t.LadeUserTexte();
        EXPECT_EQ(t.BezeichnungTextListe, f.erwartet);
    }
}

TEST_F(UserTexteTest, SaveWritesEighteenCrLfLinesAndLoadsBack)
{
    UserTexte t;
    t.LadeUserTexte();
    t.BezeichnungTextListe[3] = QStringLiteral("Auswerfer");
    t.BezeichnungTextListe[17] = QStringLiteral("Zwei\nZeilen");
    ASSERT_TRUE(t.SaveBezeichnungToFlash());

    const QByteArray inhalt = root.read(DATEI);
    EXPECT_EQ(inhalt.count("\r\n"), 18);
    // As many \n as \r\n means no bare line feed is left: the one inside label 17 became a space,
    // otherwise it would split into a 19th line.
    EXPECT_EQ(inhalt.count('\n'), 18);
    EXPECT_TRUE(inhalt.endsWith("Zwei Zeilen\r\n"));
    // Defaults are the unit's: written as empty lines.
    EXPECT_TRUE(inhalt.startsWith("\r\n\r\n\r\nAuswerfer\r\n\r\n")) << inhalt.left(40).toStdString();

    UserTexte wieder;
    wieder.LadeUserTexte();
    QStringList erwartet = t.BezeichnungTextListe;
    erwartet[17] = QStringLiteral("Zwei Zeilen");
    EXPECT_EQ(wieder.BezeichnungTextListe, erwartet);

    // A shorter list replaces a longer file whole.
    t.BezeichnungTextListe = QStringList{QStringLiteral("a")};
    ASSERT_TRUE(t.SaveBezeichnungToFlash());
    EXPECT_EQ(root.read(DATEI), QByteArray("a\r\n"));
}

// The defaults follow the language at once, also after a save and a
// restart in another language; the operator's own labels stay as typed.
TEST_F(UserTexteTest, DefaultsFollowTheLanguageTheOperatorsLabelsStay)
{
    root.write(DATEI, "\r\nSchieber\r\n");
    UserTexte t;
    t.LadeUserTexte();
    t.BezeichnungTextListe[16] = QStringLiteral("Werkzeug A");
    // The object was loaded in language 0 and is not loaded again, so the checks below show that
    // its defaults change with the language by themselves.
    ASSERT_EQ(i32Fkt_InitSprachen(1), 1);
    const QString circuit = sFkt_DfText(T1329_KreisX, DF_ERSTE_ZEILE) + QLatin1Char(' ');
    const QString distributor = sFkt_DfText(T1330_WV_Board, DF_ERSTE_ZEILE) + QLatin1Char(' ');
    ASSERT_NE(circuit, kreis) << "the language file has English";

    EXPECT_EQ(t.Text(0), circuit + "1");
    EXPECT_EQ(t.Text(1), QStringLiteral("Schieber"));
    EXPECT_EQ(t.Text(7), circuit + "8");
    EXPECT_EQ(t.Text(16), QStringLiteral("Werkzeug A"));
    EXPECT_EQ(t.Text(17), distributor + "2");
    EXPECT_EQ(t.BezeichnungTextListe[15], circuit + "16") << "the list too";
    // Index 18 is one past the last label and yields an empty string.
    EXPECT_EQ(t.Text(18), QString());

    // Saved in English, started again in German: the defaults are German.
    ASSERT_TRUE(t.SaveBezeichnungToFlash());
    EXPECT_TRUE(root.read(DATEI).startsWith("\r\nSchieber\r\n\r\n")) << root.read(DATEI).left(40).toStdString();
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    UserTexte wieder;
    wieder.LadeUserTexte();
    // defaults() still gives the texts of language 0, so English defaults stored in the file would
    // show up here as a mismatch.
    QStringList erwartet = defaults();
    erwartet[1] = QStringLiteral("Schieber");
    erwartet[16] = QStringLiteral("Werkzeug A");
    EXPECT_EQ(wieder.BezeichnungTextListe, erwartet);
}

TEST_F(UserTexteTest, SaveFailsWhenTheFileCannotBeOpened)
{
    // A folder in the file's place: it cannot be opened for writing.
    root.write(DATEI + "/x", "");
    // The load meets the folder as well; only the result of the save is checked.
    UserTexte t;
    t.LadeUserTexte();
    EXPECT_FALSE(t.SaveBezeichnungToFlash());
}

} // namespace
