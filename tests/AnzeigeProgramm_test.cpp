// The program screen with its program and step rows, offscreen: pages,
// edit mode with step rows, the run-mode key, value entry through the
// keypad, new, copy, new description and delete with their files, the stick
// keys, and loads from another thread while the screen pages.

#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/Menu.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammRegler.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Ordner.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/ProgSchrittEintrag.h"
#include "Application/Tools/ProgrammEintrag.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/ProgrammDateien.h"
#include "support/UsbStick.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The host clock stands at this moment during each test, which makes the names of new files
// predictable: 2027-02-01 09:05 becomes the 2702010905 in "Probe2702010905.prog".
const QDateTime ZEIT(QDate(2027, 2, 1), QTime(9, 5));

// Answers the keypad that opens next: KEYS typed and saved, each group
// separated by ' ' saved on its own ("501 45": 501, SAVE, 45, SAVE).
void Tastenfeld(const QString &tasten, const QString &foto = QString())
{
    // The keypad is modal and the click that opens it does not return until it closes. The zero
    // timer therefore has to be queued before that click; it fires in the keypad's own event loop,
    // where activeModalWidget() finds it.
    QTimer::singleShot(0, [tasten, foto] {
        auto *k = qobject_cast<AnzeigeNumbKeyboard *>(QApplication::activeModalWidget());
        ASSERT_TRUE(k);
        if (!foto.isEmpty())
            Bildschirm::Foto(k, foto);
        // All groups go to the same keypad, so each SAVE but the last must be one that is refused
        // and leaves it open. With "501 45" the 501 is refused and 45 closes it.
        for (const QString &gruppe : tasten.split(QLatin1Char(' '))) {
            for (QChar c : gruppe) {
                // Minus and point share one key; digits index the Number array directly.
                if (c == QLatin1Char('-') || c == QLatin1Char('.'))
                    k->onPushButton_minus_clicked();
                else
                    Klick(k->Number[c.digitValue()]);
            }
            Klick(k->NumberSave);
        }
    });
}

