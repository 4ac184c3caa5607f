#pragma once
// The unit as a process: build/bin/ZRP2 of the build under test, headless
// (offscreen), on a host root of the test's.
#include <QProcess>
#include <QString>

// Starts the unit on host root WURZEL with separate output channels; true
// when it started within 10 s.
bool StarteEinheit(QProcess &unit, const QString &wurzel);
