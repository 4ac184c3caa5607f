#pragma once
// The object dictionary of the unit's CANopen device: the communication
// objects (0x1000 to 0x1F80), the EUROMAP 66 objects of the temperature
// control unit (0x2000 to 0x3080, 0x6406 to 0x75FB) and the stack's further
// objects (0x2100 to 0x2420, 0x6000 to 0x6402), 395 in all. The values live
// in three records, each opened and closed by the marker word 0x55 (checked
// at the thread's start), and in the profile's own records (E66Objekte.h):
//   CO_OD_ROM     communication and identity values, units and decimals
//                 (writable in memory)
//   CO_OD_RAM     error fields, SDO client, PDO parameters, further objects
//   CO_OD_EEPROM  power-on counter and 16 non-volatile integers
// Nothing is stored: a restart of the process brings back every default,
// and every communication reset (also a reset node and the restart after a
// bus-off) those of the communication objects.
//
// Every EUROMAP 66 object is an array with one element at sub-index 1,
// except 0x2600 and 0x2601 (variables) and 0x6F00 (two elements). An entry
// whose object carries a unit parameter names it in u16ParaIndex; the
// callbacks of the set points, output limits and pump values act by it.
//
// PDO defaults ("+ node": the stack adds the node id):
//   RPDO 1  0x200 + node, type 255: 0x2001/1/8, 0x6425/1/8, 0x6611/1/8, 0x6612/1/8
//   RPDO 2  0x300 + node, type 255: 0x7402/1/16, 0x6425/1/8
//   RPDO 3, 4  0x400, 0x500 + node, type 255, nothing mapped
//   RPDO 5-16  not valid, type 254
//   TPDO 1  0x180 + node, type 255, inhibit 30 ms: 0x2002/1/8, 0x2007/1/8,
//           0x2008/1/8, 0x2009/1/8, 0x7400/1/16, 0x7402/1/16
//   TPDO 2  0x280 + node, type 255, inhibit 30 ms: 0x6410/1/16, 0x7400/1/16,
//           0x7401/1/16, 0x3050/1/16
//   TPDO 3, 4  0x380, 0x480 + node, type 255; TPDO 5-16 not valid, type 254
// TPDO 1 and 2 go out when the profile's refresh requests them (the
// periods of 0x6F00); none of their objects detects a change of state.
//
// Threads: the CANopen thread moves the values; other threads may write
// single values whole.

#include "Application/Regler/CANopen/CO_PDO.h"
#include "Application/Regler/CANopen/CO_SDO.h"
#include "Application/Regler/CANopen/CO_SDOclient.h"

constexpr uint32_t CO_OD_FIRST_LAST_WORD = 0x55;
constexpr int CO_NO_RPDO = 16;
constexpr int CO_NO_TPDO = 16;
constexpr int CO_EM_ERROR_STATUS_BYTES = 30;
constexpr int CO_PREDEF_ERROR_FIELD_SIZE = 8;

struct sCO_OD_ROM {
    uint32_t FirstWord;
    uint32_t deviceType;                       // 0x1000
    uint32_t COB_ID_SYNCMessage;               // 0x1005
    uint32_t communicationCyclePeriod;         // 0x1006, us
    uint32_t synchronousWindowLength;          // 0x1007, us
    char manufacturerDeviceName[15];           // 0x1008
    char manufacturerHardwareVersion[15];      // 0x1009
    char manufacturerSoftwareVersion[11];      // 0x100A
    uint32_t storeParameters[1];               // 0x1010
    uint32_t restoreDefaultParameters[1];      // 0x1011
    uint32_t COB_ID_EMCY;                      // 0x1014 (+ node)
    uint16_t inhibitTimeEMCY;                  // 0x1015, 100 us
    uint32_t consumerHeartbeatTime[4];         // 0x1016
    uint16_t producerHeartbeatTime;            // 0x1017, ms
    struct {
        uint8_t maxSubIndex;
        uint32_t vendorID;
        uint32_t productCode;
        uint32_t revisionNumber;
        uint32_t serialNumber;
    } identity;                                // 0x1018
    uint8_t synchronousCounterOverflowValue;   // 0x1019
    uint8_t errorBehavior[6];                  // 0x1029
    struct {
        uint8_t maxSubIndex;
        uint32_t COB_IDClientToServer;
        uint32_t COB_IDServerToClient;
    } SDOServerParameter;                      // 0x1200 (+ node)
    uint32_t NMTStartup;                       // 0x1F80
    uint8_t CANNodeID;                         // 0x2101
    uint16_t CANBitRate;                       // 0x2102
    int32_t variableROMInt32[16];              // 0x2111
    // EUROMAP 66 identification, units (CiA 303-2 coding) and decimals.
    uint32_t u32GeraeteKennungWert;            // 0x2000
    uint32_t u32TemperaturPhysicalUnitField;   // 0x2011, 0x2021, 0x2031, 0x2041: degC
    uint8_t u8TemperaturDecimalDigitsField;    // 0x2012, 0x2022, 0x2032, 0x2042
    uint32_t u32FlowValuePhysicalUnitField;    // 0x2051: l/min
    uint8_t u8FlowValueDecimalDigitsField;     // 0x2052: the flow range's decimals (refreshed)
    uint32_t u32RampValuePhysicalUnitField;    // 0x2061, 0x2071: degC/min
    uint8_t u8RampValueDecimalDigitsField;     // 0x2062, 0x2072: temperature decimals + 1 (refreshed)
    uint32_t u32PressureValuePhysicalUnitField; // 0x2081: bar
    uint8_t u8PressureValueDecimalDigitsField; // 0x2082
    char Manufacturer_Name[15];                // 0x2600
    char Device_Category[15];                  // 0x2601
    uint32_t u32CurrentSensorPhysicalUnitField; // 0x6406
    uint8_t u8CurrentSensorDecimalDigitsField; // 0x6407
    uint32_t u32StellgradPhysicalUnitField;    // 0x6415
    uint8_t u8StellgradDecimalDigitsField;     // 0x6416
    uint32_t u32PhysicalUnitPidTiming;         // 0x6458: second
    uint8_t u8DecimalDigitsPidTiming;          // 0x6459
    uint32_t LastWord;
};