// Gives each test its own runner, program folder and fixed clock. Tests write their files with
// Schreibe, then call Zeige, which loads them and opens the screen, and afterwards compare the
// rows, the Programm objects and the files on disk with each other.
class ProgrammAnzeige : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global pointer leads to the fixture's runner, so what the screen's keys do can be
        // read from regler.
        Programme = &regler;
        ses_ein_flag = false;
        ordner = sFkt_ProgrammOrdner();
        platform::setHostClock(ZEIT);
    }
    // The order matters: the clean-up runs while Programme still points to a live runner, and the
    // pointer is cleared before regler is destroyed as a member. The unit flag and the clock are
    // global too and would otherwise leak into the next test.
    void TearDown() override
    {
        Bildschirm::Aufraeumen();
        Programme = nullptr;
        ses_ein_flag = false;
        platform::resetHostClock();
    }
    // Writes one program file in the unit now in force. A failed ASSERT returns from this helper
    // only; the test itself carries on with the failure recorded.
    void Schreibe(const QString &name, std::initializer_list<sProgramm> schritte)
    {
        ASSERT_TRUE(SchreibeProgrammDatei(ordner, name, schritte, para(GRAD_C_F)));
    }
    // Loads the folder before the screen is built, so files must be written before the call. It
    // can be called again within a test and then gives a new screen.
    AnzeigeProgramm *Zeige()
    {
        regler.LadeProgramme();
        AktMenu = &MenuProgramm;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_PROGRAMMREGLER, &b.fenster, 0);
        auto *a = dynamic_cast<AnzeigeProgramm *>(LastWindow);
        EXPECT_EQ(a, ProgrammWindow);
        a->setParent(&b.fenster);
        a->show();
        return a;
    }
    // Sorted by name without regard to case, so whole lists can be compared. Directories and names
    // without the .prog ending do not appear.
    QStringList Dateien() const
    {
        return QDir(ordner).entryList({QStringLiteral("*.prog")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    // A file that cannot be opened reads as empty, so checks for expected content fail on it
    // without a separate test for its existence.
    QByteArray Inhalt(const QString &name) const
    {
        QFile f(ordner + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // isVisibleTo asks whether the widget would show if the screen did, so the answer does not
    // depend on the windows above the screen being visible.
    static bool Sichtbar(const QWidget *w, const AnzeigeProgramm *a) { return w->isVisibleTo(a); }

    Bildschirm b;
    ProgrammRegler regler;
    QString ordner;
};

// Seven programs on five rows leave two for the second page. The end values and durations rise
// with the index, so a row filled from the wrong program is noticed: row 2 must show "Programm 3"
// with duration 10 + 2 = 12.
TEST_F(ProgrammAnzeige, SevenProgramsShowFiveRowsThenTwoAndPagesTwoAndThreeEmpty)
{
    for (int i = 0; i < 7; ++i)
        Schreibe(QStringLiteral("Programm %1").arg(i + 1), {sProgramm(20, 40 + i, 10 + i)});
    auto *a = Zeige();
    EXPECT_EQ(a->EintragMax, 7);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Sichtbar(a->EinEintrag[k], a)) << k;
    EXPECT_TRUE(Sichtbar(a->ButUp, a));
    EXPECT_TRUE(Sichtbar(a->ButDown, a));
    EXPECT_EQ(a->EinEintrag[0]->geometry(), QRect(30, 80, 700, 55));
    // Rows follow each other without a gap: 80 + 4 * 55 = 300.
    EXPECT_EQ(a->EinEintrag[4]->geometry(), QRect(30, 300, 700, 55));
    EXPECT_EQ(a->EinEintrag[2]->Beschreibung, QStringLiteral("Programm 3"));
    EXPECT_EQ(a->EinEintrag[2]->LDauer->text(), QStringLiteral("12"));
    Bildschirm::Foto(a, QStringLiteral("programme_seite1_de"));

    // The wheel's level by page. It skips level 1, so page 1 stands at 2 and the last page at 4.
    const int stufen[4] = {0, 2, 3, 4};
    for (int seite = 1; seite < 4; ++seite) {
        Klick(a->ButDown);
        EXPECT_EQ(a->SeiteX, seite);
        EXPECT_EQ(a->LevelScrollRad->Level, stufen[seite]);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(Sichtbar(a->EinEintrag[k], a), seite == 1 && k < 2) << seite << " " << k;
        EXPECT_TRUE(Sichtbar(a->ButDown, a)) << "later pages always show the page keys";
        if (seite == 1) {
            EXPECT_EQ(a->EinEintrag[1]->Beschreibung, QStringLiteral("Programm 7"));
            Bildschirm::Foto(a, QStringLiteral("programme_seite2_de"));
        }
    }
    Klick(a->ButDown);
    // Page 3 is the last, so a further press stays there. Below, four presses go up from page 3,
    // one more than needed, which checks the stop at page 0 as well.
    EXPECT_EQ(a->SeiteX, 3);
    for (int i = 0; i < 4; ++i)
        Klick(a->ButUp);
    EXPECT_EQ(a->SeiteX, 0);
    EXPECT_EQ(a->LevelScrollRad->Level, 0);

    // Each column heading stands over its own column of the rows, clear of
    // the next heading, in both languages.
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        auto *s = Zeige();
        ProgrammEintrag *z = s->EinEintrag[0];
        const std::pair<QLabel *, QWidget *> spalten[] = {{s->LSequenz, z->SequenzButton},
                                                          {s->LStartTemp, z->LStartTemp},
                                                          {s->LEndTemp, z->LEndTemp},
                                                          {s->LDauerMin, z->LDauer}};
        // Right edge of the previous heading's text, carried from column to column; 0 is the
        // screen's left edge for the first one.
        int rechtsDavor = 0;
        for (const auto &[l, feld] : spalten) {
            // Where the label puts its lines.
            const QRect text = l->fontMetrics().boundingRect(l->geometry(), int(l->alignment()) | Qt::TextWordWrap,
                                                             l->text());
            // The row's fields have positions relative to the row. mapTo brings them into the
            // screen's coordinates, in which the headings are measured.
            const QRect unter(feld->mapTo(s, QPoint(0, 0)), feld->size());
            // One pixel of tolerance, because QRect::center() rounds to whole pixels and an even
            // and an odd width cannot share an exact centre.
            EXPECT_LE(std::abs(text.center().x() - unter.center().x()), 1) << sprache << qPrintable(l->text());
            EXPECT_TRUE(l->geometry().contains(text)) << sprache << qPrintable(l->text());
            EXPECT_LT(text.bottom(), z->y()) << "above the rows";
            EXPECT_GE(text.left() - rechtsDavor, 6) << sprache << " " << qPrintable(l->text()) << " too close";
            rechtsDavor = text.right();
        }
        if (sprache == 1) {
            EXPECT_EQ(s->LDauerMin->text(), QStringLiteral("Duration min"));
            Bildschirm::Foto(s, QStringLiteral("programme_seite1_en"));
        }
    }
}

TEST_F(ProgrammAnzeige, EmptyFolderLeavesOnlyTheNewKey)
{
    auto *a = Zeige();
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(Sichtbar(a->EinEintrag[k], a));
        // Both kinds of row are checked at each place, because a place on the page can hold either
        // a program row or a step row.
        EXPECT_FALSE(Sichtbar(a->SchrittEintrag[k], a));
    }
    EXPECT_FALSE(Sichtbar(a->ButUp, a));
    EXPECT_FALSE(Sichtbar(a->LevelScrollRad, a));
    EXPECT_FALSE(Sichtbar(a->ButDown, a));
    EXPECT_TRUE(a->Button_NeuesProgramm->isEnabled());
    EXPECT_FALSE(a->USBSaveButton->isEnabled()) << "no stick";
    EXPECT_FALSE(a->USBLoadButton->isEnabled());
    Bildschirm::Foto(a, QStringLiteral("programme_leer"));
}

TEST_F(ProgrammAnzeige, FourStepProgramOpenForEditingIsFollowedByThreeStepRows)
{
    Schreibe(QStringLiteral("A"), {sProgramm(20, 30, 5)});
    Schreibe(QStringLiteral("B vier"), {sProgramm(20, 50, 10), sProgramm(50, 50, 30), sProgramm(50, 70, 15),
                                        sProgramm(70, 20, 20)});
    Schreibe(QStringLiteral("C"), {sProgramm(25, 35, 5)});
    Schreibe(QStringLiteral("D"), {sProgramm(25, 35, 5)});
    auto *a = Zeige();
    ProgrammEintrag *zeile = a->EinEintrag[1];
    EXPECT_EQ(zeile->SequenzButton->text(), QStringLiteral("1-4"));
    Klick(zeile->ConfigButton);
    EXPECT_TRUE(zeile->Editierbar);
    EXPECT_TRUE(regler.HoleProgramm(1)->WirdEditiert);
    // Four programs plus three step rows. The open program's row shows its first step itself, so
    // four steps add only three entries.
    EXPECT_EQ(a->EintragMax, 7);
    EXPECT_TRUE(Sichtbar(a->EinEintrag[0], a));
    EXPECT_TRUE(Sichtbar(a->EinEintrag[1], a));
    EXPECT_TRUE(Sichtbar(zeile->ButPlus, a));
    EXPECT_EQ(zeile->SequenzButton->text(), QStringLiteral("1"));
    EXPECT_EQ(zeile->LEndTemp->text(), QStringLiteral("50")) << "step 0's own end value";
    // Place 0 holds A, place 1 holds B with its step 1, and places 2 to 4 hold steps 2 to 4, so
    // the place number equals the step number here. C and D move to the next page.
    for (int k = 2; k < 5; ++k) {
        EXPECT_FALSE(Sichtbar(a->EinEintrag[k], a)) << k;
        ASSERT_TRUE(Sichtbar(a->SchrittEintrag[k], a)) << k;
        EXPECT_EQ(a->SchrittEintrag[k]->LSequenz->text(), QString::number(k)) << k;
        // For k = 2 the top is 80 + 55 + 5 + 50 = 190, exactly where the program row at place 1
        // ends (80 + 2 * 55). The following rows stand at 240 and 290.
        EXPECT_EQ(a->SchrittEintrag[k]->geometry(), QRect(293, 80 + 55 + 5 + 50 * (k - 1), 350, 50)) << k;
    }
    EXPECT_EQ(a->SchrittEintrag[3]->LEndTemp->text(), QStringLiteral("70"));
    Bildschirm::Foto(a, QStringLiteral("programme_bearbeiten_de"));
    Klick(a->ButDown);
    EXPECT_EQ(a->EinEintrag[0]->Beschreibung, QStringLiteral("C"));
    EXPECT_EQ(a->EinEintrag[1]->Beschreibung, QStringLiteral("D"));
}

// Each press moves the key on by one state: off, one run, repeat, off. The key's picture, the
// runner's flags and the step display must change together, while the other program's row stays
// locked for as long as this one runs.
TEST_F(ProgrammAnzeige, RunModeKeyRunsOnceThenRepeatsThenStops)
{
    Schreibe(QStringLiteral("Lauf"), {sProgramm(20, 80, 10)});
    Schreibe(QStringLiteral("Zweites"), {sProgramm(20, 30, 10)});
    auto *a = Zeige();
    ProgrammEintrag *zeile = a->EinEintrag[0];
    ProgrammEintrag *andere = a->EinEintrag[1];
    EXPECT_FALSE(zeile->ProgrammModeButton->isEnabled()) << "unit off";
    ses_ein_flag = true;
    // The rows do not watch ses_ein_flag; they read it at their refresh, so update() must come
    // before the check.
    zeile->update();
    andere->update();
    ASSERT_TRUE(zeile->ProgrammModeButton->isEnabled()) << "switched on: enabled at the next refresh";
    EXPECT_TRUE(ZeigtLosgelassen(zeile->ProgrammModeButton, ":images/Programm/on_grau"));
    Bildschirm::Foto(a, QStringLiteral("programme_bereit"));

    Klick(zeile->ProgrammModeButton);
    EXPECT_TRUE(regler.Running);
    EXPECT_FALSE(regler.ModeRepeat);
    EXPECT_TRUE(ZeigtLosgelassen(zeile->ProgrammModeButton, ":images/Programm/run_gruen"));
    // While running, the sequence key shows the current step. Stopped, it shows the range of
    // steps, "1-1" for a program of one step.
    EXPECT_EQ(zeile->SequenzButton->text(), QStringLiteral("1"));
    EXPECT_TRUE(ZeigtLosgelassen(zeile->SequenzButton, ":images/Programm/sequenz"));
    EXPECT_TRUE(zeile->ProgrammModeButton->isEnabled());
    EXPECT_FALSE(zeile->ConfigButton->isEnabled()) << "a running program cannot be edited";
    // The click was on the first row; the second is refreshed by hand so that it takes note of the
    // running program.
    andere->update();
    EXPECT_FALSE(andere->ProgrammModeButton->isEnabled()) << "another program runs";
    Bildschirm::Foto(a, QStringLiteral("programme_laeuft"));

    Klick(zeile->ProgrammModeButton);
    EXPECT_TRUE(regler.ModeRepeat);
    EXPECT_TRUE(ZeigtLosgelassen(zeile->ProgrammModeButton, ":images/Programm/repeat_gruen"));
    Bildschirm::Foto(a, QStringLiteral("programme_wiederholt"));

    Klick(zeile->ProgrammModeButton);
    EXPECT_FALSE(regler.Running);
    EXPECT_TRUE(ZeigtLosgelassen(zeile->ProgrammModeButton, ":images/Programm/on_grau"));
    EXPECT_EQ(zeile->SequenzButton->text(), QStringLiteral("1-1"));
    EXPECT_TRUE(zeile->ConfigButton->isEnabled());
    andere->update();
    EXPECT_TRUE(andere->ProgrammModeButton->isEnabled());

    // A program that ends by itself, or the unit switched off, shows off
    // at the next refresh.
    Klick(zeile->ProgrammModeButton);
    // Stopped on the runner itself and not through the key, so the row learns of it only at the
    // update() below.
    regler.StoppeProgramm();
    ses_ein_flag = false;
    zeile->update();
    EXPECT_TRUE(ZeigtLosgelassen(zeile->ProgrammModeButton, ":images/Programm/on_grau"));
    EXPECT_FALSE(zeile->ProgrammModeButton->isEnabled());
}

TEST_F(ProgrammAnzeige, RowShowsTheWholeSpanOutsideEditModeAndTenthsWithAComma)
{
    Schreibe(QStringLiteral("Drei"), {sProgramm(20, 50, 10), sProgramm(50, 50, 30), sProgramm(50, 20, 20)});
    auto *a = Zeige();
    ProgrammEintrag *zeile = a->EinEintrag[0];
    // Outside edit mode the row sums up the program: the start of the first step (20), the end of
    // the last (20) and the total duration, 10 + 30 + 20 = 60.
    EXPECT_EQ(zeile->LStartTemp->text(), QStringLiteral("20"));
    EXPECT_EQ(zeile->LEndTemp->text(), QStringLiteral("20"));
    EXPECT_EQ(zeile->LDauer->text(), QStringLiteral("60"));
    EXPECT_EQ(zeile->SequenzButton->text(), QStringLiteral("1-3"));
    EXPECT_FALSE(zeile->LStartTemp->isEnabled());

    put_parameter(GRAD_C_F, 0, 2, NUR_RAM, FALSE);
    // With GRAD_C_F at 2 the values are tenths. -5 is the delicate case: the whole part of -5 / 10
    // is 0 and carries no sign, yet the text must be "-0,5".
    const struct {
        int wert;
        const char *text;
    } faelle[] = {{205, "20,5"}, {-5, "-0,5"}, {-15, "-1,5"}, {0, "0,0"}, {200, "20,0"}};
    for (const auto &f : faelle)
        EXPECT_EQ(ProgrammEintrag::IntToString(f.wert), QString::fromLatin1(f.text)) << f.wert;
    put_parameter(GRAD_C_F, 0, 0, NUR_RAM, FALSE);
    // The same -15 that read "-1,5" above is a whole number once the unit is back at 0.
    EXPECT_EQ(ProgrammEintrag::IntToString(-15), QStringLiteral("-15"));
}

TEST_F(ProgrammAnzeige, StepRowsInsertAndDeleteSteps)
{
    Schreibe(QStringLiteral("Drei"), {sProgramm(20, 50, 10), sProgramm(50, 50, 30), sProgramm(50, 20, 20)});
    auto *a = Zeige();
    Klick(a->EinEintrag[0]->ConfigButton);
    // The same Programm object is held through all clicks below, so the step rows must change it
    // in place. By duration the steps go from 10, 30, 20 to 10, 30, 10, 20 after the insertion,
    // then to 10, 10, 20 and to 10, 20 after the two deletions.
    const std::shared_ptr<Programm> p = regler.HoleProgramm(0);
    ASSERT_TRUE(Sichtbar(a->SchrittEintrag[1], a));
    EXPECT_EQ(a->SchrittEintrag[1]->LSequenz->text(), QStringLiteral("2"));
    EXPECT_EQ(a->SchrittEintrag[2]->LSequenz->text(), QStringLiteral("3"));

    Klick(a->SchrittEintrag[1]->ButPlus); // after step 2
    ASSERT_EQ(p->StepCount, 4);
    // A new step has fixed values, 20 to 20 in 10, and copies nothing from its neighbours, which
    // stand at 50.
    EXPECT_EQ(p->Step[2].StartTemp, 20);
    EXPECT_EQ(p->Step[2].EndTemp, 20);
    EXPECT_EQ(p->Step[2].Dauer, 10);
    EXPECT_EQ(p->Step[3].StartTemp, 50);
    EXPECT_EQ(p->Step[3].Dauer, 20) << "the old third step is now fourth";
    EXPECT_TRUE(Sichtbar(a->SchrittEintrag[3], a));
    EXPECT_EQ(a->SchrittEintrag[2]->LDauer->text(), QStringLiteral("10"));

    Klick(a->SchrittEintrag[1]->ButMinus); // step 2 goes
    ASSERT_EQ(p->StepCount, 3);
    EXPECT_EQ(p->Step[1].StartTemp, 20) << "the inserted step moved down";
    Klick(a->SchrittEintrag[1]->ButMinus);
    ASSERT_EQ(p->StepCount, 2);
    EXPECT_EQ(p->Step[1].Dauer, 20) << "the former third step is now second";
    // Two steps are left: the first in the program row, the second at place 1, so place 2 is
    // empty.
    EXPECT_FALSE(Sichtbar(a->SchrittEintrag[2], a));

    // The program row inserts the new second step; ten steps take no more.
    Klick(a->EinEintrag[0]->ButPlus);
    ASSERT_EQ(p->StepCount, 3);
    EXPECT_EQ(p->Step[1].Dauer, 10);
    EXPECT_EQ(p->Step[2].Dauer, 20);
    // Fills the program up to the limit. The two presses that follow, one on the program row and
    // one on a step row, show that both keys keep to it.
    while (p->StepCount < MAX_SCHRITTE)
        Klick(a->EinEintrag[0]->ButPlus);
    Klick(a->EinEintrag[0]->ButPlus);
    Klick(a->SchrittEintrag[1]->ButPlus);
    EXPECT_EQ(p->StepCount, MAX_SCHRITTE);
    // One program row and nine step rows for the ten steps.
    EXPECT_EQ(a->EintragMax, 10);
}

TEST_F(ProgrammAnzeige, KeypadRefusesADurationAbove500AndStoresAValueInRange)
{
    Schreibe(QStringLiteral("Wert"), {sProgramm(20, 50, 10), sProgramm(50, 60, 30)});
    auto *a = Zeige();
    ProgrammEintrag *zeile = a->EinEintrag[0];
    // No keypad answer is queued for this click: if the field did react, the modal keypad would
    // open and hold the test there.
    Klick(zeile->LDauer);
    EXPECT_EQ(regler.HoleProgramm(0)->Step[0].Dauer, 10) << "the fields react only in edit mode";
    Klick(zeile->ConfigButton);

    // Stands by before the keypad opens, because the message about the value that is too large
    // appears while the keypad is still open.
    Bediener bediener(Bediener::Rechts);
    Tastenfeld(QStringLiteral("501 45"), QStringLiteral("programme_tastenfeld_dauer"));
    Klick(zeile->LDauer);
    // One message for two entries: 501 is refused, 45 is taken without a word.
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T118_DIALOG_ZU_GROSS));
    const std::shared_ptr<Programm> p = regler.HoleProgramm(0);
    EXPECT_EQ(p->Step[0].Dauer, 45);
    EXPECT_EQ(zeile->LDauer->text(), QStringLiteral("45"));

    // A step row's end value; the old value was shown from DummyParameter.
    Tastenfeld(QStringLiteral("75"));
    // The row at place 1 belongs to the second step, which is Step[1] in the program.
    Klick(a->SchrittEintrag[1]->LEndTemp);
    EXPECT_EQ(p->Step[1].EndTemp, 75);
    EXPECT_EQ(a->SchrittEintrag[1]->LEndTemp->text(), QStringLiteral("75"));
    EXPECT_EQ(Inhalt(QStringLiteral("Wert.prog")).count("0075"), 0) << "nothing written before edit mode ends";

    // The second press on the key ends edit mode, and only now is the file written. A step line
    // holds the index, start, end and duration, so step 0 with its new duration reads
    // 00:0020:0050:0045.
    Klick(zeile->ConfigButton);
    EXPECT_FALSE(p->WirdEditiert);
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Wert.prog")});
    EXPECT_TRUE(Inhalt(QStringLiteral("Wert.prog")).contains("00:0020:0050:0045:"));
    EXPECT_TRUE(Inhalt(QStringLiteral("Wert.prog")).contains("01:0050:0075:0030:"));
}

