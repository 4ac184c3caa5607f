#pragma once
// CANopen stack: SYNC consumer and producer.
//
// COB-ID (0x1005): bits 0-10 the identifier (0x80), bit 30 set: this node
// produces the SYNC; 29-bit identifiers are refused. Cycle period (0x1006,
// us, 0 = none), synchronous window (0x1007, us, 0 = none), counter
// overflow (0x1019: 0 = SYNC without data, 2 to 240 = one counter byte
// counting 1 to that value; changed only while the period is 0).
//
// A received SYNC must have the length the overflow value asks (0 or 1
// byte), else an emergency (0x8240). As consumer with a period set, no
// SYNC for 1.5 periods reports a time-out.
//
// Thread: the CANopen thread.

#include "Application/Regler/CANopen/CO_driver.h"

struct CO_EM_t;
struct CO_SDO_t;

struct CO_SYNC_t {
    CO_EM_t *em = nullptr;
    uint8_t *operatingState = nullptr;
    uint16_t COB_ID = 0x80;
    bool_t isProducer = false;
    uint32_t periodTime_us = 0;
    uint32_t periodTimeout_us = 0;
    uint8_t counterOverflowValue = 0;
    uint8_t counter = 0;
    bool_t CANrxNew = false;
    bool_t timeoutError = false;
    bool_t windowPassed = false;  // the window of the current cycle has passed
    uint32_t timer = 0;           // us since the last SYNC
    CO_CANmodule_t *CANdevRx = nullptr;
    uint16_t CANdevRxIdx = 0;
    CO_CANmodule_t *CANdevTx = nullptr;
    uint16_t CANdevTxIdx = 0;
    CO_CANtx_t *CANtxBuff = nullptr;
};

// Sets up SYNC from the values of 0x1005, 0x1006 and 0x1019 and registers
// the checks of writes to them with SDO.
CO_ReturnError_t CO_SYNC_init(CO_SYNC_t *SYNC, CO_EM_t *em, CO_SDO_t *SDO, uint8_t *operatingState,
                              uint32_t COB_ID_SYNCMessage, uint32_t communicationCyclePeriod,
                              uint8_t synchronousCounterOverflowValue, CO_CANmodule_t *CANdevRx,
                              uint16_t CANdevRxIdx, CO_CANmodule_t *CANdevTx, uint16_t CANdevTxIdx);
// One tick of TIMEDIFFERENCE_US: 0 nothing, 1 a SYNC was received or sent,
// 2 the synchronous window has just passed.
uint8_t CO_SYNC_process(CO_SYNC_t *SYNC, uint32_t timeDifference_us, uint32_t ObjDict_synchronousWindowLength);
