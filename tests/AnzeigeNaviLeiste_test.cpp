// The navigation bar: start page, key states, alarm and on/off pictures,
// lock key, home-key value and the distributor check.

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Bild(const char *name) { return QPixmap(QString::fromLatin1(name)).toImage(); }
QImage Los(ClickButton *t) { return t->Released_Picture.toImage(); }

class NaviLeiste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ladeTestTexte({{T1397_H995_HILFE_WVBoardFehlt, QStringLiteral("Board fehlt")},
                       {T1424_WV1WV2ServiceInhaltUngleich, QStringLiteral("Service ungleich")},
                       {T114_DIALOG_OK, QStringLiteral("OK")}});
        SetzeParameterZurueck();
        vFkt_MenuAufStartZustand();
        for (auto &a : AlVar)
            a.AlarmGesetzt = 0;
        for (auto &zeile : AlVarWV)
            for (auto &a : zeile)
                a.AlarmGesetzt = 0;
        ses_ein_flag = false;
        diagnose_aktiv = false;
        rz[0].optphase = 0;
        SperrStatus = 0;
        blink_flag = false;
        uiKey = 0;
        if (!MenuWorker)
            MenuWorker = new QtMenue();
        LastWindow = nullptr;
        fenster.resize(800, 480);
    }
    void TearDown() override
    {
        leiste.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LastWindow = nullptr;
        diagnose_aktiv = false;
        rz[0].optphase = 0;
        vFkt_ResetSprachen();
    }
    // The bar as the main window makes it: re-parented, placed and shown.
    AnzeigeNaviLeiste *Zeige()
    {
        leiste.reset(new AnzeigeNaviLeiste());
        NaviLeisteZeigen(*leiste, fenster);
        return leiste.get();
    }
    static void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
    static int Alarm(int prioritaet)
    {
        for (int i = 0; i < AL_MAX; ++i)
            if (AlarmListe[i].Prioritaet == prioritaet)
                return i;
        return -1;
    }

    HostRoot root;
    QWidget fenster;
    std::unique_ptr<AnzeigeNaviLeiste> leiste;
};

TEST_F(NaviLeiste, StartPageFromStatusButtonsAndHomeKeyMakesHomeTheStartPage)
{
    const struct {
        int bits;
        const sMenu *seite;
    } faelle[] = {{0x000, &MenuIstwerte}, {0x100, &MenuProzessListe}, {0x200, &MenuProzessListe2}, {0x311, &MenuGraph}};
    for (const auto &f : faelle) {
        setze(STATUS_BUTTONS, f.bits);
        Zeige();
        EXPECT_EQ(AktMenu, f.seite) << f.bits;
        EXPECT_NE(LastWindow, nullptr);
    }
    leiste->onpushButton_home_clicked();
    EXPECT_EQ(AktMenu, &MenuIstwerte);
    EXPECT_EQ(para(STATUS_BUTTONS), 0x011);
    EXPECT_FALSE(leiste->ButtonHome->isEnabled()) << "home page shown";
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 0) << "bar keys leave the history alone";
}

TEST_F(NaviLeiste, EachKeyOpensItsMenuAndIsDisabledThere)
{
    auto *l = Zeige();
    const struct {
        ClickButton *taste;
        void (AnzeigeNaviLeiste::*slot)();
        const sMenu *menu;
    } faelle[] = {{l->ButtonService, &AnzeigeNaviLeiste::onpushButton_info_clicked, &MenuInfo},
                  {l->ButtonFunctions, &AnzeigeNaviLeiste::onpushButton_functions_clicked, &MenuGeraetefunktion},
                  {l->ButtonSetttings, &AnzeigeNaviLeiste::onpushButton_settings_clicked, &MenuHauptmenu},
                  {l->ButtonAlarmLog, &AnzeigeNaviLeiste::onpushButton_alarm_clicked, &MenuAlarmLogbuch}};
    for (const auto &f : faelle) {
        (l->*f.slot)();
        EXPECT_EQ(AktMenu, f.menu);
        EXPECT_FALSE(f.taste->isEnabled());
        EXPECT_TRUE(l->ButtonHome->isEnabled());
    }
}

