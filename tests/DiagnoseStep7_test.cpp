// Guided diagnosis, step 7 (cool-down, cooling performance) against the
// simulator's plant in stepped time: the controller's limited cool-down
// above 150 degC, a unit without cooling waiting for 45 degC, the cooling
// budget running out, and the cooling performance with its inlet
// correction.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The cool-down's times are taken on the single water lump.
sim::PlantParameters Klumpen()
{
    sim::PlantParameters p;
    p.heatPath.lumped = 1.0;
    return p;
}

struct Fall : DiagnoseFall {
    explicit Fall(double start) : DiagnoseFall(Klumpen())
    {
        put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE);
        CheckStackCountDelay();
        h.sim().plant().setTemperatures(start, start);
        h.run(3);
    }
    AnzeigeDiagnose *d() { return t.bild; }
    // The states the run passes, in order, until BIS or SEKUNDEN.
    std::vector<int> Zustaende(eDiagnoseStep bis, double sekunden)
    {
        std::vector<int> z;
        t.Laufe(
            [&] {
                if (z.empty() || z.back() != d()->DiagnoseStep)
                    z.push_back(d()->DiagnoseStep);
                return d()->DiagnoseStep == bis;
            },
            sekunden);
        return z;
    }
};

// Above 150 degC the controller cools with set point 0 and a gradient of
// 5 K/min; below it the cooling valve takes over; Cancel gives the
// gradient back from the EEPROM.
TEST(DiagnoseSchritt7, AboveOneHundredFiftyTheControllerCoolsWithLimitedGradient)
{
    Fall f(160.0);
    const T_INTEGER32 gespeichert = get_parameter(AK_ABKUEHLBEGR_KUEHLEN, 0, LESE_EAROM_WERT);
    ASSERT_NE(gespeichert, 50);
    f.t.OeffneBei(0, D_SCHRITT_7_PRE, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisZustand(D_KUEHLEN_AUF_150_GRAD, 2));
    EXPECT_TRUE(bDiagnose_AK_Abkuehlen);
    EXPECT_EQ(para(AK_ABKUEHLBEGR_KUEHLEN), 50);
    EXPECT_TRUE(f.t.Laufe([&] { return (f.h.sim().plant().outputs().outWord & 0x01) != 0; }, 30))
        << "the controller opens the cooling valve";
    EXPECT_EQ(u16_OutWord & 0xC2, 0) << "no heating";
    ASSERT_TRUE(f.t.LaufeBisZustand(D_CHECK_KUEHLEN_AUF_SP_MAXMINUS_5, 600));
    EXPECT_FALSE(bDiagnose_AK_Abkuehlen);
    EXPECT_LT(para(ISTWERT_INTERN), 1500);
    EXPECT_EQ(para(Y_AKT_KUEHLEN), 1000);
    f.d()->Button_Abbruch->click();
    EXPECT_EQ(para(AK_ABKUEHLBEGR_KUEHLEN), gespeichert);
}

// Without cooling: 137, 138, 147, 148, and on at 44.9 degC; no performance.
TEST(DiagnoseSchritt7, WithoutCoolingTheUnitWaitsForFortyFiveDegrees)
{
    Fall f(46.0);
    put_parameter(EN_COOL, 0, 0, SPEICHERN, FALSE);
    f.t.OeffneBei(0, D_SCHRITT_7_PRE, &f.b.fenster);
    f.d()->heat_up_ok = true;
    const std::vector<int> z = f.Zustaende(D_SCHRITT_8, 3600);
    const T_INTEGER32 beiAbfahrt = para(ISTWERT_INTERN);
    EXPECT_EQ(z, (std::vector<int>{D_SCHRITT_7_PRE, D_SCHRITT_7, D_ABKUEHLEN_DURCH_WARTEN, D_ABKUEHLEN_DURCH_WARTEN_2,
                                   D_SCHRITT_8}));
    EXPECT_LE(beiAbfahrt, 449);
    EXPECT_GE(beiAbfahrt, 440);
    const auto &g = f.t.gesehen;
    EXPECT_EQ(std::count(g.begin(), g.end(), T948_D614_DieLeistungBetraegt), 0);
    EXPECT_EQ(std::count(g.begin(), g.end(), T949_D615_DieLeistungKuehlungPerformanceCool), 0);
    f.d()->Button_Abbruch->click();
}

