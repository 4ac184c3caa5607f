#pragma once
// What the screen benchmarks share: the count of ticks from the command
// line, Qt's messages silenced, a host root of their own with the language
// file of the build folder (data/DataFlash.bin, so run them from there)
// loaded in German, the parameters at their initial values, the screen
// factory, a screen placed under the navigation bar, the measured loop of
// ticks and a percentile line for the times measured. Made after the
// QApplication.

#include "Application/PC/DataFlash.h"
#include "Application/Regler/Sprachen.h"
#include "Application/qt_menu.h"
#include "Perzentil.h"
#include "global.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

class BildschirmBank {
public:
    // ARGV[1], when given, the count of ticks (at least 10), else STANDARD.
    BildschirmBank(int argc, char **argv, int standard)
        : anzahl(argc > 1 ? std::max(10, std::atoi(argv[1])) : standard)
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QDir().mkpath(platform::applicationDir());
        QFile::copy(QStringLiteral("data/DataFlash.bin"),
                    platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
        PC_InitDataFlash();
        i32Fkt_InitSprachen(0);
        StarteParameterSpeicher();
        MenuWorker = new QtMenue();
    }

    // One line: WAS, then p50, p99 and the maximum of US in microseconds.
    static void Drucke(const char *was, const std::vector<double> &us)
    {
        std::printf("%-34s p50 %7.1f us   p99 %7.1f us   max %7.1f us\n", was, Perzentil(us, 0.50),
                    Perzentil(us, 0.99), Perzentil(us, 1.0));
    }

    // Places SCREEN in FENSTER, an 800x480 main-window stand-in, under the
    // navigation bar, stops its refresh TIMER (the benchmark drives the
    // ticks) and shows it.
    static void Zeige(QWidget &fenster, QWidget *screen, QTimer *timer)
    {
        fenster.resize(800, 480);
        screen->setParent(&fenster);
        screen->setGeometry(0, 100, 800, 380);
        timer->stop();
        fenster.show();
        QApplication::processEvents();
    }

    // N ticks: VORHER(i) changes the unit's state for tick i, TICK is the
    // screen's own tick. Prints NAME, then the tick alone and the tick with
    // the painting it causes.
    static void Miss(const char *name, int n, const std::function<void(int)> &vorher,
                     const std::function<void()> &tick)
    {
        std::vector<double> nurTick, mitMalen;
        nurTick.reserve(size_t(n));
        mitMalen.reserve(size_t(n));
        QElapsedTimer t;
        for (int i = 0; i < n; ++i) {
            vorher(i);
            t.start();
            tick();
            nurTick.push_back(double(t.nsecsElapsed()) / 1000.0);
            QApplication::processEvents();
            mitMalen.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        std::printf("%s: %d ticks on %s\n", name, n, qPrintable(QGuiApplication::platformName()));
        Drucke("  tick (on_timer)", nurTick);
        Drucke("  tick and painting", mitMalen);
    }

    const int anzahl;

private:
    HostRoot root;
};
