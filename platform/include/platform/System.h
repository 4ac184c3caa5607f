#pragma once
// The device's root file system and its restart.
//
// Device: the free space is what the root file system grants the program
// (not the blocks reserved for root); the restart waits for the system to
// take the process down after "/sbin/shutdown -r now".
// Host: the free space of "/" is the decimal number of bytes in
// <root>/run/free-bytes when that file holds one (a test or an observer sets
// the space the unit sees), else the real free space of the host root. The
// restart ends the process with exit status 0, as if the device had gone
// down; the shutdown command itself was only recorded (CommandRunner.h).
//
// Thread: any thread.

#include <QtGlobal>

namespace platform {

// Bytes available to the program on the root file system "/"; -1 when it
// cannot be told.
qint64 rootFreeBytes();

// Called after the restart command has been given: never returns. Device:
// sleeps in steps of 200 ms until the system ends the process. Host: ends
// the process at once with exit status 0.
[[noreturn]] void awaitRestart();

} // namespace platform
