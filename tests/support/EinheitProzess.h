#pragma once
// The unit as a process: build/bin/ZRP2 of the build under test, headless
// (offscreen) or on an X display, on a host root of the test's.
#include <QProcess>
#include <QString>

// Starts the unit on host root WURZEL with separate output channels, on
// the X display ANZEIGE (":N") when one is given; true when it started
// within 10 s.
bool StarteEinheit(QProcess &unit, const QString &wurzel, const QString &anzeige = QString());
