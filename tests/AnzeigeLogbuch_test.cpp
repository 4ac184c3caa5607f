// The log-book screen offscreen on a host root with the unit's clock held:
// layout and pictures, paging, the 24-hour rule, notes added and edited
// through the text keyboard, delete with its question, the way in from the
// info screen, and logwindow after the screen has gone.

#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeLogbuch.h"
#include "Application/Menu.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/LogbuchEintrag.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/Pixel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The moment the unit's clock is held at, in local time. Entry ages are set as distances from it
// in milliseconds, so a limit can be tested to the exact millisecond, and a note saved during a
// test gets precisely JETZT_MS as its time stamp.
const QDateTime JETZT(QDate(2026, 3, 3), QTime(14, 5, 0, 500));
const qint64 JETZT_MS = JETZT.toMSecsSinceEpoch();
const qint64 TAG_MS = 86400000;

// Builds one line as the log file holds it: milliseconds since the epoch, '#', the text's bytes,
// CR LF. Zeile(1000, "null") gives "1000#null\r\n". A '#' inside the text would make a third part,
// and such a line is not shown as an entry.
QByteArray Zeile(qint64 ms, const char *text) { return QByteArray::number(ms) + '#' + text + "\r\n"; }

// N fresh entries "E0" (oldest) .. "E<N-1>", a second apart.
QByteArray Eintraege(int n)
{
    QByteArray b;
    // With n = 3, E0 is stamped 3000 ms before JETZT and E2 1000 ms before it, so the file runs
    // oldest first and no entry lies in the future.
    for (int i = 0; i < n; ++i)
        b += Zeile(JETZT_MS - (n - i) * 1000, QByteArray("E" + QByteArray::number(i)).constData());
    return b;
}

// Each test writes the log file with Datei, opens the screen with Zeige, works its keys, and then
// compares both the rows and the file. The file is compared as raw bytes through Inhalt, so a
// changed line end or a damaged umlaut fails too.
class LogbuchSeite : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitLogBuch();
        platform::holdHostClock(JETZT);
    }
    void TearDown() override
    {
        // The screens go while the clock is still held; real time returns after them.
        Bildschirm::Aufraeumen();
        platform::resetHostClock();
    }
    void Datei(const QByteArray &b) const { b_.root.write("/home/root/logbuch/LogFile.log", b); }
    QByteArray Inhalt() const { return b_.root.read("/home/root/logbuch/LogFile.log"); }
    // Opens the screen through MenuWorker, which reads the menu type and leaves the new window in
    // LastWindow. AktMenu is set first so that menu and screen agree. setParent hides a widget in
    // Qt, so show has to come after it.
    AnzeigeLogbuch *Zeige()
    {
        AktMenu = &MenuLogbuch;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_LOGBUCH, &b_.fenster, 0);
        auto *s = dynamic_cast<AnzeigeLogbuch *>(LastWindow);
        s->setParent(&b_.fenster);
        s->move(0, 100);
        s->show();
        return s;
    }
    // The texts of the six rows, "" for a hidden row.
    static QStringList Texte(const AnzeigeLogbuch *s)
    {
        QStringList t;
        // isHidden asks about the row's own state, so the answer does not depend on whether the
        // windows around it are on the display. The text is the label's, with any line breaks and
        // shortening, not the stored note.
        for (const LogbuchEintrag *z : s->Eintrag)
            t << (z->isHidden() ? QString() : z->LogText->text());
        return t;
    }

    Bildschirm b_;
};

} // namespace

