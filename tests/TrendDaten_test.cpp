// Points and scales of the trend charts over rings the tests fill
// themselves: which slots a chart draws where, and the axis ranges and
// labels the samples give.

#include "Application/Anzeigen/TrendDaten.h"
#include "support/TrendUmgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace Trend;

// A ring holding ANZAHL samples written from slot 0 on (600 and more:
// wrapped), every sample WERT.
std::unique_ptr<cIstwertEintrag> Ring(int anzahl, T_INTEGER16 wert = 0)
{
    // The slots behind a short ring's index hold WERT as well, because at least the whole ring is
    // filled. A test that expects a short ring to ignore them would notice if they were read.
    auto r = std::make_unique<cIstwertEintrag>();
    TrendRinge::Fuelle(*r, std::max(anzahl, ISTWERT_LISTE_LAENGE), [=](eKurve, int) { return wert; });
    // ListIndex is the slot the next sample would go to, and Reset stays true until the ring has
    // wrapped. Ring(250) gives index 250 with Reset true; Ring(600) gives index 0 with Reset
    // false, so a full ring and an empty one differ only in Reset.
    r->ListIndex = anzahl % ISTWERT_LISTE_LAENGE;
    r->Reset = anzahl < ISTWERT_LISTE_LAENGE;
    return r;
}

void Setze(cIstwertEintrag &r, eKurve k, int slot, T_INTEGER16 wert)
{
    // Reihe() hands out the row for reading only. The cast may write to it because r itself comes
    // in as non-const. The slot is not checked here, so callers keep it within 0 to 599.
    const_cast<std::atomic<T_INTEGER16> *>(Reihe(r, k))[slot].store(wert);
}

enum eChart { LINKS, RECHTS, GROSS };

// The small charts take their slot step and pixel distance from the table Stufen, for widths of
// 300 and 240 px. The enlarged chart takes each sample at 1 px over 600 px, except at level 0,
// where 10 px a sample leaves room for 60.
sPunkte PunkteVon(eChart chart, int stufe, const sRingStand &s)
{
    switch (chart) {
    case LINKS: return Punkte(s, 300, Stufen[stufe].posTabOffset, Stufen[stufe].posScreen_offset);
    case RECHTS: return Punkte(s, 240, Stufen[stufe].posTabOffset, Stufen[stufe].posScreen_offset);
    default: return Punkte(s, 600, 1, stufe == 0 ? 10 : 1);
    }
}

TEST(TrendPunkte, ChartsDrawTheSlotsTheirLevelAndWidthGive)
{
    // Points are laid against the right edge: 30 samples at 5 px in the left chart start at 300 -
    // 30 * 5 = 150 and end at 295. A wrapped walk starts at the oldest slot, which is listIndex,
    // and goes on at slot 0 after the end. At level 1 with index 123 that is 123, 125 to 599 (239
    // points), then 0, 2 to 120 (61 points), 300 in all.
    struct Fall {
        const char *was;
        eChart chart;
        int stufe;
        int listIndex;
        bool reset;
        int anzahl, ersterSlot, letzterSlot, ersterX, letzterX;
    } faelle[] = {
        {"one sample, level 0: one end dot at the right edge", LINKS, 0, 1, true, 1, 0, 0, 295, 295},
        {"level 1, 300 samples: 150 points", LINKS, 1, 300, true, 150, 0, 298, 150, 299},
        {"level 0, 30 samples", LINKS, 0, 30, true, 30, 0, 29, 150, 295},
        {"level 0, 100 samples: the last 60", LINKS, 0, 100, true, 60, 40, 99, 0, 295},
        {"right chart, level 1, 581 samples: the last 240 of 290 points", RECHTS, 1, 581, true, 240, 100, 578, 0, 239},
        {"right chart, level 0, 30 samples", RECHTS, 0, 30, true, 30, 0, 29, 90, 235},
        {"wrapped, level 1: 300 points from the oldest, past slot 599 on at 0", LINKS, 1, 123, false, 300, 123, 120, 0,
         299},
        {"wrapped, level 4: the same ring walk", LINKS, 4, 0, false, 300, 0, 598, 0, 299},
        {"wrapped, level 0: the last 60", LINKS, 0, 123, false, 60, 63, 122, 0, 295},
        {"wrapped, level 0 across slot 0", LINKS, 0, 30, false, 60, 570, 29, 0, 295},
        {"wrapped right chart, level 2: 240 points", RECHTS, 2, 500, false, 240, 20, 498, 0, 239},
        {"wrapped right chart, level 0", RECHTS, 0, 10, false, 48, 562, 9, 0, 235},
        {"enlarged, level 1 wrapped: every sample", GROSS, 1, 0, false, 600, 0, 599, 0, 599},
        {"enlarged, level 3 wrapped at 250", GROSS, 3, 250, false, 600, 250, 249, 0, 599},
        {"enlarged, level 0 wrapped: the last 60 at 10 px", GROSS, 0, 200, false, 60, 140, 199, 0, 590},
        {"enlarged, level 0, 100 samples", GROSS, 0, 100, true, 60, 40, 99, 0, 590},
        {"enlarged, one sample", GROSS, 2, 1, true, 1, 0, 0, 599, 599},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        sRingStand s;
        s.ListIndex = f.listIndex;
        s.Reset = f.reset;
        const sPunkte p = PunkteVon(f.chart, f.stufe, s);
        // The count has to be right before the last point is asked for, since Slot() and X() take
        // anzahl - 1 below.
        ASSERT_EQ(p.anzahl, f.anzahl);
        EXPECT_EQ(p.Slot(0), f.ersterSlot);
        EXPECT_EQ(p.Slot(p.anzahl - 1), f.letzterSlot);
        EXPECT_EQ(p.X(0), f.ersterX);
        EXPECT_EQ(p.X(p.anzahl - 1), f.letzterX);
        // Between the two ends, the slots must stay inside the ring and neighbours exactly one
        // pixel step apart, also where the walk passes from the end of the ring to slot 0.
        for (int i = 0; i < p.anzahl; ++i) {
            ASSERT_GE(p.Slot(i), 0);
            ASSERT_LT(p.Slot(i), ISTWERT_LISTE_LAENGE);
            if (i > 0) {
                ASSERT_EQ(p.X(i) - p.X(i - 1), p.pixel);
            }
        }
    }
}

