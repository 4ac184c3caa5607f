// The update progress dialog, its modal run with the free-space question
// over it, and the start of the software update from the service info
// screen's key.
#include "Application/Anzeigen/AnzeigeFirmwareUpdate.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/SprachDatei.h"
#include "platform/Mount.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Runs the update dialog, the question box and the start function against a file tree and a HW_USB
// that belong to the test. The fixture hangs its own channel into the global UsbKanal, so the code
// under test and the checks look at the same flags. Some tests fake the end of a run with Beende()
// and call OnTiming() by hand; others let usb_zyklisch() do the run while Bediener2 answers from a
// timer inside the modal loops. The channel's flags outlive a dialog, so loops over several cases
// must clear them between two cases.
QByteArray Programm(const QByteArray &rest)
{
    // The first 64 bytes of the running test binary are a genuine ELF header for this machine; the
    // text appended to it tells one made-up program from another.
    QFile selbst(QStringLiteral("/proc/self/exe"));
    selbst.open(QIODevice::ReadOnly);
    return selbst.read(64) + rest;
}

class Update : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(b.root.file("/media"));
        // 1 GiB free, which is enough for the runs here; the free-space test lowers it to 100 MiB
        // to provoke the question.
        b.root.write("/run/free-bytes", "1073741824");
        kanal.init();
        // Set after init(). The start test runs usb_zyklisch() in the GUI thread, where a pause
        // would hold up the event loop.
        kanal.UpdatePauseMs = 0;
        UsbKanal = &kanal;
        ses_ein_flag = false;
    }
    void TearDown() override
    {
        // The channel is a member of the fixture and dies with it, so the global pointer must not
        // outlive the test.
        UsbKanal = nullptr;
        ses_ein_flag = false;
    }
    // Each program carries its folder's name as content. The ASSERT at the end leaves only this
    // helper, not the calling test.
    void Stick(const QStringList &ordner)
    {
        for (const QString &o : ordner)
            b.root.write("/sticks/sdb1/" + o + "/ZRP2", Programm(o.toUtf8()));
        // Needed for an empty folder list, where the loop above creates nothing.
        QDir().mkpath(b.root.file("/sticks/sdb1"));
        // The device node comes last, so the stick is already filled when the cycle below finds
        // it.
        b.root.write("/dev/sdb1", {});
        kanal.usb_zyklisch();
        ASSERT_TRUE(kanal.StickErkannt());
    }
    // No stick, no local folder, nothing armed.
    void Leeren()
    {
        QFile::remove(b.root.file("/dev/sdb1"));
        QDir(b.root.file("/sticks")).removeRecursively();
        QDir(b.root.file("/home/root/qvm-ota")).removeRecursively();
        kanal.SetUsbStatus(0);
        // One cycle with the device gone lets the channel notice the removal before the next case
        // plugs a stick again.
        kanal.usb_zyklisch();
        kanal.StarteFirmwareupdate = false;
        kanal.FirmWareUpdateFinsished = false;
    }
    void Lokal(const QString &ordner) { b.root.write("/home/root/qvm-ota/" + ordner + "/ZRP2", Programm("lokal")); }
    // The dialog's state as the run has left it.
    void Beende(int ergebnis)
    {
        // The outcome goes in before the finished flag, so whoever sees the flag finds the result
        // in place.
        kanal.FirmWareUpdateStatus = ergebnis;
        kanal.FirmWareUpdateFinsished = true;
    }

    Bildschirm b;
    HW_USB kanal;
};

