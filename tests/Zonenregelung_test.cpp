// The zone control cycle: controller constants, set-point ramp and
// cooling-rate limit, dead band, film and start-up limits, heater stages,
// time proportioning, releases, delays and output parameters; and stepped
// runs against the simulator's plant.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Zonenregelung.h"
#include "support/HostRoot.h"
#include "support/Regelkreis.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Writes a parameter to RAM only. The value is cut to 16 bits, so it must fit T_INTEGER16. Where a
// test needs constants derived from the parameter, it calls calc_parameter or load_mb_konstanten
// afterwards.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

// Zone 0 runs here without real time. A test sets parameters and flags, calls schritt or one stage
// of the cycle directly, then reads rz[0] and the output globals. One step stands for 0.3 s, so
// 200 steps make a minute.
class ZonenTest : public ::testing::Test {
protected:
    // Declared before the harness, so the root is in place when the harness is built and is
    // destroyed after it.
    HostRoot root;
    UnitHarness h; // every controller global at its start state

    void SetUp() override
    {
        // All three flags must be set for a step to produce output. Tests of switching off or of a
        // missing release clear one of them again.
        ses_ein_flag = true;
        out01_flag = true;
        out02_flag = true;
        calc_parameter(0);
    }

    // One zone step with the target W of the set-point selection and the
    // actual value X.
    void schritt(T_INTEGER16 w, T_INTEGER16 x, int n = 1)
    {
        // Both inputs are written anew before each step because zone_runTQB leaves the ramped set
        // point in rz[0].w. Without this the second step would take the ramp's own value as its
        // target.
        for (int i = 0; i < n; ++i) {
            rz[0].w = w;
            rz[0].x = x;
            zone_runTQB(0);
        }
    }
};

// Percentages scale to 4096 and temperatures to 4096 units over the 430 K from -30 to 400. So 80 %
// cooling gives -3276.8, rounded to -3277, 1.0 K gives 9.5, cut to 9, and 120 s give 400 steps of
// 0.3 s. Of the two heating limits the smaller one counts.
TEST_F(ZonenTest, ControllerConstantsFollowTheirParameters)
{
    setze(DEAD_BAND, 10);       // 1.0 K
    setze(LIMIT_HEAT, 50);      // smaller than STELL_MAX_HEIZEN 100
    setze(STELL_MAX_KUEHLEN, 80);
    setze(BEGR_STELLG_STARTUP_WERT, 15);
    setze(BEGR_STELLG_STARTUP_ZEIT, 120);
    setze(OFFSET_REG_COOL, 10);
    calc_parameter(0);
    EXPECT_EQ(rz[0].dead_band, 9);
    EXPECT_EQ(rz[0].y_begr_h, 2048);
    EXPECT_EQ(rz[0].y_begr_k, -3277);
    EXPECT_EQ(rz[0].y_begr_h_StartupWert, 614);
    EXPECT_EQ(rz[0].y_begr_h_StartupZeit, 400);
    EXPECT_EQ(rz[0].y_offset_reg_cool_bit, 410);
    setze(LIMIT_HEAT, 100);
    calc_parameter(0);
    EXPECT_EQ(rz[0].y_begr_h, 4096);
}

