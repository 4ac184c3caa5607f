// Parameter access layer (see Parameter.h).

#include "Application/Regler/Parameter.h"

#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"

#include <QString>

#include <algorithm>
#include <map>
#include <optional>

const sAlarmGrenzen mb_alarm_grenzen[3] = {
    {{-100, 0, 0, 0, 0, 0, 0, 0}, {100, 0, 100, 100, 0, 0, 0, 0}},       // degC
    {{-180, 0, 0, 0, 0, 0, 0, 0}, {180, 0, 180, 180, 0, 0, 0, 0}},       // degF
    {{-1000, 0, 0, 0, 0, 0, 0, 0}, {1000, 0, 1000, 1000, 0, 0, 0, 0}},   // 0.1 degC
};

const T_INTEGER16 i16AdressOberGrenzen[14] = {255, 32, 32, 32, 32, 32, 255, 125, 255, 224, 127, 247, 255, 255};

namespace {

// First word index of the per-zone blocks, and words per zone block.
constexpr int ZONEN_BLOCK_START = 1200;
constexpr int ZONEN_BLOCK_WORTE = 375;
constexpr int EXT_ADRESSE = 1000; // storage addresses above this are external

bool istZeile(T_INTEGER16 index) { return index >= 0 && index < ANZ_PARAMETER_ZEILEN; }
bool istRamIndex(T_INTEGER16 index) { return index >= 0 && index < PARAMETER_MAX_2; }
bool istZone(T_INTEGER16 zone) { return zone >= 0 && zone < ANZ_ZONEN; }

T_INTEGER16 ram0(T_INTEGER16 index) { return rz[0].anz_parameter[index].load(std::memory_order_relaxed); }
T_INTEGER16 mb(const std::atomic<T_INTEGER16> &k) { return k.load(std::memory_order_relaxed); }

T_INTEGER32 aufgeloest(const std::atomic<T_INTEGER16> *bezug, T_INTEGER16 zahl)
{
    return zahl + (bezug ? bezug->load(std::memory_order_relaxed) : 0);
}

bool hatAnzeige(T_INTEGER16 index, T_UNSIGNED16 bit)
{
    return istZeile(index) && (dr_parameter[index].StatusAnzeige & bit);
}

// ABGELEHNT: a store the queue cannot take now, or one the store knows it
// cannot write; a write that may be refused is then left undone.
enum class Ablage { GUT, ABGELEHNT, FEHLER };

// Whether WERT at word index W is a unit parameter's new value whose set
// could not be kept whole now (bFkt_EAStackSatzMoeglich). A unit change is
// refused then, before anything of it changes.
bool einheitOhneJournal(T_INTEGER16 w, T_INTEGER16 wert)
{
    bool einheit = false;
    for (T_INTEGER16 p : {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN})
        einheit |= w == 3 * dr_parameter[p].earom_adr;
    if (!einheit || i16Fkt_GetEaromZielwert(w) == wert)
        return false;
    QString grund;
    if (bFkt_EAStackSatzMoeglich(&grund))
        return false;
    LogS(QStringLiteral("Einheitenwechsel abgewiesen: ") + grund);
    return true;
}

// Stores WERT at word index W unless the store already holds (or will hold,
// once the queue has drained) that value: queued, or at once. ABLEHNBAR: a
// device known not writable refuses the store whatever the value.
Ablage speichern(T_INTEGER32 w, T_INTEGER16 wert, bool immer, bool sofort, bool ablehnbar)
{
    const T_INTEGER16 index = static_cast<T_INTEGER16>(w);
    if (ablehnbar && !bFkt_EaromSchreibbarGeprueft(index))
        return Ablage::ABGELEHNT;
    if (ablehnbar && einheitOhneJournal(index, wert))
        return Ablage::ABGELEHNT;
    if (!immer && i16Fkt_GetEaromZielwert(index) == wert)
        return Ablage::GUT;
    if (sofort)
        return earom_store(index, wert) ? Ablage::FEHLER : Ablage::GUT;
    return push_EAStack(index, wert) ? Ablage::ABGELEHNT : Ablage::GUT;
}

// Whether a row stored at once by its own bit (not by the caller's mode) is
// queued instead: inside a unit change, whose values are stored as one set
// at its end (EaStack.h), so that a stop in the middle leaves none of them
// in the new unit beside others in the old.
bool sofortAlsTeilDesWechsels(const parameter_satz &zeile, T_UNSIGNED8 ram_earom)
{
    return ram_earom != SPEICHERN_SOFORT && (zeile.status_parameter & SPEICHER_SOFORT) && bFkt_ImEinheitenWechsel();
}

// Stores WERT at word W for a row, queued where sofortAlsTeilDesWechsels
// says so (at once after all when the queue is full, as the row asks).
Ablage speichernFuer(const parameter_satz &zeile, T_UNSIGNED8 ram_earom, T_INTEGER32 w, T_INTEGER16 wert, bool immer,
                     bool sofort, bool ablehnbar)
{
    if (!sofortAlsTeilDesWechsels(zeile, ram_earom))
        return speichern(w, wert, immer, sofort, ablehnbar);
    const Ablage a = speichern(w, wert, immer, false, ablehnbar);
    return a == Ablage::ABGELEHNT && !ablehnbar ? speichern(w, wert, immer, true, ablehnbar) : a;
}

void spiegeleVerteiler(T_INTEGER16 index, T_INTEGER16 zone)
{
    const T_UNSIGNED32 konf = rz[0].status_betriebsart.load(std::memory_order_relaxed);
    const T_UNSIGNED16 bits = dr_parameter[index].status_parameter;
    if ((konf & KONF_VERTEILER_1) && (bits & SPEICHER_VERTEILER_1))
        Schreibe_EEPROM_WV1(index, zone);
    if ((konf & KONF_VERTEILER_2) && (bits & SPEICHER_VERTEILER_2))
        Schreibe_EEPROM_WV2(index, zone);
}

// RAM write of one zone, or of all 16 with ALLE_ZONEN.
void ramSchreiben(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_BOOL alle_zonen)
{
    if (!alle_zonen) {
        ram_store(index, zone, wert);
        return;
    }
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        ram_store(index, z, wert);
}

T_INTEGER32 zonenWortIndex(T_INTEGER16 adresse, T_INTEGER16 zone)
{
    return EXT_EAROM_INDEX + ZONEN_BLOCK_START + ZONEN_BLOCK_WORTE * zone + 3 * (adresse - EXT_ADRESSE);
}

// The word index of ZEILE's value in ZONE (a row with a storage address);
// -1 for a per-zone row up to address 1000, which is kept in RAM only.
T_INTEGER32 wortIndex(const parameter_satz &zeile, T_INTEGER16 zone)
{
    if (zeile.StatusAnzeige & ANZEIGE_ALLGEMEIN)
        return 3 * zeile.earom_adr;
    return zeile.earom_adr > EXT_ADRESSE ? zonenWortIndex(zeile.earom_adr, zone) : -1;
}

} // namespace

