// CANopen stack: receive and transmit PDOs.
#include "Application/Regler/CANopen/CO_PDO.h"

#include "Application/Regler/CANopen/CO_Emergency.h"
#include "Application/Regler/CANopen/CO_NMT_Heartbeat.h"
#include "Application/Regler/CANopen/CO_SYNC.h"

namespace {

// Moves mapped dictionary variables into and out of CAN frames. Each init resolves the mapping
// with configureMap, then rpdoApply or tpdoApply derives validity and sets up the CAN buffer, and
// the callbacks registered last repeat these steps when a client writes the parameters. Inbound,
// rpdoReceive buffers a frame that CO_RPDO_process later copies to the variables; outbound,
// CO_TPDO_process picks the moment and CO_TPDOsend gathers the bytes. CO_PDOcommon_t holds the
// state both directions share. The SDO server has to be initialised first, since its init clears
// every callback registration.
constexpr uint32_t COB_NOT_VALID = 0x80000000u;
constexpr uint32_t COB_29BIT = 0x20000000u;

// Identifiers CiA 301 keeps for NMT, SYNC, EMCY, TIME, SDO, LSS and heartbeat.
bool restrictedId(uint16_t id)
{
    // Expects the identifier with the node id already added: the bare default 0x180 falls in the
    // second range and would be refused, while 0x185 for node 5 passes.
    return id <= 0x7F || (id >= 0x101 && id <= 0x180) || (id >= 0x581 && id <= 0x5FF) || (id >= 0x601 && id <= 0x67F)
           || (id >= 0x6E0 && id <= 0x6FF) || id >= 0x701;
}

// Reads the NMT state through the pointer on each call, so a change of state counts without any
// notification. The pointer is null until initCommon has run.
bool operational(const CO_PDOcommon_t &p) { return *p.operatingState == CO_NMT_OPERATIONAL; }

// The identifier in use: the default identifier of PDOs 1 to 4 carries the
// node id.
uint16_t effectiveId(const CO_PDOcommon_t &p, uint32_t cob)
{
    // The mask drops the flag bits before the comparison. With default 0x200 and node 5,
    // 0x80000200 gives 0x205, while another identifier such as 0x210 stays as it is. A default of
    // 0 means there is none.
    const uint16_t id = uint16_t(cob & 0x7FF);
    return (p.defaultCOB_ID && id == p.defaultCOB_ID) ? uint16_t(id + p.nodeId) : id;
}

// Checks one mapping entry; fills M. An abort code or 0.
uint32_t checkEntry(const CO_PDOcommon_t &p, uint32_t entry, bool rpdo, CO_PDOmapped_t &m)
{
    const uint16_t index = uint16_t(entry >> 16);
    const uint8_t sub = uint8_t(entry >> 8);
    const uint8_t bits = uint8_t(entry);
    const int entryNo = CO_OD_find(p.SDO, index);
    if (entryNo < 0)
        return CO_SDO_AB_NOT_EXIST;
    // The range has to be settled before the accessors below are called, because they index
    // records and arrays without a check of their own.
    if (sub > p.SDO->OD[entryNo].maxSubIndex)
        return CO_SDO_AB_SUB_UNKNOWN;
    const uint16_t attr = CO_OD_getAttribute(p.SDO, entryNo, sub);
    if (!(attr & (rpdo ? CO_ODA_RPDO_MAPABLE : CO_ODA_TPDO_MAPABLE)))
        return CO_SDO_AB_NO_MAP;
    // An entry may map fewer bytes than the object holds: 16 bits of a 4-byte object pass, 12 bits
    // do not.
    if (bits == 0 || bits % 8 != 0 || bits / 8 > CO_OD_getLength(p.SDO, entryNo, sub))
        return CO_SDO_AB_NO_MAP;
    m.data = static_cast<uint8_t *>(CO_OD_getDataPointer(p.SDO, entryNo, sub));
    m.length = uint8_t(bits / 8);
    m.entryNo = entryNo;
    m.subIndex = sub;
    m.cos = (attr & CO_ODA_TPDO_DETECT_COS) != 0;
    return CO_SDO_AB_NONE;
}

// Resolves the first COUNT entries; on success replaces the PDO's mapping.
uint32_t configureMap(CO_PDOcommon_t &p, const uint32_t *entries, uint8_t count, bool rpdo)
{
    if (count > 8)
        return CO_SDO_AB_MAP_LEN;
    // Entries are resolved into a local copy, so a refusal at any of them returns before p is
    // touched.
    CO_PDOmapped_t map[8];
    unsigned length = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint32_t entry = 0;
        CO_memLoad(&entry, &entries[i], 4);
        const uint32_t r = checkEntry(p, entry, rpdo, map[i]);
        if (r)
            return r;
        length += map[i].length;
        // Tested after each entry: 4 + 4 bytes fill the frame, and one more byte makes 9 and is
        // refused.
        if (length > 8)
            return CO_SDO_AB_MAP_LEN;
    }
    // Unused slots return to their defaults, so no pointer of a longer earlier mapping survives. A
    // count of 0 is accepted and gives length 0, which the apply functions treat as not valid.
    for (uint8_t i = 0; i < 8; ++i)
        p.map[i] = i < count ? map[i] : CO_PDOmapped_t();
    p.mapCount = count;
    p.dataLength = uint8_t(length);
    return CO_SDO_AB_NONE;
}

