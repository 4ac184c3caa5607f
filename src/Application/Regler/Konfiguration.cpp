// Configuration word, status words and measuring-range constants (see
// Konfiguration.h).

#include "Application/Regler/Konfiguration.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"

std::atomic<T_INTEGER16> SperrStatus{0};
std::atomic<T_INTEGER16> zone_max_display{0};

namespace {

constexpr auto rel = std::memory_order_relaxed;

T_INTEGER16 p0(T_INTEGER16 index) { return rz[0].anz_parameter[index].load(rel); }

// Temperature constants by GRAD_C_F: degC, degF, 0.1 degC.
struct sTemperaturKonstanten {
    // A pointer to member lets one loop fill fields anywhere in regel_zone. wert is indexed
    // directly by the unit, so its order must match the values of GRAD_C_F.
    std::atomic<T_INTEGER16> regel_zone::*feld;
    T_INTEGER16 wert[3];
};
// Absolute temperatures and differences convert differently: mb_10 is 10 degC = 50 degF, mb_10_rel
// is 10 K = 18 degF. The _hyst rows hold tenths for degC too, with exponent 1: 5 in mb_0p5_hyst
// means 0.5 K.
const sTemperaturKonstanten temperaturKonstanten[] = {
    {&regel_zone::mb_anfang, {-30, -22, -300}},   {&regel_zone::mb_ende, {400, 752, 4000}},
    {&regel_zone::mb_exp, {0, 0, 1}},             {&regel_zone::mb_1K, {1, 2, 10}},
    {&regel_zone::mb_0, {0, 32, 0}},              {&regel_zone::mb_2K, {2, 4, 20}},
    {&regel_zone::mb_3K, {3, 5, 30}},             {&regel_zone::mb_5, {5, 9, 50}},
    {&regel_zone::mb_10, {10, 50, 100}},          {&regel_zone::mb_10_rel, {10, 18, 100}},
    {&regel_zone::mb_20, {20, 36, 200}},          {&regel_zone::mb_34, {34, 93, 349}},
    {&regel_zone::mb_60, {60, 140, 600}},         {&regel_zone::mb_85, {85, 185, 850}},
    {&regel_zone::mb_90, {90, 194, 900}},         {&regel_zone::mb_95, {95, 203, 950}},
    {&regel_zone::mb_100, {100, 212, 1000}},      {&regel_zone::mb_200, {200, 392, 2000}},
    {&regel_zone::mb_300, {300, 572, 3000}},      {&regel_zone::mb_999, {999, 1798, 9990}},
    {&regel_zone::mb_a_hyst, {-300, -22, -300}},  {&regel_zone::mb_e_hyst, {4000, 752, 4000}},
    {&regel_zone::mb_exp_hyst, {1, 0, 1}},        {&regel_zone::mb_0p5_hyst, {5, 1, 5}},
    {&regel_zone::mb_10p0_hyst, {100, 18, 100}},
};

// Flow constants by DURCHFLUSS_EINHEITEN: off or l/min, m3/h, gal/min.
struct sDurchflussKonstanten {
    std::atomic<T_INTEGER16> regel_zone::*feld;
    T_INTEGER16 wert[3];
};
const sDurchflussKonstanten durchflussKonstanten[] = {
    {&regel_zone::durchfluss_mb_anfang, {20, 1, 5}},
    {&regel_zone::durchfluss_mb_ende, {20000, 1200, 5283}},
    {&regel_zone::durchfluss_mb_ende40, {400, 24, 106}},
    {&regel_zone::durchfluss_mb_m99, {-990, -60, -260}},
    {&regel_zone::durchfluss_mb_99, {990, 60, 260}},
};

void ladeTemperaturKonstanten(regel_zone &z0)
{
    const T_INTEGER16 einheit = p0(GRAD_C_F);
    if (einheit < 0 || einheit > 2)
        return; // an unknown unit leaves the constants as they are
    for (const auto &k : temperaturKonstanten)
        (z0.*k.feld).store(k.wert[einheit], rel);
}

void ladeDruckKonstanten(regel_zone &z0)
{
    // Only 2 selects psi; other values, including 0, get bar. Bar values carry one decimal (400 is
    // 40.0 bar), psi values none (580). The _C field has one more: 4000 is 40.00 bar, 5800 is
    // 580.0 psi.
    const bool psi = p0(DRUCK_EINHEITEN) == 2;
    z0.druck_mb_ende_40bar.store(psi ? 580 : 400, rel);
    z0.druck_mb_ende_40bar_C.store(psi ? 5800 : 4000, rel);
    // The calibrated sensor ends are ranges in bar only up to 40 bar.
    const T_INTEGER16 calVl = p0(CAL_PRESS_VL);
    const T_INTEGER16 calBehaelter = p0(CAL_PRESS_VESSEL);
    // In bar, a calibration above 400 is skipped and the field keeps its last value: 250 is taken
    // as 25.0 bar, 580 changes nothing.
    if (psi || calVl <= 400)
        z0.druck_mb_var_ende25.store(calVl, rel);
    if (psi || calBehaelter <= 400)
        z0.druck_mb_var_ende40.store(calBehaelter, rel);
    z0.druck_mb_exp.store(psi ? 0 : 1, rel);
    z0.druck_mb_minus10.store(psi ? -145 : -100, rel);
    z0.druck_mb_0_5.store(psi ? 7 : 5, rel);
    z0.druck_mb_5.store(psi ? 73 : 50, rel);
    z0.druck_mb_10.store(psi ? 145 : 100, rel);
    z0.druck_mb_20.store(psi ? 290 : 200, rel);
}

void ladeDurchflussKonstanten(regel_zone &z0)
{
    const T_INTEGER16 einheit = p0(DURCHFLUSS_EINHEITEN);
    // 0, 1 and unknown units fall back to the l/min column, so the index stays within wert without
    // a range check.
    const int spalte = einheit == 2 ? 1 : einheit == 3 ? 2 : 0;
    for (const auto &k : durchflussKonstanten)
        (z0.*k.feld).store(k.wert[spalte], rel);
    z0.durchfluss_mb_exp.store(1, rel);
}

// Starts from the zone's existing word and sets or clears only the bits named here; others, such
// as KONF_MODUL_5_7 from the first idle pass, survive.
T_UNSIGNED32 berechneKonfigurationswort(T_UNSIGNED32 wort, T_UNSIGNED32 wortZone0Vorher)
{
    auto setze = [&wort](T_UNSIGNED32 bit, bool bedingung) { wort = bedingung ? (wort | bit) : (wort & ~bit); };
    auto an = [](T_INTEGER16 index) { return p0(index) != 0; };

    setze(KONF_DREIPUNKT, p0(CONF) == 0);
    setze(KONF_ZWEIPUNKT, p0(CONF) != 0);
    setze(KONF_KAELTEGERAET, p0(KONF_OEL_WASSER_KAELTE) == 2);
    setze(KONF_DURCHFLUSS_ANZEIGE, an(EN_FLOW) && an(DURCHFLUSS_EINHEITEN));
    setze(KONF_SCHNITTSTELLE,
          an(EN_INTERFACE_TTY) || an(EN_INTERFACE_RS232) || an(EN_INTERFACE_RS485) || an(EN_INTERFACE_EIP));
    setze(KONF_PUMPE_DREHZAHL, true);
    // Both device bits come from the old word. After a change of GER_KONF_QVM_WQX from 0 to 3, the
    // first computation still goes by EN_PRESSURE_VL and the unit's other switches; the second
    // goes by EN_PRESS_IN and EN_PRESS_OUT.
    const bool druck = ((wortZone0Vorher & KONF_TEMPERIERGERAET)
                        && (an(EN_PRESSURE_VL) || an(EN_PRESSURE_VESSEL) || an(EN_DIFFPRESS_CW) || an(EN_PRESS_FILL)))
        || ((wortZone0Vorher & KONF_VERTEILER_1) && (an(EN_PRESS_IN) || an(EN_PRESS_OUT)));
    setze(KONF_DRUCK_MESSUNG, druck);
    setze(KONF_DRUCK_ANZEIGE, druck && an(DRUCK_EINHEITEN));
    setze(KONF_EXT_FUEHLER, p0(EN_SENSOR_EXT) == 1);
    setze(KONF_DURCHFLUSS, an(EN_FLOW) || (wortZone0Vorher & KONF_VERTEILER_1));
    setze(KONF_ENTLEERUNG, an(EN_DRAINING));
    setze(KONF_WASSERWECHSEL, an(EN_WW));
    setze(KONF_RUECKLAUF, p0(EN_SENSOR_RL) == 1 || an(EN_SENSOR_T_FLOW));
    setze(KONF_FILM, p0(EN_SENSOR_FILM) == 1);
    setze(KONF_VORLAUF, p0(EN_SENSOR_VL) == 1);
    setze(KONF_DIAGNOSE_KARTE, an(EN_DIA_BOARD));
    setze(KONF_DAVOZER, true);
    setze(KONF_PROFIBUS, an(EN_INTERFACE_PB));
    setze(KONF_CAN, an(EN_INTERFACE_CAN));
    const T_INTEGER16 geraet = p0(GER_KONF_QVM_WQX);
    // 0 is a unit alone, 1 a unit with distributor 1, 2 a unit with both, 3 distributor 1 alone, 4
    // both distributors without a unit. Outside 0..4 the unit bit is cleared and the distributor
    // bits stay as they were.
    if (geraet >= 0 && geraet <= 4) {
        setze(KONF_VERTEILER_1, geraet >= 1);
        setze(KONF_VERTEILER_2, geraet == 2 || geraet == 4);
        setze(KONF_TEMPERIERGERAET, geraet <= 2);
    } else {
        setze(KONF_TEMPERIERGERAET, false);
    }
    setze(KONF_OPC_UA, p0(SIO_PROTOKOLL) == 8);
    setze(KONF_PROFINET, an(EN_INTERFACE_PN));
    return wort;
}

} // namespace

