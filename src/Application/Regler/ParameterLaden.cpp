// Start-up load of the parameters and the factory resets (see
// ParameterLaden.h).

#include "Application/Regler/ParameterLaden.h"

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/NetzwerkUebernahme.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/ProgrammRegler.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/TimingWindow.h"
#include "Application/Tools/nodenet.h"
#include "global.h"
#include "platform/DevicePath.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <bitset>
#include <functional>
#include <optional>
#include <utility>

std::atomic<T_UNSIGNED32> u32_anz_betriebsstd{0};
std::atomic<T_UNSIGNED32> u32_anz_ZaehlerZyklusKuehlen{0};
std::atomic<T_UNSIGNED32> u32_anz_ZaehlerZyklusFuellen{0};
std::atomic<T_UNSIGNED32> u32_anz_ZaehlerZyklusDavozer{0};

std::atomic<T_INTEGER16> anz_para_grad_c_f_alt{0};
std::atomic<T_INTEGER16> anz_para_bar_psi_alt{0};
std::atomic<T_INTEGER16> anz_para_lmin_m3h_galmin_alt{0};

namespace {

constexpr auto rlx = std::memory_order_relaxed;
constexpr T_INTEGER16 LETZTER_HAUPT_PARAMETER = 376;
// In the reset's sense the bit marks counters and the unit configuration,
// which level 1 keeps (they are also the rows stored at once).
constexpr T_UNSIGNED16 BEHALTEN_BEI_STUFE_1 = SPEICHER_SOFORT;

// A reset made inside the thread's set whose remote interface restart
// waits for the set's end (vFkt_FeldbusseNachReset).
thread_local bool feldbusseNachReset = false;

T_INTEGER16 ram0(T_INTEGER16 index) { return rz[0].anz_parameter[index].load(rlx); }

T_INTEGER16 gespeichert(T_INTEGER16 index)
{
    return static_cast<T_INTEGER16>(get_parameter(index, 0, LESE_EAROM_WERT));
}

void sofort(T_INTEGER16 index, T_INTEGER16 wert, T_INTEGER16 zone = 0)
{
    put_parameter(index, zone, wert, SPEICHERN_SOFORT, FALSE);
}

bool verteiler1() { return konf(KONF_VERTEILER_1); }

// Distributor rows are left alone while distributor 1 is not configured.
bool uebergehen(T_INTEGER16 index)
{
    return (dr_parameter[index].status_betriebsart & (KONF_VERTEILER_1 | KONF_VERTEILER_2)) && !verteiler1();
}

T_INTEGER16 zonenVon(T_INTEGER16 index) { return istParameterAllg(index) ? 1 : ANZ_ZONEN; }

// A live value of a quantity the units change that is not stored (an
// actual value, the active set point): while the controller runs, a reload
// or a reset leaves it as it is, brought into the new units by a unit
// change first, rather than setting its table value (the trend would draw
// 0 degC for a sample, the controller work on it until the next
// measurement).
bool bleibtLebend(T_INTEGER16 index)
{
    return ReglerInitState.load() == 0 && dr_parameter[index].earom_adr < 0 && bFkt_FolgtEinheiten(index);
}

void pruefeUndLade(T_INTEGER16 index, T_INTEGER16 zone = 0)
{
    e2_dat_kontrolle(index, zone);
    earom_to_ram(index, zone);
}

// A distributor row while no distributor is configured: neither checked
// nor repaired (nothing reads it), but RAM takes each sound stored value,
// so that a unit change converts what is stored (not a 0 never loaded)
// and a distributor configured later finds its values. A triple that is
// not sound is left for the check of a start with the distributor.
void ladeRuhend(T_INTEGER16 index)
{
    if (dr_parameter[index].earom_adr < 0)
        return;
    for (T_INTEGER16 z = 0; z < zonenVon(index); ++z) {
        const auto wort = [&](T_UNSIGNED8 modus) { return static_cast<T_INTEGER16>(get_parameter(index, z, modus)); };
        const sTripelEntscheid e = stFkt_EntscheideTripel(wort(LESE_EAROM_WERT), wort(LESE_EAROM_KOPIE),
                                                          wort(LESE_EAROM_KOMPL), i16Fkt_GetKorrekturWert(index));
        if (e.befund == TRIPEL_GESUND)
            earom_to_ram(index, z);
    }
}

// The parameter whose zone-0 RAM value a row's fallback refers to, -1 when
// its fallback is fixed or a measuring-range constant.
T_INTEGER16 ersatzBezug(T_INTEGER16 index)
{
    const std::atomic<T_INTEGER16> *bezug = dr_parameter[index].pv_KorrekturWert;
    const std::atomic<T_INTEGER16> *erster = &rz[0].anz_parameter[0];
    const std::less<const std::atomic<T_INTEGER16> *> vor;
    if (!bezug || vor(bezug, erster) || !vor(bezug, erster + PARAMETER_MAX_2))
        return -1;
    return static_cast<T_INTEGER16>(bezug - erster);
}

// One pass of check and load in zone 0 (and for a per-zone row in zones 1
// to 15): each parameter once, but the one its fallback refers to first,
// so that a damaged triple falls back to the stored limit (SP_MAX to
// OBERE_GRENZE_SOLLWERT, ...) and not to what RAM held before the load.
class Ladedurchgang {
public:
    void lade(T_INTEGER16 index, bool alleZonen)
    {
        if (geladen_[size_t(index)] || bleibtLebend(index))
            return;
        geladen_[size_t(index)] = true;
        const T_INTEGER16 bezug = ersatzBezug(index);
        if (bezug >= 0 && !uebergehen(bezug))
            lade(bezug, alleZonen);
        for (T_INTEGER16 z = 0; z < (alleZonen ? zonenVon(index) : 1); ++z)
            pruefeUndLade(index, z);
    }

private:
    std::bitset<PARAMETER_MAX_2> geladen_;
};

T_UNSIGNED32 paar(T_INTEGER16 low, T_INTEGER16 high)
{
    return (T_UNSIGNED32(T_UNSIGNED16(ram0(high))) << 16) | T_UNSIGNED16(ram0(low));
}

T_UNSIGNED32 ladePaar(T_INTEGER16 low, T_INTEGER16 high)
{
    pruefeUndLade(low);
    pruefeUndLade(high);
    return paar(low, high);
}

// A release number in the form releases compare by: its two digit pairs
// swapped (2524 -> 2425).
int jahrMonat(T_INTEGER16 v) { return (v % 100) * 100 + v / 100; }

// A parameter set written by another release: V is its stored version,
// from a sound triple. Only a set of an older release is migrated.
void migriere(T_INTEGER16 v)
{
    qDebug() << "AlteFirmware" << v;
    const int j = jahrMonat(v);
    qDebug() << "iFormatJahrMonat" << j;
    if (j < jahrMonat(SOFTWARE_VERSION)) {
        if (j <= 1945 && gespeichert(EN_INTERFACE_CAN) == 1)
            sofort(EN_INTERFACE_OPC_UA, 1);
        if (j <= 2030 && gespeichert(FLOW) == 2)
            sofort(CAL_FLOW, static_cast<T_INTEGER16>((T_INTEGER32(gespeichert(CAL_FLOW)) + 3) * 1000 / 6396));
        if (j <= 2122)
            LoescheAlarmLogBuch();
    }
    // After the clear, so that the log keeps the notice of the change.
    SetzeAlarmLogbuchEintrag(AL_NEUE_FIRMWARE, v);
    sofort(SW_VERSION, SOFTWARE_VERSION);
    qDebug() << "SOFTWARE_VERSION" << SOFTWARE_VERSION;
    IgnoriereFehler = true;
}

// The stored version triple as the triple check decides it.
sTripelEntscheid versionsTripel()
{
    const auto wort = [](T_UNSIGNED8 modus) { return static_cast<T_INTEGER16>(get_parameter(SW_VERSION, 0, modus)); };
    return stFkt_EntscheideTripel(wort(LESE_EAROM_WERT), wort(LESE_EAROM_KOPIE), wort(LESE_EAROM_KOMPL),
                                  i16Fkt_GetKorrekturWert(SW_VERSION));
}

// The name of parameter INDEX in ZONE for a report: the public id the
// companion lists give it (a circuit row with its circuit as "_NN"), else
// its index.
QString parameterName(T_INTEGER16 index, T_INTEGER16 zone)
{
    for (const NodeParameterListe &t : NodeParameterListen) {
        for (int i = 0; i < t.anzahl; ++i) {
            const node_parameter_satz &z = t.zeilen[i];
            if (z.ParamIndex != index)
                continue;
            QString name = QString::fromLatin1(z.id);
            if (z.ZoneType == zone_para)
                name += QString::asprintf("_%02d", int(zone));
            return name;
        }
    }
    return istParameterAllg(index) ? QStringLiteral("Parameter %1").arg(index)
                                   : QStringLiteral("Parameter %1 Zone %2").arg(index).arg(zone);
}

// The changes of values the start-up load reported, collected for one
// alarm-log entry at its end. Start-up thread.
struct StartAenderungen {
    bool sammeln = false;
    int anzahl = 0;
    T_INTEGER16 zusatz = 0; // the AL_EAROM extra number of the first
} startAenderungen;

// AL_EAROM extra number of a start-up load that changed several values:
// this plus their number.
constexpr int START_AENDERUNGEN = 31000;

// The one alarm-log entry of the start-up load's changes: the change's own
// extra number when there was one, START_AENDERUNGEN + their number when
// there were several. Ends the collecting.
void meldeStartAenderungen()
{
    const StartAenderungen a = startAenderungen;
    startAenderungen = {};
    if (a.anzahl == 0)
        return;
    SetzeAlarmLogbuchEintrag(AL_EAROM, a.anzahl == 1 ? a.zusatz
                                                     : T_INTEGER16(START_AENDERUNGEN + std::min(a.anzahl, 1767)));
}

// A value the range pass moved from ALT to its fallback NEU ("SP_MAX: 80
// -> 200 (200..50)": the value and the limits it was outside of).
void meldeBereichskorrektur(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 alt, T_INTEGER16 neu)
{
    vFkt_ParameterAenderungMelden(index, zone, static_cast<T_INTEGER16>(index + 3000),
                                  QStringLiteral("%1 -> %2 (%3..%4)")
                                      .arg(alt)
                                      .arg(neu)
                                      .arg(get_scan_grenze(index, T_UNSIGNED8(zone), false))
                                      .arg(get_scan_grenze(index, T_UNSIGNED8(zone), true)));
}

// A remote release without a remote interface (SIO_PROTOKOLL 0, as a
// range pass may leave it) is switched off, stored at once and reported
// like the change it follows; the start would otherwise clear it silently
// (MesswerteInit).
void fernfreigabeOhneProtokoll()
{
    const T_INTEGER16 alt = ram0(SIO_REMOTE_STATUS);
    if (ram0(SIO_PROTOKOLL) != 0 || alt == 0)
        return;
    sofort(SIO_REMOTE_STATUS, 0);
    vFkt_ParameterAenderungMelden(SIO_REMOTE_STATUS, 0, static_cast<T_INTEGER16>(SIO_REMOTE_STATUS + 3000),
                                  QStringLiteral("%1 -> 0 (SIO_PROTOKOLL 0)").arg(alt));
}

bool ohneBereichspruefung(T_INTEGER16 index)
{
    return index == SYSTEM_DATE || index == DEVICE_NR_LO || index == IP_ADR_LO || index == SUBNET_MASK_LO
           || index == STANDARD_GATEWAY_LO;
}

// One range pass: every value outside its limits gets its fallback value,
// stored at once. True when a value changed.
bool bereichsDurchgang()
{
    bool geaendert = false;
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        if (uebergehen(i) || ohneBereichspruefung(i))
            continue;
        for (T_INTEGER16 z = 0; z < zonenVon(i); ++z) {
            const auto alt = static_cast<T_INTEGER16>(get_parameter(i, z, LESE_RAM));
            // A limit OFF under another minimum (the factory value -1 under
            // TEMP_MIN 10) is OFF, not outside its limits: it stays, and is
            // not written through to a board that has not been compared yet.
            if (check_scan_grenzen(i, static_cast<T_UNSIGNED8>(z), alt) == 0
                || bFkt_AusUnterBezug(i, static_cast<T_UNSIGNED8>(z), alt))
                continue;
            // A limit no value can meet (no language file: 0..-1) changes
            // nothing; a live value without storage address is no part of
            // the parameter set.
            const T_INTEGER16 neu = i16Fkt_GetKorrekturWert(i);
            geaendert |= neu != alt;
            if (neu != alt && dr_parameter[i].earom_adr >= 0)
                meldeBereichskorrektur(i, z, alt, neu);
            sofort(i, neu, z);
            // The limits that refer to a moved range (TEMP_MIN, ...) keep
            // their meaning (OFF stays OFF), as after an operator's change.
            vFkt_VerteilerGrenzenNachfuehren(i, alt, SPEICHERN_SOFORT);
        }
    }
    return geaendert;
}

