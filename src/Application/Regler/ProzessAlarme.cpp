/*
 * Turns sensor values, contacts and parameters of the temperature unit into alarm log entries,
 * status bits for the machine protocols and release or lock flags. The check functions are meant
 * to be called cyclically. Between calls they keep hysteresis memory, the previous set point and
 * cycle counters in file-level variables, so a result can depend on earlier cycles. Most hand
 * their decision to the alarm log, and sammel_alarm reads those entries back to form the
 * collective alarm and vorschuetz_flag. It therefore has to run after the single checks to see the
 * state of the same cycle; Durchfluss_alarmToArburg likewise belongs after the flow checks.
 */
#include "Application/Regler/ProzessAlarme.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/Timing.h"

#include <cstdlib>

// True when no blocking condition of sammel_alarm holds; being a release, it starts false and
// stays so until the first evaluation.
std::atomic<bool> vorschuetz_flag{false};
std::atomic<bool> asammel_flag{false};
// The two cascade locks exclude each other: kaskaden_alarm sets at most one of them per call.
std::atomic<bool> status_lock_heat_kaskade{false};
std::atomic<bool> status_lock_cool_kaskade{false};
std::atomic<bool> film_temp_err_flag{false};
// Set point and actual value that TQBalarme compares; limit_deltat_alarm uses the same pair to
// tell low from high.
std::atomic<T_INTEGER16> anz_w_akt{0};
std::atomic<T_INTEGER16> anz_x_akt{0};
std::atomic<bool> SammelAlarmFilterFlag{false};
// Follows the flow switch entry in the log, but is held false while reset_verz_240s is nonzero, so
// the collective alarm reacts later than the log.
std::atomic<bool> flow_flag_sammel{false};
// 0 means a configured flow switch reports no flow; without such a switch the value stays 1, so no
// alarm results.
std::atomic<T_UNSIGNED8> ucKontaktFlow{1};

