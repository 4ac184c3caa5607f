// The service log book: append, edit and delete entries, predefined
// events, and no lost log when the writer dies during a rewrite.
#include "Application/PC/LogBuch.h"
#include "support/HostRoot.h"
#include "support/SprachDatei.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Calls the log book functions on a file below a test root and compares the raw bytes they leave.
// An entry is one line, a time in milliseconds, "#", the text and CR LF, and edits and deletions
// address it by a line number counted from 0. A test either starts with no file or puts one in
// place with schreibe, and inhalt reads the result back. The root is a member, so it exists before
// SetUp calls InitLogBuch. The last test kills a child process in the middle of rewriting.
class LogBuchTest : public ::testing::Test {
protected:
    void SetUp() override { InitLogBuch(); }
    QByteArray inhalt() const { return root.read("/home/root/logbuch/LogFile.log"); }
    void schreibe(const QByteArray &b) const { root.write("/home/root/logbuch/LogFile.log", b); }
    HostRoot root;
};

// The first line is 11 bytes long including CR LF, which the delete test uses to cut it off.
const QByteArray FUENF = "1000#null\r\n"
                         "1001#eins\r\n"
                         "1002#zwei\r\n"
                         "1003#drei\r\n"
                         "1004#vier\r\n";

} // namespace

TEST_F(LogBuchTest, FirstEntryCreatesFolderAndFileWithTimeInMilliseconds)
{
    // InitLogBuch has already run, so it is the first append that must create the folder.
    ASSERT_FALSE(QDir(root.file("/home/root/logbuch")).exists());
    const qint64 vorher = QDateTime::currentMSecsSinceEpoch();
    // The line number 7 has no meaning when appending: the entry still lands at the end of the
    // empty log.
    SetzeLogbuchEintrag(QString::fromUtf8("Pumpe geprüft"), true, 7);
    const qint64 nachher = QDateTime::currentMSecsSinceEpoch();
    // An empty text still gives a line with its time stamp.
    SetzeLogbuchEintrag(QString(), true, 0);

    const QByteArray b = inhalt();
    const auto m = QRegularExpression("^(\\d+)#Pumpe gepr\u00fcft\r\n(\\d+)#\r\n$").match(QString::fromUtf8(b));
    ASSERT_TRUE(m.hasMatch()) << b.constData();
    // The literal is split because the f of "ft" would otherwise be read as another digit of the
    // hex escape.
    EXPECT_TRUE(b.contains("Pumpe gepr\xc3\xbc" "ft")) << "UTF-8";
    EXPECT_GE(m.captured(1).toLongLong(), vorher);
    EXPECT_LE(m.captured(1).toLongLong(), nachher);

    // Deleted with all data: the next entry starts a new file.
    QFile::remove(root.file("/home/root/logbuch/LogFile.log"));
    SetzeLogbuchEintrag("neu", true, 0);
    EXPECT_TRUE(QRegularExpression("^\\d+#neu\r\n$").match(QString::fromUtf8(inhalt())).hasMatch());
}

TEST_F(LogBuchTest, TextIsStoredAsWrittenButAlwaysOnOneLine)
{
    SetzeLogbuchEintrag("Ventil #3 # getauscht", true, 0);
    // CR and LF each become one space, so the pair in the middle leaves two and the final LF
    // leaves one. A line break kept in the text would shift the line numbers of later entries.
    SetzeLogbuchEintrag("zwei\r\nZeilen\n", true, 0);
    const QStringList zeilen = QString::fromUtf8(inhalt()).split("\r\n");
    // Two entries and the empty piece after the last CR LF.
    ASSERT_EQ(zeilen.size(), 3) << inhalt().constData();
    EXPECT_TRUE(zeilen[0].endsWith("#Ventil #3 # getauscht"));
    EXPECT_TRUE(zeilen[1].endsWith("#zwei  Zeilen "));
    EXPECT_EQ(zeilen[2], "");
}

TEST_F(LogBuchTest, EditingOneEntryKeepsItsTimeAndEveryOtherLineByteForByte)
{
    struct Fall {
        QByteArray vorher;
        int zeile;
        QString text;
        QByteArray nachher;
    };
    // A line without "#" has no stamp to keep, so its whole content stays in front and "#x" is
    // added. Lines before the edited one come out with CR LF even if they ended in a bare LF; a
    // last line without a line end stays so.
    const Fall faelle[] = {
        {FUENF, 2, "Filter # neu", QByteArray(FUENF).replace("1002#zwei", "1002#Filter # neu")},
        {"1000#a#b\r\n1001#c\r\n", 0, "x", "1000#x\r\n1001#c\r\n"},  // time stamp: before the first "#"
        {"ohne Raute\r\n", 0, "x", "ohne Raute#x\r\n"},
        {"1#a\n2#b\r\n3#c", 1, "x", "1#a\r\n2#x\r\n3#c"},             // what follows stays as it is
        {FUENF, 5, "x", FUENF},                                       // no such line
        {FUENF, -1, "x", FUENF},
    };
    for (const Fall &f : faelle) {
        schreibe(f.vorher);
        SetzeLogbuchEintrag(f.text, false, f.zeile);
        EXPECT_EQ(inhalt(), f.nachher) << f.vorher.constData() << " line " << f.zeile;
    }
    QFile::remove(root.file("/home/root/logbuch/LogFile.log"));
    // Editing must not create a log that does not exist.
    SetzeLogbuchEintrag("x", false, 0);
    EXPECT_FALSE(QFile::exists(root.file("/home/root/logbuch/LogFile.log")));
}

