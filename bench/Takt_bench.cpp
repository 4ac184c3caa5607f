// CPU time of one 10 ms tick (timing, with its IO-bus request answered by
// the in-process simulator) and of one idle pass (main_idle) over a whole
// schedule pass, so that every slot's work is in the mean.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Timing.h"
#include "BenchHaupt.h"
#include "SimSender.h"

#include <mutex>

#include <benchmark/benchmark.h>

namespace {

void Starten()
{
    static bool gestartet = false;
    if (gestartet)
        return;
    gestartet = true;
    vFkt_MBIO_SetzeSender(&BenchSimSenden);
    HardwareInit();
    MesswerteInit();
    ses_ein_flag = true;
}

void Tick()
{
    std::lock_guard<platform::PiMutex> lock(msMutex);
    timing(nullptr);
}

void BM_Tick(benchmark::State &state)
{
    Starten();
    for (auto _ : state) {
        Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Tick);

// Each iteration: one tick (not timed) and the idle pass it feeds (timed).
void BM_IdlePass(benchmark::State &state)
{
    Starten();
    for (auto _ : state) {
        state.PauseTiming();
        Tick();
        state.ResumeTiming();
        main_idle(nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IdlePass);

} // namespace

int main(int argc, char **argv) { return BenchHaupt(argc, argv); }
