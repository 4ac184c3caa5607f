#pragma once
// The 16 alarm blocks of the EUROMAP 66 profile. A block watches one object
// value (or the difference of two) against a level with hysteresis, or,
// while it is linked to one of the unit's own limit alarms, follows that
// alarm; the machine reads its state, resets it and sets its type, level
// and hysteresis.
//
// Working records (block k is st_al_data[k - 1]); the inputs are fixed:
//
//   Block  Input (object)          Alternate input     Linked parameter / alarm  Type
//   1      actual value (0x7400)   set point (0x7401)  ALARM_LIMIT  AL_LIMIT_HIGH  4
//   3      supply temp. (0x3010)   -                   ALARM_VL     AL_VORLAUF_MAX 2
//   5      return-supply (0x3030)  -                   DELTA_T      AL_DELTAT      2
//   6      supply press. (0x3080)  -                   PRESSURE_LOW AL_DRUCK_LOW   3
//   7      flow (0x3050)           -                   ALARM_FLOW   AL_DURCHFLUSS_MIN 3
//   others none                    none                not linked                 0
// A missing input reads 0.
//
// Evaluation (L level, H hysteresis, v input, d = input - alternate input
// in 16 bits, s the previous state; a block of type 0 is 0, a linked block
// is its alarm's active flag):
//
//   Type    State 1 when            State 0 when            otherwise
//   2       v >= L + H              v < L - H               s
//   3       v < L - H               v >= L + H              s
//   4       d > L + H               d <= L - H              s
//   5       d < L - H               d >= L + H              s
//   6       L <= v <= L + H         else                    -
//   7       v < L or v > L + H      else                    -
//   18..21  as 2..5, but a 1 only once the value has been in its good
//           range (start flag), and the good range sets the start flag
//   22, 23  as 6, 7 with the start flag
//   other   s
//
// Threads: the evaluation, the initialisation and the resets run in the
// controller idle thread (refresh); the type, level, hysteresis and reset
// writes in the CANopen thread; the linking also in the thread of a writer
// of ALARM_LIMIT_KONF. Every field shared between them is an atomic value
// written whole.

#include "Application/Regler/Def.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"

#include <atomic>

// Type 170: the type follows ALARM_LIMIT_KONF (alarm_limit_konf_svl_to_e66).
constexpr T_UNSIGNED16 E66_TYP_KONF = 170;

struct al_block_data {
    T_UNSIGNED8 block_nr;                 // 0 to 15
    T_INTEGER16 input;                    // kept, not used
    const T_INTEGER16 *p_input;           // the object value watched, or null
    T_UNSIGNED32 link_input;              // the input as a mapping entry
    T_UNSIGNED16 input_index;
    T_UNSIGNED8 input_subindex, input_datatype, input_datalen;
    T_INTEGER16 alternate_input;          // kept, not used
    const T_INTEGER16 *p_alternate_input;
    T_UNSIGNED32 alternate_link_input;
    T_UNSIGNED16 alternate_input_index;
    T_UNSIGNED8 alternate_input_subindex, alternate_input_datatype, alternate_input_datalen;
    std::atomic<T_UNSIGNED8> intern_alarm_flag; // 1 linked to a unit alarm
    std::atomic<T_INTEGER16> parameter_index;   // the parameter holding the linked alarm's limit
    std::atomic<T_INTEGER16> alarm_index;       // the linked alarm; unlinked: AL_EM66_ALARMBLOCK1 + block
    T_INTEGER16 *p_level;                       // the level object 0x75nA
    std::atomic<T_INTEGER16> level;
    std::atomic<T_UNSIGNED16> type;
    std::atomic<T_INTEGER16> hyst;
    T_INTEGER16 reset;                          // kept, not used
    std::atomic<T_INTEGER16> state;             // 1 active
    std::atomic<T_INTEGER16> start_flag;        // the value has been in its good range
    T_INTEGER16 action;                         // kept, not used (0x65n9 is read instead)
};
extern al_block_data st_al_data[E66_BLOECKE];

// The links, parameters and alarms the blocks may take (row k: block k + 1).
struct al_block_int_data {
    T_UNSIGNED32 link_input;
    T_UNSIGNED32 alternate_link_input;
    T_UNSIGNED16 type;
    T_INTEGER16 parameter_index;
    T_INTEGER16 alarm_index;
};
extern const al_block_int_data st_al_int_data[E66_BLOECKE];

// Block type by ALARM_LIMIT_KONF 0 to 3 (170: none).
extern const T_UNSIGNED16 alarm_limit_konf_svl_to_e66[4];

// Reset requests of the machine: per block (0x65nE, 0x6611, 0x6612) and
// the general reset (bit 7 of 0x2001). Set by the CANopen thread, taken by
// the refresh.
extern std::atomic<T_UNSIGNED8> usr_fkt_65XE_flag[E66_BLOECKE];
extern std::atomic<T_UNSIGNED8> usr_fkt_6610_flag;

// The block type that row type TYP stands for: 170 is replaced through
// ALARM_LIMIT_KONF (170 again when that gives none).
T_UNSIGNED16 u16Fkt_E66ZeilenTyp(T_UNSIGNED16 typ);

// First refresh after process start: levels and types of blocks 1, 3, 5,
// 6 and 7 from the unit's parameters and configuration (working record and
// objects), every other level 0.
void vFkt_E66BloeckeInitialisieren();

// The linking of block BLOCK (0 to 15): linked to the unit alarm of the
// first row of st_al_int_data whose type and links match the block's;
// the level object then shows the alarm's limit. Called by the type
// callback and, with sync_alarm_type, for every block after a change of
// ALARM_LIMIT_KONF. A block outside 0 to 15 is ignored.
void check_alarm_configuration(T_INTEGER16 block);
// For a linked block: the type of its own row (170 by ALARM_LIMIT_KONF)
// into the working record and the type object; unlinked when there is none.
void sync_alarm_type(T_INTEGER16 block);

// Evaluates block BLOCK (0 to 15) into its state.
void alarm_block(T_INTEGER16 block);

// The reset requests: a general reset acknowledges the unit's flow-switch,
// film and level alarms and clears every block; then each requested block
// is cleared (state and start flag 0).
void vFkt_E66BloeckeZuruecksetzen();

// Whether a linked block follows unit alarm ALARM: 0 when one does, else 1.
T_INTEGER16 Test_IfAlarmExtern(T_INTEGER16 alarm);
// 1 when no linked block follows ALARM and it is active, else 0.
T_INTEGER16 Test_IfAlarmExternAndSet(T_INTEGER16 alarm);

// The value of parameter INDEX as a block level in the profile's units
// (0.1 degC, l/min, 0.1 bar), for the parameters blocks link to; 0 for any
// other parameter.
T_INTEGER16 i16Fkt_E66Grenzwert(T_INTEGER16 index, T_INTEGER16 wert);

// Working records, requests and statics back to process start. For tests.
void vFkt_E66AlarmbloeckeZuruecksetzen();
