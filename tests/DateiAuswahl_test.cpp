// The touch file chooser of the service import: one tap opens a folder or
// chooses a file, the parent key stops at the top folder, a link off the
// stick is not followed, six rows a page, cancel chooses nothing.

#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/DateiAuswahl.h"
#include "Application/Tools/KachelButton.h"
#include "support/Bildschirm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Builds a small folder tree in a temporary directory that stands for the stick, opens the chooser
// on it and taps its rows and keys. A tap on a folder changes AktOrdner and refills the rows; a
// tap on a file ends the dialog with its path in Auswahl. The tests read the result from the
// visible rows, the folder label and the keys that are shown or hidden. This helper creates a file
// together with its parent folders.
void Datei(const QString &pfad, const QByteArray &inhalt = "Inhalt")
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// A tap: press and release on the row, as the touch screen delivers it.
void Tippe(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

// Skips hidden rows, since a page or folder with fewer entries leaves some rows unused.
QStringList Namen(const DateiAuswahl &d)
{
    QStringList n;
    for (DateiZeile *z : d.Zeile)
        if (!z->isHidden())
            n << z->Name;
    return n;
}

class DateiAuswahlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stick.isValid());
        wurzel = stick.path();
        Datei(wurzel + QStringLiteral("/b.pdf"));
        // 2560 bytes are 2.5 × 1024, for the size text "2.5 kB".
        Datei(wurzel + QStringLiteral("/A.bom"), QByteArray(2560, 'x'));
        Datei(wurzel + QStringLiteral("/Zeug/Schaltplan.pdf"));
        // Stays empty, for the notice shown in a folder without entries.
        QDir(wurzel).mkpath(QStringLiteral("alt"));
    }
    Bildschirm b; // language file and fonts
    QTemporaryDir stick;
    QString wurzel;
};

TEST_F(DateiAuswahlTest, OneTapOnAFileChoosesIt)
{
    DateiAuswahl d(wurzel);
    d.show();
    EXPECT_EQ(Namen(d), (QStringList{"alt", "Zeug", "A.bom", "b.pdf"})) << "folders first, by name in any case";
    EXPECT_EQ(d.Zeile[2]->Groesse, QStringLiteral("2.5 kB"));
    EXPECT_TRUE(d.Zeile[0]->Groesse.isEmpty());
    EXPECT_EQ(d.Zeile[2]->Datum, QFileInfo(wurzel + QStringLiteral("/A.bom")).lastModified().toString("dd.MM.yyyy hh:mm"));
    EXPECT_EQ(d.LOrdner->text(), QStringLiteral("/"));
    EXPECT_TRUE(d.ButtonOrdnerHoch->isHidden()) << "nothing above the stick";
    EXPECT_TRUE(d.ButUp->isHidden());
    // The two folders take rows 0 and 1, so row 2 is the first file.
    Tippe(d.Zeile[2]);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.Auswahl, wurzel + QStringLiteral("/A.bom"));
}

TEST_F(DateiAuswahlTest, OneTapOpensAFolderAndTheParentKeyStopsAtTheTop)
{
    DateiAuswahl d(wurzel);
    d.show();
    Tippe(d.Zeile[1]);
    // Opening a folder must not end the dialog.
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.AktOrdner, wurzel + QStringLiteral("/Zeug"));
    EXPECT_EQ(d.LOrdner->text(), QStringLiteral("/Zeug"));
    EXPECT_EQ(Namen(d), QStringList{"Schaltplan.pdf"});
    EXPECT_FALSE(d.ButtonOrdnerHoch->isHidden());
    Tippe(d.ButtonOrdnerHoch);
    EXPECT_EQ(d.AktOrdner, wurzel);
    EXPECT_TRUE(d.ButtonOrdnerHoch->isHidden());
    EXPECT_TRUE(d.LLeer->isHidden());
    Tippe(d.Zeile[0]); // "alt": empty
    EXPECT_EQ(Namen(d), QStringList());
    EXPECT_FALSE(d.LLeer->isHidden());
    // The slot is called directly because the key is hidden at the top. The first call leaves
    // "alt", the second must change nothing.
    d.OnOrdnerHoch_clicked();
    d.OnOrdnerHoch_clicked(); // at the top already: stays
    EXPECT_EQ(d.AktOrdner, wurzel);
}

