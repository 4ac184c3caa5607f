#pragma once
// Actual-value acquisition: turns the raw readings of the base board and
// the diagnosis board (fractions of each input's range, filled in by the IO
// bus) into engineering values. By the sensor type of each channel it
// applies gain and offset, the cold-junction compensation of thermocouples
// and a 16-segment linearisation, adds the user offset, detects range
// faults and missing data, filters, computes flow and pressures, raises the
// sensor alarms, keeps the sensor status word, stores each channel's
// display value into its actual-value parameter and hands the control
// sensor's value to the controller (zone 0's x). It also checks the boards'
// watchdogs and error latches and provides the digital-input words.
//
// Channels (board; quantity; result parameter):
//
//   | Ch | Board | Quantity                          | Parameter                  |
//   |----|-------|-----------------------------------|----------------------------|
//   | 0  | base  | internal (control) temperature    | ISTWERT_INTERN             |
//   | 1  | base  | flow-line temperature             | ISTWERT_VORLAUF            |
//   | 2  | base  | return temperature                | ISTWERT_RUECKLAUF          |
//   | 3  | base  | film temperature                  | ISTWERT_FILM               |
//   | 4  | base  | external sensor                   | ISTWERT_EXT                |
//   | 5  | base  | flow                              | ISTWERT_DURCHFLUSS         |
//   | 6  | base  | flow sensor's temperature, 0-10 V | ISTWERT_RUECKLAUF          |
//   | 7  | base  | flow-line pressure                | ISTWERT_DRUCK_VL           |
//   | 8  | base  | vessel pressure                   | ISTWERT_DRUCK_BEHAELTER    |
//   | 9  | base  | external set point                | SOLLWERT_EXT               |
//   | 10 | diag. | cooling-water inlet               | ISTWERT_KW_INLET           |
//   | 11 | diag. | cooling-water outlet or tank      | ISTWERT_KW_OUTLET          |
//   | 12 | diag. | motor temperature                 | ISTWERT_MOTOR_TEMP         |
//   | 13 | diag. | cooling-water diff. pressure      | ISTWERT_DRUCK_DIFF_COOLW   |
//   | 14 | diag. | filling-line pressure             | ISTWERT_DRUCK_FUELLLEITUNG |
//   | 15 | diag. | reserve input                     | ISTWERT_DIA_RESERVE        |
//
// Threads: all computations run in the controller idle thread (and once in
// the GUI thread when the start completes, while the idle loop still
// waits). Every field is an atomic, read by the screens without a lock.

#include "Application/Regler/Def.h"
#include "Application/Regler/QZMLIB/Messbereich.h"

#include <atomic>

// One measured channel.
struct sIoDatenZoneIn {
    std::atomic<T_FLOAT32> f32IstwertVonIo{0.0f};        // raw fraction from the board
    std::atomic<T_FLOAT32> f32IstwertVonIoAlt{0.0f};     // raw value of the previous computation
    std::atomic<T_FLOAT32> f32IstwertMBohneOffset{0.0f}; // linearised, without user offset
    std::atomic<T_FLOAT32> f32IstwertMB{0.0f};           // with user offset, -0.05..1.01, unfiltered
    std::atomic<T_INTEGER16> i16AnzeigeWert{0};          // display value in the parameter's unit
    std::atomic<T_INTEGER16> i16AnzeigeWert_10tel{0};    // tenths of a degC (channels 0 and 2)
    std::atomic<T_UNSIGNED16> u16StatusVonIo{0};         // from the board: bit 0 over, 1 under, 3 missing
    std::atomic<T_UNSIGNED16> u16StatusMB{0};            // computed: bit 0 over, 1 under, 3 missing
    std::atomic<T_INTEGER16> i16ZweitWert{0};
    std::atomic<T_FLOAT32> f32SummeAltWert{0.0f};        // filter state
    std::atomic<T_INTEGER16> i16FilterZeitAlt{0};        // filter time of the previous call
};

constexpr int IO_KANAELE = 16;
extern sIoDatenZoneIn stIoDatenZoneIn[IO_KANAELE];

// Status bits of u16StatusVonIo and u16StatusMB.
enum : T_UNSIGNED16 {
    STATUS_UEBERLAUF = 0x0001,  // over range, sensor break
    STATUS_UNTERLAUF = 0x0002,  // under range, short circuit
    STATUS_KEINE_DATEN = 0x0008, // board silent
};

