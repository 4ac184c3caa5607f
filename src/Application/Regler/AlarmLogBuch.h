#pragma once
// Alarms of the unit and of its water distributors, and the alarm log.
//
// Every condition reported to the operator is a row of AlarmListe (unit) or
// AlarmListeWasserVerteiler (distributors). Checks call the raising function
// on every pass while their condition holds and the clearing function on
// every pass while it does not; an alarm becomes active after its delay
// count of consecutive raising calls and is then written once into the
// 72-entry alarm log (RAM ring, written through to "alog.dat", see
// Application/PC/AlarmLogDatei.h) and, for unit alarms other than the
// restart and firmware-change entries, queued for the companion process.
//
// Threads: raising, clearing, clearing the log and deleting entries may be
// called from any thread; they run under one re-entrant alarm lock (a failed
// file write raises AL_EAROM from inside a raise). The states, the ring and
// the write index are atomics, so the check, entry and text functions read
// them without the lock.
//
// Entry numbers n (0 to 71) count from the newest entry: n = 0 is the slot
// before the write index, 71 the oldest (slot = write index - 1 - n, plus 72
// when negative).

#include "Application/Regler/Def.h"
#include "Application/Regler/Sprachen.h"
#include "platform/PiMutex.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <mutex>

enum eAlarmIndex : int {
    AL_NO_ALARM = -1, // empty alarm-log slot
    AL_DURCHFLUSS_WARNUNG = 0,
    AL_DURCHFLUSS_MAX = 1,
    AL_DRUCK_LOW = 2,
    AL_DRUCK_HIGH = 3,
    AL_DURCHFLUSS_MIN = 4,
    AL_DURCHFLUSS_DEFEKT = 5,
    AL_FILM = 6,
    AL_VORLAUF_MAX = 7,
    AL_DELTAT = 8,
    AL_LIMIT_LOW = 9,
    AL_LIMIT_HIGH = 10,
    AL_RUECK = 11,
    AL_BEINAHE_LEER = 12,
    AL_SCHWIMMERSCHALTER_DEFEKT = 13,
    AL_FUELLDAUER_UEBERSCHR = 14,
    AL_NIVEAU_MAX = 15,
    AL_NIVEAU_MIN = 16,
    AL_LECKAGE = 17,
    AL_REGEL_SENSOR_DEFEKT_MIN = 18,
    AL_REGEL_SENSOR_DEFEKT_MAX = 19,
    AL_FILM_SENSOR_DEFEKT_MIN = 20,
    AL_FILM_SENSOR_DEFEKT_MAX = 21,
    AL_VL_SENSOR_DEFEKT_MIN = 22,
    AL_VL_SENSOR_DEFEKT_MAX = 23,
    AL_RUECKLAUF_SENSOR_DEFEKT_MIN = 24,
    AL_RUECKLAUF_SENSOR_DEFEKT_MAX = 25,
    AL_EXTERNER_SENSOR_DEFEKT_MIN = 26,
    AL_EXTERNER_SENSOR_DEFEKT_MAX = 27,
    AL_KW_ZUL_SENSOR_DEFEKT_MIN = 28,
    AL_KW_ZUL_SENSOR_DEFEKT_MAX = 29,
    AL_KW_ABFL_SENSOR_DEFEKT_MIN = 30,
    AL_KW_ABFL_SENSOR_DEFEKT_MAX = 31,
    AL_MOTORTEMP_SENSOR_DEFEKT_MIN = 32,
    AL_MOTORTEMP_SENSOR_DEFEKT_MAX = 33,
    AL_TANK_SENSOR_DEFEKT_MIN = 34,
    AL_TANK_SENSOR_DEFEKT_MAX = 35,
    AL_SENSOR_REGEL_FUER_EXT = 36,
    AL_SENSOR_REGEL_FUER_RL = 37,
    AL_SENSOR_VL_FUER_REGEL = 38,
    AL_KEIN_TEMPERATUR_SIGNAL = 39,
    AL_SENSOR_RL_FUER_REGEL = 41,
    AL_PHASE_FEHLT = 42,
    AL_FALSCHE_DREHR = 43,
    AL_EXT_GER_FREIGABE_FEHLT = 44,
    AL_MOTORSCHUTZ = 45,
    AL_MOTORSCHUTZ_2 = 46,
    AL_ISTWERT_PB_MB = 47,
    AL_EXT_SOLLWERT_ERR_MIN = 48,
    AL_SOLLWERTBEGRENZUNG = 49,
    AL_WARTUNGSINTERVALL = 50,
    AL_SICHERHEITSVENTIL_TAGE_ABGELAUFEN = 51,
    AL_VOLUMEN_UNTER_4MA = 52,
    AL_DRUCK_AUSDEHN_UNTER_4MA = 53,
    AL_DRUCK_VL_UNTER_4MA = 54,
    AL_OPTIMIERUNG = 55,
    AL_FLOW_STROEMUNGSWAECHTER = 56,
    AL_PRESSOSTAT = 57,
    AL_FROSTSCHUTZ = 58,
    AL_PRESSOSTAT_NIEDERDUCK = 59,
    AL_STB = 60,
    AL_TEMPERATUR_SCHALTSCHRANK = 61,
    AL_LECKAGE_DIA_BOARD = 62,
    AL_MOTOR_TEMPERATUR = 63,
    AL_DIFF_KUEHLW = 64,
    AL_SCHMUTZFAENGER = 65,
    AL_USB = 66,
    AL_IMPORT_EXPORT = 67,
    AL_EAROM = 68,
    AL_PROFIBUS = 69,
    AL_ERR0_IO = 70,
    AL_IO_BOARD = 71,
    AL_DIAGNOSE_BOARD = 72,
    AL_HYBRID_HOT = 73,
    AL_IO_ERR_CONNECTION = 74,
    AL_ZRP2_RESET = 75,
    AL_NEUE_FIRMWARE = 76,
    AL_WAERMETAUSCHER_PRUEFEN = 77,
    AL_SYSTEMDRUCK_UNTERSCHRITTEN = 78,
    AL_SYSTEMDRUCK_UEBERSCHRITTEN = 79,
    AL_PROGRAMM_DATEI = 80,
    AL_OPC_TOLERANCE_LOW = 81,
    AL_OPC_TOLERANCE_HIGH = 82,
    AL_ABW_VL_FILM_ZU_GROSS = 83,
    AL_ISTWERT_OPCUA_MB = 84,
    AL_MAX = 85,
    // Alarm blocks of the CANopen profile; not rows of AlarmListe.
    AL_EM66_ALARMBLOCK1 = 86,
    AL_EM66_ALARMBLOCK2 = 87,
    AL_EM66_ALARMBLOCK3 = 88,
    AL_EM66_ALARMBLOCK4 = 89,
    AL_EM66_ALARMBLOCK5 = 90,
    AL_EM66_ALARMBLOCK6 = 91,
    AL_EM66_ALARMBLOCK7 = 92,
    AL_EM66_ALARMBLOCK8 = 93,
    AL_EM66_ALARMBLOCK9 = 94,
    AL_EM66_ALARMBLOCK10 = 95,
    AL_EM66_ALARMBLOCK11 = 96,
    AL_EM66_ALARMBLOCK12 = 97,
    AL_EM66_ALARMBLOCK13 = 98,
    AL_EM66_ALARMBLOCK14 = 99,
    AL_EM66_ALARMBLOCK15 = 100,
    AL_EM66_ALARMBLOCK16 = 101,
};

