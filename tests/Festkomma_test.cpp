// Fixed-point helpers of the controller: rounding shifts and the
// conversions between display and controller units.

#include "Application/Regler/Festkomma.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FestkommaTest, ShiftsRoundHalfUpAndFloorWithout)
{
    struct Fall {
        T_INTEGER32 wert;
        bool runden;
        T_INTEGER32 d256;
        T_INTEGER16 d65536;
    };
    const Fall faelle[] = {
        {100 * 10486, true, 4096, 16},       // 100 % to output units
        {50 * 10486, true, 2048, 8},
        {-1, false, -1, -1},                 // arithmetic shift: towards minus infinity
        {-128, true, 0, 0},
        {-129, true, -1, 0},
        {3 * 65536 + 32767, true, 896, 3},
        {3 * 65536 + 32768, true, 896, 4},
        {INT32_MAX, true, 8388608, -32768},  // no overflow in the rounding add; low 16 bits
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(div_256(f.wert, f.runden), f.d256) << f.wert;
        EXPECT_EQ(div_65536(f.wert, f.runden), f.d65536) << f.wert;
    }
}

TEST(FestkommaTest, DisplayAndControllerUnitsRoundTrip)
{
    struct Fall {
        T_INTEGER16 anzeige, a, e, bit;
    };
    const Fall faelle[] = {
        {-30, -30, 400, 0},     {400, -30, 400, 4096}, {0, -30, 400, 286},  {60, -30, 400, 857},
        {50, -30, 400, 762},    {-22, -22, 752, 0},    {600, -300, 4000, 857}, {140, -22, 752, 857},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(anz_to_bit(f.anzeige, f.a, f.e), f.bit) << f.anzeige << " in " << f.a << ".." << f.e;
        EXPECT_EQ(bit_to_anz(f.bit, f.a, f.e), f.anzeige) << f.bit << " in " << f.a << ".." << f.e;
    }
}

TEST(FestkommaTest, EmptyRangeConvertsToZeroAndValuesBelowTheRangeStayNegative)
{
    EXPECT_EQ(anz_to_bit(50, 20, 20), 0);
    EXPECT_EQ(bit_to_anz(-4096, -30, 400), -460);
    EXPECT_EQ(anz_to_bit(-460, -30, 400), -4095); // truncated toward zero
}

// A normalised actual value and a set point at the same temperature give
// the same number: over every whole degree of the degC and degF ranges
// (the channel's value is normalised over -30..400 degC, which is
// -22..752 degF). Beyond 16 bits the value is limited; NaN gives 0.
TEST(FestkommaTest, NormalisedValuesRoundAsTheSetPointConverts)
{
    for (T_INTEGER16 t = -30; t <= 400; ++t)
        ASSERT_EQ(norm_to_bit(T_FLOAT32(t + 30) / 430.0f), anz_to_bit(t, -30, 400)) << t << " degC";
    for (T_INTEGER16 t = -22; t <= 752; ++t)
        ASSERT_EQ(norm_to_bit(T_FLOAT32(t + 22) / 774.0f), anz_to_bit(t, -22, 752)) << t << " degF";

    struct Fall {
        T_FLOAT32 anteil;
        T_INTEGER16 bit;
    };
    const Fall faelle[] = {
        {0.5f, 2048}, {1.01f, 4137}, {-0.05f, -204}, {9.0f, 32767}, {-9.0f, -32768}, {NAN, 0},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(norm_to_bit(f.anteil), f.bit) << f.anteil;
}

} // namespace
