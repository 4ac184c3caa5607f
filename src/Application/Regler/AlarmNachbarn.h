#pragma once
// What the alarms, the question box and the operator requests use of other
// modules: the companion bridge, the text lookup, the limiter and IO-board
// reset requests and the unit state flags.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drproto.h"

#include <QString>
#include <atomic>
#include <vector>

#include "Application/Tools/NodeProcess.h"

#include "Application/Regler/Sprachen.h"

// Error bits status_err of a zone record (bit 0x08: the self-optimisation
// ended with an error).
std::atomic<T_UNSIGNED8> &rz_status_err(int zone);