TEST_F(ProgrammAnzeige, LeavingEditModeRewritesTheFileUnderItsName)
{
    QDir().mkpath(ordner);
    // An older form of the file, whose step lines end after the duration. The description differs
    // from the file name on purpose: the rewritten file must keep the name "alt" and not take one
    // from "Altes Format".
    b.root.write(QStringLiteral("/home/root/programm/alt.prog"),
                 "Altes Format\r\n02:0001:\r\n00:0100:0150:0030:\r\n01:0150:0150:0010:\r\nEndeProgramm");
    auto *a = Zeige();
    // Into edit mode and out again without a change; leaving it is enough to rewrite the file.
    Klick(a->EinEintrag[0]->ConfigButton);
    Klick(a->EinEintrag[0]->ConfigButton);
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("alt.prog")});
    const QByteArray neu = Inhalt(QStringLiteral("alt.prog"));
    EXPECT_TRUE(neu.startsWith("Altes Format\r\n02:0001:")) << neu.left(30).constData();
    // The rewritten line adds both temperatures in each unit: 100 and 150 in degC, 212 and 302 in
    // degF (100 * 9 / 5 + 32 = 212), 1000 and 1500 in tenths of a degree.
    EXPECT_TRUE(neu.contains("\r\n00:0100:0150:0030:0100:0150:0212:0302:1000:1500:")) << neu.constData();
    EXPECT_TRUE(neu.endsWith("EndeProgramm"));
}

