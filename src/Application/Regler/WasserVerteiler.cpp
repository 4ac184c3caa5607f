// Stands in until the distributor subsystem is built. Counts the mirror
// calls of the parameter layer, so that its tests can see them.
#include "Application/Regler/WasserVerteiler.h"

#include <atomic>

std::atomic<int> i32WV1Aufrufe{0};
std::atomic<int> i32WV2Aufrufe{0};
std::atomic<int> i32WVLetzterIndex{-1};
std::atomic<int> i32WVLetzteZone{-1};

namespace {
void merke(std::atomic<int> &zaehler, T_INTEGER16 index, T_INTEGER16 zone)
{
    zaehler.fetch_add(1, std::memory_order_relaxed);
    i32WVLetzterIndex.store(index, std::memory_order_relaxed);
    i32WVLetzteZone.store(zone, std::memory_order_relaxed);
}
} // namespace

void Schreibe_EEPROM_WV1(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone) { merke(i32WV1Aufrufe, ParameterIndex, iZone); }
void Schreibe_EEPROM_WV2(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone) { merke(i32WV2Aufrufe, ParameterIndex, iZone); }

void LadeWv1Wv2Array() {}
