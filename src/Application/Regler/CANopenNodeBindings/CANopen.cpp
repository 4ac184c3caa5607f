// Configuration of the unit's CANopen device.
#include "Application/Regler/CANopenNodeBindings/CANopen.h"

#include "Application/Regler/CANopenNodeBindings/CO_OD.h"

#include <QDebug>
#include <QStringList>

// Builds the CANopen device out of one object set and runs it from a main task and a 1 ms task. A
// communication reset first restores the dictionary, then passes through CO_new, CO_CANinit and
// CO_CANopenInit, which hands each stack object its dictionary fields and buffer numbers. Only the
// end of that chain sets initialised, and until then the processing functions return at once. In a
// 1 ms tick the SYNC result of the receive half is the input of the transmit half. The atomics
// here carry state and requests between threads.
std::atomic<T_BOOL> can_bereit_flag{0};
std::atomic<int> CO_endProgram{0};
std::atomic<uint16_t> CO_timer1ms{0};
std::atomic<int> CO_NMT_state{0};
std::atomic<T_BOOL> CO_PDO_TriggerFlag[16];

namespace {

// The stack's objects, once. They live as long as the process, so that a
// CANopen thread still running at the end never finds them destroyed.
struct Objekte {
    CO_CANmodule_t canModule;
    CO_CANrx_t canRx[CO_NO_CAN_RX];
    CO_CANtx_t canTx[CO_NO_CAN_TX];
    CO_SDO_t sdo;
    CO_EM_t em;
    CO_NMT_t nmt;
    CO_SYNC_t sync;
    CO_RPDO_t rpdo[CO_NO_RPDO];
    CO_TPDO_t tpdo[CO_NO_TPDO];
    CO_SDOclient_t sdoClient;
    CO_time_t timeObject;
    CO_t objects;
};

Objekte &objekte()
{
    // The local static is constructed once even when two threads arrive together, so
    // CO_Notrufobjekt may be the first caller, before CO_new.
    static Objekte *o = new Objekte;
    return *o;
}

// Receive and transmit buffer numbers.
enum : uint16_t {
    // PDO buffers are start plus index: the 16 RPDOs take receive 2 to 17 and the 16 TPDOs
    // transmit 3 to 18, right up against the SDO server's numbers. More PDOs would need the later
    // numbers moved.
    RX_NMT = 0,
    RX_SYNC = 1,
    RX_RPDO = 2,
    RX_SDO_SERVER = 18,
    RX_SDO_CLIENT = 19,
    TX_NMT = 0,
    TX_SYNC = 1,
    TX_EMCY = 2,
    TX_TPDO = 3,
    TX_SDO_SERVER = 19,
    TX_SDO_CLIENT = 20,
    TX_HEARTBEAT = 21,
};

} // namespace

CO_t *CO = nullptr;

// Goes through objekte() rather than CO, which is null until CO_new has run.
CO_EM_t *CO_Notrufobjekt() { return &objekte().em; }

// Allocates nothing on a repeated call: it points the same objects into CO again and clears the
// run state, so a reset can call it any number of times.
CO_ReturnError_t CO_new(void)
{
    Objekte &ob = objekte();
    CO_t &o = ob.objects;
    o.CANmodule[0] = &ob.canModule;
    o.SDO[0] = &ob.sdo;
    o.em = &ob.em;
    o.NMT = &ob.nmt;
    // Stays null until CO_CANopenInit reserves the buffer; CO_sendNMTcommand tests for this.
    o.NMTmasterTxBuff = nullptr;
    o.SYNC = &ob.sync;
    for (int i = 0; i < CO_NO_RPDO; ++i)
        o.RPDO[i] = &ob.rpdo[i];
    for (int i = 0; i < CO_NO_TPDO; ++i)
        o.TPDO[i] = &ob.tpdo[i];
    o.SDOclient = &ob.sdoClient;
    o.TIME = &ob.timeObject;
    o.initialised = false;
    o.ms50 = 0;
    CO = &o;
    return CO_ERROR_NO;
}

CO_ReturnError_t CO_CANinit(unsigned ifIndex, uint16_t bitRate)
{
    if (!CO)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    // Cleared before the module is touched, so a failure here leaves the processing functions
    // idle.
    CO->initialised = false;
    return CO_CANmodule_init(CO->CANmodule[0], ifIndex, objekte().canRx, CO_NO_CAN_RX, objekte().canTx, CO_NO_CAN_TX,
                             bitRate);
}

