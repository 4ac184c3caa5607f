// The text keyboard: one-shot shift, the special layer, back, clear, Enter
// and Close, its flat house keys, and its control keys in the unit's
// language with no blank key in any layer.

#include "Application/Regler/Sprachen.h"
#include "Application/Tools/Keyboard.h"
#include "support/Bildschirm.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

enum { TASTE_1 = 0, TASTE_Q = 10, TASTE_A = 20, TASTE_S = 21, TASTE_B = 33 };

TEST(Keyboard, ShiftCapitalisesOneLetter)
{
    Keyboard k;
    QLineEdit ziel;
    k.setLineEdit(&ziel);
    k.setText(QString());
    k.Zeichen[TASTE_A]->click();
    k.Zeichen[TASTE_A]->click();
    k.shiftButton->click();
    k.space->click(); // leaves the shift armed
    k.Zeichen[TASTE_S]->click();
    k.Zeichen[TASTE_S]->click();
    k.Zeichen[TASTE_1]->click();
    EXPECT_EQ(k.outputText, QStringLiteral("Aa Ss1"));
}

TEST(Keyboard, SpecialLayerAndItsEmptyKeys)
{
    Keyboard k;
    k.setText(QString());
    k.char_2->click();
    EXPECT_EQ(k.Zeichen[TASTE_1]->text(), QStringLiteral("~"));
    k.Zeichen[TASTE_B]->click(); // empty key: nothing, but the shift is used
    EXPECT_EQ(k.Zeichen[TASTE_1]->text(), QStringLiteral("1")) << "lower case although Char stays on";
    k.char_2->click();
    k.char_2->click();
    k.Zeichen[7]->click();  // the ampersand
    k.Zeichen[TASTE_A]->click(); // the backslash
    k.Zeichen[TASTE_Q]->click();
    EXPECT_EQ(k.outputText, QStringLiteral("&\\("));
}

TEST(Keyboard, KeysAreTheFlatKeysOfTheHouse)
{
    Keyboard k;
    k.show();
    const auto farbe = [](QPushButton *t) { return t->grab().toImage().pixelColor(t->width() / 2, 4); };
    const QColor BLAU(80, 150, 200);
    for (QPushButton *t : {k.Zeichen[TASTE_Q], k.enterButton, k.space, k.clear, k.char_2})
        EXPECT_EQ(farbe(t), BLAU) << qPrintable(t->objectName());
    k.char_2->click();
    EXPECT_EQ(farbe(k.char_2), QColor(Qt::white)) << "Char switched on";
}

TEST(Keyboard, ControlKeysSpeakTheUnitsLanguageAndNoLayerShowsABlankKey)
{
    Bildschirm b; // the unit's language file
    const struct {
        int sprache;
        const char *texte[7]; // Clear, Back, Close, Enter, Shift, Char, Space
    } faelle[] = {
        {0, {"Leeren", "Zur\u00fcck", "Schlie\u00dfen", "OK", "Gro\u00df", "Zeichen", "Leerzeichen"}},
        {1, {"Clear", "Back", "Close", "Enter", "Shift", "Char", "Space"}},
    };
    for (const auto &f : faelle) {
        ASSERT_EQ(i32Fkt_InitSprachen(f.sprache), f.sprache);
        Keyboard k;
        k.resize(760, 340);
        k.show();
        const QPushButton *steuer[] = {k.clear, k.backButton, k.pushButtonClose, k.enterButton,
                                       k.shiftButton, k.char_2, k.space};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(steuer[i]->text(), QString::fromUtf8(f.texte[i])) << f.sprache;
        QRect orte[36];
        for (int i = 0; i < 36; ++i)
            orte[i] = k.Zeichen[i]->geometry();
        for (int ebene = 0; ebene < 3; ++ebene) {
            if (ebene == 1)
                k.Zeichen[TASTE_A]->click(); // the armed shift used: lower case
            if (ebene == 2)
                k.char_2->click();
            for (int i = 0; i < 36; ++i) {
                const QPushButton *t = k.Zeichen[i];
                EXPECT_TRUE(t->isHidden() || !t->text().isEmpty()) << ebene << " " << i;
                EXPECT_EQ(t->geometry(), orte[i]) << "keys stay in place " << ebene << " " << i;
            }
        }
        // The special layer's empty places: k, l, b, n and m.
        for (int i : {27, 28, 33, 34, 35})
            EXPECT_TRUE(k.Zeichen[i]->isHidden()) << i;
        k.char_2->click();
        EXPECT_FALSE(k.Zeichen[TASTE_B]->isHidden());
    }
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

TEST(Keyboard, EnterHandsOverAndCloseLeavesTheTargetAlone)
{
    Keyboard k;
    QLineEdit ziel;
    ziel.setText(QStringLiteral("alt"));
    k.setLineEdit(&ziel);
    QSignalSpy ok(&k, &Keyboard::quittiert), ab(&k, &Keyboard::canceled);
    k.setText(QStringLiteral("Kreis"));
    k.Zeichen[TASTE_1]->click();
    k.pushButtonClose->click();
    EXPECT_EQ(ziel.text(), QStringLiteral("alt"));
    EXPECT_EQ(ab.count(), 1);
    EXPECT_EQ(ok.count(), 0);
    k.backButton->click();
    EXPECT_EQ(k.outputText, QStringLiteral("Kreis"));
    k.enterButton->click();
    EXPECT_EQ(ziel.text(), QStringLiteral("Kreis"));
    EXPECT_TRUE(k.outputText.isEmpty());
    EXPECT_EQ(ok.count(), 1);
    k.backButton->click();
    EXPECT_TRUE(k.outputText.isEmpty());
}

// A label edited again: the preset text is shown selected, and the first
// key typed replaces it, as in any text field; a key typed after it goes
// on at the end. Char left on by the last edit is off again, for the
// keyboard opens on capitals.
TEST(Keyboard, ReopensOnCapitalsWithCharOffAndTypingReplacesTheSelectedPreset)
{
    Bildschirm b;
    Keyboard k(&b.fenster);
    QLineEdit ziel;
    k.setLineEdit(&ziel);
    k.setText(QStringLiteral("Kreis 1"));
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    k.char_2->click();
    ASSERT_TRUE(k.char_2->isChecked());
    k.pushButtonClose->click();

    k.setLineEdit(&ziel);
    k.setText(QStringLiteral("Kreis 1"));
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    EXPECT_FALSE(k.char_2->isChecked()) << "Char lit over capitals";
    EXPECT_EQ(k.Zeichen[TASTE_Q]->text(), QStringLiteral("Q"));
    EXPECT_EQ(k.char_2->grab().toImage().pixelColor(k.char_2->width() / 2, 4), QColor(80, 150, 200));
    ASSERT_EQ(k.lineEdit->selectedText(), QStringLiteral("Kreis 1")) << "the preset is shown selected";
    QTest::mouseClick(k.Zeichen[TASTE_Q], Qt::LeftButton);
    QTest::mouseClick(k.Zeichen[TASTE_1], Qt::LeftButton);
    EXPECT_EQ(k.lineEdit->text(), QStringLiteral("Q1"));
    k.enterButton->click();
    EXPECT_EQ(ziel.text(), QStringLiteral("Q1"));

    // Unselected, the preset is kept and typing appends.
    k.setText(QStringLiteral("Kreis"));
    k.show();
    k.lineEdit->deselect();
    QTest::mouseClick(k.Zeichen[TASTE_1], Qt::LeftButton);
    EXPECT_EQ(k.lineEdit->text(), QStringLiteral("Kreis1"));
}

} // namespace
