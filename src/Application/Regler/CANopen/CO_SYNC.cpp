// CANopen stack: SYNC consumer and producer.
#include "Application/Regler/CANopen/CO_SYNC.h"

#include "Application/Regler/CANopen/CO_Emergency.h"
#include "Application/Regler/CANopen/CO_NMT_Heartbeat.h"
#include "Application/Regler/CANopen/CO_SDO.h"

namespace {

// Keeps the SYNC cycle of the node, as consumer or producer, around one timer that restarts with
// every SYNC. The receive handler only checks a frame and raises CANrxNew; CO_SYNC_process, called
// once per tick, turns that flag or an elapsed period into a cycle start and then watches the
// window and the time-out. Writes to the three dictionary objects arrive through callbacks that
// change the same state, and those touching identifier or length bind the CAN buffers again.
// Outside operational and pre-operational state frames are ignored before the length check, so
// they raise no emergency.
void receive(void *object, const platform::CanFrame &frame)
{
    CO_SYNC_t *SYNC = static_cast<CO_SYNC_t *>(object);
    const uint8_t state = *SYNC->operatingState;
    if (state != CO_NMT_OPERATIONAL && state != CO_NMT_PRE_OPERATIONAL)
        return;
    const uint8_t expected = SYNC->counterOverflowValue ? 1 : 0;
    if (frame.dlc != expected) {
        CO_errorReport(SYNC->em, CO_EM_SYNC_LENGTH, CO_EMC_SYNC_DATA_LENGTH, frame.dlc);
        return;
    }
    if (expected)
        SYNC->counter = frame.data[0];
    SYNC->CANrxNew = true;
}

CO_ReturnError_t configure(CO_SYNC_t *SYNC)
{
    CO_ReturnError_t r = CO_CANrxBufferInit(SYNC->CANdevRx, SYNC->CANdevRxIdx, SYNC->COB_ID, 0x7FF, false, SYNC,
                                            receive);
    if (r != CO_ERROR_NO)
        return r;
    // The frame length is fixed when the buffer is bound, which is why a change of the overflow
    // value has to come through here as well.
    SYNC->CANtxBuff = CO_CANtxBufferInit(SYNC->CANdevTx, SYNC->CANdevTxIdx, SYNC->COB_ID, false,
                                         SYNC->counterOverflowValue ? 1 : 0, false);
    return SYNC->CANtxBuff ? CO_ERROR_NO : CO_ERROR_ILLEGAL_ARGUMENT;
}

void setPeriod(CO_SYNC_t *SYNC, uint32_t period)
{
    SYNC->periodTime_us = period;
    // One and a half periods: 10000 us gives 15000. For 0xC0000000 the sum wraps to 0x20000000,
    // which is below the period, and the limit becomes UINT32_MAX.
    SYNC->periodTimeout_us = period + period / 2;
    if (SYNC->periodTimeout_us < period) // wrapped
        SYNC->periodTimeout_us = UINT32_MAX;
}

uint32_t callback1005(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        return CO_SDO_AB_NONE;
    CO_SYNC_t *SYNC = static_cast<CO_SYNC_t *>(arg->object);
    const uint32_t v = CO_getUint32(arg->data);
    const uint16_t id = uint16_t(v & 0x7FF);
    // The mask leaves out bit 30 and the 11 identifier bits, so any other set bit refuses the
    // write: 0x40000080 passes, 0x20000080 does not.
    if ((v & 0xBFFFF800u) != 0 || id == 0)
        return CO_SDO_AB_INVALID_VALUE;
    // The identifier changes only while this node does not produce.
    if ((v & 0x40000000u) && SYNC->isProducer && id != SYNC->COB_ID)
        return CO_SDO_AB_INVALID_VALUE;
    SYNC->COB_ID = id;
    SYNC->isProducer = (v & 0x40000000u) != 0;
    SYNC->counter = 0;
    SYNC->timer = 0;
    return configure(SYNC) == CO_ERROR_NO ? CO_SDO_AB_NONE : CO_SDO_AB_DEVICE_INCOMPAT;
}

// Takes any period and applies it at once; the timer restarts so that the first cycle under the
// new period has its full length.
uint32_t callback1006(CO_ODF_arg_t *arg)
{
    if (!arg->reading) {
        CO_SYNC_t *SYNC = static_cast<CO_SYNC_t *>(arg->object);
        setPeriod(SYNC, CO_getUint32(arg->data));
        SYNC->timer = 0;
    }
    return CO_SDO_AB_NONE;
}

uint32_t callback1019(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        return CO_SDO_AB_NONE;
    CO_SYNC_t *SYNC = static_cast<CO_SYNC_t *>(arg->object);
    const uint8_t v = arg->data[0];
    if (v == 1 || v > 240)
        return CO_SDO_AB_INVALID_VALUE;
    // The period tested is the one in use, so 0x1006 must be set to 0 before the overflow value
    // can change.
    if (SYNC->periodTime_us != 0)
        return CO_SDO_AB_DATA_DEV_STATE;
    SYNC->counterOverflowValue = v;
    SYNC->counter = 0;
    return configure(SYNC) == CO_ERROR_NO ? CO_SDO_AB_NONE : CO_SDO_AB_DEVICE_INCOMPAT;
}

} // namespace

