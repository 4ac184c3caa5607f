/*
 * Spreads the periodic alarm checks and the relay, lamp and lock outputs over 20 calls each, so
 * that one call does only a small part of the work. AlarmeBearbeiten runs the checks, which keep
 * the alarm states up to date. AlarmWarnRelaisSchalten reads those states back and condenses them
 * into group flags and output bits. The two step through separate slot counters, so neither relies
 * on the other's position. ZeitschaltUhr switches the unit by weekday and minute, independently of
 * the slots.
 */
#include "Application/Regler/AlarmRelais.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/Timing.h"

std::atomic<bool> bSammelAlarm{false};
std::atomic<bool> bSammelWarn{false};
std::atomic<bool> status_lock_heat{false};
std::atomic<bool> al_flow_delayed3s{false};
std::atomic<bool> AlarmErrorIO_BoardAktiv{false};

namespace {

constexpr T_UNSIGNED16 RELAIS_SAMMELALARM = 0x0200;
constexpr T_UNSIGNED16 RELAIS_WARNUNG = 0x0400;
constexpr T_UNSIGNED16 RELAIS_GRENZWERT = 0x0800;
constexpr T_UNSIGNED16 ERW_LAMPE = 0x0008;
constexpr T_UNSIGNED16 ERW_GERAET_EIN = 0x0010;

// Both schedulers share this cycle length. Every count below that advances in one fixed slot
// advances once per 20 calls, so a change here or in the call rate stretches or shortens all these
// delays.
constexpr int SLOTS = 20;

// Scheduler state (idle thread).
int CounterSecAlarme = 0;
int CounterSecRelais = 0;
int Counter_5_Sec = 0;
int CounterFlowDelay_3s = 0;
int CounterIOAlarm = 0;
int MinuteAlt = -1;

// Null until a clock is set; ZeitschaltUhr does nothing without one.
std::atomic<QDateTime (*)()> schaltuhr{nullptr};

// The slot of this call; advances COUNTER (slot 19 wraps it to 0).
int NaechsterSlot(int &counter)
{
    const int n = counter;
    counter = n + 1 >= SLOTS ? 0 : n + 1;
    return n;
}

// The first active alarm of priority PRIO, scanned from index 0.
bool AlarmMitPrioritaet(T_UNSIGNED8 prio)
{
    // Only the unit table is searched, so distributor alarms do not reach the group flags.
    // Priority is compared for equality: an active alarm of priority 2 does not count as a
    // warning, and notes (0) match neither caller.
    for (int i = 0; i < AL_MAX; ++i)
        if (AlarmListe[i].Prioritaet == prio && bFkt_AlarmAktiv(eAlarmIndex(i)))
            return true;
    return false;
}

void Ausschalten() { put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true); }

void SensorFehlerMelden()
{
    static const eAlarmIndex fehler[] = {
        AL_REGEL_SENSOR_DEFEKT_MIN,     AL_REGEL_SENSOR_DEFEKT_MAX,     AL_VL_SENSOR_DEFEKT_MIN,
        AL_VL_SENSOR_DEFEKT_MAX,        AL_RUECKLAUF_SENSOR_DEFEKT_MIN, AL_RUECKLAUF_SENSOR_DEFEKT_MAX,
        AL_FILM_SENSOR_DEFEKT_MIN,      AL_FILM_SENSOR_DEFEKT_MAX,      AL_EXTERNER_SENSOR_DEFEKT_MIN,
        AL_EXTERNER_SENSOR_DEFEKT_MAX,
    };
    bool irgendeiner = false;
    for (eAlarmIndex a : fehler)
        irgendeiner = irgendeiner || bFkt_AlarmAktiv(a);
    if (irgendeiner) {
        // The OR and AND masks change one bit in each status word, so the other bits keep their
        // values.
        SPI_Status.u8_Machine2.fetch_or(0x10);
        arburg_st_al1[0].fetch_or(0x01);
    } else {
        SPI_Status.u8_Machine2.fetch_and(T_UNSIGNED8(~0x10));
        arburg_st_al1[0].fetch_and(T_UNSIGNED8(~0x01));
    }
}

} // namespace

