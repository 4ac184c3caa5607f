// CANopen stack: the CAN module on a port of the platform's CAN layer.
#include "Application/Regler/CANopen/CO_driver.h"

#include "Application/Regler/CANopen/CO_Emergency.h"

#include <vector>

// Connects the CANopen objects to one CAN port through two arrays of buffers, one for receiving
// and one for sending. Received frames go to the first receive buffer whose identifier matches,
// while a frame the port cannot take yet stays marked in its send buffer and is tried again by
// CO_CANmodule_process. The module has to be initialised first, then its buffers bound, then
// normal mode set; before that nothing is sent and data frames are discarded. Throughout,
// txPending equals the number of send buffers with bufferFull set, so both change together.
std::atomic<bool_t> CAN_BUS_OFF_flag{false};

// Copies a variable that another thread may be writing. An aligned value of 2, 4 or 8 bytes is
// read in one access and cannot be torn; other sizes or addresses, such as 4 bytes at an address
// ending in 2, go byte by byte and may mix old and new bytes. Relaxed order says nothing about
// other variables.
void CO_memLoad(void *dst, const void *variable, size_t n)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(variable);
    uint8_t *d = static_cast<uint8_t *>(dst);
    if (n == 2 && a % 2 == 0) {
        const uint16_t v = __atomic_load_n(static_cast<const uint16_t *>(variable), __ATOMIC_RELAXED);
        // The destination may be unaligned, hence a memcpy instead of an assignment.
        std::memcpy(d, &v, 2);
    } else if (n == 4 && a % 4 == 0) {
        const uint32_t v = __atomic_load_n(static_cast<const uint32_t *>(variable), __ATOMIC_RELAXED);
        std::memcpy(d, &v, 4);
    } else if (n == 8 && a % 8 == 0) {
        const uint64_t v = __atomic_load_n(static_cast<const uint64_t *>(variable), __ATOMIC_RELAXED);
        std::memcpy(d, &v, 8);
    } else {
        const uint8_t *s = static_cast<const uint8_t *>(variable);
        for (size_t i = 0; i < n; ++i)
            d[i] = __atomic_load_n(s + i, __ATOMIC_RELAXED);
    }
}

// Counterpart of CO_memLoad with the same cases: only an aligned value of 2, 4 or 8 bytes becomes
// visible to readers as a whole.
void CO_memStore(void *variable, const void *src, size_t n)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(variable);
    const uint8_t *s = static_cast<const uint8_t *>(src);
    if (n == 2 && a % 2 == 0) {
        uint16_t v;
        std::memcpy(&v, s, 2);
        __atomic_store_n(static_cast<uint16_t *>(variable), v, __ATOMIC_RELAXED);
    } else if (n == 4 && a % 4 == 0) {
        uint32_t v;
        std::memcpy(&v, s, 4);
        __atomic_store_n(static_cast<uint32_t *>(variable), v, __ATOMIC_RELAXED);
    } else if (n == 8 && a % 8 == 0) {
        uint64_t v;
        std::memcpy(&v, s, 8);
        __atomic_store_n(static_cast<uint64_t *>(variable), v, __ATOMIC_RELAXED);
    } else {
        uint8_t *d = static_cast<uint8_t *>(variable);
        for (size_t i = 0; i < n; ++i)
            __atomic_store_n(d + i, s[i], __ATOMIC_RELAXED);
    }
}

CO_ReturnError_t CO_CANmodule_init(CO_CANmodule_t *module, unsigned ifIndex, CO_CANrx_t rxArray[], uint16_t rxSize,
                                   CO_CANtx_t txArray[], uint16_t txSize, uint16_t /*bitRate*/)
{
    if (!module || !rxArray || !txArray)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    module->CANnormal = false;
    // An open port is kept when the interface stays the same, so a repeated initialisation does
    // not reopen it.
    if (module->port && module->ifIndex != ifIndex)
        module->port.reset();
    module->ifIndex = ifIndex;
    module->rxArray = rxArray;
    module->rxSize = rxSize;
    module->txArray = txArray;
    module->txSize = txSize;
    // Matches the send buffers cleared below; a leftover count would break the link between
    // txPending and bufferFull.
    module->txPending = 0;
    module->filtersDirty = true;
    // The emergency object has to be attached again after each initialisation; until then
    // overflows are not reported.
    module->em = nullptr;
    for (uint16_t i = 0; i < rxSize; ++i)
        rxArray[i] = CO_CANrx_t();
    for (uint16_t i = 0; i < txSize; ++i)
        txArray[i] = CO_CANtx_t();
    if (!module->port)
        module->port = platform::openCanPort(ifIndex);
    return module->port ? CO_ERROR_NO : CO_ERROR_SYSCALL;
}