TEST_F(ZonenTest, RampStartsAtTheActualValueAndRisesOneDegreeAMinute)
{
    setze(RAMPE_STEIGEND, 10); // 1.0 K/min
    // 50 degrees is 80 / 430 * 4096, about 762 units, and 100 degrees about 1238. The target is
    // far enough away that the ramp is still moving after a minute.
    const T_INTEGER16 ziel = anz_to_bit(100, -30, 400), x = anz_to_bit(50, -30, 400);
    schritt(ziel, x);
    EXPECT_EQ(rz[0].w, x) << "restarted at the actual value";
    EXPECT_EQ(get_parameter(SOLLWERT_DYNAMISCH, 0, LESE_RAM), 50);
    schritt(ziel, x, 200); // one minute
    // w_rampe holds units times 65536. The step of 3129 comes from 10 * 2^20 / 600 * 77 / 430,
    // slightly more than the exact 3121. 200 steps add about 9.55 units, which is 1 K.
    EXPECT_EQ(rz[0].w_rampe, T_INTEGER32(x) * 65536 + 200 * 3129);
    EXPECT_EQ(get_parameter(SOLLWERT_DYNAMISCH, 0, LESE_RAM), 51);
    EXPECT_TRUE(rz[0].status_regler & 0x20);

    // A target change of up to 38 units continues the ramp, more restarts it.
    const T_INTEGER32 vorher = rz[0].w_rampe;
    schritt(T_INTEGER16(ziel + 38), x);
    // A jump of exactly 38 still adds the normal increment. The jump of 39 further down is
    // measured from the new target, not from ziel, and throws the ramp back to the actual value.
    EXPECT_EQ(rz[0].w_rampe, vorher + 3129);
    schritt(T_INTEGER16(ziel + 38), x, 4); // the remembered target follows
    schritt(T_INTEGER16(ziel + 38 + 39), x);
    EXPECT_EQ(rz[0].w, x);

    // The end: the target is taken and the moving bit cleared.
    schritt(T_INTEGER16(x + 1), x, 30);
    // The large drop of the target restarts the ramp at x. One unit then takes 65536 / 3129, about
    // 21 steps, so 30 are enough to arrive.
    EXPECT_EQ(rz[0].w, x + 1);
    EXPECT_FALSE(rz[0].status_regler & 0x20);
}

TEST_F(ZonenTest, RampOfTheTenthDegreeUnitDoesNotWrapAtHighRates)
{
    setze(GRAD_C_F, 2);
    load_mb_konstanten(0);
    setze(RAMPE_STEIGEND, 9990); // r x 2^20 needs more than 32 bits
    // The first step only starts the ramp at the actual value, and the second adds one increment.
    schritt(3000, 1000, 2);
    // The product 9990 * 2^20 is about 10.5 thousand million, hence the 64-bit type. The divisions
    // follow the order of the expected integer result, 312634, or about 4.8 units a step. The
    // divisor is 4300 here, against 430 in whole degrees.
    const int64_t proSchritt = int64_t(9990) * (1 << 20) / 600 * 77 / 4300;
    EXPECT_EQ(rz[0].w_rampe, T_INTEGER32(1000 * 65536 + proSchritt));
}

TEST_F(ZonenTest, CoolingRateLimitActsOnlyAbove150Degrees)
{
    setze(AK_ABKUEHLBEGR_KUEHLEN, 10); // 1.0 K/min
    setze(RAMPE_FALLEND, 100);         // not used while the limit moves
    // 2500 units are about 232 degrees, well above the threshold. The tolerance of 0.2 units below
    // covers about four steps of 0.048 units.
    schritt(1000, 2500, 201);
    // About one minute at 1 K/min (the start restarts it once as the
    // set-point ramp hands over).
    EXPECT_NEAR(rz[0].w_AK_rampe / 65536.0, 2500 - 200 * 3129 / 65536.0, 0.2);
    // The cooling-rate limit has its own moving bit, 0x200. The set-point ramp's bit 0x20 must
    // stay clear meanwhile, or both would claim the set point.
    EXPECT_TRUE(rz[0].status_regler & 0x200);
    EXPECT_FALSE(rz[0].status_regler & 0x20);

    // Switched off while moving, it no longer holds the ramp.
    setze(AK_ABKUEHLBEGR_KUEHLEN, 0);
    schritt(1000, 2500);
    EXPECT_FALSE(rz[0].status_regler & 0x200);
    setze(AK_ABKUEHLBEGR_KUEHLEN, 10);

    vZonenregelungZuruecksetzen();
    rz[0].rampe_NeuGestartet = 0;
    rz[0].rampe_AK_NeuGestartet = 0;
    // With no falling ramp, only the cooling-rate limit could still hold the set point back. 1713
    // units are 149.8 degrees, just under the threshold of about 1714.6.
    setze(RAMPE_FALLEND, 0);
    schritt(1000, 1713, 3);
    EXPECT_EQ(rz[0].w, 1000) << "at 1713 units the target is taken at once";
}

