// Operator requests shown as message boxes, and the status message.
#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/PC/AlarmLogDatei.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/NodeProcess.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/SprachDatei.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <QThread>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

namespace {

// Drives the operator dialogs through global flags and checks which boxes appear, in what order,
// and what is left set afterwards. A test sets flags, raises alarms or posts from a second thread,
// then calls CheckForDialogBox, which works through whatever is pending. Bediener plays the
// operator: it gives one fixed answer to each box and records the texts in gesehen, so it has to
// exist before the call that opens a box. The flags, the alarm table and the memory of what was
// already shown outlive a single test, so the fixture resets them before each one. CheckForMeldung
// is tested separately, as it only picks a status text from the raised alarms.
class Anfragen : public ::testing::Test {
protected:
    void SetUp() override
    {
        vAlarmeAufStartZustand();
        // Raises store the log index: the EEPROM files must be there.
        InitEaromFile();
        InitExtEaromFile();
        InitAlLogFile();
        vKopiereLogEintraegeAusFlashInsRam();
        // The dialog code remembers things between calls, such as an err0 already shown or the
        // wait after a store error. Without this reset a test's result would depend on the tests
        // run before it.
        vAnfragenAufStartZustand();
        for (auto *f : {&emo_DisplayFlag, &remote_flag, &bExtKontFlag, &verriegelt_flag, &stb_flag, &opt_fertig_flag})
            *f = 0;
        err0 = 0;
        err8 = 0;
        rz[0].status_err = 0;
        ses_ein_flag = false;
    }
    void TearDown() override { vAlarmeAufStartZustand(); }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it is in
    // place while the EEPROM and log files are created.
    HostRoot root;
};

TEST_F(Anfragen, PendingRequestsShownInOrderAndClearedWhenAcknowledged)
{
    Bediener bediener(Bediener::Rechts);
    // The flags are set in a different order from the one expected below, so the list proves a
    // fixed display order. One call shows all eight boxes.
    emo_DisplayFlag = 1;
    stb_flag = 1;
    remote_flag = 1;
    verriegelt_flag = 1;
    opt_fertig_flag = 1;
    bExtKontFlag = 1;
    err0 = 1;
    err8 = 1;
    CheckForDialogBox();
    const std::vector<QString> erwartet = {
        TextVon(T363_DIALOG_EMO_Ausgeloest),  TextVon(T122_DIALOG_Err8Fehlermeldung),
        TextVon(T123_DIALOG_err0Fehlermeldung), TextVon(T111_ParameterRemote),
        TextVon(T360_DIALOG_ExtKontaktLOC),   TextVon(T1169_ParameterVerriegelt),
        TextVon(T828_MELDUNG_STB_ausgeloest), TextVon(T380_DIALOG_OptBeendet)};
    EXPECT_EQ(bediener.gesehen, erwartet);
    for (auto *f : {&emo_DisplayFlag, &remote_flag, &bExtKontFlag, &verriegelt_flag, &stb_flag, &opt_fertig_flag})
        EXPECT_EQ(f->load(), 0);
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(err0, 1); // stays; only not shown again
    // Emptying the record makes the second call count alone: err0 is still 1 here, yet no box may
    // come.
    bediener.gesehen.clear();
    CheckForDialogBox();
    EXPECT_TRUE(bediener.gesehen.empty());
}

TEST_F(Anfragen, UnansweredRequestStaysAndShowOnlyFlagsAreCleared)
{
    Bediener bediener(Bediener::Schliessen);
    remote_flag = 1;
    stb_flag = 1;
    emo_DisplayFlag = 1;
    verriegelt_flag = 1;
    CheckForDialogBox();
    // Closing a box without an answer splits the flags into two groups: remote and STB stay
    // pending, while EMO and lock are cleared just by being shown. The second call therefore adds
    // two boxes, 4 + 2 = 6.
    EXPECT_EQ(bediener.gesehen.size(), 4u);
    EXPECT_EQ(remote_flag, 1);
    EXPECT_EQ(stb_flag, 1);
    EXPECT_EQ(emo_DisplayFlag, 0);
    EXPECT_EQ(verriegelt_flag, 0);
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen.size(), 6u);
}

TEST_F(Anfragen, StoreErrorMessageWaitsTwentyCallsAfterAcknowledge)
{
    Bediener bediener(Bediener::Rechts);
    // Raised by hand so that the check below can show that acknowledging the err8 box also resets
    // this alarm.
    SetzeAlarmLogbuchEintrag(AL_EAROM, 1353);
    err8 = 1;
    CheckForDialogBox();
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(AlVar[AL_EAROM].AlarmGesetzt, 0);
    err8 = 1;
    // The error is back at once, but calls 1 to 19 after the acknowledgement stay silent and the
    // 20th shows the box again.
    for (int i = 0; i < 19; ++i)
        CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen.size(), 1u);
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen.size(), 2u);
}

