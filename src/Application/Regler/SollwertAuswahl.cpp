/*
 * Picks the sensor that zone 0 is controlled by and the set point it is controlled to, then
 * derives the heating and cooling releases and a scaled output of the actual value. The sensor
 * choice ends as a code in AktuellerIstwert; the set-point choice goes through a Quelle to the RAM
 * image, the status numbers and rz[0].w. Both raise or clear the matching alarms on the way.
 * HeizenSperren prepares the lock that heizungs_freigabe reads, so it has to run first for a lock
 * to act in the same pass.
 */
#include "Application/Regler/SollwertAuswahl.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/NodeProcess.h"

#include <algorithm>

std::atomic<T_INTEGER16> AktuellerIstwert{0};
std::atomic<bool> bKeinRegelSensorVerfuegbar{false};
std::atomic<T_UNSIGNED8> err1_2_ext_sen_flag{0};
// The kind of set point in use; for a remote set point it repeats the parameter SET_STATUS,
// whereas set_status2 tells the remote cases apart as 4 or 5.
std::atomic<T_INTEGER16> set_status{0};
std::atomic<T_INTEGER16> set_status2{0};
std::atomic<bool> HeizenGesperrt{false};
std::atomic<bool> out01_flag{false};
std::atomic<bool> out02_flag{false};
std::atomic<bool> pid_stop_flag{false};
std::atomic<T_INTEGER16> IstWertFuerProfibus{0};

namespace {

// Control sensors.
enum : T_INTEGER16 {
    FUEHLER_KEINER = 0,
    FUEHLER_INTERN = 1,
    FUEHLER_PROFIBUS = 2,
    FUEHLER_EXTERN = 3,
    FUEHLER_RUECKLAUF = 4,
    FUEHLER_VORLAUF = 5,
    FUEHLER_OPCUA = 6,
    FUEHLER_PROFINET = 7,
};

// A remote actual value that means "none".
constexpr T_INTEGER16 KEIN_WERT = 5000;
// OPC UA value older than this many passes counts as lost (5 s).
constexpr int OPCUA_ALTER_MAX = 99;

// Channels.
constexpr int KANAL_INTERN = 0;
constexpr int KANAL_VORLAUF = 1;
constexpr int KANAL_EXTERN = 4;
constexpr int KANAL_SOLLWERT_EXT = 9;

constexpr T_UNSIGNED16 KONTAKT_SOLLWERT2 = 0x2000;
constexpr T_UNSIGNED16 KONTAKT_SOLLWERT_EXT = 0x0400;

// Either range bit, overflow or underflow, makes a reading unusable as a control sensor.
bool Fehlerhaft(T_UNSIGNED16 status) { return (status & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) != 0; }
bool KanalFehlerhaft(int kanal) { return Fehlerhaft(stIoDatenZoneIn[kanal].u16StatusMB); }

// Writes a value the controller derives directly into the RAM image of
// zone 0 (no store, no mirror).
void SetzeRam(T_INTEGER16 index, T_INTEGER16 wert) { rz[0].anz_parameter[index].store(wert, std::memory_order_relaxed); }

// A remote actual value is usable when it is there and lies within the
// limits of the internal sensor.
bool FernwertGueltig(T_INTEGER16 v) { return v != KEIN_WERT && check_scan_grenzen(ISTWERT_INTERN, 0, v) == 0; }

// No sensor left: the unit switches off.
void KeinFuehler()
{
    // Reached after every permitted sensor has failed. Code 0 in AktuellerIstwert and the flag
    // stay until fuehler_auswahl finds a sensor again.
    SetzeAlarmLogbuchEintrag(AL_KEIN_TEMPERATUR_SIGNAL, 0);
    put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true);
    AktuellerIstwert = FUEHLER_KEINER;
    bKeinRegelSensorVerfuegbar = true;
}