// The constant for 1.0 K is 9 units and the comparison is strict: a deviation of 8 on either side
// gives zero, while 9 lets the 700 pass. dead_band is called alone, so w, x and y are set by hand.
TEST_F(ZonenTest, DeadBandZeroesTheOutputOnlyInThreePointConfiguration)
{
    setze(DEAD_BAND, 10);
    calc_parameter(0);
    struct Fall {
        T_INTEGER16 x;
        bool dreipunkt;
        T_INTEGER16 y;
    };
    for (const Fall &f : {Fall{992, true, 0}, Fall{1008, true, 0}, Fall{991, true, 700}, Fall{992, false, 700}}) {
        setze(CONF, f.dreipunkt ? 0 : 1);
        load_mb_konstanten(0);
        rz[0].w = 1000;
        rz[0].x = f.x;
        rz[0].y = 700;
        dead_band(0);
        EXPECT_EQ(rz[0].y, f.y) << f.x;
    }
}

// The cap falls linearly across the tolerance below the limit, here from 140 to 150 degrees. At
// 145 half remains, 4095 * 5 / 10 cut to 2047, and above 150 the cap stays at zero instead of
// turning negative.
TEST_F(ZonenTest, FilmTemperatureCapsTheHeatingBelowItsLimit)
{
    setze(FILM_LIMIT, 150);
    setze(FILM_TOLERANCE, 10);
    // Entry 3 carries the film sensor's status. It must be clear for the limit to act.
    stIoDatenZoneIn[3].u16StatusMB = 0;
    struct Fall {
        T_INTEGER16 film;
        T_INTEGER16 y;
    };
    for (const Fall &f : {Fall{140, 4095}, Fall{145, 2047}, Fall{150, 0}, Fall{170, 0}}) {
        setze(ISTWERT_FILM, f.film);
        rz[0].y = 4095;
        StellgradBegrenzungFilm(0);
        EXPECT_EQ(rz[0].y, f.y) << f.film;
    }
    // The film value is still 170 from the last case, so heating would be cut to zero here.
    rz[0].y = -2000;
    StellgradBegrenzungFilm(0);
    EXPECT_EQ(rz[0].y, -2000) << "cooling is not limited";
    stIoDatenZoneIn[3].u16StatusMB = STATUS_UEBERLAUF;
    rz[0].y = 4095;
    StellgradBegrenzungFilm(0);
    EXPECT_EQ(rz[0].y, 4095) << "a broken film sensor limits nothing";
}

TEST_F(ZonenTest, StartUpLimitOnlyInTheFirstPeriodAfterProgramStart)
{
    setze(XP_H, 0); // on/off: full output at once
    setze(BEGR_STELLG_STARTUP_ZEIT, 3); // 10 steps
    calc_parameter(0);
    // Steps 1 to 9 lie inside the period and step 10, run separately below, ends it. 614 is 15 %
    // of 4096. Step 10 is still limited although the active flag is already cleared.
    for (int i = 1; i < 10; ++i) {
        schritt(1000, 900);
        EXPECT_EQ(rz[0].y, 614) << i;
        EXPECT_TRUE(HeizenReduktionStartAktiv);
    }
    // A value is planted so that the clearing at the period's end can be seen.
    rz[0].y_i = 50.0f;
    schritt(1000, 900);
    EXPECT_EQ(rz[0].y, 614);
    EXPECT_FALSE(HeizenReduktionStartAktiv);
    EXPECT_EQ(rz[0].y_i, 0.0f) << "the period's end clears the integral";
    schritt(1000, 900);
    EXPECT_EQ(rz[0].y, 4095);

    // Off and on again: the controller waits 33 steps, then heats in full.
    ses_ein_flag = false;
    // One step must run while off, because it loads the start delay. Merely toggling the flag
    // between steps would go unnoticed.
    schritt(1000, 900);
    ses_ein_flag = true;
    schritt(1000, 900, 32); // the 33 steps count from the last step while off
    EXPECT_EQ(rz[0].y, 0) << "held after switching on";
    schritt(1000, 900);
    EXPECT_EQ(rz[0].y, 4095);
    // Switching on again does not start another start-up period.
    EXPECT_FALSE(HeizenReduktionStartAktiv);
}

