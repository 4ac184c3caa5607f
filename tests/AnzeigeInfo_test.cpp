// The service info screen offscreen: its rows from the menu and the unit's
// configuration, the keys' states, the factory reset with its lock, its
// outcome and the backup set restored, the diagnosis start, the ways into
// the sub-screens and the start of the software update.
#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/AnzeigeErsatzTeile.h"
#include "Application/Anzeigen/AnzeigeImportExport.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeKontakt.h"
#include "Application/Anzeigen/AnzeigeLogbuch.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Anzeigen/AnzeigeReset.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Rows and log lines carry only the first line of a text, so expected texts are cut the same way
// before they are compared.
QString Erste(eDFTexte id) { return sFkt_DfText(id, DF_ERSTE_ZEILE); }

// The log-book lines that carry event M.
int ImLogbuch(eMeldungIndex m)
{
    // MeldungListe turns the event index into its text id. A line counts when it ends in '#'
    // followed by the first line of that text; the '#' keeps a text that is merely the tail of a
    // longer one from being counted.
    int n = 0;
    for (const QString &z : LogbuchZeilen())
        n += z.endsWith(QLatin1Char('#') + Erste(MeldungListe[m]));
    return n;
}

// Fixture around one offscreen window. gtest builds a new object for each test, so b is fresh
// every time, while the lock, remote, running and USB globals outlive it and are put back by hand.
class Info : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A key lock or remote control left on would make the factory reset refuse, and a running
        // unit would block the update, so each test starts with all three off.
        LOC_Status = 0;
        sio_remote = false;
        ses_ein_flag = false;
    }
    void TearDown() override
    {
        // Runs while b still exists: the fixture's members are destroyed only after TearDown, and
        // the screens are children of b's window.
        Bildschirm::Aufraeumen();
        LOC_Status = 0;
        sio_remote = false;
        ses_ein_flag = false;
        // The update test points this at a channel on its own stack, which is gone by the time
        // TearDown runs; the pointer must not outlive it.
        UsbKanal = nullptr;
    }
    // The info screen as the navigation bar's info key opens it.
    AnzeigeInfo *Zeige()
    {
        // The tests compare AktMenu with MenuInfo after a cancel or a way back, so it is set
        // together with the window. CreateWindowNewMenu hands the new screen over in LastWindow.
        AktMenu = &MenuInfo;
        MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeInfo *>(LastWindow);
        // setParent hides a widget in Qt, which is why show() has to follow. The move shifts only
        // the screen itself: the geometries the tests compare are relative to the parent and do
        // not contain the 100.
        s->setParent(&b.fenster);
        s->move(0, 100);
        s->show();
        // isVisible() is true only if all ancestors are shown as well; without this line the row
        // checks would see hidden labels.
        b.fenster.show();
        return s;
    }
    // The point is relative to the key and lies near the middle of both key sizes, 84 and 82
    // pixels square.
    static void Klick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40)); }
    // Bits in setzen are switched on, then those in loeschen off, so a bit given in both ends up
    // off. Example: 0101 with setzen 0010 and loeschen 0001 gives 0110. A 0 leaves the word alone
    // on that side.
    static void Konfiguration(T_UNSIGNED32 setzen, T_UNSIGNED32 loeschen)
    {
        rz[0].status_betriebsart = (rz[0].status_betriebsart.load() | setzen) & ~loeschen;
    }

    Bildschirm b;
};