// Initial values of VON..BIS, stored at once; ALLE_ZONEN also in zones 1 to
// 15 for per-zone rows. The values are written in the units in force after
// the reset: the unit parameters of the range first (unless kept), then
// every other value converted from the factory units into them, so that a
// reset that keeps the units, or a part of the set reset under units other
// than the factory ones (the distributor rows), leaves no value in another
// unit than the one it is shown and checked in.
void setzeInitialwerte(T_INTEGER16 von, T_INTEGER16 bis, bool nurStufe1, bool alleZonen)
{
    auto behalten = [&](T_INTEGER16 i) { return nurStufe1 && (dr_parameter[i].status_parameter & BEHALTEN_BEI_STUFE_1); };
    // While the controller runs, the units of the reset first, as a unit
    // change makes them: the live values it keeps (bleibtLebend) follow.
    if (ReglerInitState.load() == 0) {
        auto ziel = [&](T_INTEGER16 u) {
            return u >= von && u <= bis && !behalten(u) ? i16Fkt_InitialwertInEinheit(u) : ram0(u);
        };
        vFkt_EinheitenDesSatzes(ziel(GRAD_C_F), ziel(DRUCK_EINHEITEN), ziel(DURCHFLUSS_EINHEITEN));
    }
    auto setze = [&](T_INTEGER16 i) {
        if (behalten(i) || bleibtLebend(i))
            return;
        const T_INTEGER16 wert = i16Fkt_InitialwertInEinheit(i);
        sofort(i, wert);
        if (alleZonen && !istParameterAllg(i)) {
            vFkt_WatchdogNachtriggern();
            for (T_INTEGER16 z = 1; z < ANZ_ZONEN; ++z)
                sofort(i, wert, z);
        }
    };
    for (T_INTEGER16 i = von; i <= bis; ++i)
        if (bFkt_IstEinheitParameter(i))
            setze(i);
    for (T_INTEGER16 i = von; i <= bis; ++i)
        if (!bFkt_IstEinheitParameter(i))
            setze(i);
}

} // namespace

