// Stands in until the synchronisation of the distributor EEPROMs is built.
// Counts the mirror calls of the parameter layer, so that its tests can see
// them.
#include "Application/Regler/WasserVerteiler.h"

#include "Application/Regler/Parameter.h"
#include "Application/Tools/Log.h"

#include <atomic>

std::atomic<int> i32WV1Aufrufe{0};
std::atomic<int> i32WV2Aufrufe{0};
std::atomic<int> i32WVLetzterIndex{-1};
std::atomic<int> i32WVLetzteZone{-1};

namespace {
void merke(std::atomic<int> &zaehler, T_INTEGER16 index, T_INTEGER16 zone)
{
    zaehler.fetch_add(1, std::memory_order_relaxed);
    i32WVLetzterIndex.store(index, std::memory_order_relaxed);
    i32WVLetzteZone.store(zone, std::memory_order_relaxed);
}
} // namespace

void Schreibe_EEPROM_WV1(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone) { merke(i32WV1Aufrufe, ParameterIndex, iZone); }
void Schreibe_EEPROM_WV2(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone) { merke(i32WV2Aufrufe, ParameterIndex, iZone); }

void WV1_WV2_EEPROM::LadeWv1Wv2Array() {} // stands in until the distributors are built

WV1_WV2_EEPROM *WV_ParameterSatz = nullptr;

std::atomic<T_INTEGER16> WV1_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
std::atomic<T_INTEGER16> WV2_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
std::atomic<T_INTEGER16> i16SchreibAdresseWV1{0};
std::atomic<T_INTEGER16> i16SchreibAdresseWV2{0};

std::mutex &WV_EEPROM_StackLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<bool> bLeseStatusWV1{false};
std::atomic<bool> bLeseStatusWV2{false};
std::atomic<T_UNSIGNED8> u8LeseAdresseWV1{0};
std::atomic<T_UNSIGNED8> u8LeseAdresseWV2{0};
std::atomic<T_INTEGER16> rec_buffer_wv1[WV_EEPROM_WORTE];
std::atomic<T_INTEGER16> rec_buffer_wv2[WV_EEPROM_WORTE];

void Lese_EEPROM_WV1()
{
    u8LeseAdresseWV1 = 0;
    bLeseStatusWV1 = true;
}

void Lese_EEPROM_WV2()
{
    u8LeseAdresseWV2 = 0;
    bLeseStatusWV2 = true;
}

// Stands in until the distributor EEPROM synchronisation is built: the image
// positions go onto the board's write stack; the image itself stays empty.
namespace {
void kopiereBild(std::atomic<T_INTEGER16> *stapel, std::atomic<T_INTEGER16> &fuellstand)
{
    std::lock_guard<std::mutex> lock(WV_EEPROM_StackLock());
    if (fuellstand.load() > 4)
        return;
    for (T_INTEGER16 pos = 0; pos <= 56; ++pos) {
        if (pos == 2 || pos == 3 || fuellstand.load() >= WV_EEPROM_WORTE)
            continue;
        stapel[fuellstand.fetch_add(1) + 1] = pos;
    }
}
} // namespace
void CopyQVMtoWV1() { kopiereBild(WV1_EEPROM_Stack, i16SchreibAdresseWV1); }
void CopyQVMtoWV2() { kopiereBild(WV2_EEPROM_Stack, i16SchreibAdresseWV2); }

// ---- Pairing and comparison (stand in until the distributors are built) ----

namespace {

bool IstBekannt(const std::atomic<T_INTEGER16> *gelesen, T_INTEGER32 marke)
{
    const T_INTEGER32 lo = get_parameter(DEVICE_NR_LO, 0, LESE_RAM);
    const T_INTEGER32 hi = get_parameter(DEVICE_NR_HI, 0, LESE_RAM);
    return T_UNSIGNED16(gelesen[0].load()) == T_UNSIGNED16(lo) &&
           T_UNSIGNED16(gelesen[1].load()) == T_UNSIGNED16(hi + marke);
}

bool VergleicheWorte(const std::atomic<T_INTEGER16> *a, const std::atomic<T_INTEGER16> *b, int von, int bis,
                     int &index)
{
    for (int i = von; i <= bis; ++i) {
        if (a[i].load() != b[i].load()) {
            index = i;
            return false;
        }
    }
    return true;
}

} // namespace

bool IstWV1Bekannt() { return IstBekannt(rec_buffer_wv1, 0x2000); }
bool IstWV2Bekannt() { return IstBekannt(rec_buffer_wv2, 0x4000); }

bool IstInhaltWV1IdentischMitQVM(int &index)
{
    return !WV_ParameterSatz || VergleicheWorte(rec_buffer_wv1, WV_ParameterSatz->InternWV1EEPROMcopy, 4, 56, index);
}

bool IstInhaltWV2IdentischMitQVM(int &index)
{
    return !WV_ParameterSatz || VergleicheWorte(rec_buffer_wv2, WV_ParameterSatz->InternWV2EEPROMcopy, 4, 36, index);
}

bool IstServicInhaltWV2IdentischMitWV1(int &index)
{
    return VergleicheWorte(rec_buffer_wv2, rec_buffer_wv1, 37, 56, index);
}

// Stand in until the distributors are built: adopting a board's contents
// needs the board's parameter table.
void CopyWV1toQVM() { Log("CopyWV1toQVM: distributor adoption not available yet"); }
void CopyWV2toQVM() { Log("CopyWV2toQVM: distributor adoption not available yet"); }
