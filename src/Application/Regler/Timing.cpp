/*
 * Turns the zone controller's cycle lengths and on-times into heater and cooling switching, one
 * step per call of timing(). heizen_kuehlen_berechnen first stores its decisions in out_h, out_h2,
 * out_k and out_k2, and vControlOutHeizenKuehlen then copies them into the output words, so the
 * two must run in that order. The countdowns live in file-level variables between calls, so a step
 * that is skipped freezes its countdown. Output words are changed through a compare-and-swap loop
 * because other threads alter other bits of them.
 */
#include "Application/Regler/Timing.h"

#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Zonenregelung.h"

platform::PiMutex msMutex;

std::atomic<bool> out_h{false}, out_h2{false}, out_k{false}, out_k2{false};
std::atomic<T_UNSIGNED16> cz_max_h{0}, cz_max_h2{0}, cz_max_k{0};
std::atomic<T_UNSIGNED16> yz_max_h{0}, yz_max_h2{0}, yz_max_k{0};
std::atomic<T_UNSIGNED16> cz_akt_h{0}, cz_akt_h2{0}, cz_akt_k{0};
std::atomic<T_UNSIGNED16> yz_akt_h{0}, yz_akt_h2{0}, yz_akt_k{0};
std::atomic<bool> cool_on_direkt_kuehlen_flag{false};
std::atomic<bool> cool_flag{false};
std::atomic<bool> blink_flag{false}, blink2_flag{false};
std::atomic<T_UNSIGNED16> u16ZaehlerZyklusKuehlen{0};
std::atomic<T_UNSIGNED16> u16ZaehlerZyklusKuehlenCritical{0};

namespace {

// Tick state of the start-up thread.
T_UNSIGNED16 z_blink = 50;
// Cooling output as last written by vControlOutHeizenKuehlen, kept to detect the off-to-on edge
// that is counted.
bool out_k_alt = false;
// Pulsed cooling valve, ticks.
T_INTEGER32 ZaehlerVentilVerzoegerung = 0;
// Ticks left in the current pulse interval and in its open phase; both are reloaded together when
// the interval reaches 0.
T_INTEGER32 Intervall_CV = 0;
T_INTEGER32 Impuls_CV = 0;

// Longest cycle is 240 s; a counter above it is stale.
constexpr T_UNSIGNED16 ZYKLUS_GRENZE = 24001;
// After-run of the continuous cooling valve, ticks (90 s).
constexpr T_INTEGER32 KUEHL_NACHLAUF = 9000;

// One time-proportioning step: on for the first on-time ticks of every
// cycle of cycle-length ticks.
bool ZeitProportional(std::atomic<T_UNSIGNED16> &zyklus, std::atomic<T_UNSIGNED16> &ein,
                      const std::atomic<T_UNSIGNED16> &zyklusLaenge, const std::atomic<T_UNSIGNED16> &einZeit)
{
    const T_UNSIGNED16 alt = zyklus;
    zyklus = T_UNSIGNED16(alt - 1);
    // A counter at 0 has just wrapped to 65535, and the reload overwrites that. New lengths and
    // on-times take effect only here, at a cycle boundary. With length 1000 and on-time 300, this
    // tick and the next 299 return true, then 700 return false; an on-time of at least the length
    // stays on throughout.
    if (alt <= 1 || alt > ZYKLUS_GRENZE) {
        zyklus = zyklusLaenge.load();
        ein = einZeit.load();
    }
    const T_UNSIGNED16 rest = ein;
    if (rest > 0) {
        ein = T_UNSIGNED16(rest - 1);
        return true;
    }
    return false;
}

// The continuous valve after cooling demand: after-run, then pulses of
// IMPULS_CV seconds in every INTERVALL_CV seconds.
void KuehlVentilTakten()
{
    // The after-run ends closed. Only the interval is loaded, so unless a pulse remainder is left
    // over, one whole interval passes before the next pulse.
    if (ZaehlerVentilVerzoegerung == 1) {
        out_k = false;
        Intervall_CV = para(INTERVALL_CV) * 100;
        ZaehlerVentilVerzoegerung = 0;
        return;
    }
    // out_k is not written during the after-run, so the valve keeps the state it had when demand
    // ended.
    if (ZaehlerVentilVerzoegerung > 1) {
        --ZaehlerVentilVerzoegerung;
        return;
    }
    ZaehlerVentilVerzoegerung = 0;
    // With INTERVALL_CV 60 and IMPULS_CV 5 this loads 6000 and 500 ticks: open for 500, closed for
    // 5500. An interval of 0 turns pulsing off.
    if (Intervall_CV == 0) {
        Intervall_CV = para(INTERVALL_CV) * 100;
        if (Intervall_CV == 0) {
            Impuls_CV = 0;
            out_k = false;
            return;
        }
        Impuls_CV = para(IMPULS_CV) * 100;
    }
    if (Intervall_CV > 0)
        --Intervall_CV;
    if (Impuls_CV > 0) {
        --Impuls_CV;
        out_k = true;
    } else {
        out_k = false;
    }
}

void ProtokollZeiten()
{
    // A protocol without a tick handler has a null Takt and is skipped.
    if (void (*takt)() = SioProtokoll(para(SIO_PROTOKOLL)).Takt)
        takt();
}

void Blinken()
{
    // Starting from 50, the first call toggles at once; restarting from 1 then gives 50 ticks
    // between toggles.
    if (++z_blink <= 50)
        return;
    z_blink = 1;
    const bool b = !blink_flag;
    blink_flag = b;
    if (b)
        blink2_flag = !blink2_flag;
}

} // namespace

