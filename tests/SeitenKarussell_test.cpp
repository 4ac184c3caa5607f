// The page carousel: page dots by configuration, arrows present and hidden,
// and the page bits an arrow stores.

#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "support/Bildschirm.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

// The dot number and the dot count depend on the page and on the device configuration together.
// Configuration 0 has four pages. Configurations 1 and 2 put the two distributor pages in front,
// so the home screen moves from dot 1 of 4 to dot 3 of 6 and the trend from 4 of 4 to 6 of 6.
// Configurations 3 and 4 leave the two distributor pages alone.
TEST(SeitenKarussell, DotsFollowTheConfiguration)
{
    struct Fall {
        eKarussellSeite seite;
        int gerKonf, seiteNr, seiten;
    } faelle[] = {
        {KARUSSELL_GRUNDBILD, 0, 1, 4}, {KARUSSELL_LISTE1, 0, 2, 4},     {KARUSSELL_LISTE2, 0, 3, 4},
        {KARUSSELL_TREND, 0, 4, 4},     {KARUSSELL_WV_ZONEN, 1, 1, 6},   {KARUSSELL_WV_KREISLAUF, 2, 2, 6},
        {KARUSSELL_GRUNDBILD, 1, 3, 6}, {KARUSSELL_TREND, 2, 6, 6},      {KARUSSELL_WV_ZONEN, 3, 1, 2},
        {KARUSSELL_WV_KREISLAUF, 4, 2, 2},
        // Pages outside their configuration, where a remembered start page
        // leads after a change: each in its own row.
        {KARUSSELL_WV_ZONEN, 0, 1, 2},  {KARUSSELL_WV_KREISLAUF, 0, 2, 2},
        {KARUSSELL_GRUNDBILD, 3, 1, 4}, {KARUSSELL_LISTE1, 3, 2, 4},     {KARUSSELL_LISTE2, 4, 3, 4},
        {KARUSSELL_TREND, 4, 4, 4},     {KARUSSELL_GRUNDBILD, 4, 1, 4},  {KARUSSELL_TREND, 3, 4, 4},
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(SeitenKarussell::Seite(f.seite, f.gerKonf), f.seiteNr) << f.seite << " " << f.gerKonf;
        EXPECT_EQ(SeitenKarussell::Seiten(f.seite, f.gerKonf), f.seiten) << f.seite << " " << f.gerKonf;
    }
}

class Karussell : public ::testing::Test {
protected:
    // rz[0] and the parameters are global and outlive a test. The unit bit is set again here
    // because ArrowsSitWhereThePageHasThem clears it.
    void SetUp() override
    {
        rz[0].status_betriebsart = rz[0].status_betriebsart | KONF_TEMPERIERGERAET;
        put_parameter(GER_KONF_QVM_WQX, 0, 0, NUR_RAM, FALSE);
    }
    Bildschirm b;
    // Declared after the screen that owns its parent window, so it is destroyed first. In the
    // other order the parent would delete a child that is not on the heap.
    QDialog seite{&b.fenster};
    ClickButton *links = nullptr, *rechts = nullptr;
    LocationDots *dots = nullptr;
};

// A missing arrow has two forms: a null pointer where the page has no arrow on that side, and a
// hidden button where only the configuration takes its target away.
TEST_F(Karussell, ArrowsSitWhereThePageHasThem)
{
    SeitenKarussell::Platziere(KARUSSELL_GRUNDBILD, &seite, &links, &rechts, &dots);
    ASSERT_TRUE(links && rechts && dots);
    EXPECT_TRUE(links->isHidden()) << "unit only: no distributor page to the left";
    EXPECT_EQ(rechts->geometry(), QRect(617, 328, 178, 50));
    EXPECT_EQ(rechts->Released_Picture.size(), QSize(178, 50));
    EXPECT_EQ(dots->Value, 1);
    EXPECT_EQ(dots->MaxValue, 4);

    SeitenKarussell::Platziere(KARUSSELL_TREND, &seite, &links, &rechts, &dots);
    ASSERT_TRUE(links);
    // The first call left a button in this pointer, so null here shows that Platziere resets it.
    EXPECT_EQ(rechts, nullptr);
    EXPECT_EQ(links->geometry(), QRect(10, 328, 178, 50));

    SeitenKarussell::Platziere(KARUSSELL_WV_ZONEN, &seite, &links, &rechts, &dots);
    EXPECT_EQ(links, nullptr);

    rz[0].status_betriebsart = rz[0].status_betriebsart & ~KONF_TEMPERIERGERAET;
    SeitenKarussell::Platziere(KARUSSELL_WV_KREISLAUF, &seite, &links, &rechts, &dots);
    ASSERT_TRUE(rechts);
    EXPECT_TRUE(rechts->isHidden()) << "no unit: no way to the home screen";
}

TEST_F(Karussell, ArrowsStoreThePageBitsAndKeepTheOthers)
{
    struct Fall {
        eKarussellSeite seite;
        bool rechtsHin;
        const sMenu *ziel;
        // Expected value within the mask 0x300; the other bits of STATUS_BUTTONS must survive.
        int bits; // page bits afterwards
    } faelle[] = {
        {KARUSSELL_GRUNDBILD, true, &MenuProzessListe, 0x100}, {KARUSSELL_LISTE1, true, &MenuProzessListe2, 0x200},
        {KARUSSELL_LISTE2, true, &MenuGraph, 0x300},          {KARUSSELL_TREND, false, &MenuProzessListe2, 0x200},
        {KARUSSELL_LISTE2, false, &MenuProzessListe, 0x100},  {KARUSSELL_LISTE1, false, &MenuIstwerte, 0x000},
    };
    for (const auto &f : faelle) {
        // Both page bits start set, so a step has to clear bits as well as set them: 0x7A5 becomes
        // 0x5A5 going right from the home screen and 0x4A5 going left from list 1.
        put_parameter(STATUS_BUTTONS, 0, 0x4A5 | 0x300, NUR_RAM, FALSE);
        if (f.rechtsHin)
            SeitenKarussell::Rechts(f.seite, &seite);
        else
            SeitenKarussell::Links(f.seite, &seite);
        EXPECT_EQ(AktMenu, f.ziel) << f.seite;
        EXPECT_EQ(para(STATUS_BUTTONS), 0x4A5 | f.bits) << f.seite;
        Bildschirm::Aufraeumen();
    }
    // Between home and the distributor pages nothing is stored.
    put_parameter(STATUS_BUTTONS, 0, 0x4A5, NUR_RAM, FALSE);
    // The page bits start at zero here, and the single check after both calls covers both
    // directions.
    SeitenKarussell::Links(KARUSSELL_GRUNDBILD, &seite);
    EXPECT_EQ(AktMenu, &MenuWasserVerteilerKreislauf);
    SeitenKarussell::Rechts(KARUSSELL_WV_ZONEN, &seite);
    EXPECT_EQ(para(STATUS_BUTTONS), 0x4A5);
}

} // namespace
