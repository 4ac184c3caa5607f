// Measuring-range scaling and linearisation.

#include "Application/Regler/QZMLIB/Messbereich.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Messbereich, Normalising)
{
    EXPECT_FLOAT_EQ(f32Fkt_MbToNorm(250, 0, 1000), 0.25f);
    // An empty range gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(f32Fkt_MbToNorm(5, 7, 7), 0.0f);
    EXPECT_FLOAT_EQ(f32Fkt_MbToNorm(-300, -300, 4000), 0.0f);
    // The width is 65535, which does not fit 16 bits; the difference has to be formed in a wider
    // type.
    EXPECT_FLOAT_EQ(f32Fkt_MbToNorm(32767, -32768, 32767), 1.0f) << "a range wider than 16 bits";
}

TEST(Messbereich, ScalingIntoTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Fall {
        float f;
        // begrenzt is held within a..e, frei only within 16 bits. Rounding adds 0.5 to the product
        // and truncates towards zero: 0.995 gives 99.5 + 0.5, so 100, but -0.1 gives -10 + 0.5, so
        // -9.
        T_INTEGER16 a, e, begrenzt, frei;
    } faelle[] = {
        {0.5f, -300, 4000, 1850, 1850}, {1.2f, 0, 100, 100, 120},  {-0.1f, 0, 100, 0, -9},
        {0.0f, 0, 100, 0, 0},           {0.994f, 0, 100, 99, 99}, {0.995f, 0, 100, 100, 100},
        {0.5f, 100, 0, 0, 51},        {nan, 0, 100, 0, 0},      {1e30f, 0, 100, 100, 32767}, {-1e30f, 0, 100, 0, -32768},
        {1.0f, -32768, 32767, 32767, 32767},
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(i16Fkt_NormToMb(f.f, f.a, f.e), f.begrenzt) << f.f << " in " << f.a << ".." << f.e;
        EXPECT_EQ(i16Fkt_NormToMbOhneBeGrenzung(f.f, f.a, f.e), f.frei) << f.f << " in " << f.a << ".." << f.e;
    }
}

TEST(Messbereich, LinearisingBySegment)
{
    STR_LinTabelleFloat kennlinie{};
    for (int k = 0; k < 16; ++k) {
        kennlinie.f32_Faktor[k] = 2.0f;
        // The offset equals the segment number, so each result shows which segment was used: 0.999
        // * 16 = 15.98, segment 15.
        kennlinie.f32_Offset[k] = static_cast<float>(k);
    }
    EXPECT_FLOAT_EQ(f32Fkt_fLinearisierung(0.999f, kennlinie), 0.999f * 2.0f + 15.0f);
    EXPECT_FLOAT_EQ(f32Fkt_fLinearisierung(0.0625f, kennlinie), 0.125f + 1.0f) << "segment 1 starts at 1/16";
    EXPECT_FLOAT_EQ(f32Fkt_fLinearisierung(0.01f, kennlinie), 0.02f);
    // Only values strictly between 0 and 1 are linearised; 1.0 would otherwise select segment 16,
    // beyond the table.
    for (float f : {1.0f, 0.0f, -0.5f, 3.0f})
        EXPECT_FLOAT_EQ(f32Fkt_fLinearisierung(f, kennlinie), f);
    EXPECT_TRUE(std::isnan(f32Fkt_fLinearisierung(std::numeric_limits<float>::quiet_NaN(), kennlinie)));
}

} // namespace
