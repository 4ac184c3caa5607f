/*
 * Turns the float switches, vessel pressure and flow signals into the filling valve and the pump
 * outputs. niveau_steuerung derives a level command, debounces it into a filling request, limits
 * that in time and drives the valve. pumpen_steuerung only chooses stop, forward or reverse;
 * PumpenStateMachine carries out the command it is given, with pauses between relay and pump.
 * filling_OK_flow_OK_bestimmen decides when missing level stops the pump, and pumpen_steuerung
 * obeys that flag on its next call. Times are counted calls, so a changed call rate changes each
 * delay.
 */
#include "Application/Regler/NiveauPumpe.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"

// 0 means no command yet: NiveauWasser then does nothing until NiveauKommando has found a rule
// that applies.
std::atomic<T_INTEGER16> Kommando_Niveau{0};
std::atomic<bool> niveau_niedrig_flag{false};
std::atomic<bool> befuellen_flag{false};
std::atomic<bool> bFuellStandOK{false};
std::atomic<bool> niveau_alarm_sammel{false};
std::atomic<T_UNSIGNED8> KommandoPumpeLR{0};
// At power-up the pump and its direction relay are off: stopped and settled.
std::atomic<T_UNSIGNED8> StatusPumpeLR{9};
std::atomic<bool> out_pumpe_flag{false};
std::atomic<T_UNSIGNED8> out_pumpe_links_flag{0};
std::atomic<bool> LeckstoppWechsel{false};
std::atomic<bool> PumpOffFromFlowOrFillingDelayed{false};
std::atomic<bool> status_filling_ok{false};
std::atomic<bool> status_flow_ok_Durchfluss{false};
std::atomic<bool> status_flow_ok_Stroemung{false};
std::atomic<T_UNSIGNED16> u16ZaehlerZyklusFuellen{0};
// Calls of niveau_steuerung before a low level may reach niveau_alarm_sammel: 4800 x 50 ms = 240
// s.
std::atomic<T_INTEGER16> reset_verz_240s{4800};

