// The guided diagnosis frame: messages and their "#" rules, keys and the
// automatic Next, the start with its refusals, the log file and its
// pruning, Cancel, the end and the destructor; and a whole reference run
// through steps 1 to 3 against the simulator's plant in stepped time with a
// scripted technician.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "BusFrame.h"
#include "global.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"
#include "support/Regelkreis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString Text(eDFTexte id) { return sFkt_DfText(id, DF_GANZ); }

bool ImLogbuch(eMeldungIndex m)
{
    const QString text = sFkt_DfText(MeldungListe[m], DF_ERSTE_ZEILE);
    for (const QString &z : LogbuchZeilen())
        if (z.endsWith(QLatin1Char('#') + text))
            return true;
    return false;
}

T_INTEGER32 Gespeichert(T_INTEGER16 index) { return get_parameter(index, 0, LESE_EAROM_WERT); }

// ---- Messages ----

TEST(DiagnoseMeldung, ExtraTextGoesIntoEveryHashOrIsAppended)
{
    const struct {
        const char *text, *zusatz, *ergebnis;
    } faelle[] = {
        {"Druck: # jetzt", "3.0 bar", "Druck: 3.0 bar jetzt"},
        {"Druck:", " 3.0 bar", "Druck: 3.0 bar"},
        {"ohne", "A#B", "ohneA B"},
        {"# und #.", "A#B", "A und A.B"},
        {"eins #", "A#B#C", "eins AB"},
        {"leer #", "", "leer "},
        {"# Teile", "#", " Teile"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(AnzeigeDiagnose::sFkt_MitZusatzText(QString::fromUtf8(f.text), QString::fromUtf8(f.zusatz)),
                  QString::fromUtf8(f.ergebnis))
            << f.text << " / " << f.zusatz;
}

// The frame alone, in a state whose handlers do nothing: the manual top-up
// waiting for a minimum switch that stays open.
class DiagnoseRahmen : public ::testing::Test {
protected:
    void SetUp() override
    {
        MenuWorker->CreateWindowNewMenu(LISTEN_MENU, &b.fenster, 0);
        AktMenu = &MenuWerksDiagnoseParameter;
        SetzeMenuListe(AktMenu);
        AktMenu = &MenuDiagnose;
        MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, &b.fenster, 1);
        d = DiagnoseWindow;
        d->setParent(&b.fenster);
        u16ExtKontakte = 0;
        d->DiagnoseStep = D_CHECK_FUELLUNG_MANU_3;
    }
    void Takte(int n) { uhr.Vorruecken(500 * n); }

    Bildschirm b;
    DiagnoseTaktUhr uhr;
    AnzeigeDiagnose *d = nullptr;
};

TEST_F(DiagnoseRahmen, StatusThreeShowsTheMessageForOneTickThenAnEmptyOneWithNext)
{
    d->SetzeMeldung(T874_D230_BefuellventilIstDicht, 3, T115_DIALOG_ABBRUCH, 0, T001_Leertext, QString());
    EXPECT_EQ(d->DiagnoseText->text(), Text(T874_D230_BefuellventilIstDicht));
    Takte(1);
    EXPECT_EQ(d->DiagnoseText->text(), Text(T001_Leertext));
    EXPECT_EQ(d->DiagnoseStatus, 2);
    EXPECT_FALSE(d->Button_Weiter->isHidden());
    EXPECT_EQ(d->Button_Weiter->text(), sFkt_DfText(T116_DIALOG_WEITER, DF_ERSTE_ZEILE));
}

TEST_F(DiagnoseRahmen, AutomaticNextActsOnceAndALaterMessageWithoutDelayStopsIt)
{
    // A later message without delay cancels the pending automatic Next.
    d->SetzeMeldung(T874_D230_BefuellventilIstDicht, 2, T116_DIALOG_WEITER, 4, T001_Leertext, QString());
    Takte(4);
    d->SetzeMeldung(T877_D231_DruckluftventilIstDicht, 2, T116_DIALOG_WEITER, 0, T001_Leertext, QString());
    Takte(10);
    EXPECT_EQ(d->DiagnoseStatus, 2);

    // Next before the delay stops the timer: no second Next.
    d->SetzeMeldung(T874_D230_BefuellventilIstDicht, 2, T116_DIALOG_WEITER, 4, T001_Leertext, QString());
    Takte(2);
    d->Button_Weiter->click();
    EXPECT_EQ(d->DiagnoseStatus, 0);
    d->DiagnoseStatus = 2;
    Takte(10);
    EXPECT_EQ(d->DiagnoseStatus, 2);

    // Left alone, it presses Next itself after 4 s.
    d->SetzeMeldung(T874_D230_BefuellventilIstDicht, 2, T116_DIALOG_WEITER, 4, T001_Leertext, QString());
    Takte(7);
    EXPECT_EQ(d->DiagnoseStatus, 2);
    Takte(1);
    EXPECT_EQ(d->DiagnoseStatus, 0);
}

TEST_F(DiagnoseRahmen, NoKeyOutsideItsStatesDoesNothingAndLongCaptionsAreSmaller)
{
    d->SetzeMeldung(T1135_MoechtenSieMitBefuelltemGeraetStarten, 2, T112_DIALOG_JA, 0, T113_DIALOG_NEIN, QString());
    EXPECT_EQ(d->Button_Nein->ButtonFontSize, 0) << "\"Nein\": the key's own 30 px";
    d->Button_Nein->click();
    EXPECT_EQ(d->DiagnoseStep, D_CHECK_FUELLUNG_MANU_3);
    EXPECT_EQ(d->DiagnoseStatus, 2);
    EXPECT_EQ(d->DiagnoseLevel->text(), QStringLiteral("60"));
    d->SetzeMeldung(T843_D104_KontrDesSchwimmerImAusgebautenZust, 2, T960_Ja, 0, T959_UeberSpringen, QString());
    EXPECT_EQ(d->Button_Nein->ButtonFontSize, 25) << "\"Überspringen\" is longer than 10 characters";
    d->SetzeMeldung(T874_D230_BefuellventilIstDicht, 1, T116_DIALOG_WEITER, 0, T001_Leertext, QString());
    EXPECT_TRUE(d->Button_Weiter->isHidden()) << "status 1: only Cancel";
    EXPECT_TRUE(d->Button_Nein->isHidden());
    EXPECT_FALSE(d->Button_Abbruch->isHidden());
}

// A tap where the window system finds it: on the widget under the point,
// so that a hidden key takes none.
void TippeAuf(QWidget *bild, QWidget *taste)
{
    const QPoint p = taste->geometry().center();
    if (QWidget *w = bild->childAt(p))
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(bild, p));
}

