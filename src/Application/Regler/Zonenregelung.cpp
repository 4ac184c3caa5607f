/*
 * Works out the controller output once per zone step and turns it into on-times, analogue values
 * and status parameters. zone_runTQB drives the step: the two set-point limiters rewrite z.w in
 * turn, the controller or the self-optimisation puts its demand into z.y, and the later steps
 * narrow that one value before it is split into heating and cooling. Each step takes what the one
 * before left in the zone record, so their order matters. The delay counters hold the controller
 * after switching on and after a sensor fault. The limits come from calc_parameter, which has to
 * run before the first step.
 */
#include "Application/Regler/Zonenregelung.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/PidRegler.h"
#include "Application/Regler/Selbstoptimierung.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"

#include <algorithm>
#include <cstdlib>

// Atomic because they are read outside the idle thread. The functions below only clear the two
// cooling flags, when the controller is switched off or waiting.
std::atomic<bool> HeizenReduktionStartAktiv{false};
std::atomic<bool> Kuehlen_1_Aktiv{false}, Kuehlen_2_Aktiv{false};

namespace {

// Bits of status_regler set here.
constexpr T_UNSIGNED16 SR_RAMPE = 0x20;       // the set-point ramp is moving
constexpr T_UNSIGNED16 SR_ABKUEHLEN = 0x200;  // the cooling-rate limit is moving

// A target change beyond this restarts the ramp from the actual value.
constexpr T_INTEGER32 NEUSTART_SCHWELLE = 38;
// The cooling-rate limit acts only above about 150 degC.
constexpr T_INTEGER16 ABKUEHL_SCHWELLE = 1713;
// Longest time-proportioning cycle, seconds (the limit of CYK_H, CYK_K).
constexpr T_INTEGER32 ZYKLUS_MAX_S = 240;
// Zone steps held after switching on (about 10 s).
constexpr T_INTEGER16 START_VERZOEGERUNG = 33;

// Step state of the idle thread.
T_INTEGER16 RegelungStartVerzoegerung = 0;
// Counts the steps in which the start-up limit ran. Only vZonenregelungZuruecksetzen sets it back,
// so switching the controller off and on begins no new start-up period.
T_INTEGER32 ResetZeit = 0;
T_INTEGER8 RampenZaehler = 3;
T_INTEGER8 AbkuehlZaehler = 3;

T_INTEGER32 ram(regel_zone &z, T_INTEGER16 index) { return z.anz_parameter[index].load(std::memory_order_relaxed); }

void SetzeStatus(regel_zone &z, T_UNSIGNED16 bit, bool ein)
{
    // Atomic read-modify-write, so the other bits of the status word survive a change made at the
    // same time.
    if (ein)
        z.status_regler.fetch_or(bit);
    else
        z.status_regler.fetch_and(T_UNSIGNED16(~bit));
}

// Ramp increment per zone step, in 2^-16 controller units, for a rate of R
// display units (with one extra decimal) per minute: 200 steps a minute
// move the set point by R / 10 display units. 64 bits: R x 2^20 exceeds 32
// bits for the larger rates of the 0.1 degC unit.
T_INTEGER32 RampenSchritt(T_INTEGER32 r, const regel_zone &z0)
{
    const T_INTEGER32 bereich = T_INTEGER32(z0.mb_ende) - z0.mb_anfang;
    // Avoids the division by zero. Both callers take a step of 0 as "target reached" and go
    // straight to the target.
    if (bereich == 0)
        return 0;
    // Example: r = 30 over a range of 4000 gives 52428, then 52428 * 77 / 4000 = 1009. In 200
    // steps that is about 3.08 controller units, which matches 3 display units.
    const int64_t proSchritt = int64_t(r) * (int64_t(1) << 20) / 600;
    return T_INTEGER32(proSchritt * 77 / bereich);
}

// Controller units with 16 fractional bits; any 16-bit value fits into the 32 bits.
T_INTEGER32 Position(T_INTEGER16 wert) { return T_INTEGER32(wert) * 65536; }

// True when the target W has moved more than the restart threshold from
// the remembered ALT, which then takes W.
bool ZielSprung(std::atomic<T_INTEGER16> &alt, T_INTEGER16 w)
{
    if (std::abs(T_INTEGER32(w) - alt) <= NEUSTART_SCHWELLE)
        return false;
    alt = w;
    return true;
}

// Shared four-step refresh of a remembered target.
void Auffrischen(T_INTEGER8 &zaehler, std::atomic<T_INTEGER16> &alt, T_INTEGER16 w)
{
    // Stores the target on every fourth call only, after ZielSprung has compared it. A target
    // creeping by 9 units a step has moved 36 at the last comparison before the refresh and
    // restarts nothing; 10 a step reaches 40, which is above the threshold of 38.
    if (zaehler <= 0) {
        alt = w;
        zaehler = 3;
    } else {
        --zaehler;
    }
}

// Output demand 0..4096 as hundredths of a volt: 0..1000, or 200..1000
// with live zero (h / 5.11875 + 200 and h / 4.095, in exact integers).
T_INTEGER16 AnalogAusgang(T_INTEGER32 h, bool liveZero)
{
    // Full demand gives 1000 both ways. Half demand, 2048, gives 600 with live zero and 500
    // without.
    return T_INTEGER16(liveZero ? 200 + h * 160 / 819 : h * 1000 / 4095);
}

T_INTEGER16 Begrenze4095(T_INTEGER32 v) { return T_INTEGER16(std::clamp<T_INTEGER32>(v, 0, 4095)); }

T_UNSIGNED16 HeizZyklus()
{
    // Cycle length in 10 ms ticks: one second during the optimisation, in two-point mode or
    // without a proportional band. The clamp keeps CYK_H at 24000 ticks or less, which fits the
    // 16-bit result.
    if (rz[0].optphase != 0)
        return 100;
    if (para(XP_H) != 0 && !konf(KONF_ZWEIPUNKT))
        return T_UNSIGNED16(std::clamp<T_INTEGER32>(para(CYK_H), 1, ZYKLUS_MAX_S) * 100);
    return 100;
}

T_UNSIGNED16 KuehlZyklus()
{
    if (rz[0].optphase != 0)
        return 100;
    if (para(XP_K) != 0 && !konf(KONF_ZWEIPUNKT))
        return T_UNSIGNED16(std::clamp<T_INTEGER32>(para(CYK_K), 1, ZYKLUS_MAX_S) * 100);
    return 100;
}

T_UNSIGNED16 EinZeit(T_INTEGER16 wert, T_UNSIGNED16 zyklus)
{
    // Adding 2048 rounds to the nearest tick: a demand of 21 in a cycle of 100 gives 4148 / 4095 =
    // 1 tick. A negative demand is clamped and gives no on-time.
    return T_UNSIGNED16((T_INTEGER32(Begrenze4095(wert)) * zyklus + 2048) / 4095);
}

} // namespace