namespace {

// Inputs of u16ExtKontakte.
constexpr T_UNSIGNED16 KONTAKT_DIAG_SCHALTSCHRANK = 0x0008;
// The polarity differs between these inputs: a set bit raises the alarm for KONTAKT_STB and
// KONTAKT_FILM, while a cleared bit does so for the cabinet, KONTAKT_MOTORSCHUTZ_2 and
// KONTAKT_STROEMUNG.
constexpr T_UNSIGNED16 KONTAKT_STB = 0x0010;
constexpr T_UNSIGNED16 KONTAKT_MOTORSCHUTZ_2 = 0x0040;
constexpr T_UNSIGNED16 KONTAKT_FILM = 0x0080;
constexpr T_UNSIGNED16 KONTAKT_STROEMUNG = 0x1000;
// Inputs of u16ExtStatus.
constexpr T_UNSIGNED16 STATUS_PHASE_FEHLT = 0x0004;
constexpr T_UNSIGNED16 STATUS_DREHRICHTUNG = 0x0008;
constexpr T_UNSIGNED16 STATUS_HYBRID_HEISS = 0x0010;
// Inputs of u16ExtKonDia.
constexpr T_UNSIGNED16 DIA_LECKAGE = 0x0001;
// Both inputs of this word raise their alarm when the bit is cleared.
constexpr T_UNSIGNED16 DIA_SCHMUTZFAENGER = 0x0002;

constexpr T_UNSIGNED16 AUSGANG_SYSTEMVERSCHLUSS = 0x0100;
constexpr T_UNSIGNED16 AUSGANG_STB_ENTRIEGELN = 0x1000;

// Channels of stIoDatenZoneIn.
constexpr int KANAL_INTERN = 0;
constexpr int KANAL_FILM = 3;
constexpr int KANAL_DURCHFLUSS = 5;
constexpr int KANAL_DRUCK_VL = 7;
constexpr int KANAL_MOTOR = 12;

// Cycles of the limiter unlocking pulse after its start (40 in all).
constexpr int STB_PULS_ZYKLEN = 39;
// Cycles the collective alarm lasts before the fieldbus sees it filtered.
constexpr int SAMMEL_FILTER_ZYKLEN = 60;

// Private state (idle thread).
bool alimit_flag = false;
// Arms the band check of TQBalarme: set once the actual value has been inside the band, cleared by
// a set point change, so heating up to a new set point gives no alarm.
bool b1_flag = false;
T_INTEGER16 anz_w_alt = 0;
bool adeltat_flag = false;
bool afilm_flag = false;
bool arueck_flag = false;
bool adurchfluss_min_flag = false;
bool adurchflussWarn_flag = false;
bool a_hp_flag = false;
bool a_lp_flag = false;
// Remaining cycles of the unlocking pulse; while it is nonzero a set limiter contact raises no new
// AL_STB.
int DelayTimer = 0;
bool status_out_entr_temp_begr = false;
bool ses_ein_alt_stb = false;
int FilterZaehlerSammelAlarm = 0;

bool Fehlerhaft(T_UNSIGNED16 status) { return (status & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) != 0; }
bool Nutzbar(T_UNSIGNED16 status) { return !Fehlerhaft(status); }
bool KanalNutzbar(int kanal) { return Nutzbar(stIoDatenZoneIn[kanal].u16StatusMB); }
bool KanalUnterlauf(int kanal) { return (stIoDatenZoneIn[kanal].u16StatusMB & STATUS_UNTERLAUF) != 0; }
bool KanalUeberlauf(int kanal) { return (stIoDatenZoneIn[kanal].u16StatusMB & STATUS_UEBERLAUF) != 0; }
// Takes the parameter index of an actual value, not a measured value; KanalNutzbar takes a channel
// of stIoDatenZoneIn instead.
bool SensorNutzbar(T_INTEGER16 istwert) { return Nutzbar(u16GetSensorStatus(T_UNSIGNED16(istwert))); }

// For the parameters tested this way the lowest permitted setting means "off", so the comparison
// follows the configured range rather than a fixed 0.
bool UntereGrenze(T_INTEGER16 index) { return para(index) == get_scan_grenze(index, 0, false); }

// One atomic operation per call, so bits of the same word changed by another thread are not lost.
// The cast is needed because ~ promotes narrow types to int.
template <typename T> void SetzeBit(std::atomic<T> &wort, T bit, bool ein)
{
    if (ein)
        wort.fetch_or(bit);
    else
        wort.fetch_and(T(~bit));
}

// Changes BITS of WORT to WERT (within BITS).
template <typename T> void SetzeBits(std::atomic<T> &wort, T bits, T wert)
{
    // A failed exchange reloads alt, so the next try builds on the newest value. The whole group
    // changes in one store, and a reader sees no mixture of old and new bits. Example: old 0x0A,
    // bits 0x18, wert 0x10 gives 0x02 | 0x10 = 0x12.
    T alt = wort.load();
    while (!wort.compare_exchange_weak(alt, T((alt & ~bits) | (wert & bits)))) {
    }
}

bool EinheitLaeuft() { return ses_ein_flag; }
bool PumpeSteht() { return (StatusPumpeLR & 0x01) != 0; }

// Decision of a check with hysteresis memory: above true, below false, on
// the border the previous decision.
bool Ueber(T_INTEGER32 wert, T_INTEGER32 grenze, bool vorher) { return wert > grenze ? true : wert < grenze ? false : vorher; }

} // namespace

