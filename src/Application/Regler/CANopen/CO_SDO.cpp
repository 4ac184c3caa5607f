// CANopen stack: the object dictionary and the SDO server.
#include "Application/Regler/CANopen/CO_SDO.h"

namespace {

// Looks up objects in a sorted table and serves them to a CAN client, one transfer at a time.
// receive keeps a single request and CO_SDO_process handles it on a later pass: initTransfer finds
// the object and fills ODF_arg, then readObject or writeObject moves the value through databuffer
// and runs the object's callback. Values of one to four bytes can travel in one exchange; others
// use the segment functions, which share state, toggle, bufferOffset and timeoutTimer. Other
// modules use the CO_OD_ functions, and their CO_OD_configure calls must come after CO_SDO_init,
// which clears all extensions.
bool isRecord(const CO_OD_entry_t &e) { return e.attribute == 0 && e.length == 0; }
bool isArray(const CO_OD_entry_t &e) { return e.maxSubIndex > 0 && !isRecord(e); }

// Command bytes of the answers.
constexpr uint8_t SCS_DOWNLOAD_INITIATE = 0x60;
constexpr uint8_t SCS_DOWNLOAD_SEGMENT = 0x20;
constexpr uint8_t SCS_UPLOAD_INITIATE = 0x40;
constexpr uint8_t SCS_UPLOAD_SEGMENT = 0x00;
constexpr uint8_t SCS_ABORT = 0x80;

void answer(CO_SDO_t *SDO, const uint8_t data[8])
{
    std::memcpy(SDO->CANtxBuff->data, data, 8);
    CO_CANsend(SDO->CANdevTx, SDO->CANtxBuff);
}

// Ends the transfer as well as reporting it, so the client has to begin again with an initiate
// request.
void abortTransfer(CO_SDO_t *SDO, uint16_t index, uint8_t subIndex, uint32_t code)
{
    uint8_t d[8] = {SCS_ABORT};
    CO_setUint16(d + 1, index);
    d[3] = subIndex;
    CO_setUint32(d + 4, code);
    answer(SDO, d);
    SDO->state = CO_SDO_state::IDLE;
}

// Finds the object and fills the callback argument; an abort code or 0.
uint32_t initTransfer(CO_SDO_t *SDO, uint16_t index, uint8_t subIndex, bool reading)
{
    const int entryNo = CO_OD_find(SDO, index);
    if (entryNo < 0)
        return CO_SDO_AB_NOT_EXIST;
    const CO_OD_entry_t &e = SDO->OD[entryNo];
    if (subIndex > e.maxSubIndex)
        return CO_SDO_AB_SUB_UNKNOWN;
    SDO->entryNo = entryNo;
    CO_ODF_arg_t &a = SDO->ODF_arg;
    // A fresh argument keeps lengths or pointers changed during an earlier transfer out of this
    // one.
    a = CO_ODF_arg_t();
    a.object = SDO->ODExtensions ? SDO->ODExtensions[entryNo].object : nullptr;
    // Callbacks work on the buffer, while ODdataStorage names the variable itself.
    a.data = SDO->databuffer;
    a.ODdataStorage = CO_OD_getDataPointer(SDO, entryNo, subIndex);
    a.dataLength = CO_OD_getLength(SDO, entryNo, subIndex);
    a.attribute = CO_OD_getAttribute(SDO, entryNo, subIndex);
    a.pFlags = CO_OD_getFlagsPointer(SDO, entryNo, subIndex);
    a.index = index;
    a.subIndex = subIndex;
    a.reading = reading;
    a.dataLengthTotal = a.dataLength;
    a.u16ParaIndex = e.u16ParaIndex;
    // Later copies into databuffer go by dataLength, so an object larger than the buffer is
    // refused before the transfer starts.
    if (a.dataLength > CO_SDO_BUFFER_SIZE)
        return CO_SDO_AB_DEVICE_INCOMPAT;
    if (reading && !(a.attribute & CO_ODA_READABLE))
        return CO_SDO_AB_WRITEONLY;
    if (!reading && !(a.attribute & CO_ODA_WRITEABLE))
        return CO_SDO_AB_READONLY;
    return CO_SDO_AB_NONE;
}

CO_ODF_t callbackOf(CO_SDO_t *SDO)
{
    return SDO->ODExtensions ? SDO->ODExtensions[SDO->entryNo].pODFunc : nullptr;
}

// The value into the buffer, then the callback.
uint32_t readObject(CO_SDO_t *SDO)
{
    CO_ODF_arg_t &a = SDO->ODF_arg;
    // An object without storage depends on its callback to fill the buffer. The copy is made once,
    // so all segments of an upload come from the same reading.
    if (a.ODdataStorage)
        CO_memLoad(SDO->databuffer, a.ODdataStorage, a.dataLength);
    if (CO_ODF_t f = callbackOf(SDO)) {
        const uint32_t r = f(&a);
        if (r != CO_SDO_AB_NONE)
            return r;
        // Tested again because the callback may have changed the length, which uploadSegment then
        // relies on.
        if (a.dataLength > CO_SDO_BUFFER_SIZE)
            return CO_SDO_AB_DEVICE_INCOMPAT;
    }
    return CO_SDO_AB_NONE;
}

// Whether SIZE bytes may be written into the object: never more than it
// holds; fewer only into a text or byte string (no number attribute,
// longer than 4 bytes).
uint32_t checkSize(const CO_ODF_arg_t &a, uint32_t size)
{
    if (size > a.dataLength)
        return CO_SDO_AB_DATA_LONG;
    // A 20-byte text accepts 5 bytes, but an 8-byte number marked CO_ODA_MB_VALUE refuses 4, and
    // objects of up to 4 bytes need their exact size.
    if (size < a.dataLength && ((a.attribute & CO_ODA_MB_VALUE) || a.dataLength <= 4))
        return CO_SDO_AB_TYPE_MISMATCH;
    return CO_SDO_AB_NONE;
}

// The whole value (LENGTH bytes) is in the buffer: callback, then store.
uint32_t writeObject(CO_SDO_t *SDO, uint16_t length)
{
    CO_ODF_arg_t &a = SDO->ODF_arg;
    // Saved because the callback is shown the received length, while the store below needs the
    // full length of the object.
    const uint16_t objLength = a.dataLength;
    a.dataLength = length;
    a.dataLengthTotal = length;
    // Runs before the store, so a refusal skips it, and whatever the callback changes in the
    // buffer is what gets stored.
    if (CO_ODF_t f = callbackOf(SDO)) {
        const uint32_t r = f(&a);
        if (r != CO_SDO_AB_NONE)
            return r;
    }
    if (a.ODdataStorage) {
        // A text of 5 bytes in a 20-byte object is followed by 15 zero bytes, so nothing of the
        // former text remains.
        if (length < objLength)
            std::memset(SDO->databuffer + length, 0, objLength - length);
        CO_memStore(a.ODdataStorage, SDO->databuffer, objLength);
    }
    return CO_SDO_AB_NONE;
}

void initiateDownload(CO_SDO_t *SDO, const uint8_t *req)
{
    const uint16_t index = CO_getUint16(req + 1);
    const uint8_t sub = req[3];
    uint32_t r = initTransfer(SDO, index, sub, false);
    if (r) {
        abortTransfer(SDO, index, sub, r);
        return;
    }
    const bool expedited = req[0] & 0x02;
    const bool sizeGiven = req[0] & 0x01;
    const CO_ODF_arg_t &a = SDO->ODF_arg;
    if (expedited) {
        // Bits 2 and 3 count the unused data bytes: command 0x2B has 2 there, so the size is 2.
        // Without a size the object's own length is assumed, as long as it fits the four data
        // bytes.
        uint32_t size = sizeGiven ? 4u - ((req[0] >> 2) & 0x03) : a.dataLength;
        if (!sizeGiven && size > 4)
            r = CO_SDO_AB_TYPE_MISMATCH;
        else
            r = checkSize(a, size);
        if (!r) {
            std::memcpy(SDO->databuffer, req + 4, size);
            r = writeObject(SDO, uint16_t(size));
        }
        if (r) {
            abortTransfer(SDO, index, sub, r);
            return;
        }
    } else {
        // 0 stands for no announced size; downloadSegment then takes the object's length as its
        // limit.
        SDO->sizeIndicated = 0;
        if (sizeGiven) {
            SDO->sizeIndicated = CO_getUint32(req + 4);
            r = checkSize(a, SDO->sizeIndicated);
            if (r) {
                abortTransfer(SDO, index, sub, r);
                return;
            }
        }
        SDO->bufferOffset = 0;
        SDO->toggle = 0;
        SDO->timeoutTimer = 0;
        SDO->state = CO_SDO_state::DOWNLOAD_SEGMENTED;
    }
    // For an expedited write this answer confirms a finished store; for a segmented one it opens
    // the transfer.
    uint8_t d[8] = {SCS_DOWNLOAD_INITIATE};
    CO_setUint16(d + 1, index);
    d[3] = sub;
    answer(SDO, d);
}

void downloadSegment(CO_SDO_t *SDO, const uint8_t *req)
{
    const CO_ODF_arg_t &a = SDO->ODF_arg;
    // The toggle starts at 0 and flips with each accepted segment, so a segment sent twice shows
    // up as a mismatch.
    if (((req[0] >> 4) & 1) != SDO->toggle) {
        abortTransfer(SDO, a.index, a.subIndex, CO_SDO_AB_TOGGLE_BIT);
        return;
    }
    // Bits 1 to 3 count the unused bytes. Ten bytes arrive as 7 and 3, the second segment with
    // command 0x19: toggle 1, 4 unused, last.
    const uint16_t len = uint16_t(7 - ((req[0] >> 1) & 0x07));
    const bool last = req[0] & 0x01;
    const uint32_t limit = SDO->sizeIndicated ? SDO->sizeIndicated : a.dataLength;
    // The limit is at most dataLength, because checkSize has passed any announced size, and
    // dataLength fits the buffer. Testing before the copy therefore keeps memcpy inside
    // databuffer.
    if (SDO->bufferOffset + len > limit) {
        abortTransfer(SDO, a.index, a.subIndex, CO_SDO_AB_DATA_LONG);
        return;
    }
    std::memcpy(SDO->databuffer + SDO->bufferOffset, req + 1, len);
    SDO->bufferOffset = uint16_t(SDO->bufferOffset + len);
    SDO->timeoutTimer = 0;
    if (last) {
        uint32_t r = CO_SDO_AB_NONE;
        // An announced size has to be met exactly; without one, checkSize below judges the total
        // for the first time.
        if (SDO->sizeIndicated && SDO->bufferOffset != SDO->sizeIndicated)
            r = CO_SDO_AB_TYPE_MISMATCH;
        if (!r)
            r = checkSize(a, SDO->bufferOffset);
        if (!r)
            r = writeObject(SDO, SDO->bufferOffset);
        if (r) {
            abortTransfer(SDO, a.index, a.subIndex, r);
            return;
        }
        SDO->state = CO_SDO_state::IDLE;
    }
    // Built before the flip, since the answer repeats the toggle of the segment just taken: 0x20,
    // then 0x30.
    const uint8_t d[8] = {uint8_t(SCS_DOWNLOAD_SEGMENT | SDO->toggle << 4)};
    SDO->toggle ^= 1;
    answer(SDO, d);
}

void initiateUpload(CO_SDO_t *SDO, const uint8_t *req)
{
    const uint16_t index = CO_getUint16(req + 1);
    const uint8_t sub = req[3];
    uint32_t r = initTransfer(SDO, index, sub, true);
    if (!r)
        r = readObject(SDO);
    if (r) {
        abortTransfer(SDO, index, sub, r);
        return;
    }
    const uint16_t len = SDO->ODF_arg.dataLength;
    uint8_t d[8] = {};
    CO_setUint16(d + 1, index);
    d[3] = sub;
    // Two bytes give 0x4B: 0x40, the 2 unused bytes shifted to 0x08, and 0x03 for expedited with
    // size. Length 0 goes the segmented way, as the two-bit field cannot express 4 unused bytes.
    if (len >= 1 && len <= 4) {
        d[0] = uint8_t(SCS_UPLOAD_INITIATE | (4 - len) << 2 | 0x03);
        std::memcpy(d + 4, SDO->databuffer, len);
    } else {
        d[0] = SCS_UPLOAD_INITIATE | 0x01;
        CO_setUint32(d + 4, len);
        SDO->bufferOffset = 0;
        SDO->toggle = 0;
        SDO->timeoutTimer = 0;
        SDO->state = CO_SDO_state::UPLOAD_SEGMENTED;
    }
    answer(SDO, d);
}

void uploadSegment(CO_SDO_t *SDO, const uint8_t *req)
{
    const CO_ODF_arg_t &a = SDO->ODF_arg;
    if (((req[0] >> 4) & 1) != SDO->toggle) {
        abortTransfer(SDO, a.index, a.subIndex, CO_SDO_AB_TOGGLE_BIT);
        return;
    }
    const uint16_t left = uint16_t(a.dataLength - SDO->bufferOffset);
    // Ten bytes leave as 7 with command 0x00 and 3 with 0x19. An empty value gives one segment
    // without data, marked last.
    const uint16_t len = left > 7 ? 7 : left;
    const bool last = SDO->bufferOffset + len >= a.dataLength;
    uint8_t d[8] = {uint8_t(SCS_UPLOAD_SEGMENT | SDO->toggle << 4 | (7 - len) << 1 | (last ? 1 : 0))};
    std::memcpy(d + 1, SDO->databuffer + SDO->bufferOffset, len);
    SDO->bufferOffset = uint16_t(SDO->bufferOffset + len);
    SDO->toggle ^= 1;
    SDO->timeoutTimer = 0;
    if (last)
        SDO->state = CO_SDO_state::IDLE;
    answer(SDO, d);
}

void receive(void *object, const platform::CanFrame &frame)
{
    CO_SDO_t *SDO = static_cast<CO_SDO_t *>(object);
    // An SDO request has 8 bytes; a new one waits until the last is answered.
    if (frame.dlc != 8 || SDO->CANrxNew)
        return;
    std::memcpy(SDO->CANrxData, frame.data, 8);
    // Set after the copy and cleared by CO_SDO_process after the request is handled, so CANrxData
    // does not change while it is being read.
    SDO->CANrxNew = true;
    if (SDO->pFunctSignal)
        SDO->pFunctSignal();
}

uint32_t serverParameterCallback(CO_ODF_arg_t *arg)
{
    // The dictionary holds 0x600 and 0x580; in use they carry the node id.
    if (arg->reading && arg->subIndex >= 1 && arg->subIndex <= 2) {
        CO_SDO_t *SDO = static_cast<CO_SDO_t *>(arg->object);
        const uint32_t v = CO_getUint32(arg->data);
        // Alters the copy in the buffer, not the dictionary: node 5 reads 0x605 and 0x585. Other
        // identifiers are shown as stored.
        if ((v & 0x7FF) == 0x600 || (v & 0x7FF) == 0x580)
            CO_setUint32(arg->data, v + SDO->nodeId);
    }
    return CO_SDO_AB_NONE;
}

} // namespace