void calc_parameter(T_INTEGER8 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    regel_zone &z = *zp;
    const T_INTEGER16 a = rz[0].mb_anfang, e = rz[0].mb_ende;
    // The dead band is a width, not a temperature. Adding the range start turns it into a point of
    // the range that anz_to_bit can convert.
    z.dead_band = T_INTEGER16(anz_to_bit(T_INTEGER16(para(DEAD_BAND) + a), a, e) / 10);
    // 10486 / 256 is 40.96, so 100 percent becomes about 4096 units. The lower of the two settings
    // wins; the cooling limit gets a minus sign because cooling is negative output.
    z.y_begr_h = T_INTEGER16(div_256(std::min(para(STELL_MAX_HEIZEN), para(LIMIT_HEAT)) * 10486, true));
    z.y_begr_k = T_INTEGER16(-div_256(std::min(para(STELL_MAX_KUEHLEN), para(LIMIT_COOL)) * 10486, true));
    z.y_begr_h_StartupWert = T_INTEGER16(para(BEGR_STELLG_STARTUP_WERT) * 4095 / 100);
    // Turns seconds into zone steps of 0.3 s: 60 becomes 200.
    z.y_begr_h_StartupZeit = T_INTEGER16(para(BEGR_STELLG_STARTUP_ZEIT) * 10 / 3);
    z.y_offset_reg_cool_bit = T_INTEGER16((para(OFFSET_REG_COOL) * 4095 + 50) / 100);
}