TEST(TrendPunkte, TheRightChartAt581SamplesDrawsEverySecondSlotFrom100To578)
{
    sRingStand s;
    // Only the index is set, as a new sRingStand stands for an unwrapped ring. 581 samples taken
    // by twos give 290 points; the chart has room for 240, so the first 50 drop out and drawing
    // begins at slot 2 * 50 = 100.
    s.ListIndex = 581;
    const sPunkte p = PunkteVon(RECHTS, 1, s);
    ASSERT_EQ(p.anzahl, 240);
    for (int i = 0; i < p.anzahl; ++i)
        ASSERT_EQ(p.Slot(i), 100 + 2 * i);
}

TEST(TrendPunkte, TooFewSamplesDrawNothing)
{
    // One sample at a level that takes every second one: no point at all
    // (an end dot would have no point to sit on), at every level but 0.
    sRingStand eins;
    eins.ListIndex = 1;
    for (int stufe = 0; stufe < STUFEN; ++stufe) {
        SCOPED_TRACE(stufe);
        EXPECT_EQ(PunkteVon(LINKS, stufe, eins).anzahl, stufe == 0 ? 1 : 0);
        EXPECT_EQ(PunkteVon(RECHTS, stufe, eins).anzahl, stufe == 0 ? 1 : 0);
        // The enlarged chart does not skip samples, so a single one is a point at all levels.
        EXPECT_EQ(PunkteVon(GROSS, stufe, eins).anzahl, 1);
        EXPECT_EQ(PunkteVon(LINKS, stufe, sRingStand()).anzahl, 0) << "empty ring";
        EXPECT_EQ(PunkteVon(GROSS, stufe, sRingStand()).anzahl, 0);
    }
}

TEST(TrendPunkte, ARingIsReadOnceAndAForeignIndexReadsAsEmpty)
{
    auto r = Ring(250);
    // The state is a copy: changing r->ListIndex further down has no effect on s until LeseStand()
    // is called again.
    sRingStand s = LeseStand(r.get());
    EXPECT_EQ(s.ListIndex, 250);
    EXPECT_TRUE(s.Reset);
    // An index outside 0 to 599 is read as 0. Reset is still true from Ring(250), so index 0 means
    // an empty ring and the chart gets no points instead of slots outside the row.
    for (int falsch : {600, 700, -1, -600}) {
        r->ListIndex = falsch;
        s = LeseStand(r.get());
        EXPECT_EQ(s.ListIndex, 0) << falsch;
        EXPECT_EQ(PunkteVon(LINKS, 1, s).anzahl, 0) << falsch;
    }
    // A chart may ask before there is a ring; a null pointer counts as no samples.
    EXPECT_EQ(LeseStand(nullptr).Anzahl(), 0);
    EXPECT_EQ(Probe(r->SollWertAkt, 600), 0);
    EXPECT_EQ(Probe(r->SollWertAkt, -1), 0);
}

