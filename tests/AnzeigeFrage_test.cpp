// The question box: texts, hidden keys, the answer, its two sizes, and the
// keys of a box that replaces another.
#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/HostRoot.h"
#include "support/SprachDatei.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <atomic>
#include <thread>

namespace {

// What the box showed when it was answered.
struct Gesehen {
    QString haupt;
    bool linksSichtbar = false;
    bool rechtsSichtbar = false;
    QString links, rechts;
    QRect geometrie;
};

// Runs WAS with the box that opens next, once its event loop runs.
void BeiDerNaechstenFrage(std::function<void(AnzeigeFrage *)> was)
{
    QTimer::singleShot(0, [was] {
        auto *frage = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget());
        if (!frage) {
            ADD_FAILURE() << "no question box open";
            return;
        }
        was(frage);
    });
}

// Answers the next box with a click on the right (or left) key, after
// OBSERVE has looked at it.
void beantworte(bool rechts, Gesehen *gesehen, std::function<void(AnzeigeFrage *)> observe = {})
{
    BeiDerNaechstenFrage([=](AnzeigeFrage *frage) {
        gesehen->haupt = frage->LabelHauptText->text();
        gesehen->linksSichtbar = frage->ButtonLeft->isVisible();
        gesehen->rechtsSichtbar = frage->ButtonRight->isVisible();
        gesehen->links = frage->ButtonLeft->text();
        gesehen->rechts = frage->ButtonRight->text();
        gesehen->geometrie = frage->geometry();
        if (observe)
            observe(frage);
        TippeTaste(rechts ? frage->ButtonRight : frage->ButtonLeft);
    });
}

class Frage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ladeTestTexte({{T117_DIALOG_FRAGE_SPEICHERN, QStringLiteral("Wert # von # speichern?")},
                       {T118_DIALOG_ZU_GROSS, QStringLiteral("Wert zu gross")},
                       {T114_DIALOG_OK, QStringLiteral("OK")},
                       {T116_DIALOG_WEITER, QStringLiteral("Weiter\nzweite Zeile")},
                       {T115_DIALOG_ABBRUCH, QStringLiteral("Abbruch")}});
    }
    void TearDown() override
    {
        vSetzeFrageUhr({});
        vFkt_ResetSprachen();
    }

    HostRoot root;
};

TEST_F(Frage, ExtraTextReplacesEveryHashOrIsAppended)
{
    struct Fall {
        eDFTexte haupt;
        QString zusatz, erwartet;
    };
    const Fall faelle[] = {
        {T117_DIALOG_FRAGE_SPEICHERN, QStringLiteral("42"), QStringLiteral("Wert 42 von 42 speichern?")},
        {T117_DIALOG_FRAGE_SPEICHERN, QString(), QStringLiteral("Wert # von # speichern?")},
        {T118_DIALOG_ZU_GROSS, QStringLiteral(": 99"), QStringLiteral("Wert zu gross: 99")},
        {T001_Leertext, QStringLiteral("Hilfe allein"), QStringLiteral("Hilfe allein")},
        {T001_Leertext, QString(), QString()},
    };
    for (const Fall &f : faelle) {
        Gesehen g;
        beantworte(true, &g);
        CreateFrage(f.haupt, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, f.zusatz);
        EXPECT_EQ(g.haupt.toStdString(), f.erwartet.toStdString());
    }
}

TEST_F(Frage, AnswerIsOneOnlyForTheRightKey)
{
    Gesehen g;
    beantworte(true, &g);
    EXPECT_EQ(CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString()), 1);
    EXPECT_TRUE(g.linksSichtbar);
    EXPECT_EQ(g.links, QStringLiteral("Abbruch"));
    EXPECT_EQ(g.rechts, QStringLiteral("Weiter")); // first line only
    beantworte(false, &g);
    EXPECT_EQ(CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString()), 0);
    // Closed without a key (Escape): no.
    BeiDerNaechstenFrage([](AnzeigeFrage *frage) { frage->close(); });
    EXPECT_EQ(CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString()), 0);
}

