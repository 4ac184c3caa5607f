// Trend rings: the sampling cadences of the four rings, their wrap and the
// restart delay; ten minutes of stepped operation fill the rings.

#include "Application/Regler/Drpara.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/WorkerThreads.h"
#include "support/EinheitenHaken.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/UnitHarness.h"
#include "support/XvfbEinheit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace {

class IstwertListen : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        for (cIstwertEintrag **r : ringe)
            *r = new cIstwertEintrag(); // never freed, as in the unit
        vIstwertListenZuruecksetzen();
        NeustartVerz = 0;
    }
    void TearDown() override { SetzeParameterZurueck(); }

    // One sampling step with the set point at WERT and each actual value a
    // fixed distance above it, so that a sample shows its step and row.
    static void schritt(T_INTEGER16 wert)
    {
        const T_INTEGER16 reihen[] = {SOLLWERT_AKT,       ISTWERT_INTERN,   ISTWERT_EXT,
                                      ISTWERT_RUECKLAUF,  ISTWERT_DURCHFLUSS, ISTWERT_DRUCK_VL,
                                      ISTWERT_DRUCK_BEHAELTER};
        for (int k = 0; k < 7; ++k)
            put_parameter(reihen[k], 0, T_INTEGER16(wert + 1000 * k), NUR_RAM, FALSE);
        AktuallisiereListe();
    }
    // The set points a ring holds, oldest first.
    static std::vector<int> sollwerte(const cIstwertEintrag &r)
    {
        std::vector<int> v;
        const int n = r.Anzahl();
        const int start = r.Reset ? 0 : r.ListIndex.load();
        for (int i = 0; i < n; ++i)
            v.push_back(r.SollWertAkt[(start + i) % ISTWERT_LISTE_LAENGE]);
        return v;
    }

    cIstwertEintrag **ringe[4] = {&IstWertEintrag1Min10Min, &IstWertEintrag1h, &IstWertEintrag5h, &IstWertEintrag24h};
};

TEST_F(IstwertListen, RingsSampleAtTheirCadencesAndWrapAfter600)
{
    for (int n = 1; n <= 600; ++n)
        schritt(T_INTEGER16(n));

    const cIstwertEintrag &r10 = *IstWertEintrag1Min10Min;
    EXPECT_EQ(r10.ListIndex, 0);
    EXPECT_FALSE(r10.Reset);
    EXPECT_EQ(r10.Anzahl(), 600);
    EXPECT_EQ(r10.SollWertAkt[0], 1);
    EXPECT_EQ(r10.SollWertAkt[599], 600);
    EXPECT_EQ(r10.IstWertRegelung[599], 1600);
    EXPECT_EQ(r10.IstWertDruckBehaelter[599], 6600);

    // 1 hour: steps 3, 9, 15, 21, 27 of every 30; 5 hours: step 30;
    // 24 hours: step 144.
    std::vector<int> stunde, fuenf;
    for (int n = 1; n <= 600; ++n) {
        const int imZyklus = (n - 1) % 30;
        if (imZyklus == 2 || imZyklus == 8 || imZyklus == 14 || imZyklus == 20 || imZyklus == 26)
            stunde.push_back(n);
        if (imZyklus == 29)
            fuenf.push_back(n);
    }
    EXPECT_EQ(sollwerte(*IstWertEintrag1h), stunde);
    EXPECT_EQ(stunde.size(), 100u);
    EXPECT_EQ(sollwerte(*IstWertEintrag5h), fuenf);
    EXPECT_EQ(sollwerte(*IstWertEintrag24h), (std::vector<int>{144, 288, 432, 576}));
    EXPECT_EQ(IstWertEintrag24h->IstWertRuecklauf[0], 3144);

    // Wrapped: the next sample overwrites the oldest.
    schritt(601);
    EXPECT_EQ(r10.ListIndex, 1);
    EXPECT_EQ(sollwerte(r10).front(), 2);
    EXPECT_EQ(sollwerte(r10).back(), 601);
}

