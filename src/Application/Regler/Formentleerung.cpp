/*
 * Runs the emptying sequence, the cool-down before switching off, the system closure valve and the
 * pressure relief as state machines that advance one step per call, so their times are counted in
 * calls. Requests pass through cm_formentleerung into steuer_flag. The sequence then sets
 * change_flag and DruckEntspannung, which system_verschluss reads to decide whether its valve
 * opens. PrSollBerechnen supplies pr_soll, from which DruckKontrolle derives its limit. Both the
 * sequence and the cool-down end by writing CONTROL_ON to 0.
 */
#include "Application/Regler/Formentleerung.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/Zonenregelung.h"

std::atomic<T_UNSIGNED8> steuer_flag{0};
std::atomic<bool> EntleerenGestartet{false};
std::atomic<bool> out_leeren_flag{false};
std::atomic<bool> closed_flag{false};
std::atomic<bool> status_abpumpen_KuehlungDirektInDirekt{false};
std::atomic<T_INTEGER16> pr_soll{-100};
std::atomic<T_UNSIGNED8> direct_status{0};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};
std::atomic<T_INTEGER32> timer_pressure_on{0};

namespace {

constexpr T_UNSIGNED16 AUSGANG_FUELLEN = 0x0020;
constexpr T_UNSIGNED16 AUSGANG_SYSTEMVERSCHLUSS = 0x0100;
constexpr T_UNSIGNED16 AUSGANG_ENTLEEREN = 0x2000;
constexpr T_UNSIGNED16 SCHWIMMER_UNTEN = 0x0002;
constexpr T_UNSIGNED16 SCHWIMMER_OBEN = 0x0004;

constexpr T_INTEGER32 OEL = 1;
constexpr T_INTEGER32 ABSAUGEN = 1; // CHANGELOGIK_KONF: suction; 0 compressed air

// Cycles the system stays closed after switching on with indirect cooling.
constexpr T_UNSIGNED8 GESCHLOSSENE_STARTZEIT = 30;

// Private state (idle thread).
T_INTEGER32 zeit_zaehler = 0;
// True keeps the closure valve shut. The value lasts from call to call, because some paths of
// system_verschluss leave it as it was.
bool out8_flag = false;
T_UNSIGNED8 out8_zeit = 0;
bool out8_reset_flag = false;
T_INTEGER32 timer_pressure_block = 0, TimerBlockMax = 0, TimerOnMax = 0;
T_INTEGER32 DirectStatusAlt = 0;

bool Absaugen() { return para(CHANGELOGIK_KONF) == ABSAUGEN; }
// CHANGE_TIME and SYSTEM_CLOSED count as switched off when they stand at their lower scan limit;
// this is the test for it.
bool UntereGrenze(T_INTEGER16 index) { return para(index) == get_scan_grenze(index, 0, false); }
bool SensorNutzbar(T_INTEGER16 istwert)
{
    return (u16GetSensorStatus(T_UNSIGNED16(istwert)) & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) == 0;
}

// Switching off by the process itself: as an interface write, stored.
void Ausschalten() { put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true); }

// A timer of a timed state: decremented in every cycle, expired in the
// cycle in which its value before the decrement is 1 or less.
bool Abgelaufen()
{
    // Loaded with 20, the counter reads 20 down to 1 over the following calls, so the 20th call
    // reports expiry. A load of 0 or less expires on the first call.
    const bool ab = zeit_zaehler <= 1;
    --zeit_zaehler;
    return ab;
}

// The level condition is applied only to the output. out_leeren_flag stays set when bFuellStandOK
// drops, and the valve opens again once the level is back.
void Ventil() { vSetzeAusgang(u16_OutWord, AUSGANG_ENTLEEREN, bFuellStandOK && out_leeren_flag); }

} // namespace

