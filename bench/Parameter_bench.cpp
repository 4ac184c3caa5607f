// Cost of the parameter access that the controller and every screen make
// many times a second.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Konfiguration.h"

#include <benchmark/benchmark.h>

namespace {

void vorbereiten()
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so the flag keeps the load to one per process. Values written by one benchmark
    // therefore stay in place for the next.
    static bool fertig = false;
    if (!fertig) {
        load_mb_konstanten(0);
        fertig = true;
    }
}

void BM_GetParameterRam(benchmark::State &state)
{
    vorbereiten();
    T_INTEGER16 index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_parameter(index, 3, LESE_RAM));
        // Steps through the indices and wraps from PARAMETER_MAX_2 - 1 to 0, so the mean covers
        // many parameters, not one repeatedly read entry.
        index = static_cast<T_INTEGER16>((index + 1) % PARAMETER_MAX_2);
    }
}
BENCHMARK(BM_GetParameterRam);

void BM_GetParameterStoredWord(benchmark::State &state)
{
    vorbereiten();
    for (auto _ : state)
        benchmark::DoNotOptimize(get_parameter(ALARM_FLOW_CIR_MIN_X, 9, LESE_EAROM_WERT));
}
BENCHMARK(BM_GetParameterStoredWord);

void BM_PutParameterRam(benchmark::State &state)
{
    vorbereiten();
    T_INTEGER16 wert = 0;
    for (auto _ : state) {
        put_parameter(Y_AKT, 0, wert, NUR_RAM, FALSE);
        // Cycles 0 to 63 (63 + 1 = 64, masked to 0), so successive writes in the loop never carry
        // the same value.
        wert = static_cast<T_INTEGER16>((wert + 1) & 0x3F);
    }
}
BENCHMARK(BM_PutParameterRam);

void BM_PutParameterUnchangedStoredValue(benchmark::State &state)
{
    vorbereiten();
    // Done before the timed loop, so that a first write that changes the value is not measured.
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN, FALSE);
    for (auto _ : state)
        put_parameter(SOLLWERT1, 0, 40, SPEICHERN, FALSE); // compared, not stored again
}
BENCHMARK(BM_PutParameterUnchangedStoredValue);

void BM_GetScanGrenzeReferenced(benchmark::State &state)
{
    vorbereiten();
    bool oben = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_scan_grenze(ALARM_TEMP_CIR_MIN_X, 0, oben));
        // Alternates the requested limit, so the reported time is the mean over both.
        oben = !oben;
    }
}
BENCHMARK(BM_GetScanGrenzeReferenced);

void BM_GetScanGrenzeComputed(benchmark::State &state)
{
    vorbereiten();
    for (auto _ : state)
        benchmark::DoNotOptimize(get_scan_grenze(ALARM_LIMIT, 0, true));
}
BENCHMARK(BM_GetScanGrenzeComputed);

void BM_CheckScanGrenzen(benchmark::State &state)
{
    vorbereiten();
    for (auto _ : state)
        benchmark::DoNotOptimize(check_scan_grenzen(SOLLWERT1, 0, 50));
}
BENCHMARK(BM_CheckScanGrenzen);

} // namespace

// Unlike BenchHaupt, this main creates no QCoreApplication and sets no device root.
BENCHMARK_MAIN();
