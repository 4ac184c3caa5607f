// The text keyboard: one-shot shift, the special layer, back, clear, Enter
// and Close, and its flat house keys.

#include "Application/Tools/Keyboard.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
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

} // namespace
