// CANopen stack: NMT slave and heartbeat producer.
#include "Application/Regler/CANopen/CO_NMT_Heartbeat.h"

#include "Application/Regler/CANopen/CO_Emergency.h"

namespace {

// Keeps the node's NMT state and announces it by heartbeat. Commands arrive through receive or
// directly at CO_NMT_command, which changes the state or notes a reset; state changes go through
// changeState, which tells the registered function only about real changes. CO_NMT_process, called
// cyclically after CO_NMT_init, sends the boot-up message, leaves the initializing state, keeps
// the heartbeat period and hands a noted reset to its caller.
void changeState(CO_NMT_t *NMT, uint8_t state)
{
    const uint8_t previous = NMT->operatingState;
    if (state == previous)
        return;
    NMT->operatingState = state;
    if (NMT->pFunctNMT)
        NMT->pFunctNMT(CO_NMT_internalState_t(state), CO_NMT_internalState_t(previous));
}

void receive(void *object, const platform::CanFrame &frame)
{
    CO_NMT_t *NMT = static_cast<CO_NMT_t *>(object);
    if (frame.dlc != 2)
        return;
    // Node 0 addresses all nodes, so it is accepted as well as the own id.
    const uint8_t node = frame.data[1];
    if (node != 0 && node != NMT->nodeId)
        return;
    CO_NMT_command(NMT, frame.data[0]);
}

void sendHeartbeat(CO_NMT_t *NMT, uint8_t state)
{
    NMT->HB_TXbuff->data[0] = state;
    CO_CANsend(NMT->HB_CANdev, NMT->HB_TXbuff);
}

} // namespace

void CO_NMT_command(CO_NMT_t *NMT, uint8_t command)
{
    // Until the first CO_NMT_process pass has sent the boot-up message, commands are ignored,
    // resets included.
    if (!NMT || NMT->operatingState == CO_NMT_INITIALIZING)
        return;
    switch (command) {
    case CO_NMT_ENTER_OPERATIONAL:
        // Refused without an answer while an error stands; the command is not remembered and has
        // to be sent again.
        if (CO_EM_errorRegister(NMT->em) == 0)
            changeState(NMT, CO_NMT_OPERATIONAL);
        break;
    case CO_NMT_ENTER_STOPPED:
        changeState(NMT, CO_NMT_STOPPED);
        break;
    case CO_NMT_ENTER_PRE_OPERATIONAL:
        changeState(NMT, CO_NMT_PRE_OPERATIONAL);
        break;
    case CO_NMT_RESET_NODE:
    case CO_NMT_RESET_COMMUNICATION:
        // Only noted here. The next CO_NMT_process returns it, and both reset commands lead to the
        // same result.
        NMT->resetCommand = CO_RESET_COMM;
        break;
    default:
        break;
    }
}

CO_ReturnError_t CO_NMT_init(CO_NMT_t *NMT, CO_EM_t *em, uint8_t nodeId, uint16_t firstHBTime,
                             CO_CANmodule_t *NMT_CANdev, uint16_t NMT_rxIdx, uint16_t CANidRxNMT,
                             CO_CANmodule_t *HB_CANdev, uint16_t HB_txIdx, uint16_t CANidTxHB)
{
    if (!NMT || !em || !NMT_CANdev || !HB_CANdev)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    if (nodeId < 1 || nodeId > 127)
        return CO_ERROR_PARAMETERS;
    NMT->operatingState = CO_NMT_INITIALIZING;
    NMT->heartbeatState = CO_NMT_INITIALIZING;
    NMT->resetCommand = CO_RESET_NOT;
    NMT->nodeId = nodeId;
    NMT->firstHBTime = firstHBTime;
    NMT->HBproducerTimer_ms = 0;
    NMT->HBproducerTime_ms = 0;
    NMT->em = em;
    // Clears the function, so CO_NMT_initCallback has to come after this call.
    NMT->pFunctNMT = nullptr;
    NMT->LEDstep = 0;
    NMT->LEDgreenRun = false;
    NMT->LEDredError = false;
    NMT->HB_CANdev = HB_CANdev;
    NMT->HB_TXbuff = CO_CANtxBufferInit(HB_CANdev, HB_txIdx, CANidTxHB, false, 1, false);
    if (!NMT->HB_TXbuff)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    // The mask compares all 11 identifier bits, so only the NMT identifier reaches receive.
    return CO_CANrxBufferInit(NMT_CANdev, NMT_rxIdx, CANidRxNMT, 0x7FF, false, NMT, receive);
}

void CO_NMT_initCallback(CO_NMT_t *NMT,
                         void (*pFunctNMT)(CO_NMT_internalState_t state, CO_NMT_internalState_t previous))
{
    if (NMT)
        NMT->pFunctNMT = pFunctNMT;
}