// The internal sensor, then the flow-line, then the return sensor.
// Returns false when none is usable (the unit is then switched off).
bool InternMitErsatz()
{
    // A good internal sensor clears both substitute alarms, so they stand only while a substitute
    // is needed.
    if (!KanalFehlerhaft(KANAL_INTERN)) {
        vFkt_AlarmWenn(AL_SENSOR_VL_FUER_REGEL, false);
        vFkt_AlarmWenn(AL_SENSOR_RL_FUER_REGEL, false);
        AktuellerIstwert = FUEHLER_INTERN;
        return true;
    }
    // The flow-line sensor is passed over when it is not configured or KONF_OEL_WASSER_KAELTE is
    // 2. Its alarm reports that the internal sensor failed and is raised before the channel is
    // tested; if the flow line is faulty too, it stands beside the return alarm.
    if (konf(KONF_VORLAUF) && para(KONF_OEL_WASSER_KAELTE) != 2) {
        vFkt_AlarmWenn(AL_SENSOR_VL_FUER_REGEL, true);
        if (!KanalFehlerhaft(KANAL_VORLAUF)) {
            vFkt_AlarmWenn(AL_SENSOR_RL_FUER_REGEL, false);
            AktuellerIstwert = FUEHLER_VORLAUF;
            return true;
        }
    }
    vFkt_AlarmWenn(AL_SENSOR_RL_FUER_REGEL, true);
    if (konf(KONF_RUECKLAUF) && !Fehlerhaft(u16GetSensorStatus(ISTWERT_RUECKLAUF))) {
        AktuellerIstwert = FUEHLER_RUECKLAUF;
        return true;
    }
    KeinFuehler();
    return false;
}

// The configured sensor by SENSOR_STATUS; true when it is in use.
bool KonfigurierterFuehler()
{
    // False from any branch means that the configured sensor is not in use, and FuehlerGefunden
    // then goes on to InternMitErsatz. AktuellerIstwert is written only on success.
    switch (para(SENSOR_STATUS)) {
    case 3:
    case 5: {
        const bool profibus = para(SENSOR_STATUS) == 3;
        // Without an active bus the value is not judged, and the alarm keeps its state.
        if (!(profibus ? bFkt_IstProfibusAktiv() : bFkt_IstProfinetAktiv()))
            return false;
        const bool gut = FernwertGueltig(profibus ? i16Fkt_GetIstwertVonDP() : i16Fkt_GetIstwertVonPN());
        vFkt_AlarmWenn(AL_ISTWERT_PB_MB, !gut);
        if (gut)
            AktuellerIstwert = profibus ? FUEHLER_PROFIBUS : FUEHLER_PROFINET;
        return gut;
    }
    case 4: {
        if (!NodeProcess::bFkt_IstOpcUaAktiv())
            return false;
        bool gut = false;
        // Each pass that uses the value ages it by one: counter values 0 to 99 are accepted, which
        // is 100 passes. At 100 the value is refused and the counting stops, so the counter cannot
        // run on and overflow.
        if (WatchdogCounterIstwertOpcUa <= OPCUA_ALTER_MAX) {
            const T_INTEGER16 v = NodeProcess::i16Fkt_GetIstwertVonOPCUA();
            ++WatchdogCounterIstwertOpcUa;
            gut = FernwertGueltig(v);
        }
        vFkt_AlarmWenn(AL_ISTWERT_OPCUA_MB, !gut);
        if (gut)
            AktuellerIstwert = FUEHLER_OPCUA;
        return gut;
    }
    case 1:
        if (!konf(KONF_EXT_FUEHLER))
            return false;
        if (KanalFehlerhaft(KANAL_EXTERN)) {
            err1_2_ext_sen_flag = 1;
            vFkt_AlarmWenn(AL_SENSOR_REGEL_FUER_EXT, true);
            return false;
        }
        err1_2_ext_sen_flag = 0;
        vFkt_AlarmWenn(AL_SENSOR_REGEL_FUER_EXT, false);
        AktuellerIstwert = FUEHLER_EXTERN;
        return true;
    case 2:
        if (!konf(KONF_RUECKLAUF))
            return false;
        if (Fehlerhaft(u16GetSensorStatus(ISTWERT_RUECKLAUF))) {
            vFkt_AlarmWenn(AL_SENSOR_REGEL_FUER_RL, true);
            return false;
        }
        vFkt_AlarmWenn(AL_SENSOR_REGEL_FUER_RL, false);
        AktuellerIstwert = FUEHLER_RUECKLAUF;
        return true;
    default:
        return false;
    }
}

