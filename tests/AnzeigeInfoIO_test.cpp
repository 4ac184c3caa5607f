// The IO-board info screen: its pages filled from the boards the simulator
// stands for, the page keys and the output-test controls, the output test's
// limits and its end with the screen, and the reset of the error latches.

#include "Application/Anzeigen/AnzeigeInfoIO.h"
#include "Application/Menu.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bildschirm.h"
#include "support/UnitHarness.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Drives the IO-board screen by clicking its buttons and compares the labels with the global board
// data and output-test variables behind them. Zeige() opens the screen through the menu code, and
// the expected texts are built from the same globals the pages read. The card-line test opens no
// screen: it writes one card's record and calls the static sFkt_Zeile directly. These globals
// outlive the screen, so the output test sets its own starting value and clears the reset commands
// at the end.
class InfoIO : public ::testing::Test {
protected:
    // AktMenu is set before the call, and the new screen is picked up from LastWindow. Reparenting
    // hands it to b.fenster, which deletes it unless a test does so first.
    AnzeigeInfoIO *Zeige()
    {
        AktMenu = &MenuAnzeigeService;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_SERVICE, &b.fenster, 0);
        auto *i = dynamic_cast<AnzeigeInfoIO *>(LastWindow);
        i->setParent(&b.fenster);
        return i;
    }
    Bildschirm b;
};

TEST_F(InfoIO, PagesShowWhatTheSimulatedBoardsDeliver)
{
    UnitHarness h;
    h.start();
    // The boards deliver before the screen opens, because the first page is compared with no
    // refresh in between.
    h.run(5);
    auto *s = Zeige();
    EXPECT_EQ(s->Line[0]->text(), QStringLiteral("Nr.1  IO-Istw.  2.Wert  Status"));
    EXPECT_EQ(s->Line[1]->text(),
              QString::asprintf("%2d   %+0.6f", 1, double(stIoDatenZoneIn[0].f32IstwertVonIo.load())) +
                  QString::asprintf("     %5d", int(stIoDatenZoneIn[0].i16ZweitWert.load())) +
                  QString::asprintf("   0x%02x", int(stIoDatenZoneIn[0].u16StatusVonIo.load())));
    s->ButPlus->click();
    s->ButPlus->click();
    ASSERT_EQ(s->SeiteX, 2);
    // Base board: version 1.23, module "Logi", its terminal temperature.
    const QString basis = s->Line[1]->text();
    EXPECT_TRUE(basis.startsWith(QStringLiteral(" 1   "))) << qPrintable(basis);
    EXPECT_TRUE(basis.contains(QStringLiteral("KW 1.23 Logi"))) << qPrintable(basis);
    EXPECT_TRUE(basis.contains(QString::asprintf("Kl: %5.2f", stIoDatenKarteIn[0].i16Klemme.load() / 100.0)));
    EXPECT_GT(stIoDatenKarteIn[0].i16Klemme.load(), 0);
    EXPECT_TRUE(basis.contains(QString::asprintf("%03d", int(stIoDatenKarteIn[0].i16ExtKontakte.load()))));
    // Line[0] is the heading, so Line[5] shows stIoDatenKarteIn[4]; the messages count cards from
    // 0, the rows from 1.
    EXPECT_TRUE(s->Line[5]->text().contains(QStringLiteral("KW 1.10"))) << "diagnosis board, card 4";
    EXPECT_TRUE(s->Line[2]->text().isEmpty()) << "card 1 does not answer";
    Bildschirm::Foto(s, QStringLiteral("info_io_karten"));
    for (int i = 0; i < 4; ++i)
        s->ButPlus->click();
    EXPECT_EQ(s->SeiteX, 6);
    EXPECT_TRUE(s->Line[9]->text().startsWith(QStringLiteral(" Druck2: ")));
    Bildschirm::Foto(s, QStringLiteral("info_io_verteiler2"));
}

