// CANopen stack: the emergency producer and the error register.
#include "Application/Regler/CANopen/CO_Emergency.h"

#include "Application/Regler/CANopen/CO_SDO.h"

namespace {

// Turns error reports and resets into bits of a status field and into 8-byte messages in a ring
// buffer. A report or reset takes the lock, changes its bit, queues a message and calls the signal
// function once the lock is released. CO_EM_process later derives the error register from the
// bits, sends at most one message per pass and enters it in the history. Until CO_EM_init has set
// the status field, reports, resets and passes return without effect. CO_isError and
// CO_EM_errorRegister read without taking the lock.
constexpr uint8_t PROFILE_FIRST_BYTE = 10;
constexpr uint8_t PROFILE_LAST_BYTE = 27;

// Atomic because CO_isError reads the field without the lock while another thread may be writing
// it. Relaxed order is enough, since each byte is judged by itself.
uint8_t loadBits(const CO_EM_t *em, uint8_t byte)
{
    return __atomic_load_n(em->errorStatusBits + byte, __ATOMIC_RELAXED);
}

// Only the single store is atomic. Changing one bit is a load followed by a store, so callers must
// hold the lock or a neighbouring bit set in between would be lost.
void storeBits(CO_EM_t *em, uint8_t byte, uint8_t v)
{
    __atomic_store_n(em->errorStatusBits + byte, v, __ATOMIC_RELAXED);
}

// Queues one message; lock held. False (and the overflow noted) when full.
bool enqueue(CO_EM_t *em, const uint8_t data[8], bool profile)
{
    // The messages already waiting are kept and the new one is lost. Its status bit has been
    // changed by then, so repeating the same report does not queue it again.
    if (em->queueCount >= CO_EM_QUEUE_SIZE) {
        em->queueOverflow = true;
        return false;
    }
    // The write position follows from the read position and the count: with queueRead 6 and 3
    // messages waiting, the next slot is 9 % 8 = 1.
    CO_EM_t::Message &m = em->queue[(em->queueRead + em->queueCount) % CO_EM_QUEUE_SIZE];
    std::memcpy(m.data, data, 8);
    m.profile = profile;
    ++em->queueCount;
    return true;
}

// Standard report; lock held. Returns whether a message was queued.
bool report(CO_EM_t *em, uint8_t errorBit, uint16_t errorCode, uint32_t infoCode)
{
    // Number 0x12 (18) gives byte 2 and mask 0x04.
    const uint8_t byte = errorBit / 8;
    const uint8_t bit = uint8_t(1u << (errorBit % 8));
    if (byte >= em->errorStatusBitsSize) {
        // Holds one number only, so a later one replaces it. CO_EM_process turns it into an error
        // of its own.
        em->wrongErrorReport = errorBit;
        return false;
    }
    const uint8_t v = loadBits(em, byte);
    // A standing error is reported once; a further message needs a reset first.
    if (v & bit)
        return false;
    // Number 0 leaves no bit behind, so each report of it queues a message and no reset is needed.
    if (errorBit != CO_EM_NO_ERROR)
        storeBits(em, byte, uint8_t(v | bit));
    uint8_t data[8] = {};
    CO_setUint16(data, errorCode);
    // Byte 2 stays 0 here, because CO_EM_process fills in the error register when it sends.
    data[3] = errorBit;
    CO_setUint32(data + 4, infoCode);
    return enqueue(em, data, false);
}

// Rules for access to 0x1003: reading is free, entries cannot be written, and sub-index 0 accepts
// only the value 0.
uint32_t preDefErrCallback(CO_ODF_arg_t *arg)
{
    CO_EM_t *em = static_cast<CO_EM_t *>(arg->object);
    if (arg->reading)
        return CO_SDO_AB_NONE;
    if (arg->subIndex != 0)
        return CO_SDO_AB_READONLY;
    if (arg->data[0] != 0)
        return CO_SDO_AB_INVALID_VALUE;
    // Clearing the history: the stored count becomes 0 with the write.
    std::lock_guard<platform::PiMutex> lock(em->lock);
    // Runs under the lock so that the shifting of entries in CO_EM_process cannot mix with the
    // clearing.
    for (uint8_t i = 0; i < em->preDefErrSize; ++i) {
        const uint32_t zero = 0;
        CO_memStore(&em->preDefErr[i], &zero, 4);
    }
    return CO_SDO_AB_NONE;
}

uint32_t emCobIdCallback(CO_ODF_arg_t *arg)
{
    // The dictionary holds 0x80; the COB-ID in use has the node id added.
    if (arg->reading) {
        // The object is the SDO server here, not the emergency object, as registered in
        // CO_EM_init.
        CO_SDO_t *SDO = static_cast<CO_SDO_t *>(arg->object);
        const uint32_t v = CO_getUint32(arg->data);
        // Only the low 11 bits are compared. With node id 5, 0x80 is read as 0x85, while a value
        // with another identifier passes unchanged.
        if ((v & 0x7FF) == 0x80)
            CO_setUint32(arg->data, v + SDO->nodeId);
        return CO_SDO_AB_NONE;
    }
    return CO_SDO_AB_READONLY;
}

} // namespace

