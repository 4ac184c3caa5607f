#pragma once
// The cyclic process image that Profibus DP, PROFINET IO and EtherNet/IP
// share with the machine's PLC: what the unit reports and what it takes.
// Every 16-bit value is signed and goes high byte first; parameter values
// go as the RAM image of zone 0 (or of the circuit's zone) holds them.
//
// Image to the PLC, standard block:
//
//   | Byte  | Content                                                      |
//   |-------|--------------------------------------------------------------|
//   | 0     | set-point status: 1 the last set point was outside SOLLWERT1's|
//   |       | limits and not taken, 0 taken                                |
//   | 1-2   | IstWertFuerProfibus (actual value of the analog output)      |
//   | 3-4   | ISTWERT_RUECKLAUF       | 5-6  ISTWERT_DURCHFLUSS            |
//   | 7-8   | ISTWERT_DRUCK_VL        | 9-10 LEISTUNG_ISTWERT              |
//   | 11-12 | ISTWERT_FILM                                                 |
//   | 13    | controller output in percent, -100..100                      |
//   | 14    | alarms A: b0 collective (filtered), b1 limit, b3 phase/motor,|
//   |       | b4 level, b5 flow, b6 err0/err8, b7 self-optimisation error  |
//   | 15    | alarms B: b0 flow line max, b1 return, b2 film, b3 control   |
//   |       | sensor, b4 pressure, b5 delta T, b6 almost empty             |
//   | 16    | state: b0-1 0 off, 1 on, 3 cooling down to off; b2 external  |
//   |       | or bus sensor; b3 leak stop; b4 mould emptying; b5 set point |
//   |       | 2; b6 self-optimisation; b7 local mode                       |
//
// Distributor block at W (17 Profibus, 23 PROFINET and EtherNet/IP), 86
// bytes: W+0 distributors fitted (b0, b1), W+2 flow-sensor fault mask, W+4
// temperature-sensor fault mask, W+8..W+19 inlet temperature, inlet and
// outlet pressure of distributor 1 and 2, W+22+2k IST_FLOW_X and W+54+2k
// IST_TEMP_CIR_X of circuit k (0..15); the other bytes 0.
//
// Image from the PLC: bytes 0-1 the set point (SOLLWERT1), byte 2 the
// control byte (b0 on, b1 cool down and off, b2 external sensor, b3 leak
// stop, b4 mould emptying, b5 set point 2, b6 self-optimisation, b7 the bus
// value is the control sensor), bytes 3-4 an external actual value (5000
// none; Profibus modules 4 and 5, PROFINET), and the limit block at L (6
// Profibus, 8 PROFINET and EtherNet/IP), 116 bytes: ALARM_FLOW_COM_1,
// ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1, ALARM_PRESS_MIN_1, ALARM_PRESS_MAX_1,
// the same for distributor 2, then ALARM_FLOW_CIR_MIN_X, ALARM_TEMP_CIR_MIN_X
// and ALARM_TEMP_CIR_MAX_X of 16 circuits.
//
// What the PLC sends changes the unit only while sio_remote is set, and
// only through the parameter layer and the remote command flags.
//
// Threads: the Profibus cycle runs in the controller idle thread under
// ProfibusMutex, pn_user_data in the PROFINET thread, EIP_user_data in the
// EtherNet/IP thread; only one of them runs at a time.

#include "Application/Regler/Def.h"

#include <atomic>

// The bus an image belongs to (their layouts and rules differ a little).
enum eFeldbus : T_UNSIGNED8 { FELDBUS_PROFIBUS, FELDBUS_PROFINET, FELDBUS_ETHERNETIP };

// Shared by whichever bus runs.
extern std::atomic<T_UNSIGNED16> uiDpVorgabestatus; // low byte: set-point status (byte 0)
extern std::atomic<T_UNSIGNED8> ucDpOptSio;         // latch of control bit 6
extern std::atomic<T_UNSIGNED8> ucDpModul;          // active layout 1..7, 0 none yet
// External actual value last received; 5000 none.
extern std::atomic<T_INTEGER16> i16_IstwertVonDP;
extern std::atomic<T_INTEGER16> i16_IstwertVonPN;

