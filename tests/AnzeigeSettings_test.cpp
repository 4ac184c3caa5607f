// The device functions: key states from the parameters and the edit lock,
// switching, and the distributor-only configuration.

#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Anzeigen/AnzeigeSettings.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The tests drive the screen by hand: Zeige opens it, then they call its slots or on_timer
// themselves, so no real time has to pass. The parameters and flags they write are globals that
// outlive a test, which is why several tests put a value back at their end.
class Funktionen : public ::testing::Test {
protected:
    // Cooling released: cool-down off is then ruled by the key lock alone.
    void SetUp() override { put_parameter(EN_COOL, 0, 1, NUR_RAM, FALSE); }
    // The edit lock is a global. Clearing it here unlocks the keys for the next test even if an
    // ASSERT leaves the locked-key test early.
    void TearDown() override { LOC_Status = 0; }
    // Opens the screen by way of the menu and hands it back as its own type. Parameters that the
    // screen must show from the start have to be written before this call.
    AnzeigeSettings *Zeige()
    {
        AktMenu = &MenuGeraetefunktion;
        MenuWorker->CreateWindowNewMenu(GERAETEFU_MENU, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeSettings *>(LastWindow);
        // The window becomes the owner, so the screen's position counts from the window's corner.
        // Qt hides a widget whose parent is changed, so a test that needs it visible must call
        // show() afterwards.
        s->setParent(&b.fenster);
        return s;
    }
    Bildschirm b;
};

TEST_F(Funktionen, KeysShowTheirFunctionsAndSwitchThem)
{
    // The alarm limit is put at the bound that get_scan_grenze gives, a value at which the key
    // must count as switched off.
    put_parameter(ALARM_LIMIT, 0, T_INTEGER16(get_scan_grenze(ALARM_LIMIT, 0, false)), NUR_RAM, FALSE);
    auto *s = Zeige();
    EXPECT_EQ(s->ButtonAlarmValue->geometry(), QRect(110, 50, 87, 88));
    EXPECT_EQ(s->ButtonDavOzer->geometry(), QRect(602, 190, 87, 88));
    EXPECT_FALSE(s->ButtonAlarmValue->isAktive) << "alarm value off";
    // The picture has the size of the key's geometry, 87 by 88, so it fills the key without
    // scaling.
    EXPECT_EQ(s->ButtonAlarmValue->On_Picture.size(), QSize(87, 88));
    Bildschirm::Foto(s, QStringLiteral("geraetefunktionen"));
    // Cool-down off has no rule but the key lock: it toggles.
    const int vorher = para(OFF_KONFIG);
    // The toggle is tried only while the key is not locked. What a tap on the locked key does is
    // checked in LockedKeyLooksDisabledAndATapOnlyShowsTheMessage.
    if (!s->ButtonKuehlenAus->isPseudoDisabled) {
        s->OnPushButton_pumpennachlauf_clicked();
        // The slot turns 0 into 1 and a value other than 0 into 0. The key's lit state must agree
        // with the stored parameter straight after the tap, with no timer tick in between.
        EXPECT_EQ(para(OFF_KONFIG), vorher ? 0 : 1);
        EXPECT_EQ(s->ButtonKuehlenAus->isAktive, para(OFF_KONFIG) != 0);
    }
}

// The alarm value's keypad lies in the screen under the navigation bar
// (its alarm key and clock stay in sight) and names the unit the band is
// in, in both temperature units.
TEST_F(Funktionen, AlarmValueKeypadLiesUnderTheBarAndNamesTheUnitInForce)
{
    b.fenster.setGeometry(0, 0, 800, 480);
    b.fenster.show();
    for (const T_INTEGER16 grad : {0, 1}) {
        put_parameter(GRAD_C_F, 0, grad, NUR_RAM, FALSE);
        auto *s = Zeige();
        // The top 100 of the 480 rows stay free for the navigation bar, which leaves 800 by 380
        // for the screen.
        s->move(0, 100);
        s->show();
        QRect lage;
        QString einheit;
        // Queued before the click because click() does not return while the modal keypad is open.
        // The lambda runs in the keypad's own event loop, stores position and unit in the locals
        // it holds by reference, and closes the keypad with reject() so that the test can go on.
        QTimer::singleShot(0, [&] {
            auto *k = qobject_cast<AnzeigeNumbKeyboard *>(QApplication::activeModalWidget());
            if (!k) {
                ADD_FAILURE() << "no keypad open";
                return;
            }
            lage = k->frameGeometry();
            einheit = k->label_Einheit->text();
            Bildschirm::Foto(k, QStringLiteral("geraetefunktionen_alarmwert_%1").arg(grad));
            k->reject();
        });
        s->ButtonAlarmValue->click();
        // The keypad's frame is in global coordinates, so the screen's area is mapped to them as
        // well before the two are compared.
        const QRect inhalt(b.fenster.mapToGlobal(QPoint(0, 100)), QSize(800, 380));
        EXPECT_TRUE(inhalt.contains(lage)) << grad << ": " << lage.x() << "," << lage.y() << " " << lage.width() << "x"
                                           << lage.height();
        // QRect::right() is left + width - 1, so both sides are gaps in pixels. A keypad 400 wide
        // leaves 200 on the left and 799 - 599 = 200 on the right.
        EXPECT_EQ(lage.left() - inhalt.left(), inhalt.right() - lage.right()) << "centred";
        // One pixel of difference is allowed because an odd remainder cannot be halved: a height
        // of 301 leaves 79 rows, 39 on one side and 40 on the other.
        EXPECT_LE(std::abs((lage.top() - inhalt.top()) - (inhalt.bottom() - lage.bottom())), 1) << "centred";
        EXPECT_EQ(einheit, grad == 1 ? QStringLiteral("\u00B0F") : QStringLiteral("\u00B0C"));
        Bildschirm::Aufraeumen();
    }
    // The last round leaves Fahrenheit set. The loop body uses EXPECT and not ASSERT, so this line
    // is reached after a failed check too.
    put_parameter(GRAD_C_F, 0, 0, NUR_RAM, FALSE);
}

TEST_F(Funktionen, LockedKeyLooksDisabledAndATapOnlyShowsTheMessage)
{
    LOC_Status = 1;
    auto *s = Zeige();
    EXPECT_TRUE(s->ButtonKuehlenAus->isPseudoDisabled);
    // The lock changes the look but keeps the widget enabled. Qt sends no clicks to a disabled
    // widget, so the message could not appear otherwise.
    EXPECT_TRUE(s->ButtonKuehlenAus->isEnabled()) << "still takes taps";
    const int vorher = para(OFF_KONFIG);
    Bediener bediener(Bediener::Rechts);
    s->OnPushButton_pumpennachlauf_clicked();
    // ASSERT, because the next line reads the first entry, which must exist.
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T124_ParameterGesperrt));
    EXPECT_EQ(para(OFF_KONFIG), vorher);
    LOC_Status = 0;
    // Releasing the lock does not touch the key by itself. The screen takes it up in on_timer, at
    // the latest after nine calls.
    for (int i = 0; i < 9; ++i)
        s->on_timer();
    EXPECT_FALSE(s->ButtonKuehlenAus->isPseudoDisabled) << "one refresh cycle later";
}

