/*
 * Runs the unit's control cycle: steuerungTQB takes one key value, settles on or off, then works
 * through set value, level, pumps, emptying and alarms in a fixed order. The parameter CONTROL_ON
 * is the on/off state itself; ses_ein_flag is its copy from the last pass, which shows a change.
 * InternSwitchON and InternSwitchOFF apply the rules for each switching source and record refusals
 * with vFkt_Verweigert. Flags shared beyond the cycle are atomics, whereas its edge memories and
 * counters are plain variables and belong to the one thread that runs it.
 */
#include "Application/Regler/Ablaufsteuerung.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Nebenwirkungen.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Verweigerung.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/WasserVerteilerAlarme.h"

std::atomic<bool> off_60_flag{false};
std::atomic<bool> change_flag{false};
std::atomic<bool> fo_60_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> ls_flag{false};
std::atomic<bool> OnlyOneChange{false};
std::atomic<T_UNSIGNED8> cm_formentleerung{0};
std::atomic<T_INTEGER16> LOC_Status{0};
std::atomic<bool> bExt_K_ON{false};
std::atomic<bool> emo_flag{false};
std::atomic<bool> ati_alarm_flag{false};
std::atomic<bool> virtuellerKontaktMotorschutz{false};
std::atomic<bool> status_power_good{false};
std::atomic<bool> DruckEntspannung{false};
std::atomic<bool> beinahe_leer_flag{false};
std::atomic<T_INTEGER16> uiKey{0};
std::atomic<T_INTEGER16> uiKeyGemerkt{0};