TEST_F(ProgrammAnzeige, CopyGivesASecondFileWithTheSameSteps)
{
    Schreibe(QStringLiteral("Anfahren kalt"), {sProgramm(20, 50, 10), sProgramm(50, 50, 30), sProgramm(50, 20, 20)});
    auto *a = Zeige();
    ProgrammEintrag *zeile = a->EinEintrag[0];
    Klick(zeile->CopyDeleteButton);
    EXPECT_TRUE(a->lineEditkeyboard->isVisible());
    EXPECT_TRUE(a->lineEditkeyboard->lineEdit->text().isEmpty());
    a->lineEditkeyboard->setText(QStringLiteral("Probe"));
    Bildschirm::Foto(a->lineEditkeyboard, QStringLiteral("programme_tastatur"));
    a->lineEditkeyboard->on_enterButton_clicked();
    // The new file is named after the typed description followed by the clock's date and time.
    ASSERT_EQ(Dateien(), (QStringList{QStringLiteral("Anfahren kalt.prog"), QStringLiteral("Probe2702010905.prog")}));
    const QByteArray quelle = Inhalt(QStringLiteral("Anfahren kalt.prog"));
    const QByteArray kopie = Inhalt(QStringLiteral("Probe2702010905.prog"));
    EXPECT_TRUE(kopie.startsWith("Probe\r\n"));
    // The first line is the description and differs between the two files, so the comparison
    // starts after the first line break.
    EXPECT_EQ(kopie.mid(kopie.indexOf('\n') + 1), quelle.mid(quelle.indexOf('\n') + 1)) << "same steps";
    EXPECT_EQ(a->AnzahlProgramme(), 2);
    EXPECT_EQ(a->EinEintrag[1]->Beschreibung, QStringLiteral("Probe"));

    // Closing the keyboard without Enter changes nothing.
    Klick(a->EinEintrag[1]->CopyDeleteButton);
    a->lineEditkeyboard->on_pushButtonClose_clicked();
    EXPECT_EQ(Dateien().size(), 2);
}