namespace {

constexpr T_UNSIGNED16 SCHWIMMER_UNTEN = 0x0002;
constexpr T_UNSIGNED16 SCHWIMMER_OBEN = 0x0004;
constexpr T_UNSIGNED16 SCHWIMMER_MITTE = 0x4000;
constexpr T_UNSIGNED16 STROEMUNGSWAECHTER = 0x1000;

constexpr T_UNSIGNED16 AUSGANG_RUECKWAERTS = 0x0004;
constexpr T_UNSIGNED16 AUSGANG_PUMPE = 0x0010;
constexpr T_UNSIGNED16 AUSGANG_FUELLEN = 0x0020;

// Level commands.
enum : T_INTEGER16 { NIVEAU_FUELLEN = 1, NIVEAU_LEER = 2, NIVEAU_VOLL = 3 };

// Media.
enum : T_INTEGER32 { WASSER = 0, OEL = 1, KAELTE = 2 };

// Cycles of 50 ms.
constexpr T_INTEGER32 ZYKLEN_PRO_MINUTE = 1200;
constexpr T_INTEGER32 ZAEHLFENSTER = 72000; // 60 minutes

// State of the pump state machine.
enum : T_UNSIGNED8 {
    SM_RUHE = 0,
    SM_STOPP = 2,
    SM_VOR_1 = 11,
    SM_VOR_2 = 12,
    SM_RUECK_1 = 21,
    SM_RUECK_2 = 22,
};
// StatusPumpeLR holds one of the first three bits for the state aimed at; ST_FERTIG is added once
// a timed sequence has ended. The power-up value 9 is ST_STEHT | ST_FERTIG, the only state from
// which the pump may start without the long change-over.
constexpr T_UNSIGNED8 ST_STEHT = 0x01, ST_VOR = 0x02, ST_RUECK = 0x04, ST_FERTIG = 0x08;

// Private state (idle thread).
T_INTEGER32 z_60min = 0;
T_INTEGER8 ati_zaehler = 0;
// 0 during the settling time, in which refills are not counted.
T_UNSIGNED8 ati_frei_flag = 0;
// Set once the current refill has been counted, so that a refill lasting many cycles counts once;
// a confirmed full level clears it.
T_UNSIGNED8 ati_inc_sperr_flag = 0;
// Cycles of filling left; -1 makes fuelldauerUeberwachung load the full time on its next call.
T_INTEGER32 i32FuelldauerZaehler = -1;
bool OutFuellenAlt = false;
T_UNSIGNED8 Kommando = SM_RUHE;
T_INTEGER16 ZeitZaehler = 0;
T_INTEGER16 Zaehler60s = 0, Delay_10s = 0, ZaehlerDurchfluss3s = 0, Zaehler3s = 0, Zaehler1_10s = 0;
T_UNSIGNED16 Zaehler_60s = 0;

// Also drops the release, so the settling time runs again before refills count.
void NachfuellZaehlerLoeschen()
{
    z_60min = 0;
    ati_zaehler = 0;
    ati_frei_flag = 0;
    ati_inc_sperr_flag = 0;
}

// The level command by the float switches, or by the vessel pressure of a
// closed pressurised system; it keeps its value when no rule applies.
void NiveauKommando(T_UNSIGNED16 k)
{
    const bool unten = k & SCHWIMMER_UNTEN, oben = k & SCHWIMMER_OBEN, mitte = k & SCHWIMMER_MITTE;
    const bool auto_ = para(NIVEAU_STATUS) == 1;
    if (para(KONF_OEL_WASSER_KAELTE) == OEL) {
        vFkt_AlarmWenn(AL_SCHWIMMERSCHALTER_DEFEKT, false);
        // With oil the lower switch alone decides. NIVEAU_FUELLEN here starts no filling, because
        // niveau_steuerung treats whatever is not NIVEAU_VOLL as low level.
        Kommando_Niveau = unten ? NIVEAU_VOLL : auto_ ? NIVEAU_FUELLEN : NIVEAU_LEER;
    } else if (para(EN_PRESSURE_CONTROL) != 0 && para(PRESSURE_CONTROL) != 0 && !(u16_OutWord & 0x0100)
               && pr_soll > 0) {
        // Between the set value and the set value plus PR_RANGE the last command stands, which
        // keeps the valve from chattering. With 100 and a range of 20, filling is commanded below
        // 100 and ends only above 120.
        const T_INTEGER32 p = Istwert_Druck_Behaelter_C, soll = pr_soll;
        if (p < soll)
            Kommando_Niveau = NIVEAU_FUELLEN;
        else if (p > soll + para(PR_RANGE))
            Kommando_Niveau = NIVEAU_VOLL;
    } else {
        const T_INTEGER32 anzahl = para(FLOATSW_QUANT);
        bool unplausibel = false;
        if (anzahl == 1) {
            vFkt_AlarmWenn(AL_SCHWIMMERSCHALTER_DEFEKT, false);
            Kommando_Niveau = unten ? NIVEAU_VOLL : auto_ ? NIVEAU_FUELLEN : NIVEAU_LEER;
        } else {
            // The switches must close from the bottom up. Lower and upper closed with the middle
            // one open is full for two switches but implausible for three. The command then keeps
            // its last value, and niveau_steuerung stops filling because of the alarm.
            unplausibel = oben && !unten;
            if (anzahl == 3)
                unplausibel = unplausibel || (mitte && !unten) || (oben && !mitte);
            vFkt_AlarmWenn(AL_SCHWIMMERSCHALTER_DEFEKT, unplausibel);
            if (!unplausibel)
                Kommando_Niveau = !unten ? NIVEAU_LEER : oben ? NIVEAU_VOLL : NIVEAU_FUELLEN;
        }
    }
    // Only the in-between level is turned into full here; NIVEAU_LEER passes, so an empty tank
    // still raises its alarm and can request filling.
    if (status_abpumpen_KuehlungDirektInDirekt && Kommando_Niveau == NIVEAU_FUELLEN)
        Kommando_Niveau = NIVEAU_VOLL;
}

// Level of a water or chiller unit: debounce, AL_NIVEAU_MIN and the
// filling request.
void NiveauWasser()
{
    QuittiereAlarmLogbuchEintrag(AL_NIVEAU_MAX, 1);
    const bool fuellenErlaubt = para(NIVEAU_STATUS) == 1 && !change_flag;
    switch (Kommando_Niveau) {
    case NIVEAU_LEER:
        bFuellStandOK = false;
        // The first cycle of a change between low and full only flips the flag; the second one in
        // the same direction acts. A single stray reading therefore neither starts nor ends
        // filling.
        if (!niveau_niedrig_flag) {
            niveau_niedrig_flag = true;
            break;
        }
        SetzeAlarmLogbuchEintrag(AL_NIVEAU_MIN, 0);
        befuellen_flag = fuellenErlaubt;
        break;
    case NIVEAU_FUELLEN:
        if (!niveau_niedrig_flag) {
            niveau_niedrig_flag = true;
            break;
        }
        // bFuellStandOK and AL_NIVEAU_MIN stay as they were: a tank rising from empty is not good
        // until full, one sinking from full stays good until empty.
        befuellen_flag = fuellenErlaubt;
        break;
    case NIVEAU_VOLL:
        if (niveau_niedrig_flag) {
            niveau_niedrig_flag = false;
            break;
        }
        QuittiereAlarmLogbuchEintrag(AL_NIVEAU_MIN, 0);
        befuellen_flag = false;
        // The refill is complete, so the next one counts as a new one.
        ati_inc_sperr_flag = 0;
        bFuellStandOK = true;
        break;
    default:
        break;
    }
}

// Leak detection: refills counted per hour after the settling time; one
// too many switches the unit off.
void NachfuellZaehlung()
{
    if (para(AQUA_TIMER) == 0 || para(DIRECT_STATUS) == 1 || para(NIVEAU_STATUS) != 1) {
        NachfuellZaehlerLoeschen();
        ati_alarm_flag = false;
        return;
    }
    ++z_60min;
    // The settling time ends after ATI_ZEIT minutes, at the latest after 60, because the window
    // limit releases counting too. With ATI_ZEIT 10 that is the cycle after 12000. From then on
    // the count restarts with each full window; it is not a sliding hour.
    if ((!ati_frei_flag && z_60min > para(ATI_ZEIT) * ZYKLEN_PRO_MINUTE) || z_60min > ZAEHLFENSTER) {
        ati_frei_flag = 1;
        z_60min = 0;
        ati_zaehler = 0;
    }
    if (befuellen_flag && ati_frei_flag && !ati_inc_sperr_flag) {
        ++ati_zaehler;
        ati_inc_sperr_flag = 1;
    }
    // AQUA_TIMER is the number of refills still allowed: with 3, the fourth within one window
    // switches the unit off.
    if (ati_zaehler > para(AQUA_TIMER)) {
        ati_alarm_flag = true;
        SetzeAlarmLogbuchEintrag(AL_LECKAGE, 0);
        put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true);
    }
}

