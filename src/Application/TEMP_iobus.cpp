// TEMPORARY stand-ins for the start-up load and the write dispatcher that
// the controller initialisation calls. Removed when those modules are
// merged; the names and argument lists are theirs.
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WasserVerteiler.h"

std::atomic<bool> IgnoriereFehler{false};

void init_EAStack() {}
void InitBetriebsStunden() {}
void GetCurrentDate() {}
void InitZaehlerstaende() {}

void init_ram()
{
    // The distributor images exist from here on.
    if (!WV_ParameterSatz)
        WV_ParameterSatz = new WV1_WV2_EEPROM();
}

void init_ParameterSatz2() {}

bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom, bool, bool)
{
    put_parameter(index, istParameterAllg(index) ? 0 : zone, T_INTEGER16(wert), ram_earom, FALSE);
    return true;
}
