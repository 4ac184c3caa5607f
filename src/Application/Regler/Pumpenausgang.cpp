/*
 * Turns the pump demand into analog values and display percentages, once per call of
 * FrequenzumrichterOutput. Bedarf picks the raw demand in per mille from a fixed value, a PID or
 * slow stepping; its caller then applies the m_OutHeatDavozer override, the pressure limit and the
 * minimum speed in that order, so the minimum has the last word while the pump runs. State between
 * calls lies in the variables here and in yi_pumpe of zone 0, which both PIDs share. The time
 * constants hold only for one call every 0.3 s.
 */
#include "Application/Regler/Pumpenausgang.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/PidRegler.h"
#include "Application/Regler/WasserVerteilerMessung.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::atomic<T_INTEGER16> i16PumpeStellwertAnalog{0};
std::atomic<T_INTEGER16> i16VentilStellwertAnalog{0};

namespace {

constexpr T_INTEGER16 VOLL = 1000;
constexpr T_INTEGER16 AUTO_START = 99; // mode 2 adjusts on its first step

// Idle-thread state.
T_FLOAT32 e_alt_Durchfluss = 0.0f;
T_FLOAT32 e_alt_Druck = 0.0f;
T_INTEGER16 i16StellWertPumpeAuto = VOLL;
T_INTEGER16 i16_1MinZaehler = AUTO_START;

T_INTEGER16 PumpenPid(T_FLOAT32 &eAlt, T_INTEGER16 e, T_INTEGER16 xp, T_INTEGER16 tn, T_INTEGER16 tv)
{
    const T_FLOAT32 fe = T_FLOAT32(e);
    const T_FLOAT32 fxp = T_FLOAT32(xp);
    const T_FLOAT32 k = xp == 0 ? 1000.0f : 1000.0f / fxp;
    const T_FLOAT32 p = f_min_max(k * fe, 0.0f, 1000.0f);

    T_FLOAT32 d = 0.0f;
    if (tv != 0 && std::fabs(fe) <= 2.0f * fxp)
        d = f_min_max((T_FLOAT32(tv) / 0.3f) * k * (fe - eAlt), 0.0f, 1000.0f);
    eAlt = fe;
    // Differences under 20 units get no D part, which keeps jitter near the set point away from
    // the pump.
    const T_FLOAT32 dn = std::abs(T_INTEGER32(e)) >= 20 ? std::trunc(d) : 0.0f;

    T_FLOAT32 i = rz[0].yi_pumpe;
    // Outside 1.02 times xp the integral is dropped to 0, not frozen, so it cannot wind up during
    // a long run-up; tn 0 switches it off the same way.
    if (tn != 0 && fe >= -1.02f * fxp && fe <= 1.02f * fxp)
        i = f_min_max(i + (0.3f / T_FLOAT32(tn)) * (k * fe + 3.0f * dn), 0.0f, 1000.0f);
    else
        i = 0.0f;
    rz[0].yi_pumpe = i;
    return T_INTEGER16(f_min_max(std::trunc(f_min_max(p + i + dn, 0.0f, 1000.0f)), 0.0f, 1000.0f));
}

// The PID's state between the runs of mode 2 and the others.
void AutoZurueck(bool integral)
{
    // Mode 0 passes false and keeps the integral for a PID mode that follows; the other callers
    // clear it.
    if (integral)
        rz[0].yi_pumpe = 0.0f;
    i16StellWertPumpeAuto = VOLL;
    i16_1MinZaehler = AUTO_START;
}

bool Nutzbar(T_UNSIGNED16 status) { return (status & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) == 0; }

// Distributor 1 in its automatic mode: the pump holds the differential
// pressure across it.
bool VerteilerAutomatik() { return konf(KONF_VERTEILER_1) && para(MODUS_WV) == 2; }

T_INTEGER16 VerteilerDifferenz()
{
    // Set point minus (in - out), with the set point scaled by 10 to the finer unit of the
    // readings: 15, in 300 and out 170 give 150 + 170 - 300 = 20, which asks for more speed.
    return T_INTEGER16(para(PUMPE_SET_DPRESS) * 10 + Ist_Press_Out_1_C - Ist_Press_In_1_C);
}

// Mode 2: every 100th step (30 s) the demand moves by the temperature
// difference between the internal and the return sensor and the zone's
// control difference.
T_INTEGER16 Automatik()
{
    if (++i16_1MinZaehler < 100)
        return i16StellWertPumpeAuto;
    i16_1MinZaehler = 0;
    T_INTEGER32 a = i16StellWertPumpeAuto;
    // Without two usable readings the temperature difference means nothing, so the pump goes to
    // full speed.
    if (!konf(KONF_RUECKLAUF) || !Nutzbar(stIoDatenZoneIn[0].u16StatusMB) || !Nutzbar(u16GetSensorStatus(ISTWERT_RUECKLAUF))) {
        a = VOLL;
    } else {
        const T_INTEGER32 diff =
            std::abs(T_INTEGER32(stIoDatenZoneIn[0].i16AnzeigeWert_10tel) - stIoDatenZoneIn[2].i16AnzeigeWert_10tel);
        // With 50 allowed, a difference of 24 and a settled zone step down by 10, while 51 steps
        // up by 20. A difference of 30 with e at 5 changes nothing; this dead band keeps the
        // demand from hunting.
        const T_INTEGER32 erlaubt = para(PUMPE_ABWEICHUNG_DT);
        const T_INTEGER32 e = rz[0].i16_e;
        if (diff < erlaubt / 2 && e >= -9 && e <= 9)
            a -= 10;
        else if (diff > erlaubt || std::abs(e) > 10)
            a += 20;
    }
    // A PID mode can hand over a demand below 500, which is lifted here on the first adjustment.
    i16StellWertPumpeAuto = T_INTEGER16(std::clamp<T_INTEGER32>(a, 500, VOLL));
    return i16StellWertPumpeAuto;
}

T_INTEGER16 Bedarf()
{
    const bool laeuft = out_pumpe_flag;
    if ((off_60_flag || fo_60_flag || change_flag) && para(PUMP_CONTROL_COOL) == 0) {
        AutoZurueck(true);
        return laeuft ? VOLL : 0;
    }
    if (!laeuft) {
        AutoZurueck(true);
        return 0;
    }
    if (!konf(KONF_PUMPE_DREHZAHL) || para(PUMPE_STEUERUNG_AKTIV) == 0) {
        AutoZurueck(true);
        return VOLL;
    }
    const T_INTEGER16 xp = T_INTEGER16(para(XP_DF)), tn = T_INTEGER16(para(TN_DF)), tv = T_INTEGER16(para(TV_DF));
    switch (para(MODUS_PUMPE)) {
    case 0:
        AutoZurueck(false);
        return T_INTEGER16(para(PUMPE_STELLWERT) * 10);
    case 1: {
        const T_INTEGER16 e = VerteilerAutomatik()
            ? VerteilerDifferenz()
            : T_INTEGER16(para(PUMPE_DURCHFLUSS_WERT) - para(ISTWERT_DURCHFLUSS));
        const T_INTEGER16 d = std::min(pid_f_Durchfluss(e, xp, tn, tv), VOLL);
        // Kept so that a change to mode 2 continues from the last PID demand instead of jumping to
        // full speed.
        i16StellWertPumpeAuto = d;
        i16_1MinZaehler = AUTO_START;
        return d;
    }
    case 2:
        return Automatik();
    case 3:
    case 4: {
        T_INTEGER16 d;
        if (VerteilerAutomatik() && (para(WV_REG) == 1 || para(WV_REG) == 2)) {
            // The distributor initialises or settles: full speed, and the
            // integral ready to take over from there.
            d = VOLL;
            rz[0].yi_pumpe = 1000.0f;
        } else {
            // The measured pressures are ten times finer than the set point, so xp covers a tenth
            // of the pressure span it would have in set point units.
            const T_INTEGER16 e = VerteilerAutomatik()
                ? VerteilerDifferenz()
                : T_INTEGER16(para(PUMPE_DRUCK_WERT) * 10 - Istwert_Druck_Vl_C);
            d = std::min(pid_f_Druck(e, xp, tn, tv), VOLL);
        }
        i16StellWertPumpeAuto = d;
        i16_1MinZaehler = AUTO_START;
        return d;
    }
    default:
        i16_1MinZaehler = AUTO_START;
        return VOLL;
    }
}

T_INTEGER16 Analog(T_INTEGER32 wert, T_INTEGER16 liveZeroParameter)
{
    // Multiplied before dividing to keep the precision: 0 gives 200, 500 gives 600 and 1000 gives
    // 1000.
    return T_INTEGER16(para(liveZeroParameter) == 1 ? 200 + 16 * wert / 20 : wert);
}

// Rounds half up: 454 gives 45, 455 gives 46.
T_INTEGER16 Prozent(T_INTEGER32 promille) { return T_INTEGER16((promille + 5) / 10); }

} // namespace