TEST_F(Info, RowsFollowTheDistributorAndTheServiceInterval)
{
    // The captions are listed from top to bottom. The distributor's row comes in as the fourth and
    // pushes the hours and the service rows down by one, which is why the checks below count those
    // from the end: n - 3 hours, n - 2 service date, n - 1 its continuation.
    const struct {
        const char *name;
        bool verteiler;
        T_INTEGER16 service;
        QStringList texte;
        QStringList werte; // empty: not compared
    } faelle[] = {
        {"unit alone", false, 4000,
         {Erste(T185_InfoGeraeteNr), Erste(T187_InfoSW_Version), Erste(T517_SW_VersionIO_Diagnose),
          Erste(T186_InfoBetriebsstunden), Erste(T565_ServiceIntervallDatum), Erste(T827_INFO_OderIn)},
         {}},
        {"with distributor 1", true, 4000,
         {Erste(T185_InfoGeraeteNr), Erste(T187_InfoSW_Version), Erste(T517_SW_VersionIO_Diagnose),
          Erste(T1394_InfoSW_VersionWV_1), Erste(T186_InfoBetriebsstunden), Erste(T565_ServiceIntervallDatum),
          Erste(T827_INFO_OderIn)},
         {}},
        {"interval off", false, -1, {}, {"- - -", "- - -"}},
        {"interval off with distributor 1", true, -1, {}, {"- - -", "- - -"}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // Defaults first, so that no value of the previous case, such as an interval of -1,
        // reaches the next one.
        SetzeParameterZurueck();
        // The bit is passed either as the one to set or as the one to clear, so a case without the
        // distributor also removes what an earlier case had set.
        Konfiguration(f.verteiler ? T_UNSIGNED32(KONF_VERTEILER_1) : 0u, f.verteiler ? 0u : T_UNSIGNED32(KONF_VERTEILER_1));
        put_parameter(DEVICE_NR_LO, 0, 4242, NUR_RAM, FALSE);
        put_parameter(DEVICE_NR_HI, 0, 1, NUR_RAM, FALSE); // 65536 + 4242
        put_parameter(BETRIEBSSTUNDEN_SERVICE, 0, f.service, NUR_RAM, FALSE);
        // The counter runs in minutes: 6000 / 60 = 100. The hours row starts with that figure, and
        // the remaining service time is 4000 - 100 = 3900.
        u32_anz_betriebsstd = 6000; // 100 h
        // Board 2 answers on the bus, but the unit has distributor 1 alone.
        put_parameter(SW_VERSION_WV_1, 0, 110, NUR_RAM, FALSE);
        put_parameter(SW_VERSION_WV_2, 0, 120, NUR_RAM, FALSE);
        AnzeigeInfo *s = Zeige();
        const int n = f.verteiler ? 7 : 6;
        // Stops the test on a wrong count, because n picks the rows for the checks that follow.
        ASSERT_EQ(s->AnzahlZeilen, n);
        // All seven label pairs exist in either case; with six rows the last pair is only hidden.
        // The geometry is therefore checked for hidden labels too, the seventh lying at y = 70 +
        // 24 * 6 = 214.
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(s->LabelsParaText[r]->isVisible(), r < n) << r;
            EXPECT_EQ(s->LabelsParaValue[r]->isVisible(), r < n) << r;
            EXPECT_EQ(s->LabelsParaText[r]->geometry(), QRect(30, 70 + 24 * r, 140, 18));
            EXPECT_EQ(s->LabelsParaValue[r]->geometry(), QRect(185, 70 + 24 * r, 120, 18));
        }
        if (!f.texte.isEmpty()) {
            for (int r = 0; r < n; ++r)
                EXPECT_EQ(s->LabelsParaText[r]->text(), f.texte[r]) << r;
        }
        // The two 16-bit halves are joined to one number: 1 * 65536 + 4242 = 69778.
        EXPECT_EQ(s->LabelsParaValue[0]->text(), QStringLiteral("69778"));
        if (f.verteiler) {
            // The stored 110 is shown as 1/10. Row 3 is the distributor's only when it is fitted;
            // without it the operating hours stand there.
            EXPECT_EQ(s->LabelsParaValue[3]->text(), QStringLiteral("1/10")) << "no version of a board not fitted";
        }
        // Only the start is compared, so whatever follows the figure is left open here.
        EXPECT_TRUE(s->LabelsParaValue[n - 3]->text().startsWith(QStringLiteral("100"))) << "operating hours keep their value";
        EXPECT_TRUE(s->LabelsParaText[n - 1]->alignment() & Qt::AlignRight) << "continues the service date";
        // The value -1 switches the interval off. Both service rows then show dashes, while the
        // hours row above them, already checked, is not affected.
        if (f.service == -1) {
            EXPECT_EQ(s->LabelsParaValue[n - 2]->text(), QStringLiteral("- - -"));
            EXPECT_EQ(s->LabelsParaValue[n - 1]->text(), QStringLiteral("- - -"));
        } else {
            EXPECT_TRUE(s->LabelsParaValue[n - 1]->text().startsWith(QStringLiteral("3900"))) << "4000 h less 100 run";
        }
        // The rows are filled when the screen is built, so each case needs a new screen after its
        // parameters are set.
        Bildschirm::Aufraeumen();
    }
}