// "Compensate flow and return?" answered with three fast taps on one key,
// all before the next tick: the key acts once, its answer is logged once,
// and neither key is there until the next message.
TEST_F(DiagnoseRahmen, AnAnswerKeyActsOnceHoweverFastItIsTapped)
{
    const struct {
        bool ja;
        eDiagnoseStep danach;
        eDFTexte taste;
    } faelle[] = {{true, D_ABGLEICH_VL_RL_JA, T960_Ja}, {false, D_ABGLEICH_VL_RL_NEIN, T959_UeberSpringen}};
    u16ExtKontakte = AnzeigeDiagnose::NIVEAU_MIN; // the level is fine: step 4 asks for no top-up
    for (const auto &f : faelle) {
        d->DiagnoseStep = D_ABGLEICH_VL_RL_JA;
        d->SetzeMeldung(T971_AbglVorRueckLaufVornehmen, 2, T960_Ja, 0, T959_UeberSpringen, QString());
        Takte(1); // past the keys' guard; waiting for a key, the tick moves nothing
        ASSERT_EQ(d->DiagnoseStep, D_ABGLEICH_VL_RL_JA);
        const int vorher = DateiZeilen(d->LogPfad()).size();
        for (int i = 0; i < 3; ++i)
            TippeAuf(d, f.ja ? d->Button_Weiter : d->Button_Nein);
        EXPECT_EQ(d->DiagnoseStep, f.danach);
        EXPECT_EQ(DateiZeilen(d->LogPfad()).mid(vorher), QStringList{sFkt_DfText(f.taste, DF_ERSTE_ZEILE)});
        EXPECT_TRUE(d->Button_Weiter->isHidden());
        EXPECT_TRUE(d->Button_Nein->isHidden());
    }
}

