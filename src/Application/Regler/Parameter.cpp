// Parameter read and write (RAM image only until the table and the storage
// layer stand).
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"

T_INTEGER32 get_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED8)
{
    regel_zone *z = get_rzp(zone);
    if (!z || index < 0 || index >= PARAMETER_MAX_2)
        return 0;
    return z->anz_parameter[index].load(std::memory_order_relaxed);
}

void put_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 value, T_UNSIGNED8, T_BOOL allZones)
{
    if (index < 0 || index >= PARAMETER_MAX_2)
        return;
    for (int zn = allZones ? 0 : zone; zn <= (allZones ? ANZ_ZONEN - 1 : zone); ++zn) {
        if (regel_zone *z = get_rzp(zn))
            z->anz_parameter[index].store(value, std::memory_order_relaxed);
    }
}
