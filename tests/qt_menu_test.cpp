// The screen factory: one class per screen type, placed in the content area
// of the main window, the previous screen deleted on the next event-loop pass.

#include "Application/Anzeigen/AnzeigeAlarmLog.h"
#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/AnzeigeErsatzTeile.h"
#include "Application/Anzeigen/AnzeigeExpert.h"
#include "Application/Anzeigen/AnzeigeGraph.h"
#include "Application/Anzeigen/AnzeigeGraph2.h"
#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Anzeigen/AnzeigeImportExport.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeInfoIO.h"
#include "Application/Anzeigen/AnzeigeKontakt.h"
#include "Application/Anzeigen/AnzeigeLogbuch.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/AnzeigeOptimierung.h"
#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/Anzeigen/AnzeigeProzessWerte.h"
#include "Application/Anzeigen/AnzeigeReset.h"
#include "Application/Anzeigen/AnzeigeSettings.h"
#include "Application/Anzeigen/AnzeigeWVService.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerKreislauf.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"
#include "Application/Anzeigen/AnzeigeWerkzeug.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/TachoMeter.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bildschirm.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Fabrik : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFkt_MenuAufStartZustand();
        fenster.resize(800, 480);
        aufrufer = new QWidget(&fenster);
        LastWindow = nullptr;
        if (!MenuWorker)
            MenuWorker = new QtMenue();
    }
    void TearDown() override
    {
        LastWindow = nullptr;
        vFkt_MenuAufStartZustand();
    }
    static void Aufraeumen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    HostRoot root;
    QWidget fenster;
    QWidget *aufrufer = nullptr;
};

template <class T>
std::function<bool(QDialog *)> ist()
{
    return [](QDialog *d) { return dynamic_cast<T *>(d) != nullptr; };
}

TEST_F(Fabrik, EveryTypeMakesItsClassInTheContentArea)
{
    const std::function<bool(QDialog *)> klassen[ANZAHL_ANZEIGE_TYPEN] = {
        ist<AnzeigeMenuListe>(), ist<AnzeigeMenuListe>(), ist<AnzeigeMenuListe>(), ist<AnzeigeGrundbild>(),
        ist<AnzeigeInfo>(), ist<AnzeigeDiagnose>(), ist<AnzeigeKontakt>(), ist<AnzeigeWasserVerteilerKreislauf>(),
        ist<AnzeigeWasserVerteilerZonen>(), ist<AnzeigeImportExport>(), ist<AnzeigeReset>(), ist<AnzeigeSettings>(),
        ist<AnzeigeExpert>(), ist<AnzeigeProzessWerte>(), ist<AnzeigeProzessWerte2>(), ist<AnzeigeAlarmLog>(),
        ist<AnzeigeLogbuch>(), ist<AnzeigeErsatzTeile>(), ist<AnzeigeGraph>(), ist<AnzeigeGraph2>(),
        ist<AnzeigeOptimierung>(), ist<AnzeigeProgramm>(), ist<AnzeigeWerkzeug>(), ist<AnzeigeInfoIO>(),
        ist<AnzeigeWVService>()};
    QWidget *caller = aufrufer;
    for (int typ = 0; typ < ANZAHL_ANZEIGE_TYPEN; ++typ) {
        SCOPED_TRACE(typ);
        QPointer<QDialog> vorher = LastWindow;
        MenuWorker->CreateWindowNewMenu(eAnzeigeTyp(typ), caller, 0);
        QDialog *neu = LastWindow;
        ASSERT_NE(neu, nullptr);
        ASSERT_NE(neu, vorher.data());
        EXPECT_TRUE(klassen[typ](neu));
        EXPECT_EQ(neu->geometry(), QRect(0, 100, 800, 380));
        EXPECT_EQ(neu->parentWidget(), &fenster);
        EXPECT_FALSE(neu->isWindow()) << "embedded, not a window of its own";
        EXPECT_TRUE(neu->isVisible() || !fenster.isVisible());
        EXPECT_FALSE(neu->isHidden());
        if (vorher) {
            EXPECT_FALSE(vorher->isHidden()) << "the old screen goes only after the new one is shown";
            Aufraeumen();
            EXPECT_TRUE(vorher.isNull());
        }
        caller = neu; // the next switch comes from the screen shown
    }
    EXPECT_EQ(static_cast<QDialog *>(WVServiceWindow), LastWindow) << "kept in its type's pointer";
}