void arburg_formentleerung()
{
    // A start request is taken only while the unit is on, and is then used up even if a condition
    // refuses it. While the unit is off it stays pending.
    if (ses_ein_flag) {
        if (arburg_change_start != 0 && !change_flag && !off_60_flag && !UntereGrenze(CHANGE_TIME))
            cm_formentleerung = 1;
        arburg_change_start = 0;
    }
    // Handled after the start, so a stop arriving in the same cycle overwrites the 1 with 50.
    // During a running sequence (change_aktiv) the stop is dropped.
    if (arburg_change_stop != 0) {
        if (!change_aktiv)
            cm_formentleerung = 50;
        arburg_change_stop = 0;
    }
}

void SteuerungFormentleerung()
{
    // The exchange takes a request exactly once. A 0 means no request and leaves the running state
    // alone.
    if (const T_UNSIGNED8 cm = cm_formentleerung.exchange(0))
        steuer_flag = cm;

    // The output is cleared here directly, because this return skips the Ventil() call at the end.
    if (!ses_ein_flag || para(EN_DRAINING) == 0) {
        change_aktiv = false;
        out_leeren_flag = false;
        vSetzeAusgang(u16_OutWord, AUSGANG_ENTLEEREN, false);
        return;
    }

    const bool absaugen = Absaugen();
    switch (steuer_flag) {
    case 1:
        DruckEntspannung = false;
        pid_opt_end(0, false);
        change_aktiv = true;
        // change_flag marks the emptied state and may only be set once the circuit has cooled
        // down, so a new start clears it first.
        change_flag = false;
        ls_flag = false;
        steuer_flag = 2;
        [[fallthrough]];
    case 2:
        // fo_60_flag holds the cooling demand for as long as ISTWERT is at or above T_ABSENK; this
        // state has no time limit.
        if (para(ISTWERT) < para(T_ABSENK)) {
            fo_60_flag = false;
            zeit_zaehler = absaugen ? 20 : 60;
            change_flag = true;
            EntleerenGestartet = true;
            steuer_flag = 3;
        } else {
            fo_60_flag = true;
        }
        break;
    case 3:
        out_leeren_flag = false;
        ls_flag = false;
        if (Abgelaufen()) {
            // CHANGE_TIME is in seconds and 20 cycles make one second, so a value of 30 loads 600
            // cycles.
            zeit_zaehler = para(CHANGE_TIME) * 20;
            steuer_flag = 4;
        }
        break;
    case 4:
        out_leeren_flag = true;
        ls_flag = absaugen;
        if (Abgelaufen()) {
            zeit_zaehler = absaugen ? 10 : 60;
            EntleerenGestartet = true;
            steuer_flag = 5;
        }
        break;
    case 5:
        out_leeren_flag = false;
        ls_flag = false;
        if (Abgelaufen())
            steuer_flag = 6;
        break;
    case 6:
        // Relief applies only to compressed air emptying without oil. DruckEntspannung also keeps
        // system_verschluss out of its switched-off branch, so the valve can stay open after state
        // 7 has switched the unit off.
        if (para(KONF_OEL_WASSER_KAELTE) != OEL && !absaugen)
            DruckEntspannung = true;
        steuer_flag = 7;
        break;
    case 7:
        out_leeren_flag = false;
        ls_flag = false;
        change_aktiv = false;
        OnlyOneChange = true;
        // The state returns to 0 in the same cycle as the switch-off, since a call with the unit
        // off returns before reaching the switch. change_flag stays set and blocks a further start
        // until state 50 clears it.
        steuer_flag = 0;
        Ausschalten();
        break;
    case 50:
        fo_60_flag = false;
        DruckEntspannung = false;
        // The refill counter is cleared only if the circuit had really reached the emptied state.
        if (change_flag) {
            vNachfuellZaehlerLoeschen();
            ls_flag = false;
        }
        change_flag = false;
        steuer_flag = 0;
        break;
    default: break;
    }
    Ventil();
}

