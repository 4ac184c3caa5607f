// What the fieldbus process image and the parameter channel need of their
// neighbours, reduced for the fuzz targets to nothing that stores, sends or
// waits: the parameter table and access layer are real, the EEPROMs,
// alarms, chip and sequence control are not there.
#include "FeldbusUmgebung.h"
#include "ParameterNachbarn.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteilerMessung.h"

#include <optional>

sAlarmVariablen AlVar[AL_MAX];
std::atomic<T_INTEGER16> zone_max_display{1};
std::atomic<T_UNSIGNED8> reset_verz{0};
std::atomic<bool> bDpUpdateFlag{false};
std::atomic<bool> blink_flag{false};
std::atomic<bool> off_60_flag{false};
std::atomic<bool> fo_60_flag{false};
std::atomic<bool> change_flag{false};
std::atomic<bool> OnlyOneChange{false};
std::atomic<bool> SammelAlarmFilterFlag{false};
std::atomic<T_UNSIGNED8> err1_2_ext_sen_flag{0};
std::atomic<T_INTEGER16> set_status{0};
std::atomic<T_INTEGER16> IstWertFuerProfibus{0};
std::atomic<T_UNSIGNED16> FuehlerfehlerWV_Durchfluss{0};
std::atomic<T_UNSIGNED16> FuehlerfehlerWV_Temperatur{0};
USER_STRUC user_sys;
QMutex ProfibusMutex;

void canopen_ram_store(T_INTEGER16, T_INTEGER32) {}
T_UNSIGNED8 u8fkt_BusRdBuf(T_UNSIGNED16) { return 0; }
void update_status(T_INTEGER16) {}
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

void FeldbusAnfang(T_UNSIGNED8 auswahl)
{
    ParameterAufAnfangswerte();
    for (auto &z : rz) {
        z.optphase = 0;
        z.opt_sio = 0;
        z.w = 2000;
    }
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET | KONF_DREIPUNKT | (auswahl & 0x02 ? KONF_VERTEILER_1 : 0)
                               | (auswahl & 0x04 ? KONF_VERTEILER_2 : 0) | (auswahl & 0x08 ? KONF_EXT_FUEHLER : 0);
    sio_remote = (auswahl & 0x01) != 0;
    put_parameter(GER_KONF_QVM_WQX, 0, T_INTEGER16((auswahl >> 4) & 0x03), NUR_RAM, FALSE);
    put_parameter(EN_LEAKSTOP, 0, 1, NUR_RAM, FALSE);
    vProzessabbildZuruecksetzen();
}

namespace {
bool inGrenzen(T_INTEGER16 index, T_INTEGER16 zone)
{
    // Only limits that no other parameter moves: a write may leave a value
    // outside limits that depend on another one (the limit re-check, not
    // here, puts it right).
    const parameter_satz &p = dr_parameter[index];
    if (p.pv_Min || p.pv_Max)
        return true;
    const T_INTEGER32 v = get_parameter(index, zone, LESE_RAM);
    return v == p.initial_wert || check_scan_grenzen(index, T_UNSIGNED8(zone), v) == 0;
}
} // namespace

bool FeldbusParameterInGrenzen()
{
    for (int i = 0; i < PARAMETER_MAX_2; ++i)
        if (i != OPTIMIERUNG && i != SP_SWITCH && i != CONTROL_ON && !inGrenzen(T_INTEGER16(i), 0))
            return false;
    for (int z = 1; z < ANZ_ZONEN; ++z)
        for (T_INTEGER16 i : {ALARM_FLOW_CIR_MIN_X, ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X})
            if (!inGrenzen(i, T_INTEGER16(z)))
                return false;
    return true;
}
// The serial protocols beside the shared remote access are never run here.
std::atomic<bool> sio_Resbit{false};
std::atomic<bool> asammel_flag{false};
std::atomic<T_UNSIGNED32> u32_anz_betriebsstd{0};
void vFkt_MB_InitSio() {}
void vFkt_MB_Zuruecksetzen() {}
void MB_BlockAuswertenTemperiergeraet(sSioBuf *, TimingWindow *) {}
void vFkt_InitSioArburg() {}
void sio_arburg(TimingWindow *) {}
void sio_st(TimingWindow *) {}
void SPI_ResetCommunication() {}
void SioSPI(TimingWindow *) {}
void SioFensterSenden(TimingWindow *, T_UNSIGNED32, const sSioBuf *) {}
const sSioProtokoll &SioProtokoll(T_INTEGER32)
{
    static const sSioProtokoll keins{};
    return keins;
}
