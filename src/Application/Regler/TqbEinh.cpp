// Engineering units and unit change (see TqbEinh.h).

#include "Application/Regler/TqbEinh.h"

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/EinheitGroesse.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "platform/DevicePath.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

const T_INTEGER16 celsius10_abs_tab[] = {
    SOLLWERT1, SOLLWERT2, ALARM_FILM, UNTERE_GRENZE_SOLLWERT, OBERE_GRENZE_SOLLWERT, SP_MIN, SP_MAX, ALARM_VL,
    ALARM_RUECK, SYSTEM_CLOSED, T_ABSENK, KONF_IST_OUT_GRENZE_HIGH, KONF_IST_OUT_GRENZE_LOW, ISTWERT,
    ISTWERT_FILM, ISTWERT_VORLAUF, ISTWERT_INTERN, ISTWERT_RUECKLAUF, ISTWERT_EXT, ISTWERT_KW_INLET,
    ISTWERT_KW_OUTLET, ISTWERT_MOTOR_TEMP, SOLLWERT_AKT, SOLLWERT_DYNAMISCH, SOLLWERT_SIO, SOLLWERT_EXT,
    LIMIT_TEMP_MOTOR, TEMP_CRIT_CYC, TEMP_MIN, TEMP_MAX, ALARM_TEMP_MIN_1, ALARM_TEMP_MIN_2, ALARM_TEMP_MAX_1,
    ALARM_TEMP_MAX_2, ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X, IST_TEMP_CIR_X, IST_TEMP_IN_1, IST_TEMP_IN_2,
    AV_IST_TEMP_IN_1, AV_IST_TEMP_IN_2, AV_IST_TEMP_OUT, IST_TEMP_OUT, EINHEITEN_LISTE_ENDE,
};

const T_INTEGER16 celsius10_rel_tab[] = {
    DEAD_BAND, DELTA_T, VORLAUF_ALARM_RELATIV, RAMPE_STEIGEND, RAMPE_FALLEND, ZUL_ABW_VL_FILM, VALVE_DT_X,
    EINHEITEN_LISTE_ENDE,
};

const T_INTEGER16 gesamt_tab[] = {
    SOLLWERT1, ALARM_LIMIT, SOLLWERT2, ALARM_FILM, UNTERE_GRENZE_SOLLWERT, OBERE_GRENZE_SOLLWERT, SP_MIN, SP_MAX,
    RAMPE_STEIGEND, RAMPE_FALLEND, ZUL_ABW_VL_FILM, ALARM_VL, ALARM_RUECK, SYSTEM_CLOSED, T_ABSENK,
    KONF_IST_OUT_GRENZE_HIGH, KONF_IST_OUT_GRENZE_LOW, ISTWERT, ISTWERT_FILM, ISTWERT_VORLAUF, ISTWERT_INTERN,
    ISTWERT_RUECKLAUF, ISTWERT_EXT, ISTWERT_KW_INLET, ISTWERT_KW_OUTLET, ISTWERT_MOTOR_TEMP, SOLLWERT_AKT,
    SOLLWERT_DYNAMISCH, SOLLWERT_SIO, SOLLWERT_EXT, DEAD_BAND, DELTA_T, VORLAUF_ALARM_RELATIV, VALVE_DT_COM,
    VALVE_DT_X, LIMIT_TEMP_MOTOR, TEMP_CRIT_CYC, TEMP_MIN, TEMP_MAX, ALARM_TEMP_MIN_1, ALARM_TEMP_MIN_2,
    ALARM_TEMP_MAX_1, ALARM_TEMP_MAX_2, ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X, IST_TEMP_CIR_X,
    IST_TEMP_CIR_X, IST_TEMP_IN_1, IST_TEMP_IN_2, AV_IST_TEMP_IN_1, AV_IST_TEMP_IN_2, AV_IST_TEMP_OUT,
    IST_TEMP_OUT, PRESS_LIMIT, PRESS_TOLERANCE, EINHEITEN_LISTE_ENDE,
};

const T_INTEGER16 bar_psi_tab[] = {
    HOCHDRUCK, PRESSURE_LOW, CAL_PRESS_VL, CAL_PRESS_VESSEL, PUMPE_DRUCK_WERT, PRESS_LIMIT, PRESS_TOLERANCE,
    CAL_PRESS_MAX, CAL_PR_FILL, ALARM_PRESS_MIN_1, ALARM_PRESS_MAX_1, ALARM_PRESS_MIN_2, ALARM_PRESS_MAX_2,
    OFFSET_PRESS_IN_1, OFFSET_PRESS_OUT_1, OFFSET_PRESS_IN_2, OFFSET_PRESS_OUT_2, IST_PRESS_IN_1,
    IST_PRESS_OUT_1, IST_PRESS_IN_2, IST_PRESS_OUT_2, PRESS_VL_100_1, PRESS_RL_100_1, PRESS_VL_100_2,
    PRESS_RL_100_2, PUMPE_SET_DPRESS, EINHEITEN_LISTE_ENDE,
};

const T_INTEGER16 durchfluss_tab[] = {
    ALARM_FLOW, ALARM_FLOW2, ALARM_FLOW_HIGH, PUMPE_DURCHFLUSS_WERT, IST_FLOW_X, IST_FLOW_COM_1, IST_FLOW_COM_2,
    FLOW_100_X, VALVE_FLOW_SET_X, OFFSET_FLOW_X, ALARM_FLOW_CIR_MIN_X, ALARM_FLOW_COM_1, ALARM_FLOW_COM_2,
    FLOW_MIN, FLOW_MAX, KONF_DF_FLOW_LOW, KONF_DF_FLOW_HIGH, EINHEITEN_LISTE_ENDE,
};

T_INTEGER16 ALARM_TEMP_AUS_alt = 0;

