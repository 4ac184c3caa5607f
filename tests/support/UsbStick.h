#pragma once
// A USB stick plugged into the host root of a test and detected by the
// unit's stick service: the device file "/dev/sdb1" and its file system
// <root>/sticks/sdb1/, a HW_USB object that has found it, set as UsbKanal
// while the object lives, and the stick file layer started. Between the
// unit's uses the stick's files lie in <root>/sticks/sdb1/.
#include "Application/Tools/HW_USB.h"
#include "support/HostRoot.h"

#include <QByteArray>
#include <QString>

class UsbStick {
public:
    // Plugged into the device root in force (a HostRoot's, or the test
    // program's own).
    UsbStick();
    explicit UsbStick(const HostRoot &) : UsbStick() {}
    ~UsbStick();

    // Host path of NAME (relative, "programm/a.prog") on the stick.
    QString Datei(const QString &name) const;
    QByteArray Lies(const QString &name) const;
    void Schreibe(const QString &name, const QByteArray &inhalt) const;
    // Pulls the stick: the device file goes and the service reports no stick.
    void Ziehe();
    // The stick is unmounted and mutexUSB is free.
    bool Frei() const;

    HW_USB kanal;
};