TEST_F(Frage, KeyWithEmptyTextIsHidden)
{
    Gesehen g;
    beantworte(true, &g);
    EXPECT_EQ(CreateFrage(T118_DIALOG_ZU_GROSS, T001_Leertext, T114_DIALOG_OK, false, QString()), 1);
    EXPECT_FALSE(g.linksSichtbar);
    EXPECT_TRUE(g.rechtsSichtbar);
}

TEST_F(Frage, TwoSizesCentredOnTheScreen)
{
    const QString ordner = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(ordner);
    struct Fall {
        bool gross;
        QRect geometrie;
        const char *datei;
    };
    const Fall faelle[] = {{false, QRect(160, 90, 480, 300), "frage_klein.png"},
                           {true, QRect(70, 60, 660, 360), "frage_gross.png"}};
    for (const Fall &f : faelle) {
        Gesehen g;
        QRect knopfLinks, knopfRechts;
        bool gespeichert = false;
        beantworte(true, &g, [&](AnzeigeFrage *frage) {
            knopfLinks = frage->ButtonLeft->geometry();
            knopfRechts = frage->ButtonRight->geometry();
            gespeichert = frage->grab().save(ordner + QLatin1Char('/') + QLatin1String(f.datei));
        });
        CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, f.gross, QStringLiteral("75.5 °C"));
        EXPECT_EQ(g.geometrie, f.geometrie);
        EXPECT_EQ(knopfLinks, QRect(20, f.geometrie.height() - 80, 160, 60));
        EXPECT_EQ(knopfRechts, QRect(f.geometrie.width() - 180, f.geometrie.height() - 80, 160, 60));
        EXPECT_TRUE(gespeichert) << f.datei;
        EXPECT_EQ(g.haupt, QStringLiteral("Wert 75.5 °C von 75.5 °C speichern?"));
    }
}

// A box that opens right after another was answered has its keys where the
// finger just was: a tap in its first 0.5 s is not taken, one after it is.
// A box that opens later takes the first tap.
TEST_F(Frage, ABoxReplacingAnotherTakesNoTapInItsFirstHalfSecond)
{
    Gesehen g;
    beantworte(true, &g);
    ASSERT_EQ(CreateFrage(T118_DIALOG_ZU_GROSS, T001_Leertext, T114_DIALOG_OK, false, QString()), 1);

    bool nachErstemTipp = false, nachHalberSekunde = true;
    QElapsedTimer offen;
    BeiDerNaechstenFrage([&](AnzeigeFrage *frage) {
        offen.start();
        QTest::mouseClick(frage->ButtonRight, Qt::LeftButton); // the finger taps again at once
        nachErstemTipp = frage->isVisible();
        QTest::qWait(520);
        QTest::mouseClick(frage->ButtonRight, Qt::LeftButton);
        nachHalberSekunde = frage->isVisible();
    });
    EXPECT_EQ(CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString()), 1);
    EXPECT_TRUE(nachErstemTipp) << "the first tap was not taken";
    EXPECT_FALSE(nachHalberSekunde) << "the tap after " << offen.elapsed() << " ms was";

    QTest::qWait(520);
    bool spaeterOffen = true;
    BeiDerNaechstenFrage([&](AnzeigeFrage *frage) {
        QTest::mouseClick(frage->ButtonLeft, Qt::LeftButton);
        spaeterOffen = frage->isVisible();
    });
    EXPECT_EQ(CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString()), 0);
    EXPECT_FALSE(spaeterOffen) << "a box that replaces none takes the first tap";
}