// Every screen of the info area shows the info key as the current one: on
// the info screen it leads nowhere, on the screens only the info screen
// opens it leads back there (the log book and the spare parts have no back
// key). The settings key is free there.
TEST_F(NaviLeiste, TheInfoKeyMarksEveryScreenOfTheInfoAreaAndLeadsBackToTheInfoScreen)
{
    const QColor AKTUELL(40, 75, 100), FREI(80, 150, 200);
    auto *l = Zeige();
    // The contacts and USB: the current key, not to be pressed.
    for (const sMenu *m : {&MenuKontakt, &MenuUpDown}) {
        AktMenu = m;
        l->updateButtons();
        EXPECT_EQ(l->ButtonService->grab().toImage().pixelColor(6, 41), AKTUELL) << m->MenuAnzeigeTyp;
        EXPECT_FALSE(l->ButtonService->isEnabled()) << m->MenuAnzeigeTyp;
    }
    // The screens without a back key of their own: marked, and the way back.
    for (const sMenu *m : {&MenuLogbuch, &MenuErsatzteile, &MenuReset}) {
        AktMenu = m;
        l->updateButtons();
        EXPECT_EQ(l->ButtonService->grab().toImage().pixelColor(6, 41), AKTUELL) << m->MenuAnzeigeTyp;
        EXPECT_EQ(l->ButtonSetttings->grab().toImage().pixelColor(6, 41), FREI) << m->MenuAnzeigeTyp;
        ASSERT_TRUE(l->ButtonService->isEnabled()) << m->MenuAnzeigeTyp;
        Klick(l->ButtonService);
        EXPECT_EQ(AktMenu, &MenuInfo) << m->MenuAnzeigeTyp;
        EXPECT_FALSE(l->ButtonService->isEnabled()) << "the info screen itself";
        EXPECT_EQ(l->ButtonService->grab().toImage().pixelColor(6, 41), AKTUELL);
    }
    // Reached from the settings as well: not the info area.
    AktMenu = &MenuDiagnose;
    l->updateButtons();
    EXPECT_TRUE(l->ButtonService->isEnabled());
    EXPECT_EQ(l->ButtonService->grab().toImage().pixelColor(6, 41), FREI);
}

TEST_F(NaviLeiste, DiagnosisOptimisationAndLockDisableKeys)
{
    auto *l = Zeige();
    ClickButton *tasten[] = {l->ButtonHome, l->ButtonService, l->ButtonFunctions, l->ButtonSetttings,
                             l->ButtonAlarmLog};
    l->onpushButton_info_clicked();
    rz[0].optphase = 2;
    l->updateButtons();
    EXPECT_EQ(AktMenu, &MenuOptimierung) << "the optimisation screen is forced";
    for (ClickButton *t : tasten)
        EXPECT_FALSE(t->isEnabled());
    EXPECT_TRUE(l->ButtonOnOff->isEnabled());
    rz[0].optphase = 0;
    diagnose_aktiv = true;
    l->onpushButton_info_clicked();
    EXPECT_FALSE(l->ButtonOnOff->isEnabled()) << "diagnosis disables even the on/off key";
    diagnose_aktiv = false;

    // Locking: at the next refresh functions and settings go grey.
    l->onpushButton_home_clicked();
    setze(SPERRE_EIN, 1);
    SperrStatus = 2;
    l->update();
    EXPECT_FALSE(l->ButtonFunctions->isEnabled());
    EXPECT_FALSE(l->ButtonSetttings->isEnabled());
    EXPECT_TRUE(l->ButtonService->isEnabled());
    EXPECT_TRUE(l->ButtonSchloss->isVisibleTo(l));
    EXPECT_EQ(Los(l->ButtonSchloss), Bild(":images/Navi/lock_closed_r"));
    SperrStatus = 1;
    l->update();
    EXPECT_EQ(Los(l->ButtonSchloss), Bild(":images/Navi/lock_open_r"));
    SperrStatus = 0;
    l->update();
    EXPECT_FALSE(l->ButtonSchloss->isVisibleTo(l));
}

// The colour of key T as it paints itself, at a point of its face clear
// of the glyph.
QColor Flaeche(ClickButton *t) { return t->grab().toImage().pixelColor(6, 41); }