// Plays the operator through the update's modal screens: each question is
// answered (right key when JA), the progress dialog handed to IM_DIALOG on
// every poll until it is closed.
class Bediener2 : public QObject {
public:
    // Must be created before the modal call it serves: that call blocks the test, and only this
    // timer, firing in the nested event loop, gets it to return.
    Bediener2(bool ja, std::function<void(AnzeigeFirmwareUpdate *)> imDialog) : ja_(ja), imDialog_(std::move(imDialog))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget *oben = QApplication::activeModalWidget();
            if (auto *frage = qobject_cast<AnzeigeFrage *>(oben)) {
                // Every poll that finds a question records it, so the count of 1 the tests ask for
                // also shows that the first tap closed the box.
                fragen.push_back(frage->LabelHauptText->text());
                // The question itself is the active modal widget, so a dialog lying under it has
                // to be looked for among all top-level windows.
                for (QWidget *w : QApplication::topLevelWidgets())
                    dialogUnterFrage |= qobject_cast<AnzeigeFirmwareUpdate *>(w) && w->isVisible();
                TippeTaste(ja_ ? frage->ButtonRight : frage->ButtonLeft);
            } else if (auto *dialog = qobject_cast<AnzeigeFirmwareUpdate *>(oben)) {
                ++dialogTakte;
                // Runs again on each poll while the dialog is on top, so the callback has to close
                // the dialog itself or the modal run never ends.
                imDialog_(dialog);
            }
        });
        timer_.start(2);
    }
    std::vector<QString> fragen;
    bool dialogUnterFrage = false; // a question came while the progress dialog was open
    int dialogTakte = 0;

private:
    bool ja_;
    std::function<void(AnzeigeFirmwareUpdate *)> imDialog_;
    QTimer timer_;
};

} // namespace

TEST_F(Update, RunningDialogLayoutAndTheFourOutcomesWithTheirOneKey)
{
    AnzeigeFirmwareUpdate d;
    EXPECT_EQ(d.size(), QSize(500, 330));
    EXPECT_EQ(d.ProzessBarLoad->geometry(), QRect(20, 20, 460, 50));
    EXPECT_FALSE(d.ProzessBarLoad->isTextVisible());
    EXPECT_EQ(d.LabelHauptText->geometry(), QRect(20, 80, 460, 160));
    EXPECT_EQ(d.LabelHauptText->font().pixelSize(), 18);
    EXPECT_EQ(d.ButtonLeft->geometry(), QRect(20, 250, 160, 60));
    EXPECT_EQ(d.ButtonRight->geometry(), QRect(320, 250, 160, 60));
    EXPECT_EQ(d.ButtonLeft->text(), "Cancel");
    EXPECT_EQ(d.ButtonRight->text(), "Restart");
    EXPECT_EQ(d.LabelHauptText->text(), "Firmware update is running.\nPlease wait until the update is completed.");
    EXPECT_TRUE(d.LoadTimer->isActive());
    EXPECT_EQ(d.LoadTimer->interval(), 400);

    // While the run goes on: both keys disabled, the bar 0..100 by 2 a tick
    // and over again (20 s a round).
    for (int i = 1; i <= 50; ++i)
        d.OnTiming();
    // 50 ticks of 2 make 100; the 51st goes back to 0 instead of 102, and 12 more give 24.
    EXPECT_EQ(d.ProzessBarLoad->value(), 100);
    d.OnTiming();
    EXPECT_EQ(d.ProzessBarLoad->value(), 0);
    for (int i = 0; i < 12; ++i)
        d.OnTiming();
    EXPECT_EQ(d.ProzessBarLoad->value(), 24);
    EXPECT_FALSE(d.ButtonLeft->isEnabled());
    EXPECT_FALSE(d.ButtonRight->isEnabled());
    d.show();
    Bildschirm::Foto(&d, "update_laeuft");

    // neustart names the one enabled key: Restart when true, Cancel when false. Outcome 3 counts
    // as completed although its Node.js part was aborted, and 0 on a finished run reads like the
    // error 4.
    const struct {
        int ergebnis;
        const char *anfang;
        bool neustart;
    } faelle[] = {
        {1, "Firmware update completed.\n\nPress Restart button", true},
        {2, "Error firmware update:\nCould not find the software\n\n", false},
        {3, "Node.js update aborted. Not enough disk space.\n\nFirmware update completed.", true},
        {4, "Error firmware update.\n\nPlease retry the update.", false},
        {0, "Error firmware update.\n\nPlease retry the update.", false},
    };
    for (const auto &f : faelle) {
        AnzeigeFirmwareUpdate e;
        // 7 ticks of 2 bring the bar to 14, the value it must still have after the end.
        for (int i = 0; i < 7; ++i)
            e.OnTiming();
        Beende(f.ergebnis);
        // The first tick after the end shows the outcome; the second must change nothing more.
        e.OnTiming();
        e.OnTiming();
        EXPECT_TRUE(e.LabelHauptText->text().startsWith(f.anfang)) << f.ergebnis;
        EXPECT_EQ(e.ButtonRight->isEnabled(), f.neustart) << f.ergebnis;
        EXPECT_EQ(e.ButtonLeft->isEnabled(), !f.neustart) << f.ergebnis;
        EXPECT_FALSE(e.LoadTimer->isActive()) << "stopped for good";
        EXPECT_EQ(e.ProzessBarLoad->value(), 14) << "the bar keeps its place";
        e.show();
        // The text fits its box, at 18 px where it can.
        const QRect noetig = e.LabelHauptText->fontMetrics().boundingRect(
            QRect(0, 0, 460, 1000), Qt::TextWordWrap | Qt::AlignTop, e.LabelHauptText->text());
        EXPECT_LE(noetig.height(), 160) << f.ergebnis;
        EXPECT_EQ(e.LabelHauptText->font().pixelSize(), f.ergebnis == 3 ? 17 : 18) << f.ergebnis;
        if (f.ergebnis)
            Bildschirm::Foto(&e, QStringLiteral("update_ergebnis_%1").arg(f.ergebnis));
        // Otherwise the next dialog would find a finished run at its first tick and its bar would
        // stay at 0 instead of reaching 14.
        kanal.FirmWareUpdateFinsished = false;
    }
}

