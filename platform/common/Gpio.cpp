#include "platform/Gpio.h"

#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

bool writeFile(const QString &path, const QByteArray &text, bool inPlace)
{
    QFile f(path);
    // In place (no truncation by a new inode, no rename): a watcher on the
    // file keeps watching it.
    if (!f.open(inPlace ? (QIODevice::ReadWrite) : QIODevice::WriteOnly))
        return false;
    if (inPlace && !f.resize(0))
        return false;
    return f.write(text) == text.size();
}

#ifdef ZRP2_HOST
void createIfMissing(const QString &path, const QByteArray &text)
{
    if (!QFileInfo::exists(path))
        writeFile(path, text, false);
}
#endif

} // namespace

QString gpioFilePath(int line, const char *file)
{
    return devicePath(QStringLiteral("/sys/class/gpio/gpio%1/%2").arg(line).arg(QString::fromLatin1(file)));
}

bool gpioExport(int line)
{
    const QString dir = devicePath(QStringLiteral("/sys/class/gpio/gpio%1").arg(line));
#ifdef ZRP2_HOST
    QDir().mkpath(dir);
    createIfMissing(dir + QStringLiteral("/direction"), "in\n");
    createIfMissing(dir + QStringLiteral("/edge"), "none\n");
    createIfMissing(dir + QStringLiteral("/value"), "0\n");
    // The export file records the last line exported, as a write to the
    // kernel's file would have carried it.
    writeFile(devicePath(QStringLiteral("/sys/class/gpio/export")), QByteArray::number(line), false);
#else
    // A line that is already exported refuses the write (EBUSY); its folder
    // is what counts.
    writeFile(devicePath(QStringLiteral("/sys/class/gpio/export")), QByteArray::number(line), false);
#endif
    return QFileInfo(dir).isDir();
}

bool gpioWrite(int line, const char *file, const QByteArray &text)
{
    return writeFile(gpioFilePath(line, file), text, false);
}

QByteArray gpioRead(int line, const char *file)
{
    QFile f(gpioFilePath(line, file));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll().trimmed();
}

bool gpioSetValue(int line, int value)
{
    const QByteArray text = value ? "1\n" : "0\n";
#ifdef ZRP2_HOST
    return writeFile(gpioFilePath(line, "value"), text, true);
#else
    return writeFile(gpioFilePath(line, "value"), text, false);
#endif
}

} // namespace platform