TEST_F(ProgrammAnzeige, NewProgramKeyMakesOneStepAndStopsAtTen)
{
    // One below the limit of ten, so that a single new program reaches it.
    for (int i = 0; i < 9; ++i)
        Schreibe(QStringLiteral("P%1").arg(i), {sProgramm(20, 30, 5)});
    auto *a = Zeige();
    Klick(a->ButDown);
    Klick(a->Button_NeuesProgramm);
    // The new key also leads back to the first page from the second, where it was pressed.
    EXPECT_EQ(a->SeiteX, 0);
    // Slashes and dots must not reach the file name: "Neu/../x" becomes "Neu___" plus the time,
    // while the first line of the file keeps the text as typed.
    a->lineEditkeyboard->setText(QStringLiteral("Neu/../x"));
    a->lineEditkeyboard->on_enterButton_clicked();
    const QString name = QStringLiteral("Neu___2702010905.prog");
    ASSERT_TRUE(Dateien().contains(name)) << qPrintable(Dateien().join(QLatin1Char(' ')));
    const QByteArray neu = Inhalt(name);
    EXPECT_TRUE(neu.startsWith("Neu/../x\r\n01:0001:-068:\r\n00:0020:0020:0010:")) << neu.left(40).constData();
    EXPECT_EQ(a->AnzahlProgramme(), 10);
    // With ten programs both ways to an eleventh are closed, the new key and the copy key of each
    // row.
    EXPECT_FALSE(a->Button_NeuesProgramm->isEnabled());
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(a->EinEintrag[k]->CopyDeleteButton->isEnabled()) << "ten programs: no copy";
    EXPECT_EQ(a->Button_NeuesProgramm->Disabled_Picture.size(), QSize(49, 49));
}

