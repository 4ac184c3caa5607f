// The spare-parts screen offscreen: pages of eight, captions, the set-back
// rows, the language's list, the save key following the stick and the
// export's outcome by click, screenshots.
#include "Application/Anzeigen/AnzeigeErsatzTeile.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/ErsatzTeilEintrag.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/DateiGrenze.h"
#include "support/Pixel.h"
#include "support/UsbStick.h"

#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A list of N parts "Teil i" / "Beschreibung i" / "N-i" (i from 1).
QByteArray Liste(int n, const QByteArray &kopf = "1;Bestellnummer;Bezeichnung;Beschreibung")
{
    // Two lines go ahead of the parts: a title, then the caption line. The default kopf begins
    // with field 1, and with it the tests find fields 3 and 4 as the screen's captions; a
    // different first field leaves the captions empty.
    QByteArray d = "Ersatzteilliste\n" + kopf + "\n";
    for (int i = 1; i <= n; ++i)
        d += QByteArray("1;N-") + QByteArray::number(i) + ";Teil " + QByteArray::number(i) + ";Beschreibung "
             + QByteArray::number(i) + "\n";
    return d;
}

// Each test gets its own Bildschirm, so files written by Datei() belong to that test alone. The
// usual order is Datei(), then Zeige(), then clicks and checks through Sichtbar().
class Ersatzteile : public ::testing::Test {
protected:
    // Run before and after each test because the alarm table is global: the save-key test ends
    // with AL_IMPORT_EXPORT set, which must not reach the next test.
    void SetUp() override { vAlarmeAufStartZustand(); }
    void TearDown() override
    {
        // Runs while b and its window still exist, since members are destroyed only after
        // TearDown().
        Bildschirm::Aufraeumen();
        vAlarmeAufStartZustand();
        // The pointer is global and outlives the test, whereas a UsbStick is local to the test
        // body and already destroyed here.
        UsbKanal = nullptr;
    }
    void Datei(const char *name, const QByteArray &inhalt) const
    {
        b.root.write(QStringLiteral("/home/root/spare/") + QLatin1String(name), inhalt);
    }
    // Builds the screen through the menu worker, as the application does, and picks it up from
    // LastWindow. Language parameter, list and stick are set up by the tests before this call.
    AnzeigeErsatzTeile *Zeige()
    {
        AktMenu = &MenuErsatzteile;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_ERSATZTEILE, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeErsatzTeile *>(LastWindow);
        // Changing the parent hides a widget, so show() has to follow. Both the screen and fenster
        // are shown, because isVisible() on a row is true only when its ancestors are visible too,
        // and Sichtbar() relies on that.
        s->setParent(&b.fenster);
        s->move(0, 100);
        s->show();
        b.fenster.show();
        return s;
    }
    // The designations of the rows shown, top to bottom.
    static QStringList Sichtbar(AnzeigeErsatzTeile *s)
    {
        QStringList z;
        // Array order is also screen order, as row r sits at y = 58 + 38 * r. Hidden rows are
        // skipped whatever text they hold.
        for (ErsatzTeilEintrag *e : s->Eintrag)
            if (e->isVisible())
                z << e->LBezeichnung1->text();
        return z;
    }
    static void Klick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20)); }

    Bildschirm b;
};