uint32_t mapCount(const uint8_t *variable)
{
    uint8_t n = 0;
    CO_memLoad(&n, variable, 1);
    return n;
}

uint32_t cobOf(const uint32_t *variable)
{
    uint32_t v = 0;
    CO_memLoad(&v, variable, 4);
    return v;
}

// ---- RPDO ----

void rpdoReceive(void *object, const platform::CanFrame &frame)
{
    CO_RPDO_t *RPDO = static_cast<CO_RPDO_t *>(object);
    CO_PDOcommon_t &p = RPDO->pdo;
    // Frames arriving in this condition are dropped, not kept, so they are not applied once the
    // node becomes operational.
    if (!p.valid || !operational(p))
        return;
    // This check lets CO_RPDO_process unpack CANrxData without knowing the received length. With 6
    // mapped bytes, 5 received are reported and dropped, and 8 are accepted.
    if (frame.dlc < p.dataLength) {
        CO_errorReport(p.em, CO_EM_RPDO_WRONG_LENGTH, CO_EMC_PDO_LENGTH, frame.dlc);
        return;
    }
    if (CO_isError(p.em, CO_EM_RPDO_WRONG_LENGTH))
        CO_errorReset(p.em, CO_EM_RPDO_WRONG_LENGTH, frame.dlc);
    std::memcpy(RPDO->CANrxData, frame.data, 8);
    RPDO->CANrxNew = true;
}

void rpdoApply(CO_RPDO_t *RPDO)
{
    CO_PDOcommon_t &p = RPDO->pdo;
    const uint32_t cob = cobOf(&RPDO->RPDOCommPar->COB_IDUsedByRPDO);
    uint8_t type = 0;
    CO_memLoad(&type, &RPDO->RPDOCommPar->transmissionType, 1);
    RPDO->synchronous = type <= 240;
    p.valid = !(cob & COB_NOT_VALID) && p.dataLength > 0;
    // A frame buffered under the former settings must not be unpacked with the new mapping.
    RPDO->CANrxNew = false;
    // The slot is set up again in either case; for a PDO that is not valid, a null callback takes
    // the place of rpdoReceive.
    if (p.valid)
        CO_CANrxBufferInit(RPDO->CANdevRx, RPDO->CANdevRxIdx, effectiveId(p, cob), 0x7FF, false, RPDO, rpdoReceive);
    else
        CO_CANrxBufferInit(RPDO->CANdevRx, RPDO->CANdevRxIdx, 0, 0, false, nullptr, nullptr);
}