// Sensor types.
struct sMessbereich {
    T_UNSIGNED16 u16Fuehlerart;   // sensor code
    T_UNSIGNED16 u16MbAufIoKarte; // input kind: 0 voltage, 1 current, 2 thermocouple, 3 Pt100
    T_INTEGER16 i16MbAnfang, i16MbEende, i16MbExp;
    const STR_LinTabelleFloat *pLinTabelle;
    T_FLOAT32 f32Verstaerkung;
    T_FLOAT32 f32Offset;
};
extern const sMessbereich sSensorInfo[8];

// Sensor status word: two bits per sensor (lower over range, higher under
// range; both: not present). Low 16 bits are SENSOR_CONDITION.
extern std::atomic<T_UNSIGNED32> SensorStatusSH;
// Return temperature in controller units (12 bits over -30..400 degC).
extern std::atomic<T_INTEGER16> RuecklaufBitWert;
// Flow-line and vessel pressure, hundredths of the pressure unit.
extern std::atomic<T_INTEGER32> Istwert_Druck_Vl_C;
extern std::atomic<T_INTEGER32> Istwert_Druck_Behaelter_C;
// Bit 0 film sensor fault (here), bit 1 film contact (process alarms).
extern std::atomic<T_UNSIGNED8> film_error_alarm;
// The flow display blinks (below threshold or pump off).
extern std::atomic<bool> df_blink_flag;
// The flow reading lies below its sensor's range: a linear transmitter
// below its lower voltage, or the input under range. ISTWERT_DURCHFLUSS
// then holds the range's lower end (KONF_DF_GRENZE_LOW with a linear one).
extern std::atomic<bool> df_unter_messbereich;
// Zero offset of the differential-pressure transducer, per mille.
extern std::atomic<T_INTEGER16> druck_offsetDPS;
// u16StatusMB of the selected control sensor.
extern std::atomic<T_UNSIGNED16> u16SenorStatusRegelFuehler;

// One channel (0..15): computation, its parameter, then the control sensor.
// Other values do nothing.
void get_istwert(T_INTEGER16 i16MessKanal);
// The channel computation alone (above 15 does nothing).
void vKalkIstwert(T_UNSIGNED8 u8SensorKanal);
// Recomputes channels 0..16 (a unit change).
void vFkt_BerechneAlleMesswerte();
// Low-pass filter, called every 300 ms; FilterZeit in tenths of a second.
T_FLOAT32 x_filter(T_FLOAT32 WertNeu, T_INTEGER16 FilterZeit, T_UNSIGNED8 MessKanal, T_BOOL ResetAktiv);
// The same filter on channel record K (also the distributor channels):
// S := v + S (T - 3) / T, result 3 S / T. A time below 0.3 s (the weight
// 3 / T would exceed 1 and the filter overshoot), a changed time or RESET
// pass the value through and restart the sum.
T_FLOAT32 f32Fkt_FilterKanal(sIoDatenZoneIn &k, T_FLOAT32 WertNeu, T_INTEGER16 FilterZeit, T_BOOL ResetAktiv);
// Zero offsets of the flow in the two differential-pressure modes.
T_FLOAT32 i16FktOffsetAbziehen(T_FLOAT32 wert);
T_FLOAT32 i16FktOffsetLadenDPS(T_FLOAT32 wert);
// The flow as the screens show and record it: WERT (ISTWERT_DURCHFLUSS as
// the caller reads it), or 0 while the reading lies below its sensor's
// range (no flow, never the range's lower end). Any thread.
T_INTEGER32 i32Fkt_DurchflussAnzeige(T_INTEGER32 wert);
// Range status of the sensor behind an actual-value parameter.
T_UNSIGNED16 u16GetSensorStatus(T_UNSIGNED16 u16Index);

// Board checks (idle thread): base board every 60 ms (error latch and
// watchdog, limit 30 requests), diagnosis and distributor boards (limit 50).
void vCheckWatchdog(T_UNSIGNED8 u8Zone);
void vCheckWatchdogDiagnose();
void vCheckWatchdogWasserVerteiler_1();
void vCheckWatchdogWasserVerteiler_2();
// The software versions the boards reported into their parameters (RAM
// only; 0 for a board that reported none). Any thread.
void vFkt_KartenVersionenEintragen();
// Once after the release: board versions into their parameters and the
// ERR0 alarms; true when an alarm was raised.
T_BOOL CheckIO_Karten();
T_BOOL CheckIO_KartenWV();
// Base-board inputs; also sets u16ExtKonDia from the diagnosis board.
T_UNSIGNED16 get_ext_kontakte();

// Back to the state of process start (channel images, filters, flow zero,
// reset budget). For repeated start-ups in tests.
void vIstwerteZuruecksetzen();