namespace {

constexpr T_UNSIGNED16 EXT_EIN_KONTAKT = 0x0001;
constexpr T_UNSIGNED16 MOTORSCHUTZ_KONTAKT = 0x0020;
constexpr T_UNSIGNED16 SCHWIMMER_UNTEN = 0x0002;
constexpr T_UNSIGNED16 SCHWIMMER_OBEN = 0x0004;
constexpr T_UNSIGNED16 SCHWIMMER_MITTE = 0x4000;

// Cycles the off key is held before it switches off while held (600 ms).
constexpr T_INTEGER16 HALTEZYKLEN_AUS = 10;

// Private state of the cycle (idle thread).
T_UNSIGNED16 key_steuer = 0;
T_UNSIGNED8 u8_Taste_alt = 0;
T_INTEGER16 i16_timerdelaytaste = 0;
bool u8_S8_alt = false;
bool bExt_K_ON_alt = false;
bool emo_reset_flag = false;
int _1sZaehler = 0;
T_INTEGER32 AnzParaControlOnAlt = 0;
T_INTEGER16 StartDelayMS = 0;

bool EinheitEin() { return para(CONTROL_ON) != 0; }

// CONTROL_ON as the switching sources write it: stored unless a peer asks
// otherwise, as an interface write (the write itself refuses a switch-on
// while the limiter's input is set). False when the store refused it.
bool SchreibeControlOn(T_INTEGER32 wert, T_UNSIGNED8 modus = SPEICHERN)
{
    return put_parameter_pre(CONTROL_ON, 0, wert, modus, false, true);
}

void SchreibeManOn(T_INTEGER16 wert) { put_parameter(MAN_ON, 0, wert, SPEICHERN, FALSE); }

bool SensorFehlerhaft(T_UNSIGNED16 status) { return (status & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) != 0; }

void SetzeBit(std::atomic<T_UNSIGNED8> &byte, T_UNSIGNED8 bit, bool ein)
{
    // Done as one atomic step, so that a change another thread makes to a neighbouring bit of the
    // same byte is not lost.
    if (ein)
        byte.fetch_or(bit);
    else
        byte.fetch_and(T_UNSIGNED8(~bit));
}

void StoppeProgramm()
{
    if (Programme)
        Programme->StoppeProgramm();
}

// Flow-sensor plausibility before a switch-on from off: the pump stands,
// so a differential-pressure sensor must read (almost) nothing.
bool DurchflussSensorPlausibel()
{
    // The limit depends on the input: a reading of 0.08 passes with FLOW_INPUT 1 (0.25) but blocks
    // with FLOW_INPUT 0 (0.05). For other FLOW settings an already active sensor alarm decides.
    if (para(FLOW) == 1) {
        const T_INTEGER32 eingang = para(FLOW_INPUT);
        const T_FLOAT32 grenze = eingang == 0 ? 0.05f : eingang == 1 ? 0.25f : 0.1f;
        return stIoDatenZoneIn[5].f32IstwertMB.load() <= grenze;
    }
    return !bFkt_AlarmAktiv(AL_DURCHFLUSS_DEFEKT);
}

// An emptying that the unit's switching-off interrupted (state kept while
// off) is aborted when the unit is switched on again, whoever switches it
// on, so that a valve phase never resumes by surprise.
void BrichUnterbrocheneEntleerungAb()
{
    const T_UNSIGNED8 zustand = steuer_flag;
    if (zustand != 0 && zustand != 50)
        cm_formentleerung = 50;
}

void ProgrammTakt(bool &programm)
{
    programm = Programme && Programme->Running;
    if (!programm)
        return;
    // Only passes with a running programme count; ProgrammReglerIdle is called on every twentieth
    // of them.
    if (++_1sZaehler >= 20) {
        _1sZaehler = 0;
        Programme->ProgrammReglerIdle();
    }
}

// Why a switch-on from QUELLE is refused now (WARAUS: the unit is off).
enum class eSperre { KEINE, FERNBEDIENT, FREIGABE, DURCHFLUSS, STOERUNG };
eSperre einschaltSperre(T_INTEGER16 quelle, bool warAus)
{
    // The interface is not among the local sources, so remote control never locks itself out. The
    // first matching reason wins and decides which message the operator gets.
    const bool lokal = quelle == QUELLE_TASTE || quelle == QUELLE_EXT_KONTAKT || quelle == QUELLE_SCHALTUHR;
    if (sio_remote && lokal)
        return eSperre::FERNBEDIENT;
    const bool geraet = konf(KONF_TEMPERIERGERAET);
    if (geraet && !(u16ExtKontakte & EXT_EIN_KONTAKT)
        && (quelle == QUELLE_TASTE || quelle == QUELLE_SCHNITTSTELLE || quelle == QUELLE_SCHALTUHR))
        return eSperre::FREIGABE;
    // Asked only from off: with the pump running, a real differential pressure would look like a
    // defective sensor.
    if (warAus && para(EN_FLOW) != 0 && !DurchflussSensorPlausibel())
        return eSperre::DURCHFLUSS;
    if (geraet && (!status_power_good || SensorFehlerhaft(u16GetSensorStatus(ISTWERT)) || status_lock_stb))
        return eSperre::STOERUNG;
    return eSperre::KEINE;
}

// With SPEICHERN_ODER_ABLEHNEN: the store can keep CONTROL_ON 1.
bool speicherNimmtEinschalten(T_UNSIGNED8 modus)
{
    return modus != SPEICHERN_ODER_ABLEHNEN || bFkt_SpeicherNimmt({{CONTROL_ON, 0, 1}});
}

} // namespace

bool Is_SVL_OFF() { return para(CONTROL_ON) == 0; }

