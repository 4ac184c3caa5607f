// Limit re-check after a requested write (see Grenzpruefung.h).

#include "Application/Regler/Grenzpruefung.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/Treiber_HW.h"

#include <functional>

// The minimum that applied before the write, from which the old OFF value is derived.
// check_mb_grenzen uses it for FLOW_MIN as well as TEMP_MIN, so it has to hold the old value of
// the parameter just written.
std::atomic<T_INTEGER16> Temp_Min_Alt{0};

namespace {

constexpr T_UNSIGNED8 OPTIMIERUNGSFEHLER = 0x08;
constexpr T_INTEGER16 PUMPE_DURCHFLUSS = 1;  // MODUS_PUMPE: flow control
constexpr T_INTEGER16 PUMPE_DRUCK = 3;       // pressure control,
constexpr T_INTEGER16 PUMPE_DRUCK_VL = 4;    // also on the flow line

// Reads the RAM value, so a word still waiting to be stored does not matter.
T_INTEGER16 ram(T_INTEGER16 index, T_INTEGER16 zone) { return T_INTEGER16(get_parameter(index, zone, LESE_RAM)); }
T_INTEGER16 grenze(T_INTEGER16 index, bool oben) { return T_INTEGER16(get_scan_grenze(index, 0, oben)); }

// Pulls the flow alarm and both set points back into range. It compares with SP_MAX, so callers
// that correct SP_MAX or SP_MIN do that first.
void setzeSollwertBereich(T_UNSIGNED8 modus)
{
    if (para(ALARM_VL) > para(SP_MAX))
        put_parameter(ALARM_VL, 0, T_INTEGER16(para(SP_MAX)), modus, FALSE);
    const T_INTEGER16 sw1 = T_INTEGER16(para(SOLLWERT1));
    // SOLLWERT1 goes to whichever limit it has passed.
    if (sw1 < grenze(SOLLWERT1, false))
        put_parameter(SOLLWERT1, 0, grenze(SOLLWERT1, false), modus, FALSE);
    else if (sw1 > grenze(SOLLWERT1, true))
        put_parameter(SOLLWERT1, 0, grenze(SOLLWERT1, true), modus, FALSE);
    // SOLLWERT2 goes to its lower limit whichever side it left the range on, unlike SOLLWERT1.
    if (check_scan_grenzen(SOLLWERT2, 0, para(SOLLWERT2)) != 0)
        put_parameter(SOLLWERT2, 0, grenze(SOLLWERT2, false), modus, FALSE);
}

// The machine port's settings for a newly selected protocol.
void setzeSchnittstellenVorgaben(T_INTEGER16 protokoll, T_UNSIGNED8 modus)
{
    // A valid address is kept when the protocol changes; only one outside its limits becomes 2.
    if (check_scan_grenzen(SIO_ADRESSE, 0, para(SIO_ADRESSE)) != 0)
        put_parameter(SIO_ADRESSE, 0, 2, modus, FALSE);

    struct Vorgabe {
        T_INTEGER16 baud, format;
        // True for every protocol other than 1 to 5: selecting one of those switches
        // EN_ARBURG_NACHFUELLEN off.
        bool nachfuellenAus;
    };
    Vorgabe v;
    switch (protokoll) {
    case 1:
    case 2:
    case 5:
        v = {2, 5, false}; // 4800 baud, 8E1
        break;
    case 3:
    case 4:
        v = {2, 7, false}; // 4800 baud, 8N1
        break;
    case 6:
        v = {3, 0, true}; // 9600 baud, 7E1
        break;
    case 9:
        v = {1, 7, true}; // 2400 baud, 8N1
        break;
    case 11:
        v = {3, 7, true}; // 9600 baud, 8N1
        break;
    default:
        v = {-1, -1, true}; // fieldbuses and OPC UA: the port settings stay
        break;
    }
    // A negative baud code means that neither the baud rate nor the format is written.
    if (v.baud >= 0) {
        put_parameter(SIO_BAUDRATE, 0, v.baud, modus, FALSE);
        put_parameter(SIO_FORMAT, 0, v.format, modus, FALSE);
    }
    if (v.nachfuellenAus)
        put_parameter(EN_ARBURG_NACHFUELLEN, 0, 0, modus, FALSE);
}

// A limit of INDEX in ZONE that stood at or below OFF under the old
// minimum ALT (ALT - 1) is OFF, whatever brought it there (the factory
// value -1, a board word, the range pass at start): it goes to OFF under
// the new minimum NEU.
void nachfuehrenAus(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    // With alt = 10 and neu = 20 a limit of 9 or -1 becomes 19, while 10 was a real limit and is
    // left for the range checks.
    if (ram(index, zone) <= alt - 1)
        put_parameter(index, zone, T_INTEGER16(neu - 1), modus, FALSE);
}

using Pruefung = std::function<void(T_INTEGER16 index, T_INTEGER16 zone)>;

// The distributor limits that follow the range parameter BEREICH, each
// zone of a per-zone one, as PRUEFE sees them.
void fuerFolgende(T_INTEGER16 bereich, const Pruefung &pruefe)
{
    // Zones run from 0 to ANZ_ZONEN - 1, and each is passed on separately so that a caller can
    // exempt single zones.
    auto alleZonen = [&](T_INTEGER16 index) {
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
            pruefe(index, z);
    };
    switch (bereich) {
    case TEMP_MIN:
    case TEMP_MAX:
        // The unit's four temperature alarms (zone 0), then the circuits'.
        for (T_INTEGER16 index : {ALARM_TEMP_MIN_1, ALARM_TEMP_MIN_2, ALARM_TEMP_MAX_1, ALARM_TEMP_MAX_2})
            pruefe(index, 0);
        alleZonen(ALARM_TEMP_CIR_MIN_X);
        alleZonen(ALARM_TEMP_CIR_MAX_X);
        break;
    case FLOW_MIN:
    case FLOW_MAX:
        alleZonen(ALARM_FLOW_CIR_MIN_X);
        alleZonen(VALVE_FLOW_SET_X);
        break;
    default:
        break;
    }
}

// The follow-ups of BEREICH changed from ALT to WERT, for the limits
// BEHALTEN does not keep.
void folgeBereich(T_INTEGER16 bereich, T_INTEGER16 alt, T_INTEGER16 wert, T_UNSIGNED8 modus,
                  const std::function<bool(T_INTEGER16, T_INTEGER16)> &behalten)
{
    // Every pass goes through this filter, so a limit that behalten claims is skipped by the OFF
    // pass and the range pass alike. An empty function keeps nothing back.
    auto fuer = [&](const Pruefung &pruefe) {
        fuerFolgende(bereich, [&](T_INTEGER16 index, T_INTEGER16 zone) {
            if (!behalten || !behalten(index, zone))
                pruefe(index, zone);
        });
    };
    switch (bereich) {
    case TEMP_MIN:
        if (wert == alt)
            break;
        // All OFF values first: a limit that was OFF must not be taken for
        // one below the new range.
        fuer([&](T_INTEGER16 i, T_INTEGER16 z) { nachfuehrenAus(i, z, alt, wert, modus); });
        fuer([&](T_INTEGER16 i, T_INTEGER16 z) { check_if_under_off_min(i, z, wert, modus); });
        break;
    case FLOW_MIN:
        fuer([&](T_INTEGER16 i, T_INTEGER16 z) {
            // Only the alarm limits have an OFF value. VALVE_FLOW_SET_X is left out here and is
            // raised to the minimum itself in the second pass.
            if (i == ALARM_FLOW_CIR_MIN_X)
                nachfuehrenAus(i, z, alt, wert, modus);
        });
        fuer([&](T_INTEGER16 i, T_INTEGER16 z) {
            if (i == ALARM_FLOW_CIR_MIN_X)
                check_if_under_off_min(i, z, wert, modus);
            else
                check_if_under_min(i, z, wert, modus);
        });
        break;
    case TEMP_MAX:
    case FLOW_MAX:
        // OFF needs no special treatment here, since it lies below the minimum and so is not above
        // a maximum that is at least as large.
        fuer([&](T_INTEGER16 i, T_INTEGER16 z) { check_if_over_max(i, z, wert, modus); });
        break;
    default:
        break;
    }
}

// Pump modes that need what was just switched off fall back to 0. The
// pump mode is read in RAM: its stored word may still wait in the queue.
void pumpenModusZurueck(std::initializer_list<T_INTEGER16> modi, T_UNSIGNED8 modus)
{
    // The mode can match only one entry, so the loop ends after the first write; a mode not in the
    // list stays as it is.
    for (T_INTEGER16 m : modi) {
        if (para(MODUS_PUMPE) == m) {
            put_parameter(MODUS_PUMPE, 0, 0, modus, FALSE);
            return;
        }
    }
}

} // namespace