TEST_F(LogbuchSeite, WidgetsSitAtTheirPlacesWithTheirPictures)
{
    // One entry is beyond the 24-hour limit and one is fresh, so a single picture holds a locked
    // row and a changeable one. The newer entry, last in the file, lands in row 0.
    Datei(Zeile(JETZT_MS - 2 * TAG_MS, "Filter gereinigt") +
          Zeile(JETZT_MS - 1000, "Pumpe getauscht, Dichtung am Ausgang erneuert und Anlage entlüftet"));
    for (int sprache : {0, 1}) {
        // The language is put in place before Zeige builds the screen, and each pass builds a new
        // one. The same geometry must hold for both languages.
        put_parameter(SPRACHE_WAHL, 0, sprache, 0, 0);
        i32Fkt_InitSprachen(sprache);
        auto *s = Zeige();
        EXPECT_EQ(s->styleSheet(), QStringLiteral("background-color: #e3e3e3;"));
        EXPECT_EQ(s->LKopfDatum->text(), sFkt_DfText(T1093_TabelleHeadDatum, DF_ERSTE_ZEILE));
        EXPECT_EQ(s->LKopfEreignis->text(), sFkt_DfText(T1096_TabelleHeadEreignis, DF_ERSTE_ZEILE));
        EXPECT_EQ(s->LKopfDatum->geometry().topLeft(), QPoint(38, 5));
        EXPECT_EQ(s->LKopfEreignis->geometry().topLeft(), QPoint(162, 5));
        EXPECT_EQ(s->LKopfDatum->font().pixelSize(), 14);
        // Rows are 60 high but only 58 apart, so neighbours share two pixel lines: row 0 covers y
        // 27 to 86 and row 1 starts at 85.
        for (int r = 0; r < AnzeigeLogbuch::ZEILEN; ++r)
            EXPECT_EQ(s->Eintrag[r]->geometry(), QRect(30, 27 + 58 * r, 700, 60));
        EXPECT_EQ(s->Button_Neuer_Eintrag->geometry(), QRect(745, 33, 49, 49));
        EXPECT_EQ(s->ButUp->geometry(), QRect(745, 140, 50, 60));
        EXPECT_EQ(s->LevelScrollRad->geometry(), QRect(745, 200, 50, 32));
        EXPECT_EQ(s->ButDown->geometry(), QRect(745, 232, 50, 60));
        EXPECT_EQ(s->ButUp->StatusEcke, 3);
        EXPECT_EQ(s->ButDown->StatusEcke, 12);
        EXPECT_EQ(s->lineEditkeyboard->geometry(), QRect(20, 126, 760, 354));
        // Opened, it leaves the headings whole (the screen lies at y 100).
        for (QLabel *k : {s->LKopfDatum, s->LKopfEreignis}) {
            // The heading's y counts from the screen, the keyboard's from the window, hence the
            // 100. With the keyboard's top at 126, a heading starting at y 5 may be at most 21
            // high: 100 + 25 is still below 126.
            EXPECT_LT(100 + k->geometry().bottom(), s->lineEditkeyboard->geometry().top()) << qPrintable(k->text());
            EXPECT_LE(QFontMetrics(k->font()).height(), k->height()) << qPrintable(k->text());
        }
        EXPECT_TRUE(s->lineEditkeyboard->isHidden());
        EXPECT_TRUE(s->line->isHidden());

        const LogbuchEintrag *z = s->Eintrag[0];
        EXPECT_EQ(z->LDatum->geometry(), QRect(5, 15, 120, 30));
        EXPECT_EQ(z->LogText->geometry(), QRect(130, 7, 460, 46));
        EXPECT_EQ(z->LogText->font().pixelSize(), 20);
        EXPECT_TRUE(z->LogText->wordWrap());
        EXPECT_EQ(z->EditButton->geometry(), QRect(595, 6, 49, 49));
        EXPECT_EQ(z->DeleteButton->geometry(), QRect(649, 6, 49, 49));
        // A picture that could not be loaded is a null pixmap of size 0 x 0, so the size check
        // also proves that each one was found.
        for (const QPixmap *bild :
             {&s->Button_Neuer_Eintrag->Released_Picture, &s->Button_Neuer_Eintrag->ClickedPicture,
              &z->EditButton->Released_Picture, &z->EditButton->ClickedPicture, &z->EditButton->Disabled_Picture,
              &z->DeleteButton->Released_Picture, &z->DeleteButton->ClickedPicture,
              &z->DeleteButton->Disabled_Picture})
            EXPECT_EQ(bild->size(), QSize(49, 49));

        // The separator along the top of a row: grey over light grey.
        const QImage bild = Bild(s);
        EXPECT_EQ(bild.pixelColor(300, 27), QColor(160, 160, 164));
        EXPECT_EQ(bild.pixelColor(300, 28), QColor(192, 192, 192));
        // The fresh entry's keys in colour, the old one's pale.
        EXPECT_NE(bild.pixelColor(30 + 595 + 8, 27 + 6 + 24), bild.pixelColor(30 + 595 + 8, 85 + 6 + 24));
        Bildschirm::Foto(s, QStringLiteral("logbuch_sprache_%1").arg(sprache));
        // Clears this pass's screen away before the next language builds its own.
        Bildschirm::Aufraeumen();
    }
    // The language is global and outlives the fixture, so language 0 is put back for the tests
    // that follow.
    put_parameter(SPRACHE_WAHL, 0, 0, 0, 0);
    i32Fkt_InitSprachen(0);
}