void Fuellventil(bool anfrage)
{
    // The two cooling flags open the valve whatever the level request and the alarms say; the
    // alarms block only the request.
    const bool auf = cool_on_direkt_kuehlen_flag || wasser_entlueften_kuehlen_flag
                     || (anfrage && !bFkt_AlarmAktiv(AL_FUELLDAUER_UEBERSCHR)
                         && !bFkt_AlarmAktiv(AL_SYSTEMDRUCK_UEBERSCHRITTEN));
    // Counts openings, not cycles: only the change from closed to open adds one.
    if (auf && !OutFuellenAlt)
        u16ZaehlerZyklusFuellen.fetch_add(1);
    OutFuellenAlt = auf;
    vSetzeAusgang(u16_OutWord, AUSGANG_FUELLEN, auf);
}

void PumpenAusgaenge()
{
    vAendereAusgangsWort(u16_OutWord, AUSGANG_PUMPE | AUSGANG_RUECKWAERTS,
                         T_UNSIGNED16((out_pumpe_flag ? AUSGANG_PUMPE : 0)
                                      | (out_pumpe_links_flag ? AUSGANG_RUECKWAERTS : 0)));
}

// True in the cycle in which the change-over timer, counted down once per
// cycle, reaches 0.
bool Abgelaufen()
{
    if (ZeitZaehler > 0)
        --ZeitZaehler;
    return ZeitZaehler <= 0;
}

// Counts a condition that must hold for LIMIT seconds; true once it has.
bool Gehalten(bool bedingung, T_INTEGER16 &zaehler, T_INTEGER16 limit)
{
    if (!bedingung) {
        zaehler = 0;
        return false;
    }
    // The counter stops at the limit, so it cannot overflow however long the condition holds.
    if (zaehler < limit)
        ++zaehler;
    return zaehler >= limit;
}

} // namespace