// ---- Building and evaluating one image ----

// Bytes 0..16 of BILD (PROFINET also clears 17..22).
void vFkt_StelleStandardDatenZusammen(eFeldbus bus, T_UNSIGNED8 *bild);
// The distributor block at W (Profibus also clears W+86..W+89).
void vFkt_StelleWV_DatenZusammen(eFeldbus bus, T_UNSIGNED8 *bild);
// Set point and control byte of BILD (bytes 0..2); nothing without
// sio_remote. Bit 7 selects SENSOR_STATUS 3 on Profibus, 5 otherwise.
void vFkt_WerteSollwertUndStatusAus(eFeldbus bus, const T_UNSIGNED8 *bild);
// The limit block starting at GRENZWERTE; nothing without sio_remote.
// Values outside their parameter's limits are ignored.
void vFkt_WerteWVGrenzwerteAus(const T_UNSIGNED8 *grenzwerte);
// With sio_remote, bytes 3-4 of BILD into i16_IstwertVonDP / ..PN.
void vFkt_WerteIstwertVonDPAus(const T_UNSIGNED8 *bild);
void vFkt_WerteIstwertVonPNAus(const T_UNSIGNED8 *bild);

// ---- Profibus ----

// New output data of module MODUL in user_sys.output_data: i16_IstwertVonDP
// := 5000, then the module's evaluation. Modules outside 1..7 do nothing.
void vFkt_DpModulAuswerten(T_UNSIGNED8 modul);
// The image to the master in user_sys.input_data for MODUL.
void vFkt_DpModulZusammenstellen(T_UNSIGNED8 modul);

// i16_IstwertVonDP while SIO_PROTOKOLL is 7, sio_remote is set and the chip
// reports data exchange (DP state data exchange, a watchdog state other
// than baud search, baud-rate code 0..9); 5000 otherwise. Takes
// ProfibusMutex; controller idle thread.
T_INTEGER16 i16Fkt_GetIstwertVonDP();
// True under the same condition.
bool bFkt_IstProfibusAktiv();

// ---- PROFINET ----

// The PROFINET thread's exchange buffers: what goes to the controller and
// what came from it.
struct sPnBuf {
    T_UNSIGNED8 pn_sndbuf[127];
    T_UNSIGNED8 pn_recbuf[132];
};
struct PN_USER_STRUC {
    T_UNSIGNED8 output_data[127]; // to the PLC
    T_UNSIGNED8 input_data[132];  // from the PLC
};
extern PN_USER_STRUC PN_user_sys;

// One PROFINET cycle (every 100 ms, PROFINET thread): takes pn_recbuf,
// evaluates it (set point, control byte and limits by GER_KONF_QVM_WQX,
// the external value while SENSOR_STATUS is 5, the parameter channel in
// bytes 124..131) and builds pn_sndbuf (channel answer in 119..126).
void pn_user_data(sPnBuf *ProfinetData);
// i16_IstwertVonPN while SIO_PROTOKOLL is 12 and sio_remote is set; 5000
// otherwise.
T_INTEGER16 i16Fkt_GetIstwertVonPN();
// SIO_PROTOKOLL is 12, sio_remote is set and FELDBUS_STATUS is 2.
bool bFkt_IstProfinetAktiv();

// ---- EtherNet/IP ----

struct sEIPBuf {
    T_UNSIGNED8 EIP_sndbuf[119];
    T_UNSIGNED8 EIP_recbuf[124];
};
struct EIP_USER_STRUC {
    T_UNSIGNED8 output_data[119]; // to the scanner
    T_UNSIGNED8 input_data[124];  // from the scanner
};
extern EIP_USER_STRUC EIP_user_sys;

// One EtherNet/IP cycle (every 10 ms after a successful read, EtherNet/IP
// thread): takes EIP_recbuf, evaluates set point, control byte (bit 7
// cleared) and limits by GER_KONF_QVM_WQX and builds the first 118 bytes of
// EIP_sndbuf. The parameter channel comes as explicit requests instead.
void EIP_user_data(sEIPBuf *EIPData);

// Back to process start: images, globals and the channel. Tests.
void vProzessabbildZuruecksetzen();