TEST_F(LogbuchSeite, PagesShowSixEntriesNewestFirstAndTheLastPageCanBeEmpty)
{
    // The expected last page agrees with n / 6 in whole numbers, but at least 1. Seven entries
    // give pages 0 and 1; twelve fill pages 0 and 1 exactly and still leave an empty page 2; an
    // empty log has an empty page 1.
    struct Fall {
        int n;        // entries; -1: no folder at all
        int seiteMax; // after the first fill
        std::vector<QStringList> seiten;
    };
    const QString _;
    const Fall faelle[] = {
        {7, 1, {{"E6", "E5", "E4", "E3", "E2", "E1"}, {"E0", _, _, _, _, _}}},
        {12, 2, {{"E11", "E10", "E9", "E8", "E7", "E6"}, {"E5", "E4", "E3", "E2", "E1", "E0"}, {_, _, _, _, _, _}}},
        {0, 1, {{_, _, _, _, _, _}, {_, _, _, _, _, _}}},
        {-1, 1, {{_, _, _, _, _, _}, {_, _, _, _, _, _}}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.n);
        // Clears what the case before left. With n = 0 an empty file is then written, while n = -1
        // leaves even the folder missing; both must show empty pages.
        QFile::remove(b_.root.file("/home/root/logbuch/LogFile.log"));
        QDir(b_.root.file("/home/root/logbuch")).removeRecursively();
        if (f.n >= 0)
            Datei(Eintraege(f.n));
        auto *s = Zeige();
        EXPECT_EQ(s->SeiteMax, f.seiteMax);
        for (int seite = 0; seite < int(f.seiten.size()); ++seite) {
            EXPECT_EQ(s->SeiteX, seite);
            EXPECT_EQ(Texte(s), f.seiten[seite]) << "page " << seite;
            // AktIndex counts from the newest entry across the pages and is set for hidden rows as
            // well: page 1 carries 6 to 11 even when it shows a single entry.
            for (int r = 0; r < AnzeigeLogbuch::ZEILEN; ++r)
                EXPECT_EQ(s->Eintrag[r]->AktIndex, 6 * seite + r);
            // The click after the final page's check has no further page to go to, so it tests the
            // stop at the end.
            Klick(s->ButDown);
        }
        // Down stops at the last page; up goes back to the newest.
        EXPECT_EQ(s->SeiteX, f.seiteMax);
        EXPECT_EQ(s->LevelScrollRad->Level, 4);
        Klick(s->ButUp);
        // The level runs from 0 at the newest page to 4 at the last, rounded to the nearest step.
        // One page up from the end gives (4 * 0 + 0) / 1 = 0 for seiteMax 1 and (4 * 1 + 1) / 2 =
        // 2 for seiteMax 2.
        EXPECT_EQ(s->LevelScrollRad->Level, (4 * (f.seiteMax - 1) + f.seiteMax / 2) / f.seiteMax);
        // More clicks than there are pages left, so up has to stop at page 0.
        for (int i = 0; i < 3; ++i)
            Klick(s->ButUp);
        EXPECT_EQ(s->SeiteX, 0);
        EXPECT_EQ(s->LevelScrollRad->Level, 0);
        Bildschirm::Aufraeumen();
    }
}

