// The maintenance screen offscreen: the seven values and their forms, each
// reset by click with its lock, question, counters, confirmation, refill
// and log-book event, the failure report, the way back, and screenshots.
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeReset.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/DateiGrenze.h"
#include "support/ParameterUmgebung.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The date source is handed over as a plain function, which carries no state of its own, so the
// day it reports sits here. SetUp sets it afresh, and the expected day counts and due dates below
// are worked out from it.
QDate festerTag;
QDate festesDatum() { return festerTag; }

// Expected labels and events are looked up by id instead of being spelled out, so the comparisons
// follow the language that is loaded.
QString Erste(eDFTexte id) { return sFkt_DfText(id, DF_ERSTE_ZEILE); }

// The events of the log book, oldest first.
QStringList Ereignisse()
{
    QFile f(WorkingDirectory() + QLatin1String(LOGBUCH_DATEI));
    QStringList e;
    // A log file that cannot be opened reads as an empty list, so a test can ask for the events
    // before anything was logged.
    if (!f.open(QIODevice::ReadOnly))
        return e;
    // SkipEmptyParts keeps the line end after the last entry from counting as an event. The
    // section call drops what stands before the first '#' and keeps the rest, later '#' included:
    // "a#b#c" gives "b#c".
    for (const QString &z : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        e << z.section(QLatin1Char('#'), 1);
    return e;
}

// Parameters are signed 16-bit values, so a longer count is split over two neighbouring ones, low
// half first. The cast to unsigned 16 bits must come before the widening: 100000 has the low half
// 34464, which is held as -31072 and would otherwise be sign-extended. With the cast, 34464 +
// 65536 * 1 gives 100000 again.
T_UNSIGNED32 Paar(eParameterTabelle low) { return T_UNSIGNED32(T_UNSIGNED16(para(low))) + 65536u * T_UNSIGNED16(para(low + 1)); }
T_UNSIGNED32 PaarGespeichert(eParameterTabelle low)
{
    // Same sum as Paar, but taken through get_parameter with 1 as last argument, the first of the
    // three stored forms, instead of through para().
    return T_UNSIGNED32(T_UNSIGNED16(get_parameter(low, 0, 1))) + 65536u * T_UNSIGNED16(get_parameter(low + 1, 0, 1));
}

class Wartung : public ::testing::Test {
protected:
    void SetUp() override
    {
        festerTag = QDate(2025, 3, 10);
        vSetzeDatumQuelle(&festesDatum);
        // The key lock and the remote flag are globals that the refusal cases switch on. They are
        // cleared before and after a test, so one that stops early leaves no lock behind for the
        // next.
        LOC_Status = 0;
        sio_remote = false;
        StarteParameterSpeicher();
    }
    void TearDown() override
    {
        Bildschirm::Aufraeumen();
        vSetzeDatumQuelle(nullptr);
        LOC_Status = 0;
        sio_remote = false;
    }
    // Builds the screen by way of the menu worker, as the program does, and fetches it from
    // LastWindow. Parameters and counters a test wants shown at first sight must be set before
    // this call; later changes need OnTimer().
    AnzeigeReset *Zeige()
    {
        AktMenu = &MenuReset;
        MenuWorker->CreateWindowNewMenu(RESET_MENU, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeReset *>(LastWindow);
        s->setParent(&b.fenster);
        // Qt hides a widget when its parent changes, so show() has to come after setParent().
        s->move(0, 100);
        s->show();
        b.fenster.show();
        return s;
    }
    // The point (22, 22) is about the middle of the 45 by 45 reset keys and also lies inside the
    // 50 by 50 back key. The click is delivered synchronously: a Bediener that is to answer boxes
    // must exist before it, and their outcome can be checked right after it.
    static void Klick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(22, 22)); }
    // Sets the operating time in both places, the stored pair and the running counter, so that
    // they agree. The unit is minutes, whatever the counter's name suggests. 76000 splits into
    // 10464 low and 1 high.
    static void Betriebsminuten(T_UNSIGNED32 m)
    {
        put_parameter(TIMER_LOW, 0, T_INTEGER16(m & 0xFFFF), SPEICHERN_SOFORT, FALSE);
        put_parameter(TIMER_HIGH, 0, T_INTEGER16(m >> 16), SPEICHERN_SOFORT, FALSE);
        u32_anz_betriebsstd = m;
    }

    Bildschirm b;
};

