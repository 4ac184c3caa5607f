// CANopen stack: the SDO client channel.
#include "Application/Regler/CANopen/CO_SDOclient.h"

#include "Application/Regler/CANopen/CO_SDO.h"

namespace {

// Opens or closes one SDO client channel on the CAN module according to the two COB-IDs of its
// parameter record. Initialisation judges both identifiers and then binds either a send buffer and
// this receive handler, or an empty receive slot. The handler keeps one 8-byte answer: while
// CANrxNew is set further frames are dropped, so the buffered answer is not overwritten.
void receive(void *object, const platform::CanFrame &frame)
{
    CO_SDOclient_t *SDO_C = static_cast<CO_SDOclient_t *>(object);
    if (frame.dlc != 8 || SDO_C->CANrxNew)
        return;
    std::memcpy(SDO_C->CANrxData, frame.data, 8);
    SDO_C->CANrxNew = true;
    if (SDO_C->pFunctSignal)
        SDO_C->pFunctSignal();
}

// Bit 31 or bit 29 (extended frame) rules an identifier out, as do zero low 11 bits: 0x605 passes,
// 0x80000605 does not.
bool usable(uint32_t cob) { return !(cob & 0x80000000u) && (cob & 0x7FF) != 0 && !(cob & 0x20000000u); }

} // namespace

CO_ReturnError_t CO_SDOclient_init(CO_SDOclient_t *SDO_C, CO_SDO_t *SDO, CO_SDOclientPar_t *SDOClientPar,
                                   CO_CANmodule_t *CANdevRx, uint16_t CANdevRxIdx, CO_CANmodule_t *CANdevTx,
                                   uint16_t CANdevTxIdx)
{
    if (!SDO_C || !SDO || !SDOClientPar || !CANdevRx || !CANdevTx)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    SDO_C->SDOClientPar = SDOClientPar;
    SDO_C->CANdevRx = CANdevRx;
    SDO_C->CANdevRxIdx = CANdevRxIdx;
    SDO_C->CANdevTx = CANdevTx;
    SDO_C->CANdevTxIdx = CANdevTxIdx;
    SDO_C->CANrxNew = false;
    // Cleared here, so CO_SDOclient_initCallback has to come after the initialisation.
    SDO_C->pFunctSignal = nullptr;
    uint32_t toServer = 0;
    uint32_t toClient = 0;
    CO_memLoad(&toServer, &SDOClientPar->COB_IDClientToServer, 4);
    CO_memLoad(&toClient, &SDOClientPar->COB_IDServerToClient, 4);
    SDO_C->valid = usable(toServer) && usable(toClient);
    if (!SDO_C->valid) {
        SDO_C->CANtxBuff = nullptr;
        // A null function leaves the slot out of both the port filters and the frame dispatch.
        return CO_CANrxBufferInit(CANdevRx, CANdevRxIdx, 0, 0, false, nullptr, nullptr);
    }
    SDO_C->CANtxBuff = CO_CANtxBufferInit(CANdevTx, CANdevTxIdx, uint16_t(toServer & 0x7FF), false, 8, false);
    return CO_CANrxBufferInit(CANdevRx, CANdevRxIdx, uint16_t(toClient & 0x7FF), 0x7FF, false, SDO_C, receive);
}

void CO_SDOclient_initCallback(CO_SDOclient_t *SDO_C, void (*pFunctSignal)(void))
{
    if (SDO_C)
        SDO_C->pFunctSignal = pFunctSignal;
}
