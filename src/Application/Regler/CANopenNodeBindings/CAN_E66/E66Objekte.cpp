// The EUROMAP 66 process data of the object dictionary.
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"

#include <cstring>

namespace {

// Block defaults: input links of the unit's own values and the types of
// its limit alarms; every other field and block 0.
constexpr AlarmBlockData BLOCK_VORGABEN[E66_BLOECKE] = {
    {0x74000110u, 0x74010110u, 4, 0, 0, 0, 0, 0}, // 1: actual value against the effective set point
    {},
    {0x30100110u, 0, 2, 0, 0, 0, 0, 0},           // 3: supply temperature above
    {},
    {0x30300110u, 0, 2, 0, 0, 0, 0, 0},           // 5: return - supply above
    {0x30800110u, 0, 3, 0, 0, 0, 0, 0},           // 6: supply pressure below
    {0x30500110u, 0, 3, 0, 0, 0, 0, 0},           // 7: flow below
    {0x30500110u, 0, 2, 0, 0, 0, 0, 0},           // 8: flow above
};

constexpr T_UNSIGNED32 TPDO_PERIODE = 5000; // 500 ms

} // namespace

sCO_OD_RAM_QZM CO_OD_RAM_QZM{};
AlarmBlockData st_AlarmBlockData[E66_BLOECKE] = {
    BLOCK_VORGABEN[0], BLOCK_VORGABEN[1], BLOCK_VORGABEN[2],  BLOCK_VORGABEN[3],
    BLOCK_VORGABEN[4], BLOCK_VORGABEN[5], BLOCK_VORGABEN[6],  BLOCK_VORGABEN[7],
};
T_UNSIGNED32 transmission_rate_wert[2] = {TPDO_PERIODE, TPDO_PERIODE};

void vFkt_E66ObjekteZuruecksetzen()
{
    CO_OD_RAM_QZM = sCO_OD_RAM_QZM{};
    std::memcpy(st_AlarmBlockData, BLOCK_VORGABEN, sizeof st_AlarmBlockData);
    transmission_rate_wert[0] = TPDO_PERIODE;
    transmission_rate_wert[1] = TPDO_PERIODE;
}