namespace {

enum : T_INTEGER16 { GRAD_C = 0, GRAD_F = 1, ZEHNTEL_C = 2 };
enum : T_INTEGER16 { DRUCK_BAR = 1, DRUCK_PSI = 2 };
enum : T_INTEGER16 { FLUSS_M3H = 2, FLUSS_GALLONEN = 3 };

// OFF values in the old unit: mb_anfang - 1 (ALARM_LIMIT) and mb_2K - 1
// (VALVE_DT_COM) of degC, degF, 0.1 degC.
const T_INTEGER16 alarmLimitAus[3] = {-31, -23, -301};
const T_INTEGER16 valveDtComAus[3] = {1, 3, 19};

T_INTEGER16 p0(T_INTEGER16 index) { return rz[0].anz_parameter[index].load(std::memory_order_relaxed); }

// ---- One order of unit changes ----

platform::PiRecursiveMutex sperre;
std::atomic<T_UNSIGNED32> stand{0};
// Under sperre: how deep the holder is in unit changes, and who holds it.
int tiefe = 0;
std::atomic<std::thread::id> halter{};

// ---- Exact values beside the converted ones ----
//
// Per parameter and zone: the exact value WERT in unit EINHEIT that the
// value UMGERECHNET in unit IN stands for (a unit change converted it from
// WERT, or a board's word WERT was taken over as it). It holds while
// nothing has been written to the parameter since: every counted write
// (ram_store) moves the parameter's write count, and the entry keeps the
// count of the write it belongs to (low 24 bits). A write counter, not a
// comparison of numbers: a value written again with the same number is its
// own exact value. Besides, the parameter must still hold UMGERECHNET (the
// controller's own values are stored straight into their slots and do not
// count) and its quantity still be in IN. Packed into one atomic word
// (units + 1 in four bits each; 0: nothing kept); read from any thread.
struct Herkunft {
    T_INTEGER16 wert, einheit, umgerechnet, in;
};
std::atomic<uint64_t> herkunft[PARAMETER_MAX_2][ANZ_ZONEN];
std::atomic<uint32_t> schreibStand[PARAMETER_MAX_2][ANZ_ZONEN];
constexpr uint64_t STAND_MASKE = 0xFFFFFF;
// The same for the value given to the store (the EEPROM's word once the
// queue has written it), without a write count: it holds while the word
// holds UMGERECHNET and the stored unit of its quantity is IN. Only a store
// changes it, so a value written to RAM alone, or units switched in RAM
// alone (the diagnosis), leave it. The record file is made of these.
std::atomic<uint64_t> gespeichertVon[PARAMETER_MAX_2][ANZ_ZONEN];
// Depth of cWerteWieSieStehen in this thread.
thread_local int wieSieStehen = 0;
// The record file may lag behind the exact values of the stored values.
std::atomic<bool> aufzeichnungAlt{false};
// From a start's beginning until its load has taken the record, the file
// is all there is of the exact values (a set stored from its journal
// brought its lines): a write step meanwhile would write it from the
// empty memory and lose them.
std::atomic<bool> aufzeichnungGenommen{true};

using eGroesse = eEinheitGroesse;
eGroesse groesseVon(T_INTEGER16 index);

// The unit the store holds (or will hold once the queue has drained) for
// the quantity G: the stored value of its unit parameter.
T_INTEGER16 gespeicherteEinheit(eGroesse g)
{
    return i16Fkt_GetEaromZielwert(T_INTEGER16(i32Fkt_ParameterWort(i16Fkt_EinheitParameterDer(g), 0)));
}

uint64_t packe(const Herkunft &h, uint32_t stand)
{
    auto u = [](T_INTEGER16 v) { return uint64_t(uint16_t(v)); };
    auto e = [](T_INTEGER16 v) { return uint64_t(v + 1) & 0xF; };
    return u(h.wert) | u(h.umgerechnet) << 16 | e(h.einheit) << 32 | e(h.in) << 36 | (stand & STAND_MASKE) << 40;
}

Herkunft entpacke(uint64_t w)
{
    auto e = [&](int bit) { return T_INTEGER16(int((w >> bit) & 0xF) - 1); };
    return {T_INTEGER16(uint16_t(w)), e(32), T_INTEGER16(uint16_t(w >> 16)), e(36)};
}

bool gehoert(T_INTEGER16 index, T_INTEGER16 zone)
{
    return index >= 0 && index < PARAMETER_MAX_2 && zone >= 0 && zone < ANZ_ZONEN;
}

// INDEX in ZONE is kept in the EEPROM: its value comes back after a restart.
bool gespeichert(T_INTEGER16 index, T_INTEGER16 zone)
{
    const parameter_satz &z = dr_parameter[index];
    if (z.earom_adr < 0)
        return false;
    return istParameterAllg(index) ? zone == 0 : z.earom_adr > 1000;
}

// EINHEIT of the quantity of INDEX as the scale it stands for: the
// pressure display off reads in bar, the flow display off in l/min.
T_INTEGER16 skala(T_INTEGER16 index, T_INTEGER16 einheit)
{
    const eGroesse g = groesseVon(index);
    return (g == eGroesse::Druck || g == eGroesse::Fluss) && einheit == 0 ? T_INTEGER16(1) : einheit;
}

// The exact value behind V (INDEX in ZONE, its quantity in unit IN), if kept.
bool herkunftVon(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 in, Herkunft &h)
{
    if (!gehoert(index, zone))
        return false;
    const uint64_t w = herkunft[index][zone].load(std::memory_order_acquire);
    if (w == 0 || (w >> 40) != (schreibStand[index][zone].load(std::memory_order_acquire) & STAND_MASKE))
        return false;
    h = entpacke(w);
    return h.umgerechnet == v && skala(index, h.in) == skala(index, in);
}

// The exact value behind the stored value of INDEX in ZONE becomes W
// (packed, 0: none); the record follows at the next write step.
void setzeGespeichert(T_INTEGER16 index, T_INTEGER16 zone, uint64_t w)
{
    if (gespeichertVon[index][zone].exchange(w, std::memory_order_acq_rel) != w)
        aufzeichnungAlt.store(true);
}

// Whether INDEX in ZONE is stored, its word holding UMGERECHNET once the
// queue has written it.
bool speichertWert(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 umgerechnet)
{
    const T_INTEGER32 wort = i32Fkt_ParameterWort(index, zone);
    return wort >= 0 && i16Fkt_GetEaromZielwert(T_INTEGER16(wort)) == umgerechnet;
}

// Keeps H for INDEX in ZONE, which has just been written with
// H.umgerechnet, until it is written again. An exact value that is the
// value itself in its own unit is nothing to keep. AUFZEICHNEN: the record
// is to hold it (not for what a board's words give again at every start),
// where the write stored the value.
void merke(T_INTEGER16 index, T_INTEGER16 zone, const Herkunft &h, bool aufzeichnen = true)
{
    if (!gehoert(index, zone))
        return;
    const uint32_t s = schreibStand[index][zone].load(std::memory_order_acquire);
    const bool leer = (h.wert == h.umgerechnet && skala(index, h.einheit) == skala(index, h.in))
                      || get_parameter(index, zone, LESE_RAM) != h.umgerechnet;
    herkunft[index][zone].store(leer ? 0 : packe(h, s), std::memory_order_release);
    if (aufzeichnen && gespeichert(index, zone) && speichertWert(index, zone, h.umgerechnet))
        setzeGespeichert(index, zone, leer ? 0 : packe(h, 0));
}

// The exact value behind V (INDEX in ZONE, in unit ALT): the one kept, or V
// itself.
Herkunft herkunftOderWert(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 alt)
{
    Herkunft h;
    if (!herkunftVon(index, zone, v, alt, h))
        h = {v, alt, v, alt};
    return h;
}

// V of INDEX in ZONE, in unit ALT, written in unit NEU with storage mode
// MODUS: converted from the exact value behind it (back in that value's
// unit, that value itself), and what it stands for kept.
void schreibeUmgerechnet(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 alt, T_INTEGER16 neu,
                         T_UNSIGNED8 modus)
{
    const Herkunft h = herkunftOderWert(index, zone, v, alt);
    const T_INTEGER16 n =
        skala(index, h.einheit) == skala(index, neu) ? h.wert : i16Fkt_GroesseUmrechnen(groesseVon(index), h.wert, h.einheit, neu);
    put_parameter(index, zone, n, modus, FALSE);
    merke(index, zone, {h.wert, h.einheit, n, neu});
}

// V of INDEX in ZONE, OFF in unit ALT, written as OFF in unit NEU, whose
// lower limit is UNTEN: UNTEN, or the value it stood for where that is OFF
// in NEU (back in its own unit, an OFF below the limit as it was).
void schreibeAus(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 alt, T_INTEGER16 neu,
                 T_INTEGER16 unten, T_UNSIGNED8 modus)
{
    const Herkunft h = herkunftOderWert(index, zone, v, alt);
    const T_INTEGER16 n = skala(index, h.einheit) == skala(index, neu) && h.wert <= unten ? h.wert : unten;
    put_parameter(index, zone, n, modus, FALSE);
    merke(index, zone, {h.wert, h.einheit, n, neu});
}

T_INTEGER16 saettige(int64_t v)
{
    return static_cast<T_INTEGER16>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

int64_t vorzeichen(int64_t v) { return v >= 0 ? 1 : -1; }

// A conversion of one stored value between two temperature units.
using Umrechnung = int64_t (*)(int64_t v, int k);

// Every rounding below is half away from zero: the magnitude is rounded and
// the sign put back, so that a negative value converts like its positive
// counterpart (-30 degC is -22 degF, not -21).
int64_t betragGerundet(int64_t v, int64_t (*fn)(int64_t)) { return vorzeichen(v) * fn(v < 0 ? -v : v); }

int64_t fahrenheitZuCelsius(int64_t v, int k)
{
    const int64_t d = v - 32;
    return vorzeichen(d) * (((d < 0 ? -d : d) * k + 9) / 18);
}
int64_t relFahrenheitZuCelsius(int64_t v, int k) { return vorzeichen(v) * (((v < 0 ? -v : v) * k + 9) / 18); }
int64_t relCelsiusZuFahrenheit(int64_t v, int k)
{
    // k = 10: from whole degC, k = 100: from tenths.
    return vorzeichen(v) * (((v < 0 ? -v : v) * 18 + k / 2) / k);
}
int64_t celsiusZuFahrenheit(int64_t v, int k) { return relCelsiusZuFahrenheit(v, k) + 32; }
int64_t celsiusZuCelsius(int64_t v, int k)
{
    // k = 10: degC to tenths; k = 1: tenths to degC.
    return k == 10 ? v * 10 : vorzeichen(v) * (((v < 0 ? -v : v) + 5) / 10);
}

bool istTemperaturAlarm(T_INTEGER16 index)
{
    switch (index) {
    case ALARM_TEMP_MIN_1:
    case ALARM_TEMP_MIN_2:
    case ALARM_TEMP_MAX_1:
    case ALARM_TEMP_MAX_2:
    case ALARM_TEMP_CIR_MIN_X:
    case ALARM_TEMP_CIR_MAX_X:
        return true;
    default:
        return false;
    }
}

T_INTEGER16 untereGrenze(T_INTEGER16 index) { return saettige(get_scan_grenze(index, 0, false)); }

// Applies FN to the value of INDEX in zone 0, or in every zone for a
// per-zone parameter.
template <typename Fn> void fuerJedeZone(T_INTEGER16 index, Fn fn)
{
    const T_INTEGER16 zonen = istParameterAllg(index) ? 1 : ANZ_ZONEN;
    for (T_INTEGER16 z = 0; z < zonen; ++z)
        fn(z, static_cast<T_INTEGER16>(get_parameter(index, z, LESE_RAM)));
}

// A value the distributor measurement writes for a board this unit is not
// configured with (the second board's circuits 9 to 16 and its inlet and
// pressures, every board value without a distributor): never measured, it
// stays as a start gives it (0). Converted, it would read as a temperature
// nothing measured (0 degF as -17.8 degC) until the next start.
bool nieGemessen(T_INTEGER16 index, T_INTEGER16 zone)
{
    int board;
    switch (index) {
    case IST_TEMP_CIR_X:
    case IST_FLOW_X: board = zone / 8; break;
    case IST_TEMP_IN_2:
    case IST_PRESS_IN_2:
    case IST_PRESS_OUT_2:
    case IST_FLOW_COM_2: board = 1; break;
    // The averages and the outlet are computed with the first board.
    case IST_TEMP_IN_1:
    case IST_PRESS_IN_1:
    case IST_PRESS_OUT_1:
    case IST_FLOW_COM_1:
    case AV_IST_TEMP_IN_1:
    case AV_IST_TEMP_IN_2:
    case AV_IST_TEMP_OUT:
    case IST_TEMP_OUT: board = 0; break;
    default: return false;
    }
    return (rz[0].status_betriebsart.load() & (board == 0 ? KONF_VERTEILER_1 : KONF_VERTEILER_2)) == 0;
}

// Converts every parameter of LISTE; a distributor temperature alarm at or
// below OFF in the old unit (OFF, as the alarms read it) becomes OFF in the
// new unit instead.
void wandleListe(const T_INTEGER16 *liste, T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    for (; *liste != EINHEITEN_LISTE_ENDE; ++liste) {
        const T_INTEGER16 index = *liste;
        fuerJedeZone(index, [&](T_INTEGER16 z, T_INTEGER16 v) {
            if (nieGemessen(index, z))
                return;
            if (istTemperaturAlarm(index) && v <= ALARM_TEMP_AUS_alt)
                schreibeAus(index, z, v, alt, neu, untereGrenze(index), modus);
            else
                schreibeUmgerechnet(index, z, v, alt, neu, modus);
        });
    }
}

// The number the store holds for INDEX in ZONE (or will hold once the
// queue has drained), where RAM holds another: a value written to RAM
// alone, which a change that stores must leave to RAM alone.
std::optional<T_INTEGER16> andersGespeichert(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED8 modus)
{
    if (modus == NUR_RAM || !gehoert(index, zone) || !gespeichert(index, zone))
        return std::nullopt;
    const T_INTEGER32 wort = i32Fkt_ParameterWort(index, zone);
    if (wort < 0)
        return std::nullopt;
    const T_INTEGER16 s = i16Fkt_GetEaromZielwert(T_INTEGER16(wort));
    if (s == get_parameter(index, zone, LESE_RAM))
        return std::nullopt;
    return s;
}

// Clamps the zone-0 value of every parameter of gesamt_tab to its limits;
// a value held in RAM alone is clamped there alone.
void grenz_check(T_UNSIGNED8 modus)
{
    for (const T_INTEGER16 *p = gesamt_tab; *p != EINHEITEN_LISTE_ENDE; ++p) {
        // Left as it was, in no unit's limits.
        if (nieGemessen(*p, 0))
            continue;
        const T_INTEGER16 v = p0(*p);
        const T_INTEGER32 unten = get_scan_grenze(*p, 0, false);
        const T_INTEGER32 oben = get_scan_grenze(*p, 0, true);
        const T_UNSIGNED8 m = andersGespeichert(*p, 0, modus) ? T_UNSIGNED8(NUR_RAM) : modus;
        if (v > oben)
            put_parameter(*p, 0, saettige(unten < oben ? oben : unten), m, FALSE);
        else if (v < unten)
            put_parameter(*p, 0, saettige(unten), m, FALSE);
    }
    vFkt_BerechneAlleMesswerte();
}

// Values written to RAM alone, set aside while a change that stores
// converts (nurImRamBeiseite) and converted on their own after it
// (nurImRamZurueck). A change converts what RAM holds and stores it: a
// number RAM held apart from the store (the start's set-point limit
// lowered, in RAM alone, to the distributor's highest temperature) would
// be stored in the new unit, and the same round trip would come back
// with other values depending on whether a start came between. So the
// store's number is converted and stored, and RAM's number converted and
// kept in RAM alone, as before the change; the start's lowering, though,
// is made again as a start in the new unit makes it (gesenkt).
struct NurImRam {
    T_INTEGER16 index, zone, wert;
    Herkunft h; // the exact value behind RAM's number
    bool aus;   // OFF before the change
};

// The values the start's check of the boards moved in RAM alone when it
// lowered the set-point limit to the distributor's highest temperature
// (the limit and what its follow-ups pulled down), each with the number it
// gave them. A value that still holds that number is the lowering's: a
// change converts its stored number and makes the lowering again from the
// stored values, as a start does, since RAM's rounded number converted
// reads otherwise (88 degC, from TEMP_MAX entered as 191 degF, is 190 degF).
// Under sperre.
std::vector<std::pair<T_INTEGER16, T_INTEGER16>> gesenkt;

bool vomSenken(const NurImRam &b)
{
    return b.zone == 0 && std::find(gesenkt.begin(), gesenkt.end(), std::make_pair(b.index, b.wert)) != gesenkt.end();
}

// The start's lowering (bFkt_SollwertGrenzeAufVerteilerSenken); sperre held.
bool senken()
{
    const T_INTEGER16 tempMax = p0(TEMP_MAX);
    if (tempMax >= p0(OBERE_GRENZE_SOLLWERT))
        return false;
    std::vector<std::pair<T_INTEGER16, T_INTEGER16>> vorher;
    for (const T_INTEGER16 *p = celsius10_abs_tab; *p != EINHEITEN_LISTE_ENDE; ++p)
        if (istParameterAllg(*p) && gespeichert(*p, 0))
            vorher.emplace_back(*p, p0(*p));
    put_parameter_pre(OBERE_GRENZE_SOLLWERT, 0, tempMax, NUR_RAM, false, true);
    gesenkt.clear();
    for (const auto &[index, wert] : vorher)
        if (p0(index) != wert)
            gesenkt.emplace_back(index, p0(index));
    return true;
}

// Whether the start's lowering stands among the values set aside: the
// limit still at the number the lowering gave it.
bool gesenktBeiseite(const std::vector<NurImRam> &beiseite)
{
    return std::any_of(beiseite.begin(), beiseite.end(),
                       [](const NurImRam &b) { return b.index == OBERE_GRENZE_SOLLWERT && vomSenken(b); });
}

std::vector<NurImRam> nurImRamBeiseite(std::initializer_list<const T_INTEGER16 *> listen,
                                       std::initializer_list<T_INTEGER16> einzelne, T_INTEGER16 alt,
                                       T_UNSIGNED8 modus)
{
    std::vector<NurImRam> beiseite;
    auto nimm = [&](T_INTEGER16 index) {
        const T_INTEGER16 zonen = istParameterAllg(index) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z) {
            const std::optional<T_INTEGER16> s = andersGespeichert(index, z, modus);
            if (!s)
                continue;
            const auto r = T_INTEGER16(get_parameter(index, z, LESE_RAM));
            beiseite.push_back({index, z, r, herkunftOderWert(index, z, r, alt), bFkt_IstAus(index, z, r)});
            // RAM as the store has it, with the exact value behind it.
            put_parameter(index, z, *s, NUR_RAM, FALSE);
            const uint64_t w = gespeichertVon[index][z].load(std::memory_order_acquire);
            if (w != 0) {
                const Herkunft h = entpacke(w);
                if (h.umgerechnet == *s && skala(index, h.in) == skala(index, alt))
                    merke(index, z, h, false);
            }
        }
    };
    for (const T_INTEGER16 *liste : listen)
        for (; *liste != EINHEITEN_LISTE_ENDE; ++liste)
            nimm(*liste);
    for (T_INTEGER16 index : einzelne)
        nimm(index);
    return beiseite;
}

// OHNE_GESENKTE: the lowering's values are left at their stored number,
// converted, for the lowering to be made again.
void nurImRamZurueck(const std::vector<NurImRam> &beiseite, T_INTEGER16 neu, bool ohneGesenkte = false)
{
    for (const NurImRam &b : beiseite) {
        if (ohneGesenkte && vomSenken(b))
            continue;
        const eGroesse g = groesseVon(b.index);
        T_INTEGER16 n;
        if (b.aus)
            n = saettige(get_scan_grenze(b.index, T_UNSIGNED8(b.zone), false));
        else if (skala(b.index, b.h.einheit) == skala(b.index, neu))
            n = b.h.wert;
        else
            n = i16Fkt_GroesseUmrechnen(g, b.h.wert, b.h.einheit, neu);
        put_parameter(b.index, b.zone, n, NUR_RAM, FALSE);
        merke(b.index, b.zone, {b.h.wert, b.h.einheit, n, neu}, false);
    }
}

void schreibe0(T_INTEGER16 index, int64_t v, T_UNSIGNED8 modus) { put_parameter(index, 0, saettige(v), modus, FALSE); }

// Hysteresis between two temperature units: tenths on the Celsius side in
// both degC units, whole degrees in degF.
T_INTEGER16 hystereseUmrechnen(T_INTEGER16 wert, T_INTEGER16 von, T_INTEGER16 nach)
{
    if (von == GRAD_F && nach != GRAD_F)
        return saettige(relFahrenheitZuCelsius(wert, 100));
    if (von != GRAD_F && nach == GRAD_F)
        return saettige(relCelsiusZuFahrenheit(wert, 100));
    return wert;
}

// Between two of degC, degF and 0.1 degC.
void wandleTemperatur(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    load_mb_konstanten(0);
    wandleListe(celsius10_abs_tab, alt, neu, modus);
    vFkt_EinheitenWechselSchritt(2);
    wandleListe(celsius10_rel_tab, alt, neu, modus);
    vFkt_EinheitenWechselSchritt(3);
    if (alt == GRAD_F || neu == GRAD_F) {
        for (T_INTEGER16 h : {HYST_LO, HYST_HI, HYST_2_LO, HYST_2_HI})
            schreibeUmgerechnet(h, 0, p0(h), alt, neu, modus);
    }

    // ALARM_LIMIT: a deviation band is a difference; an absolute limit at
    // OFF in the old unit is OFF in the new.
    const T_INTEGER16 limit = p0(ALARM_LIMIT);
    const bool absolut = p0(ALARM_LIMIT_KONF) == 1;
    if (absolut && limit == alarmLimitAus[alt])
        schreibe0(ALARM_LIMIT, untereGrenze(ALARM_LIMIT), modus);
    else
        schreibeUmgerechnet(ALARM_LIMIT, 0, limit, alt, neu, modus);

    const T_INTEGER16 dt = p0(VALVE_DT_COM);
    if (dt == valveDtComAus[alt])
        schreibe0(VALVE_DT_COM, untereGrenze(VALVE_DT_COM), modus);
    else
        schreibeUmgerechnet(VALVE_DT_COM, 0, dt, alt, neu, modus);
}

// One value of a pressure or flow list before a unit change: OFF when its
// row shows the lower limit as OFF and it lies at or below that limit as it
// stands before anything is converted (the distributor's circuit flow
// minima below FLOW_MIN - 1 of the old unit).
struct Vorher {
    T_INTEGER16 index, zone, wert;
    bool aus;
    bool drinnen; // inside its limits (a stored value)
};

std::vector<Vorher> vorher(const T_INTEGER16 *liste, bool alleZonen)
{
    std::vector<Vorher> werte;
    for (; *liste != EINHEITEN_LISTE_ENDE; ++liste) {
        const T_INTEGER16 index = *liste;
        const T_INTEGER16 zonen = alleZonen && !istParameterAllg(index) ? ANZ_ZONEN : 1;
        for (T_INTEGER16 z = 0; z < zonen; ++z) {
            if (nieGemessen(index, z))
                continue;
            const auto v = static_cast<T_INTEGER16>(get_parameter(index, z, LESE_RAM));
            const bool drinnen = dr_parameter[index].earom_adr >= 0 && check_scan_grenzen(index, T_UNSIGNED8(z), v) == 0;
            werte.push_back({index, z, v, bFkt_IstAus(index, z, v), drinnen});
        }
    }
    return werte;
}

// A stored value of WERTE that was inside its limits and not OFF before the
// change, and is outside them or OFF after it, goes to the nearest value
// inside and on (a value set at a limit converts without an exact value,
// the limit from its own: 0.1 m3/h at FLOW_MIN comes back 1.7 l/min under
// FLOW_MIN 2.0, and a start would take it for a damaged value). True when
// one was written.
bool inDieGrenzen(const std::vector<Vorher> &werte, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    bool geschrieben = false;
    for (const Vorher &w : werte) {
        if (w.aus || !w.drinnen)
            continue;
        const auto zone = T_UNSIGNED8(w.zone);
        const T_INTEGER16 v = T_INTEGER16(get_parameter(w.index, zone, LESE_RAM));
        const T_INTEGER32 unten = get_scan_grenze(w.index, zone, false);
        const T_INTEGER32 oben = get_scan_grenze(w.index, zone, true);
        T_INTEGER32 n = v;
        if (bFkt_IstAus(w.index, zone, v))
            n = unten + 1;
        else if (v < unten)
            n = unten;
        if (n > oben)
            n = oben;
        if (n == v || n < unten)
            continue;
        put_parameter(w.index, zone, saettige(n), modus, FALSE);
        merke(w.index, zone, {saettige(n), neu, saettige(n), neu});
        geschrieben = true;
    }
    return geschrieben;
}

// Writes the values of WERTE converted, then those that were OFF as OFF of
// the new unit (their lower limit once every value, the limits' own
// included, is converted), then, where they are stored, brings back inside
// its limits what the rounding took out (again while one limit moves
// another's); a switch in RAM alone (the diagnosis) is taken back whole
// and left as it converts.
void wandleWerte(const std::vector<Vorher> &werte, T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    for (const Vorher &w : werte)
        if (!w.aus)
            schreibeUmgerechnet(w.index, w.zone, w.wert, alt, neu, modus);
    for (const Vorher &w : werte) {
        if (!w.aus)
            continue;
        const T_INTEGER16 unten = saettige(get_scan_grenze(w.index, T_UNSIGNED8(w.zone), false));
        schreibeAus(w.index, w.zone, w.wert, alt, neu, unten, modus);
    }
    // The measuring ranges first from the converted values (the calibrated
    // sensor end CAL_PRESS_VL bounds the pump's pressure).
    for (int durchgang = 0; durchgang < 3 && modus != NUR_RAM; ++durchgang) {
        load_mb_konstanten(0);
        if (!inDieGrenzen(werte, neu, modus))
            break;
    }
}

int64_t barZuPsi(int64_t v) { return (v * 145 + 50) / 100; }
int64_t psiZuBar(int64_t v) { return (v * 100 + 62) / 145; }
int64_t m3hZuLmin(int64_t v) { return (v * 100 + 3) / 6; }
int64_t galZuLmin(int64_t v) { return (v * 53 + 7) / 14; }
int64_t lminZuM3h(int64_t v) { return (v * 6 + 50) / 100; }
int64_t lminZuGal(int64_t v) { return (v * 14 + 26) / 53; }

bool inListe(const T_INTEGER16 *liste, T_INTEGER16 index)
{
    for (; *liste != EINHEITEN_LISTE_ENDE; ++liste)
        if (*liste == index)
            return true;
    return false;
}

bool istHysterese(T_INTEGER16 index)
{
    return index == HYST_LO || index == HYST_HI || index == HYST_2_LO || index == HYST_2_HI;
}

eGroesse groesseVon(T_INTEGER16 index)
{
    if (istHysterese(index))
        return eGroesse::Hysterese;
    if (index == ALARM_LIMIT)
        return p0(ALARM_LIMIT_KONF) == 1 ? eGroesse::Temperatur : eGroesse::TemperaturRelativ;
    if (inListe(celsius10_abs_tab, index))
        return eGroesse::Temperatur;
    if (inListe(celsius10_rel_tab, index) || index == VALVE_DT_COM)
        return eGroesse::TemperaturRelativ;
    if (inListe(bar_psi_tab, index) || index == ISTWERT_DRUCK_VL || index == ISTWERT_DRUCK_BEHAELTER
        || index == ISTWERT_DRUCK_FUELLLEITUNG)
        return eGroesse::Druck;
    if (inListe(durchfluss_tab, index) || index == ISTWERT_DURCHFLUSS)
        return eGroesse::Fluss;
    return eGroesse::Keine;
}

// Whether the factory value of INDEX is its OFF value: the row shows its
// lower limit as OFF and the factory value lies at or below the factory
// lower limit (a fixed number, or the factory value of the parameter the
// limit refers to plus the number). Such a value is OFF under the factory
// values of every unit (the distributor alarms' -1 under TEMP_MIN 10 degC,
// 50 degF, 100 tenths) and is written as it stands.
bool werksAus(T_INTEGER16 index)
{
    const parameter_satz &z = dr_parameter[index];
    if (!(z.StatusAnzeige & ANZEIGE_AUS_AM_MINIMUM))
        return false;
    T_INTEGER32 unten = z.i16_Min;
    if (z.pv_Min) {
        const std::atomic<T_INTEGER16> *erster = &rz[0].anz_parameter[0];
        const std::less<const std::atomic<T_INTEGER16> *> vor;
        if (vor(z.pv_Min, erster) || !vor(z.pv_Min, erster + PARAMETER_MAX_2))
            return false; // a measuring-range limit: not OFF by the factory value alone
        unten += dr_parameter[z.pv_Min - erster].initial_wert;
    }
    return z.initial_wert <= unten;
}

T_INTEGER16 einheitTemperatur() { return p0(GRAD_C_F); }
bool einheitPsi() { return p0(DRUCK_EINHEITEN) == DRUCK_PSI; }

} // namespace

