// The zone PID: on/off mode, integral window and reset, cooling factor,
// output filter, derivative, cooling offset and the two-point cooling
// stages.

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/PidRegler.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/Zonenregelung.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PidTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h; // every controller global at its start state

    // Output of a pid_f step at actual value X for set point W.
    T_INTEGER16 schritt(T_INTEGER16 w, T_INTEGER16 x, T_INTEGER16 kp, T_INTEGER16 tn, T_INTEGER16 tv)
    {
        return pid_f(T_INTEGER16(w - x), w, kp, tn, tv);
    }
};

TEST_F(PidTest, WithoutProportionalBandTheOutputIsOnOffAndTheIntegralZero)
{
    struct Fall {
        T_INTEGER16 e, y;
    };
    for (const Fall &f : {Fall{4, 4095}, Fall{-4, -4095}, Fall{3, 0}, Fall{-3, 0}, Fall{0, 0}}) {
        rz[0].y_i = 55.0f;
        EXPECT_EQ(pid_f(f.e, 1000, 0, 90, 18), f.y) << f.e;
        EXPECT_EQ(rz[0].y_i, 0.0f);
    }
}

TEST_F(PidTest, IntegralIsClearedOutsideItsWindowNotFrozen)
{
    // kp 30: the window is 4.18 x 30 = 125.4 units.
    rz[0].y_i = 300.0f;
    schritt(1000, 1000 - 125, 30, 90, 0);
    EXPECT_GT(rz[0].y_i, 300.0f) << "inside: integrates";
    schritt(1000, 1000 - 126, 30, 90, 0);
    EXPECT_EQ(rz[0].y_i, 0.0f);
}

TEST_F(PidTest, CoolingFactorWeakensNegativeSumsAtHighTemperatures)
{
    EXPECT_EQ(f_hk(429.0f), 1.0f);
    EXPECT_EQ(f_hk(800.0f), 1.0f); // 381 / 371 is limited to 1
    EXPECT_FLOAT_EQ(f_hk(2000.0f), 381.0f / 1571.0f);
    EXPECT_EQ(f_hk(4000.0f), 0.125f);

    // At x = 2000 a negative sum is cut to about a quarter, then filtered
    // 10:1 from a filter state of 0.
    const T_INTEGER16 y = schritt(1950, 2000, 30, 0, 0);
    const float p = (1000.0f / 30.0f) * -50.0f * (381.0f / 1571.0f);
    EXPECT_EQ(y, T_INTEGER16(std::trunc(p / 11.0f)));
    // The same difference below 15 degC is not weakened.
    EXPECT_EQ(schritt(350, 400, 30, 0, 0), T_INTEGER16(std::trunc((10.0f * p / 11.0f + (1000.0f / 30.0f) * -50.0f) / 11.0f)));
}

TEST_F(PidTest, OutputApproachesAStepOverSeveralSteps)
{
    // P only (tn 0, tv 0): e = 30 units at kp 30 is a sum of 1000.
    T_INTEGER16 y = 0;
    T_INTEGER16 alt = 0;
    for (int i = 0; i < 5; ++i) {
        y = schritt(1000, 970, 30, 0, 0);
        EXPECT_GT(y, alt);
        alt = y;
    }
    EXPECT_EQ(schritt(1000, 970, 30, 0, 0), T_INTEGER16(std::trunc(1000.0f * (1.0f - std::pow(10.0f / 11.0f, 6.0f)))));
    for (int i = 0; i < 200; ++i)
        y = schritt(1000, 970, 30, 0, 0);
    EXPECT_EQ(y, 999);
}

