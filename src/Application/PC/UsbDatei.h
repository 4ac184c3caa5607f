#pragma once
// The stick's file layer: one file at a time in the stick's root folder,
// through the one file object LogFile. Opening mounts the stick, closing
// unmounts it.
//
// Calling order for one file (GUI thread; the caller holds mutexUSB from
// before the open to after the close):
//   UsbOpenFile -> UsbWriteBytes / UsbReadBytes ... -> UsbCloseFile
// UsbCloseFile is due after every UsbOpenFile, also a failed one, so that
// the stick is unmounted again.
//
// Nothing on a stick is followed through a symbolic link: names are single
// path components, files are opened with O_NOFOLLOW, and a file to be
// written is removed first and created anew.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

// The layer's file object; made by USB_PC_Start, lives until the process ends.
extern QFile *LogFile;

// Makes LogFile (start-up thread, once).
void USB_PC_Start();

// Names LogFile "/media/usb-drive/" + Datei, mounts the stick and opens the
// file: QIODevice::ReadOnly reads it, QIODevice::WriteOnly replaces it (an
// existing file of that name is removed first). True when the file is open.
// False without a stick, when the mount failed (nothing is then opened or
// created on the internal flash), for a name that is not one plain file
// name, or when the file cannot be opened or created.
T_BOOL UsbOpenFile(const QString &Datei, QIODevice::OpenMode LeseSchreibe);

// Writes the text as UTF-8 as it stands (line ends are part of it) and
// flushes it; nothing when no file is open. True when every byte was
// written and flushed; false with no file open or on a write error (a full
// or pulled stick), so that an export can report what it did not write.
T_BOOL UsbWriteBytes(const QString &pQuelle);

// Reads at most u32Count bytes into pZiel; the count read, 0 at the end of
// the file, 0xFFFFFFFF on a read error or with no file open.
T_UNSIGNED32 UsbReadBytes(T_UNSIGNED8 *pZiel, T_UNSIGNED32 u32Count);

// Closes the file (when open) and unmounts the stick.
void UsbCloseFile();

// Opens PFAD (a host path) into DATEI without following a symbolic link in
// its last component: ReadOnly reads, WriteOnly replaces (removes the old
// file, creates a new one, 0644), ReadWrite and Append create when missing.
// Any thread; for files on removable media.
bool bFkt_OeffneOhneVerweis(QFile &Datei, const QString &Pfad, QIODevice::OpenMode Modus);

// ---- Whole files and folders, for the folder copies (host paths) ----

// ORDNER is a real folder, not a symbolic link. With ANLEGEN a missing
// folder is created (one level, its parent must exist). False for a link,
// for anything else in the way, or when it cannot be made.
bool bFkt_OrdnerOhneVerweis(const QString &Ordner, bool Anlegen);

// The plain files of ORDNER whose names match one of the wildcard patterns
// MUSTER ("*.prog") in any letter case, in name order by character code
// ("B.prog" before "a.prog"). Folders, hidden files (a leading ".") and
// symbolic links are left out; empty when ORDNER is no real folder.
QStringList slFkt_DateienOhneVerweis(const QString &Ordner, const QStringList &Muster);

// Copies the plain file QUELLE to ZIEL without following a link at either
// end. ERSETZEN false keeps an existing ZIEL (or a link of that name): the
// copy fails. ERSETZEN true removes it first. A copy that fails part-way
// leaves no partial ZIEL. True when the whole file was copied.
bool bFkt_KopiereOhneVerweis(const QString &Quelle, const QString &Ziel, bool Ersetzen);

// One file on the stick from its open to its close, for the exports and the
// parameter-set file: takes mutexUSB (unless SPERRENEHMEN is false because
// the caller holds it), opens DATEI through UsbOpenFile (which mounts the
// stick), and closes it (unmounting) and releases the lock in Schliesse()
// or at the latest when destroyed. A failed open is logged. GUI thread.
class UsbDateiSitzung {
public:
    UsbDateiSitzung(const QString &Datei, QIODevice::OpenMode Modus, bool SperreNehmen = true);
    ~UsbDateiSitzung();
    UsbDateiSitzung(const UsbDateiSitzung &) = delete;
    UsbDateiSitzung &operator=(const UsbDateiSitzung &) = delete;

    bool Offen() const { return offen; }
    // UsbWriteBytes; once a write failed (or the file did not open) every
    // further one is skipped. False from then on.
    bool Schreibe(const QString &Text);
    // Reads the file to its end, at most MAXBYTES; false when it is longer,
    // on a read error or when it is not open.
    bool LiesAlles(QByteArray &Inhalt, int MaxBytes);
    // True while the file is open and nothing failed.
    bool Ok() const { return offen && ok; }
    // Closes the file, unmounts the stick and releases the lock (once);
    // returns Ok() as it was before.
    bool Schliesse();

private:
    bool sperre;
    bool offen = false;
    bool ok = true;
    bool geschlossen = false;
};