CO_ReturnError_t CO_EM_init(CO_EM_t *em, CO_SDO_t *SDO, uint8_t *errorStatusBits, uint8_t errorStatusBitsSize,
                            uint8_t *errorRegister, uint8_t *preDefErrNoOfErrors, uint32_t *preDefErr,
                            uint8_t preDefErrSize, CO_CANmodule_t *CANdev, uint16_t CANdevTxIdx, uint16_t CANidTxEM)
{
    // Six bytes are the minimum because CO_EM_process reports errors of its own, and the highest
    // of them, 0x28, lies in byte 5.
    if (!em || !SDO || !errorStatusBits || errorStatusBitsSize < 6 || !errorRegister || !preDefErrNoOfErrors
        || !preDefErr || !CANdev)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    std::lock_guard<platform::PiMutex> lock(em->lock);
    em->errorStatusBits = errorStatusBits;
    em->errorStatusBitsSize = errorStatusBitsSize;
    for (uint8_t i = 0; i < errorStatusBitsSize; ++i)
        storeBits(em, i, 0);
    em->errorRegister = errorRegister;
    const uint8_t zero = 0;
    CO_memStore(errorRegister, &zero, 1);
    em->preDefErrNoOfErrors = preDefErrNoOfErrors;
    em->preDefErr = preDefErr;
    em->preDefErrSize = preDefErrSize;
    em->queueRead = 0;
    em->queueCount = 0;
    em->queueOverflow = false;
    em->wrongErrorReport = 0;
    // The first message may go at once.
    em->inhibitTimer_100us = UINT32_MAX;
    em->CANdev = CANdev;
    em->CANtxBuff = CO_CANtxBufferInit(CANdev, CANdevTxIdx, CANidTxEM, false, 8, false);
    if (!em->CANtxBuff)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    CANdev->em = em;
    // The two handlers get different objects: the history needs the lock and the entries, the
    // COB-ID only the node id.
    CO_OD_configure(SDO, 0x1003, preDefErrCallback, em, nullptr, 0);
    CO_OD_configure(SDO, 0x1014, emCobIdCallback, SDO, nullptr, 0);
    return CO_ERROR_NO;
}

// CO_EM_init leaves this pointer alone, so the function may be set before or after it.
void CO_EM_initCallback(CO_EM_t *em, void (*pFunctSignal)(void))
{
    if (!em)
        return;
    std::lock_guard<platform::PiMutex> lock(em->lock);
    em->pFunctSignal = pFunctSignal;
}

void CO_errorReport(CO_EM_t *em, uint8_t errorBit, uint16_t errorCode, uint32_t infoCode)
{
    if (!em)
        return;
    // The function is picked up under the lock but called after its release, so it can take locks
    // of its own, as taskMain_cbSignal does, without nesting them in this one.
    void (*signal)(void) = nullptr;
    {
        std::lock_guard<platform::PiMutex> lock(em->lock);
        if (!em->errorStatusBits)
            return;
        if (report(em, errorBit, errorCode, infoCode))
            signal = em->pFunctSignal;
    }
    if (signal)
        signal();
}

void CO_errorReset(CO_EM_t *em, uint8_t errorBit, uint32_t infoCode)
{
    if (!em)
        return;
    void (*signal)(void) = nullptr;
    {
        std::lock_guard<platform::PiMutex> lock(em->lock);
        if (!em->errorStatusBits)
            return;
        const uint8_t byte = errorBit / 8;
        const uint8_t bit = uint8_t(1u << (errorBit % 8));
        if (byte >= em->errorStatusBitsSize) {
            em->wrongErrorReport = errorBit;
            return;
        }
        const uint8_t v = loadBits(em, byte);
        // Resetting an error that is not set sends nothing, so callers may reset without asking
        // first.
        if (!(v & bit))
            return;
        storeBits(em, byte, uint8_t(v & ~bit));
        // Bytes 0 and 1 stay zero, the code CO_EMC_NO_ERROR, which marks the message as a reset.
        // Byte 3 tells which error went away.
        uint8_t data[8] = {};
        data[3] = errorBit;
        CO_setUint32(data + 4, infoCode);
        if (enqueue(em, data, false))
            signal = em->pFunctSignal;
    }
    if (signal)
        signal();
}