TEST_F(LogBuchTest, DeletingOneEntryKeepsTheOthersByteForByte)
{
    struct Fall {
        QByteArray vorher;
        int zeile;
        QByteArray nachher;
    };
    // Deleting the only entry leaves an empty file, not a missing one. In the mixed case the lines
    // before the deleted one get CR LF. Numbers past the end or below 0 change nothing.
    const Fall faelle[] = {
        {FUENF, 4, "1000#null\r\n1001#eins\r\n1002#zwei\r\n1003#drei\r\n"},
        {FUENF, 0, QByteArray(FUENF).mid(11)},
        {"1#nur\r\n", 0, ""},
        {"1#a\n2#b\n3#c", 2, "1#a\r\n2#b\r\n"},
        {FUENF, 5, FUENF},
        {FUENF, -3, FUENF},
    };
    for (const Fall &f : faelle) {
        schreibe(f.vorher);
        LoescheLogbuchEintrag(f.zeile);
        EXPECT_EQ(inhalt(), f.nachher) << f.vorher.constData() << " line " << f.zeile;
    }
    // Hidden files are listed too, so a leftover working file would raise the count above one.
    EXPECT_TRUE(QDir(root.file("/home/root/logbuch")).entryList(QDir::Hidden | QDir::Files).size() == 1)
        << "no temporary file left";
}

TEST_F(LogBuchTest, PredefinedEventStoresTheFirstLineOfItsText)
{
    // The texts must be loaded before the events are logged, since an event stores its text and
    // not its number. The first text has two lines to show that the second is dropped and not
    // joined with a space.
    ladeTestTexte({{T1159_MeldungDiagnoseWurdeGestartet, QString::fromUtf8("Diagnose gestartet\nbitte warten")},
                   {T1152_ResetWerkseinstellungen, QString::fromUtf8("Werkseinstellung zurückgesetzt")}});
    SetzeLogbuchEintragAusListe(ME_DIAGNOSE_STARTED);
    SetzeLogbuchEintragAusListe(ME_RESET_WERKSEINST);
    // These two values add no line; the pattern below is anchored at both ends and allows exactly
    // two entries.
    SetzeLogbuchEintragAusListe(AL_NO_MELDUNG);
    SetzeLogbuchEintragAusListe(ME_MAX);
    const QString log = QString::fromUtf8(inhalt());
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^\\d+#Diagnose gestartet\r\n\\d+#Werkseinstellung zurückgesetzt\r\n$"))
                    .match(log)
                    .hasMatch())
        << log.toStdString();
}

// Writers killed at random moments: the log on disk is always either the
// old or the new one, every line whole.
TEST_F(LogBuchTest, KilledRewriteLeavesTheOldOrTheNewLogWhole)
{
    QByteArray basis;
    for (int i = 0; i < 400; ++i)
        basis += QByteArray::number(1600000000000LL + i) + "#Eintrag " + QByteArray::number(i) + "\r\n";
    const QRegularExpression neueZeile("^1600000000200#(Eintrag 200|[AB]+)$");
    // The fixed seed repeats the same series of delays, though the moment each kill hits still
    // depends on scheduling.
    std::mt19937 zufall(26);
    int abgebrochen = 0;
    for (int lauf = 0; lauf < 40; ++lauf) {
        schreibe(basis);
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            // Letter and length change with every rewrite, from 1 to 3000 characters, so the file
            // keeps growing and shrinking and leftovers of a longer version would show.
            for (int k = 1; k < 100000; ++k)
                SetzeLogbuchEintrag(QString(k % 2 ? "A" : "B").repeated(1 + k % 3000), false, 200);
            // Leaves without running destructors or the rest of the test program, which belong to
            // the parent.
            _exit(0);
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 30000)(zufall));
        kill(kind, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or it could still be rewriting it.
        waitpid(kind, &status, 0);
        abgebrochen += WIFSIGNALED(status) ? 1 : 0;

        // Every line whole and in place; only line 200 may differ.
        QList<QByteArray> zeilen = inhalt().split('\n');
        // 400 lines plus the empty piece after the last LF.
        ASSERT_EQ(zeilen.size(), 401) << "run " << lauf;
        ASSERT_TRUE(zeilen.last().isEmpty()) << "run " << lauf;
        EXPECT_TRUE(zeilen[200].endsWith('\r'));
        EXPECT_TRUE(neueZeile.match(QString::fromLatin1(zeilen[200].chopped(1))).hasMatch()) << "run " << lauf;
        QList<QByteArray> erwartet = basis.split('\n');
        zeilen[200] = erwartet[200];
        EXPECT_EQ(zeilen, erwartet) << "run " << lauf;
    }
    // If each child had finished before its kill, the runs would have proved nothing about
    // interrupted writing.
    EXPECT_GT(abgebrochen, 0) << "no writer was cut off";
}