TEST_F(ZonenTest, HeaterStagesShareTheOutput)
{
    setze(XP_H, 0);
    // 600 s are 2000 steps, so the limit stays active through all cases.
    setze(BEGR_STELLG_STARTUP_ZEIT, 600); // the start-up limit sets y exactly
    struct Fall {
        T_INTEGER16 heat2, anteil, prozent;
        T_INTEGER32 h1, h2;
    };
    // With a share of 60 %, stage 1 is full once y reaches 2457, and stage 2 takes the rest. At 80
    // % y is 3276: the remaining 819 is scaled by 100 / 40 to 2047. A share of 0 gives everything
    // to stage 2, and without EN_HEAT2 both follow y unsplit.
    const Fall faelle[] = {
        {1, 60, 60, 4095, 0},    {1, 60, 100, 4095, 4095}, {1, 60, 30, 2046, 0}, {1, 60, 80, 4095, 2047},
        {1, 0, 60, 0, 2457},     {1, 100, 60, 2457, 0},    {0, 60, 60, 2457, 2457},
    };
    for (const Fall &f : faelle) {
        setze(EN_HEAT2, f.heat2);
        setze(SHARE_H1, f.anteil);
        setze(BEGR_STELLG_STARTUP_WERT, f.prozent);
        calc_parameter(0);
        schritt(1000, 900);
        // Converts an output to on-time in ticks of 10 ms within the 100-tick cycle. Adding 2048
        // rounds to the nearest tick, so 2046 becomes 50.
        const auto ein = [](T_INTEGER32 h) { return T_UNSIGNED16((h * 100 + 2048) / 4095); }; // on/off: 1 s
        EXPECT_EQ(cz_max_h, 100);
        EXPECT_EQ(yz_max_h, ein(f.h1)) << f.heat2 << " " << f.anteil << " " << f.prozent;
        EXPECT_EQ(yz_max_h2, ein(f.h2)) << f.heat2 << " " << f.anteil << " " << f.prozent;
    }
}

// Cycle times are in seconds and counters in 10 ms ticks, so CYK_H 10 gives 1000. On/off heating
// shortens only the heating cycle to 100. CONF 1 or optphase 3 shortens both.
TEST_F(ZonenTest, TimeProportioningCycles)
{
    setze(CYK_H, 10);
    setze(CYK_K, 20);
    struct Fall {
        T_INTEGER16 xpH, conf;
        T_UNSIGNED8 optphase;
        T_UNSIGNED16 zh, zk;
    };
    for (const Fall &f : {Fall{30, 0, 0, 1000, 2000}, Fall{0, 0, 0, 100, 2000}, Fall{30, 1, 0, 100, 100},
                          Fall{30, 0, 3, 100, 100}}) {
        setze(XP_H, f.xpH);
        setze(CONF, f.conf);
        load_mb_konstanten(0);
        rz[0].optphase = f.optphase;
        cyk_zeiten(2048, 4095);
        EXPECT_EQ(cz_max_h, f.zh) << f.xpH << " " << f.conf << " " << int(f.optphase);
        EXPECT_EQ(cz_max_k, f.zk) << f.xpH << " " << f.conf << " " << int(f.optphase);
        // 2048 of 4095 in a 1000-tick cycle gives 500 ticks on. Full output has to equal the whole
        // cycle, as cooling shows.
        EXPECT_EQ(yz_max_h, T_UNSIGNED16((2048 * f.zh + 2048) / 4095));
        EXPECT_EQ(yz_max_k, f.zk);
    }
}

