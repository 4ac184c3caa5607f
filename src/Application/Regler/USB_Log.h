#pragma once
// Text exports to the USB stick: the unit's logs and lists as plain text
// files for reading on a PC, each written into the stick's top folder
// through the stick file layer (Application/PC/UsbDatei.h), replacing a file
// of the same name. CR LF line ends, ";" between fields (the spare-parts
// list uses fixed columns), time stamps "dd.MM.yyyy hh:mm:ss" in local time,
// texts in the selected language with their line breaks turned into blanks.
// "%06d" in a name is the unit number DEVICE_NR_LO (0 to 999999).
//
//   | File                   | Function                       | Source                               |
//   |------------------------|--------------------------------|--------------------------------------|
//   | "ActualAlarms%06d.txt" | SpeichereAlarmLogbuch          | the 72-entry alarm log, newest first |
//   | "LogPara.txt"          | SpeichereParametersatz         | every parameter of the set menus     |
//   | "Alarms_zid%06d.txt"   | SpeichereAlarmLogbuchAusDatei  | zid_node/assets/alarms.txt           |
//   | "LogMeldungen.txt"     | bSaveListeMeldungenViaUSB      | logbuch/LogFile.log, newest first    |
//   | "ChangeLogZid%06d.txt" | SpeichereParameterAenderungen  | logbuch/log_para_items.txt           |
//   | "SpareParts.txt"       | SpeichereErsatzTeileListe      | spare/de_ or en_spareparts.bom       |
//
// Document header (GeneriereDokumentKopf), seven lines:
//   1 heading text of the kind        5 date and time of the export
//   2 (empty)                         6 software-version text "; " version
//   3 "Type: QVM- R" unit kind        7 description text of the kind
//   4 unit-number text ": " number
//
// Every export that writes holds mutexUSB from the open of its stick file to
// its close (the file layer mounts and unmounts the stick around it). The
// callers make sure a stick is present first (HW_USB::StickErkannt). Each
// export tells the truth: a stick file that did not open or a write that
// failed counts as not exported. Ids and values read from the source files
// are checked before they index a table: a text id or choice value out of
// range is written as the number.
//
// GUI thread only.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"
#include "eDFTexte.h"

#include <QString>

// Kinds of document with a header.
enum eUSB_Logs : int {
    USB_LOG_BUCH = 0,      // alarm log and the companion's alarm history
    USB_LOG_PARAMETER = 1, // the parameter list "LogPara.txt"
    USB_LOG_MAX = 2,
};

struct sUSB_LogText {
    const char *DateiName;            // export file name; empty where the export names it itself
    eDFTexte DataFlash_Ueberschrift;  // heading (header line 1)
    eDFTexte DataFlash_Beschreibung;  // description (header line 7)
};
extern const sUSB_LogText LogTexte[USB_LOG_MAX];

// The seven header lines of document kind AUSGABENUMMER, each ended by CR LF.
QString GeneriereDokumentKopf(eUSB_Logs AusgabeNummer);

// Appends to *QTEXTSTRINGLOCAL the value text of parameter
// AKTPARAMETERLOCAL of a menu item of zone ZONE (eZone: ALLG the unit, value
// of zone 0; ZONE_1..ZONE_16 circuits 0..15; BOARD1, BOARD2 zones 0 and 1)
// as the parameter list shows it, then TrenneText. "-" when the item is not
// offered in the present configuration (as the parameter lists decide it)
// or its parameter is display-only; a choice shows its choice text (the
// language's own name for SPRACHE_WAHL); any other value its number with
// decimals and unit.
void GeneriereStringFuerParameter(QString *qTextStringLocal, eParameterTabelle AktParameterLocal, int Zone,
                                  int ZeilenEnde);
// Appends ";" when ZEILENENDE is 0, nothing otherwise.
void TrenneText(QString *Text, int ZeilenEnde);

// The alarm log, "ActualAlarms%06d.txt": the header of USB_LOG_BUCH, then
// one line per logged alarm, newest first, up to the first empty entry.
// True only when the whole file was written; the caller (the alarm-log
// screen) reports by it.
bool SpeichereAlarmLogbuch();

// The readable parameter list "LogPara.txt": the header of
// USB_LOG_PARAMETER; per menu of MenuListe a heading line and "  NAME;VALUE"
// for its parameters (distributor parameters, DP_BAUDRATE,
// ZUGANG_HARLOW_SERVICE and SPERR_CODE left out); with distributor 1
// configured, the menus of MenuListeWV with only distributor parameters,
// circuit items carrying their circuit number 1 to 16 behind the name.
// True when the whole file was written.
bool SpeichereParametersatz();

// The companion's alarm history, "Alarms_zid%06d.txt": the header of
// USB_LOG_BUCH, "TIME;CODE;ALARM;PRIORITY", then per history line with at
// least five fields "time;code;text;YELLOW|RED|NO". Returns true when
// nothing was exported (the history cannot be read, or the stick file was
// not written), false when exported; the caller shows
// T1134_AlarmlisteNichtGeschrieben or T1133_AlarmListeAufUSBGeschrieben.
bool SpeichereAlarmLogbuchAusDatei();

// Outcome of the log-book export.
enum eUsbExportErgebnis : int {
    EXPORT_GESCHRIEBEN = 0,   // the file is on the stick
    EXPORT_QUELLE_FEHLT = 1,  // the source could not be read; the stick was not touched
    EXPORT_STICK_FEHLER = 2,  // the stick file did not open or a write failed
};

// The service log book, "LogMeldungen.txt": the line "LogMeldungen.txt",
// then per entry, newest first, "dd.MM.yyyy  TEXT" (date only); an entry
// whose text holds a "#" or whose time is no number is left out.
eUsbExportErgebnis eFkt_SaveListeMeldungenViaUSB();
// The same with the result as a truth value: false when exported, true
// otherwise (T350_USB_KonnteDateiNichtLesen or T384_MeldungsListeExportiert).
bool bSaveListeMeldungenViaUSB();

// The parameter change log, "ChangeLogZid%06d.txt" (no document header):
// "TIME;PARAMETER;OLD_VALUE;NEW_VALUE;WATER_CYCLE", then per change of a
// parameter with an external number "time;name;old;new[;zone]" with the
// values as the parameter shows them ("Error" above its upper limit). Shows
// its own message: T1211_DIALOG_AenderungslisteZeitOk, or
// T1147_FehlerBeimExportieren when the change log cannot be read or the
// stick file was not written.
void SpeichereParameterAenderungen();

// The spare-parts list, "SpareParts.txt", in fixed columns: the column
// captions of the list's line 2, an empty line, per part its designation
// (one blank in front for status "3") padded to 35 characters, the
// description padded to 70, the order number; "SpareParts.txt" as the last
// line. The German list when SPRACHE_WAHL is 0, else the English one. A
// missing "spare" folder leaves an empty file, a missing list only the last
// line. Used by the spare-parts screen. True when the stick file was
// written whole.
bool SpeichereErsatzTeileListe();
