#pragma once
// The EUROMAP 66 object callbacks: how the moulding machine changes the
// unit by writing objects through SDO or RPDO.
//
//   Objects         Callback        Remote  Effect of a write
//   0x2001          USR_Fkt_2001    yes     leak stop (bit 0, with EN_LEAKSTOP),
//                                           general alarm reset (bit 7)
//   0x2003          USR_Fkt_2003    yes     control sensor: 1 internal, 2 return, 3 external
//   0x6413, 0x6414  USR_IndFkt      yes     cooling / heating output limit, 0.1 %
//   0x7402, 0x7403                          set point 1 / 2, 0.1 degC
//   0x6420          USR_Fkt_6420    yes     second set point (0 or 1, RAM only)
//   0x6422          USR_Fkt_6422    yes     1 on, 0 off by the switch-off mode (0x2005)
//   0x6424          USR_Fkt_6424    yes     self-optimisation (1 start, 0 end)
//   0x6425          USR_Fkt_6425    yes     control byte: bit 0 on, 1 self-optimisation,
//                                           3 second set point
//   0x650E + 16 n   USR_Fkt_65XE    yes     non-zero: reset block n + 1
//   0x6508 + 16 n   USR_Fkt_65X8    no      type of block n + 1 (0, 2 to 7, 18 to 23)
//   0x6611, 0x6612  USR_Fkt_6611/2  yes     bit k: reset block k + 1 / k + 9
//   0x6F00          USR_Fkt_6F00    no      TPDO 1 / 2 period (sub-index 1 / 2),
//                                           0 to 1,200,000, x 0.1 ms; below 1000 none
//   0x7400          USR_Fkt_7400    -       on reading: can_ok := a production test runs
//   0x7410..0x7415  USR_Fkt_Pumpe   yes     pump mode (0x7410: 1..5 = MODUS_PUMPE + 1)
//                                           and set values, as written
//   0x750A + 16 n   USR_Fkt_75XA    linked  level of block n + 1 (a linked block's limit)
//   0x750B + 16 n   USR_Fkt_75XB    no      hysteresis of block n + 1
//
// Answers: 0, or the SDO abort code 0x08000021 (not in remote mode),
// 0x06090031 / 0x06090032 (above / below the parameter's limits),
// 0x06090030 (invalid value), 0x06070010 (no such alarm type). A refused
// write changes nothing. On reading, 0x6420, 0x6422, 0x6424 and 0x6425
// refresh their variable from the unit and 0x6611 and 0x6612 show the
// block states, for the next read.
//
// After an RPDO the received bytes are already in the objects: a callback
// that refuses them rewrites its object from the unit's value, so a master
// never reads back a value the unit did not take.
//
// Threads: every callback runs in the CANopen thread; E66Init at each
// thread start.

#include "Application/Regler/CANopen/CO_SDO.h"

// At each CANopen thread start: switch-off mode 1 (off at once), 0x6423 := 1.
void E66Init();

// Registers the callbacks above with SDO (84 registrations), in the order
// the CANopen thread makes them after each communication reset.
void E66CallbacksRegistrieren(CO_SDO_t *SDO);

uint32_t USR_Fkt_2001(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_2003(CO_ODF_arg_t *arg);
uint32_t USR_IndFkt(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6420(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6422(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6424(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6425(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6F00(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_7400(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6611(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6612(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_65XE(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_65X8(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_75XA(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_75XB(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_Pumpe(CO_ODF_arg_t *arg);
