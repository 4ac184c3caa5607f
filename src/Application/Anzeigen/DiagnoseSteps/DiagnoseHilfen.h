#pragma once
// What the step files of the guided diagnosis share besides the screen's
// own helpers: whether a component is there, the mode of the run, the pump.
// GUI thread, as the steps.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"

#include <QString>

namespace diagnose {

constexpr T_INTEGER16 VOLLE_DREHZAHL = 1000; // pump speed output, per mille
constexpr T_INTEGER32 WASSERGERAET = 0;      // KONF_OEL_WASSER_KAELTE: water, not oil or chiller

// The enable or configuration parameter INDEX of zone 0 is set.
inline bool an(T_INTEGER16 index) { return para(index) != 0; }
// A DavOzer valve is fitted, by the rule of the DavOzer menu: the
// configuration bit alone is set on every unit, the valve's input
// KONF_EA26 1 tells.
inline bool DavOzerVorhanden() { return konf(KONF_DAVOZER) && para(KONF_EA26) == 1; }
// The run stores reference values instead of comparing with them.
inline bool Referenzlauf() { return para(DIAGN_MODE) == 1; }
inline void Pumpe(bool ein) { vSetzeAusgang(u16_OutWord, AnzeigeDiagnose::AUSGANG_PUMPE, ein); }
// TICKS of the 500 ms tick as whole seconds with "s" ("42s").
inline QString Sekunden(int ticks) { return QString::number(ticks / 2) + QLatin1Char('s'); }

} // namespace diagnose
