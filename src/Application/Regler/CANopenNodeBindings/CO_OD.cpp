// The object dictionary of the unit's CANopen device: defaults and table.
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"

#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drpara.h"

#include <cstddef>
#include <iterator>
#include <type_traits>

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
    0x01000142u,                 // device identification
    0x002D0000u,                 // temperature unit: degC
    1,                           // temperature decimals
    0x00444700u,                 // flow unit: l/min
    0,                           // flow decimals (refreshed from the flow range)
    0x002D4700u,                 // ramp unit: degC/min
    1,                           // ramp decimals (refreshed from the temperature range)
    0x004E0000u,                 // pressure unit: bar
    1,                           // pressure decimals
    " Harlow       ",
    " H/C Device   ",
    0x00000001u,                 // current sensor unit
    1,                           // current sensor decimals
    0x00000001u,                 // output unit
    1,                           // output decimals
    0x00030000u,                 // PID timing unit: second
    0,                           // PID timing decimals
    CO_OD_FIRST_LAST_WORD,
};

namespace {

// Bit 31 of a PDO's COB-ID marks the PDO as not in use (CiA 301), so a master can enable it later
// by writing a COB-ID without this bit.
constexpr uint32_t NOT_VALID = 0x80000000u;

// RPDO n + 1: the first four get 0x200, 0x300, 0x400 and 0x500 and type 255, the rest are
// disabled. The ids carry no node, as the record is filled before a node id is known to the stack.
// The leading 2 is the highest sub-index.
constexpr CO_RPDOCommPar_t rpdoKomm(int n)
{
    return n < 4 ? CO_RPDOCommPar_t{2, uint32_t(0x200 + 0x100 * n), 255} : CO_RPDOCommPar_t{2, NOT_VALID, 254};
}

// Same scheme as rpdoKomm with 0x180, 0x280, 0x380 and 0x480. Only the first two have an inhibit
// time, 300 in units of 100 µs, so the same TPDO goes out at most once in 30 ms. Event timer and
// SYNC start value are 0 throughout.
constexpr CO_TPDOCommPar_t tpdoKomm(int n)
{
    return n < 4 ? CO_TPDOCommPar_t{6, uint32_t(0x180 + 0x100 * n), 255, uint16_t(n < 2 ? 300 : 0), 0, 0, 0}
                 : CO_TPDOCommPar_t{6, NOT_VALID, 254, 0, 0, 0, 0};
}

// Expands to M(0) to M(15) separated by commas, which fits an initialiser list. M has to be the
// name of a macro or function: a braced initialiser passed directly would be split at its commas.
#define CO_N16(M) M(0), M(1), M(2), M(3), M(4), M(5), M(6), M(7), M(8), M(9), M(10), M(11), M(12), M(13), M(14), M(15)
// Reuses CO_N16 for the first half, so both lists count from 0 without a gap.
#define CO_N32(M)                                                                                                     \
    CO_N16(M), M(16), M(17), M(18), M(19), M(20), M(21), M(22), M(23), M(24), M(25), M(26), M(27), M(28), M(29),     \
        M(30), M(31)
#define CO_RPDO_KOMM(n) rpdoKomm(n)
#define CO_TPDO_KOMM(n) tpdoKomm(n)
// Values in sub-index order: highest sub-index 8, size 1000, axis 0, empty name and colour, then
// map, format, trigger and threshold at 0.
#define CO_TRACE_KONF(n) CO_OD_traceConfig_t{8, 1000, 0, {}, {}, 0, 0, 0, 0}
// Highest sub-index 6 but only five values after it, because sub-index 5 has no variable; see
// CO_REC_TRACE.
#define CO_TRACE(n) CO_OD_trace_t{6, 0, 0, 0, 0, 0}

} // namespace

// A mapping entry is index, sub-index and length in bits: 0x74020110 is object 0x7402, sub-index
// 1, 16 bits. The lengths of one PDO may add up to 64 bits at most. TPDO 1 (4 x 8 + 2 x 16) and
// TPDO 2 (4 x 16) are both full, so another object there needs one taken out; RPDO 1 uses 32 bits
// and RPDO 2 uses 24. PDOs without a line here start with no mapped object.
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
    {CO_N32(CO_TRACE_KONF)},
    0,                           // trace enable
    {CO_N32(CO_TRACE)},
    {},
    {},
    {},
    {},
    CO_OD_FIRST_LAST_WORD,
};

