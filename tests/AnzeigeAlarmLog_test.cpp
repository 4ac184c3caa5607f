// The alarm log screen offscreen, in stepped time (one update call is one
// 80 ms tick), on a host root with the alarm-log file: layout and colour
// classes, filling and paging, the colour tick, help, acknowledge, delete,
// clear and save.

#include "Application/Anzeigen/AnzeigeAlarmLog.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/ParameterUmgebung.h"
#include "support/Pixel.h"
#include "support/UsbStick.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Path of the log file as the unit sees it; the tests read it through the host root. It holds 72
// slots of 10 bytes, 720 bytes in all, and is compared byte for byte.
const QString ALOG = QStringLiteral("/home/root/alog.dat");

// The fixed clock for the entries' time stamps. The layout test expects exactly this time in a
// row, so changing it here means changing the expected date text there.
QDateTime festeZeit() { return QDateTime(QDate(2026, 3, 3), QTime(14, 5)); }

// Raises unit alarm A until it is active (one log entry); AKTIV false
// clears it again, latch included.
void Alarm(eAlarmIndex a, bool aktiv = true)
{
    // The bound is inclusive, so the alarm is set AlarmDelay + 1 times: once for a delay of 0,
    // four times for a delay of 3. One call fewer would leave it below its delay.
    for (int i = 0; i <= AlarmListe[a].AlarmDelay; ++i)
        SetzeAlarmLogbuchEintrag(a, 0);
    // Clearing comes after raising, so the entry is already in the log and stays there as an
    // inactive one.
    if (!aktiv)
        QuittiereAlarmLogbuchEintrag(a, 1);
}

// N entries of inactive warnings, oldest first: AL_DRUCK_LOW, AL_DRUCK_HIGH,
// AL_DRUCK_LOW, ...
void Eintraege(int n)
{
    // The last i decides which code is newest: Eintraege(6) ends with i = 5 and so with
    // AL_DRUCK_HIGH, an odd n ends with AL_DRUCK_LOW.
    for (int i = 0; i < n; ++i)
        Alarm(i % 2 ? AL_DRUCK_HIGH : AL_DRUCK_LOW, false);
}

// Looks in the unit's table, so it suits unit alarms and not the distributor's, which have a table
// of their own.
QString Code(eAlarmIndex a) { return QString::number(AlarmListe[a].CodeNummer); }