TEST_F(Info, KeysAtTheirPlacesDiagnosisAndMaintenanceFollowTheUnit)
{
    // Each case differs from the first in one setting only, so a key that changes its state can be
    // traced to that setting.
    const struct {
        const char *name;
        T_INTEGER16 diagnose;
        bool geraet; // KONF_TEMPERIERGERAET: a unit, not a distributor alone
    } faelle[] = {{"unit with diagnosis", 1, true}, {"diagnosis off", 0, true}, {"distributor only", 1, false}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeParameterZurueck();
        put_parameter(EN_DIAGN, 0, f.diagnose, NUR_RAM, FALSE);
        Konfiguration(f.geraet ? T_UNSIGNED32(KONF_TEMPERIERGERAET) : 0u, f.geraet ? 0u : T_UNSIGNED32(KONF_TEMPERIERGERAET));
        AnzeigeInfo *s = Zeige();
        // The diagnosis key follows EN_DIAGN alone and stays enabled for a distributor without a
        // unit. The maintenance reset follows the unit bit alone, and the service ticket key is
        // expected disabled in all three cases.
        const struct {
            ClickButton *t;
            QRect r;
            bool an;
        } tasten[] = {
            {s->ButWerksReset, {340, 80, 84, 84}, true},
            {s->ButDiagnose, {440, 80, 84, 84}, f.diagnose != 0},
            {s->ButServiceTicket, {540, 80, 84, 84}, false},
            {s->ButFirmwareUpdate, {640, 80, 84, 84}, true},
            {s->ButKontakt, {90, 250, 82, 82}, true},
            {s->ButUpDown, {225, 250, 82, 82}, true},
            {s->ButLogbuch, {360, 250, 82, 82}, true},
            {s->ButErsatzteile, {495, 250, 82, 82}, true},
            {s->ButResetWartung, {630, 250, 82, 82}, f.geraet},
        };
        for (const auto &t : tasten) {
            EXPECT_EQ(t.t->geometry(), t.r);
            EXPECT_EQ(t.t->isEnabled(), t.an) << t.r.x() << "," << t.r.y();
            // The pictures for the released and the pressed state must both have the key's own
            // size, 84 square in the upper row and 82 in the lower.
            EXPECT_EQ(t.t->Released_Picture.size(), t.r.size());
            EXPECT_EQ(t.t->ClickedPicture.size(), t.r.size());
        }
        Bildschirm::Aufraeumen();
    }
}

