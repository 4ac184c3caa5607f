#pragma once
// Board-support release, file-system flush, external commands kept off the
// GUI thread, the crash-safe file rewrite, and the preset of the input word
// before the worker threads start.

#include "platform/CommandRunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// True when the board-support release file "/home/root/bsp.txt" names the
// release "K6240.03" in its first 8 bytes (case-sensitive, whole; a line
// end after it does not matter). That release puts the Profibus controller
// on SPI bus 0 with GPIO 137 as its interrupt line; anything else, or no
// file, on bus 1 with GPIO 1. Reads the file on each call. Any thread.
bool CheckBSPVersion();

// Flushes the file systems after one of the unit's own files was rewritten;
// blocks the caller for at most about 100 ms and does not report whether
// the flush finished in that time. Any thread.
void SyncFlash();

// Runs WORK in the calling thread; called in the GUI thread, it runs WORK
// on a helper thread instead and waits for its end in a local event loop
// that keeps the GUI thread's timers running (the watchdog kick, the screen
// refresh) and holds operator input back until WORK has ended. For work
// that blocks on external commands; WORK must not open dialogs.
void vFkt_AusserhalbGuiThread(const std::function<void()> &work);

// One external command through the platform runner (argument list, time
// limit ZEITLIMITMS), kept off the GUI thread as above. Any thread.
platform::CommandResult BefehlAusfuehren(const QString &programm, const QStringList &argumente, int zeitlimitMs);

// Replaces the file PFAD (a host path) by INHALT so that a crash or power
// loss at any moment leaves either the old or the new file whole: writes
// the hidden file ".<name>.neu" beside it, flushes it to the medium and
// renames it over PFAD, then flushes the folder, so that the rename itself
// outlives a power loss. False when any step failed (PFAD unchanged, unless
// only the folder's flush failed: then the new file may stand or not after
// a power loss). Any thread; callers serialise rewrites of one file.
bool bFkt_DateiErsetzen(const QString &Pfad, const QByteArray &Inhalt);

// Removes the file PFAD (a host path) so that it stays removed after a
// power loss (the folder flushed). True when PFAD is gone (also when there
// was none); false when it stands, or its removal may not outlive a power
// loss. Any thread.
bool bFkt_DateiEntfernen(const QString &Pfad);

// Presets the digital-input word u16ExtKontakte until the idle loop reads
// the real inputs: bit 0x4000 kept, 0x1067 set, every other bit cleared.
void SimuWerteLaden();