TEST_F(Wartung, LayoutFromTheMenuAndTheValuesInTheirForms)
{
    // 70000 minutes is the reading at the last service, stored below as 4464 low and 1 high. The
    // 6000 on top are 100 hours run since then, which leaves 400 of the 500-hour interval.
    Betriebsminuten(6000 + 70000);
    put_parameter(AL_SERVICE_TIMER_LOW, 0, T_INTEGER16(70000 & 0xFFFF), SPEICHERN, FALSE);
    put_parameter(AL_SERVICE_TIMER_HIGH, 0, 1, SPEICHERN, FALSE);
    put_parameter(BETRIEBSSTUNDEN_SERVICE, 0, 500, SPEICHERN, FALSE);
    put_parameter(NEXT_SERVICE_DATE, 0, T_INTEGER16(u16Fkt_TagCode(QDate(2025, 9, 1))), SPEICHERN, FALSE);
    put_parameter(DAYS_SAFTYVALVE, 0, 365, SPEICHERN, FALSE);
    // Unlike the service date above, this one is not a due day but the day the count starts from:
    // 1 March to the fixed 10 March shows as 9.
    put_parameter(NEXT_SERVICE_SAFETYVALVE, 0, T_INTEGER16(u16Fkt_TagCode(QDate(2025, 3, 1))), SPEICHERN, FALSE);
    AnzeigeReset *s = Zeige();
    const struct {
        QLabel *text, *wert;
        int y;
        eDFTexte id;
    } zeilen[] = {
        {s->LResetWartung, s->LWertWartung, 25, T820_RESET_Betriebsstunden_Stunden},
        {s->LResetWartung2, s->LWertWartung2, 49, T821_RESET_Betriebsstunden_Date},
        {s->LResetBetriebsstundenPumpe, s->LWertPumpe, 93, T822_RESET_BetriebsstdPumpe},
        {s->LResetZyklenSicherheitsVentil, s->LWertZykSicherheitsVentil, 141, T1151_RESET_ZeitSicherheitVentil},
        {s->LResetZyklenKuehlen, s->LWertZykKuehlen, 189, T823_RESET_ZyklenKuehlenVentil},
        {s->LResetZyklenFuellen, s->LWertZykFuellen, 237, T824_RESET_ZyklenVentilBefuellen},
        {s->L_ResetZyklenDavOzer, s->LWertZykDavOzer, 285, T825_RESET_ZyklenVentilDavOzer},
    };
    for (const auto &z : zeilen) {
        EXPECT_EQ(z.text->geometry(), QRect(50, z.y, 490, 35));
        EXPECT_EQ(z.wert->geometry(), QRect(550, z.y, 150, 35));
        EXPECT_EQ(z.text->text(), Erste(z.id));
        EXPECT_EQ(z.text->font().pixelSize(), 22);
        // The label has a fixed width, so a longer translation would be cut off; the text is
        // measured in the label's own font.
        EXPECT_LE(z.text->fontMetrics().horizontalAdvance(z.text->text()), 490);
    }
    int y = 20;
    for (ClickButton *t : {s->PBut_ResetWartung, s->PBut_ResetPumpe, s->PBut_ResetZyklenSicherheitsVentil,
                           s->PBut_ResetZyklenKuehlen, s->PBut_ResetZyklenFuellen, s->PBut_ResetZyklenDavOzer}) {
        EXPECT_EQ(t->geometry(), QRect(700, y, 45, 45));
        // The key faces are shared with the larger keys of other screens
        // and shrink to fit when drawn.
        EXPECT_FALSE(t->Released_Picture.isNull());
        EXPECT_FALSE(t->ClickedPicture.isNull());
        // Seven rows share six keys, because hours and date of the service are reset together.
        // Hence the larger first step from 20 to 88; after it the keys follow at 48 (136, 184,
        // 232, 280), each 5 above its row.
        y = y == 20 ? 88 : y + 48;
    }
    EXPECT_EQ(s->ButtonLinks->geometry(), QRect(10, 320, 50, 50));
    EXPECT_EQ(s->timerReset->interval(), 700);
    EXPECT_TRUE(s->LWertWartung->text().startsWith(QStringLiteral("400"))) << "500 h less the 100 run since the service";
    EXPECT_EQ(s->LWertWartung2->text(), QStringLiteral("01.09.2025"));
    EXPECT_TRUE(s->LWertZykSicherheitsVentil->text().startsWith(QStringLiteral("9"))) << "days since 1 March";
    // The pump's start reading is not set in this test, so the whole 76000 minutes count: 76030 /
    // 60 is 1267 in whole hours.
    EXPECT_TRUE(s->LWertPumpe->text().startsWith(QStringLiteral("1267"))) << "(76000 + 30) / 60";
    Bildschirm::Foto(&b.fenster, QStringLiteral("wartung_de"));

    // Interval off: both service rows, and the safety valve off: its row.
    put_parameter(BETRIEBSSTUNDEN_SERVICE, 0, -1, SPEICHERN, FALSE);
    // The two off values differ: -1 switches the service interval off, 0 days the safety valve.
    put_parameter(DAYS_SAFTYVALVE, 0, 0, SPEICHERN, FALSE);
    // Calling the timer's slot directly refreshes the labels without waiting for the 700 ms
    // interval.
    s->OnTimer();
    EXPECT_EQ(s->LWertWartung->text(), QStringLiteral("- - -"));
    EXPECT_EQ(s->LWertWartung2->text(), QStringLiteral("- - -"));
    EXPECT_EQ(s->LWertZykSicherheitsVentil->text(), Erste(T1109_OFF));
}