TEST_F(NaviLeiste, CurrentDisabledAndEnabledKeysLookApartAndAnAlarmFlashesOnEveryScreen)
{
    const QColor AKTUELL(40, 75, 100), FREI(80, 150, 200), GESPERRT(232, 232, 232), ROT(208, 52, 44);
    auto *l = Zeige();
    l->update();
    EXPECT_EQ(Flaeche(l->ButtonHome), AKTUELL) << "home page shown";
    EXPECT_EQ(Flaeche(l->ButtonService), FREI);

    // Locked: functions and settings grey, home still the current one.
    setze(SPERRE_EIN, 1);
    SperrStatus = 2;
    l->update();
    EXPECT_EQ(Flaeche(l->ButtonFunctions), GESPERRT);
    EXPECT_EQ(Flaeche(l->ButtonSetttings), GESPERRT);
    EXPECT_EQ(Flaeche(l->ButtonHome), AKTUELL);
    setze(SPERRE_EIN, 0);
    SperrStatus = 0;

    // An alarm on the alarm log's own screen, and while the
    // self-optimisation locks every key: red in one blink phase, the
    // current or the locked look in the other.
    AlVar[Alarm(2)].AlarmGesetzt = 1;
    l->onpushButton_alarm_clicked();
    const struct {
        bool optimierung;
        QColor ruhe;
    } faelle[] = {{false, AKTUELL}, {true, GESPERRT}};
    for (const auto &f : faelle) {
        rz[0].optphase = f.optimierung ? 2 : 0;
        for (const bool phase : {true, false, true}) {
            blink_flag = phase;
            l->update();
            EXPECT_FALSE(l->ButtonAlarmLog->isEnabled());
            EXPECT_EQ(Flaeche(l->ButtonAlarmLog), phase ? ROT : f.ruhe) << f.optimierung << phase;
        }
    }
    for (ClickButton *t : {l->ButtonHome, l->ButtonService, l->ButtonFunctions, l->ButtonSetttings})
        EXPECT_EQ(Flaeche(t), GESPERRT) << "self-optimisation: no key is the current one";
    rz[0].optphase = 0;
    diagnose_aktiv = true;
    l->updateButtons();
    EXPECT_EQ(Flaeche(l->ButtonOnOff), GESPERRT) << "diagnosis: the on/off key is locked, not off";
}

TEST_F(NaviLeiste, AlarmFlashesRedWarningStaysYellow)
{
    auto *l = Zeige();
    l->update();
    EXPECT_EQ(Los(l->ButtonAlarmLog), Bild(":images/Navi/alarm_no_r"));
    const int warnung = Alarm(1), alarm = Alarm(2);
    ASSERT_GE(warnung, 0);
    ASSERT_GE(alarm, 0);
    AlVar[warnung].AlarmGesetzt = 1;
    for (bool phase : {true, false}) {
        blink_flag = phase;
        l->update();
        EXPECT_EQ(Los(l->ButtonAlarmLog), Bild(":images/Navi/alarm_gelb_r"));
    }
    AlVar[alarm].AlarmGesetzt = 1;
    blink_flag = true;
    l->update();
    EXPECT_EQ(Los(l->ButtonAlarmLog), Bild(":images/Navi/alarm_rot_r"));
    blink_flag = false;
    l->update();
    EXPECT_EQ(Los(l->ButtonAlarmLog), Bild(":images/Navi/alarm_p"));
    EXPECT_EQ(l->ButtonAlarmLog->ClickedPicture.toImage(), Bild(":images/Navi/alarm_p"));
}

TEST_F(NaviLeiste, OnOffKeySetsTheKeyWordAndShowsTheState)
{
    auto *l = Zeige();
    l->update();
    EXPECT_EQ(Los(l->ButtonOnOff), Bild(":images/Navi/aus_r"));
    QTest::mousePress(l->ButtonOnOff, Qt::LeftButton);
    EXPECT_EQ(uiKey, 0x20);
    QTest::mouseRelease(l->ButtonOnOff, Qt::LeftButton);
    EXPECT_EQ(uiKey, 0);
    EXPECT_EQ(uiKeyGemerkt, 0x20) << "a tap waits for the sequence control's next pass";
    ses_ein_flag = true;
    l->update();
    EXPECT_EQ(Los(l->ButtonOnOff), Bild(":images/Navi/ein_r"));
    QTest::mousePress(l->ButtonOnOff, Qt::LeftButton);
    EXPECT_EQ(uiKey, 0x10);
    QTest::mouseRelease(l->ButtonOnOff, Qt::LeftButton);
    setze(SCHALTUHR_EIN, 1);
    l->update();
    EXPECT_EQ(Los(l->ButtonOnOff), Bild(":images/Navi/ein_t"));
    off_60_flag = true; // cool-down before off: the key flashes
    blink_flag = true;
    l->update();
    EXPECT_EQ(Los(l->ButtonOnOff), Bild(":images/Navi/ein_p"));
    off_60_flag = false;
    ses_ein_flag = false;
    l->update();
    EXPECT_EQ(Los(l->ButtonOnOff), Bild(":images/Navi/aus_t"));
}

TEST_F(NaviLeiste, ClockShowsTheUnitsClock)
{
    // Setting the date moves the unit's clock, not this machine's; the bar
    // shows the unit's, like the lists and the logs.
    platform::setHostClock(QDateTime(QDate(2031, 2, 27), QTime(23, 58, 30)));
    auto *l = Zeige();
    l->update();
    EXPECT_EQ(l->LabelUhr->text(), QStringLiteral("27.02.\n23:58"));
    platform::resetHostClock();
    l->update();
    EXPECT_FALSE(l->LabelUhr->text().startsWith(QStringLiteral("27.02."))) << "back at this machine's day";
}