TEST_F(ZonenTest, MissingReleaseZeroesTheOutputAndKeepsTheMode)
{
    setze(XP_K, 0);
    // Cooling mode and an integral are preset, so the test can tell what the missing release
    // clears from what it keeps.
    rz[0].hk_flag = 1;
    rz[0].y_i = 500.0f;
    out02_flag = false;
    schritt(1000, 1100);
    EXPECT_EQ(rz[0].y, 0);
    EXPECT_EQ(rz[0].y_i, 0.0f);
    EXPECT_EQ(rz[0].hk_flag, 1) << "still cooling mode";
    EXPECT_EQ(yz_max_k, 0);
    out02_flag = true;
    schritt(1000, 1100);
    EXPECT_EQ(rz[0].y, -4095);
    EXPECT_EQ(yz_max_k, cz_max_k);
    schritt(1000, 900);
    EXPECT_EQ(rz[0].hk_flag, 0) << "a positive output turns to heating";
}

TEST_F(ZonenTest, CoolDownBeforeOffIgnoresSensorFaultAndDelaysButNotTheRelease)
{
    setze(XP_H, 0);
    ses_ein_flag = false;
    // 286 units are 0 degrees. Without this step while off no delay would be loaded, and the
    // cooling below would prove nothing about skipping it.
    schritt(286, 1100); // off: the start delays are loaded
    ses_ein_flag = true;
    off_60_flag = true;
    u16SenorStatusRegelFuehler = STATUS_UEBERLAUF;
    schritt(286, 1100);
    EXPECT_EQ(rz[0].y, -4095);
    EXPECT_EQ(fb_verz, 0) << "no sensor-fault delay";
    // The release outranks the cool-down: the output drops to zero in the same step.
    out02_flag = false;
    schritt(286, 1100);
    EXPECT_EQ(rz[0].y, 0);
}

TEST_F(ZonenTest, SensorFaultSwitchesOffAndHoldsTwentyStepsAfterwards)
{
    setze(XP_H, 0);
    // No start-up limit, so the output jumps straight to 4095 when the hold ends.
    setze(BEGR_STELLG_STARTUP_ZEIT, 0);
    calc_parameter(0);
    // These three lines imitate a running optimisation, which the fault has to end along with
    // clearing its parameter.
    rz[0].optphase = 3;
    rz[0].y_i = 100.0f;
    put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
    u16SenorStatusRegelFuehler = STATUS_UNTERLAUF;
    schritt(1000, 900);
    EXPECT_EQ(rz[0].y, 0);
    EXPECT_EQ(rz[0].y_i, 0.0f);
    EXPECT_EQ(rz[0].optphase, 0);
    EXPECT_EQ(get_parameter(OPTIMIERUNG, 0, LESE_RAM), 0);
    EXPECT_EQ(rz[0].status_err & 0x08, 0) << "ended without error";
    u16SenorStatusRegelFuehler = 0;
    // The hold counts from the first good step: 19 steps stay at zero and the 20th, after 6 s,
    // heats.
    schritt(1000, 900, 19);
    EXPECT_EQ(rz[0].y, 0);
    schritt(1000, 900);
    EXPECT_EQ(rz[0].y, 4095);
}

