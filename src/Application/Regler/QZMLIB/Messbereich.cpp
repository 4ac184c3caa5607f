// Measuring-range scaling and linearisation (see Messbereich.h).

#include "Application/Regler/QZMLIB/Messbereich.h"

#include <cmath>
#include <cstdint>

namespace {

// a + trunc((e - a) * f + 0.5) as one fused multiply-add in single
// precision, in 32 bits. A fraction that is not a number counts as the
// range start; results beyond 32 bits saturate.
int32_t skaliert(T_FLOAT32 f, T_INTEGER16 a, T_INTEGER16 e)
{
    const float r = std::fmaf(static_cast<float>(static_cast<int32_t>(e) - a), f, 0.5f);
    if (std::isnan(r))
        return a;
    if (r >= 2147483648.0f)
        return INT32_MAX;
    if (r <= -2147483648.0f)
        return INT32_MIN;
    const int64_t summe = static_cast<int64_t>(a) + static_cast<int32_t>(r);
    return static_cast<int32_t>(summe > INT32_MAX ? INT32_MAX : summe < INT32_MIN ? INT32_MIN : summe);
}

} // namespace

T_FLOAT32 f32Fkt_MbToNorm(T_INTEGER16 x, T_INTEGER16 a, T_INTEGER16 e)
{
    const int32_t d = static_cast<int32_t>(e) - a;
    if (d == 0)
        return 0.0f;
    return static_cast<float>(static_cast<int32_t>(x) - a) / static_cast<float>(d);
}

T_INTEGER16 i16Fkt_NormToMbOhneBeGrenzung(T_FLOAT32 f, T_INTEGER16 a, T_INTEGER16 e)
{
    // Beyond 16 bits the result saturates: a wrapped value would turn a
    // reading far over its range into one far under it.
    const int32_t r = skaliert(f, a, e);
    return static_cast<T_INTEGER16>(r > INT16_MAX ? INT16_MAX : r < INT16_MIN ? INT16_MIN : r);
}

T_INTEGER16 i16Fkt_NormToMb(T_FLOAT32 f, T_INTEGER16 a, T_INTEGER16 e)
{
    const int32_t r = skaliert(f, a, e);
    if (r > e)
        return e;
    if (r > a)
        return static_cast<T_INTEGER16>(r);
    return a;
}

T_FLOAT32 f32Fkt_fLinearisierung(T_FLOAT32 f, const STR_LinTabelleFloat &kennlinie)
{
    if (!(f > 0.0f && f < 1.0f))
        return f;
    const unsigned k = static_cast<unsigned>(f * 16.0f) & 0xFFu;
    return std::fmaf(f, kennlinie.f32_Faktor[k], kennlinie.f32_Offset[k]);
}
