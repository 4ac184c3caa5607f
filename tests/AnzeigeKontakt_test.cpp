// The contact screen offscreen: the texts of the chosen contact, whole
// detail texts, plain text, the way back to the info screen, screenshots.
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeKontakt.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bildschirm.h"
#include "support/SprachDatei.h"

#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Fixture with a new window for each test; the screen itself is built only by Zeige(), after the
// test has chosen the contact or loaded its texts.
class Kontakt : public ::testing::Test {
protected:
    void TearDown() override { Bildschirm::Aufraeumen(); }
    AnzeigeKontakt *Zeige()
    {
        AktMenu = &MenuKontakt;
        MenuWorker->CreateWindowNewMenu(KONTAKT_MENU, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeKontakt *>(LastWindow);
        // Changing the parent hides the screen, so show() is needed after it. The label positions
        // compared later are relative to the parent and do not include the move to y = 100.
        s->setParent(&b.fenster);
        s->move(0, 100);
        s->show();
        b.fenster.show();
        return s;
    }
    Bildschirm b;
};

TEST_F(Kontakt, FirstAndLastContactWithTheirWholeDetails)
{
    // Names and details alternate in the text table, so choice n uses text 285 + 2n and the one
    // after it: 19 gives 323 and 324. The choices 20 and -3 lie just above and below the valid 0
    // to 19 and fall back to the first contact.
    const struct {
        T_INTEGER16 wahl;
        eDFTexte name, details;
    } faelle[] = {{0, T285_KontaktNameFett1, T286_TelMailHome1},
                  {1, T287_KontaktNameFett2, T288_TelMailHome2},
                  {19, T323_KontaktNameFett20, T324_TelMailHome20},
                  {20, T285_KontaktNameFett1, T286_TelMailHome1}, // outside the list: the first
                  {-3, T285_KontaktNameFett1, T286_TelMailHome1}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.wahl);
        // Set before the screen is built, and the screen is cleared away at the end of each case,
        // so that every choice is read by a new one.
        put_parameter(AUSWAHL_KONTAKT, 0, f.wahl, NUR_RAM, FALSE);
        AnzeigeKontakt *s = Zeige();
        EXPECT_EQ(s->LKontakt_1->text(), sFkt_DfText(T284_KontaktIntro, DF_ERSTE_ZEILE));
        EXPECT_EQ(s->LKontakt_2->text(), sFkt_DfText(f.name, DF_ERSTE_ZEILE));
        // The details are compared with the whole text, whereas the intro and the name stop at
        // their first line.
        EXPECT_EQ(s->LKontakt_3->text(), sFkt_DfText(f.details));
        EXPECT_EQ(s->LKontakt_1->geometry(), QRect(200, 100, 400, 30));
        EXPECT_EQ(s->LKontakt_2->geometry(), QRect(200, 135, 400, 30));
        EXPECT_EQ(s->LKontakt_3->geometry(), QRect(200, 170, 400, 120));
        Bildschirm::Aufraeumen();
    }
    EXPECT_EQ(sFkt_DfText(T286_TelMailHome1).count(QLatin1Char('\n')), 2) << "the shipped details have three lines";
}

// A name with a line break shows its first line, details of several lines
// show whole and within their box; markup in a text stays text.
TEST_F(Kontakt, SeveralLinesShowWholeAndTextStaysPlain)
{
    // Replaces two texts before the screen is built: the name has markup and a second line, the
    // details one line more than the three that are shipped.
    ladeTestTexte({{T285_KontaktNameFett1, "Service <b>Nord</b>\nzweite Zeile"},
                   {T286_TelMailHome1, "Zeile 1\nZeile 2\nZeile 3\nZeile 4"}});
    put_parameter(AUSWAHL_KONTAKT, 0, 0, NUR_RAM, FALSE);
    AnzeigeKontakt *s = Zeige();
    EXPECT_EQ(s->LKontakt_2->text(), QStringLiteral("Service <b>Nord</b>"));
    // With plain text set, Qt does not interpret the tags and they appear as characters.
    EXPECT_EQ(s->LKontakt_2->textFormat(), Qt::PlainText);
    EXPECT_EQ(s->LKontakt_3->text(), QStringLiteral("Zeile 1\nZeile 2\nZeile 3\nZeile 4"));
    EXPECT_EQ(s->LKontakt_3->textFormat(), Qt::PlainText);
    // Measures the height the text needs at the label's width of 400 with word wrap. The 1000 only
    // leaves room enough for the result not to be cut; the limit is the label's height of 120.
    const QRect noetig = s->LKontakt_3->fontMetrics().boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap,
                                                                  s->LKontakt_3->text());
    EXPECT_LE(noetig.height(), 120) << "all four lines inside the box";
}

TEST_F(Kontakt, BackKeyReturnsToTheInfoScreen)
{
    // Goes in through the info screen's own key instead of Zeige(), so that the menu history holds
    // the screen the back key should lead to.
    AktMenu = &MenuInfo;
    MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b.fenster, 0);
    auto *info = dynamic_cast<AnzeigeInfo *>(LastWindow);
    info->setParent(&b.fenster);
    QTest::mouseClick(info->ButKontakt, Qt::LeftButton);
    auto *s = dynamic_cast<AnzeigeKontakt *>(LastWindow);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ButtonLinks->geometry(), QRect(10, 320, 50, 50));
    // No position is given, so the click lands in the middle of the key. Afterwards LastWindow is
    // a new look-up: the back key has to change both the menu and the window.
    QTest::mouseClick(s->ButtonLinks, Qt::LeftButton);
    EXPECT_EQ(AktMenu, &MenuInfo);
    EXPECT_NE(dynamic_cast<AnzeigeInfo *>(LastWindow), nullptr);
}

TEST_F(Kontakt, ScreensForReviewInBothLanguages)
{
    put_parameter(AUSWAHL_KONTAKT, 0, 3, NUR_RAM, FALSE);
    for (int sprache : {0, 1}) {
        // Loads the texts and checks that this language was really taken; the parameter is then
        // set to match before the screen is built.
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), NUR_RAM, FALSE);
        AnzeigeKontakt *s = Zeige();
        for (QLabel *l : {s->LKontakt_1, s->LKontakt_2, s->LKontakt_3}) {
            // All three labels keep one font size of 20 pixels, so a text that is too long has to
            // fail the width check instead of being drawn smaller.
            EXPECT_EQ(l->font().pixelSize(), 20) << qPrintable(l->text());
            for (const QString &z : l->text().split(QLatin1Char('\n')))
                EXPECT_LE(l->fontMetrics().horizontalAdvance(z), l->width()) << qPrintable(z);
        }
        Bildschirm::Foto(&b.fenster, sprache == 0 ? "kontakt_de" : "kontakt_en");
        Bildschirm::Aufraeumen();
    }
}

} // namespace