// The finding of a too high flow with a DavOzer valve names both causes,
// in both languages, and fits the message field.
TEST_F(DiagnoseRahmen, TheTooHighFlowFindingReadsWholeInBothLanguages)
{
    const QStringList erwartet = {QString::fromUtf8("Durchflusssensor defekt oder DavOzer-Umlaufventil schließt nicht"),
                                  QStringLiteral("Flow sensor faulty or DavOzer bypass valve does not close")};
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        // The screen takes its captions when it is made.
        MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, &b.fenster, 1);
        d = DiagnoseWindow;
        d->setParent(&b.fenster);
        d->SetzeTextFensterBreit();
        d->SetzeMeldung(T914_D412_DurchflussSensorDefektOder, 2, T116_DIALOG_WEITER, 0, T001_Leertext, QString());
        EXPECT_EQ(d->DiagnoseText->text(), erwartet[sprache]);
        const QFontMetrics fm(d->DiagnoseText->font());
        EXPECT_LE(fm.boundingRect(QRect(QPoint(), d->DiagnoseText->size()), Qt::TextWordWrap, d->DiagnoseText->text()).height(),
                  d->DiagnoseText->height());
        Bildschirm::Foto(d, QStringLiteral("diagnose_durchfluss_zu_hoch_%1").arg(sprache ? "en" : "de"));
    }
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

// Opens the diagnosis up to "Diagnose gestartet"; the technician answers
// neither that message nor the question that follows it.
::testing::AssertionResult BisDiagnoseGestartet(DiagnoseFall &f)
{
    for (eDFTexte text : {T839_D100_DiagnoseWurdeGestartet, T1135_MoechtenSieMitBefuelltemGeraetStarten})
        f.t.Bei(text, DiagnoseTechniker::Keine);
    f.t.Oeffne(1, &f.b.fenster);
    if (!f.t.LaufeBisMeldung(T839_D100_DiagnoseWurdeGestartet, 2))
        return ::testing::AssertionFailure() << "\"Diagnose gestartet\" not shown";
    return ::testing::AssertionSuccess();
}

// "Diagnose gestartet" goes on by itself after 4 s and the question "Start
// with the unit filled?" replaces it, its Yes where Next was. A finger that
// pressed Next just before lifts on nothing; a tap in the question's first
// 0.5 s is not taken, one after it is.
TEST(DiagnoseTasten, AQuestionReplacingAMessageTakesNoTapInItsFirstHalfSecond)
{
    DiagnoseFall f(LeeresGeraet());
    ASSERT_TRUE(BisDiagnoseGestartet(f));
    AnzeigeDiagnose *d = f.t.bild;
    f.t.Laufe([] { return false; }, 3.9);
    QTest::mousePress(d->Button_Weiter, Qt::LeftButton);
    ASSERT_TRUE(d->Button_Weiter->isDown());
    ASSERT_TRUE(f.t.LaufeBisMeldung(T1135_MoechtenSieMitBefuelltemGeraetStarten, 1));
    const long long gezeigt = f.t.uhr.JetztMs();
    EXPECT_FALSE(d->Button_Weiter->isDown());
    QTest::mouseRelease(d->Button_Weiter, Qt::LeftButton);
    QTest::mouseClick(d->Button_Weiter, Qt::LeftButton);
    QTest::mouseClick(d->Button_Nein, Qt::LeftButton);
    f.t.Laufe([&] { return f.t.uhr.JetztMs() - gezeigt >= 480; }, 1);
    QTest::mouseClick(d->Button_Weiter, Qt::LeftButton);
    EXPECT_EQ(d->DiagnoseStep, D_ABFRAGE_WO_STARTEN) << "no tap taken";
    EXPECT_EQ(d->DiagnoseStatus, 2);

    f.t.Laufe([&] { return f.t.uhr.JetztMs() - gezeigt >= 500; }, 1);
    QTest::mouseClick(d->Button_Weiter, Qt::LeftButton);
    EXPECT_EQ(d->DiagnoseStep, D_EINSPRUNG_VOM_START) << "yes: the filled unit";
    const QStringList log = DateiZeilen(d->LogPfad());
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{Text(T1135_MoechtenSieMitBefuelltemGeraetStarten), sFkt_DfText(T112_DIALOG_JA, DF_ERSTE_ZEILE)}));
    d->Button_Abbruch->click();
}