bool fuelldauerUeberwachung(bool befuellen)
{
    const T_INTEGER32 max = para(FUELLDAUER_MAX);
    // Without a limit, with oil or in direct operation the request passes unchanged, and neither
    // counter nor alarm is touched.
    if (max <= 0 || para(KONF_OEL_WASSER_KAELTE) == OEL || para(DIRECT_STATUS) == 1)
        return befuellen;
    if (!ses_ein_flag || i32FuelldauerZaehler < 0)
        i32FuelldauerZaehler = max * ZYKLEN_PRO_MINUTE;
    // Only a withdrawn request reloads the time and acknowledges the alarm. While the request
    // stands after the time has run out, each call refuses it again.
    if (!befuellen) {
        i32FuelldauerZaehler = max * ZYKLEN_PRO_MINUTE;
        QuittiereAlarmLogbuchEintrag(AL_FUELLDAUER_UEBERSCHR, 0);
        return false;
    }
    // With FUELLDAUER_MAX 2 the counter starts at 2400: 2399 calls let the request through, the
    // 2400th reaches 0, raises the alarm and refuses.
    if (i32FuelldauerZaehler > 0)
        --i32FuelldauerZaehler;
    if (i32FuelldauerZaehler > 0)
        return true;
    SetzeAlarmLogbuchEintrag(AL_FUELLDAUER_UEBERSCHR, 0);
    return false;
}

bool niveau_steuerung()
{
    const T_UNSIGNED16 k = u16ExtKontakte;
    // Only a default during the start delay: the branches below overwrite it when the unit is off,
    // the tank is empty or the switches are defective.
    if (reset_verz > 3)
        bFuellStandOK = true;

    bool anfrage = false;
    if (!ses_ein_flag) {
        NachfuellZaehlerLoeschen();
        befuellen_flag = false;
        bFuellStandOK = false;
        niveau_niedrig_flag = false;
        QuittiereAlarmLogbuchEintrag(AL_NIVEAU_MIN, 0);
        fuelldauerUeberwachung(false);
    } else {
        NiveauKommando(k);
        const bool oel = para(KONF_OEL_WASSER_KAELTE) == OEL;
        if (bFkt_AlarmAktiv(AL_SCHWIMMERSCHALTER_DEFEKT)) {
            befuellen_flag = false;
            bFuellStandOK = false;
        } else if (oel) {
            // Oil is never refilled automatically, so the setting is switched off; the test keeps
            // the stored write from repeating every cycle.
            if (para(NIVEAU_STATUS) == 1)
                put_parameter_pre(NIVEAU_STATUS, 0, 0, SPEICHERN, false, true);
            const bool voll = Kommando_Niveau == NIVEAU_VOLL;
            vFkt_AlarmWenn(AL_NIVEAU_MIN, !voll);
            bFuellStandOK = voll;
            vFkt_AlarmWenn(AL_NIVEAU_MAX, (k & SCHWIMMER_OBEN) != 0);
            befuellen_flag = false;
        } else {
            // This order matters: the counting reads the request and the refill lock that
            // NiveauWasser has just set.
            NiveauWasser();
            NachfuellZaehlung();
        }
        anfrage = fuelldauerUeberwachung(befuellen_flag);
    }
    // Runs with the unit off as well, since the cooling flags may need the valve without a filling
    // request.
    Fuellventil(anfrage);

    const bool niveauMin = bFkt_AlarmAktiv(AL_NIVEAU_MIN);
    if (niveauMin)
        arburg_st_al1[0].fetch_or(0x08);
    else
        arburg_st_al1[0].fetch_and(T_UNSIGNED8(~0x08));
    if (reset_verz_240s > 0) {
        --reset_verz_240s;
        niveau_alarm_sammel = false;
    } else {
        niveau_alarm_sammel = niveauMin;
    }
    return anfrage;
}