TEST_F(Anfragen, IoBoardErrorIsShownOnlyOnce)
{
    Bediener bediener(Bediener::Rechts);
    err0 = 1;
    CheckForDialogBox();
    // A changed value is not a new occurrence: going from 1 to 3 without passing through 0 brings
    // no second box.
    err0 = 3;
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen.size(), 1u);
}

TEST_F(Anfragen, OptimisationErrorRaisesAlarmAndIsShownOncePerOccurrence)
{
    {
        Bediener bediener(Bediener::Schliessen);
        CheckForDialogBox(); // bit clear: the next occurrence may be shown
        rz[0].status_err = 0x08;
        CheckForDialogBox();
        // The bit is still set from the call before, so this one must add no box.
        CheckForDialogBox();
        EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T121_DIALOG_Optimierungsfehler)});
        EXPECT_EQ(AlVar[AL_OPTIMIERUNG].AlarmGesetzt, 1);
        EXPECT_EQ(rz[0].status_err, 0x08);
    }

    Bediener quittierer(Bediener::Rechts);
    // One call with the bit clear re-arms the message; otherwise 0x08 would still count as the
    // occurrence already shown.
    rz[0].status_err = 0;
    CheckForDialogBox();
    rz[0].status_err = 0x08;
    CheckForDialogBox();
    // Unlike closing, the right-hand key clears both the status bit and the alarm.
    EXPECT_EQ(rz[0].status_err, 0);
    EXPECT_EQ(AlVar[AL_OPTIMIERUNG].AlarmGesetzt, 0);
}

TEST_F(Anfragen, SecondCallWhileABoxIsOpenShowsNothing)
{
    Bediener bediener(Bediener::Rechts);
    int verschachtelt = 0;
    bediener.waehrendOffen = [&] {
        ++verschachtelt;
        CheckForDialogBox(); // another screen's timer
    };
    stb_flag = 1;
    CheckForDialogBox();
    // Proves that the nested call really ran; without it, a single recorded box would say nothing
    // about re-entry.
    EXPECT_EQ(verschachtelt, 1);
    EXPECT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(stb_flag, 0);
}

TEST_F(Anfragen, StatusMessageByFixedOrder)
{
    struct Fall {
        const char *name;
        std::vector<eAlarmIndex> alarme;
        bool ein;
        eDFTexte erwartet;
    };
    // Rows with two alarms pin the priority, whatever order they are listed in: leak plus IO board
    // gives the IO board text. The control sensor counts only while the unit is on; when off, it
    // yields the empty text.
    const Fall faelle[] = {
        {"nothing", {}, true, T001_Leertext},
        {"leak while off", {AL_LECKAGE}, false, T263_MeldungLeckage},
        {"control sensor while off", {AL_REGEL_SENSOR_DEFEKT_MAX}, false, T001_Leertext},
        {"control sensor while on", {AL_REGEL_SENSOR_DEFEKT_MAX, AL_LECKAGE}, true, T266_MeldungRegelfuehlerDefekt},
        {"IO board before leak", {AL_LECKAGE, AL_IO_BOARD}, false, T265_MeldungFehlerIOBoard},
        {"diagnosis board", {AL_DIAGNOSE_BOARD, AL_HYBRID_HOT}, true, T981_MeldungFehlerDiagnoseBoard},
        {"hybrid", {AL_HYBRID_HOT}, false, T1087_MeldungHybridZuHeiss},
        {"flow warning", {AL_DURCHFLUSS_WARNUNG, AL_WARTUNGSINTERVALL}, true, T264_MeldungDurchflussZuKlein},
        {"limit before film", {AL_FILM, AL_LIMIT_HIGH}, true, T269_MeldungAlarmLimit},
        {"maintenance", {AL_WARTUNGSINTERVALL}, true, T273_MeldungWartungsintervall},
        {"release missing", {AL_EXT_GER_FREIGABE_FEHLT}, false, T272_MeldungExtEingabeFehlt},
    };
    for (const Fall &f : faelle) {
        // Alarms of the previous row would otherwise stay raised and could win over this row's.
        vAlarmeAufStartZustand();
        for (eAlarmIndex a : f.alarme)
            AlVar[a].AlarmGesetzt = 1;
        ses_ein_flag = f.ein;
        EXPECT_EQ(CheckForMeldung(), f.erwartet) << f.name;
    }
}

