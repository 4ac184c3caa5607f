#pragma once
// The hardware watchdog "/dev/watchdog".
//
// A kick is one complete open, write of the character "1", close. The
// device restarts the board when no kick comes within its time-out.
//
// Host: "/dev/watchdog" is a plain file under the host root. Each kick
// appends its "1", so the file's size is the number of kicks so far and a
// test or an observer can follow them.
//
// Thread: any thread; each kick is self-contained.

#include <QFile>

namespace platform {

// Kicks the watchdog through DEV (a QFile named with the resolved path of
// "/dev/watchdog"). False when the device could not be opened or written.
bool kickWatchdog(QFile &dev);

// Host: creates the folders of the host root the unit expects to exist on
// a device ("/dev", "/home/root", "/sys/class/gpio", "/var/log"). Device:
// nothing.
void prepareDeviceRoot();

} // namespace platform
