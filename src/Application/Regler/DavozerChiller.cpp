/*
 * Runs five separate sequences that measure time by counting their own calls: SteuerungDavozer and
 * WasserWechselFunktion take twenty calls as one second, the other three take one call as one
 * second. Each call reads parameters, contacts and ses_ein_flag, moves the counters of the unnamed
 * namespace on by one step, and publishes the result in the atomics and in single bits of the
 * output words. ChillerSteuerung sets status_lock_chill, which KaelteTanktemperaturV4b obeys at
 * its next call. The counters are plain variables, so the sequences and the reset must not run at
 * the same time.
 */
#include "Application/Regler/DavozerChiller.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Zonenregelung.h"

// The initial values here are repeated in vDavozerChillerZuruecksetzen; a changed start value must
// be changed in both places.
std::atomic<T_UNSIGNED8> m_DavOzerAktiv{0};
std::atomic<bool> m_DAVOZER_Absenkung{false};
std::atomic<bool> m_OutHeatDavozer{false};
std::atomic<bool> bOutHeatDavozerDelayed{false};
std::atomic<T_UNSIGNED16> u16ZaehlerZyklusDavozer{0};
std::atomic<T_UNSIGNED8> start_wasserwechsel{0};
std::atomic<bool> wasser_entlueften_kuehlen_flag{false};
std::atomic<bool> bStatus_hys_pump_on{false};
std::atomic<bool> bStatusTankTemp_hys_pump_off{false};
std::atomic<bool> status_tank_chill_on{false};
std::atomic<bool> status_lock_chill{false};
std::atomic<bool> bPumpeAusFromChiller{false};
std::atomic<bool> Kuehlen_1_AktivChiller{false}, Kuehlen_2_AktivChiller{false};

namespace {

constexpr T_UNSIGNED16 AUSGANG_WASSERWECHSEL = 0x0008;
constexpr T_UNSIGNED16 ERW_DAVOZER = 0x0004;
constexpr T_UNSIGNED16 ERW_INTERNE_PUMPE = 0x0020;
constexpr T_UNSIGNED16 KONTAKT_FROSTSCHUTZ = 0x0008;
constexpr T_UNSIGNED16 KONTAKT_PRESSOSTAT = 0x0010;
constexpr T_UNSIGNED16 KONTAKT_NIEDERDRUCK = 0x0800;
constexpr T_UNSIGNED16 KONTAKT_ZYKLUS = 0x1000;

constexpr T_INTEGER32 OEL = 1, KAELTE = 2;
// Index into stIoDatenZoneIn for the tank's outlet reading; its range status bits decide whether
// the tank control may use the value.
constexpr int KANAL_TANK = 11;

// DavOzer (idle thread).
T_INTEGER32 DavozerSteuerFlag = 0;
// Remaining times in calls of 50 ms, so a parameter of 10 s is loaded as 200.
T_INTEGER32 i32VerzoegerungsZeit = 0, i32NichtKuehlenZeit = 0, i32TimeOutDavozerZeit = 0;
// Starts as true so that a contact already closed at power-on is not taken for a rising edge.
bool bextKFlow_alt = true;
T_UNSIGNED16 OutDavozerAlt = 0;
int ZaehlerNichtKuehlenDelay = 0;

// Water change.
T_INTEGER32 i32_sp_ein_ww = 0;
// Counts from 1 to 20; the twentieth call is the full second.
T_INTEGER32 i32_zeit_zaehler = 1;
T_INTEGER32 i32_ww_intervall_alt = 0;
T_UNSIGNED32 sp_count = 0;
bool ww_ein_alt = false;

// Venting aid.
T_INTEGER32 i32_sp_ein_entlueften = 0;
bool entlueften_ein_alt = false;

// Chiller.
int Timer_T_Delay_Ext_PumpNachlauf = 0;
bool OutKuehlenAlt = false;
int TimerDelayCompOn = 0, TimerDelayPumpOff = 0;

bool KuehlphaseOderEntleerung() { return off_60_flag || fo_60_flag || change_flag; }

// Runs in each call without a heating pulse. Loaded with 99, it holds bOutHeatDavozerDelayed for
// 99 more calls, about 5 s.
void DavozerNachlauf()
{
    if (ZaehlerNichtKuehlenDelay > 0) {
        --ZaehlerNichtKuehlenDelay;
        bOutHeatDavozerDelayed = true;
    } else {
        bOutHeatDavozerDelayed = false;
    }
}

// Two other users of the water-change valve; each write of that output bit must include them, or a
// water change ending would cut off their relief.
bool EntlastungGefordert() { return timer_pressure_on != 0 || status_abpumpen_KuehlungDirektInDirekt; }

void WasserwechselSekunde()
{
    if (para(WW_KONFI) == 3) {
        const T_INTEGER32 intervall = para(WW_INTERVALL);
        // A changed interval or an elapsed one starts a change at once. With WW_INTERVALL 60 the
        // counter is loaded with 3600 and counts this second already, so the next change starts
        // 3600 seconds later.
        if (intervall != i32_ww_intervall_alt || sp_count == 0) {
            i32_sp_ein_ww = para(WW_DURATION) + 1;
            sp_count = T_UNSIGNED32(intervall) * 60;
        }
        i32_ww_intervall_alt = intervall;
        --sp_count;
    }
    // The remaining time after this second's decrement: a change of
    // WW_DURATION + 1 keeps the valve open for WW_DURATION whole seconds.
    if (i32_sp_ein_ww > 0)
        --i32_sp_ein_ww;
    const T_INTEGER32 r = i32_sp_ein_ww;
    wasser_wechsel_systemverschluss_flag = r != 0;
    vSetzeAusgang(u16_OutWord, AUSGANG_WASSERWECHSEL, r != 0 || EntlastungGefordert());
}

} // namespace

