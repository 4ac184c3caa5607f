// The backup set saved (PARAMETER_STORE 1: 101 values queued as one set,
// then drained at once in the writer's thread) with the device's cost per
// word written simulated: how long the actual values, written every 1 ms
// by another thread as the measurement writes them (bFkt_IstwertSchreiben,
// which never waits for the unit change lock), are held off meanwhile.
// Each stored value is three EEPROM word writes; the argument is the
// simulated cost of one in microseconds (0: the host file alone, 5000: an
// I2C EEPROM's write cycle). Counters: drain_ms, the saving's time in the
// writer's thread; lock_ms, the longest a writer that wants the unit change
// lock meanwhile waited for it (SatzBench.h: the lock's hold, which is
// what keeps the actual values off, plus the waiter's wake-up); idle_ms,
// the same writer's longest wait for as long again right after, with no
// set made (what this machine adds to lock_ms when the lock is free);
// stall_ms, the longest gap between two actual values written (the
// sampler's own 1 ms sleep and scheduling included, so beside other load
// it reads well above the lock); dropped, actual values dropped. Not a
// test: run it by hand.
//
//   build/bench/ersatzsatz_speichern [--benchmark_...]

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "support/ParameterUmgebung.h"

#include "SatzBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Uhr = std::chrono::steady_clock;

void BM_BackupSetSaveStallsActualValues(benchmark::State &state)
{
    WortKostenAn(int(state.range(0)));
    double drainMs = 0, sperreMs = 0, leerMs = 0, stallMs = 0, verworfen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetzeParameterZurueck();
        IstwertSchreiber istwerte;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SperrWarten schreiber;
        state.ResumeTiming();
        const Uhr::time_point anfang = Uhr::now();
        put_parameter_pre(PARAMETER_STORE, 0, 1, SPEICHERN, false, false);
        const Uhr::duration dauer = Uhr::now() - anfang;
        drainMs += std::chrono::duration<double, std::milli>(dauer).count();
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sperreMs = std::max(sperreMs, schreiber.Ende());
        {
            SperrWarten leer;
            std::this_thread::sleep_for(dauer);
            leerMs = std::max(leerMs, leer.Ende());
        }
        istwerte.Ende();
        stallMs = std::max(stallMs, istwerte.LaengsteMs());
        verworfen += istwerte.Verworfen();
        state.ResumeTiming();
    }
    WortKostenAus();
    state.counters["drain_ms"] = drainMs / double(state.iterations());
    state.counters["lock_ms"] = sperreMs;
    state.counters["idle_ms"] = leerMs;
    state.counters["stall_ms"] = stallMs;
    state.counters["dropped"] = verworfen / double(state.iterations());
}
BENCHMARK(BM_BackupSetSaveStallsActualValues)->Arg(0)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return SatzBenchHaupt(argc, argv); }