TEST_F(IstwertListen, NothingChangesDuringTheRestartDelay)
{
    schritt(1);
    schritt(2);
    NeustartVerz = 3;
    for (int n = 0; n < 200; ++n)
        schritt(99);
    EXPECT_EQ(sollwerte(*IstWertEintrag1Min10Min), (std::vector<int>{1, 2}));
    EXPECT_EQ(IstWertEintrag1h->Anzahl(), 0);
    // The step counters waited as well: the third sampling step is the
    // 1-hour ring's first.
    NeustartVerz = 0;
    schritt(3);
    EXPECT_EQ(sollwerte(*IstWertEintrag1h), std::vector<int>{3});
}

TEST_F(IstwertListen, TenMinutesOfSteppedOperationFillTheTenMinuteRing)
{
    HostRoot root;
    UnitHarness h;
    SpeicherZyklusZuruecksetzen();
    h.start();
    // The zone control counts the restart delay down in its first steps.
    NeustartVerz = 0;
    for (int takt = 0; takt < 12000; ++takt) { // 50 ms storage ticks
        h.step(5);
        SpeicherTakt();
    }
    EXPECT_EQ(IstWertEintrag1Min10Min->Anzahl(), 600);
    EXPECT_EQ(IstWertEintrag1h->Anzahl(), 100);
    EXPECT_EQ(IstWertEintrag5h->Anzahl(), 20);
    EXPECT_EQ(IstWertEintrag24h->Anzahl(), 4);
    // The samples are the acquisition's actual values (water at room
    // temperature), not empty slots.
    EXPECT_GT(IstWertEintrag1Min10Min->IstWertRegelung[599], 10);
}

// Samples taken before a change of the units are drawn in the units in
// force: a set point of 47 degC sampled in degC, then in 0.1 degC (470),
// then in degF (117) reads 117 in every slot of the 10-minute and the
// 1-hour ring; 4.0 bar sampled in bar and in psi (58) reads 40 tenths of a
// bar again; 60.0 l/min sampled in l/min and in m3/h (3.6) reads 15.8
// gal/min. The units are written as a remote peer writes them.
TEST_F(IstwertListen, SamplesFollowEveryUnitChange)
{
    vFkt_EinheitenMerken();
    put_parameter_pre(DRUCK_EINHEITEN, 0, 1, SPEICHERN, true, true);
    // The plant as the unit measures it in the units of each phase: set
    // point (and the temperatures), supply pressure, flow.
    const struct {
        T_INTEGER16 grad, druck, fluss;
        T_INTEGER16 temperatur, bar, durchfluss;
    } phasen[] = {
        {0, 1, 1, 47, 40, 600},  // degC, tenths of bar, tenths of l/min
        {2, 2, 2, 470, 58, 36},  // tenths of degC, psi, tenths of m3/h
        {1, 1, 3, 117, 40, 158}, // degF, tenths of bar, tenths of gal/min
    };
    for (const auto &p : phasen) {
        put_parameter_pre(GRAD_C_F, 0, p.grad, SPEICHERN, true, true);
        put_parameter_pre(DRUCK_EINHEITEN, 0, p.druck, SPEICHERN, true, true);
        put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, p.fluss, SPEICHERN, true, true);
        // The samples held are in the new units as soon as the change is
        // made, not only from the next sampling step on: a chart shown
        // meanwhile draws them with the new scale.
        if (IstWertEintrag1Min10Min->Anzahl() > 0) {
            SCOPED_TRACE("before the next sample, units " + std::to_string(p.grad));
            EXPECT_EQ(IstWertEintrag1Min10Min->SollWertAkt[0], p.temperatur);
            EXPECT_EQ(IstWertEintrag1Min10Min->IstWertDruckVorl[0], p.bar);
            EXPECT_EQ(IstWertEintrag1Min10Min->IstWertDurchFluss[0], p.durchfluss);
        }
        for (int n = 0; n < 10; ++n) {
            for (T_INTEGER16 t : {SOLLWERT_AKT, ISTWERT_INTERN, ISTWERT_EXT, ISTWERT_RUECKLAUF})
                put_parameter(t, 0, p.temperatur, NUR_RAM, FALSE);
            put_parameter(ISTWERT_DRUCK_VL, 0, p.bar, NUR_RAM, FALSE);
            put_parameter(ISTWERT_DRUCK_BEHAELTER, 0, p.bar, NUR_RAM, FALSE);
            put_parameter(ISTWERT_DURCHFLUSS, 0, p.durchfluss, NUR_RAM, FALSE);
            AktuallisiereListe();
        }
    }
    for (const cIstwertEintrag *r : {IstWertEintrag1Min10Min, IstWertEintrag1h}) {
        ASSERT_GE(r->Anzahl(), 5);
        for (int i = 0; i < r->Anzahl(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            for (const std::atomic<T_INTEGER16> *t :
                 {r->SollWertAkt, r->IstWertRegelung, r->IstWertExtern, r->IstWertRuecklauf})
                EXPECT_EQ(t[i], 117);
            EXPECT_EQ(r->IstWertDruckVorl[i], 40);
            EXPECT_EQ(r->IstWertDruckBehaelter[i], 40);
            EXPECT_EQ(r->IstWertDurchFluss[i], 158);
        }
    }
}

