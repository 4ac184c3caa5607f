/*
 * Converts between display units and the controller's 4096-step scale and divides by 256 or 65536
 * with optional rounding; the functions keep no state between calls.
 */
#include "Application/Regler/Festkomma.h"

#include <cmath>

T_INTEGER32 div_256(T_INTEGER32 value, bool runden)
{
    const int64_t v = int64_t(value) + (runden ? 128 : 0);
    return T_INTEGER32(v >> 8);
}

T_INTEGER16 div_65536(T_INTEGER32 value, bool runden)
{
    const int64_t v = int64_t(value) + (runden ? 32768 : 0);
    return T_INTEGER16(uint16_t(uint64_t(v >> 16)));
}

T_INTEGER16 anz_to_bit(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e)
{
    const T_INTEGER16 d = T_INTEGER16(uint16_t(e - a));
    if (d == 0)
        return 0;
    // With a = 0, e = 400 and wert = 100 this gives (400 + 819200) / 800 = 1024, a quarter of
    // 4096.
    return T_INTEGER16((T_INTEGER32(d) + (T_INTEGER32(wert) - a) * 8192) / (2 * T_INTEGER32(d)));
}

T_INTEGER16 norm_to_bit(T_FLOAT32 anteil)
{
    if (std::isnan(anteil))
        return 0;
    const double v = std::trunc(double(anteil) * 4096.0 + 0.5);
    return T_INTEGER16(v > 32767.0 ? 32767.0 : v < -32768.0 ? -32768.0 : v);
}

T_INTEGER16 bit_to_anz(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e)
{
    const int64_t p = int64_t(wert) * (T_INTEGER32(e) - a) * 16 + 32768;
    return T_INTEGER16(uint16_t(a + T_INTEGER16(uint16_t(uint64_t(p >> 16)))));
}
