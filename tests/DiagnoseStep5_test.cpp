// Guided diagnosis, step 5 (cooling-water differential pressure with the
// cooling valve closed and open) against the simulator's plant in stepped
// time: the pressure-drop check's cases at their limits, the stuck cooling
// valve, and a unit without cooling.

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

namespace {

sim::PlantParameters Kuehlwasser(double offenAnteil)
{
    sim::PlantParameters p; // filled, cooling water connected
    p.coolingWaterDiffBar = 3.0;
    p.coolingWaterOpenRatio = offenAnteil;
    return p;
}

// DPCW_OFF 30 (3.0 bar) against DPCW_ON: a drop of 0.2 bar or less halts,
// below half the pressure points at the supply, within the reference + 5 %
// passes, above it the exchanger is blocked on the water side.
TEST(DiagnoseSchritt5, PressureDropCheckAtItsLimits)
{
    const struct {
        double anteil; // the plant's open/closed ratio
        int referenz;  // DIFFPRDIFF_COOL_ONOFF
        int ein;       // DPCW_ON expected
        eDFTexte text;
        bool halt;
        const char *name;
    } faelle[] = {
        {28.0 / 30.0, 85, 28, T930_D502_KeinDruckabfallVentilueberpruefen, true, "30/28: no drop"},
        {27.0 / 30.0, 85, 27, T001_Leertext, false, "30/27, reference 85: passes"},
        {27.0 / 30.0, 84, 27, T932_D504_WaermetauscherKuehlwasserseitigVerstopft, false, "30/27, reference 84"},
        {14.0 / 30.0, 85, 14, T931_D503_DruckAbfallKuehlwasserversorgungueberpruefen, false, "30/14"},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(c.name);
        DiagnoseFall f(Kuehlwasser(c.anteil));
        put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE);
        put_parameter(DIFFPRDIFF_COOL_ONOFF, 0, static_cast<T_INTEGER16>(c.referenz), SPEICHERN, FALSE);
        f.t.OeffneBei(0, D_SCHRITT_5, &f.b.fenster);
        ASSERT_TRUE(f.t.Laufe([&] { return f.t.bild->DiagnoseStep >= D_SCHRITT_6 || f.t.bild->DiagnoseStatus == 1; }, 20));
        EXPECT_EQ(para(DPCW_OFF), 30);
        EXPECT_EQ(para(DPCW_ON), c.ein);
        const auto &g = f.t.gesehen;
        for (eDFTexte t : {T930_D502_KeinDruckabfallVentilueberpruefen, T931_D503_DruckAbfallKuehlwasserversorgungueberpruefen,
                           T932_D504_WaermetauscherKuehlwasserseitigVerstopft})
            EXPECT_EQ(std::count(g.begin(), g.end(), t), t == c.text ? 1 : 0) << t;
        if (c.halt) {
            EXPECT_EQ(f.t.bild->DiagnoseStep, D_CHECK_STEP5_DRUCKABFALL);
            EXPECT_EQ(f.t.bild->DiagnoseStatus, 1);
        } else {
            EXPECT_EQ(u16_OutWord & 0x01, 0) << "the cooling valve is closed again";
        }
        f.t.bild->Button_Abbruch->click();
    }
}

// A cooling valve stuck closed gives no drop: halt at 109 with the valve's
// bit still set until Cancel.
TEST(DiagnoseSchritt5, CoolingValveStuckClosedHalts)
{
    DiagnoseFall f(Kuehlwasser(0.7));
    put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE);
    f.h.sim().injectFault(sim::Fault::ValveStuckClosed, static_cast<int>(sim::Valve::Cooling));
    f.t.OeffneBei(0, D_SCHRITT_5, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisMeldung(T930_D502_KeinDruckabfallVentilueberpruefen, 20));
    EXPECT_EQ(f.t.bild->DiagnoseStep, D_CHECK_STEP5_DRUCKABFALL);
    EXPECT_EQ(f.t.bild->DiagnoseStatus, 1);
    EXPECT_EQ(u16_OutWord & 0x01, 0x01);
    f.t.bild->Button_Abbruch->click();
    f.t.Laufe([] { return false; }, 0.1);
}

// Without cooling the step is skipped without a message or a stored value.
TEST(DiagnoseSchritt5, WithoutCoolingTheStepIsSkipped)
{
    DiagnoseFall f(Kuehlwasser(0.7));
    put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE);
    put_parameter(EN_COOL, 0, 0, SPEICHERN, FALSE);
    put_parameter(DPCW_OFF, 0, 77, SPEICHERN, FALSE);
    f.t.OeffneBei(0, D_SCHRITT_5, &f.b.fenster);
    ASSERT_TRUE(f.t.LaufeBisZustand(D_STARTE_AUFHEIZEN_AUF_50GRAD, 5));
    EXPECT_EQ(f.t.gesehen, (std::vector<eDFTexte>{T933_D600_AufheizenStartetZielTempSind85C}));
    EXPECT_EQ(para(DPCW_OFF), 77);
    f.t.bild->Button_Abbruch->click();
}

} // namespace