// "Diagnose gestartet", Next tapped three times 80 ms apart while the
// screen is busy: the first tap goes on, and "Start with the unit filled?"
// replaces the message, its Yes where Next was; the other two taps, queued,
// reach it only 0.7 s later, after its guard on the screen's clock. They
// answer nothing; a tap made 0.6 s after the first is taken.
TEST(DiagnoseTasten, TapsQueuedBehindABusyScreenAnswerNoQuestion)
{
    DiagnoseFall f(LeeresGeraet());
    ASSERT_TRUE(BisDiagnoseGestartet(f));
    AnzeigeDiagnose *d = f.t.bild;
    f.t.Laufe([] { return false; }, 1.0); // Next takes taps
    const ulong t = NaechsteEingabeZeit();
    StelleTippenAn(d->Button_Weiter, t);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(f.t.LaufeBisMeldung(T1135_MoechtenSieMitBefuelltemGeraetStarten, 1));
    const long long gezeigt = f.t.uhr.JetztMs();
    f.t.Laufe([&] { return f.t.uhr.JetztMs() - gezeigt >= 700; }, 1);
    for (ulong nach : {80, 160})
        StelleTippenAn(d->Button_Weiter, t + nach);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(d->DiagnoseStep, D_ABFRAGE_WO_STARTEN) << "a queued tap answered Yes";
    EXPECT_EQ(d->DiagnoseStatus, 2);

    StelleTippenAn(d->Button_Weiter, t + 40 + 600);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(d->DiagnoseStep, D_EINSPRUNG_VOM_START) << "yes: the filled unit";
    d->Button_Abbruch->click();
}

// ---- Start, log and pruning ----

TEST(DiagnoseStart, OldLogsArePrunedBeforeTheNewOneWhoseNameCarriesUnitAndTime)
{
    Bildschirm b;
    DiagnoseTaktUhr uhr;
    put_parameter(DEVICE_NR_LO, 0, 42, NUR_RAM, FALSE);
    const QString ordner = WorkingDirectory();
    auto namen = [](const char *art, std::initializer_list<int> tage) {
        QStringList l;
        for (int t : tage)
            l << QLatin1String(art) + QStringLiteral("000042_202401") + QString::number(t).rightJustified(2, QLatin1Char('0'))
                     + QStringLiteral("_120000.txt");
        return l;
    };
    const QString neuD = QStringLiteral("DiagnoseLog000042_20250131_093005.txt");
    const QString neuR = QStringLiteral("ReferenzLog000042_20250131_093005.txt");
    const struct {
        int modus;
        QStringList vorher, nachher;
    } faelle[] = {
        {0, namen("DiagnoseLog", {1, 2, 3, 4, 5, 6}) + namen("ReferenzLog", {1, 2}),
         namen("DiagnoseLog", {3, 4, 5, 6}) + QStringList{neuD} + namen("ReferenzLog", {1, 2})},
        {0, namen("DiagnoseLog", {1, 2, 3, 4}), namen("DiagnoseLog", {1, 2, 3, 4}) + QStringList{neuD}},
        {1, namen("ReferenzLog", {7, 8}) + namen("DiagnoseLog", {1, 2}),
         namen("DiagnoseLog", {1, 2}) + namen("ReferenzLog", {8}) + QStringList{neuR}},
        {1, namen("ReferenzLog", {7}), namen("ReferenzLog", {7}) + QStringList{neuR}},
    };
    for (const auto &f : faelle) {
        platform::setHostClock(QDateTime(QDate(2025, 1, 31), QTime(9, 30, 5))); // the clock runs on
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        for (const QString &n : f.vorher)
            b.root.write(QStringLiteral("/home/root/logbuch/") + n, "alt\r\n");
        AktMenu = &MenuDiagnose;
        MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, &b.fenster, f.modus);
        EXPECT_EQ(DiagnoseWindow->DateiName, f.modus ? neuR : neuD);
        QStringList da = QDir(ordner).entryList({QStringLiteral("*Log*.txt")}, QDir::Files, QDir::Name);
        QStringList soll = f.nachher;
        soll.sort();
        EXPECT_EQ(da, soll) << f.modus << " " << qPrintable(f.vorher.join(QLatin1Char(' ')));
        Bildschirm::Aufraeumen();
    }
    platform::resetHostClock();
}

