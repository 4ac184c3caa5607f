// The switch-on for the fuzz targets: the sequence control does not exist,
// no interlock holds, and a switch-on is a write of CONTROL_ON with the
// caller's storage mode, refused only where the store refuses it.
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Verweigerung.h"

void InternSwitchON(T_INTEGER16, T_UNSIGNED8 modus)
{
    if (put_parameter(CONTROL_ON, 0, 1, modus, FALSE) && modus == SPEICHERN_ODER_ABLEHNEN)
        vFkt_Verweigert();
}

bool bFkt_EinschaltenMit(T_INTEGER16 quelle, T_UNSIGNED8 modus, const std::function<void()> &vorher)
{
    const cVerweigerungen verweigerungen;
    vorher();
    InternSwitchON(quelle, modus);
    return verweigerungen.bVerweigert();
}