TEST_F(Wartung, CycleCountsAboveThousandReadWithAThousandsPoint)
{
    // The edge lies between 1000, still without a point, and 1001. The part behind the point keeps
    // its leading zeros, and a count in the millions gets no second point: 1234567 reads 1234.567.
    const struct {
        T_UNSIGNED32 zyklen;
        const char *text;
    } faelle[] = {{0, "0"}, {999, "999"}, {1000, "1000"}, {1001, "1.001"}, {12345, "12.345"}, {1234567, "1234.567"}};
    AnzeigeReset *s = Zeige();
    for (const auto &f : faelle) {
        // The running counters are set and the stored parameters left alone, so the labels must be
        // reading the former.
        u32_anz_ZaehlerZyklusKuehlen = f.zyklen;
        u32_anz_ZaehlerZyklusFuellen = f.zyklen;
        u32_anz_ZaehlerZyklusDavozer = f.zyklen;
        s->OnTimer();
        for (QLabel *l : {s->LWertZykKuehlen, s->LWertZykFuellen, s->LWertZykDavOzer})
            EXPECT_EQ(l->text(), QLatin1String(f.text)) << f.zyklen;
    }
}

// Each counter reset by click: lock, question, the counters, then message,
// refill and event in the order of the screen.
TEST_F(Wartung, EachResetClearsItsCountersConfirmsRefillsAndEntersItsEvent)
{
    // More than 65535 minutes, so the marks written by the service and pump resets need both
    // halves of their pairs.
    Betriebsminuten(100000);
    put_parameter(DAYS_SAFTYVALVE, 0, 365, SPEICHERN, FALSE);
    // 374 days before the fixed day, so a label starting with 0 must come from the reset.
    put_parameter(NEXT_SERVICE_SAFETYVALVE, 0, T_INTEGER16(u16Fkt_TagCode(QDate(2024, 3, 1))), SPEICHERN, FALSE);
    put_parameter(DAYS_SERVICE_INTERVALL, 0, 180, SPEICHERN, FALSE);
    put_parameter(BETRIEBSSTUNDEN_SERVICE, 0, 2000, SPEICHERN, FALSE);
    // A valve's count lives in three places: a 16-bit counter, a 32-bit counter and a stored pair.
    // All three start non-zero, and a reset has to clear them together. The atomics are held by
    // reference because they cannot be copied and the live objects are the ones to check.
    const struct Ventil {
        std::atomic<T_UNSIGNED16> &offen;
        std::atomic<T_UNSIGNED32> &zaehler;
        eParameterTabelle low;
    } ventile[] = {{u16ZaehlerZyklusKuehlen, u32_anz_ZaehlerZyklusKuehlen, COUNTER_VALVECOOLING_LOW},
                   {u16ZaehlerZyklusFuellen, u32_anz_ZaehlerZyklusFuellen, COUNTER_VALVEFILLING_LOW},
                   {u16ZaehlerZyklusDavozer, u32_anz_ZaehlerZyklusDavozer, COUNTER_VALVEDAVOZER_LOW}};
    for (const Ventil &v : ventile) {
        v.offen = 7;
        v.zaehler = 123456;
        // 123456 is 57920 low and 1 high. Both halves are non-zero, so a reset that cleared just
        // the low one would leave 65536 and be noticed.
        put_parameter(v.low, 0, T_INTEGER16(123456 & 0xFFFF), SPEICHERN, FALSE);
        put_parameter(v.low + 1, 0, T_INTEGER16(123456 >> 16), SPEICHERN, FALSE);
    }
    CheckStackCountDelay();
    AnzeigeReset *s = Zeige();

    const T_INTEGER16 heute = T_INTEGER16(u16Fkt_TagCode(festerTag));
    const struct {
        const char *name;
        ClickButton *taste;
        eDFTexte frage, bestaetigung;
        eMeldungIndex ereignis;
        QLabel *wert;
        const char *neu; // the value label right after the reset (its start)
        // Empty for the three valves with cycle counters, whose values are checked together after
        // the loop.
        std::function<void()> pruefe;
        // True for the service alone: its event is in the log book before the confirmation opens,
        // while the others enter theirs after it.
        bool ereignisVorMeldung;
    } faelle[] = {
        {"service", s->PBut_ResetWartung, T325_DIALOG_WartungDurchfuehren, T353_DIALOG_WartungsZaehlerZurueckgesetzt,
         ME_RESET_WARTUNG, s->LWertWartung, "2000",
         [&] {
             // 180 days from the fixed 10 March 2025 is 6 September 2025.
             EXPECT_EQ(para(NEXT_SERVICE_DATE), u16Fkt_TagCode(festerTag.addDays(180)));
             // The service reset does not zero a counter but stores the present operating minutes
             // as the new mark. Nothing has run since then, so the label shows the full 2000
             // hours.
             EXPECT_EQ(Paar(AL_SERVICE_TIMER_LOW), 100000u);
         },
         true},
        {"pump", s->PBut_ResetPumpe, T1196_DIALOG_ZaehlerZuruecksetzen, T1197_DIALOG_ZaehlerZurueckgesetzt,
         ME_RESET_COUNTER_PUMP, s->LWertPumpe, "0",
         [&] {
             // The pump works the same way: its hours are the operating time less this mark.
             EXPECT_EQ(Paar(PUMPE_TIMER_LOW), 100000u);
         },
         false},
        {"safety valve", s->PBut_ResetZyklenSicherheitsVentil, T1196_DIALOG_ZaehlerZuruecksetzen,
         T1197_DIALOG_ZaehlerZurueckgesetzt, ME_RESET_COUNTER_SAFETYVALVE, s->LWertZykSicherheitsVentil, "0",
         [&] { EXPECT_EQ(para(NEXT_SERVICE_SAFETYVALVE), heute); }, false},
        {"cooling valve", s->PBut_ResetZyklenKuehlen, T1196_DIALOG_ZaehlerZuruecksetzen,
         T1197_DIALOG_ZaehlerZurueckgesetzt, ME_RESET_COUNTER_VALVECOOLING, s->LWertZykKuehlen, "0", {}, false},
        {"filling valve", s->PBut_ResetZyklenFuellen, T1196_DIALOG_ZaehlerZuruecksetzen,
         T1197_DIALOG_ZaehlerZurueckgesetzt, ME_RESET_COUNTER_VALVEFILLING, s->LWertZykFuellen, "0", {}, false},
        {"DavOzer valve", s->PBut_ResetZyklenDavOzer, T1196_DIALOG_ZaehlerZuruecksetzen,
         T1197_DIALOG_ZaehlerZurueckgesetzt, ME_RESET_COUNTER_VALVEDAVOZER, s->LWertZykDavOzer, "0", {}, false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // The cases run one after another on the same screen and log book, so the list is taken
        // anew for each and must grow by exactly one event.
        const QStringList vorher = Ereignisse();
        int ereignisseBeiMeldung = -1;
        Bediener bediener(Bediener::Rechts);
        // Runs for the question and again for the confirmation, and the later value stays. For the
        // service that is the old count plus one, for the others the old count; -1 would mean that
        // no box opened.
        bediener.waehrendOffen = [&] { ereignisseBeiMeldung = Ereignisse().size(); };
        Klick(f.taste);
        ASSERT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(f.frage), TextVon(f.bestaetigung)}));
        // The stream operator appends in place, so a copy of the earlier list is extended.
        EXPECT_EQ(Ereignisse(), QStringList(vorher) << Erste(MeldungListe[f.ereignis]));
        EXPECT_EQ(ereignisseBeiMeldung, vorher.size() + (f.ereignisVorMeldung ? 1 : 0)) << "event and message in order";
        EXPECT_TRUE(f.wert->text().startsWith(QLatin1String(f.neu))) << qPrintable(f.wert->text()) << " at once";
        // Calling an empty std::function throws, so the cases without a check of their own are
        // skipped.
        if (f.pruefe)
            f.pruefe();
    }
    for (const Ventil &v : ventile) {
        EXPECT_EQ(v.offen.load(), 0);
        EXPECT_EQ(v.zaehler.load(), 0u);
        EXPECT_EQ(Paar(v.low), 0u);
    }
    // The checks above went through para(); the stored forms are read only after this call. The
    // third form of 0 is -1, since inverting its bits sets them all.
    CheckStackCountDelay();
    // Both stored triples of each pair: value, copy and complement of 0.
    for (const Ventil &v : ventile)
        for (int p = v.low; p <= v.low + 1; ++p)
            EXPECT_EQ((std::array<T_INTEGER32, 3>{get_parameter(p, 0, 1), get_parameter(p, 0, 2), get_parameter(p, 0, 3)}),
                      (std::array<T_INTEGER32, 3>{0, 0, -1}))
                << "parameter " << p;
    EXPECT_EQ(PaarGespeichert(PUMPE_TIMER_LOW), 100000u);
    EXPECT_EQ(PaarGespeichert(AL_SERVICE_TIMER_LOW), 100000u);
    EXPECT_EQ(get_parameter(NEXT_SERVICE_SAFETYVALVE, 0, 1), heute);
    EXPECT_EQ(err8.load(), 0);
}