// Fixture for the log screen. Alarms, limiter flags, key lock and USB channel are globals shared
// by all tests of the process, so SetUp gives them known values. A test then fills the log, opens
// the screen with Zeige and steps it with Takte.
class AlarmLogSeite : public ::testing::Test {
protected:
    void SetUp() override
    {
        StarteParameterSpeicher();
        // The clock is in place before a test raises its first alarm, so the entries carry the
        // fixed time.
        vSetzeAlarmZeitquelle(&festeZeit);
        LOC_Status = 0;
        // Request off and lock on is the state before a limiter reset. An acknowledge or delete
        // that resets the limiter turns both flags round, and one that does not leaves both as
        // they are.
        bResetSTB = false;
        status_lock_stb = true;
        u16SonderBefehl[0] = 0;
        UsbKanal = nullptr;
    }
    void TearDown() override
    {
        // A test may have pointed this at a channel living in its own body. That object is already
        // gone when TearDown runs, so the pointer must not outlast it.
        UsbKanal = nullptr;
        LOC_Status = 0;
        vAlarmeAufStartZustand();
        vSetzeAlarmZeitquelle(nullptr);
    }
    AnzeigeAlarmLog *Zeige()
    {
        // The screen is built the way the menu builds it: the current menu is set first, then the
        // worker creates the window and leaves it in LastWindow.
        AktMenu = &MenuAlarmLogbuch;
        MenuWorker->CreateWindowNewMenu(ANZEIGE_ALARMLOGBUCH, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeAlarmLog *>(LastWindow);
        // Qt hides a widget and puts it at the origin when it gets a new parent, so move and show
        // have to follow this call.
        s->setParent(&b.fenster);
        s->move(0, 100);
        s->show();
        return s;
    }
    // Drives the screen by hand instead of waiting for its timer: six calls stand for 480 ms.
    // Changes made behind the screen's back show in the rows after at least one such call.
    static void Takte(AnzeigeAlarmLog *s, int n)
    {
        for (int i = 0; i < n; ++i)
            s->update();
    }
    // The codes by row, top to bottom. A hidden row gives an empty string rather than being left
    // out, so index k stays row k and two snapshots can be compared with an offset.
    static std::vector<QString> Codes(AnzeigeAlarmLog *s)
    {
        std::vector<QString> c;
        for (AlarmEintrag *z : s->Eintrag)
            c.push_back(z->isHidden() ? QString() : z->LAlarmnummer->text());
        return c;
    }

    // Owns the window and the host root. As a member it exists before SetUp and until after
    // TearDown, so both can rely on it.
    Bildschirm b;
};

// ---- Layout ----

TEST_F(AlarmLogSeite, WidgetsSitAtTheirPlacesWithTheirPictures)
{
    // One active entry is enough to fill row 0, whose parts are measured below; the other rows
    // stay hidden but have their geometry all the same.
    Alarm(AL_LECKAGE);
    auto *s = Zeige();
    EXPECT_EQ(s->styleSheet(), QStringLiteral("background-color: #e3e3e3;"));
    // Each heading starts where the one before ends: 48 + 55 = 103, 103 + 55 = 158, 158 + 45 =
    // 203. A changed width therefore moves the headings to its right.
    const QRect koepfe[] = {{48, 5, 55, 20}, {103, 5, 55, 20}, {158, 5, 45, 20}, {203, 5, 70, 20}};
    const eDFTexte texte[] = {T1093_TabelleHeadDatum, T1094_TabelleHeadCode, T1095_TabelleHeadHilfe,
                              T1096_TabelleHeadEreignis};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->LKopf[i]->geometry(), koepfe[i]);
        EXPECT_EQ(s->LKopf[i]->text(), sFkt_DfText(texte[i], DF_ERSTE_ZEILE));
        EXPECT_EQ(s->LKopf[i]->font().pixelSize(), 14);
    }
    // Rows are 60 high at a pitch of 58, so neighbours overlap by two pixels. The last one starts
    // at 27 + 58 * 5 = 317 and ends at 377.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(s->Eintrag[k]->geometry(), QRect(30, 27 + 58 * k, 680, 60));
    EXPECT_EQ(s->ButDeleteAll->geometry(), QRect(723, 34, 55, 49));
    EXPECT_EQ(s->ButUSBSave->geometry(), QRect(725, 92, 49, 49));
    EXPECT_EQ(s->ButUp->geometry(), QRect(720, 200, 60, 60));
    // The indicator fills the gap between the two keys exactly: 200 + 60 = 260 and 260 + 32 = 292.
    EXPECT_EQ(s->LevelScrollRad->geometry(), QRect(720, 260, 60, 32));
    EXPECT_EQ(s->ButDown->geometry(), QRect(720, 292, 60, 60));
    EXPECT_EQ(s->ButUp->text(), QStringLiteral("\u25B2"));
    EXPECT_EQ(s->ButDown->text(), QStringLiteral("\u25BC"));
    EXPECT_EQ(s->ButUp->ButtonFarbe, QColor(128, 128, 128));
    EXPECT_EQ(s->ButUp->StatusEcke, 3);
    EXPECT_EQ(s->ButDown->StatusEcke, 12);
    EXPECT_EQ(s->ButDeleteAll->Released_Picture.size(), QSize(55, 49));
    EXPECT_EQ(s->ButUSBSave->Released_Picture.size(), QSize(49, 49));
    EXPECT_EQ(s->timer->interval(), 80);

    // These places are relative to the row, not to the screen, and so hold for a row at any
    // height.
    const AlarmEintrag *z = s->Eintrag[0];
    const struct {
        QWidget *w;
        QRect ort;
    } orte[] = {{z->AlarmPrioBild, {5, 17, 7, 26}},  {z->LDatum, {17, 15, 40, 30}},
                {z->LAlarmnummer, {62, 7, 50, 46}},  {z->HelpButton, {117, 6, 49, 49}},
                {z->LAlarmText, {171, 7, 390, 56}},  {z->QuittButton, {566, 6, 49, 49}},
                {z->DeleteButton, {620, 7, 49, 49}}};
    for (const auto &o : orte)
        EXPECT_EQ(o.w->geometry(), o.ort);
    // One label carries two lines, date above time. The day is padded with blanks, the month with
    // a zero.
    EXPECT_EQ(z->LDatum->text(), QStringLiteral("  3.03.\n 14:05 "));
    EXPECT_EQ(z->LAlarmnummer->text(), Code(AL_LECKAGE));
    EXPECT_TRUE(z->LAlarmText->wordWrap());
    // The row's two lines along its top edge.
    const QImage bild = Bild(s->Eintrag[1]->isHidden() ? s->Eintrag[0] : s->Eintrag[1]);
    EXPECT_EQ(bild.pixelColor(300, 0), QColor(160, 160, 164));
    EXPECT_EQ(bild.pixelColor(300, 1), QColor(192, 192, 192));
}