// The finished flag has to be looked at before the bar moves on; the other way round the bar would
// stand at 2.
TEST_F(Update, RunEndingWithinTheFirstTickShowsItsOutcomeAtOnceWithTheBarAtZero)
{
    AnzeigeFirmwareUpdate d;
    Beende(1);
    d.OnTiming();
    EXPECT_EQ(d.ProzessBarLoad->value(), 0);
    EXPECT_TRUE(d.ButtonRight->isEnabled());
    EXPECT_TRUE(d.LabelHauptText->text().startsWith("Firmware update completed."));
}

TEST_F(Update, KeysSetTheReturnValueAndEndTheModalRun)
{
    // Only the Restart key gives 1. Closing the dialog after a successful run gives 0, just like
    // Cancel after an error.
    const struct {
        int ergebnis;
        bool schliessen; // closed without a key
        int rueckgabe;
    } faelle[] = {{2, false, 0}, {1, false, 1}, {1, true, 0}};
    for (const auto &f : faelle) {
        AnzeigeFirmwareUpdate d;
        Beende(f.ergebnis);
        // Fires once exec() runs its loop. OnTiming() has to come first, because both keys are
        // disabled until the outcome is shown; a click on a disabled key does nothing and exec()
        // would not return.
        QTimer::singleShot(0, &d, [&] {
            d.OnTiming();
            if (f.schliessen)
                d.reject();
            else
                QTest::mouseClick(f.ergebnis == 1 ? d.ButtonRight : d.ButtonLeft, Qt::LeftButton);
        });
        d.exec();
        EXPECT_EQ(d.iReturnValue, f.rueckgabe) << f.ergebnis << f.schliessen;
        kanal.FirmWareUpdateFinsished = false;
    }
}

