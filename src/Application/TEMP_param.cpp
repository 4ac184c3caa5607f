// TEMPORARY stand-ins for services that other modules provide (IO card
// images, sequence-control flags, sensor status, actual-value
// recomputation), so that the parameter layer can be built and tested
// alone. Removed when the real modules are merged.

#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"

#include <atomic>

sIoDatenKarteIn stIoDatenKarteIn[10];

std::atomic<bool> off_60_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> ls_flag{false};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};

T_UNSIGNED16 u16GetSensorStatus(T_UNSIGNED16) { return 0; }

void vFkt_BerechneAlleMesswerte() {}