// Takes the old minimum from Temp_Min_Alt, so that must still hold the value from before the
// change when this is called.
void check_if_off(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus)
{
    nachfuehrenAus(index, zone, Temp_Min_Alt.load(), minimum, modus);
}

// A value equal to the maximum is left alone and causes no write.
void check_if_over_max(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 maximum, T_UNSIGNED8 modus)
{
    if (ram(index, zone) > maximum)
        put_parameter(index, zone, maximum, modus, FALSE);
}

void check_if_under_off_min(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus)
{
    // minimum - 1 is the OFF value and must survive. With a minimum of 20, 19 stays and 18 becomes
    // 20.
    if (ram(index, zone) < minimum - 1)
        put_parameter(index, zone, minimum, modus, FALSE);
}

// For parameters without an OFF value: here minimum - 1 is raised as well.
void check_if_under_min(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 minimum, T_UNSIGNED8 modus)
{
    if (ram(index, zone) < minimum)
        put_parameter(index, zone, minimum, modus, FALSE);
}

// Brings dependent parameters into line after INDEX has been set to WERT. modus is handed on to
// nearly all follow-up writes, so they are stored in the same way as the write that caused them.
void check_mb_grenzen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 modus)
{
    // Only zone 0 has follow-ups; a write to another zone returns before anything is loaded.
    if (zone != 0)
        return;
    load_mb_konstanten(0);

    switch (index) {
    case CHANGE_TIME:
        // The lower limit means that emptying is switched off, and arburg_formentleerung refuses a
        // start then, so the status is cleared to match.
        if (wert == grenze(CHANGE_TIME, false))
            put_parameter(CHANGE_STATUS, 0, 0, modus, FALSE);
        break;
    case ALARM_FLOW:
        // Keeps the pump's flow set point from lying below the flow alarm, which would otherwise
        // be active at the set point itself.
        if (para(PUMPE_DURCHFLUSS_WERT) < wert)
            put_parameter(PUMPE_DURCHFLUSS_WERT, 0, wert, modus, FALSE);
        break;
    case CYK_H:
        cz_akt_h = 1;
        cz_max_h = 1;
        cz_akt_h2 = 10;
        cz_max_h2 = 10;
        break;
    case CYK_K:
        cz_akt_k = 1;
        cz_max_k = 1;
        break;
    case SP_MAX:
    case SP_MIN:
        setzeSollwertBereich(modus);
        break;
    case UNTERE_GRENZE_SOLLWERT:
        // With wert = 50, an SP_MAX of 40 goes to its upper limit and not to 50, which would leave
        // no range, while an SP_MIN of 30 goes to 50. The set points follow once both are settled.
        if (para(SP_MAX) < wert)
            put_parameter(SP_MAX, 0, grenze(SP_MAX, true), modus, FALSE);
        if (para(SP_MIN) < wert)
            put_parameter(SP_MIN, 0, wert, modus, FALSE);
        setzeSollwertBereich(modus);
        break;
    case OBERE_GRENZE_SOLLWERT:
        // The mirror image: SP_MAX is drawn down to the new limit, but an SP_MIN above it goes to
        // its own lower limit so that a range remains.
        if (para(SP_MAX) > wert)
            put_parameter(SP_MAX, 0, wert, modus, FALSE);
        if (para(SP_MIN) > wert)
            put_parameter(SP_MIN, 0, grenze(SP_MIN, false), modus, FALSE);
        setzeSollwertBereich(modus);
        break;
    case GRAD_C_F:
        // The conversion needs the old unit as well as the new one, so the remembered unit may
        // only be updated afterwards. The programs are reloaded last, when the values are already
        // converted.
        berechne_einheiten(anz_para_grad_c_f_alt, wert, modus);
        anz_para_grad_c_f_alt = wert;
        vFkt_TrendFolgtEinheiten();
        if (Programme)
            Programme->LadeProgramme();
        break;
    case ALARM_LIMIT_KONF:
        // The limit falls back to its lowest value, then the alarm type of every zone is
        // synchronised before its configuration is checked.
        put_parameter(ALARM_LIMIT, 0, grenze(ALARM_LIMIT, false), modus, FALSE);
        for (T_INTEGER16 block = 0; block < ANZ_ZONEN; ++block) {
            sync_alarm_type(block);
            check_alarm_configuration(block);
        }
        break;
    case COOLING_VALVE:
        if (wert == 0)
            put_parameter(INTERVALL_CV, 0, 0, modus, FALSE);
        break;
    case EN_DRAINING:
        if (wert == 0)
            put_parameter(CHANGE_STATUS, 0, 0, modus, FALSE);
        break;
    case EN_PRESSURE_VL:
        if (wert == 0)
            pumpenModusZurueck({PUMPE_DRUCK, PUMPE_DRUCK_VL}, modus);
        break;
    case EN_DIA_BOARD:
        // These enables depend on the diagnostic board and go off together with it. Switching the
        // board on does not set them again.
        if (wert == 0) {
            for (T_INTEGER16 freigabe : {EN_MONITOR_LEAK, EN_MONITOR_MOTOR, EN_CW_INLET, EN_CW_OUTLET, EN_PRESS_FILL,
                                         EN_DIFFPRESS_CW, EN_MONITOR_TRAP})
                put_parameter(freigabe, 0, 0, modus, FALSE);
        }
        break;
    case DAYS_SAFTYVALVE:
        GetDateSiVentOver();
        break;
    case DRUCK_EINHEITEN:
        // The pump must leave pressure control before the units are converted, as its set point
        // has no meaning without a pressure unit.
        if (wert == 0)
            pumpenModusZurueck({PUMPE_DRUCK, PUMPE_DRUCK_VL}, modus);
        berechne_druck_einheiten(anz_para_bar_psi_alt, wert, modus);
        anz_para_bar_psi_alt = wert;
        vFkt_TrendFolgtEinheiten();
        break;
    case DURCHFLUSS_EINHEITEN:
        // Same order as for pressure: leave flow control first, then convert, and only then
        // remember the new unit.
        if (wert == 0)
            pumpenModusZurueck({PUMPE_DURCHFLUSS}, modus);
        berechne_durchfluss_einheiten(anz_para_lmin_m3h_galmin_alt, wert, modus);
        anz_para_lmin_m3h_galmin_alt = wert;
        vFkt_TrendFolgtEinheiten();
        break;
    case EN_PUMP_VALVE:
        if (wert == 0)
            put_parameter(PUMP_VALVE_MODE, 0, 0, modus, FALSE);
        break;
    case CAL_PRESS_VL:
        put_parameter(PUMPE_DRUCK_WERT, 0, wert, modus, FALSE);
        break;
    case SIO_PROTOKOLL:
        setzeSchnittstellenVorgaben(wert, modus);
        break;
    case FELDBUS_HARDWARE:
        if (HW_Device)
            HW_Device->uart5_tty_switch_gpio1_8();
        break;
    case CLEAR_ERROR:
        // The value is a bit mask, so 3 clears both errors. Of status_err only the optimisation
        // bit is removed, atomically, so other bits set meanwhile are not lost.
        if (wert & 0x1)
            err8 = 0;
        if (wert & 0x2)
            rz[0].status_err.fetch_and(T_UNSIGNED8(~OPTIMIERUNGSFEHLER));
        // Back to 0 in RAM only: the parameter acts as a command and is not meant to be stored.
        put_parameter(CLEAR_ERROR, 0, 0, NUR_RAM, FALSE);
        break;
    case GER_KONF_QVM_WQX:
        // Only the flow line pressure mode falls back here; PUMPE_DRUCK is unaffected.
        if (wert == 0)
            pumpenModusZurueck({PUMPE_DRUCK_VL}, modus);
        vInitFeldbusse();
        break;
    case FLOW_MIN:
    case FLOW_MAX:
    case TEMP_MIN:
    case TEMP_MAX:
        // The empty function means that no limit is exempt from the follow-up.
        folgeBereich(index, Temp_Min_Alt.load(), wert, modus, {});
        break;
    case VALVE_DT_COM:
        // At its lower limit the common value counts as not set, and the individual VALVE_DT_X
        // values are kept.
        if (wert != grenze(VALVE_DT_COM, false))
            put_parameter(VALVE_DT_X, 0, wert, modus, TRUE);
        break;
    default:
        break;
    }
}