// The mark does not tell active from cleared: classes 1 and 2 share the red one, 3 and 4 the
// orange one. The acknowledge key does, being enabled for 1 and 3. Class 5 is the exception, its
// alarm active and its key off.
TEST_F(AlarmLogSeite, ColourClassDecidesMarkAndAcknowledgeKey)
{
    const struct {
        eAlarmIndex alarm;
        bool aktiv;
        int klasse;
        const char *marke, *quitt;
    } faelle[] = {
        {AL_LECKAGE, true, 1, ":/images/Alarmlog/alarm_rot", ":images/Alarmlog/ok_rot_r"},
        {AL_LECKAGE, false, 2, ":/images/Alarmlog/alarm_rot", ":images/Alarmlog/ok_rot_r"},
        {AL_DRUCK_LOW, true, 3, ":/images/Alarmlog/alarm_orange", ":images/Alarmlog/ok_blau_r"},
        {AL_DRUCK_LOW, false, 4, ":/images/Alarmlog/alarm_orange", ":images/Alarmlog/ok_blau_r"},
        {AL_ZRP2_RESET, true, 5, ":/images/Alarmlog/alarm_grau", ":images/Alarmlog/ok_blau_r"},
    };
    for (const auto &f : faelle) {
        // Each case starts from a reset alarm state, so that row 0 of the new screen shows this
        // case's alarm and not the one before.
        vAlarmeAufStartZustand();
        StarteParameterSpeicher();
        Alarm(f.alarm, f.aktiv);
        auto *s = Zeige();
        const AlarmEintrag *z = s->Eintrag[0];
        EXPECT_EQ(z->AlarmFarbe, f.klasse);
        // The mark is a label with an image tag, so its resource path can be compared as text. The
        // key holds a loaded picture and has to be compared by pixels.
        EXPECT_EQ(z->AlarmPrioBild->text(), QStringLiteral("<img src=\"%1\">").arg(QLatin1String(f.marke)));
        EXPECT_EQ(z->QuittButton->Released_Picture.toImage(), QPixmap(QLatin1String(f.quitt)).toImage()) << f.klasse;
        EXPECT_EQ(z->QuittButton->isEnabled(), f.klasse == 1 || f.klasse == 3) << f.klasse;
        Bildschirm::Aufraeumen();
    }
}

TEST_F(AlarmLogSeite, TheCircuitNumberStandsWhereTheTextMarksIt)
{
    // The circuit is passed counted from 0 and shown counted from 1: the 2 given here appears as 3
    // in the text.
    for (int i = 0; i <= AlarmListeWasserVerteiler[AL_WV_TEMP_UEBER_MAX_KREIS_X].AlarmDelay; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_TEMP_UEBER_MAX_KREIS_X, 2, 0);
    const QString roh = sFkt_DfText(T1338_H5011_TempUeberMaxLimitImKreisX, DF_ERSTE_ZEILE);
    // Checked first because the next line cuts off one character blindly: "... #" becomes "... 3".
    // With a text ending otherwise the expected string would be wrong.
    ASSERT_TRUE(roh.endsWith(QStringLiteral(" #"))) << qPrintable(roh);
    const QString mitNummer = roh.left(roh.size() - 1) + QStringLiteral("3");
    auto *s = Zeige();
    EXPECT_EQ(s->Eintrag[0]->LAlarmText->text(), mitNummer);
    QString export_;
    // The exported line must number the circuit like the row does; the text is its last field,
    // closed by a carriage return and line feed.
    CreateAlarmEintragString(export_, 0, 3);
    EXPECT_TRUE(export_.endsWith(QStringLiteral(",  ") + mitNummer + QStringLiteral("\r\n"))) << qPrintable(export_);
    // A text without the mark gets the number after it.
    for (int i = 0; i <= AlarmListeWasserVerteiler[AL_WV_BOARD].AlarmDelay; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_BOARD, 1, 0);
    // The open screen takes in the new entry at its next tick, as the newest in row 0. Circuit 1
    // passed in reads as 2.
    Takte(s, 1);
    EXPECT_EQ(s->Eintrag[0]->LAlarmText->text(),
              sFkt_DfText(T1396_H995_WasserverteilerBoardMissing, DF_ERSTE_ZEILE) + QStringLiteral(" 2"));
}

