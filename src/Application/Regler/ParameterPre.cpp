// Requested reads and writes of parameters (see ParameterPre.h).

#include "Application/Regler/ParameterPre.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Nebenwirkungen.h"
#include "Application/Regler/NetzwerkUebernahme.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/Log.h"
#include "platform/Clock.h"

#include <optional>

namespace {

constexpr auto rlx = std::memory_order_relaxed;

T_INTEGER32 u32(T_UNSIGNED32 v) { return static_cast<T_INTEGER32>(v); }

// The storage mode of the follow-ups of a write: they are stored; only
// the write itself is refused.
T_UNSIGNED8 ohneAblehnung(T_UNSIGNED8 ram_earom)
{
    return ram_earom == SPEICHERN_ODER_ABLEHNEN ? T_UNSIGNED8(SPEICHERN) : ram_earom;
}

// The address pair LO in zone 0, refreshed from the interface first when a
// value is fetched for editing or export under DHCP.
T_INTEGER32 adressPaar(T_INTEGER16 lo, bool zyklisch, void (*uebernahme)())
{
    if (!zyklisch && para(DHCP_STATUS) == 1)
        uebernahme();
    return u32(u32Fkt_GetParameterPaar(lo, 0));
}

} // namespace

T_INTEGER32 get_parameter_pre(T_INTEGER16 index, T_UNSIGNED8 zone, T_UNSIGNED8 ram_earom, bool zyklisch)
{
    if (istParameterAllg(index))
        zone = 0;
    switch (index) {
    case SYSTEM_DATE:
        return u16Fkt_TagCode(platform::localNow().date());
    case SYSTEM_TIME: {
        const QTime t = platform::localNow().time();
        return t.hour() * 60 + t.minute();
    }
    case TIMER_LOW:
        return u32(u32_anz_betriebsstd.load(rlx));
    case NEXT_SERVICE_SAFETYVALVE:
        return GetVerbrauchteTage();
    case COUNTER_VALVECOOLING_LOW:
        return u32(u32_anz_ZaehlerZyklusKuehlen.load(rlx));
    case COUNTER_VALVEFILLING_LOW:
        return u32(u32_anz_ZaehlerZyklusFuellen.load(rlx));
    case COUNTER_VALVEDAVOZER_LOW:
        return u32(u32_anz_ZaehlerZyklusDavozer.load(rlx));
    case DEVICE_NR_LO:
        return u32(u32Fkt_GetParameterPaar(DEVICE_NR_LO, 0));
    case SENSOR_CONDITION:
        return u32(SensorStatusSH.load(rlx));
    case NEXTSERVICE_HOURS:
        return GetVerbrauchteStunden();
    case PUMPE_TIMER_LOW:
        return GetPumpenStunden();
    case EXT_KONTAKTE:
        return u16ExtKontakte.load(rlx);
    case EXT_KONTAKTE_2:
        return u16ExtStatus.load(rlx);
    case EXT_KONTAKTE_3:
        return u16ExtKonDia.load(rlx);
    case AUSGAENGE_1:
        return u16_OutWord.load(rlx);
    case AUSGAENGE_2:
        return u16_OutWord_Erw.load(rlx);
    case AUSGAENGE_3:
        return u16_OutWord_Diagnose.load(rlx);
    case ZAEHLER_RELAIS_HYBRID:
        return u32(u32_anz_ZaehlerRelais1.load(rlx));
    case IP_ADR_LO:
        return adressPaar(IP_ADR_LO, zyklisch, InitIPAddress);
    case SUBNET_MASK_LO:
        return adressPaar(SUBNET_MASK_LO, zyklisch, InitNetMask);
    case STANDARD_GATEWAY_LO:
        return adressPaar(STANDARD_GATEWAY_LO, zyklisch, InitGateway);
    case AUSGAENGE_4:
        return OutputIndexWV_Ventil.load(rlx);
    case PR_START_TEMPERATUR:
    case PR_END_TEMPERATUR:
    case PR_DAUER:
        return DummyParameter.load(rlx);
    default:
        return get_parameter(index, zone, ram_earom);
    }
}

bool bFkt_SatzSpeicherbar(const QString &was, bool melden)
{
    QString grund;
    if (bFkt_EAStackSatzMoeglich(&grund) && !bFkt_VerteilerAusstehendeSchreibbar())
        grund = QStringLiteral("die Worte der Verteiler koennen nicht gesichert werden");
    if (grund.isEmpty())
        return true;
    LogS(was + QStringLiteral(" abgewiesen: ") + grund);
    if (melden)
        err8 |= 1;
    return false;
}

