// CPU time of the EUROMAP 66 profile's work outside the CANopen thread:
//  - the mirror of one parameter write (canopen_ram_store) for a parameter
//    without object (the common case), a set point (temperature
//    conversion) and an alarm limit (every linked block's level), and a
//    RAM write through put_parameter with and without a mirrored object;
//  - the cyclic refresh sio_idle_9 at its worst: the node operational, a
//    control-sensor fault and a store error present, all 16 blocks active
//    with the emergency action set, TPDO 1 and 2 requested on every call.
//    Each call is timed; the counters give the mean per call, the mean of
//    the slowest of the five steps and the longest single call.
// The stack runs on the tests' stepped loopback bench; emergencies and
// TPDOs it queues are taken off the bus now and then, untimed.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Callbacks.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "BenchHaupt.h"
#include "support/CanopenPruefstand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void Spiegel(benchmark::State &state, T_INTEGER16 index)
{
    T_INTEGER32 wert = 0;
    for (auto _ : state) {
        canopen_ram_store(index, wert);
        wert = (wert + 1) & 63;
    }
}
BENCHMARK_CAPTURE(Spiegel, ohne_Objekt, T_INTEGER16(CYK_H));
BENCHMARK_CAPTURE(Spiegel, SOLLWERT1, T_INTEGER16(SOLLWERT1));
BENCHMARK_CAPTURE(Spiegel, ALARM_VL, T_INTEGER16(ALARM_VL));

void RamSchreiben(benchmark::State &state, T_INTEGER16 index)
{
    T_INTEGER16 wert = 0;
    for (auto _ : state) {
        put_parameter(index, 0, wert, NUR_RAM, FALSE);
        wert = T_INTEGER16((wert + 1) & 63);
    }
}
BENCHMARK_CAPTURE(RamSchreiben, ohne_Objekt, T_INTEGER16(CYK_H));
BENCHMARK_CAPTURE(RamSchreiben, SOLLWERT1, T_INTEGER16(SOLLWERT1));

void registriere() { E66CallbacksRegistrieren(CO->SDO[0]); }

void Refresh(benchmark::State &state)
{
    CanopenPruefstand p(1, registriere);
    p.nmt(1, 1);
    p.schritt(2);
    can_bereit_flag = 1;
    vFkt_E66AktualisierungZuruecksetzen();
    vFkt_E66AlarmbloeckeZuruecksetzen();
    pdo_zaehler1_wert = 1;
    pdo_zaehler2_wert = 1;
    for (int b = 0; b < E66_BLOECKE; ++b) {
        st_AlarmBlockData[b].action = 1;
        st_al_data[b].intern_alarm_flag = 0;
        st_al_data[b].type = 2;
        st_al_data[b].level = INT16_MIN; // always active
    }
    rz[0].status_regler = 0x40;
    err8 = 1;
    sio_idle_9(nullptr); // the blocks' initialisation
    for (auto &a : st_al_data)
        a.type = 2;

    double summe[5] = {};
    long anzahl[5] = {};
    double laengster = 0;
    long aufrufe = 0;
    for (auto _ : state) {
        const int schritt = uc_zaehler;
        const auto t0 = std::chrono::steady_clock::now();
        sio_idle_9(nullptr);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        summe[schritt] += ns;
        ++anzahl[schritt];
        laengster = std::max(laengster, ns);
        if (++aufrufe % 64 == 0) {
            state.PauseTiming();
            p.schritt(1);
            p.gesendet();
            state.ResumeTiming();
        }
    }
    double langsamsterSchritt = 0;
    double gesamt = 0;
    for (int s = 0; s < 5; ++s) {
        if (anzahl[s])
            langsamsterSchritt = std::max(langsamsterSchritt, summe[s] / double(anzahl[s]));
        gesamt += summe[s];
    }
    state.counters["mittel_ns"] = gesamt / double(std::max(aufrufe, 1L));
    state.counters["langsamster_schritt_ns"] = langsamsterSchritt;
    state.counters["laengster_aufruf_ns"] = laengster;
    err8 = 0;
    rz[0].status_regler = 0;
}
BENCHMARK(Refresh)->Iterations(200000);

} // namespace

int main(int argc, char **argv) { return BenchHaupt(argc, argv); }