TEST_F(Funktionen, DistributorOnlyLeavesTheRemoteKey)
{
    // Written before the screen is opened, so the keys are built with this configuration in force.
    put_parameter(GER_KONF_QVM_WQX, 0, 3, NUR_RAM, FALSE);
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    auto *s = Zeige();
    EXPECT_TRUE(s->ButtonRemote->isEnabled());
    // These eight keys are really disabled and take no taps, unlike a key under the edit lock,
    // which stays enabled.
    for (OnOffButton *t : {s->ButtonAlarmValue, s->ButtonLeckstopp, s->ButtonLeeren, s->ButtonKuehlenAus,
                           s->ButtonPumpenSteuerung, s->ButtonOptimierung, s->ButtonWasserWechsel, s->ButtonDavOzer})
        EXPECT_FALSE(t->isEnabled());
}

TEST_F(Funktionen, WaterChangeKeyFollowsTheRunAndIgnoresTapsMeanwhile)
{
    auto *s = Zeige();
    // Stands for a water change in progress. The key learns of it through on_timer, so a full
    // cycle of nine calls follows.
    wasser_wechsel_systemverschluss_flag = true;
    for (int i = 0; i < 9; ++i)
        s->on_timer();
    EXPECT_TRUE(s->ButtonWasserWechsel->isAktive);
    // Set to 0 first, so that a tap that got through during the run would show as a changed value.
    start_wasserwechsel = 0;
    s->OnPushButton_WasserWechsel_clicked();
    EXPECT_EQ(start_wasserwechsel, 0);
    // The flag is global and would make the run look active in a later test.
    wasser_wechsel_systemverschluss_flag = false;
}

} // namespace

