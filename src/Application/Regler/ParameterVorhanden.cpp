// What exists in this configuration (see ParameterVorhanden.h).

#include "Application/Regler/ParameterVorhanden.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Sprachen.h"

namespace {

// Each call is a separate relaxed load, so a value that is tested and then used as a subscript
// must be read once into a local, as schnittstellenZeile does.
T_INTEGER16 p0(T_INTEGER16 index) { return rz[0].anz_parameter[index].load(std::memory_order_relaxed); }
bool an(T_INTEGER16 index) { return p0(index) != 0; }
T_UNSIGNED32 konfig() { return rz[0].status_betriebsart.load(std::memory_order_relaxed); }

bool zwischen(T_INTEGER16 v, T_INTEGER16 von, T_INTEGER16 bis) { return v >= von && v <= bis; }

// Inlet temperature measured at the distributor, or the unit's flow-line
// sensor in use: a temperature difference to the circuits can be formed.
bool vorlaufTemperaturDa()
{
    return an(EN_TEMP_IN) || (konf(KONF_TEMPERIERGERAET) && an(EN_SENSOR_VL));
}

bool gemeinsameDtAus() { return p0(VALVE_DT_COM) == get_scan_grenze(VALVE_DT_COM, 0, false); }

// Decides only after the caller has found the zone present. An index without a case here counts as
// present, so a new circuit parameter that depends on a sensor or valve needs its own case.
bool kreisParameterVorhanden(T_INTEGER16 index)
{
    switch (index) {
    case OFFSET_TEMP_X:
    case ALARM_TEMP_CIR_MAX_X:
    case ALARM_FLOW_CIR_MIN_X:
        return an(EN_TEMP_CIR);
    case VALVE_STELLWERT_X:
    case VALVE_FLOW_SET_X:
        return an(EN_MOTOR_VALVE);
    case VALVE_DT_X:
        return an(EN_TEMP_CIR) && vorlaufTemperaturDa() && gemeinsameDtAus();
    default:
        return true;
    }
}

// The interface settings that exist for the selected SIO_PROTOKOLL
// (row of stFeldbParaStatus).
bool schnittstellenZeile(int zeile)
{
    // The value is read once, and the range test comes before the table access, so a protocol
    // number such as 14 or -1 yields false without touching the table. Bit 0 of the entry decides;
    // its other bits are ignored here.
    const T_INTEGER16 p = p0(SIO_PROTOKOLL);
    return zwischen(p, 0, 13) && (stFeldbParaStatus[zeile][p] & 1);
}

bool druckVerteiler() { return an(EN_PRESS_IN) || an(EN_PRESS_OUT); }

// Reached after the row's configuration mask has matched, so the default leaves the decision to
// that mask. The cases look at stored values of other parameters, not at whether those parameters
// are themselves present.
bool einheitParameterVorhanden(T_INTEGER16 index)
{
    switch (index) {
    case TANK_TEMP_CTR:
        // Shuts out EN_CW_OUTLET and is shut out by it: with both at 0 either can be offered, and
        // once one is set the other disappears from the offer.
        return !an(EN_CW_OUTLET) && konf(KONF_DIAGNOSE_KARTE);
    case TANK_SET:
    case TANK_HYS:
        return p0(TANK_TEMP_CTR) == 1;
    case CAL_FLOW:
        return an(FLOW);
    case DF_OEL_KOR_FAKTOR:
        return (p0(FLOW) == 1 || p0(FLOW) == 2) && p0(KONF_OEL_WASSER_KAELTE) == 1;
    case KONF_DF_0_10V_LOW:
    case KONF_DF_0_10V_HIGH:
        // FLOW picks the scaling settings: at 0 this pair and the KONF_DF_GRENZE pair appear, at 2
        // this pair alone, at 1 neither.
        return p0(FLOW) == 0 || p0(FLOW) == 2;
    case KONF_DF_GRENZE_LOW:
    case KONF_DF_GRENZE_HIGH:
        return p0(FLOW) == 0;
    case KONF_TEMP_0_10V_LOW:
    case KONF_TEMP_0_10V_HIGH:
        return an(EN_SENSOR_T_FLOW);
    case PRESSURE_MONITOR:
    case PRESSURE_CONTROL:
    case ISTWERT_DRUCK_BEHAELTER:
    case OFFSET_PRESS_VESSEL:
    case CAL_PRESS_VESSEL:
    case PVES:
    case PVEC:
        return an(EN_PRESSURE_VESSEL);
    case IN_PRESS:
        return an(EN_PRESSURE_VL) || an(EN_PRESSURE_VESSEL);
    case OFFSET_PR_SOLL:
        return an(PRESSURE_CONTROL) || an(PRESSURE_MONITOR);
    case MIN_LIMIT_PR_SOLL:
    case MAX_LIMIT_PR_SOLL:
    case PR_RANGE:
        return an(PRESSURE_CONTROL);
    case MAX_SYS_PR:
        return an(PRESSURE_MONITOR);
    case EN_CW_OUTLET:
        return p0(TANK_TEMP_CTR) == 0;
    case DIRECT_STATUS:
    case KONF_OUT_ANALOG_COOL_LIVE_ZERO:
        return an(EN_COOL);
    case VENT_AID_TIME:
        return p0(DIRECT_STATUS) == 1;
    case ISTWERT_DRUCK_VL:
    case HOCHDRUCK:
    case PRESSURE_LOW:
    case OFFSET_PRESS_VL:
    case PRESS_LIMIT:
    case PRESS_TOLERANCE:
    case CAL_PRESS_VL:
    case PR_VL_OPEN:
    case PR_VL_CLOSE:
    case PVLS:
    case PVLC:
    case PVLE:
        return an(EN_PRESSURE_VL);
    case ISTWERT_DRUCK_FUELLLEITUNG:
    case OFFSET_PRESS_FILL:
    case CAL_PR_FILL:
    case FUELLDRUCK_INPUT:
    case DRUCK_FUELL_LOW:
    case DRUCK_FUELL_HIGH:
    case PR_FILL_OFF:
    case PR_FILL_MIN:
    case PR_FILL_ON:
    case PR_REF_FILL:
        return an(EN_PRESS_FILL);
    case ISTWERT_DRUCK_DIFF_COOLW:
    case MIN_PRESSURE_CW:
    case OFFSET_DIFPRESS_CW:
    case KF_DIFFPR_0:
    case KF_DIFFPR_HIGH:
    case DIFFPR_MAX:
    case DIFFPR_COOL_OFF:
    case DIFFPR_COOL_MIN:
    case DIFFPR_COOL_MAX:
    case DIFFPRDIFF_COOL_ONOFF:
    case DPCW_OFF:
    case DPCW_ON:
        return an(EN_DIFFPRESS_CW);
    case ISTWERT_KW_INLET:
    case OFFSET_TEMP_CW_INLET:
    case CW_INLET_REF:
        return an(EN_CW_INLET);
    case ISTWERT_KW_OUTLET:
        // The reading is also offered with tank control, where EN_CW_OUTLET itself is hidden; its
        // offset below needs EN_CW_OUTLET.
        return an(EN_CW_OUTLET) || an(TANK_TEMP_CTR);
    case OFFSET_TEMP_CW_OUTLET:
        return an(EN_CW_OUTLET);
    case ISTWERT_MOTOR_TEMP:
        return an(EN_MONITOR_MOTOR);
    case DAYS_SAFTYVALVE: // safety valve of a water unit that can run above 100 degC
        return p0(KONF_OEL_WASSER_KAELTE) == 0
            && p0(OBERE_GRENZE_SOLLWERT) > rz[0].mb_100.load(std::memory_order_relaxed);
    case KONF_IST_OUT_GRENZE_LOW:
    case KONF_IST_OUT_GRENZE_HIGH:
        return an(EN_SENSOR_EXT) || konf(KONF_MODUL_5_7);
    // At most one of these four set value cases holds, since they test MODUS_PUMPE for different
    // values: 0, 1, 2, and 3 or 4.
    case PUMPE_STELLWERT:
        return p0(MODUS_PUMPE) == 0;
    case PUMPE_DURCHFLUSS_WERT:
        return p0(MODUS_PUMPE) == 1;
    case PUMPE_ABWEICHUNG_DT:
        return p0(MODUS_PUMPE) == 2;
    case PUMPE_DRUCK_WERT:
        return p0(MODUS_PUMPE) == 3 || p0(MODUS_PUMPE) == 4;
    case XP_DF:
    case TV_DF:
    case TN_DF: {
        // Read once so that the three alternatives judge the same mode. Mode 1 also needs the flow
        // display, mode 3 the flow-line pressure sensor and DRUCK_EINHEITEN other than 0, mode 4
        // nothing more; modes 0 and 2 hide the control terms.
        const T_INTEGER16 modus = p0(MODUS_PUMPE);
        return (modus == 1 && konf(KONF_DURCHFLUSS_ANZEIGE))
            || (modus == 3 && an(EN_PRESSURE_VL) && an(DRUCK_EINHEITEN)) || modus == 4;
    }
    case EN_PUMP_VALVE:
        return konf(KONF_PUMPE_DREHZAHL);
    case PUMP_VALVE_MODE:
    case KONF_OUT_VALVE2_LIVE_ZERO:
        return an(EN_PUMP_VALVE);
    case Y_AKT_KUEHLEN:
        return an(EN_COOL) && p0(COOLING_VALVE) == 1;
    case IMPULS_CV:
    case INTERVALL_CV:
        return p0(COOLING_VALVE) == 1;
    case FLOW_OPEN:
    case FLS:
    case FLC:
    case FLE:
        return an(EN_FLOW);
    case FELDBUS_STATUS:
        return an(SIO_PROTOKOLL);
    case SIO_PROTOKOLL:
        return an(EN_INTERFACE_RS232) || an(EN_INTERFACE_RS485) || an(EN_INTERFACE_TTY) || an(EN_INTERFACE_PB)
            || an(EN_INTERFACE_CAN) || an(EN_INTERFACE_OPC_UA) || an(EN_INTERFACE_PN) || an(EN_INTERFACE_EIP);
    case SIO_ADRESSE:
        return schnittstellenZeile(0);
    case SIO_FORMAT:
    case SIO_BAUDRATE:
    case FELDBUS_HARDWARE:
        return schnittstellenZeile(1);
    case DP_BAUDRATE:
        return schnittstellenZeile(2);
    case CAN_BAUDRATE:
        return schnittstellenZeile(3);
    case EN_ARBURG_NACHFUELLEN:
        return zwischen(p0(SIO_PROTOKOLL), 1, 5);
    case OFFSET_TEMP_IN_1:
    case ALARM_TEMP_MIN_1:
    case ALARM_TEMP_MAX_1:
    case TEMP_IN:
        return an(EN_TEMP_IN);
    case OFFSET_TEMP_IN_2:
    case ALARM_TEMP_MIN_2:
    case ALARM_TEMP_MAX_2:
        return an(EN_TEMP_IN) && konf(KONF_VERTEILER_2);
    case OFFSET_PRESS_IN_1:
    case ALARM_PRESS_MIN_1:
    case ALARM_PRESS_MAX_1:
        return an(EN_PRESS_IN);
    case OFFSET_PRESS_OUT_1:
        return an(EN_PRESS_OUT);
    case OFFSET_PRESS_IN_2:
    case ALARM_PRESS_MIN_2:
    case ALARM_PRESS_MAX_2:
        return an(EN_PRESS_IN) && konf(KONF_VERTEILER_2);
    case OFFSET_PRESS_OUT_2:
        return an(EN_PRESS_OUT) && konf(KONF_VERTEILER_2);
    case QUANT_CIRCUITS_2:
        return konf(KONF_VERTEILER_2);
    case TEMP_MIN:
    case TEMP_MAX:
    case TEMP_CIR:
        return an(EN_TEMP_CIR);
    case PRESS_COM_INPUT:
    case CAL_PRESS_MAX:
        return druckVerteiler();
    case KONF_PRESS_V_MIN:
    case KONF_PRESS_V_MAX:
        return druckVerteiler() && p0(PRESS_COM_INPUT) == 0;
    case CAL_MV:
    case TEMP_TOL:
    case XP_DF_WV:
    case TV_DF_WV:
    case TN_DF_WV:
        return an(EN_MOTOR_VALVE);
    case VALVE_DT_COM:
        return an(EN_TEMP_CIR) && vorlaufTemperaturDa();
    default:
        return true;
    }
}

// Requires all bits of the mask, not just one: 0x50 satisfies 0x10 as well, which is why the order
// of the tests in ist_LED_vorhanden matters.
bool hat(T_INTEGER16 art, T_INTEGER16 maske) { return (art & maske) == maske; }

} // namespace

