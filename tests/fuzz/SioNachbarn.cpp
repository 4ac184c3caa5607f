// Neighbours of the serial protocols and the parameter layer for the fuzz
// targets, reduced to what the protocols rely on: nothing is stored, the IO
// boards and the sequence control do not exist, switching on and off is a
// plain write of CONTROL_ON. Each target adds its own row of the dispatch
// (SioProtokoll) and its own port (SioFensterSenden).
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ReglerPlatzhalter.h"

#include <QString>

sAlarmVariablen AlVar[AL_MAX];
std::atomic<bool> AlarmErrorIO_BoardAktiv{false};
std::atomic<bool> asammel_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> change_flag{false};
std::atomic<bool> off_60_flag{false};
std::atomic<bool> fo_60_flag{false};
std::atomic<bool> sio_Resbit{false};
std::atomic<T_UNSIGNED32> u32_anz_betriebsstd{0};
std::atomic<T_UNSIGNED8> int_geraete_adr[2];
sIoDatenKarteIn stIoDatenKarteIn[10];
TimingWindow *TimeWindow = nullptr;

void LogS(const QString &) {}
void canopen_ram_store(T_INTEGER16, T_INTEGER32) {}
void Schreibe_EEPROM_WV1(T_INTEGER16, T_INTEGER16) {}
void Schreibe_EEPROM_WV2(T_INTEGER16, T_INTEGER16) {}
T_INTEGER16 i16Fkt_GetAnzahlSprachen() { return 2; }
void vFkt_BerechneAlleMesswerte() {}
void load_mb_konstanten(T_INTEGER16) {}
void update_status(T_INTEGER16) {}
T_INTEGER16 earom_read(T_INTEGER16) { return 0; }
T_INTEGER16 ext_earom_read(T_INTEGER16) { return 0; }
T_BOOL earom_store(T_INTEGER16, T_INTEGER16) { return TRUE; }
T_BOOL earom_to_ram(T_INTEGER16, T_INTEGER16) { return TRUE; }
T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16) { return 0; }
T_BOOL push_EAStack(T_INTEGER16, T_INTEGER16) { return TRUE; }
bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus, bool, bool)
{
    put_parameter(index, zone, static_cast<T_INTEGER16>(wert), modus, FALSE);
    return true;
}
void check_mb_grenzen(T_INTEGER16, T_INTEGER16, T_INTEGER16, T_UNSIGNED8) {}
void InternSwitchON(T_INTEGER16) { put_parameter(CONTROL_ON, 0, 1, SPEICHERN, FALSE); }
