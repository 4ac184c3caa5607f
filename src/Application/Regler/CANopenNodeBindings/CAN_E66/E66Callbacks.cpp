// The EUROMAP 66 object callbacks.
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Callbacks.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/InitThread.h"

#include <QDebug>

namespace {

constexpr auto rel = std::memory_order_relaxed;

constexpr int32_t TPDO_PERIODE_MAX = 1200000;

// The written value: a byte unsigned, two bytes signed. On an RPDO the
// data are the object's own variable, which other threads write too.
T_INTEGER32 geschrieben(const CO_ODF_arg_t *arg)
{
    uint8_t b[2] = {0, 0};
    if (arg->dataLength == 1) {
        CO_memLoad(b, arg->data, 1);
        return b[0];
    }
    if (arg->dataLength >= 2) {
        CO_memLoad(b, arg->data, 2);
        return T_INTEGER16(CO_getUint16(b));
    }
    return 0;
}

// A refusal. After an RPDO the received value is already in the object:
// it is rewritten from the unit's value.
uint32_t abgelehnt(const CO_ODF_arg_t *arg, uint32_t code)
{
    if (arg->data == arg->ODdataStorage)
        vFkt_E66ObjektAuffrischen(arg->index);
    return code;
}

uint32_t nichtFreigegeben(const CO_ODF_arg_t *arg) { return abgelehnt(arg, CO_SDO_AB_DATA_LOC_CTRL); }

uint32_t grenzen(const CO_ODF_arg_t *arg, T_INTEGER16 index, T_INTEGER32 wert)
{
    switch (check_scan_grenzen(index, 0, wert)) {
    case -1: return abgelehnt(arg, CO_SDO_AB_VALUE_LOW);
    case 1: return abgelehnt(arg, CO_SDO_AB_VALUE_HIGH);
    default: return CO_SDO_AB_NONE;
    }
}

void speichern(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), SPEICHERN, FALSE); }

// A setting written through an object: refused with "data cannot be
// stored" when the store's write-behind queue cannot take it, and then
// nothing changed. Switching commands use speichern: they act whatever the
// store says.
uint32_t wertSpeichern(const CO_ODF_arg_t *arg, T_INTEGER16 index, T_INTEGER32 wert)
{
    if (put_parameter(index, 0, T_INTEGER16(wert), SPEICHERN_ODER_ABLEHNEN, FALSE))
        return abgelehnt(arg, CO_SDO_AB_DATA_TRANSF);
    return CO_SDO_AB_NONE;
}

bool zehntelGrad() { return para(GRAD_C_F) == 2; }

// Block 0 to 15 of an alarm-block object (base index + 16 n).
int blockVon(const CO_ODF_arg_t *arg, uint16_t basis)
{
    const int n = (int(arg->index) - basis) / 16;
    return (arg->index >= basis && n < E66_BLOECKE) ? n : -1;
}

T_UNSIGNED8 abschaltModus() { return E66Lesen(CO_OD_RAM_QZM.controller_switch_off_mode); }

// Modes 3 and 4 empty the mould; without draining they change nothing.
bool entleerenGesperrt()
{
    const T_UNSIGNED8 m = abschaltModus();
    return (m == 3 || m == 4) && para(EN_DRAINING) == 0;
}

// Switches on as every other interface does, through the unit's own
// switch-on with its checks (the limiter's lock-out, the external release,
// a phase or control-sensor fault, the flow sensor): a master must not
// start the unit past an interlock. A pending emptying or cool-down ends
// only when the switch-on is taken. False when the unit refused.
bool einschalten()
{
    return !bFkt_EinschaltenMit(QUELLE_SCHNITTSTELLE, SPEICHERN, [] {
        arburg_change_start = 0;
        arburg_change_stop = 1;
        speichern(OFF_STATUS, 0);
        arburg_off_60_start = 0;
        off_60_flag = false;
    });
}

// A switch-on the unit refused: "not in the present device state"; the
// object shows the unit's own state again.
uint32_t eingeschaltetOderAbgelehnt(const CO_ODF_arg_t *arg, bool eingeschaltet)
{
    return eingeschaltet ? CO_SDO_AB_NONE : abgelehnt(arg, CO_SDO_AB_DATA_DEV_STATE);
}

void ausschalten()
{
    switch (abschaltModus()) {
    case 1:
        speichern(CONTROL_ON, 0);
        break;
    case 2:
        arburg_off_60_start = 1;
        break;
    case 3:
    case 4:
        arburg_change_start = 1;
        arburg_change_stop = 0;
        break;
    default:
        break;
    }
}