TEST(DiagnoseStart, DiagnosisBeforeAReferenceRunIsRefusedFirstWithoutHeader)
{
    Bildschirm b;
    UnitHarness h;
    Regelkreis k(h, 20.0);
    k.Einschalten(60);
    k.Laufen(2);
    ASSERT_TRUE(ses_ein_flag);
    ASSERT_EQ(para(REF_OK), 1);
    DiagnoseTechniker t(h);
    t.Oeffne(0, &b.fenster);
    EXPECT_EQ(t.bild->AktuelleMeldung(), T851_D112_ZuerstReferenzlaufDurchfuehren) << "not T841: the unit is on too";
    t.Laufe([] { return false; }, 3);
    EXPECT_EQ(t.bild->DiagnoseStep, D_START);
    EXPECT_EQ(t.bild->DiagnoseStatus, 1);
    EXPECT_TRUE(t.bild->Button_Weiter->isHidden());
    EXPECT_TRUE(diagnose_aktiv) << "the bar stays locked: Cancel is the only way out";
    EXPECT_FALSE(bDiagnoseAusgaenge);
    const QString pfad = t.bild->LogPfad();
    t.bild->Button_Abbruch->click();
    EXPECT_FALSE(diagnose_aktiv);
    EXPECT_EQ(DateiZeilen(pfad), (QStringList{Text(T851_D112_ZuerstReferenzlaufDurchfuehren), Text(T115_DIALOG_ABBRUCH)}));
    EXPECT_TRUE(ImLogbuch(ME_DIAGNOSE_ABBRUCH));
    EXPECT_FALSE(ImLogbuch(ME_DIAGNOSE_STARTED));
    EXPECT_EQ(AktMenu, &MenuWerksDiagnoseParameter) << "back where the run was started";
    EXPECT_NE(dynamic_cast<AnzeigeMenuListe *>(LastWindow), nullptr);
    EXPECT_TRUE(ses_ein_flag);
}

TEST(DiagnoseStart, WhileTheRefusalShowsTheControllerKeepsTheOutputsAlsoThroughCancel)
{
    Bildschirm b;
    UnitHarness h;
    Regelkreis k(h, 40.0);
    k.Einschalten(30); // above the set point: no heating
    k.Laufen(20);
    const auto heizt = [&h] { return (h.sim().plant().outputs().outWord & sim::out::Heater1) != 0; };
    EXPECT_FALSE(heizt());
    DiagnoseTechniker t(h);
    t.Oeffne(1, &b.fenster);
    ASSERT_EQ(t.bild->AktuelleMeldung(), T841_D102_GeraetMussAusSein);
    EXPECT_TRUE(diagnose_aktiv);
    EXPECT_FALSE(bDiagnoseAusgaenge) << "a refused start takes nothing from the controller";
    k.Sollwert(90);
    EXPECT_TRUE(t.Laufe(heizt, 20)) << "the controller heats towards the new set point";
    EXPECT_EQ(t.bild->AktuelleMeldung(), T841_D102_GeraetMussAusSein);
    // Cancel gives back nothing it never took: the running pump stays on in
    // every request frame.
    h.clearFrames();
    t.bild->Button_Abbruch->click();
    h.step(60);
    int frames = 0;
    for (const auto &f : h.frames()) {
        sim::Request r;
        ASSERT_TRUE(sim::decodeRequest(f.bytes.data(), f.bytes.size(), r));
        EXPECT_EQ(r.outWord & 0x0010, 0x0010) << "pump on";
        ++frames;
    }
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(diagnose_aktiv);
}

// ---- Cancel, end and destructor ----