void SteuerungDavozer()
{
    if (para(KONF_EA26) != 1 && para(DAVOZER_AKTIV) != 0)
        put_parameter(DAVOZER_AKTIV, 0, 0, NUR_RAM, FALSE);

    // Switches the output off but leaves DavozerSteuerFlag and its timers as they are, so an
    // interrupted sequence goes on from there.
    if (para(DAVOZER_AKTIV) != 1 || KuehlphaseOderEntleerung()) {
        m_DavOzerAktiv = 0;
        m_DAVOZER_Absenkung = false;
        m_OutHeatDavozer = false;
        vSetzeAusgang(u16_OutWord_Erw, ERW_DAVOZER, false);
        OutDavozerAlt = 0;
        DavozerNachlauf();
        return;
    }

    const bool signal = (u16ExtKontakte & KONTAKT_ZYKLUS) != 0;
    if (signal && !bextKFlow_alt) {
        // During the start delay a further signal only renews the standby time. In step 3 it goes
        // back to step 1, which ends the running pulse and starts a new delay.
        if (DavozerSteuerFlag == 2)
            i32TimeOutDavozerZeit = para(DAVOZER_STANDBY) * 20;
        else
            DavozerSteuerFlag = 1;
    }
    bextKFlow_alt = signal;

    switch (DavozerSteuerFlag) {
    case 0: break;
    case 1:
        i32VerzoegerungsZeit = para(DAVOZER_START) * 20;
        m_OutHeatDavozer = false;
        i32TimeOutDavozerZeit = para(DAVOZER_STANDBY) * 20;
        DavozerSteuerFlag = 2;
        // Falls through so that DAVOZER_START 0 begins heating in the same call.
        [[fallthrough]];
    case 2:
        if (i32VerzoegerungsZeit != 0) {
            --i32VerzoegerungsZeit;
            break;
        }
        m_OutHeatDavozer = true;
        DavozerSteuerFlag = 3;
        // 30 s give 600 calls; step 3 counts the first of them in this same call.
        i32NichtKuehlenZeit = para(DAVOZER_DURATION) * 20;
        [[fallthrough]];
    case 3:
        if (i32NichtKuehlenZeit != 0) {
            --i32NichtKuehlenZeit;
        } else {
            m_OutHeatDavozer = false;
            DavozerSteuerFlag = 0;
        }
        break;
    default: DavozerSteuerFlag = 0; break;
    }

    if (i32TimeOutDavozerZeit != 0) {
        --i32TimeOutDavozerZeit;
        m_DAVOZER_Absenkung = false;
    } else {
        m_DAVOZER_Absenkung = true;
    }
    if (m_OutHeatDavozer) {
        m_DavOzerAktiv = 1;
        vSetzeAusgang(u16_OutWord_Erw, ERW_DAVOZER, true);
        // Counts the switch-on only, not each call of the pulse.
        if (OutDavozerAlt == 0)
            u16ZaehlerZyklusDavozer.fetch_add(1);
        OutDavozerAlt = ERW_DAVOZER;
        ZaehlerNichtKuehlenDelay = 99;
        bOutHeatDavozerDelayed = true;
        return;
    }
    m_DavOzerAktiv = 2;
    vSetzeAusgang(u16_OutWord_Erw, ERW_DAVOZER, false);
    OutDavozerAlt = 0;
    DavozerNachlauf();
}

