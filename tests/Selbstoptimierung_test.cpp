// Self-optimisation: its phases on a scripted actual value, the derived
// parameters and their limits, the time-outs, two-point cooling, and a
// stepped run on the simulator's plant.

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/Selbstoptimierung.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Zonenregelung.h"
#include "support/HostRoot.h"
#include "support/Regelkreis.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

T_INTEGER32 para0(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }

class OptTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    void SetUp() override
    {
        rz[0].w = W;
        rz[0].optphase = 1;
        put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
    }

    T_INTEGER16 schritt(T_INTEGER32 x)
    {
        rz[0].x = T_INTEGER16(x);
        pid_optTQB(0);
        return rz[0].y;
    }

    // A whole run from 300 units below the set point: heating up to the
    // switch point w - 205, a peak UEBER units above it, and a phase 4 of
    // SCHRITTE steps (the last one 4 units below the peak); then the
    // evaluation.
    void lauf(T_INTEGER32 ueber, int schritte)
    {
        schritt(W - 300); // request seen
        schritt(W - 300); // phase 2 ends at once
        schritt(W - 205); // phase 3 reaches the switch point
        for (int i = 1; i < schritte; ++i)
            schritt(W - 205 + ueber);
        schritt(W - 205 + ueber - 4);
        ASSERT_EQ(rz[0].optphase, 5);
        schritt(W - 300); // evaluation
    }

    static constexpr T_INTEGER32 W = 1000;
};

TEST_F(OptTest, FarBelowTheSetPointItHeatsTo205UnitsBelowThenCools)
{
    rz[0].y = 123;
    EXPECT_EQ(schritt(W - 300), 123) << "request seen, output unchanged";
    EXPECT_EQ(rz[0].optphase, 2);
    EXPECT_EQ(schritt(W - 300), -4095);
    EXPECT_EQ(rz[0].optphase, 3);
    EXPECT_EQ(rz[0].optdiff, 205);
    EXPECT_EQ(schritt(W - 206), 4095);
    EXPECT_EQ(schritt(W - 205), -4095);
    EXPECT_EQ(rz[0].optphase, 4);
    EXPECT_EQ(rz[0].x_max_opt, W - 205);

    // Closer than 205 but beyond 123 units: heats up to the set point itself.
    rz[0].optphase = 2;
    schritt(W - 150);
    EXPECT_EQ(rz[0].optphase, 3);
    EXPECT_EQ(rz[0].optdiff, 0);
}

TEST_F(OptTest, OvershootAndTurnTimeGiveTheParameters)
{
    struct Fall {
        T_INTEGER32 ueber;
        int schritte;
        bool extern_;
        T_INTEGER32 xp, xpK, tv, tn;
    };
    const Fall faelle[] = {
        {5, 100, false, 20, 40, 30, 150},    // XP at its lower bound
        {60, 100, false, 150, 300, 30, 150}, // and its upper bound
        {10, 10, false, 30, 60, 7, 35},      // TV at least 7 s
        {10, 100, true, 20, 40, 14, 70},     // external sensor
        {30, 100, true, 60, 120, 14, 70},
        {10, 500, false, 30, 60, 150, 750},  // 500 x 77 does not fit 16 bits
        {10, 1000, false, 30, 60, 200, 1000}, // TV at its upper limit
    };
    for (const Fall &f : faelle) {
        SetUp();
        put_parameter(SENSOR_STATUS, 0, f.extern_ ? 1 : 0, NUR_RAM, FALSE);
        opt_fertig_flag = 0;
        lauf(f.ueber, f.schritte);
        const std::string fall = std::to_string(f.ueber) + "/" + std::to_string(f.schritte);
        EXPECT_EQ(para0(XP_H), f.xp) << fall;
        EXPECT_EQ(para0(XP_K), f.xpK) << fall;
        EXPECT_EQ(para0(TV_H), f.tv) << fall;
        EXPECT_EQ(para0(TV_K), f.tv) << fall;
        EXPECT_EQ(para0(TN_H), f.tn) << fall;
        EXPECT_EQ(para0(TN_K), f.tn) << fall;
        EXPECT_EQ(rz[0].optphase, 0) << fall;
        EXPECT_EQ(rz[0].y, 0) << fall;
        EXPECT_EQ(rz[0].status_err & 0x08, 0) << fall;
        EXPECT_EQ(para0(OPTIMIERUNG), 0) << fall;
        EXPECT_TRUE(opt_fertig_flag) << fall;
    }
}

TEST_F(OptTest, UnderRemoteControlNoFinishedMessage)
{
    sio_remote = true;
    opt_fertig_flag = 0;
    lauf(10, 100);
    sio_remote = false;
    EXPECT_FALSE(opt_fertig_flag);
    EXPECT_EQ(para0(XP_H), 30);
}

TEST_F(OptTest, EachPhaseEndsWithAnErrorAfterTwoHours)
{
    struct Fall {
        T_INTEGER32 x;    // keeps the phase from ending
        T_UNSIGNED8 phase;
        T_INTEGER16 yZuletzt;
    };
    for (const Fall &f : {Fall{W, 2, -4095}, Fall{W - 300, 3, 0}, Fall{W, 4, 0}}) {
        SetUp();
        rz[0].status_err = 0;
        rz[0].optphase = f.phase;
        rz[0].optdiff = 205;
        rz[0].time1_opt = 0;
        for (int i = 0; i < 24000; ++i)
            schritt(f.x);
        ASSERT_EQ(rz[0].optphase, f.phase);
        EXPECT_EQ(schritt(f.x), f.yZuletzt) << int(f.phase);
        EXPECT_EQ(rz[0].optphase, 0);
        EXPECT_TRUE(rz[0].status_err & 0x08) << int(f.phase);
        EXPECT_EQ(para0(OPTIMIERUNG), 0);
    }
}

