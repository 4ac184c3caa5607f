// The enhanced-parameter menu: tiles by configuration, opening a submenu,
// and tile texts that fit in every language of the text table.

#include "Application/Anzeigen/AnzeigeExpert.h"
#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "Application/PC/DataFlash.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/Bediener.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh HostRoot with the language file in it, default parameters, an empty menu
// history and an 800 x 480 window. Tests call konfiguriere() first and Zeige() second, so that the
// tiles are built from the chosen configuration.
class Expert : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unit's own language file, German (0) and English (1).
        const QString quelle = qEnvironmentVariable("ZRP2_BUILD_DIR") + QStringLiteral("/data/DataFlash.bin");
        QFile f(quelle);
        // A fatal failure in SetUp() makes googletest skip the test body, so no test runs without
        // its texts.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(quelle);
        QFile ziel(platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
        ASSERT_TRUE(ziel.open(QIODevice::WriteOnly));
        ziel.write(f.readAll());
        // Closing flushes the copy to disk before PC_InitDataFlash() needs it.
        ziel.close();
        vFkt_ResetSprachen();
        PC_InitDataFlash();
        ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
        SetzeParameterZurueck();
        vFkt_MenuAufStartZustand();
        // Created once and kept for all later tests.
        if (!MenuWorker)
            MenuWorker = new QtMenue();
        fenster.resize(800, 480);
        LastWindow = nullptr;
    }
    void TearDown() override
    {
        // Objects released with deleteLater() wait for an event loop, which no longer runs here.
        // They are deleted now, while fenster and root still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Zeige() makes the screen a child of fenster, which dies with the fixture, so the global
        // pointer would otherwise dangle.
        LastWindow = nullptr;
        vFkt_ResetSprachen();
    }
    static void konfiguriere(int geraet)
    {
        put_parameter(GER_KONF_QVM_WQX, 0, T_INTEGER16(geraet), NUR_RAM, FALSE);
        load_mb_konstanten(0);
        load_mb_konstanten(0);
    }
    // The window is not shown: enabled state, texts and geometry can be checked without it.
    AnzeigeExpert *Zeige()
    {
        AktMenu = &MenuHauptmenu;
        MenuWorker->CreateWindowNewMenu(ENHANCED_PARAMETER_HAUPT_MENU, &fenster, 0);
        auto *e = dynamic_cast<AnzeigeExpert *>(LastWindow);
        e->setParent(&fenster);
        return e;
    }
    HostRoot root;
    QWidget fenster;
};

TEST_F(Expert, DistributorOnlyUnitGreysTheUnitTiles)
{
    konfiguriere(3);
    auto *e = Zeige();
    ClickButton *grau[] = {e->CB_Geraet, e->CB_Regelung, e->CB_Programm, e->CB_ZeitSchaltUhr};
    ClickButton *frei[] = {e->CB_Basic, e->CB_Alarme, e->CB_Kommunikation, e->CB_WerkzeugRezepte, e->CB_Offset};
    for (ClickButton *k : grau) {
        EXPECT_FALSE(k->isEnabled()) << qPrintable(k->text());
        EXPECT_EQ(k->colour, QColor(160, 160, 164));
        // QPixmap has no comparison of its own, so both pictures are compared pixel by pixel as
        // images.
        EXPECT_EQ(k->Disabled_Picture.toImage(), QPixmap(QStringLiteral(":images/Expert/Setup_inaktiv")).toImage());
    }
    for (ClickButton *k : frei)
        EXPECT_TRUE(k->isEnabled()) << qPrintable(k->text());
    EXPECT_TRUE(e->CB_Pumpe->isEnabled()) << "distributor 1 allows the pump menu";
    // The pump tile's caption depends on the configuration: this text for value 3, T621 for value
    // 0.
    EXPECT_EQ(e->CB_Pumpe->text(), sFkt_DfText(T1331_PumpenUndDurchflSteuerung));
    // Two corner positions pin the grid. From 35 to 407 is two steps of 186, from 50 to 250 two
    // steps of 100, which leaves gaps of 8 pixels between tiles of 178 x 92.
    EXPECT_EQ(e->CB_Basic->geometry(), QRect(35, 50, 178, 92));
    EXPECT_EQ(e->CB_DavOzer->geometry(), QRect(407, 250, 178, 92));
}

TEST_F(Expert, TileOpensItsSubmenuThroughTheHistory)
{
    konfiguriere(0);
    auto *e = Zeige();
    EXPECT_EQ(e->CB_Pumpe->text(), sFkt_DfText(T621_MenueErwPumpensteuerung));
    QTest::mouseClick(e->CB_Alarme, Qt::LeftButton);
    EXPECT_EQ(AktMenu, &MenuAlarm);
    EXPECT_NE(dynamic_cast<AnzeigeMenuListe *>(LastWindow), nullptr);
    // The menu left behind must be on the history, so that the way back leads to it.
    EXPECT_EQ(GetLastMenu(), &MenuHauptmenu);
}

TEST_F(Expert, RefusedMenuShowsTheMessageAndStays)
{
    konfiguriere(0);
    auto *e = Zeige();
    QDialog *vorher = LastWindow;
    bool gezeigt = false;
    // Queued before the call because the message is modal and MenueAusgewaehlt() does not return
    // until it is answered. The timer fires inside the message's own event loop and presses the
    // right key; gezeigt stays false if no AnzeigeFrage appears.
    QTimer::singleShot(0, [&] {
        if (auto *frage = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget())) {
            gezeigt = true;
            TippeTaste(frage->ButtonRight);
        }
    });
    e->MenueAusgewaehlt(10); // DavOzer without its input
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(AktMenu, &MenuHauptmenu);
    EXPECT_EQ(LastWindow, vorher);
    // A refused menu must leave no history entry either, or a later step back would go wrong.
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 0);
}

TEST_F(Expert, TileTextsFitInEveryLanguage)
{
    // Both captions of the pump tile are listed, since either can appear.
    const eDFTexte texte[] = {T616_MenueErwBasiseinstellungen, T617_MenueErwGeraetesteuerung,
                              T618_MenueErwTemperaturregelung, T619_MenueErwAlarmeGrenzwerte,
                              T620_MenueErwKommunikation, T621_MenueErwPumpensteuerung,
                              T1331_PumpenUndDurchflSteuerung, T622_MenueErwProgramm, T623_MenueErwWerkzeug,
                              T624_MenueErwZeitschaltuhr, T625_MenueErwOffsetwerte, T626_MenueErwDAVOZER};
    QFont f = GemeinsameSchrift();
    // Measured at the pixel size the tiles use; another size would make the limits below
    // meaningless.
    f.setPixelSize(AnzeigeExpert::EXPERT_SCHRIFT);
    const QFontMetrics fm(f);
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        for (eDFTexte t : texte) {
            // Fetched anew in each pass, as sFkt_DfText() returns the text of the language loaded
            // last.
            const QString text = sFkt_DfText(t);
            // The 1000 x 1000 area is far larger than a tile and word wrap is off, so the result
            // is the text's natural size, with line breaks only where the text has them.
            const QRect noetig = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, text);
            // The tile is 178 x 92; margins of 12 and 20 leave 166 x 72 for the text.
            EXPECT_LE(noetig.width(), 178 - 12) << sprache << " " << qPrintable(text);
            EXPECT_LE(noetig.height(), 92 - 20) << sprache << " " << qPrintable(text);
        }
    }
}

} // namespace
