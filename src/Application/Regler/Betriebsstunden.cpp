/*
 * Counts operating minutes and valve switchings into stored 16-bit parameter pairs and raises the
 * service alarms. BetriebsstdRelais_zaehler advances z_10min once per call while the unit is on,
 * and the value reached selects the work. The minute is counted first and u32_anz_betriebsstd is
 * then recomputed from the stored pair; the two getters work from that copy. Switchings arrive in
 * running counters, which are emptied into the totals at their own seconds.
 */
#include "Application/Regler/Betriebsstunden.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Timing.h"

#include <algorithm>

std::atomic<T_INTEGER16> z_10min{0};
std::atomic<T_UNSIGNED8> b_UpdateFlag{1};

namespace {

constexpr T_UNSIGNED32 BETRIEBSMINUTEN_MAX = 59999940; // 999999 hours
constexpr T_UNSIGNED32 ZYKLEN_MAX = 99999900;

// The mask removes the sign extension: a low word of 40000 is stored as -25536 and reads back as
// 40000.
T_UNSIGNED32 Wort(T_INTEGER16 index) { return T_UNSIGNED32(para(index)) & 0xFFFF; }
T_UNSIGNED32 Paar(T_INTEGER16 low, T_INTEGER16 high) { return (Wort(high) << 16) | Wort(low); }

// 100000 is split into high word 1 and low word 34464, which Paar joins again.
void SpeicherePaar(T_INTEGER16 low, T_INTEGER16 high, T_UNSIGNED32 wert)
{
    put_parameter(low, 0, T_INTEGER16(wert & 0xFFFF), SPEICHERN, FALSE);
    put_parameter(high, 0, T_INTEGER16(wert >> 16), SPEICHERN, FALSE);
}

// One operating minute. TIMER_LOW is stored at the ten-minute mark, else kept in
// RAM; a carry into TIMER_HIGH stores both words, so that a restart never
// pairs the new high word with an old low word or the reverse.
void MinuteZaehlen(bool speichern)
{
    if (u32_anz_betriebsstd >= BETRIEBSMINUTEN_MAX + 1)
        return;
    const T_UNSIGNED32 low = Wort(TIMER_LOW) + 1;
    if (low > 0xFFFF) {
        put_parameter(TIMER_LOW, 0, 0, SPEICHERN, FALSE);
        put_parameter(TIMER_HIGH, 0, T_INTEGER16(Wort(TIMER_HIGH) + 1), SPEICHERN, FALSE);
    } else {
        put_parameter(TIMER_LOW, 0, T_INTEGER16(low), speichern ? SPEICHERN : NUR_RAM, FALSE);
    }
}

// The minutes at the last service reset (signed, as stored).
T_INTEGER32 ServiceMinuten() { return T_INTEGER32(Paar(AL_SERVICE_TIMER_LOW, AL_SERVICE_TIMER_HIGH)); }

// The exchange reads and clears the running counter in one step, so a switching counted meanwhile
// stays for the next round instead of being lost. The total stops at ZYKLEN_MAX.
void Uebernehmen(std::atomic<T_UNSIGNED16> &laufend, std::atomic<T_UNSIGNED32> &summe, T_INTEGER16 low,
                 T_INTEGER16 high)
{
    const T_UNSIGNED32 neu = std::min<T_UNSIGNED32>(summe + laufend.exchange(0), ZYKLEN_MAX);
    summe = neu;
    SpeicherePaar(low, high, neu);
}

void KritischeZyklen()
{
    if (!konf(KONF_RUECKLAUF))
        return;
    const T_INTEGER32 summe = para(COUNTER_VALVECOOLING_TEMP_CRIT) + u16ZaehlerZyklusKuehlenCritical.exchange(0);
    put_parameter(COUNTER_VALVECOOLING_TEMP_CRIT, 0, T_INTEGER16(std::min<T_INTEGER32>(summe, 0x7FFF)), NUR_RAM,
                  FALSE);
    const T_INTEGER32 max = para(CRIT_CYC_MAX);
    // With a limit set, exceeding it raises the alarm and starts the count again from 0. A limit
    // of 0 means no monitoring, and a leftover count is cleared.
    if (max != 0) {
        if (summe > max) {
            put_parameter(COUNTER_VALVECOOLING_TEMP_CRIT, 0, 0, SPEICHERN, FALSE);
            SetzeAlarmLogbuchEintrag(AL_WAERMETAUSCHER_PRUEFEN, 0);
        } else {
            put_parameter(COUNTER_VALVECOOLING_TEMP_CRIT, 0, T_INTEGER16(summe), SPEICHERN, FALSE);
        }
    } else if (summe != 0) {
        put_parameter(COUNTER_VALVECOOLING_TEMP_CRIT, 0, 0, SPEICHERN, FALSE);
    }
}

void Sicherheitsventil()
{
    // Fetched before the early return, because the service date check at second 40 needs today's
    // date even without a valve interval.
    GetCurrentDate();
    if (para(DAYS_SAFTYVALVE) == 0)
        return;
    // With these media, or an upper set-point limit not above mb_100, the check does not apply and
    // its interval is set to 0, which ends it for later rounds too.
    const T_INTEGER32 medium = para(KONF_OEL_WASSER_KAELTE);
    if (medium == 1 || medium == 2 || para(OBERE_GRENZE_SOLLWERT) <= rz[0].mb_100)
        put_parameter(DAYS_SAFTYVALVE, 0, 0, SPEICHERN, FALSE);
    else if (u16AktuellesDatum >= u16AktDatumSafetyVentil)
        SetzeAlarmLogbuchEintrag(AL_SICHERHEITSVENTIL_TAGE_ABGELAUFEN, 0);
}

} // namespace