// A sampling step that comes at any step of a unit change (after the unit
// parameter, after each list, after the actual values), for each unit
// parameter, there and back: every sample held is the plant's value in the
// units the ring is in, and the step is taken once, when the change is
// complete (not between: 47 degC labelled degF and converted once more
// would read 47 beside 117).
TEST_F(IstwertListen, ASampleDuringAUnitChangeIsTakenInTheNewUnits)
{
    vFkt_EinheitenMerken();
    put_parameter_pre(DRUCK_EINHEITEN, 0, 1, SPEICHERN, true, true);
    // The plant in degC, bar, l/min and in the other unit of each change.
    const struct {
        T_INTEGER16 parameter, von, nach;
        T_INTEGER16 temperatur[2], druck[2], fluss[2];
    } wechsel[] = {
        {GRAD_C_F, 0, 1, {47, 117}, {40, 40}, {600, 600}},
        {DRUCK_EINHEITEN, 1, 2, {47, 47}, {40, 58}, {600, 600}},
        {DURCHFLUSS_EINHEITEN, 1, 2, {47, 47}, {40, 40}, {600, 36}},
        {DURCHFLUSS_EINHEITEN, 1, 3, {47, 47}, {40, 40}, {600, 158}},
    };
    auto messe = [](T_INTEGER16 t, T_INTEGER16 p, T_INTEGER16 f) {
        for (T_INTEGER16 i : {SOLLWERT_AKT, ISTWERT_INTERN, ISTWERT_EXT, ISTWERT_RUECKLAUF})
            put_parameter(i, 0, t, NUR_RAM, FALSE);
        put_parameter(ISTWERT_DRUCK_VL, 0, p, NUR_RAM, FALSE);
        put_parameter(ISTWERT_DRUCK_BEHAELTER, 0, p, NUR_RAM, FALSE);
        put_parameter(ISTWERT_DURCHFLUSS, 0, f, NUR_RAM, FALSE);
    };
    for (const auto &w : wechsel) {
        for (int schritt = 1; schritt <= 4; ++schritt) {
            for (int richtung = 0; richtung < 2; ++richtung) {
                const int neu = 1 - richtung;
                SCOPED_TRACE("parameter " + std::to_string(w.parameter) + " to " + std::to_string(neu ? w.nach : w.von)
                             + ", sample at step " + std::to_string(schritt));
                messe(w.temperatur[richtung], w.druck[richtung], w.fluss[richtung]);
                AktuallisiereListe();
                const int vorher = IstWertEintrag1Min10Min->Anzahl();
                int gesehen = 0;
                {
                    EinheitenHaken haken([&](int s) {
                        if (s != schritt)
                            return;
                        ++gesehen;
                        AktuallisiereListe();
                        EXPECT_EQ(IstWertEintrag1Min10Min->Anzahl(), vorher) << "no sample between two steps";
                    });
                    put_parameter_pre(w.parameter, 0, neu ? w.nach : w.von, SPEICHERN, true, true);
                }
                if (gesehen == 0)
                    continue; // this change has no such step
                EXPECT_EQ(IstWertEintrag1Min10Min->Anzahl(), vorher + 1) << "the sample, taken at the end";
                const cIstwertEintrag *r = IstWertEintrag1Min10Min;
                for (int i = 0; i < r->Anzahl(); ++i) {
                    SCOPED_TRACE("slot " + std::to_string(i));
                    for (const std::atomic<T_INTEGER16> *t :
                         {r->SollWertAkt, r->IstWertRegelung, r->IstWertExtern, r->IstWertRuecklauf})
                        ASSERT_EQ(t[i], w.temperatur[neu]);
                    ASSERT_EQ(r->IstWertDruckVorl[i], w.druck[neu]);
                    ASSERT_EQ(r->IstWertDruckBehaelter[i], w.druck[neu]);
                    ASSERT_EQ(r->IstWertDurchFluss[i], w.fluss[neu]);
                }
            }
        }
    }
}

