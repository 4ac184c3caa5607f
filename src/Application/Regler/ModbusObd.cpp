// The Modbus register map (see ModbusRtu.h): 53 registers and the end row.
#include "Application/Regler/ModbusRtu.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"

namespace {
// Release masks: MB_GetTabellenIndex ANDs a row's mask with rz[0].status_betriebsart at each
// lookup, and one common bit is enough. Without this bit registers 1 to 28 count as absent and a
// request for them gets MB_EX_ADRESSE.
constexpr T_UNSIGNED32 GERAET = KONF_TEMPERIERGERAET;
// Covers circuits 0 to 7 and the first inlet and outlet values.
constexpr T_UNSIGNED32 WV1 = KONF_VERTEILER_1;
// Covers circuits 8 to 15. With WV1 alone, reading 9 registers from 0x1200 is refused whole,
// because its last address 0x1208 is not released.
constexpr T_UNSIGNED32 WV2 = KONF_VERTEILER_2;
// Reads ignore the attribute. A write to such a row is answered with MB_EX_FUNKTION, so this value
// must share no bit with MB_LESEN_SCHREIBEN.
constexpr T_UNSIGNED8 R = MB_NUR_LESEN;
// Writing also needs sio_remote. MB_WriteOneWord writes zone 0 whatever the row says, so a
// writable parameter row must keep zone 0.
constexpr T_UNSIGNED8 RW = MB_LESEN_SCHREIBEN;
} // namespace

// The search runs from the top and stops at the first matching address, so a second row with the
// same address would never be reached, and the end row must stay last. Rows with INV_PARA_INDEX
// take their value from the pointer, the others from get_parameter with the row's zone. Gaps count
// as missing: reading 10 to 13 works, 10 to 20 does not. Register 12 carries the mode letter in
// its high byte and status bits in its low byte, so "r" with no status bit set reads 0x7200.
// MBSteuerung screens writes to register 2 and returns the value to be stored.
const MBParameterObd stMBParameterObd[MB_OBD_ZEILEN + 1] = {
    // Unit: set point and operating-mode command, feedback, actual values.
    {1, 0, nullptr, SOLLWERT1, RW, GERAET, nullptr},
    {2, 0, &iMBOperationalMode, INV_PARA_INDEX, RW, GERAET, MBSteuerung},
    {10, 0, nullptr, ISTWERT, R, GERAET, nullptr},
    {11, 0, nullptr, Y_AKT, R, GERAET, nullptr},
    {12, 0, &iMBStatusOperationalFeedback, INV_PARA_INDEX, R, GERAET, nullptr},
    {13, 0, &iMBAlarm1Alarm2Feedback, INV_PARA_INDEX, R, GERAET, nullptr},
    {20, 0, nullptr, ISTWERT, R, GERAET, nullptr},
    {21, 0, nullptr, SOLLWERT_SIO, R, GERAET, nullptr},
    {22, 0, nullptr, Y_AKT, R, GERAET, nullptr},
    {23, 0, nullptr, ISTWERT_VORLAUF, R, GERAET, nullptr},
    {24, 0, &i16MB_IstwertRuecklauf, INV_PARA_INDEX, R, GERAET, nullptr},
    {25, 0, &i16MB_IstwertExtern, INV_PARA_INDEX, R, GERAET, nullptr},
    {26, 0, nullptr, ISTWERT_DURCHFLUSS, R, GERAET, nullptr},
    {27, 0, nullptr, ISTWERT_DRUCK_VL, R, GERAET, nullptr},
    {28, 0, nullptr, PUMPE_DURCHFLUSS_WERT, RW, GERAET, nullptr},
    // Distributor circuits: temperature (0x1200 + circuit).
    {0x1200, 0, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1201, 1, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1202, 2, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1203, 3, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1204, 4, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1205, 5, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1206, 6, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1207, 7, nullptr, IST_TEMP_CIR_X, R, WV1, nullptr},
    {0x1208, 8, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x1209, 9, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x120A, 10, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x120B, 11, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x120C, 12, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x120D, 13, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x120E, 14, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    {0x120F, 15, nullptr, IST_TEMP_CIR_X, R, WV2, nullptr},
    // Distributor inlet temperatures.
    {0x1300, 0, nullptr, IST_TEMP_IN_1, R, WV1, nullptr},
    {0x1301, 0, nullptr, IST_TEMP_IN_2, R, WV2, nullptr},
    // Distributor circuits: flow (0x1500 + circuit).
    {0x1500, 0, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1501, 1, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1502, 2, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1503, 3, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1504, 4, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1505, 5, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1506, 6, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1507, 7, nullptr, IST_FLOW_X, R, WV1, nullptr},
    {0x1508, 8, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x1509, 9, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x150A, 10, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x150B, 11, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x150C, 12, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x150D, 13, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x150E, 14, nullptr, IST_FLOW_X, R, WV2, nullptr},
    {0x150F, 15, nullptr, IST_FLOW_X, R, WV2, nullptr},
    // Distributor inlet and outlet pressures.
    {0x1600, 0, nullptr, IST_PRESS_IN_1, R, WV1, nullptr},
    {0x1601, 0, nullptr, IST_PRESS_IN_2, R, WV2, nullptr},
    {0x1800, 0, nullptr, IST_PRESS_OUT_1, R, WV1, nullptr},
    {0x1801, 0, nullptr, IST_PRESS_OUT_2, R, WV2, nullptr},
    {MB_OBD_ENDE, 0, nullptr, INV_PARA_INDEX, 0, 0, nullptr},
};
