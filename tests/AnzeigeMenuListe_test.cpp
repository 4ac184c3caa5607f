// The parameter list: slots of present items, paging, submenus in place and
// back to the page left, live tiles, secrets, editors at their place, and
// the level jumps the keypads request.

#include "Application/Anzeigen/AnzeigeKachelEingabe2.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/AnzeigeNumbKey2.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/UserTexte.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "Application/Tools/Treiber_HW.h"
#include "support/Bildschirm.h"
#include "support/NetzwerkWerkzeuge.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class Liste : public ::testing::Test {
protected:
    // A unit with a machine interface: the interface settings are listed.
    void SetUp() override { put_parameter(EN_INTERFACE_RS485, 0, 1, NUR_RAM, FALSE); }
    AnzeigeMenuListe *Zeige(const sMenu *menu)
    {
        AktMenu = menu;
        MenuWorker->CreateWindowNewMenu(menu->MenuAnzeigeTyp, &b.fenster, 0);
        auto *l = dynamic_cast<AnzeigeMenuListe *>(LastWindow);
        l->setParent(&b.fenster);
        return l;
    }
    // The tile now showing parameter P, paging down until it is on the page.
    static int Kachel(AnzeigeMenuListe *l, eParameterTabelle p)
    {
        for (int seite = 0; seite < 12; ++seite) {
            for (int m = 0; m < 6; ++m)
                if (l->ListenEintrag[l->ZeilenOffset + m].IndexPara == p)
                    return m;
            l->OnButtonPageDownClicked();
        }
        return -1;
    }
    static int Vorhanden(const sMenu *menu)
    {
        int n = 0;
        for (int i = 0; i < menu->i32CountOfMenuItems; ++i) {
            const sMenuItem &it = menu->pMenuItems[i];
            n += it.ParamIndex < 0 ? ist_eintrag_vorhanden(&it, 0) : ist_parameter_vorhanden(it.ParamIndex, it.Zone, 0);
        }
        return n;
    }
    Bildschirm b;
};

// The factory lists' own keys ("Testlauf" of the diagnosis parameters,
// "Dateien laden" of the basic parameters) work, so they wear the colour of
// a working key, not the grey of one that cannot be used.
TEST_F(Liste, FactoryKeysLookUsable)
{
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        for (const sMenu *menu : {&MenuWerksDiagnoseParameter, &MenuWerksGeraeteGrundParameter}) {
            AnzeigeMenuListe *l = Zeige(menu);
            l->show();
            ASSERT_TRUE(l->But_Diagnose->isVisible());
            ASSERT_TRUE(l->But_Diagnose->isEnabled());
            const QImage bild = l->But_Diagnose->grab().toImage();
            EXPECT_EQ(bild.pixelColor(bild.width() / 2, 8), QColor(80, 150, 200)) << menu->MenuAnzeigeTyp;
            Bildschirm::Foto(l, QStringLiteral("liste_%1_%2")
                                    .arg(menu == &MenuWerksDiagnoseParameter ? "testlauf" : "dateien_laden")
                                    .arg(sprache == 0 ? "de" : "en"));
        }
    }
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

TEST_F(Liste, PagesDownToTheLastItemAndNoFurther)
{
    const int n = Vorhanden(&MenuKommunikation);
    ASSERT_GT(n, 6);
    auto *l = Zeige(&MenuKommunikation);
    EXPECT_EQ(l->But1->geometry(), QRect(4, 5, 320, 58));
    EXPECT_EQ(l->But6->geometry(), QRect(4, 315, 320, 58));
    for (int i = 0; i < 20; ++i)
        l->OnButtonPageDownClicked();
    EXPECT_EQ(l->ZeilenOffset, n - 6) << "the last tile shows the last item";
    EXPECT_FALSE(l->But6->isHidden());
    EXPECT_GT(l->LevelScrollRad->Level, 0);
    l->OnButtonUpClicked();
    EXPECT_EQ(l->ZeilenOffset, n - 7);
    l->OnButtonPageUpClicked();
    l->OnButtonPageUpClicked();
    l->OnButtonPageUpClicked();
    EXPECT_EQ(l->ZeilenOffset, 0);
    EXPECT_EQ(l->LevelScrollRad->Level, 0);
    Bildschirm::Foto(l, QStringLiteral("liste_kommunikation"));
}

