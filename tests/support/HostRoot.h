#pragma once
// A fresh host root for one test: an empty temporary folder set as the
// device root while the object lives, with the unit's stand-in clock at
// this machine's time.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class HostRoot {
public:
    HostRoot();
    ~HostRoot();
    QString path() const { return dir_.path(); }
    // Host path of a device path ("/home/root/alog.dat" -> <root>/home/root/alog.dat).
    QString file(const QString &devicePath) const;
    // Writes CONTENT to the device path, creating its folder.
    void write(const QString &devicePath, const QByteArray &content) const;
    QByteArray read(const QString &devicePath) const;
    // The commands recorded in <root>/var/log/commands.log so far, each as
    // "program arg ..." (arguments with blanks quoted), without time stamp
    // and note.
    QStringList commands() const;
    // How many calls of PROGRAM (with arguments) commands.log records.
    int commandCount(const QString &program) const;

private:
    QTemporaryDir dir_;
};
