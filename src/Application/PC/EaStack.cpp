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

QMutex schreiberSperre;

int naechster(int slot) { return slot >= EA_STACK_SLOTS - 1 ? 0 : slot + 1; }

// Takes the oldest entry; mutexPusPopStack held.
bool nehmen(StEAStore &eintrag)
{
    if (iEaStackCount <= 0)
        return false;
    pSt_RdEA = naechster(pSt_RdEA);
    --iEaStackCount;
    eintrag = EAStack[pSt_RdEA];
    return true;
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

// The refusal is logged once until the queue takes a store again: a master
// repeating its write against a full queue must not flood the log.
bool vollGemeldet = false;

} // namespace

QMutex &EaSchreiberSperre() { return schreiberSperre; }

void init_EAStack()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    pSt_WrEA = 0;
    pSt_RdEA = 0;
    iEaStackCount = 0;
    vollGemeldet = false;
}

T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert)
{
    bool melden = false;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        if (StEAStore *e = wartend(iIndex)) {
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

T_BOOL main_EAStack()
{
    StEAStore e{};
    T_BOOL fehler = FALSE;
    {
        // Held from the take to the end of the store: a bulk drain, the
        // periodic writer and a direct store never overtake one another.
        QMutexLocker schreiber(&schreiberSperre);
        {
            std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
            if (!nehmen(e))
                return FALSE;
            stInArbeit = e;
            bInArbeit = true;
        }
        fehler = earom_store_tripel(e.iIndex, e.iWert);
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        bInArbeit = false;
    }
    if (!fehler)
        return FALSE;
    // Outside the writer lock: the alarm stores the log index at once.
    LogS(QString::asprintf("iIndex:%3d  FalscherWert=%6d", e.iIndex, e.iWert));
    SetzeAlarmLogbuchEintrag(AL_EAROM, static_cast<T_INTEGER16>(e.iIndex + 10000));
    return TRUE;
}

void CheckStackCountDelay()
{
    bBlockEEPROMwrite = true;
    while (i16Fkt_EAStackAnzahl() > 0) {
        if (main_EAStack())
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

int i16Fkt_EAStackAnzahl()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return iEaStackCount;
}

T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index)
{
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        if (const StEAStore *e = wartend(index))
            return e->iWert;
        if (bInArbeit && stInArbeit.iIndex == index)
            return stInArbeit.iWert;
    }
    return index <= EXT_EAROM_INDEX ? earom_read(index)
                                    : ext_earom_read(static_cast<T_INTEGER16>(index - EXT_EAROM_INDEX));
}

void vFkt_EAStackWartendeAngleichen(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    if (StEAStore *e = wartend(index))
        e->iWert = wert;
}