TEST_F(Fabrik, TypeOutsideTheTableChangesNothing)
{
    MenuWorker->CreateWindowNewMenu(ISTWERTE_UEBERSICHT, aufrufer, 0);
    QPointer<QDialog> erster = LastWindow;
    MenuWorker->CreateWindowNewMenu(eAnzeigeTyp(25), erster, 0);
    MenuWorker->CreateWindowNewMenu(eAnzeigeTyp(-1), erster, 0);
    Aufraeumen();
    EXPECT_EQ(LastWindow, erster.data());
    EXPECT_FALSE(erster.isNull());
}

TEST_F(Fabrik, SameTypeTwiceMakesASecondObject)
{
    MenuWorker->CreateWindowNewMenu(LISTEN_MENU, aufrufer, 0);
    QPointer<QDialog> erste = LastWindow;
    MenuWorker->CreateWindowNewMenu(LISTEN_MENU, erste, 0);
    EXPECT_NE(LastWindow, erste.data());
    Aufraeumen();
    EXPECT_TRUE(erste.isNull());
    EXPECT_EQ(static_cast<QDialog *>(AnzMListe), LastWindow);
}

TEST_F(Fabrik, ExtraInformationReachesDiagnosisAndEnlargedTrend)
{
    MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, aufrufer, 1);
    EXPECT_EQ(DiagnoseWindow->diagn_mode, 1);
    MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, LastWindow, 0);
    EXPECT_EQ(DiagnoseWindow->diagn_mode, 0);
    MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH_2, LastWindow, 5);
    EXPECT_TRUE(GraphZoomWindow->isTemperaturGraph);
    MenuWorker->CreateWindowNewMenu(ANZEIGE_GRAPH_2, LastWindow, 0);
    EXPECT_FALSE(GraphZoomWindow->isTemperaturGraph);
    Aufraeumen();
}

// Every text a screen shows: labels, keys, dials and the charts' texts.
QString AlleTexte(QWidget *w)
{
    QStringList t;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w))
            t << l->text();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w))
            t << b->text();
    for (TachoMeter *m : w->findChildren<TachoMeter *>())
        if (m->isVisibleTo(w))
            t << m->StrName << m->StrMin << m->StrMax;
    for (QGraphicsView *v : w->findChildren<QGraphicsView *>())
        if (v->scene())
            for (QGraphicsItem *i : v->scene()->items()) {
                if (auto *e = dynamic_cast<QGraphicsSimpleTextItem *>(i))
                    t << e->text();
                if (auto *e = dynamic_cast<QGraphicsTextItem *>(i))
                    t << e->toPlainText();
            }
    return t.join(QLatin1Char('\n'));
}