void CO_NMT_blinkingProcess50ms(CO_NMT_t *NMT)
{
    if (!NMT)
        return;
    // A 1.2 s cycle of 24 steps: blinking is 200 ms on, 200 ms off; a
    // single flash 200 ms on in the cycle.
    NMT->LEDstep = uint8_t((NMT->LEDstep + 1) % 24);
    // Steps 0 to 3 are on, 4 to 7 off, and so on: step 9 gives 9 / 4 = 2, even, so on.
    const bool blinking = (NMT->LEDstep / 4) % 2 == 0;
    const bool singleFlash = NMT->LEDstep < 4;
    switch (NMT->operatingState) {
    case CO_NMT_OPERATIONAL:
        NMT->LEDgreenRun = true;
        break;
    case CO_NMT_PRE_OPERATIONAL:
        NMT->LEDgreenRun = blinking;
        break;
    case CO_NMT_STOPPED:
        NMT->LEDgreenRun = singleFlash;
        break;
    default:
        NMT->LEDgreenRun = false;
        break;
    }
    NMT->LEDredError = CO_EM_errorRegister(NMT->em) != 0;
}

CO_NMT_reset_cmd_t CO_NMT_process(CO_NMT_t *NMT, uint16_t timeDifference_ms, uint16_t HBtime, uint32_t NMTstartup,
                                  uint8_t /*errorRegister*/, const uint8_t errorBehavior[], uint16_t *timerNext_ms)
{
    if (!NMT || !NMT->HB_TXbuff)
        return CO_RESET_NOT;
    if (NMT->operatingState == CO_NMT_INITIALIZING) {
        sendHeartbeat(NMT, CO_NMT_INITIALIZING); // boot-up
        // Bit 0x04 of the startup value leads straight to operational. The error register is not
        // asked here, unlike in CO_NMT_command.
        changeState(NMT, (NMTstartup & 0x04) ? CO_NMT_OPERATIONAL : CO_NMT_PRE_OPERATIONAL);
        // Marks the new state as announced, so the first heartbeat waits for firstHBTime instead
        // of following the boot-up message as a state change.
        NMT->heartbeatState = NMT->operatingState;
        NMT->HBproducerTimer_ms = NMT->firstHBTime;
        NMT->HBproducerTime_ms = HBtime;
    } else {
        NMT->HBproducerTimer_ms -= timeDifference_ms;
        // With 400 of 1000 ms left and a new period of 500, the timer becomes 400 + 500 - 1000 =
        // -100, so the heartbeat is due now. If it was off before, the first one is due at once.
        if (HBtime != NMT->HBproducerTime_ms) {
            // A master wrote 0x1017: the new period counts from the last
            // heartbeat, not from the end of the old one.
            NMT->HBproducerTimer_ms = NMT->HBproducerTime_ms == 0
                                          ? 0
                                          : NMT->HBproducerTimer_ms + int32_t(HBtime) - int32_t(NMT->HBproducerTime_ms);
            NMT->HBproducerTime_ms = HBtime;
        }
    }

    // Only bus-off is looked at. Value 0 leads to pre-operational, 2 to stopped, and other values
    // keep the node operational. Done before the heartbeat so that this pass already announces the
    // new state.
    if (NMT->operatingState == CO_NMT_OPERATIONAL && errorBehavior && CO_isError(NMT->em, CO_EM_CAN_TX_BUS_OFF)) {
        if (errorBehavior[0] == 0)
            changeState(NMT, CO_NMT_PRE_OPERATIONAL);
        else if (errorBehavior[0] == 2)
            changeState(NMT, CO_NMT_STOPPED);
    }

    if (HBtime != 0) {
        // A change of state is sent at once and restarts the period.
        if (NMT->HBproducerTimer_ms <= 0 || NMT->heartbeatState != NMT->operatingState) {
            sendHeartbeat(NMT, NMT->operatingState);
            NMT->heartbeatState = NMT->operatingState;
            NMT->HBproducerTimer_ms = HBtime;
        }
        // Only lowers the wait the caller passed in, and a timer that has run out gives 0.
        if (timerNext_ms && NMT->HBproducerTimer_ms < *timerNext_ms)
            *timerNext_ms = uint16_t(NMT->HBproducerTimer_ms > 0 ? NMT->HBproducerTimer_ms : 0);
    } else {
        // With the heartbeat off, the state still counts as announced and the timer is held at 0
        // instead of running on below it.
        NMT->heartbeatState = NMT->operatingState;
        NMT->HBproducerTimer_ms = 0;
    }

    // Read and then cleared, so a reset command is returned by one pass only.
    const CO_NMT_reset_cmd_t r = CO_NMT_reset_cmd_t(NMT->resetCommand);
    NMT->resetCommand = CO_RESET_NOT;
    return r;
}

CO_NMT_internalState_t CO_NMT_getInternalState(const CO_NMT_t *NMT)
{
    return NMT ? CO_NMT_internalState_t(NMT->operatingState) : CO_NMT_INITIALIZING;
}