TEST_F(Liste, ShortListHidesTheSpareTilesAndDoesNotPage)
{
    const sMenu *kurz = nullptr;
    for (const sMenu *m : AlleMenues)
        if (m->MenuAnzeigeTyp == LISTEN_MENU && Vorhanden(m) > 0 && Vorhanden(m) < 6)
            kurz = m;
    ASSERT_NE(kurz, nullptr);
    const int n = Vorhanden(kurz);
    auto *l = Zeige(kurz);
    KachelButton *k[6] = {l->But1, l->But2, l->But3, l->But4, l->But5, l->But6};
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ(k[m]->isHidden(), m >= n) << m;
    l->OnButtonPageDownClicked();
    l->OnButtonDownClicked();
    EXPECT_EQ(l->ZeilenOffset, 0);
}

TEST_F(Liste, SubmenuOpensInPlaceAndBackRestoresThePage)
{
    put_parameter(GER_KONF_QVM_WQX, 0, 3, NUR_RAM, FALSE); // with distributor 1: the label menu exists
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    AktMenu = GetNewMenu(&MenuHauptmenu, 0); // basic settings, from the settings menu
    auto *l = Zeige(AktMenu);
    int labels = -1;
    while (labels < 0 && l->ZeilenOffset < 20) {
        l->OnButtonDownClicked();
        for (int m = 0; m < 6; ++m)
            if (l->ListenEintrag[l->ZeilenOffset + m].IndexDF == T1325_LabelsTexteEinstellen)
                labels = m;
    }
    ASSERT_GE(labels, 0);
    const int seite = l->ZeilenOffset;
    ASSERT_GT(seite, 0);
    l->OnButtonEditClicked(labels);
    EXPECT_EQ(AktMenu, &MenuTexteEinstellen);
    EXPECT_EQ(LastWindow, l) << "the same screen shows the submenu";
    EXPECT_EQ(l->ZeilenOffset, 0);
    Bildschirm::Foto(l, QStringLiteral("liste_bezeichnungen"));
    l->onButtonZurueckClicked();
    EXPECT_EQ(AktMenu, &MenuBasic);
    EXPECT_EQ(l->ZeilenOffset, seite) << "the page left";
    l->onButtonZurueckClicked();
    EXPECT_EQ(AktMenu, &MenuHauptmenu);
    EXPECT_NE(LastWindow, l) << "the settings menu is a screen of its own";
}

TEST_F(Liste, TilesShowNameValueAndLimitsSecretsAsStars)
{
    put_parameter(SOLLWERT1, 0, 45, NUR_RAM, FALSE);
    put_parameter(VNC_PASSWD, 0, 4321, NUR_RAM, FALSE);
    auto *l = Zeige(&MenuRegelung);
    const int m = Kachel(l, SOLLWERT1);
    ASSERT_GE(m, 0);
    KachelButton *k = PB.at(m);
    EXPECT_FALSE(k->IstMenu);
    EXPECT_FALSE(k->IstTextPara);
    QString erwartet;
    CreateZahlenString(45, i8Fkt_GetScanExp(SOLLWERT1), erwartet, SOLLWERT1, true, TRUE);
    EXPECT_EQ(k->TextUnten, erwartet);
    EXPECT_FALSE(k->MinValue.isEmpty());
    EXPECT_FALSE(k->MaxValue.isEmpty());

    auto *kom = Zeige(&MenuKommunikation);
    const int v = Kachel(kom, VNC_PASSWD);
    if (v >= 0) {
        EXPECT_EQ(PB.at(v)->TextUnten, GEHEIM_TEXT);
        EXPECT_FALSE(PB.at(v)->TextUnten.contains(QStringLiteral("4321")));
    }
}

TEST_F(Liste, EditorsOpenBesideTheListAndReplaceEachOther)
{
    auto *l = Zeige(&MenuRegelung);
    const int sp1 = Kachel(l, SOLLWERT1), sp2 = Kachel(l, SOLLWERT2);
    ASSERT_GE(sp1, 0);
    l->OnButtonEditClicked(sp1);
    ASSERT_NE(l->NumericKeyField, nullptr);
    EXPECT_EQ(l->LastWindow, l->NumericKeyField);
    EXPECT_EQ(l->NumericKeyField->geometry(), QRect(396, 5, 400, 380));
    EXPECT_FALSE(PB.at(sp1)->bDeactivated);
    QPointer<QWidget> erster = l->LastWindow;
    l->OnButtonEditClicked(sp2);
    EXPECT_TRUE(PB.at(sp1)->bDeactivated);
    EXPECT_FALSE(PB.at(sp2)->bDeactivated);
    Bildschirm::Aufraeumen();
    EXPECT_TRUE(erster.isNull()) << "the first keypad is gone";
    // Typing shows on the tile.
    l->NumericKeyField->onPushButton_7_clicked();
    EXPECT_EQ(PB.at(sp2)->TextUnten, QStringLiteral("7"));
    Bildschirm::Foto(l, QStringLiteral("liste_tastenfeld"));
    l->OnButtonPageDownClicked();
    EXPECT_EQ(l->LastWindow, nullptr) << "paging closes the editor";

    auto *kom = Zeige(&MenuKommunikation);
    const int pro = Kachel(kom, SIO_PROTOKOLL);
    kom->OnButtonEditClicked(pro);
    ASSERT_NE(kom->AnzKachelEingabe, nullptr);
    EXPECT_EQ(kom->AnzKachelEingabe->geometry(), QRect(396, 5, 400, 380));
    Bildschirm::Foto(kom, QStringLiteral("liste_auswahl"));
}