// The companion switches degC, bar and l/min to degF, psi and m3/h while
// the home screen, process list 1 or the trend is shown (a set point of 47
// degC): within a second the page is made anew, no unit text of the old
// units is left on it, the new ones are there, and the set point reads the
// parameter, 117 degF.
TEST(SeiteFolgt, OperatingPagesFollowAUnitChangeFromOutsideWithinASecond)
{
    Bildschirm b;
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    rz[0].status_betriebsart.fetch_or(KONF_TEMPERIERGERAET | KONF_DURCHFLUSS_ANZEIGE | KONF_DRUCK_ANZEIGE);
    const QRegularExpression alt(QStringLiteral("°C|\\bbar\\b|l/min"));
    const QRegularExpression fluss(QStringLiteral("m³/h|m3/h"));
    const struct {
        const sMenu *menu;
        const char *name;
    } seiten[] = {{&MenuIstwerte, "home"}, {&MenuProzessListe, "process_list_1"}, {&MenuGraph, "trend"}};
    for (const auto &seite : seiten) {
        SCOPED_TRACE(seite.name);
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
        for (T_INTEGER16 an : {EN_FLOW, EN_PRESSURE_VL, EN_PRESSURE_VESSEL})
            put_parameter(an, 0, 1, NUR_RAM, FALSE);
        put_parameter_pre(DRUCK_EINHEITEN, 0, 1, NUR_RAM, FALSE, TRUE);
        put_parameter(SOLLWERT1, 0, 47, NUR_RAM, FALSE);
        put_parameter(SOLLWERT_AKT, 0, 47, NUR_RAM, FALSE);
        put_parameter(SOLLWERT_DYNAMISCH, 0, 47, NUR_RAM, FALSE); // the set point the process list shows
        LastWindow = nullptr;
        AnzeigeNaviLeiste leiste;
        NaviLeisteZeigen(leiste, b.fenster);
        QDialog *vorher = b.Zeige<QDialog>(*seite.menu);
        ASSERT_NE(vorher, nullptr);
        QTest::qWait(300);
        ASSERT_EQ(LastWindow, vorher) << "made anew with nothing changed";
        EXPECT_TRUE(AlleTexte(vorher).contains(alt)) << qPrintable(AlleTexte(vorher));

        // As the companion's writes arrive: through the parameter layer.
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, FALSE, TRUE));
        ASSERT_TRUE(put_parameter_pre(DRUCK_EINHEITEN, 0, 2, NUR_RAM, FALSE, TRUE));
        ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, NUR_RAM, FALSE, TRUE));
        ASSERT_EQ(para(SOLLWERT_AKT), 117);
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 1000 && LastWindow == vorher)
            QTest::qWait(20);
        ASSERT_NE(LastWindow, vorher) << "the page was not made anew within a second";
        QDialog *nachher = LastWindow;
        QTest::qWait(50);
        const QString texte = AlleTexte(nachher);
        const QRegularExpressionMatch rest = alt.match(texte);
        EXPECT_FALSE(rest.hasMatch()) << "old unit " << qPrintable(rest.captured()) << " in\n" << qPrintable(texte);
        EXPECT_TRUE(texte.contains(QStringLiteral("°F"))) << qPrintable(texte);
        EXPECT_TRUE(texte.contains(QStringLiteral("psi"))) << qPrintable(texte);
        if (seite.menu == &MenuIstwerte) { // the list and the trend's tile show no flow while the pump stands
            EXPECT_TRUE(texte.contains(fluss)) << qPrintable(texte);
        }
        EXPECT_TRUE(texte.contains(QStringLiteral("117"))) << qPrintable(texte);
        Bildschirm::Foto(&b.fenster, QStringLiteral("folgt_einheiten_") + QString::fromLatin1(seite.name));
        leiste.setParent(nullptr);
        LastWindow = nullptr;
        Bildschirm::Aufraeumen();
    }
}

// A unit in degC, bar and l/min with flow and pressure shown, the units
// remembered as those the pages were made in, and the process values'
// page shown below the navigation bar LEISTE: the page as made.
QDialog *ZeigeIstwerteInGrundeinheiten(Bildschirm &b, AnzeigeNaviLeiste &leiste)
{
    SetzeParameterZurueck();
    rz[0].status_betriebsart.fetch_or(KONF_TEMPERIERGERAET | KONF_DURCHFLUSS_ANZEIGE | KONF_DRUCK_ANZEIGE);
    for (T_INTEGER16 an : {EN_FLOW, EN_PRESSURE_VL, EN_PRESSURE_VESSEL})
        put_parameter(an, 0, 1, NUR_RAM, FALSE);
    put_parameter_pre(DRUCK_EINHEITEN, 0, 1, NUR_RAM, FALSE, TRUE);
    vFkt_EinheitenMerken();
    LastWindow = nullptr;
    NaviLeisteZeigen(leiste, b.fenster);
    return b.Zeige<QDialog>(MenuIstwerte);
}

// The page and the bar of ZeigeIstwerteInGrundeinheiten taken down.
void NimmSeiteAb(AnzeigeNaviLeiste &leiste)
{
    leiste.setParent(nullptr);
    LastWindow = nullptr;
    Bildschirm::Aufraeumen();
}