// A box is answered by a tap, and the GUI thread then stays busy for 0.7 s
// before the next box opens where the first was. A second tap, made 80 ms
// after the answer and queued meanwhile, reaches the new box only after it
// is shown, later than the half second after the answer: it is not taken.
// A tap made 0.6 s after the answer is.
TEST_F(Frage, ATapQueuedBehindABusyScreenAnswersNoBox)
{
    const ulong t = NaechsteEingabeZeit();
    BeiDerNaechstenFrage([&](AnzeigeFrage *frage) {
        StelleTippenAn(frage->ButtonRight, t);
    });
    ASSERT_EQ(CreateFrage(T118_DIALOG_ZU_GROSS, T001_Leertext, T114_DIALOG_OK, false, QString()), 1);
    QThread::msleep(700);

    bool nachFruehemTipp = false;
    BeiDerNaechstenFrage([&](AnzeigeFrage *frage) {
        StelleTippenAn(frage->ButtonRight, t + 80);
        QCoreApplication::sendPostedEvents();
        nachFruehemTipp = frage->isVisible();
        StelleTippenAn(frage->ButtonLeft, t + 40 + 600);
    });
    EXPECT_EQ(CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString()), 0);
    EXPECT_TRUE(nachFruehemTipp) << "the queued tap answered the new box";
}

// The time of the tap that answered a box guards the next box only until
// an input event made after its half second has been handled: a box that
// opens later, with the input clock showing the same 32-bit reading 100 ms
// after the answer again (2^32 ms on), takes the tap.
TEST_F(Frage, TheAnswersGuardEndsOnceItsHalfSecondHasPassed)
{
    qint64 jetzt = 100000;
    vSetzeFrageUhr([&] { return jetzt; });
    const ulong t = NaechsteEingabeZeit();
    BeiDerNaechstenFrage([&](AnzeigeFrage *frage) {
        StelleTippenAn(frage->ButtonRight, t);
    });
    ASSERT_EQ(CreateFrage(T118_DIALOG_ZU_GROSS, T001_Leertext, T114_DIALOG_OK, false, QString()), 1);
    QWidget anderswo;
    StelleTippenAn(&anderswo, t + 600); // the operator goes on elsewhere
    QCoreApplication::sendPostedEvents();
    jetzt += 5000;

    bool offen = true;
    BeiDerNaechstenFrage([&](AnzeigeFrage *frage) {
        StelleTippenAn(frage->ButtonLeft, t + 100);
        QCoreApplication::sendPostedEvents();
        offen = frage->isVisible();
        if (offen)
            frage->done(0);
    });
    CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false, QString());
    EXPECT_FALSE(offen) << "the tap was refused by the answer's guard of long ago";
}

// At start the store's error message lies open when the distributor
// question opens over it; the finger that answers the question must not
// acknowledge the message unseen. On a stepped clock: a tap 150 ms after
// the message is on top again is not taken, one 600 ms after it is.
TEST_F(Frage, ABoxBackOnTopTakesNoTapInItsFirstHalfSecond)
{
    qint64 jetzt = 100000;
    vSetzeFrageUhr([&] { return jetzt; });
    int antwortOben = -1;
    bool obenUeberUnten = false, nachFruehemTipp = false, nachSpaetemTipp = true;
    BeiDerNaechstenFrage([&](AnzeigeFrage *unten) {
        jetzt += 2000; // the message has been open a while
        QTimer::singleShot(0, [&, unten] {
            auto *oben = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget());
            obenUeberUnten = oben && oben != unten && unten->isVisible();
            jetzt += 600;
            if (oben)
                QTest::mouseClick(oben->ButtonRight, Qt::LeftButton);
        });
        antwortOben = CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false,
                                  QStringLiteral("WV1"));
        // The message is on top again.
        jetzt += 150;
        QTest::mouseClick(unten->ButtonRight, Qt::LeftButton);
        nachFruehemTipp = unten->isVisible();
        jetzt += 450;
        QTest::mouseClick(unten->ButtonRight, Qt::LeftButton);
        nachSpaetemTipp = unten->isVisible();
    });
    EXPECT_EQ(CreateFrage(T118_DIALOG_ZU_GROSS, T001_Leertext, T114_DIALOG_OK, false, QString()), 1);
    EXPECT_TRUE(obenUeberUnten);
    EXPECT_EQ(antwortOben, 1);
    EXPECT_TRUE(nachFruehemTipp) << "a tap 150 ms after the box came back on top was taken";
    EXPECT_FALSE(nachSpaetemTipp) << "a tap 600 ms after it was not";
}