void regelung_aus(T_INTEGER16 zone, bool i_loesch)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    zp->y = 0;
    // Without i_loesch the integral and the filter stay, so a controller held by pid_stop_flag
    // resumes with them.
    if (i_loesch) {
        zp->y_i = 0.0f;
        zp->y_mittel = 0.0f;
    }
    // These values are global, not part of the zone record. In the zone step cyk_zeiten and
    // cyk_zeiten_2 fill in the cycle lengths again afterwards, with an on-time of 0.
    for (auto *z : {&cz_akt_h, &cz_akt_h2, &cz_akt_k})
        *z = 1;
    for (auto *z : {&yz_akt_h, &yz_max_h, &cz_max_h, &yz_akt_h2, &yz_max_h2, &cz_max_h2, &yz_akt_k, &yz_max_k,
                    &cz_max_k})
        *z = 0;
    Kuehlen_1_Aktiv = false;
    Kuehlen_2_Aktiv = false;
}

void pid_opt_end(T_INTEGER16 zone, bool opt_fehler)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    // Cleared first: the rest of the same zone step already sees the optimisation as ended and
    // applies the output limits.
    zp->optphase = 0;
    const T_INTEGER32 opt = get_parameter(OPTIMIERUNG, zone, LESE_RAM);
    if (opt == 0 || opt == 1)
        put_parameter(OPTIMIERUNG, zone, 0, NUR_RAM, FALSE);
    if (opt_fehler)
        rz[0].status_err.fetch_or(0x08);
}

void rampe(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    regel_zone &z = *zp;
    // z.w is both input and output: it arrives as the target and leaves as the ramped set point.
    // The target has to be written to it again before the next step, or the ramp would chase its
    // own output.
    const T_INTEGER16 w = z.w, x = z.x;
    const T_INTEGER32 ziel = Position(w);
    T_INTEGER32 pos = z.w_rampe;
    T_UNSIGNED8 unterwegs = z.rampe_NeuGestartet;
    const T_INTEGER32 steigend = ram(rz[0], RAMPE_STEIGEND), fallend = ram(rz[0], RAMPE_FALLEND);

    // The cooling-rate limit runs after this function, so its bit dates from the previous step.
    // While it moves, or a delay runs, the ramp sits on the target; clearing unterwegs makes it
    // start afresh afterwards.
    if ((z.status_regler & SR_ABKUEHLEN) || reset_verz != 0 || fb_verz != 0) {
        SetzeStatus(z, SR_RAMPE, false);
        unterwegs = 0;
        pos = ziel;
    } else if (ZielSprung(z.w_end_alt, w) || !unterwegs) {
        unterwegs = 1;
        // The ramp starts from the actual value only if a rate is set for the direction needed;
        // otherwise the set point jumps to the target.
        const bool vonIstwert = (x < w && steigend != 0) || (x > w && fallend != 0);
        pos = vonIstwert ? Position(x) : ziel;
    } else if (ziel == pos) {
        SetzeStatus(z, SR_RAMPE, false);
    } else {
        const T_INTEGER32 schritt = RampenSchritt(ziel > pos ? steigend : -fallend, rz[0]);
        // The sum is formed in 64 bits because a position near the end of the 32-bit range could
        // overflow.
        const int64_t neu = int64_t(pos) + schritt;
        // The last step is cut off at the target: one unit (65536) at 1009 a step takes 65 steps.
        const bool erreicht = schritt == 0 || (schritt > 0 ? neu >= ziel : neu <= ziel);
        pos = erreicht ? ziel : T_INTEGER32(neu);
        SetzeStatus(z, SR_RAMPE, !erreicht);
    }

    Auffrischen(RampenZaehler, z.w_end_alt, w);
    z.w_rampe = pos;
    z.rampe_NeuGestartet = unterwegs;
    // Only whole units go to z.w. The fraction stays in w_rampe, without which a ramp slower than
    // one unit a step would never move.
    z.w = div_65536(pos, true);
}