// Lower keys: each opens its screen with the info menu on the history, so
// that the screen's back key leads here again.
TEST_F(Info, LowerKeysOpenTheirScreensWithTheWayBack)
{
    // A pointer to member names the key, so one loop can press a different key on each new screen.
    // The casts in the lambdas turn into bool: a window of another class gives a null pointer and
    // so false.
    const struct {
        ClickButton *AnzeigeInfo::*taste;
        const sMenu *menue;
        std::function<bool(QDialog *)> ist;
    } faelle[] = {
        {&AnzeigeInfo::ButKontakt, &MenuKontakt, [](QDialog *d) { return dynamic_cast<AnzeigeKontakt *>(d); }},
        {&AnzeigeInfo::ButUpDown, &MenuUpDown, [](QDialog *d) { return dynamic_cast<AnzeigeImportExport *>(d); }},
        {&AnzeigeInfo::ButLogbuch, &MenuLogbuch, [](QDialog *d) { return dynamic_cast<AnzeigeLogbuch *>(d); }},
        {&AnzeigeInfo::ButErsatzteile, &MenuErsatzteile,
         [](QDialog *d) { return dynamic_cast<AnzeigeErsatzTeile *>(d); }},
        {&AnzeigeInfo::ButResetWartung, &MenuReset, [](QDialog *d) { return dynamic_cast<AnzeigeReset *>(d); }},
    };
    // Stands in for the operator: it answers message boxes with the given side and notes their
    // texts in gesehen. It lives across the whole loop, so the check at the end covers all five
    // keys.
    Bediener bediener(Bediener::Rechts);
    for (const auto &f : faelle) {
        // The menu state goes back to its start before each key; otherwise an entry left by the
        // previous case could be the MenuInfo that GetLastMenu() is expected to return.
        vFkt_MenuAufStartZustand();
        AnzeigeInfo *s = Zeige();
        Klick(s->*f.taste);
        EXPECT_EQ(AktMenu, f.menue);
        EXPECT_TRUE(f.ist(LastWindow));
        EXPECT_EQ(GetLastMenu(), &MenuInfo);
        Bildschirm::Aufraeumen();
    }
    EXPECT_TRUE(bediener.gesehen.empty()) << "no question before the sub-screens";
}

// The backup set written from today's values, then working values changed
// and stored: the reset must bring the backup back.
void RichteSicherungEin()
{
    // The set has to be written, and the stores that wait have to be carried out, before any
    // working value changes. In the other order the changed values would become the backup and no
    // row would differ.
    SchreibeZweitenParameterSatz();
    CheckStackCountDelay();
    // Exactly three parameters change, and the tests expect 3 differing rows; a fourth changed
    // here needs that number adjusted. SOLLWERT1 gets a fixed 77 because the tests look for it by
    // value, the others an offset that is sure to differ from the backup.
    put_parameter(SOLLWERT1, 0, 77, SPEICHERN_SOFORT, FALSE);
    put_parameter(XP_H, 0, T_INTEGER16(para(XP_H) + 5), SPEICHERN_SOFORT, FALSE);
    put_parameter(ALARM_LIMIT, 0, T_INTEGER16(para(ALARM_LIMIT) + 3), SPEICHERN_SOFORT, FALSE);
}

// Rows of the backup list whose stored value word differs from the backup word.
QStringList AbweichendeZeilen()
{
    // Collects the parameter numbers instead of counting, so that a failed comparison with an
    // empty list names the rows concerned.
    QStringList abweichend;
    for (int i = 0; i < LaengeWerkzeuglisteListe; ++i) {
        const ParameterSatz2 &e = ZweiterParametesatz[i];
        // The last argument 1 reads the stored word, not the one in RAM. Both sides are cut to 16
        // bits with sign, so that 65535 and -1, the same word, count as equal.
        if (T_INTEGER16(get_parameter(e.IndexParameter, 0, 1))
            != T_INTEGER16(GetParameterSatz2(i16Fkt_Satz2WortIndex(e, 0), 1)))
            abweichend << QString::number(e.IndexParameter);
    }
    return abweichend;
}

