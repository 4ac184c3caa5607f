// The recipe screen with its rows, offscreen: pages, apply with its active
// mark, new, new description, delete and overwrite with WERKZEUG_NR_AKTIV,
// the limit of twenty, failures shown to the operator, and the stick keys on
// a plugged stick.

#include "Application/Anzeigen/AnzeigeWerkzeug.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Menu.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Ordner.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/WerkzeugEintrag.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/UsbStick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Drives the recipe screen by clicks on its own widgets, over real recipe files, and compares the
// rows, the active number in WERKZEUG_NR_AKTIV, the files and the messages. Each test lays out
// files with Lege, which also loads the list, and then builds the screen with Zeige. A Bediener in
// scope answers the questions, Rechts to confirm and Links to cancel, and records their texts. The
// screen and the tests share one list through the global Werkzeuge. OnTimer is called by hand
// instead of waiting for the refresh. PrintTo makes gtest print a QString as text.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Fixed time for the host clock, because it ends up in file names: 1 February 2027, 09:05 gives
// the digits 2702010905 that the new-recipe test expects.
const QDateTime ZEIT(QDate(2027, 2, 1), QTime(9, 5));

class WerkzeugAnzeige : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global points into the fixture, so TearDown must clear it before the list is
        // destroyed with the fixture.
        Werkzeuge = &liste;
        ordner = sFkt_WerkzeugOrdner();
        platform::setHostClock(ZEIT);
    }
    void TearDown() override
    {
        // The screens are cleared away while Werkzeuge still points at the list; only then is the
        // pointer dropped.
        Bildschirm::Aufraeumen();
        Werkzeuge = nullptr;
        platform::resetHostClock();
    }
    // N recipes "Rezept 1" .. "Rezept N", "Rezept 1" the newest (position
    // 0); the list is loaded.
    void Lege(int n)
    {
        // Lege may run several times in one test (3 and then 6 recipes, or 7 per delete case), so
        // files of the earlier call must not be counted again.
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        // Yesterday by the system clock: a file that the screen writes during the test gets
        // today's modification time and so sorts before all of these.
        const QDateTime basis = QDateTime::currentDateTime().addDays(-1);
        // Counts down so that the lowest number ends up newest. With n = 3, "Rezept 3" gets basis
        // + 0 s, "Rezept 2" basis + 1 s and "Rezept 1" basis + 2 s.
        for (int i = n; i >= 1; --i) {
            QString name;
            ASSERT_TRUE(bFkt_WerkzeugSpeichern(ordner, name, QStringLiteral("Rezept %1").arg(i), false,
                                               platform::localNow().addSecs(-i)));
            QFile f(ordner + name);
            // Opened because setFileTime needs an open file, and with ReadWrite because WriteOnly
            // alone would empty the recipe.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The list is ordered by this time. Files written in quick succession could share one,
            // so each gets its own second.
            ASSERT_TRUE(f.setFileTime(basis.addSecs(n - i), QFileDevice::FileModificationTime));
        }
        // Loaded only after the times are set, since the load fixes the positions.
        liste.LadeRezepte();
    }
    // Builds the screen through the menu, as the program does, and takes it from LastWindow. Each
    // call makes a new screen, so a test that calls it again must go on with the new pointer.
    AnzeigeWerkzeug *Zeige()
    {
        AktMenu = &MenuWerkzeug;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_WERKZEUG, &b.fenster, 0);
        auto *a = dynamic_cast<AnzeigeWerkzeug *>(LastWindow);
        EXPECT_EQ(a, WerkzeugWindow);
        a->setParent(&b.fenster);
        // Changing the parent hides a widget in Qt, so show has to follow setParent.
        a->show();
        return a;
    }
    // Position of the active recipe in the list, counted from 0 across all pages; -1 means that
    // none is active.
    int Aktiv() const { return int(para(WERKZEUG_NR_AKTIV)); }
    // isVisibleTo asks whether the widget would show if the screen did, so the answer rests on the
    // hiding of rows and keys and not on the state of the main window.
    static bool Sichtbar(const QWidget *w, const AnzeigeWerkzeug *a) { return w->isVisibleTo(a); }
    // Counts on the disk and not in the list, so that a file left behind or missing shows up even
    // if the list looks right.
    int Dateien() const { return QDir(ordner).entryList({QStringLiteral("*.wzg")}, QDir::Files).size(); }

    Bildschirm b;
    WerkzeugRezepte liste;
    QString ordner;
};

