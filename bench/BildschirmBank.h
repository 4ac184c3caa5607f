#pragma once
// What the screen benchmarks share: the count of ticks from the command
// line, Qt's messages silenced, a host root of their own with the language
// file of the build folder (data/DataFlash.bin, so run them from there)
// loaded in German, the parameters at their initial values, the screen
// factory, and a percentile line for the times measured. Made after the
// QApplication.

#include "Application/PC/DataFlash.h"
#include "Application/Regler/Sprachen.h"
#include "Application/qt_menu.h"
#include "Perzentil.h"
#include "global.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

    const int anzahl;

private:
    HostRoot root;
};
