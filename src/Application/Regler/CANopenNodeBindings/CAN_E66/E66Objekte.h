#pragma once
// The EUROMAP 66 process data of the CANopen object dictionary: the values
// the moulding machine reads and writes (set points, actual values, state
// bytes, alarm blocks, TPDO periods). The dictionary (CO_OD.cpp) points at
// these records; the object callbacks (E66Callbacks), the mirror of
// parameter changes and the cyclic refresh (E66Aktualisierung) fill them.
//
// Units on the bus, whatever the unit is set to: temperatures in 0.1 degC,
// flows in l/min (the flow range's decimals), pressures in 0.1 bar, output
// limits and the controller output in 0.1 %.
//
// Mirror slots of CO_OD_RAM_QZM.anz_parameter (slot 0 unused):
//
//   Slot  Object  Unit value                 Slot  Object  Unit value
//   1     0x7402  SOLLWERT1                  11    0x3080  ISTWERT_DRUCK_VL
//   2     0x7403  SOLLWERT2                  12    0x3060  RAMPE_STEIGEND
//   3     0x7401  SOLLWERT_AKT               13    0x3070  RAMPE_FALLEND
//   4     0x7400  ISTWERT                    14    0x7410  MODUS_PUMPE + 1
//   5     0x6410  Y_AKT x 10                 15    0x7411  PUMPE_STELLWERT
//   6     0x6414  STELL_MAX_HEIZEN x 10      16    0x7412  Y_PUMPE
//   7     0x6413  STELL_MAX_KUEHLEN x -10    17    0x7413  PUMPE_DURCHFLUSS_WERT
//   8     0x3010  ISTWERT_VORLAUF            18    0x7414  PUMPE_ABWEICHUNG_DT
//   9     0x3020  ISTWERT_RUECKLAUF          19    0x7415  PUMPE_DRUCK_WERT
//   10    0x3050  ISTWERT_DURCHFLUSS
// The one-byte objects 0x7410, 0x7411, 0x7412, 0x7414 and 0x7415 show the
// low byte of their slot.
//
// Alarm block objects, n = block number - 1 (hexadecimal digit):
//   0x65n3 link_input  0x65n5 alternate_link_input  0x65n8 type  0x65n9 action
//   0x65nD status      0x65nE reset                 0x75nA level 0x75nB hyst
//   0x75n0 input value 0x75n4 alternate input value
// A link has the form of a PDO mapping entry (index << 16 | sub-index << 8
// | bits); it is stored as written and does not change what a block watches.
//
// Threads: the CANopen thread (stack, callbacks), the controller idle thread
// (refresh) and every parameter writer (mirror) share these records without
// a lock. Each value is one naturally aligned 8-, 16- or 32-bit variable;
// outside the stack it is read and written whole with E66Lesen and
// E66Schreiben (relaxed atomic accesses, as the stack's CO_memLoad and
// CO_memStore make them).

#include "Application/Regler/Def.h"

constexpr int E66_SLOTS = 20;
constexpr int E66_BLOECKE = 16;

// Slots of CO_OD_RAM_QZM.anz_parameter.
enum : int {
    E66_SLOT_SOLLWERT1 = 1,
    E66_SLOT_SOLLWERT2 = 2,
    E66_SLOT_SOLLWERT_AKT = 3,
    E66_SLOT_ISTWERT = 4,
    E66_SLOT_Y_AKT = 5,
    E66_SLOT_STELL_MAX_HEIZEN = 6,
    E66_SLOT_STELL_MAX_KUEHLEN = 7,
    E66_SLOT_VORLAUF = 8,
    E66_SLOT_RUECKLAUF = 9,
    E66_SLOT_DURCHFLUSS = 10,
    E66_SLOT_DRUCK_VL = 11,
    E66_SLOT_RAMPE_STEIGEND = 12,
    E66_SLOT_RAMPE_FALLEND = 13,
    E66_SLOT_MODUS_PUMPE = 14,
    E66_SLOT_PUMPE_STELLWERT = 15,
    E66_SLOT_Y_PUMPE = 16,
    E66_SLOT_PUMPE_DURCHFLUSS = 17,
    E66_SLOT_PUMPE_ABWEICHUNG_DT = 18,
    E66_SLOT_PUMPE_DRUCK = 19,
};