// Closes the port. CO_CANdescriptor then gives -1, and CO_CANmodule_init opens a port again.
void CO_CANmodule_disable(CO_CANmodule_t *module)
{
    if (!module)
        return;
    module->CANnormal = false;
    module->port.reset();
}

// The port stays open: frames are still fetched from it, but only error frames are acted upon.
void CO_CANsetConfigurationMode(CO_CANmodule_t *module)
{
    if (module)
        module->CANnormal = false;
}

namespace {

CO_ReturnError_t setFilters(CO_CANmodule_t *module)
{
    std::vector<platform::CanFilter> filters;
    for (uint16_t i = 0; i < module->rxSize; ++i) {
        const CO_CANrx_t &b = module->rxArray[i];
        // Unbound slots are left out; their identifier and mask say nothing about wanted frames.
        if (b.pFunct)
            filters.push_back({b.ident, b.mask});
    }
    module->filtersDirty = false;
    if (!module->port->setFilters(filters))
        return CO_ERROR_ILLEGAL_ARGUMENT;
    if (!module->port->setErrorFilter(platform::CAN_ERROR_TX_TIMEOUT | platform::CAN_ERROR_BUS_OFF))
        return CO_ERROR_ILLEGAL_ARGUMENT;
    return CO_ERROR_NO;
}

// Tries to hand the buffer to the port. A result of 0 means the port has no room now, and the
// frame stays pending.
void sendNow(CO_CANmodule_t *module, CO_CANtx_t *buffer)
{
    platform::CanFrame f;
    f.id = buffer->ident;
    f.dlc = buffer->DLC;
    std::memcpy(f.data, buffer->data, 8);
    const int r = module->port->send(f);
    if (r == 0) {
        // A retry that fails again must not count the same buffer twice.
        if (!buffer->bufferFull) {
            buffer->bufferFull = true;
            ++module->txPending;
        }
        return;
    }
    // Sent, or lost with a failing interface (nothing to retry).
    if (buffer->bufferFull) {
        buffer->bufferFull = false;
        --module->txPending;
    }
}

} // namespace

CO_ReturnError_t CO_CANsetNormalMode(CO_CANmodule_t *module)
{
    if (!module || !module->port)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    const CO_ReturnError_t r = setFilters(module);
    module->CANnormal = true;
    return r;
}

int CO_CANdescriptor(const CO_CANmodule_t *module)
{
    return module && module->port ? module->port->descriptor() : -1;
}

CO_ReturnError_t CO_CANrxBufferInit(CO_CANmodule_t *module, uint16_t index, uint16_t ident, uint16_t mask, bool_t rtr,
                                    void *object, CO_CANrxFunct pFunct)
{
    if (!module || index >= module->rxSize)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    CO_CANrx_t &b = module->rxArray[index];
    // Standard data (or remote) frames only: the extended, remote and
    // error flags are compared too.
    b.ident = (ident & platform::CAN_ID_STD_MASK) | (rtr ? platform::CAN_FRAME_RTR : 0);
    // With a mask of 0x7FF and identifier 0x601, an extended frame 0x601 still differs in the EFF
    // bit and is not matched.
    b.mask = (mask & platform::CAN_ID_STD_MASK) | platform::CAN_FRAME_EFF | platform::CAN_FRAME_RTR
             | platform::CAN_FRAME_ERR;
    b.object = object;
    b.pFunct = pFunct;
    // A slot bound while the module is running reaches the port filters on the next
    // CO_CANmodule_process.
    module->filtersDirty = true;
    return CO_ERROR_NO;
}

