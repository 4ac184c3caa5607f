// Refusals of requested changes (see Verweigerung.h).

#include "Application/Regler/Verweigerung.h"

#include "Application/Regler/Ablaufsteuerung.h"

namespace {
thread_local unsigned verweigerungenDiesesThreads = 0;
} // namespace

void vFkt_Verweigert() { ++verweigerungenDiesesThreads; }

cVerweigerungen::cVerweigerungen() : vorher_(verweigerungenDiesesThreads) {}

bool cVerweigerungen::bVerweigert() const { return verweigerungenDiesesThreads != vorher_; }

// Here rather than beside InternSwitchON: the order of question, request
// and switch-on holds for the stand-ins of the switch-on too.
bool bFkt_EinschaltenMit(T_INTEGER16 quelle, T_UNSIGNED8 modus, const std::function<void()> &vorher)
{
    const cVerweigerungen verweigerungen;
    if (!bFkt_EinschaltenVerweigert(quelle, modus))
        vorher();
    InternSwitchON(quelle, modus);
    return verweigerungen.bVerweigert();
}
