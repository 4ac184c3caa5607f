#include "Application/Platzhalter.h"

#include "Application/Regler/Parameter.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Tools/NodeProcess.h"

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
    switch (index) {
    case SIO_PROTOKOLL: case SIO_ADRESSE: case SIO_FORMAT: case SIO_BAUDRATE: case CAN_BAUDRATE: case INTERFACE_WV_ON:
        // Stored whatever the caller asked, then the interface restarts.
        put_parameter(index, 0, T_INTEGER16(wert), SPEICHERN, FALSE);
        check_mb_grenzen(index, 0, T_INTEGER16(wert), SPEICHERN);
        vInitFeldbusse();
        return true;
    default:
        break;
    }
    // The OPC UA actual value is fresh again.
    if (index == ISTWERT_OPC_UA)
        WatchdogCounterIstwertOpcUa = 0;
    const T_INTEGER16 z = istParameterAllg(index) ? 0 : zone;
    // Of the write side effects, the one the distributor control needs: a
    // changed temperature difference forces a recomputation of the set flows.
    if (index == VALVE_DT_X && get_parameter(index, z, LESE_RAM) != T_INTEGER16(wert))
        VALVE_DT_X_Veraendert = true;
    put_parameter(index, z, T_INTEGER16(wert), ram_earom, FALSE);
    return true;
}

// Stands in until the limit re-check is built: only the interface defaults
// of a new SIO_PROTOKOLL.
void check_mb_grenzen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 modus)
{
    if (zone != 0 || index != SIO_PROTOKOLL)
        return;
    if (check_scan_grenzen(SIO_ADRESSE, 0, get_parameter(SIO_ADRESSE, 0, LESE_RAM)) != 0)
        put_parameter(SIO_ADRESSE, 0, 2, modus, FALSE);
    T_INTEGER16 baud = -1, format = -1;
    switch (wert) {
    case 1: case 2: case 5: baud = 2; format = 5; break;
    case 3: case 4: baud = 2; format = 7; break;
    case 6: baud = 3; format = 0; break;
    case 9: baud = 1; format = 7; break;
    case 11: baud = 3; format = 7; break;
    default: break;
    }
    if (baud >= 0) {
        put_parameter(SIO_BAUDRATE, 0, baud, modus, FALSE);
        put_parameter(SIO_FORMAT, 0, format, modus, FALSE);
    }
    if (wert < 1 || wert > 5)
        put_parameter(EN_ARBURG_NACHFUELLEN, 0, 0, modus, FALSE);
}

T_INTEGER32 get_parameter_pre(T_INTEGER16 index, T_UNSIGNED8 zone, T_UNSIGNED8 ram_earom, bool)
{
    return get_parameter(index, istParameterAllg(index) ? 0 : zone, ram_earom);
}