TEST_F(ProgrammAnzeige, DescriptionOfBlanksIsRefusedLikeAnEmptyOne)
{
    Schreibe(QStringLiteral("Text"), {sProgramm(20, 30, 10)});
    auto *a = Zeige();
    // Empty, blanks only, and a tab between blanks. Each is tried for a new program and for a
    // copy; renaming an open program is tried below with blanks.
    for (const char *leer : {"", "   ", " \t "}) {
        Klick(a->Button_NeuesProgramm);
        a->lineEditkeyboard->setText(QString::fromLatin1(leer));
        a->lineEditkeyboard->on_enterButton_clicked();
        EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Text.prog")}) << "new program \"" << leer << "\"";
        Klick(a->EinEintrag[0]->CopyDeleteButton); // a copy
        a->lineEditkeyboard->setText(QString::fromLatin1(leer));
        a->lineEditkeyboard->on_enterButton_clicked();
        EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Text.prog")}) << "copy \"" << leer << "\"";
    }
    ProgrammEintrag *zeile = a->EinEintrag[0];
    Klick(zeile->ConfigButton);
    Klick(zeile->LBeschreibung);
    a->lineEditkeyboard->setText(QStringLiteral("  "));
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_TRUE(Inhalt(QStringLiteral("Text.prog")).startsWith("Text\r\n")) << "the description stays";
    EXPECT_EQ(zeile->Beschreibung, QStringLiteral("Text"));
    EXPECT_EQ(a->AnzahlProgramme(), 1);
}

TEST_F(ProgrammAnzeige, NewDescriptionKeepsTheNameStopsTheRunnerAndEndsEditMode)
{
    Schreibe(QStringLiteral("Laeuft"), {sProgramm(20, 80, 10)});
    Schreibe(QStringLiteral("Text"), {sProgramm(20, 30, 10)});
    auto *a = Zeige();
    // The runner works on the first program because a running one cannot be edited; the second
    // gets the new description and the runner must stop all the same.
    ASSERT_TRUE(regler.StarteProgramm(0));
    ProgrammEintrag *zeile = a->EinEintrag[1];
    Klick(zeile->ConfigButton);
    Klick(zeile->LBeschreibung);
    EXPECT_EQ(a->lineEditkeyboard->lineEdit->text(), QStringLiteral("Text")) << "preset with the description";
    a->lineEditkeyboard->setText(QStringLiteral("Neuer Text"));
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(Dateien(), (QStringList{QStringLiteral("Laeuft.prog"), QStringLiteral("Text.prog")}));
    EXPECT_TRUE(Inhalt(QStringLiteral("Text.prog")).startsWith("Neuer Text\r\n"));
    EXPECT_FALSE(regler.Running);
    // Fetched from the runner again after the change, not held from before, so the check is on the
    // program now in the list.
    EXPECT_FALSE(regler.HoleProgramm(1)->WirdEditiert);
    EXPECT_FALSE(a->EinEintrag[1]->Editierbar);
    EXPECT_EQ(a->EinEintrag[1]->Beschreibung, QStringLiteral("Neuer Text"));
}