// Judges a new COB-ID against the stored one without changing either. Moving from 0x185 to 0x190
// takes two writes: one with bit 31 set, then 0x190 with it clear.
uint32_t checkCob(const CO_PDOcommon_t &p, uint32_t stored, uint32_t v)
{
    if (v & COB_29BIT)
        return CO_SDO_AB_INVALID_VALUE;
    const bool newValid = !(v & COB_NOT_VALID);
    if (newValid && restrictedId(effectiveId(p, v)))
        return CO_SDO_AB_INVALID_VALUE;
    // Both sides are compared as effective identifiers, so on node 5 writing 0x185 over a stored
    // default of 0x180 counts as no change.
    if (newValid && !(stored & COB_NOT_VALID) && effectiveId(p, v) != effectiveId(p, stored))
        return CO_SDO_AB_INVALID_VALUE;
    return CO_SDO_AB_NONE;
}

// Keeps a written default identifier without the node id.
uint32_t keepDefault(const CO_PDOcommon_t &p, uint32_t v)
{
    // On node 5 with default 0x180, a written 0x185 is stored as 0x180 and the upper bits stay.
    // Otherwise the dictionary would keep this node id even if the PDO were later initialised with
    // another.
    if (p.defaultCOB_ID && (v & 0x7FF) == uint32_t(p.defaultCOB_ID + p.nodeId))
        return (v & ~0x7FFu) | p.defaultCOB_ID;
    return v;
}

uint32_t readCob(const CO_PDOcommon_t &p, CO_ODF_arg_t *arg)
{
    // The counterpart of keepDefault: it alters the transfer buffer, and the dictionary keeps the
    // bare default.
    if (arg->subIndex == 1) {
        const uint32_t v = CO_getUint32(arg->data);
        CO_setUint32(arg->data, (v & ~0x7FFu) | effectiveId(p, v));
    }
    return CO_SDO_AB_NONE;
}

uint32_t checkRestrictions(const CO_PDOcommon_t &p, bool mapping)
{
    // Tested first, so a read-only mapping gives this code even while the node is operational.
    if (mapping && (p.restrictionFlags & CO_PDO_RESTRICT_MAPPING))
        return CO_SDO_AB_READONLY;
    if ((p.restrictionFlags & CO_PDO_RESTRICT_OPERATIONAL) && operational(p))
        return CO_SDO_AB_DATA_DEV_STATE;
    return CO_SDO_AB_NONE;
}

// The SDO server calls this before it stores a written value. COB-ID and type are therefore put
// into the dictionary here, because rpdoApply reads them from there.
uint32_t rpdoCommCallback(CO_ODF_arg_t *arg)
{
    CO_RPDO_t *RPDO = static_cast<CO_RPDO_t *>(arg->object);
    CO_PDOcommon_t &p = RPDO->pdo;
    if (arg->reading)
        return readCob(p, arg);
    if (const uint32_t r = checkRestrictions(p, false))
        return r;
    if (arg->subIndex == 1) {
        const uint32_t v = CO_getUint32(arg->data);
        if (const uint32_t r = checkCob(p, cobOf(&RPDO->RPDOCommPar->COB_IDUsedByRPDO), v))
            return r;
        const uint32_t stored = keepDefault(p, v);
        // The buffer has to carry the converted value too, or the server's own store afterwards
        // would put the node id back.
        CO_setUint32(arg->data, stored);
        CO_memStore(&RPDO->RPDOCommPar->COB_IDUsedByRPDO, &stored, 4);
    } else if (arg->subIndex == 2) {
        const uint8_t type = arg->data[0];
        if (type > 240 && type < 254)
            return CO_SDO_AB_INVALID_VALUE;
        CO_memStore(&RPDO->RPDOCommPar->transmissionType, &type, 1);
    }
    rpdoApply(RPDO);
    return CO_SDO_AB_NONE;
}

