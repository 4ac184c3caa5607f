#include "support/ParameterUmgebung.h"

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "platform/DevicePath.h"

#include <QTemporaryDir>

namespace {

// The process's EEPROM files, opened once (creating them fills them with
// the initial values) and again when a test opened files of its own.
void oeffneSpeicher()
{
    static QTemporaryDir ordner;
    if (!EaromDateiName().isEmpty() && EaromDateiName().startsWith(ordner.path()))
        return;
    const QString wurzel = platform::deviceRoot();
    platform::setDeviceRoot(ordner.path());
    InitEaromFile();
    InitExtEaromFile();
    platform::setDeviceRoot(wurzel);
}

} // namespace

void SetzeParameterZurueck()
{
    oeffneSpeicher();
    init_EAStack();
    bBlockEEPROMwrite = false;
    IgnoriereFehler = false;
    for (auto &z : rz) {
        z.status_betriebsart = 0;
        z.status_regler = 0;
        z.optphase = 0;
        z.status_err = 0;
        for (int i = 0; i < PARAMETER_MAX_2; ++i) {
            z.anz_parameter[i] = dr_parameter[i].initial_wert;
            z.speicher_status[i] = 0;
        }
    }
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        if (dr_parameter[i].earom_adr < 0)
            continue;
        const int zonen = istParameterAllg(i) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z)
            put_parameter(i, z, dr_parameter[i].initial_wert, SPEICHERN_SOFORT, FALSE);
    }
    // Twice: the pressure and flow bits follow the unit bits one pass later.
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    err8 = 0;
}

void StarteParameterSpeicher()
{
    vAlarmeAufStartZustand();
    InitEaromFile();
    InitExtEaromFile();
    InitAlLogFile();
    err8 = 0;
    init_EAStack();
    ParameterStartLaden();
}