// ---- Filling and paging ----

TEST_F(AlarmLogSeite, EmptyLogHidesTheRowsAndThePagingKeys)
{
    // An empty row is hidden and carries index -1. The clear and save keys do not depend on
    // entries and stay in sight.
    auto *s = Zeige();
    for (AlarmEintrag *z : s->Eintrag) {
        EXPECT_TRUE(z->isHidden());
        EXPECT_EQ(z->AlarmIndex, -1);
    }
    EXPECT_TRUE(s->ButUp->isHidden());
    EXPECT_TRUE(s->ButDown->isHidden());
    EXPECT_TRUE(s->LevelScrollRad->isHidden());
    EXPECT_FALSE(s->ButDeleteAll->isHidden());
    EXPECT_FALSE(s->ButUSBSave->isHidden());
}

// Six entries fill one page exactly, and the paging keys are there already. Page 1 is then
// reachable though empty, and its keys must stay, or the operator could not get back.
TEST_F(AlarmLogSeite, SixEntriesFillPageZeroAndPageOneIsEmptyWithItsKeys)
{
    Eintraege(6);
    auto *s = Zeige();
    for (AlarmEintrag *z : s->Eintrag)
        EXPECT_FALSE(z->isHidden());
    EXPECT_FALSE(s->ButUp->isHidden());
    EXPECT_FALSE(s->LevelScrollRad->isHidden());
    EXPECT_EQ(s->Eintrag[0]->LAlarmnummer->text(), Code(AL_DRUCK_HIGH)) << "newest first";
    // On page 0 row k stands for entry k, counted from the newest.
    EXPECT_EQ(s->Eintrag[5]->AktIndex, 5);
    Klick(s->ButDown);
    EXPECT_EQ(s->SeiteX, 1);
    for (AlarmEintrag *z : s->Eintrag)
        EXPECT_TRUE(z->isHidden());
    EXPECT_FALSE(s->ButUp->isHidden());
    EXPECT_FALSE(s->ButDown->isHidden());
    EXPECT_FALSE(s->LevelScrollRad->isHidden());
    Klick(s->ButUp);
    EXPECT_EQ(s->SeiteX, 0);
    EXPECT_FALSE(s->Eintrag[5]->isHidden());
}

TEST_F(AlarmLogSeite, PositionIndicatorFollowsThePageAndPagingStopsAtBothEnds)
{
    // Paging is bound by the log's capacity and not by its content: 72 places at six a page give
    // pages 0 to 11, even with seven entries.
    Eintraege(7);
    auto *s = Zeige();
    // Indicator level by page number, twelve pages onto five levels: pages 4 to 6 share level 2,
    // for instance. The way back must give the same levels as the way down.
    const int stufen[] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4};
    EXPECT_EQ(s->LevelScrollRad->Level, 0);
    for (int seite = 1; seite <= 11; ++seite) {
        Klick(s->ButDown);
        EXPECT_EQ(s->SeiteX, seite);
        EXPECT_EQ(s->LevelScrollRad->Level, stufen[seite]) << seite;
    }
    Klick(s->ButDown);
    EXPECT_EQ(s->SeiteX, 11);
    for (int seite = 10; seite >= 0; --seite) {
        Klick(s->ButUp);
        EXPECT_EQ(s->LevelScrollRad->Level, stufen[seite]) << seite;
    }
    Klick(s->ButUp);
    EXPECT_EQ(s->SeiteX, 0);
    EXPECT_EQ(s->LevelScrollRad->Level, 0);
}

TEST_F(AlarmLogSeite, ANewAlarmMovesEveryEntryOfPageTwoOnePlaceDown)
{
    // Page 2 shows entries 12 to 17, so 20 entries fill it completely before and after the shift.
    Eintraege(20); // alternating codes: a shift by one place shows
    auto *s = Zeige();
    Klick(s->ButDown);
    Klick(s->ButDown);
    const std::vector<QString> vorher = Codes(s);
    const int index = s->LogIndexAlt;
    Alarm(AL_OPTIMIERUNG, false);
    Takte(s, 1);
    // The screen remembers the log's write index to notice new entries. It runs in a ring of 72,
    // so 71 is followed by 0.
    EXPECT_EQ(s->LogIndexAlt, (index + 1) % 72);
    const std::vector<QString> nachher = Codes(s);
    // Row 0 is left out: it now shows the former entry 11, which stood on page 1 and is not in the
    // snapshot.
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(nachher[k], vorher[k - 1]) << k;
    EXPECT_EQ(s->SeiteX, 2);
}