// Decides the limit alarm for one of four kinds: 0 is above set point plus limit, 1 above an
// absolute limit, 2 outside the band around the set point, and otherwise the band once armed. The
// caller passes its last result as previous, which is returned when the value lies exactly on the
// border.
bool TQBalarme(T_INTEGER16 alarm_index, T_INTEGER16 konf_index, bool previous)
{
    const T_INTEGER32 a = para(alarm_index);
    const T_INTEGER32 art = para(konf_index);
    const T_INTEGER32 w = anz_w_akt, x = anz_x_akt;
    // The lowest setting switches the alarm off and also disarms the band, so enabling it later
    // begins with the value having to reach the band again.
    if (a == get_scan_grenze(alarm_index, 0, false)) {
        b1_flag = false;
        return false;
    }
    // A faulty control sensor counts as an alarm for each kind. For kind 3 the set point is still
    // recorded, so a change made during the fault does not disarm the band afterwards.
    if (Fehlerhaft(u16SenorStatusRegelFuehler)) {
        if (art == 3)
            anz_w_alt = T_INTEGER16(w);
        return true;
    }
    switch (art) {
    case 0: return Ueber(x, w + a, previous);
    case 1: return Ueber(x, a, previous);
    case 2:
        // While off_60_flag or change_aktiv is set, the deviation is expected and the result is
        // forced to false, without keeping previous.
        if (off_60_flag || change_aktiv)
            return false;
        // With w = 100 and a = 5, values 94 and 106 give true, 96 to 104 give false, and exactly
        // 95 or 105 keep the previous decision.
        if (x < w - a || x > w + a)
            return true;
        if (std::abs(x - w) < a)
            return false;
        return previous;
    default: {
        // Disarming must come before the band test, so a value already inside the new band arms
        // again in the same call. Example: w goes from 100 to 150 with a = 5; at x = 100 the
        // result is false, x = 146 arms, and a later 156 gives true.
        if (w != anz_w_alt || off_60_flag || change_aktiv)
            b1_flag = false;
        bool r;
        if (std::abs(x - w) < a) {
            r = false;
            b1_flag = true;
        } else if (x < w - a || x > w + a) {
            r = b1_flag;
        } else {
            r = previous;
        }
        anz_w_alt = T_INTEGER16(w);
        return r;
    }
    }
}

void limit_deltat_alarm()
{
    // With the unit off the memory is cleared as well, so the next start does not inherit an alarm
    // on the border. The log entries are not touched in this branch.
    if (!EinheitLaeuft()) {
        alimit_flag = false;
        SetzeBits<T_UNSIGNED8>(arburg_st_al2, 0x18, 0);
        SetzeBits<T_UNSIGNED8>(SPI_Status.u8_ProcessMachine1, 0x30, 0);
    } else {
        alimit_flag = TQBalarme(ALARM_LIMIT, ALARM_LIMIT_KONF, alimit_flag);
        const T_INTEGER32 art = para(ALARM_LIMIT_KONF);
        if (alimit_flag) {
            // A band alarm at or below the upper border is taken as too low: with w = 100 and
            // limit 5, x = 94 is low and x = 106 is high. Kinds 0 and 1 look upwards, so they
            // report high without this distinction.
            const bool niedrig = anz_x_akt <= anz_w_akt + para(ALARM_LIMIT);
            if (art >= 2) {
                SetzeBits<T_UNSIGNED8>(SPI_Status.u8_ProcessMachine1, 0x30, niedrig ? 0x20 : 0x10);
                SetzeBits<T_UNSIGNED8>(arburg_st_al2, 0x18, niedrig ? 0x10 : 0x08);
            } else {
                SetzeBits<T_UNSIGNED8>(arburg_st_al2, 0x18, 0x08);
            }
        } else {
            SetzeBits<T_UNSIGNED8>(arburg_st_al2, 0x18, 0);
            SetzeBits<T_UNSIGNED8>(SPI_Status.u8_ProcessMachine1, 0x30, 0);
        }
        // The two log entries are derived from the status bits just written, with low taking
        // precedence, so log and protocol agree.
        const T_UNSIGNED8 al2 = arburg_st_al2;
        vFkt_AlarmWenn(AL_LIMIT_LOW, (al2 & 0x10) != 0);
        vFkt_AlarmWenn(AL_LIMIT_HIGH, !(al2 & 0x10) && (al2 & 0x08));
    }

    // DELTA_T = 0 switches the check off. The difference counts in both directions, and both
    // sensors must be usable, since a faulty value would produce a meaningless difference. There
    // is no hysteresis.
    adeltat_flag = konf(KONF_RUECKLAUF) && EinheitLaeuft() && para(DELTA_T) != 0 && SensorNutzbar(ISTWERT_INTERN)
                   && SensorNutzbar(ISTWERT_RUECKLAUF)
                   && std::abs(para(ISTWERT_INTERN) - para(ISTWERT_RUECKLAUF)) > para(DELTA_T);
    vFkt_AlarmWenn(AL_DELTAT, adeltat_flag);
}

void VorlaufAlarm()
{
    vFkt_AlarmWenn(AL_VORLAUF_MAX, konf(KONF_VORLAUF) && EinheitLaeuft() && !UntereGrenze(ALARM_VL)
                                       && SensorNutzbar(ISTWERT_VORLAUF) && para(ISTWERT_VORLAUF) > para(ALARM_VL));
}

