// Neighbours of the serial protocols for the fuzz targets, reduced to what
// the protocols rely on: the sequence control does not exist, switching on
// and off is a plain write of CONTROL_ON. Each target adds its own row of
// the dispatch (SioProtokoll) and its own port (SioFensterSenden).
#include "SioNachbarn.h"
#include "ParameterNachbarn.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"

#include <optional>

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
TimingWindow *TimeWindow = nullptr;

void canopen_ram_store(T_INTEGER16, T_INTEGER32) {}
void update_status(T_INTEGER16) {}
bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus, bool, bool)
{
    return !put_parameter(index, zone, static_cast<T_INTEGER16>(wert), modus, FALSE);
}
void check_mb_grenzen(T_INTEGER16, T_INTEGER16, T_INTEGER16, T_UNSIGNED8) {}
// A requested write without follow-ups: the write alone, a unit parameter
// as one unit change.
bool bFkt_PutParameterStandard(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    std::optional<cEinheitenWechsel> wechsel;
    if (bFkt_IstEinheitParameter(index))
        wechsel.emplace();
    return !put_parameter(index, zone, static_cast<T_INTEGER16>(wert), modus, FALSE);
}
// A peer's writes without side effects and without putting back: all
// values' limits and the queue's room first, then each written.
bool bFkt_SchreibeVonAussen(const sParameterWert &w)
{
    return !put_parameter_pre(w.index, w.zone, w.wert, SPEICHERN_ODER_ABLEHNEN, true, true);
}
bool bFkt_SchreibeGemeinsam(const std::vector<sParameterWert> &werte,
                            const std::function<bool(const sParameterWert &)> &schreibe)
{
    for (const sParameterWert &w : werte)
        if (check_scan_grenzen(w.index, T_UNSIGNED8(w.zone), w.wert) != 0)
            return true;
    if (!bFkt_SpeicherHatPlatz(werte))
        return true;
    for (const sParameterWert &w : werte)
        if (schreibe(w))
            return true;
    return false;
}

void SioAnfang(T_UNSIGNED8 auswahl, T_INTEGER16 protokoll, T_INTEGER16 adresse)
{
    ParameterAufAnfangswerte();
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET | KONF_DREIPUNKT | (auswahl & 0x02 ? KONF_VERTEILER_1 : 0)
                               | (auswahl & 0x04 ? KONF_VERTEILER_2 : 0);
    put_parameter(SIO_PROTOKOLL, 0, protokoll, NUR_RAM, FALSE);
    put_parameter(SIO_ADRESSE, 0, adresse, NUR_RAM, FALSE);
    put_parameter(SP_MAX, 0, 95, NUR_RAM, FALSE);
    vSioZuruecksetzen();
}