// The pump's hours after its reset, rounded to the nearest hour.
TEST_F(Wartung, PumpHoursRoundFromTheReset)
{
    // The reset below stores 200000 as the pump's mark, so the minutes in the table are exactly
    // the pump's running time.
    Betriebsminuten(200000);
    AnzeigeReset *s = Zeige();
    Bediener bediener(Bediener::Rechts);
    Klick(s->PBut_ResetPumpe);
    // Half an hour is added before dividing by 60: 29 gives 59 / 60 = 0, 30 gives 60 / 60 = 1, 89
    // gives 119 / 60 = 1 and 90 gives 120 / 60 = 2.
    const struct {
        T_UNSIGNED32 minuten;
        const char *stunden;
    } faelle[] = {{0, "0"}, {29, "0"}, {30, "1"}, {59, "1"}, {89, "1"}, {90, "2"}};
    for (const auto &f : faelle) {
        u32_anz_betriebsstd = 200000 + f.minuten;
        s->OnTimer();
        // A narrow no-break space (U+202F) parts number and unit. Cutting there compares the whole
        // number, where a test of the start alone would also take 12 for 1.
        EXPECT_EQ(s->LWertPumpe->text().section(QChar(0x202F), 0, 0), QLatin1String(f.stunden)) << f.minuten;
    }
}