void berechne_einheiten(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    ALARM_TEMP_AUS_alt = static_cast<T_INTEGER16>(p0(TEMP_MIN) - 1);
    auto einheit = [](T_INTEGER16 e) { return e == GRAD_C || e == GRAD_F || e == ZEHNTEL_C; };
    if (alt == neu || !einheit(alt) || !einheit(neu))
        return;
    // Part of the writer's change where it made one; one of its own
    // otherwise: no board word is written before every value is converted.
    cEinheitenWechsel wechsel;
    const std::vector<NurImRam> beiseite =
        nurImRamBeiseite({celsius10_abs_tab, celsius10_rel_tab},
                         {HYST_LO, HYST_HI, HYST_2_LO, HYST_2_HI, ALARM_LIMIT, VALVE_DT_COM}, alt, modus);
    const bool gesenkteNeu = gesenktBeiseite(beiseite);
    ALARM_TEMP_AUS_alt = static_cast<T_INTEGER16>(p0(TEMP_MIN) - 1);
    wandleTemperatur(alt, neu, modus);
    nurImRamZurueck(beiseite, neu, gesenkteNeu);
    grenz_check(modus);
    // As a start: the limits checked against the stored ones, then lowered.
    if (gesenkteNeu)
        senken();
    vFkt_EinheitenWechselSchritt(4);
}