TEST_F(ZonenTest, OutputParametersInPercentAndAnalogUnits)
{
    setze(XP_H, 0);
    setze(XP_K, 0);
    setze(BEGR_STELLG_STARTUP_ZEIT, 0);
    calc_parameter(0);
    struct Fall {
        T_INTEGER16 x;
        T_INTEGER16 liveZero;
        T_INTEGER16 yAkt, heizen, kuehlen;
    };
    // Y_AKT is signed percent, while the two analog values run from 0 to 1000. A live zero lifts
    // the idle side to 200 and leaves full output at 1000. With x equal to w both sides idle at
    // 200.
    const Fall faelle[] = {
        {900, 0, 100, 1000, 0}, {900, 1, 100, 1000, 200}, {1100, 0, -100, 0, 1000},
        {1100, 1, -100, 200, 1000}, {1000, 1, 0, 200, 200},
    };
    for (const Fall &f : faelle) {
        setze(KONF_OUT_ANALOG_HEAT_LIVE_ZERO, f.liveZero);
        setze(KONF_OUT_ANALOG_COOL_LIVE_ZERO, f.liveZero);
        schritt(1000, f.x);
        EXPECT_EQ(get_parameter(Y_AKT, 0, LESE_RAM), f.yAkt) << f.x << " " << f.liveZero;
        EXPECT_EQ(get_parameter(Y_AKT_HEIZEN, 0, LESE_RAM), f.heizen) << f.x << " " << f.liveZero;
        EXPECT_EQ(get_parameter(Y_AKT_KUEHLEN, 0, LESE_RAM), f.kuehlen) << f.x << " " << f.liveZero;
    }
    // Without the diagnosis flag this step would overwrite the 555 with 1000, the full cooling
    // output.
    bDiagnoseAusgaenge = true;
    setze(Y_AKT_KUEHLEN, 555);
    schritt(1000, 1100);
    EXPECT_EQ(get_parameter(Y_AKT_KUEHLEN, 0, LESE_RAM), 555) << "the diagnosis owns the cooling output";
}

// ---- stepped against the simulator's plant ----

TEST(ZonenregelungStrecke, StepFrom20To60DegreesSettlesAndHoldsWithin0_2K)
{
    HostRoot root;
    UnitHarness h;
    Regelkreis k(h, 20.0);
    k.Einschalten(60);
    // Run time is in seconds of the simulated plant.
    k.Laufen(45 * 60);
    const Regelkreis::Antwort a = k.Auswerten(0, 60.0, 0.2);
    std::printf("step 20 -> 60 degC, default parameters: overshoot %.2f K, settled within +-0.2 K after %.0f s\n",
                a.ueberschwingenK, a.ausregelzeitS);
    ::testing::Test::RecordProperty("overshoot_K", std::to_string(a.ueberschwingenK));
    ::testing::Test::RecordProperty("settling_s", std::to_string(a.ausregelzeitS));
    // A negative time means the band was never held. The two assertions stop the test early, since
    // the largest deviation only says something after settling, with at least 10 of the 45 minutes
    // left.
    ASSERT_GE(a.ausregelzeitS, 0) << "never settled";
    ASSERT_LE(a.ausregelzeitS, 35 * 60) << "settled too late to watch 10 minutes";
    EXPECT_LE(a.groessteAbweichungK, 0.2);
    EXPECT_LT(a.ueberschwingenK, 5.0);
}

TEST(ZonenregelungStrecke, RampOfOneDegreeAMinuteIsFollowedWithin10Percent)
{
    HostRoot root;
    UnitHarness h;
    Regelkreis k(h, 20.0);
    // Set before switching on, so the ramp runs at this rate from its start.
    setze(RAMPE_STEIGEND, 10);
    k.Einschalten(60);
    k.Laufen(30 * 60);
    // Between minutes 10 and 30 the actual value rises at the ramp's rate
    // and stays within a tenth of the ramp's way behind the ramped set point.
    const auto &v = k.verlauf();
    // The course has one value per second, so these indices are 20 minutes apart. The first 10
    // minutes are left out because the plant is still catching up with the ramp.
    const double steigung = (v[30 * 60 - 1] - v[10 * 60 - 1]) / 20.0;
    // Turns the fixed-point ramp back into degrees: 65536 per unit, 4096 units over 430 K,
    // starting at -30.
    const double rampe = -30.0 + 430.0 * (rz[0].w_rampe / 65536.0) / 4096.0;
    std::printf("ramp 1.0 K/min: actual value rises %.3f K/min, %.2f K behind the ramp after 30 min\n", steigung,
                rampe - v.back());
    EXPECT_NEAR(steigung, 1.0, 0.1);
    // 30 minutes at 1 K/min from 20 degrees give 50, still short of the target of 60, so the ramp
    // is moving to the end.
    EXPECT_NEAR(rampe, 20.0 + 30.0, 1.0);
    // 3.0 K is a tenth of the 30 K the ramp has covered.
    EXPECT_LE(std::fabs(rampe - v.back()), 3.0);
}

} // namespace