TEST_F(Info, FactoryResetRestoresTheBackupSetEntersItsEventAndLeavesTheRowsAsBuilt)
{
    // The parameter store must run before the set and the changed values are written, since the
    // test compares stored words and not only RAM.
    StarteParameterSpeicher();
    RichteSicherungEin();
    // Proves that there is something to restore; without it the empty list after the reset would
    // say nothing.
    ASSERT_EQ(AbweichendeZeilen().size(), 3);
    // The service interval switched off in RAM only: the reload brings the
    // stored 4000 h back, the rows shown stay as built.
    put_parameter(BETRIEBSSTUNDEN_SERVICE, 0, -1, NUR_RAM, FALSE);
    // Opened after the interval was switched off, so the rows are built with dashes. Row 5 is a
    // service row with or without the distributor: the last of six, or the last but one of seven.
    AnzeigeInfo *s = Zeige();
    const QString vorher = s->LabelsParaValue[5]->text();
    ASSERT_EQ(vorher, QStringLiteral("- - -"));

    // Has to exist before the click, because the question and the message are both answered while
    // the click is being handled.
    Bediener bediener(Bediener::Rechts);
    Klick(s->ButWerksReset);
    // Order and number both count: first the question, then the report of success, and no third
    // box.
    EXPECT_EQ(bediener.gesehen,
              (std::vector<QString>{TextVon(T120_DIALOG_RuecksetzenAufWerksp), TextVon(T352_DIALOG_ParameterZurueckgesetzt)}));
    EXPECT_EQ(AbweichendeZeilen(), QStringList()) << "every row holds its backup value";
    // Equal to the stored word, and not 77 by the next line. The first check alone would also pass
    // if RAM and store had both kept the changed value.
    EXPECT_EQ(para(SOLLWERT1), get_parameter(SOLLWERT1, 0, 1)) << "RAM reloaded";
    EXPECT_NE(para(SOLLWERT1), 77);
    EXPECT_EQ(para(BETRIEBSSTUNDEN_SERVICE), 4000) << "RAM-only change undone by the reload";
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0) << "the queue was written at once";
    EXPECT_EQ(ImLogbuch(ME_RESET_WERKSEINST), 1);
    EXPECT_EQ(s->LabelsParaValue[5]->text(), vorher) << "the rows are not refilled";
    EXPECT_EQ(LastWindow, s);
    EXPECT_EQ(err8.load(), 0);
}

TEST_F(Info, FactoryResetRefusedByTheLockOrCancelledChangesNothing)
{
    // Under a lock the question is never asked and the refusal is the only box, which the
    // right-hand key closes. In the last case the question appears and the left-hand key declines
    // it.
    const struct {
        const char *name;
        bool remote;
        T_UNSIGNED8 loc;
        Bediener::Antwort antwort;
        std::vector<QString> gesehen;
    } faelle[] = {
        {"remote control", true, 0, Bediener::Rechts, {TextVon(T111_ParameterRemote)}},
        {"key lock", false, 1, Bediener::Rechts, {TextVon(T124_ParameterGesperrt)}},
        {"cancelled", false, 0, Bediener::Links, {TextVon(T120_DIALOG_RuecksetzenAufWerksp)}},
    };
    // Set up once for all cases: as each of them must change nothing, the next one finds the same
    // three differing rows.
    StarteParameterSpeicher();
    RichteSicherungEin();
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        sio_remote = f.remote;
        LOC_Status = f.loc;
        AnzeigeInfo *s = Zeige();
        Bediener bediener(f.antwort);
        Klick(s->ButWerksReset);
        EXPECT_EQ(bediener.gesehen, f.gesehen);
        // Three places are checked for a change: the value in RAM, the stored words against the
        // backup, and the log-book.
        EXPECT_EQ(para(SOLLWERT1), 77);
        EXPECT_EQ(AbweichendeZeilen().size(), 3);
        EXPECT_EQ(ImLogbuch(ME_RESET_WERKSEINST), 0);
        // Taken back inside the loop so that the next case meets only its own lock.
        sio_remote = false;
        LOC_Status = 0;
        Bildschirm::Aufraeumen();
    }
}