void vAendereAusgangsWort(std::atomic<T_UNSIGNED16> &wort, T_UNSIGNED16 loeschen, T_UNSIGNED16 setzen)
{
    T_UNSIGNED16 alt = wort.load();
    // A failed exchange reloads alt, so the new value is recomputed from the current word and
    // another thread's change survives. A bit in both masks ends up set.
    while (!wort.compare_exchange_weak(alt, T_UNSIGNED16((alt & ~loeschen) | setzen))) {
    }
}

void vSetzeAusgang(std::atomic<T_UNSIGNED16> &wort, T_UNSIGNED16 maske, bool ein)
{
    vAendereAusgangsWort(wort, maske, ein ? maske : 0);
}

T_UNSIGNED16 u16Fkt_NimmZyklusKuehlen(bool critical)
{
    return (critical ? u16ZaehlerZyklusKuehlenCritical : u16ZaehlerZyklusKuehlen).exchange(0);
}

void heizen_kuehlen_berechnen()
{
    // The time-proportioning counters are not reset here, so a cycle resumes where it stopped.
    if (!ses_ein_flag && !bDiagnose_AK_Abkuehlen) {
        out_h = false;
        out_h2 = false;
        out_k = false;
        out_k2 = false;
        cool_on_direkt_kuehlen_flag = false;
        return;
    }

    if (HeizenGesperrt) {
        out_h = false;
        out_h2 = false;
    } else {
        out_h = ZeitProportional(cz_akt_h, yz_akt_h, cz_max_h, yz_max_h);
        out_h2 = ZeitProportional(cz_akt_h2, yz_akt_h2, cz_max_h2, yz_max_h2);
    }

    // Two-point operation takes ready-made decisions and bypasses the time proportioning.
    if (rz[0].status_betriebsart & KONF_ZWEIPUNKT) {
        const bool kaelte = para(KONF_OEL_WASSER_KAELTE) == 2;
        out_k = kaelte ? Kuehlen_1_AktivChiller.load() : Kuehlen_1_Aktiv.load();
        out_k2 = kaelte ? Kuehlen_2_AktivChiller.load() : Kuehlen_2_Aktiv.load();
        return;
    }

    const bool stetigesVentil = para(COOLING_VALVE) == 1;
    if (rz[0].y < 0) {
        if (stetigesVentil) {
            out_k = true;
            // Reloaded on each tick with demand, so the after-run counts from the last such tick.
            ZaehlerVentilVerzoegerung = KUEHL_NACHLAUF;
        } else {
            // Called once and kept in ein, because each call uses up a tick of the cycle.
            const bool ein = ZeitProportional(cz_akt_k, yz_akt_k, cz_max_k, yz_max_k);
            cool_flag = ein;
            out_k = ein;
            // With direct cooling the demand is passed on through the flag and out_k stays off.
            if (direct_status != 0) {
                out_k = false;
                cool_on_direkt_kuehlen_flag = ein;
            } else {
                cool_on_direkt_kuehlen_flag = false;
            }
        }
        return;
    }

    cool_on_direkt_kuehlen_flag = false;
    if (!stetigesVentil)
        out_k = false;
    else
        KuehlVentilTakten();
}