TEST_F(Ersatzteile, TwentyPartsFillTwoPagesAndFourRowsOfTheThirdOfSix)
{
    Datei("de_spareparts.bom", Liste(20));
    AnzeigeErsatzTeile *s = Zeige();
    EXPECT_EQ(s->LKopf1->text(), QStringLiteral("Bezeichnung"));
    EXPECT_EQ(s->LKopf2->text(), QStringLiteral("Beschreibung"));
    // The pitch of 38 is less than the height of 40, so neighbouring rows overlap by two pixels:
    // row 0 covers y 58 to 97 and row 1 starts at 96.
    for (int r = 0; r < ERSATZTEIL_ZEILEN; ++r)
        EXPECT_EQ(s->Eintrag[r]->geometry(), QRect(20, 58 + 38 * r, 715, 40));
    // Entry i is the state after i presses of the down key: rows shown, number of the first part
    // (0 when the page is empty) and scroll level. Six pages share five levels, so pages 2 and 3
    // both stand at level 2. The seventh entry repeats the sixth, for the press beyond the last
    // page.
    const struct {
        int zeilen, erste, stufe;
    } seiten[] = {{8, 1, 0}, {8, 9, 1}, {4, 17, 2}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 4}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            Klick(s->ButDown);
        EXPECT_EQ(s->SeiteX, std::min(i, 5)) << "six pages, the down key stops at the last";
        const QStringList z = Sichtbar(s);
        ASSERT_EQ(z.size(), seiten[i].zeilen);
        // Pages 3 to 5 are empty with 20 parts, and first() must not be called on an empty list.
        if (!z.isEmpty()) {
            EXPECT_EQ(z.first(), QStringLiteral("Teil %1").arg(seiten[i].erste));
            // AktIndex counts from 0 through the whole list, not within the page: on page 1 the
            // first row shows part 9 and holds index 8.
            EXPECT_EQ(s->Eintrag[0]->AktIndex, seiten[i].erste - 1);
            EXPECT_EQ(s->Eintrag[0]->LBeschreibung2->text(), QStringLiteral("Beschreibung %1").arg(seiten[i].erste));
            EXPECT_EQ(s->Eintrag[0]->LBestNr3->text(), QStringLiteral("N-%1").arg(seiten[i].erste));
        }
        EXPECT_EQ(s->LevelScrollRad->Level, seiten[i].stufe);
    }
    // Five presses lead back from page 5 to page 0; the sixth checks that the up key stops there.
    for (int i = 0; i < 6; ++i)
        Klick(s->ButUp);
    EXPECT_EQ(s->SeiteX, 0);
    EXPECT_EQ(Sichtbar(s).size(), 8);
    EXPECT_EQ(s->LevelScrollRad->Level, 0);
}

TEST_F(Ersatzteile, SixtyPartsShowTheFirstFortyEight)
{
    Datei("de_spareparts.bom", Liste(60));
    AnzeigeErsatzTeile *s = Zeige();
    // Ten presses are more than the five needed, so this ends on the last page, with parts 41 to
    // 48. Six pages of eight rows are the limit, and parts 49 to 60 are not reached.
    for (int i = 0; i < 10; ++i)
        Klick(s->ButDown);
    EXPECT_EQ(Sichtbar(s).last(), QStringLiteral("Teil 48"));
}

TEST_F(Ersatzteile, SetBackRowsAndCaptionsFromTheFile)
{
    // Each line tries one case of the first field or the field count. Only a 3 sets a row back; 1,
    // 2 and an empty field give a normal row. The line with three fields is dropped, and fields
    // after the fourth are ignored.
    Datei("de_spareparts.bom", "x\n2;Nr;Bezeichnung;Beschreibung\n"
                               "1;A-1;Pumpe;Kreiselpumpe\n"
                               "3;A-2;Dichtung;zur Pumpe\n"
                               "2;A-3;Heizung;6 kW\n"
                               ";A-4;Ventil;Kühlung\n"
                               "1;A-5;nur drei\n"
                               "1;A-6;Fühler;Pt100;weiter;noch mehr\n");
    AnzeigeErsatzTeile *s = Zeige();
    EXPECT_EQ(s->LKopf1->text(), QString()) << "caption field 1 is not 1";
    EXPECT_EQ(s->LKopf2->text(), QString());
    EXPECT_EQ(Sichtbar(s), (QStringList{"Pumpe", "Dichtung", "Heizung", "Ventil", "Fühler"}));
    EXPECT_EQ(s->Eintrag[4]->LBeschreibung2->text(), QStringLiteral("Pt100"));
    for (int r = 0; r < 5; ++r) {
        // Row 1 is "Dichtung", the one part whose first field is 3. It loses its separator and its
        // font is one pixel smaller.
        const bool zurueck = r == 1;
        EXPECT_EQ(s->Eintrag[r]->ZeichneLinie, !zurueck) << r;
        EXPECT_EQ(s->Eintrag[r]->LBezeichnung1->font().pixelSize(), zurueck ? 17 : 18) << r;
        // Plain text keeps Qt from treating markup characters in a part's name as formatting.
        EXPECT_EQ(s->Eintrag[r]->LBezeichnung1->textFormat(), Qt::PlainText);
        EXPECT_FALSE(s->Eintrag[r]->KaufenButton->isEnabled());
    }
    // The separator: grey in the row's first pixel row, none on a set-back row.
    EXPECT_EQ(Bild(s->Eintrag[0]).pixelColor(100, 0), QColor(170, 170, 170));
    EXPECT_NE(Bild(s->Eintrag[1]).pixelColor(100, 0), QColor(170, 170, 170));
}