// A communication reset leaves this record alone: CO_OD_KommunikationZuruecksetzen copies back
// parts of the ROM and RAM records only.
sCO_OD_EEPROM CO_OD_EEPROM = {
    CO_OD_FIRST_LAST_WORD,
    0,                           // power-on counter
    {},
    CO_OD_FIRST_LAST_WORD,
};

// ---- Power-on values of the communication objects ----

namespace {

// Copies of the records as the process started (initialised after the
// records above, in this file's order).
const sCO_OD_ROM einschaltROM = CO_OD_ROM;
// Has to stay below the definition of CO_OD_RAM: within one source file, objects are initialised
// in the order they are written.
const sCO_OD_RAM einschaltRAM = CO_OD_RAM;

// The communication objects' part of a record: its fields from VON up to,
// not including, BIS.
template <typename R>
void ZurueckAufEinschaltwerte(R &record, const R &einschalt, size_t von, size_t bis)
{
    // Both pointers move by the same offset, so each field gets its own start value. BIS must not
    // lie before VON, since the unsigned difference would wrap to a huge length.
    CO_memStore(reinterpret_cast<uint8_t *>(&record) + von, reinterpret_cast<const uint8_t *>(&einschalt) + von,
                bis - von);
}

} // namespace

// The member order of the two records decides what is restored. A communication field placed
// behind CANNodeID or errorStatusBits would keep what a master wrote, and a manufacturer field
// placed before them would lose it. Node id, bit rate, error-status bits, trace set-up and test
// variables therefore survive a reset, while the error register and the error history return to
// their start values.
void CO_OD_KommunikationZuruecksetzen()
{
    static_assert(std::is_standard_layout<sCO_OD_ROM>::value && std::is_standard_layout<sCO_OD_RAM>::value,
                  "fields are located by offsetof");
    // 0x1000 to 0x1F80; 0x2101 on is the manufacturer's.
    ZurueckAufEinschaltwerte(CO_OD_ROM, einschaltROM, offsetof(sCO_OD_ROM, deviceType),
                             offsetof(sCO_OD_ROM, CANNodeID));
    // 0x1001 to 0x1A0F; the error-status bits (0x2100) on are the
    // manufacturer's.
    ZurueckAufEinschaltwerte(CO_OD_RAM, einschaltRAM, offsetof(sCO_OD_RAM, errorRegister),
                             offsetof(sCO_OD_RAM, errorStatusBits));
}

// ---- Records ----

