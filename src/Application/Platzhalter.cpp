#include "Application/Platzhalter.h"

#include "Application/Regler/Parameter.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WasserVerteilerRegelung.h"

cIstwertEintrag::cIstwertEintrag() : ListIndex(0), Reset(true) {}
cIstwertEintrag *IstWertEintrag1Min10Min = nullptr;
cIstwertEintrag *IstWertEintrag1h = nullptr;
cIstwertEintrag *IstWertEintrag5h = nullptr;
cIstwertEintrag *IstWertEintrag24h = nullptr;
void AktuallisiereListe() {}


AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent) {}

namespace {
std::atomic<int> AktZone{0};
}
void SetAktZone(int zone) { AktZone = zone; }
int GetAktZone() { return AktZone; }

bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom, bool, bool)
{
    const T_INTEGER16 z = istParameterAllg(index) ? 0 : zone;
    // Of the write side effects, the one the distributor control needs: a
    // changed temperature difference forces a recomputation of the set flows.
    if (index == VALVE_DT_X && get_parameter(index, z, LESE_RAM) != T_INTEGER16(wert))
        VALVE_DT_X_Veraendert = true;
    put_parameter(index, z, T_INTEGER16(wert), ram_earom, FALSE);
    return true;
}

T_INTEGER32 get_parameter_pre(T_INTEGER16 index, T_UNSIGNED8 zone, T_UNSIGNED8 ram_earom, bool)
{
    return get_parameter(index, istParameterAllg(index) ? 0 : zone, ram_earom);
}