void off_60()
{
    if (!ses_ein_flag) {
        if (para(OFF_STATUS) == 1)
            put_parameter(OFF_STATUS, 0, 0, SPEICHERN, FALSE);
        off_60_flag = false;
        return;
    }
    // An emptied circuit (change_flag) or a cool-down already running refuses the request, which
    // is cleared below either way.
    if (arburg_off_60_start == 1 && !change_flag && !off_60_flag) {
        put_parameter(OFF_STATUS, 0, 1, SPEICHERN, FALSE);
        off_60_flag = true;
    }
    arburg_off_60_start = 0;
    // The parameter decides, not off_60_flag: a stored 1 continues the cool-down without a new
    // request, and writing 0 from elsewhere cancels it.
    if (para(OFF_STATUS) != 1) {
        off_60_flag = false;
        return;
    }
    T_INTEGER32 ende = para(T_ABSENK);
    // With T_ABSENK 50 and SYSTEM_CLOSED 40 the unit runs on until it is below 40. A SYSTEM_CLOSED
    // that is switched off must not count here, as its limit value would lower the target.
    if (!UntereGrenze(SYSTEM_CLOSED) && para(SYSTEM_CLOSED) < ende)
        ende = para(SYSTEM_CLOSED);
    if (para(ISTWERT) < ende) {
        put_parameter(OFF_STATUS, 0, 0, SPEICHERN, FALSE);
        Ausschalten();
    }
}

// One usable sensor at or above the threshold is enough for 2. Having no usable sensor also gives
// 2, so a sensor failure leads system_verschluss to treat the circuit as hot and close it.
T_UNSIGNED8 TemperaturCheck()
{
    const T_INTEGER32 sc = para(SYSTEM_CLOSED);
    bool irgendeiner = false, alleDarunter = true;
    const auto pruefe = [&](T_INTEGER16 istwert) {
        if (!SensorNutzbar(istwert))
            return;
        irgendeiner = true;
        if (para(istwert) >= sc)
            alleDarunter = false;
    };
    pruefe(ISTWERT_INTERN);
    if (konf(KONF_VORLAUF))
        pruefe(ISTWERT_VORLAUF);
    if (konf(KONF_RUECKLAUF))
        pruefe(ISTWERT_RUECKLAUF);
    return irgendeiner && alleDarunter ? 1 : 2;
}

