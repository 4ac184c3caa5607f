#pragma once
// Shared controller globals and the prototypes of the parameter access
// layer that every subsystem uses.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"

#include <atomic>

// Parameter access (zone 0 to 15; general parameters live in zone 0).
// read mode 0 reads the RAM value.
T_INTEGER32 get_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED8 readMode);
// storage mode 0 writes RAM only.
void put_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 value, T_UNSIGNED8 storageMode,
                   T_BOOL allZones);