TEST_F(Ersatzteile, EnglishWithOnlyTheGermanListShowsNothing)
{
    Datei("de_spareparts.bom", Liste(5));
    // Language 1 looks for its own list and does not fall back on the German one, so rows, status
    // and captions all stay empty.
    put_parameter(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE);
    AnzeigeErsatzTeile *s = Zeige();
    EXPECT_TRUE(Sichtbar(s).isEmpty());
    EXPECT_TRUE(s->StatusErsatzteil.isEmpty());
    EXPECT_EQ(s->LKopf1->text(), QString());
}

// Without a list of the language the screen says that none is loaded, in
// that language, within its box; with one the note goes.
TEST_F(Ersatzteile, WithoutAListItSaysNoneIsLoaded)
{
    const char *const erwartet[] = {"Keine Ersatzteilliste geladen", "No spare-parts list loaded"};
    for (int sprache : {0, 1}) {
        // The text table and the SPRACHE_WAHL parameter are set separately, and both must name the
        // same language: the note comes from the table, the choice of list follows the parameter.
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), NUR_RAM, FALSE);
        AnzeigeErsatzTeile *s = Zeige();
        EXPECT_TRUE(Sichtbar(s).isEmpty());
        EXPECT_TRUE(s->LLeer->isVisible());
        EXPECT_EQ(s->LLeer->text(), QString::fromUtf8(erwartet[sprache]));
        EXPECT_LE(s->LLeer->fontMetrics().horizontalAdvance(s->LLeer->text()), s->LLeer->width());
        Bildschirm::Foto(&b.fenster, sprache == 0 ? "ersatzteile_leer_de" : "ersatzteile_leer_en");
        // Closes this language's screen before the next pass builds another in the same window.
        Bildschirm::Aufraeumen();
    }
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    put_parameter(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE);
    Datei("de_spareparts.bom", Liste(3));
    AnzeigeErsatzTeile *s = Zeige();
    EXPECT_EQ(Sichtbar(s).size(), 3);
    EXPECT_FALSE(s->LLeer->isVisible());
}