void pumpen_steuerung()
{
    // Written straight into the value field, without put_parameter_pre and its side effects.
    if (closed_flag)
        rz[0].anz_parameter[LECKSTOP_BETRIEB].store(0, std::memory_order_relaxed);
    T_UNSIGNED8 kommando;
    const bool leckstop = para(LECKSTOP_BETRIEB) != 0;
    if (!ses_ein_flag || bFkt_AlarmAktiv(AL_MOTORSCHUTZ)) {
        kommando = PUMPE_AUS;
    } else if (change_flag && (!ls_flag || (bFkt_AlarmAktiv(AL_NIVEAU_MAX) && para(CHANGELOGIK_KONF) == 1))) {
        kommando = PUMPE_AUS;
    } else if (reset_verz > 3 || bFkt_AlarmAktiv(AL_FUELLDAUER_UEBERSCHR)
               || bFkt_AlarmAktiv(AL_SCHWIMMERSCHALTER_DEFEKT) || !status_power_good
               || (para(KONF_OEL_WASSER_KAELTE) == KAELTE && para(TANK_TEMP_CTR) == 1 && !bStatus_hys_pump_on)
               || PumpOffFromFlowOrFillingDelayed || bPumpeAusFromChiller || PumpeStartVerzoegerung != 0) {
        kommando = PUMPE_AUS;
    } else {
        kommando = (leckstop || ls_flag) ? PUMPE_RUECKWAERTS : PUMPE_VORWAERTS;
    }
    // Stored once at the end, so other threads never see a half-made decision.
    KommandoPumpeLR = kommando;
}

// Carries out KOMMANDO, called once per cycle. A command differing from the state aimed at starts
// a new sequence, even in the middle of another; a repeated one lets the running sequence go on.
// The direction relay switches only while the pump output is off. The result is always 0.
T_UNSIGNED8 PumpenStateMachine(T_UNSIGNED8 kommando)
{
    const T_UNSIGNED8 status = StatusPumpeLR;
    bool gestartet = true;
    // The pump goes off at once; the direction relay drops 8 cycles (400 ms) later.
    if (kommando == PUMPE_AUS && !(status & ST_STEHT)) {
        out_pumpe_flag = false;
        ZeitZaehler = 8;
        Kommando = SM_STOPP;
        StatusPumpeLR = ST_STEHT;
    } else if (kommando == PUMPE_VORWAERTS && status == (ST_STEHT | ST_FERTIG)) {
        out_pumpe_flag = true;
        Kommando = SM_RUHE;
        StatusPumpeLR = ST_VOR;
    } else if (kommando == PUMPE_VORWAERTS && !(status & ST_VOR)) {
        out_pumpe_flag = false;
        LeckstoppWechsel = true;
        ZeitZaehler = 8;
        Kommando = SM_VOR_1;
        StatusPumpeLR = ST_VOR;
    } else if (kommando == PUMPE_RUECKWAERTS && status == (ST_STEHT | ST_FERTIG)) {
        out_pumpe_links_flag = 1;
        ZeitZaehler = 4;
        Kommando = SM_RUECK_2;
        StatusPumpeLR = ST_RUECK;
    } else if (kommando == PUMPE_RUECKWAERTS && !(status & ST_RUECK)) {
        out_pumpe_flag = false;
        LeckstoppWechsel = true;
        ZeitZaehler = 8;
        Kommando = SM_RUECK_1;
        StatusPumpeLR = ST_RUECK;
    } else {
        gestartet = false;
    }

    if (!gestartet) {
        switch (Kommando) {
        case SM_STOPP:
            if (Abgelaufen()) {
                out_pumpe_links_flag = 0;
                StatusPumpeLR.fetch_or(ST_FERTIG);
                Kommando = SM_RUHE;
            }
            break;
        case SM_VOR_1:
            if (Abgelaufen()) {
                out_pumpe_links_flag = 0;
                ZeitZaehler = 20;
                Kommando = SM_VOR_2;
            }
            break;
        case SM_RUECK_1:
            if (Abgelaufen()) {
                out_pumpe_links_flag = 1;
                ZeitZaehler = 20;
                Kommando = SM_RUECK_2;
            }
            break;
        case SM_VOR_2:
        case SM_RUECK_2:
            if (Abgelaufen()) {
                out_pumpe_flag = true;
                StatusPumpeLR.fetch_or(ST_FERTIG);
                Kommando = SM_RUHE;
            }
            break;
        default:
            break;
        }
    }
    PumpenAusgaenge();
    return 0;
}

