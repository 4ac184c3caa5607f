// The self-optimisation screen: the progress formula, a refused start, a
// cancel, and a whole run started from the screen against the simulator's
// plant in stepped time, until the screen leaves to the home screen.

#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Anzeigen/AnzeigeOptimierung.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Menu.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/Regelkreis.h"
#include "support/UnitHarness.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Opens the screen through the menu worker and picks it up from LastWindow, so the cast has to
// come straight after CreateWindowNewMenu, before another window takes that place. Parenting it to
// the test window ties its lifetime to that window.
AnzeigeOptimierung *Zeige(QWidget *fenster)
{
    AktMenu = &MenuGeraetefunktion;
    AktMenu = GetNewMenu(&MenuGeraetefunktion, 7);
    MenuWorker->CreateWindowNewMenu(ANZEIGE_OPT, fenster, 0);
    auto *o = dynamic_cast<AnzeigeOptimierung *>(LastWindow);
    o->setParent(fenster);
    return o;
}

// Each phase owns a band of 20: phase 2 starts at 40, 37 adds 7 to give 47, and 500 adds no more
// than 19, so 59 stays below the start of phase 3. Phase 5 is at 100 from the outset.
TEST(Optimierung, ProgressCoversTwentyPercentPerPhase)
{
    EXPECT_EQ(AnzeigeOptimierung::i32Fkt_Fortschritt(2, 37), 47);
    EXPECT_EQ(AnzeigeOptimierung::i32Fkt_Fortschritt(2, 500), 59);
    EXPECT_EQ(AnzeigeOptimierung::i32Fkt_Fortschritt(1, 0), 20);
    EXPECT_EQ(AnzeigeOptimierung::i32Fkt_Fortschritt(5, 40), 100) << "the last phase fills the bar";
}

TEST(Optimierung, StartWithTheUnitOffIsRefused)
{
    Bildschirm b;
    ses_ein_flag = false;
    rz[0].optphase = 0;
    auto *o = Zeige(&b.fenster);
    EXPECT_EQ(o->pushButtonStart->grab().toImage().pixelColor(3, 25), QColor(80, 150, 200)) << "a house key";
    Bediener bediener(Bediener::Rechts);
    o->pushButtonStart->click();
    // Exactly one message, and the start must leave no trace: the parameter stays 0 and the key
    // still offers Start instead of Abbruch.
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T379_DIALOGOptNurBeiEin));
    EXPECT_EQ(para(OPTIMIERUNG), 0);
    EXPECT_EQ(o->pushButtonStart->text(), sFkt_DfText(T374_OPTIMIERUNG_Start, DF_ERSTE_ZEILE));
}

TEST(Optimierung, StartedFromTheScreenItRunsToItsEndAndStoresItsResults)
{
    Bildschirm b;
    UnitHarness h;
    Regelkreis k(h, 20.0);
    k.Einschalten(60);
    k.Laufen(15);
    Bediener bediener(Bediener::Rechts); // answers whatever the pending-request check shows
    auto *o = Zeige(&b.fenster);
    // Leaving the screen may delete it. The QPointer then turns null, which the loop condition
    // tests before anything else.
    QPointer<AnzeigeOptimierung> bild = o;
    o->pushButtonStart->click();
    EXPECT_EQ(para(OPTIMIERUNG), 1);
    EXPECT_FALSE(o->ButtonLinks->isEnabled());
    EXPECT_EQ(o->pushButtonStart->text(), sFkt_DfText(T375_OPTIMIERUNG_Abbruch, DF_ERSTE_ZEILE));

    // 12000 steps of 0.3 s are 3600 s of unit time, the hour in which the run has to end.
    int letzte = 0, schritte = 0;
    std::set<int> phasen;
    bool foto = false;
    // One refresh every 300 ms of unit time, as the screen's timer does.
    while (bild && LastWindow == o && schritte < 12000) {
        k.Laufen(0.3);
        ++schritte;
        // Read before OnTimer, which may leave the screen, so the bar is compared with the phase
        // that was in force when it was refreshed.
        const int phase = rz[0].optphase.load();
        o->OnTimer();
        // After a change of window the progress bar behind o must not be touched any more.
        if (LastWindow != o)
            break;
        // Phase 0 has no band of its own here, and counting it would inflate the set of phases
        // seen.
        if (phase == 0)
            continue;
        const int wert = o->progressBarOpt->value();
        // Phase 3 allows 60 to 79; for phase 5 both bounds are cut to 100.
        EXPECT_GE(wert, std::min(20 * phase, 100));
        EXPECT_LE(wert, std::min(20 * phase + 19, 100));
        EXPECT_GE(wert, letzte) << "the bar only moves on";
        phasen.insert(phase);
        letzte = wert;
        if (!foto && phase == 4) {
            Bildschirm::Foto(o, QStringLiteral("selbstoptimierung_lauf"));
            foto = true;
        }
    }
    std::printf("self-optimisation from the screen: %.0f s, last progress %d %%, phases seen %zu\n", schritte * 0.3,
                letzte, phasen.size());
    EXPECT_EQ(rz[0].optphase, 0) << "finished within an hour";
    EXPECT_EQ(rz[0].status_err & 0x08, 0);
    EXPECT_GE(phasen.size(), 3u) << "the progress followed the phases";
    EXPECT_TRUE(phasen.count(4) && phasen.count(5));
    EXPECT_NE(dynamic_cast<AnzeigeGrundbild *>(LastWindow), nullptr) << "left to the home screen";
    EXPECT_EQ(AktMenu, &MenuIstwerte);
    // Called before the read-back below, which compares the stored values with those para() gives.
    CheckStackCountDelay();
    for (T_INTEGER16 p : {XP_H, TN_H, TV_H})
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_WERT), para(p)) << p << " stored";
    // A global that outlives this test, so it is cleared for the next one.
    opt_fertig_flag = 0;
}

TEST(Optimierung, CancelStopsTheRunAndFreesTheBackKey)
{
    Bildschirm b;
    UnitHarness h;
    Regelkreis k(h, 20.0);
    k.Einschalten(60);
    k.Laufen(15);
    Bediener bediener(Bediener::Rechts); // answers whatever the pending-request check shows
    auto *o = Zeige(&b.fenster);
    o->pushButtonStart->click();
    k.Laufen(2);
    o->OnTimer();
    EXPECT_FALSE(o->progressBarOpt->isHidden());
    Bildschirm::Foto(o, QStringLiteral("selbstoptimierung_start"));
    // The same key starts and cancels. The parameter and the phase are 0 right after the click,
    // with no unit time run in between; the bar and the back key are checked after the next
    // OnTimer.
    o->pushButtonStart->click();
    EXPECT_EQ(para(OPTIMIERUNG), 0);
    EXPECT_EQ(rz[0].optphase, 0);
    o->OnTimer();
    EXPECT_TRUE(o->progressBarOpt->isHidden());
    EXPECT_TRUE(o->ButtonLinks->isEnabled());
}

} // namespace
