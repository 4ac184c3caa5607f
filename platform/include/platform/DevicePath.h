#pragma once
// Device paths.
//
// The unit names files and devices by their absolute paths on the device
// ("/dev/watchdog", "/home/root/alog.dat", "/sys/class/gpio/export", ...).
// Every such path goes through devicePath() before it is opened. On the
// device the root is empty and the path is used as it stands; on the host
// a folder (the host root) stands for the device's file system, named by the
// environment variable ZRP2_ROOT or, without it, build/device-root beside
// the executable's folder.
//
// Thread: all functions may be called from any thread once the root is set.

#include <QString>
#include <string>

namespace platform {

// The folder that stands for "/" of the device; empty on the device.
QString deviceRoot();

// Sets the root explicitly (tests, tools). An empty string on the host
// re-reads ZRP2_ROOT. Not to be called while other threads resolve paths.
void setDeviceRoot(const QString &root);

// Maps an absolute device path onto the host root. A relative path is taken
// as relative to the device's "/" as well. Path components ".." are refused:
// the result is then an empty string, so that no path can leave the root.
QString devicePath(const QString &absoluteDevicePath);
std::string devicePathStd(const char *absoluteDevicePath);

// The application directory ("/home/root" on the device).
QString applicationDir();

// The file name under which the serial port NAME ("ttymxc1", "ttymxc5",
// "ttymxc4") is opened: "/dev/NAME" under the root.
QString serialPortPath(const QString &name);

// True when HOSTPATH (an already resolved path) lies inside the root.
bool isUnderRoot(const QString &hostPath);

} // namespace platform
