// The backup set saved (PARAMETER_STORE 1: 101 values queued as one set,
// then drained at once in the writer's thread) with the device's cost per
// word written simulated: how long the actual values, written every 1 ms
// by another thread as the measurement writes them (bFkt_IstwertSchreiben,
// which never waits for the unit change lock), are held off meanwhile.
// Each stored value is three EEPROM word writes; the argument is the
// simulated cost of one in microseconds (0: the host file alone, 5000: an
// I2C EEPROM's write cycle). Counters: drain_ms, the saving's time in the
// writer's thread; stall_ms, the longest gap between two actual values
// written; dropped, actual values dropped. Not a test: run it by hand.
//
//   build/bench/ersatzsatz_speichern [--benchmark_...]

#include "Application/PC/Earom.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/TqbEinh.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Uhr = std::chrono::steady_clock;

std::atomic<int> kostenUs{0};

void wortKosten()
{
    if (const int us = kostenUs.load())
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void BM_BackupSetSaveStallsActualValues(benchmark::State &state)
{
    kostenUs = int(state.range(0));
    vFkt_EaromWortKostenSetzen(wortKosten);
    double drainMs = 0, stallMs = 0, verworfen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetzeParameterZurueck();
        std::atomic<bool> ende{false};
        double laengste = 0;
        int fallen = 0;
        std::thread istwerte([&] {
            Uhr::time_point letzter = Uhr::now();
            T_INTEGER16 v = 0;
            while (!ende.load()) {
                if (bFkt_IstwertSchreiben(u32Fkt_EinheitenStand(), ISTWERT_RUECKLAUF, 0, ++v)) {
                    const Uhr::time_point jetzt = Uhr::now();
                    laengste = std::max(laengste, std::chrono::duration<double, std::milli>(jetzt - letzter).count());
                    letzter = jetzt;
                } else {
                    ++fallen;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
        const Uhr::time_point anfang = Uhr::now();
        put_parameter_pre(PARAMETER_STORE, 0, 1, SPEICHERN, false, false);
        drainMs += std::chrono::duration<double, std::milli>(Uhr::now() - anfang).count();
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ende = true;
        istwerte.join();
        stallMs = std::max(stallMs, laengste);
        verworfen += fallen;
        state.ResumeTiming();
    }
    vFkt_EaromWortKostenSetzen(nullptr);
    state.counters["drain_ms"] = drainMs / double(state.iterations());
    state.counters["stall_ms"] = stallMs;
    state.counters["dropped"] = verworfen / double(state.iterations());
}
BENCHMARK(BM_BackupSetSaveStallsActualValues)->Arg(0)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A host root of its own, with the application folder the set's
    // journal goes to.
    HostRoot root;
    QDir().mkpath(platform::applicationDir());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
