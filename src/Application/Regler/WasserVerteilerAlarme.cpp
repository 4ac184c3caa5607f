// Distributor limit alarms (see WasserVerteilerAlarme.h).

#include "Application/Regler/WasserVerteilerAlarme.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/ReglerPlatzhalter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"

namespace {

constexpr int KREISE = 16;

// Bits of a circuit's arburg_st_al1 entry.
enum : T_UNSIGNED8 { ST_FUEHLER = 0x01, ST_DURCHFLUSS = 0x10, ST_TEMPERATUR = 0x20 };

// Advanced before use, so from 0 the first step treats index 1, and index 0 follows after 15.
int AktZone = 0; // the circuit of the last call (idle thread)

T_INTEGER32 kreis(T_INTEGER16 index, int k) { return get_parameter(index, T_INTEGER16(k), LESE_RAM); }

// Changes one bit atomically and leaves the circuit's other bits alone. With the unit itself
// fitted, circuit 0 goes to entry 1 and circuit 15 to entry 16; an entry outside the array is
// ignored.
void StatusBit(int k, T_UNSIGNED8 bit, bool setzen)
{
    const int e = konf(KONF_TEMPERIERGERAET) ? k + 1 : k;
    if (e < 0 || e >= ARBURG_ST_AL1_EINTRAEGE)
        return;
    if (setzen)
        arburg_st_al1[e].fetch_or(bit);
    else
        arburg_st_al1[e].fetch_and(T_UNSIGNED8(~bit));
}

// WERT below (UNTER) or above the limit LIMIT of ZONE; never while the limit
// stands at its lower limit (off).
bool Verletzt(T_INTEGER32 wert, T_INTEGER16 limit, int zone, bool unter)
{
    const T_INTEGER32 grenze = get_parameter(limit, T_INTEGER16(zone), LESE_RAM);
    // With a lower limit of 0, a setting of 0 is off, while a minimum of 50 is violated by 49 but
    // not by 50.
    if (grenze <= get_scan_grenze(limit, T_UNSIGNED8(zone), false))
        return false;
    return unter ? wert < grenze : wert > grenze;
}

// The condition shared by all three checks; temperature and flow add the restart delay themselves.
bool Bewertet()
{
    return ses_ein_flag.load() && !bUnterdrueckeAlarme.load();
}

// The board of circuit K's board alarms: board 0 with circuit 0, board 1
// with circuit 1 while distributor 2 is configured; -1 otherwise.
int Board(int k)
{
    if (k == 0)
        return 0;
    if (k == 1 && konf(KONF_VERTEILER_2))
        return 1;
    return -1;
}

} // namespace

void WV_TemperaturAlarmHandling(int k)
{
    // Clears explicitly instead of just returning, otherwise alarms raised earlier would stand
    // while nothing is evaluated. The sensor bit is not touched here and keeps its last state.
    if (!Bewertet() || reset_verz.load() != 0) {
        vWVAlarm(AL_WV_TEMP_UNTER_MIN_KREIS_X, k, false);
        vWVAlarm(AL_WV_TEMP_UEBER_MAX_KREIS_X, k, false);
        StatusBit(k, ST_TEMPERATUR, false);
        if (k == 0 || k == 1) {
            vWVAlarm(AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y, k, false);
            vWVAlarm(AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y, k, false);
        }
        return;
    }
    // Both stay false when the measurement is disabled or the sensor is faulty, so the common
    // calls below then clear the alarms.
    bool min = false, max = false;
    if (para(EN_TEMP_CIR) != 0) {
        const bool fehler = bWVFuehlerfehler(k);
        StatusBit(k, ST_FUEHLER, fehler);
        if (!fehler) {
            const T_INTEGER32 t = kreis(IST_TEMP_CIR_X, k);
            min = Verletzt(t, ALARM_TEMP_CIR_MIN_X, k, true);
            max = Verletzt(t, ALARM_TEMP_CIR_MAX_X, k, false);
        }
    }
    bool zulaufMin = false, zulaufMax = false;
    const int b = Board(k);
    // A shorted or broken inlet sensor gives no usable temperature, so its window is not judged
    // and both inlet alarms are cleared.
    if (para(EN_TEMP_IN) != 0 && b >= 0 && !bWVAlarmAktiv(AL_WV_KURZSCHLUSS_WV_Y, b)
        && !bWVAlarmAktiv(AL_WV_BRUCH_WV_Y, b)) {
        const T_INTEGER32 t = para(b == 0 ? IST_TEMP_IN_1 : IST_TEMP_IN_2);
        // Each board has its own limit parameters, which are read in zone 0, unlike the circuit
        // limits, which are indexed by circuit.
        zulaufMin = Verletzt(t, b == 0 ? ALARM_TEMP_MIN_1 : ALARM_TEMP_MIN_2, 0, true);
        zulaufMax = Verletzt(t, b == 0 ? ALARM_TEMP_MAX_1 : ALARM_TEMP_MAX_2, 0, false);
    }
    // Called on every turn with the current condition, true to raise and false to clear. The delay
    // counts these calls: 12 turns of 800 ms are 9.6 s.
    vWVAlarm(AL_WV_TEMP_UNTER_MIN_KREIS_X, k, min);
    vWVAlarm(AL_WV_TEMP_UEBER_MAX_KREIS_X, k, max);
    StatusBit(k, ST_TEMPERATUR, min || max);
    // Uses k rather than b: without distributor 2, b is -1 for circuit 1, and this call still
    // clears the alarms of the second board.
    if (k == 0 || k == 1) {
        vWVAlarm(AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y, k, zulaufMin);
        vWVAlarm(AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y, k, zulaufMax);
    }
}