T_INTEGER32 get_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED8 ram_earom)
{
    if (!istZeile(index) || !istZone(zone))
        return 0;
    const parameter_satz &zeile = dr_parameter[index];
    if (ram_earom == LESE_RAM) {
        if (istRamIndex(index))
            return rz[zone].anz_parameter[index].load(std::memory_order_relaxed);
        return zeile.ram_adresse ? zeile.ram_adresse->load(std::memory_order_relaxed) : 0;
    }
    if (zeile.earom_adr < 0)
        return ram_earom == LESE_EAROM_KOMPL ? static_cast<T_INTEGER16>(~zeile.initial_wert) : zeile.initial_wert;

    const int versatz = ram_earom == LESE_EAROM_KOPIE ? 1 : ram_earom == LESE_EAROM_KOMPL ? 2 : 0;
    const T_INTEGER32 w = wortIndex(zeile, zone);
    if (w < 0) // per-zone rows below 1000 are never stored; read where they would lie
        return earom_read(
            static_cast<T_INTEGER16>(ZONEN_BLOCK_START + ZONEN_BLOCK_WORTE * zone + 3 * zeile.earom_adr + versatz));
    // A thread making a set reads the stored words as the set will leave
    // them: what it has stored meanwhile waits with the set (a reset that
    // reloads a counter it has just reset takes the new value).
    T_INTEGER16 imSatz = 0;
    if (bFkt_EAStackSatzWert(static_cast<T_INTEGER16>(w), imSatz))
        return versatz == 2 ? static_cast<T_INTEGER16>(~imSatz) : imSatz;
    if (w <= EXT_EAROM_INDEX)
        return earom_read(static_cast<T_INTEGER16>(w + versatz));
    return ext_earom_read(static_cast<T_INTEGER16>(w - EXT_EAROM_INDEX + versatz));
}