// True when WERT is an OFF value of a row whose minimum refers to another parameter, so that OFF
// moves along with that parameter.
bool bFkt_AusUnterBezug(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert)
{
    if (!iHatParameterScanOff(index))
        return false;
    const std::atomic<T_INTEGER16> *bezug = dr_parameter[index].pv_Min;
    const std::atomic<T_INTEGER16> *erster = &rz[0].anz_parameter[0];
    // pv_Min may point outside this array, and the built-in < has no specified result for
    // unrelated pointers; std::less orders them all.
    const std::less<const std::atomic<T_INTEGER16> *> vor;
    if (!bezug || vor(bezug, erster) || !vor(bezug, erster + PARAMETER_MAX_2))
        return false;
    // For a row with OFF the lower scan limit is the OFF value itself, so everything at or below
    // it counts as OFF.
    return wert <= get_scan_grenze(index, zone, false);
}

// Limits only OFF values; a real limit is returned unchanged, even if it is too high.
T_INTEGER32 i32Fkt_AusBegrenzt(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert)
{
    if (!bFkt_AusUnterBezug(index, zone, wert))
        return wert;
    // The lowest OFF value the row can have in the units in force: one
    // below the lowest value the parameter it refers to may take.
    const parameter_satz &zeile = dr_parameter[index];
    // The subtraction is valid only because bFkt_AusUnterBezug has already shown that pv_Min
    // points into this array.
    const auto bezug = static_cast<T_INTEGER16>(zeile.pv_Min - &rz[0].anz_parameter[0]);
    const T_INTEGER32 tiefstesAus = get_scan_grenze(bezug, 0, false) + zeile.i16_Min;
    // If the referenced parameter can go down to 0 and i16_Min is -1, the lowest OFF is -1. With a
    // current OFF of 19, a value of -5 becomes 19, while -1 or 7 is returned as it is.
    return wert < tiefstesAus ? get_scan_grenze(index, zone, false) : wert;
}

// BEREICH must already hold its new value in RAM, as only the old one is passed in. Here ALT comes
// from the caller and not from Temp_Min_Alt, and limits for which BEHALTEN returns true are left
// alone.
void vFkt_VerteilerGrenzenNachfuehren(T_INTEGER16 bereich, T_INTEGER16 alt, T_UNSIGNED8 modus,
                                      const std::function<bool(T_INTEGER16, T_INTEGER16)> &behalten)
{
    const T_INTEGER16 wert = ram(bereich, 0);
    if (wert != alt)
        folgeBereich(bereich, alt, wert, modus, behalten);
}
