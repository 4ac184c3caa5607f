// Names of new record files and the cleaning of descriptions: the stem
// rule, numbering of taken names, and the check that a name stays in its
// folder.

#include "Application/PC/DateiNamen.h"
#include "support/HostRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The input is cut to six characters first, then each character other than a plain letter, digit,
// space, hyphen or underscore becomes one underscore. So "../../x" loses its x and gives six
// underscores, and "Größe" gives "Gr__e", one underscore per character and not per UTF-8 byte.
TEST(DateiNamen, StemKeepsOnlyPlainCharactersOfTheFirstSix)
{
    const struct {
        const char *beschreibung, *stamm;
    } faelle[] = {
        {"Anfahren kalt", "Anfahr"}, {"Test", "Test"},       {"../../x", "______"}, {"a/b", "a_b"},
        {"  x y", "  x y"},          {"a\\b:c*", "a_b_c_"}, {"Größe", "Gr__e"},   {"", ""},
        {"x-y_z9Q", "x-y_z9"},       {".prog", "_prog"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(sFkt_DateiNamensStamm(QString::fromUtf8(f.beschreibung)), QString::fromUtf8(f.stamm))
            << f.beschreibung;
}

// Removed characters leave no gap: "B\tC" becomes "BC". Outer spaces and umlauts stay.
TEST(DateiNamen, DescriptionLosesLineEndsAndControlCharactersOnly)
{
    EXPECT_EQ(sFkt_BeschreibungBereinigt(QStringLiteral(" A\r\nB\tC\x01\x7f ä ")), QStringLiteral(" ABC ä "));
    EXPECT_EQ(sFkt_BeschreibungBereinigt(QString()), QString());
}

TEST(DateiNamen, TakenNamesGetANumber)
{
    HostRoot root;
    const QString ordner = root.path() + QStringLiteral("/w");
    QDir().mkpath(ordner);
    // Gives the digits 2603051407 in the names: two each for year, month, day, hour and minute.
    const QDateTime zeit(QDate(2026, 3, 5), QTime(14, 7));
    for (const char *erwartet : {"Anfahr2603051407.wzg", "Anfahr2603051407_2.wzg", "Anfahr2603051407_3.wzg"}) {
        const QString name = sFkt_NeuerDateiName(ordner, QStringLiteral("Anfahren kalt"), zeit, QStringLiteral(".wzg"));
        EXPECT_EQ(name, QString::fromLatin1(erwartet));
        QFile f(ordner + QLatin1Char('/') + name);
        // Creating the file is what makes the name taken. Without it the next round would get the
        // unnumbered name again; numbering starts at _2.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Midnight reads hour 00.
    EXPECT_EQ(sFkt_NeuerDateiName(ordner, QStringLiteral("N"), QDateTime(QDate(2026, 12, 31), QTime(0, 0)),
                                  QStringLiteral(".prog")),
              QStringLiteral("N2612310000.prog"));
}

TEST(DateiNamen, NamesOutsideTheFolderAreRefused)
{
    HostRoot root;
    const QString ordner = root.path() + QStringLiteral("/programm");
    QDir().mkpath(ordner);
    // A plain name inside the folder whose target lies outside: it must be refused although the
    // name alone looks like that of eigen.prog.
    QFile::link(QStringLiteral("/etc/hostname"), ordner + QStringLiteral("/fremd.prog"));
    QFile(ordner + QStringLiteral("/eigen.prog")).open(QIODevice::WriteOnly);
    // A file that does not exist yet is accepted, as a new record needs.
    EXPECT_TRUE(bFkt_DateiImOrdner(ordner, QStringLiteral("neu.prog")));
    EXPECT_TRUE(bFkt_DateiImOrdner(ordner, QStringLiteral("eigen.prog")));
    for (const char *name : {"", ".", "..", "../x.prog", "a/b.prog", "/etc/passwd", "fremd.prog"})
        EXPECT_FALSE(bFkt_DateiImOrdner(ordner, QString::fromLatin1(name))) << name;
    // Built from a QChar because a C string in the list above would end at the null character.
    EXPECT_FALSE(bFkt_DateiImOrdner(ordner, QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_FALSE(bFkt_DateiImOrdner(root.path() + QStringLiteral("/fehlt"), QStringLiteral("x.prog")));
}

} // namespace
