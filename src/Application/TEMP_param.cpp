// TEMPORARY stand-ins for services that other modules provide (CANopen
// object mirror, distributor board images, language file, IO card images,
// sequence-control flags, sensor status, actual-value recomputation). They
// do nothing but count their calls, so that the parameter layer can be
// built and tested alone. Removed when the real modules are merged.

#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"

#include <atomic>

std::atomic<int> TEMP_canopenAufrufe{0};
std::atomic<int> TEMP_wv1Aufrufe{0};
std::atomic<int> TEMP_wv2Aufrufe{0};
std::atomic<int> TEMP_wvLetzterIndex{-1};
std::atomic<int> TEMP_wvLetzteZone{-1};
std::atomic<int> TEMP_messwertAufrufe{0};

void canopen_ram_store(T_INTEGER16, T_INTEGER16) { TEMP_canopenAufrufe.fetch_add(1, std::memory_order_relaxed); }

void Schreibe_EEPROM_WV1(T_INTEGER16 ParaIndex, T_INTEGER16 Zone)
{
    TEMP_wv1Aufrufe.fetch_add(1, std::memory_order_relaxed);
    TEMP_wvLetzterIndex.store(ParaIndex, std::memory_order_relaxed);
    TEMP_wvLetzteZone.store(Zone, std::memory_order_relaxed);
}

void Schreibe_EEPROM_WV2(T_INTEGER16 ParaIndex, T_INTEGER16 Zone)
{
    TEMP_wv2Aufrufe.fetch_add(1, std::memory_order_relaxed);
    TEMP_wvLetzterIndex.store(ParaIndex, std::memory_order_relaxed);
    TEMP_wvLetzteZone.store(Zone, std::memory_order_relaxed);
}

T_INTEGER16 i16Fkt_GetAnzahlSprachen() { return 1; }

sIoDatenKarteIn stIoDatenKarteIn[10];

std::atomic<bool> ses_ein_flag{false};
std::atomic<bool> off_60_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> ls_flag{false};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};
std::atomic<bool> sio_remote{false};

T_UNSIGNED16 u16GetSensorStatus(T_UNSIGNED16) { return 0; }

void vFkt_BerechneAlleMesswerte() { TEMP_messwertAufrufe.fetch_add(1, std::memory_order_relaxed); }