namespace {

// Attribute shorthands: memory kind, then R readable, W writable, Rm/Tm
// RPDO/TPDO-mappable, C change of state detected, M multi-byte value.
enum : uint16_t {
    // The attributes are combined by OR, one memory kind with the access rights. M is set on
    // numbers of two or more bytes and left out for single bytes and text. Rm and Tm only permit a
    // mapping; what is really mapped stands in the mapping parameters.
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

// Short names for the tables below. They refer to the live records, not to the start copies, so
// the dictionary shows each change at once.
sCO_OD_ROM &ro = CO_OD_ROM;
sCO_OD_RAM &ra = CO_OD_RAM;

// The position in a record array is the sub-index, here and in the arrays below, so elements can't
// be reordered or left out. The size is the highest sub-index plus one, and the 8 in the row of
// 0x1003 has to agree with it. The count in sub-index 0 is writable because CiA 301 lets a master
// clear the error history by writing 0 there; the errors themselves can only be read.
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

// Sub-index 0 holds 4, the highest sub-index, and the four identity numbers follow as read-only
// values.
CO_OD_entryRecord_t rec1018[5] = {
    {&ro.identity.maxSubIndex, ROM | R, 1},
    {&ro.identity.vendorID, ROM | R | M, 4},
    {&ro.identity.productCode, ROM | R | M, 4},
    {&ro.identity.revisionNumber, ROM | R | M, 4},
    {&ro.identity.serialNumber, ROM | R | M, 4},
};

// Read-only: the server's ids are not taken from these fields, as CO_CANopenInit builds them from
// the node id and passes them to CO_SDO_init.
CO_OD_entryRecord_t rec1200[3] = {
    {&ro.SDOServerParameter.maxSubIndex, ROM | R, 1},
    {&ro.SDOServerParameter.COB_IDClientToServer, ROM | R | M, 4},
    {&ro.SDOServerParameter.COB_IDServerToClient, ROM | R | M, 4},
};

// The ids and the server node can be written, unlike those of the server record. CO_CANopenInit
// gives the client the address of the same fields.
CO_OD_entryRecord_t rec1280[4] = {
    {&ra.SDOClientParameter.maxSubIndex, RAM | R, 1},
    {&ra.SDOClientParameter.COB_IDClientToServer, RAM | R | W | M, 4},
    {&ra.SDOClientParameter.COB_IDServerToClient, RAM | R | W | M, 4},
    {&ra.SDOClientParameter.nodeIDOfTheSDOServer, RAM | R | W, 1},
};

// One RPDO's communication record, sub-indices 0 to 2. The elements point at the very fields
// CO_RPDO_init was given, so the dictionary and the stack share one copy.
#define CO_REC_RPDO_KOMM(n)                                                                                           \
    {                                                                                                                 \
        {&ra.RPDOCommunicationParameter[n].maxSubIndex, RAM | R, 1},                                                  \
            {&ra.RPDOCommunicationParameter[n].COB_IDUsedByRPDO, RAM | R | W | M, 4},                                 \
            {&ra.RPDOCommunicationParameter[n].transmissionType, RAM | R | W, 1},                                     \
    }
// FELD is pasted in as a member name of the RAM record, which lets both directions share this
// text. Eight mapped objects are enough for a frame of 8 bytes when each takes at least one byte.
// The count in sub-index 0 is writable because a remapping under CiA 301 sets it to 0, writes the
// entries and then sets the new count.
#define CO_REC_MAP(feld, n)                                                                                           \
    {                                                                                                                 \
        {&ra.feld[n].numberOfMappedObjects, RAM | R | W, 1}, {&ra.feld[n].mappedObject[0], RAM | R | W | M, 4},      \
            {&ra.feld[n].mappedObject[1], RAM | R | W | M, 4}, {&ra.feld[n].mappedObject[2], RAM | R | W | M, 4},     \
            {&ra.feld[n].mappedObject[3], RAM | R | W | M, 4}, {&ra.feld[n].mappedObject[4], RAM | R | W | M, 4},     \
            {&ra.feld[n].mappedObject[5], RAM | R | W | M, 4}, {&ra.feld[n].mappedObject[6], RAM | R | W | M, 4},     \
            {&ra.feld[n].mappedObject[7], RAM | R | W | M, 4},                                                        \
    }
// CO_N16 passes nothing but the index, so these two wrappers fix the member name.
#define CO_REC_RPDO_MAP(n) CO_REC_MAP(RPDOMappingParameter, n)
#define CO_REC_TPDO_MAP(n) CO_REC_MAP(TPDOMappingParameter, n)
// One TPDO's communication record, sub-indices 0 to 6. The lengths must match the fields: inhibit
// time and event timer have 2 bytes and carry M, the compatibility entry and the SYNC start value
// have 1.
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

// Row n describes object 0x1400 + n. CO_N16 always supplies 16 rows: a smaller CO_NO_RPDO would
// not compile, and a larger one would leave the rows behind them with null pointers. The same
// holds for the three arrays below.
CO_OD_entryRecord_t rec1400[CO_NO_RPDO][3] = {CO_N16(CO_REC_RPDO_KOMM)};
CO_OD_entryRecord_t rec1600[CO_NO_RPDO][9] = {CO_N16(CO_REC_RPDO_MAP)};
CO_OD_entryRecord_t rec1800[CO_NO_TPDO][7] = {CO_N16(CO_REC_TPDO_KOMM)};
CO_OD_entryRecord_t rec1A00[CO_NO_TPDO][9] = {CO_N16(CO_REC_TPDO_MAP)};

// All four numbers may be mapped in both directions. An 8-byte value fills a whole PDO, while R32
// leaves room for another 4 bytes. The last element has neither variable nor length; it keeps the
// array as long as the highest sub-index 5 promises.
CO_OD_entryRecord_t rec2120[6] = {
    {&ra.testVar.maxSubIndex, RAM | R, 1},
    {&ra.testVar.I64, RAM | R | W | Rm | Tm | M, 8},
    {&ra.testVar.U64, RAM | R | W | Rm | Tm | M, 8},
    {&ra.testVar.R32, RAM | R | W | Rm | Tm | M, 4},
    {&ra.testVar.R64, RAM | R | W | Rm | Tm | M, 8},
    {nullptr, RAM | R | W, 0},
};

// Nothing here can be written over the bus. The text has a fixed length of 30 bytes and no M,
// since it is not a number; base and offset are separate values of 8 and 4 bytes.
CO_OD_entryRecord_t rec2130[4] = {
    {&ra.time.maxSubIndex, RAM | R, 1},
    {&ra.time.text, RAM | R, 30},
    {&ra.time.epochTimeBaseMs, RAM | R | M, 8},
    {&ra.time.epochTimeOffsetMs, RAM | R | M, 4},
};

// Name and colour are arrays of 30 and 20 bytes and are given without the address operator; the
// lengths here have to follow the declared sizes, or an access would run into the next field.
#define CO_REC_TRACE_KONF(n)                                                                                          \
    {                                                                                                                 \
        {&ra.traceConfig[n].maxSubIndex, RAM | R, 1}, {&ra.traceConfig[n].size, RAM | R | W | M, 4},                 \
            {&ra.traceConfig[n].axisNo, RAM | R | W, 1}, {ra.traceConfig[n].name, RAM | R | W, 30},                  \
            {ra.traceConfig[n].color, RAM | R | W, 20}, {&ra.traceConfig[n].map, RAM | R | W | M, 4},                \
            {&ra.traceConfig[n].format, RAM | R | W, 1}, {&ra.traceConfig[n].trigger, RAM | R | W, 1},               \
            {&ra.traceConfig[n].threshold, RAM | R | W | M, 4},                                                       \
    }
// Sub-index 5 has a null pointer and length 0, and it must stay so that the trigger time keeps
// sub-index 6. Only the current value can be mapped, and only into a TPDO.
#define CO_REC_TRACE(n)                                                                                               \
    {                                                                                                                 \
        {&ra.trace[n].maxSubIndex, RAM | R, 1}, {&ra.trace[n].size, RAM | R | M, 4},                                  \
            {&ra.trace[n].value, RAM | R | Tm | M, 4}, {&ra.trace[n].min, RAM | R | M, 4},                           \
            {&ra.trace[n].max, RAM | R | M, 4}, {nullptr, RAM | R, 0}, {&ra.trace[n].triggerTime, RAM | R | M, 4},   \
    }

// Row n serves object 0x2301 + n, and rec2401 likewise 0x2401 + n, so the same n is one trace
// channel in both arrays.
CO_OD_entryRecord_t rec2301[32][9] = {CO_N32(CO_REC_TRACE_KONF)};
CO_OD_entryRecord_t rec2401[32][7] = {CO_N32(CO_REC_TRACE)};

// Fills the last column of rows that belong to no unit parameter. Other rows name theirs there,
// such as SOLLWERT1 for 0x7402.
constexpr int16_t KEIN = INV_PARA_INDEX;

sCO_OD_RAM_QZM &q = CO_OD_RAM_QZM;
AlarmBlockData *const ab = st_AlarmBlockData;
// Indexed with the E66_SLOT constants, so a row can't drift from the mirror slot that supplies its
// value.
T_INTEGER16 *const slot = CO_OD_RAM_QZM.anz_parameter;

} // namespace

// ---- Table ----

#define CO_PDO_EINTRAG(basis, rec, max, n) {uint16_t((basis) + (n)), max, 0, 0, &rec[n], KEIN}
// Attribute and length are 0 because a record's elements carry their own. With n = 3 the row is
// 0x1403 and points at rec1400[3], the fourth RPDO. The highest sub-index, here 2, has to be one
// less than the columns of the array.
#define CO_E1400(n) CO_PDO_EINTRAG(0x1400, rec1400, 2, n)
#define CO_E1600(n) CO_PDO_EINTRAG(0x1600, rec1600, 8, n)
#define CO_E1800(n) CO_PDO_EINTRAG(0x1800, rec1800, 6, n)
#define CO_E1A00(n) CO_PDO_EINTRAG(0x1A00, rec1A00, 8, n)
// Here rec2301[n] decays to the address of its first element, the same address &rec[n] gives
// above. The 32 rows cover 0x2301 to 0x2320 and end before 0x2400.
#define CO_E2301(n) {uint16_t(0x2301 + (n)), 8, 0, 0, rec2301[n], KEIN}
#define CO_E2401(n) {uint16_t(0x2401 + (n)), 6, 0, 0, rec2401[n], KEIN}
// Alarm block n + 1: links, type, action, state, reset; input values,
// level, hysteresis.
#define CO_E65(n)                                                                                                     \
    {uint16_t(0x6503 + 16 * (n)), 1, RAM | R | W | M, 4, &ab[n].link_input, KEIN},                                    \
        {uint16_t(0x6505 + 16 * (n)), 1, RAM | R | W | M, 4, &ab[n].alternate_link_input, KEIN},                      \
        {uint16_t(0x6508 + 16 * (n)), 1, RAM | R | W, 1, &ab[n].type, KEIN},                                          \
        {uint16_t(0x6509 + 16 * (n)), 1, RAM | R | W, 1, &ab[n].action, KEIN},                                        \
        {uint16_t(0x650D + 16 * (n)), 1, RAM | R, 1, &ab[n].status, KEIN},                                            \
        {uint16_t(0x650E + 16 * (n)), 1, RAM | W, 1, &ab[n].reset, KEIN}
// For n = 15 this gives 0x75F0, 0x75F4, 0x75FA and 0x75FB. The two input values are only read and
// may go into a TPDO; level and hysteresis are written by SDO and can't be mapped. The inputs live
// in CO_OD_RAM_QZM and the limits in the block record, so a block's data comes from two places.
#define CO_E75(n)                                                                                                     \
    {uint16_t(0x7500 + 16 * (n)), 1, RAM | R | Tm | M, 2, &q.alX_input[n], KEIN},                                     \
        {uint16_t(0x7504 + 16 * (n)), 1, RAM | R | Tm | M, 2, &q.alX_alternate_input[n], KEIN},                       \
        {uint16_t(0x750A + 16 * (n)), 1, RAM | R | W | M, 2, &ab[n].level, KEIN},                                     \
        {uint16_t(0x750B + 16 * (n)), 1, RAM | R | W | M, 2, &ab[n].hyst, KEIN}

// The columns are index, highest sub-index, attributes, length, data and unit parameter. A row
// with highest sub-index 0 is a single variable. One with attributes and a higher number is an
// array whose data starts at sub-index 1: 0x6F00 has 2 and length 4, so sub-index 2 is the second
// period, 4 bytes on. One with attributes 0 is a record. Rows must rise by index, because
// CANopenNode finds an object by binary search. Rows may share a variable: what is written to
// 0x2005 is read back at 0x2006.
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
    // EUROMAP 66, manufacturer area
    {0x2000, 1, ROM | R | M, 4, &ro.u32GeraeteKennungWert, KEIN},
    {0x2001, 1, RAM | R | W | Rm | Tm, 1, &q.NPDI_Control_Word, KEIN},
    {0x2002, 1, RAM | R | Rm | Tm, 1, &q.NPDI_Status_Information, KEIN},
    {0x2003, 1, RAM | W | Rm | Tm, 1, &q.controller_mode, KEIN},
    {0x2004, 1, RAM | R | Rm | Tm, 1, &q.controller_mode_display, KEIN},
    {0x2005, 1, RAM | W | Rm | Tm, 1, &q.controller_switch_off_mode, KEIN},
    {0x2006, 1, RAM | R | Rm | Tm, 1, &q.controller_switch_off_mode, KEIN},
    {0x2007, 1, RAM | R | Rm | Tm, 1, &q.switch_off_status, KEIN},
    {0x2008, 1, RAM | R | Rm | Tm, 1, &q.error_status, KEIN},
    {0x2009, 1, RAM | R | Rm | Tm, 1, &q.control_errors, KEIN},
    {0x2011, 1, ROM | R | Tm | M, 4, &ro.u32TemperaturPhysicalUnitField, KEIN},
    {0x2012, 1, ROM | R | Tm, 1, &ro.u8TemperaturDecimalDigitsField, KEIN},
    {0x2021, 1, ROM | R | Tm | M, 4, &ro.u32TemperaturPhysicalUnitField, KEIN},
    {0x2022, 1, ROM | R | Tm, 1, &ro.u8TemperaturDecimalDigitsField, KEIN},
    {0x2031, 1, ROM | R | Tm | M, 4, &ro.u32TemperaturPhysicalUnitField, KEIN},
    {0x2032, 1, ROM | R | Tm, 1, &ro.u8TemperaturDecimalDigitsField, KEIN},
    {0x2041, 1, ROM | R | Tm | M, 4, &ro.u32TemperaturPhysicalUnitField, KEIN},
    {0x2042, 1, ROM | R | Tm, 1, &ro.u8TemperaturDecimalDigitsField, KEIN},
    {0x2051, 1, ROM | R | Tm | M, 4, &ro.u32FlowValuePhysicalUnitField, KEIN},
    {0x2052, 1, ROM | R | Tm, 1, &ro.u8FlowValueDecimalDigitsField, KEIN},
    {0x2061, 1, ROM | R | Tm | M, 4, &ro.u32RampValuePhysicalUnitField, KEIN},
    {0x2062, 1, ROM | R | Tm, 1, &ro.u8RampValueDecimalDigitsField, KEIN},
    {0x2071, 1, ROM | R | Tm | M, 4, &ro.u32RampValuePhysicalUnitField, KEIN},
    {0x2072, 1, ROM | R | Tm, 1, &ro.u8RampValueDecimalDigitsField, KEIN},
    {0x2081, 1, ROM | R | Tm | M, 4, &ro.u32PressureValuePhysicalUnitField, KEIN},
    {0x2082, 1, ROM | R | Tm, 1, &ro.u8PressureValueDecimalDigitsField, KEIN},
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
    CO_N32(CO_E2301),
    {0x2400, 0, RAM | R | W, 1, &ra.traceEnable, KEIN},
    CO_N32(CO_E2401),
    {0x2600, 0, ROM | R, 15, ro.Manufacturer_Name, KEIN},
    {0x2601, 0, ROM | R, 15, ro.Device_Category, KEIN},
    {0x3010, 1, RAM | R | Tm | M, 2, &slot[E66_SLOT_VORLAUF], ISTWERT_VORLAUF},
    {0x3020, 1, RAM | R | Tm | M, 2, &slot[E66_SLOT_RUECKLAUF], ISTWERT_RUECKLAUF},
    {0x3030, 1, RAM | R | Tm | M, 2, &q.DiffRV_3030, KEIN},
    {0x3040, 1, RAM | R | Tm | M, 2, &q.ExtSensor_3040, KEIN},
    {0x3050, 1, RAM | R | Tm | M, 2, &slot[E66_SLOT_DURCHFLUSS], ISTWERT_DURCHFLUSS},
    {0x3060, 1, RAM | R | M, 2, &slot[E66_SLOT_RAMPE_STEIGEND], RAMPE_STEIGEND},
    {0x3070, 1, RAM | R | M, 2, &slot[E66_SLOT_RAMPE_FALLEND], RAMPE_FALLEND},
    {0x3080, 1, RAM | R | Tm | M, 2, &slot[E66_SLOT_DRUCK_VL], ISTWERT_DRUCK_VL},
    {0x6000, 8, RAM | R | Tm | C, 1, ra.readInput8Bit, KEIN},
    {0x6200, 8, RAM | R | W | Rm, 1, ra.writeOutput8Bit, KEIN},
    {0x6401, 12, RAM | R | Tm | M, 2, ra.readAnalogueInput16Bit, KEIN},
    {0x6402, 8, RAM | R | W | Rm | M, 2, ra.writeAnalogueOutput16Bit, KEIN},
    // EUROMAP 66, device profile area
    {0x6406, 1, ROM | R | M, 4, &ro.u32CurrentSensorPhysicalUnitField, KEIN},
    {0x6407, 1, ROM | R, 1, &ro.u8CurrentSensorDecimalDigitsField, KEIN},
    {0x6410, 1, RAM | R | Rm | Tm | M, 2, &slot[E66_SLOT_Y_AKT], Y_AKT},
    {0x6413, 1, RAM | R | W | M, 2, &slot[E66_SLOT_STELL_MAX_KUEHLEN], STELL_MAX_KUEHLEN},
    {0x6414, 1, RAM | R | W | M, 2, &slot[E66_SLOT_STELL_MAX_HEIZEN], STELL_MAX_HEIZEN},
    {0x6415, 1, ROM | R | M, 4, &ro.u32StellgradPhysicalUnitField, KEIN},
    {0x6416, 1, ROM | R, 1, &ro.u8StellgradDecimalDigitsField, KEIN},
    {0x6420, 1, RAM | R | W | Rm | Tm, 1, &q.co_setpoint_switch, KEIN},
    {0x6422, 1, RAM | R | W | Rm | Tm, 1, &q.co_controller, KEIN},
    {0x6423, 1, RAM | R | W | Rm | Tm, 1, &q.co_controller_mode, KEIN},
    {0x6424, 1, RAM | R | W | Rm | Tm, 1, &q.co_self_optimization, KEIN},
    {0x6425, 1, RAM | R | W | Rm | Tm, 1, &q.co_control_byte, KEIN},
    {0x6427, 1, RAM | R | Rm | Tm | M, 2, &q.co_control16_byte, KEIN},
    {0x6458, 1, ROM | R | M, 4, &ro.u32PhysicalUnitPidTiming, KEIN},
    {0x6459, 1, ROM | R, 1, &ro.u8DecimalDigitsPidTiming, KEIN},
    CO_N16(CO_E65),
    {0x6600, 1, RAM | R | Tm, 1, &q.alarm1_8_state, KEIN},
    {0x6601, 1, RAM | R | Tm, 1, &q.alarm9_16_state, KEIN},
    {0x6611, 1, RAM | R | W | Rm | Tm, 1, &q.AL_1_8_Reset[0], KEIN},
    {0x6612, 1, RAM | R | W | Rm | Tm, 1, &q.AL_9_16_Reset[0], KEIN},
    {0x6F00, 2, RAM | R | W | M, 4, transmission_rate_wert, KEIN},
    {0x7400, 1, RAM | R | Tm | M, 2, &slot[E66_SLOT_ISTWERT], ISTWERT},
    {0x7401, 1, RAM | R | Rm | Tm | M, 2, &slot[E66_SLOT_SOLLWERT_AKT], SOLLWERT_AKT},
    {0x7402, 1, RAM | R | W | Rm | Tm | M, 2, &slot[E66_SLOT_SOLLWERT1], SOLLWERT1},
    {0x7403, 1, RAM | R | W | Rm | Tm | M, 2, &slot[E66_SLOT_SOLLWERT2], SOLLWERT2},
    // The one-byte pump objects show the low byte of their slot.
    {0x7410, 1, RAM | R | W | Rm | Tm, 1, &slot[E66_SLOT_MODUS_PUMPE], MODUS_PUMPE},
    {0x7411, 1, RAM | R | W | Rm | Tm, 1, &slot[E66_SLOT_PUMPE_STELLWERT], PUMPE_STELLWERT},
    {0x7412, 1, RAM | R | Rm | Tm, 1, &slot[E66_SLOT_Y_PUMPE], Y_PUMPE},
    {0x7413, 1, RAM | R | W | Rm | Tm | M, 2, &slot[E66_SLOT_PUMPE_DURCHFLUSS], PUMPE_DURCHFLUSS_WERT},
    {0x7414, 1, RAM | R | W | Rm | Tm, 1, &slot[E66_SLOT_PUMPE_ABWEICHUNG_DT], PUMPE_ABWEICHUNG_DT},
    {0x7415, 1, RAM | R | W | Rm | Tm, 1, &slot[E66_SLOT_PUMPE_DRUCK], PUMPE_DRUCK_WERT},
    CO_N16(CO_E75),
};

// Counts the rows after macro expansion, so a new row needs no number changed elsewhere.
// Sub-indices don't count, and the number has to fit 16 bits.
const uint16_t CO_OD_NoOfElements = uint16_t(std::size(CO_OD));
// Runs parallel to the table: element i belongs to row i, which is why its size comes from the
// same expression. It starts zeroed and is separate because the table is constant. CO_SDO_init
// receives both arrays together with the count.
CO_OD_extension_t CO_OD_Extensions[std::size(CO_OD)];