bool ist_zone_vorhanden(T_INTEGER16 zone)
{
    if (zone == 0 || zone == 1)
        return true;
    // Zones count from 0 and the parameter counts circuits: with QUANT_CIRCUITS_1 at 4, zones 2
    // and 3 are present and zone 4 is not.
    if (zwischen(zone, 2, 7))
        return zone < p0(QUANT_CIRCUITS_1);
    if (zone == 8 || zone == 9)
        return konf(KONF_VERTEILER_2);
    // zone - 7 is the circuit number on distributor 2, since zone 8 is its first circuit: zone 10
    // needs a count of at least 3, zone 15 of 8.
    if (zwischen(zone, 10, 15))
        return konf(KONF_VERTEILER_2) && p0(QUANT_CIRCUITS_2) >= zone - 7;
    return false;
}

bool ist_parameter_vorhanden(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED32 maske)
{
    // Must come before the table access below, which would otherwise be reached with a negative
    // subscript.
    if (index < 0)
        return true;
    if (index >= ANZ_PARAMETER_ZEILEN || zone < -1)
        return false;
    // A circuit is settled here without the row mask, so indices from PARAMETER_MAX_2 up can be
    // present for a circuit though the next test refuses them for the unit.
    if (zwischen(zone, 0, ANZ_ZONEN - 1))
        return ist_zone_vorhanden(zone) && kreisParameterVorhanden(index);

    if (index >= PARAMETER_MAX_2)
        return false;
    const T_UNSIGNED32 zeilenMaske = dr_parameter[index].status_betriebsart;
    // One shared bit is enough for a match. Without one, and with MASKE 0x80000000, a row mask of
    // 0x80000001 is absent while 0x00000001 is present, and the dependency cases are not
    // consulted.
    if (!(zeilenMaske & konfig()))
        return maske != 0 && !(zeilenMaske & maske);
    return einheitParameterVorhanden(index);
}