void vControlOutHeizenKuehlen()
{
    // One snapshot serves the output bit, the edge test and out_k_alt, so they agree within a
    // tick.
    const bool k = out_k;
    T_UNSIGNED16 setzen = 0;
    if (vorschuetz_flag)
        setzen |= 0x0002;
    if (out_h)
        setzen |= 0x0080;
    if (out_h2)
        setzen |= 0x0040;
    if (k)
        setzen |= 0x0001;
    // Clearing and setting these four bits in one change avoids a brief off state and leaves the
    // other bits alone.
    vAendereAusgangsWort(u16_OutWord, 0x0002 | 0x0080 | 0x0040 | 0x0001, setzen);

    if (k && !out_k_alt) {
        u16ZaehlerZyklusKuehlen.fetch_add(1);
        // A start also counts as critical only if the return sensor is configured and within
        // range, CRIT_CYC_MAX is not 0, and the reading is strictly above TEMP_CRIT_CYC.
        if ((rz[0].status_betriebsart & KONF_RUECKLAUF) && para(CRIT_CYC_MAX) != 0
            && (u16GetSensorStatus(ISTWERT_RUECKLAUF) & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) == 0
            && para(ISTWERT_RUECKLAUF) > para(TEMP_CRIT_CYC))
            u16ZaehlerZyklusKuehlenCritical.fetch_add(1);
    }
    out_k_alt = k;

    vSetzeAusgang(u16_OutWord_Erw, 0x0001, out_k2);
}

void timing(TimingWindow *AktWindow)
{
    ProtokollZeiten();
    Blinken();
    heizen_kuehlen_berechnen();
    // During the output diagnosis the decisions are still computed but not written, apart from the
    // cooling bit while bDiagnose_AK_Abkuehlen is set. Switch-ons are not counted then.
    if (!bDiagnoseAusgaenge)
        vControlOutHeizenKuehlen();
    else if (bDiagnose_AK_Abkuehlen)
        vSetzeAusgang(u16_OutWord, 0x0001, out_k);
    vFkt_MBIO_TransmitIoCardBus(&SioMBIO, AktWindow);
    vFkt_MBIO_SioMsInterrupt();
}

void vTimingZuruecksetzen()
{
    for (auto *b : {&out_h, &out_h2, &out_k, &out_k2, &cool_on_direkt_kuehlen_flag, &cool_flag, &blink_flag,
                    &blink2_flag})
        *b = false;
    for (auto *w : {&cz_max_h, &cz_max_h2, &cz_max_k, &yz_max_h, &yz_max_h2, &yz_max_k, &cz_akt_h, &cz_akt_h2,
                    &cz_akt_k, &yz_akt_h, &yz_akt_h2, &yz_akt_k, &u16ZaehlerZyklusKuehlen,
                    &u16ZaehlerZyklusKuehlenCritical})
        *w = 0;
    // 50 rather than 0, so that the first tick after the reset toggles the blink phase as at
    // process start.
    z_blink = 50;
    out_k_alt = false;
    ZaehlerVentilVerzoegerung = 0;
    Intervall_CV = 0;
    Impuls_CV = 0;
}