void selbstoptimierung(bool an)
{
    put_parameter(OPTIMIERUNG, 0, an ? 1 : 0, NUR_RAM, FALSE);
    rz[0].optphase.store(an ? 1 : 0, rel);
}

// Objects that refresh on reading and change the unit on writing: true
// when the call is done with that (a read, or a write outside remote
// mode), its answer in ANTWORT.
bool gelesenOderGesperrt(CO_ODF_arg_t *arg, uint32_t &antwort)
{
    if (arg->reading) {
        vFkt_E66ObjektAuffrischen(arg->index);
        antwort = CO_SDO_AB_NONE;
        return true;
    }
    if (!sio_remote.load(rel)) {
        antwort = nichtFreigegeben(arg);
        return true;
    }
    return false;
}

uint32_t blockResets(CO_ODF_arg_t *arg, int ersterBlock)
{
    uint32_t antwort = CO_SDO_AB_NONE;
    if (gelesenOderGesperrt(arg, antwort))
        return antwort;
    const T_INTEGER32 bits = geschrieben(arg) & 0xFF;
    for (int k = 0; k < 8; ++k) {
        if (bits & (1 << k))
            usr_fkt_65XE_flag[ersterBlock + k].store(1, rel);
    }
    return CO_SDO_AB_NONE;
}

} // namespace

void E66Init()
{
    E66Schreiben(CO_OD_RAM_QZM.controller_switch_off_mode, 1);
    E66Schreiben(CO_OD_RAM_QZM.co_controller_mode, 1);
}

void E66CallbacksRegistrieren(CO_SDO_t *SDO)
{
    const struct {
        uint16_t index;
        CO_ODF_t fkt;
    } einzeln[] = {
        {0x2001, USR_Fkt_2001}, {0x2003, USR_Fkt_2003}, {0x6413, USR_IndFkt},   {0x6414, USR_IndFkt},
        {0x6420, USR_Fkt_6420}, {0x6422, USR_Fkt_6422}, {0x6424, USR_Fkt_6424}, {0x6425, USR_Fkt_6425},
        {0x6F00, USR_Fkt_6F00}, {0x7402, USR_IndFkt},   {0x7403, USR_IndFkt},   {0x7400, USR_Fkt_7400},
        {0x6611, USR_Fkt_6611}, {0x6612, USR_Fkt_6612},
    };
    for (const auto &e : einzeln)
        CO_OD_configure(SDO, e.index, e.fkt, nullptr, nullptr, 0);
    // Alarm blocks 1 to 16: reset, type, level, hysteresis.
    const struct {
        uint16_t basis;
        CO_ODF_t fkt;
    } bloecke[] = {
        {0x650E, USR_Fkt_65XE}, {0x6508, USR_Fkt_65X8}, {0x750A, USR_Fkt_75XA}, {0x750B, USR_Fkt_75XB},
    };
    for (const auto &b : bloecke) {
        for (uint16_t k = 0; k < E66_BLOECKE; ++k)
            CO_OD_configure(SDO, uint16_t(b.basis + 16 * k), b.fkt, nullptr, nullptr, 0);
    }
    for (uint16_t index = 0x7410; index <= 0x7415; ++index)
        CO_OD_configure(SDO, index, USR_Fkt_Pumpe, nullptr, nullptr, 0);
}