void vFkt_LaufendeWerteEintragen()
{
    // At the start they come later by the start's own steps.
    if (ReglerInitState.load() != 0)
        return;
    vFkt_KartenVersionenEintragen();
    InitIPAddress();
    InitGateway();
    InitNetMask();
}

void vFkt_WatchdogNachtriggern()
{
    if (TimeWindow)
        TimeWindow->ReTriggerWatchDog();
}

void vFkt_EinheitenMerken()
{
    const T_INTEGER16 grad = ram0(GRAD_C_F);
    const bool gradNeu = anz_para_grad_c_f_alt.exchange(grad) != grad;
    anz_para_bar_psi_alt = ram0(DRUCK_EINHEITEN);
    anz_para_lmin_m3h_galmin_alt = ram0(DURCHFLUSS_EINHEITEN);
    // The values came in another temperature unit as they stand (a recipe,
    // a parameter set, the factory values): the programs, held in the unit
    // they were loaded in, follow as after an ordinary unit change.
    if (gradNeu && Programme)
        Programme->LadeProgramme();
}

void vFkt_ParameterAenderungMelden(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 zusatz, const QString &was)
{
    const QString text =
        QStringLiteral("%1 %2: %3").arg(AlarmListe[AL_EAROM].CodeNummer).arg(parameterName(index, zone), was);
    LogS(QStringLiteral("Parameter beim Laden geaendert: ") + text);
    SetzeLogbuchEintrag(text, true, 0);
    if (IgnoriereFehler)
        return;
    err8 = 1;
    if (!startAenderungen.sammeln) {
        SetzeAlarmLogbuchEintrag(AL_EAROM, zusatz);
        return;
    }
    if (startAenderungen.anzahl++ == 0)
        startAenderungen.zusatz = zusatz;
}