TEST_F(ProgrammAnzeige, ReloadStoresTheEditsOfOtherOpenProgramsFirst)
{
    Schreibe(QStringLiteral("Offen"), {sProgramm(20, 30, 10)});
    auto *a = Zeige();
    Klick(a->EinEintrag[0]->ConfigButton);
    // Sets value 1 of step 0, the end temperature, to 44 in memory only. Creating another program
    // then reloads the folder, and the edit would be lost if it were not written to "Offen.prog"
    // first.
    vFkt_SetzeSchrittWert(*regler.HoleProgramm(0), 0, 1, 44);
    Klick(a->Button_NeuesProgramm);
    a->lineEditkeyboard->setText(QStringLiteral("Zweites"));
    a->lineEditkeyboard->on_enterButton_clicked();
    EXPECT_EQ(Dateien().size(), 2);
    EXPECT_TRUE(Inhalt(QStringLiteral("Offen.prog")).contains("00:0020:0044:0010:"));
}

TEST_F(ProgrammAnzeige, DeleteAsksAndRemovesOnlyOnYes)
{
    Schreibe(QStringLiteral("Weg"), {sProgramm(20, 30, 10)});
    Schreibe(QStringLiteral("Bleibt"), {sProgramm(20, 30, 10)});
    auto *a = Zeige();
    // Sorted by name, "Bleibt" comes first, so "Weg" is at place 1 although it was written first.
    ProgrammEintrag *zeile = a->EinEintrag[1];
    ASSERT_EQ(zeile->Beschreibung, QStringLiteral("Weg"));
    Klick(zeile->ConfigButton);
    // In edit mode the copy key turns into the delete key and the edit key into the confirmation.
    EXPECT_TRUE(ZeigtLosgelassen(zeile->CopyDeleteButton, ":images/Werkzeug/delete_r"));
    EXPECT_TRUE(ZeigtLosgelassen(zeile->ConfigButton, ":images/Alarmlog/ok_blau_r"));
    {
        // Lives only in this block, so the operator who says no is gone before the one who says
        // yes takes over.
        Bediener nein(Bediener::Links);
        Klick(zeile->CopyDeleteButton);
        ASSERT_EQ(nein.gesehen.size(), 1u);
        EXPECT_EQ(nein.gesehen[0], TextVon(T1180_DIALOG_ProgrammLoeschen));
    }
    EXPECT_EQ(Dateien().size(), 2);
    Bediener ja(Bediener::Rechts);
    Klick(zeile->CopyDeleteButton);
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Bleibt.prog")});
    EXPECT_EQ(a->AnzahlProgramme(), 1);
    EXPECT_FALSE(Sichtbar(a->EinEintrag[1], a));
    // The row widget is reused for other programs and must not carry the deleted one's edit mode
    // along.
    EXPECT_FALSE(zeile->Editierbar);
}

TEST_F(ProgrammAnzeige, FailedWriteIsShownAndKeepsTheFile)
{
    Schreibe(QStringLiteral("Fest"), {sProgramm(20, 30, 10)});
    const QByteArray vorher = Inhalt(QStringLiteral("Fest.prog"));
    auto *a = Zeige();
    Klick(a->EinEintrag[0]->ConfigButton);
    vFkt_SetzeSchrittWert(*regler.HoleProgramm(0), 0, 0, 25);
    // A directory under the temporary name blocks the write even for root, whom file permissions
    // would not stop.
    QDir().mkpath(ordner + QStringLiteral(".Fest.prog.neu")); // the temporary file cannot be made
    Bediener bediener(Bediener::Rechts);
    Klick(a->EinEintrag[0]->ConfigButton);
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T1183_DIALOG_ProgrammNichtGespeichert));
    // The program file is unchanged to the last byte: the new content would have gone through the
    // temporary file first.
    EXPECT_EQ(Inhalt(QStringLiteral("Fest.prog")), vorher);
}

