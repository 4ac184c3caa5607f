#pragma once
// Keeps the EUROMAP 66 objects true to the unit: the mirror of every
// parameter written into RAM, and the cyclic refresh of the controller idle
// thread with the alarm blocks, the emergencies and the periodic TPDOs.
//
// Mirror (canopen_ram_store), into the slots of CO_OD_RAM_QZM and the
// levels of the linked alarm blocks:
//
//   Parameter                                  Stored value
//   SOLLWERT1, SOLLWERT2, SOLLWERT_AKT,        absolute temperature, 0.1 degC
//   ISTWERT, ISTWERT_VORLAUF, ISTWERT_RUECKLAUF,
//   PUMPE_ABWEICHUNG_DT
//   Y_AKT, STELL_MAX_HEIZEN                    value x 10
//   STELL_MAX_KUEHLEN                          value x -10
//   ISTWERT_DURCHFLUSS, PUMPE_DURCHFLUSS_WERT  l/min
//   ISTWERT_DRUCK_VL, PUMPE_DRUCK_WERT         0.1 bar
//   RAMPE_STEIGEND, RAMPE_FALLEND,             unchanged
//   PUMPE_STELLWERT, Y_PUMPE
//   MODUS_PUMPE                                value + 1
//   ALARM_LIMIT, ALARM_VL, DELTA_T,            working level and level object of
//   ALARM_FLOW, PRESSURE_LOW                   every block linked to the parameter
// A value beyond its object's range keeps its low 16 bits (or low byte).
//
// Refresh (sio_idle_9, every 100 ms), each call in this order:
//   1 0x2001, 0x2002 from LECKSTOP_BETRIEB; 2 switch-off status; 3 control
//   bytes; 4 one of five steps in turn (each every 500 ms):
//     0 emergencies, flow and ramp decimals, 0x3030
//     1 0x3040, error summary 0x2008
//     2 control sensor in use 0x2004, 0x2009
//     3 0x6420, 0x6422, 0x6423, 0x6424
//     4 block inputs, states and state bytes
//   5 the first call initialises the blocks, every later one evaluates two
//     (each block every 800 ms); 6 while operational: the interface counts
//     as exchanging data, and TPDO 1 and 2 are requested every N calls (N
//     from 0x6F00, the first time at once); 7 the machine's block resets.
//
// Emergencies (step 0, while the stack is initialised and operational):
//
//   Condition                         Number  Code          Kind  Sent bytes
//   control-sensor fault (0x40 of     10      0xF001        170   01 F0 89 01 00 00 00 00
//   status_regler)
//   parameter store error err8        11      0x6320        171   20 63 81 00 00 00 00 00
//   block k active with action bit 0  11 + k  0xFF0F + k    172   kk FF A1 01 00 00 00 00
// One emergency when a condition appears; a condition that goes clears its
// error bit silently, so that it is reported again when it returns; when
// all are gone, one reset emergency of zeros.
//
// Error summary 0x2008: bit 0 level, float, filling or leakage alarm;
// bit 1 supply maximum (when no block follows it), film, return or limit
// alarm; bit 2 external sensor fault; bit 7 collective alarm, store error
// or control-sensor fault.
//
// Threads: canopen_ram_store runs in the thread of whoever writes a
// parameter; sio_idle_9 in the controller idle thread; both share the
// objects with the CANopen thread (see E66Objekte.h). A TPDO trigger flag is
// set here and cleared by the CANopen thread only.

#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;

// The mirror of parameter INDEX's new RAM value VALUE (any zone). Any
// thread.
void canopen_ram_store(T_INTEGER16 index, T_INTEGER32 value);

// The cyclic refresh; the idle loop calls it every 100 ms while CANopen is
// the selected interface. AktWindow is not used.
void sio_idle_9(TimingWindow *AktWindow);

// Object INDEX anew from the unit, as the refresh makes it: the state and
// control bytes (0x2001, 0x2003, 0x6420, 0x6422, 0x6424, 0x6425, 0x6611,
// 0x6612) and every object that carries a unit parameter; nothing for
// others. Any thread.
void vFkt_E66ObjektAuffrischen(T_UNSIGNED16 index);

// ISTWERT_EXT while an external sensor is fitted, else 0.
T_INTEGER16 i16Fkt_GetExtIstwert();

// The error summary of object 0x2008 as it stands now.
T_UNSIGNED8 u8Fkt_E66ErrorStatus();

// Statics of the refresh (controller idle thread).
extern T_UNSIGNED8 uc_zaehler;           // step 0 to 4 of the next call
extern T_UNSIGNED8 alarm_block_zaehler;  // first block of the next pair: 0, 2, ..., 14
extern T_UNSIGNED8 reset_flag;           // 0 until the blocks are initialised
extern T_INTEGER16 pdo_zaehler1, pdo_zaehler2; // calls until the next TPDO request
extern T_INTEGER8 last_error;            // lowest emergency condition reported, -1 none
// Reload values of the TPDO count-downs (0x6F00 / 1000; 0 sends nothing
// periodically). Written by the CANopen thread.
extern std::atomic<T_INTEGER16> pdo_zaehler1_wert, pdo_zaehler2_wert;

// The refresh's statics and the reload values back to process start. For
// tests.
void vFkt_E66AktualisierungZuruecksetzen();