TEST_F(Info, FactoryResetWhoseStoresFailSaysSoInsteadOfReset)
{
    StarteParameterSpeicher();
    RichteSicherungEin();
    err8 = 1; // an earlier error not yet shown: it must stay reported
    AnzeigeInfo *s = Zeige();
    // The main EEPROM takes its first 30 words only (the set's mark among
    // them): the backup set's values fail to be stored (a full queue no
    // longer makes them fail: the reset's values wait with its set).
    EepromMitSchlechtenWorten eeprom(2 * 30);
    Bediener bediener(Bediener::Rechts);
    Klick(s->ButWerksReset);
    // The question is the same as ever; only the closing message tells the operator that the
    // values were not stored.
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T120_DIALOG_RuecksetzenAufWerksp),
                                                      TextVon(T826_DIALOG_ZuruecksetzenFehlgeschlagen)}));
    // The error pending before the reset is still there: the failed reset reports through its own
    // box and does not clear what it did not cause.
    EXPECT_EQ(err8.load(), 1);
    EXPECT_EQ(ImLogbuch(ME_RESET_WERKSEINST), 1) << "the event is entered whatever came of it";

    // The same reset with a sound store (the words that waited made) but
    // err8 already set: reported as done.
    eeprom.Wiederherstellen();
    CheckStackCountDelay();
    // Pending again before the second try, which still has to end in the message of success. The
    // outcome therefore cannot be judged by err8 being set.
    err8 = 1;
    // The same operator serves both clicks, so the boxes of the first are dropped before the last
    // text is looked at.
    bediener.gesehen.clear();
    Klick(s->ButWerksReset);
    EXPECT_EQ(bediener.gesehen.back(), TextVon(T352_DIALOG_ParameterZurueckgesetzt));
    EXPECT_EQ(err8.load(), 1) << "the earlier report stays for its own message";
}

// A factory reset the store refuses because it could not keep the set
// whole (a folder in the place of its journal): its own message, once; the
// store's report of it comes as no second box at the next refresh (which
// would take the operator's next tap), and the next tap on the key, once
// the journal can be written, resets. For review in both languages, over
// the screen with the navigation bar.
TEST_F(Info, FactoryResetRefusedByTheStoreSaysSoOnceAndLeavesTheNextTapToTheOperator)
{
    StarteParameterSpeicher();
    RichteSicherungEin();
    // Blocked only after the set and the changed values are stored, since that preparation needs a
    // store that works.
    GesperrtesJournal journal;
    AnzeigeNaviLeiste leiste;
    NaviLeisteZeigen(leiste, b.fenster);
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        Bildschirm::Sprache(sprache);
        // Starts each language at 0, so that the check after the reset shows what this reset left
        // behind.
        err8 = 0;
        AnzeigeInfo *s = Zeige();
        const std::vector<QString> gesehen = Bildschirm::AntwortenMitFoto(
            b.fenster, 2, QStringLiteral("werksreset_abgewiesen_%1").arg(sprache ? "en" : "de"),
            [&] { Klick(s->ButWerksReset); });
        EXPECT_EQ(gesehen, (std::vector<QString>{TextVon(T120_DIALOG_RuecksetzenAufWerksp),
                                                 TextVon(T826_DIALOG_ZuruecksetzenFehlgeschlagen)}));
        EXPECT_EQ(err8.load(), 0) << "answered by the reset's own message";
        // A new operator with an empty list, so that only a box opened by the refresh could appear
        // in it.
        Bediener spaeter(Bediener::Rechts);
        CheckForDialogBox(); // as the refresh of any screen
        EXPECT_TRUE(spaeter.gesehen.empty()) << "no second box";
        EXPECT_EQ(para(SOLLWERT1), 77) << "nothing changed";
        Bildschirm::Aufraeumen();
    }
    Bildschirm::Sprache(0);
    // Neither refusal changed anything, so the backup and the three changed values are still in
    // place and need no second preparation. The test stops here if the journal stays blocked, as
    // the reset below depends on it.
    ASSERT_TRUE(journal.Frei());
    AnzeigeInfo *s = Zeige();
    Bediener bediener(Bediener::Rechts);
    Klick(s->ButWerksReset);
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T120_DIALOG_RuecksetzenAufWerksp),
                                                      TextVon(T352_DIALOG_ParameterZurueckgesetzt)}));
    EXPECT_EQ(AbweichendeZeilen(), QStringList());
}