namespace {

TEST(FunktionenTexte, LabelsFitUnderTheirKeysInEveryLanguage)
{
    Bildschirm b;
    const eDFTexte texte[] = {T627_MenueDirektAlarmWert,       T628_MenueDirektLeckstopp,
                              T629_MenueDirektKommuniKation,   T630_MenueDirektFormEntleerung,
                              T632_MenueDirektKuehlenAus,      T633_MenueDirektPumpenSteuerung,
                              T634_MenueDirektSelbstOptimierung, T635__MenueDirektWasserWechsel,
                              T636_MenueDirektDavOzer};
    QFont f = GemeinsameSchrift();
    f.setPixelSize(15);
    const QFontMetrics fm(f);
    for (int sprache : {0, 1}) {
        // The call returns the language now in force. ASSERT stops here, since the widths would
        // otherwise be measured on texts of the wrong language.
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        for (eDFTexte t : texte) {
            const QString text = sFkt_DfText(t, DF_GANZ);
            // The rectangle is far larger than the texts, and without a word-wrap flag lines break
            // only at a newline in the text. The result is the room the label needs as it is
            // written.
            const QRect noetig = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, text);
            EXPECT_LE(noetig.width(), 120) << sprache << " " << qPrintable(text);
            EXPECT_LE(noetig.height(), 36) << sprache << " " << qPrintable(text);
        }
    }
}

// A language written from outside while the screen is shown (through the
// parameter layer, as the companion writes it): within one refresh cycle
// (nine 70 ms ticks) every label is that of the screen opened afresh in it.
TEST_F(Funktionen, LabelsFollowALanguageWrittenFromOutsideWithinACycle)
{
    // Collects the labels in a fixed order, upper row first, so two lists can be compared index by
    // index. The upper row may hold null places, which are passed over.
    auto texte = [](AnzeigeSettings *s) {
        QStringList t;
        for (QLabel *l : s->LabelsOben)
            if (l)
                t << l->text();
        for (QLabel *l : s->LabelsUnten)
            t << l->text();
        return t;
    };
    auto *s = Zeige();
    // Copied before the switch, because the same label widgets are rewritten later.
    const QStringList deutsch = texte(s);
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    for (int i = 0; i < 9; ++i)
        s->on_timer();
    const QStringList gefolgt = texte(s);
    Bildschirm::Foto(s, QStringLiteral("geraetefunktionen_sprache_en"));
    // The equality alone would also hold if neither screen had changed its language. The loop
    // below rules that out by comparing with the texts from before.
    EXPECT_EQ(gefolgt, texte(Zeige()));
    // "DavOzer", the last, is a name in both languages.
    for (int i = 0; i + 1 < deutsch.size(); ++i)
        EXPECT_NE(gefolgt.at(i), deutsch.at(i)) << qPrintable(deutsch.at(i));
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
}

} // namespace