T_INTEGER16 pid_f_Durchfluss(T_INTEGER16 e, T_INTEGER16 xp, T_INTEGER16 tn, T_INTEGER16 tv)
{
    return PumpenPid(e_alt_Durchfluss, e, xp, tn, tv);
}

T_INTEGER16 pid_f_Druck(T_INTEGER16 e, T_INTEGER16 xp, T_INTEGER16 tn, T_INTEGER16 tv)
{
    return PumpenPid(e_alt_Druck, e, xp, tn, tv);
}

void FrequenzumrichterOutput()
{
    // Runs even when its result is replaced below, so the PID state and the mode 2 counter keep
    // advancing.
    T_INTEGER32 d = Bedarf();
    if (m_OutHeatDavozer)
        d = para(PUMPE_STELLWERT) * 10;

    // Pressure limitation in the flow line.
    const T_INTEGER32 grenze = para(PRESS_LIMIT), toleranz = para(PRESS_TOLERANCE);
    // Reduces the demand linearly within the tolerance below the limit. With limit 100, tolerance
    // 10 and pressure 95, a demand of 800 is cut to 800 * 5 / 10 = 400; at the limit it is 0.
    // Tolerance 0 cuts to 0 as soon as the limit is exceeded.
    if (para(EN_PRESSURE_VL) != 0 && grenze != get_scan_grenze(PRESS_LIMIT, 0, false)
        && Istwert_Druck_Vl_C > (grenze - toleranz) * 10) {
        const T_INTEGER32 erlaubt =
            toleranz == 0 ? 0 : std::max<T_INTEGER32>(0, d * (grenze - para(ISTWERT_DRUCK_VL)) / toleranz);
        d = std::min(d, erlaubt);
    }

    const bool inBetrieb = ses_ein_flag && out_pumpe_flag;
    const T_INTEGER32 minimum = para(MIN_Y_PUMP);
    if (para(PUMP_VALVE_MODE) != 1) {
        // Applied after the pressure limit, so a running pump is not throttled below its minimum.
        if (inBetrieb)
            d = std::max(d, minimum);
        i16PumpeStellwertAnalog = Analog(d, KONF_OUT_PUMP_LIVE_ZERO);
        put_parameter(Y_PUMPE, 0, Prozent(d), NUR_RAM, FALSE);
        return;
    }

    // First half of the demand: bypass valve opens, pump at its minimum;
    // second half: valve open, pump rises to full speed.
    put_parameter(Y_PUMPE, 0, Prozent(d), NUR_RAM, FALSE);
    // With minimum 300, a demand of 250 gives pump 300 and valve 500; 500 gives pump 300 and valve
    // 1000; 750 gives pump 300 + 700 * 250 / 500 = 650. Both ranges meet at 500 without a jump.
    T_INTEGER32 pumpe = d;
    if (inBetrieb)
        pumpe = std::max(minimum, minimum + (VOLL - minimum) * (d - 500) / 500);
    i16PumpeStellwertAnalog = Analog(pumpe, KONF_OUT_PUMP_LIVE_ZERO);
    put_parameter(Y_PUMPE2, 0, Prozent(pumpe), NUR_RAM, FALSE);
    const T_INTEGER32 ventil = d < 500 ? 2 * d : VOLL;
    i16VentilStellwertAnalog = Analog(ventil, KONF_OUT_VALVE2_LIVE_ZERO);
    put_parameter(Y_VALVE2, 0, Prozent(ventil), NUR_RAM, FALSE);
}

void vPumpenausgangZuruecksetzen()
{
    // The shared integral belongs to the zone record and keeps its value here.
    e_alt_Durchfluss = 0.0f;
    e_alt_Druck = 0.0f;
    i16StellWertPumpeAuto = VOLL;
    i16_1MinZaehler = AUTO_START;
    i16PumpeStellwertAnalog = 0;
    i16VentilStellwertAnalog = 0;
}