bool bFkt_SollwertGrenzeAufVerteilerSenken()
{
    std::lock_guard<platform::PiRecursiveMutex> lock(sperre);
    return senken();
}

void vFkt_EinheitenDesSatzes(T_INTEGER16 grad, T_INTEGER16 druck, T_INTEGER16 fluss, T_UNSIGNED8 modus)
{
    // The three units as one change; the unit parameter first: the
    // conversions take the measuring ranges of the new unit from it.
    cEinheitenWechsel wechsel;
    auto wechsle = [modus](T_INTEGER16 index, T_INTEGER16 neu,
                           void (*umrechnen)(T_INTEGER16, T_INTEGER16, T_UNSIGNED8)) {
        const T_INTEGER16 alt = p0(index);
        if (neu == alt || check_scan_grenzen(index, 0, neu) != 0)
            return;
        put_parameter(index, 0, neu, modus, FALSE);
        vFkt_EinheitenWechselSchritt(EINHEITEN_SCHRITT_PARAMETER);
        umrechnen(alt, neu, modus);
    };
    wechsle(GRAD_C_F, grad, berechne_einheiten);
    wechsle(DRUCK_EINHEITEN, druck, berechne_druck_einheiten);
    wechsle(DURCHFLUSS_EINHEITEN, fluss, berechne_durchfluss_einheiten);
    load_mb_konstanten(0);
    vFkt_TrendFolgtEinheiten();
}

