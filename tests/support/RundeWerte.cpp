/*
 * Gives the parameters measured in temperature, pressure and flow units values spread over their
 * ranges by zone. werteDer collects the indices of one quantity; BelegeRundeWerte writes a fixed
 * list first and then walks those indices zone by zone. Each put goes through one lambda, so the
 * caller's hook runs after every single change.
 */
#include "support/RundeWerte.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"

std::vector<T_INTEGER16> werteDer(eGroesse g)
{
    std::vector<T_INTEGER16> v;
    auto liste = [&](const T_INTEGER16 *l) {
        // The tables carry no length; the end mark stops the copy and is not taken over.
        for (; *l != EINHEITEN_LISTE_ENDE; ++l)
            v.push_back(*l);
    };
    switch (g) {
    case TEMPERATUR:
        liste(celsius10_abs_tab);
        liste(celsius10_rel_tab);
        v.insert(v.end(), {HYST_LO, HYST_HI, HYST_2_LO, HYST_2_HI, ALARM_LIMIT, VALVE_DT_COM});
        break;
    case DRUCK:
        liste(bar_psi_tab);
        v.insert(v.end(), {ISTWERT_DRUCK_VL, ISTWERT_DRUCK_BEHAELTER, ISTWERT_DRUCK_FUELLLEITUNG});
        break;
    case FLUSS:
        liste(durchfluss_tab);
        v.push_back(ISTWERT_DURCHFLUSS);
        break;
    }
    return v;
}

void BelegeRundeWerte(const std::function<void()> &nach)
{
    auto setze = [&](T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone = 0) {
        put_parameter(index, zone, T_INTEGER16(wert), SPEICHERN_SOFORT, FALSE);
        // An empty function is allowed here; calling it would throw.
        if (nach)
            nach();
    };
    // The pressure unit and the constants come before the values, so the later puts and range
    // reads run with the new unit.
    setze(DRUCK_EINHEITEN, 1);
    load_mb_konstanten(0);
    const struct {
        T_INTEGER16 index, wert;
    } werte[] = {
        {SOLLWERT1, 21},         {SOLLWERT2, 33},          {ALARM_VL, 97},         {TEMP_MIN, 11},
        {ALARM_TEMP_MAX_2, 10},
        {TEMP_MAX, 93},          {ALARM_TEMP_MIN_1, 10},   {ALARM_TEMP_MAX_1, 61}, {ALARM_TEMP_MIN_2, 27},
        {DELTA_T, 7},            {DEAD_BAND, 13},          {HYST_HI, 5},           {HYST_LO, 40},
        {HYST_2_HI, 30},         {HYST_2_LO, 30},
        {ALARM_LIMIT, 13},       {VALVE_DT_COM, 3},        {HOCHDRUCK, 61},        {PRESSURE_LOW, 13},
        {CAL_PRESS_VL, 97},      {ALARM_PRESS_MAX_1, 47},  {OFFSET_PRESS_IN_1, -3}, {PUMPE_DRUCK_WERT, 23},
        {ISTWERT_DRUCK_VL, 21},  {KONF_DF_FLOW_LOW, 10},   {KONF_DF_FLOW_HIGH, 180}, {FLOW_MIN, 20},
        {FLOW_MAX, 170},         {ALARM_FLOW, 13},         {PUMPE_DURCHFLUSS_WERT, 47}, {ISTWERT_DURCHFLUSS, 45},
    };
    // These go to zone 0. General parameters keep them, while the per-zone indices from werteDer
    // are overwritten below.
    for (const auto &w : werte)
        setze(w.index, w.wert);
    // Every zone of the per-zone values its own value in its range, zone 3
    // of those with an OFF at OFF.
    for (eGroesse g : {TEMPERATUR, DRUCK, FLUSS}) {
        for (T_INTEGER16 index : werteDer(g)) {
            if (istParameterAllg(index))
                continue;
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
                T_INTEGER32 unten = get_scan_grenze(index, T_UNSIGNED8(z), false);
                const T_INTEGER32 oben = get_scan_grenze(index, T_UNSIGNED8(z), true);
                // For these the lower limit itself means OFF: zone 3 gets it, and the other zones
                // start one above.
                if (iHatParameterScanOff(index)) {
                    if (z == 3) {
                        setze(index, unten, z);
                        continue;
                    }
                    ++unten;
                }
                // Zone 0 lands at 3/97 of the range and zone 1 at 8/97: for 0 to 970 that is 30
                // and 80. The division truncates, so zones can coincide in a narrow range.
                setze(index, unten + (oben - unten) * (3 + 5 * z) / 97, z);
            }
        }
    }
    CheckStackCountDelay();
}

bool gespeichert(T_INTEGER16 index, T_INTEGER16 zone)
{
    const parameter_satz &z = dr_parameter[index];
    // A general parameter counts as stored for zone 0 only, a per-zone one for any zone if its
    // address is above 1000.
    return z.earom_adr >= 0 && (istParameterAllg(index) ? zone == 0 : z.earom_adr > 1000);
}