TEST_F(Anfragen, MessagesAndQuestionsOfOtherThreadsWaitForTheGuiThread)
{
    ladeTestTexte({{T1228_FormatNetMaskFehlerhaft, "Maske"},
                   {T1229_FormatStandardGatewayFalsch, "Gateway"},
                   {T1422_SollDerInhaltQVMtoWV1kopiertWerden, "Kopieren?"}});
    // Records the thread in which the yes action ran; nullptr means it has not run.
    QThread *jaLief = nullptr;
    // Off the GUI thread these calls only queue. The actions run after this thread has ended, so
    // what they capture by reference must live in the test body, as jaLief does.
    std::thread schreiber([&] {
        vFkt_Meldung(T1228_FormatNetMaskFehlerhaft);
        vFkt_Meldung(T1228_FormatNetMaskFehlerhaft); // waits once
        vFkt_Frage(T1422_SollDerInhaltQVMtoWV1kopiertWerden, T113_DIALOG_NEIN, T112_DIALOG_JA,
                   [&] { jaLief = QThread::currentThread(); });
        vFkt_Meldung(T1229_FormatStandardGatewayFalsch);
    });
    schreiber.join();

    {
        // Closed unanswered: the messages wait on, the question is gone
        // and its change not made.
        Bediener bediener(Bediener::Schliessen);
        CheckForDialogBox();
        EXPECT_EQ(bediener.gesehen, (std::vector<QString>{"Maske", "Kopieren?", "Gateway"}));
        EXPECT_EQ(jaLief, nullptr);
    }
    {
        Bediener bediener(Bediener::Rechts);
        // Both messages return because they were not acknowledged before. The right-hand key now
        // settles them, so the second call adds nothing.
        CheckForDialogBox();
        CheckForDialogBox();
        EXPECT_EQ(bediener.gesehen, (std::vector<QString>{"Maske", "Gateway"}));
    }

    // Yes runs the change in the GUI thread; more than eight waiting are
    // dropped.
    std::thread zweiter([&] {
        // Equal questions are not merged as equal messages are: of ten posted, eight are kept and
        // shown.
        for (int i = 0; i < 10; ++i)
            vFkt_Frage(T1422_SollDerInhaltQVMtoWV1kopiertWerden, T113_DIALOG_NEIN, T112_DIALOG_JA,
                       [&] { jaLief = QThread::currentThread(); });
    });
    zweiter.join();
    Bediener bediener(Bediener::Rechts);
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen.size(), 8u);
    EXPECT_EQ(jaLief, QThread::currentThread());
}

TEST_F(Anfragen, AQuestionOfAnotherThreadReportsEitherAnswer)
{
    const QString frage = "Kein ext. EEPROM vorhanden!\n Trotzdem weiter testen?"; // built in
    // Expected number of runs of the yes and no actions. Closing the box counts as no, so exactly
    // one of the two runs in each case.
    struct Fall {
        Bediener::Antwort antwort;
        int ja, nein;
    } const faelle[] = {{Bediener::Rechts, 1, 0}, {Bediener::Links, 0, 1}, {Bediener::Schliessen, 0, 1}};
    for (const Fall &f : faelle) {
        int ja = 0, nein = 0;
        std::thread frager([&] {
            vFkt_Frage(T2032_keinExtEepromFrage, T113_DIALOG_NEIN, T112_DIALOG_JA, [&] { ++ja; }, [&] { ++nein; });
        });
        // Joining first ensures the question is queued before CheckForDialogBox looks for it.
        frager.join();
        Bediener bediener(f.antwort);
        CheckForDialogBox();
        EXPECT_EQ(bediener.gesehen, std::vector<QString>{frage});
        EXPECT_EQ(ja, f.ja);
        EXPECT_EQ(nein, f.nein);
    }
}

TEST_F(Anfragen, InTheGuiThreadTheBoxOpensAtOnce)
{
    ladeTestTexte(
        {{T1192_DIALOG_LinkDockZugelassen, "Zugelassen"}, {T1407_VerringerungParameterEigeneGefahr, "Risiko"}});
    int ja = 0;
    // Left is cancel and right is OK, so over both rounds the action runs once and ja ends at 1.
    for (const auto antwort : {Bediener::Links, Bediener::Rechts}) {
        Bediener bediener(antwort);
        vFkt_Meldung(T1192_DIALOG_LinkDockZugelassen);
        vFkt_Frage(T1407_VerringerungParameterEigeneGefahr, T115_DIALOG_ABBRUCH, T114_DIALOG_OK, [&] { ++ja; });
        // Both texts are recorded without any CheckForDialogBox call, so the boxes opened inside
        // the calls themselves.
        EXPECT_EQ(bediener.gesehen, (std::vector<QString>{"Zugelassen", "Risiko"}));
    }
    EXPECT_EQ(ja, 1);
    Bediener bediener(Bediener::Rechts);
    // Nothing may have been queued as well, or the operator would see the same box twice.
    CheckForDialogBox();
    EXPECT_TRUE(bediener.gesehen.empty());
}

} // namespace