TEST_F(LogbuchSeite, OnlyEntriesAtMostTwentyFourHoursOldCanBeChanged)
{
    // File order: oldest first; the screen shows them the other way round.
    Datei(Zeile(JETZT_MS - TAG_MS - 1, "alt") +        // 24 h and 1 ms
          Zeile(JETZT_MS - TAG_MS, "genau") +          // exactly 24 h
          "1772546700000#Text mit # Raute\r\n"         // not an entry: three parts
          "gestern#keine Zeit\r\n" +                   // an entry without a date
          Zeile(JETZT_MS + 60000, "Uhr zurückgestellt") // written before the clock went back
    );
    auto *s = Zeige();
    EXPECT_EQ(Texte(s), (QStringList{QString::fromUtf8("Uhr zurückgestellt"), "keine Zeit", "genau", "alt", "", ""}));
    const struct {
        int zeile;
        const char *datum;
        bool aenderbar;
    } erwartet[] = {{4, "03.03.2026", true}, {3, "", false}, {1, "02.03.2026", true}, {0, "02.03.2026", false}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const LogbuchEintrag *z = s->Eintrag[r];
        EXPECT_EQ(z->LogZeilenIndex, erwartet[r].zeile);
        EXPECT_EQ(z->LDatum->text(), QLatin1String(erwartet[r].datum));
        EXPECT_EQ(z->EditButton->isEnabled(), erwartet[r].aenderbar);
        EXPECT_EQ(z->DeleteButton->isEnabled(), erwartet[r].aenderbar);
    }
    // One millisecond later the exact one is too old as well.
    platform::holdHostClock(JETZT.addMSecs(1));
    // Filling the rows again judges the ages against the moved clock: "genau" is now 86400001 ms
    // old, one past the limit.
    s->FuelleZeilen();
    EXPECT_FALSE(s->Eintrag[2]->EditButton->isEnabled());
    EXPECT_TRUE(s->Eintrag[0]->EditButton->isEnabled());
}

TEST_F(LogbuchSeite, NotesAreAddedAndEditedThroughTheKeyboardTouchingOnlyTheirLine)
{
    const QByteArray vorher = "1000#null\r\n" + Zeile(JETZT_MS - 5000, "eins") + "1002#mit # Raute\r\n" +
                              Zeile(JETZT_MS - 3000, "drei");
    Datei(vorher);
    auto *s = Zeige();
    Keyboard *k = s->lineEditkeyboard;
    // Leaves page 0 first; otherwise the checks for page 0 after the new-entry key would hold
    // without it doing anything.
    Klick(s->ButDown);

    // New: the keyboard opens empty and modal over page 0.
    Klick(s->Button_Neuer_Eintrag);
    EXPECT_TRUE(k->isVisible());
    EXPECT_TRUE(k->isModal());
    EXPECT_TRUE(k->lineEdit->text().isEmpty());
    EXPECT_EQ(s->SeiteX, 0);
    EXPECT_EQ(s->LevelScrollRad->Level, 0);
    k->setText(QString::fromUtf8("Kühlventil geprüft"));
    Bildschirm::Foto(k, QStringLiteral("logbuch_tastatur"));
    k->on_enterButton_clicked();
    // The new line goes at the end of the file, stamped with the held clock. The literal is split
    // before "ft" because a hex escape takes every hex digit after it, and 'f' would be read as
    // part of \xbc.
    const QByteArray mitNeuem = vorher + Zeile(JETZT_MS, "K\xc3\xbchlventil gepr\xc3\xbc" "ft");
    EXPECT_EQ(Inhalt(), mitNeuem);
    EXPECT_EQ(Texte(s)[0], QString::fromUtf8("Kühlventil geprüft"));

    // Edit "eins" (row 2, beside the "#" line): same time stamp, new text.
    LogbuchEintrag *eins = s->Eintrag[2];
    ASSERT_EQ(eins->LogText->text(), "eins");
    Klick(eins->EditButton);
    EXPECT_TRUE(k->isModal());
    EXPECT_EQ(k->lineEdit->text(), "eins");
    k->setText("eins, korrigiert");
    k->on_enterButton_clicked();
    QByteArray bearbeitet = mitNeuem;
    bearbeitet.replace("#eins\r\n", "#eins, korrigiert\r\n");
    EXPECT_EQ(Inhalt(), bearbeitet);
    // The time stamp was kept, so the entry stays in the same row after the refill.
    EXPECT_EQ(s->Eintrag[2]->LogText->text(), "eins, korrigiert");

    // The keyboard is no longer tied to a row: Enter again writes nothing.
    k->setText("nochmal");
    k->on_enterButton_clicked();
    // Closed without Enter, or Enter on an empty text: nothing either.
    Klick(s->Eintrag[1]->EditButton);
    k->on_pushButtonClose_clicked();
    Klick(s->Button_Neuer_Eintrag);
    k->setText(QString());
    k->on_enterButton_clicked();
    // One comparison covers all three attempts: had any of them written, the file would differ
    // from the state after the edit.
    EXPECT_EQ(Inhalt(), bearbeitet);
}