void filling_OK_flow_OK_bestimmen()
{
    const T_UNSIGNED16 k = u16ExtKontakte;
    const bool unten = k & SCHWIMMER_UNTEN;
    if (ses_ein_flag && out_pumpe_flag) {
        if (unten) {
            Delay_10s = 0;
            // True from the 61st call in a row with the lower switch closed, false from the 11th
            // in a row with it open; in between the last result stands.
            if (++Zaehler60s > 60)
                status_filling_ok = true;
        } else {
            Zaehler60s = 0;
            if (++Delay_10s > 10)
                status_filling_ok = false;
        }
        status_flow_ok_Durchfluss =
            Gehalten(para(EN_FLOW) != 0 && para(ISTWERT_DURCHFLUSS) > para(ALARM_FLOW), ZaehlerDurchfluss3s, 4);
        status_flow_ok_Stroemung = Gehalten(para(KONF_EA26) == 2 && (k & STROEMUNGSWAECHTER), Zaehler3s, 4);
    } else {
        status_filling_ok = status_flow_ok_Durchfluss = status_flow_ok_Stroemung = false;
        Zaehler60s = Delay_10s = ZaehlerDurchfluss3s = Zaehler3s = 0;
    }

    if (unten) {
        // With several switches the stop is lifted only when the upper one closes too; a level in
        // between leaves flag and counter as they are, so the pump does not cycle around the lower
        // switch.
        if ((k & SCHWIMMER_OBEN) || para(FLOATSW_QUANT) == 1 || para(KONF_OEL_WASSER_KAELTE) == OEL) {
            PumpOffFromFlowOrFillingDelayed = false;
            Zaehler1_10s = 0;
        }
    } else if (para(NIVEAU_STATUS) == 1) {
        // Without proof of filling or flow the third call with the switch open stops the pump.
        // With flow it is the twelfth; with status_filling_ok alone the eleventh, because that
        // flag falls then and the shorter wait applies.
        const T_INTEGER16 warten =
            (status_filling_ok || status_flow_ok_Durchfluss || status_flow_ok_Stroemung) ? 11 : 2;
        if (Zaehler1_10s >= warten)
            PumpOffFromFlowOrFillingDelayed = true;
        else
            ++Zaehler1_10s;
    } else {
        // Nothing will refill the tank, so the pump stops without delay.
        PumpOffFromFlowOrFillingDelayed = true;
    }
}

void vFkt_NachfuellenFlagFuerArburg()
{
    bool anfrage = false;
    if (para(EN_ARBURG_NACHFUELLEN) != 0) {
        // Reloaded while the level is low, so the request outlasts it by 59 calls: the 60th brings
        // the counter to 0.
        if (niveau_niedrig_flag)
            Zaehler_60s = 60;
        else if (Zaehler_60s > 0)
            --Zaehler_60s;
        anfrage = niveau_niedrig_flag || Zaehler_60s > 0;
    }
    if (anfrage)
        arburg_st_al2.fetch_or(0x20);
    else
        arburg_st_al2.fetch_and(T_UNSIGNED8(~0x20));
}

void vNachfuellZaehlerLoeschen() { NachfuellZaehlerLoeschen(); }

// Restores the start values of this module's state. It writes no outputs and no alarms; the output
// word follows with the next calls of Fuellventil and PumpenAusgaenge.
void vNiveauPumpeZuruecksetzen()
{
    Kommando_Niveau = 0;
    for (auto *f : {&niveau_niedrig_flag, &befuellen_flag, &bFuellStandOK, &niveau_alarm_sammel, &out_pumpe_flag,
                    &LeckstoppWechsel, &PumpOffFromFlowOrFillingDelayed, &status_filling_ok,
                    &status_flow_ok_Durchfluss, &status_flow_ok_Stroemung})
        *f = false;
    KommandoPumpeLR = 0;
    // Must match the cleared pump and relay flags, since the state machine starts the pump at once
    // from this state.
    StatusPumpeLR = ST_STEHT | ST_FERTIG;
    out_pumpe_links_flag = 0;
    u16ZaehlerZyklusFuellen = 0;
    reset_verz_240s = 4800;
    NachfuellZaehlerLoeschen();
    i32FuelldauerZaehler = -1;
    OutFuellenAlt = false;
    Kommando = SM_RUHE;
    ZeitZaehler = 0;
    Zaehler60s = Delay_10s = ZaehlerDurchfluss3s = Zaehler3s = Zaehler1_10s = 0;
    Zaehler_60s = 0;
}
