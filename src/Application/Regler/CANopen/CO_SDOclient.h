#pragma once
// CANopen stack: the SDO client channel (parameter object 0x1280).
//
// The channel is set up from its parameter record (COB-ID client to
// server, COB-ID server to client, node id of the server); answers of the
// server are taken into a buffer and wake the main task. The unit starts
// no transfer of its own, so the channel carries none.
//
// Thread: the CANopen thread.

#include "Application/Regler/CANopen/CO_driver.h"

struct CO_SDO_t;

struct CO_SDOclientPar_t {
    uint8_t maxSubIndex;
    uint32_t COB_IDClientToServer;
    uint32_t COB_IDServerToClient;
    uint8_t nodeIDOfTheSDOServer;
};

struct CO_SDOclient_t {
    CO_SDOclientPar_t *SDOClientPar = nullptr;
    bool_t valid = false;
    bool_t CANrxNew = false;
    uint8_t CANrxData[8] = {};
    CO_CANmodule_t *CANdevRx = nullptr;
    uint16_t CANdevRxIdx = 0;
    CO_CANmodule_t *CANdevTx = nullptr;
    uint16_t CANdevTxIdx = 0;
    CO_CANtx_t *CANtxBuff = nullptr;
    void (*pFunctSignal)(void) = nullptr;
};

// A channel whose identifiers are 0 or marked not valid (bit 31) stays
// closed.
CO_ReturnError_t CO_SDOclient_init(CO_SDOclient_t *SDO_C, CO_SDO_t *SDO, CO_SDOclientPar_t *SDOClientPar,
                                   CO_CANmodule_t *CANdevRx, uint16_t CANdevRxIdx, CO_CANmodule_t *CANdevTx,
                                   uint16_t CANdevTxIdx);
void CO_SDOclient_initCallback(CO_SDOclient_t *SDO_C, void (*pFunctSignal)(void));