void ram_store(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert)
{
    if (!istRamIndex(index) || !istZone(zone))
        return;
    rz[zone].anz_parameter[index].store(wert, std::memory_order_relaxed);
    rz[zone].speicher_status[index].store(1, std::memory_order_relaxed);
    vFkt_ParameterGeschrieben(index, zone);
    canopen_ram_store(index, wert);
}

T_INTEGER32 i32Fkt_ParameterWort(T_INTEGER16 index, T_INTEGER16 zone)
{
    if (!istRamIndex(index) || !istZone(zone) || dr_parameter[index].earom_adr < 0)
        return -1;
    return wortIndex(dr_parameter[index], zone);
}

T_BOOL put_parameter(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert, T_UNSIGNED8 ram_earom,
                     T_BOOL alle_zonen)
{
    if (alle_zonen)
        LogS(QStringLiteral("Funktionsaufruf mit alle_zonen != EINE_ZONE"));
    if (!istRamIndex(index) || !istZone(zone))
        return FALSE;

    const parameter_satz &zeile = dr_parameter[index];
    if (ram_earom == NUR_RAM || zeile.earom_adr < 0) {
        ramSchreiben(index, zone, wert, alle_zonen);
        return FALSE;
    }

    const bool immer = ram_earom == SPEICHERN_IMMER || ram_earom == SPEICHERN_SOFORT;
    const bool sofort = ram_earom == SPEICHERN_SOFORT || (zeile.status_parameter & SPEICHER_SOFORT);
    const bool ablehnbar = ram_earom == SPEICHERN_ODER_ABLEHNEN;
    bool fehler = false;
    bool abgelehnt = false;
    // The store is asked first: a write it cannot take is refused before
    // RAM or a distributor image shows the value.
    if (zeile.StatusAnzeige & ANZEIGE_ALLGEMEIN) {
        // In the unit the store holds, where units were switched in RAM alone.
        const T_INTEGER16 ablage = i16Fkt_WertFuerSpeicher(index, zone, wert);
        const Ablage a = speichernFuer(zeile, ram_earom, wortIndex(zeile, zone), ablage, immer, sofort, ablehnbar);
        if (a == Ablage::ABGELEHNT && ablehnbar)
            return TRUE;
        vFkt_ParameterGespeichert(index, zone, wert, ablage);
        fehler = a != Ablage::GUT;
        ramSchreiben(index, zone, wert, alle_zonen);
        for (auto &zr : rz)
            zr.speicher_status[index].store(0, std::memory_order_relaxed);
        spiegeleVerteiler(index, zone);
    } else {
        const T_INTEGER16 von = alle_zonen ? 0 : zone;
        const T_INTEGER16 bis = alle_zonen ? ANZ_ZONEN - 1 : zone;
        for (T_INTEGER16 z = von; z <= bis; ++z) {
            const T_INTEGER32 w = wortIndex(zeile, z);
            const T_INTEGER16 ablage = i16Fkt_WertFuerSpeicher(index, z, wert);
            const Ablage a = w >= 0 ? speichernFuer(zeile, ram_earom, w, ablage, immer, sofort, ablehnbar) : Ablage::GUT;
            if (a == Ablage::ABGELEHNT && ablehnbar) {
                abgelehnt = true;
                continue;
            }
            if (w >= 0)
                vFkt_ParameterGespeichert(index, z, wert, ablage);
            fehler |= a != Ablage::GUT;
            ram_store(index, z, wert);
            rz[z].speicher_status[index].store(0, std::memory_order_relaxed);
            spiegeleVerteiler(index, z);
        }
    }
    if (fehler)
        err8.fetch_or(1, std::memory_order_relaxed);
    return abgelehnt ? TRUE : FALSE;
}