TEST_F(AlarmLogSeite, AnActiveAlarmThatClearsTurnsItsKeyOffWithinSixTicks)
{
    Eintraege(8);
    Alarm(AL_LECKAGE);
    auto *s = Zeige();
    AlarmEintrag *z = s->Eintrag[0];
    ASSERT_EQ(z->AlarmFarbe, 1);
    ASSERT_TRUE(z->QuittButton->isEnabled());
    // No entry is added here, so the write index gives the screen no hint; the row has to notice
    // the cleared alarm through its repeated colour check.
    QuittiereAlarmLogbuchEintrag(AL_LECKAGE, 0); // the condition is gone
    Takte(s, 6);                                 // 6 x 80 ms
    EXPECT_EQ(z->AlarmFarbe, 2);
    EXPECT_FALSE(z->QuittButton->isEnabled());
    EXPECT_EQ(z->AlarmPrioBild->text(), QStringLiteral("<img src=\":/images/Alarmlog/alarm_rot\">"));
}

// ---- Help and acknowledge ----

TEST_F(AlarmLogSeite, HelpShowsTheHelpTextAloneInTheLargeBox)
{
    Alarm(AL_STB, false);
    auto *s = Zeige();
    Bediener bediener(Bediener::Rechts);
    Klick(s->Eintrag[0]->HelpButton);
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], sFkt_DfText(T717_H0730_HILFE_STB, DF_GANZ));
}

TEST_F(AlarmLogSeite, AcknowledgeClearsAnActiveAlarmWithItsSideEffects)
{
    // Expected side effects: an active AL_STB requests the limiter reset and releases the lock, an
    // inactive one does neither. AL_IO_ERR_CONNECTION puts 1 into the special command, AL_LECKAGE
    // touches none of them.
    struct Fall {
        eAlarmIndex alarm;
        bool aktiv;
        bool stbReset;
        T_UNSIGNED16 sonderBefehl;
    } const faelle[] = {
        {AL_STB, true, true, 0},
        {AL_STB, false, false, 0},
        {AL_IO_ERR_CONNECTION, true, false, 1},
        {AL_LECKAGE, true, false, 0},
    };
    for (const Fall &f : faelle) {
        vAlarmeAufStartZustand();
        StarteParameterSpeicher();
        bResetSTB = false;
        status_lock_stb = true;
        u16SonderBefehl[0] = 0;
        Alarm(f.alarm, f.aktiv);
        auto *s = Zeige();
        // Enabled or not, the key's slot acts only on an active alarm.
        s->Eintrag[0]->OnQuittButtonClicked();
        EXPECT_FALSE(bFkt_AlarmAktiv(f.alarm)) << f.alarm;
        EXPECT_EQ(bResetSTB.load(), f.stbReset) << f.alarm << " " << f.aktiv;
        EXPECT_EQ(status_lock_stb.load(), !f.stbReset) << f.alarm;
        EXPECT_EQ(u16SonderBefehl[0].load(), f.sonderBefehl) << f.alarm;
        EXPECT_EQ(GetAlarmIndex(0), f.alarm) << "the entry stays in the log";
        Bildschirm::Aufraeumen();
    }
}

TEST_F(AlarmLogSeite, AcknowledgeOfADistributorAlarmClearsItInItsZone)
{
    // Circuit 4 passed in is kept as zone 5, both in the alarm table and in the row. The
    // acknowledge must use that stored zone, or it would clear a neighbour's alarm.
    for (int i = 0; i <= AlarmListeWasserVerteiler[AL_WV_TEMP_UNTER_MIN_KREIS_X].AlarmDelay; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_TEMP_UNTER_MIN_KREIS_X, 4, 0);
    ASSERT_TRUE(AlVarWV[AL_WV_TEMP_UNTER_MIN_KREIS_X][5].AlarmGesetzt.load());
    auto *s = Zeige();
    AlarmEintrag *z = s->Eintrag[0];
    EXPECT_EQ(z->EintrZone, 5);
    EXPECT_TRUE(z->QuittButton->isEnabled());
    Klick(z->QuittButton);
    EXPECT_FALSE(AlVarWV[AL_WV_TEMP_UNTER_MIN_KREIS_X][5].AlarmGesetzt.load());
    EXPECT_FALSE(bResetSTB.load());
}

// ---- Delete ----

