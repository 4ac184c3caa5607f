// Write-behind queue (see EaStack.h).

#include "Application/PC/EaStack.h"

#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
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

// Per device (0 main, 1 external): a store that failed on it, kept out of
// the ring until the device can be written again and then stored before
// the device's other entries. One place per device is enough for the
// writer: once a store has failed the device is known not writable, and
// the writer takes no entry of it until it is writable again, which is
// when the kept one goes first. A further failed store (a direct one)
// goes to the end of the ring.
struct Nachholen {
    bool belegt = false;
    StEAStore eintrag{};
    // Trials that found the device writable and this word not.
    int wortVersagt = 0;
};
Nachholen nachholen[2];

QMutex schreiberSperre;

int naechster(int slot) { return slot >= EA_STACK_SLOTS - 1 ? 0 : slot + 1; }
int vorheriger(int slot) { return slot <= 0 ? EA_STACK_SLOTS - 1 : slot - 1; }

int geraet(T_INTEGER16 index) { return index > EXT_EAROM_INDEX ? 1 : 0; }

// Takes the oldest entry whose device is not known to be unwritable: a
// kept failed store first, then the ring. The entries of a device that
// cannot be written stay where they are (there is at most one entry per
// word, so taking a later one of another device reorders no word); the
// gap is closed by moving the older ones on. mutexPusPopStack held.
bool nehmen(StEAStore &eintrag)
{
    for (Nachholen &n : nachholen) {
        if (n.belegt && bFkt_EaromSchreibbar(n.eintrag.iIndex)) {
            n.belegt = false;
            eintrag = n.eintrag;
            return true;
        }
    }
    int slot = pSt_RdEA;
    for (int n = 0; n < iEaStackCount; ++n) {
        slot = naechster(slot);
        if (!bFkt_EaromSchreibbar(EAStack[slot].iIndex))
            continue;
        eintrag = EAStack[slot];
        for (int s = slot; s != naechster(pSt_RdEA); s = vorheriger(s))
            EAStack[s] = EAStack[vorheriger(s)];
        pSt_RdEA = naechster(pSt_RdEA);
        --iEaStackCount;
        return true;
    }
    return false;
}

// The waiting entry of word index INDEX, null when none waits (there is at
// most one); mutexPusPopStack held.
StEAStore *wartend(T_INTEGER16 index)
{
    int slot = pSt_RdEA;
    for (int n = 0; n < iEaStackCount; ++n) {
        slot = naechster(slot);
        if (EAStack[slot].iIndex == index)
            return &EAStack[slot];
    }
    return nullptr;
}

// The kept failed store of word index INDEX, null when there is none;
// mutexPusPopStack held.
StEAStore *nachzuholen(T_INTEGER16 index)
{
    Nachholen &n = nachholen[geraet(index)];
    return n.belegt && n.eintrag.iIndex == index ? &n.eintrag : nullptr;
}

// The refusal is logged once until the queue takes a store again: a master
// repeating its write against a full queue must not flood the log.
bool vollGemeldet = false;

// Keeps the store of WERT at INDEX, which failed on a device now known not
// writable, to be made again once the device can be written. A value for
// the word that waits already is newer and stands; a kept store of the
// word takes the value. False when it cannot be kept (the device's place
// is taken by another word and the ring is full). mutexPusPopStack held.
bool behalten(T_INTEGER16 index, T_INTEGER16 wert)
{
    if (wartend(index))
        return true;
    if (StEAStore *e = nachzuholen(index)) {
        e->iWert = wert;
        return true;
    }
    Nachholen &n = nachholen[geraet(index)];
    if (!n.belegt) {
        n = {true, {index, wert}, 0};
        return true;
    }
    if (iEaStackCount >= EA_STACK_SLOTS)
        return false;
    pSt_WrEA = naechster(pSt_WrEA);
    EAStack[pSt_WrEA] = {index, wert};
    ++iEaStackCount;
    return true;
}

// What one write step did.
enum class Schritt { NICHTS, GESPEICHERT, FEHLER };

Schritt schreibschritt()
{
    StEAStore e{};
    T_BOOL fehler = FALSE;
    bool bleibt = false; // kept to be made again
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
        bool nachholbar = false;
        fehler = earom_store_tripel(e.iIndex, e.iWert, &nachholbar);
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        bInArbeit = false;
        // A device that failed is tried again (Earom.h), and the value with
        // it; a store that can never be made (no external EEPROM) is dropped.
        if (nachholbar)
            bleibt = behalten(e.iIndex, e.iWert);
    }
    if (!fehler)
        return Schritt::GESPEICHERT;
    // Outside the writer lock: the alarm stores the log index at once.
    LogS(QString::asprintf("iIndex:%3d  FalscherWert=%6d%s", e.iIndex, e.iWert,
                           bleibt ? " (bleibt zum Nachholen)" : ""));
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
    for (Nachholen &n : nachholen)
        n.belegt = false;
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
    return static_cast<T_INTEGER16>(int(nachholen[0].belegt) + int(nachholen[1].belegt));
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

void vFkt_EAStackWartendeAngleichen(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    if (StEAStore *e = wartend(index))
        e->iWert = wert;
    if (StEAStore *e = nachzuholen(index))
        e->iWert = wert;
}

bool bFkt_EAStackNachholen(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    if (StEAStore *e = wartend(index))
        e->iWert = wert;
    return behalten(index, wert);
}

bool bFkt_EAStackNachzuholenDes(bool extern_, StEAStore &eintrag)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    const Nachholen &n = nachholen[extern_ ? 1 : 0];
    if (n.belegt)
        eintrag = n.eintrag;
    return n.belegt;
}

void vFkt_EAStackNachgeholt(const StEAStore &eintrag)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    // A newer value of the word that came meanwhile stays: the writer makes
    // it once the device is known writable.
    if (StEAStore *e = nachzuholen(eintrag.iIndex); e && e->iWert == eintrag.iWert)
        nachholen[geraet(eintrag.iIndex)].belegt = false;
}

bool bFkt_EAStackWortAufgeben(const StEAStore &eintrag, T_INTEGER16 &wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    StEAStore *e = nachzuholen(eintrag.iIndex);
    if (!e)
        return false;
    Nachholen &n = nachholen[geraet(eintrag.iIndex)];
    if (++n.wortVersagt < EA_WORT_VERSUCHE)
        return false;
    wert = e->iWert;
    n.belegt = false;
    return true;
}