bool bFkt_SpeicherHatPlatz(const std::vector<sParameterWert> &werte)
{
    int neu = 0;
    for (const sParameterWert &w : werte) {
        if (!istRamIndex(w.index) || !istZone(w.zone))
            continue;
        const parameter_satz &zeile = dr_parameter[w.index];
        // Not stored, stored at once, or kept in RAM only: nothing queued.
        if (zeile.earom_adr < 0 || (zeile.status_parameter & SPEICHER_SOFORT))
            continue;
        const T_INTEGER32 wort = wortIndex(zeile, w.zone);
        if (wort >= 0
            && i16Fkt_GetEaromZielwert(static_cast<T_INTEGER16>(wort)) != i16Fkt_WertFuerSpeicher(w.index, w.zone, w.wert))
            ++neu;
    }
    return neu <= EA_STACK_SLOTS - i16Fkt_EAStackAnzahl();
}

bool bFkt_SpeicherNimmt(const std::vector<sParameterWert> &werte)
{
    for (const sParameterWert &w : werte) {
        if (!istRamIndex(w.index) || !istZone(w.zone) || dr_parameter[w.index].earom_adr < 0)
            continue;
        const T_INTEGER32 wort = wortIndex(dr_parameter[w.index], w.zone);
        if (wort >= 0 && !bFkt_EaromSchreibbarGeprueft(static_cast<T_INTEGER16>(wort)))
            return false;
        if (wort >= 0 && einheitOhneJournal(static_cast<T_INTEGER16>(wort), i16Fkt_WertFuerSpeicher(w.index, w.zone, w.wert)))
            return false;
    }
    return bFkt_SpeicherHatPlatz(werte);
}

T_INTEGER32 get_scan_grenze(T_INTEGER16 index, T_UNSIGNED8, bool oben)
{
    if (!istZeile(index))
        return 0;
    const regel_zone &z0 = rz[0];
    switch (index) {
    case ALARM_LIMIT: {
        const T_INTEGER16 konf = ram0(ALARM_LIMIT_KONF);
        if (konf == 1) // absolute limit: OFF sits one below the measuring range
            return oben ? mb(z0.mb_ende) : mb(z0.mb_anfang) - 1;
        const T_INTEGER16 einheit = ram0(GRAD_C_F);
        if (einheit >= 0 && einheit <= 2 && konf >= 0 && konf <= 7)
            return oben ? mb_alarm_grenzen[einheit].i16Max[konf] : mb_alarm_grenzen[einheit].i16Min[konf];
        break;
    }
    case ALARM_VL:
        return oben ? ram0(OBERE_GRENZE_SOLLWERT) + mb(z0.mb_5) : mb(z0.mb_anfang);
    case CYK_H:
        if (!oben) {
            const T_INTEGER16 modul = stIoDatenKarteIn[0].i16ModulKennung.load(std::memory_order_relaxed);
            if (modul == 1 || modul == 5)
                return 10;
        }
        break;
    case SYSTEM_CLOSED:
        if (!oben)
            return mb(z0.mb_34);
        return ram0(KONF_OEL_WASSER_KAELTE) == 1 ? mb(z0.mb_300) : mb(z0.mb_95);
    case DEVICE_NR_LO:
    case ZUGANG_HARLOW_SERVICE:
        return oben ? 999999 : 0;
    case SPRACHE_WAHL:
        return oben ? i16Fkt_GetAnzahlSprachen() - 1 : 0;
    case SIO_ADRESSE:
        if (oben) {
            const T_INTEGER16 protokoll = ram0(SIO_PROTOKOLL);
            if (protokoll >= 0 && protokoll <= 13)
                return i16AdressOberGrenzen[protokoll];
        }
        break;
    default:
        break;
    }
    const parameter_satz &zeile = dr_parameter[index];
    return oben ? aufgeloest(zeile.pv_Max, zeile.i16_Max) : aufgeloest(zeile.pv_Min, zeile.i16_Min);
}