uint32_t rpdoMapCallback(CO_ODF_arg_t *arg)
{
    CO_RPDO_t *RPDO = static_cast<CO_RPDO_t *>(arg->object);
    CO_PDOcommon_t &p = RPDO->pdo;
    if (arg->reading)
        return CO_SDO_AB_NONE;
    if (const uint32_t r = checkRestrictions(p, true))
        return r;
    // Sub-index 0 activates the mapping: the count comes from the request, the entries from the
    // dictionary, where earlier writes put them.
    if (arg->subIndex == 0) {
        const uint32_t r = configureMap(p, RPDO->RPDOMapPar->mappedObject, arg->data[0], true);
        if (r)
            return r;
        rpdoApply(RPDO);
        return CO_SDO_AB_NONE;
    }
    if (mapCount(&RPDO->RPDOMapPar->numberOfMappedObjects) != 0)
        return CO_SDO_AB_UNSUPPORTED_ACCESS;
    const uint32_t v = CO_getUint32(arg->data);
    CO_PDOmapped_t m;
    // Zero is accepted as an empty entry, although configureMap would refuse it as index 0 if the
    // count included it. The resolved m is discarded; the check gives the client an early answer.
    return v ? checkEntry(p, v, true, m) : CO_SDO_AB_NONE;
}

// ---- TPDO ----

void tpdoApply(CO_TPDO_t *TPDO)
{
    CO_PDOcommon_t &p = TPDO->pdo;
    const uint32_t cob = cobOf(&TPDO->TPDOCommPar->COB_IDUsedByTPDO);
    uint8_t type = 0;
    CO_memLoad(&type, &TPDO->TPDOCommPar->transmissionType, 1);
    p.valid = !(cob & COB_NOT_VALID) && p.dataLength > 0;
    // The buffer is set up even when the PDO is not valid; p.valid then keeps CO_TPDOsend from
    // using it. Its length is the mapped length, so a change of mapping has to pass through here.
    TPDO->CANtxBuff =
        CO_CANtxBufferInit(TPDO->CANdevTx, TPDO->CANdevTxIdx, effectiveId(p, cob), false, p.dataLength, type <= 240);
    TPDO->sendRequest = false;
    // 255 makes CO_TPDO_process choose its SYNC start anew.
    TPDO->syncCounter = 255;
}

uint32_t tpdoCommCallback(CO_ODF_arg_t *arg)
{
    CO_TPDO_t *TPDO = static_cast<CO_TPDO_t *>(arg->object);
    CO_PDOcommon_t &p = TPDO->pdo;
    if (arg->reading)
        return readCob(p, arg);
    if (const uint32_t r = checkRestrictions(p, false))
        return r;
    switch (arg->subIndex) {
    case 1: {
        const uint32_t v = CO_getUint32(arg->data);
        if (const uint32_t r = checkCob(p, cobOf(&TPDO->TPDOCommPar->COB_IDUsedByTPDO), v))
            return r;
        const uint32_t stored = keepDefault(p, v);
        CO_setUint32(arg->data, stored);
        CO_memStore(&TPDO->TPDOCommPar->COB_IDUsedByTPDO, &stored, 4);
        tpdoApply(TPDO);
        break;
    }
    case 2: {
        const uint8_t type = arg->data[0];
        if (type > 240 && type < 254)
            return CO_SDO_AB_INVALID_VALUE;
        CO_memStore(&TPDO->TPDOCommPar->transmissionType, &type, 1);
        tpdoApply(TPDO);
        break;
    }
    case 5:
        // Restarts the running timer from the request, since the dictionary still holds the old
        // value: 100 ms becomes 100000 us.
        TPDO->eventTimer = uint32_t(CO_getUint16(arg->data)) * 1000;
        break;
    case 6:
        if (arg->data[0] > 240)
            return CO_SDO_AB_INVALID_VALUE;
        break;
    default:
        break;
    }
    return CO_SDO_AB_NONE;
}

uint32_t tpdoMapCallback(CO_ODF_arg_t *arg)
{
    CO_TPDO_t *TPDO = static_cast<CO_TPDO_t *>(arg->object);
    CO_PDOcommon_t &p = TPDO->pdo;
    if (arg->reading) {
        // Covers a stored count whose mapping was refused at init.
        if (arg->subIndex == 0 && p.dataLength == 0)
            arg->data[0] = 0;
        return CO_SDO_AB_NONE;
    }
    if (const uint32_t r = checkRestrictions(p, true))
        return r;
    if (arg->subIndex == 0) {
        const uint32_t r = configureMap(p, TPDO->TPDOMapPar->mappedObject, arg->data[0], false);
        if (r)
            return r;
        tpdoApply(TPDO);
        return CO_SDO_AB_NONE;
    }
    if (mapCount(&TPDO->TPDOMapPar->numberOfMappedObjects) != 0)
        return CO_SDO_AB_UNSUPPORTED_ACCESS;
    const uint32_t v = CO_getUint32(arg->data);
    CO_PDOmapped_t m;
    return v ? checkEntry(p, v, false, m) : CO_SDO_AB_NONE;
}