TEST_F(Wartung, RefusalsAskNothingAndChangeNothing)
{
    // Markers that a reset would overwrite: 5 with the present operating minutes, 55 with 0.
    put_parameter(PUMPE_TIMER_LOW, 0, 5, SPEICHERN, FALSE);
    u32_anz_ZaehlerZyklusKuehlen = 55;
    const struct {
        const char *name;
        std::function<void()> zustand;
        // A pointer to member, because each case builds its own screen and no key exists yet when
        // the table is set up.
        ClickButton *AnzeigeReset::*taste;
        eDFTexte meldung;
    } faelle[] = {
        {"safety valve off", [] { put_parameter(DAYS_SAFTYVALVE, 0, 0, SPEICHERN, FALSE); },
         &AnzeigeReset::PBut_ResetZyklenSicherheitsVentil, T222_DialogMeldungParameterAus},
        {"interval off", [] { put_parameter(BETRIEBSSTUNDEN_SERVICE, 0, -1, SPEICHERN, FALSE); },
         &AnzeigeReset::PBut_ResetWartung, T362_DIALOG_WartungIntervallAus},
        {"remote control: pump", [] { sio_remote = true; }, &AnzeigeReset::PBut_ResetPumpe, T111_ParameterRemote},
        {"remote control: service", [] { sio_remote = true; }, &AnzeigeReset::PBut_ResetWartung, T111_ParameterRemote},
        {"key lock: cooling valve", [] { LOC_Status = 1; }, &AnzeigeReset::PBut_ResetZyklenKuehlen,
         T124_ParameterGesperrt},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        f.zustand();
        // Read after the case's state is set, so that the comparison below sees the effect of the
        // click alone.
        const T_INTEGER16 datum = T_INTEGER16(para(NEXT_SERVICE_DATE));
        const T_INTEGER16 ventil = T_INTEGER16(para(NEXT_SERVICE_SAFETYVALVE));
        AnzeigeReset *s = Zeige();
        Bediener bediener(Bediener::Rechts);
        Klick(s->*f.taste);
        // The list must hold the refusal and nothing else; a question asked before or after it
        // would add an entry.
        EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(f.meldung)}) << "no question";
        EXPECT_EQ(para(NEXT_SERVICE_DATE), datum);
        EXPECT_EQ(para(NEXT_SERVICE_SAFETYVALVE), ventil);
        EXPECT_EQ(para(PUMPE_TIMER_LOW), 5);
        EXPECT_EQ(u32_anz_ZaehlerZyklusKuehlen.load(), 55u);
        EXPECT_TRUE(Ereignisse().isEmpty());
        sio_remote = false;
        LOC_Status = 0;
        // The parameters changed by the case are undone, which takes the marker 5 with them, so it
        // is written again for the next round.
        SetzeParameterZurueck();
        put_parameter(PUMPE_TIMER_LOW, 0, 5, SPEICHERN, FALSE);
        Bildschirm::Aufraeumen();
    }
}

