// Test main: a QApplication (offscreen in the test environment) exists for
// every test program, so that widgets, timers and event loops work.
#include "support/SanitizerBerichte.h"

#include "platform/DevicePath.h"
#include "platform/Watchdog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // A device root of the program's own (a test with a host root of its
    // own sets that one over it): ctest runs programs side by side, and one
    // program's store journal, stick or logs must not be another's (a
    // journal written by one was renamed away under another, or stored by
    // its start). Named in ZRP2_ROOT, so that a death test's child, which
    // runs this program again, and the programs a test starts without a
    // root of their own share it. The folders the unit makes at its start:
    // the application folder, where the store writes its journal, as the
    // unit has it.
    std::optional<QTemporaryDir> wurzel;
    if (qEnvironmentVariableIsEmpty("ZRP2_ROOT") && wurzel.emplace().isValid()) {
        qputenv("ZRP2_ROOT", QFile::encodeName(wurzel->path()));
        platform::setDeviceRoot(wurzel->path());
    }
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