void initCommon(CO_PDOcommon_t &p, CO_EM_t *em, CO_SDO_t *SDO, uint8_t *operatingState, uint8_t nodeId,
                uint16_t defaultCOB_ID, uint8_t restrictionFlags)
{
    // A repeated init starts from an empty mapping, which remains if configureMap then refuses the
    // entries.
    p = CO_PDOcommon_t();
    p.em = em;
    p.SDO = SDO;
    p.operatingState = operatingState;
    p.nodeId = nodeId;
    p.defaultCOB_ID = defaultCOB_ID;
    p.restrictionFlags = restrictionFlags;
}

} // namespace

// The order matters: checkEntry needs p.SDO from initCommon, and rpdoApply needs the parameter
// pointers and the length from configureMap. The pointers are kept, so the parameter records must
// outlive the PDO.
CO_ReturnError_t CO_RPDO_init(CO_RPDO_t *RPDO, CO_EM_t *em, CO_SDO_t *SDO, uint8_t *operatingState, uint8_t nodeId,
                              uint16_t defaultCOB_ID, uint8_t restrictionFlags, CO_RPDOCommPar_t *RPDOCommPar,
                              CO_RPDOMapPar_t *RPDOMapPar, uint16_t idx_RPDOCommPar, uint16_t idx_RPDOMapPar,
                              CO_CANmodule_t *CANdevRx, uint16_t CANdevRxIdx)
{
    if (!RPDO || !em || !SDO || !operatingState || !RPDOCommPar || !RPDOMapPar || !CANdevRx)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    initCommon(RPDO->pdo, em, SDO, operatingState, nodeId, defaultCOB_ID, restrictionFlags);
    RPDO->RPDOCommPar = RPDOCommPar;
    RPDO->RPDOMapPar = RPDOMapPar;
    RPDO->CANdevRx = CANdevRx;
    RPDO->CANdevRxIdx = CANdevRxIdx;
    // A mapping that cannot be used leaves the PDO empty, hence not valid.
    configureMap(RPDO->pdo, RPDOMapPar->mappedObject, uint8_t(mapCount(&RPDOMapPar->numberOfMappedObjects)), true);
    rpdoApply(RPDO);
    CO_OD_configure(SDO, idx_RPDOCommPar, rpdoCommCallback, RPDO, nullptr, 0);
    CO_OD_configure(SDO, idx_RPDOMapPar, rpdoMapCallback, RPDO, nullptr, 0);
    return CO_ERROR_NO;
}