void film_alarm()
{
    // The limit at rz[0].mb_anfang means "off". If a condition fails, the memory is dropped, so
    // the border case starts from false next time.
    if (EinheitLaeuft() && para(EN_SENSOR_FILM) != 0 && reset_verz == 0 && para(ALARM_FILM) != rz[0].mb_anfang
        && KanalNutzbar(KANAL_FILM))
        afilm_flag = Ueber(para(ISTWERT_FILM), para(ALARM_FILM), afilm_flag);
    else
        afilm_flag = false;
    // The film contact raises the alarm by itself, even with the unit off or the measured check
    // disabled.
    const bool alarm = afilm_flag || (u16ExtKontakte & KONTAKT_FILM);
    SetzeBit<T_UNSIGNED8>(film_error_alarm, 0x02, alarm);
    vFkt_AlarmWenn(AL_FILM, alarm);
    // This bit mirrors the state of the log entry, whereas film_error_alarm above carries the
    // momentary condition.
    SetzeBit<T_UNSIGNED8>(arburg_st_al1[0], 0x20, bFkt_AlarmAktiv(AL_FILM));
}

void ruecklauf_alarm()
{
    if (konf(KONF_RUECKLAUF) && EinheitLaeuft() && para(ALARM_RUECK) != rz[0].mb_anfang
        && SensorNutzbar(ISTWERT_RUECKLAUF))
        arueck_flag = Ueber(para(ISTWERT_RUECKLAUF), para(ALARM_RUECK), arueck_flag);
    else
        arueck_flag = false;
    vFkt_AlarmWenn(AL_RUECK, arueck_flag);
}

void stroemungswaechter()
{
    ucKontaktFlow = para(KONF_EA26) == 2 ? T_UNSIGNED8((u16ExtKontakte & KONTAKT_STROEMUNG) ? 1 : 0) : 1;
    if (!EinheitLaeuft() || reset_verz != 0)
        QuittiereAlarmLogbuchEintrag(AL_FLOW_STROEMUNGSWAECHTER, 1);
    else
        vFkt_AlarmWenn(AL_FLOW_STROEMUNGSWAECHTER, ucKontaktFlow == 0);
    flow_flag_sammel = reset_verz_240s != 0 ? false : bFkt_AlarmAktiv(AL_FLOW_STROEMUNGSWAECHTER);
}

void durchfluss_alarm()
{
    bool max = false;
    // Low flow is normal during the start delay, with the pump stopped and during leak stop or a
    // change, so the memory is cleared and both alarms are passed as false.
    if (reset_verz != 0 || !EinheitLaeuft() || PumpeSteht() || !konf(KONF_DURCHFLUSS_ANZEIGE)
        || para(LECKSTOP_BETRIEB) == 1 || ls_flag || change_flag) {
        adurchfluss_min_flag = false;
    } else {
        const T_INTEGER32 f = para(ISTWERT_DURCHFLUSS);
        const T_INTEGER32 grenze = para(ALARM_FLOW);
        // An underflow counts as low flow even when the limit is 0. Otherwise, with a limit of 50,
        // 49 sets the alarm, 50 keeps it and 51 clears it; while DavOzer is active, 49 keeps the
        // previous state instead of setting it.
        if (KanalUnterlauf(KANAL_DURCHFLUSS))
            adurchfluss_min_flag = true;
        else if (grenze != 0 && f < grenze && m_DavOzerAktiv == 0)
            adurchfluss_min_flag = true;
        else if (grenze != 0 && f <= grenze)
            ; // on the border, or low during DavOzer: as before
        else
            adurchfluss_min_flag = false;
        max = para(ALARM_FLOW_HIGH) != 0 && f > para(ALARM_FLOW_HIGH);
    }
    vFkt_AlarmWenn(AL_DURCHFLUSS_MIN, adurchfluss_min_flag);
    vFkt_AlarmWenn(AL_DURCHFLUSS_MAX, max);
}

