#pragma once
// Linux sysfs GPIO lines.
//
// A line N is exported by writing N to "/sys/class/gpio/export"; the kernel
// then offers "/sys/class/gpio/gpioN/" with the files "direction" ("in" or
// "out"), "edge" ("none", "rising", "falling", "both") and "value" ("0" or
// "1"). The unit reads and writes those files through devicePath().
//
// Host: the export file is a plain file under the host root, so exporting
// goes through gpioExport(), which also creates gpioN/ with direction "in",
// edge "none" and value "0" (what the kernel offers for a fresh line).
// A model of a chip that drives an input line calls gpioSetValue(); it
// rewrites the value file in place, so a QFileSystemWatcher on that file
// (the way the unit waits for an interrupt line) is woken by inotify, just
// as the device's edge notification wakes it. Nothing polls.
//
// Thread: any thread; the calls do not block beyond the file access.

#include <QByteArray>
#include <QString>

namespace platform {

// "/sys/class/gpio/gpioN/<file>" resolved under the root.
QString gpioFilePath(int line, const char *file);

// Exports LINE (writes its number to the export file). True when the
// line's folder exists afterwards.
bool gpioExport(int line);

// Writes TEXT to the line's FILE ("direction", "edge", "value"); false when
// the file cannot be written.
bool gpioWrite(int line, const char *file, const QByteArray &text);

// Reads the line's FILE, trailing line end removed; empty when unreadable.
QByteArray gpioRead(int line, const char *file);

// Host models: sets the level of an input line (value file rewritten in
// place, "0\n" or "1\n"). On the device the level comes from the pin; there
// this writes the value file like gpioWrite.
bool gpioSetValue(int line, int value);

} // namespace platform