// A reference run on a unit in whole degC, taken on from the state after the
// units were switched to STATE, as if the checks in between had passed.
struct AbgebrochenerLauf {
    explicit AbgebrochenerLauf(eDiagnoseStep zustand) : h(sim::BoardSettings(), LeeresGeraet()), t(h)
    {
        h.start();
        RichteDiagnoseGeraetEin(h, 0);
        put_parameter(KONF_OUT_PUMP_LIVE_ZERO, 0, 1, SPEICHERN, FALSE);
        put_parameter(KONF_OUT_ANALOG_COOL_LIVE_ZERO, 0, 1, SPEICHERN, FALSE);
        CheckStackCountDelay();
        mbAnfang = rz[0].mb_anfang.load();
        t.Standard();
        t.Oeffne(1, &b.fenster);
        EXPECT_TRUE(t.LaufeBisMeldung(T842_D103_EntfSieDieSchlaeucheUnd, 10));
        EXPECT_EQ(para(GRAD_C_F), 2) << "units switched";
        t.bild->DiagnoseStep = zustand;
        t.bild->OnButton_weiter_clicked();
    }
    void EinheitenZurueck() const
    {
        for (T_INTEGER16 p : {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN, SOLLWERT1, ALARM_LIMIT})
            EXPECT_EQ(para(p), Gespeichert(p)) << p;
        EXPECT_EQ(para(GRAD_C_F), 0);
        EXPECT_EQ(rz[0].mb_anfang.load(), mbAnfang) << "measuring range in whole degrees again";
    }

    Bildschirm b;
    UnitHarness h;
    DiagnoseTechniker t;
    T_INTEGER16 mbAnfang = 0;
};

TEST(DiagnoseAbbruch, CancelWhileFillingSwitchesOffAndGivesTheUnitsBack)
{
    AbgebrochenerLauf l(D_SCHRITT_3_NIV_AUTO);
    ASSERT_TRUE(l.t.LaufeBisZustand(D_SCHRITT_3_NIV_AUTO_2, 2));
    l.t.Laufe([] { return false; }, 1);
    const uint16_t offen = sim::out::Filling | sim::out::SystemClosure;
    EXPECT_EQ(l.h.sim().plant().outputs().outWord & offen, offen);
    EXPECT_TRUE(diagnose_aktiv);
    // What later states leave on as well: pump at full speed, water change,
    // emptying valve, DavOzer valve.
    vSetzeAusgang(u16_OutWord, 0x0010 | 0x0008 | 0x2000, true);
    vSetzeAusgang(u16_OutWord_Erw, 0x0004, true);
    i16PumpeStellwertAnalog = 1000;
    const QString pfad = l.t.bild->LogPfad();

    l.t.bild->Button_Abbruch->click();
    l.h.clearFrames();
    l.h.step(5); // one pass of the sequence control
    EXPECT_EQ(u16_OutWord & 0x2008, 0) << "the sequence control drives water change and emptying off in one pass";
    l.h.step(55); // the rest of one round of the IO-bus schedule
    bool pumpwert = false;
    for (const auto &f : l.h.frames()) {
        sim::Request r;
        ASSERT_TRUE(sim::decodeRequest(f.bytes.data(), f.bytes.size(), r));
        EXPECT_EQ(r.outWord & 0x0130, 0) << "filling valve, system closure and pump off from the first frame";
        EXPECT_EQ(r.outWordErw & 0x04, 0);
        if (r.card == 0 && r.command == 0x12) {
            EXPECT_EQ(r.value, 200) << "pump at its live zero";
            pumpwert = true;
        }
    }
    EXPECT_TRUE(pumpwert);
    EXPECT_EQ(para(Y_AKT_KUEHLEN), 200);
    EXPECT_FALSE(diagnose_aktiv);
    l.EinheitenZurueck();
    const QStringList log = DateiZeilen(pfad);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), Text(T115_DIALOG_ABBRUCH));
    EXPECT_TRUE(ImLogbuch(ME_DIAGNOSE_STARTED));
    EXPECT_TRUE(ImLogbuch(ME_DIAGNOSE_ABBRUCH));
    EXPECT_EQ(AktMenu, &MenuWerksDiagnoseParameter);
    l.h.run(2);
    EXPECT_NEAR(para(ISTWERT_INTERN), l.h.sim().plant().waterTemp(), 1.5) << "actual values in whole degrees";
}

