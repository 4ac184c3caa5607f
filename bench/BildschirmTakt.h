#pragma once
// What the benchmarks of a screen's refresh tick share: a host root of
// their own with the unit's texts (data/DataFlash.bin of the build folder
// they run in), every parameter at its initial value and the screen
// factory; and the measured loop. Header only: each benchmark is one
// program.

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

#include <cstdio>
#include <functional>
#include <vector>

class BildschirmTakt {
public:
    BildschirmTakt()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QDir().mkpath(platform::applicationDir());
        QFile::copy(QStringLiteral("data/DataFlash.bin"), platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
        PC_InitDataFlash();
        i32Fkt_InitSprachen(0);
        SetzeParameterZurueck();
        MenuWorker = new QtMenue();
    }

    // Places SCREEN in an 800x480 main-window stand-in under the
    // navigation bar, stops its refresh TIMER (the benchmark drives the
    // ticks) and shows it.
    void Zeige(QDialog *screen, QTimer *timer)
    {
        fenster_.resize(800, 480);
        screen->setParent(&fenster_);
        screen->setGeometry(0, 100, 800, 380);
        timer->stop();
        fenster_.show();
        QApplication::processEvents();
    }

    // ANZAHL ticks: AENDERN(i) changes the values before tick i, TAKT runs
    // the tick. Prints TITEL and p50, p99 and max in microseconds of the
    // tick alone and of the tick with the painting it causes.
    static void Miss(int anzahl, const std::function<void(int)> &aendern, const std::function<void()> &takt,
                     const char *titel)
    {
        std::vector<double> tick, mitMalen;
        tick.reserve(size_t(anzahl));
        mitMalen.reserve(size_t(anzahl));
        QElapsedTimer t;
        for (int i = 0; i < anzahl; ++i) {
            aendern(i);
            t.start();
            takt();
            tick.push_back(double(t.nsecsElapsed()) / 1000.0);
            QApplication::processEvents();
            mitMalen.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        std::printf("%s: %d ticks on %s\n", titel, anzahl, qPrintable(QGuiApplication::platformName()));
        Drucke("tick (on_timer)", tick);
        Drucke("tick and painting", mitMalen);
    }

private:
    static void Drucke(const char *was, const std::vector<double> &us)
    {
        std::printf("%-28s p50 %6.0f us   p99 %6.0f us   max %6.0f us\n", was, Perzentil(us, 0.50),
                    Perzentil(us, 0.99), Perzentil(us, 1.0));
    }

    HostRoot root_;
    QWidget fenster_;
};