TEST_F(Update, FreeSpaceQuestionOfTheStorageThreadAppearsOverTheDialogAndItsAnswerCounts)
{
    // 100 MiB, too little for the Node.js part that the folder below brings along.
    b.root.write("/run/free-bytes", "104857600");
    Lokal("A.QVM");
    b.root.write("/home/root/qvm-ota/A.QVM/zid_node/node", Programm("node"));
    // The kind of record the question offers to delete; it must survive the answer no.
    b.root.write("/home/root/zid_node/assets/daten.csv", "daten");
    // Requested before the thread starts, since the thread makes a single cycle and has to find
    // the request in it.
    kanal.FirmwareUpdateStart(true);
    // This thread waits inside its cycle for the answer, which only the GUI thread can fetch. The
    // join therefore comes after the modal run; before it, both would wait for each other.
    std::thread speicher([this] { kanal.usb_zyklisch(); });

    QString ergebnisText;
    Bediener2 bediener(false, [&](AnzeigeFirmwareUpdate *d) {
        // Until the run is over the dialog is left alone, so that the question can appear above
        // it.
        if (!kanal.IsFirmwareUpdateFinished())
            return;
        // Called by hand so that the outcome text is there at once and not only at the next 400 ms
        // tick.
        d->OnTiming();
        ergebnisText = d->LabelHauptText->text();
        d->reject();
    });
    CreateUpdateFenster();
    speicher.join();

    ASSERT_EQ(bediener.fragen.size(), 1u);
    EXPECT_EQ(bediener.fragen[0], "Not enough disk space for Node.js update. Delete process data records?");
    EXPECT_TRUE(bediener.dialogUnterFrage);
    EXPECT_EQ(kanal.StatusUpdateFinished(), 3);
    EXPECT_TRUE(ergebnisText.startsWith("Node.js update aborted."));
    EXPECT_EQ(b.root.read("/home/root/zid_node/assets/daten.csv"), QByteArray("daten"));
    // Outcome 3 means that the rest was updated but Node.js left out, so its program must not have
    // been copied.
    EXPECT_FALSE(QFileInfo::exists(b.root.file("/home/root/zid_node/node")));
    EXPECT_EQ(b.root.commandCount("/sbin/shutdown"), 0) << "closed without Restart: no restart";
}

TEST_F(Update, StartLooksOnTheStickFirstThenLocallyAsksWithTheFolderAndRunsFromThere)
{
    // On a stick holding B.QVM and A.QVM the question names A.QVM, whatever the order in this
    // list. A Software folder on the stick also goes before the local C.QVM, but its run ends with
    // error 4.
    const struct {
        const char *name;
        QStringList stick; // folders on a plugged stick; null: no stick
        bool mitStick;
        QString lokal;
        bool ja;
        QString ordner; // named in the question; empty: none asked
        bool lokalGewaehlt;
        int ergebnis;
    } faelle[] = {
        {"stick first", {"B.QVM", "A.QVM"}, true, "C.QVM", true, "A.QVM", false, 1},
        {"stick in lower case", {"a.qvm"}, true, "", true, "a.qvm", false, 1},
        {"stick without folder", {"daten"}, true, "C.QVM", true, "C.QVM", true, 1},
        {"stick with only Software", {"Software"}, true, "C.QVM", true, "Software", false, 4},
        {"no stick", {}, false, "C.QVM", true, "C.QVM", true, 1},
        {"declined", {"A.QVM"}, true, "", false, "A.QVM", false, 0},
    };
    // The # in the question is replaced by a line break and the folder name, as the expected text
    // below shows.
    ladeTestTexte({{T1083_MoechtenSieFirmwareAktualisieren, "Firmware aktualisieren? #"},
                   {T112_DIALOG_JA, "Ja"},
                   {T115_DIALOG_ABBRUCH, "Abbruch"}});
    for (const auto &f : faelle) {
        Leeren();
        if (f.mitStick)
            Stick(f.stick);
        if (!f.lokal.isEmpty())
            Lokal(f.lokal);
        bool angefordert = false, lokal = false;
        int ergebnis = 0;
        Bediener2 bediener(f.ja, [&](AnzeigeFirmwareUpdate *d) {
            // Both flags are read before the cycle, which carries out the request. The dialog is
            // closed within this same call, so a single poll covers request, run, outcome and key.
            angefordert = kanal.StarteFirmwareupdate.load();
            lokal = kanal.OTA_USB_UpdateArt.load();
            kanal.usb_zyklisch(); // the storage thread's step
            d->OnTiming();
            ergebnis = kanal.StatusUpdateFinished();
            // Restart would end the test program: Cancel, or a close.
            if (d->ButtonLeft->isEnabled())
                QTest::mouseClick(d->ButtonLeft, Qt::LeftButton);
            else
                d->reject();
        });
        vFkt_StarteSoftwareUpdate();
        ASSERT_EQ(bediener.fragen.size(), 1u) << f.name;
        EXPECT_EQ(bediener.fragen[0], "Firmware aktualisieren? \n" + f.ordner) << f.name;
        // After a no the progress dialog must not have opened at all, so its poll count stays 0.
        EXPECT_EQ(bediener.dialogTakte > 0, f.ja) << f.name;
        if (f.ja) {
            EXPECT_TRUE(angefordert) << f.name;
            EXPECT_EQ(lokal, f.lokalGewaehlt) << f.name;
            EXPECT_EQ(ergebnis, f.ergebnis) << f.name;
        } else {
            EXPECT_FALSE(kanal.StarteFirmwareupdate.load()) << f.name;
        }
        // Holds for the declined case too: the stick is not left mounted after the search for a
        // folder.
        EXPECT_FALSE(platform::isMountPoint("/media/usb-drive")) << f.name;
    }
}

