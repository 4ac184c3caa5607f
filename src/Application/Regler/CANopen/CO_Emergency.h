#pragma once
// CANopen stack: the emergency producer and the error register.
//
// Errors are numbered; each number is one bit of the error-status field
// (30 bytes). The stack's own numbers (below) use bit n mod 8 of byte n / 8:
// bytes 0 to 3 hold communication errors, bytes 4 and 5 generic ones,
// bytes 6 to 9 the manufacturer's. The unit's profile errors 10 to 27 are
// reported with CO_errorReport_qzm and use a byte of their own each: bit
// n mod 8 of byte n.
//
// Error register (0x1001), recomputed on every pass of the main task:
//   0x01 generic        any bit of the field set
//   0x10 communication  a bit in bytes 0 to 3
//   0x80 manufacturer   a bit in bytes 6 to 29
//
// A report whose bit is not yet set sets it and queues an emergency; a
// reset whose bit is set clears it and queues an error-reset emergency.
// The queue is sent in pre-operational and operational state, one message
// per inhibit time (0x1015, units of 100 us), on COB-ID 0x80 + node id:
//
//   Byte  Standard report             Profile report (CO_errorReport_qzm)
//   0-1   emergency code              emergency code
//   2     error register              by kind (byte 4): 170 0x89, 171 0x81,
//                                     172 0xA1, others the error register
//   3     error number                by kind: 170 0x01, 172 0x01, else 0
//   4-7   info code                   info code; kinds 170, 171, 172 and
//                                     238 clear byte 4 when sent
//
// Every message sent also enters the pre-defined error field 0x1003
// (newest at sub-index 1, at most 8; its bytes 0-3 as one value); writing 0
// to its sub-index 0 clears it. A full queue drops the new message and is
// itself reported once there is room.
//
// Threads: reports and resets may come from any thread (the controller's
// idle thread reports the profile errors); everything else runs in the
// CANopen thread. The object's lock orders them.

#include "Application/Regler/CANopen/CO_driver.h"

#include "platform/PiMutex.h"

#include <mutex>

struct CO_SDO_t;

// Error numbers of the stack.
enum : uint8_t {
    CO_EM_NO_ERROR = 0x00,
    CO_EM_RPDO_WRONG_LENGTH = 0x04,
    CO_EM_CAN_TX_BUS_OFF = 0x12,
    CO_EM_CAN_TX_OVERFLOW = 0x14,
    CO_EM_TPDO_OUTSIDE_WINDOW = 0x15,
    CO_EM_SYNC_TIME_OUT = 0x18,
    CO_EM_SYNC_LENGTH = 0x19,
    CO_EM_EMERGENCY_BUFFER_FULL = 0x20,
    CO_EM_WRONG_ERROR_REPORT = 0x28,
    CO_EM_GENERIC_ERROR = 0x2B,
    CO_EM_MANUFACTURER_START = 0x30,
};

// Emergency codes.
enum : uint16_t {
    CO_EMC_NO_ERROR = 0x0000,
    CO_EMC_GENERIC = 0x1000,
    CO_EMC_SOFTWARE_INTERNAL = 0x6100,
    CO_EMC_COMMUNICATION = 0x8100,
    CO_EMC_CAN_OVERRUN = 0x8110,
    CO_EMC_PDO_LENGTH = 0x8210,
    CO_EMC_SYNC_DATA_LENGTH = 0x8240,
};

// Kinds of a profile emergency (low byte of its info code).
enum : uint8_t {
    CO_EM_KIND_SENSOR = 170,
    CO_EM_KIND_STORE = 171,
    CO_EM_KIND_ALARM_BLOCK = 172,
    CO_EM_KIND_RESET = 238,
};

constexpr uint8_t CO_EM_QUEUE_SIZE = 8;

struct CO_EM_t {
    platform::PiMutex lock; // the idle thread reports, the real-time CANopen thread sends
    uint8_t *errorStatusBits = nullptr;
    uint8_t errorStatusBitsSize = 0;
    uint8_t *errorRegister = nullptr;  // variable of 0x1001
    uint8_t *preDefErrNoOfErrors = nullptr; // variable of 0x1003 sub-index 0
    uint32_t *preDefErr = nullptr;     // variables of 0x1003 sub-indices 1 to preDefErrSize
    uint8_t preDefErrSize = 0;
    struct Message {
        uint8_t data[8];
        bool profile; // queued by the profile report or reset
    } queue[CO_EM_QUEUE_SIZE];
    uint8_t queueRead = 0;
    uint8_t queueCount = 0;
    bool queueOverflow = false;
    uint8_t wrongErrorReport = 0;      // number of a report outside the field, 0 none
    uint32_t inhibitTimer_100us = 0;
    CO_CANmodule_t *CANdev = nullptr;
    CO_CANtx_t *CANtxBuff = nullptr;
    void (*pFunctSignal)(void) = nullptr;
};

// Sets up EM with its error-status field, the variables of 0x1001 and
// 0x1003 and the transmit buffer; registers the handling of 0x1003 (and of
// 0x1014, which reads 0x80 + NODEID) with SDO.
CO_ReturnError_t CO_EM_init(CO_EM_t *em, CO_SDO_t *SDO, uint8_t *errorStatusBits, uint8_t errorStatusBitsSize,
                            uint8_t *errorRegister, uint8_t *preDefErrNoOfErrors, uint32_t *preDefErr,
                            uint8_t preDefErrSize, CO_CANmodule_t *CANdev, uint16_t CANdevTxIdx, uint16_t CANidTxEM);
// The function that wakes the main task when a message is queued.
void CO_EM_initCallback(CO_EM_t *em, void (*pFunctSignal)(void));
// One pass: error register, own reports, and the next message when the
// node may send and the inhibit time has passed. TIMERNEXT_MS is lowered
// to the wait for a queued message.
void CO_EM_process(CO_EM_t *em, bool_t NMTisPreOrOperational, uint32_t timeDifference_100us,
                   uint16_t emInhTime_100us, uint16_t *timerNext_ms);

void CO_errorReport(CO_EM_t *em, uint8_t errorBit, uint16_t errorCode, uint32_t infoCode);
void CO_errorReset(CO_EM_t *em, uint8_t errorBit, uint32_t infoCode);
bool_t CO_isError(CO_EM_t *em, uint8_t errorBit);
// The error register as the last pass computed it.
uint8_t CO_EM_errorRegister(CO_EM_t *em);

// Profile errors 10 to 27 (error number n is bit n mod 8 of byte n):
// report sets the bit and queues bytes 0-1 ERRORCODE, 2-3 by the kind in
// INFOCODE's low byte (170: 0x89 0x01, 171: 0x81 0x00, 172: 0xA1 0x01,
// others 0 0), 4-7 INFOCODE; nothing when the bit is already set.
void CO_errorReport_qzm(CO_EM_t *em, uint8_t errorBit, uint16_t errorCode, uint32_t infoCode);
// Clears bytes 10 to 27 of the field whatever ERRORBIT is; when ERRORBIT
// was set, queues bytes 0-3 zero and 4-7 INFOCODE.
void CO_errorReset_qzm(CO_EM_t *em, uint8_t errorBit, uint32_t infoCode);
// Clears the bit of profile error ERRORBIT (10 to 27) alone and queues
// nothing, so that the next report of it sends an emergency again.
void CO_errorClear_qzm(CO_EM_t *em, uint8_t errorBit);