void berechne_druck_einheiten(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    const bool zuPsi = (alt == 0 || alt == DRUCK_BAR) && neu == DRUCK_PSI;
    const bool zuBar = alt == DRUCK_PSI && (neu == 0 || neu == DRUCK_BAR);
    if (!zuPsi && !zuBar)
        return;
    cEinheitenWechsel wechsel;
    const std::vector<NurImRam> beiseite = nurImRamBeiseite({bar_psi_tab}, {}, alt, modus);
    const std::vector<Vorher> werte = vorher(bar_psi_tab, false);
    load_mb_konstanten(0);
    wandleWerte(werte, alt, neu, modus);
    nurImRamZurueck(beiseite, neu);
    vFkt_EinheitenWechselSchritt(2);
    // The pressures measured in the pressure unit, as the lists' own.
    static const T_INTEGER16 istwerte[] = {ISTWERT_DRUCK_VL, ISTWERT_DRUCK_BEHAELTER, ISTWERT_DRUCK_FUELLLEITUNG,
                                           EINHEITEN_LISTE_ENDE};
    wandleWerte(vorher(istwerte, false), alt, neu, NUR_RAM);
    grenz_check(modus);
    vFkt_EinheitenWechselSchritt(3);
}

void berechne_durchfluss_einheiten(T_INTEGER16 alt, T_INTEGER16 neu, T_UNSIGNED8 modus)
{
    if (alt == neu)
        return;
    cEinheitenWechsel wechsel;
    // Every zone's OFF is taken before FLOW_MIN, its reference, converts.
    const std::vector<NurImRam> beiseite = nurImRamBeiseite({durchfluss_tab}, {}, alt, modus);
    const std::vector<Vorher> werte = vorher(durchfluss_tab, true);
    load_mb_konstanten(0);
    wandleWerte(werte, alt, neu, modus);
    nurImRamZurueck(beiseite, neu);
    vFkt_EinheitenWechselSchritt(2);
    static const T_INTEGER16 istwerte[] = {ISTWERT_DURCHFLUSS, EINHEITEN_LISTE_ENDE};
    wandleWerte(vorher(istwerte, false), alt, neu, NUR_RAM);
    vFkt_EinheitenWechselSchritt(3);
}

T_INTEGER16 i16Fkt_TemperaturUmrechnen(T_INTEGER16 wert, T_INTEGER16 alt, T_INTEGER16 neu, T_BOOL relativ)
{
    auto celsiusArt = [](T_INTEGER16 e) { return e == GRAD_C || e == ZEHNTEL_C; };
    if (alt == GRAD_F && celsiusArt(neu)) {
        const int k = neu == ZEHNTEL_C ? 100 : 10;
        return saettige(relativ ? relFahrenheitZuCelsius(wert, k) : fahrenheitZuCelsius(wert, k));
    }
    if (celsiusArt(alt) && neu == GRAD_F) {
        const int k = alt == ZEHNTEL_C ? 100 : 10;
        return saettige(relativ ? relCelsiusZuFahrenheit(wert, k) : celsiusZuFahrenheit(wert, k));
    }
    if (celsiusArt(alt) && celsiusArt(neu) && alt != neu)
        return saettige(celsiusZuCelsius(wert, alt == GRAD_C ? 10 : 1));
    return wert;
}

T_INTEGER16 i16Fkt_DruckUmrechnen(T_INTEGER16 wert, T_INTEGER16 alt, T_INTEGER16 neu)
{
    const bool barArt = alt == 0 || alt == DRUCK_BAR;
    if (barArt && neu == DRUCK_PSI)
        return saettige(betragGerundet(wert, barZuPsi));
    if (alt == DRUCK_PSI && (neu == 0 || neu == DRUCK_BAR))
        return saettige(betragGerundet(wert, psiZuBar));
    return wert;
}

T_INTEGER16 i16Fkt_DurchflussUmrechnen(T_INTEGER16 wert, T_INTEGER16 alt, T_INTEGER16 neu)
{
    if (alt == neu || wert == 0)
        return wert;
    const auto faktorAlt = static_cast<T_INTEGER16>(i32Fkt_DurchflussFaktor(alt));
    const int64_t faktorNeu = i32Fkt_DurchflussFaktor(neu);
    // Through the 0..50000 scale of 60 l/min, 64-bit: the product exceeds
    // 32 bits for large values.
    const int64_t n = l_anz_to_50t(saettige(wert < 0 ? -static_cast<int64_t>(wert) : wert), 0, faktorAlt);
    return saettige(vorzeichen(wert) * ((faktorNeu * n + 25000) / 50000));
}

T_INTEGER16 i16Fkt_InitialwertInEinheit(T_INTEGER16 index)
{
    const parameter_satz &zeile = dr_parameter[index];
    const T_INTEGER16 wert = zeile.initial_wert;
    if (werksAus(index)) {
        // Where the limit's reference reads in other units than its factory
        // value (the distributor alarms' TEMP_MIN 10 degC as 50 degF or 100
        // tenths), OFF is the unit's own OFF, its lower limit there (49,
        // 99), not the table's number (-1), which would lie below it. In
        // the factory units the table's value as it stands.
        if (!zeile.pv_Min)
            return wert; // a fixed lower limit, the same in every unit
        const auto bezug = static_cast<T_INTEGER16>(zeile.pv_Min - &rz[0].anz_parameter[0]);
        const T_INTEGER16 bezugWert = i16Fkt_InitialwertInEinheit(bezug);
        if (bezugWert == dr_parameter[bezug].initial_wert)
            return wert;
        return saettige(int64_t(bezugWert) + zeile.i16_Min);
    }
    const T_INTEGER16 grad = p0(GRAD_C_F);
    if (istHysterese(index)) // tenths on the Celsius side, as in the unit change
        return grad == GRAD_F ? saettige(relCelsiusZuFahrenheit(wert, 100)) : wert;
    if (inListe(celsius10_abs_tab, index) || (index == ALARM_LIMIT && p0(ALARM_LIMIT_KONF) == 1))
        return i16Fkt_TemperaturUmrechnen(wert, GRAD_C, grad, FALSE);
    if (inListe(celsius10_rel_tab, index) || index == ALARM_LIMIT || index == VALVE_DT_COM)
        return i16Fkt_TemperaturUmrechnen(wert, GRAD_C, grad, TRUE);
    if (inListe(bar_psi_tab, index))
        return i16Fkt_DruckUmrechnen(wert, DRUCK_BAR, p0(DRUCK_EINHEITEN));
    if (inListe(durchfluss_tab, index))
        return i16Fkt_DurchflussUmrechnen(wert, 1, p0(DURCHFLUSS_EINHEITEN));
    return wert;
}

void vFkt_EinheitenWieGespeichert()
{
    auto gespeichert = [](T_INTEGER16 i) { return T_INTEGER16(get_parameter(i, 0, LESE_EAROM_WERT)); };
    vFkt_EinheitenDesSatzes(gespeichert(GRAD_C_F), gespeichert(DRUCK_EINHEITEN), gespeichert(DURCHFLUSS_EINHEITEN));
}

void AlleEinheitenZurueck()
{
    cEinheitenWechsel wechsel;
    vFkt_EinheitenWieGespeichert();
    // Every zone a value is stored in: a second distributor's circuits as
    // well as the first's.
    auto lade = [](const T_INTEGER16 *liste) {
        for (; *liste != EINHEITEN_LISTE_ENDE; ++liste)
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
                if (gespeichert(*liste, z))
                    earom_to_ram(*liste, z);
    };
    lade(gesamt_tab);
    earom_to_ram(GRAD_C_F, 0);
    lade(bar_psi_tab);
    earom_to_ram(DRUCK_EINHEITEN, 0);
    lade(durchfluss_tab);
    earom_to_ram(DURCHFLUSS_EINHEITEN, 0);
    earom_to_ram(AK_ABKUEHLBEGR_KUEHLEN, 0);
    // The measuring-range constants, the actual values and the trend follow
    // the units, as after every unit change; so does the record of the
    // units the values are in (the next change converts from them).
    load_mb_konstanten(0);
    vFkt_BerechneAlleMesswerte();
    vFkt_TrendFolgtEinheiten();
    vFkt_EinheitenMerken();
    // Nothing was stored: the reloaded values stand for the exact values
    // behind the stored ones, as before the switch (the boards' words for
    // those of the distributor's parameters).
    vFkt_HerkunftAusGespeichertem();
    vFkt_VerteilerWorteAlsHerkunft();
}

// ---- One order of unit changes ----

namespace {
std::atomic<void (*)(int)> schrittHaken{nullptr};
}

void vFkt_EinheitenWechselSchritt(int schritt)
{
    if (void (*haken)(int) = schrittHaken.load(std::memory_order_acquire))
        haken(schritt);
}

void vFkt_EinheitenWechselHakenSetzen(void (*haken)(int schritt)) { schrittHaken.store(haken); }

platform::PiRecursiveMutex &EinheitenSperre() { return sperre; }

bool bFkt_IstEinheitParameter(T_INTEGER16 index)
{
    return index == GRAD_C_F || index == DRUCK_EINHEITEN || index == DURCHFLUSS_EINHEITEN;
}

// The count is read and changed in one total order with the trend's
// request flag (IstwertEintrag.cpp): a sampler that finds it odd after
// asking for a sample knows that the change's end will see the request.
T_UNSIGNED32 u32Fkt_EinheitenStand() { return stand.load(); }

bool bFkt_ImEinheitenWechsel() { return halter.load() == std::this_thread::get_id(); }

cEinheitenWechsel::cEinheitenWechsel() : bildDatei_(new WVBildDateiSammler)
{
    sperre.lock();
    if (tiefe++ == 0) {
        halter.store(std::this_thread::get_id());
        stand.fetch_add(1);
    }
}