T_BOOL IstVerteilerInitialisiert() { return ext_earom_read(0) == VERTEILER_MARKE ? TRUE : FALSE; }

void ParameterStartLaden()
{
    // Nothing of the exact values is known before the record is read; a set
    // of values a stop interrupted is stored whole before anything loads.
    vFkt_HerkunftStart();
    vFkt_EAStackJournalNachholen();
    IgnoriereFehler = false;
    startAenderungen = {true, 0, 0};
    vFkt_NeueEepromsMelden();
    InitBetriebsStunden();
    GetCurrentDate();
    InitZaehlerstaende();
    init_ram();
    vKopiereLogEintraegeAusFlashInsRam();
    init_ParameterSatz2();
    fernfreigabeOhneProtokoll();
    IgnoriereFehler = false;
    meldeStartAenderungen();
    vFkt_SchreibsperreMelden();
}

void InitBetriebsStunden() { u32_anz_betriebsstd = ladePaar(TIMER_LOW, TIMER_HIGH); }

void InitZaehlerstaende()
{
    pruefeUndLade(NEXT_SERVICE_SAFETYVALVE);
    pruefeUndLade(DAYS_SAFTYVALVE);
    GetDateSiVentOver();
    u32_anz_ZaehlerZyklusKuehlen = ladePaar(COUNTER_VALVECOOLING_LOW, COUNTER_VALVECOOLING_HIGH);
    u32_anz_ZaehlerZyklusFuellen = ladePaar(COUNTER_VALVEFILLING_LOW, COUNTER_VALVEFILLING_HIGH);
    u32_anz_ZaehlerZyklusDavozer = ladePaar(COUNTER_VALVEDAVOZER_LOW, COUNTER_VALVEDAVOZER_HIGH);
}