TEST_F(NaviLeiste, HomeKeyShowsTheActualValueInWholeUnits)
{
    auto *l = Zeige();
    l->onpushButton_info_clicked();
    rz[0].mb_exp = 1; // set point in tenths
    const struct {
        int istwert;
        const char *text;
    } faelle[] = {{234, "23"}, {-234, "-23"}, {235, "24"}, {0, "0"}};
    for (const auto &f : faelle) {
        setze(ISTWERT, f.istwert);
        l->update();
        EXPECT_EQ(l->ButtonHome->text(), QString::fromLatin1(f.text)) << f.istwert;
    }
    rz[0].mb_exp = 0;
    setze(ISTWERT, 57);
    l->update();
    EXPECT_EQ(l->ButtonHome->text(), QStringLiteral("57"));
    l->onpushButton_home_clicked();
    l->update();
    EXPECT_EQ(l->ButtonHome->text(), QString()) << "no value on the home page";
}

// The actual value on the home key stays inside the house's outline: every
// pixel the text changes lies between the walls on its row and under the
// roof in its column, none on the outline itself, down to four characters.
TEST_F(NaviLeiste, HomeKeysValueStaysInsideTheHouse)
{
    auto *l = Zeige();
    ClickButton *home = l->ButtonHome;
    home->setText(QString());
    const QImage haus = home->grab().toImage();
    auto linie = [&](int x, int y) { return QColor(haus.pixel(x, y)).lightness() > 200; };
    for (const char *text : {"57", "109", "203", "-30", "-302"}) {
        SCOPED_TRACE(text);
        home->setText(QString::fromLatin1(text));
        if (std::string(text) == "203")
            Bildschirm::Foto(home, QStringLiteral("navi_home_203"));
        // Drawn in black, so that a text over the white outline shows too.
        home->colour = Qt::black;
        const QImage bild = home->grab().toImage();
        home->colour = Qt::white;
        int gezeichnet = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                if (bild.pixel(x, y) == haus.pixel(x, y))
                    continue;
                ++gezeichnet;
                bool links = false, rechts = false, oben = false;
                for (int i = 0; i < x; ++i)
                    links = links || linie(i, y);
                for (int i = x + 1; i < haus.width(); ++i)
                    rechts = rechts || linie(i, y);
                for (int j = 0; j < y; ++j)
                    oben = oben || linie(x, j);
                ASSERT_TRUE(links && rechts && oben && !linie(x, y)) << "text at " << x << "," << y;
            }
        EXPECT_GT(gezeichnet, 40) << "the value is drawn";
    }
}

TEST_F(NaviLeiste, DistributorOnlyUnitGoesHomeToTheOverviewWithoutValue)
{
    setze(GER_KONF_QVM_WQX, 3);
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    ASSERT_FALSE(konf(KONF_TEMPERIERGERAET));
    auto *l = Zeige();
    EXPECT_EQ(AktMenu, &MenuWasserVerteilerKreislauf);
    l->update();
    EXPECT_FALSE(l->ButtonHome->isEnabled());
    l->onpushButton_info_clicked();
    l->update();
    EXPECT_EQ(l->ButtonHome->text(), QString());
}

TEST_F(NaviLeiste, MissingBoardOneIsReportedBoardTwoStillCheckedWithoutComparingToBoardOne)
{
    setze(GER_KONF_QVM_WQX, 2);
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    ASSERT_TRUE(konf(KONF_VERTEILER_1) && konf(KONF_VERTEILER_2));
    setze(OBERE_GRENZE_SOLLWERT, para(TEMP_MAX));
    AlVarWV[AL_WV_BOARD][1].AlarmGesetzt = 1;
    // Board 2 paired and equal to the unit's image, its service part unlike board 1's.
    rec_buffer_wv2[0] = T_INTEGER16(para(DEVICE_NR_LO));
    rec_buffer_wv2[1] = T_INTEGER16(para(DEVICE_NR_HI) + 0x4000);
    rec_buffer_wv2[40] = 7;
    rec_buffer_wv1[40] = 8;
    auto *l = Zeige();
    QStringList gezeigt;
    QTimer beantworter;
    QObject::connect(&beantworter, &QTimer::timeout, [&] {
        if (auto *frage = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget())) {
            gezeigt << frage->LabelHauptText->text();
            TippeTaste(frage->ButtonRight);
        }
    });
    beantworter.start(5);
    l->CheckWV();
    beantworter.stop();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("Board fehlt WV1")});
    rec_buffer_wv1[40] = 0;
    rec_buffer_wv2[40] = 0;
    rec_buffer_wv2[0] = 0;
    rec_buffer_wv2[1] = 0;
}

} // namespace