T_INTEGER8 i8Fkt_GetScanExp(T_INTEGER16 index)
{
    if (!istZeile(index))
        return 0;
    // The rows of DEAD_BAND and the two ramps already carry the one decimal
    // they have beyond the measuring range.
    const parameter_satz &zeile = dr_parameter[index];
    const int bezug = zeile.pv_Exp ? (zeile.pv_Exp->load(std::memory_order_relaxed) & 0xFF) : 0;
    return static_cast<T_INTEGER8>(static_cast<T_UNSIGNED8>((zeile.i8_Exp + bezug) & 0xFF));
}

T_INTEGER16 check_scan_grenzen(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert)
{
    if (wert < get_scan_grenze(index, zone, false))
        return -1;
    if (wert > get_scan_grenze(index, zone, true))
        return 1;
    return 0;
}

bool bFkt_ParameterDesWortes(T_INTEGER16 wort, T_INTEGER16 &index, T_INTEGER16 &zone)
{
    // Which parameter and zone each value word holds (the first zone for a
    // general parameter, which every zone names).
    static const std::map<T_INTEGER32, std::pair<T_INTEGER16, T_INTEGER16>> parameterDes = [] {
        std::map<T_INTEGER32, std::pair<T_INTEGER16, T_INTEGER16>> m;
        for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
                if (dr_parameter[i].earom_adr >= 0 && wortIndex(dr_parameter[i], z) >= 0)
                    m.emplace(wortIndex(dr_parameter[i], z), std::make_pair(i, z));
        return m;
    }();
    const auto it = parameterDes.find(wort);
    if (it == parameterDes.end())
        return false;
    index = it->second.first;
    zone = it->second.second;
    return true;
}

namespace {

// A limit's number plus its reference, where the reference is a stored
// parameter (its stored value from GESPEICHERT, by word index); nullopt
// where it is a value of the measuring range.
std::optional<T_INTEGER32> gespeicherteGrenze(const std::atomic<T_INTEGER16> *bezug, T_INTEGER16 zahl,
                                              const std::function<T_INTEGER16(T_INTEGER16)> &gespeichert)
{
    if (!bezug)
        return zahl;
    const std::ptrdiff_t r = bezug - &rz[0].anz_parameter[0];
    if (r < 0 || r >= PARAMETER_MAX_2 || dr_parameter[r].earom_adr < 0)
        return std::nullopt;
    const T_INTEGER32 w = wortIndex(dr_parameter[r], 0);
    if (w < 0)
        return std::nullopt;
    return T_INTEGER32(zahl) + gespeichert(static_cast<T_INTEGER16>(w));
}

} // namespace

bool bFkt_UntereGrenzeGespeichert(T_INTEGER16 index, T_INTEGER32 &grenze)
{
    if (!istRamIndex(index))
        return false;
    const parameter_satz &zeile = dr_parameter[index];
    const std::optional<T_INTEGER32> g = gespeicherteGrenze(zeile.pv_Min, zeile.i16_Min, i16Fkt_GetEaromZielwert);
    if (g)
        grenze = *g;
    return g.has_value();
}

void vFkt_GespeicherteWerteZurueck(const std::vector<T_INTEGER16> &worte)
{
    // Units switched with the set go back first, in RAM, with every value
    // that follows them and the actual values (they are not stored).
    for (T_INTEGER16 p : {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN}) {
        const auto w = T_INTEGER16(wortIndex(dr_parameter[p], 0));
        if (std::find(worte.begin(), worte.end(), w) != worte.end())
            vFkt_EinheitImRam(p, i16Fkt_GetEaromZielwert(w));
    }
    for (T_INTEGER16 w : worte) {
        T_INTEGER16 index = 0, zone = 0;
        if (!bFkt_ParameterDesWortes(w, index, zone))
            continue;
        const T_INTEGER16 s = i16Fkt_GetEaromZielwert(w);
        if (get_parameter(index, zone, LESE_RAM) != s) {
            ram_store(index, zone, s);
            spiegeleVerteiler(index, zone);
        }
        rz[zone].speicher_status[index].store(0, std::memory_order_relaxed);
    }
}

