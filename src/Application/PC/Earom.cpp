// Parameter store: RAM mirrors of the two EEPROMs (see Earom.h).

#include "Application/PC/Earom.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"

#include <atomic>

namespace {

std::atomic<T_INTEGER16> earom_word[EAROM_WORTE];
std::atomic<T_INTEGER16> earom_word_ext[EXT_EAROM_WORTE];

bool imGeraet(int adresse, int worte) { return adresse >= 0 && adresse < worte; }

} // namespace

T_INTEGER16 earom_read(T_INTEGER16 Adresse)
{
    return imGeraet(Adresse, EAROM_WORTE) ? earom_word[Adresse].load(std::memory_order_relaxed) : 0;
}

T_INTEGER16 ext_earom_read(T_INTEGER16 Adresse)
{
    return imGeraet(Adresse, EXT_EAROM_WORTE) ? earom_word_ext[Adresse].load(std::memory_order_relaxed) : 0;
}

T_BOOL earom_write(T_INTEGER16 adresse, T_INTEGER16 wert)
{
    if (!imGeraet(adresse, EAROM_WORTE))
        return TRUE;
    earom_word[adresse].store(wert, std::memory_order_relaxed);
    return FALSE;
}

T_BOOL ext_earom_write(T_INTEGER16 adresse, T_INTEGER16 wert)
{
    if (!imGeraet(adresse, EXT_EAROM_WORTE))
        return TRUE;
    earom_word_ext[adresse].store(wert, std::memory_order_relaxed);
    return FALSE;
}

T_BOOL earom_store(T_INTEGER16 index, T_INTEGER16 wert)
{
    const T_INTEGER16 komplement = static_cast<T_INTEGER16>(~wert);
    T_BOOL fehler = FALSE;
    if (index <= EXT_EAROM_INDEX) {
        fehler |= earom_write(index, wert);
        fehler |= earom_write(static_cast<T_INTEGER16>(index + 1), wert);
        fehler |= earom_write(static_cast<T_INTEGER16>(index + 2), komplement);
    } else {
        const T_INTEGER16 w = static_cast<T_INTEGER16>(index - EXT_EAROM_INDEX);
        fehler |= ext_earom_write(w, wert);
        fehler |= ext_earom_write(static_cast<T_INTEGER16>(w + 1), wert);
        fehler |= ext_earom_write(static_cast<T_INTEGER16>(w + 2), komplement);
    }
    return fehler;
}

T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert)
{
    // No queue in this build: the store reaches the mirror at once.
    return earom_store(iIndex, iWert);
}

void CheckStackCountDelay() {}

T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index)
{
    return index <= EXT_EAROM_INDEX ? earom_read(index)
                                    : ext_earom_read(static_cast<T_INTEGER16>(index - EXT_EAROM_INDEX));
}

T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone)
{
    if (index < 0 || index >= PARAMETER_MAX_2 || !get_rzp(zone))
        return FALSE;
    const parameter_satz &zeile = dr_parameter[index];
    const T_INTEGER16 wert = zeile.earom_adr < 0 ? zeile.initial_wert
                                                 : static_cast<T_INTEGER16>(get_parameter(index, zone, 1));
    ram_store(index, zone, wert);
    rz[zone].speicher_status[index].store(0, std::memory_order_relaxed);
    return FALSE;
}
