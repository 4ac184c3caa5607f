#pragma once
// CANopen stack: receive and transmit PDOs.
//
// Communication parameter (RPDO 0x1400 + n, TPDO 0x1800 + n):
//   sub 1  COB-ID: bits 0-10 identifier, bit 31 set = PDO not valid;
//          29-bit identifiers and the identifiers reserved by CiA 301 are
//          refused; a valid identifier changes only through "not valid".
//          The default identifiers of PDOs 1 to 4 (0x180/0x200 + 0x100 k)
//          carry the node id: they read with it and are kept without it.
//   sub 2  transmission type: 0 acyclic synchronous, 1-240 every n-th SYNC,
//          254/255 event-driven
//   TPDO only: sub 3 inhibit time (100 us), sub 4 compatibility entry,
//          sub 5 event timer (ms, 0 = none), sub 6 SYNC start value (0-240)
// Mapping parameter (RPDO 0x1600 + n, TPDO 0x1A00 + n):
//   sub 0  number of mapped objects 0 to 8
//   sub 1-8 entries: index << 16 | sub-index << 8 | length in bits
//
// Changing a mapping (CiA 301): write sub 0 = 0, write the entries, write
// sub 0 = N. An entry is refused while sub 0 is not 0 (0x06010000); sub 0
// above 8 gives 0x06040042; an entry or a mapping that cannot be used gives
// 0x06020000, 0x06090011, 0x06040041 (object not mappable in this
// direction, length in bits not whole bytes or beyond the object) or
// 0x06040042 (more than 8 bytes), and the PDO keeps its previous mapping.
// While its mapping is empty a TPDO reads 0 at sub 0. Restriction flags:
// 0x08 mapping read-only (0x06010002), 0x02 not changeable while
// operational (0x08000022).
//
// A PDO works only while it is valid, its mapping not empty, and the node
// operational. Received RPDOs shorter than their mapping are dropped with
// an emergency (0x8210); longer ones use the mapped bytes. After the bytes
// are stored, the write callback of every mapped object that has one is
// called in mapping order (reading false, data the variable); its result is
// not reported. TPDOs are sent by their type: event-driven on a send
// request or the event timer, never sooner than the inhibit time after the
// last; synchronous ones on SYNC.
//
// Thread: the CANopen thread.

#include "Application/Regler/CANopen/CO_SDO.h"

struct CO_EM_t;
struct CO_SYNC_t;

struct CO_RPDOCommPar_t {
    uint8_t maxSubIndex;
    uint32_t COB_IDUsedByRPDO;
    uint8_t transmissionType;
};

struct CO_RPDOMapPar_t {
    uint8_t numberOfMappedObjects;
    uint32_t mappedObject[8];
};

struct CO_TPDOCommPar_t {
    uint8_t maxSubIndex;
    uint32_t COB_IDUsedByTPDO;
    uint8_t transmissionType;
    uint16_t inhibitTime;
    uint8_t compatibilityEntry;
    uint16_t eventTimer;
    uint8_t SYNCStartValue;
};

struct CO_TPDOMapPar_t {
    uint8_t numberOfMappedObjects;
    uint32_t mappedObject[8];
};

// Restriction flags of a PDO.
enum : uint8_t {
    CO_PDO_RESTRICT_OPERATIONAL = 0x02,
    CO_PDO_RESTRICT_MAPPING = 0x08,
};

// One mapped object.
struct CO_PDOmapped_t {
    uint8_t *data = nullptr;
    uint8_t length = 0;
    int entryNo = -1;
    uint8_t subIndex = 0;
    bool cos = false; // change of state detected (TPDO)
};

struct CO_PDOcommon_t {
    CO_EM_t *em = nullptr;
    CO_SDO_t *SDO = nullptr;
    uint8_t *operatingState = nullptr;
    uint8_t nodeId = 0;
    uint16_t defaultCOB_ID = 0;
    uint8_t restrictionFlags = 0;
    bool_t valid = false;
    uint8_t dataLength = 0;
    uint8_t mapCount = 0;
    CO_PDOmapped_t map[8];
};

struct CO_RPDO_t {
    CO_PDOcommon_t pdo;
    CO_RPDOCommPar_t *RPDOCommPar = nullptr;
    CO_RPDOMapPar_t *RPDOMapPar = nullptr;
    bool_t synchronous = false;
    bool_t CANrxNew = false;
    uint8_t CANrxData[8] = {};
    CO_CANmodule_t *CANdevRx = nullptr;
    uint16_t CANdevRxIdx = 0;
};

struct CO_TPDO_t {
    CO_PDOcommon_t pdo;
    CO_SYNC_t *SYNC = nullptr;
    CO_TPDOCommPar_t *TPDOCommPar = nullptr;
    CO_TPDOMapPar_t *TPDOMapPar = nullptr;
    bool_t sendRequest = false;
    uint8_t lastData[8] = {};     // as last sent, for the change-of-state test
    uint32_t inhibitTimer = 0;    // us until another may be sent
    uint32_t eventTimer = 0;      // us until the event timer sends
    uint8_t syncCounter = 0;      // SYNCs to the next send (types 1-240); 255 before the start
    CO_CANmodule_t *CANdevTx = nullptr;
    uint16_t CANdevTxIdx = 0;
    CO_CANtx_t *CANtxBuff = nullptr;
};

CO_ReturnError_t CO_RPDO_init(CO_RPDO_t *RPDO, CO_EM_t *em, CO_SDO_t *SDO, uint8_t *operatingState, uint8_t nodeId,
                              uint16_t defaultCOB_ID, uint8_t restrictionFlags, CO_RPDOCommPar_t *RPDOCommPar,
                              CO_RPDOMapPar_t *RPDOMapPar, uint16_t idx_RPDOCommPar, uint16_t idx_RPDOMapPar,
                              CO_CANmodule_t *CANdevRx, uint16_t CANdevRxIdx);
CO_ReturnError_t CO_TPDO_init(CO_TPDO_t *TPDO, CO_EM_t *em, CO_SDO_t *SDO, CO_SYNC_t *SYNC, uint8_t *operatingState,
                              uint8_t nodeId, uint16_t defaultCOB_ID, uint8_t restrictionFlags,
                              CO_TPDOCommPar_t *TPDOCommPar, CO_TPDOMapPar_t *TPDOMapPar, uint16_t idx_TPDOCommPar,
                              uint16_t idx_TPDOMapPar, CO_CANmodule_t *CANdevTx, uint16_t CANdevTxIdx);

// Stores a received RPDO into its objects: event-driven ones at once,
// synchronous ones when SYNCWAS.
void CO_RPDO_process(CO_RPDO_t *RPDO, bool_t syncWas);
// Whether an object mapped with change-of-state detection differs from
// what was last sent.
bool_t CO_TPDOisCOS(CO_TPDO_t *TPDO);
// Sends the TPDO now (inhibit time not regarded).
CO_ReturnError_t CO_TPDOsend(CO_TPDO_t *TPDO);
// One tick of TIMEDIFFERENCE_US.
void CO_TPDO_process(CO_TPDO_t *TPDO, bool_t syncWas, uint32_t timeDifference_us);