bool bFkt_PutParameterStandard(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom)
{
    const T_INTEGER16 wert16 = static_cast<T_INTEGER16>(wert);
    // Taken in the unit in force, after a change another thread is making.
    const cEinheitenWarten warten(index);
    // The limits in force now, under the unit lock: a writer that checked
    // before (a screen's keypad opened minutes ago, a protocol's check)
    // may have seen the limits of another unit.
    if (ram_earom != NUR_RAM && check_scan_grenzen(index, T_UNSIGNED8(zone), wert16) != 0) {
        LogS(QStringLiteral("Parameter %1 Zone %2: Wert %3 ausserhalb der Grenzen %4..%5 abgewiesen")
                 .arg(index)
                 .arg(zone)
                 .arg(wert16)
                 .arg(get_scan_grenze(index, T_UNSIGNED8(zone), false))
                 .arg(get_scan_grenze(index, T_UNSIGNED8(zone), true)));
        return false;
    }
    // A stored unit parameter whose RAM value differs from the stored one
    // (units switched in RAM alone) is a unit change from the stored unit.
    const bool einheit = bFkt_IstEinheitParameter(index);
    const bool gespeichert = ram_earom != NUR_RAM;
    const T_INTEGER16 einheitGespeichert =
        einheit ? i16Fkt_GetEaromZielwert(T_INTEGER16(i32Fkt_ParameterWort(index, 0))) : wert16;
    // A unit change is a set stored whole: one whose journal or board
    // words (a unit change rewrites the boards' OFF words) a stop could not
    // keep is refused before anything of it happens. A peer hears the
    // refusal in its answer, the operator by the parameter memory message.
    if (einheit && gespeichert && (get_parameter(index, zone, LESE_RAM) != wert16 || einheitGespeichert != wert16)
        && !bFkt_SatzSpeicherbar(QStringLiteral("Einheitenwechsel"), ram_earom != SPEICHERN_ODER_ABLEHNEN))
        return false;
    // A unit parameter with the conversion of its quantity as one step, and
    // what it stores as one set (the set inside the change: its journal is
    // written before the change writes the boards' words).
    std::optional<cEinheitenWechsel> wechsel;
    std::optional<cEaSatz> satz;
    if (einheit) {
        wechsel.emplace();
        if (gespeichert)
            satz.emplace();
    }
    // Units switched in RAM alone go back to the stored one first, in RAM
    // alone as they came (a value held in RAM alone stays so, converted):
    // the change then converts from the unit the store holds, and the
    // stored set is never left in two units.
    if (satz && get_parameter(index, zone, LESE_RAM) != einheitGespeichert) {
        LogS(QStringLiteral("Parameter %1: Einheit nur im RAM gewechselt, zurueck auf die gespeicherte").arg(index));
        vFkt_EinheitImRam(index, einheitGespeichert);
    }
    const T_INTEGER32 vorher = get_parameter(index, zone, LESE_RAM);
    if (put_parameter(index, zone, wert16, ram_earom, FALSE))
        return false;
    if (wechsel && vorher != wert16)
        vFkt_EinheitenWechselSchritt(EINHEITEN_SCHRITT_PARAMETER);
    update_status(zone);
    check_mb_grenzen(index, zone, wert16, ohneAblehnung(ram_earom));
    if (satz) {
        // Collected here, its journal written: refused when that failed
        // (RAM is back as the store holds it).
        satz.reset();
        if (bFkt_EAStackSatzAbgewiesen())
            return false;
    }
    return true;
}

bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom,
                       bool bCheckWerkzeug, bool bViaSchnittstelle)
{
    if (index < 0 || index >= ANZ_PARAMETER_ZEILEN) {
        LogS(QStringLiteral("put_parameter_pre: Index %1 abgewiesen").arg(index));
        return false;
    }
    if (istParameterAllg(index))
        zone = 0;
    if (zone < 0 || zone >= ANZ_ZONEN) {
        LogS(QStringLiteral("put_parameter_pre: Zone %1 abgewiesen").arg(zone));
        return false;
    }
    // The checks, the side effects and the write in one unit: after a unit
    // change another thread is making.
    const cEinheitenWarten warten(index);
    // A peer's write the store cannot keep is refused before anything of
    // it happens: the recipe check, a side effect (a clock shifted, a
    // language or an interface switched) and the RAM value.
    if (ram_earom == SPEICHERN_ODER_ABLEHNEN) {
        std::vector<sParameterWert> werte = stFkt_GespeicherteWerte(index, zone, wert);
        if (bCheckWerkzeug && bFkt_EntlaedtWerkzeug(index, wert, zone))
            werte.push_back({WERKZEUG_NR_AKTIV, 0, -1});
        if (!bFkt_SpeicherNimmt(werte)) {
            LogS(QStringLiteral("put_parameter_pre: Parameter %1 Zone %2 abgewiesen, der Speicher kann ihn nicht "
                                "behalten")
                     .arg(index)
                     .arg(zone));
            return false;
        }
    }
    // Before the dispatch: a recipe parameter asked to change unloads the
    // recipe even when the change is then refused by a side effect.
    if (bCheckWerkzeug)
        CheckWerkzeug(index, wert, zone);

    bool ergebnis = true;
    if (bFkt_Nebenwirkung(index, zone, wert, ram_earom, bViaSchnittstelle, ergebnis))
        return ergebnis;
    return bFkt_PutParameterStandard(index, zone, wert, ram_earom);
}

bool bFkt_VonAussenGenommen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, bool CheckWerkzeug)
{
    const cVerweigerungen verweigerungen;
    return put_parameter_pre(index, zone, wert, SPEICHERN_ODER_ABLEHNEN, CheckWerkzeug, true)
        && !verweigerungen.bVerweigert();
}

bool bFkt_SchreibeVonAussen(const sParameterWert &w)
{
    if (!bFkt_VonAussenGenommen(w.index, w.zone, w.wert, true))
        return true;
    check_mb_grenzen(w.index, w.zone, w.wert, SPEICHERN);
    return false;
}

bool bFkt_SchreibeGemeinsam(const std::vector<sParameterWert> &werte,
                            const std::function<bool(const sParameterWert &)> &schreibe)
{
    std::vector<sParameterWert> gespeichert;
    bool entlaedt = false;
    for (const sParameterWert &w : werte) {
        if (check_scan_grenzen(w.index, T_UNSIGNED8(w.zone), w.wert) != 0)
            return true;
        const std::vector<sParameterWert> g = stFkt_GespeicherteWerte(w.index, w.zone, w.wert);
        gespeichert.insert(gespeichert.end(), g.begin(), g.end());
        entlaedt |= bFkt_EntlaedtWerkzeug(w.index, w.wert, w.zone);
    }
    if (entlaedt)
        gespeichert.push_back({WERKZEUG_NR_AKTIV, 0, -1});
    if (!bFkt_SpeicherNimmt(gespeichert))
        return true;

    const auto werkzeug = static_cast<T_INTEGER16>(para(WERKZEUG_NR_AKTIV));
    std::vector<sParameterWert> vorher;
    for (const sParameterWert &w : werte) {
        const auto alt = static_cast<T_INTEGER16>(get_parameter(w.index, w.zone, LESE_RAM));
        if (!schreibe(w)) {
            vorher.push_back({w.index, w.zone, alt});
            continue;
        }
        // Put back newest first, each with its side effects, stored at once:
        // a store of the new value still waiting in the queue takes the old
        // one (earom_store), so the queue cannot bring the new one back.
        for (auto z = vorher.rbegin(); z != vorher.rend(); ++z) {
            put_parameter_pre(z->index, z->zone, z->wert, SPEICHERN_SOFORT, false, true);
            check_mb_grenzen(z->index, z->zone, z->wert, SPEICHERN);
        }
        if (para(WERKZEUG_NR_AKTIV) != werkzeug)
            put_parameter(WERKZEUG_NR_AKTIV, 0, werkzeug, SPEICHERN_SOFORT, FALSE);
        LogS(QStringLiteral("Gemeinsames Schreiben bei Parameter %1 abgewiesen, %2 zurueckgenommen")
                 .arg(w.index)
                 .arg(vorher.size()));
        return true;
    }
    return false;
}

void vFkt_EinheitImRam(T_INTEGER16 index, T_INTEGER16 einheit)
{
    if (!bFkt_IstEinheitParameter(index) || para(index) == einheit)
        return;
    put_parameter(index, 0, einheit, NUR_RAM, FALSE);
    check_mb_grenzen(index, 0, einheit, NUR_RAM);
}

void ToggleParameter(T_INTEGER16 index)
{
    put_parameter_pre(index, 0, para(index) == 0 ? 1 : 0, SPEICHERN, true, false);
}