void AlarmeBearbeiten()
{
    // Returns before the slot counter moves, so the cycle resumes where it stopped.
    if (!konf(KONF_TEMPERIERGERAET))
        return;
    // A check called only from here runs once per 20 calls, and an AlarmDelay counts raising
    // calls. A delay of 5 therefore takes five full cycles, not five calls.
    switch (NaechsterSlot(CounterSecAlarme)) {
    case 0: VorlaufAlarm(); break;
    case 1: stroemungswaechter(); break;
    case 2:
        durchfluss_alarm();
        durchfluss_alarm2();
        break;
    case 3: Durchfluss_alarmToArburg(); break;
    case 4: druck_alarm(); break;
    case 5: MotorschutzSchalter2(); break;
    case 6: DiagnoseAlarme(); break;
    case 7:
        anz_w_akt = bit_to_anz(rz[0].w, rz[0].mb_anfang, rz[0].mb_ende);
        anz_x_akt = T_INTEGER16(para(ISTWERT));
        limit_deltat_alarm();
        break;
    case 8: KaelteTanktemperaturV4b(); break;
    case 9: HeizenSperren(); break;
    case 10: PrSollBerechnen(); break;
    case 11: filling_OK_flow_OK_bestimmen(); break;
    case 12: ChillerSteuerung(); break;
    case 13: SensorFehlerMelden(); break;
    case 14: UmschaltungDirektAufIndirekteKuehlung(); break;
    case 15: DruckUeberwachung(); break;
    case 16: OPCUA_MinMaxToleranzAlarm(); break;
    case 17: AlarmAbweichungVL_Film(); break;
    case 19:
        // Does not depend on ALARM_STOP, and repeats each cycle while the alarm is active, so a
        // unit switched on again is switched off at the next slot 19.
        if (bFkt_AlarmAktiv(AL_DURCHFLUSS_DEFEKT))
            Ausschalten();
        break;
    default: break;
    }
}

void AlarmWarnRelaisSchalten()
{
    const bool ein = ses_ein_flag;
    switch (NaechsterSlot(CounterSecRelais)) {
    case 0:
        bSammelWarn = ein && AlarmMitPrioritaet(1);
        // The counter runs 1 to 5 and restarts at 1, so the lamp is lit for a warning in every
        // fifth cycle. Slot 6 puts it out again, which gives a short flash. For an alarm, slot 19
        // lights it in each cycle, until slot 6 of the next.
        if (++Counter_5_Sec > 5) {
            Counter_5_Sec = 1;
            if (bSammelWarn)
                vSetzeAusgang(u16_OutWord_Erw, ERW_LAMPE, true);
        }
        break;
    case 1: vFkt_NachfuellenFlagFuerArburg(); break;
    case 6: vSetzeAusgang(u16_OutWord_Erw, ERW_LAMPE, false); break;
    case 8:
        if (bFkt_AlarmAktiv(AL_DURCHFLUSS_MIN) || bFkt_AlarmAktiv(AL_FLOW_STROEMUNGSWAECHTER)) {
            // Passes one to three only count; the fourth pass in a row with a flow alarm sets the
            // flag. A single pass without one clears flag and count at once.
            if (CounterFlowDelay_3s < 3)
                ++CounterFlowDelay_3s;
            else
                al_flow_delayed3s = true;
        } else {
            CounterFlowDelay_3s = 0;
            al_flow_delayed3s = false;
        }
        WasserEntlueftenFunktion();
        break;
    case 9:
        // Flow alarms enter only through the delayed flag from slot 8, so a brief loss of flow
        // does not lock the heating. The other conditions take effect at the next pass of this
        // slot.
        status_lock_heat = bFkt_AlarmAktiv(AL_NIVEAU_MAX) || bFkt_AlarmAktiv(AL_NIVEAU_MIN) || al_flow_delayed3s
                           || bFkt_AlarmAktiv(AL_FILM) || wasser_entlueften_kuehlen_flag
                           || bFkt_AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MIN) || bFkt_AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MAX)
                           || bFkt_AlarmAktiv(AL_VL_SENSOR_DEFEKT_MIN) || bFkt_AlarmAktiv(AL_VL_SENSOR_DEFEKT_MAX)
                           || status_lock_heat_kaskade || bFkt_AlarmAktiv(AL_MOTORSCHUTZ)
                           || bFkt_AlarmAktiv(AL_SYSTEMDRUCK_UEBERSCHRITTEN);
        break;
    case 10: vSetzeAusgang(u16_OutWord_Erw, ERW_GERAET_EIN, ein); break;
    case 11:
        vSetzeAusgang(u16_OutWord, RELAIS_GRENZWERT,
                      ein && (bFkt_AlarmAktiv(AL_LIMIT_LOW) || bFkt_AlarmAktiv(AL_LIMIT_HIGH)));
        break;
    case 12:
        if (bFkt_AlarmAktiv(AL_IO_BOARD)) {
            // The flag is set at the eleventh consecutive pass. Holding the count at 11 keeps it
            // from growing without limit while the alarm stays active.
            if (++CounterIOAlarm > 10) {
                CounterIOAlarm = 11;
                AlarmErrorIO_BoardAktiv = true;
            }
        } else {
            CounterIOAlarm = 0;
            AlarmErrorIO_BoardAktiv = false;
        }
        break;
    case 13:
        // Counts down one step per cycle and stops at 0.
        if (PumpeStartVerzoegerung > 0)
            PumpeStartVerzoegerung.fetch_sub(1);
        break;
    case 19:
        // While the unit is off the flag becomes false even if alarms are still active, and the
        // relay follows it.
        bSammelAlarm = ein && AlarmMitPrioritaet(2);
        if (bSammelAlarm) {
            vSetzeAusgang(u16_OutWord_Erw, ERW_LAMPE, true);
            if (para(ALARM_STOP) != 0)
                Ausschalten();
        }
        break;
    default: break;
    }
    // Runs on every call, not just in a slot, so both relay bits follow their flags in the call
    // that changes them. With only a warning present, the 0x0600 mask is written as 0x0400.
    vAendereAusgangsWort(u16_OutWord, RELAIS_SAMMELALARM | RELAIS_WARNUNG,
                         (bSammelAlarm ? RELAIS_SAMMELALARM : 0) | (bSammelWarn ? RELAIS_WARNUNG : 0));
}