TEST_F(Ersatzteile, SaveKeyFollowsTheStickAndReportsTheExport)
{
    Datei("de_spareparts.bom", Liste(3));
    // Plugged in before the screen is built, so the key is expected to be enabled at once, without
    // waiting for a timer tick.
    auto stick = std::make_unique<UsbStick>(b.root);
    AnzeigeErsatzTeile *s = Zeige();
    EXPECT_EQ(s->ButtonUsbSave->geometry(), QRect(745, 15, 49, 49));
    EXPECT_EQ(s->Timer->interval(), 80);
    EXPECT_TRUE(s->ButtonUsbSave->isEnabled());

    // Has to exist before the click, as gesehen collects the messages the click brings up.
    // Comparing the whole vector also proves that exactly one message came.
    Bediener bediener(Bediener::Rechts);
    QTest::mouseClick(s->ButtonUsbSave, Qt::LeftButton);
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1145_ErsatzteilListeExportiert)});
    EXPECT_TRUE(stick->Frei()) << "unmounted before the message";
    // The export is tab-separated with CRLF line ends: captions, an empty line, then the parts.
    EXPECT_TRUE(stick->Lies("SpareParts.txt").startsWith("Bezeichnung\tBeschreibung\r\n\r\nTeil 1"));

    // A stick that takes no more than 10 bytes.
    bediener.gesehen.clear();
    {
        // The first caption, "Bezeichnung", already has 11 characters, so the write fails early.
        // The inner block ends the limit right after the click.
        DateiGrenze voll(10);
        QTest::mouseClick(s->ButtonUsbSave, Qt::LeftButton);
    }
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1147_FehlerBeimExportieren)});
    // The stick must be released after a failed export as well.
    EXPECT_TRUE(stick->Frei());

    // The stick pulled: within one tick of the timer the key is disabled.
    stick->Ziehe();
    // 200 ms leave room for two ticks of the 80 ms timer.
    QTest::qWait(200);
    EXPECT_FALSE(s->ButtonUsbSave->isEnabled());
    // Pressed all the same (the stick went between two ticks): no export.
    bediener.gesehen.clear();
    // Called directly because a disabled button ignores mouse clicks.
    s->OnButtonUSBSave();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T339_WarnungKeinUSBStickErkannt)});
    EXPECT_NE(AlVar[AL_IMPORT_EXPORT].AlarmGesetzt, 0);
}

TEST_F(Ersatzteile, ReachedFromTheInfoScreenAndShownForReview)
{
    // Eight parts fill exactly one page. The last has the longest order number and a long
    // designation, to strain the column widths; commas and a quote inside fields show that only
    // semicolons separate.
    Datei("de_spareparts.bom", "Ersatzteilliste\n1;Bestellnummer;Bezeichnung;Beschreibung\n"
                               "1;10-2000;Pumpe komplett;Kreiselpumpe 0,5 kW\n"
                               "3;10-2001;Gleitringdichtung;zur Pumpe\n"
                               "3;10-2002;O-Ring 40 x 3;zur Pumpe\n"
                               "1;20-3100;Heizung;Heizkörper 6 kW, 400 V\n"
                               "1;30-4010;Magnetventil Kühlung;3/8\", 24 V DC\n"
                               "1;40-5005;Temperaturfühler;Pt100, Vorlauf\n"
                               "1;50-6000;Drucksensor;0 bis 10 bar, 4 bis 20 mA\n"
                               "1;60-7000123;Sicherheitsventil mit sehr langer Bezeichnung für den Test;6 bar\n");
    Datei("en_spareparts.bom", "Spare parts\n1;Order number;Designation;Description\n"
                               "1;10-2000;Pump, complete;Centrifugal pump 0.5 kW\n"
                               "3;10-2001;Mechanical seal;for the pump\n"
                               "1;20-3100;Heater;Heating element 6 kW, 400 V\n");
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), NUR_RAM, FALSE);
        AktMenu = &MenuInfo;
        MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b.fenster, 0);
        auto *info = dynamic_cast<AnzeigeInfo *>(LastWindow);
        info->setParent(&b.fenster);
        // The click itself must replace LastWindow with the spare-parts screen; the cast below
        // yields null if another window came up.
        QTest::mouseClick(info->ButErsatzteile, Qt::LeftButton);
        auto *s = dynamic_cast<AnzeigeErsatzTeile *>(LastWindow);
        ASSERT_NE(s, nullptr);
        s->setParent(&b.fenster);
        s->move(0, 100);
        s->show();
        b.fenster.show();
        for (ErsatzTeilEintrag *e : s->Eintrag) {
            if (e->isVisible()) {
                // 60 pixels is the widest an order number may be; hidden rows are left out.
                EXPECT_LE(e->LBestNr3->fontMetrics().horizontalAdvance(e->LBestNr3->text()), 60);
            }
        }
        Bildschirm::Foto(&b.fenster, sprache == 0 ? "ersatzteile_de" : "ersatzteile_en");
        Bildschirm::Aufraeumen();
    }
}

} // namespace