cEinheitenWechsel::~cEinheitenWechsel()
{
    const bool letzter = --tiefe == 0;
    if (letzter) {
        // What the change queued is stored as one set, its journal written
        // before the change counts as made: a stop from here on brings the
        // change back whole.
        vFkt_EAStackSammeln();
        stand.fetch_add(1);
        halter.store(std::thread::id());
        // The boards' words held back meanwhile, each computed once in the
        // new units; before another change can begin. Inside a set, once
        // its journal is written: at the set's end.
        if (!bFkt_ImEaSatz())
            vFkt_VerteilerNachEinheitenWechsel();
    }
    sperre.unlock();
    if (letzter) {
        vFkt_EinheitenWechselSchritt(EINHEITEN_SCHRITT_ENDE);
        // The trend sample that came during the change, now in the new units.
        vFkt_ProbeNachholen();
    }
    // Outside the lock: the image file of every board word the change wrote.
    delete bildDatei_;
}

cEinheitenWarten::cEinheitenWarten(T_INTEGER16 index)
{
    if (bFkt_IstEinheitParameter(index) || bFkt_FolgtEinheiten(index))
        warte();
}

cEinheitenWarten::cEinheitenWarten() { warte(); }

void cEinheitenWarten::warte()
{
    if (!bFkt_ImEinheitenWechsel() && (stand.load(std::memory_order_acquire) & 1u))
        vFkt_EinheitenWechselSchritt(EINHEITEN_SCHRITT_SCHREIBER_WARTET);
    lock_ = std::unique_lock<platform::PiRecursiveMutex>(sperre);
}

bool bFkt_IstwertSchreiben(T_UNSIGNED32 standVorher, T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert)
{
    if (standVorher & 1u)
        return false;
    std::unique_lock<platform::PiRecursiveMutex> lock(sperre, std::try_to_lock);
    if (!lock.owns_lock() || stand.load(std::memory_order_acquire) != standVorher)
        return false;
    put_parameter(index, zone, wert, NUR_RAM, FALSE);
    return true;
}

void vFkt_InEinerEinheit(const std::function<void()> &lesen)
{
    if (bFkt_ImEinheitenWechsel()) {
        lesen();
        return;
    }
    for (;;) {
        const T_UNSIGNED32 s = stand.load(std::memory_order_acquire);
        if (s & 1u) {
            // A change is being made: wait for its end.
            vFkt_EinheitenWechselSchritt(EINHEITEN_SCHRITT_LESER_WARTET);
            std::lock_guard<platform::PiRecursiveMutex> warte(sperre);
            continue;
        }
        lesen();
        // A release read-modify-write orders the reads above before this
        // look at the counter, as an acquire fence would; unlike a fence,
        // ThreadSanitizer understands it.
        if (stand.fetch_add(0, std::memory_order_release) == s)
            return;
    }
}

// ---- Exact values beside the converted ones ----

T_INTEGER16 i16Fkt_EinheitParameterDer(eEinheitGroesse g)
{
    switch (g) {
    case eGroesse::Keine: return -1;
    case eGroesse::Druck: return DRUCK_EINHEITEN;
    case eGroesse::Fluss: return DURCHFLUSS_EINHEITEN;
    default: return GRAD_C_F;
    }
}

T_INTEGER16 i16Fkt_EinheitDer(eEinheitGroesse g)
{
    return g == eGroesse::Keine ? T_INTEGER16(0) : p0(i16Fkt_EinheitParameterDer(g));
}

T_INTEGER16 i16Fkt_GroesseUmrechnen(eEinheitGroesse g, T_INTEGER16 wert, T_INTEGER16 von, T_INTEGER16 nach)
{
    switch (g) {
    case eGroesse::Temperatur: return i16Fkt_TemperaturUmrechnen(wert, von, nach, FALSE);
    case eGroesse::TemperaturRelativ: return i16Fkt_TemperaturUmrechnen(wert, von, nach, TRUE);
    case eGroesse::Hysterese: return hystereseUmrechnen(wert, von, nach);
    case eGroesse::Druck: return i16Fkt_DruckUmrechnen(wert, von, nach);
    case eGroesse::Fluss: return i16Fkt_DurchflussUmrechnen(wert, von, nach);
    case eGroesse::Keine: break;
    }
    return wert;
}

T_INTEGER32 i32Fkt_DurchflussFaktor(T_INTEGER16 einheit)
{
    return einheit == FLUSS_M3H ? 36 : einheit == FLUSS_GALLONEN ? 158 : 600;
}

double f64Fkt_DurchflussLminExakt(T_INTEGER16 index, T_INTEGER16 zone)
{
    const auto v = static_cast<T_INTEGER16>(get_parameter(index, zone, LESE_RAM));
    const Herkunft h = herkunftOderWert(index, zone, v, p0(DURCHFLUSS_EINHEITEN));
    return double(h.wert) * 600.0 / i32Fkt_DurchflussFaktor(h.einheit);
}

bool bFkt_FolgtEinheiten(T_INTEGER16 index) { return groesseVon(index) != eGroesse::Keine; }

eEinheitGroesse eFkt_GroesseVon(T_INTEGER16 index) { return groesseVon(index); }

bool bFkt_ExakterWert(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 &wert, T_INTEGER16 &einheit)
{
    const eGroesse g = groesseVon(index);
    Herkunft h;
    if (g == eGroesse::Keine || !herkunftVon(index, zone, v, i16Fkt_EinheitDer(g), h))
        return false;
    wert = h.wert;
    einheit = h.einheit;
    return true;
}

void vFkt_HerkunftMerken(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 wert, T_INTEGER16 einheit)
{
    // The board's image holds the word: no line of the record for it.
    const eGroesse g = groesseVon(index);
    if (g != eGroesse::Keine)
        merke(index, zone, {wert, einheit, v, i16Fkt_EinheitDer(g)}, false);
}

void vFkt_ParameterGeschrieben(T_INTEGER16 index, T_INTEGER16 zone)
{
    if (!gehoert(index, zone) || wieSieStehen > 0)
        return;
    schreibStand[index][zone].fetch_add(1, std::memory_order_acq_rel);
    std::atomic<uint64_t> &e = herkunft[index][zone];
    if (e.load(std::memory_order_relaxed) != 0)
        e.store(0, std::memory_order_release);
}

void vFkt_ParameterGespeichert(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_INTEGER16 gespeichertAls)
{
    if (!gehoert(index, zone) || !gespeichert(index, zone))
        return;
    // Stored as it stands, the value keeps the exact value behind it; any
    // other store is the value's own. One stored in the unit the store
    // holds, where RAM is in another, stands for the value written.
    const eGroesse g = groesseVon(index);
    if (g != eGroesse::Keine && gespeichertAls != wert) {
        setzeGespeichert(index, zone, packe({wert, i16Fkt_EinheitDer(g), gespeichertAls, gespeicherteEinheit(g)}, 0));
        return;
    }
    Herkunft h;
    const bool bleibt =
        wieSieStehen > 0 && g != eGroesse::Keine && herkunftVon(index, zone, wert, i16Fkt_EinheitDer(g), h);
    setzeGespeichert(index, zone, bleibt ? packe(h, 0) : 0);
}

T_INTEGER16 i16Fkt_WertFuerSpeicher(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert)
{
    const eGroesse g = gehoert(index, zone) ? groesseVon(index) : eGroesse::Keine;
    // A unit change and a set store their own unit words with their values.
    if (g == eGroesse::Keine || bFkt_ImEinheitenWechsel() || bFkt_ImEaSatz())
        return wert;
    const T_INTEGER16 ram = i16Fkt_EinheitDer(g), gesp = gespeicherteEinheit(g);
    if (skala(index, ram) == skala(index, gesp))
        return wert;
    // OFF stays OFF: the lower limit as the store gives it.
    T_INTEGER32 unten = 0;
    if (bFkt_IstAus(index, zone, wert) && bFkt_UntereGrenzeGespeichert(index, unten))
        return saettige(unten);
    return i16Fkt_GroesseUmrechnen(g, wert, ram, gesp);
}

cWerteWieSieStehen::cWerteWieSieStehen() { ++wieSieStehen; }
cWerteWieSieStehen::~cWerteWieSieStehen() { --wieSieStehen; }

void vFkt_SatzWertSchreiben(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 modus)
{
    std::optional<cWerteWieSieStehen> wieSieStehen;
    if (get_parameter(index, zone, LESE_RAM) == wert)
        wieSieStehen.emplace();
    put_parameter(index, zone, wert, modus, FALSE);
}

namespace {

// ---- The record of the exact values ----

// One line per exact value kept for a stored parameter: the record text
// "%04d:%02d:%06d:%1d:%06d:%1d:" (index, zone, exact value, its unit, the
// stored value, the unit it is in), its check field (Crc16.h), CR LF.
constexpr int SATZ_LAENGE = 26;
const QRegularExpression &satzMuster()
{
    static const QRegularExpression m(
        QStringLiteral("^(\\d{4}):(\\d{2}):(-\\d{5}|\\d{6}):([0-3]):(-\\d{5}|\\d{6}):([0-3]):$"));
    return m;
}

QString aufzeichnungsDatei() { return platform::applicationDir() + QStringLiteral("/EinheitenHerkunft.dat"); }

std::mutex aufzeichnungLock;
bool aufzeichnungFehlerGemeldet = false; // under aufzeichnungLock

// Forgets every exact value kept, those behind the stored values too.
void allesVergessen()
{
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
            herkunft[i][z].store(0, std::memory_order_release);
            setzeGespeichert(i, z, 0);
        }
}