void system_verschluss()
{
    const T_INTEGER32 medium = para(KONF_OEL_WASSER_KAELTE);
    // Only a value above mb_95 is corrected, and it goes to mb_90. This runs before scAus is read,
    // so the decisions below already use the corrected limit.
    if (medium == 0 && para(SYSTEM_CLOSED) > rz[0].mb_95)
        put_parameter_pre(SYSTEM_CLOSED, 0, rz[0].mb_90, SPEICHERN, true, true);

    const bool scAus = UntereGrenze(SYSTEM_CLOSED);
    const T_INTEGER32 ds = para(DIRECT_STATUS);

    // Output and direct_status of water and chiller units, the correction
    // of an oil unit.
    const auto ausgang = [&](bool offen) {
        if (medium != OEL) {
            vSetzeAusgang(u16_OutWord, AUSGANG_SYSTEMVERSCHLUSS, offen);
            // With ds = 1 direct cooling is in force only while closed_flag is false, so
            // closed_flag must be settled before this lambda is called.
            direct_status = T_UNSIGNED8(ds == 1 ? !closed_flag : ds);
        } else {
            vSetzeAusgang(u16_OutWord, AUSGANG_SYSTEMVERSCHLUSS, false);
            if (ds == 1) {
                vSetzeAusgang(u16_OutWord, AUSGANG_FUELLEN, false);
                put_parameter_pre(DIRECT_STATUS, 0, 0, SPEICHERN, true, true);
            }
        }
    };

    // Resetting the start counter here gives each later switch-on with indirect cooling its full
    // closed time again.
    if (!ses_ein_flag && !DruckEntspannung) {
        out8_zeit = 0;
        out8_reset_flag = false;
        closed_flag = !(scAus || TemperaturCheck() == 1);
        ausgang(false);
        return;
    }

    if (ds != 0) {
        out8_reset_flag = false;
        out8_zeit = 0;
    } else if (!out8_reset_flag) {
        // The counter passes with 0 to 30, which makes 31 closed cycles; the next call sets
        // out8_reset_flag and ends the phase.
        if (out8_zeit <= GESCHLOSSENE_STARTZEIT) {
            ++out8_zeit;
            out8_flag = true;
        } else {
            out8_reset_flag = true;
        }
    }

    // Without a threshold the valve stays shut, yet closed_flag is false, so direct cooling
    // remains possible.
    if (scAus) {
        out8_flag = true;
        closed_flag = false;
    } else if (TemperaturCheck() == 1) {
        // A cool circuit may open only with direct cooling or after the start time. Until then
        // both flags keep their values.
        if (ds != 0 || out8_reset_flag) {
            out8_flag = false;
            closed_flag = false;
        }
    } else {
        out8_flag = true;
        closed_flag = true;
    }

    const T_UNSIGNED16 k = u16ExtKontakte;
    const bool voll = para(FLOATSW_QUANT) == 1 ? (k & SCHWIMMER_UNTEN) != 0
                                               : (k & SCHWIMMER_UNTEN) && (k & SCHWIMMER_OBEN);
    // The order sets the priority: the float switches win over the emptied state, and that wins
    // over direct cooling.
    if (voll && !virtuellerKontaktMotorschutz) {
        out8_flag = true;
    } else if (change_flag) {
        if (DruckEntspannung)
            out8_flag = false;
        else
            out8_flag = ds == 1 || !Absaugen();
    } else if (!scAus && direct_status == 1) {
        // direct_status still holds the result of the previous call, because ausgang() updates it
        // only at the end.
        out8_flag = false;
    }

    bool offen = !out8_flag;
    // With SP_MAX at or below mb_90 only the water change opens the valve, and out8_flag has no
    // effect.
    if (konf(KONF_WASSERWECHSEL))
        offen = para(SP_MAX) > rz[0].mb_90 ? (wasser_wechsel_systemverschluss_flag || !out8_flag)
                                          : bool(wasser_wechsel_systemverschluss_flag);
    ausgang(offen);
}

void DruckKontrolle()
{
    if (!ses_ein_flag || para(EN_PRESSURE_CONTROL) == 0 || para(PRESSURE_CONTROL) == 0
        || para(EN_PRESSURE_VESSEL) == 0) {
        timer_pressure_on = 0;
        return;
    }
    const T_INTEGER32 p = Istwert_Druck_Behaelter_C;
    const T_INTEGER32 u = pr_soll + para(MAX_LIMIT_PR_SOLL);
    // A new pulse starts only after the block time has run out. Loading 19 and 2 gives two cycles
    // of relief, and the next pulse can begin 20 calls after this one.
    if (timer_pressure_block == 0 && p > u) {
        TimerBlockMax = 19;
        TimerOnMax = 2;
        if (timer_pressure_on == 0) {
            timer_pressure_block = 19;
            timer_pressure_on = 2;
            return;
        }
    }
    // Between the two limits the reload values stay, so pulses continue. With u = 300 and
    // MIN_LIMIT_PR_SOLL = 50 they begin above 300 and are no longer reloaded from 250 down.
    if (p <= u - para(MIN_LIMIT_PR_SOLL)) {
        TimerBlockMax = 0;
        TimerOnMax = 0;
    }
    if (timer_pressure_on > 0)
        timer_pressure_on.fetch_sub(1);
    if (timer_pressure_block > 0) {
        --timer_pressure_block;
    } else {
        timer_pressure_block = TimerBlockMax;
        timer_pressure_on = TimerOnMax;
    }
}

