#pragma once
// The service import from the USB stick, offered by the factory's
// basic-parameter list ("Dateien laden"): one file, chosen in a file
// dialog on the stick, comes into the unit.
//
//   | Chosen file (name)                  | Goes to                          |
//   |-------------------------------------|----------------------------------|
//   | *.bom, name holds "de" (any case)   | spare/de_spareparts.bom          |
//   | *.bom, else name holds "en"         | spare/en_spareparts.bom          |
//   | *.bom, neither                      | nothing (invalid-name message)   |
//   | *.pdf (any case)                    | manual/<the chosen name>         |
//   | exactly "LogPara.bin"               | the service parameters, read     |
//   |                                     | from the stick's top folder      |
//   | anything else, or nothing chosen    | nothing                          |
//
// Folders are those of the application directory. A list or manual is
// copied beside its target under a temporary name and renamed over it, so
// a failed copy keeps the old file. The file is chosen on the touch file
// chooser (Tools/DateiAuswahl), which starts at the stick's mount point,
// only lists and never leaves the stick; a choice that does not resolve to
// a file on the stick is refused all the same. The outcome is one fixed German message in a box titled
// "USB-Load", shown after the stick is unmounted and mutexUSB released.

#include <QString>

#include <functional>

class QWidget;

// GUI thread. Takes mutexUSB and mounts the stick for the dialog and the
// copy; shows its own message; the caller redraws afterwards.
void LadeDateien();

// The messages of the import (fixed German texts).
QString sFkt_KopiertMeldung(const QString &Ziel);      // "<Ziel> ins QVM kopiert"
QString sFkt_KopierFehlerMeldung(const QString &Ziel); // "Fehler beim kopieren von: <Ziel>"
extern const char *const DATEIIMPORT_KEIN_STICK;       // "Kein USB-Stick erkannt!"
extern const char *const DATEIIMPORT_UNGUELTIG;        // "Keine gültige Datei gefunden"
extern const char *const DATEIIMPORT_KEINE_SPRACHE;    // the two-line invalid-name text

// For tests: replace the file dialog (it gets the parent screen and the
// host path of the mount point and returns the chosen host path, empty when
// cancelled) and the message box (it gets the message). Empty functions
// restore the real ones.
void vFkt_SetzeDateiImportDialoge(std::function<QString(QWidget *, const QString &)> Auswahl,
                                  std::function<void(const QString &)> Meldung);