TEST_F(AlarmLogSeite, DeletingTheNewestEntryMovesTheOthersUpAndKeepsTheWriteIndex)
{
    Eintraege(8);
    auto *s = Zeige();
    const std::vector<QString> vorher = Codes(s);
    // Entry 6 is the first one beyond the page. Its code is taken before the delete because it
    // moves up into row 5 afterwards.
    const QString siebter = [] {
        QString t;
        CreateAlarmEintragString(t, 6, 1);
        return t;
    }();
    // Deleting closes the gap from the older side, so the next alarm still goes into the same slot
    // as it would have before.
    const int index = GetZaehlerAlarmLogIndex();
    const QByteArray dateiVorher = b.root.read(ALOG);
    Klick(s->Eintrag[0]->DeleteButton);
    Takte(s, 1);
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), index);
    const std::vector<QString> nachher = Codes(s);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(nachher[k], vorher[k + 1]) << k;
    EXPECT_EQ(nachher[5], siebter);
    const QByteArray datei = b.root.read(ALOG);
    ASSERT_EQ(datei.size(), 720);
    // Slot s - 1 held entry 0; now it holds what slot s - 2 held.
    const int neuster = (index + 71) % 72;
    // Adding 71 modulo 72 steps one slot back without going negative. With a write index of 8 the
    // newest slot is 7, which takes over slot 6; with 0 it is 71, which takes over slot 70.
    EXPECT_EQ(datei.mid(10 * neuster, 10), dateiVorher.mid(10 * ((neuster + 71) % 72), 10));
    EXPECT_EQ(datei.mid(10 * ((index + 72 - 8) % 72), 10), QByteArray::fromHex("00000000ffff00000000"))
        << "the oldest place is empty";
}

TEST_F(AlarmLogSeite, DeletingResetsTheLimiterOnlyForAnAlarmStillActive)
{
    for (bool aktiv : {false, true}) {
        // Both alarms go through each round, first cleared and then active, so the same two
        // deletes are seen without and with their side effects.
        vAlarmeAufStartZustand();
        StarteParameterSpeicher();
        bResetSTB = false;
        status_lock_stb = true;
        u16SonderBefehl[0] = 0;
        Alarm(AL_STB, aktiv);
        Alarm(AL_IO_ERR_CONNECTION, aktiv);
        auto *s = Zeige();
        ASSERT_EQ(GetAlarmIndex(0), AL_IO_ERR_CONNECTION);
        Klick(s->Eintrag[0]->DeleteButton);
        // The tick brings the remaining entry up into row 0, so that the second click on the same
        // key deletes AL_STB.
        Takte(s, 1);
        EXPECT_EQ(u16SonderBefehl[0].load(), aktiv ? 1 : 0) << aktiv;
        ASSERT_EQ(GetAlarmIndex(0), AL_STB);
        Klick(s->Eintrag[0]->DeleteButton);
        Takte(s, 1);
        EXPECT_EQ(bResetSTB.load(), aktiv) << aktiv;
        EXPECT_EQ(status_lock_stb.load(), !aktiv);
        EXPECT_FALSE(bFkt_AlarmAktiv(AL_STB));
        EXPECT_EQ(GetAlarmIndex(0), AL_NO_ALARM);
        Bildschirm::Aufraeumen();
    }
}

TEST_F(AlarmLogSeite, DeleteAndClearAreRefusedUnderTheKeyLockAcknowledgeIsNot)
{
    Eintraege(3);
    Alarm(AL_LECKAGE);
    auto *s = Zeige();
    // Locked after the screen is open: the lock has to be looked up at the click, not when the
    // keys are built.
    LOC_Status = 1;
    const QByteArray datei = b.root.read(ALOG);
    Bediener bediener(Bediener::Rechts);
    Klick(s->Eintrag[0]->DeleteButton);
    Klick(s->ButDeleteAll);
    Takte(s, 1);
    ASSERT_EQ(bediener.gesehen.size(), 2u);
    for (const QString &t : bediener.gesehen)
        EXPECT_EQ(t, TextVon(T124_ParameterGesperrt));
    EXPECT_EQ(b.root.read(ALOG), datei) << "byte for byte";
    EXPECT_EQ(GetAlarmIndex(0), AL_LECKAGE);
    // Still under the lock: an operator without the right to change the log can acknowledge an
    // alarm.
    Klick(s->Eintrag[0]->QuittButton);
    EXPECT_FALSE(bFkt_AlarmAktiv(AL_LECKAGE));
}

// ---- Clear and save ----

