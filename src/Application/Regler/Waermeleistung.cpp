/*
 * Turns flow and two temperatures into a smoothed thermal power. GetIstwertLeistung checks the
 * sensors, has berechne_df_leistung compute the power with the mean of two berechne_c values,
 * limits it and passes it through the average. The average lives in s_fw and u8_2s_timer, which
 * have no lock, so the calls must stay on one thread.
 */
#include "Application/Regler/Waermeleistung.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr T_INTEGER16 NULL_GRAD = 286; // 0 degC in controller units
constexpr T_INTEGER32 LEISTUNG_MAX = 9990;

// State of the power average.
struct sFilterWert {
    T_INTEGER32 i32_filter_zeit_alt = 0;
    T_INTEGER32 i32_filterw_summe = 0;
    T_INTEGER32 i32_bit_istwert_filter = 0;
};
sFilterWert s_fw;
T_UNSIGNED8 u8_2s_timer = 4;

bool Nutzbar(T_UNSIGNED16 status) { return (status & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) == 0; }

T_INTEGER16 Saettige(int64_t v)
{
    return T_INTEGER16(std::clamp<int64_t>(v, std::numeric_limits<T_INTEGER16>::min(),
                                           std::numeric_limits<T_INTEGER16>::max()));
}

} // namespace

T_INTEGER16 berechne_c(T_INTEGER16 x)
{
    if (para(KONF_OEL_WASSER_KAELTE) == 1)
        return T_INTEGER16(div_65536(T_INTEGER32(x) * 2389, true) + 151);
    // A parabola with its lowest point at x = 483, where 483 * -483 / 65536 lies about 3.6 below
    // 421.
    return T_INTEGER16(div_65536(T_INTEGER32(x) * (T_INTEGER32(x) - 966), true) + 421);
}

T_INTEGER16 berechne_df_leistung(T_INTEGER16 vorlauf, T_INTEGER16 ruecklauf, T_INTEGER16 durchfluss)
{
    const T_INTEGER16 a = T_INTEGER16(vorlauf - NULL_GRAD), r = T_INTEGER16(ruecklauf - NULL_GRAD);
    const int64_t c = (T_INTEGER32(berechne_c(a)) + berechne_c(r) + 1) / 2;
    const int64_t produkt = int64_t(durchfluss) * (T_INTEGER32(a) - r) * c;
    switch (para(FLOW)) {
    // Half the divisor is added to round: flow 100, difference 10 and c 420 give 448569 / 57139 =
    // 7.
    case 0: return Saettige((28569 + produkt) / 57139);
    case 1: return Saettige((2857 + produkt) / 5714);
    default: return 0;
    }
}

T_INTEGER16 mittelwert_durchfluss_leistung(T_INTEGER16 wert, T_INTEGER16 zeit)
{
    if (reset_verz != 0) {
        s_fw.i32_bit_istwert_filter = wert;
        return wert;
    }
    if (zeit != s_fw.i32_filter_zeit_alt) {
        if (zeit != 0) {
            s_fw.i32_bit_istwert_filter = wert;
            // Presets the sum as if every slot already held WERT, so the average starts there
            // instead of climbing from 0.
            s_fw.i32_filterw_summe = T_INTEGER32(wert) * (30 * T_INTEGER32(zeit) + 1);
        }
        s_fw.i32_filter_zeit_alt = zeit;
        return wert;
    }
    if (zeit == 0) {
        s_fw.i32_bit_istwert_filter = wert;
        return wert;
    }
    // Between updates WERT is dropped and the last average is returned again.
    if (u8_2s_timer != 0) {
        --u8_2s_timer;
        return T_INTEGER16(s_fw.i32_bit_istwert_filter);
    }
    // No samples are kept: the last average stands in for the one that leaves. With T = 1, average
    // 100 and sum 3100, a value of 131 gives sum 3131 and (3131 + 15) / 31 = 101.
    s_fw.i32_filterw_summe += wert - s_fw.i32_bit_istwert_filter;
    u8_2s_timer = 6;
    s_fw.i32_bit_istwert_filter = (s_fw.i32_filterw_summe + 15 * T_INTEGER32(zeit)) / (30 * T_INTEGER32(zeit) + 1);
    return T_INTEGER16(s_fw.i32_bit_istwert_filter);
}

T_INTEGER16 GetIstwertLeistung()
{
    T_INTEGER16 leistung = 0;
    // A return sensor that is not fitted is as unusable as a broken one.
    if (konf(KONF_RUECKLAUF) && Nutzbar(u16GetSensorStatus(ISTWERT_RUECKLAUF)) && Nutzbar(stIoDatenZoneIn[0].u16StatusMB)
        && Nutzbar(stIoDatenZoneIn[5].u16StatusMB)) {
        const T_INTEGER16 vorlauf = norm_to_bit(stIoDatenZoneIn[0].f32IstwertMB);
        const T_INTEGER16 p = berechne_df_leistung(vorlauf, RuecklaufBitWert, T_INTEGER16(para(ISTWERT_DURCHFLUSS)));
        leistung = T_INTEGER16(std::clamp<T_INTEGER32>(p, -LEISTUNG_MAX, LEISTUNG_MAX));
    }
    // Runs for unusable sensors too: the 0 enters the average, so with a filter time set the power
    // fades out instead of dropping at once.
    const T_INTEGER16 mittel = mittelwert_durchfluss_leistung(leistung, T_INTEGER16(para(FILTER_FLOW)));
    rz[0].anz_parameter[LEISTUNG_ISTWERT].store(T_INTEGER16(std::abs(T_INTEGER32(mittel))), std::memory_order_relaxed);
    return mittel;
}

void vWaermeleistungZuruecksetzen()
{
    // The stored filter time returns to 0, so the next nonzero time presets the sum again.
    s_fw = sFilterWert();
    u8_2s_timer = 4;
}