enum eAlarmWVIndex : int {
    AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X = 0,
    AL_WV_FUHLER_BRUCH_ZONE_X = 1,
    AL_WV_KURZSCHLUSS_WV_Y = 2,
    AL_WV_BRUCH_WV_Y = 3,
    AL_WV_TEMP_UNTER_MIN_KREIS_X = 4,
    AL_WV_TEMP_UEBER_MAX_KREIS_X = 5,
    AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y = 6,
    AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y = 7,
    AL_WV_STROM_KLEINER_4MA_X = 8,
    AL_WV_DF_LOW_X = 9,
    AL_WV_DF_LOW_Y = 10,
    AL_WV_STROM_DRUCK_VL_KLEINER_4MA_Y = 11,
    AL_WV_STROM_DRUCK_RL_KLEINER_4MA_Y = 12,
    AL_WV_MIN_DRUCK_LOW_Y = 13,
    AL_WV_MAX_DRUCK_HIGH_Y = 14,
    AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER = 15,
    AL_WV_ABBRUCH_REGELUNG_WG_TEMP_SCHWANKUNGEN = 16,
    AL_WV_BOARD = 17,
    AL_WV_ERR0_IO = 18,
    AL_WV_MIN_FLOW_UNTER_ZONE_X = 19,
    AL_WV_MAX_FLOW_UEBER_ZONE_X = 20,
    AL_WV_MIN_TEMP_UNTER_ZONE_X = 21,
    AL_WV_MAX_TEMP_UEBER_ZONE_X = 22,
    AL_WV_MAX = 23,
};

// One row of the unit table.
struct sAlarmListe {
    T_INTEGER16 CodeNummer;              // code shown to the operator and sent to the companion
    eDFTexte DataFlash_ParaTextIndex;    // alarm text
    T_UNSIGNED8 Prioritaet;              // 0 note, 1 warning, 2 alarm
    T_INTEGER16 AlarmDelay;              // consecutive raising calls before it becomes active
    T_UNSIGNED8 Status;                  // bit 0: latching (stays until acknowledged)
    eDFTexte DataFlash_HilfeTextIndex;   // help text, T001_Leertext when there is none
};