CO_ReturnError_t CO_SYNC_init(CO_SYNC_t *SYNC, CO_EM_t *em, CO_SDO_t *SDO, uint8_t *operatingState,
                              uint32_t COB_ID_SYNCMessage, uint32_t communicationCyclePeriod,
                              uint8_t synchronousCounterOverflowValue, CO_CANmodule_t *CANdevRx, uint16_t CANdevRxIdx,
                              CO_CANmodule_t *CANdevTx, uint16_t CANdevTxIdx)
{
    if (!SYNC || !em || !SDO || !operatingState || !CANdevRx || !CANdevTx)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    if ((COB_ID_SYNCMessage & 0x7FF) == 0 || (COB_ID_SYNCMessage & 0x20000000u)
        || synchronousCounterOverflowValue == 1 || synchronousCounterOverflowValue > 240)
        return CO_ERROR_PARAMETERS;
    SYNC->em = em;
    SYNC->operatingState = operatingState;
    SYNC->COB_ID = uint16_t(COB_ID_SYNCMessage & 0x7FF);
    SYNC->isProducer = (COB_ID_SYNCMessage & 0x40000000u) != 0;
    setPeriod(SYNC, communicationCyclePeriod);
    SYNC->counterOverflowValue = synchronousCounterOverflowValue;
    SYNC->counter = 0;
    SYNC->CANrxNew = false;
    SYNC->timeoutError = false;
    SYNC->windowPassed = false;
    SYNC->timer = 0;
    SYNC->CANdevRx = CANdevRx;
    SYNC->CANdevRxIdx = CANdevRxIdx;
    SYNC->CANdevTx = CANdevTx;
    SYNC->CANdevTxIdx = CANdevTxIdx;
    CO_OD_configure(SDO, 0x1005, callback1005, SYNC, nullptr, 0);
    CO_OD_configure(SDO, 0x1006, callback1006, SYNC, nullptr, 0);
    CO_OD_configure(SDO, 0x1019, callback1019, SYNC, nullptr, 0);
    // Comes last because it reads the identifier, overflow value and module slots stored above.
    return configure(SYNC);
}

uint8_t CO_SYNC_process(CO_SYNC_t *SYNC, uint32_t timeDifference_us, uint32_t ObjDict_synchronousWindowLength)
{
    if (!SYNC || !SYNC->operatingState || !SYNC->CANtxBuff)
        return 0;
    const uint8_t state = *SYNC->operatingState;
    if (state != CO_NMT_OPERATIONAL && state != CO_NMT_PRE_OPERATIONAL) {
        SYNC->CANrxNew = false;
        // Time spent in other states does not count towards a period, window or time-out.
        SYNC->timer = 0;
        return 0;
    }
    uint8_t ret = 0;
    // The sum stops at UINT32_MAX; a wrap to a small value would look like a recent SYNC.
    SYNC->timer = (UINT32_MAX - SYNC->timer < timeDifference_us) ? UINT32_MAX : SYNC->timer + timeDifference_us;

    if (SYNC->CANrxNew) {
        SYNC->CANrxNew = false;
        // This happens before the producer check, so a SYNC received in this tick also restarts
        // the producer's own cycle and nothing is sent.
        SYNC->timer = 0;
        ret = 1;
    }
    if (SYNC->isProducer && SYNC->periodTime_us != 0 && SYNC->timer >= SYNC->periodTime_us) {
        if (SYNC->counterOverflowValue) {
            // With an overflow value of 4 the counter runs 1, 2, 3, 4, 1; it starts at 1 because a
            // reset leaves it at 0.
            SYNC->counter = uint8_t(SYNC->counter >= SYNC->counterOverflowValue ? 1 : SYNC->counter + 1);
            SYNC->CANtxBuff->data[0] = SYNC->counter;
        }
        SYNC->timer = 0;
        ret = 1;
        CO_CANsend(SYNC->CANdevTx, SYNC->CANtxBuff);
    }
    if (ret == 1) {
        SYNC->windowPassed = false;
        if (SYNC->timeoutError) {
            SYNC->timeoutError = false;
            CO_errorReset(SYNC->em, CO_EM_SYNC_TIME_OUT, 0);
        }
        return 1;
    }
    // windowPassed limits the result 2 to one tick per cycle; the next SYNC arms it again.
    if (ObjDict_synchronousWindowLength != 0 && SYNC->timer > ObjDict_synchronousWindowLength && !SYNC->windowPassed) {
        SYNC->windowPassed = true;
        ret = 2;
    }
    // timeoutError makes this a single report per silence. With a period of 10000 us and ticks of
    // 1000 us it comes at 16000, since the limit of 15000 must be exceeded.
    if (!SYNC->isProducer && SYNC->periodTime_us != 0 && SYNC->timer > SYNC->periodTimeout_us
        && !SYNC->timeoutError) {
        SYNC->timeoutError = true;
        CO_errorReport(SYNC->em, CO_EM_SYNC_TIME_OUT, CO_EMC_COMMUNICATION, SYNC->timer);
    }
    return ret;
}