void durchfluss_alarm2()
{
    // Leaves before vFkt_AlarmWenn, so the log entry stays as it is here; a switched-off check
    // further down passes false to it instead.
    if (reset_verz != 0 || !EinheitLaeuft() || PumpeSteht()) {
        adurchflussWarn_flag = false;
        return;
    }
    const bool aktiv = para(ALARM_FLOW2) != 0 && konf(KONF_DURCHFLUSS_ANZEIGE) && para(SCHWELLE_FLOW) != 9
                       && para(LECKSTOP_BETRIEB) != 1 && !ls_flag && !change_flag;
    if (!aktiv) {
        adurchflussWarn_flag = false;
    } else {
        const T_INTEGER32 f = para(ISTWERT_DURCHFLUSS);
        if (KanalUnterlauf(KANAL_DURCHFLUSS) || f < para(ALARM_FLOW2))
            adurchflussWarn_flag = true;
        else if (f > para(ALARM_FLOW2))
            adurchflussWarn_flag = false;
    }
    vFkt_AlarmWenn(AL_DURCHFLUSS_WARNUNG, adurchflussWarn_flag);
}

void Durchfluss_alarmToArburg()
{
    // Combines four flow entries from the log into one bit for each of the two protocol words.
    const bool alarm = bFkt_AlarmAktiv(AL_FLOW_STROEMUNGSWAECHTER) || bFkt_AlarmAktiv(AL_DURCHFLUSS_MIN)
                       || bFkt_AlarmAktiv(AL_DURCHFLUSS_WARNUNG) || bFkt_AlarmAktiv(AL_DURCHFLUSS_DEFEKT);
    SetzeBit<T_UNSIGNED16>(SPI_Status.u16_Process, 0x200, alarm);
    SetzeBit<T_UNSIGNED8>(arburg_st_al1[0], 0x10, alarm);
}

void druck_alarm()
{
    if (!(EinheitLaeuft() && para(EN_PRESSURE_VL) != 0 && konf(KONF_DRUCK_ANZEIGE))) {
        a_hp_flag = false;
        a_lp_flag = false;
    } else {
        const T_INTEGER32 p = para(ISTWERT_DRUCK_VL);
        const T_INTEGER32 hoch = para(HOCHDRUCK), tief = para(PRESSURE_LOW);
        // A limit of 0 disables its side. Overflow of the channel is treated as too high and
        // underflow as too low, since the reading then lies beyond the measuring range on that
        // side.
        if (hoch == 0)
            a_hp_flag = false;
        else if (KanalUeberlauf(KANAL_DRUCK_VL))
            a_hp_flag = true;
        else
            a_hp_flag = Ueber(p, hoch, a_hp_flag);
        if (tief == 0)
            a_lp_flag = false;
        else if (KanalUnterlauf(KANAL_DRUCK_VL) || p < tief)
            a_lp_flag = true;
        else if (p > tief)
            a_lp_flag = false;
    }
    SetzeBit<T_UNSIGNED8>(SPI_Status.u8_ProcessMachine1, 0x40, a_hp_flag);
    SetzeBit<T_UNSIGNED8>(SPI_Status.u8_ProcessMachine1, 0x80, a_lp_flag);
    vFkt_AlarmWenn(AL_DRUCK_HIGH, a_hp_flag);
    vFkt_AlarmWenn(AL_DRUCK_LOW, a_lp_flag);
}

void DruckUeberwachung()
{
    if (!(konf(KONF_DRUCK_ANZEIGE) && para(PRESSURE_MONITOR) != 0 && para(EN_PRESSURE_VESSEL) != 0))
        return;
    // With SYSTEM_CLOSED at its lowest setting the check applies while DIRECT_STATUS is 1;
    // otherwise it applies while the AUSGANG_SYSTEMVERSCHLUSS output is off.
    const bool nichtAnwendbar = UntereGrenze(SYSTEM_CLOSED) ? para(DIRECT_STATUS) != 1
                                                            : (u16_OutWord & AUSGANG_SYSTEMVERSCHLUSS) != 0;
    if (nichtAnwendbar) {
        QuittiereAlarmLogbuchEintrag(AL_SYSTEMDRUCK_UNTERSCHRITTEN, 0);
        return;
    }
    const T_INTEGER32 p = Istwert_Druck_Behaelter_C;
    if (p < pr_soll) {
        SetzeAlarmLogbuchEintrag(AL_SYSTEMDRUCK_UNTERSCHRITTEN, 0);
        return;
    }
    QuittiereAlarmLogbuchEintrag(AL_SYSTEMDRUCK_UNTERSCHRITTEN, 0);
    // The high entry is raised here but not acknowledged by this function; the low entry above
    // follows the pressure in both directions.
    if (p > para(MAX_SYS_PR))
        SetzeAlarmLogbuchEintrag(AL_SYSTEMDRUCK_UEBERSCHRITTEN, 0);
}