uint32_t USR_Fkt_2001(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        return CO_SDO_AB_NONE;
    if (!sio_remote.load(rel))
        return nichtFreigegeben(arg);
    const T_INTEGER32 b = geschrieben(arg);
    if (para(EN_LEAKSTOP) != 0) {
        if (const uint32_t r = wertSpeichern(arg, LECKSTOP_BETRIEB, b & 0x01))
            return r;
    }
    if (b & 0x80)
        usr_fkt_6610_flag.store(1, rel);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_2003(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        return CO_SDO_AB_NONE;
    if (!sio_remote.load(rel))
        return nichtFreigegeben(arg);
    switch (geschrieben(arg)) {
    case 1:
        return wertSpeichern(arg, SENSOR_STATUS, 0);
    case 2:
        return para(EN_SENSOR_RL) != 0 ? wertSpeichern(arg, SENSOR_STATUS, 2) : CO_SDO_AB_NONE;
    case 3:
        return para(EN_SENSOR_EXT) != 0 ? wertSpeichern(arg, SENSOR_STATUS, 1) : CO_SDO_AB_NONE;
    default:
        return CO_SDO_AB_NONE;
    }
}

uint32_t USR_IndFkt(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        return CO_SDO_AB_NONE;
    T_INTEGER32 wert = geschrieben(arg);
    qDebug().noquote() << QStringLiteral("Daten: %1").arg(wert);
    if (!sio_remote.load(rel))
        return nichtFreigegeben(arg);
    const T_INTEGER16 index = arg->u16ParaIndex;
    // Converted into the unit in force and written as one step, after a
    // unit change another thread is making.
    const cEinheitenWarten warten(index);
    switch (index) {
    case SOLLWERT1:
    case SOLLWERT2:
        wert = celsius_to_akt(T_INTEGER16(wert), TRUE, zehntelGrad(), FALSE);
        break;
    case STELL_MAX_HEIZEN:
        wert = (wert + 5) / 10;
        break;
    case STELL_MAX_KUEHLEN:
        wert = (-wert + 5) / 10;
        break;
    default:
        return CO_SDO_AB_NONE;
    }
    if (const uint32_t r = grenzen(arg, index, wert))
        return r;
    return wertSpeichern(arg, index, wert);
}

uint32_t USR_Fkt_6420(CO_ODF_arg_t *arg)
{
    uint32_t antwort = CO_SDO_AB_NONE;
    if (gelesenOderGesperrt(arg, antwort))
        return antwort;
    const T_INTEGER32 v = geschrieben(arg);
    if (v == 0 || v == 1)
        put_parameter(SET_STATUS, 0, T_INTEGER16(v), NUR_RAM, FALSE);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_6422(CO_ODF_arg_t *arg)
{
    // Outside remote mode every write is refused, also one the emptying
    // lock would ignore: the master learns that it has no control.
    uint32_t antwort = CO_SDO_AB_NONE;
    if (gelesenOderGesperrt(arg, antwort))
        return antwort;
    if (entleerenGesperrt())
        return CO_SDO_AB_NONE;
    switch (geschrieben(arg)) {
    case 0:
        ausschalten();
        break;
    case 1:
        return eingeschaltetOderAbgelehnt(arg, einschalten());
    default:
        break;
    }
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_6424(CO_ODF_arg_t *arg)
{
    uint32_t antwort = CO_SDO_AB_NONE;
    if (gelesenOderGesperrt(arg, antwort))
        return antwort;
    const T_INTEGER32 v = geschrieben(arg);
    if (v == 0 || v == 1)
        selbstoptimierung(v == 1);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_6425(CO_ODF_arg_t *arg)
{
    uint32_t antwort = CO_SDO_AB_NONE;
    if (gelesenOderGesperrt(arg, antwort))
        return antwort;
    const T_INTEGER32 b = geschrieben(arg);
    if (b & 0x01) {
        if (entleerenGesperrt())
            return CO_SDO_AB_NONE;
        // A refused switch-on takes none of the byte's other bits.
        if (!einschalten())
            return eingeschaltetOderAbgelehnt(arg, false);
    } else {
        ausschalten();
    }
    selbstoptimierung((b & 0x02) != 0);
    put_parameter(SET_STATUS, 0, (b & 0x08) ? 1 : 0, NUR_RAM, FALSE);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_65XE(CO_ODF_arg_t *arg)
{
    const int n = blockVon(arg, 0x650E);
    if (arg->reading || n < 0)
        return CO_SDO_AB_NONE;
    if (!sio_remote.load(rel))
        return nichtFreigegeben(arg);
    if (geschrieben(arg) != 0)
        usr_fkt_65XE_flag[n].store(1, rel);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_65X8(CO_ODF_arg_t *arg)
{
    const int n = blockVon(arg, 0x6508);
    if (arg->reading || n < 0)
        return CO_SDO_AB_NONE;
    al_block_data &a = st_al_data[n];
    const T_INTEGER32 t = geschrieben(arg);
    if (t == 0) {
        a.type.store(0, rel);
        return CO_SDO_AB_NONE;
    }
    if (t == 2) {
        // Type 2 on the limit alarm makes its limit absolute: a unit
        // setting, which only the machine in control may change.
        if (a.intern_alarm_flag.load(rel) && a.parameter_index.load(rel) == ALARM_LIMIT) {
            if (!sio_remote.load(rel))
                return nichtFreigegeben(arg);
            if (const uint32_t r = wertSpeichern(arg, ALARM_LIMIT_KONF, 1))
                return r;
        }
    } else if (!((t >= 3 && t <= 7) || (t >= 18 && t <= 23))) {
        return abgelehnt(arg, CO_SDO_AB_TYPE_MISMATCH);
    }
    a.type.store(T_UNSIGNED16(t), rel);
    check_alarm_configuration(T_INTEGER16(n));
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_6611(CO_ODF_arg_t *arg) { return blockResets(arg, 0); }
uint32_t USR_Fkt_6612(CO_ODF_arg_t *arg) { return blockResets(arg, 8); }

uint32_t USR_Fkt_6F00(CO_ODF_arg_t *arg)
{
    if (arg->reading || arg->dataLength != 4)
        return CO_SDO_AB_NONE;
    uint8_t b[4];
    CO_memLoad(b, arg->data, 4);
    const int32_t p = int32_t(CO_getUint32(b));
    if (p > TPDO_PERIODE_MAX)
        return abgelehnt(arg, CO_SDO_AB_VALUE_HIGH);
    if (p < 0)
        return abgelehnt(arg, CO_SDO_AB_VALUE_LOW);
    // Counted in 100 ms refresh calls: 5000 is 500 ms, below 1000 none.
    if (arg->subIndex == 1)
        pdo_zaehler1_wert.store(T_INTEGER16(p / 1000), rel);
    else if (arg->subIndex == 2)
        pdo_zaehler2_wert.store(T_INTEGER16(p / 1000), rel);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_7400(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        can_ok = fertigungstest_aktiv.load(rel);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_Pumpe(CO_ODF_arg_t *arg)
{
    if (arg->reading)
        return CO_SDO_AB_NONE;
    if (!sio_remote.load(rel))
        return nichtFreigegeben(arg);
    const T_INTEGER32 v = geschrieben(arg);
    const T_INTEGER16 index = arg->u16ParaIndex;
    const cEinheitenWarten warten(index);
    switch (index) {
    case MODUS_PUMPE:
        if (v > 5 || v < 0)
            return abgelehnt(arg, CO_SDO_AB_INVALID_VALUE);
        return v >= 1 ? wertSpeichern(arg, MODUS_PUMPE, v - 1) : CO_SDO_AB_NONE;
    case PUMPE_STELLWERT:
    case PUMPE_DURCHFLUSS_WERT:
    case PUMPE_ABWEICHUNG_DT:
    case PUMPE_DRUCK_WERT:
        if (const uint32_t r = grenzen(arg, index, v))
            return r;
        return wertSpeichern(arg, index, v);
    default:
        return CO_SDO_AB_NONE;
    }
}

uint32_t USR_Fkt_75XA(CO_ODF_arg_t *arg)
{
    const int n = blockVon(arg, 0x750A);
    if (arg->reading || n < 0)
        return CO_SDO_AB_NONE;
    al_block_data &a = st_al_data[n];
    const T_INTEGER16 v = T_INTEGER16(geschrieben(arg));
    if (!a.intern_alarm_flag.load(rel)) {
        a.level.store(v, rel);
        return CO_SDO_AB_NONE;
    }
    if (!sio_remote.load(rel))
        return nichtFreigegeben(arg);
    const T_INTEGER16 index = a.parameter_index.load(rel);
    const cEinheitenWarten warten(index);
    T_INTEGER32 wert = 0;
    switch (index) {
    case ALARM_LIMIT: wert = celsius_to_akt(v, TRUE, zehntelGrad(), para(ALARM_LIMIT_KONF) != 1); break;
    case ALARM_VL: wert = celsius_to_akt(v, TRUE, zehntelGrad(), FALSE); break;
    case DELTA_T: wert = celsius_to_akt(v, TRUE, zehntelGrad(), TRUE); break;
    case ALARM_FLOW: wert = l_min_to_akt(v); break;
    case PRESSURE_LOW: wert = bar_to_akt(v); break;
    default: return abgelehnt(arg, CO_SDO_AB_INVALID_VALUE);
    }
    if (const uint32_t r = grenzen(arg, index, wert))
        return r;
    if (const uint32_t r = wertSpeichern(arg, index, wert))
        return r;
    a.level.store(v, rel);
    return CO_SDO_AB_NONE;
}

uint32_t USR_Fkt_75XB(CO_ODF_arg_t *arg)
{
    const int n = blockVon(arg, 0x750B);
    if (!arg->reading && n >= 0)
        st_al_data[n].hyst.store(T_INTEGER16(geschrieben(arg)), rel);
    return CO_SDO_AB_NONE;
}
