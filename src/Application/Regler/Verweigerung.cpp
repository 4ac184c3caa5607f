// Refusals of requested changes (see Verweigerung.h).

#include "Application/Regler/Verweigerung.h"

namespace {
thread_local unsigned verweigerungenDiesesThreads = 0;
} // namespace

void vFkt_Verweigert() { ++verweigerungenDiesesThreads; }

cVerweigerungen::cVerweigerungen() : vorher_(verweigerungenDiesesThreads) {}

bool cVerweigerungen::bVerweigert() const { return verweigerungenDiesesThreads != vorher_; }