// An actual value computed before a unit change, in the old unit, is not
// written after it or during it; one computed after is.
TEST_F(IstwertListen, AnActualValueOfTheOldUnitsIsNotWrittenAfterAChange)
{
    vFkt_EinheitenMerken();
    put_parameter(ISTWERT_INTERN, 0, 47, NUR_RAM, FALSE);
    const T_UNSIGNED32 vorher = u32Fkt_EinheitenStand();
    {
        EinheitenHaken haken([](int s) {
            if (s == EINHEITEN_SCHRITT_PARAMETER) {
                EXPECT_FALSE(bFkt_IstwertSchreiben(u32Fkt_EinheitenStand(), ISTWERT_INTERN, 0, 48)) << "during";
            }
        });
        put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN, true, true);
    }
    EXPECT_EQ(para(ISTWERT_INTERN), 117);
    EXPECT_FALSE(bFkt_IstwertSchreiben(vorher, ISTWERT_INTERN, 0, 47)) << "computed before";
    EXPECT_EQ(para(ISTWERT_INTERN), 117);
    EXPECT_TRUE(bFkt_IstwertSchreiben(u32Fkt_EinheitenStand(), ISTWERT_INTERN, 0, 118));
    EXPECT_EQ(para(ISTWERT_INTERN), 118);
}

// Neither the trend's sampling step nor the writer of an actual value
// waits for a unit change another thread is making (the storage thread and
// the idle loop are not held up by a long change): both return while the
// change still holds its lock. The value of the old units is dropped; the
// sample is taken when the change ends, in the new units.
TEST_F(IstwertListen, NeitherTheSamplerNorAnActualValuesWriterWaitsForAChange)
{
    vFkt_EinheitenMerken();
    for (T_INTEGER16 i : {SOLLWERT_AKT, ISTWERT_INTERN, ISTWERT_EXT, ISTWERT_RUECKLAUF})
        put_parameter(i, 0, 47, NUR_RAM, FALSE);
    AktuallisiereListe();
    const T_UNSIGNED32 vorher = u32Fkt_EinheitenStand();
    std::future<bool> schreiber;
    std::future<void> probe;
    bool schreiberZurueck = false, probeZurueck = false;
    {
        EinheitenHaken haken([&](int s) {
            if (s != EINHEITEN_SCHRITT_PARAMETER)
                return;
            schreiber = std::async(std::launch::async, [vorher] {
                return bFkt_IstwertSchreiben(vorher, ISTWERT_INTERN, 0, 48);
            });
            probe = std::async(std::launch::async, [] { AktuallisiereListe(); });
            // The bound only ends the wait: a step that waits for the change
            // would return after this hook, once the change is done.
            const auto frist = std::chrono::milliseconds(Frist(5000));
            schreiberZurueck = schreiber.wait_for(frist) == std::future_status::ready;
            probeZurueck = probe.wait_for(frist) == std::future_status::ready;
            EXPECT_EQ(IstWertEintrag1Min10Min->Anzahl(), 1) << "a sample between the unit and its conversion";
        });
        put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN, true, true);
    }
    EXPECT_TRUE(schreiberZurueck) << "the actual value's writer waited for the change";
    EXPECT_TRUE(probeZurueck) << "the sampling step waited for the change";
    EXPECT_FALSE(schreiber.get()) << "a value of the old units written";
    probe.get();
    EXPECT_EQ(para(ISTWERT_INTERN), 117);
    const cIstwertEintrag &r = *IstWertEintrag1Min10Min;
    ASSERT_EQ(r.Anzahl(), 2) << "the sample asked for during the change, taken at its end";
    EXPECT_EQ(r.IstWertRegelung[0], 117);
    EXPECT_EQ(r.IstWertRegelung[1], 117);
}

} // namespace