TEST_F(Liste, DisplayOnlyTileOpensNothingAndRefreshesLive)
{
    put_parameter(SIO_PROTOKOLL, 0, 11, NUR_RAM, FALSE);
    auto *l = Zeige(&MenuKommunikation);
    const int m = Kachel(l, FELDBUS_STATUS);
    ASSERT_GE(m, 0);
    l->OnButtonEditClicked(m);
    EXPECT_EQ(l->LastWindow, nullptr);
    put_parameter(FELDBUS_STATUS, 0, 2, NUR_RAM, FALSE);
    for (int i = 0; i < 6; ++i)
        l->TimingUpdate();
    EXPECT_EQ(PB.at(m)->TextUnten, AnzeigeMenuListe::sFkt_WertText(FELDBUS_STATUS, ALLG, 2));
}

// The texts of the tiles on the page.
QStringList KachelTexte(AnzeigeMenuListe *l)
{
    QStringList t;
    for (KachelButton *k : {l->But1, l->But2, l->But3, l->But4, l->But5, l->But6})
        if (!k->isHidden())
            t << k->TextOben << k->TextUnten << k->MinValue << k->MaxValue;
    return t;
}

// The alarm list shown while the temperature unit and then the language
// are written from outside (through the parameter layer, as the companion
// writes them), the keypad open on SP_MAX with 90 typed in degC: at the
// list's next tick every other tile shows what the list opened afresh
// shows, values, limits and their unit converted. The keypad stays open
// with its entry; its tile keeps the entry and the degC limits the entry
// was typed against (the keypad takes it in degC). The new language
// renames that tile too and keeps the entry, and SAVE takes 90 degC as
// 194 degF.
TEST_F(Liste, FollowsAUnitAndALanguageWrittenFromOutsideAndTheKeypadKeepsItsEntry)
{
    put_parameter(SP_MAX, 0, 95, NUR_RAM, FALSE);
    auto *l = Zeige(&MenuAlarm);
    const int vl = Kachel(l, SP_MAX);
    ASSERT_GE(vl, 0);
    const int offset = l->ZeilenOffset;
    // The page as a list opened afresh shows it now, the tile being
    // edited left out.
    auto andere = [&](AnzeigeMenuListe *liste) {
        QStringList t = KachelTexte(liste);
        t.erase(t.begin() + 4 * vl, t.begin() + 4 * vl + 4);
        return t.join(QLatin1Char('|'));
    };
    auto frisch = [&] {
        AnzeigeMenuListe *f = Zeige(&MenuAlarm);
        while (f->ZeilenOffset < offset)
            f->OnButtonDownClicked();
        return f;
    };
    l->OnButtonEditClicked(vl);
    QPointer<AnzeigeNumbKey2> tasten = l->NumericKeyField;
    ASSERT_NE(tasten, nullptr);
    tasten->onPushButton_9_clicked();
    tasten->onPushButton_0_clicked();
    const KachelButton *kachel = PB.at(vl);
    ASSERT_EQ(kachel->TextUnten, QStringLiteral("90"));
    const QString grenzeC = kachel->MaxValue, nameDe = kachel->TextOben;
    ASSERT_TRUE(KachelTexte(l).join(QLatin1Char('|')).contains(QStringLiteral("°C")));

    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, FALSE, TRUE));
    l->TimingUpdate();
    EXPECT_EQ(l->LastWindow, tasten.data()) << "the keypad stays open";
    ASSERT_FALSE(tasten.isNull());
    EXPECT_FALSE(tasten->isHidden());
    EXPECT_EQ(kachel->TextUnten, QStringLiteral("90")) << "the entry";
    EXPECT_EQ(kachel->MaxValue, grenzeC) << "the limit the entry is typed against";
    const QString gefolgt = andere(l);
    EXPECT_TRUE(gefolgt.contains(QStringLiteral("°F"))) << qPrintable(gefolgt);
    EXPECT_FALSE(gefolgt.contains(QStringLiteral("°C"))) << qPrintable(gefolgt);

    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    l->TimingUpdate();
    EXPECT_EQ(l->LastWindow, tasten.data()) << "a new language keeps the keypad";
    EXPECT_EQ(kachel->TextUnten, QStringLiteral("90"));
    EXPECT_EQ(kachel->MaxValue, grenzeC);
    EXPECT_NE(kachel->TextOben, nameDe) << "the tile's name in English";
    const QString englisch = andere(l);
    EXPECT_NE(englisch, gefolgt) << "the names in English";

    // SAVE takes the entry in degC; the list then shows what a fresh one
    // shows.
    tasten->NumberSave->click();
    EXPECT_EQ(para(SP_MAX), 194);
    EXPECT_TRUE(tasten.isNull() || tasten->isHidden()) << "closed";
    const QString nachher = KachelTexte(l).join(QLatin1Char('|'));
    auto *f = frisch();
    EXPECT_EQ(nachher.toStdString(), KachelTexte(f).join(QLatin1Char('|')).toStdString());

    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
}