void WV_DurchflussAlarmHandling(int k)
{
    const bool bewertet = Bewertet() && reset_verz.load() == 0 && para(DURCHFLUSS_EINHEITEN) != 0
        && para(LECKSTOP_BETRIEB) == 0;
    bool tief = false, gemeinsamTief = false;
    const int b = Board(k);
    if (bewertet) {
        tief = Verletzt(kreis(IST_FLOW_X, k), ALARM_FLOW_CIR_MIN_X, k, true);
        if (b >= 0)
            gemeinsamTief = Verletzt(para(b == 0 ? IST_FLOW_COM_1 : IST_FLOW_COM_2),
                                     b == 0 ? ALARM_FLOW_COM_1 : ALARM_FLOW_COM_2, 0, true);
    }
    vWVAlarm(AL_WV_DF_LOW_X, k, tief);
    // Follows the condition itself, so the bit is there before the delayed alarm becomes active.
    // The 4 mA alarm counts even while the flow limits are not evaluated.
    StatusBit(k, ST_DURCHFLUSS, tief || bWVAlarmAktiv(AL_WV_STROM_KLEINER_4MA_X, k));
    if (k == 0 || k == 1)
        vWVAlarm(AL_WV_DF_LOW_Y, k, gemeinsamTief);
}

void WV_DruckAlarmHandling(int k)
{
    // The inlet pressure belongs to the boards, so circuits 2 to 15 have nothing to check or
    // clear.
    if (k != 0 && k != 1)
        return;
    const int b = Board(k);
    bool min = false, max = false;
    // When a condition fails, or circuit 1 has no second board, min and max stay false and the
    // calls below clear both alarms.
    if (Bewertet() && para(DRUCK_EINHEITEN) != 0 && para(EN_PRESS_IN) != 0 && b >= 0) {
        const T_INTEGER32 p = para(b == 0 ? IST_PRESS_IN_1 : IST_PRESS_IN_2);
        min = Verletzt(p, b == 0 ? ALARM_PRESS_MIN_1 : ALARM_PRESS_MIN_2, 0, true);
        max = Verletzt(p, b == 0 ? ALARM_PRESS_MAX_1 : ALARM_PRESS_MAX_2, 0, false);
    }
    vWVAlarm(AL_WV_MIN_DRUCK_LOW_Y, k, min);
    vWVAlarm(AL_WV_MAX_DRUCK_HIGH_Y, k, max);
}

void WV_AlarmHandling()
{
    if (!konf(KONF_VERTEILER_1))
        return;
    // The index moves on before the existence check, so a circuit that is not there uses up its
    // step. This keeps the round at 16 calls, 800 ms at 50 ms each, however many circuits exist.
    AktZone = AktZone >= KREISE - 1 ? 0 : AktZone + 1;
    if (!ist_zone_vorhanden(T_INTEGER16(AktZone)))
        return;
    WV_TemperaturAlarmHandling(AktZone);
    WV_DurchflussAlarmHandling(AktZone);
    WV_DruckAlarmHandling(AktZone);
}

// Resets only the circuit index and the status bits; alarms already raised are not cleared here.
void vWasserVerteilerAlarmeZuruecksetzen()
{
    AktZone = 0;
    for (auto &e : arburg_st_al1)
        e = 0;
}