TEST_F(WerkzeugAnzeige, ThreeRecipesHideTwoRowsAndThePageKeysSixShowThem)
{
    Lege(3);
    auto *a = Zeige();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Sichtbar(a->Eintrag[k], a), k < 3) << k;
    // Three recipes fit into the five rows, so there is nothing to page through.
    for (QWidget *w : std::vector<QWidget *>{a->ButUp, a->ButDown, a->LevelScrollRad})
        EXPECT_FALSE(Sichtbar(w, a));
    EXPECT_EQ(a->Eintrag[0]->LBeschreibung->text(), QStringLiteral("Rezept 1"));
    EXPECT_EQ(a->Eintrag[2]->AktIndex, 2);
    EXPECT_EQ(a->Eintrag[1]->geometry(), QRect(30, 120, 700, 60));
    // Descriptions are typed by the operator. As plain text, characters that look like markup are
    // shown as typed and not interpreted by the label.
    EXPECT_EQ(a->Eintrag[1]->LBeschreibung->textFormat(), Qt::PlainText);
    EXPECT_EQ(a->ButEintragPlus->geometry(), QRect(681, 10, 49, 49));
    EXPECT_EQ(a->ButUSB_Load->geometry(), QRect(528, 10, 49, 49));
    EXPECT_FALSE(a->ButUSB_Load->isEnabled()) << "no stick";
    EXPECT_FALSE(a->Eintrag[0]->USBButton->isEnabled());
    EXPECT_TRUE(a->Eintrag[0]->EditButton->isEnabled()) << "saved a moment ago";
    Bildschirm::Foto(a, QStringLiteral("werkzeug_drei_de"));

    Lege(6);
    a = Zeige();
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Sichtbar(a->Eintrag[k], a)) << k;
    EXPECT_TRUE(Sichtbar(a->ButUp, a));
    EXPECT_TRUE(Sichtbar(a->ButDown, a));
    // Expected position of the scroll wheel by page: 2 on page 1, 3 on page 2 and 4 on page 3.
    const int stufen[4] = {0, 2, 3, 4};
    for (int seite = 1; seite < 4; ++seite) {
        Klick(a->ButDown);
        EXPECT_EQ(a->LevelScrollRad->Level, stufen[seite]);
        // Page 1 starts at index 1 * 5 = 5, which is the sixth and last recipe, so only its first
        // row shows. Pages 2 and 3 can be reached but are empty.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(Sichtbar(a->Eintrag[k], a), seite == 1 && k == 0) << seite << " " << k;
    }
    // A fourth press must not go past page 3, the last of the four pages for twenty recipes.
    Klick(a->ButDown);
    EXPECT_EQ(a->SeiteX, 3);
    // Two presses lead from page 3 back to page 1, where row 0 must again carry list index 5 and
    // not its row number.
    for (int i = 0; i < 2; ++i)
        Klick(a->ButUp);
    EXPECT_EQ(a->SeiteX, 1);
    EXPECT_EQ(a->Eintrag[0]->AktIndex, 5);
    EXPECT_EQ(a->Eintrag[0]->LBeschreibung->text(), QStringLiteral("Rezept 6"));
    Klick(a->ButUp);
    EXPECT_EQ(a->SeiteX, 0);

    ASSERT_EQ(i32Fkt_InitSprachen(1), 1);
    Bildschirm::Foto(Zeige(), QStringLiteral("werkzeug_sechs_en"));
}

