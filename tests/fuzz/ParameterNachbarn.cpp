// The parameter layer's neighbours for the fuzz targets: nothing is stored
// or read back from the EEPROMs, the boards and the language file are not
// there.
#include "ParameterNachbarn.h"

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/Verweigerung.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"

#include <QString>

sIoDatenKarteIn stIoDatenKarteIn[10];

void LogS(const QString &) {}
void Schreibe_EEPROM_WV1(T_INTEGER16, T_INTEGER16) {}
void Schreibe_EEPROM_WV2(T_INTEGER16, T_INTEGER16) {}
T_INTEGER16 i16Fkt_GetAnzahlSprachen() { return 2; }
bool bFuzzEinschaltenVerweigert = false;
bool bFuzzSpracheFehlt = false;
// A language the input makes unloadable leaves the one in use, as a
// language file without it does.
T_INTEGER32 i32Fkt_SpracheWechseln(T_INTEGER32 neu, T_INTEGER32 alt) { return bFuzzSpracheFehlt ? alt : neu; }
bool bFuzzSpeicherVoll = false;
// No sequence control: a switch-on is a write of CONTROL_ON with the
// caller's storage mode, refused as an interlock refuses it (recorded for
// the writer, nothing written) where the input says so or where the store
// refuses it.
bool bFkt_EinschaltenVerweigert(T_INTEGER16, T_UNSIGNED8 modus)
{
    return bFuzzEinschaltenVerweigert || (modus == SPEICHERN_ODER_ABLEHNEN && bFuzzSpeicherVoll);
}
void InternSwitchON(T_INTEGER16 quelle, T_UNSIGNED8 modus)
{
    if (bFkt_EinschaltenVerweigert(quelle, modus)) {
        vFkt_Verweigert();
        return;
    }
    if (put_parameter(CONTROL_ON, 0, 1, modus, FALSE) && modus == SPEICHERN_ODER_ABLEHNEN)
        vFkt_Verweigert();
}
void vFkt_BerechneAlleMesswerte() {}
void load_mb_konstanten(T_INTEGER16) {}
T_INTEGER16 earom_read(T_INTEGER16) { return 0; }
T_INTEGER16 ext_earom_read(T_INTEGER16) { return 0; }
T_BOOL earom_store(T_INTEGER16, T_INTEGER16) { return TRUE; }
T_BOOL earom_to_ram(T_INTEGER16, T_INTEGER16) { return TRUE; }
T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16) { return 0; }
T_BOOL push_EAStack(T_INTEGER16, T_INTEGER16) { return bFuzzSpeicherVoll ? TRUE : FALSE; }
bool bFkt_EaromSchreibbar(T_INTEGER16) { return true; }
bool bFkt_EaromSchreibbarGeprueft(T_INTEGER16) { return true; }
// No trend rings here to follow a unit change, no distributor image file
// to write once at its end, no programs to load in the new units.
void vFkt_TrendFolgtEinheiten() {}
void vFkt_ProbeNachholen() {}
// Nor boards whose words a unit change writes or that stand for exact
// values, nor files: the record of exact values is never replaced.
void vFkt_VerteilerNachEinheitenWechsel() {}
void vFkt_VerteilerWorteAlsHerkunft() {}
// No store behind the queue: a unit change's end has no set to collect.
eEASammeln vFkt_EAStackSammeln() { return eEASammeln::LEER; }
bool bFkt_EAStackJournalSchreibbar() { return true; }
bool bFkt_EAStackSatzMoeglich(QString *) { return true; }
bool bFkt_ImEaSatz() { return false; }
// Nor a refused set whose units RAM would take back.
void vFkt_EinheitImRam(T_INTEGER16, T_INTEGER16) {}
// Nor sets made whole behind the journal: no store of a set waits.
bool bFkt_EAStackSatzWert(T_INTEGER16, T_INTEGER16 &) { return false; }
void SyncFlash() {}
bool bFkt_DateiErsetzen(const QString &, const QByteArray &) { return false; }
WVBildDateiSammler::WVBildDateiSammler() = default;
WVBildDateiSammler::~WVBildDateiSammler() = default;
void vFkt_EinheitenMerken() {}
T_INTEGER16 i16Fkt_EAStackAnzahl() { return bFuzzSpeicherVoll ? EA_STACK_SLOTS : 0; }

void ParameterAufAnfangswerte()
{
    for (auto &z : rz)
        for (int i = 0; i < PARAMETER_MAX_2; ++i)
            z.anz_parameter[i] = dr_parameter[i].initial_wert;
}
