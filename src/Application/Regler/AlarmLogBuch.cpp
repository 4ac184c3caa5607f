// Alarm states, the RAM ring of the alarm log and its start-up load.
#include "Application/Regler/AlarmLogBuch.h"

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/Log.h"
#include "platform/Clock.h"

#include <vector>

sAlarmVariablen AlVar[AL_MAX];
sAlarmVariablen AlVarWV[AL_WV_MAX][AL_WV_SPALTEN];
std::atomic<bool> AnzAlarmLogUpdate{false};
_sLogBuch sLogBuch[ALARM_LOG_EINTRAEGE];
std::atomic<T_INTEGER16> ZeigerAufAlarmLogbuch{0};

namespace {

constexpr auto rlx = std::memory_order_relaxed;

platform::PiRecursiveMutex alarmMutex;
QDateTime (*zeitquelle)() = &platform::localNow;

// Until the start-up load has read the ring from the file, new entries go
// into RAM only and are kept here; the load enters them after the stored
// history. Guarded by the alarm lock.
bool logGeladen = false;

struct Eintrag {
    T_UNSIGNED16 M_d = 0;
    T_UNSIGNED16 h_min = 0;
    T_INTEGER16 index = AL_NO_ALARM;
    T_INTEGER16 zusatz = 0;
    T_INTEGER16 zone = 0;
};
std::vector<Eintrag> zurueckgehalten;

Eintrag lies(int slot)
{
    const _sLogBuch &s = sLogBuch[slot];
    Eintrag e;
    e.M_d = s.M_d.u16.load(rlx);
    e.h_min = s.h_min.u16.load(rlx);
    e.index = s.Al_Index.load(rlx);
    e.zusatz = s.Zusatz.load(rlx);
    e.zone = s.Zone.load(rlx);
    return e;
}

void schreibe(int slot, const Eintrag &e)
{
    _sLogBuch &s = sLogBuch[slot];
    // The index last: a reader that sees a filled slot sees its fields.
    s.Al_Index.store(AL_NO_ALARM, rlx);
    s.M_d.u16.store(e.M_d, rlx);
    s.h_min.u16.store(e.h_min, rlx);
    s.Zusatz.store(e.zusatz, rlx);
    s.Zone.store(e.zone, rlx);
    s.Al_Index.store(e.index, rlx);
}

int naechsterSlot(int slot) { return slot >= ALARM_LOG_EINTRAEGE - 1 ? 0 : slot + 1; }

// Takes the slot at the write index, advances the index and stores it at
// once (so that after a power loss the next entries do not overwrite the
// newest ones), then fills the slot and writes it through. A failed file
// write raises AL_EAROM, which takes the next slot.
void eintragen(const Eintrag &e)
{
    const int slot = ZeigerAufAlarmLogbuch.load(rlx);
    const int neu = naechsterSlot(slot);
    ZeigerAufAlarmLogbuch.store(T_INTEGER16(neu), rlx);
    schreibe(slot, e);
    if (!logGeladen) {
        if (zurueckgehalten.size() >= size_t(ALARM_LOG_EINTRAEGE))
            zurueckgehalten.erase(zurueckgehalten.begin());
        zurueckgehalten.push_back(e);
        return;
    }
    put_parameter(LOGBUCH_ZEIGER, 0, T_INTEGER16(neu), 4, FALSE);
    vSpeichereLogEintragImFlash(slot);
}

void neuerEintrag(int index, T_INTEGER16 zusatz, int zone)
{
    const QDateTime jetzt = zeitquelle();
    Eintrag e;
    e.M_d = T_UNSIGNED16(jetzt.date().day() | (jetzt.date().month() << 8));
    e.h_min = T_UNSIGNED16(jetzt.time().hour() | (jetzt.time().minute() << 8));
    e.index = T_INTEGER16(index);
    e.zusatz = zusatz;
    e.zone = T_INTEGER16(zone);
    eintragen(e);
}

// Counts one raising call; true when the alarm has just become active.
bool zaehleAnstieg(sAlarmVariablen &v, T_INTEGER16 delay)
{
    if (v.AlarmGesetzt.load(rlx))
        return false;
    const int zaehler = v.i16TimeZaehler.load(rlx) + 1;
    if (zaehler <= delay) {
        v.i16TimeZaehler.store(T_INTEGER16(zaehler), rlx);
        return false;
    }
    v.AlarmGesetzt.store(1, rlx);
    v.i16TimeZaehler.store(0, rlx);
    return true;
}

// A clearing call; true when an active alarm became inactive.
bool zaehleAbfall(sAlarmVariablen &v, bool selbsthaltend, T_UNSIGNED8 selbsthaltungLoeschen)
{
    v.i16TimeZaehler.store(0, rlx);
    if (!v.AlarmGesetzt.load(rlx))
        return false;
    if (selbsthaltend && !selbsthaltungLoeschen)
        return false;
    v.AlarmGesetzt.store(0, rlx);
    return true;
}

bool istUnitEintrag(const Eintrag &e) { return e.zone == 0 && e.index >= 0 && e.index < AL_MAX; }
bool istWvEintrag(const Eintrag &e)
{
    return e.zone >= 1 && e.zone < AL_WV_SPALTEN && e.index >= 0 && e.index < AL_WV_MAX;
}

// Clears the state of an alarm whose log entry is removed, when it is still
// active; a unit alarm is reported to the companion like any other cleared
// alarm. With nebenwirkungen the resets the operator would otherwise ask
// for on the alarm screen are requested too.
void deaktiviere(const Eintrag &e, bool nebenwirkungen)
{
    if (istUnitEintrag(e)) {
        sAlarmVariablen &v = AlVar[e.index];
        if (!v.AlarmGesetzt.load(rlx))
            return;
        v.AlarmGesetzt.store(0, rlx);
        v.i16TimeZaehler.store(0, rlx);
        if (NodeProcess *p = proc.load())
            p->ReSetAlarm(e.index);
        if (nebenwirkungen && e.index == AL_STB) {
            bResetSTB.store(true, rlx);
            status_lock_stb.store(false, rlx);
        }
        if (nebenwirkungen && e.index == AL_IO_ERR_CONNECTION)
            u16SonderBefehl[0].store(1, rlx);
    } else if (istWvEintrag(e)) {
        sAlarmVariablen &v = AlVarWV[e.index][e.zone];
        if (!v.AlarmGesetzt.load(rlx))
            return;
        v.AlarmGesetzt.store(0, rlx);
        v.i16TimeZaehler.store(0, rlx);
        const int board = e.zone - 1;
        if (nebenwirkungen && e.index == AL_WV_BOARD && board >= 0 && board < 2)
            u16SonderBefehlWV[board].store(1, rlx);
    }
}

// The write index always stands at an empty slot until the ring is full,
// since entries fill it in order and deletions empty its oldest end. An
// index at a filled slot while the ring has room was lost (its stored
// triple repaired to the fallback value, or a new EEPROM): the next entries
// would overwrite the history. It is moved to the empty slot after the
// newest entry.
void vZeigerNachNeuestemEintrag()
{
    const int zeiger = ZeigerAufAlarmLogbuch.load(rlx);
    if (lies(zeiger).index == AL_NO_ALARM)
        return;
    for (int n = 1; n < ALARM_LOG_EINTRAEGE; ++n) {
        const int slot = (zeiger + n) % ALARM_LOG_EINTRAEGE;
        const int vorher = slot == 0 ? ALARM_LOG_EINTRAEGE - 1 : slot - 1;
        if (lies(slot).index == AL_NO_ALARM && lies(vorher).index != AL_NO_ALARM) {
            Log("Alarmlog: Schreibzeiger nach dem neuesten Eintrag gesetzt");
            ZeigerAufAlarmLogbuch.store(T_INTEGER16(slot), rlx);
            return;
        }
    }
}

void ringLeeren()
{
    for (int s = 0; s < ALARM_LOG_EINTRAEGE; ++s)
        schreibe(s, Eintrag());
    ZeigerAufAlarmLogbuch.store(0, rlx);
}

} // namespace