void WasserWechselFunktion()
{
    const bool ein = ses_ein_flag;
    const bool aktiv = konf(KONF_WASSERWECHSEL) && para(KONF_OEL_WASSER_KAELTE) != OEL && ein
                       && para(NIVEAU_STATUS) == 1 && !KuehlphaseOderEntleerung()
                       && para(ISTWERT_INTERN) <= rz[0].mb_90;
    // Taken before the check of the other conditions, so a switch-on while they are not met is
    // used up and does not start a change later.
    const bool eingeschaltet = ein && !ww_ein_alt;
    ww_ein_alt = ein;
    if (!aktiv) {
        wasser_wechsel_systemverschluss_flag = false;
        i32_sp_ein_ww = 0;
        // A request made while the function is inactive is dropped, not kept for later.
        start_wasserwechsel = 0;
        vSetzeAusgang(u16_OutWord, AUSGANG_WASSERWECHSEL, EntlastungGefordert());
        return;
    }
    if (start_wasserwechsel != 0 || (eingeschaltet && para(WW_KONFI) == 2)) {
        // One more than the duration, because WasserwechselSekunde takes one off at once: 5 s load
        // 6, leave 5 and open the valve immediately.
        i32_sp_ein_ww = para(WW_DURATION) + 1;
        i32_zeit_zaehler = 1;
        start_wasserwechsel = 0;
        WasserwechselSekunde();
        return;
    }
    if (i32_zeit_zaehler >= 20) {
        i32_zeit_zaehler = 1;
        WasserwechselSekunde();
        return;
    }
    ++i32_zeit_zaehler;
    // Between the full seconds the valve is still written, so relief requests act within 50 ms.
    vSetzeAusgang(u16_OutWord, AUSGANG_WASSERWECHSEL, i32_sp_ein_ww != 0 || EntlastungGefordert());
}

void WasserEntlueftenFunktion()
{
    const bool ein = ses_ein_flag;
    const bool aktiv = para(VENT_AID_TIME) != 0 && para(DIRECT_STATUS) != 0 && para(KONF_OEL_WASSER_KAELTE) != OEL
                       && ein && !KuehlphaseOderEntleerung() && para(ISTWERT_INTERN) <= rz[0].mb_90;
    if (!aktiv) {
        i32_sp_ein_entlueften = 0;
        wasser_entlueften_kuehlen_flag = false;
    } else {
        // Loads the time only on the switch-on edge. With VENT_AID_TIME 10 the flag stays set for
        // ten calls, then clears until the next switch-on.
        if (!entlueften_ein_alt)
            i32_sp_ein_entlueften = para(VENT_AID_TIME);
        if (i32_sp_ein_entlueften != 0) {
            wasser_entlueften_kuehlen_flag = true;
            --i32_sp_ein_entlueften;
        } else {
            wasser_entlueften_kuehlen_flag = false;
        }
    }
    entlueften_ein_alt = ein;
}

void KaelteTanktemperaturV4b()
{
    if (!(ses_ein_flag && para(TANK_TEMP_CTR) != 0 && para(KONF_OEL_WASSER_KAELTE) == KAELTE
          && konf(KONF_DIAGNOSE_KARTE))) {
        bStatus_hys_pump_on = false;
        status_tank_chill_on = false;
        bStatusTankTemp_hys_pump_off = false;
        return;
    }
    // A reading out of range or a tripped protective switch stops chilling and also drops the pump
    // release, which must then be earned again.
    if (status_lock_chill || (stIoDatenZoneIn[KANAL_TANK].u16StatusMB & (STATUS_UEBERLAUF | STATUS_UNTERLAUF))) {
        bStatus_hys_pump_on = false;
        status_tank_chill_on = false;
        bStatusTankTemp_hys_pump_off = true;
        return;
    }
    const T_INTEGER32 v = para(ISTWERT_KW_OUTLET);
    const T_INTEGER32 einheit = para(GRAD_C_F);
    // Brings the reading to tenths of a degC in whole numbers: 50 degF gives (2500 - 1600) / 9 =
    // 100, that is 10.0 degC.
    const T_INTEGER32 t = einheit == 1 ? (50 * v - 1600) / 9 : einheit == 2 ? v : 10 * v;
    const T_INTEGER32 s = para(TANK_SET), hys = para(TANK_HYS);
    // The tank is chilled from above: the pump may run once it has come
    // down to its set temperature (a reading can step past it).
    if (t <= s)
        bStatus_hys_pump_on = true;
    // With TANK_SET 100 and TANK_HYS 10 chilling starts above 110 and stops below 90; in between
    // the last state holds, which keeps the output from chattering.
    if (t > s + hys)
        status_tank_chill_on = true;
    else if (t < s - hys)
        status_tank_chill_on = false;
    bStatusTankTemp_hys_pump_off = !bStatus_hys_pump_on;
}