TEST_F(WerkzeugAnzeige, ApplyMarksTheRowActiveAndAFailedApplyShowsItsMessageAndChangesNothing)
{
    // Set before Lege, so that the saved recipes carry 61. The 20 set after it makes sure that a
    // 61 seen later can only come from applying a recipe.
    put_parameter(SOLLWERT1, 0, 61, NUR_RAM, FALSE);
    Lege(3);
    put_parameter(SOLLWERT1, 0, 20, SPEICHERN_SOFORT, FALSE);
    auto *a = Zeige();
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[1]->WerkzeugAktivButton, ":images/Werkzeug/button_off"));
    {
        // No box is expected here; the operator stands ready so that an unexpected one would be
        // recorded.
        Bediener bediener(Bediener::Rechts);
        Klick(a->Eintrag[1]->WerkzeugAktivButton);
        EXPECT_TRUE(bediener.gesehen.empty()) << "no question, no message";
    }
    EXPECT_EQ(para(SOLLWERT1), 61);
    EXPECT_EQ(Aktiv(), 1);
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[1]->WerkzeugAktivButton, ":images/Werkzeug/button_on"));
    // The button picture has already changed with the click; the list's own marks are checked
    // after a refresh.
    a->OnTimer();
    EXPECT_TRUE(liste.RezeptAktiv[1]);
    EXPECT_EQ(liste.WerkzeugAlt, 1);
    Bildschirm::Foto(a, QStringLiteral("werkzeug_aktiv"));

    // Pressed again: nothing (the values changed since stay).
    put_parameter(SOLLWERT1, 0, 30, SPEICHERN_SOFORT, FALSE);
    // The recipe holds 61, so a second apply would show by overwriting the 30.
    Klick(a->Eintrag[1]->WerkzeugAktivButton);
    EXPECT_EQ(para(SOLLWERT1), 30);

    // A damaged recipe: the message with the damaged line below it; the
    // mark and the values stay.
    QFile f(ordner + a->Liste().Dateien[2]);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The file ends in "Ende". Replacing these four bytes by four others damages just the last
    // line and leaves the length and the lines before it as they were.
    f.seek(f.size() - 4);
    f.write("Xnde");
    f.close();
    {
        Bediener bediener(Bediener::Rechts);
        Klick(a->Eintrag[2]->WerkzeugAktivButton);
        ASSERT_EQ(bediener.gesehen.size(), 1u);
        EXPECT_TRUE(bediener.gesehen[0].startsWith(TextVon(T1084_DIALOG_FehlerBeimWerkzeugLaden) + "\n"));
        EXPECT_TRUE(bediener.gesehen[0].contains(QStringLiteral("line 101: Xnde"))) << bediener.gesehen[0].toStdString();
    }
    EXPECT_EQ(para(SOLLWERT1), 30);
    EXPECT_EQ(Aktiv(), 1);
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[2]->WerkzeugAktivButton, ":images/Werkzeug/button_off"));

    // A sound recipe the store refuses (it could not keep it whole): one
    // message, naming the parameter memory below it; the store's report of
    // the refusal is answered with it and comes as no second box.
    {
        GesperrtesJournal journal;
        // Cleared first, so that a value found afterwards can only stem from this apply.
        err8 = 0;
        Bediener bediener(Bediener::Rechts);
        Klick(a->Eintrag[0]->WerkzeugAktivButton);
        // Gives a pending store error the chance to open its own box while the operator still
        // records; exactly one message must have been seen.
        CheckForDialogBox();
        EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T1084_DIALOG_FehlerBeimWerkzeugLaden) + "\n"
                                                          + TextVon(T122_DIALOG_Err8Fehlermeldung)}));
        EXPECT_EQ(err8.load(), 0) << "answered by the recipe's own message";
    }
    EXPECT_EQ(para(SOLLWERT1), 30);
    EXPECT_EQ(Aktiv(), 1);
}