CO_CANtx_t *CO_CANtxBufferInit(CO_CANmodule_t *module, uint16_t index, uint16_t ident, bool_t rtr, uint8_t noOfBytes,
                               bool_t syncFlag)
{
    if (!module || index >= module->txSize)
        return nullptr;
    CO_CANtx_t &b = module->txArray[index];
    // A frame still waiting under the old settings is dropped, and the count follows.
    if (b.bufferFull) {
        b.bufferFull = false;
        --module->txPending;
    }
    b.ident = (ident & platform::CAN_ID_STD_MASK) | (rtr ? platform::CAN_FRAME_RTR : 0);
    b.DLC = noOfBytes > 8 ? 8 : noOfBytes;
    b.syncFlag = syncFlag;
    return &b;
}

CO_ReturnError_t CO_CANsend(CO_CANmodule_t *module, CO_CANtx_t *buffer)
{
    if (!module || !buffer)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    if (!module->CANnormal || !module->port)
        return CO_ERROR_NO; // configuration mode: nothing leaves
    CO_ReturnError_t r = CO_ERROR_NO;
    if (buffer->bufferFull) {
        // The buffer holds a single frame, so the waiting one has already been replaced by the
        // caller's new data. The loss is reported, yet the new frame is still tried below.
        if (module->em)
            CO_errorReport(module->em, CO_EM_CAN_TX_OVERFLOW, CO_EMC_CAN_OVERRUN, buffer->ident);
        r = CO_ERROR_TX_OVERFLOW;
    }
    sendNow(module, buffer);
    return r;
}

// Drops synchronous frames that are still waiting, so that they are not sent late; each dropped
// one is reported with its identifier. Buffers without syncFlag keep waiting.
void CO_CANclearPendingSyncPDOs(CO_CANmodule_t *module)
{
    if (!module || module->txPending == 0)
        return;
    for (uint16_t i = 0; i < module->txSize; ++i) {
        CO_CANtx_t &b = module->txArray[i];
        if (b.bufferFull && b.syncFlag) {
            b.bufferFull = false;
            --module->txPending;
            if (module->em)
                CO_errorReport(module->em, CO_EM_TPDO_OUTSIDE_WINDOW, CO_EMC_COMMUNICATION, b.ident);
        }
    }
}

void CO_CANmodule_process(CO_CANmodule_t *module)
{
    if (!module || !module->port || !module->CANnormal)
        return;
    // Several slots changed since the last pass cost one filter update.
    if (module->filtersDirty)
        setFilters(module);
    if (module->txPending == 0)
        return;
    // Retries run in array order, so lower indexes go first, and the loop ends once nothing is
    // pending.
    for (uint16_t i = 0; i < module->txSize && module->txPending > 0; ++i) {
        if (module->txArray[i].bufferFull)
            sendNow(module, &module->txArray[i]);
    }
}

void CO_CANrxFrame(CO_CANmodule_t *module, const platform::CanFrame &frame)
{
    if (!module)
        return;
    // Handled before the mode check, so a bus-off is noticed in configuration mode too.
    if (frame.id & platform::CAN_FRAME_ERR) {
        CO_errorFrame(frame.id);
        if (frame.id & platform::CAN_ERROR_BUS_OFF)
            CAN_BUS_OFF_flag = true;
        return;
    }
    if (!module->CANnormal || frame.dlc > 8)
        return;
    for (uint16_t i = 0; i < module->rxSize; ++i) {
        const CO_CANrx_t &b = module->rxArray[i];
        // The XOR leaves the differing bits and the mask picks those that count: 0x605 against
        // 0x601 leaves 4, no match under 0x7FF. The first match ends the search, so with
        // overlapping masks the lower index wins.
        if (b.pFunct && ((frame.id ^ b.ident) & b.mask) == 0) {
            b.pFunct(b.object, frame);
            return;
        }
    }
    CO_error(frame.id);
}

// Fetches and dispatches at most maxFrames frames, so a busy bus cannot hold the caller
// indefinitely. The count includes frames that CO_CANrxFrame discards.
int CO_CANrxFromPort(CO_CANmodule_t *module, int maxFrames)
{
    if (!module || !module->port)
        return 0;
    int n = 0;
    platform::CanFrame f;
    while (n < maxFrames) {
        const int r = module->port->receive(f);
        // A failing port gives -1 even if frames were already dispatched in this call.
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        ++n;
        CO_CANrxFrame(module, f);
    }
    return n;
}