// Raises and latches the limiter alarm and drives the unlocking output. A request in bResetSTB
// starts a pulse; switching the unit off while the alarm or a pulse is active acknowledges the
// entry, releases the lock and requests a pulse for the next call.
void Alarm_STB_SicherheitsTemperaturBegrenzer()
{
    if (para(KONF_OEL_WASSER_KAELTE) == 2) {
        status_lock_stb = false;
        vSetzeAusgang(u16_OutWord, AUSGANG_STB_ENTRIEGELN, status_tank_chill_on);
        return;
    }
    // The exchange takes the request exactly once. This call already switches the output on and
    // the next 39 count down to 0, giving 40 cycles; a new request during the pulse starts it
    // again.
    if (bResetSTB.exchange(false)) {
        DelayTimer = STB_PULS_ZYKLEN;
        status_out_entr_temp_begr = true;
    } else if (DelayTimer != 0) {
        --DelayTimer;
        status_out_entr_temp_begr = true;
    } else {
        status_out_entr_temp_begr = false;
    }
    const bool ein = EinheitLaeuft();
    if (!bFkt_AlarmAktiv(AL_STB) && DelayTimer == 0) {
        if (u16ExtKontakte & KONTAKT_STB) {
            SetzeAlarmLogbuchEintrag(AL_STB, 0);
            status_lock_stb = true;
        }
    } else if (ses_ein_alt_stb && !ein) {
        QuittiereAlarmLogbuchEintrag(AL_STB, 1);
        status_lock_stb = false;
        bResetSTB = true;
    }
    // Stored after the comparison above, because the switch-off is recognised by the old value
    // still being true.
    ses_ein_alt_stb = ein;
    vSetzeAusgang(u16_OutWord, AUSGANG_STB_ENTRIEGELN, status_tank_chill_on || status_out_entr_temp_begr);
}

void MotorschutzSchalter2()
{
    vFkt_AlarmWenn(AL_MOTORSCHUTZ_2,
                   EinheitLaeuft() && para(EN_MS_2) != 0 && !(u16ExtKontakte & KONTAKT_MOTORSCHUTZ_2));
}

void PhaseDrehrichtungCheck()
{
    const T_UNSIGNED16 s = u16ExtStatus;
    vFkt_AlarmWenn(AL_HYBRID_HOT, (s & STATUS_HYBRID_HEISS) != 0);
    if (para(EN_VOLT_MONITOR) == 1) {
        vFkt_AlarmWenn(AL_PHASE_FEHLT, (s & STATUS_PHASE_FEHLT) != 0);
        vFkt_AlarmWenn(AL_FALSCHE_DREHR, (s & STATUS_DREHRICHTUNG) != 0);
        const bool fehler = bFkt_AlarmAktiv(AL_PHASE_FEHLT) || bFkt_AlarmAktiv(AL_FALSCHE_DREHR);
        // sammel_alarm reads this flag, so with monitoring disabled it is set to true below;
        // otherwise an old phase fault would hold the collective alarm.
        status_power_good = !fehler;
        SetzeBit<T_UNSIGNED8>(arburg_st_al2, 0x02, fehler);
    } else {
        QuittiereAlarmLogbuchEintrag(AL_PHASE_FEHLT, 0);
        QuittiereAlarmLogbuchEintrag(AL_FALSCHE_DREHR, 0);
        SetzeBit<T_UNSIGNED8>(arburg_st_al2, 0x02, false);
        status_power_good = true;
    }
}