TEST_F(WerkzeugAnzeige, NewKeyMarksTheNewRecipeOnlyOnceItIsSaved)
{
    Lege(3);
    vFkt_SetzeWerkzeugNrAktiv(2);
    auto *a = Zeige();
    a->OnTimer();
    ASSERT_TRUE(ZeigtLosgelassen(a->Eintrag[2]->WerkzeugAktivButton, ":images/Werkzeug/button_on"));

    // Cancelled: no file, the mark stays on its recipe.
    Klick(a->ButEintragPlus);
    ASSERT_TRUE(a->lineEditkeyboard->isVisible());
    // Closing the keyboard is the cancel path. The following refresh would bring out a mark that
    // had been moved too early.
    a->lineEditkeyboard->on_pushButtonClose_clicked();
    a->OnTimer();
    EXPECT_EQ(Aktiv(), 2);
    EXPECT_EQ(Dateien(), 3);
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[2]->WerkzeugAktivButton, ":images/Werkzeug/button_on"));
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[0]->WerkzeugAktivButton, ":images/Werkzeug/button_off"));

    // Confirmed with nothing typed: nothing either.
    Klick(a->ButEintragPlus);
    // Confirming an empty text must behave like a cancel: no file is written and the active number
    // stays 2.
    a->lineEditkeyboard->setText(QString());
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(Dateien(), 3);
    EXPECT_EQ(Aktiv(), 2);

    // Typed and confirmed: the new file at position 0, marked active.
    Klick(a->ButEintragPlus);
    Bildschirm::Foto(a->lineEditkeyboard, QStringLiteral("werkzeug_tastatur"));
    a->lineEditkeyboard->setText(QStringLiteral("Deckel links"));
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(Dateien(), 4);
    // The name is built from the part of the description before the blank and the clock: "Deckel"
    // plus 27-02-01 09:05.
    EXPECT_EQ(a->Liste().Dateien[0], QStringLiteral("Deckel2702010905.wzg"));
    EXPECT_EQ(Aktiv(), 0);
    a->OnTimer();
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[0]->WerkzeugAktivButton, ":images/Werkzeug/button_on"));
    // The new file pushed the formerly active recipe from row 2 to row 3, where it must have lost
    // its mark.
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[3]->WerkzeugAktivButton, ":images/Werkzeug/button_off"));
    EXPECT_EQ(a->Eintrag[0]->LBeschreibung->text(), QStringLiteral("Deckel links"));
}

TEST_F(WerkzeugAnzeige, DeletesMoveTheActiveNumberWithItsRecipe)
{
    // Recipe 4 of 0 to 6 is active. Deleting 2 moves it up to 3, deleting 4 itself leaves none
    // active (-1), and deleting 5 behind it changes nothing.
    const struct {
        int loesche;
        int danach;
    } faelle[] = {{2, 3}, {4, -1}, {5, 4}};
    for (const auto &f : faelle) {
        Lege(7);
        vFkt_SetzeWerkzeugNrAktiv(4);
        auto *a = Zeige();
        // Index 5 lies on page 5 / 5 = 1 in row 5 % 5 = 0. Setting the page directly needs
        // FuelleZeilen afterwards, or the rows would still show the old page.
        a->SeiteX = f.loesche / 5;
        a->FuelleZeilen();
        WerkzeugEintrag *zeile = a->Eintrag[f.loesche % 5];
        ASSERT_EQ(zeile->AktIndex, f.loesche);
        // Remembered before the delete, because afterwards another recipe stands at this index.
        const QString name = a->Liste().Dateien[f.loesche];
        {
            Bediener nein(Bediener::Links);
            Klick(zeile->DeleteButton);
        }
        EXPECT_EQ(Dateien(), 7) << "cancelled";
        {
            Bediener ja(Bediener::Rechts);
            Klick(zeile->DeleteButton);
            EXPECT_EQ(ja.gesehen, std::vector<QString>{TextVon(T1089_DIALOG_WerkzeugLoeschen)});
        }
        EXPECT_FALSE(QFile::exists(ordner + name));
        EXPECT_EQ(liste.Anzahl(), 6);
        EXPECT_EQ(Aktiv(), f.danach) << "deleted " << f.loesche;
    }
}

TEST_F(WerkzeugAnzeige, TwentyRecipesDisableTheNewKeyADeleteEnablesIt)
{
    // One below the limit, so the key still works and the twentieth recipe is made through the
    // screen itself.
    Lege(19);
    auto *a = Zeige();
    ASSERT_TRUE(a->ButEintragPlus->isEnabled());
    Klick(a->ButEintragPlus);
    a->lineEditkeyboard->setText(QStringLiteral("Zwanzig"));
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(liste.Anzahl(), 20);
    EXPECT_FALSE(a->ButEintragPlus->isEnabled());
    Bildschirm::Foto(a, QStringLiteral("werkzeug_zwanzig"));
    EXPECT_FALSE(Zeige()->ButEintragPlus->isEnabled()) << "also when the screen is made";
    // Taken anew because the line above has already replaced the screen that the old pointer
    // named.
    a = Zeige();
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->Eintrag[0]->DeleteButton);
    }
    EXPECT_EQ(liste.Anzahl(), 19);
    EXPECT_TRUE(a->ButEintragPlus->isEnabled());
}