// The stick keys on a plugged stick: the programs go onto it and come
// back from it with the copy report, a load that copied something reloads
// the list and stops the runner, one that copied nothing leaves both; a
// stick gone at the answer gives the warning, and the keys follow the
// stick's presence.
TEST_F(ProgrammAnzeige, StickKeysCopyTheFolderBothWaysAndFollowThePresence)
{
    Schreibe(QStringLiteral("S"), {sProgramm(20, 30, 10)});
    // Plugged in before the screen is built, so both keys are enabled from the start.
    UsbStick stick(b.root);
    auto *a = Zeige();
    ASSERT_TRUE(a->USBSaveButton->isEnabled());
    ASSERT_TRUE(a->USBLoadButton->isEnabled());
    Bildschirm::Foto(a, QStringLiteral("programme_stick"));
    const QString datei = Dateien().value(0);

    {
        Bediener abbruch(Bediener::Links);
        Klick(a->USBSaveButton);
        EXPECT_EQ(abbruch.gesehen, std::vector<QString>{TextVon(T1176_DIALOG_ProgrammeAufUSBspeichern)});
    }
    EXPECT_FALSE(QDir(stick.Datei(QStringLiteral("programm"))).exists()) << "cancelled: nothing copied";
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->USBSaveButton);
        // Two messages in order: the question, then the report naming the copied file.
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1176_DIALOG_ProgrammeAufUSBspeichern),
                                                     TextVon(T1178_DIALOG_ProgrammeAufUSBgespeichert)
                                                         + sFkt_KopierBericht({datei})}));
    }
    EXPECT_EQ(stick.Lies(QStringLiteral("programm/") + datei), Inhalt(datei));
    EXPECT_TRUE(stick.Frei());

    // From the stick: the program the unit has is kept, the new one comes
    // in, the runner stops and the list shows both.
    stick.Schreibe(QStringLiteral("programm/Neu2702010900.prog"), Inhalt(datei).replace("S", "N"));
    // A program has to be running for the load to show that it stops it. "S.prog" is on the stick
    // as well since the save above, yet the report must name only the new file.
    ASSERT_TRUE(regler.StarteProgramm(0));
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->USBLoadButton);
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1177_DIALOG_ProgrammeVonUSBladen),
                                                     TextVon(T1179_DIALOG_ProgrammeVomUSBgelesen)
                                                         + sFkt_KopierBericht({QStringLiteral("Neu2702010900.prog")})}));
    }
    EXPECT_EQ(Dateien().size(), 2);
    EXPECT_EQ(a->AnzahlProgramme(), 2);
    EXPECT_EQ(a->EintragMax, 2);
    EXPECT_TRUE(Sichtbar(a->EinEintrag[1], a)) << "the rows are filled anew";
    EXPECT_FALSE(regler.Running) << "a load that copied stops the runner";
    EXPECT_TRUE(stick.Frei());

    // Nothing new on the stick: the runner goes on, the list stays.
    ASSERT_TRUE(regler.StarteProgramm(0));
    // The runner's count of loads: if it is the same after the key, the list was not read again.
    const int ladungen = regler.Ladungen;
    {
        Bediener ja(Bediener::Rechts);
        Klick(a->USBLoadButton);
        ASSERT_EQ(ja.gesehen.size(), 2u);
        // Even with nothing copied the report appears, with an empty list.
        EXPECT_EQ(ja.gesehen[1], TextVon(T1179_DIALOG_ProgrammeVomUSBgelesen) + sFkt_KopierBericht({}));
    }
    EXPECT_EQ(regler.Ladungen, ladungen);
    EXPECT_TRUE(regler.Running) << "nothing copied: the program runs on";
    regler.StoppeProgramm();

    // The stick pulled while the question is open: only the warning.
    {
        Bediener ja(Bediener::Rechts);
        // Runs while the question is on the screen. The keys were enabled when pressed, so the
        // stick's presence must be looked at again after the answer.
        ja.waehrendOffen = [&] { stick.Ziehe(); };
        Klick(a->USBLoadButton);
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1177_DIALOG_ProgrammeVonUSBladen),
                                                     TextVon(T339_WarnungKeinUSBStickErkannt)}));
    }
    EXPECT_EQ(Dateien().size(), 2);
    a->update();
    EXPECT_FALSE(a->USBSaveButton->isEnabled()) << "pulled: both keys off at the next refresh";
    EXPECT_FALSE(a->USBLoadButton->isEnabled());
    {
        Bediener ja(Bediener::Rechts);
        // The key is disabled by now, so its handler is called directly to reach the same check
        // for saving.
        a->OnButtUSB_Save_clicked();
        EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T1176_DIALOG_ProgrammeAufUSBspeichern),
                                                     TextVon(T339_WarnungKeinUSBStickErkannt)}));
    }
    // Plugged again: both keys come back.
    b.root.write("/dev/sdb1", QByteArray());
    // The cyclic call lets the channel notice the device file again; the screen's own refresh then
    // enables the keys.
    stick.kanal.usb_zyklisch();
    a->update();
    EXPECT_TRUE(a->USBSaveButton->isEnabled());
    EXPECT_TRUE(a->USBLoadButton->isEnabled());
}

// A change of GRAD_C_F written by another thread (a protocol, the
// companion) reloads the programs while the operator pages: the screen
// keeps its own copy and takes the new table at its refresh.
TEST_F(ProgrammAnzeige, UnitChangeFromAnotherThreadWhileThePagesTurn)
{
    for (int i = 0; i < 7; ++i)
        Schreibe(QStringLiteral("T%1").arg(i), {sProgramm(20, 40, 10), sProgramm(40, 30, 5)});
    auto *a = Zeige();
    // One program is open for editing when the loads begin, so the screen starts with an extra
    // step row that the reloads must remove.
    Klick(a->EinEintrag[0]->ConfigButton);
    std::atomic<bool> fertig{false};
    // Switches between unit 0 and 2 until told to stop, with an upper limit so that the thread
    // ends by itself. The last write sets unit 0 whatever the loop ended on, which the checks
    // below rely on.
    std::thread schnittstelle([&] {
        for (int i = 0; !fertig && i < 20000; ++i)
            put_parameter_pre(GRAD_C_F, 0, (i % 2) ? 2 : 0, NUR_RAM, false, true);
        put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, true);
    });
    // The pages turn while the other thread goes on loading.
    for (int i = 0; i < 100 || regler.Ladungen < 20; ++i) {
        // Two presses down, then two up, so the pages swing between 0 and 2 while the table behind
        // them is replaced.
        Klick(i % 4 < 2 ? a->ButDown : a->ButUp);
        a->update();
        for (int k = 0; k < 5; ++k)
            a->EinEintrag[k]->update();
        QCoreApplication::processEvents();
    }
    fertig = true;
    // Joined before any check, so the values below are final. No ASSERT stands between start and
    // join, since an early return would destroy a joinable thread and end the whole test program.
    schnittstelle.join();
    a->update();
    EXPECT_EQ(a->AnzahlProgramme(), 7);
    // An open program with two steps would give 7 + 1 = 8 entries.
    EXPECT_EQ(a->EintragMax, 7) << "the reloaded programs are not open for editing";
    EXPECT_EQ(para(GRAD_C_F), 0);
    // Back in unit 0 the value is again 20, neither left at 200 tenths nor shifted by the many
    // changes of unit.
    EXPECT_EQ(regler.HoleProgramm(0)->Step[0].StartTemp, 20);
}

} // namespace