T_INTEGER16 PrSollBerechnen()
{
    const bool intern = SensorNutzbar(ISTWERT_INTERN);
    const bool vorlauf = konf(KONF_VORLAUF) && SensorNutzbar(ISTWERT_VORLAUF);
    const bool ruecklauf = SensorNutzbar(ISTWERT_RUECKLAUF);
    bool gefunden = true;
    T_INTEGER32 t = 0;
    // With a usable return sensor the colder of two sensors counts, the internal one being
    // preferred to the flow line as its partner. Otherwise a single sensor is used.
    if (konf(KONF_RUECKLAUF) && intern && ruecklauf)
        t = std::min(para(ISTWERT_INTERN), para(ISTWERT_RUECKLAUF));
    else if (konf(KONF_RUECKLAUF) && vorlauf && ruecklauf)
        t = std::min(para(ISTWERT_VORLAUF), para(ISTWERT_RUECKLAUF));
    else if (intern)
        t = para(ISTWERT_INTERN);
    else if (vorlauf)
        t = para(ISTWERT_VORLAUF);
    else
        gefunden = false;

    if (!gefunden) {
        // -32768 marks the temperature as not available; akt_to_celsius can return the same mark,
        // which is caught below.
        put_parameter(ISTWERT_DRUCKREG_IN_GRAD_CELSIUS, 0, -32768, NUR_RAM, FALSE);
        pr_soll = -100;
        return pr_soll;
    }
    const T_INTEGER16 grad = akt_to_celsius(T_INTEGER16(t), para(GRAD_C_F) == 2, false, false);
    put_parameter(ISTWERT_DRUCKREG_IN_GRAD_CELSIUS, 0, grad, NUR_RAM, FALSE);
    if (grad == -32768) {
        pr_soll = -100;
        return pr_soll;
    }
    const float x = float(grad) / 100.0f;
    const float x2 = x * x;
    const double absolut = double(x2 * x2) * 100.0;
    // At 120 degrees 1.2^4 x 100 is 207 after truncation, and less 100 for atmospheric pressure it
    // gives 107, or 1.07 bar gauge, before the offset.
    pr_soll = T_INTEGER16(T_INTEGER32(absolut) + para(OFFSET_PR_SOLL) - 100);
    return pr_soll;
}

void UmschaltungDirektAufIndirekteKuehlung()
{
    const T_INTEGER32 ds = para(DIRECT_STATUS);
    if (para(CDI_LOC) == 1) {
        // Only the change from 1 to 0 starts the pump-down. Selecting direct cooling again or the
        // lower float switch dropping out ends it.
        if (DirectStatusAlt == 1 && ds == 0)
            status_abpumpen_KuehlungDirektInDirekt = true;
        else if (DirectStatusAlt == 0 && ds == 1)
            status_abpumpen_KuehlungDirektInDirekt = false;
        if (status_abpumpen_KuehlungDirektInDirekt && !(u16ExtKontakte & SCHWIMMER_UNTEN))
            status_abpumpen_KuehlungDirektInDirekt = false;
    }
    // Tracked even when CDI_LOC is not 1, so that setting it later does not act on an old change.
    DirectStatusAlt = ds;
}

// Resets only the variables defined here; change_flag, change_aktiv, DruckEntspannung and the
// other shared flags keep their values.
void vFormentleerungZuruecksetzen()
{
    steuer_flag = 0;
    for (auto *f : {&EntleerenGestartet, &out_leeren_flag, &closed_flag, &status_abpumpen_KuehlungDirektInDirekt,
                    &wasser_wechsel_systemverschluss_flag})
        *f = false;
    pr_soll = -100;
    direct_status = 0;
    timer_pressure_on = 0;
    zeit_zaehler = 0;
    out8_flag = false;
    out8_zeit = 0;
    out8_reset_flag = false;
    timer_pressure_block = TimerBlockMax = TimerOnMax = 0;
    DirectStatusAlt = 0;
}