TEST_F(PidTest, NoIntegralWithoutTnAndNoDerivativeWithoutTv)
{
    // tn 0: the integral stays 0 however long the difference lasts.
    for (int i = 0; i < 100; ++i)
        schritt(1000, 990, 30, 0, 18);
    EXPECT_EQ(rz[0].y_i, 0.0f);

    // tv: a jump of the difference beyond 20 units gives a derivative kick
    // that is seen at once through the filter; without tv it is not there.
    const auto kick = [this](T_INTEGER16 tv) {
        rz[0].y_mittel = 0.0f;
        rz[0].e_Alt = 0.0f;
        return schritt(1000, 970, 300, 0, tv);
    };
    const T_INTEGER16 ohne = kick(0), mit = kick(3);
    EXPECT_EQ(ohne, T_INTEGER16(std::trunc((1000.0f / 300.0f) * 30.0f / 11.0f)));
    EXPECT_EQ(mit, T_INTEGER16(std::trunc(((1000.0f / 300.0f) * 30.0f + std::trunc(10.0f * (1000.0f / 300.0f) * 30.0f)) / 11.0f)));
}

TEST_F(PidTest, IntegralIsClearedOnceWhenTheSetPointMovesAfter30MinutesAway)
{
    EXPECT_TRUE(I_AnteilLoeschen_CheckRegelungAusgleich(0, 5, 1000)) << "no integral time";
    for (int i = 0; i < 6000; ++i)
        ASSERT_FALSE(I_AnteilLoeschen_CheckRegelungAusgleich(90, 5, 1000));
    EXPECT_FALSE(I_AnteilLoeschen_CheckRegelungAusgleich(90, 5, 1000)) << "set point unchanged";
    EXPECT_TRUE(I_AnteilLoeschen_CheckRegelungAusgleich(90, 5, 1001));
    EXPECT_FALSE(I_AnteilLoeschen_CheckRegelungAusgleich(90, 5, 1002)) << "counting starts again";
    // Reaching the set point within 2 units restarts the count.
    for (int i = 0; i < 5000; ++i)
        I_AnteilLoeschen_CheckRegelungAusgleich(90, 5, 1000);
    I_AnteilLoeschen_CheckRegelungAusgleich(90, 2, 1000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_FALSE(I_AnteilLoeschen_CheckRegelungAusgleich(90, 5, T_INTEGER16(1000 + i)));
}

TEST_F(PidTest, CoolingOffsetPushesANegativeOutputDown)
{
    rz[0].y_offset_reg_cool_bit = 410;
    EXPECT_EQ(pidTQB(-4, 1000, 0, 0, 0), -4095 - 410);
    EXPECT_EQ(pidTQB(4, 1000, 0, 0, 0), 4095);
    EXPECT_FALSE(Kuehlen_1_Aktiv);
}

TEST_F(PidTest, TwoPointCoolingStagesSwitchWithTheirHysteresis)
{
    // Hysteresis in tenths of a kelvin: stage 1 on 0.5 K above the set
    // point, off 4.0 K below; stage 2 on 3.0 K above, off 3.0 K below.
    put_parameter(CONF, 0, 1, NUR_RAM, FALSE);
    load_mb_konstanten(0);
    ASSERT_TRUE(konf(KONF_ZWEIPUNKT));
    struct Fall {
        T_INTEGER16 e;
        bool s1, s2;
    };
    const Fall faelle[] = {
        {-4, false, false}, // 0.4 K above: not yet (5 units)
        {-6, true, false},
        {10, true, false},  // held until 4.0 K below (38 units)
        {-30, true, true},
        {20, true, true},
        {30, true, false},  // stage 2 off beyond 29 units
        {39, false, false},
    };
    for (const Fall &f : faelle) {
        const T_INTEGER16 y = pidTQB(f.e, 1000, 30, 90, 0);
        EXPECT_EQ(Kuehlen_1_Aktiv, f.s1) << f.e;
        EXPECT_EQ(Kuehlen_2_Aktiv, f.s2) << f.e;
        EXPECT_EQ(y == -4095, f.s1 || f.s2) << f.e << ": full cooling while a stage is on, else the PID";
    }
    // The cascade lock keeps both stages off; the PID alone remains.
    status_lock_cool_kaskade = true;
    EXPECT_GT(pidTQB(-60, 1000, 30, 90, 0), -4095);
    EXPECT_FALSE(Kuehlen_1_Aktiv);
    EXPECT_FALSE(Kuehlen_2_Aktiv);
}

} // namespace