TEST_F(OptTest, InTwoPointConfigurationTheCoolingPhasesCool)
{
    put_parameter(CONF, 0, 1, NUR_RAM, FALSE);
    load_mb_konstanten(0);
    ASSERT_TRUE(konf(KONF_ZWEIPUNKT));
    schritt(W);
    schritt(W); // phase 2: cooling
    EXPECT_TRUE(Kuehlen_1_Aktiv && Kuehlen_2_Aktiv);
    schritt(W - 300); // phase 3: heating
    schritt(W - 300);
    EXPECT_FALSE(Kuehlen_1_Aktiv || Kuehlen_2_Aktiv);
    schritt(W - 205); // phase 4: cooling
    EXPECT_TRUE(Kuehlen_1_Aktiv && Kuehlen_2_Aktiv);
    schritt(W - 210);
    EXPECT_FALSE(Kuehlen_1_Aktiv || Kuehlen_2_Aktiv) << "phase 5: off";
    status_lock_cool_kaskade = true;
    rz[0].optphase = 2;
    schritt(W);
    EXPECT_FALSE(Kuehlen_1_Aktiv || Kuehlen_2_Aktiv) << "the cascade lock keeps cooling off";
}

// ---- stepped against the simulator's plant ----

struct Tuning {
    T_INTEGER32 xp, tn, tv;
};

Regelkreis::Antwort Sprung(const Tuning *t)
{
    HostRoot root;
    UnitHarness h;
    Regelkreis k(h, 20.0);
    if (t) {
        put_parameter(XP_H, 0, T_INTEGER16(t->xp), NUR_RAM, FALSE);
        put_parameter(TN_H, 0, T_INTEGER16(t->tn), NUR_RAM, FALSE);
        put_parameter(TV_H, 0, T_INTEGER16(t->tv), NUR_RAM, FALSE);
    }
    k.Einschalten(60);
    k.Laufen(45 * 60);
    return k.Auswerten(0, 60.0, 0.5);
}

// On the default plant (heater element, flow line and thermowell between
// heater and sensor) the switch from full heating to full cooling leaves a
// peak and a turn time to measure: the times come from the plant, not from
// their floor. The overshoot it measures stays a few units, so the band
// stays at its floor of 20; that narrow band overshoots a set-point step
// more than the factory tuning does, but settles far sooner.
TEST(SelbstoptimierungStrecke, From20DegreesItFinishesWithTimesOfThePlantAndSettlesSooner)
{
    Tuning t{};
    {
        HostRoot root;
        UnitHarness h;
        ASSERT_EQ(h.sim().plant().parameters().heatPath.lumped, 0.0);
        Regelkreis k(h, 20.0);
        k.Einschalten(60);
        k.Laufen(15); // past the start delay
        put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
        rz[0].optphase = 1; // as the side effect of OPTIMIERUNG = 1 does
        int sekunden = 0;
        while (rz[0].optphase != 0 && sekunden < 3600) {
            k.Laufen(1);
            ++sekunden;
        }
        ASSERT_EQ(rz[0].optphase, 0) << "finished within an hour";
        EXPECT_EQ(rz[0].status_err & 0x08, 0) << "without error";
        t = {para0(XP_H), para0(TN_H), para0(TV_H)};
        std::printf("self-optimisation from 20 degC: %d s, XP_H %d (0.1 %%), TN_H %d s, TV_H %d s\n", sekunden,
                    int(t.xp), int(t.tn), int(t.tv));
        CheckStackCountDelay(); // the storage thread's queue, written at once
        for (T_INTEGER16 p : {XP_H, XP_K, TN_H, TN_K, TV_H, TV_K}) {
            EXPECT_EQ(check_scan_grenzen(p, 0, para0(p)), 0) << p;
            EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_WERT), para0(p)) << p << " stored";
        }
        EXPECT_GE(t.xp, 20);
        EXPECT_LE(t.xp, 150);
        EXPECT_GT(t.tv, 7) << "not raised to its floor";
        EXPECT_LT(t.tv, get_scan_grenze(TV_H, 0, true)) << "nor cut at its upper limit";
        EXPECT_EQ(t.tn, 5 * t.tv);
    }
    const Regelkreis::Antwort vorgabe = Sprung(nullptr), optimiert = Sprung(&t);
    std::printf("step 20 -> 60 degC: default %.2f K overshoot, %.0f s to +-0.5 K; self-optimised %.2f K, %.0f s\n",
                vorgabe.ueberschwingenK, vorgabe.ausregelzeitS, optimiert.ueberschwingenK, optimiert.ausregelzeitS);
    ASSERT_GE(optimiert.ausregelzeitS, 0);
    EXPECT_LE(optimiert.ausregelzeitS, 0.8 * vorgabe.ausregelzeitS);
    EXPECT_LE(optimiert.ueberschwingenK, 3.5);
    EXPECT_LE(std::fabs(optimiert.abweichungK), 0.1);
}

} // namespace