platform::PiRecursiveMutex &AlarmLock() { return alarmMutex; }

void vSetzeAlarmZeitquelle(QDateTime (*Quelle)())
{
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    zeitquelle = Quelle ? Quelle : &platform::localNow;
}

void SetzeAlarmLogbuchEintrag(eAlarmIndex Eintrag, T_INTEGER16 i16Zusatz)
{
    if (Eintrag < 0 || Eintrag >= AL_MAX)
        return;
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    if (!zaehleAnstieg(AlVar[Eintrag], AlarmListe[Eintrag].AlarmDelay))
        return;
    neuerEintrag(Eintrag, i16Zusatz, 0);
    NodeProcess *p = proc.load();
    if (Eintrag != AL_ZRP2_RESET && Eintrag != AL_NEUE_FIRMWARE && p)
        p->SetAlarm(Eintrag);
}

void QuittiereAlarmLogbuchEintrag(eAlarmIndex Eintrag, T_UNSIGNED8 SelbsthaltungLoeschen)
{
    if (Eintrag < 0 || Eintrag >= AL_MAX)
        return;
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    const bool selbsthaltend = AlarmListe[Eintrag].Status & ALARM_SELBSTHALTUNG;
    NodeProcess *p = proc.load();
    if (zaehleAbfall(AlVar[Eintrag], selbsthaltend, SelbsthaltungLoeschen) && p)
        p->ReSetAlarm(Eintrag);
}

