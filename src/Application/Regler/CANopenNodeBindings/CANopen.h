#pragma once
// Configuration of the unit's CANopen device: the one object set of the
// stack and the functions that set it up and run it.
//
//   Object          Configuration
//   CAN module      24 receive, 22 transmit buffers on the interface index
//   SDO server      0x600 + node in (receive 18), 0x580 + node out (transmit 19),
//                   parameter 0x1200, time-out 1000 ms
//   Emergency       error-status field 30 bytes, 0x1001, 0x1003 (8 entries),
//                   transmit 2, 0x80 + node, inhibit time 0x1015
//   NMT, heartbeat  NMT on COB-ID 0 (receive 0), first heartbeat 500 ms after
//                   the boot-up, 0x700 + node (transmit 21), period 0x1017,
//                   start-up 0x1F80, error behaviour 0x1029
//   NMT master      COB-ID 0, 2 bytes (transmit 0)
//   SYNC            0x1005, 0x1006, 0x1019, window 0x1007 (receive 1, transmit 1)
//   RPDO n          0x1400 + n, 0x1600 + n, receive n + 2
//   TPDO n          0x1800 + n, 0x1A00 + n, transmit n + 3
//   SDO client      0x1280, receive 19, transmit 20
//   Time            record 0x2130
// There is no heartbeat consumer, no LSS, no block transfer and no
// storage of the dictionary.
//
// Threads: the CANopen thread runs everything here; the globals below are
// shared with the controller's idle thread and the interface life cycle.

#include "Application/Regler/CANopen/CO_Emergency.h"
#include "Application/Regler/CANopen/CO_NMT_Heartbeat.h"
#include "Application/Regler/CANopen/CO_PDO.h"
#include "Application/Regler/CANopen/CO_SDO.h"
#include "Application/Regler/CANopen/CO_SDOclient.h"
#include "Application/Regler/CANopen/CO_SYNC.h"
#include "Application/Regler/CANopen/CO_driver.h"
#include "Application/Regler/CANopen/CO_time.h"
#include "Application/Regler/Def.h"

#include <atomic>

constexpr int CO_NO_CAN_RX = 24;
constexpr int CO_NO_CAN_TX = 22;

struct CO_t {
    CO_CANmodule_t *CANmodule[1];
    CO_SDO_t *SDO[1];
    CO_EM_t *em;
    CO_NMT_t *NMT;
    CO_CANtx_t *NMTmasterTxBuff;
    CO_SYNC_t *SYNC;
    CO_RPDO_t *RPDO[16];
    CO_TPDO_t *TPDO[16];
    CO_SDOclient_t *SDOclient;
    CO_time_t *TIME;
    bool initialised; // the last CO_init succeeded
    uint16_t ms50;    // time towards the next 50 ms step of the status lights
};

// The object set (static; CO_new points it there). For the CANopen thread
// only: a communication reset rewrites it.
extern CO_t *CO;
// The emergency object, the same for the process's life and across every
// communication reset, for reports from other threads (the controller's
// idle thread): its lock orders them with the reset's initialisation;
// reports before the first initialisation are dropped.
CO_EM_t *CO_Notrufobjekt();

// Shared with the thread, the profile's refresh and the life cycle.
extern std::atomic<T_BOOL> can_bereit_flag;       // the stack initialisation has returned (also failed)
extern std::atomic<int> CO_endProgram;            // end request of the thread's loop
extern std::atomic<uint16_t> CO_timer1ms;         // 1 ms ticks, wraps at 65536
extern std::atomic<int> CO_NMT_state;             // 0, 4 stopped, 5 operational, 127 pre-operational
extern std::atomic<T_BOOL> CO_PDO_TriggerFlag[16]; // one-shot send request per TPDO

CO_ReturnError_t CO_new(void);
CO_ReturnError_t CO_CANinit(unsigned ifIndex, uint16_t bitRate);
// CO_ERROR_PARAMETERS for a node id outside 1 to 127.
CO_ReturnError_t CO_CANopenInit(int nodeId);
// CO_new, CO_CANinit and CO_CANopenInit; 0 or the first error, after
// which CO_delete has run. BITRATE has no effect.
CO_ReturnError_t CO_init(unsigned ifIndex, int nodeId, uint16_t bitRate);
// Configuration mode, port closed.
void CO_delete(unsigned ifIndex);
// The stack's part of every communication reset, as the CANopen thread
// makes it at its start, after an NMT reset communication or reset node
// and so after a bus-off restart too: the communication objects back to
// their power-on values (CiA 301), then CO_init.
CO_ReturnError_t CO_KommunikationsReset(unsigned ifIndex, int nodeId);

// Main task: SDO server, emergencies, NMT and heartbeat, the status
// lights every 50 ms. Returns the reset request; TIMERNEXT_MS becomes the
// time (at most 50 ms) until the next pass is needed.
CO_NMT_reset_cmd_t CO_process(CO_t *co, uint16_t timeDifference_ms, uint16_t *timerNext_ms);
// 1 ms task, part 1: SYNC (and the window's end) and the 16 RPDOs; returns
// whether a SYNC came in this tick.
bool_t CO_process_SYNC_RPDO(CO_t *co, uint32_t timeDifference_us);
// 1 ms task, part 2: trigger flags, change of state and the 16 TPDOs.
void CO_process_TPDO(CO_t *co, bool_t syncWas, uint32_t timeDifference_us);
// Sends an NMT command as master (start 1, stop 2, pre-operational 128,
// reset node 129, reset communication 130) to NODEID (0 = all) and applies
// it to this node when it is addressed.
CO_ReturnError_t CO_sendNMTcommand(CO_t *co, uint8_t command, uint8_t nodeID);

// Debug line "CAN Error Exit: " and TEXT; ends nothing.
void CO_errExit(const char *text);
