/*
 * Runs a step-by-step state machine whose whole state, phase, counters and peak, lies in the zone
 * record, so each call of pid_optTQB does one step and returns. The phases set the output through
 * Ausgang and measure the process; the last one hands over to Auswerten, which turns the peak and
 * the step count into PID parameters. Abbruch and Auswerten both finish through pid_opt_end, with
 * true for a failed run.
 */
#include "Application/Regler/Selbstoptimierung.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Zonenregelung.h"

#include <algorithm>

namespace {

constexpr T_INTEGER16 Y_VOLL = 4095;
constexpr T_INTEGER16 PHASEN_GRENZE = 24000; // steps, two hours
constexpr T_INTEGER32 ABSTAND_GROSS = 205;    // about 21 K below the set point
constexpr T_INTEGER32 ABSTAND_KLEIN = 123;    // about 13 K
constexpr T_INTEGER32 WENDE = 3;              // fall below the peak that ends phase 4

// Sets the output; in two-point configuration the cooling stages follow it.
void Ausgang(regel_zone &z, T_INTEGER16 y)
{
    z.y = y;
    if (konf(KONF_ZWEIPUNKT)) {
        // The cascade lock keeps both stages off even though y still demands cooling.
        const bool kuehlen = y < 0 && !status_lock_cool_kaskade;
        Kuehlen_1_Aktiv = kuehlen;
        Kuehlen_2_Aktiv = kuehlen;
    }
}

void Abbruch(T_INTEGER16 zone, regel_zone &z, bool ausgangAus)
{
    pid_opt_end(zone, true);
    if (ausgangAus)
        Ausgang(z, 0);
}

void Auswerten(T_INTEGER16 zone, regel_zone &z)
{
    const bool extern_ = para(SENSOR_STATUS) == 1 && err1_2_ext_sen_flag == 0;
    // With set point 2000, optdiff 205 and peak 1840 the overshoot is 45, giving xp 135, or 90
    // with the external sensor.
    const T_INTEGER16 ueberschwingen = T_INTEGER16(z.optdiff + z.x_max_opt - z.w);
    const T_INTEGER32 xp = std::clamp<T_INTEGER32>(T_INTEGER32(ueberschwingen) * (extern_ ? 2 : 3), 20, 150);
    const T_INTEGER32 xpK = std::min<T_INTEGER32>(2 * xp, get_scan_grenze(XP_K, 0, true));
    load_mb_konstanten(zone);

    // 32 bits: in 16 bits the product wraps once phase 4 lasts longer than
    // 425 steps (about two minutes), as it does on a slow plant.
    const T_INTEGER32 d = (T_INTEGER32(z.time1_opt) + z.time2_opt) * 77;
    // 77 / 256 is about 0.3 s per step: 200 steps give 15400 / 256 = 60 and so tn 300; with the
    // external sensor 15400 / 525 = 29 and tn 145. time2_opt is 0 when phase 4 ends, so time1_opt
    // alone counts.
    T_INTEGER32 tv = extern_ ? d / 525 : d / 256;
    const T_INTEGER32 tvMax = get_scan_grenze(TV_H, 0, true);
    tv = tv > tvMax ? tvMax : std::max<T_INTEGER32>(tv, 7);
    const T_INTEGER32 tn = 5 * tv;

    const struct {
        T_INTEGER16 index;
        T_INTEGER32 wert;
    } ergebnis[] = {{XP_H, xp}, {XP_K, xpK}, {TV_H, tv}, {TV_K, tv}, {TN_H, tn}, {TN_K, tn}};
    for (const auto &p : ergebnis)
        put_parameter_pre(p.index, zone, p.wert, SPEICHERN, true, true);

    // Cleared only now, as the results above are computed from these fields.
    z.x_max_opt = 0;
    z.x_min_opt = 0;
    z.time1_opt = 0;
    z.time2_opt = 0;
    if (!sio_remote)
        opt_fertig_flag = TRUE;
    pid_opt_end(zone, false);
    Ausgang(z, 0);
}

} // namespace

void pid_optTQB(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    regel_zone &z = *zp;
    // Read afresh on each step, so a set point changed during the run shifts the thresholds.
    const T_INTEGER32 x = z.x, w = z.w;

    switch (z.optphase) {
    case 1:
        z.optphase = 2;
        z.time1_opt = 0;
        break;
    case 2: {
        Ausgang(z, -Y_VOLL);
        const T_INTEGER16 t = T_INTEGER16(z.time1_opt + 1);
        z.time1_opt = t;
        // With set point 2000, a plant at 1790 heats only to 1795, leaving room for the overshoot
        // below the set point; one at 1870 gets optdiff 0 and heats to 2000.
        if (x < w - ABSTAND_GROSS || x < w - ABSTAND_KLEIN) {
            z.optdiff = x < w - ABSTAND_GROSS ? T_INTEGER16(ABSTAND_GROSS) : T_INTEGER16(0);
            z.optphase = 3;
            z.time1_opt = 0;
        } else if (t > PHASEN_GRENZE) {
            Abbruch(zone, z, false);
        }
        break;
    }
    case 3: {
        Ausgang(z, Y_VOLL);
        const T_INTEGER16 t = T_INTEGER16(z.time1_opt + 1);
        z.time1_opt = t;
        if (x >= w - z.optdiff) {
            z.x_max_opt = T_INTEGER16(x);
            Ausgang(z, -Y_VOLL);
            z.optphase = 4;
            // Restarts the count, so that it times the turn of the actual value and not the
            // heating before it.
            z.time1_opt = 0;
        } else if (t > PHASEN_GRENZE) {
            Abbruch(zone, z, true);
        }
        break;
    }
    case 4: {
        Ausgang(z, -Y_VOLL);
        const T_INTEGER16 t = T_INTEGER16(z.time1_opt + 1);
        z.time1_opt = t;
        if (x > z.x_max_opt)
            z.x_max_opt = T_INTEGER16(x);
        // The margin keeps a flicker of the reading from passing as the turn: after a peak of
        // 1840, 1837 still waits and 1836 ends the phase.
        if (x < z.x_max_opt - WENDE) {
            z.optphase = 5;
            z.time2_opt = 0;
            z.x_min_opt = 0;
            Ausgang(z, 0);
        } else if (t > PHASEN_GRENZE) {
            Abbruch(zone, z, true);
        }
        break;
    }
    case 5:
        Auswerten(zone, z);
        break;
    // A phase outside 1 to 5 ends the run as failed with the output at 0.
    default:
        Abbruch(zone, z, true);
        break;
    }
}