TEST_F(Info, DiagnosisKeyAsksThenStartsTheGuidedDiagnosisWhoseCancelLeadsBack)
{
    put_parameter(EN_DIAGN, 0, 1, NUR_RAM, FALSE);
    // The sense is inverted: 1 stands for a reference run that is still missing. That is why the
    // diagnosis opens with the message asking for it first.
    put_parameter(REF_OK, 0, 1, NUR_RAM, FALSE); // no reference run yet
    AnzeigeInfo *s = Zeige();
    {
        // The block ends this operator's life before the one who agrees is created, so that each
        // click meets a single answer.
        Bediener abbruch(Bediener::Links);
        Klick(s->ButDiagnose);
        EXPECT_EQ(abbruch.gesehen, std::vector<QString>{TextVon(T977_MoechtenSieDiagnoseStarten)});
        EXPECT_EQ(LastWindow, s) << "Cancel: the info screen stays";
        EXPECT_EQ(AktMenu, &MenuInfo);
    }
    Bediener ja(Bediener::Rechts);
    Klick(s->ButDiagnose);
    auto *d = dynamic_cast<AnzeigeDiagnose *>(LastWindow);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->diagn_mode, 0) << "the guided diagnosis, not the reference run";
    EXPECT_EQ(d->AktuelleMeldung(), T851_D112_ZuerstReferenzlaufDurchfuehren);
    // The path is fetched before the cancel, because that click leaves the diagnosis screen and d
    // is not used after it.
    const QString pfad = d->LogPfad();
    EXPECT_TRUE(QFileInfo(pfad).fileName().startsWith(QStringLiteral("DiagnoseLog")));
    d->Button_Abbruch->click();
    // The file is read only after the cancel, which adds the second of the two lines.
    EXPECT_EQ(DateiZeilen(pfad), (QStringList{sFkt_DfText(T851_D112_ZuerstReferenzlaufDurchfuehren),
                                         sFkt_DfText(T115_DIALOG_ABBRUCH)}))
        << "the refusal and the cancel, no header";
    EXPECT_EQ(AktMenu, &MenuInfo);
    EXPECT_NE(dynamic_cast<AnzeigeInfo *>(LastWindow), nullptr) << "back on the info screen";
}