TEST_F(WerkzeugAnzeige, OverwriteMarksTheRecipeAndAfterTheReloadTheMarkFollowsItsFile)
{
    Lege(5);
    auto *a = Zeige();
    // The file name follows the recipe through the reordering; its position does not.
    const QString name = a->Liste().Dateien[3];
    put_parameter(SOLLWERT1, 0, 66, NUR_RAM, FALSE);
    {
        Bediener nein(Bediener::Links);
        Klick(a->Eintrag[3]->RefreshButton);
        EXPECT_EQ(nein.gesehen, std::vector<QString>{TextVon(T1090_DIALOG_LogBuchEintragAktualisieren)});
    }
    EXPECT_EQ(Aktiv(), -1);
    // A minute later a newly built name would carry other digits, so the unchanged name below
    // shows that the same file was rewritten.
    platform::setHostClock(ZEIT.addSecs(60));
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->Eintrag[3]->RefreshButton);
        EXPECT_EQ(ja.gesehen.size(), 1u) << "no message after the overwrite";
    }
    EXPECT_EQ(Aktiv(), 3);
    EXPECT_EQ(a->Liste().Dateien[3], name) << "the rows keep their order until the next load";
    a->OnTimer();
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[3]->WerkzeugAktivButton, ":images/Werkzeug/button_on"));
    // The next list load puts the file first, and the mark goes with it.
    a->NeuLaden();
    // The rewritten file now has today's modification time while the others are from yesterday, so
    // it moves from position 3 to 0.
    EXPECT_EQ(a->Liste().Dateien[0], name);
    EXPECT_EQ(Aktiv(), 0);
    a->OnTimer();
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[0]->WerkzeugAktivButton, ":images/Werkzeug/button_on"));
    EXPECT_TRUE(ZeigtLosgelassen(a->Eintrag[3]->WerkzeugAktivButton, ":images/Werkzeug/button_off"));

    // A write that cannot be made: the message, the file and the mark stay.
    const QByteArray vorher = [&] {
        QFile f(ordner + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A directory occupies the path of the hidden ".neu" file, so no file can be opened for
    // writing there.
    QDir().mkpath(ordner + QLatin1Char('.') + name + QStringLiteral(".neu"));
    // Differs from the row about to be overwritten: if the failed write set the mark all the same,
    // it would become 0.
    vFkt_SetzeWerkzeugNrAktiv(2);
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->Eintrag[0]->RefreshButton);
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1090_DIALOG_LogBuchEintragAktualisieren),
                                                     TextVon(T1203_DIALOG_WerkzeugNichtGespeichert)}));
    }
    EXPECT_EQ(Aktiv(), 2);
    QFile f(ordner + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);
}

TEST_F(WerkzeugAnzeige, RenameKeyFollowsThe24HourRule)
{
    Lege(2);
    // Recipe 2 saved 25 hours ago, with a stamp that says so.
    const QString alt = liste.Datei(1);
    QFile f(ordner + alt);
    // Read before the rewrite below, which would otherwise make this recipe the newest and put it
    // at position 0.
    const QDateTime zeit = QFileInfo(f).lastModified();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray d = f.readAll();
    f.close();
    // The second line of a recipe holds its saving time in milliseconds. For "Fremd\r\n1\r\nEnde"
    // the first line feed is at 6, so von is 7, and the carriage return at 8 gives a length of 1.
    const int von = d.indexOf('\n') + 1;
    d.replace(von, d.indexOf('\r', von) - von, QByteArray::number(ZEIT.addSecs(-25 * 3600).toMSecsSinceEpoch()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d);
    // Bytes still in the buffer would be written at close and change the time again, so they go
    // out before it is set.
    f.flush();
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime)); // keeps its place
    f.close();
    // The file was changed behind the list's back, so the list must read it again before the
    // screen is built.
    liste.LadeRezepte();
    auto *a = Zeige();
    EXPECT_TRUE(a->Eintrag[0]->EditButton->isEnabled());
    EXPECT_FALSE(a->Eintrag[1]->EditButton->isEnabled());
    EXPECT_EQ(a->Eintrag[1]->EditButton->Disabled_Picture.toImage(),
              QPixmap(QStringLiteral(":images/Werkzeug/bearbeiten_no")).toImage());

    Klick(a->Eintrag[0]->EditButton);
    EXPECT_EQ(a->lineEditkeyboard->lineEdit->text(), QStringLiteral("Rezept 1")) << "preset";
    a->lineEditkeyboard->setText(QStringLiteral("Rezept eins"));
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(liste.Kopie().Texte, (QStringList{"Rezept eins", "Rezept 2"}));
    EXPECT_EQ(a->Eintrag[0]->LBeschreibung->text(), QStringLiteral("Rezept eins"));
}