CO_ReturnError_t CO_TPDO_init(CO_TPDO_t *TPDO, CO_EM_t *em, CO_SDO_t *SDO, CO_SYNC_t *SYNC, uint8_t *operatingState,
                              uint8_t nodeId, uint16_t defaultCOB_ID, uint8_t restrictionFlags,
                              CO_TPDOCommPar_t *TPDOCommPar, CO_TPDOMapPar_t *TPDOMapPar, uint16_t idx_TPDOCommPar,
                              uint16_t idx_TPDOMapPar, CO_CANmodule_t *CANdevTx, uint16_t CANdevTxIdx)
{
    if (!TPDO || !em || !SDO || !operatingState || !TPDOCommPar || !TPDOMapPar || !CANdevTx)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    initCommon(TPDO->pdo, em, SDO, operatingState, nodeId, defaultCOB_ID, restrictionFlags);
    // May be null; CO_TPDO_process then ignores the start value and counts from the first SYNC.
    TPDO->SYNC = SYNC;
    TPDO->TPDOCommPar = TPDOCommPar;
    TPDO->TPDOMapPar = TPDOMapPar;
    TPDO->CANdevTx = CANdevTx;
    TPDO->CANdevTxIdx = CANdevTxIdx;
    // Until the first send, a watched object therefore counts as changed when it is not zero.
    std::memset(TPDO->lastData, 0, sizeof TPDO->lastData);
    TPDO->inhibitTimer = 0;
    TPDO->eventTimer = 0;
    configureMap(TPDO->pdo, TPDOMapPar->mappedObject, uint8_t(mapCount(&TPDOMapPar->numberOfMappedObjects)), false);
    tpdoApply(TPDO);
    CO_OD_configure(SDO, idx_TPDOCommPar, tpdoCommCallback, TPDO, nullptr, 0);
    CO_OD_configure(SDO, idx_TPDOMapPar, tpdoMapCallback, TPDO, nullptr, 0);
    return TPDO->CANtxBuff ? CO_ERROR_NO : CO_ERROR_ILLEGAL_ARGUMENT;
}

void CO_RPDO_process(CO_RPDO_t *RPDO, bool_t syncWas)
{
    // A null SDO marks a PDO whose init has not run. operatingState is set together with it, so
    // this test also protects the read in operational.
    if (!RPDO || !RPDO->pdo.SDO)
        return;
    CO_PDOcommon_t &p = RPDO->pdo;
    if (!p.valid || !operational(p)) {
        RPDO->CANrxNew = false;
        return;
    }
    // A synchronous frame stays buffered until a pass with syncWas; a newer one arriving before
    // then replaces it.
    if (!RPDO->CANrxNew || (RPDO->synchronous && !syncWas))
        return;
    RPDO->CANrxNew = false;
    const uint8_t *src = RPDO->CANrxData;
    for (uint8_t i = 0; i < p.mapCount; ++i) {
        CO_memStore(p.map[i].data, src, p.map[i].length);
        src += p.map[i].length;
    }
    // A second loop, so that the first callback already sees all values of the frame.
    for (uint8_t i = 0; i < p.mapCount; ++i) {
        const CO_PDOmapped_t &m = p.map[i];
        const CO_OD_extension_t &ext = p.SDO->ODExtensions[m.entryNo];
        if (!ext.pODFunc)
            continue;
        CO_ODF_arg_t arg;
        arg.object = ext.object;
        arg.data = m.data;
        // Both pointers name the variable itself, which already holds the new value; unlike in an
        // SDO write, a refusal by the callback does not prevent the change.
        arg.ODdataStorage = m.data;
        arg.dataLength = m.length;
        arg.dataLengthTotal = m.length;
        arg.attribute = CO_OD_getAttribute(p.SDO, m.entryNo, m.subIndex);
        arg.pFlags = CO_OD_getFlagsPointer(p.SDO, m.entryNo, m.subIndex);
        arg.index = p.SDO->OD[m.entryNo].index;
        arg.subIndex = m.subIndex;
        arg.reading = false;
        arg.u16ParaIndex = p.SDO->OD[m.entryNo].u16ParaIndex;
        ext.pODFunc(&arg);
    }
}

bool_t CO_TPDOisCOS(CO_TPDO_t *TPDO)
{
    if (!TPDO || !TPDO->pdo.valid)
        return false;
    const CO_PDOcommon_t &p = TPDO->pdo;
    const uint8_t *last = TPDO->lastData;
    for (uint8_t i = 0; i < p.mapCount; ++i) {
        const CO_PDOmapped_t &m = p.map[i];
        if (m.cos) {
            uint8_t now[8];
            CO_memLoad(now, m.data, m.length);
            if (std::memcmp(now, last, m.length) != 0)
                return true;
        }
        // Advances for unwatched objects too, because lastData is laid out like the frame.
        last += m.length;
    }
    return false;
}