// A box open while the language is changed from outside (the companion, a
// fieldbus) shows its texts in the new language: main text with its
// variable text, both keys.
TEST(FrageSprache, AnOpenBoxTakesItsTextsInALanguageChosenMeanwhile)
{
    Bildschirm b;
    const QString jaDe = sFkt_DfText(T112_DIALOG_JA, DF_ERSTE_ZEILE);
    Gesehen deutsch, englisch;
    QString erwartet[3];
    beantworte(true, &deutsch, [&](AnzeigeFrage *frage) {
        ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
        erwartet[0] = sFkt_DfText(T1420_WV1NichtErkanntTransferWV1ToQVM, DF_GANZ).replace(QLatin1Char('#'), "WV1");
        erwartet[1] = sFkt_DfText(T113_DIALOG_NEIN, DF_ERSTE_ZEILE);
        erwartet[2] = sFkt_DfText(T112_DIALOG_JA, DF_ERSTE_ZEILE);
        QTest::qWait(400);
        englisch.haupt = frage->LabelHauptText->text();
        englisch.links = frage->ButtonLeft->text();
        englisch.rechts = frage->ButtonRight->text();
    });
    CreateFrage(T1420_WV1NichtErkanntTransferWV1ToQVM, T113_DIALOG_NEIN, T112_DIALOG_JA, false, "WV1");
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
    EXPECT_EQ(deutsch.rechts, jaDe);
    EXPECT_NE(erwartet[2], jaDe) << "the language file has English";
    EXPECT_EQ(englisch.haupt, erwartet[0]);
    EXPECT_EQ(englisch.links, erwartet[1]);
    EXPECT_EQ(englisch.rechts, erwartet[2]);
}

TEST_F(Frage, RefusedOutsideTheGuiThread)
{
    int antwort = -1;
    std::thread t([&] { antwort = CreateFrage(T118_DIALOG_ZU_GROSS, T001_Leertext, T114_DIALOG_OK, false, QString()); });
    t.join();
    EXPECT_EQ(antwort, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Frage, WorkerThreadWaitsForTheAnswerTheGuiThreadGets)
{
    for (const bool rechts : {true, false}) {
        std::atomic<int> antwort{-1};
        std::atomic<bool> fertig{false};
        // The box opens in this thread, in the nested loop of CreateFrage;
        // the worker waits meanwhile.
        QString haupt;
        int vorDerTaste = 0;
        QTimer bediener;
        QObject::connect(&bediener, &QTimer::timeout, [&] {
            if (auto *frage = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget())) {
                haupt = frage->LabelHauptText->text();
                vorDerTaste = antwort.load();
                QTest::mouseClick(rechts ? frage->ButtonRight : frage->ButtonLeft, Qt::LeftButton);
            }
        });
        bediener.start(5);
        std::thread t([&] {
            antwort = CreateFrageWartend(T117_DIALOG_FRAGE_SPEICHERN, T115_DIALOG_ABBRUCH, T116_DIALOG_WEITER, false,
                                         QStringLiteral("7"));
            fertig = true;
        });
        QElapsedTimer uhr;
        uhr.start();
        while (!fertig && uhr.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        t.join();
        EXPECT_EQ(haupt, QStringLiteral("Wert 7 von 7 speichern?"));
        EXPECT_EQ(vorDerTaste, -1) << "no answer before the key";
        EXPECT_EQ(antwort.load(), rechts ? 1 : 0);
    }
}

} // namespace