bool FuehlerGefunden()
{
    // In this mode only the flow-line sensor may control. There is no substitute: a fault switches
    // the unit off and also ends the mode in the RAM image.
    if (m_DavOzerAktiv == 1) {
        if (KanalFehlerhaft(KANAL_VORLAUF)) {
            KeinFuehler();
            SetzeRam(DAVOZER_AKTIV, 0);
            return false;
        }
        AktuellerIstwert = FUEHLER_VORLAUF;
        return true;
    }
    // The order matters: the substitutes, and with them the switch-off in KeinFuehler, are tried
    // only when the configured sensor is not in use.
    return KonfigurierterFuehler() || InternMitErsatz();
}

// Set-point sources of the selection.
enum class Quelle { Sollwert1, Sollwert2, Extern, Programm, Fern, Unveraendert };

// Limits V to SP_MIN..SP_MAX and raises or clears the two limit alarms by
// where V lay.
T_INTEGER16 BegrenzeMitAlarm(T_INTEGER32 v)
{
    const T_INTEGER32 mn = para(SP_MIN), mx = para(SP_MAX);
    vFkt_AlarmWenn(AL_EXT_SOLLWERT_ERR_MIN, v < mn);
    vFkt_AlarmWenn(AL_SOLLWERTBEGRENZUNG, v > mx);
    // The upper bound is raised to at least mn because std::clamp is undefined for crossed limits.
    // With SP_MIN 100 and SP_MAX 50 the result is 100.
    return T_INTEGER16(std::clamp(v, mn, std::max(mn, mx)));
}

T_INTEGER16 ExternerSollwert()
{
    const T_UNSIGNED16 status = stIoDatenZoneIn[KANAL_SOLLWERT_EXT].u16StatusMB;
    const T_INTEGER32 mn = para(SP_MIN), mx = para(SP_MAX);
    if (status & STATUS_UNTERLAUF) {
        const T_INTEGER32 v = para(KONF_IST_OUT_GRENZE_LOW);
        vFkt_AlarmWenn(AL_EXT_SOLLWERT_ERR_MIN, true);
        vFkt_AlarmWenn(AL_SOLLWERTBEGRENZUNG, v > mx);
        return T_INTEGER16(std::clamp(v, mn, std::max(mn, mx)));
    }
    if (status & STATUS_UEBERLAUF) {
        const T_INTEGER32 v = para(KONF_IST_OUT_GRENZE_HIGH);
        vFkt_AlarmWenn(AL_SOLLWERTBEGRENZUNG, true);
        vFkt_AlarmWenn(AL_EXT_SOLLWERT_ERR_MIN, v < mn);
        return T_INTEGER16(std::clamp(v, mn, std::max(mn, mx)));
    }
    return BegrenzeMitAlarm(para(SOLLWERT_EXT));
}

// PutData leaves SOLLWERT1 unchanged when it refuses a value but records the side on which it lay.
// That record selects the limit here, so a request above the range gives SP_MAX and not the older
// SOLLWERT1.
T_INTEGER16 FernSollwert()
{
    const T_INTEGER16 grenze = i16ErrHiLoSollwertSchnittstelle;
    vFkt_AlarmWenn(AL_EXT_SOLLWERT_ERR_MIN, grenze == -1);
    vFkt_AlarmWenn(AL_SOLLWERTBEGRENZUNG, grenze == 1);
    if (grenze == -1)
        return T_INTEGER16(para(SP_MIN));
    if (grenze == 1)
        return T_INTEGER16(para(SP_MAX));
    return T_INTEGER16(para(SOLLWERT1));
}

// Values outside 0 to 5 give Unveraendert, which keeps the set point already in SOLLWERT_AKT.
Quelle NachSetStatus(T_INTEGER32 ss)
{
    switch (ss) {
    case 0: return Quelle::Sollwert1;
    case 1: return Quelle::Sollwert2;
    case 2: return Quelle::Extern;
    case 3: return Quelle::Programm;
    case 4:
    case 5: return Quelle::Fern;
    default: return Quelle::Unveraendert;
    }
}