TEST_F(LogbuchSeite, LongNoteShowsTheLinesThatFitEndingInAnEllipsisAndIsEditedWhole)
{
    const QString lang = QString::fromUtf8("Pumpe getauscht, Dichtung am Ausgang erneuert, Anlage entlüftet, "
                                           "Filter gereinigt und Kühlventil auf Durchgang geprüft; nächste Wartung "
                                           "in drei Monaten");
    const QString wort = QString(90, QLatin1Char('W')); // one word wider than the box
    const QString zwei = QStringLiteral("Dichtung am Pumpenausgang erneuert, Anlage auf Leckage gepr\u00fcft");
    // Its second line, shortened, measures the box's width in whole pixels
    // and a little more in the label's own layout.
    const QString knapp = QString::fromUtf8("ersetzt Sicherheitstemperaturbegrenzer ersetzt Temperaturfühler "
                                            "( Kühlventil geprüft )");
    // Written oldest first, so the rows show them the other way round: zwei in row 0, then wort,
    // lang and knapp.
    Datei(Zeile(JETZT_MS - 4000, knapp.toUtf8().constData()) + Zeile(JETZT_MS - 3000, lang.toUtf8().constData()) +
          Zeile(JETZT_MS - 2000, wort.toUtf8().constData()) + Zeile(JETZT_MS - 1000, zwei.toUtf8().constData()));
    auto *s = Zeige();
    Bildschirm::Foto(s, QStringLiteral("logbuch_lange_notizen"));
    const struct {
        LogbuchEintrag *z;
        QString notiz;
        bool gekuerzt;
    } faelle[] = {{s->Eintrag[0], zwei, false},
                  {s->Eintrag[1], wort, true},
                  {s->Eintrag[2], lang, true},
                  {s->Eintrag[3], knapp, true}};
    for (const auto &f : faelle) {
        const QLabel *l = f.z->LogText;
        // The label's text carries its own line breaks, so each piece is one line as shown and can
        // be measured alone.
        const QStringList zeilen = l->text().split(QLatin1Char('\n'));
        EXPECT_EQ(zeilen.size(), 2) << qPrintable(f.notiz);
        const QFontMetrics fm(l->font());
        for (const QString &z : zeilen)
            EXPECT_LE(fm.horizontalAdvance(z), l->width()) << qPrintable(z);
        // The label's own wrapping keeps these lines, and their line
        // spacing fills its box.
        const QRect feld(0, 0, l->width(), 4000);
        // Measures the text once with word wrap and once with its own breaks alone. Equal heights
        // mean the wrapping added no third line; the 4000 leaves room for one to show up in the
        // measurement.
        EXPECT_EQ(fm.boundingRect(feld, Qt::TextWordWrap, l->text()).height(), fm.boundingRect(feld, 0, l->text()).height());
        EXPECT_LE(zeilen.size() * fm.lineSpacing(), l->height());
        EXPECT_EQ(zeilen.last().endsWith(QChar(0x2026)), f.gekuerzt) << qPrintable(zeilen.last());
        if (!f.gekuerzt) {
            // Joining with a space gives back the note, so the break replaced a space and no
            // character was lost.
            EXPECT_EQ(zeilen.join(QLatin1Char(' ')), f.notiz);
        }
        // The row keeps the whole note in Text beside the shortened label, and that is what the
        // editor must start from.
        EXPECT_EQ(f.z->Text, f.notiz);
    }
    // Editing starts from the whole note, and keeps it whole.
    Klick(s->Eintrag[2]->EditButton);
    Keyboard *k = s->lineEditkeyboard;
    EXPECT_EQ(k->lineEdit->text(), lang);
    // Enter without a change. If the label's text had been handed to the keyboard, the file would
    // now hold the shortened note with its ellipsis.
    k->on_enterButton_clicked();
    EXPECT_TRUE(Inhalt().contains(lang.toUtf8()));
}

