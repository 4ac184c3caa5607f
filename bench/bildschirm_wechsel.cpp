// Time of one screen change: the navigation bar's keys switch the content
// area in turn (home, settings, service, functions, alarm log); each change
// is timed from the key's slot until the new screen has been painted and
// the old one deleted. Prints p50, p99 and max. Runs on the display Qt
// finds (offscreen or Xvfb). Not a test: run it by hand.
//
//   bildschirm_wechsel [changes]     (default 1000)

#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/DevicePath.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    MenuWorker = new QtMenue();
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_TEMPERIERGERAET;

    QWidget fenster;
    fenster.resize(800, 480);
    auto *leiste = new AnzeigeNaviLeiste();
    leiste->setParent(&fenster);
    leiste->setGeometry(0, 0, 800, 100);
    fenster.show();
    leiste->show();
    QApplication::processEvents();

    using Slot = void (AnzeigeNaviLeiste::*)();
    const Slot tasten[] = {&AnzeigeNaviLeiste::onpushButton_settings_clicked,
                           &AnzeigeNaviLeiste::onpushButton_info_clicked,
                           &AnzeigeNaviLeiste::onpushButton_functions_clicked,
                           &AnzeigeNaviLeiste::onpushButton_alarm_clicked,
                           &AnzeigeNaviLeiste::onpushButton_home_clicked};
    std::vector<double> us;
    us.reserve(size_t(anzahl));
    QElapsedTimer t;
    for (int i = 0; i < anzahl; ++i) {
        t.start();
        (leiste->*tasten[i % 5])();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LastWindow->repaint();
        QApplication::processEvents();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    auto q = [&](double p) { return us[std::min(us.size() - 1, size_t(p * double(us.size())))]; };
    std::printf("screen changes: %d on %s\n", anzahl, qPrintable(QGuiApplication::platformName()));
    std::printf("p50 %.0f us   p99 %.0f us   max %.0f us\n", q(0.50), q(0.99), us.back());
    return 0;
}
