#include "Application/PC/UsbDatei.h"

#include "Application/Tools/HW_USB.h"
#include "platform/DevicePath.h"

#include <QDebug>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QFile *LogFile = nullptr;

namespace {

const QString USB_ORDNER = QStringLiteral("/media/usb-drive/");

bool istEinfacherName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

bool bFkt_OeffneOhneVerweis(QFile &Datei, const QString &Pfad, QIODevice::OpenMode Modus)
{
    Datei.close();
    const QByteArray name = QFile::encodeName(Pfad);
    int flags = O_NOFOLLOW | O_CLOEXEC;
    if ((Modus & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (Modus & QIODevice::Append)
        flags |= O_WRONLY | O_CREAT | O_APPEND;
    else if (Modus & QIODevice::WriteOnly) {
        // A link or a file in the way is removed, never written through.
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return false;
        flags |= O_WRONLY | O_CREAT | O_EXCL;
    } else if (Modus & QIODevice::ReadOnly)
        flags |= O_RDONLY;
    else
        return false;
    const int fd = ::open(name.constData(), flags, 0644);
    if (fd < 0)
        return false;
    Datei.setFileName(Pfad);
    if (!Datei.open(fd, Modus & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

void USB_PC_Start()
{
    if (!LogFile)
        LogFile = new QFile();
}

T_BOOL UsbOpenFile(const QString &Datei, QIODevice::OpenMode LeseSchreibe)
{
    USB_PC_Start();
    LogFile->close();
    const QString name = USB_ORDNER + Datei;
    LogFile->setFileName(name);
    qDebug().noquote() << QStringLiteral("USB-open: ") + name;
    if (!istEinfacherName(Datei)) {
        qDebug().noquote() << "USB-Dateiname abgelehnt:" << Datei;
        return false;
    }
    if (!UsbKanal || !UsbKanal->MountStick())
        return false;
    return bFkt_OeffneOhneVerweis(*LogFile, platform::devicePath(name), LeseSchreibe);
}

void UsbWriteBytes(const QString &pQuelle)
{
    if (!LogFile || !LogFile->isOpen() || !LogFile->isWritable())
        return;
    LogFile->write(pQuelle.toUtf8());
    LogFile->flush();
}

T_UNSIGNED32 UsbReadBytes(T_UNSIGNED8 *pZiel, T_UNSIGNED32 u32Count)
{
    if (!LogFile || !LogFile->isOpen() || !pZiel)
        return 0xFFFFFFFFu;
    const qint64 n = LogFile->read(reinterpret_cast<char *>(pZiel), qint64(u32Count));
    return n < 0 ? 0xFFFFFFFFu : T_UNSIGNED32(n);
}

void UsbCloseFile()
{
    if (LogFile)
        LogFile->close();
    if (UsbKanal)
        UsbKanal->UnMountStick();
}