void rampeAK_AbkuehlbegrenzungKuehlen(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    regel_zone &z = *zp;
    const T_INTEGER32 rate = ram(rz[0], AK_ABKUEHLBEGR_KUEHLEN);
    if (rate == 0) {
        // Switched off, possibly while moving: the limit must not stay
        // marked as moving, which would hold the ramp for good.
        SetzeStatus(z, SR_ABKUEHLEN, false);
        z.rampe_AK_NeuGestartet = 0;
        return;
    }
    const T_INTEGER16 w = z.w, x = z.x;
    const T_INTEGER32 ziel = Position(w);
    T_INTEGER32 pos = z.w_AK_rampe;
    T_UNSIGNED8 unterwegs = z.rampe_AK_NeuGestartet;

    // At or below the threshold the limit lets go and the target applies at once. The set-point
    // ramp, no longer held, then starts again in the next step.
    if (reset_verz != 0 || fb_verz != 0 || x <= ABKUEHL_SCHWELLE) {
        SetzeStatus(z, SR_ABKUEHLEN, false);
        unterwegs = 0;
        pos = ziel;
    } else if (ZielSprung(z.w_AK_end_alt, w) || !unterwegs) {
        // Only a falling set point is limited; a target above the actual value is taken over
        // directly.
        pos = x > w ? Position(x) : ziel;
        unterwegs = 1;
    } else if (ziel < pos) {
        const T_INTEGER32 einheit = ram(rz[0], GRAD_C_F);
        // Brings the rate to the display unit in force, negative because the set point falls: a
        // rate of 5 gives -9 in degF, -50 with unit 2 and -5 otherwise.
        const T_INTEGER32 r = einheit == 1 ? -(18 * rate / 10) : (einheit == 2 ? -10 * rate : -rate);
        const T_INTEGER32 schritt = RampenSchritt(r, rz[0]);
        const int64_t neu = int64_t(pos) + schritt;
        const bool bewegt = schritt < 0 && neu > ziel;
        pos = bewegt ? T_INTEGER32(neu) : ziel;
        SetzeStatus(z, SR_ABKUEHLEN, bewegt);
    } else {
        pos = ziel;
        SetzeStatus(z, SR_ABKUEHLEN, false);
    }

    Auffrischen(AbkuehlZaehler, z.w_AK_end_alt, w);
    z.w_AK_rampe = pos;
    z.rampe_AK_NeuGestartet = unterwegs;
    z.w = div_65536(pos, true);
}

void dead_band(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp || !konf(KONF_DREIPUNKT) || para(DEAD_BAND) == 0)
        return;
    // zp->w is already the ramped set point, so the band follows the ramp. Only y is zeroed; the
    // integral stays.
    if (std::abs(T_INTEGER32(zp->w) - zp->x) < zp->dead_band)
        zp->y = 0;
}

void StellgradBegrenzungFilm(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp || !konf(KONF_FILM | KONF_DREIPUNKT))
        return;
    const T_INTEGER32 grenze = para(FILM_LIMIT);
    if (grenze == get_scan_grenze(FILM_LIMIT, 0, false) || (u16GetSensorStatus(ISTWERT_FILM) & 0x3))
        return;
    const T_INTEGER32 film = akt_to_celsius(T_INTEGER16(para(ISTWERT_FILM)), para(GRAD_C_F) == 2, FALSE, FALSE);
    const T_INTEGER32 toleranz = para(FILM_TOLERANCE);
    if (film <= grenze - toleranz)
        return;
    // The cap falls in a straight line from full output at grenze - toleranz to 0 at grenze: with
    // 200 and 10, a film value of 195 allows 5 * 4095 / 10 = 2047. Tolerance 0 means no heating
    // above the limit and avoids the division. As the cap is never negative, cooling is not
    // affected.
    const T_INTEGER32 kappe = toleranz == 0 ? 0 : std::max<T_INTEGER32>(0, (grenze - film) * 4095 / toleranz);
    if (zp->y > kappe)
        zp->y = T_INTEGER16(kappe);
}

void y_begrenzungStartup(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    const T_INTEGER32 periode = zp->y_begr_h_StartupZeit;
    // Lengthening the period beyond the count brings the limit back for the remaining steps.
    if (ResetZeit >= periode) {
        // A period shortened below the count ends the limit.
        HeizenReduktionStartAktiv = false;
        return;
    }
    ++ResetZeit;
    if (ResetZeit == periode) {
        HeizenReduktionStartAktiv = false;
        // The integral built up while the output was capped is dropped, so that it does not act
        // once the cap ends.
        zp->y_i = 0.0f;
    } else {
        HeizenReduktionStartAktiv = true;
    }
    if (zp->y > zp->y_begr_h_StartupWert)
        zp->y = zp->y_begr_h_StartupWert.load();
}