void vFkt_AlarmWenn(eAlarmIndex a, bool aktiv)
{
    if (aktiv)
        SetzeAlarmLogbuchEintrag(a, 0);
    else
        QuittiereAlarmLogbuchEintrag(a, 0);
}

void SetzeAlarmLogbuchEintragWasserVerteiler(eAlarmWVIndex Eintrag, int iZone, T_INTEGER16 i16Zusatz)
{
    const int spalte = iZone + 1;
    if (Eintrag < 0 || Eintrag >= AL_WV_MAX || spalte < 1 || spalte >= AL_WV_SPALTEN)
        return;
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    if (zaehleAnstieg(AlVarWV[Eintrag][spalte], AlarmListeWasserVerteiler[Eintrag].AlarmDelay))
        neuerEintrag(Eintrag, i16Zusatz, spalte);
}

void QuittiereAlarmLogbuchEintragWasserVerteiler(eAlarmWVIndex Eintrag, int iZone, T_UNSIGNED8 SelbsthaltungLoeschen)
{
    const int spalte = iZone + 1;
    if (Eintrag < 0 || Eintrag >= AL_WV_MAX || spalte < 1 || spalte >= AL_WV_SPALTEN)
        return;
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    const bool selbsthaltend = AlarmListeWasserVerteiler[Eintrag].Status & ALARM_SELBSTHALTUNG;
    zaehleAbfall(AlVarWV[Eintrag][spalte], selbsthaltend, SelbsthaltungLoeschen);
}

T_INTEGER16 CheckAlarme()
{
    T_INTEGER16 prio = 0;
    for (int i = 0; i < AL_MAX; ++i) {
        if (AlVar[i].AlarmGesetzt.load(rlx))
            prio |= AlarmListe[i].Prioritaet;
    }
    return prio;
}

T_INTEGER16 CheckAlarmeWasserVerteiler()
{
    T_INTEGER16 prio = 0;
    for (int i = 0; i < AL_WV_MAX; ++i) {
        for (int spalte = 1; spalte < AL_WV_SPALTEN; ++spalte) {
            if (AlVarWV[i][spalte].AlarmGesetzt.load(rlx))
                prio |= AlarmListeWasserVerteiler[i].Prioritaet;
        }
    }
    return prio;
}

int GetZaehlerAlarmLogIndex() { return ZeigerAufAlarmLogbuch.load(rlx); }

T_INTEGER16 i16Fkt_AlarmLogSlot(int EintragNr)
{
    const int slot = ZeigerAufAlarmLogbuch.load(rlx) - 1 - EintragNr;
    return static_cast<T_INTEGER16>(slot < 0 ? slot + ALARM_LOG_EINTRAEGE : slot);
}

void vSpeichereLogEintragImFlash(int slot)
{
    if (slot < 0 || slot >= ALARM_LOG_EINTRAEGE)
        return;
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    const Eintrag e = lies(slot);
    // File order: time before date.
    const T_UNSIGNED16 worte[ALOG_WORTE_JE_EINTRAG] = {e.h_min, e.M_d, T_UNSIGNED16(e.index),
                                                        T_UNSIGNED16(e.zusatz), T_UNSIGNED16(e.zone)};
    bool fehler = false;
    for (int w = 0; w < ALOG_WORTE_JE_EINTRAG; ++w) {
        const T_UNSIGNED16 adresse = T_UNSIGNED16(ALOG_WORTE_JE_EINTRAG * slot + w);
        T_UNSIGNED16 alt;
        if (!bFkt_AlogLesen(adresse, &alt) || alt != worte[w])
            fehler |= alog_write(adresse, worte[w]) != FALSE;
    }
    if (fehler) {
        err8 = 1;
        SetzeAlarmLogbuchEintrag(AL_EAROM, T_INTEGER16(5 * slot + 20000));
    }
}

bool u8CheckUndSpeichereWert(T_UNSIGNED16 u16EaromIdx, int iOffsetIdx, T_INTEGER16 *pi16Ziel)
{
    T_UNSIGNED16 roh;
    const bool gelesen = bFkt_AlogLesen(T_UNSIGNED16(u16EaromIdx + iOffsetIdx), &roh);
    const T_INTEGER16 wert = T_INTEGER16(roh);
    switch (iOffsetIdx) {
    case ALOG_ZONE:
        if (gelesen && wert >= 0 && wert < AL_WV_SPALTEN) {
            *pi16Ziel = wert;
            return false;
        }
        *pi16Ziel = 0;
        return true;
    case ALOG_INDEX: {
        const T_INTEGER16 zone = *pi16Ziel;
        const int grenze = zone == 0 ? int(AL_MAX) : int(AL_WV_MAX);
        if (gelesen && (wert == AL_NO_ALARM || (wert >= 0 && wert < grenze))) {
            *pi16Ziel = wert;
            return false;
        }
        *pi16Ziel = AL_NO_ALARM;
        return true;
    }
    default:
        *pi16Ziel = wert;
        return !gelesen;
    }
}