TEST(DiagnoseAbbruch, DestroyedWithoutCancelLeavesNoOutputOrUnitBehind)
{
    AbgebrochenerLauf l(D_SCHRITT_3_NIV_AUTO);
    ASSERT_TRUE(l.t.LaufeBisZustand(D_SCHRITT_3_NIV_AUTO_2, 2));
    vSetzeAusgang(u16_OutWord, 0x0010, true);
    i16PumpeStellwertAnalog = 1000;
    const QString pfad = l.t.bild->LogPfad();
    const int zeilen = DateiZeilen(pfad).size();
    // Another screen replaces it without Cancel.
    MenuWorker->CreateWindowNewMenu(LISTEN_MENU, &l.b.fenster, 0);
    Bildschirm::Aufraeumen();
    ASSERT_TRUE(l.t.bild.isNull());
    EXPECT_EQ(u16_OutWord & 0x0130, 0);
    EXPECT_EQ(i16PumpeStellwertAnalog, 200);
    EXPECT_FALSE(diagnose_aktiv);
    l.EinheitenZurueck();
    EXPECT_EQ(DateiZeilen(pfad).size(), zeilen) << "no cancel line";
    EXPECT_FALSE(ImLogbuch(ME_DIAGNOSE_ABBRUCH));
}

TEST(DiagnoseAbbruch, TheEndGivesBackWithoutCancelLineOrEntry)
{
    AbgebrochenerLauf l(D_ENDE);
    const QString pfad = l.t.bild->LogPfad();
    const QStringList vorher = DateiZeilen(pfad);
    ASSERT_TRUE(l.t.Laufe([&] { return l.t.bild.isNull() || LastWindow != l.t.bild; }, 1));
    EXPECT_FALSE(diagnose_aktiv);
    l.EinheitenZurueck();
    EXPECT_EQ(DateiZeilen(pfad), vorher);
    EXPECT_FALSE(ImLogbuch(ME_DIAGNOSE_ABBRUCH));
    EXPECT_EQ(AktMenu, &MenuWerksDiagnoseParameter);
}

// ---- A whole reference run, steps 1 to 3 ----

