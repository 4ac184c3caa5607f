/*
 * Brings the controller from process start to release and then does the work the IO bus schedules.
 * HardwareInit has to load the parameters before MesswerteInit computes the first actual values,
 * because channels and protocol are chosen from them. MesswerteInit's last store, ReglerInitState
 * 0, lets main_idle past its first check. Each pass then serves the remote interface, empties the
 * mailbox and runs measurement, control and sequence in that order, so that control works with
 * values measured in the same pass.
 */
#include "Application/Regler/MainIdle.h"

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Waermeleistung.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/Log.h"

#include <mutex>

std::atomic<T_UNSIGNED8> fb_verz{0};
std::atomic<T_UNSIGNED8> reset_verz{0};
std::atomic<T_UNSIGNED8> NeustartVerz{0};
std::atomic<T_UNSIGNED16> PumpeStartVerzoegerung{0};
std::atomic<bool> bDpUpdateFlag{false};
std::atomic<bool> sio_Resbit{false};

namespace {

// Idle-thread state of main_idle.
T_UNSIGNED8 IOKanal = 0;
bool EinMalFlag = true;

void Schnittstelle(TimingWindow *AktWindow)
{
    if (u8FeldbusInitFlag)
        return;
    // A protocol may have no evaluation function; the null pointer is then skipped.
    if (void (*auswertung)(TimingWindow *) = SioProtokoll(para(SIO_PROTOKOLL)).Auswertung)
        auswertung(AktWindow);
}

void Istwerte(T_UNSIGNED8 g)
{
    // Group g covers channels g, g + 5 and g + 10; channel 15 rides along with group 3, which
    // therefore computes 3, 8, 13 and 15.
    if (g > 4)
        return;
    if (konf(KONF_TEMPERIERGERAET)) {
        vCheckWatchdog(g);
        get_istwert(g);
        get_istwert(T_INTEGER16(g + 5));
        const bool diagnose = para(EN_DIA_BOARD) != 0;
        if (diagnose)
            get_istwert(T_INTEGER16(g + 10));
        if (g == 3 && diagnose)
            get_istwert(15);
        else if (g == 4)
            GetIstwertLeistung();
        else if (g == 2 && diagnose)
            vCheckWatchdogDiagnose();
    }
    if (konf(KONF_VERTEILER_1)) {
        // Seven channels per group give 0..34; groups 2, 3 and 4 add 35, 36 and 37. Group 2
        // computes 2, 7, 12, 17, 22, 27, 32 and 35.
        for (int i = 0; i < 7; ++i)
            get_istwert_verteiler(T_INTEGER16(g + 5 * i));
        switch (g) {
        case 0:
            MittleIstwertAV_TEMP_IN();
            MittleIstwertAV_TEMP_OUT();
            break;
        case 1: vCheckWatchdogWasserVerteiler_1(); break;
        case 2:
            vCheckWatchdogWasserVerteiler_2();
            get_istwert_verteiler(35);
            break;
        case 3: get_istwert_verteiler(36); break;
        default: get_istwert_verteiler(37); break;
        }
    }
}

void RegelungUndStatus(T_UNSIGNED8 g)
{
    if (g == 1)
        zone_runTQB(0);
    else if (g == 3 && !bDiagnoseAusgaenge)
        FrequenzumrichterOutput();
    bDpUpdateFlag = true;
    // Runs before the protocol's status step, so that step finds the status words of this slot.
    update_status(0);
    if (void (*schritt)() = SioProtokoll(para(SIO_PROTOKOLL)).StatusSchritt)
        schritt();
    u16ExtKontakte = get_ext_kontakte();
}

void ErsterDurchlauf()
{
    err0.fetch_or(T_UNSIGNED8(CheckIO_Karten()));
    err0.fetch_or(T_UNSIGNED8(CheckIO_KartenWV()));
    const T_INTEGER32 minimum = get_scan_grenze(CYK_H, 0, false);
    if (para(CYK_H) < minimum)
        put_parameter(CYK_H, 0, T_INTEGER16(minimum), SPEICHERN, FALSE);
    // The module identifier comes from the board, which is not polled while HardwareInit loads the
    // parameters, so the bit is set here; load_mb_konstanten preserves it afterwards.
    const T_INTEGER16 modul = stIoDatenKarteIn[0].i16ModulKennung;
    if (modul == 5 || modul == 7)
        rz[0].status_betriebsart.fetch_or(KONF_MODUL_5_7);
    else
        rz[0].status_betriebsart.fetch_and(~KONF_MODUL_5_7);
}

} // namespace