TEST_F(Wartung, ResetWhoseStoreFailsSaysSoAndCancelDoesNothing)
{
    u32_anz_ZaehlerZyklusFuellen = 77;
    AnzeigeReset *s = Zeige();
    // The screen's refresh is run by hand: its 700 ms timer would show the
    // store's own message over the failure box or after it, by where its
    // phase falls in the box's half-second tap guard.
    s->timerReset->stop();
    {
        // The inner block ends this operator before the next one is made, so the two never compete
        // for a box.
        Bediener abbruch(Bediener::Links);
        Klick(s->PBut_ResetZyklenFuellen);
        EXPECT_EQ(abbruch.gesehen, std::vector<QString>{TextVon(T1196_DIALOG_ZaehlerZuruecksetzen)});
        EXPECT_EQ(u32_anz_ZaehlerZyklusFuellen.load(), 77u);
        EXPECT_TRUE(Ereignisse().isEmpty());
    }
    // The counters are stored at once, not queued: the EEPROM file takes
    // no write while the question is answered (a file size limit of one
    // byte), and takes writes again once the outcome is shown.
    put_parameter(COUNTER_VALVEFILLING_LOW, 0, 77, SPEICHERN_SOFORT, FALSE);
    // The limit holds as long as this object lives. It is declared before the operator whose
    // callback uses it, and so is destroyed after it.
    std::unique_ptr<DateiGrenze> voll;
    Bediener bediener(Bediener::Rechts);
    bediener.waehrendOffen = [&] {
        // The box now open is already in the list: size 1 is the question, where the limit is set
        // before the answer triggers the store. The second box is the outcome, where it is lifted.
        if (bediener.gesehen.size() == 1)
            voll = std::make_unique<DateiGrenze>(1);
        else
            voll.reset();
    };
    Klick(s->PBut_ResetZyklenFuellen);
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T1196_DIALOG_ZaehlerZuruecksetzen),
                                                      TextVon(T826_DIALOG_ZuruecksetzenFehlgeschlagen)}));
    // The failed store still enters its event. There is just one, as the cancelled attempt before
    // it entered none.
    EXPECT_EQ(Ereignisse(), QStringList{Erste(MeldungListe[ME_RESET_COUNTER_VALVEFILLING])});
    EXPECT_EQ(err8.load(), 0) << "the failure's message names the parameter memory";
    // The next refresh shows no second box for it.
    s->OnTimer();
    s->OnTimer();
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T1196_DIALOG_ZaehlerZuruecksetzen),
                                                      TextVon(T826_DIALOG_ZuruecksetzenFehlgeschlagen)}));
}