void DiagnoseAlarme()
{
    if (!EinheitLaeuft()) {
        for (eAlarmIndex a : {AL_TEMPERATUR_SCHALTSCHRANK, AL_LECKAGE_DIA_BOARD, AL_MOTOR_TEMPERATUR, AL_DIFF_KUEHLW,
                              AL_SCHMUTZFAENGER})
            QuittiereAlarmLogbuchEintrag(a, 0);
        return;
    }
    const T_UNSIGNED16 k = u16ExtKontakte, dia = u16ExtKonDia;
    // When an enable parameter is 0, its entry is left as it is rather than acknowledged;
    // switching the unit off clears the whole group above.
    if (para(EN_MONITOR_CAB) != 0 && para(KONF_OEL_WASSER_KAELTE) != 2)
        vFkt_AlarmWenn(AL_TEMPERATUR_SCHALTSCHRANK, !(k & KONTAKT_DIAG_SCHALTSCHRANK));
    if (para(EN_MONITOR_LEAK) != 0)
        vFkt_AlarmWenn(AL_LECKAGE_DIA_BOARD, !(dia & DIA_LECKAGE));
    if (para(EN_MONITOR_MOTOR) != 0)
        vFkt_AlarmWenn(AL_MOTOR_TEMPERATUR,
                       KanalNutzbar(KANAL_MOTOR) && para(ISTWERT_MOTOR_TEMP) > para(LIMIT_TEMP_MOTOR));
    if (para(EN_DIFFPRESS_CW) != 0)
        vFkt_AlarmWenn(AL_DIFF_KUEHLW, para(ISTWERT_DRUCK_DIFF_COOLW) < para(MIN_PRESSURE_CW));
    if (para(EN_MONITOR_TRAP) != 0)
        vFkt_AlarmWenn(AL_SCHMUTZFAENGER, !(dia & DIA_SCHMUTZFAENGER));
}

void kaskaden_alarm()
{
    const T_INTEGER32 s = para(SENSOR_STATUS);
    const T_INTEGER32 v = para(VORLAUF_ALARM_RELATIV);
    bool heiz = false, kuehl = false;
    // Outside these sensor states, with a limit of 0 or a faulty internal sensor, both locks are
    // released. Example with v = 10 and a dynamic set point of 105: internal 120 locks heating, 90
    // locks cooling, and 95 to 115 locks neither.
    if ((s == 1 || s == 3 || s == 4 || s == 5) && v != 0 && KanalNutzbar(KANAL_INTERN)) {
        const T_INTEGER32 intern = para(ISTWERT_INTERN), dyn = para(SOLLWERT_DYNAMISCH);
        if (intern - dyn > v)
            heiz = true;
        else
            kuehl = dyn - intern > v;
    }
    status_lock_heat_kaskade = heiz;
    status_lock_cool_kaskade = kuehl;
}

void OPCUA_MinMaxToleranzAlarm()
{
    if (para(EN_INTERFACE_OPC_UA) == 0)
        return;
    if (!konf(KONF_OPC_UA)) {
        QuittiereAlarmLogbuchEintrag(AL_OPC_TOLERANCE_LOW, 0);
        QuittiereAlarmLogbuchEintrag(AL_OPC_TOLERANCE_HIGH, 0);
        return;
    }
    const T_INTEGER32 x = para(ISTWERT), w = para(SOLLWERT_AKT);
    const T_INTEGER32 tief = para(OPC_TOL_LOW), hoch = para(OPC_TOL_HIGH);
    // A tolerance of -1 disables its side, while 0 reports even the smallest deviation. With w =
    // 200 and a low tolerance of 5, 195 is still accepted and 194 raises the entry.
    vFkt_AlarmWenn(AL_OPC_TOLERANCE_LOW, tief != -1 && x < w - tief);
    vFkt_AlarmWenn(AL_OPC_TOLERANCE_HIGH, hoch != -1 && x > w + hoch);
}

void AlarmAbweichungVL_Film()
{
    const T_INTEGER32 zul = para(ZUL_ABW_VL_FILM);
    // The difference is signed, so only a film value above the flow value counts, and only while
    // Y_AKT is positive. This function does not acknowledge the entry, and sammel_alarm withholds
    // vorschuetz_flag as long as it is active.
    if (zul != 0 && EinheitLaeuft() && konf(KONF_VORLAUF) && konf(KONF_FILM) && SensorNutzbar(ISTWERT_VORLAUF)
        && SensorNutzbar(ISTWERT_FILM) && para(Y_AKT) > 0 && para(ISTWERT_FILM) - para(ISTWERT_VORLAUF) > zul)
        SetzeAlarmLogbuchEintrag(AL_ABW_VL_FILM_ZU_GROSS, 0);
}