void HardwareInit()
{
    LogS(QStringLiteral("Regler Init"));
    ReglerInitState = 2;
    init_EAStack();
    vFkt_MBIO_InitSio();
    fb_verz = 5;
    reset_verz = 5;
    NeustartVerz = 5;
    get_zone_max_display();
    i32Fkt_SetupLanguageSystem();
    ParameterStartLaden();
    load_mb_konstanten(0);
    calc_parameter(0);
    rz[0].hk_flag = 0;
    sollwert_auswahl(false);
    // Old and current set point start equal, so the start itself does not look like a set-point
    // change.
    rz[0].w_alt = rz[0].w.load();
    ReglerInitState = 1;
    PumpeStartVerzoegerung = T_UNSIGNED16(para(EINSCHALT_VERZOEGERUNG));
    LogS(QStringLiteral("Starte WV Lesen ---------------------------"));
    if (konf(KONF_VERTEILER_1)) {
        Lese_EEPROM_WV1();
        if (konf(KONF_VERTEILER_2))
            Lese_EEPROM_WV2();
    } else if (konf(KONF_VERTEILER_2)) {
        Lese_EEPROM_WV2();
    }
    if (para(VNC_VIEWER) == 1)
        put_parameter_pre(VNC_VIEWER, 0, 1, NUR_RAM, false, true);
}

void MesswerteInit()
{
    for (T_INTEGER16 k = 0; k < IO_KANAELE; ++k)
        get_istwert(k);
    GetIstwertLeistung();
    steuerungTQB(0);
    sio_Resbit = true;
    vInitFeldbusse();
    if (para(SIO_PROTOKOLL) == 0)
        put_parameter(SIO_REMOTE_STATUS, 0, 0, SPEICHERN, FALSE);
    // Must stay last: it lets the idle thread in, which needs the values prepared above.
    ReglerInitState = 0;
}

void main_idle(TimingWindow *AktWindow)
{
    if (ReglerInitState != 0)
        return;

    Schnittstelle(AktWindow);

    T_UNSIGNED8 aktion;
    {
        // Group and flags are taken together and the flags cleared under one lock, so a request
        // posted afterwards is kept for the next pass. The work itself runs without the lock.
        std::lock_guard<platform::PiMutex> lock(msMutex);
        IOKanal = u8RegelZone;
        aktion = u8AktionsFlags;
        u8AktionsFlags = 0;
    }

    if (aktion & IO_AKTION_ISTWERTE)
        Istwerte(IOKanal);
    if (aktion & IO_AKTION_REGELUNG)
        RegelungUndStatus(IOKanal);
    if (aktion & IO_AKTION_STEUERUNG) {
        steuerungTQB(u16Fkt_TasteDesDurchlaufs());
        WV_Regelung();
    }
    if (EinMalFlag) {
        EinMalFlag = false;
        ErsterDurchlauf();
    }
}

void vMainIdleZuruecksetzen()
{
    // Call this only while the idle thread is not running, as IOKanal and EinMalFlag are plain
    // variables.
    ReglerInitState = 3;
    IOKanal = 0;
    vSioDispatchZuruecksetzen();
    EinMalFlag = true;
    fb_verz = 0;
    reset_verz = 0;
    NeustartVerz = 0;
    PumpeStartVerzoegerung = 0;
    bDpUpdateFlag = false;
    sio_Resbit = false;
}
