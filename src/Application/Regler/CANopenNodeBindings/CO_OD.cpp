// The object dictionary of the unit's CANopen device: defaults and table.
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"

#include "Application/Regler/Drpara.h"

#include <iterator>

// ---- Defaults ----

sCO_OD_ROM CO_OD_ROM = {
    CO_OD_FIRST_LAST_WORD,
    0x00300194u,                 // device type
    0x00000080u,                 // COB-ID SYNC
    0,                           // communication cycle period
    0,                           // synchronous window length
    {'Q', 'V', 'M', ' ', 'E', 'u', 'r', 'o', 'm', 'a', 'p', '6', '6', ' ', ' '},
    "HW QVM K6240",
    {'S', 'W', ' ', 'Z', '2', '0', '2', '4', '-', '2', '5'},
    {0},                         // store parameters: accepted, nothing is stored
    {0},                         // restore default parameters: accepted, nothing is restored
    0x00000080u,                 // COB-ID EMCY (+ node)
    100,                         // inhibit time EMCY, 10 ms
    {0, 0, 0, 0},                // consumer heartbeat times (no consumer)
    1000,                        // producer heartbeat time, ms
    {4, 0, 0, 0, 0},             // identity
    0,                           // synchronous counter overflow value
    {0, 1, 1, 0, 0, 0},          // error behaviour
    {2, 0x600, 0x580},           // SDO server (+ node)
    0,                           // NMT start-up
    32,                          // CAN node id
    250,                         // CAN bit rate
    {},
    CO_OD_FIRST_LAST_WORD,
};

namespace {

constexpr uint32_t NOT_VALID = 0x80000000u;

constexpr CO_RPDOCommPar_t rpdoKomm(int n)
{
    return n < 4 ? CO_RPDOCommPar_t{2, uint32_t(0x200 + 0x100 * n), 255} : CO_RPDOCommPar_t{2, NOT_VALID, 254};
}

constexpr CO_TPDOCommPar_t tpdoKomm(int n)
{
    return n < 4 ? CO_TPDOCommPar_t{6, uint32_t(0x180 + 0x100 * n), 255, uint16_t(n < 2 ? 300 : 0), 0, 0, 0}
                 : CO_TPDOCommPar_t{6, NOT_VALID, 254, 0, 0, 0, 0};
}

#define CO_N16(M) M(0), M(1), M(2), M(3), M(4), M(5), M(6), M(7), M(8), M(9), M(10), M(11), M(12), M(13), M(14), M(15)
#define CO_RPDO_KOMM(n) rpdoKomm(n)
#define CO_TPDO_KOMM(n) tpdoKomm(n)

} // namespace

sCO_OD_RAM CO_OD_RAM = {
    CO_OD_FIRST_LAST_WORD,
    0,                           // error register
    0,                           // manufacturer status register
    0,                           // errors in the pre-defined error field
    {},
    {3, 0, 0, 0},                // SDO client
    {CO_N16(CO_RPDO_KOMM)},
    {
        {4, {0x20010108u, 0x64250108u, 0x66110108u, 0x66120108u}},
        {2, {0x74020110u, 0x64250108u}},
    },
    {CO_N16(CO_TPDO_KOMM)},
    {
        {6, {0x20020108u, 0x20070108u, 0x20080108u, 0x20090108u, 0x74000110u, 0x74020110u}},
        {4, {0x64100110u, 0x74000110u, 0x74010110u, 0x30500110u}},
    },
    {},                          // error-status bits
    0,                           // SYNC counter
    0,                           // SYNC time
    {0, 1000, 0, 0, 0},          // performance: timer cycle 1000 us
    {0},                         // temperature
    {0},                         // voltage
    {},
    {5, 0, 0, 0.0f, 0.0},        // test record
    {3, {}, 0, 0},               // time
    {},
    {},
    {},
    {},
    CO_OD_FIRST_LAST_WORD,
};

