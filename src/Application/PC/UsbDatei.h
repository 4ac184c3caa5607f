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

#include <QFile>
#include <QIODevice>
#include <QString>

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
// flushes it; nothing when no file is open.
void UsbWriteBytes(const QString &pQuelle);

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
