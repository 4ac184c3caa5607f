// The language-file generator refuses tables it cannot encode.
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Result of one generator run as plain values, so it stays usable after the temporary directory is
// gone.
struct Lauf {
    int exitCode = -1;
    QString fehler;
    bool dateiDa = false;
};

Lauf erzeuge(const QByteArray &tabelle)
{
    // Deletes the directory and its files on return, so dateiDa has to be determined inside this
    // function.
    QTemporaryDir dir;
    const QString tsv = dir.filePath("t.tsv");
    const QString bin = dir.filePath("DataFlash.bin");
    QFile f(tsv);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tabelle);
    // Flushes the buffered table to disk before the child process opens it.
    f.close();
    QProcess p;
    p.start(qEnvironmentVariable("ZRP2_BUILD_DIR") + "/bin/make-dataflash",
            {"--texts", tsv, "--header", dir.filePath("e.h"), "--dataflash", bin});
    EXPECT_TRUE(p.waitForFinished(30000));
    Lauf l;
    l.exitCode = p.exitCode();
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    l.dateiDa = QFile::exists(bin);
    return l;
}

TEST(MakeDataflash, RefusesTablesItCannotEncode)
{
    struct Fall {
        const char *name;
        QByteArray tabelle;
        const char *meldung;
    };
    const QByteArray gut = "# comment\n0\tT000_A\tEins\tOne\n";
    // Text counts two bytes per UTF-16 unit: 701 letters give 1402 bytes, and so do 699 letters
    // plus two umlauts, although those take 703 bytes in UTF-8.
    const Fall faelle[] = {
        {"duplicate id", gut + "0\tT000_B\tx\ty\n", "duplicate id 0"},
        {"duplicate enumerator", gut + "1\tT000_A\tx\ty\n", "duplicate enumerator T000_A"},
        {"text over 1400 bytes", gut + "1\tT001_B\t" + QByteArray(701, 'x') + "\ty\n", "1402 bytes"},
        {"umlauts count as one unit", gut + "1\tT001_B\t" + QByteArray(699, 'x') + "\xC3\xBC\xC3\xBC\ty\n",
         "1402 bytes"},
        {"id not a number", gut + "x1\tT001_B\tx\ty\n", ":3: expected id"},
        {"too many columns", gut + "1\tT001_B\tx\ty\tz\n", ":3: expected id"},
        {"id between the ranges", gut + "1500\tT1500_B\tx\ty\n", "id 1500 outside"},
        {"negative id", gut + "-1\tT_B\tx\ty\n", "id -1 outside"},
        {"text on a built-in id", gut + "2000\tT2000_Anfang\t-\t-\n", "built into the program"},
        {"bad enumerator", gut + "1\t1abc\tx\ty\n", "not a T... name"},
        {"invalid UTF-8", gut + "1\tT001_B\t\xFF\xFE\ty\n", "not valid UTF-8"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const Lauf l = erzeuge(f.tabelle);
        EXPECT_EQ(l.exitCode, 1);
        EXPECT_TRUE(l.fehler.contains(QString::fromUtf8(f.meldung))) << l.fehler.toStdString();
        EXPECT_FALSE(l.dateiDa);
    }
    // 700 letters are exactly 1400 bytes, the longest text taken. The doubled backslash puts a
    // backslash and an n into the table, not a line break that would split the row.
    const Lauf ok = erzeuge(gut + "1\tT001_B\t" + QByteArray(700, 'x') + "\tzwei\\nZeilen\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.fehler.toStdString();
    EXPECT_TRUE(ok.dateiDa);
}

} // namespace
