/*
 * Turns the control difference of a zone step into a signed output, negative for cooling and
 * positive for heating. pidTQB is the entry: in two-point configuration pid_2PK is asked first and
 * pid_f runs only while it reports no cooling stage; otherwise pid_f runs and a cooling offset is
 * applied. pid_f sums the three parts, weakens cooling by f_hk and smooths with y_filter. The
 * integral, the last difference and the filter value live in rz[0] and the reset test counts steps
 * in this file, so pid_f expects one call per 0.3 s step.
 */
#include "Application/Regler/PidRegler.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Zonenregelung.h"

#include <cmath>
#include <cstdlib>

namespace {

// Integral reset test: consecutive steps with |e| > 2 and the set point of
// the previous step.
T_INTEGER32 ZaehlerOhneAusgleich = 0;
T_INTEGER16 SollwertAlt = 0;

constexpr T_INTEGER32 SCHRITTE_OHNE_AUSGLEICH = 6000; // 30 minutes of 0.3 s steps

// A hysteresis parameter (a difference, tenths of a kelvin or degF) in
// controller units over the hysteresis range.
T_INTEGER16 HystereseInBit(T_INTEGER16 index)
{
    const T_INTEGER16 a = rz[0].mb_a_hyst, e = rz[0].mb_e_hyst;
    return anz_to_bit(T_INTEGER16(para(index) + a), a, e);
}

} // namespace

