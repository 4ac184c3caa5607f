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
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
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

} // namespace