bool_t CO_isError(CO_EM_t *em, uint8_t errorBit)
{
    // A number outside the field reads as not set and, unlike a report, is not noted as wrong.
    if (!em || !em->errorStatusBits || errorBit / 8 >= em->errorStatusBitsSize)
        return false;
    return (loadBits(em, errorBit / 8) >> (errorBit % 8)) & 1;
}

// Lags behind the bits until the next CO_EM_process pass, so a fresh report blocks the operational
// command in CO_NMT_command only from then on.
uint8_t CO_EM_errorRegister(CO_EM_t *em)
{
    if (!em || !em->errorRegister)
        return 0;
    uint8_t v = 0;
    CO_memLoad(&v, em->errorRegister, 1);
    return v;
}

void CO_errorReport_qzm(CO_EM_t *em, uint8_t errorBit, uint16_t errorCode, uint32_t infoCode)
{
    if (!em)
        return;
    void (*signal)(void) = nullptr;
    {
        std::lock_guard<platform::PiMutex> lock(em->lock);
        if (!em->errorStatusBits)
            return;
        // The number itself is the byte index here, so the limit is the field size and not eight
        // times that.
        if (errorBit >= em->errorStatusBitsSize) {
            em->wrongErrorReport = errorBit;
            return;
        }
        // Error 10 is bit 2 of byte 10, mask 0x04.
        const uint8_t bit = uint8_t(1u << (errorBit % 8));
        const uint8_t v = loadBits(em, errorBit);
        if (v & bit)
            return;
        if (errorBit != 0)
            storeBits(em, errorBit, uint8_t(v | bit));
        uint8_t data[8] = {};
        CO_setUint16(data, errorCode);
        // The kind is the low byte of the info code: 0x000001AA has 0xAA = 170, a sensor. That
        // byte also lands in byte 4 of the message, where CO_EM_process looks for it again.
        switch (uint8_t(infoCode)) {
        case CO_EM_KIND_SENSOR:
            data[2] = 0x89;
            data[3] = 0x01;
            break;
        case CO_EM_KIND_STORE:
            data[2] = 0x81;
            break;
        case CO_EM_KIND_ALARM_BLOCK:
            data[2] = 0xA1;
            data[3] = 0x01;
            break;
        default:
            break;
        }
        CO_setUint32(data + 4, infoCode);
        if (enqueue(em, data, true))
            signal = em->pFunctSignal;
    }
    if (signal)
        signal();
}

void CO_errorReset_qzm(CO_EM_t *em, uint8_t errorBit, uint32_t infoCode)
{
    if (!em)
        return;
    void (*signal)(void) = nullptr;
    {
        std::lock_guard<platform::PiMutex> lock(em->lock);
        if (!em->errorStatusBits)
            return;
        // Has to be read before the loop below wipes the bits.
        bool wasSet = false;
        if (errorBit >= em->errorStatusBitsSize)
            em->wrongErrorReport = errorBit;
        else
            wasSet = (loadBits(em, errorBit) >> (errorBit % 8)) & 1;
        // Runs even when the given number was outside the field, and stops early if the field is
        // shorter than 28 bytes.
        for (uint8_t b = PROFILE_FIRST_BYTE; b <= PROFILE_LAST_BYTE && b < em->errorStatusBitsSize; ++b)
            storeBits(em, b, 0);
        // One message stands for all errors cleared; if the named one was not set, the others go
        // without a message.
        if (wasSet) {
            uint8_t data[8] = {};
            CO_setUint32(data + 4, infoCode);
            if (enqueue(em, data, true))
                signal = em->pFunctSignal;
        }
    }
    if (signal)
        signal();
}

void CO_errorClear_qzm(CO_EM_t *em, uint8_t errorBit)
{
    // The range check keeps this from touching the bytes shared by eight standard errors each.
    if (!em || errorBit < PROFILE_FIRST_BYTE || errorBit > PROFILE_LAST_BYTE)
        return;
    std::lock_guard<platform::PiMutex> lock(em->lock);
    if (!em->errorStatusBits || errorBit >= em->errorStatusBitsSize)
        return;
    storeBits(em, errorBit, uint8_t(loadBits(em, errorBit) & ~(1u << (errorBit % 8))));
}