TEST_F(Update, StartWithTheUnitOnOrWithoutAFolderOnlyTellsWhy)
{
    // Messages are listed in the order they appear. With neither source two come up, first the
    // missing stick and then the missing update; a stick holding only a foreign folder gives just
    // the second.
    const struct {
        const char *name;
        bool ein, mitStick;
        std::vector<eDFTexte> meldungen;
    } faelle[] = {
        {"unit on", true, true, {T366_DIALOG_ErstGeraetAusschalten}},
        {"neither stick nor folder", false, false, {T339_WarnungKeinUSBStickErkannt, T1384_KeinSoftwareUpdateGefunden}},
        {"stick without folder", false, true, {T1384_KeinSoftwareUpdateGefunden}},
    };
    for (const auto &f : faelle) {
        Leeren();
        if (f.mitStick)
            Stick({"daten"});
        // With the unit on, stick and local folder are both there, and still only the request to
        // switch off appears.
        if (f.ein)
            Lokal("A.QVM");
        ses_ein_flag = f.ein;
        Bediener bediener(Bediener::Rechts);
        vFkt_StarteSoftwareUpdate();
        ASSERT_EQ(bediener.gesehen.size(), f.meldungen.size()) << f.name;
        for (size_t i = 0; i < f.meldungen.size(); ++i)
            EXPECT_EQ(bediener.gesehen[i], TextVon(f.meldungen[i])) << f.name;
        EXPECT_FALSE(kanal.StarteFirmwareupdate.load()) << f.name;
        ses_ein_flag = false;
    }
}

TEST_F(Update, InfoScreenUpdateKeyStartsTheUpdate)
{
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), 0, FALSE);
        AnzeigeInfo info;
        info.setGeometry(0, 100, 800, 380);
        EXPECT_EQ(info.ButFirmwareUpdate->geometry(), QRect(640, 80, 84, 84));
        EXPECT_EQ(info.ButFirmwareUpdate->Released_Picture.size(), QSize(84, 84));
        EXPECT_EQ(info.ButFirmwareUpdate->ClickedPicture.size(), QSize(84, 84));
        info.show();
        Bildschirm::Foto(&info, sprache == 0 ? "info_update_de" : "info_update_en");
        // With the unit on the key ends in a message instead of a run, which is enough to show
        // that it reaches the start function.
        ses_ein_flag = true;
        // Has to exist before the click, which does not return until the message is answered.
        Bediener bediener(Bediener::Rechts);
        QTest::mouseClick(info.ButFirmwareUpdate, Qt::LeftButton);
        ASSERT_EQ(bediener.gesehen.size(), 1u);
        EXPECT_EQ(bediener.gesehen[0], TextVon(T366_DIALOG_ErstGeraetAusschalten));
        ses_ein_flag = false;
    }
}