// Trace records the stack brings (no function in the unit).
struct CO_OD_traceConfig_t {
    uint8_t maxSubIndex;
    uint32_t size;
    uint8_t axisNo;
    char name[30];
    char color[20];
    uint32_t map;
    uint8_t format;
    uint8_t trigger;
    int32_t threshold;
};
struct CO_OD_trace_t {
    uint8_t maxSubIndex;
    uint32_t size;
    int32_t value;
    int32_t min;
    int32_t max;
    uint32_t triggerTime;
};

struct sCO_OD_RAM {
    uint32_t FirstWord;
    uint8_t errorRegister;                     // 0x1001
    uint32_t manufacturerStatusRegister;       // 0x1002
    uint8_t preDefinedErrorFieldCount;         // 0x1003 sub-index 0
    uint32_t preDefinedErrorField[CO_PREDEF_ERROR_FIELD_SIZE]; // 0x1003
    CO_SDOclientPar_t SDOClientParameter;      // 0x1280
    CO_RPDOCommPar_t RPDOCommunicationParameter[CO_NO_RPDO]; // 0x1400
    CO_RPDOMapPar_t RPDOMappingParameter[CO_NO_RPDO];        // 0x1600
    CO_TPDOCommPar_t TPDOCommunicationParameter[CO_NO_TPDO]; // 0x1800
    CO_TPDOMapPar_t TPDOMappingParameter[CO_NO_TPDO];        // 0x1A00
    uint8_t errorStatusBits[CO_EM_ERROR_STATUS_BYTES]; // 0x2100 shows the first 10
    uint16_t SYNCCounter;                      // 0x2103
    uint16_t SYNCTime;                         // 0x2104
    uint16_t performance[5];                   // 0x2107: 2 timer cycle (us), 3 longest timer cycle (us),
                                               //         5 longest main-task interval (ms)
    int16_t temperature[1];                    // 0x2108
    int16_t voltage[1];                        // 0x2109
    int32_t variableInt32[32];                 // 0x2110
    struct {
        uint8_t maxSubIndex;
        int64_t I64;
        uint64_t U64;
        float R32;
        double R64;
    } testVar;                                 // 0x2120 (sub-index 5: an empty domain)
    struct {
        uint8_t maxSubIndex;
        char text[30];
        uint64_t epochTimeBaseMs;
        uint32_t epochTimeOffsetMs;
    } time;                                    // 0x2130
    CO_OD_traceConfig_t traceConfig[32];       // 0x2301 to 0x2320
    uint8_t traceEnable;                       // 0x2400
    CO_OD_trace_t trace[32];                   // 0x2401 to 0x2420 (sub-index 5: an empty domain)
    uint8_t readInput8Bit[8];                  // 0x6000
    uint8_t writeOutput8Bit[8];                // 0x6200
    int16_t readAnalogueInput16Bit[12];        // 0x6401
    int16_t writeAnalogueOutput16Bit[8];       // 0x6402
    uint32_t LastWord;
};

struct sCO_OD_EEPROM {
    uint32_t FirstWord;
    uint32_t powerOnCounter;                   // 0x2106
    int32_t variableNVInt32[16];               // 0x2112
    uint32_t LastWord;
};

extern sCO_OD_ROM CO_OD_ROM;
extern sCO_OD_RAM CO_OD_RAM;
extern sCO_OD_EEPROM CO_OD_EEPROM;

// Puts the communication objects (0x1000 to 0x1FFF of CO_OD_ROM and
// CO_OD_RAM: SYNC, emergency, heartbeat, error fields, SDO and PDO
// parameters, start-up) back to their values at process start, as a
// communication reset asks; the profile's objects keep theirs. CANopen
// thread, at every communication reset (CO_KommunikationsReset); single
// bytes are written whole.
void CO_OD_KommunikationZuruecksetzen();

// The table, sorted by index, and one callback slot per entry.
extern const CO_OD_entry_t CO_OD[];
extern const uint16_t CO_OD_NoOfElements;
extern CO_OD_extension_t CO_OD_Extensions[];