void InternSwitchON(T_INTEGER16 quelle, T_UNSIGNED8 modus)
{
    // Asked before anything is touched, so a switch-on the store cannot keep leaves flags and
    // alarms as they were.
    if (!speicherNimmtEinschalten(modus)) {
        vFkt_Verweigert();
        return;
    }
    ati_alarm_flag = false;
    const bool warAus = !EinheitEin();
    if (warAus) {
        const T_INTEGER32 s = para(SIO_PROTOKOLL);
        if (!((s == 7 || s == 12) && sio_remote))
            off_60_flag = false;
    }
    // Each refusal is recorded for the caller (vFkt_Verweigert), beside the
    // flag or alarm that tells the operator: a peer is answered so.
    switch (einschaltSperre(quelle, warAus)) {
    case eSperre::KEINE:
        break;
    case eSperre::FERNBEDIENT:
        remote_flag = 1;
        vFkt_Verweigert();
        return;
    case eSperre::FREIGABE:
        bExtKontFlag = 1;
        SetzeAlarmLogbuchEintrag(AL_EXT_GER_FREIGABE_FEHLT, 0);
        vFkt_Verweigert();
        return;
    case eSperre::DURCHFLUSS:
        SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 0);
        vFkt_Verweigert();
        return;
    case eSperre::STOERUNG:
        // A phase fault, a faulty control sensor, the limiter's lock-out:
        // their alarms tell the operator already.
        vFkt_Verweigert();
        return;
    }

    // Set before CONTROL_ON turns 1, so that whoever sees the unit on already finds the pump's
    // start delay.
    if (warAus)
        PumpeStartVerzoegerung = T_UNSIGNED16(para(EINSCHALT_VERZOEGERUNG));
    // The store may still refuse, should another writer have taken the
    // queue's last room since the question above.
    if (!SchreibeControlOn(1, modus)) {
        vFkt_Verweigert();
        return;
    }
    // Also after the limiter's input refused the write: the switch-on's
    // acknowledgement of these two alarms stands.
    QuittiereAlarmLogbuchEintrag(AL_LECKAGE, 1);
    QuittiereAlarmLogbuchEintrag(AL_FUELLDAUER_UEBERSCHR, 1);
    DruckEntspannung = false;
    // MAN_ON keeps the operator's wish from the key. ein_aus_schalten reads it when the external
    // contact closes, so the contact alone does not switch on a unit that was switched off by key.
    if (quelle == QUELLE_TASTE)
        SchreibeManOn(1);
}

bool bFkt_EinschaltenVerweigert(T_INTEGER16 quelle, T_UNSIGNED8 modus)
{
    // Puts the same questions as InternSwitchON but changes nothing, so it can be asked
    // beforehand. The limiter's input is added here because InternSwitchON leaves that refusal to
    // the write of CONTROL_ON.
    return !speicherNimmtEinschalten(modus) || einschaltSperre(quelle, !EinheitEin()) != eSperre::KEINE
           || bFkt_StbEingangVerweigertEinschalten();
}

void InternSwitchOFF(T_INTEGER16 quelle)
{
    // Under remote control only the interface may switch off, or the external contact if
    // EXT_OFF_SIO is 1.
    if (sio_remote && !(quelle == QUELLE_SCHNITTSTELLE || (quelle == QUELLE_EXT_KONTAKT && para(EXT_OFF_SIO) == 1))) {
        remote_flag = 1;
        vFkt_Verweigert();
        return;
    }
    StoppeProgramm();
    const bool ein = EinheitEin();
    // A second request while a change or delayed switch-off is under way switches off at once.
    // With OFF_KONFIG 1 the first request sets off_60_flag and leaves CONTROL_ON at 1; the second
    // finds the flag and writes 0.
    if (change_flag || change_aktiv || off_60_flag) {
        ati_alarm_flag = false;
        emo_flag = false;
        SchreibeControlOn(0);
        StoppeProgramm();
    } else if (ein && para(CHANGE_STATUS) == 1 && para(CHANGE_TIME) != get_scan_grenze(CHANGE_TIME, 0, false)) {
        // Only while on: a request made while off would stay pending and
        // empty the mould at the next switch-on.
        arburg_change_start = 1;
        arburg_change_stop = 0;
    } else if (ein && para(OFF_KONFIG) == 1) {
        put_parameter(OFF_STATUS, 0, 1, SPEICHERN, FALSE);
        off_60_flag = true;
    } else {
        SchreibeControlOn(0);
    }
}