T_FLOAT32 f_min_max(T_FLOAT32 value, T_FLOAT32 min, T_FLOAT32 max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

T_FLOAT32 f_hk(T_FLOAT32 x)
{
    // The clamp keeps the factor at 1 until d exceeds 381: x = 810 still gives 1, x = 1191 gives
    // 0.5, and from 3477 on it stays at 0.125.
    const T_FLOAT32 d = x - 429.0f;
    if (d <= 0.0f)
        return 1.0f;
    return f_min_max(381.0f / d, 0.125f, 1.0f);
}

T_FLOAT32 y_filter(T_FLOAT32 y, T_FLOAT32 t)
{
    if (t <= 0.0f)
        return y;
    const T_FLOAT32 b = t / 0.3f;
    // With t = 3, b is 10, so a step moves the mean by one eleventh of the gap: from 0 towards
    // 1100 the first result is 100.
    const T_FLOAT32 m = (b * rz[0].y_mittel.load() + y) / (b + 1.0f);
    rz[0].y_mittel = m;
    return m;
}

bool I_AnteilLoeschen_CheckRegelungAusgleich(T_INTEGER16 tn, T_INTEGER16 e, T_INTEGER16 w)
{
    if (tn == 0) {
        ZaehlerOhneAusgleich = 0;
        return true;
    }
    if (std::abs(T_INTEGER32(e)) <= 2) {
        ZaehlerOhneAusgleich = 0;
        SollwertAlt = w;
        return false;
    }
    if (++ZaehlerOhneAusgleich <= SCHRITTE_OHNE_AUSGLEICH) {
        SollwertAlt = w;
        return false;
    }
    // Holding the counter at the limit keeps it from growing and leaves the test armed, so the
    // next set point change clears the integral however late it comes, unless the difference gets
    // within 2 units first.
    ZaehlerOhneAusgleich = SCHRITTE_OHNE_AUSGLEICH;
    const bool loeschen = w != SollwertAlt;
    if (loeschen)
        ZaehlerOhneAusgleich = 0;
    SollwertAlt = w;
    return loeschen;
}

T_INTEGER16 pid_f(T_INTEGER16 e, T_INTEGER16 w, T_INTEGER16 kp, T_INTEGER16 tn, T_INTEGER16 tv)
{
    regel_zone &z = rz[0];
    if (kp == 0) {
        z.y_i = 0.0f;
        return e > 3 ? 4095 : (e < -3 ? -4095 : 0);
    }

    const T_FLOAT32 fe = T_FLOAT32(e);
    const T_FLOAT32 k = 1000.0f / T_FLOAT32(kp);
    const T_FLOAT32 h = f_hk(T_FLOAT32(T_INTEGER32(w) - e));
    // Cooling is multiplied by h at the end, so the lower limit is widened beforehand: h = 0.5
    // gives -8192, which comes out as -4096.
    const T_FLOAT32 unten = -4096.0f / h;
    const T_FLOAT32 oben = 4096.0f;

    T_FLOAT32 fenster = 4.18f * T_FLOAT32(kp);
    if (e < 0)
        fenster /= h;

    const T_FLOAT32 p = f_min_max(k * fe, unten, oben);

    T_FLOAT32 d = 0.0f;
    if (tv != 0 && std::fabs(fe) <= 8.19f * T_FLOAT32(kp))
        d = f_min_max((T_FLOAT32(tv) / 0.3f) * k * (fe - z.e_Alt.load()), unten, oben);
    const T_FLOAT32 dAus = std::abs(T_INTEGER32(e)) < 20 ? 0.0f : std::trunc(d);

    // The reset test keeps its counters on every step, so it runs first.
    const bool loeschen = I_AnteilLoeschen_CheckRegelungAusgleich(tn, e, w);
    // tn = 0 makes the reset test return true, so the division by tn below is not reached.
    if (loeschen || fe < -fenster || fe > fenster) {
        z.y_i = 0.0f;
    } else {
        const T_FLOAT32 gewicht = (para(SENSOR_STATUS) == 1 && err1_2_ext_sen_flag == 0) ? 6.0f : 3.0f;
        z.y_i = f_min_max(z.y_i.load() + (0.3f / T_FLOAT32(tn)) * (k * fe + gewicht * dAus), unten, oben);
    }

    T_FLOAT32 s = f_min_max(z.y_i.load() + p + dAus, unten, oben);
    if (s < 0.0f)
        s *= h; // cooling weakened at high temperatures
    s = y_filter(s, 3.0f);
    z.e_Alt = fe;
    return T_INTEGER16(f_min_max(std::trunc(s), -4095.0f, 4095.0f));
}

bool pid_2PK(T_INTEGER16 e)
{
    if (status_lock_cool_kaskade) {
        Kuehlen_1_Aktiv = false;
        Kuehlen_2_Aktiv = false;
        return false;
    }
    if (e < -HystereseInBit(HYST_HI))
        Kuehlen_1_Aktiv = true;
    else if (e > HystereseInBit(HYST_LO))
        Kuehlen_1_Aktiv = false;

    if (status_lock_cool_kaskade) {
        Kuehlen_2_Aktiv = false;
        return Kuehlen_1_Aktiv;
    }
    if (e < -HystereseInBit(HYST_2_HI)) {
        Kuehlen_2_Aktiv = true;
        return true;
    }
    if (e > HystereseInBit(HYST_2_LO))
        Kuehlen_2_Aktiv = false;
    return Kuehlen_1_Aktiv || Kuehlen_2_Aktiv;
}

T_INTEGER16 pidTQB(T_INTEGER16 e, T_INTEGER16 w, T_INTEGER16 kp, T_INTEGER16 tn, T_INTEGER16 tv)
{
    if (konf(KONF_ZWEIPUNKT))
        return pid_2PK(e) ? T_INTEGER16(-4095) : pid_f(e, w, kp, tn, tv);

    T_INTEGER16 o = pid_f(e, w, kp, tn, tv);
    const T_INTEGER16 offset = rz[0].y_offset_reg_cool_bit;
    // Applied to cooling alone, after pid_f: -100 with an offset of 200 becomes -300, while 0 and
    // heating pass unchanged.
    if (o < 0 && offset != 0)
        o = T_INTEGER16(o - offset);
    Kuehlen_1_Aktiv = false;
    Kuehlen_2_Aktiv = false;
    return o;
}

void vPidZuruecksetzen()
{
    ZaehlerOhneAusgleich = 0;
    SollwertAlt = 0;
}