TEST_F(Info, UpdateKeyStartsTheSoftwareUpdate)
{
    // One cycle without a stick gives the channel a known state before the screen asks it. It is
    // local to the test and must stay alive for all cases.
    HW_USB kanal;
    kanal.init();
    kanal.usb_zyklisch(); // no stick
    UsbKanal = &kanal;
    // The first case has a folder ready, so the refusal can come only from the running unit.
    // Without stick and folder two messages follow each other. With the folder the question names
    // it in place of the '#'.
    const struct {
        const char *name;
        bool ein;
        bool ordner;
        std::vector<QString> gesehen;
    } faelle[] = {
        {"unit on", true, true, {TextVon(T366_DIALOG_ErstGeraetAusschalten)}},
        {"no stick, no folder", false, false,
         {TextVon(T339_WarnungKeinUSBStickErkannt), TextVon(T1384_KeinSoftwareUpdateGefunden)}},
        {"local folder", false, true,
         {TextVon(T1083_MoechtenSieFirmwareAktualisieren).replace(QLatin1Char('#'), QStringLiteral("\nA.QVM"))}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // The files live as long as b, not just for one case: the folder written for the first
        // case would otherwise be found in the second, which expects none.
        QDir(b.root.file("/home/root/qvm-ota")).removeRecursively();
        if (f.ordner)
            b.root.write("/home/root/qvm-ota/A.QVM/ZRP2", "x");
        ses_ein_flag = f.ein;
        AnzeigeInfo *s = Zeige();
        // The question is declined; a message has only its right-hand key.
        const QString frage = TextVon(T1083_MoechtenSieFirmwareAktualisieren).replace(QLatin1Char('#'), QStringLiteral("\nA.QVM"));
        Bediener bediener(Bediener::Rechts);
        // Called while a box is open, with its text already the last in gesehen. The side to press
        // is chosen there: left for the update question, right for everything else.
        bediener.waehrendOffen = [&] {
            bediener.antwort = bediener.gesehen.back() == frage ? Bediener::Links : Bediener::Rechts;
        };
        Klick(s->ButFirmwareUpdate);
        EXPECT_EQ(bediener.gesehen, f.gesehen);
        // Holds in the folder case as well, because the question is declined; agreeing is not
        // tried here.
        EXPECT_FALSE(kanal.StarteFirmwareupdate.load()) << "nothing started";
        Bildschirm::Aufraeumen();
    }
}

// Every text the screen shows, row by row and key by key.
QStringList Texte(const AnzeigeInfo *s)
{
    // The order matters to the caller: the first entry is the caption of row 0, the last the text
    // of the last lower key.
    QStringList t;
    for (int r = 0; r < s->AnzahlZeilen; ++r)
        t << s->LabelsParaText[r]->text() << s->LabelsParaValue[r]->text();
    for (const QLabel *l : s->LabelsMiddle)
        t << l->text();
    for (const QLabel *l : s->LabelsBottom)
        t << l->text();
    return t;
}

// A language written from outside while the screen is shown: at its next
// tick every text is that of the screen opened afresh in it.
TEST_F(Info, TextsFollowALanguageWrittenFromOutside)
{
    AnzeigeInfo *s = Zeige();
    const QStringList deutsch = Texte(s);
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    // The tick is called directly instead of waiting for the timer, so the result does not depend
    // on time.
    s->OnTimer();
    const QStringList gefolgt = Texte(s);
    // Zeige() builds a second screen in the new language as the reference; the followed texts were
    // taken from the first screen before that.
    EXPECT_EQ(gefolgt, Texte(Zeige()));
    // Without these two, the comparison above would also pass if both screens had stayed German.
    // The first and the last text stand for the rows and the lower keys.
    EXPECT_NE(gefolgt.at(0), deutsch.at(0));
    EXPECT_NE(gefolgt.last(), deutsch.last());
    // Puts the language back to 0. The comparisons above are EXPECTs, which do not leave the test,
    // so this line is reached even if one fails.
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
}

TEST_F(Info, ScreensForReviewAndCaptionsThatFitInBothLanguages)
{
    // With the distributor the list has its full seven rows, so the caption only it brings is
    // measured too.
    Konfiguration(KONF_VERTEILER_1, 0);
    for (int sprache : {0, 1}) {
        // The texts are loaded and the parameter is set to the same language, so that the two
        // agree when the screen is built.
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), NUR_RAM, FALSE);
        AnzeigeInfo *s = Zeige();
        for (QLabel *l : s->LabelsMiddle) {
            EXPECT_EQ(l->font().pixelSize(), s->LabelsMiddle[0]->font().pixelSize()) << "one size for the group";
            // Each line is measured by itself, since the width of a text with line breaks is that
            // of its longest line.
            for (const QString &z : l->text().split(QLatin1Char('\n')))
                EXPECT_LE(l->fontMetrics().horizontalAdvance(z), l->width()) << qPrintable(z);
        }
        for (QLabel *l : s->LabelsBottom)
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
        for (int r = 0; r < s->AnzahlZeilen; ++r) {
            QLabel *l = s->LabelsParaText[r];
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
            // A caption may not reach its fit by a font smaller than 15 pixels.
            EXPECT_GE(l->font().pixelSize(), 15) << qPrintable(l->text());
        }
        Bildschirm::Foto(&b.fenster, sprache == 0 ? "info_de" : "info_en");
        Bildschirm::Aufraeumen();
    }
}

} // namespace
