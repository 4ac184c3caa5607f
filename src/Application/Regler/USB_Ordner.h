#pragma once
// Folder copies between the application directory and folders of the same
// name on the USB stick, file by file, without looking into the files:
//
//   | Function               | From                       | To                         | Files                   | Existing target |
//   |------------------------|----------------------------|----------------------------|-------------------------|-----------------|
//   | SpeichereManual        | <app>/manual/              | stick manual/              | "*.pdf"                 | kept            |
//   | bSaveDiagnoseLogViaUSB | <app>/logbuch/             | stick logbuch/             | "DiagnoseLog*.txt",     | replaced        |
//   |                        |                            |                            | "ReferenzLog*.txt"      |                 |
//   | SaveProgrammeViaUSB    | WorkingDirectory           | stick programm/            | "*.prog"                | kept            |
//   | bLadeProgrammeViaUSB   | stick programm/            | WorkingDirectory           | "*.prog"                | kept            |
//   | bSaveWerkzeugViaUSB    | WorkingDirectory           | stick werkzeug/            | the recipe at AktIndex  | kept            |
//   | bLadeWerkzeugeViaUSB   | stick werkzeug/            | WorkingDirectory           | "*.wzg"                 | kept            |
//
// Patterns match in any letter case; only plain files are listed (no
// folders, no hidden files, no symbolic links), in name order by character
// code (capitals first), and copied under their own names. A kept target
// makes that copy fail and stays as it was. A missing target folder is
// created (one level); a folder that is a link is never used. Imports are
// capped: ten programs (the runner's ProgrammFileListe) and twenty recipes
// (RezeptFileListe).
//
// Copy report, the extra text of the program and recipe messages: CR LF,
// each copied name followed by LF, CR LF, and T1497_DateienKopiert with
// the count in the selected language ("\r\nA.prog\nB.prog\n\r\n2 Datei(en)
// kopiert", in English "2 file(s) copied").
//
// Each function takes mutexUSB, mounts the stick itself, unmounts it and
// releases the lock before it shows its message (CreateFrage, left key
// hidden, right key OK). A stick that does not mount counts as a failed
// copy. The callers make sure a stick is present (HW_USB::StickErkannt).
//
// GUI thread only.

#include <QString>

// The manuals to the stick: T1146_Manual_s_Exportiert when at least one was
// copied, else T1147_FehlerBeimExportieren (also when the stick keeps all of
// them from an earlier export).
void SpeichereManual();

// The diagnosis and reference logs to the stick, replacing the stick's
// copies. True when every copy succeeded, also when there was nothing to
// copy; false when one failed or the stick did not mount. No message.
bool bSaveDiagnoseLogViaUSB();

// The programs of WORKINGDIRECTORY (the program folder) to the stick's
// folder "programm": T1178_DIALOG_ProgrammeAufUSBgespeichert with the copy
// report (a program the stick has already is not copied), or
// T1099_DIALOG_KopierenFehlgeschlagen when the stick did not mount or its
// folder could not be made. Program screen.
void SaveProgrammeViaUSB(const QString &WorkingDirectory);

// The programs of the stick's folder "programm" into WORKINGDIRECTORY, in
// name order, while the runner's list and the copies stay below ten: with
// ten or more programs in the folder already, T1099 without touching the
// stick; without the stick folder T1099; otherwise
// T1179_DIALOG_ProgrammeVomUSBgelesen with the copy report. False when at
// least one program was copied (the caller then reloads its list), true
// otherwise. Program screen.
bool bLadeProgrammeViaUSB(const QString &WorkingDirectory);

// The one recipe file at position AKTINDEX of the recipe list, from
// WORKINGDIRECTORY (the recipe folder) to the stick's folder "werkzeug":
// T1097_DIALOG_WerkzeugAufUSBgeschrieben with CR LF and the file name, or
// T1099_DIALOG_KopierenFehlgeschlagen (also for a position outside the list,
// then without touching the stick). Recipe screen.
void bSaveWerkzeugViaUSB(const QString &WorkingDirectory, int AktIndex);

// The recipes of the stick's folder "werkzeug" into WORKINGDIRECTORY, in
// name order, while the recipe list and the copies together stay at twenty
// at most: without the stick folder T1099; otherwise
// T1098_DIALOG_WerkzeugeVomUSBgelesen with the copy report. False when at
// least one recipe was copied, true otherwise. Recipe screen.
bool bLadeWerkzeugeViaUSB(const QString &WorkingDirectory);

// The copy report of the names copied (format above).
QString sFkt_KopierBericht(const QStringList &Kopiert);
