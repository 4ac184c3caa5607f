/*
 * Keeps one file at a time open on the stick and offers helpers for host paths that refuse
 * symbolic links. UsbOpenFile checks the name, mounts the stick and lets bFkt_OeffneOhneVerweis
 * hand an already opened descriptor to LogFile, on which the read and write calls then work until
 * UsbCloseFile. UsbDateiSitzung wraps that sequence, holding mutexUSB across it if asked to and
 * remembering the first failure. The folder and copy helpers use neither LogFile nor the lock.
 */
#include "Application/PC/UsbDatei.h"

#include "Application/Tools/HW_USB.h"
#include "platform/DevicePath.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QFile *LogFile = nullptr;

namespace {

const QString USB_ORDNER = QStringLiteral("/media/usb-drive/");

// A "/" or ".." would lead out of the stick's root folder, and a zero character would cut the name
// short once it reaches open() as a C string.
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
    // O_NOFOLLOW covers only the last path component; links in the folders above it are still
    // followed.
    int flags = O_NOFOLLOW | O_CLOEXEC;
    // The order of the tests matters: ReadWrite contains the WriteOnly bit, and Append may come
    // together with it, so testing WriteOnly first would delete files whose content must stay.
    if ((Modus & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (Modus & QIODevice::Append)
        flags |= O_WRONLY | O_CREAT | O_APPEND;
    else if (Modus & QIODevice::WriteOnly) {
        // A link or a file in the way is removed, never written through.
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return false;
        // Should something take the name again between unlink and open, O_EXCL makes the open fail
        // instead of writing into it.
        flags |= O_WRONLY | O_CREAT | O_EXCL;
    } else if (Modus & QIODevice::ReadOnly)
        flags |= O_RDONLY;
    else
        return false;
    const int fd = ::open(name.constData(), flags, 0644);
    if (fd < 0)
        return false;
    Datei.setFileName(Pfad);
    // The flags above have already settled what happens to old content, so Truncate is dropped.
    // AutoCloseHandle passes the descriptor to Datei; if this open fails it is still ours to
    // close.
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
    // A QFile can be given a new name only while it is closed, and an earlier file may still be
    // open.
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

T_BOOL UsbWriteBytes(const QString &pQuelle)
{
    if (!LogFile || !LogFile->isOpen() || !LogFile->isWritable())
        return false;
    const QByteArray bytes = pQuelle.toUtf8();
    // The comparison counts UTF-8 bytes, not characters: "ä" is two. The flush runs even after a
    // short write, and both results must be good.
    const bool geschrieben = LogFile->write(bytes) == bytes.size();
    return LogFile->flush() && geschrieben;
}

T_UNSIGNED32 UsbReadBytes(T_UNSIGNED8 *pZiel, T_UNSIGNED32 u32Count)
{
    if (!LogFile || !LogFile->isOpen() || !pZiel)
        return 0xFFFFFFFFu;
    // Fewer bytes than asked for are no error; callers read on until 0 comes back.
    const qint64 n = LogFile->read(reinterpret_cast<char *>(pZiel), qint64(u32Count));
    return n < 0 ? 0xFFFFFFFFu : T_UNSIGNED32(n);
}

void UsbCloseFile()
{
    // The file goes first, since its buffered bytes must reach the stick and an open file keeps
    // the mount busy.
    if (LogFile)
        LogFile->close();
    if (UsbKanal)
        UsbKanal->UnMountStick();
}

bool bFkt_OrdnerOhneVerweis(const QString &Ordner, bool Anlegen)
{
    const QByteArray name = QFile::encodeName(Ordner);
    // lstat looks at the entry itself, so a link to a folder is not taken for a folder.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT || !Anlegen)
        return false;
    return ::mkdir(name.constData(), 0755) == 0;
}

QStringList slFkt_DateienOhneVerweis(const QString &Ordner, const QStringList &Muster)
{
    QStringList dateien;
    if (!bFkt_OrdnerOhneVerweis(Ordner, false))
        return dateien;
    QList<QRegularExpression> ausdruecke;
    // The converted pattern is anchored at both ends: "*.prog" takes "a.prog" but not
    // "a.prog.bak". With an empty MUSTER no file matches.
    for (const QString &m : Muster)
        ausdruecke.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                                             QRegularExpression::CaseInsensitiveOption));
    const QDir ordner(Ordner);
    // Hidden entries and links are not even listed; the lstat below also
    // catches an entry replaced by a link meanwhile.
    for (const QString &name : ordner.entryList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (!std::any_of(ausdruecke.cbegin(), ausdruecke.cend(),
                         [&](const QRegularExpression &a) { return a.match(name).hasMatch(); }))
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(ordner.filePath(name)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        dateien.append(name);
    }
    std::sort(dateien.begin(), dateien.end()); // UTF-16 code units: capitals first
    return dateien;
}

bool bFkt_KopiereOhneVerweis(const QString &Quelle, const QString &Ziel, bool Ersetzen)
{
    const QByteArray von = QFile::encodeName(Quelle);
    const QByteArray nach = QFile::encodeName(Ziel);
    const int quelle = ::open(von.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (quelle < 0)
        return false;
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the very one that is copied, whatever
    // happens to the name meanwhile. It also comes before the old ZIEL is removed, which a bad
    // source therefore leaves alone.
    if (::fstat(quelle, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(quelle);
        return false;
    }
    if (Ersetzen && ::unlink(nach.constData()) != 0 && errno != ENOENT) {
        ::close(quelle);
        return false;
    }
    // O_EXCL: an existing file, and a link of that name, make the copy fail.
    const int ziel = ::open(nach.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (ziel < 0) {
        ::close(quelle);
        return false;
    }
    bool ok = true;
    char puffer[16384];
    for (;;) {
        const ssize_t n = ::read(quelle, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write() may take only part of the block: if 4096 of 16384 bytes went out, the next turn
        // starts at puffer + 4096 with 12288 left. An interrupted call is repeated from the same
        // place.
        for (ssize_t geschrieben = 0; ok && geschrieben < n;) {
            const ssize_t w = ::write(ziel, puffer + geschrieben, size_t(n - geschrieben));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            geschrieben += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ::close(quelle);
    // close() stands first so that it also runs after a failed copy; it can itself report a late
    // write error, which then counts as failure.
    ok = ::close(ziel) == 0 && ok;
    if (!ok)
        ::unlink(nach.constData());
    return ok;
}

UsbDateiSitzung::UsbDateiSitzung(const QString &Datei, QIODevice::OpenMode Modus, bool SperreNehmen)
    : sperre(SperreNehmen)
{
    // Taken here and released in Schliesse(), so both must happen in the same thread, as QMutex
    // demands.
    if (sperre)
        mutexUSB.lock();
    offen = UsbOpenFile(Datei, Modus);
    if (!offen)
        qDebug().noquote() << "USB-Datei nicht geoeffnet:" << Datei;
}

UsbDateiSitzung::~UsbDateiSitzung() { Schliesse(); }

bool UsbDateiSitzung::Schreibe(const QString &Text)
{
    if (Ok() && !UsbWriteBytes(Text)) {
        ok = false;
        qDebug().noquote() << "USB-Datei: Schreibfehler in" << (LogFile ? LogFile->fileName() : QString());
    }
    return Ok();
}

bool UsbDateiSitzung::LiesAlles(QByteArray &Inhalt, int MaxBytes)
{
    Inhalt.clear();
    if (!Ok())
        return false;
    T_UNSIGNED8 puffer[4096];
    for (;;) {
        const T_UNSIGNED32 n = UsbReadBytes(puffer, sizeof puffer);
        if (n == 0)
            return true;
        // The limit is tested before the block is added. With MAXBYTES 5000, a first block of 4096
        // is kept and a second of 1000 (5096) fails, leaving the first 4096 bytes in INHALT; on
        // false the content is incomplete.
        if (n == 0xFFFFFFFFu || Inhalt.size() + qint64(n) > MaxBytes) {
            ok = false;
            return false;
        }
        Inhalt.append(reinterpret_cast<const char *>(puffer), int(n));
    }
}

bool UsbDateiSitzung::Schliesse()
{
    // Closing changes neither offen nor ok, so a second call returns the same result, while
    // geschlossen keeps it from unmounting and unlocking again.
    const bool warOk = Ok();
    if (geschlossen)
        return warOk;
    geschlossen = true;
    // Also runs after a failed open, because the stick may have been mounted before the file could
    // not be opened.
    UsbCloseFile();
    if (sperre)
        mutexUSB.unlock();
    return warOk;
}