void BetriebsstdRelais_zaehler()
{
    if (!ses_ein_flag)
        return;
    T_INTEGER16 s = T_INTEGER16(z_10min + 1);
    bool neu;
    if (s >= 600) {
        s = 0;
        MinuteZaehlen(true);
        neu = true;
    } else if (s % 60 == 0) {
        MinuteZaehlen(false);
        neu = true;
    } else {
        // Between full minutes the time is recomputed only on request, for example on the first
        // call after program start.
        neu = b_UpdateFlag != 0;
    }
    z_10min = s;

    if (neu) {
        b_UpdateFlag = 0;
        const T_UNSIGNED32 m = std::min(Paar(TIMER_LOW, TIMER_HIGH), BETRIEBSMINUTEN_MAX);
        u32_anz_betriebsstd = m;
        const T_INTEGER32 service = para(BETRIEBSSTUNDEN_SERVICE);
        const T_INTEGER32 sm = ServiceMinuten();
        // Minutes are rounded to hours, so an interval of 1000 hours is exceeded from 60030
        // minutes on: (60030 + 30) / 60 = 1001. A service reset lying ahead of the operating time
        // raises nothing.
        if (service != -1 && sm < T_INTEGER32(m) && (T_INTEGER32(m) - sm + 30) / 60 > service)
            SetzeAlarmLogbuchEintrag(AL_WARTUNGSINTERVALL, 0);
    }

    // Each job has its own second, which spreads the parameter writes over the ten minutes.
    switch (s) {
    case 10:
        Uebernehmen(u16ZaehlerZyklusKuehlen, u32_anz_ZaehlerZyklusKuehlen, COUNTER_VALVECOOLING_LOW,
                    COUNTER_VALVECOOLING_HIGH);
        break;
    case 15: KritischeZyklen(); break;
    case 20: Sicherheitsventil(); break;
    case 25:
        Uebernehmen(u16ZaehlerZyklusFuellen, u32_anz_ZaehlerZyklusFuellen, COUNTER_VALVEFILLING_LOW,
                    COUNTER_VALVEFILLING_HIGH);
        break;
    case 30:
        Uebernehmen(u16ZaehlerZyklusDavozer, u32_anz_ZaehlerZyklusDavozer, COUNTER_VALVEDAVOZER_LOW,
                    COUNTER_VALVEDAVOZER_HIGH);
        break;
    case 40: {
        const T_INTEGER32 datum = get_parameter_pre(NEXT_SERVICE_DATE, 0, LESE_RAM, false);
        if (datum != 0 && T_INTEGER32(u16AktuellesDatum) >= (datum & 0xFFFF))
            SetzeAlarmLogbuchEintrag(AL_WARTUNGSINTERVALL, 1);
        break;
    }
    default: break;
    }
}

T_INTEGER16 GetVerbrauchteStunden()
{
    const T_INTEGER32 service = para(BETRIEBSSTUNDEN_SERVICE);
    if (service == -1)
        return 0;
    const T_INTEGER32 m = T_INTEGER32(u32_anz_betriebsstd.load());
    const T_INTEGER32 s = ServiceMinuten();
    // No time has passed since the reset, so the whole interval remains.
    if (s >= m)
        return T_INTEGER16(std::max<T_INTEGER32>(service, 0));
    // With an interval of 1000 hours and 90 minutes since the reset, (90 + 30) / 60 = 2 hours are
    // used and 998 remain.
    const T_INTEGER32 rest = service - std::min<T_INTEGER32>((m - s + 30) / 60, service);
    return T_INTEGER16(std::max<T_INTEGER32>(rest, 0));
}

T_INTEGER16 GetPumpenStunden()
{
    const T_UNSIGNED32 p = Paar(PUMPE_TIMER_LOW, PUMPE_TIMER_HIGH);
    const T_UNSIGNED32 m = u32_anz_betriebsstd;
    // The difference is unsigned and would wrap to a huge value if the pump's mark lay ahead.
    if (p >= m)
        return 0;
    return T_INTEGER16((m - p + 30) / 60);
}

void vBetriebsstundenZuruecksetzen()
{
    z_10min = 0;
    b_UpdateFlag = 1;
}