void vSetzeSchaltuhrZeitquelle(QDateTime (*Quelle)()) { schaltuhr = Quelle; }

void ZeitschaltUhr()
{
    if (para(SCHALTUHR_EIN) != 1)
        return;
    QDateTime (*uhr)() = schaltuhr;
    if (!uhr)
        return;
    const QDateTime jetzt = uhr();
    if (!jetzt.isValid())
        return;
    const QTime zeit = jetzt.time();
    if (zeit.minute() == MinuteAlt)
        return;
    // Stored before the comparison, so each minute is evaluated once. A unit switched on again by
    // hand within its off minute therefore stays on.
    MinuteAlt = zeit.minute();
    const T_INTEGER32 t = zeit.hour() * 60 + zeit.minute();
    const int tag = jetzt.date().dayOfWeek(); // 1 Monday .. 7 Sunday
    if (tag < 1 || tag > 7)
        return;
    // The weekday parameters lie two apart: Monday gives offset 0, Wednesday 4, Sunday 12.
    const T_INTEGER16 paar = T_INTEGER16(2 * (tag - 1));

    if (ses_ein_flag) {
        // Times are minutes since midnight, so 06:30 is 390. Only an exact match switches; a
        // minute in which no call came is not made up later.
        if (t != para(T_INTEGER16(TIMER_OFF_MON + paar)))
            return;
        if (para(CHANGE_STATUS) == 1 && !change_flag) {
            arburg_change_start = 1;
            arburg_change_stop = 0;
        } else if (para(OFF_KONFIG) != 1 || off_60_flag) {
            // Switches off directly unless OFF_KONFIG is 1 and off_60_flag is still clear; in that
            // case only the request below is set.
            Ausschalten();
        } else {
            arburg_off_60_start = 1;
        }
    } else if (t == para(T_INTEGER16(TIMER_ON_MON + paar))) {
        InternSwitchON(QUELLE_SCHALTUHR);
    }
}

void vAlarmRelaisZuruecksetzen()
{
    CounterSecAlarme = 0;
    CounterSecRelais = 0;
    Counter_5_Sec = 0;
    CounterFlowDelay_3s = 0;
    CounterIOAlarm = 0;
    // No real minute equals -1, so the next ZeitschaltUhr call evaluates the current minute. The
    // clock source and the output words are left as they are.
    MinuteAlt = -1;
    for (auto *f : {&bSammelAlarm, &bSammelWarn, &status_lock_heat, &al_flow_delayed3s, &AlarmErrorIO_BoardAktiv})
        *f = false;
}