void sammel_alarm()
{
    const bool ein = EinheitLaeuft();
    bool c;
    // The order is a priority: a board error counts even with the unit off, and a faulty control
    // sensor even during the start delay, which suppresses the remaining alarms.
    if (AlarmErrorIO_BoardAktiv) {
        c = true;
    } else if (ein && Fehlerhaft(u16GetSensorStatus(ISTWERT))) {
        c = true;
    } else if (ein && reset_verz != 0) {
        c = false;
    } else if (ein) {
        const auto a = [](eAlarmIndex i) { return bFkt_AlarmAktiv(i); };
        if (para(KONF_OEL_WASSER_KAELTE) == 1) {
            c = !(virtuellerKontaktMotorschutz && status_power_good && !flow_flag_sammel && !niveau_alarm_sammel
                  && !a(AL_FILM) && !a(AL_STB) && !a(AL_SCHWIMMERSCHALTER_DEFEKT) && !a(AL_DURCHFLUSS_MIN)
                  && !a(AL_NIVEAU_MAX) && !a(AL_KEIN_TEMPERATUR_SIGNAL));
        } else {
            c = !(status_power_good && !flow_flag_sammel && !niveau_alarm_sammel && !ati_alarm_flag
                  && !a(AL_MOTORSCHUTZ) && !a(AL_FILM) && !a(AL_SCHWIMMERSCHALTER_DEFEKT) && !a(AL_DURCHFLUSS_MIN)
                  && !a(AL_FUELLDAUER_UEBERSCHR) && !a(AL_STB) && !a(AL_KEIN_TEMPERATUR_SIGNAL));
        }
    } else {
        c = ati_alarm_flag;
    }
    asammel_flag = c;

    film_temp_err_flag = konf(KONF_FILM)
                         && (bFkt_AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MIN) || bFkt_AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MAX)
                             || para(ISTWERT_FILM) >= rz[0].mb_ende);

    // The start delay blocks the release although it keeps c false, so a quiet collective alarm
    // alone does not set this flag.
    vorschuetz_flag = !(reset_verz != 0 || status_lock_heat || status_lock_stb || c || PumpeSteht() || !ein
                        || bFkt_AlarmAktiv(AL_DURCHFLUSS_MIN) || film_temp_err_flag
                        || bFkt_AlarmAktiv(AL_ABW_VL_FILM_ZU_GROSS));

    if (c) {
        SPI_Status.u8_Common.fetch_or(0x08);
        if (!SammelAlarmFilterFlag) {
            // The protocol bit above is set at once, but the filtered flag needs 61 consecutive
            // calls with the alarm. One call without it resets the count; once the flag is set,
            // counting stops.
            ++FilterZaehlerSammelAlarm;
            if (FilterZaehlerSammelAlarm > SAMMEL_FILTER_ZYKLEN)
                SammelAlarmFilterFlag = true;
        }
    } else {
        // Without a collective alarm the bit still stays set while err0 is nonzero.
        SetzeBit<T_UNSIGNED8>(SPI_Status.u8_Common, 0x08, err0 != 0);
        FilterZaehlerSammelAlarm = 0;
        SammelAlarmFilterFlag = false;
    }
}

// Returns flags, memories and counters to their start values. Log entries, protocol status words
// and bResetSTB are not touched, so a pending unlocking request survives.
void vProzessAlarmeZuruecksetzen()
{
    for (auto *f : {&vorschuetz_flag, &asammel_flag, &status_lock_heat_kaskade, &status_lock_cool_kaskade,
                    &film_temp_err_flag, &SammelAlarmFilterFlag, &flow_flag_sammel})
        *f = false;
    anz_w_akt = 0;
    anz_x_akt = 0;
    ucKontaktFlow = 1;
    alimit_flag = b1_flag = adeltat_flag = afilm_flag = arueck_flag = false;
    adurchfluss_min_flag = adurchflussWarn_flag = a_hp_flag = a_lp_flag = false;
    anz_w_alt = 0;
    // Ends a running unlocking pulse; the output itself changes at the next call of the limiter
    // check.
    DelayTimer = 0;
    status_out_entr_temp_begr = false;
    ses_ein_alt_stb = false;
    FilterZaehlerSammelAlarm = 0;
}
