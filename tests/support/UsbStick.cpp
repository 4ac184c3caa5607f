/*
 * Models the stick as plain directories under the device root: the constructor lays them out, has
 * the stick service poll once to find the device file, and pulling removes that file and polls
 * again.
 */
#include "support/UsbStick.h"

#include "Application/PC/UsbDatei.h"
#include "platform/DevicePath.h"
#include "platform/Mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

UsbStick::UsbStick()
{
    QDir().mkpath(platform::devicePath("/media"));
    QDir().mkpath(platform::devicePath("/sticks/sdb1"));
    QDir().mkpath(platform::devicePath("/dev"));
    // The temporary QFile closes at the end of the statement, leaving an empty device file in
    // place before the first poll looks for it.
    QFile(platform::devicePath("/dev/sdb1")).open(QIODevice::WriteOnly | QIODevice::Truncate);
    kanal.init();
    kanal.usb_zyklisch();
    UsbKanal = &kanal;
    USB_PC_Start();
}

UsbStick::~UsbStick() { UsbKanal = nullptr; }

QString UsbStick::Datei(const QString &name) const { return platform::devicePath("/sticks/sdb1/" + name); }

QByteArray UsbStick::Lies(const QString &name) const
{
    // A file that cannot be opened reads as empty, just like an empty one.
    QFile f(Datei(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void UsbStick::Schreibe(const QString &name, const QByteArray &inhalt) const
{
    QDir().mkpath(QFileInfo(Datei(name)).path());
    QFile f(Datei(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
}

void UsbStick::Ziehe()
{
    QFile::remove(platform::devicePath("/dev/sdb1"));
    kanal.SetUsbStatus(0);
    kanal.usb_zyklisch();
}

bool UsbStick::Frei() const
{
    if (platform::isMountPoint("/media/usb-drive") || !mutexUSB.tryLock())
        return false;
    mutexUSB.unlock();
    return true;
}