bool ist_LED_vorhanden(T_INTEGER16 zeilenArt, T_UNSIGNED16 bit)
{
    const bool kaelte = p0(KONF_OEL_WASSER_KAELTE) == 2;
    // The combined codes are tested before the plain ones they contain: 0x50 and 0x110 include
    // 0x10, and 0x60 includes 0x20. In the other order a 0x50 row would be judged as digital
    // inputs.
    if (hat(zeilenArt, 0x50))
        return bit == 12 && an(EN_VOLT_MONITOR);
    if (hat(zeilenArt, 0x110)) {
        if (!konf(KONF_DIAGNOSE_KARTE))
            return false;
        if (bit == 1)
            return an(EN_MONITOR_LEAK);
        if (bit == 2)
            return an(EN_MONITOR_TRAP);
        return false;
    }
    if (hat(zeilenArt, 0x10)) { // digital inputs
        switch (bit) {
        case 0x1: case 0x2: case 0x10: case 0x20: case 0x400: case 0x2000: case 0x8000:
            return true;
        case 0x4:
            // FLOATSW_QUANT at 2 shows this LED without 0x4000, at 3 both, at 1 neither.
            return p0(FLOATSW_QUANT) != 1;
        case 0x8:
            return an(EN_MONITOR_CAB);
        case 0x40:
            return an(EN_MS_2);
        case 0x200: case 0x800:
            return kaelte;
        case 0x1000:
            return p0(KONF_EA26) == 2 || (p0(KONF_EA26) == 1 && konf(KONF_DAVOZER));
        case 0x4000:
            return p0(FLOATSW_QUANT) == 3;
        default:
            return false;
        }
    }
    if (hat(zeilenArt, 0x60)) { // extended outputs
        switch (bit) {
        case 0x1: case 0x20:
            return kaelte;
        case 0x2:
            return konf(KONF_MODUL_5_7);
        case 0x4:
            return konf(KONF_DAVOZER) && p0(KONF_EA26) == 1;
        case 0x10:
            return true;
        default:
            return false;
        }
    }
    if (hat(zeilenArt, 0x20)) { // outputs
        switch (bit) {
        case 0x1: // cooling valve, or the compressor of a chiller
            // Bit 0x1 can belong to two rows, told apart by 0x200, and one of them shows it while
            // EN_COOL is on: row 0x20 without a chiller, row 0x220 with one.
            return an(EN_COOL) && (kaelte ? hat(zeilenArt, 0x200) : !hat(zeilenArt, 0x200));
        case 0x2: case 0x10: case 0x20: case 0x80: case 0x100: case 0x200: case 0x400: case 0x800:
            return true;
        case 0x4:
            return an(EN_LEAKSTOP);
        case 0x8:
            return an(EN_WW);
        case 0x40:
            return an(EN_HEAT2);
        case 0x1000:
            return !kaelte || p0(TANK_TEMP_CTR) == 1;
        case 0x2000:
            return an(EN_DRAINING);
        default:
            return false;
        }
    }
    return false;
}

bool bFkt_IstUntermenueVorhanden(T_UNSIGNED32 u32StatusMenu, T_UNSIGNED16 u16Ueberschrift)
{
    // The mismatch rule of ist_parameter_vorhanden with MASKE 0x80000000: bit 31 hides the entry,
    // otherwise it is shown without looking at the header. A status mask of 0 matches nothing and
    // is therefore shown.
    if (!(u32StatusMenu & konfig()))
        return !(u32StatusMenu & 0x80000000u);
    // The conditions repeat those of kreisParameterVorhanden, so a change there belongs here too,
    // or a header and its circuit entries would part.
    switch (u16Ueberschrift) {
    case T1274_TemperaturwarnEinzelKreislMinTemp:
    case T1275_TemperaturwarnEinzelKreislMaxTemp:
    case T1286_OffsetTemperaturfuehlerX:
        return an(EN_TEMP_CIR);
    case T1315_FesterStellwDesKreisesX:
    case T1316_GewuenschterDFwertDesKreisesX:
        return an(EN_MOTOR_VALVE);
    case T1317_AbweichungDT_WV:
        return an(EN_TEMP_CIR) && vorlaufTemperaturDa() && gemeinsameDtAus();
    default:
        return true;
    }
}
