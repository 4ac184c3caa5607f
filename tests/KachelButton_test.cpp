// Parameter tile, choice tile, scroll indicator and page dots: colours and
// places of what they paint.

#include "Application/Tools/KachelButton.h"
#include "support/Pixel.h"

#include <gtest/gtest.h>

namespace {

// Serves two expectations: the limits beside a value and an old value not yet changed.
const QColor GRAU(160, 160, 164);
const QColor DUNKEL(40, 75, 100), HELL(80, 150, 200), HELLGRAU(192, 192, 192);

TEST(KachelButtonTest, FillAndPenFollowStateAndPress)
{
    // Declared before the tile so that it is destroyed after it; a parent destroyed first would
    // delete its child, which lives on the stack.
    QWidget eltern;
    KachelButton k(0, 0, 300, 60, &eltern);
    k.IstMenu = true;
    // Pressing changes the fill in both states, but a disabled tile turns light grey where an
    // enabled one turns white.
    const struct {
        bool deaktiviert, gedrueckt;
        QColor fuellung;
    } faelle[] = {{true, false, DUNKEL}, {true, true, HELLGRAU}, {false, false, HELL}, {false, true, Qt::white}};
    for (const auto &f : faelle) {
        k.bDeactivated = f.deaktiviert;
        // setDown gives the pressed look without emitting a click.
        k.setDown(f.gedrueckt);
        EXPECT_EQ(Bild(&k).pixelColor(150, 5), f.fuellung) << f.deaktiviert << f.gedrueckt;
    }
}

TEST(KachelButtonTest, MenuTileShowsOnlyItsNameValueTileItsField)
{
    QWidget eltern;
    KachelButton k(0, 0, 300, 60, &eltern);
    k.TextOben = QStringLiteral("Alarme");
    k.IstMenu = true;
    QImage img = Bild(&k);
    // The dark fill is that of a disabled, unpressed tile, so this relies on bDeactivated being
    // set in a new tile.
    EXPECT_EQ(img.pixelColor(20, 45), DUNKEL) << "no value field";
    EXPECT_TRUE(HatFarbe(img, QRect(0, 0, 300, 60), Qt::white)) << "name in white";
    k.IstMenu = false;
    k.MinValue = QStringLiteral("0");
    k.MaxValue = QStringLiteral("999");
    k.TextUnten = QStringLiteral("42");
    img = Bild(&k);
    // With h = 60 the field starts at y = 29, so y = 45 lies inside it. The three areas below
    // split its width: x 6 to 85, 86 to 213 and 214 to 293.
    EXPECT_EQ(img.pixelColor(150, 45), QColor(Qt::white)) << "value field at (6, h/2-1)";
    EXPECT_TRUE(HatFarbe(img, QRect(6, 30, 80, 24), GRAU)) << "lower limit in grey";
    EXPECT_TRUE(HatFarbe(img, QRect(214, 30, 80, 24), GRAU)) << "upper limit in grey";
    EXPECT_TRUE(HatFarbe(img, QRect(86, 30, 128, 24), Qt::black)) << "value in black";
}

TEST(KachelButtonTest, OldValueStaysGreyUntilSomethingElseIsTyped)
{
    QWidget eltern;
    KachelButton k(0, 0, 300, 60, &eltern);
    k.AlterText = QStringLiteral("12");
    // Only the middle area, so that grey from a limit at either side cannot pass for the old
    // value.
    const QRect wert(86, 30, 128, 24);
    // Typing the old value again keeps it grey, and a disabled tile shows even "_" in black.
    const struct {
        bool deaktiviert;
        const char *eingabe;
        bool grau;
    } faelle[] = {{false, "_", true}, {false, "13", false}, {false, "12", true}, {true, "_", false}};
    for (const auto &f : faelle) {
        k.bDeactivated = f.deaktiviert;
        k.TextUnten = QString::fromLatin1(f.eingabe);
        const QImage img = Bild(&k);
        EXPECT_EQ(HatFarbe(img, wert, GRAU), f.grau) << f.eingabe;
        EXPECT_EQ(HatFarbe(img, wert, Qt::black), !f.grau) << f.eingabe;
    }
}

TEST(AuswahlKachelTest, ChosenTileIsWhiteInsideDisabledTileBlank)
{
    QWidget eltern;
    AuswahlKachel a(0, 0, 180, 80, &eltern);
    a.setText(QStringLiteral("Ein"));
    // (3, 3) lies on the frame, (20, 20) inside it.
    EXPECT_EQ(Bild(&a).pixelColor(3, 3), QColor(31, 78, 107));
    a.bWertErlaubt = true;
    QImage img = Bild(&a);
    EXPECT_EQ(img.pixelColor(3, 3), QColor(51, 130, 179));
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::white));
    // bWertErlaubt stays true, so the blank tile comes from disabling alone.
    a.setEnabled(false);
    img = Bild(&a);
    EXPECT_FALSE(HatFarbe(img, a.rect(), QColor(51, 130, 179)));
    EXPECT_FALSE(HatFarbe(img, a.rect(), Qt::black));
}

TEST(ScrollRadTest, LevelLightsOneOfFiveBars)
{
    QWidget eltern;
    ScrollRad r(&eltern);
    r.setGeometry(328, 201, 60, 40);
    // Integer division gives 17, so the samples are taken at x = 29 and y = 4, 9, 14, 19 and 24.
    const int d = (60 - 25) / 2;
    // Level 5 matches no bar: all five must then show the unlit colour.
    for (int level = 0; level <= 5; ++level) {
        r.SetLevel(level);
        const QImage img = Bild(&r);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(img.pixelColor(d + 12, 4 + 5 * i), i == level ? QColor(Qt::white) : QColor(123, 139, 148))
                << level << " bar " << i;
    }
}

TEST(LocationDotsTest, CentredRowWithTheCurrentPageDark)
{
    QWidget eltern;
    // The page counts from 1, so page 1 darkens the dot at index 0.
    LocationDots d(-1, 350, 1, 4, &eltern);
    EXPECT_EQ(d.geometry(), QRect(340, 350, 128, 20));
    const QImage img = Bild(&d);
    EXPECT_EQ(img.pixelColor(26, 8), QColor(112, 111, 111));
    // Dots at x = 26, 51, 76 and 101 have their middle at 63.5, half the width of 128.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(img.pixelColor(26 + 25 * i, 8), QColor(179, 178, 178)) << i;
}

} // namespace
