#pragma once
// Distributor measurement: turns the raw readings of the one or two
// distributor boards (fractions of each input's range, filled in by the IO
// bus) into the circuit temperatures and flows, the inlet and return
// pressures and the inlet temperatures; checks each channel against its
// range, filters it, raises the distributor sensor and range alarms,
// publishes the values as RAM-only parameters, sums each board's flows,
// assembles the sensor-fault masks of the remote interfaces, keeps the
// flow-low flags the screens blink and the 1.2 s running averages the
// automatic valve control waits on. Nothing here is stored.
//
// Channels (board 1 = card 8, circuits 0..7; board 2 = card 9, circuits
// 8..15):
//
//   | Channel  | Quantity                        | Parameter (zone)          |
//   |----------|---------------------------------|---------------------------|
//   | 0..15    | temperature of circuit k        | IST_TEMP_CIR_X (k)        |
//   | 16..31   | flow of circuit k - 16          | IST_FLOW_X (k - 16)       |
//   | 32, 33   | inlet pressure of board 1, 2    | IST_PRESS_IN_1/_2 (0)     |
//   | 34, 35   | return pressure of board 1, 2   | IST_PRESS_OUT_1/_2 (0)    |
//   | 36, 37   | inlet temperature of board 1, 2 | IST_TEMP_IN_1/_2 (0)      |
//
// Sensor kinds (zone 0): TEMP_CIR and TEMP_IN 0 = 0-10 V, 1 = 4-20 mA,
// 2 = Pt100 -30..200 degC; FLOW_INPUT 0 = 0-20 mA, 1 = 4-20 mA with 4 mA
// monitoring, 2 = 0-10 V; PRESS_COM_INPUT 0 = 0-10 V, 1 = 4-20 mA with
// 4 mA monitoring. Scaling points are electrical values in hundredths of a
// volt or milliampere.
//
// Range status (u16StatusMB): bit 0 over range or break, bit 1 under range
// or short circuit, bit 3 board silent. A raw value that is not a finite
// number counts as over range.
//
// Thread: the controller idle thread, driven by the IO-bus schedule (each
// channel every 300 ms). The results are atomics the screens and the remote
// interfaces read without a lock.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Def.h"

#include <atomic>

struct sIoDatenZoneIn;

// The distributors' 38 measuring channels.
constexpr int WV_KANAELE = 38;
extern sIoDatenZoneIn stIoDatenWVZoneIn[WV_KANAELE];

// Pressures of channels 32..35 with one decimal more than their parameters
// (the parameter is this value plus 5, divided by 10); the reference
// pressures of the automatic valve control and the pump output use them.
extern std::atomic<T_INTEGER32> Ist_Press_In_1_C;
extern std::atomic<T_INTEGER32> Ist_Press_In_2_C;
extern std::atomic<T_INTEGER32> Ist_Press_Out_1_C;
extern std::atomic<T_INTEGER32> Ist_Press_Out_2_C;

// Per circuit: the raw flow signal lies below SCHWELLE_FLOW; the screens
// blink the flow then.
extern std::atomic<bool> wv_df_blink_flag[16];

// Bit k set while circuit k has a flow-sensor fault (4 mA alarm) or a
// temperature-sensor fault (short circuit or break alarm). Published after
// the last flow channel of the configured boards.
extern std::atomic<T_UNSIGNED16> FuehlerfehlerWV_Durchfluss;
extern std::atomic<T_UNSIGNED16> FuehlerfehlerWV_Temperatur;

// Measures and publishes channel KANAL (0..37); other values do nothing.
// The channels of board 2 are skipped while distributor 2 is not
// configured and keep their last values.
void get_istwert_verteiler(T_INTEGER16 kanal);

// The conversion of one channel into its display value (and, for the
// pressures, its fine value); raises and clears the channel's alarms.
void vKalkIstwerteWV(T_INTEGER16 kanal);

// Range check of input X with measuring range RANGE (0 linear, 2 4-20 mA,
// 7 Pt100 -30..200 degC; entries of sSensorInfo): linearises, adds OFFSET,
// sets the range status of KANAL and filters. Limited: the value is held
// within -0.05..1.01. Returns the normalised value.
T_FLOAT32 PruefeUnterUeberLauf(int range, sIoDatenZoneIn &kanal, T_FLOAT32 x, int iKanal, T_FLOAT32 offset,
                               bool begrenzt);

// First-order low-pass of channel KANAL, FilterZeit in tenths of a second,
// called every 300 ms. A filter time below 0.3 s, a change of it and RESET
// pass the value through and restart the filter.
T_FLOAT32 x_filterWV(T_FLOAT32 WertNeu, T_INTEGER16 FilterZeit, int iKanal, T_BOOL ResetAktiv);

// True for the channels of board 2 (8..15, 24..31, 33, 35, 37).
bool istMesskalalVonBoard2(int iKanal);

// The running averages (1.2 s steps, weight 1/10): inlet temperatures into
// AV_IST_TEMP_IN_1/_2, and the flow-weighted mean circuit temperature into
// IST_TEMP_OUT and AV_IST_TEMP_OUT (only while WV_REG is 1 or 2). Called
// every 300 ms; they act on every 4th call.
void MittleIstwertAV_TEMP_IN();
void MittleIstwertAV_TEMP_OUT();

// Raises the distributor alarm AL of circuit or board IZONE while BEDINGUNG
// holds and clears it otherwise (one call per pass).
void vWVAlarm(eAlarmWVIndex al, int iZone, bool bedingung);

// True while the distributor alarm AL of circuit or board IZONE (0..15) is
// active; false for a zone outside 0..15.
bool bWVAlarmAktiv(eAlarmWVIndex al, int iZone);

// True while circuit K has a short-circuit or break alarm of its
// temperature sensor.
bool bWVFuehlerfehler(int k);

// Back to the state of process start (fine values, flags, masks, averages;
// the channel records are vIstwerteZuruecksetzen's). For repeated
// start-ups in tests.
void vWasserVerteilerMessungZuruecksetzen();