TEST_F(WerkzeugAnzeige, StickKeysCopyRecipesAndFollowTheStick)
{
    Lege(2);
    UsbStick stick(b.root);
    // A recipe is made active so that the -1 after loading from the stick shows a real change.
    vFkt_SetzeWerkzeugNrAktiv(1);
    auto *a = Zeige();
    ASSERT_TRUE(a->ButUSB_Load->isEnabled());
    ASSERT_TRUE(a->Eintrag[1]->USBButton->isEnabled());
    Bildschirm::Foto(a, QStringLiteral("werkzeug_stick"));

    // Recipe 2 onto the stick.
    const QString name = a->Liste().Dateien[1];
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->Eintrag[1]->USBButton);
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1091_DIALOG_LogBuchEintragAufUSBspeichern),
                                                     TextVon(T1097_DIALOG_WerkzeugAufUSBgeschrieben)
                                                         .replace(QLatin1Char('#'), QStringLiteral("\r\n") + name)}));
    }
    EXPECT_FALSE(stick.Lies(QStringLiteral("werkzeug/") + name).isEmpty());
    EXPECT_TRUE(stick.Frei());

    // Recipes from the stick: copied, the list reloaded, no recipe active.
    stick.Schreibe(QStringLiteral("werkzeug/Fremd2701010000.wzg"), "Fremd\r\n1\r\nEnde");
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->ButUSB_Load);
        EXPECT_EQ(ja.gesehen,
                  (std::vector<QString>{TextVon(T1092_DIALOG_LogBuchEintraegeLaden),
                                        TextVon(T1098_DIALOG_WerkzeugeVomUSBgelesen)
                                            + sFkt_KopierBericht({QStringLiteral("Fremd2701010000.wzg")})}));
    }
    EXPECT_EQ(liste.Anzahl(), 3);
    EXPECT_EQ(Aktiv(), -1);
    EXPECT_TRUE(Sichtbar(a->Eintrag[2], a));

    // Pulled: the next refresh (every 500 ms) disables the load key and
    // every row's stick key.
    EXPECT_EQ(a->timer->interval(), 500);
    stick.Ziehe();
    a->OnTimer();
    EXPECT_FALSE(a->ButUSB_Load->isEnabled());
    for (WerkzeugEintrag *z : a->Eintrag)
        EXPECT_FALSE(z->USBButton->isEnabled());
    {
        Bediener ja(Bediener::Rechts);
        // Called directly, because a click on the disabled key would not arrive. It stands for a
        // stick pulled between two refreshes.
        a->Eintrag[0]->OnSaveUSBButtonClicked();
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1091_DIALOG_LogBuchEintragAufUSBspeichern),
                                                     TextVon(T339_WarnungKeinUSBStickErkannt)}));
    }
    // Plugged again.
    b.root.write("/dev/sdb1", QByteArray());
    stick.kanal.usb_zyklisch();
    a->OnTimer();
    EXPECT_TRUE(a->ButUSB_Load->isEnabled());
    // Row 4 holds no recipe (there are three), yet its key follows the stick like the others.
    EXPECT_TRUE(a->Eintrag[4]->USBButton->isEnabled());
}

// DELETE_ALL written by another thread reloads the list: the screen takes
// the empty list at its next refresh.
TEST_F(WerkzeugAnzeige, ListLoadedByAnotherThreadIsTakenAtTheRefresh)
{
    Lege(3);
    auto *a = Zeige();
    QDir(ordner).removeRecursively();
    // Joined before the refresh, so the load is complete. The thread touches the list only, as
    // widgets may be used only from the GUI thread.
    std::thread([&] { liste.LadeRezepte(); }).join();
    a->OnTimer();
    for (WerkzeugEintrag *z : a->Eintrag)
        EXPECT_FALSE(Sichtbar(z, a));
    EXPECT_TRUE(a->ButEintragPlus->isEnabled());
}

} // namespace
