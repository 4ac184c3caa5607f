#pragma once
// What the alarms, the question box and the operator requests use of other
// modules: the companion bridge, the text lookup, the parameter triple
// check, the limiter and IO-board reset requests and the unit state flags.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drproto.h"

#include <QString>
#include <atomic>
#include <vector>

#include "Application/Tools/NodeProcess.h"

#include "Application/Regler/Sprachen.h"

// Triple check and repair of one stored parameter, and reload of its RAM
// value from the stored value word.
void e2_dat_kontrolle(T_INTEGER16 index, T_INTEGER16 zone);
T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone);

// Error bits status_err of a zone record (bit 0x08: the self-optimisation
// ended with an error).
std::atomic<T_UNSIGNED8> &rz_status_err(int zone);