// What the record file holds now (as last written or read), and the words
// its lines depend on: each line's value word and the unit parameters'
// words. Under aufzeichnungLock.
QByteArray zuletzt;
std::set<T_INTEGER16> worteDerZeilen;

T_INTEGER16 einheitWort(eGroesse g)
{
    const T_INTEGER16 p = g == eGroesse::Druck ? DRUCK_EINHEITEN
                          : g == eGroesse::Fluss ? DURCHFLUSS_EINHEITEN
                                                 : GRAD_C_F;
    return T_INTEGER16(i32Fkt_ParameterWort(p, 0));
}

T_INTEGER16 spiegelWort(T_INTEGER16 wort)
{
    return wort <= EXT_EAROM_INDEX ? earom_read(wort) : ext_earom_read(T_INTEGER16(wort - EXT_EAROM_INDEX));
}

// The quantity of every parameter index, looked up once (ALARM_LIMIT's
// follows its configuration and is looked up each time).
eGroesse groesseSchnell(T_INTEGER16 index)
{
    static const std::vector<eGroesse> tabelle = [] {
        std::vector<eGroesse> t(PARAMETER_MAX_2);
        for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
            t[size_t(i)] = groesseVon(i);
        return t;
    }();
    return index == ALARM_LIMIT ? groesseVon(index) : tabelle[size_t(index)];
}

// The lines the record file holds (as last written, or as taken by the
// start's load), by parameter and zone. Under aufzeichnungLock.
std::map<std::pair<T_INTEGER16, T_INTEGER16>, Herkunft> inDerDatei;

QByteArray satzZeile(T_INTEGER16 i, T_INTEGER16 z, const Herkunft &h)
{
    const QByteArray satz =
        QString::asprintf("%04d:%02d:%06d:%1d:%06d:%1d:", i, z, h.wert, h.einheit, h.umgerechnet, h.in).toLatin1();
    return satz + sFkt_PruefFeld(satz).toLatin1() + "\r\n";
}

// The record lines of the exact values behind the stored values, for the
// EEPROM holding what WORT(word index) gives: each line whose value word
// holds the converted value and whose quantity's unit word the unit it
// is in. The memory of exact values runs ahead of the EEPROM: it holds
// the exact values behind the values given to the store, which a queued
// value (every value of a unit change until its end) reaches later. Where
// a word a line depends on is still to be stored, the line the file holds
// stays as long as the EEPROM holds what it names (a stop before the
// store finds the EEPROM and its record as they were); MIT_DATEI, under
// aufzeichnungLock.
QByteArray zeilenFuer(const std::function<T_INTEGER16(T_INTEGER16)> &wort, bool mitDatei = false)
{
    std::map<std::pair<T_INTEGER16, T_INTEGER16>, QByteArray> zeilen;
    auto haelt = [&](T_INTEGER16 i, T_INTEGER16 z, const Herkunft &h) {
        return wort(T_INTEGER16(i32Fkt_ParameterWort(i, z))) == h.umgerechnet
               && skala(i, wort(einheitWort(groesseSchnell(i)))) == skala(i, h.in);
    };
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        const eGroesse g = groesseSchnell(i);
        if (g == eGroesse::Keine || dr_parameter[i].earom_adr < 0)
            continue;
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
            const uint64_t w = gespeichertVon[i][z].load(std::memory_order_acquire);
            if (w == 0 || !gespeichert(i, z))
                continue;
            const Herkunft h = entpacke(w);
            if (haelt(i, z, h))
                zeilen[{i, z}] = satzZeile(i, z, h);
        }
    }
    if (mitDatei) {
        auto offen = [&](T_INTEGER16 w) { return i16Fkt_GetEaromZielwert(w) != wort(w); };
        for (const auto &[schluessel, h] : inDerDatei) {
            const auto [i, z] = schluessel;
            if (zeilen.count(schluessel) || groesseSchnell(i) == eGroesse::Keine || !gespeichert(i, z)
                || !haelt(i, z, h))
                continue;
            if (offen(T_INTEGER16(i32Fkt_ParameterWort(i, z))) || offen(einheitWort(groesseSchnell(i))))
                zeilen[schluessel] = satzZeile(i, z, h);
        }
    }
    QByteArray inhalt;
    for (const auto &[schluessel, zeile] : zeilen)
        inhalt += zeile;
    return inhalt;
}

// Why the record line of INDEX in ZONE does not fit the parameters as they
// stand now; empty when it fits.
QString passtNicht(T_INTEGER16 index, T_INTEGER16 zone, const Herkunft &h)
{
    if (!gehoert(index, zone) || !gespeichert(index, zone))
        return QStringLiteral("no stored parameter");
    const eGroesse g = groesseVon(index);
    if (g == eGroesse::Keine)
        return QStringLiteral("no quantity with units");
    const T_INTEGER16 hoechste = g == eGroesse::Fluss ? 3 : 2;
    if (h.einheit > hoechste || h.in > hoechste)
        return QStringLiteral("no unit of its quantity");
    if (skala(index, h.in) != skala(index, i16Fkt_EinheitDer(g)))
        return QStringLiteral("unit %1 in force").arg(i16Fkt_EinheitDer(g));
    const T_INTEGER32 v = get_parameter(index, zone, LESE_RAM);
    if (v != h.umgerechnet)
        return QStringLiteral("stored value %1").arg(v);
    if (skala(index, h.einheit) == skala(index, h.in))
        return QStringLiteral("no conversion");
    // The value must be what the exact value converts to (or OFF, which
    // stays OFF in every unit whatever it stood for).
    if (i16Fkt_GroesseUmrechnen(g, h.wert, h.einheit, h.in) != h.umgerechnet && !bFkt_IstAus(index, zone, v))
        return QStringLiteral("%1 does not convert to %2").arg(h.wert).arg(h.umgerechnet);
    return QString();
}

} // namespace

namespace {

// The record file holds INHALT: what it holds and the words its lines
// depend on (each line's value word, its quantity's unit word), so that a
// store of one of them rewrites it first; with DATEI its lines as they
// read (only lines this unit wrote: the start's load takes what fits
// itself). Under aufzeichnungLock.
void aufzeichnungIst(const QByteArray &inhalt, bool datei)
{
    worteDerZeilen.clear();
    inDerDatei.clear();
    for (QByteArray z : inhalt.split('\n')) {
        const T_INTEGER16 i = T_INTEGER16(z.left(4).toInt()), zone = T_INTEGER16(z.mid(5, 2).toInt());
        if (z.size() >= 7 && gehoert(i, zone) && groesseSchnell(i) != eGroesse::Keine) {
            worteDerZeilen.insert(T_INTEGER16(i32Fkt_ParameterWort(i, zone)));
            worteDerZeilen.insert(einheitWort(groesseSchnell(i)));
        }
        if (z.endsWith('\r'))
            z.chop(1);
        const QRegularExpressionMatch m = satzMuster().match(QString::fromLatin1(z.left(SATZ_LAENGE)));
        if (!datei || z.size() != SATZ_LAENGE + 4 || !m.hasMatch() || !bFkt_PruefFeldOk(z, SATZ_LAENGE)
            || !gehoert(i, zone))
            continue;
        auto f = [&](int n) { return T_INTEGER16(m.captured(n).toInt()); };
        inDerDatei[{i, zone}] = {f(3), f(4), f(5), f(6)};
    }
    zuletzt = inhalt;
}

// Writes INHALT as the record file, under aufzeichnungLock.
void aufzeichnungSchreiben(const QByteArray &inhalt)
{
    if (inhalt == zuletzt && QFile::exists(aufzeichnungsDatei()) == !inhalt.isEmpty())
        return;
    const QString datei = aufzeichnungsDatei();
    aufzeichnungIst(inhalt, true);
    // No record is no exact value: an empty one need not stand.
    if (inhalt.isEmpty() ? (QFile::remove(datei) || !QFile::exists(datei)) : bFkt_DateiErsetzen(datei, inhalt)) {
        aufzeichnungFehlerGemeldet = false;
        SyncFlash();
        return;
    }
    if (!aufzeichnungFehlerGemeldet)
        LogS(QStringLiteral("EinheitenHerkunft.dat nicht geschrieben, die alte Datei entfernt"));
    aufzeichnungFehlerGemeldet = true;
    // A record left standing would hold exact values the EEPROM does not.
    QFile::remove(datei);
    zuletzt.clear();
    worteDerZeilen.clear();
    inDerDatei.clear();
}

} // namespace

void vFkt_HerkunftSichern(T_INTEGER16 wort, T_INTEGER16 wert)
{
    std::lock_guard<std::mutex> lock(aufzeichnungLock);
    if (!aufzeichnungGenommen.load()) {
        aufzeichnungAlt.store(true);
        return;
    }
    if (wort >= 0) {
        // The store that follows may make a line true: looked at when the
        // queue has nothing to store. A record none of whose lines depends
        // on WORT holds after its store as before.
        aufzeichnungAlt.store(true);
        if (worteDerZeilen.count(wort) == 0 || spiegelWort(wort) == wert)
            return;
    } else if (!aufzeichnungAlt.exchange(false)) {
        return;
    }
    QByteArray inhalt = zeilenFuer(spiegelWort, true);
    if (wort >= 0) {
        // Only the lines true both before and after WORT takes WERT: a stop
        // in the middle of its store finds no line that does not fit.
        const QByteArray danach =
            zeilenFuer([&](T_INTEGER16 w) { return w == wort ? wert : spiegelWort(w); }, true);
        QByteArray beide;
        for (const QByteArray &z : inhalt.split('\n'))
            if (!z.isEmpty() && danach.contains(z + '\n'))
                beide += z + '\n';
        inhalt = beide;
    }
    aufzeichnungSchreiben(inhalt);
}