TEST_F(AlarmLogSeite, ClearAsksAndOnYesEmptiesTheLogAndItsFile)
{
    Eintraege(9);
    auto *s = Zeige();
    const QByteArray datei = b.root.read(ALOG);
    {
        // The block ends this operator before the one who says yes takes over. Left is no, and the
        // file must then be unchanged.
        Bediener nein(Bediener::Links);
        Klick(s->ButDeleteAll);
        ASSERT_EQ(nein.gesehen.size(), 1u);
        EXPECT_EQ(nein.gesehen[0], TextVon(T223_DialogLogbuchLoeschen));
    }
    EXPECT_EQ(b.root.read(ALOG), datei);
    Bediener ja(Bediener::Rechts);
    Klick(s->ButDeleteAll);
    // Read without a tick in between: the clear writes the file itself, and it refreshes the rows
    // too, as the checks below show.
    const QByteArray leer = b.root.read(ALOG);
    ASSERT_EQ(leer.size(), 720);
    for (int slot = 0; slot < 72; ++slot)
        EXPECT_EQ(leer.mid(10 * slot, 10), QByteArray::fromHex("00000000ffff00000000")) << slot;
    for (AlarmEintrag *z : s->Eintrag)
        EXPECT_TRUE(z->isHidden());
    EXPECT_TRUE(s->ButUp->isHidden());
}

TEST_F(AlarmLogSeite, SaveKeyFollowsTheStickAndReportsOnlyAWrittenFile)
{
    UsbStick stick(b.root);
    stick.kanal.SetUsbStatus(0);
    Eintraege(2);
    auto *s = Zeige();
    EXPECT_FALSE(s->ButUSBSave->isEnabled()) << "no stick";
    EXPECT_EQ(s->ButUSBSave->Disabled_Picture.toImage(), QPixmap(":images/Allgemein/save_d").toImage());
    stick.kanal.SetUsbStatus(2);
    // The key follows the channel's status at the tick, not at the moment the status changes.
    Takte(s, 1);
    EXPECT_TRUE(s->ButUSBSave->isEnabled());

    {
        Bediener abbruch(Bediener::Links);
        Klick(s->ButUSBSave);
        ASSERT_EQ(abbruch.gesehen.size(), 1u);
        EXPECT_EQ(abbruch.gesehen[0], TextVon(T1132_AlarmListeAufUSBSchreiben));
    }
    EXPECT_TRUE(QDir(stick.Datei(QString())).entryList({QStringLiteral("ActualAlarms*.txt")}).isEmpty())
        << "cancelled: nothing written";
    // Yes: the log lies on the stick and the message says so.
    {
        Bediener ja(Bediener::Rechts);
        Klick(s->ButUSBSave);
        // Two boxes, in this order: the question and the report. After a cancel there is just the
        // question.
        ASSERT_EQ(ja.gesehen.size(), 2u);
        EXPECT_EQ(ja.gesehen[1], TextVon(T1133_AlarmListeAufUSBGeschrieben));
    }
    const QStringList dateien = QDir(stick.Datei(QString())).entryList({QStringLiteral("ActualAlarms*.txt")});
    ASSERT_EQ(dateien.size(), 1);
    const QByteArray log = stick.Lies(dateien[0]);
    EXPECT_TRUE(log.contains(Code(AL_DRUCK_HIGH).toUtf8()) && log.contains(Code(AL_DRUCK_LOW).toUtf8())) << log.constData();
    EXPECT_TRUE(stick.Frei());
    // A stick pulled while the question is open.
    {
        Bediener ja(Bediener::Rechts);
        // Runs while the question is on screen, so the stick was there at the click and is gone at
        // the yes. The key must look again after the answer and report the missing stick instead
        // of a written file.
        ja.waehrendOffen = [&] { stick.Ziehe(); };
        Klick(s->ButUSBSave);
        ASSERT_EQ(ja.gesehen.size(), 2u);
        EXPECT_EQ(ja.gesehen[1], TextVon(T339_WarnungKeinUSBStickErkannt));
    }
    Takte(s, 1);
    EXPECT_FALSE(s->ButUSBSave->isEnabled());
}

// ---- Safety ----

