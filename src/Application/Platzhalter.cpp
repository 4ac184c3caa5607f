#include "Application/Platzhalter.h"

#include "Application/Regler/Parameter.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"

AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent) {}

bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom, bool, bool)
{
    put_parameter(index, istParameterAllg(index) ? 0 : zone, T_INTEGER16(wert), ram_earom, FALSE);
    return true;
}