void vKopiereLogEintraegeAusFlashInsRam()
{
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    // Raises made before the load stand in the ring only; take them out.
    std::vector<Eintrag> neu;
    neu.swap(zurueckgehalten);
    ringLeeren();

    bool ungueltig = i64Fkt_AlogDateiGroesse() != ALOG_DATEI_BYTES;
    for (int slot = 0; slot < ALARM_LOG_EINTRAEGE && !ungueltig; ++slot) {
        const T_UNSIGNED16 basis = T_UNSIGNED16(ALOG_WORTE_JE_EINTRAG * slot);
        T_INTEGER16 zeit, datum, zusatz, zone;
        ungueltig |= u8CheckUndSpeichereWert(basis, ALOG_ZONE, &zone);
        T_INTEGER16 index = zone;
        ungueltig |= u8CheckUndSpeichereWert(basis, ALOG_INDEX, &index);
        ungueltig |= u8CheckUndSpeichereWert(basis, ALOG_ZEIT, &zeit);
        ungueltig |= u8CheckUndSpeichereWert(basis, ALOG_DATUM, &datum);
        ungueltig |= u8CheckUndSpeichereWert(basis, ALOG_ZUSATZ, &zusatz);
        Eintrag e;
        e.h_min = T_UNSIGNED16(zeit);
        e.M_d = T_UNSIGNED16(datum);
        e.index = index;
        e.zusatz = zusatz;
        e.zone = zone;
        schreibe(slot, e);
    }

    e2_dat_kontrolle(LOGBUCH_ZEIGER, 0);
    earom_to_ram(LOGBUCH_ZEIGER, 0);
    const T_INTEGER32 zeiger = get_parameter(LOGBUCH_ZEIGER, 0, 0);
    ZeigerAufAlarmLogbuch.store(T_INTEGER16(zeiger >= 0 && zeiger < ALARM_LOG_EINTRAEGE ? zeiger : 0), rlx);
    if (!ungueltig)
        vZeigerNachNeuestemEintrag();

    logGeladen = true;
    if (ungueltig) {
        Log("Alarmlog ungueltig: geloescht");
        // The states belong to the entries raised before the load, not to
        // the discarded file entries: only the ring and the file are emptied.
        ringLeeren();
        vIniFlashAlarmLogbuch();
    }
    for (const Eintrag &e : neu)
        eintragen(e);
}

void LoescheAlarmLogBuch()
{
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    for (const Eintrag &e : zurueckgehalten)
        deaktiviere(e, true);
    zurueckgehalten.clear();
    for (int slot = 0; slot < ALARM_LOG_EINTRAEGE; ++slot)
        deaktiviere(lies(slot), true);
    ringLeeren();
    put_parameter(LOGBUCH_ZEIGER, 0, 0, 4, FALSE);
    // Also before the start-up load: a clear then discards the stored log.
    vIniFlashAlarmLogbuch();
}

void LoescheAlarmLogbuchEintrag(int iEintrag)
{
    if (iEintrag < 0 || iEintrag >= ALARM_LOG_EINTRAEGE)
        return;
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    const auto durchschreiben = [](int slot) {
        if (logGeladen)
            vSpeichereLogEintragImFlash(slot);
    };
    const int s = i16Fkt_AlarmLogSlot(iEintrag);
    deaktiviere(lies(s), false);
    int c = s;
    for (int bewegt = 0; bewegt < ALARM_LOG_EINTRAEGE - 1 - iEintrag; ++bewegt) {
        const int p = c == 0 ? ALARM_LOG_EINTRAEGE - 1 : c - 1;
        const Eintrag vorher = lies(p);
        if (vorher.index == AL_NO_ALARM)
            break;
        schreibe(c, vorher);
        durchschreiben(c);
        c = p;
    }
    schreibe(c, Eintrag());
    durchschreiben(c);
}

void vAlarmeAufStartZustand()
{
    std::lock_guard<platform::PiRecursiveMutex> lock(alarmMutex);
    for (sAlarmVariablen &v : AlVar) {
        v.AlarmGesetzt.store(0, rlx);
        v.i16TimeZaehler.store(0, rlx);
    }
    for (auto &zeile : AlVarWV) {
        for (sAlarmVariablen &v : zeile) {
            v.AlarmGesetzt.store(0, rlx);
            v.i16TimeZaehler.store(0, rlx);
        }
    }
    ringLeeren();
    zurueckgehalten.clear();
    logGeladen = false;
    AnzAlarmLogUpdate.store(false, rlx);
}