// Under DHCP the interface menu looks the address up from the system when
// it shows its tile (the companion's list reads do not).
TEST_F(Liste, AddressTileUnderDhcpShowsTheInterfacesAddress)
{
    Treiber_HW hw;
    HW_Device = &hw;
    NetzwerkWerkzeuge netz;
    netz.ipAddr = IpAddrListe({"    inet 10.1.2.3/16 brd 10.1.255.255 scope global dynamic eth0"});
    put_parameter(DHCP_STATUS, 0, 1, NUR_RAM, FALSE);
    auto *l = Zeige(&MenuKommunikation);
    const int m = Kachel(l, IP_ADR_LO);
    ASSERT_GE(m, 0);
    EXPECT_FALSE(netz.aufrufe.isEmpty());
    EXPECT_EQ(PB.at(m)->TextUnten, QStringLiteral("10.1.2.3"));
    HW_Device = nullptr;
}

TEST_F(Liste, LabelComesFromTheTextKeyboardAndAnEmptyTextKeepsIt)
{
    auto *texte = new UserTexte();
    texte->LadeUserTexte();
    Bezeichnung = texte;
    AktMenu = &MenuBasic;
    AktMenu = GetNewMenu(&MenuBasic, 10);
    ASSERT_EQ(AktMenu, &MenuTexteEinstellen);
    put_parameter(GER_KONF_QVM_WQX, 0, 3, NUR_RAM, FALSE); // with distributor 1
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    auto *l = Zeige(&MenuTexteEinstellen);
    int m = -1;
    for (int i = 0; i < 6 && m < 0; ++i)
        if (dr_parameter[qMax(0, int(l->ListenEintrag[i].IndexPara))].StatusAnzeige & ANZEIGE_TEXT &&
            l->ListenEintrag[i].IndexPara >= 0)
            m = i;
    if (m < 0)
        GTEST_SKIP() << "no label item present";
    const int zone = l->ListenEintrag[m].Index_Zone;
    l->OnButtonEditClicked(m);
    l->lineEditkeyboard->setText(QStringLiteral("Auswerfer"));
    l->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(texte->BezeichnungTextListe.at(zone), QStringLiteral("Auswerfer"));
    l->OnButtonEditClicked(m);
    l->lineEditkeyboard->on_clear_clicked();
    l->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(texte->BezeichnungTextListe.at(zone), QStringLiteral("Auswerfer"));
    Bezeichnung = nullptr;
    delete texte;
}

TEST_F(Liste, LevelRequestOpensTheServiceAndFactoryLevels)
{
    auto *l = Zeige(&MenuRegelung);
    u8SonderBefehl = 1;
    l->TimingUpdate();
    EXPECT_EQ(AktMenu, &MenuServiceEbeneQzm);
    EXPECT_EQ(u8SonderBefehl, 0);
    EXPECT_EQ(LastWindow, l);
    u8SonderBefehl = 2;
    l->TimingUpdate();
    EXPECT_EQ(AktMenu, &MenuWerksparameter);
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 0) << "levels leave no history";
}

} // namespace