void get_zone_max_display()
{
    zone_max_display.store(1, rel);
    put_parameter(GERAETEKENNUNG, 0, 8501, NUR_RAM, FALSE);
}

void update_status(T_INTEGER16 zone)
{
    if (zone != 0)
        return;
    regel_zone &z0 = rz[0];
    T_UNSIGNED16 sr = z0.status_regler.load(rel);
    // Clears just the four bits derived below. Others, such as 0x20 and 0x200 read further down,
    // are not computed here and pass through.
    sr &= static_cast<T_UNSIGNED16>(~(0x02 | 0x10 | 0x40 | 0x80));
    if (z0.optphase.load(rel) != 0)
        sr |= 0x02;
    if (z0.status_err.load(rel) & 0x08)
        sr |= 0x10;
    if (u16GetSensorStatus(ISTWERT_INTERN) & 0x3)
        sr |= 0x40;
    if (err0.load(rel) || err8.load(rel))
        sr |= 0x80;
    const T_INTEGER16 protokoll = p0(SIO_PROTOKOLL);
    if (protokoll == 7 || protokoll == 12) { // Profibus, PROFINET: report a master without control
        if (sio_remote.load(rel))
            sr &= static_cast<T_UNSIGNED16>(~0x04);
        else
            sr |= 0x04;
    }
    // Publishes the low byte as a signed number: 0x82 becomes -126.
    put_parameter(CONTROLLER_STATUS, 0, static_cast<T_INTEGER8>(sr & 0xFF), NUR_RAM, FALSE);
    z0.status_regler.store(sr, rel);

    const bool ein = ses_ein_flag.load(rel);
    // Unlike sr, this word is built from zero, so no bit outlives its condition. It takes over
    // bits of sr (0x02 as 0x040, 0x10 as 0x080, 0x80 as 0x100), so sr must be complete first.
    T_UNSIGNED16 gs = 0;
    if (ein)
        gs |= 0x001;
    if (p0(LECKSTOP_BETRIEB) != 0 || ls_flag.load(rel))
        gs |= 0x002;
    if (ein && change_aktiv.load(rel))
        gs |= 0x004;
    if (sr & (0x20 | 0x200))
        gs |= 0x008;
    if (p0(DAVOZER_AKTIV) != 0)
        gs |= 0x010;
    if (ein && off_60_flag.load(rel))
        gs |= 0x020;
    if (sr & 0x02)
        gs |= 0x040;
    if (sr & 0x10)
        gs |= 0x080;
    if (sr & 0x80)
        gs |= 0x100;
    if (p0(PUMPE_STEUERUNG_AKTIV) != 0)
        gs |= 0x200;
    if (wasser_wechsel_systemverschluss_flag.load(rel))
        gs |= 0x400;
    if (z0.status_betriebsart.load(rel) & KONF_MODUL_5_7)
        gs |= 0x800;
    put_parameter(GERAETE_STATUS, 0, static_cast<T_INTEGER16>(gs), NUR_RAM, FALSE);
}

void load_mb_konstanten(T_INTEGER16 zone)
{
    regel_zone *zr = get_rzp(zone);
    if (!zr)
        return;
    get_zone_max_display();
    update_status(zone);

    regel_zone &z0 = rz[0];
    const T_UNSIGNED32 wort =
        berechneKonfigurationswort(zr->status_betriebsart.load(rel), z0.status_betriebsart.load(rel));

    // The limit is 2 during the start, when the module bit is not yet known, and with module 5 or
    // 7; otherwise it drops to 1 at the first computation after the release.
    z0.SollwertAuswahlEnde.store((ReglerInitState.load(rel) != 0 || (wort & KONF_MODUL_5_7)) ? 2 : 1, rel);
    ladeTemperaturKonstanten(z0);
    ladeDruckKonstanten(z0);
    ladeDurchflussKonstanten(z0);

    const T_INTEGER16 loc = p0(LOC);
    SperrStatus.store(loc == 0 ? 0 : (p0(SPERRE_EIN) == 1 ? 2 : 1), rel);

    // The finished word goes out in one store, so a reader never sees it half built.
    zr->status_betriebsart.store(wort, rel);
}