// Chooses the source and sets set_status2.
Quelle WaehleQuelle(bool programm)
{
    // Priority runs from top to bottom. Remote control through a listed protocol decides alone:
    // contacts, m_DAVOZER_Absenkung and a running programme are not looked at. Protocols 7, 10 and
    // 12 still let SET_STATUS 1 choose the second set point.
    const T_INTEGER32 s = para(SIO_PROTOKOLL), ss = para(SET_STATUS);
    const bool remote = sio_remote;
    const bool absenkung = m_DAVOZER_Absenkung;
    const bool schnittstelle = (s >= 1 && s <= 7) || (s >= 9 && s <= 12);
    if (remote && schnittstelle) {
        if (s == 7 || s == 12 || s == 10) {
            if (ss == 1) {
                set_status2 = 1;
                return Quelle::Sollwert2;
            }
            if (s == 10) {
                set_status2 = 0;
                return Quelle::Sollwert1;
            }
            set_status2 = 4;
            return Quelle::Fern;
        }
        set_status2 = 5;
        return Quelle::Fern;
    }
    // Contacts count only without remote control. The second set point goes before the external
    // one: contacts 0x2400 have both bits set and give Sollwert2.
    if (!remote) {
        const T_UNSIGNED16 k = u16ExtKontakte;
        if (absenkung || (k & KONTAKT_SOLLWERT2)) {
            set_status2 = 1;
            return Quelle::Sollwert2;
        }
        if (k & KONTAKT_SOLLWERT_EXT) {
            set_status2 = 2;
            return Quelle::Extern;
        }
    } else if (absenkung) {
        set_status2 = 1;
        return Quelle::Sollwert2;
    }
    // A running programme overrides SET_STATUS, but only if the caller allows it; the pointer is
    // tested before it is used.
    if (programm && Programme && Programme->Running) {
        set_status2 = 3;
        return Quelle::Programm;
    }
    set_status2 = T_INTEGER16(ss);
    return NachSetStatus(ss);
}

// A self-optimisation cannot go on without its actuator, so losing either release, heating or
// cooling, also ends one that is under way.
void FreigabeEntzogen(std::atomic<bool> &freigabe)
{
    freigabe = false;
    if (rz[0].optphase != 0)
        pid_opt_end(0, true);
}

} // namespace

// Bit 0x02 of the status byte is 0 while the external sensor controls and 1 otherwise, also with
// no sensor. The atomic and/or leave the other bits, which other code maintains, untouched.
void fuehler_auswahl()
{
    const bool gefunden = FuehlerGefunden();
    if (gefunden)
        bKeinRegelSensorVerfuegbar = false;
    if (AktuellerIstwert == FUEHLER_EXTERN)
        arburg_st_allgemein.fetch_and(T_UNSIGNED8(~0x02));
    else
        arburg_st_allgemein.fetch_or(0x02);
}

void sollwert_auswahl(bool programm)
{
    const Quelle q = WaehleQuelle(programm);
    // Starts from the present set point so that Unveraendert writes the same value back.
    T_INTEGER16 sollwert = T_INTEGER16(para(SOLLWERT_AKT));
    switch (q) {
    case Quelle::Sollwert1:
        sollwert = T_INTEGER16(para(SOLLWERT1));
        set_status = 0;
        break;
    case Quelle::Sollwert2:
        sollwert = T_INTEGER16(para(SOLLWERT2));
        set_status = 1;
        break;
    case Quelle::Extern:
        sollwert = ExternerSollwert();
        set_status = 2;
        break;
    case Quelle::Programm:
        // SET_STATUS 3 leads here even when no programme runs or exists; without one, 0 is limited
        // like any other value.
        sollwert = BegrenzeMitAlarm(Programme ? Programme->Sollwert.load() : 0);
        set_status = 3;
        break;
    case Quelle::Fern:
        sollwert = FernSollwert();
        set_status = T_INTEGER16(para(SET_STATUS));
        break;
    case Quelle::Unveraendert:
        break;
    }
    SetzeRam(SOLLWERT_AKT, sollwert);

    // While one of these flags is set the controller works towards 0, but SOLLWERT_AKT and
    // SOLLWERT_SIO go on showing the selected set point.
    const bool abkuehlen = off_60_flag || fo_60_flag;
    rz[0].w = anz_to_bit(abkuehlen ? T_INTEGER16(0) : sollwert, rz[0].mb_anfang, rz[0].mb_ende);
    SetzeRam(SOLLWERT_SIO, sollwert);
    // SetzeRam does not mirror, so the CANopen copy has to be updated explicitly for protocol 10.
    if (para(SIO_PROTOKOLL) == 10)
        canopen_ram_store(SOLLWERT_AKT, sollwert);
}

