// The pictures of the screens: every picture of the list is in the
// resources at its size, and every picture a screen names is in the list,
// whether as a key's picture or in the rich text of a label. The logo and
// the fonts are in the program's own resources.

#include "global.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Every picture of the lists (data/images/*.tsv), by resource name.
QMap<QString, QSize> Liste()
{
    QMap<QString, QSize> liste;
    const QDir ordner(qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/data/images"));
    for (const QString &name : ordner.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
        QFile f(ordner.filePath(name));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString zeile = in.readLine();
            if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#')))
                continue;
            const QStringList t = zeile.split(QLatin1Char('\t'));
            if (t.size() == 3)
                liste.insert(QStringLiteral(":") + t[0], QSize(t[1].toInt(), t[2].toInt()));
        }
    }
    return liste;
}

TEST(Bilder, EveryListedPictureIsInTheResourcesAtItsSize)
{
    const QMap<QString, QSize> liste = Liste();
    ASSERT_GT(liste.size(), 40);
    for (auto it = liste.begin(); it != liste.end(); ++it) {
        const QPixmap bild(it.key());
        EXPECT_FALSE(bild.isNull()) << qPrintable(it.key());
        EXPECT_EQ(bild.size(), it.value()) << qPrintable(it.key());
    }
}

TEST(Bilder, EveryPictureTheScreensNameIsListed)
{
    const QMap<QString, QSize> liste = Liste();
    // ":images/..." as a key's picture, ":/images/..." as the source of an
    // img element in a label's rich text (where the quotes are escaped).
    const QRegularExpression name(QStringLiteral("\":/?(images/[A-Za-z0-9_/]+)\\\\?\""));
    int gefunden = 0, reicherText = 0;
    const QString quelle = qEnvironmentVariable("ZRP2_SOURCE_DIR");
    QDirIterator dateien(quelle + QStringLiteral("/src"),
                         {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (dateien.hasNext()) {
        QFile f(dateien.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        auto treffer = name.globalMatch(text);
        while (treffer.hasNext()) {
            const QRegularExpressionMatch m = treffer.next();
            const QString bild = QStringLiteral(":") + m.captured(1);
            ++gefunden;
            reicherText += m.captured(0).startsWith(QLatin1String("\":/"));
            // The logo is a picture file of its own, among the fonts'
            // resources, not a drawn one.
            const QString datei = quelle + QStringLiteral("/data/") + m.captured(1) + QStringLiteral(".png");
            if (QFile::exists(datei)) {
                EXPECT_FALSE(QImage(datei).isNull()) << qPrintable(datei);
                continue;
            }
            EXPECT_TRUE(liste.contains(bild)) << qPrintable(bild) << " named in " << qPrintable(f.fileName());
            EXPECT_FALSE(QPixmap(bild).isNull()) << qPrintable(bild);
        }
    }
    EXPECT_GT(gefunden, 30);
    EXPECT_GE(reicherText, 4) << "the logo and the alarm log's priority marks";
}

TEST(Bilder, LogoAndFontsAreLinkedIntoTheProgram)
{
    // The logo and the three fonts are one object file of rcc's own, which
    // reaches a program only when its link line names it.
    EXPECT_EQ(QPixmap(QStringLiteral(":/images/logo")).size(), QSize(742, 434));
    for (const char *name : {":fonts/Deja", ":fonts/DejaFett", ":fonts/unifont"})
        EXPECT_GT(QFile(QString::fromLatin1(name)).size(), 100000) << name;
    ASSERT_TRUE(bFkt_SchriftenLaden());
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":fonts/DejaFett"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("DejaVu Sans")});
}

} // namespace