// Compares contact, key and on state with the previous pass and acts on the changes. The old
// values may be overwritten only after their last use: bExt_K_ON_alt serves both the EMO and the
// MAN_ON step and is therefore stored near the end.
void ein_aus_schalten()
{
    const bool kontakt = (u16ExtKontakte & EXT_EIN_KONTAKT) != 0;
    bExt_K_ON = kontakt;
    const bool geraet = konf(KONF_TEMPERIERGERAET);
    // The release is back: a refused switch-on is no longer pending.
    if (kontakt)
        QuittiereAlarmLogbuchEintrag(AL_EXT_GER_FREIGABE_FEHLT, 0);

    // The contact has opened since the last pass while the unit was on. ses_ein_flag is still the
    // state at the end of that pass.
    if (geraet && !kontakt && u8_S8_alt && ses_ein_flag)
        InternSwitchOFF(QUELLE_EXT_KONTAKT);

    switch (key_steuer) {
    case TASTE_AUS:
        u8_Taste_alt = TASTE_AUS;
        // The counter runs from 0 to 11 over eleven passes with the key held, and the twelfth
        // switches off. Clearing u8_Taste_alt then keeps the release from switching off once more.
        if (i16_timerdelaytaste <= HALTEZYKLEN_AUS) {
            ++i16_timerdelaytaste;
        } else {
            InternSwitchOFF(QUELLE_TASTE);
            SchreibeManOn(0);
            u8_Taste_alt = 0;
        }
        break;
    case TASTE_EIN:
        // Repeated on each pass while the key is held; from the second pass on the unit is
        // normally on already and the steps meant for a start from off are skipped.
        InternSwitchON(QUELLE_TASTE);
        if (!change_aktiv && !sio_remote)
            cm_formentleerung = 50;
        break;
    case 0:
        // The key was let go before the holding time ran out: a short press switches off on
        // release.
        if (u8_Taste_alt == TASTE_AUS) {
            InternSwitchOFF(QUELLE_TASTE);
            SchreibeManOn(0);
        }
        break;
    default:
        break;
    }
    // Must follow the switch above, whose case 0 still needs u8_Taste_alt to recognise the
    // release.
    if (key_steuer != TASTE_AUS) {
        i16_timerdelaytaste = 0;
        u8_Taste_alt = 0;
    }

    u8_S8_alt = kontakt;

    if (para(EMO) == 0) {
        emo_flag = false;
        // With EMO 0 the start-up check below counts as done, so setting EMO later does not switch
        // off a running unit.
        emo_reset_flag = true;
    } else if (!emo_reset_flag) {
        // Reached once after a start or reset, when EMO is set: a CONTROL_ON still stored as 1 is
        // taken back to 0, and emo_flag remembers that until the contact closes anew.
        if (para(CONTROL_ON) == 1) {
            emo_flag = true;
            emo_DisplayFlag = 1;
            SchreibeControlOn(0);
        }
        emo_reset_flag = true;
    } else if (emo_flag && kontakt && !bExt_K_ON_alt) {
        // The machine gives its release anew: the restart lock lets go.
        emo_flag = false;
        SchreibeControlOn(1);
    }

    if (kontakt && !bExt_K_ON_alt) {
        if (para(MAN_ON) != 0) {
            InternSwitchON(QUELLE_EXT_KONTAKT);
            if (!change_aktiv && !sio_remote)
                cm_formentleerung = 50;
        }
        ati_alarm_flag = false;
    }

    bExt_K_ON_alt = kontakt;
    const bool ein = EinheitEin();
    // Compares with the last pass before ses_ein_flag is renewed, and so also catches a switch-on
    // that wrote CONTROL_ON without passing through InternSwitchON.
    if (ein && !ses_ein_flag)
        BrichUnterbrocheneEntleerungAb();
    ses_ein_flag = ein;
}

void loc_auswertung() { LOC_Status = para(SPERRE_EIN) != 0 ? T_INTEGER16(para(LOC)) : T_INTEGER16(0); }