TEST(TrendPunkte, ZoomLevelsAndTheirRings)
{
    EXPECT_EQ(Stufe(0), 0);
    EXPECT_EQ(Stufe(4), 4);
    // Values outside 0 to 4 are not clamped to the nearest level: both -1 and 5 lead to level 1.
    for (int falsch : {-1, 5, 7, 32767})
        EXPECT_EQ(Stufe(falsch), 1) << "the initial level, for " << falsch;
    // The four ring pointers are global and are bent to local rings here. They must be put back
    // before the test ends, or later tests would follow pointers to destroyed objects. The checks
    // in between are EXPECTs for that reason to hold: an ASSERT would return before the pointers
    // are restored.
    cIstwertEintrag *alt[4] = {IstWertEintrag1Min10Min, IstWertEintrag1h, IstWertEintrag5h, IstWertEintrag24h};
    cIstwertEintrag ringe[4];
    IstWertEintrag1Min10Min = &ringe[0];
    IstWertEintrag1h = &ringe[1];
    IstWertEintrag5h = &ringe[2];
    IstWertEintrag24h = &ringe[3];
    // The qualifier is needed: a plain Ring(0) would find the helper of this file, which builds a
    // new ring. Levels 0 and 1 share the first ring and differ only in how they draw it.
    EXPECT_EQ(Trend::Ring(0), &ringe[0]);
    EXPECT_EQ(Trend::Ring(1), &ringe[0]);
    EXPECT_EQ(Trend::Ring(2), &ringe[1]);
    EXPECT_EQ(Trend::Ring(3), &ringe[2]);
    EXPECT_EQ(Trend::Ring(4), &ringe[3]);
    IstWertEintrag1Min10Min = alt[0];
    IstWertEintrag1h = alt[1];
    IstWertEintrag5h = alt[2];
    IstWertEintrag24h = alt[3];
    EXPECT_STREQ(Stufen[4].ZoomStufe, " 4h");
    EXPECT_STREQ(Stufen[1].Einheit[0], "-9 min");
    EXPECT_STREQ(Stufen[1].Einheit[5], "");
}

// The axis values of a range as the chart writes them. With ZEHNTEL the values count tenths, and a
// whole number loses its decimal: 45 becomes "4.5", 40 becomes "4".
QStringList Labels(const sBereich &b, bool zehntel)
{
    QStringList l;
    for (int v : Teilung(b))
        l << Beschriftung(v, zehntel);
    return l;
}