TEST_F(AlarmLogSeite, AnIndexOutsideTheAlarmTablesShowsAnEmptyRow)
{
    Eintraege(3);
    // Entry 1 damaged in RAM: a unit index beyond the table, a distributor
    // entry with a zone word beyond 16.
    for (auto [index, zone] : {std::pair<int, int>{AL_MAX + 5, 0}, {3, 40}}) {
        // Writes straight into the log's memory, past the functions that enter alarms. The second
        // round overwrites both fields of the same slot, so the damages do not add up.
        _sLogBuch &e = sLogBuch[i16Fkt_AlarmLogSlot(1)];
        e.Zone = T_INTEGER16(zone);
        e.Al_Index = T_INTEGER16(index);
        auto *s = Zeige();
        EXPECT_TRUE(s->Eintrag[1]->isHidden());
        EXPECT_EQ(s->Eintrag[1]->AlarmIndex, -1);
        s->Eintrag[1]->OnQuittButtonClicked();
        // Twice the six ticks in which a colour change has to show, so the repeated check also
        // passes over the damaged entry. Its neighbours must stay visible.
        Takte(s, 12);
        EXPECT_FALSE(s->Eintrag[0]->isHidden());
        EXPECT_FALSE(s->Eintrag[2]->isHidden());
        Bildschirm::Aufraeumen();
    }
}

// ---- Looks ----

TEST_F(AlarmLogSeite, FinishedLookInGermanAndEnglish)
{
    // Eight entries in the end, of which page 0 shows the six newest: red, orange and grey marks,
    // active and cleared ones, and a distributor text with its number.
    Eintraege(3);
    Alarm(AL_ZRP2_RESET);
    Alarm(AL_STB, false);
    for (int i = 0; i <= AlarmListeWasserVerteiler[AL_WV_TEMP_UEBER_MAX_KREIS_X].AlarmDelay; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_TEMP_UEBER_MAX_KREIS_X, 2, 0);
    Alarm(AL_DRUCK_HIGH);
    Alarm(AL_LECKAGE);
    HW_USB stick;
    stick.SetUsbStatus(2);
    UsbKanal = &stick;
    for (int sprache : {0, 1}) {
        // The language is set before the screen is built, so that the picture shows a screen made
        // in it.
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        auto *s = Zeige();
        Bildschirm::Foto(s, QStringLiteral("alarmlog_%1").arg(sprache ? "en" : "de"));
        for (QLabel *k : s->LKopf)
            EXPECT_LE(QFontMetrics(k->font()).horizontalAdvance(k->text()), k->width()) << qPrintable(k->text());
        for (AlarmEintrag *z : s->Eintrag) {
            if (z->isHidden())
                continue;
            EXPECT_LE(QFontMetrics(z->LAlarmnummer->font()).horizontalAdvance(z->LAlarmnummer->text()),
                      z->LAlarmnummer->width());
            // Measured at the label's own width but with 1000 pixels of height, so the wrapped
            // text takes the height it needs and can be compared with what the label offers.
            const QRect platz = QFontMetrics(z->LAlarmText->font())
                                    .boundingRect(QRect(0, 0, z->LAlarmText->width(), 1000), Qt::TextWordWrap,
                                                  z->LAlarmText->text());
            EXPECT_LE(platz.height(), z->LAlarmText->height()) << qPrintable(z->LAlarmText->text());
        }
        Bildschirm::Aufraeumen();
    }
    // The language is global, and the tests after this one expect the first one again.
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

// A language written from outside while the log is shown (through the
// parameter layer, as the companion writes it): at the next tick headings
// and entries read as on the screen opened afresh in it.
TEST_F(AlarmLogSeite, HeadingsAndEntriesFollowALanguageWrittenFromOutside)
{
    Alarm(AL_ZRP2_RESET);
    Alarm(AL_DRUCK_HIGH);
    auto texte = [](AnzeigeAlarmLog *s) {
        QStringList t;
        for (QLabel *k : s->LKopf)
            t << k->text();
        for (AlarmEintrag *z : s->Eintrag)
            if (!z->isHidden())
                t << z->LAlarmText->text();
        return t;
    };
    auto *s = Zeige();
    const QStringList deutsch = texte(s);
    // Four headings and two entries, which also proves that no further row is visible.
    ASSERT_EQ(deutsch.size(), 6);
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    Takte(s, 1);
    const QStringList gefolgt = texte(s);
    Bildschirm::Foto(s, QStringLiteral("alarmlog_sprache_en"));
    // A second screen, opened after the change, is the yardstick: the one that was already open
    // must read exactly like it.
    EXPECT_EQ(gefolgt, texte(Zeige()));
    // "Code" reads the same in both; the event heading and the texts do not.
    for (int i = 3; i < deutsch.size(); ++i)
        EXPECT_NE(gefolgt.at(i), deutsch.at(i)) << qPrintable(deutsch.at(i));
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
}

} // namespace