// Ignores the motor protection contact for a while after events that disturb it. StartDelayMS
// counts passes, not milliseconds: a switch-on sets 30, the same pass already takes it to 29, and
// the contact is evaluated again on the 31st pass. A later event overwrites the count rather than
// adding to it.
void Motorschutz_Ausblenden()
{
    const T_INTEGER32 control = para(CONTROL_ON);
    if (AnzParaControlOnAlt == 0 && control == 1)
        StartDelayMS = 30;
    AnzParaControlOnAlt = control;

    // Reading and clearing in one step makes each request count once, even if another thread sets
    // it at that moment.
    if (LeckstoppWechsel.exchange(false))
        StartDelayMS = 50;

    const bool drehzahl = konf(KONF_PUMPE_DREHZAHL);
    bool ausgeblendet;
    bool sofort = false;
    if (EntleerenGestartet.exchange(false)) {
        StartDelayMS = 250;
        if (!drehzahl) {
            // This pass is hidden without counting down, so 1 + 249 gives the same 250 hidden
            // passes as the value 250 does when it is counted down at once.
            StartDelayMS = 249;
            sofort = true;
        }
    }
    if (sofort) {
        ausgeblendet = true;
    } else if (drehzahl && (!bFuellStandOK || bFkt_AlarmAktiv(AL_FUELLDAUER_UEBERSCHR))) {
        // Held at 49 for as long as the level is not in order or the filling alarm stands; after
        // that the contact stays hidden for 49 more passes.
        StartDelayMS = 49;
        ausgeblendet = true;
    } else if (StartDelayMS != 0) {
        --StartDelayMS;
        ausgeblendet = true;
    } else {
        ausgeblendet = false;
        if (u16ExtKontakte & MOTORSCHUTZ_KONTAKT) {
            virtuellerKontaktMotorschutz = true;
            QuittiereAlarmLogbuchEintrag(AL_MOTORSCHUTZ, 0);
        } else {
            virtuellerKontaktMotorschutz = false;
            // A speed-controlled pump with this status bit set raises no alarm for an open
            // contact. An alarm that is already active is not cleared by this.
            const bool pumpeSteht = (StatusPumpeLR & 0x01) != 0;
            if (!(drehzahl && pumpeSteht))
                SetzeAlarmLogbuchEintrag(AL_MOTORSCHUTZ, 0);
        }
    }
    if (ausgeblendet) {
        virtuellerKontaktMotorschutz = true;
        QuittiereAlarmLogbuchEintrag(AL_MOTORSCHUTZ, 0);
    }
    SetzeBit(arburg_st_al2, 0x01, bFkt_AlarmAktiv(AL_MOTORSCHUTZ));
}

void allgemeines()
{
    const T_UNSIGNED16 k = u16ExtKontakte;
    bool gut;
    // With three float switches, only a closed lower and an open middle contact report "almost
    // empty", and only while neither the float switch alarm nor the minimum level alarm is active.
    // Contacts 0x0002 report it; 0x4002 and 0 do not.
    if (para(FLOATSW_QUANT) == 3)
        gut = (k & SCHWIMMER_MITTE) || bFkt_AlarmAktiv(AL_SCHWIMMERSCHALTER_DEFEKT) || bFkt_AlarmAktiv(AL_NIVEAU_MIN)
              || !(k & SCHWIMMER_UNTEN);
    else
        gut = !(para(KONF_OEL_WASSER_KAELTE) == 2 && para(FLOATSW_QUANT) == 2 && para(NIVEAU_STATUS) == 0
                && !(k & SCHWIMMER_OBEN));
    // The flag follows the level even while the unit is off; the alarm needs the unit to be on and
    // is acknowledged otherwise.
    beinahe_leer_flag = !gut;
    if (!gut && ses_ein_flag)
        SetzeAlarmLogbuchEintrag(AL_BEINAHE_LEER, 0);
    else
        QuittiereAlarmLogbuchEintrag(AL_BEINAHE_LEER, 0);

    const bool e8 = err8 != 0, e0 = err0 != 0;
    SetzeBit(arburg_st_al2, 0x04, e8 || e0);
    SetzeBit(SPI_Status.u8_Machine2, 0x20, e0);
}

void vFkt_TasteDruecken(T_INTEGER16 code)
{
    // Remembered first: a pass between the two stores then sees the press
    // through either.
    uiKeyGemerkt = code;
    uiKey = code;
}