sCO_OD_EEPROM CO_OD_EEPROM = {
    CO_OD_FIRST_LAST_WORD,
    0,                           // power-on counter
    {},
    CO_OD_FIRST_LAST_WORD,
};

// ---- Records ----

namespace {

// Attribute shorthands: memory kind, then R readable, W writable, Rm/Tm
// RPDO/TPDO-mappable, C change of state detected, M multi-byte value.
enum : uint16_t {
    ROM = CO_ODA_MEM_ROM,
    RAM = CO_ODA_MEM_RAM,
    EE = CO_ODA_MEM_EEPROM,
    R = CO_ODA_READABLE,
    W = CO_ODA_WRITEABLE,
    Rm = CO_ODA_RPDO_MAPABLE,
    Tm = CO_ODA_TPDO_MAPABLE,
    C = CO_ODA_TPDO_DETECT_COS,
    M = CO_ODA_MB_VALUE,
};

sCO_OD_ROM &ro = CO_OD_ROM;
sCO_OD_RAM &ra = CO_OD_RAM;

CO_OD_entryRecord_t rec1003[9] = {
    {&ra.preDefinedErrorFieldCount, RAM | R | W, 1},
    {&ra.preDefinedErrorField[0], RAM | R | M, 4},
    {&ra.preDefinedErrorField[1], RAM | R | M, 4},
    {&ra.preDefinedErrorField[2], RAM | R | M, 4},
    {&ra.preDefinedErrorField[3], RAM | R | M, 4},
    {&ra.preDefinedErrorField[4], RAM | R | M, 4},
    {&ra.preDefinedErrorField[5], RAM | R | M, 4},
    {&ra.preDefinedErrorField[6], RAM | R | M, 4},
    {&ra.preDefinedErrorField[7], RAM | R | M, 4},
};

CO_OD_entryRecord_t rec1018[5] = {
    {&ro.identity.maxSubIndex, ROM | R, 1},
    {&ro.identity.vendorID, ROM | R | M, 4},
    {&ro.identity.productCode, ROM | R | M, 4},
    {&ro.identity.revisionNumber, ROM | R | M, 4},
    {&ro.identity.serialNumber, ROM | R | M, 4},
};

CO_OD_entryRecord_t rec1200[3] = {
    {&ro.SDOServerParameter.maxSubIndex, ROM | R, 1},
    {&ro.SDOServerParameter.COB_IDClientToServer, ROM | R | M, 4},
    {&ro.SDOServerParameter.COB_IDServerToClient, ROM | R | M, 4},
};

CO_OD_entryRecord_t rec1280[4] = {
    {&ra.SDOClientParameter.maxSubIndex, RAM | R, 1},
    {&ra.SDOClientParameter.COB_IDClientToServer, RAM | R | W | M, 4},
    {&ra.SDOClientParameter.COB_IDServerToClient, RAM | R | W | M, 4},
    {&ra.SDOClientParameter.nodeIDOfTheSDOServer, RAM | R | W, 1},
};

#define CO_REC_RPDO_KOMM(n)                                                                                           \
    {                                                                                                                 \
        {&ra.RPDOCommunicationParameter[n].maxSubIndex, RAM | R, 1},                                                  \
            {&ra.RPDOCommunicationParameter[n].COB_IDUsedByRPDO, RAM | R | W | M, 4},                                 \
            {&ra.RPDOCommunicationParameter[n].transmissionType, RAM | R | W, 1},                                     \
    }
#define CO_REC_MAP(feld, n)                                                                                           \
    {                                                                                                                 \
        {&ra.feld[n].numberOfMappedObjects, RAM | R | W, 1}, {&ra.feld[n].mappedObject[0], RAM | R | W | M, 4},      \
            {&ra.feld[n].mappedObject[1], RAM | R | W | M, 4}, {&ra.feld[n].mappedObject[2], RAM | R | W | M, 4},     \
            {&ra.feld[n].mappedObject[3], RAM | R | W | M, 4}, {&ra.feld[n].mappedObject[4], RAM | R | W | M, 4},     \
            {&ra.feld[n].mappedObject[5], RAM | R | W | M, 4}, {&ra.feld[n].mappedObject[6], RAM | R | W | M, 4},     \
            {&ra.feld[n].mappedObject[7], RAM | R | W | M, 4},                                                        \
    }
#define CO_REC_RPDO_MAP(n) CO_REC_MAP(RPDOMappingParameter, n)
#define CO_REC_TPDO_MAP(n) CO_REC_MAP(TPDOMappingParameter, n)
#define CO_REC_TPDO_KOMM(n)                                                                                           \
    {                                                                                                                 \
        {&ra.TPDOCommunicationParameter[n].maxSubIndex, RAM | R, 1},                                                  \
            {&ra.TPDOCommunicationParameter[n].COB_IDUsedByTPDO, RAM | R | W | M, 4},                                 \
            {&ra.TPDOCommunicationParameter[n].transmissionType, RAM | R | W, 1},                                     \
            {&ra.TPDOCommunicationParameter[n].inhibitTime, RAM | R | W | M, 2},                                      \
            {&ra.TPDOCommunicationParameter[n].compatibilityEntry, RAM | R | W, 1},                                   \
            {&ra.TPDOCommunicationParameter[n].eventTimer, RAM | R | W | M, 2},                                       \
            {&ra.TPDOCommunicationParameter[n].SYNCStartValue, RAM | R | W, 1},                                       \
    }

CO_OD_entryRecord_t rec1400[CO_NO_RPDO][3] = {CO_N16(CO_REC_RPDO_KOMM)};
CO_OD_entryRecord_t rec1600[CO_NO_RPDO][9] = {CO_N16(CO_REC_RPDO_MAP)};
CO_OD_entryRecord_t rec1800[CO_NO_TPDO][7] = {CO_N16(CO_REC_TPDO_KOMM)};
CO_OD_entryRecord_t rec1A00[CO_NO_TPDO][9] = {CO_N16(CO_REC_TPDO_MAP)};

CO_OD_entryRecord_t rec2120[6] = {
    {&ra.testVar.maxSubIndex, RAM | R, 1},
    {&ra.testVar.I64, RAM | R | W | Rm | Tm | M, 8},
    {&ra.testVar.U64, RAM | R | W | Rm | Tm | M, 8},
    {&ra.testVar.R32, RAM | R | W | Rm | Tm | M, 4},
    {&ra.testVar.R64, RAM | R | W | Rm | Tm | M, 8},
    {nullptr, RAM | R | W, 0},
};

CO_OD_entryRecord_t rec2130[4] = {
    {&ra.time.maxSubIndex, RAM | R, 1},
    {&ra.time.text, RAM | R, 30},
    {&ra.time.epochTimeBaseMs, RAM | R | M, 8},
    {&ra.time.epochTimeOffsetMs, RAM | R | M, 4},
};

constexpr int16_t KEIN = INV_PARA_INDEX;

} // namespace

