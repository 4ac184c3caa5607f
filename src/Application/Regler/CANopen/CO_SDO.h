#pragma once
// CANopen stack: the object dictionary and the SDO server.
//
// The dictionary is a constant table of entries sorted by index (each index
// once), searched by binary search. One entry:
//
//   Field          Meaning
//   index          object index
//   maxSubIndex    highest sub-index; 0 for a simple variable
//   attribute      CO_ODA_* bits; 0 marks a record
//   length         bytes of the variable or of one array element; 0 for a record
//   pData          the variable, the first array element, or the record's
//                  list of maxSubIndex + 1 sub-entries {pData, attribute, length}
//   u16ParaIndex   the unit parameter the object carries, INV_PARA_INDEX (-1) none
//
// An array (maxSubIndex above 0, attribute not 0) reads maxSubIndex at
// sub-index 0 (read-only) and element n - 1 at sub-index n.
//
// Callbacks: CO_OD_configure registers one function per object. It is
// called with a CO_ODF_arg_t: on an SDO read after the stored value was
// copied into the answer (it may change the answer); on an SDO write before
// the value is stored (a non-zero SDO abort code refuses the write and the
// stored value stays); on an RPDO after the received value was stored (its
// result is not reported). Every call carries the entry's u16ParaIndex.
//
// SDO server (CiA 301): requests on 0x600 + node id, answers on 0x580 +
// node id, always 8 bytes; expedited and segmented transfers, no block
// transfer. Byte 0 of a request:
//
//   Bits 7-5  Request                  Further bits
//   1         initiate download        3-2 n (free bytes, expedited), 1 e, 0 s
//   0         download segment         4 toggle, 3-1 n (free bytes), 0 c (last)
//   2         initiate upload          -
//   3         upload segment           4 toggle
//   4         abort                    bytes 4-7 abort code
//
// Bytes 1-2 index (low byte first) and 3 sub-index in the initiate
// requests; expedited data or the indicated size (s) in bytes 4-7. A write
// is taken only as a whole: every segment is checked against the object's
// length (longer: 0x06070012; a number shorter than its type: 0x06070010)
// and the toggle bit (0x05030000); nothing is stored before the last
// segment. A transfer that waits longer than the time-out is aborted
// (0x05040000). Objects are read and written only in pre-operational and
// operational state.
//
// Thread: the CANopen thread.

#include "Application/Regler/CANopen/CO_driver.h"

// Attribute bits of a dictionary entry.
enum : uint16_t {
    CO_ODA_MEM_ROM = 0x01,
    CO_ODA_MEM_RAM = 0x02,
    CO_ODA_MEM_EEPROM = 0x03,
    CO_ODA_READABLE = 0x04,
    CO_ODA_WRITEABLE = 0x08,
    CO_ODA_RPDO_MAPABLE = 0x10,
    CO_ODA_TPDO_MAPABLE = 0x20,
    CO_ODA_TPDO_DETECT_COS = 0x40,
    CO_ODA_MB_VALUE = 0x80,
};

struct CO_OD_entry_t {
    uint16_t index;
    uint8_t maxSubIndex;
    uint16_t attribute;
    uint16_t length;
    void *pData;
    int16_t u16ParaIndex;
};

struct CO_OD_entryRecord_t {
    void *pData;
    uint16_t attribute;
    uint16_t length;
};

// Argument of an object callback.
struct CO_ODF_arg_t {
    void *object = nullptr;              // as given to CO_OD_configure
    uint8_t *data = nullptr;             // the value (SDO buffer, or the mapped variable for an RPDO)
    void *ODdataStorage = nullptr;       // the variable in the dictionary (null for sub-index 0 of an array)
    uint16_t dataLength = 0;             // bytes in data
    uint16_t attribute = 0;
    uint8_t *pFlags = nullptr;           // per sub-index flags, or null
    uint16_t index = 0;
    uint8_t subIndex = 0;
    bool_t reading = false;
    bool_t firstSegment = true;          // the whole value is always in data
    bool_t lastSegment = true;
    uint32_t dataLengthTotal = 0;
    uint32_t offset = 0;
    int16_t u16ParaIndex = -1;           // the entry's unit parameter
};

typedef uint32_t (*CO_ODF_t)(CO_ODF_arg_t *arg);

struct CO_OD_extension_t {
    CO_ODF_t pODFunc = nullptr;
    void *object = nullptr;
    uint8_t *flags = nullptr;
};