// A binary search, so OD must be sorted by ascending index; otherwise existing objects may seem
// absent. An empty table starts with hi at -1 and gives null.
const CO_OD_entry_t *CO_OD_findEntry(const CO_OD_entry_t OD[], uint16_t ODSize, uint16_t index)
{
    int lo = 0;
    int hi = int(ODSize) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const uint16_t cur = OD[mid].index;
        if (cur == index)
            return &OD[mid];
        if (cur < index)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

// The position also selects the object's element in ODExtensions. Callers must rule out -1 before
// passing it to the CO_OD_get functions, which do not check it.
int CO_OD_find(CO_SDO_t *SDO, uint16_t index)
{
    if (!SDO || !SDO->OD)
        return -1;
    const CO_OD_entry_t *e = CO_OD_findEntry(SDO->OD, SDO->ODSize, index);
    return e ? int(e - SDO->OD) : -1;
}

uint16_t CO_OD_getLength(CO_SDO_t *SDO, int entryNo, uint8_t subIndex)
{
    const CO_OD_entry_t &e = SDO->OD[entryNo];
    if (isRecord(e))
        return static_cast<const CO_OD_entryRecord_t *>(e.pData)[subIndex].length;
    // Sub-index 0 of an array is its element count, one byte whatever the element size.
    if (isArray(e) && subIndex == 0)
        return 1;
    return e.length;
}

uint16_t CO_OD_getAttribute(CO_SDO_t *SDO, int entryNo, uint8_t subIndex)
{
    const CO_OD_entry_t &e = SDO->OD[entryNo];
    if (isRecord(e))
        return static_cast<const CO_OD_entryRecord_t *>(e.pData)[subIndex].attribute;
    // The count does not take over the full attribute of the elements: the two lowest bits stay,
    // the others are dropped and read access is added.
    if (isArray(e) && subIndex == 0)
        return uint16_t((e.attribute & 0x03) | CO_ODA_READABLE);
    return e.attribute;
}

void *CO_OD_getDataPointer(CO_SDO_t *SDO, int entryNo, uint8_t subIndex)
{
    const CO_OD_entry_t &e = SDO->OD[entryNo];
    if (isRecord(e))
        return static_cast<const CO_OD_entryRecord_t *>(e.pData)[subIndex].pData;
    if (isArray(e)) {
        if (subIndex == 0)
            return const_cast<uint8_t *>(&e.maxSubIndex);
        // Elements are packed starting with sub-index 1: with 4-byte elements, sub-index 3 begins
        // at offset 8.
        return static_cast<uint8_t *>(e.pData) + size_t(subIndex - 1) * e.length;
    }
    return e.pData;
}

uint8_t *CO_OD_getFlagsPointer(CO_SDO_t *SDO, int entryNo, uint8_t subIndex)
{
    // Null tells the caller that the object has no flags.
    if (!SDO->ODExtensions || !SDO->ODExtensions[entryNo].flags)
        return nullptr;
    return SDO->ODExtensions[entryNo].flags + subIndex;
}

void CO_OD_configure(CO_SDO_t *SDO, uint16_t index, CO_ODF_t pODFunc, void *object, uint8_t *flags,
                     uint8_t flagsSize)
{
    // An index that the dictionary lacks is passed over without a report. A repeated call replaces
    // the earlier callback, object and flags.
    const int entryNo = CO_OD_find(SDO, index);
    if (entryNo < 0 || !SDO->ODExtensions)
        return;
    CO_OD_extension_t &ext = SDO->ODExtensions[entryNo];
    ext.pODFunc = pODFunc;
    ext.object = object;
    // Flags are taken only when there is one per sub-index.
    ext.flags = (flags && flagsSize > SDO->OD[entryNo].maxSubIndex) ? flags : nullptr;
    // The array is kept by pointer, so it must outlive its registration.
    if (ext.flags)
        std::memset(flags, 0, flagsSize);
}

// Uses the two identifiers as passed, without adding nodeId. ODExtensions needs ODSize elements,
// because it is indexed in parallel with OD.
CO_ReturnError_t CO_SDO_init(CO_SDO_t *SDO, uint32_t COB_IDClientToServer, uint32_t COB_IDServerToClient,
                             uint16_t ObjDictIndex_SDOServerParameter, const CO_OD_entry_t OD[], uint16_t ODSize,
                             CO_OD_extension_t ODExtensions[], uint8_t nodeId, CO_CANmodule_t *CANdevRx,
                             uint16_t CANdevRxIdx, CO_CANmodule_t *CANdevTx, uint16_t CANdevTxIdx)
{
    if (!SDO || !OD || !ODExtensions || !CANdevRx || !CANdevTx)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    if (nodeId < 1 || nodeId > 127)
        return CO_ERROR_PARAMETERS;
    SDO->OD = OD;
    SDO->ODSize = ODSize;
    SDO->ODExtensions = ODExtensions;
    for (uint16_t i = 0; i < ODSize; ++i)
        ODExtensions[i] = CO_OD_extension_t();
    SDO->nodeId = nodeId;
    SDO->state = CO_SDO_state::IDLE;
    SDO->CANrxNew = false;
    // A signal function therefore has to be set after init, through CO_SDO_initCallback.
    SDO->pFunctSignal = nullptr;
    SDO->CANdevTx = CANdevTx;
    SDO->CANtxBuff = CO_CANtxBufferInit(CANdevTx, CANdevTxIdx, uint16_t(COB_IDServerToClient), false, 8, false);
    if (!SDO->CANtxBuff)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    const CO_ReturnError_t r =
        CO_CANrxBufferInit(CANdevRx, CANdevRxIdx, uint16_t(COB_IDClientToServer), 0x7FF, false, SDO, receive);
    if (r != CO_ERROR_NO)
        return r;
    // Index 0 means that no server parameter object is registered.
    if (ObjDictIndex_SDOServerParameter)
        CO_OD_configure(SDO, ObjDictIndex_SDOServerParameter, serverParameterCallback, SDO, nullptr, 0);
    return CO_ERROR_NO;
}

void CO_SDO_initCallback(CO_SDO_t *SDO, void (*pFunctSignal)(void))
{
    if (SDO)
        SDO->pFunctSignal = pFunctSignal;
}

void CO_SDO_process(CO_SDO_t *SDO, bool_t NMTisPreOrOperational, uint16_t timeDifference_ms,
                    uint16_t SDOtimeoutTime, uint16_t *timerNext_ms)
{
    if (!SDO || !SDO->OD)
        return;
    // A running transfer is dropped here without an abort message to the client.
    if (!NMTisPreOrOperational) {
        SDO->state = CO_SDO_state::IDLE;
        SDO->CANrxNew = false;
        return;
    }
    if (SDO->CANrxNew) {
        const uint8_t *req = SDO->CANrxData;
        // The top three bits carry the client's command: 0x2B gives 1, a download, and 0x40 gives
        // 2, an upload.
        const uint8_t ccs = req[0] >> 5;
        if (ccs == 4) {
            SDO->state = CO_SDO_state::IDLE; // the client aborted
        } else {
            // The state decides which command fits. An initiate request during a segmented
            // transfer aborts that transfer and is not carried out itself, so the client has to
            // send it again.
            switch (SDO->state) {
            case CO_SDO_state::IDLE:
                if (ccs == 1)
                    initiateDownload(SDO, req);
                else if (ccs == 2)
                    initiateUpload(SDO, req);
                else
                    abortTransfer(SDO, CO_getUint16(req + 1), req[3], CO_SDO_AB_CMD);
                break;
            case CO_SDO_state::DOWNLOAD_SEGMENTED:
                if (ccs == 0)
                    downloadSegment(SDO, req);
                else
                    abortTransfer(SDO, SDO->ODF_arg.index, SDO->ODF_arg.subIndex, CO_SDO_AB_CMD);
                break;
            case CO_SDO_state::UPLOAD_SEGMENTED:
                if (ccs == 3)
                    uploadSegment(SDO, req);
                else
                    abortTransfer(SDO, SDO->ODF_arg.index, SDO->ODF_arg.subIndex, CO_SDO_AB_CMD);
                break;
            }
        }
        SDO->CANrxNew = false;
        return;
    }
    if (SDO->state == CO_SDO_state::IDLE)
        return;
    // Added in 32 bits, since 65000 + 1000 would wrap in 16 and miss the limit. Each accepted
    // segment sets the timer back to 0, so the limit applies to the gap between requests, not to
    // the whole transfer.
    if (uint32_t(SDO->timeoutTimer) + timeDifference_ms >= SDOtimeoutTime) {
        abortTransfer(SDO, SDO->ODF_arg.index, SDO->ODF_arg.subIndex, CO_SDO_AB_TIMEOUT);
        return;
    }
    SDO->timeoutTimer = uint16_t(SDO->timeoutTimer + timeDifference_ms);
    if (timerNext_ms) {
        // Greater than 0, because the test above has already returned otherwise. The caller's
        // value is lowered but not raised, so an earlier deadline set elsewhere is kept.
        const uint16_t left = uint16_t(SDOtimeoutTime - SDO->timeoutTimer);
        if (left < *timerNext_ms)
            *timerNext_ms = left;
    }
}