void hk_umschaltung(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    const T_INTEGER16 y = zp->y;
    // An output of exactly 0 keeps the mode, so the dead band causes no switching. The mode chosen
    // here selects the control parameters of the next step.
    if (zp->hk_flag == 0 && y < 0)
        zp->hk_flag = 1;
    else if (zp->hk_flag != 0 && y > 0)
        zp->hk_flag = 0;
}

void y_begrenzung(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    const T_INTEGER16 y = zp->y;
    if (y > zp->y_begr_h)
        zp->y = zp->y_begr_h.load();
    else if (y < zp->y_begr_k)
        zp->y = zp->y_begr_k.load();
}

void cyk_zeiten(T_INTEGER16 h, T_INTEGER16 k)
{
    // Both cycle lengths are set even when one demand is 0, so the idle side has a valid cycle
    // with no on-time.
    const T_UNSIGNED16 zh = HeizZyklus(), zk = KuehlZyklus();
    yz_max_h = EinZeit(h, zh);
    cz_max_h = zh;
    yz_max_k = EinZeit(k, zk);
    cz_max_k = zk;
}

void cyk_zeiten_2(T_INTEGER16 h2)
{
    const T_UNSIGNED16 zh = HeizZyklus();
    yz_max_h2 = EinZeit(h2, zh);
    cz_max_h2 = zh;
}