TEST_F(InfoIO, CardLinesFormatVersionModuleAndTerminal)
{
    // Index 3 is row 4. Version and terminal temperature are held in hundredths: 123 gives 1.23,
    // 2512 gives 25.12.
    stIoDatenKarteIn[3].i16SwVersion = 123;
    stIoDatenKarteIn[3].i16Klemme = 2512;
    stIoDatenKarteIn[3].i16ModulKennung = 12;
    stIoDatenKarteIn[3].i16ExtKontakte = 5;
    stIoDatenKarteIn[3].u16Watchdog = 7;
    EXPECT_EQ(AnzeigeInfoIO::sFkt_Zeile(2, 4), QStringLiteral(" 4   005   007   KW 1.23 WV.-S   Kl: 25.12 "));
    stIoDatenKarteIn[3].i16ModulKennung = 13;
    EXPECT_FALSE(AnzeigeInfoIO::sFkt_Zeile(2, 4).contains(QStringLiteral("WV")));
    // A negative module code leaves the name empty but keeps the spaces around it.
    stIoDatenKarteIn[3].i16ModulKennung = -1;
    EXPECT_EQ(AnzeigeInfoIO::sFkt_Zeile(2, 4), QStringLiteral(" 4   005   007   KW 1.23    Kl: 25.12 "));
    // Version 0 blanks the whole row, although the other fields are still filled.
    stIoDatenKarteIn[3].i16SwVersion = 0;
    EXPECT_TRUE(AnzeigeInfoIO::sFkt_Zeile(2, 4).isEmpty());
    EXPECT_TRUE(AnzeigeInfoIO::sFkt_Zeile(3, 1).startsWith(QStringLiteral(" 1   "))) << "diagnosis rows count from 1";
    EXPECT_TRUE(AnzeigeInfoIO::sFkt_Zeile(3, 7).isEmpty());
    EXPECT_TRUE(AnzeigeInfoIO::sFkt_Zeile(7, 1).isEmpty());
}

TEST_F(InfoIO, OutputTestControlsOnTheDistributorPagesWithinTheirLimits)
{
    OutputValueWV = 900;
    auto *s = Zeige();
    for (int seite = 0; seite < 7; ++seite) {
        // isHidden() reads the button's own flag, so it works although the window is never shown.
        EXPECT_EQ(s->ButPlusWVOutputIndex->isHidden(), seite != 5 && seite != 6) << seite;
        EXPECT_EQ(s->L_OutValue->isHidden(), seite != 5 && seite != 6) << seite;
        s->ButPlus->click();
    }
    EXPECT_EQ(s->SeiteX, 6) << "no wrap";
    // Twenty clicks overshoot the limit of 16; both indexes must stop there together.
    for (int i = 0; i < 20; ++i)
        s->ButPlusWVOutputIndex->click();
    EXPECT_EQ(OutputIndexWV, 16);
    EXPECT_EQ(OutputIndexWV_Ventil, 16);
    s->ButPlusWVOutputValue->click();
    s->ButPlusWVOutputValue->click();
    // The value counts tenths of a percent, so 1000 reads 100.0%.
    EXPECT_EQ(OutputValueWV, 1000);
    EXPECT_EQ(s->L_OutValue->text(), QStringLiteral("100.0%"));
    Bildschirm::Foto(s, QStringLiteral("info_io_ausgangstest"));
    s->ButReset->click();
    EXPECT_EQ(u16SonderBefehl[0], 1);
    EXPECT_EQ(u16SonderBefehlWV[0], 1);
    EXPECT_EQ(u16SonderBefehlWV[1], 1);
    delete s;
    // LastWindow would otherwise still point to the deleted screen.
    LastWindow = nullptr;
    EXPECT_EQ(OutputIndexWV, 0) << "leaving ends the test";
    EXPECT_EQ(OutputIndexWV_Ventil, 0);
    EXPECT_EQ(OutputValueWV, 1000) << "the value stays for the next visit";
    s = Zeige();
    EXPECT_EQ(s->L_OutIndex->text(), QStringLiteral("0"));
    for (int i = 0; i < 12; ++i)
        s->ButMinusWVOutputValue->click();
    EXPECT_EQ(OutputValueWV, 0);
    u16SonderBefehl[0] = 0;
    u16SonderBefehlWV[0] = u16SonderBefehlWV[1] = 0;
}

} // namespace