// Clears only the bits of the two keys. uiKeyGemerkt stays, so a press shorter than one pass is
// not lost.
void vFkt_TasteLoslassen() { uiKey = T_INTEGER16(uiKey & ~(TASTE_AUS | TASTE_EIN)); }

T_UNSIGNED16 u16Fkt_TasteDesDurchlaufs()
{
    // A tap between two passes leaves uiKey at 0 and TASTE_AUS in uiKeyGemerkt: this pass gets
    // TASTE_AUS and the next gets 0, which ein_aus_schalten takes as the release and switches off.
    // A key still held has precedence over the remembered one.
    const T_INTEGER16 gemerkt = uiKeyGemerkt.exchange(0);
    const T_INTEGER16 gehalten = uiKey.load();
    return T_UNSIGNED16(gehalten != 0 ? gehalten : gemerkt);
}

// One pass of the control. The key must be stored first because ein_aus_schalten reads it from
// key_steuer, and the on state must be settled before the steps that depend on ses_ein_flag.
void steuerungTQB(T_UNSIGNED16 key)
{
    key_steuer = key;
    ZeitschaltUhr();
    ein_aus_schalten();
    loc_auswertung();

    if (konf(KONF_TEMPERIERGERAET)) {
        Motorschutz_Ausblenden();
        fuehler_auswahl();
        // While the diagnosis drives the outputs, the control steps pause so that they do not work
        // against it; switching, motor protection and sensor selection carry on.
        if (!bDiagnoseAusgaenge) {
            bool programm = false;
            ProgrammTakt(programm);
            sollwert_auswahl(programm);
            niveau_steuerung();
            DruckKontrolle();
            WasserWechselFunktion();
            pumpen_steuerung();
            SteuerungDavozer();
            arburg_formentleerung();
            SteuerungFormentleerung();
            film_alarm();
            ruecklauf_alarm();
            kaskaden_alarm();
            Alarm_STB_SicherheitsTemperaturBegrenzer();
            sammel_alarm();
            system_verschluss();
            heizungs_freigabe();
            kuehlen_freigabe();
            off_60();
            // The state returned becomes the command for the next pass, so the state machine
            // remembers its place in KommandoPumpeLR.
            KommandoPumpeLR = PumpenStateMachine(KommandoPumpeLR);
        } else if (bDiagnose_AK_Abkuehlen) {
            rz[0].w = anz_to_bit(0, rz[0].mb_anfang, rz[0].mb_ende);
            out02_flag = true;
        }
    } else {
        arburg_st_allgemein.fetch_or(0x02);
    }

    PhaseDrehrichtungCheck();
    // Runs for every configuration and after ein_aus_schalten, so its alarm goes by the on state
    // of this pass.
    allgemeines();

    if (!bDiagnoseAusgaenge) {
        AlarmeBearbeiten();
        WV_AlarmHandling();
    }
    AlarmWarnRelaisSchalten();
    SetzeAusgangExtRegler();
}

// Restores the values the variables have at program start; a new flag or counter of the cycle
// belongs here as well. Clearing emo_reset_flag lets the EMO start-up check run again, and with
// bExt_K_ON_alt false an already closed contact counts as newly closed. Since plain variables are
// written, no pass may run at the same time.
void vAblaufsteuerungZuruecksetzen()
{
    for (auto *f : {&off_60_flag, &change_flag, &fo_60_flag, &change_aktiv, &ls_flag, &OnlyOneChange, &bExt_K_ON,
                    &emo_flag, &ati_alarm_flag, &virtuellerKontaktMotorschutz, &status_power_good,
                    &DruckEntspannung, &beinahe_leer_flag})
        *f = false;
    cm_formentleerung = 0;
    LOC_Status = 0;
    uiKey = 0;
    uiKeyGemerkt = 0;
    key_steuer = 0;
    u8_Taste_alt = 0;
    i16_timerdelaytaste = 0;
    u8_S8_alt = false;
    bExt_K_ON_alt = false;
    emo_reset_flag = false;
    _1sZaehler = 0;
    AnzParaControlOnAlt = 0;
    StartDelayMS = 0;
}
