// Write-behind queue (see EaStack.h).

#include "Application/PC/EaStack.h"

#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"

#include <QMutexLocker>
#include <QString>

#include <mutex>

platform::PiMutex mutexPusPopStack;

namespace {

// All under mutexPusPopStack.
StEAStore EAStack[EA_STACK_SLOTS + 1];
int pSt_WrEA = 0;
int pSt_RdEA = 0;
T_INTEGER16 iEaStackCount = 0;
// The entry a write step has taken and not yet finished: still "waiting"
// for the target-value lookup, since its words are not in the mirror yet.
bool bInArbeit = false;
StEAStore stInArbeit{};

// Stores that failed on the device file, kept out of the ring until their
// word can be written again, at most one per word (a newer value of the word
// takes the kept one's place). A word with a kept store is known not
// writable: peers' writes to it are refused, the writer takes nothing of
// it, and only the storage thread's trials make the kept store again
// (vFkt_SchreibbarkeitPruefen), for as long as it takes. Slots 0 to
// anzahlNachholen - 1 are in use; the order among them does not matter,
// since each holds another word.
StEAStore nachholen[EA_STACK_SLOTS];
int anzahlNachholen = 0;

QMutex schreiberSperre;

int naechster(int slot) { return slot >= EA_STACK_SLOTS - 1 ? 0 : slot + 1; }
int vorheriger(int slot) { return slot <= 0 ? EA_STACK_SLOTS - 1 : slot - 1; }

int geraet(T_INTEGER16 index) { return index > EXT_EAROM_INDEX ? 1 : 0; }

// Removes the ring entry in SLOT; the older ones move on to close the gap.
// mutexPusPopStack held.
void entferne(int slot)
{
    for (int s = slot; s != naechster(pSt_RdEA); s = vorheriger(s))
        EAStack[s] = EAStack[vorheriger(s)];
    pSt_RdEA = naechster(pSt_RdEA);
    --iEaStackCount;
}

// Takes the oldest ring entry whose device is not known to be unwritable.
// The entries of a device that cannot be written stay where they are
// (there is at most one entry per word, so taking a later one of another
// device reorders no word). Kept failed stores are not taken: their trials
// make them. mutexPusPopStack held.
bool nehmen(StEAStore &eintrag)
{
    int slot = pSt_RdEA;
    for (int n = 0; n < iEaStackCount; ++n) {
        slot = naechster(slot);
        if (!bFkt_EaromGeraetSchreibbar(EAStack[slot].iIndex))
            continue;
        eintrag = EAStack[slot];
        entferne(slot);
        return true;
    }
    return false;
}

// The waiting entry of word index INDEX, null when none waits (there is at
// most one); SLOT (may be null) its ring slot. mutexPusPopStack held.
StEAStore *wartend(T_INTEGER16 index, int *slotAus = nullptr)
{
    int slot = pSt_RdEA;
    for (int n = 0; n < iEaStackCount; ++n) {
        slot = naechster(slot);
        if (EAStack[slot].iIndex == index) {
            if (slotAus)
                *slotAus = slot;
            return &EAStack[slot];
        }
    }
    return nullptr;
}

// The kept failed store of word index INDEX, null when there is none;
// mutexPusPopStack held.
StEAStore *nachzuholen(T_INTEGER16 index)
{
    for (int i = 0; i < anzahlNachholen; ++i)
        if (nachholen[i].iIndex == index)
            return &nachholen[i];
    return nullptr;
}

void nichtMehrNachholen(StEAStore *e)
{
    *e = nachholen[--anzahlNachholen];
}

// The refusal is logged once until the queue takes a store again: a master
// repeating its write against a full queue must not flood the log.
bool vollGemeldet = false;

// Keeps the store of WERT at INDEX, which failed on the device file, to be
// made again once the word can be written. RING_NEUER: a value of the word
// waiting in the ring came after WERT (the writer took WERT out of the
// ring, so whatever waits came while it was being stored) and is kept
// instead; otherwise (a direct store) WERT is the newest, and a value
// waiting in the ring takes it. A kept store of the word takes the value.
// With no room to keep it, a value waiting in the ring stays there: only
// WERT itself is lost to the device. mutexPusPopStack held.
eEANachholen behalten(T_INTEGER16 index, T_INTEGER16 wert, bool ringNeuer)
{
    int slot = 0;
    StEAStore *w = wartend(index, &slot);
    if (w && !ringNeuer)
        w->iWert = wert;
    StEAStore *e = nachzuholen(index);
    if (!e && anzahlNachholen >= EA_STACK_SLOTS)
        return EA_NACHHOLEN_KEIN_PLATZ;
    if (w) {
        wert = w->iWert;
        entferne(slot);
    }
    if (e) {
        e->iWert = wert;
        return EA_NACHHOLEN_BEKANNT;
    }
    nachholen[anzahlNachholen++] = {index, wert};
    return EA_NACHHOLEN_NEU;
}

// What one write step did.
enum class Schritt { NICHTS, GESPEICHERT, FEHLER };

Schritt schreibschritt()
{
    // The record of exact values first: a value written otherwise leaves it
    // before its new value reaches the EEPROM.
    vFkt_HerkunftSichern();
    StEAStore e{};
    T_BOOL fehler = FALSE;
    eEANachholen verbleib = EA_NACHHOLEN_KEIN_PLATZ;
    bool nachholbar = false;
    {
        // Held from the take to the end of the store: a bulk drain, the
        // periodic writer and a direct store never overtake one another.
        QMutexLocker schreiber(&schreiberSperre);
        {
            std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
            if (!nehmen(e))
                return Schritt::NICHTS;
            stInArbeit = e;
            bInArbeit = true;
        }
        fehler = earom_store_tripel(e.iIndex, e.iWert, &nachholbar);
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        bInArbeit = false;
        // A word the device file refused is tried again, with its value,
        // until it can be written; a store that can never be made (no
        // external EEPROM) is dropped.
        if (nachholbar)
            verbleib = behalten(e.iIndex, e.iWert, true);
    }
    if (!fehler)
        return Schritt::GESPEICHERT;
    // A word already known not writable was reported when it failed first.
    if (nachholbar && verbleib == EA_NACHHOLEN_BEKANNT)
        return Schritt::FEHLER;
    // The store's own line has told the failure of a word now kept; a value
    // that is lost to the device gets the queue's line as well.
    if (!nachholbar || verbleib == EA_NACHHOLEN_KEIN_PLATZ)
        LogS(QString::asprintf("iIndex:%3d  FalscherWert=%6d", e.iIndex, e.iWert));
    // Outside the writer lock: the alarm stores the log index at once.
    SetzeAlarmLogbuchEintrag(AL_EAROM, static_cast<T_INTEGER16>(e.iIndex + 10000));
    return Schritt::FEHLER;
}

} // namespace