void zone_runTQB(T_INTEGER16 zone)
{
    regel_zone *zp = get_rzp(zone);
    if (!zp)
        return;
    regel_zone &z = *zp;
    regel_zone &z0 = rz[0];

    // The ramp has to come first: the cooling-rate limit takes the ramped set point as its target.
    // w is read only after both.
    rampe(zone);
    rampeAK_AbkuehlbegrenzungKuehlen(zone);
    const T_INTEGER16 w = z.w, x = z.x;
    z0.anz_parameter[SOLLWERT_DYNAMISCH].store(bit_to_anz(w, z0.mb_anfang, z0.mb_ende), std::memory_order_relaxed);
    // Positive when heat is needed, negative when cooling is needed.
    const T_INTEGER16 e = T_INTEGER16(w - x);
    z.i16_e = e;
    istwert_out();

    const bool abkuehlen = off_60_flag || fo_60_flag;
    if (ses_ein_flag || bDiagnose_AK_Abkuehlen) {
        if (abkuehlen || bDiagnose_AK_Abkuehlen) {
            // Cool-down towards the set point 0: no sensor, stop or delay test.
            z.y = pidTQB(e, w, T_INTEGER16(para(XP_H)), T_INTEGER16(para(TN_H)), T_INTEGER16(para(TV_H)));
            // Limited here because the common limit further down is skipped during a cool-down.
            y_begrenzung(zone);
        } else if (u16GetSensorStatus(ISTWERT) & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) {
            // Set anew in each faulty step and counted down at the end of the same step, so
            // control stays held for 19 more steps once the sensor reads properly.
            fb_verz = 20;
            regelung_aus(zone, true);
            if (z.optphase != 0)
                pid_opt_end(zone, false);
        } else if (pid_stop_flag) {
            regelung_aus(zone, false);
        } else if (reset_verz != 0 || fb_verz != 0 || RegelungStartVerzoegerung != 0 || PumpeStartVerzoegerung != 0) {
            // w_alt follows the set point during the wait, as it does after a normal controller
            // step.
            z.w_alt = w;
            Kuehlen_1_Aktiv = false;
            Kuehlen_2_Aktiv = false;
        } else if (z.optphase != 0) {
            pid_optTQB(zone);
        } else {
            const bool kuehlen = z.hk_flag != 0;
            T_INTEGER16 y = pidTQB(e, w, T_INTEGER16(para(kuehlen ? XP_K : XP_H)),
                                   T_INTEGER16(para(kuehlen ? TN_K : TN_H)), T_INTEGER16(para(kuehlen ? TV_K : TV_H)));
            // Only heating is suppressed; a cooling demand passes.
            if ((status_lock_heat || AlVar[AL_VORLAUF_MAX].AlarmGesetzt) && y > 0)
                y = 0;
            // Has to be stored before the next three calls, which read and change z.y.
            z.y = y;
            dead_band(zone);
            StellgradBegrenzungFilm(zone);
            y_begrenzungStartup(zone);
            z.w_alt = w;
        }
    } else {
        regelung_aus(zone, true);
        if (z.optphase != 0)
            pid_opt_end(zone, false);
        // Reloaded in each step while switched off, so the delays run from the moment of switching
        // on. The countdown below takes one at once, which leaves 32 steps for the controller and
        // 4 for the ramp.
        PumpeStartVerzoegerung = T_UNSIGNED16(para(EINSCHALT_VERZOEGERUNG));
        RegelungStartVerzoegerung = START_VERZOEGERUNG;
        reset_verz = 5;
    }

    hk_umschaltung(zone);
    if (z.optphase == 0 && !abkuehlen)
        y_begrenzung(zone);

    // Releases: the output of a mode without release is 0; the mode stays.
    const bool kuehlen = z.hk_flag != 0;
    // Comes after the mode choice, which it depends on, and before y is read for the outputs.
    if ((kuehlen && !out02_flag) || (!kuehlen && !out01_flag))
        regelung_aus(zone, true);

    const T_INTEGER32 y = z.y;
    T_INTEGER32 heizen = 0, kuehlung = 0, stufe1 = 0, stufe2 = 0;
    if (kuehlen) {
        kuehlung = -y;
    } else {
        heizen = y;
        // Without separate staging both heater stages get the full demand.
        if (para(EN_HEAT2) == 0) {
            stufe1 = stufe2 = y;
        } else {
            // Stage 1 reaches full output at SHARE_H1 percent of the
            // controller output; stage 2 covers the rest.
            const T_INTEGER32 s = para(SHARE_H1);
            // With s = 60 and y = 3000, stage 1 is clamped from 5000 to 4095 and stage 2 gets
            // (300000 - 245700) / 40 = 1357. With y = 2000 stage 1 gets 3333 and stage 2 nothing.
            // The tests for 0 and 100 avoid dividing by zero.
            stufe1 = s == 0 ? 0 : Begrenze4095(y * 100 / s);
            stufe2 = s == 100 ? 0 : Begrenze4095((y * 100 - s * 4095) / (100 - s));
        }
    }
    cyk_zeiten(T_INTEGER16(stufe1), Begrenze4095(kuehlung));
    cyk_zeiten_2(T_INTEGER16(stufe2));

    // Signed percent: 4096 * 1600 / 65536 = 100, and cooling shows as negative.
    put_parameter(Y_AKT, 0, div_65536(y * 1600, true), NUR_RAM, FALSE);
    put_parameter(Y_AKT_HEIZEN, 0, AnalogAusgang(std::clamp<T_INTEGER32>(heizen, 0, 4096),
                                                 para(KONF_OUT_ANALOG_HEAT_LIVE_ZERO) == 1), NUR_RAM, FALSE);
    if (!bDiagnoseAusgaenge)
        put_parameter(Y_AKT_KUEHLEN, 0, AnalogAusgang(std::clamp<T_INTEGER32>(kuehlung, 0, 4096),
                                                      para(KONF_OUT_ANALOG_COOL_LIVE_ZERO) == 1), NUR_RAM, FALSE);

    // Runs at the end of every step, whichever branch was taken. The tests against 0 keep the
    // counters from running below it.
    if (RegelungStartVerzoegerung > 0)
        --RegelungStartVerzoegerung;
    for (auto *verz : {&NeustartVerz, &reset_verz, &fb_verz})
        if (*verz != 0)
            --*verz;
}

void vZonenregelungZuruecksetzen()
{
    // The zone records and the delay counters reset_verz, fb_verz and NeustartVerz are left as
    // they are.
    RegelungStartVerzoegerung = 0;
    ResetZeit = 0;
    RampenZaehler = 3;
    AbkuehlZaehler = 3;
    HeizenReduktionStartAktiv = false;
    Kuehlen_1_Aktiv = false;
    Kuehlen_2_Aktiv = false;
}