TEST(TrendSkala, TemperaturesGiveRoundRanges)
{
    // With zehntel set, min, max and bereich are in tenths while the labels are in degrees. The
    // nine labels divide a range into eight steps: 35 to 75 goes by 5, 15 to 95 by 10. The top may
    // lie below the highest sample, as with 76 above an axis that ends at 75.
    struct Fall {
        const char *was;
        int min, max;
        bool zehntel;
        sBereich bereich;
        const char *labels;
    } faelle[] = {
        {"41 to 57 degC", 41, 57, false, {35, 75}, "35 40 45 50 55 60 65 70 75"},
        {"50 to 52 degC: span 15, widened below", 50, 52, false, {25, 65}, "25 30 35 40 45 50 55 60 65"},
        {"40 to 76 degC: span 45 keeps the top at 75", 40, 76, false, {35, 75}, "35 40 45 50 55 60 65 70 75"},
        {"20 to 95 degC", 20, 95, false, {15, 95}, "15 25 35 45 55 65 75 85 95"},
        {"tenths 45.5 to 47.0", 455, 470, true, {200, 600}, "20 25 30 35 40 45 50 55 60"},
        {"tenths 12.0 to 80.0", 120, 800, true, {50, 850}, "5 15 25 35 45 55 65 75 85"},
        {"below zero", -12, 5, false, {-15, 25}, "-15 -10 -5 0 5 10 15 20 25"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        // A span is begun with one value, here the minimum; the maximum is then set by hand in
        // place of adding samples.
        sSpanne s(f.min);
        s.max = f.max;
        const sBereich b = TemperaturBereich(s, f.zehntel);
        EXPECT_EQ(b.min, f.bereich.min);
        EXPECT_EQ(b.max, f.bereich.max);
        EXPECT_EQ(Labels(b, f.zehntel).join(QLatin1Char(' ')), QString::fromLatin1(f.labels));
        // The axis covers at least 40 degrees, which is 400 in tenths, so that a nearly constant
        // temperature does not fill the chart with noise: 50 to 52 is shown on 25 to 65.
        EXPECT_GE(b.max - b.min, f.zehntel ? 400 : 40);
    }
}

TEST(TrendSkala, FlowAndPressureGiveRoundRangesFromZeroUp)
{
    // The bottom does not go below zero: -30 to 20 gives 0 to 40. The narrowest range here is 40
    // tenths in steps of 5, so 50 to 60 lands on 40 to 80; 0 to 123 needs steps of 20 and ends at
    // 160.
    struct Fall {
        int min, max;
        sBereich bereich;
        const char *labels; // as flow, in tenths
    } faelle[] = {
        {0, 123, {0, 160}, "0 2 4 6 8 10 12 14 16"},
        {50, 60, {40, 80}, "4 4.5 5 5.5 6 6.5 7 7.5 8"},
        {-30, 20, {0, 40}, "0 0.5 1 1.5 2 2.5 3 3.5 4"},
        {0, 400, {0, 400}, "0 5 10 15 20 25 30 35 40"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.max);
        sSpanne s(f.min);
        s.max = f.max;
        const sBereich b = DurchflussDruckBereich(s);
        EXPECT_EQ(b.min, f.bereich.min);
        EXPECT_EQ(b.max, f.bereich.max);
        EXPECT_EQ(Labels(b, true).join(QLatin1Char(' ')), QString::fromLatin1(f.labels));
    }
}

// The scales from rings: set point and actual value between LO and HI
// (seed at slot 0 = LO, HI at slots 1 and 2 so that every way of stepping
// meets it), the others as given.
class SkalaAusRing : public ::testing::Test {
protected:
    // Writes all 600 slots whatever the ring's index is, so it can follow Ring() without
    // disturbing ListIndex or Reset.
    void Fuelle(cIstwertEintrag &r, eKurve k, int lo, int hi)
    {
        for (int i = 0; i < ISTWERT_LISTE_LAENGE; ++i)
            Setze(r, k, i, T_INTEGER16(i == 1 || i == 2 ? hi : lo));
    }
    sAuswahl Alle()
    {
        sAuswahl a;
        for (bool &b : a.an)
            b = true;
        return a;
    }
};

TEST_F(SkalaAusRing, TheShownCurvesSetTheTemperatureRange)
{
    auto r = Ring(300);
    Fuelle(*r, KURVE_SOLLWERT, 41, 57);
    Fuelle(*r, KURVE_ISTWERT, 41, 57);
    Fuelle(*r, KURVE_RUECKLAUF, 41, 200);
    // A new selection shows no curve; the two set here are the only ones that count until the
    // return curve is switched on below.
    sAuswahl a;
    a.an[KURVE_SOLLWERT] = a.an[KURVE_ISTWERT] = true;
    const sRingStand s = LeseStand(r.get());
    // The hidden return curve reaches 200 but must not stretch the axis for the curves that are
    // seen.
    EXPECT_EQ(TemperaturSkala(r.get(), s, r.get(), a, 1, 2, false), (sBereich{35, 75})) << "return hidden";
    EXPECT_EQ(TemperaturSkala(r.get(), s, r.get(), a, 1, 1, false), (sBereich{35, 75}));
    a.an[KURVE_RUECKLAUF] = true;
    EXPECT_EQ(TemperaturSkala(r.get(), s, r.get(), a, 1, 2, false).max, 235);
}

TEST_F(SkalaAusRing, FewerThanTwoSamplesGiveTheInitialRanges)
{
    for (int anzahl : {0, 1}) {
        // The slots hold 55 although at most one sample counts, so a range computed from them
        // would differ from the expected initial one.
        auto r = Ring(anzahl, 55);
        const sRingStand s = LeseStand(r.get());
        EXPECT_EQ(TemperaturSkala(r.get(), s, r.get(), Alle(), 1, 2, false), (sBereich{0, 400}));
        sBereich fl, dr;
        DurchflussDruckSkala(r.get(), s, r.get(), Alle(), 2, 2, 400, fl, dr);
        EXPECT_EQ(fl, (sBereich{0, 400}));
        EXPECT_EQ(dr, (sBereich{0, 400}));
        // The last number passed is the top of the initial flow and pressure ranges: 400 before,
        // 80 here.
        DurchflussDruckSkala(r.get(), s, r.get(), Alle(), 1, 1, 80, fl, dr);
        EXPECT_EQ(fl, (sBereich{0, 80})) << "enlarged chart";
        EXPECT_EQ(dr, (sBereich{0, 80}));
    }
    sBereich fl, dr;
    DurchflussDruckSkala(nullptr, sRingStand(), nullptr, Alle(), 1, 1, 80, fl, dr);
    EXPECT_EQ(fl, (sBereich{0, 80})) << "no rings yet";
}

TEST_F(SkalaAusRing, FlowAndPressureRangesFollowTheirCurves)
{
    auto r = Ring(600);
    Fuelle(*r, KURVE_DURCHFLUSS, 0, 123);
    Fuelle(*r, KURVE_DRUCK_VL, 50, 60);
    Fuelle(*r, KURVE_DRUCK_BEHAELTER, 50, 300);
    const sRingStand s = LeseStand(r.get());
    sAuswahl a;
    a.an[KURVE_DURCHFLUSS] = a.an[KURVE_DRUCK_VL] = true;
    sBereich fl, dr;
    DurchflussDruckSkala(r.get(), s, r.get(), a, 2, 2, 400, fl, dr);
    EXPECT_EQ(fl, (sBereich{0, 160}));
    EXPECT_EQ(dr, (sBereich{40, 80})) << "tank pressure hidden";
    a.an[KURVE_DRUCK_BEHAELTER] = true;
    DurchflussDruckSkala(r.get(), s, r.get(), a, 2, 2, 400, fl, dr);
    // With the tank pressure shown, the span grows from 50 to 60 to 50 to 300, and the axis with
    // it from 40 to 80 to 40 to 360.
    EXPECT_EQ(dr, (sBereich{40, 360}));
    // Supply pressure hidden: the tank pressure seeds the range.
    a.an[KURVE_DRUCK_VL] = false;
    DurchflussDruckSkala(r.get(), s, r.get(), a, 2, 2, 400, fl, dr);
    EXPECT_EQ(dr, (sBereich{40, 360}));
    a.an[KURVE_DRUCK_BEHAELTER] = a.an[KURVE_DURCHFLUSS] = false;
    DurchflussDruckSkala(r.get(), s, r.get(), a, 2, 2, 400, fl, dr);
    // With both pressures hidden, the value 50 at slot 0 is all that remains, and 50 to 50 widens
    // to 40 to 80. The flow likewise falls back to its seed 0 and gets 0 to 40.
    EXPECT_EQ(dr, (sBereich{40, 80})) << "only its seed at slot 0";
    EXPECT_EQ(fl, (sBereich{0, 40}));
}

TEST(TrendSkala, AxesPutTheRangeBetweenTheirLines)
{
    // The second argument is the height and the third the top line, in pixels with y growing
    // downwards: 75 lies at 60 and 35 at 60 + 120 = 180. Values beyond the range are not cut off
    // but run on past the line.
    const sGerade klein = Gerade({35, 75}, 120, 60);
    EXPECT_FLOAT_EQ(klein.Y(75), 60);
    EXPECT_FLOAT_EQ(klein.Y(35), 180);
    EXPECT_LT(klein.Y(76), 60) << "above the top line";
    const sGerade gross = Gerade({0, 80}, 256, 32);
    EXPECT_FLOAT_EQ(gross.Y(80), 32);
    EXPECT_FLOAT_EQ(gross.Y(0), 288);
}

TEST(TrendSkala, CurvesTakeTheirSamplesAtTheirPoints)
{
    auto r = Ring(30, 40);
    // Slot 29 is the newest of the 30 samples, so the changed value has to appear at the right end
    // of the curve.
    Setze(*r, KURVE_SOLLWERT, 29, 75);
    sRingStand s = LeseStand(r.get());
    const sPunkte p = PunkteVon(LINKS, 0, s);
    const std::vector<QPointF> k = Kurve(r->SollWertAkt, p, Gerade({35, 75}, 120, 60));
    ASSERT_EQ(k.size(), 30u);
    // 120 px for 40 degrees is 3 px a degree, so 40 lies 15 px above the bottom line at 180, which
    // is y 165. The x values are those of 30 samples at 5 px.
    EXPECT_EQ(k.front(), QPointF(150, 165));
    EXPECT_EQ(k.back(), QPointF(295, 60));
}

} // namespace