// Kind of a distributor alarm: which number its log entry carries.
enum : T_UNSIGNED8 { WV_TYP_KREIS = 1, WV_TYP_BOARD = 2, WV_TYP_ALLGEMEIN = 3 };

// One row of the distributor table.
struct sAlarmListeWV {
    T_INTEGER16 CodeNummer;
    eDFTexte DataFlash_ParaTextIndex;
    T_UNSIGNED8 TypZonenBoardAllg;       // 1 circuit, 2 board, 3 general alarm
    T_UNSIGNED8 Prioritaet;              // 0 note, 1 warning, 2 alarm, 3 (once) both bits
    T_INTEGER16 AlarmDelay;
    T_UNSIGNED8 Status;                  // bit 0: latching (no distributor row latches)
    eDFTexte DataFlash_HilfeTextIndex;
};

constexpr T_UNSIGNED8 ALARM_SELBSTHALTUNG = 0x01; // bit of Status

extern const sAlarmListe AlarmListe[AL_MAX];
extern const sAlarmListeWV AlarmListeWasserVerteiler[AL_WV_MAX];

// Run-time state of one alarm; nothing of it is stored.
struct sAlarmVariablen {
    std::atomic<T_UNSIGNED8> AlarmGesetzt{0};   // 1 = active
    std::atomic<T_INTEGER16> i16TimeZaehler{0}; // raising calls counted while not yet active
};

// Distributor states: column = zone + 1, columns 1 to 16 used, column 0 never.
constexpr int AL_WV_SPALTEN = 17;

extern sAlarmVariablen AlVar[AL_MAX];
extern sAlarmVariablen AlVarWV[AL_WV_MAX][AL_WV_SPALTEN];

// Set by the alarm-log screen when it deleted an entry: refill the rows.
extern std::atomic<bool> AnzAlarmLogUpdate;

// ---- the RAM ring of the alarm log ----

constexpr int ALARM_LOG_EINTRAEGE = 72;

// Date word: byte 0 day 1..31, byte 1 month 1..12.
struct uu8u16Monat_Tag {
    std::atomic<T_UNSIGNED16> u16{0};
    T_UNSIGNED8 Tag() const { return T_UNSIGNED8(u16.load(std::memory_order_relaxed) & 0xFF); }
    T_UNSIGNED8 Monat() const { return T_UNSIGNED8(u16.load(std::memory_order_relaxed) >> 8); }
};

// Time word: byte 0 hour 0..23, byte 1 minute 0..59.
struct uu8u16Stunde_Minute {
    std::atomic<T_UNSIGNED16> u16{0};
    T_UNSIGNED8 Stunde() const { return T_UNSIGNED8(u16.load(std::memory_order_relaxed) & 0xFF); }
    T_UNSIGNED8 Minute() const { return T_UNSIGNED8(u16.load(std::memory_order_relaxed) >> 8); }
};

// One slot of the ring. The RAM entry holds the date before the time; the
// file record holds the time first.
struct _sLogBuch {
    uu8u16Monat_Tag M_d;
    uu8u16Stunde_Minute h_min;
    std::atomic<T_INTEGER16> Al_Index{AL_NO_ALARM}; // eAlarmIndex (zone 0) or eAlarmWVIndex, -1 empty
    std::atomic<T_INTEGER16> Zusatz{0};              // extra number
    std::atomic<T_INTEGER16> Zone{0};                // 0 unit, 1..16 distributor zone + 1
};

extern _sLogBuch sLogBuch[ALARM_LOG_EINTRAEGE];

// The slot the next entry goes to (0..71); the newest entry is the one
// before it. Mirrored into the parameter LOGBUCH_ZEIGER each time it moves.
extern std::atomic<T_INTEGER16> ZeigerAufAlarmLogbuch;

// The one re-entrant alarm lock. Hold it only to group several alarm calls;
// every function below takes it itself. Priority-inheriting: the real-time
// CANopen thread raises alarms through the parameter layer too.
platform::PiRecursiveMutex &AlarmLock();

// ---- raising and clearing ----

// Raise unit alarm Eintrag with extra number i16Zusatz; call on every pass
// while the condition holds.
void SetzeAlarmLogbuchEintrag(eAlarmIndex Eintrag, T_INTEGER16 i16Zusatz);

// Clear unit alarm Eintrag; call on every pass while the condition is gone
// with SelbsthaltungLoeschen 0. A latching alarm is cleared only with 1 (the
// operator's acknowledge). Every active alarm that is cleared is reported to
// the companion process.
void QuittiereAlarmLogbuchEintrag(eAlarmIndex Eintrag, T_UNSIGNED8 SelbsthaltungLoeschen);