TEST_F(LogbuchSeite, DeleteAsksAndOnYesRemovesExactlyThatEntrysLine)
{
    const QByteArray vorher = Zeile(JETZT_MS - 4000, "null") + "1001#mit # Raute\r\n" +
                              Zeile(JETZT_MS - 2000, "zwei") + Zeile(JETZT_MS - 1000, "drei");
    Datei(vorher);
    auto *s = Zeige();
    LogbuchEintrag *zwei = s->Eintrag[1];
    ASSERT_EQ(zwei->LogText->text(), "zwei");
    {
        // Set up before the click, because the question is asked and answered while Klick runs.
        // Links declines, Rechts in the later blocks agrees, and gesehen collects the questions'
        // texts.
        Bediener abbruch(Bediener::Links);
        Klick(zwei->DeleteButton);
        // Stops the test here if no question came, since the next lines read gesehen[0].
        ASSERT_EQ(abbruch.gesehen.size(), 1u);
        EXPECT_TRUE(abbruch.gesehen[0].contains("\"zwei\"")) << qPrintable(abbruch.gesehen[0]);
        EXPECT_FALSE(abbruch.gesehen[0].contains('#'));
    }
    EXPECT_EQ(Inhalt(), vorher);
    {
        Bediener ja(Bediener::Rechts);
        Klick(zwei->DeleteButton);
    }
    QByteArray nachher = vorher;
    // Cuts the line out with its stamp and CR LF, so the expected file has neither an empty line
    // nor a changed neighbour.
    nachher.remove(vorher.indexOf(Zeile(JETZT_MS - 2000, "zwei")), Zeile(JETZT_MS - 2000, "zwei").size());
    EXPECT_EQ(Inhalt(), nachher);
    EXPECT_EQ(Texte(s), (QStringList{"drei", "null", "", "", "", ""}));
    // The entry below the "#" line (line 0) goes just as exactly.
    {
        Bediener ja(Bediener::Rechts);
        Klick(s->Eintrag[1]->DeleteButton);
    }
    // The "#" line is still there although the screen does not show it: deleting removes one line
    // and does not rewrite the file from the visible entries.
    EXPECT_EQ(Inhalt(), "1001#mit # Raute\r\n" + Zeile(JETZT_MS - 1000, "drei"));
}

TEST_F(LogbuchSeite, InfoKeyOpensTheLogBookAndLogwindowGoesWithTheScreen)
{
    Datei(Eintraege(1));
    AktMenu = &MenuInfo;
    MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b_.fenster, 0);
    auto *info = dynamic_cast<AnzeigeInfo *>(LastWindow);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ButLogbuch->geometry(), QRect(360, 250, 82, 82));
    EXPECT_EQ(info->ButLogbuch->Released_Picture.size(), QSize(82, 82));
    EXPECT_EQ(info->ButLogbuch->ClickedPicture.size(), QSize(82, 82));
    // From here the key itself has to set AktMenu, create the screen and note the menu it came
    // from; the test only reads the results.
    Klick(info->ButLogbuch);
    EXPECT_EQ(AktMenu, &MenuLogbuch);
    auto *s = dynamic_cast<AnzeigeLogbuch *>(LastWindow);
    ASSERT_TRUE(s);
    EXPECT_EQ(logwindow, s);
    EXPECT_EQ(GetLastMenu(), &MenuInfo);

    // Another screen: the log book is deleted and logwindow cleared.
    AktMenu = &MenuInfo;
    MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b_.fenster, 0);
    // The replaced screen is gone after this call, so logwindow is checked behind it.
    Bildschirm::Aufraeumen();
    EXPECT_EQ(logwindow, nullptr);

    // A row whose screen is not logwindow reaches nothing.
    LogbuchEintrag fremd(&b_.fenster);
    fremd.LogZeilenIndex = 0;
    Bediener ja(Bediener::Rechts);
    Klick(fremd.DeleteButton);
    // Saving is tried as well as deleting: both must end without a question and with the file
    // unchanged.
    fremd.InsertNewItem();
    EXPECT_TRUE(ja.gesehen.empty());
    EXPECT_EQ(Inhalt(), Eintraege(1));
}