CO_ReturnError_t CO_TPDOsend(CO_TPDO_t *TPDO)
{
    // The NMT state is not tested here; CO_TPDO_process does that before it calls.
    if (!TPDO || !TPDO->pdo.valid || !TPDO->CANtxBuff)
        return CO_ERROR_TX_UNCONFIGURED;
    const CO_PDOcommon_t &p = TPDO->pdo;
    uint8_t *dst = TPDO->CANtxBuff->data;
    for (uint8_t i = 0; i < p.mapCount; ++i) {
        CO_memLoad(dst, p.map[i].data, p.map[i].length);
        dst += p.map[i].length;
    }
    std::memcpy(TPDO->lastData, TPDO->CANtxBuff->data, 8);
    TPDO->sendRequest = false;
    uint16_t inhibit = 0;
    uint16_t event = 0;
    CO_memLoad(&inhibit, &TPDO->TPDOCommPar->inhibitTime, 2);
    CO_memLoad(&event, &TPDO->TPDOCommPar->eventTimer, 2);
    // Both timers restart in microseconds with each send: inhibit 50 becomes 5000, event 20
    // becomes 20000. The largest product, 65535 * 1000, fits 32 bits.
    TPDO->inhibitTimer = uint32_t(inhibit) * 100;
    TPDO->eventTimer = uint32_t(event) * 1000;
    return CO_CANsend(TPDO->CANdevTx, TPDO->CANtxBuff);
}

void CO_TPDO_process(CO_TPDO_t *TPDO, bool_t syncWas, uint32_t timeDifference_us)
{
    if (!TPDO || !TPDO->pdo.SDO)
        return;
    CO_TPDOCommPar_t *c = TPDO->TPDOCommPar;
    uint16_t event = 0;
    uint8_t type = 0;
    CO_memLoad(&event, &c->eventTimer, 2);
    CO_memLoad(&type, &c->transmissionType, 1);
    // Holding the timers at their start values makes the first timed send come a full event time
    // after activation.
    if (!TPDO->pdo.valid || !operational(TPDO->pdo)) {
        TPDO->sendRequest = false;
        TPDO->inhibitTimer = 0;
        TPDO->eventTimer = uint32_t(event) * 1000;
        TPDO->syncCounter = 255;
        return;
    }
    if (type >= 254) {
        // Stops at 0, since an unsigned subtraction would wrap: 300 us left and a tick of 1000 us
        // give 0.
        TPDO->inhibitTimer = TPDO->inhibitTimer > timeDifference_us ? TPDO->inhibitTimer - timeDifference_us : 0;
        if (event != 0) {
            if (TPDO->eventTimer > timeDifference_us) {
                TPDO->eventTimer -= timeDifference_us;
            } else {
                // The request stays set while the inhibit time runs, so the send is postponed, not
                // lost; CO_TPDOsend reloads the timer.
                TPDO->eventTimer = 0;
                TPDO->sendRequest = true;
            }
        }
        if (TPDO->sendRequest && TPDO->inhibitTimer == 0)
            CO_TPDOsend(TPDO);
        return;
    }
    if (!syncWas)
        return;
    if (type == 0) {
        if (TPDO->sendRequest)
            CO_TPDOsend(TPDO);
        return;
    }
    uint8_t startValue = 0;
    CO_memLoad(&startValue, &c->SYNCStartValue, 1);
    const bool counted = TPDO->SYNC && TPDO->SYNC->counterOverflowValue != 0 && startValue != 0;
    // 254 means waiting for the start value. Neither marker can clash with a count, as the
    // synchronous types end at 240.
    if (TPDO->syncCounter == 255)
        TPDO->syncCounter = counted ? 254 : type;
    if (TPDO->syncCounter == 254) {
        // SYNC is not null here, because 254 is entered through counted. The matching SYNC sends,
        // and counting by type begins from it.
        if (TPDO->SYNC->counter == startValue) {
            TPDO->syncCounter = type;
            CO_TPDOsend(TPDO);
        }
        return;
    }
    // Without a start value the first SYNC already counts: type 3 goes 3, 2, 1, 0 and sends on the
    // third SYNC, then on the sixth.
    if (--TPDO->syncCounter == 0) {
        TPDO->syncCounter = type;
        CO_TPDOsend(TPDO);
    }
}