void ChillerSteuerung()
{
    if (!(konf(KONF_ZWEIPUNKT) && para(KONF_OEL_WASSER_KAELTE) == KAELTE)) {
        bPumpeAusFromChiller = false;
        return;
    }
    const bool ein = ses_ein_flag;
    const T_UNSIGNED16 k = u16ExtKontakte;
    if (ein) {
        // The contacts are closed in the good state, so a missing bit raises the alarm.
        vFkt_AlarmWenn(AL_FROSTSCHUTZ, !(k & KONTAKT_FROSTSCHUTZ));
        vFkt_AlarmWenn(AL_PRESSOSTAT, !(k & KONTAKT_PRESSOSTAT));
        vFkt_AlarmWenn(AL_PRESSOSTAT_NIEDERDUCK, konf(KONF_MODUL_5_7) && !(k & KONTAKT_NIEDERDRUCK));
    } else {
        for (eAlarmIndex a : {AL_FROSTSCHUTZ, AL_PRESSOSTAT, AL_PRESSOSTAT_NIEDERDUCK})
            QuittiereAlarmLogbuchEintrag(a, 0);
    }

    const bool druck = bFkt_AlarmAktiv(AL_PRESSOSTAT) || bFkt_AlarmAktiv(AL_PRESSOSTAT_NIEDERDUCK);
    if (ein && druck) {
        status_lock_chill = true;
        // Loaded once per trip: it counts down to 1 and rests there, so a lasting trip does not
        // restart the 300 s.
        if (Timer_T_Delay_Ext_PumpNachlauf == 0)
            Timer_T_Delay_Ext_PumpNachlauf = 301;
    } else if (ein && bFkt_AlarmAktiv(AL_FROSTSCHUTZ)) {
        status_lock_chill = true;
    } else {
        status_lock_chill = false;
        Timer_T_Delay_Ext_PumpNachlauf = 0;
        bPumpeAusFromChiller = false;
    }

    const bool stufe1 = Kuehlen_1_Aktiv;
    if (OutKuehlenAlt && !stufe1) {
        OutKuehlenAlt = false;
        TimerDelayPumpOff = 10;
    } else if (!OutKuehlenAlt && stufe1 && TimerDelayPumpOff <= 1) {
        TimerDelayCompOn = 2;
        OutKuehlenAlt = true;
    }
    // Written before the run-on counter is reduced, and held off whenever the low-pressure contact
    // is open.
    vSetzeAusgang(u16_OutWord_Erw, ERW_INTERNE_PUMPE,
                  (stufe1 || TimerDelayPumpOff != 0) && (k & KONTAKT_NIEDERDRUCK) != 0);

    // After a registered start with the delay at 2, two calls count it down and the third releases
    // the stages, so the pump leads the compressor.
    if (stufe1 && TimerDelayCompOn == 0 && !status_lock_chill) {
        Kuehlen_1_AktivChiller = true;
        Kuehlen_2_AktivChiller = bool(Kuehlen_2_Aktiv);
    } else {
        Kuehlen_1_AktivChiller = false;
        Kuehlen_2_AktivChiller = false;
        if (TimerDelayCompOn > 0)
            --TimerDelayCompOn;
    }

    if (TimerDelayPumpOff > 0)
        --TimerDelayPumpOff;
    if (Timer_T_Delay_Ext_PumpNachlauf > 1) {
        if (--Timer_T_Delay_Ext_PumpNachlauf == 1)
            bPumpeAusFromChiller = true;
    }
}

void vDavozerChillerZuruecksetzen()
{
    m_DavOzerAktiv = 0;
    for (auto *f : {&m_DAVOZER_Absenkung, &m_OutHeatDavozer, &bOutHeatDavozerDelayed, &wasser_entlueften_kuehlen_flag,
                    &bStatus_hys_pump_on, &bStatusTankTemp_hys_pump_off, &status_tank_chill_on, &status_lock_chill,
                    &bPumpeAusFromChiller, &Kuehlen_1_AktivChiller, &Kuehlen_2_AktivChiller})
        *f = false;
    u16ZaehlerZyklusDavozer = 0;
    start_wasserwechsel = 0;
    DavozerSteuerFlag = 0;
    i32VerzoegerungsZeit = i32NichtKuehlenZeit = i32TimeOutDavozerZeit = 0;
    bextKFlow_alt = true;
    OutDavozerAlt = 0;
    ZaehlerNichtKuehlenDelay = 0;
    i32_sp_ein_ww = 0;
    i32_zeit_zaehler = 1;
    i32_ww_intervall_alt = 0;
    sp_count = 0;
    ww_ein_alt = false;
    i32_sp_ein_entlueften = 0;
    entlueften_ein_alt = false;
    Timer_T_Delay_Ext_PumpNachlauf = 0;
    OutKuehlenAlt = false;
    TimerDelayCompOn = TimerDelayPumpOff = 0;
}