CO_ReturnError_t CO_CANopenInit(int nodeId)
{
    if (!CO)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    CO->initialised = false;
    // Checked before the narrowing to uint8_t below, where 256 + 32 would otherwise turn into node
    // 32.
    if (nodeId < 1 || nodeId > 127)
        return CO_ERROR_PARAMETERS;
    const uint8_t node = uint8_t(nodeId);
    CO_CANmodule_t *can = CO->CANmodule[0];
    sCO_OD_ROM &ro = CO_OD_ROM;
    sCO_OD_RAM &ra = CO_OD_RAM;

    CO_ReturnError_t r = CO_SDO_init(CO->SDO[0], 0x600u + node, 0x580u + node, 0x1200, CO_OD, CO_OD_NoOfElements,
                                     CO_OD_Extensions, node, can, RX_SDO_SERVER, can, TX_SDO_SERVER);
    if (r)
        return r;
    // The value 0x80 in the dictionary stands for the default and gets the node added: node 32
    // sends on 0xA0. Another value is used as it stands, cut to 11 bits.
    const uint32_t emcy = (ro.COB_ID_EMCY & 0x7FF) == 0x80 ? 0x80u + node : ro.COB_ID_EMCY & 0x7FF;
    r = CO_EM_init(CO->em, CO->SDO[0], ra.errorStatusBits, CO_EM_ERROR_STATUS_BYTES, &ra.errorRegister,
                   &ra.preDefinedErrorFieldCount, ra.preDefinedErrorField, CO_PREDEF_ERROR_FIELD_SIZE, can, TX_EMCY,
                   uint16_t(emcy));
    if (r)
        return r;
    r = CO_NMT_init(CO->NMT, CO->em, node, 500, can, RX_NMT, 0x000, can, TX_HEARTBEAT, uint16_t(0x700 + node));
    if (r)
        return r;
    CO->NMTmasterTxBuff = CO_CANtxBufferInit(can, TX_NMT, 0x000, false, 2, false);
    r = CO_SYNC_init(CO->SYNC, CO->em, CO->SDO[0], &CO->NMT->operatingState, ro.COB_ID_SYNCMessage,
                     ro.communicationCyclePeriod, ro.synchronousCounterOverflowValue, can, RX_SYNC, can, TX_SYNC);
    if (r)
        return r;
    for (int i = 0; i < CO_NO_RPDO; ++i) {
        // The first four RPDOs get the default ids 0x200, 0x300, 0x400 and 0x500 without the node,
        // the same values rpdoKomm puts into the dictionary; the others get 0.
        r = CO_RPDO_init(CO->RPDO[i], CO->em, CO->SDO[0], &CO->NMT->operatingState, node,
                         uint16_t(i < 4 ? 0x200 + 0x100 * i : 0), 0, &ra.RPDOCommunicationParameter[i],
                         &ra.RPDOMappingParameter[i], uint16_t(0x1400 + i), uint16_t(0x1600 + i), can,
                         uint16_t(RX_RPDO + i));
        if (r)
            return r;
    }
    for (int i = 0; i < CO_NO_TPDO; ++i) {
        r = CO_TPDO_init(CO->TPDO[i], CO->em, CO->SDO[0], CO->SYNC, &CO->NMT->operatingState, node,
                         uint16_t(i < 4 ? 0x180 + 0x100 * i : 0), 0, &ra.TPDOCommunicationParameter[i],
                         &ra.TPDOMappingParameter[i], uint16_t(0x1800 + i), uint16_t(0x1A00 + i), can,
                         uint16_t(TX_TPDO + i));
        if (r)
            return r;
    }
    r = CO_SDOclient_init(CO->SDOclient, CO->SDO[0], &ra.SDOClientParameter, can, RX_SDO_CLIENT, can, TX_SDO_CLIENT);
    if (r)
        return r;
    CO->ms50 = 0;
    // Set last, after every object has been initialised without error.
    CO->initialised = true;
    return CO_ERROR_NO;
}

CO_ReturnError_t CO_init(unsigned ifIndex, int nodeId, uint16_t bitRate)
{
    CO_ReturnError_t r = CO_new();
    if (!r)
        r = CO_CANinit(ifIndex, bitRate);
    if (!r)
        r = CO_CANopenInit(nodeId);
    // CO_new has set CO by now, so CO_delete can close the port even if CO_CANinit failed.
    if (r)
        CO_delete(ifIndex);
    return r;
}

CO_ReturnError_t CO_KommunikationsReset(unsigned ifIndex, int nodeId)
{
    // What a master wrote into the communication objects (a PDO's COB-ID,
    // the heartbeat time, ...) gives way to their power-on values.
    CO_OD_KommunikationZuruecksetzen();
    // Must follow the restore, because the initialisation reads COB-IDs and periods from the
    // dictionary.
    return CO_init(ifIndex, nodeId, 0);
}

void CO_delete(unsigned /*ifIndex*/)
{
    if (!CO)
        return;
    CO->initialised = false;
    CO_CANsetConfigurationMode(CO->CANmodule[0]);
    CO_CANmodule_disable(CO->CANmodule[0]);
}

