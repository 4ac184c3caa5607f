// Choice tiles of the list: pages of twelve, values the configuration
// forbids disabled, SAVE stores and logs, unchanged choices and the idle
// close store nothing new.

#include "Application/Anzeigen/AnzeigeKachelEingabe2.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bildschirm.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Fixture for the choice dialog opened over the communication list. Oeffne() may be called more
// than once in a test; each call builds a new list and a new dialog, and liste points to the
// latest list.
class Auswahl : public ::testing::Test {
protected:
    // A unit with a machine interface: the interface settings are listed.
    void SetUp() override { put_parameter(EN_INTERFACE_RS485, 0, 1, NUR_RAM, FALSE); }
    // The dialog's constructor is given only the list, so the parameter, its name and the zone
    // have to be set before it is created. The zone is -1 throughout.
    AnzeigeKachelEingabe2 *Oeffne(eParameterTabelle p, eDFTexte name)
    {
        AktMenu = &MenuKommunikation;
        MenuWorker->CreateWindowNewMenu(LISTEN_MENU, &b.fenster, 0);
        liste = dynamic_cast<AnzeigeMenuListe *>(LastWindow);
        SetAktParameter(p, name);
        SetAktZone(-1);
        auto *k = new AnzeigeKachelEingabe2(liste);
        k->setGeometry(396, 5, 400, 380);
        return k;
    }
    int LogZeilen() const
    {
        // Counts line ends, so a difference of 1 between two calls means one added entry.
        return b.root.read(QStringLiteral("/home/root/logbuch/log_para_items.txt")).count("\r\n");
    }
    Bildschirm b;
    AnzeigeMenuListe *liste = nullptr;
};

TEST_F(Auswahl, ProtocolPagesItsChoicesAndDisablesTheForbidden)
{
    put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
    auto *k = Oeffne(SIO_PROTOKOLL, T070_Protokoll_Pro);
    EXPECT_FALSE(k->ButMore->isHidden());
    // Three columns of four: the columns are 136 apart and the rows 62, so tile 11 lies at x = 4 +
    // 2 * 136 = 276 and y = 3 * 62 = 186.
    EXPECT_EQ(k->Buttons[0]->geometry(), QRect(4, 0, 132, 58));
    EXPECT_EQ(k->Buttons[11]->geometry(), QRect(276, 186, 132, 58));
    for (int v = 0; v < 12; ++v) {
        EXPECT_FALSE(k->Buttons[v]->isHidden()) << v;
        EXPECT_EQ(k->Buttons[v]->isEnabled(), IstWertErlaubt(SIO_PROTOKOLL, T_INTEGER16(v))) << v;
        EXPECT_EQ(k->Buttons[v]->text(), sFkt_AuswahlText(SIO_PROTOKOLL, v, DF_GANZ));
    }
    EXPECT_TRUE(k->Buttons[0]->bWertErlaubt) << "the stored value is highlighted";
    Bildschirm::Foto(k, QStringLiteral("auswahl_protokoll_1"));
    k->onButtonMore2Clicked();
    EXPECT_TRUE(k->ButMore->isHidden());
    // The second page starts at value 12, so tile 0 shows 12 and tile 1 shows 13; the other ten
    // tiles have no value left and are hidden.
    EXPECT_EQ(k->Buttons[0]->text(), sFkt_AuswahlText(SIO_PROTOKOLL, 12, DF_GANZ));
    EXPECT_FALSE(k->Buttons[1]->isHidden());
    for (int i = 2; i < 12; ++i)
        EXPECT_TRUE(k->Buttons[i]->isHidden()) << i;
    EXPECT_FALSE(k->Buttons[0]->bWertErlaubt) << "value 0's highlight is not on the second page";
    Bildschirm::Foto(k, QStringLiteral("auswahl_protokoll_2"));
    // On the second page the back key turns back to the first instead of closing the dialog.
    k->onButtonZurueckClicked();
    EXPECT_EQ(k->OffsetIndex, 0);
    EXPECT_FALSE(k->ButMore->isHidden());
}

TEST_F(Auswahl, SaveStoresTheChoiceAndLogsIt)
{
    put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
    auto *k = Oeffne(SIO_PROTOKOLL, T070_Protokoll_Pro);
    // Counts how often the dialog closes; saving must do it exactly once.
    QSignalSpy zu(k, &QDialog::finished);
    const int zeilen = LogZeilen();
    // The handlers count from 1 and the tiles from 0: handler 12 is tile 11, which on the first
    // page is also the value 11.
    k->onButton_12_Clicked(); // Modbus RTU
    EXPECT_EQ(k->ButSave->ButtonFarbe, SAVE_BLAU);
    k->onButtonSave2Clicked();
    EXPECT_EQ(para(SIO_PROTOKOLL), 11);
    EXPECT_EQ(LogZeilen(), zeilen + 1);
    EXPECT_EQ(zu.count(), 1);

    // A new dialog takes its highlight from the stored value, which shows that the choice was
    // really kept.
    auto *wieder = Oeffne(SIO_PROTOKOLL, T070_Protokoll_Pro);
    EXPECT_TRUE(wieder->Buttons[11]->bWertErlaubt);
    wieder->onButtonSave2Clicked();
    EXPECT_EQ(LogZeilen(), zeilen + 1) << "an unchanged choice adds no line";
}

TEST_F(Auswahl, SmallListTakesTwoWideColumnsAndClosesWhenIdle)
{
    auto *k = Oeffne(GRAD_C_F, T018_CelsiusFahrenheit);
    QSignalSpy zu(k, &QDialog::finished);
    EXPECT_TRUE(k->ButMore->isHidden());
    // Two columns of 200 instead of three of 132, filled downwards four at a time: tile 4 is the
    // top of the second column. Only eight tiles are created, so index 8 is null.
    EXPECT_EQ(k->Buttons[0]->geometry(), QRect(4, 0, 200, 58));
    EXPECT_EQ(k->Buttons[4]->geometry(), QRect(208, 0, 200, 58));
    EXPECT_EQ(k->Buttons[8], nullptr);
    const int alt = para(GRAD_C_F);
    // A choice is made but not saved, so the idle close has something to discard; the twenty ticks
    // must close the dialog once and leave the parameter as it was.
    k->onButton_2_Clicked();
    for (int i = 0; i < 20; ++i)
        k->OnTimer();
    EXPECT_EQ(zu.count(), 1);
    EXPECT_EQ(para(GRAD_C_F), alt);
}

TEST_F(Auswahl, StoredValueOutsideThePagesHighlightsNothing)
{
    put_parameter(SIO_PROTOKOLL, 0, 40, NUR_RAM, FALSE); // not a value any page offers
    auto *k = Oeffne(SIO_PROTOKOLL, T070_Protokoll_Pro);
    // Every tile can be used without a null check here, because the protocol list creates all
    // twelve.
    for (auto *t : k->Buttons)
        EXPECT_FALSE(t->bWertErlaubt);
    // The second page is checked as well, since its tiles stand for other values than the first.
    k->onButtonMore2Clicked();
    for (auto *t : k->Buttons)
        EXPECT_FALSE(t->bWertErlaubt);
}

} // namespace