void init_ram()
{
    // A reload of the whole image is one unit change for every reader.
    // While the unit runs, RAM is first brought into the units the store
    // holds, as a unit change brings it, so that the values that are not
    // stored (the actual values, the active set point) read in them too;
    // the stored values then come as they are.
    cEinheitenWechsel wechsel;
    if (ReglerInitState.load() == 0)
        vFkt_EinheitenWieGespeichert();

    // The distributor boards' images exist from here on.
    if (!WV_ParameterSatz)
        WV_ParameterSatz = new WV1_WV2_EEPROM();

    QFile::remove(platform::applicationDir() + QStringLiteral("/AktValues.dat"));

    // The values come from the store as they stand there: loading them is
    // no write of a new value (the record of exact values stays as it is
    // until vFkt_HerkunftLaden takes it back below).
    std::optional<cWerteWieSieStehen> wieGespeichert;
    wieGespeichert.emplace();

    // Only a sound version triple naming another release is a software
    // change. A damaged one (an erased or garbled device) says nothing about
    // the release: it is repaired and reported like any other triple, and
    // neither migrates the set nor silences the repairs that follow.
    const sTripelEntscheid version = versionsTripel();
    if (version.befund != TRIPEL_GESUND)
        e2_dat_kontrolle(SW_VERSION, 0);
    else if (check_scan_grenzen(SW_VERSION, 0, version.wert) != 0)
        migriere(version.wert);

    // The parameters other limits depend on, then the configuration word.
    Ladedurchgang grenzen;
    for (T_INTEGER16 i : {GRAD_C_F, CONF, XP_H, XP_K, GER_KONF_QVM_WQX})
        grenzen.lade(i, false);
    load_mb_konstanten(0);
    for (T_INTEGER16 i : {SP_MIN, SP_MAX, ALARM_LIMIT_KONF})
        grenzen.lade(i, false);
    load_mb_konstanten(0);

    vFkt_WatchdogNachtriggern();
    Ladedurchgang alle;
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        if (i % 64 == 0)
            vFkt_WatchdogNachtriggern();
        if (!uebergehen(i))
            alle.lade(i, true);
        else
            ladeRuhend(i);
    }
    load_mb_konstanten(0);
    if (verteiler1())
        WV_ParameterSatz->LadeWv1Wv2Array();
    // The exact values behind the loaded ones, before anything writes.
    wieGespeichert.reset();
    vFkt_HerkunftLaden();
    // A set the start stored from its journal: the boards' words as its end
    // would have left them.
    if (bFkt_EAStackJournalNachgeholt())
        vFkt_VerteilerNachJournal();

    // A fallback can move a limit an earlier parameter was checked against
    // (a set point checked against crossed limits, then SP_MIN falling back
    // below it): the pass is repeated until it changes nothing, at most a
    // few times (the limits reach two parameters deep).
    for (int durchgang = 0; durchgang < 4; ++durchgang) {
        const bool geaendert = bereichsDurchgang();
        load_mb_konstanten(0);
        if (!geaendert)
            break;
    }
    vFkt_EinheitenMerken();
    load_mb_konstanten(0);
    rz[0].optphase = 0;
    vFkt_LaufendeWerteEintragen();
}