// SDO abort codes.
enum : uint32_t {
    CO_SDO_AB_NONE = 0x00000000,
    CO_SDO_AB_TOGGLE_BIT = 0x05030000,
    CO_SDO_AB_TIMEOUT = 0x05040000,
    CO_SDO_AB_CMD = 0x05040001,
    CO_SDO_AB_UNSUPPORTED_ACCESS = 0x06010000,
    CO_SDO_AB_WRITEONLY = 0x06010001,
    CO_SDO_AB_READONLY = 0x06010002,
    CO_SDO_AB_NOT_EXIST = 0x06020000,
    CO_SDO_AB_NO_MAP = 0x06040041,
    CO_SDO_AB_MAP_LEN = 0x06040042,
    CO_SDO_AB_PRAM_INCOMPAT = 0x06040043,
    CO_SDO_AB_DEVICE_INCOMPAT = 0x06040047,
    CO_SDO_AB_TYPE_MISMATCH = 0x06070010,
    CO_SDO_AB_DATA_LONG = 0x06070012,
    CO_SDO_AB_DATA_SHORT = 0x06070013,
    CO_SDO_AB_SUB_UNKNOWN = 0x06090011,
    CO_SDO_AB_INVALID_VALUE = 0x06090030,
    CO_SDO_AB_VALUE_HIGH = 0x06090031,
    CO_SDO_AB_VALUE_LOW = 0x06090032,
    CO_SDO_AB_GENERAL = 0x08000000,
    CO_SDO_AB_DATA_TRANSF = 0x08000020,
    CO_SDO_AB_DATA_LOC_CTRL = 0x08000021,
    CO_SDO_AB_DATA_DEV_STATE = 0x08000022,
};

// Largest object the server moves (the longest text of the dictionary is 30).
constexpr uint16_t CO_SDO_BUFFER_SIZE = 64;

enum class CO_SDO_state : uint8_t { IDLE, DOWNLOAD_SEGMENTED, UPLOAD_SEGMENTED };

struct CO_SDO_t {
    const CO_OD_entry_t *OD = nullptr;
    uint16_t ODSize = 0;
    CO_OD_extension_t *ODExtensions = nullptr;
    uint8_t nodeId = 0;
    CO_SDO_state state = CO_SDO_state::IDLE;
    bool CANrxNew = false;
    uint8_t CANrxData[8] = {};
    CO_ODF_arg_t ODF_arg;
    int entryNo = -1;
    uint8_t databuffer[CO_SDO_BUFFER_SIZE] = {};
    uint16_t bufferOffset = 0;
    uint32_t sizeIndicated = 0;  // download: indicated size, 0 when none
    uint8_t toggle = 0;
    uint16_t timeoutTimer = 0;   // ms since the last request of a segmented transfer
    CO_CANmodule_t *CANdevTx = nullptr;
    CO_CANtx_t *CANtxBuff = nullptr;
    void (*pFunctSignal)(void) = nullptr;
};

// Sets up the SDO server on COB-IDs COB_IDCLIENTTOSERVER (received) and
// COB_IDSERVERTOCLIENT (sent), with the dictionary OD of ODSIZE entries and
// one extension per entry (cleared here). The parameter object
// (0x1200) reads the COB-IDs with the node id added. CO_ERROR_PARAMETERS for
// a node id outside 1 to 127.
CO_ReturnError_t CO_SDO_init(CO_SDO_t *SDO, uint32_t COB_IDClientToServer, uint32_t COB_IDServerToClient,
                             uint16_t ObjDictIndex_SDOServerParameter, const CO_OD_entry_t OD[], uint16_t ODSize,
                             CO_OD_extension_t ODExtensions[], uint8_t nodeId, CO_CANmodule_t *CANdevRx,
                             uint16_t CANdevRxIdx, CO_CANmodule_t *CANdevTx, uint16_t CANdevTxIdx);
// The function that wakes the main task when a request arrived.
void CO_SDO_initCallback(CO_SDO_t *SDO, void (*pFunctSignal)(void));
// One pass: answers a received request, or aborts a transfer that timed
// out. TIMERNEXT_MS is lowered to the time left of a running transfer.
void CO_SDO_process(CO_SDO_t *SDO, bool_t NMTisPreOrOperational, uint16_t timeDifference_ms,
                    uint16_t SDOtimeoutTime, uint16_t *timerNext_ms);

// Registers PODFUNC (with OBJECT) for the object INDEX; an index the
// dictionary lacks is ignored. FLAGS (FLAGSSIZE bytes, one per sub-index)
// may be null.
void CO_OD_configure(CO_SDO_t *SDO, uint16_t index, CO_ODF_t pODFunc, void *object, uint8_t *flags,
                     uint8_t flagsSize);

// Entry number of INDEX, -1 when the dictionary lacks it.
int CO_OD_find(CO_SDO_t *SDO, uint16_t index);
// Of entry ENTRYNO at SUBINDEX (which must not exceed maxSubIndex):
uint16_t CO_OD_getLength(CO_SDO_t *SDO, int entryNo, uint8_t subIndex);
uint16_t CO_OD_getAttribute(CO_SDO_t *SDO, int entryNo, uint8_t subIndex);
void *CO_OD_getDataPointer(CO_SDO_t *SDO, int entryNo, uint8_t subIndex);
uint8_t *CO_OD_getFlagsPointer(CO_SDO_t *SDO, int entryNo, uint8_t subIndex);

// Entry of INDEX in a sorted table, or null.
const CO_OD_entry_t *CO_OD_findEntry(const CO_OD_entry_t OD[], uint16_t ODSize, uint16_t index);
