#pragma once
// The zone record: one per zone (0 = the unit, and distributor circuit 0;
// 1 to 15 the other distributor circuits). Each holds the RAM image of every
// parameter. The records are shared by all threads without a lock; every
// item is one aligned value read and written whole, hence std::atomic
// (relaxed order is enough: no item guards another).

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"

#include <atomic>

constexpr int ANZ_ZONEN = 16;

struct regel_zone {
    std::atomic<T_INTEGER16> anz_parameter[PARAMETER_MAX_2]; // RAM image, by parameter index
    std::atomic<T_UNSIGNED8> speicher_status[PARAMETER_MAX_2]; // 1 = written, not yet stored
};

extern regel_zone rz[ANZ_ZONEN];

// The record of ZONE (0 to 15); nullptr for any other zone.
regel_zone *get_rzp(int zone);