struct sCO_OD_RAM_QZM {
    T_INTEGER16 anz_parameter[E66_SLOTS];       // mirror slots (see above)
    T_UNSIGNED8 co_setpoint_switch;             // 0x6420: 1 second set point
    T_UNSIGNED8 co_controller;                  // 0x6422: 1 unit on
    T_UNSIGNED8 co_controller_mode;             // 0x6423: 1 after each thread start and refresh
    T_UNSIGNED8 co_self_optimization;           // 0x6424: 1 self-optimisation running
    T_UNSIGNED8 co_control_byte;                // 0x6425: bit 0 on, 1 self-optimisation,
                                                //         2 not remote, 3 second set point
    T_UNSIGNED16 co_control16_byte;             // 0x6427: control byte + 1024 on a communication error
    T_INTEGER16 alX_input[E66_BLOECKE];         // 0x75n0
    T_INTEGER16 alX_alternate_input[E66_BLOECKE]; // 0x75n4
    T_UNSIGNED8 alarm1_8_state;                 // 0x6600: bit k block k + 1
    T_UNSIGNED8 alarm9_16_state;                // 0x6601: bit k block k + 9
    T_UNSIGNED8 AL_General_Reset;               // no object
    T_UNSIGNED8 AL_1_8_Reset[2];                // element 0: 0x6611
    T_UNSIGNED8 AL_9_16_Reset[2];               // element 0: 0x6612
    T_UNSIGNED8 NPDI_Control_Word;              // 0x2001: bit 0 leak stop, bit 7 general alarm reset
    T_UNSIGNED8 NPDI_Status_Information;        // 0x2002: 1 leak stop on
    T_UNSIGNED8 controller_mode;                // 0x2003: 1 internal, 2 return, 3 external sensor
    T_UNSIGNED8 controller_mode_display;        // 0x2004: the sensor in use, same coding
    T_UNSIGNED8 controller_switch_off_mode;     // 0x2005 (write), 0x2006 (read): 1 off at once,
                                                //   2 cool down and off, 3 and 4 mould emptying
    T_UNSIGNED8 switch_off_status;              // 0x2007: 2 cooling down, 1 emptying, 0 none
    T_UNSIGNED8 error_status;                   // 0x2008: error summary
    T_UNSIGNED8 control_errors;                 // 0x2009: always 0
    T_INTEGER16 DiffRV_3030;                    // 0x3030: |return - supply|, 0.1 degC
    T_INTEGER16 ExtSensor_3040;                 // 0x3040: external sensor, 0.1 degC
};
extern sCO_OD_RAM_QZM CO_OD_RAM_QZM;

// The machine's view of one alarm block.
struct AlarmBlockData {
    T_UNSIGNED32 link_input;           // 0x65n3
    T_UNSIGNED32 alternate_link_input; // 0x65n5
    T_UNSIGNED8 type;                  // 0x65n8
    T_UNSIGNED8 action;                // 0x65n9: bit 0 emergency while active
    T_INTEGER16 level;                 // 0x75nA
    T_INTEGER16 hyst;                  // 0x75nB
    T_UNSIGNED8 status;                // 0x65nD: 1 active
    T_UNSIGNED8 reset;                 // 0x65nE
};
extern AlarmBlockData st_AlarmBlockData[E66_BLOECKE];

// 0x6F00: periods of TPDO 1 and 2 (sub-indices 1 and 2), default 5000 (500 ms).
extern T_UNSIGNED32 transmission_rate_wert[2];

// Brings the three records to their process-start values (all zero, the
// block objects and TPDO periods at their defaults). For tests.
void vFkt_E66ObjekteZuruecksetzen();

// Whole-value access to a dictionary variable shared between threads.
template <typename T> inline T E66Lesen(const T &variable) { return __atomic_load_n(&variable, __ATOMIC_RELAXED); }
template <typename T, typename W> inline void E66Schreiben(T &variable, W wert)
{
    __atomic_store_n(&variable, static_cast<T>(wert), __ATOMIC_RELAXED);
}