TEST(DiagnoseLauf, ReferenceRunOnASoundUnitReachesStepFourWithItsValuesAndLog)
{
    Bildschirm b;
    sim::PlantParameters pp = LeeresGeraet();
    pp.coolingWaterDiffBar = 2.5;
    UnitHarness h(sim::BoardSettings(), pp);
    h.start();
    RichteDiagnoseGeraetEin(h, 0);
    put_parameter(DEVICE_NR_LO, 0, 42, SPEICHERN, FALSE);
    const T_INTEGER16 offsets[] = {OFFSET_PRESS_VL, OFFSET_PRESS_VESSEL, OFFSET_PRESS_FILL, OFFSET_FLOW,
                                   OFFSET_DIFPRESS_CW};
    for (T_INTEGER16 o : offsets)
        put_parameter(o, 0, 7, SPEICHERN, FALSE); // the run replaces them
    CheckStackCountDelay();

    DiagnoseTechniker t(h);
    t.Standard();
    QElapsedTimer dauer;
    dauer.start();
    t.Oeffne(1, &b.fenster);
    const bool erreicht = t.LaufeBisZustand(D_SCHRITT_4, 600);
    std::printf("reference run, steps 1 to 3: %.0f s of unit time in %lld ms\n", t.uhr.JetztMs() / 1000.0,
                static_cast<long long>(dauer.elapsed()));
    ASSERT_TRUE(erreicht) << "halted at " << t.bild->DiagnoseStep << ": "
                          << t.bild->DiagnoseText->text().toStdString();
    EXPECT_TRUE(diagnose_aktiv);

    // The reference values in the EEPROM image.
    CheckStackCountDelay();
    for (T_INTEGER16 o : offsets)
        EXPECT_EQ(Gespeichert(o), 0) << "offset " << o << ": sound sensors have no zero signal";
    EXPECT_EQ(Gespeichert(DIAGN_MODE), 1);
    EXPECT_EQ(Gespeichert(DIFFPR_COOL_OFF), 25);
    EXPECT_EQ(Gespeichert(PR_FILL_OFF), 40);
    EXPECT_EQ(Gespeichert(PR_REF_FILL), 30) << "4 bar less the filling line's drop";
    // The tank fills 6 l/min from empty: the minimum switch at 2 l, the
    // maximum switch at 8 l (the state is left as the maximum switch closes).
    EXPECT_NEAR(Gespeichert(DURATION_FILL_MAX), 80, 3);
    EXPECT_LE(Gespeichert(DURATION_FILL_MIN), Gespeichert(DURATION_FILL_MAX));
    EXPECT_GE(Gespeichert(DURATION_FILL_MIN), Gespeichert(DURATION_FILL_MAX) - 1);
    EXPECT_GT(Gespeichert(PR_VL_OPEN), 10);
    EXPECT_LE(Gespeichert(PR_VL_OPEN), (para(PR_VL_CLOSE) * 7 + 5) / 10);
    EXPECT_EQ(Gespeichert(REF_OK), 1) << "complete only after step 8";

    // The log: header, then every message in the order shown.
    const QStringList log = DateiZeilen(t.bild->LogPfad());
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[0].contains(QRegularExpression(
        QStringLiteral("^device-nr\\.:000042;SW-version:[^;]+;operating hours:[^;]+;\\d\\d\\.\\d\\d\\.\\d{4} "
                       "\\d\\d:\\d\\d$"))))
        << log[0].toStdString();
    const QString nein = sFkt_DfText(T113_DIALOG_NEIN, DF_ERSTE_ZEILE);
    const QStringList erwartet = {
        Text(T839_D100_DiagnoseWurdeGestartet), Text(T1448_D113_DiagnoseEinheitenUmstellen),
        Text(T1135_MoechtenSieMitBefuelltemGeraetStarten), nein, Text(T842_D103_EntfSieDieSchlaeucheUnd),
        Text(T843_D104_KontrDesSchwimmerImAusgebautenZust), Text(T844_D105_DemontSchwimmerSchAusBehaelter),
        Text(T845_D106_ReinigenKugelUnten), Text(T846_D107_KugelVerschiebenUndBestaetigung),
        Text(T850_D111_SchwimmerschalterArbeitetKorrekt), Text(T852_D201_UeberpruefenSensorenImLeerzustand),
        Text(T854_D203_EingebSensorenOkImLeerzustand), Text(T862_D211_SensorSchaltkastenOk),
        Text(T853_D202_TempSensorenMessenFolgendeWerte), Text(T856_D205_DruckSensorOkBeimOffset),
        Text(T858_D207_DurchFlussSensorOkBeimOffset), Text(T860_D209_DiffDruckSensorKuehlwasserOkBeimOffset),
        Text(T864_D213_SensorSchmutzfaengerOK), Text(T865_D220_KurzschlussschlauchUndVentilAuf),
        Text(T866_D221_KuehlWasserAnschliessenUndFreigeben), Text(T867_D222_DifferenzDruckKaltWBetraegt),
        Text(T870_D225_DruckAnBefuellungBetraegt), Text(T872_D227_GeraetueberprueftObFuellenStattfindetZeit),
        Text(T874_D230_BefuellventilIstDicht), Text(T876_D229_SchliessenSieDruckluftAn),
        Text(T875_D232_GeraetueberprDruckVentil), Text(T877_D231_DruckluftventilIstDicht),
        Text(T958_MoechtenSieDiaSchwSchAutoDurchfuehren), Text(T886_D308_BefuellDruckBeiVentilAufIst),
        Text(T1453_D327_UeberpruefungPumpeFU), Text(T1454_D328_UeberprueAutoFuellen),
        Text(T1450_D326_WW_wirdGeprueft), Text(T901_D323_WasservechselventilOeffnet),
    };
    ASSERT_EQ(log.size() - 1, erwartet.size()) << log.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < erwartet.size(); ++i) {
        // A value goes where the text has its "#".
        const QString vorn = erwartet[i].section(QLatin1Char('#'), 0, 0);
        EXPECT_TRUE(log[i + 1].startsWith(vorn)) << i + 1 << ": " << log[i + 1].toStdString();
        if (erwartet[i].contains(QLatin1Char('#')))
            EXPECT_TRUE(log[i + 1].endsWith(QChar(0x202F) + QStringLiteral("bar"))) << log[i + 1].toStdString();
        else
            EXPECT_EQ(log[i + 1], erwartet[i]);
    }
    EXPECT_TRUE(log.contains(Text(T867_D222_DifferenzDruckKaltWBetraegt).replace(QLatin1Char('#'), QStringLiteral("2.5") + QChar(0x202F) + QStringLiteral("bar"))));
    EXPECT_TRUE(ImLogbuch(ME_DIAGNOSE_STARTED));
    EXPECT_FALSE(ImLogbuch(ME_DIAGNOSE_ABBRUCH));
}

} // namespace