void HeizenSperren()
{
    // Heating is unlocked only if output bit 0x0010 is set and none of the three fault conditions
    // holds; a single one locks it.
    HeizenGesperrt = !((u16_OutWord & 0x0010) && !stb_flag && !film_temp_err_flag
                       && !bFkt_AlarmAktiv(AL_ABW_VL_FILM_ZU_GROSS));
}

void heizungs_freigabe()
{
    if (!ses_ein_flag)
        return;
    // Any one of these conditions withdraws the release. pid_stop_flag is cleared with it, since
    // it only qualifies a granted release: a film error alarm keeps out01_flag set but raises the
    // stop flag.
    if (!out_pumpe_flag || HeizenGesperrt || asammel_flag || status_lock_heat_kaskade || status_lock_heat
        || change_flag) {
        pid_stop_flag = false;
        FreigabeEntzogen(out01_flag);
        return;
    }
    out01_flag = true;
    pid_stop_flag = film_error_alarm != 0;
}

void kuehlen_freigabe()
{
    // As with heating, nothing changes here while ses_ein_flag is clear. Pump and HeizenGesperrt
    // play no part in cooling.
    if (!ses_ein_flag)
        return;
    if (change_flag || status_lock_cool_kaskade)
        FreigabeEntzogen(out02_flag);
    else
        out02_flag = true;
}

void istwert_out()
{
    const regel_zone &z = rz[0];
    T_INTEGER32 v;
    const T_INTEGER32 art = para(OUTPUT_TYPE_SENSOR);
    // A selected sensor is used only while neither of its defect alarms is active; otherwise the
    // controller's own actual value z.x is converted back to display units.
    if (art == 1 && !bFkt_AlarmAktiv(AL_EXTERNER_SENSOR_DEFEKT_MIN) && !bFkt_AlarmAktiv(AL_EXTERNER_SENSOR_DEFEKT_MAX))
        v = para(ISTWERT_EXT);
    else if (art == 2 && !bFkt_AlarmAktiv(AL_REGEL_SENSOR_DEFEKT_MIN) && !bFkt_AlarmAktiv(AL_REGEL_SENSOR_DEFEKT_MAX))
        v = para(ISTWERT_INTERN);
    else
        v = bit_to_anz(z.x, z.mb_anfang, z.mb_ende);
    IstWertFuerProfibus = T_INTEGER16(v);

    const T_INTEGER32 tief = para(KONF_IST_OUT_GRENZE_LOW), hoch = para(KONF_IST_OUT_GRENZE_HIGH);
    // Equal limits would divide by zero, hence the divisor 1. Crossed limits give a negative
    // divisor and so a falling scale.
    const T_INTEGER32 teiler = hoch == tief ? 1 : hoch - tief;
    T_INTEGER32 promille = std::clamp<T_INTEGER32>((v - tief) * 1000 / teiler, 0, 1000);
    // Compresses 0..1000 to 200..1000 so that the lowest output is not zero. With limits 0 and
    // 2000, a value of 500 gives 250, and here 250 * 8 / 10 + 200 = 400.
    if (para(ANALOG_IN_04_20MA_02_10V) == 1)
        promille = promille * 8 / 10 + 200;
    SetzeRam(ISTWERT_OUT, T_INTEGER16(promille));
}

void SetzeAusgangExtRegler() { vSetzeAusgang(u16_OutWord_Erw, 0x0002, ses_ein_flag && para(EXT_CONTROL) == 1); }

// Restores the start values of this unit's own flags and codes; the RAM image, rz[0].w and raised
// alarms stay as they are.
void vSollwertAuswahlZuruecksetzen()
{
    AktuellerIstwert = 0;
    bKeinRegelSensorVerfuegbar = false;
    err1_2_ext_sen_flag = 0;
    set_status = 0;
    set_status2 = 0;
    for (auto *f : {&HeizenGesperrt, &out01_flag, &out02_flag, &pid_stop_flag})
        *f = false;
    IstWertFuerProfibus = 0;
}
