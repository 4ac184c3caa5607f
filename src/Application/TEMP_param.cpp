// TEMPORARY stand-ins for services that other modules provide
// (sequence-control flags), so that the parameter layer can be built and tested
// alone. Removed when the real modules are merged.

#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"

#include <atomic>

std::atomic<bool> off_60_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> ls_flag{false};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};
