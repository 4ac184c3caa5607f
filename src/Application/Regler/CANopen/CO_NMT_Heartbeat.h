#pragma once
// CANopen stack: NMT slave and heartbeat producer.
//
// NMT command (COB-ID 0, exactly 2 bytes; other lengths are ignored):
//   byte 0 command, byte 1 node id (0 = every node)
//   1   start: operational, only while the error register is 0
//   2   stop: stopped
//   128 enter pre-operational
//   129 reset node, 130 reset communication: both request a communication
//       reset (CO_NMT_process returns CO_RESET_COMM); the application is
//       never reset by the bus
//   others: no change
// After a change of state the state-change callback, when set, gets the
// new and the old state.
//
// Boot-up and heartbeat (COB-ID 0x700 + node id, 1 byte): the first pass
// sends the boot-up (0x00) and enters pre-operational (operational when bit
// 2 of the start-up object 0x1F80 is set); the first heartbeat follows
// FIRSTHBTIME ms later, then one every producer time (0x1017, 0 = none),
// and one at once after every change of state. A new producer time takes
// effect at once: the time since the last heartbeat counts against it (a
// shorter one that has already passed sends at once; after none, one goes
// at once). The byte is the state: 0x04 stopped, 0x05 operational, 0x7F
// pre-operational.
//
// Error behaviour (0x1029 sub-index 1): a bus-off while operational leads
// to pre-operational (0), no change (1) or stopped (2).
//
// Thread: the CANopen thread.

#include "Application/Regler/CANopen/CO_driver.h"

struct CO_EM_t;

enum CO_NMT_internalState_t : uint8_t {
    CO_NMT_INITIALIZING = 0,
    CO_NMT_STOPPED = 4,
    CO_NMT_OPERATIONAL = 5,
    CO_NMT_PRE_OPERATIONAL = 127,
};

enum CO_NMT_command_t : uint8_t {
    CO_NMT_ENTER_OPERATIONAL = 1,
    CO_NMT_ENTER_STOPPED = 2,
    CO_NMT_ENTER_PRE_OPERATIONAL = 128,
    CO_NMT_RESET_NODE = 129,
    CO_NMT_RESET_COMMUNICATION = 130,
};

enum CO_NMT_reset_cmd_t : uint8_t {
    CO_RESET_NOT = 0,
    CO_RESET_COMM = 1,
    CO_RESET_APP = 2,
    CO_RESET_QUIT = 3,
};

struct CO_NMT_t {
    uint8_t operatingState = CO_NMT_INITIALIZING;
    uint8_t heartbeatState = CO_NMT_INITIALIZING; // state of the last heartbeat
    uint8_t resetCommand = CO_RESET_NOT;
    uint8_t nodeId = 0;
    int32_t HBproducerTimer_ms = 0;  // time to the next heartbeat
    uint16_t HBproducerTime_ms = 0;  // the producer time it runs on
    uint16_t firstHBTime = 0;
    CO_EM_t *em = nullptr;
    CO_CANmodule_t *HB_CANdev = nullptr;
    CO_CANtx_t *HB_TXbuff = nullptr;
    void (*pFunctNMT)(CO_NMT_internalState_t state, CO_NMT_internalState_t previous) = nullptr;
    // Status lights (CiA 303-3 patterns in 50 ms steps): green shows the
    // state, red an error.
    uint8_t LEDstep = 0;
    bool LEDgreenRun = false;
    bool LEDredError = false;
};

CO_ReturnError_t CO_NMT_init(CO_NMT_t *NMT, CO_EM_t *em, uint8_t nodeId, uint16_t firstHBTime,
                             CO_CANmodule_t *NMT_CANdev, uint16_t NMT_rxIdx, uint16_t CANidRxNMT,
                             CO_CANmodule_t *HB_CANdev, uint16_t HB_txIdx, uint16_t CANidTxHB);
void CO_NMT_initCallback(CO_NMT_t *NMT,
                         void (*pFunctNMT)(CO_NMT_internalState_t state, CO_NMT_internalState_t previous));
// One 50 ms step of the status lights.
void CO_NMT_blinkingProcess50ms(CO_NMT_t *NMT);
// One pass: boot-up, heartbeat, error behaviour; returns the reset request.
// TIMERNEXT_MS is lowered to the time until the next heartbeat.
CO_NMT_reset_cmd_t CO_NMT_process(CO_NMT_t *NMT, uint16_t timeDifference_ms, uint16_t HBtime, uint32_t NMTstartup,
                                  uint8_t errorRegister, const uint8_t errorBehavior[], uint16_t *timerNext_ms);
CO_NMT_internalState_t CO_NMT_getInternalState(const CO_NMT_t *NMT);
// Applies an NMT command to this node (also what the bus's command does).
void CO_NMT_command(CO_NMT_t *NMT, uint8_t command);