bool bFkt_WortImBereich(T_INTEGER16 wort, T_INTEGER16 wert,
                        const std::function<T_INTEGER16(T_INTEGER16)> &gespeichert)
{
    T_INTEGER16 index = 0, zone = 0;
    if (!bFkt_ParameterDesWortes(wort, index, zone))
        return true;
    switch (index) {
    // Limits get_scan_grenze computes from the measuring range or the
    // configuration.
    case ALARM_LIMIT:
    case ALARM_VL:
    case CYK_H:
    case SYSTEM_CLOSED:
    case DEVICE_NR_LO:
    case ZUGANG_HARLOW_SERVICE:
    case SPRACHE_WAHL:
    case SIO_ADRESSE:
        return true;
    default:
        break;
    }
    const parameter_satz &zeile = dr_parameter[index];
    const auto grenze = [&](const std::atomic<T_INTEGER16> *bezug, T_INTEGER16 zahl) {
        return gespeicherteGrenze(bezug, zahl, gespeichert);
    };
    // A row that shows its lower limit as OFF reads every value at or below
    // it as OFF (bFkt_IstAus): the distributor alarms' factory OFF, -1
    // under TEMP_MIN 10 degC, lies below the limit and is a value the unit
    // stores (a unit change back to degC restores it exactly).
    const std::optional<T_INTEGER32> unten =
        iHatParameterScanOff(index) ? std::nullopt : grenze(zeile.pv_Min, zeile.i16_Min);
    const std::optional<T_INTEGER32> oben = grenze(zeile.pv_Max, zeile.i16_Max);
    return (!unten || wert >= *unten) && (!oben || wert <= *oben);
}

T_INTEGER16 BegrenzeParameter(T_INTEGER16 index, T_UNSIGNED8 zone, T_INTEGER32 wert)
{
    const T_INTEGER32 unten = get_scan_grenze(index, zone, false);
    if (wert < unten)
        return static_cast<T_INTEGER16>(unten);
    const T_INTEGER32 oben = get_scan_grenze(index, zone, true);
    if (wert > oben)
        return static_cast<T_INTEGER16>(oben);
    return static_cast<T_INTEGER16>(wert);
}

void put_parameterChecked(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom,
                          T_BOOL alle_zonen)
{
    put_parameter(index, zone, BegrenzeParameter(index, static_cast<T_UNSIGNED8>(zone), wert), ram_earom,
                  alle_zonen);
}

bool IstParameterAktiv(T_INTEGER16 index)
{
    return istRamIndex(index) && ram0(index) != 0;
}

bool bFkt_EntlaedtWerkzeug(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone)
{
    return istRamIndex(index) && istZone(zone) && ram0(WERKZEUG_NR_AKTIV) != -1
           && (dr_parameter[index].status_parameter & SPEICHER_REZEPT) && wert != get_parameter(index, zone, LESE_RAM);
}

void CheckWerkzeug(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone)
{
    if (bFkt_EntlaedtWerkzeug(index, wert, zone))
        put_parameter(WERKZEUG_NR_AKTIV, 0, -1, SPEICHERN, FALSE);
}

T_INTEGER16 i16Fkt_GetKorrekturWert(T_INTEGER16 i16_Index)
{
    if (!istZeile(i16_Index))
        return 0;
    const parameter_satz &zeile = dr_parameter[i16_Index];
    return static_cast<T_INTEGER16>(aufgeloest(zeile.pv_KorrekturWert, zeile.i16_KorrekturWert));
}

bool istParameterAllg(T_INTEGER16 index) { return hatAnzeige(index, ANZEIGE_ALLGEMEIN); }
bool HatParameterDoppelPunkt(T_INTEGER16 index) { return hatAnzeige(index, ANZEIGE_STUNDEN_MINUTEN); }
bool HatParameterDatumPunkt(T_INTEGER16 index) { return hatAnzeige(index, ANZEIGE_DATUM); }
bool HatParameterIPPunkte(T_INTEGER16 index) { return hatAnzeige(index, ANZEIGE_IP_ADRESSE); }
bool iHatParameterScanOff(T_INTEGER16 index) { return hatAnzeige(index, ANZEIGE_AUS_AM_MINIMUM); }

bool bFkt_IstAus(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert)
{
    return iHatParameterScanOff(index) && wert <= get_scan_grenze(index, static_cast<T_UNSIGNED8>(zone), false);
}