// ---- Table ----

#define CO_PDO_EINTRAG(basis, rec, max, n) {uint16_t((basis) + (n)), max, 0, 0, &rec[n], KEIN}
#define CO_E1400(n) CO_PDO_EINTRAG(0x1400, rec1400, 2, n)
#define CO_E1600(n) CO_PDO_EINTRAG(0x1600, rec1600, 8, n)
#define CO_E1800(n) CO_PDO_EINTRAG(0x1800, rec1800, 6, n)
#define CO_E1A00(n) CO_PDO_EINTRAG(0x1A00, rec1A00, 8, n)

const CO_OD_entry_t CO_OD[] = {
    {0x1000, 0, ROM | R | M, 4, &ro.deviceType, KEIN},
    {0x1001, 0, RAM | R | Tm, 1, &ra.errorRegister, KEIN},
    {0x1002, 0, RAM | R | Tm | M, 4, &ra.manufacturerStatusRegister, KEIN},
    {0x1003, 8, 0, 0, rec1003, KEIN},
    {0x1005, 0, ROM | R | W | M, 4, &ro.COB_ID_SYNCMessage, KEIN},
    {0x1006, 0, ROM | R | W | M, 4, &ro.communicationCyclePeriod, KEIN},
    {0x1007, 0, ROM | R | W | M, 4, &ro.synchronousWindowLength, KEIN},
    {0x1008, 0, ROM | R, 15, ro.manufacturerDeviceName, KEIN},
    {0x1009, 0, ROM | R, 15, ro.manufacturerHardwareVersion, KEIN},
    {0x100A, 0, ROM | R, 11, ro.manufacturerSoftwareVersion, KEIN},
    {0x1010, 1, ROM | R | W | M, 4, ro.storeParameters, KEIN},
    {0x1011, 1, ROM | R | W | M, 4, ro.restoreDefaultParameters, KEIN},
    {0x1014, 0, ROM | R | M, 4, &ro.COB_ID_EMCY, KEIN},
    {0x1015, 0, ROM | R | W | M, 2, &ro.inhibitTimeEMCY, KEIN},
    {0x1016, 4, ROM | R | W | M, 4, ro.consumerHeartbeatTime, KEIN},
    {0x1017, 0, ROM | R | W | M, 2, &ro.producerHeartbeatTime, KEIN},
    {0x1018, 4, 0, 0, rec1018, KEIN},
    {0x1019, 0, ROM | R | W, 1, &ro.synchronousCounterOverflowValue, KEIN},
    {0x1029, 6, ROM | R | W, 1, ro.errorBehavior, KEIN},
    {0x1200, 2, 0, 0, rec1200, KEIN},
    {0x1280, 3, 0, 0, rec1280, KEIN},
    CO_N16(CO_E1400),
    CO_N16(CO_E1600),
    CO_N16(CO_E1800),
    CO_N16(CO_E1A00),
    {0x1F80, 0, ROM | R | W | M, 4, &ro.NMTStartup, KEIN},
    {0x2100, 0, RAM | R | Tm, 10, ra.errorStatusBits, KEIN},
    {0x2101, 0, ROM | R | W, 1, &ro.CANNodeID, KEIN},
    {0x2102, 0, ROM | R | W | M, 2, &ro.CANBitRate, KEIN},
    {0x2103, 0, RAM | R | W | M, 2, &ra.SYNCCounter, KEIN},
    {0x2104, 0, RAM | R | W | M, 2, &ra.SYNCTime, KEIN},
    {0x2106, 0, EE | R | M, 4, &CO_OD_EEPROM.powerOnCounter, KEIN},
    {0x2107, 5, RAM | R | M, 2, ra.performance, KEIN},
    {0x2108, 1, RAM | R | Tm | M, 2, ra.temperature, KEIN},
    {0x2109, 1, RAM | R | Tm | M, 2, ra.voltage, KEIN},
    {0x2110, 32, RAM | R | W | Rm | Tm | M, 4, ra.variableInt32, KEIN},
    {0x2111, 16, ROM | R | W | M, 4, ro.variableROMInt32, KEIN},
    {0x2112, 16, EE | R | W | M, 4, CO_OD_EEPROM.variableNVInt32, KEIN},
    {0x2120, 5, 0, 0, rec2120, KEIN},
    {0x2130, 3, 0, 0, rec2130, KEIN},
    {0x6000, 8, RAM | R | Tm | C, 1, ra.readInput8Bit, KEIN},
    {0x6200, 8, RAM | R | W | Rm, 1, ra.writeOutput8Bit, KEIN},
    {0x6401, 12, RAM | R | Tm | M, 2, ra.readAnalogueInput16Bit, KEIN},
    {0x6402, 8, RAM | R | W | Rm | M, 2, ra.writeAnalogueOutput16Bit, KEIN},
};

const uint16_t CO_OD_NoOfElements = uint16_t(std::size(CO_OD));
CO_OD_extension_t CO_OD_Extensions[std::size(CO_OD)];
