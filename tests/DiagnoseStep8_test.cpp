// Guided diagnosis, step 8 (draining and completion) against the
// simulator's plant in stepped time: draining by the pump, by compressed
// air and not at all, each ending in the completion.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The predicate passed to Laufe records each change of DiagnoseStep before it tests for D_ENDE, so
// the list compared at the end holds the full path including the last state. EN_DRAINING chooses
// whether to drain at all, CHANGELOGIK_KONF between pump (1) and air (0).
TEST(DiagnoseSchritt8, DrainingByPumpByAirOrNotAtAll)
{
    const struct {
        const char *name;
        int entleeren, pumpe;
        std::vector<int> zustaende;
        // Compared under the mask 0x2110: pump draining needs all three bits, air draining just
        // the emptying valve 0x2000, and without draining none may be on.
        T_UNSIGNED16 ausgaenge; // on while the first phase drains
    } faelle[] = {
        {"by the pump", 1, 1, {149, 150, 156, 157}, 0x2110},
        {"by air", 1, 0, {149, 152, 154, 156, 157}, 0x2000},
        {"none", 0, 0, {149, 156, 157}, 0},
    };
    for (const auto &c : faelle) {
        SCOPED_TRACE(c.name);
        DiagnoseFall f(sim::PlantParameters{});
        put_parameter(REF_OK, 0, 0, SPEICHERN, FALSE);
        put_parameter(EN_DRAINING, 0, static_cast<T_INTEGER16>(c.entleeren), SPEICHERN, FALSE);
        put_parameter(CHANGELOGIK_KONF, 0, static_cast<T_INTEGER16>(c.pumpe), SPEICHERN, FALSE);
        put_parameter(KONF_OUT_PUMP_LIVE_ZERO, 0, 1, SPEICHERN, FALSE);
        CheckStackCountDelay();
        // With no answer set for the completion message it is still the current one, with its OK
        // button, when the checks after the run look at it.
        f.t.Bei(T952_D618_DiagnosKomplett, DiagnoseTechniker::Keine);
        f.t.OeffneBei(0, D_SCHRITT_8, &f.b.fenster);
        AnzeigeDiagnose *d = f.t.bild;
        std::vector<int> z;
        T_UNSIGNED16 erste = 0;
        ASSERT_TRUE(f.t.Laufe(
            [&] {
                if (z.empty() || z.back() != d->DiagnoseStep) {
                    z.push_back(d->DiagnoseStep);
                    // The second recorded state is the first after the branch in 149, for example
                    // 150 by pump or 152 by air. Without draining it is already 156, hence the
                    // expected 0.
                    if (z.size() == 2)
                        erste = u16_OutWord & 0x2110;
                }
                return d->DiagnoseStep == D_ENDE;
            },
            30));
        EXPECT_EQ(z, c.zustaende);
        EXPECT_EQ(erste, c.ausgaenge);
        EXPECT_EQ(u16_OutWord & 0x2010, 0) << "emptying valve and pump off at the end";
        EXPECT_EQ(d->AktuelleMeldung(), T952_D618_DiagnosKomplett);
        EXPECT_EQ(d->Button_Weiter->text(), sFkt_DfText(T114_DIALOG_OK, DF_ERSTE_ZEILE));
        CheckStackCountDelay();
        EXPECT_EQ(get_parameter(REF_OK, 0, LESE_EAROM_WERT), 0);
        d->Button_Abbruch->click();
    }
}

} // namespace