// The same for a distributor alarm of circuit iZone (0..15) or, for a board
// alarm, board iZone (0 or 1). Zones outside 0..15 are ignored. Distributor
// alarms are logged but never sent to the companion process.
void SetzeAlarmLogbuchEintragWasserVerteiler(eAlarmWVIndex Eintrag, int iZone, T_INTEGER16 i16Zusatz);
void QuittiereAlarmLogbuchEintragWasserVerteiler(eAlarmWVIndex Eintrag, int iZone, T_UNSIGNED8 SelbsthaltungLoeschen);

// Raises unit alarm A (extra number 0) while AKTIV and clears it, without
// its latch, otherwise: the call of a check on every pass. Any thread.
void vFkt_AlarmWenn(eAlarmIndex a, bool aktiv);

// True while unit alarm A is active. Any thread.
inline bool bFkt_AlarmAktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load(std::memory_order_relaxed) != 0; }

// Bitwise OR of the priorities of all active unit alarms (bit 0 a warning,
// bit 1 an alarm is active); the distributor variant over columns 1..16.
T_INTEGER16 CheckAlarme();
T_INTEGER16 CheckAlarmeWasserVerteiler();

// ---- entries of the log ----

// Slot of entry n (0..71).
T_INTEGER16 i16Fkt_AlarmLogSlot(int EintragNr);

// Alarm index of entry n, -1 when empty.
T_INTEGER16 GetAlarmIndex(int EintragNr);

// Zone word of entry n: 0 unit alarm or empty slot, 1..16 distributor.
int GetAlarmEintragZone(int EintragNr);

// Colour class of entry n for the alarm-log screen: 0 empty, 1 alarm active,
// 2 alarm no longer active, 3 warning active, 4 warning no longer active (and
// an index outside its table), 5 any other priority.
int GetEintragFarbe(int EintragNr);

// Text of entry n (texts in the selected language):
//   0  date and time on two lines " %2d.%02d.\n %02d:%02d "
//   1  code number
//   2  first line of the alarm text, the zone word of a circuit or board
//      alarm (" %d", or in place of a "#" the text has) and a non-zero
//      extra number (" %04d")
//   3  export line " dd.mm. hh:mm  Code: nnnn,  text[zone][ extra]\r\n"
//      (the zone word in place of a "#" of the text, when it has one)
//   4  the whole help text
// False and an empty string for an empty slot; any other form leaves
// RefString unchanged and returns true. Any thread (fetches its texts into
// its own buffer).
T_BOOL CreateAlarmEintragString(QString &RefString, int EintragNr, int AnzeigeArt);

// The write index (read by the alarm-log screen).
int GetZaehlerAlarmLogIndex();

// ---- the log as a whole ----

// Start-up load of the ring from "alog.dat" (controller initialisation,
// after the parameters are loaded). Invalid data empties the log and its
// file. A stored write index that points at a filled slot while the ring
// has room (lost with a damaged or new EEPROM) is moved to the empty slot
// after the newest entry. Raises made before the load are kept back and
// entered after it, so that they do not overwrite the stored history.
void vKopiereLogEintraegeAusFlashInsRam();

// Reads file word iOffsetIdx (0..4) of the record starting at file word
// u16EaromIdx, validates it and stores the accepted value in *pi16Ziel.
// For the alarm index (word 2) *pi16Ziel must already hold the record's
// zone word. True when the word is invalid or could not be read.
bool u8CheckUndSpeichereWert(T_UNSIGNED16 u16EaromIdx, int iOffsetIdx, T_INTEGER16 *pi16Ziel);

// Writes slot s through to the file (only the words that differ). A failed
// write sets err8 and raises AL_EAROM with 5 x slot + 20000.
void vSpeichereLogEintragImFlash(int slot);

// Clears the whole log: write index 0 (stored at once), every still active logged alarm
// cleared (reported to the companion; AL_STB requests the limiter reset,
// AL_IO_ERR_CONNECTION and AL_WV_BOARD the board's error-latch reset), and
// the whole file rewritten empty.
void LoescheAlarmLogBuch();

// Deletes entry iEintrag (0..71): a still active alarm of it is cleared
// (and reported to the companion), the older entries move one place towards
// the newer end and the oldest place becomes empty. The write index stays.
void LoescheAlarmLogbuchEintrag(int iEintrag);

// Where raises take their time of day from (the unit clock by default); tests
// set a fixed clock. Set it before other threads raise alarms.
void vSetzeAlarmZeitquelle(QDateTime (*Quelle)());

// Returns every alarm state, the ring and the write index to the state of
// process start (log not yet loaded). For a repeated start-up in tests.
void vAlarmeAufStartZustand();
