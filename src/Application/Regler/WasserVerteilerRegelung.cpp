// Distributor valve control (see WasserVerteilerRegelung.h).

#include "Application/Regler/WasserVerteilerRegelung.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Tools/Log.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::atomic<bool> bUnterdrueckeAlarme{false};
std::atomic<T_INTEGER32> TextTextfeld{T001_Leertext};
std::atomic<T_INTEGER32> T_CYCLE_REG_DT_Zaehler{0};
std::atomic<bool> VALVE_DT_X_Veraendert{false};

namespace {

constexpr int KREISE = 16;
constexpr T_INTEGER32 OFFEN = 1000;        // valve fully open, per mille
// Both call counts rest on WV_Regelung running every 50 ms: 20 calls a second, 1200 a minute. A
// different call rate needs new values here and in ZYKLUS_S.
constexpr T_INTEGER32 START_AUFRUFE = 1200; // 60 s at one call every 50 ms
constexpr T_INTEGER32 AUFRUFE_JE_MINUTE = 1200;
// 16 circuits times 50 ms. The flow controller uses it as its time step, so a different KREISE or
// call rate would shift its integral and derivative action.
constexpr double ZYKLUS_S = 0.8;            // each circuit is treated every 0.8 s

// Idle-thread state of the valve control.
T_INTEGER32 TimerStart = 0;   // calls since the unit came on (alarms not held off), up to 1200
int AktZone = 0;              // the circuit of the current call
T_INTEGER32 Timer_X_Min = 0;  // calls until the next recomputation
bool ses_ein_flag_alt = false; // the automatic mode has been started
T_FLOAT32 e_alt[KREISE] = {};
// Integral part of each circuit's flow controller, held within 0..1000 and carried from one turn
// of the circuit to the next.
T_FLOAT32 yi_Ventil[KREISE] = {};

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would turn a large flow
// or pressure negative.
T_INTEGER16 Sat16(int64_t v)
{
    return T_INTEGER16(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

T_INTEGER32 kreis(T_INTEGER16 index, int k) { return get_parameter(index, T_INTEGER16(k), LESE_RAM); }

// Written straight into a RAM image, without the parameter layer.
void ram(T_INTEGER16 index, int zone, int64_t wert) { rz[zone].anz_parameter[index].store(Sat16(wert)); }

bool AlarmeUnterdrueckt()
{
    return off_60_flag.load() || fo_60_flag.load() || change_flag.load() || bOutHeatDavozerDelayed.load()
        || para(LECKSTOP_BETRIEB) != 0;
}

// The limit that stands at its lower limit is off.
bool IstAus(T_INTEGER16 index, int zone, T_INTEGER32 wert)
{
    return wert <= get_scan_grenze(index, T_UNSIGNED8(zone), false);
}

T_INTEGER32 Durchflussregler(int k)
{
    const T_INTEGER32 e = kreis(VALVE_FLOW_SET_X, k) - kreis(IST_FLOW_X, k);
    return pid_f_WV_Durchfluss(Sat16(e), T_INTEGER16(k), T_INTEGER16(para(XP_DF_WV)), T_INTEGER16(para(TN_DF_WV)),
                               T_INTEGER16(para(TV_DF_WV)));
}

// Inlet temperature that circuit k is compared with: its own board's sensor if enabled, else the
// unit's internal actual value. With neither, the inlet counts as 0.
T_INTEGER32 Zulauftemperatur(int k)
{
    if (para(EN_TEMP_IN) != 0)
        return para(k < 8 ? IST_TEMP_IN_1 : IST_TEMP_IN_2);
    if (konf(KONF_TEMPERIERGERAET))
        return para(ISTWERT_INTERN);
    return 0;
}

// The set flows, the pressure each circuit needs at its set flow and the
// pump's differential-pressure set point.
void Neuberechnung()
{
    // Cleared before the circuits are read, so a change arriving during the loop sets it again and
    // brings another pass.
    VALVE_DT_X_Veraendert = false;
    // A cycle of 5 minutes gives 6000 calls. With 0 the timer never rises, and each pass through
    // the active state recomputes.
    Timer_X_Min = para(T_CYCLE_REG_DT) * AUFRUFE_JE_MINUTE;
    const T_INTEGER32 druckOben = get_scan_grenze(VALVE_PRESS_SET_X, 0, true);
    T_INTEGER32 maxDruck = 0;
    for (int k = 0; k < KREISE; ++k) {
        if (!ist_zone_vorhanden(T_INTEGER16(k)))
            continue;
        const T_INTEGER32 ti = Zulauftemperatur(k);
        T_INTEGER32 dt = kreis(VALVE_DT_X, k);
        // dt is the divisor below, so 0 becomes 1. The direct RAM write corrects the stored value
        // without going through the parameter layer, which would report a change and force a
        // further recomputation.
        if (dt == 0) {
            dt = 1;
            ram(VALVE_DT_X, k, 1);
        }
        // Heat balance: flow times temperature difference stays the same, so the flow scales with
        // actual over wanted difference. Flow 120, circuit 460, inlet 400 and dt 30 give 120 * 60
        // / 30 = 240. The 64-bit product cannot overflow before the division.
        int64_t q = int64_t(kreis(IST_FLOW_X, k)) * std::llabs(int64_t(kreis(IST_TEMP_CIR_X, k)) - ti) / dt;
        q = std::max<int64_t>(q, para(FLOW_MIN));
        q = std::min<int64_t>(q, para(FLOW_MAX));
        // Both floors lie 10 % above a low-flow threshold, so the set flow itself does not trip
        // it. They are applied after FLOW_MAX and can lift the set flow above it. An alarm limit
        // that is off contributes 0.
        const int64_t b = int64_t(para(KONF_DF_FLOW_LOW)) * 110 / 100;
        const T_INTEGER32 minAlarm = kreis(ALARM_FLOW_CIR_MIN_X, k);
        const int64_t a = IstAus(ALARM_FLOW_CIR_MIN_X, k, minAlarm) ? 0 : int64_t(minAlarm) * 110 / 100;
        const T_INTEGER16 s = Sat16(std::max({q, b, a}));
        ram(VALVE_FLOW_SET_X, k, s);

        const bool eins = k < 8;
        const double vl = para(eins ? PRESS_VL_100_1 : PRESS_VL_100_2);
        const double rl = para(eins ? PRESS_RL_100_1 : PRESS_RL_100_2);
        const T_INTEGER32 referenz = kreis(FLOW_100_X, k);
        const double verhaeltnis = double(s) / double(referenz == 0 ? 1 : referenz);
        // Pressure loss grows with the square of the flow. With references 450 and 150 and half
        // the reference flow, d = 300 * 0.25 = 75; adding 5 and dividing by 10 drops the extra
        // decimal and rounds to 8.
        const double d = (vl - rl) * verhaeltnis * verhaeltnis;
        double p = std::trunc((d + 5.0) / 10.0);
        p = p > druckOben ? druckOben : p < 0.0 ? 0.0 : p;
        qDebug("WV Druck p=%d d=%.1f Kreis=%d", int(p), d, k);
        put_parameter(VALVE_PRESS_SET_X, T_INTEGER16(k), T_INTEGER16(p), NUR_RAM, FALSE);
        // One pump feeds all circuits, so the circuit needing the most pressure sets the value.
        maxDruck = std::max(maxDruck, T_INTEGER32(p));
    }
    if (para(MODUS_PUMPE) == 0)
        return;
    // Stored only when the mode differs, which spares a store on every recomputation.
    if (para(MODUS_PUMPE) != 4)
        put_parameter(MODUS_PUMPE, 0, 4, SPEICHERN, FALSE);
    // Motor valves get 20 % more pressure to throttle against: 8 becomes 9, since the integer
    // division truncates.
    if (para(EN_MOTOR_VALVE) != 0)
        maxDruck = maxDruck * 120 / 100;
    maxDruck = std::min(maxDruck, get_scan_grenze(PUMPE_SET_DPRESS, 0, true));
    put_parameter(PUMPE_SET_DPRESS, 0, Sat16(maxDruck), NUR_RAM, FALSE);
}

// The references of the active state: pressures and flows with every valve
// open, taken once on entering it.
void ReferenzenNehmen()
{
    put_parameter(PRESS_VL_100_1, 0, Sat16(Ist_Press_In_1_C.load()), NUR_RAM, FALSE);
    put_parameter(PRESS_RL_100_1, 0, Sat16(Ist_Press_Out_1_C.load()), NUR_RAM, FALSE);
    put_parameter(PRESS_VL_100_2, 0, Sat16(Ist_Press_In_2_C.load()), NUR_RAM, FALSE);
    put_parameter(PRESS_RL_100_2, 0, Sat16(Ist_Press_Out_2_C.load()), NUR_RAM, FALSE);
    for (int k = 0; k < KREISE; ++k) {
        const T_INTEGER32 q = kreis(IST_FLOW_X, k);
        // FLOW_100_X is a divisor in Neuberechnung, so a circuit without flow is entered as 1.
        put_parameter(FLOW_100_X, T_INTEGER16(k), T_INTEGER16(q == 0 ? 1 : q), NUR_RAM, FALSE);
        // The valves stand fully open at this moment. Starting the integral there lets the
        // controller close them gradually, as long as the error stays within its integrating band.
        yi_Ventil[k] = OFFEN;
    }
}

T_INTEGER32 Automatik(int k)
{
    // First automatic step since the unit came on. All outputs are opened at once, because a
    // circuit's own turn may be up to 800 ms away.
    if (!ses_ein_flag_alt) {
        ram(WV_REG, 0, 1);
        ses_ein_flag_alt = true;
        for (int i = 0; i < KREISE; ++i)
            ram(Y_AKT_X, i, OFFEN);
    }
    const T_INTEGER32 zustand = para(WV_REG);
    if (zustand < 1 || zustand > 3)
        return OFFEN;
    // Entering the state leaves Timer_X_Min at 0, so the next automatic call computes the set
    // flows before a controller uses them.
    if (zustand == 3) {
        if (Timer_X_Min <= 0 || VALVE_DT_X_Veraendert.load())
            Neuberechnung();
        return para(EN_MOTOR_VALVE) != 0 ? Durchflussregler(k) : OFFEN;
    }
    if (TimerStart < START_AUFRUFE) {
        TextTextfeld = T1363_WV_RegInitialisierung;
        return OFFEN;
    }
    // States 1 and 2 both arrive here, so a settled system passes from 1 to 3 within one call. A
    // deviation of 9 passes, 10 keeps waiting.
    ram(WV_REG, 0, 2);
    const T_INTEGER32 abweichung = para(AV_IST_TEMP_OUT) - para(IST_TEMP_OUT);
    if (abweichung > 9 || abweichung < -9) {
        TextTextfeld = T1364_WV_RegTempNichtEingeschwungen;
        Log("Temperatur noch nicht im eingeschwungenen Zustand");
        return OFFEN;
    }
    ram(WV_REG, 0, 3);
    Timer_X_Min = 0;
    ReferenzenNehmen();
    TextTextfeld = T001_Leertext;
    Log("Eingeschwungen");
    return OFFEN;
}

T_INTEGER32 Stellwert(int k)
{
    // Tested before the off state, so a circuit that does not exist stays at 0 even while the
    // others are held open.
    if (!ist_zone_vorhanden(T_INTEGER16(k)))
        return 0;
    // Any existing circuit's turn restarts the automatic mode from the beginning: the 60 s count,
    // the state and the recomputation timer all start again.
    if (bUnterdrueckeAlarme.load() || !ses_ein_flag.load()) {
        TimerStart = 0;
        Timer_X_Min = 0;
        ses_ein_flag_alt = false;
        ram(WV_REG, 0, 0);
        TextTextfeld = T001_Leertext;
        return OFFEN;
    }
    // With neither motor valves nor a speed-controlled pump in mode 4 there is nothing to adjust,
    // so the valve stays open in every MODUS_WV, the fixed opening included.
    if (para(EN_MOTOR_VALVE) == 0 && !(konf(KONF_PUMPE_DREHZAHL) && para(MODUS_PUMPE) == 4))
        return OFFEN;
    if (bWVFuehlerfehler(k)) {
        // Without its temperature the circuit cannot be controlled: open it.
        // The abort alarm stays until it is acknowledged.
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER, k, 0);
        return OFFEN;
    }
    switch (para(MODUS_WV)) {
    case 0: return kreis(VALVE_STELLWERT_X, k) * 10;
    case 1: return Durchflussregler(k);
    case 2: return Automatik(k);
    default: return OFFEN;
    }
}

} // namespace

T_FLOAT32 f_WVmin_max(T_FLOAT32 value, T_FLOAT32 min, T_FLOAT32 max)
{
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

T_INTEGER16 pid_f_WV_Durchfluss(T_INTEGER16 e_i, T_INTEGER16 AktZone, T_INTEGER16 kp_anz, T_INTEGER16 tn_anz,
                                T_INTEGER16 tv_anz)
{
    if (AktZone < 0 || AktZone >= KREISE)
        return 0;
    const int k = AktZone;
    const double e = e_i;
    const double xp = kp_anz;
    // Gain in per mille per unit of error: an error equal to the band gives 1000. A band of 0 acts
    // as a two-point controller, where e = 1 gives 1000 and e = -1 gives 0.
    const double kp = kp_anz == 0 ? 1000.0 : 1000.0 / xp;
    const T_FLOAT32 p = f_WVmin_max(T_FLOAT32(kp * e), 0.0f, 1000.0f);

    T_FLOAT32 d = 0.0f;
    // The lower clamp at 0 means a derivative part can only open the valve further. Small errors
    // below 20 drop it again, so measuring noise does not move the valve.
    if (tv_anz != 0 && std::fabs(e) <= 2.0 * xp)
        d = f_WVmin_max(T_FLOAT32(tv_anz / ZYKLUS_S * kp * (e - e_alt[k])), 0.0f, 1000.0f);
    // Updated even when the derivative is off or suppressed, so the next difference spans exactly
    // one turn.
    e_alt[k] = T_FLOAT32(e);
    if (std::fabs(e) < 20.0)
        d = 0.0f;
    d = std::trunc(d);

    T_FLOAT32 i = 0.0f;
    // Beyond 1.02 bands the proportional part alone drives the valve to its end, and clearing the
    // integral prevents wind-up.
    if (tn_anz == 0 || e > 1.02 * xp || e < -1.02 * xp) {
        yi_Ventil[k] = 0.0f;
    } else {
        // Band 100, reset time 10, e = 50, no derivative: kp is 10, the integral grows by 0.08 *
        // 500 = 40, and from 0 the result is 500 + 40 = 540. A negative error has no proportional
        // part and closes the valve by shrinking the integral.
        yi_Ventil[k] = f_WVmin_max(T_FLOAT32(yi_Ventil[k] + ZYKLUS_S / tn_anz * (kp * e + 3.0 * d)), 0.0f, 1000.0f);
        i = yi_Ventil[k];
    }
    return T_INTEGER16(std::trunc(f_WVmin_max(p + i + d, 0.0f, 1000.0f)));
}

void WV_Regelung()
{
    if (TimerStart < START_AUFRUFE)
        ++TimerStart;
    if (!konf(KONF_VERTEILER_1))
        return;
    // Advances before use, so the first call after start treats circuit 1 and circuit 0 comes last
    // in the round.
    AktZone = AktZone >= KREISE - 1 ? 0 : AktZone + 1;
    // Must precede Stellwert, which reads the flag to decide between control and fully open.
    bUnterdrueckeAlarme = AlarmeUnterdrueckt();

    // Per mille; a bad setting (VALVE_STELLWERT_X beyond 100 %) cannot drive
    // a valve beyond its range.
    T_INTEGER32 y = Stellwert(AktZone);
    y = y < 0 ? 0 : y > OFFEN ? OFFEN : y;
    // Maps 0..1000 onto 200..1000, so closed is still 4 mA: 500 becomes 600. It needs the clamped
    // value to stay in that range.
    if (para(CAL_MV) == 1)
        y = y * 16 / 20 + 200;
    ram(Y_AKT_X, AktZone, y);
    // Publishes the idle thread's plain counter for readers in other threads.
    T_CYCLE_REG_DT_Zaehler = Timer_X_Min;
    if (Timer_X_Min > 0)
        --Timer_X_Min;
}

// Resets the variables of this module; the parameters WV_REG and Y_AKT_X keep their values until
// the next WV_Regelung calls write them.
void vWasserVerteilerRegelungZuruecksetzen()
{
    TimerStart = 0;
    AktZone = 0;
    Timer_X_Min = 0;
    ses_ein_flag_alt = false;
    for (int k = 0; k < KREISE; ++k) {
        e_alt[k] = 0.0f;
        yi_Ventil[k] = 0.0f;
    }
    bUnterdrueckeAlarme = false;
    TextTextfeld = T001_Leertext;
    T_CYCLE_REG_DT_Zaehler = 0;
    VALVE_DT_X_Veraendert = false;
}