TEST_F(Wartung, BackKeyReturnsToTheInfoScreen)
{
    AktMenu = &MenuInfo;
    MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b.fenster, 0);
    auto *info = dynamic_cast<AnzeigeInfo *>(LastWindow);
    info->setParent(&b.fenster);
    // Reaches the maintenance screen by the key a user would press, so that the way back starts
    // from the real way in. The new screen then stands in LastWindow.
    QTest::mouseClick(info->ButResetWartung, Qt::LeftButton);
    auto *s = dynamic_cast<AnzeigeReset *>(LastWindow);
    ASSERT_NE(s, nullptr);
    Klick(s->ButtonLinks);
    EXPECT_EQ(AktMenu, &MenuInfo);
    EXPECT_NE(dynamic_cast<AnzeigeInfo *>(LastWindow), nullptr);
}

TEST_F(Wartung, ScreenForReviewInEnglish)
{
    // The language has to be loaded before Zeige(), since the labels are checked as built, without
    // a refresh.
    ASSERT_EQ(i32Fkt_InitSprachen(1), 1);
    put_parameter(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE);
    // Gives the picture a value with a thousands point, 12.345.
    u32_anz_ZaehlerZyklusKuehlen = 12345;
    AnzeigeReset *s = Zeige();
    for (QLabel *l : {s->LResetWartung, s->LResetWartung2, s->LResetBetriebsstundenPumpe,
                      s->LResetZyklenSicherheitsVentil, s->LResetZyklenKuehlen, s->LResetZyklenFuellen,
                      s->L_ResetZyklenDavOzer})
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
    Bildschirm::Foto(&b.fenster, QStringLiteral("wartung_en"));
}

} // namespace
