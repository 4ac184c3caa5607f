// For the fuzz targets without a checking layer above the parameters: a
// request the unit layer makes itself (a start's lowering of the set-point
// limit) goes to the parameter layer as it stands.
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"

bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus, bool, bool)
{
    return put_parameter(index, zone, static_cast<T_INTEGER16>(wert), modus, FALSE);
}
