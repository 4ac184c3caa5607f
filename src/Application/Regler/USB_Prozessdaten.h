#pragma once
// Process-data export: the unit records no process data itself; the
// companion program does. SpeichereProzessDaten mounts the stick, asks the
// companion (through the bridge, NodeProcess.h) to write its records as
// "/media/usb-drive/process.csv" ("excelExport" with the kind
// "processdata", that target and the period 2419200000 ms), and waits until
// the companion reports the file written ("outputProcessData" clears
// NodeSchreibtNoch) or 50 s have passed since the export started.
//
// GUI thread only. The wait runs off the GUI thread (vFkt_AusserhalbGuiThread),
// so the watchdog kick and the screens' timers go on while operator input
// is held back; the stick stays mounted and mutexUSB held throughout, so
// that no other stick user unmounts it under the companion.

#include <QtGlobal>

#include <functional>

// The time limit from the start of the export.
constexpr qint64 PROZESSDATEN_FRIST_MS = 50000;

// The export from the process-data key of the import/export screen:
// T1193_DIALOG_ProzessDatenUSBKannDauern first (the time the operator spends
// on it counts against the 50 s), then the wait, then
// T1194_DIALOG_ProzessDatenVorgabeZeitOk when the companion reported the
// file before the limit, else T1147_FehlerBeimExportieren (also at once
// when the stick did not mount: nothing is asked of the companion then).
void SpeichereProzessDaten();

// The monotonic clock in ms that measures the limit; tests put in a faster
// one. An empty function restores the default.
void vSetzeProzessDatenUhr(std::function<qint64()> Uhr);