TEST_F(DateiAuswahlTest, ALinkOffTheStickIsNotOpened)
{
    QTemporaryDir draussen;
    Datei(draussen.path() + QStringLiteral("/geheim.txt"));
    ASSERT_TRUE(QFile::link(draussen.path(), wurzel + QStringLiteral("/raus")));
    // One link leads out of the stick and one stays inside; both are listed among the folders, and
    // only the target decides whether a tap opens them.
    ASSERT_TRUE(QFile::link(wurzel + QStringLiteral("/Zeug"), wurzel + QStringLiteral("/zeug2")));
    DateiAuswahl d(wurzel);
    d.show();
    EXPECT_EQ(Namen(d), (QStringList{"alt", "raus", "Zeug", "zeug2", "A.bom", "b.pdf"}));
    Tippe(d.Zeile[1]);
    EXPECT_EQ(d.AktOrdner, wurzel) << "refused";
    // The limit holds in ZeigeOrdner() itself, for a path outside as for one that climbs out with
    // "..".
    EXPECT_FALSE(d.ZeigeOrdner(draussen.path()));
    EXPECT_FALSE(d.ZeigeOrdner(wurzel + QStringLiteral("/..")));
    Tippe(d.Zeile[3]); // a link within the stick
    // AktOrdner keeps the path through the link, not the folder it points to.
    EXPECT_EQ(d.AktOrdner, wurzel + QStringLiteral("/zeug2"));
    EXPECT_EQ(Namen(d), QStringList{"Schaltplan.pdf"});
}

TEST_F(DateiAuswahlTest, SixRowsAPageAndCancelChoosesNothing)
{
    for (int i = 0; i < 10; ++i)
        Datei(wurzel + QStringLiteral("/Handbuch%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    DateiAuswahl d(wurzel); // 14 entries: three pages
    d.show();
    EXPECT_FALSE(d.ButDown->isHidden());
    EXPECT_FALSE(d.LevelScrollRad->isHidden());
    Tippe(d.ButDown);
    // The first page holds two folders, A.bom, b.pdf, Handbuch00 and Handbuch01, so the second
    // begins with Handbuch02.
    EXPECT_EQ(Namen(d).first(), QStringLiteral("Handbuch02.pdf"));
    Tippe(d.ButDown);
    Tippe(d.ButDown); // no fourth page
    // Pages count from 0: 14 entries fill 6 + 6 + 2 rows, and 2 is the last page.
    EXPECT_EQ(d.SeiteX, 2);
    EXPECT_EQ(Namen(d), (QStringList{"Handbuch08.pdf", "Handbuch09.pdf"}));
    // Rows are numbered within the page; row 1 here is the fourteenth entry.
    Tippe(d.Zeile[1]);
    EXPECT_EQ(d.Auswahl, wurzel + QStringLiteral("/Handbuch09.pdf"));

    DateiAuswahl abbruch(wurzel);
    abbruch.show();
    Tippe(abbruch.ButtonAbbruch);
    EXPECT_EQ(abbruch.result(), int(QDialog::Rejected));
    EXPECT_TRUE(abbruch.Auswahl.isEmpty());
}

TEST(DateiGroesse, AtMostFourDigitsBeforeTheUnit)
{
    // Values below 10 of a unit larger than the byte get one decimal: 10188 / 1024 = 9.949 gives
    // "9.9 kB", 10240 gives "10 kB". One byte less than 1 MB would round to 1024 kB, so it moves
    // on to "1.0 MB".
    const struct {
        qint64 bytes;
        const char *text;
    } faelle[] = {{0, "0 B"},
                  {1023, "1023 B"},
                  {1024, "1.0 kB"},
                  {10188, "9.9 kB"},
                  {10240, "10 kB"},
                  {1023 * 1024, "1023 kB"},
                  {1024 * 1024 - 1, "1.0 MB"},
                  {qint64(5) << 30, "5.0 GB"}};
    for (const auto &f : faelle)
        EXPECT_EQ(sFkt_DateiGroesse(f.bytes), QString::fromLatin1(f.text)) << f.bytes;
}

} // namespace