void init_ParameterSatz2()
{
    for (const ParameterSatz2 &e : ZweiterParametesatz) {
        if (e.earom_adr < 0)
            break;
        e2_dat_kontrolle_Parametersatz2(e.IndexParameter, e.earom_adr, false, 0);
    }
    if (!verteiler1())
        return;
    for (const ParameterSatz2 &e : WV_WerkzeugParameterTabelle) {
        for (T_INTEGER16 z = 0; z < zonenVon(e.IndexParameter); ++z)
            e2_dat_kontrolle_Parametersatz2(e.IndexParameter, e.earom_adr, true, z);
    }
}

void init_earom(T_INTEGER16 init_wert)
{
    if (init_wert != 1 && init_wert != 10 && init_wert != 12)
        return;
    // Old store errors are cleared; a store of this reset that fails stays
    // visible.
    err8 = 0;
    LeseEaromToRAM();
    vFkt_WatchdogNachtriggern();
    {
        // The reset is stored as one set, its journal first: a stop at any
        // moment leaves all of it or none, never factory units beside the
        // old values. Stored at once when it ends, unless it is part of a
        // caller's set (the distributor's rows with it).
        cEaSatz satz;
        // The factory units and the values in them as one unit change.
        cEinheitenWechsel wechsel;
        setzeInitialwerte(0, LETZTER_HAUPT_PARAMETER, init_wert == 1, false);
        load_mb_konstanten(0);
        if (init_wert != 1) {
            InitBetriebsStunden();
            InitZaehlerstaende();
            WartungIntervallZaehlerZuruecksetzen();
            WartungZaehlerSicherheitsventilZuruecksetzen();
        }
        InitZweitenParameterSatz();
        if (init_wert == 12) {
            sofort(EN_INTERFACE_PB, 1);
            sofort(EN_INTERFACE_RS232, 1);
            sofort(EN_INTERFACE_RS485, 1);
            sofort(EN_INTERFACE_TTY, 1);
            sofort(SIO_ADRESSE, 2);
            sofort(SIO_PROTOKOLL, 7);
        }
        load_mb_konstanten(0);
        // A reset of level 10 or 12 brings the factory units: the next unit
        // change converts from them.
        vFkt_EinheitenMerken();
    }
    if (!bFkt_ImEaSatz())
        CheckStackCountDelay();
    vFkt_HerkunftVergessen();
    LoescheAlarmLogBuch(); // also rewrites the file with empty entries
    // The remote interface restarts once the set is stored, and never under
    // the unit change lock a set holds: the restart waits for the interface
    // threads to end, and a CANopen callback or the fieldbus process image
    // waiting for that lock keeps its thread from ending (up to 5 s, the
    // caller and the actual values held). Inside a caller's set the caller
    // restarts it after the set (vFkt_FeldbusseNachReset).
    feldbusseNachReset = true;
    if (!bFkt_ImEaSatz())
        vFkt_FeldbusseNachReset();
    vFkt_LaufendeWerteEintragen();
}

void vFkt_FeldbusseNachReset()
{
    if (std::exchange(feldbusseNachReset, false))
        vInitFeldbusse();
}

T_BOOL init_earom_wasserverteiler(T_INTEGER16 init_wert)
{
    if (!IstExtEEPROM_Vorhanden())
        return FALSE;
    if (init_wert != 1 && init_wert != 10)
        return TRUE;
    err8 = 0;
    LeseExtEaromToRAM();
    vFkt_WatchdogNachtriggern();
    {
        // One set, as the main reset (init_earom).
        cEaSatz satz;
        setzeInitialwerte(LETZTER_HAUPT_PARAMETER + 1, PARAMETER_MAX_2 - 1, init_wert == 1, true);
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
            load_mb_konstanten(z);
        InitZweitenParameterSatzWV();
    }
    // The marker says the rows hold their initial values: written once
    // they do (or their journal brings them), not before.
    if (!bFkt_ImEaSatz())
        CheckStackCountDelay();
    if (ext_earom_write(0, VERTEILER_MARKE))
        err8 |= 1;
    vFkt_HerkunftVergessen();
    return TRUE;
}
