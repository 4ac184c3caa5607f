// Time of one refresh of the trend charts with full rings: the trend page
// at level 1 with all seven curves (legend texts, both charts computed and
// put into their scenes, both views painted), and the enlarged temperature
// chart (600 points a curve). Prints p50, p99 and max in microseconds.
// Runs on the display Qt finds (offscreen or Xvfb). Not a test: run it by
// hand.
//
//   trend_zeichnen [refreshes]     (default 1000)

#include "Application/Anzeigen/AnzeigeGraph.h"
#include "Application/Anzeigen/AnzeigeGraph2.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/qt_menu.h"
#include "Perzentil.h"
#include "global.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"
#include "support/TrendUmgebung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Microseconds of each of ANZAHL calls of SCHRITT.
std::vector<double> Miss(int anzahl, const std::function<void()> &schritt)
{
    std::vector<double> us;
    us.reserve(size_t(anzahl));
    QElapsedTimer t;
    for (int i = 0; i < anzahl; ++i) {
        t.start();
        schritt();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return us;
}

void Zeige(const char *was, const std::vector<double> &us)
{
    std::printf("%-44s p50 %6.0f us   p99 %6.0f us   max %6.0f us\n", was, Perzentil(us, 0.50), Perzentil(us, 0.99),
                *std::max_element(us.begin(), us.end()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    SetzeParameterZurueck();
    MenuWorker = new QtMenue();
    AlleTrendFuehler();
    put_parameter(STATUS_BUTTONS, 0, 0x47F, NUR_RAM, FALSE);
    put_parameter(GRAPH_RES, 0, 1, NUR_RAM, FALSE);
    TrendRinge ringe;
    ringe.FuelleAlle(600);

    QWidget fenster;
    fenster.resize(800, 480);
    auto *seite = new AnzeigeGraph(&fenster);
    seite->setGeometry(0, 100, 800, 380);
    fenster.show();
    QApplication::processEvents();
    seite->timerGraph->stop();
    const std::vector<double> trend = Miss(anzahl, [&] {
        seite->Ontimer();
        seite->graphicsView->viewport()->repaint();
        seite->graphicsView2->viewport()->repaint();
    });
    delete seite;

    auto *gross = new AnzeigeGraph2(&fenster);
    gross->setGeometry(0, 100, 800, 380);
    gross->isTemperaturGraph = true;
    gross->show();
    gross->Load();
    QApplication::processEvents();
    gross->timerGraph2->stop();
    const std::vector<double> vergroessert = Miss(anzahl, [&] {
        gross->Ontimer();
        gross->graphicsView->viewport()->repaint();
    });

    std::printf("trend refreshes: %d each on %s\n", anzahl, qPrintable(QGuiApplication::platformName()));
    Zeige("trend page, level 1, 7 curves, both charts", trend);
    Zeige("enlarged temperature chart, 600 points", vergroessert);
    return 0;
}
