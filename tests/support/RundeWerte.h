#pragma once
// The stored values of each unit quantity, and a set of them that round
// when a unit change converts them: what the unit-change tests start from,
// in process and on the running unit.
#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"

#include <functional>
#include <vector>

enum eGroesse { TEMPERATUR, DRUCK, FLUSS };
// The unit parameter of each quantity and the units it takes.
inline const T_INTEGER16 einheitParameter[3] = {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN};
inline const std::vector<T_INTEGER16> einheitenVon[3] = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3}};

// Every stored value of a quantity: its conversion lists, the values the
// steps convert by hand, the actual values measured in its unit.
std::vector<T_INTEGER16> werteDer(eGroesse g);

// Stores values that round when converted, in every zone of the per-zone
// ones, some at OFF: what a unit in use holds (degC, bar, l/min), among
// them the ones seen to drift (hysteresis 0.5, 4.0 and 3.0 K; the
// distributor's sensor span 1.0 to 18.0 l/min, FLOW_MIN 2.0, FLOW_MAX
// 17.0). Each is stored at once; NACH runs after each write (a
// distributor's words drained). The parameter store must be started.
void BelegeRundeWerte(const std::function<void()> &nach = {});

// INDEX in ZONE is kept in the EEPROM (every zone of a per-zone value, zone
// 0 of a general one).
bool gespeichert(T_INTEGER16 index, T_INTEGER16 zone);