QMutex &EaSchreiberSperre() { return schreiberSperre; }

void init_EAStack()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    pSt_WrEA = 0;
    pSt_RdEA = 0;
    iEaStackCount = 0;
    anzahlNachholen = 0;
    vollGemeldet = false;
}

T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert)
{
    bool melden = false;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        StEAStore *e = wartend(iIndex);
        if (!e)
            e = nachzuholen(iIndex);
        if (e) {
            e->iWert = iWert;
            vollGemeldet = false;
            return FALSE;
        }
        if (iEaStackCount < EA_STACK_SLOTS) {
            pSt_WrEA = naechster(pSt_WrEA);
            EAStack[pSt_WrEA] = {iIndex, iWert};
            ++iEaStackCount;
            vollGemeldet = false;
            return FALSE;
        }
        melden = !vollGemeldet;
        vollGemeldet = true;
    }
    if (melden)
        LogS(QString::asprintf("EAStack voll: %d Worte warten, iIndex:%3d abgewiesen", EA_STACK_SLOTS, iIndex));
    return TRUE;
}

bool pop_EAStack(StEAStore &eintrag)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return nehmen(eintrag);
}

T_BOOL main_EAStack() { return schreibschritt() == Schritt::FEHLER ? TRUE : FALSE; }

void CheckStackCountDelay()
{
    bBlockEEPROMwrite = true;
    // A device that has become writable again takes its entries now, not
    // only at the storage thread's next look.
    vFkt_SchreibbarkeitPruefen();
    // Up to the entries of a device that still cannot be written: they
    // wait for it.
    for (Schritt s = schreibschritt(); s != Schritt::NICHTS; s = schreibschritt()) {
        if (s == Schritt::FEHLER)
            err8 |= 1;
    }
    // A step the storage thread had already begun ends before we return.
    { QMutexLocker warte(&schreiberSperre); }
    bBlockEEPROMwrite = false;
}

bool bFkt_OhneSpeicherFehler(const std::function<void()> &arbeit)
{
    const T_UNSIGNED8 vorher = err8.exchange(0);
    arbeit();
    const T_UNSIGNED8 fehler = err8.fetch_or(vorher);
    if (fehler != 0)
        LogS(QStringLiteral("Parameterspeicher meldet Fehler (err8 %1)").arg(fehler));
    return fehler == 0;
}

T_INTEGER16 i16Fkt_EAStackAnzahl()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return iEaStackCount;
}

T_INTEGER16 i16Fkt_EAStackNachzuholen()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return static_cast<T_INTEGER16>(anzahlNachholen);
}

bool bFkt_EAStackWortNachzuholen(T_INTEGER16 index)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return nachzuholen(index) != nullptr;
}

T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index)
{
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        if (const StEAStore *e = wartend(index))
            return e->iWert;
        if (bInArbeit && stInArbeit.iIndex == index)
            return stInArbeit.iWert;
        if (const StEAStore *e = nachzuholen(index))
            return e->iWert;
    }
    return index <= EXT_EAROM_INDEX ? earom_read(index)
                                    : ext_earom_read(static_cast<T_INTEGER16>(index - EXT_EAROM_INDEX));
}

bool bFkt_EAStackGespeichert(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    if (StEAStore *e = wartend(index))
        e->iWert = wert;
    StEAStore *e = nachzuholen(index);
    if (!e)
        return false;
    nichtMehrNachholen(e);
    return true;
}

eEANachholen eFkt_EAStackNachholen(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return behalten(index, wert, false);
}

std::vector<StEAStore> stFkt_EAStackNachzuholenDes(bool extern_)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    std::vector<StEAStore> eintraege;
    for (int i = 0; i < anzahlNachholen; ++i)
        if (geraet(nachholen[i].iIndex) == (extern_ ? 1 : 0))
            eintraege.push_back(nachholen[i]);
    return eintraege;
}

void vFkt_EAStackNachgeholt(const StEAStore &eintrag)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    StEAStore *e = nachzuholen(eintrag.iIndex);
    if (!e)
        return;
    // A newer value of the word that came while the trial wrote the one it
    // took is not dropped with it: it joins the queue (the word can be
    // written again), or, with no room in the ring, stays kept and is made
    // at the next trial.
    if (e->iWert != eintrag.iWert) {
        if (iEaStackCount >= EA_STACK_SLOTS)
            return;
        pSt_WrEA = naechster(pSt_WrEA);
        EAStack[pSt_WrEA] = *e;
        ++iEaStackCount;
    }
    nichtMehrNachholen(e);
}
