#pragma once
// Mounted file systems (the USB stick and the SD card).
//
// The unit mounts and unmounts with the programs "mount" and "umount"
// through runCommand(); isMountPoint() tells afterwards whether a folder
// really is the root of a mounted file system, so that a mount that failed
// is never taken for a mounted medium (files would land on the internal
// flash instead).
//
// Device: a folder is a mount point when it lies on another file system
// than its parent folder.
//
// Host stand-in (this machine's own mounts are never touched):
//
//   what                       where under the host root
//   block device "/dev/D"      plain file <root>/dev/D (its presence is all)
//   file system on D           folder <root>/sticks/D/
//   mount table                <root>/var/lib/host-mounts/D/
//
// "mount [-o OPTIONS] /dev/D MOUNTPOINT" moves the folder sticks/D onto the
// mount point; the mount point's own folder is kept in the mount table until
// the unmount. The mount point then holds the medium's files themselves (no
// symbolic link), so canonical paths stay under it. It fails with exit
// status 32 when the device file or its folder is missing, the mount point
// is no folder or already a mount point.
// "umount TARGET..." (a device "/dev/D" or a mount point) moves the folder
// back to sticks/D and the mount point's own folder into place; status 32
// when none of the targets was mounted. A mount the process's kill cut
// between its steps is undone by the unmount (status 32: nothing was
// mounted). Both are recorded in commands.log.
//
// Thread: any thread.

#include "platform/CommandRunner.h"

#include <QString>
#include <QStringList>

namespace platform {

// True when the device path names the root of a mounted file system.
bool isMountPoint(const QString &absoluteDevicePath);

#ifdef ZRP2_HOST
// The host's stand-ins of "mount" and "umount"; runCommand() calls them.
CommandResult hostMount(const QStringList &args);
CommandResult hostUmount(const QStringList &args);
#endif

} // namespace platform