QByteArray baFkt_HerkunftZeilen(const std::function<T_INTEGER16(T_INTEGER16)> &wort) { return zeilenFuer(wort); }

void vFkt_HerkunftAusSammel(const QByteArray &zeilen)
{
    std::lock_guard<std::mutex> lock(aufzeichnungLock);
    aufzeichnungSchreiben(zeilen);
}

void vFkt_HerkunftStart()
{
    std::lock_guard<std::mutex> lock(aufzeichnungLock);
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
            herkunft[i][z].store(0, std::memory_order_release);
            gespeichertVon[i][z].store(0, std::memory_order_release);
        }
    aufzeichnungAlt.store(false);
    aufzeichnungGenommen.store(false);
    zuletzt.clear();
    worteDerZeilen.clear();
    inDerDatei.clear();
}

void vFkt_HerkunftAusGespeichertem()
{
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        const eGroesse g = groesseSchnell(i);
        if (g == eGroesse::Keine)
            continue;
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
            const uint64_t w = gespeichertVon[i][z].load(std::memory_order_acquire);
            if (w == 0)
                continue;
            const Herkunft h = entpacke(w);
            if (get_parameter(i, z, LESE_RAM) == h.umgerechnet && skala(i, h.in) == skala(i, i16Fkt_EinheitDer(g)))
                herkunft[i][z].store(packe(h, schreibStand[i][z].load(std::memory_order_acquire)),
                                     std::memory_order_release);
        }
    }
}

void vFkt_HerkunftLaden()
{
    // A reload while the unit runs: what the record is to hold now is
    // written first, and taken back like a start's.
    vFkt_HerkunftSichern();
    allesVergessen();
    QFile datei(aufzeichnungsDatei());
    QList<QByteArray> zeilen;
    if (datei.open(QIODevice::ReadOnly)) {
        // At most one line per parameter and zone; anything far beyond is
        // not ours to read.
        const QByteArray inhalt = datei.read(int64_t(PARAMETER_MAX_2) * ANZ_ZONEN * 40);
        datei.close();
        zeilen = inhalt.split('\n');
        // Every line on the file, taken or not, leaves it before a store of
        // a word it depends on (the range check right after the load may
        // store one).
        std::lock_guard<std::mutex> lock(aufzeichnungLock);
        aufzeichnungIst(inhalt, false);
    }
    // Parse every line first: a parameter and zone named twice is refused
    // both times (which of them holds is not ours to guess).
    struct Satz {
        T_INTEGER16 index, zone;
        Herkunft h;
        int zeile;
    };
    std::vector<Satz> saetze;
    std::map<std::pair<int, int>, int> anzahl;
    int verworfen = 0;
    QString erster;
    auto verwirf = [&](int zeile, const QString &grund) {
        if (verworfen++ == 0)
            erster = QStringLiteral("Zeile %1: %2").arg(zeile + 1).arg(grund);
    };
    for (int n = 0; n < zeilen.size(); ++n) {
        QByteArray z = zeilen[n];
        if (z.endsWith('\r'))
            z.chop(1);
        if (z.isEmpty() && n == zeilen.size() - 1)
            break;
        const QRegularExpressionMatch m = satzMuster().match(QString::fromLatin1(z.left(SATZ_LAENGE)));
        if (z.size() != SATZ_LAENGE + 4 || !m.hasMatch()) {
            verwirf(n, QStringLiteral("unreadable"));
            continue;
        }
        if (!bFkt_PruefFeldOk(z, SATZ_LAENGE)) {
            verwirf(n, QStringLiteral("check field"));
            continue;
        }
        auto f = [&](int i) { return m.captured(i).toInt(); };
        if (f(1) >= PARAMETER_MAX_2 || f(2) >= ANZ_ZONEN) {
            verwirf(n, QStringLiteral("no parameter %1 zone %2").arg(f(1)).arg(f(2)));
            continue;
        }
        const Satz s{T_INTEGER16(f(1)), T_INTEGER16(f(2)),
                     {T_INTEGER16(f(3)), T_INTEGER16(f(4)), T_INTEGER16(f(5)), T_INTEGER16(f(6))}, n};
        saetze.push_back(s);
        ++anzahl[{s.index, s.zone}];
    }
    for (const Satz &s : saetze) {
        const QString grund = anzahl[{s.index, s.zone}] > 1 ? QStringLiteral("named twice")
                                                             : passtNicht(s.index, s.zone, s.h);
        if (!grund.isEmpty()) {
            verwirf(s.zeile, QStringLiteral("parameter %1 zone %2: %3").arg(s.index).arg(s.zone).arg(grund));
            continue;
        }
        // The record holds it: behind the value in RAM and the stored one.
        merke(s.index, s.zone, s.h, false);
        gespeichertVon[s.index][s.zone].store(packe(s.h, 0), std::memory_order_release);
        std::lock_guard<std::mutex> lock(aufzeichnungLock);
        inDerDatei[{s.index, s.zone}] = s.h;
    }
    if (verworfen > 0)
        LogS(QStringLiteral("EinheitenHerkunft.dat: %1 Eintraege verworfen (%2)").arg(verworfen).arg(erster));
    // The next write step writes the record of what was taken (and learns
    // the words its lines depend on).
    aufzeichnungAlt.store(true);
    aufzeichnungGenommen.store(true);
    vFkt_VerteilerWorteAlsHerkunft();
}

void vFkt_HerkunftVergessen()
{
    allesVergessen();
    vFkt_VerteilerWorteAlsHerkunft();
}

T_INTEGER16 celsius_to_akt(T_INTEGER16 wert, T_BOOL eingangZehntel, T_BOOL ausgangZehntel, T_BOOL relativ)
{
    if (einheitTemperatur() == GRAD_F) {
        const int64_t f = relCelsiusZuFahrenheit(wert, eingangZehntel ? 100 : 10);
        return saettige(relativ ? f : f + 32);
    }
    if (eingangZehntel)
        return saettige(ausgangZehntel ? wert : celsiusZuCelsius(wert, 1));
    return saettige(ausgangZehntel ? celsiusZuCelsius(wert, 10) : wert);
}

T_INTEGER16 akt_to_celsius(T_INTEGER16 wert, T_BOOL eingangZehntel, T_BOOL ausgangZehntel, T_BOOL relativ)
{
    if (einheitTemperatur() == GRAD_F) {
        const int k = ausgangZehntel ? 100 : 10;
        return saettige(relativ ? relFahrenheitZuCelsius(wert, k) : fahrenheitZuCelsius(wert, k));
    }
    return celsius_to_akt(wert, eingangZehntel, ausgangZehntel, relativ);
}

T_INTEGER16 fahrenheit_to_akt(T_INTEGER16 wert, T_BOOL relativ)
{
    const T_INTEGER16 einheit = einheitTemperatur();
    if (einheit == GRAD_F)
        return wert;
    const int k = einheit == ZEHNTEL_C ? 100 : 10;
    return saettige(relativ ? relFahrenheitZuCelsius(wert, k) : fahrenheitZuCelsius(wert, k));
}

T_INTEGER16 akt_to_fahrenheit(T_INTEGER16 wert, T_BOOL relativ)
{
    const T_INTEGER16 einheit = einheitTemperatur();
    if (einheit == GRAD_F)
        return wert;
    const int64_t f = relCelsiusZuFahrenheit(wert, einheit == ZEHNTEL_C ? 100 : 10);
    return saettige(relativ ? f : f + 32);
}

T_INTEGER16 akt_to_bar(T_INTEGER16 wert) { return einheitPsi() ? saettige(betragGerundet(wert, psiZuBar)) : wert; }

T_INTEGER16 bar_to_akt(T_INTEGER16 wert) { return einheitPsi() ? saettige(betragGerundet(wert, barZuPsi)) : wert; }

T_INTEGER16 akt_to_l_min(T_INTEGER16 wert)
{
    const T_INTEGER16 einheit = p0(DURCHFLUSS_EINHEITEN);
    if (einheit == FLUSS_M3H)
        return saettige(betragGerundet(wert, m3hZuLmin));
    if (einheit == FLUSS_GALLONEN)
        return saettige(betragGerundet(wert, galZuLmin));
    return wert;
}

T_INTEGER16 l_min_to_akt(T_INTEGER16 wert)
{
    const T_INTEGER16 einheit = p0(DURCHFLUSS_EINHEITEN);
    if (einheit == FLUSS_M3H)
        return saettige(betragGerundet(wert, lminZuM3h));
    if (einheit == FLUSS_GALLONEN)
        return saettige(betragGerundet(wert, lminZuGal));
    return wert;
}

T_INTEGER16 LadeDurchflussIstwert(T_INTEGER16 wert) { return l_min_to_akt(wert); }

T_INTEGER32 l_anz_to_50t(T_INTEGER16 wert, T_INTEGER16 anfang, T_INTEGER16 ende)
{
    const int64_t d = static_cast<int64_t>(ende) - anfang;
    if (d == 0)
        return 0;
    const int64_t n = ((static_cast<int64_t>(wert) - anfang) * 50000 + d / 2) / d;
    return static_cast<T_INTEGER32>(n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : n);
}

T_INTEGER16 _50t_to_anz(T_INTEGER32 wert, T_INTEGER16 anfang, T_INTEGER16 ende)
{
    const int64_t d = static_cast<int64_t>(ende) - anfang;
    return saettige(anfang + (static_cast<int64_t>(wert) * d + 25000) / 50000);
}
