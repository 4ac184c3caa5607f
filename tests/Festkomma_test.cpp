// Fixed-point helpers of the controller: rounding shifts and the
// conversions between display and controller units.

#include "Application/Regler/Festkomma.h"

#include <gtest/gtest.h>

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

} // namespace