// TMAXC 1 with cooling too weak to reach 80 degC: the budget of 120 ticks
// runs out, T947, and the unit waits with valve and pump off.
TEST(DiagnoseSchritt7, CoolingBudgetRunsOutBeforeEightyDegrees)
{
    Fall f(95.0);
    put_parameter(TMAXC, 0, 1, SPEICHERN, FALSE);
    f.h.sim().plant().parameters().coolerUaWk = 20.0;
    f.t.OeffneBei(0, D_SCHRITT_7, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisMeldung(T947_D613_ZeitFuerKuehlungAbgelaufenWarten, 120));
    EXPECT_GT(para(ISTWERT_INTERN), 800);
    ASSERT_TRUE(f.t.LaufeBisZustand(D_ABKUEHLEN_DURCH_WARTEN_2, 5));
    EXPECT_EQ(u16_OutWord & 0x11, 0) << "cooling valve and pump off";
    f.d()->Button_Abbruch->click();
}

// The cooling performance at 146: the reference's duration against the
// measured time, corrected by (65 - reference inlet) / (65 - today's
// inlet); a divisor of 0 gives 0; without a completed heating nothing is
// computed.
TEST(DiagnoseSchritt7, CoolingPerformanceWithTheInletCorrection)
{
    const struct {
        int cwInlet, referenz, tdcTicks, dauer;
        bool heizungOk;
        int leistung; // -1: not computed
        eDFTexte text;
    } faelle[] = {
        {200, 20, 60, 20, true, 66, T949_D615_DieLeistungKuehlungPerformanceCool},   // factor 45 / 45
        {300, 20, 60, 20, true, 85, T949_D615_DieLeistungKuehlungPerformanceCool},   // 45 x 2000 / 35 / 30
        {645, 20, 60, 20, true, 0, T949_D615_DieLeistungKuehlungPerformanceCool},    // 65 - 65: divisor 0
        {200, 20, 1, 20, true, 100, T949_D615_DieLeistungKuehlungPerformanceCool},   // T at least 1, clamped
        {200, 20, 60, 20, false, -1, T951_D617_KeineLeistungAusgerechnetWerden},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(testing::Message() << c.cwInlet << " " << c.tdcTicks << " " << c.heizungOk);
        Fall f(45.0);
        put_parameter(CW_INLET_REF, 0, static_cast<T_INTEGER16>(c.referenz), SPEICHERN, FALSE);
        put_parameter(DURATION_COOL_DIAGN, 0, static_cast<T_INTEGER16>(c.dauer), SPEICHERN, FALSE);
        put_parameter(PERFORMANCE_COOL, 0, 55, SPEICHERN, FALSE);
        f.t.Bei(c.text, DiagnoseTechniker::Keine);
        f.t.OeffneBei(0, D_BERECHNE_PARAMETER, &f.b.fenster);
        f.d()->cw_inlet = c.cwInlet;
        f.d()->TimerTDC = c.tdcTicks;
        f.d()->heat_up_ok = c.heizungOk;
        ASSERT_TRUE(f.t.LaufeBisMeldung(c.text, 2));
        EXPECT_EQ(f.d()->DiagnoseStep, D_SCHRITT_8);
        CheckStackCountDelay();
        EXPECT_EQ(get_parameter(PERFORMANCE_COOL, 0, LESE_EAROM_WERT), c.leistung < 0 ? 55 : c.leistung);
        f.d()->Button_Abbruch->click();
    }
}

} // namespace
