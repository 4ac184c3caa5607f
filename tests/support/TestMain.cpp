// Test main: a QApplication (offscreen in the test environment) exists for
// every test program, so that widgets, timers and event loops work.
#include "support/SanitizerBerichte.h"

#include "platform/Watchdog.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The folders the unit makes at its start: a test without a host root
    // of its own (the build's device root) finds the application folder,
    // where the store writes its journal, as the unit does.
    platform::prepareDeviceRoot();
    ::testing::InitGoogleTest(&argc, argv);
    PruefeSanitizerBerichteDerKinder();
    int ergebnis = RUN_ALL_TESTS();
    // Processes that a test suite's fixture ended after its last test.
    const std::string spaet = NeueSanitizerBerichte();
    if (!spaet.empty()) {
        std::fprintf(stderr, "%s", spaet.c_str());
        ergebnis = 1;
    }
    return ergebnis;
}