// Each unit parameter alone, written from outside while the home screen
// is shown, makes the page anew at the navigation bar's next tick (stepped
// here): its quantity's old unit text is gone and
// the new one is there. (None of the three stands in for another in what
// the page was made with.)
TEST(SeiteFolgt, EachUnitParameterAloneRemakesThePage)
{
    Bildschirm b;
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    const struct {
        T_INTEGER16 parameter;
        T_INTEGER16 wert;
        const char *alt, *neu; // the quantity's unit texts before and after
    } faelle[] = {
        {GRAD_C_F, 1, "°C", "°F"},
        {DRUCK_EINHEITEN, 2, "\\bbar\\b", "psi"},
        {DURCHFLUSS_EINHEITEN, 2, "l/min", "m³/h"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.neu);
        AnzeigeNaviLeiste leiste;
        QDialog *vorher = ZeigeIstwerteInGrundeinheiten(b, leiste);
        ASSERT_NE(vorher, nullptr);
        QTest::qWait(300);
        ASSERT_EQ(LastWindow, vorher) << "made anew with nothing changed";
        const QRegularExpression alt(QString::fromUtf8(f.alt));
        ASSERT_TRUE(AlleTexte(vorher).contains(alt)) << qPrintable(AlleTexte(vorher));

        ASSERT_TRUE(put_parameter_pre(f.parameter, 0, f.wert, NUR_RAM, FALSE, TRUE));
        leiste.update(); // the bar's next tick
        ASSERT_NE(LastWindow, vorher) << "the page was not made anew at the bar's next tick";
        QTest::qWait(50);
        const QString texte = AlleTexte(LastWindow);
        EXPECT_FALSE(texte.contains(alt)) << qPrintable(texte);
        EXPECT_TRUE(texte.contains(QString::fromUtf8(f.neu))) << qPrintable(texte);
        NimmSeiteAb(leiste);
    }
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
}

// A unit change in its two steps, the unit parameter in RAM first and the
// conversion of the stored values after it, with the navigation bar's tick
// between them: the page made at the first step (with the new unit's texts
// and the values as they stood) is made once more when the conversion is
// done, and then stays.
TEST(SeiteFolgt, APageMadeDuringAUnitChangeIsMadeAgainWhenItIsDone)
{
    Bildschirm b;
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    AnzeigeNaviLeiste leiste;
    QDialog *vorher = ZeigeIstwerteInGrundeinheiten(b, leiste);
    ASSERT_NE(vorher, nullptr);
    leiste.update();
    ASSERT_EQ(LastWindow, vorher);

    put_parameter(DRUCK_EINHEITEN, 0, 2, NUR_RAM, FALSE);
    leiste.update();
    QDialog *waehrend = LastWindow;
    ASSERT_NE(waehrend, vorher) << "made anew at the unit parameter";
    check_mb_grenzen(DRUCK_EINHEITEN, 0, 2, NUR_RAM);
    leiste.update();
    QDialog *danach = LastWindow;
    EXPECT_NE(danach, waehrend) << "made once more when the values are converted";
    leiste.update();
    EXPECT_EQ(LastWindow, danach) << "and then left as it is";
    EXPECT_TRUE(AlleTexte(danach).contains(QStringLiteral("psi"))) << qPrintable(AlleTexte(danach));
    NimmSeiteAb(leiste);
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
}

// Lands a unit change in the middle of the making of a new home page (at
// the first child the page adds), as a change made by another thread may
// land while the page reads its units and values.
class WechselBeimMachen : public QObject {
public:
    WechselBeimMachen()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (qobject_cast<AnzeigeGrundbild *>(w))
                alte.insert(w);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!gekommen && e->type() == QEvent::ChildAdded && qobject_cast<AnzeigeGrundbild *>(o) && !alte.contains(o)) {
            gekommen = true;
            put_parameter_pre(DRUCK_EINHEITEN, 0, 2, NUR_RAM, FALSE, TRUE);
        }
        return false;
    }
    bool gekommen = false;
    QSet<QObject *> alte; // the home pages made before
};

// A unit change completed while a page is being made: the page has read
// part of what it shows before the change, so it is made again at the
// bar's next tick (what it was made with is taken before it is made, not
// after, when the change is already complete).
TEST(SeiteFolgt, AUnitChangeCompletedWhileThePageIsMadeRemakesIt)
{
    Bildschirm b;
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    AnzeigeNaviLeiste leiste;
    ASSERT_NE(ZeigeIstwerteInGrundeinheiten(b, leiste), nullptr);
    QDialog *seite = nullptr;
    {
        WechselBeimMachen wechsel;
        qApp->installEventFilter(&wechsel);
        seite = b.Zeige<QDialog>(MenuIstwerte);
        qApp->removeEventFilter(&wechsel);
        ASSERT_TRUE(wechsel.gekommen);
    }
    ASSERT_NE(seite, nullptr);
    leiste.update();
    EXPECT_NE(LastWindow, seite) << "the page made during the change was not made again";
    QDialog *danach = LastWindow;
    leiste.update();
    EXPECT_EQ(LastWindow, danach) << "and then left as it is";
    NimmSeiteAb(leiste);
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
}

} // namespace