void CO_EM_process(CO_EM_t *em, bool_t NMTisPreOrOperational, uint32_t timeDifference_100us,
                   uint16_t emInhTime_100us, uint16_t *timerNext_ms)
{
    if (!em || !em->errorStatusBits)
        return;
    std::lock_guard<platform::PiMutex> lock(em->lock);

    // Both own reports come before the register is computed, so that their bits count in this
    // pass. They use report() because the lock is already held.
    if (em->wrongErrorReport != 0) {
        const uint8_t wrong = em->wrongErrorReport;
        em->wrongErrorReport = 0;
        // The wrong number travels as the info code. Further wrong numbers send nothing until
        // error 0x28 is reset.
        report(em, CO_EM_WRONG_ERROR_REPORT, CO_EMC_SOFTWARE_INTERNAL, wrong);
    }
    // Waits for a free slot, as otherwise this report would set its bit and then be dropped
    // itself. The report above may just have taken the last one.
    if (em->queueOverflow && em->queueCount < CO_EM_QUEUE_SIZE) {
        em->queueOverflow = false;
        report(em, CO_EM_EMERGENCY_BUFFER_FULL, CO_EMC_GENERIC, 0);
    }

    // Number 0x12 in byte 2 gives 0x11, profile error 10 gives 0x81, and number 0x28 in byte 5
    // gives 0x01 alone.
    uint8_t reg = 0;
    bool any = false;
    for (uint8_t b = 0; b < em->errorStatusBitsSize; ++b) {
        const uint8_t v = loadBits(em, b);
        if (!v)
            continue;
        any = true;
        if (b < 4)
            reg |= 0x10;
        else if (b >= 6)
            reg |= 0x80;
    }
    if (any)
        reg |= 0x01;
    CO_memStore(em->errorRegister, &reg, 1);

    // Counting stops once the inhibit time is reached, so the UINT32_MAX set by CO_EM_init is not
    // added to and cannot wrap.
    if (em->inhibitTimer_100us < emInhTime_100us)
        em->inhibitTimer_100us += timeDifference_100us;
    // A message the interface has not taken yet goes first (sending over
    // it would report a transmit overflow under this lock).
    if (em->queueCount == 0 || !NMTisPreOrOperational || em->CANtxBuff->bufferFull)
        return;
    if (em->inhibitTimer_100us < emInhTime_100us) {
        if (timerNext_ms) {
            // Units of 100 us become ms, rounded up so that the wake-up is not too early: 25 units
            // left give 34 / 10 = 3 ms.
            const uint32_t left = (emInhTime_100us - em->inhibitTimer_100us + 9) / 10;
            if (left < *timerNext_ms)
                *timerNext_ms = uint16_t(left);
        }
        return;
    }

    // A reference into the queue, not a copy. It stays valid for the history below after the slot
    // is released, because the lock keeps reports from refilling it.
    CO_EM_t::Message &m = em->queue[em->queueRead];
    uint8_t *d = m.data;
    if (m.profile) {
        switch (d[4]) {
        case CO_EM_KIND_SENSOR:
            d[2] = 0x89;
            d[4] = 0;
            break;
        case CO_EM_KIND_STORE:
            d[2] = 0x81;
            d[4] = 0;
            break;
        case CO_EM_KIND_ALARM_BLOCK:
            d[2] = 0xA1;
            d[4] = 0;
            break;
        // Byte 2 stays 0 for a profile reset, where the default case would put the error register.
        case CO_EM_KIND_RESET:
            d[4] = 0;
            break;
        default:
            d[2] = reg;
            break;
        }
    } else {
        // This is the register of the current pass, which may differ from the one at the time of
        // the report.
        d[2] = reg;
    }
    std::memcpy(em->CANtxBuff->data, d, 8);
    em->queueRead = uint8_t((em->queueRead + 1) % CO_EM_QUEUE_SIZE);
    --em->queueCount;
    em->inhibitTimer_100us = 0;
    CO_CANsend(em->CANdev, em->CANtxBuff);

    // History: newest first.
    uint8_t count = 0;
    CO_memLoad(&count, em->preDefErrNoOfErrors, 1);
    // The count lives in a dictionary variable, so it is limited before it serves as an index.
    if (count > em->preDefErrSize)
        count = em->preDefErrSize;
    // Moves entries from the old end so that none is overwritten before it is copied. With 3 of 8
    // used, i runs from 3 to 1; with all 8 used it starts at 7 and the oldest entry drops out.
    for (int i = (count < em->preDefErrSize ? count : em->preDefErrSize - 1); i > 0; --i) {
        uint32_t older = 0;
        CO_memLoad(&older, &em->preDefErr[i - 1], 4);
        CO_memStore(&em->preDefErr[i], &older, 4);
    }
    // The code fills the low half, then come register and number: code 0x8110, register 0x11 and
    // number 0x14 give 0x14118110.
    const uint32_t entry = CO_getUint32(d);
    CO_memStore(&em->preDefErr[0], &entry, 4);
    if (count < em->preDefErrSize)
        ++count;
    CO_memStore(em->preDefErrNoOfErrors, &count, 1);
}