CO_NMT_reset_cmd_t CO_process(CO_t *co, uint16_t timeDifference_ms, uint16_t *timerNext_ms)
{
    if (!co || !co->initialised)
        return CO_RESET_NOT;
    // Sampled before CO_NMT_process, so a state change made in this pass reaches the SDO server
    // and emergencies in the next one.
    const uint8_t state = co->NMT->operatingState;
    const bool preOrOperational = state == CO_NMT_PRE_OPERATIONAL || state == CO_NMT_OPERATIONAL;
    // The remainder carries over: passes of 30 and 30 ms give one light step and leave 10 ms, and
    // a late pass of 120 ms makes up two steps.
    co->ms50 = uint16_t(co->ms50 + timeDifference_ms);
    while (co->ms50 >= 50) {
        co->ms50 -= 50;
        CO_NMT_blinkingProcess50ms(co->NMT);
    }
    if (timerNext_ms && *timerNext_ms > 50)
        *timerNext_ms = 50;
    const sCO_OD_ROM &ro = CO_OD_ROM;
    CO_SDO_process(co->SDO[0], preOrOperational, timeDifference_ms, 1000, timerNext_ms);
    // The factor 10 turns milliseconds into the 100 µs unit of the inhibit time: 5 ms count as 50,
    // and the default of 100 is 10 ms.
    CO_EM_process(co->em, preOrOperational, uint32_t(timeDifference_ms) * 10, ro.inhibitTimeEMCY, timerNext_ms);
    const CO_NMT_reset_cmd_t reset =
        CO_NMT_process(co->NMT, timeDifference_ms, ro.producerHeartbeatTime, ro.NMTStartup,
                       CO_EM_errorRegister(co->em), ro.errorBehavior, timerNext_ms);
    CO_NMT_state = co->NMT->operatingState;
    return reset;
}

bool_t CO_process_SYNC_RPDO(CO_t *co, uint32_t timeDifference_us)
{
    if (!co || !co->initialised)
        return false;
    bool_t syncWas = false;
    // Result 1 is a SYNC in this tick; result 2 is the end of the synchronous window, after which
    // synchronous PDOs still waiting to be sent are discarded.
    switch (CO_SYNC_process(co->SYNC, timeDifference_us, CO_OD_ROM.synchronousWindowLength)) {
    case 1:
        syncWas = true;
        break;
    case 2:
        CO_CANclearPendingSyncPDOs(co->CANmodule[0]);
        break;
    default:
        break;
    }
    for (int i = 0; i < CO_NO_RPDO; ++i)
        CO_RPDO_process(co->RPDO[i], syncWas);
    return syncWas;
}

void CO_process_TPDO(CO_t *co, bool_t syncWas, uint32_t timeDifference_us)
{
    if (!co || !co->initialised)
        return;
    for (int i = 0; i < CO_NO_TPDO; ++i) {
        CO_TPDO_t *t = co->TPDO[i];
        // The exchange reads and clears in one step, so a trigger set by another thread just
        // afterwards is kept for the next tick. Change of state is tested only when no request is
        // pending already.
        if (CO_PDO_TriggerFlag[i].exchange(0) != 0)
            t->sendRequest = true;
        else if (!t->sendRequest)
            t->sendRequest = CO_TPDOisCOS(t);
        CO_TPDO_process(t, syncWas, timeDifference_us);
    }
}

CO_ReturnError_t CO_sendNMTcommand(CO_t *co, uint8_t command, uint8_t nodeID)
{
    if (!co || !co->initialised || !co->NMTmasterTxBuff)
        return CO_ERROR_ILLEGAL_ARGUMENT;
    co->NMTmasterTxBuff->data[0] = command;
    co->NMTmasterTxBuff->data[1] = nodeID;
    // The node applies the command to itself before sending, so the local change stands even if
    // CO_CANsend returns an error.
    if (nodeID == 0 || nodeID == co->NMT->nodeId)
        CO_NMT_command(co->NMT, command);
    return CO_CANsend(co->CANmodule[0], co->NMTmasterTxBuff);
}

void CO_errExit(const char *text)
{
    qDebug().noquote() << QStringLiteral("CAN Error Exit: ") + QString::fromUtf8(text);
}

void CO_error(uint32_t err)
{
    qDebug().noquote() << QStringLiteral("CAN Error: ") + QString::number(err);
}

void CO_errorFrame(uint32_t id)
{
    const uint32_t klasse = id & platform::CAN_ID_EXT_MASK;
    QStringList namen;
    if (klasse & platform::CAN_ERROR_TX_TIMEOUT)
        namen << QStringLiteral("transmit time-out");
    if (klasse & platform::CAN_ERROR_BUS_OFF)
        namen << QStringLiteral("bus-off");
    QString zeile = QStringLiteral("CAN Error: error frame, class 0x") + QString::number(klasse, 16).toUpper();
    // A class with neither named bit is still logged, by its hexadecimal value alone.
    if (!namen.isEmpty())
        zeile += QStringLiteral(" (") + namen.join(QStringLiteral(", ")) + QLatin1Char(')');
    qDebug().noquote() << zeile;
}
