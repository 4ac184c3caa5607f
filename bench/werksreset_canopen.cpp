// A factory reset (PARAMETER_STORE 3, the settings menu's factory
// settings) on a unit whose remote interface is CANopen, with the CANopen
// thread running on the loopback bus and a master writing set point 1
// (SDO to object 0x7402) every 10 ms, as a moulding machine may: how long
// the caller (the GUI thread, so the screen) and the actual values, written
// every 1 ms by another thread as the measurement writes them
// (bFkt_IstwertSchreiben, which never waits for the unit change lock),
// stand meanwhile. The reset restarts the interface, which waits for the
// CANopen thread to end; a callback of that thread waiting for the unit
// change lock while the reset holds it keeps it from ending. The pause
// after an interface stop is the device's 500 ms. The argument is the
// simulated cost of one EEPROM word write in microseconds (0: the host
// file alone, 5000: an I2C EEPROM's write cycle). Counters: reset_ms, the
// reset's time in the caller's thread; lock_ms, the longest a writer that
// wants the unit change lock waited for it (SatzBench.h); stall_ms, the
// longest gap between two actual values written; dropped, actual values
// dropped; not_ended, interface threads that did not end when asked. Not a
// test: run it by hand.
//
//   build/bench/werksreset_canopen [--benchmark_...]

#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/SioProtokolle.h"
#include "platform/Can.h"
#include "support/ParameterUmgebung.h"

#include "SatzBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Uhr = std::chrono::steady_clock;

std::atomic<int> nichtBeendet{0};

// Counts the interface threads that did not end; the unit's other lines
// are dropped.
void protokoll(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (text.contains(QLatin1String("thread did not end")))
        ++nichtBeendet;
}

void BM_FactoryResetWithCanopenHoldsCallerAndActualValues(benchmark::State &state)
{
    const auto bus = std::make_shared<platform::CanLoopbackBus>();
    platform::setCanPortFactory([bus](unsigned) { return bus->open(); });
    vFkt_CanopenAnmelden();
    const QtMessageHandler alt = qInstallMessageHandler(protokoll);
    double resetMs = 0, sperreMs = 0, stallMs = 0, verworfen = 0;
    nichtBeendet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WortKostenAus();
        SetzeParameterZurueck();
        put_parameter(SIO_ADRESSE, 0, 7, SPEICHERN_SOFORT, FALSE);
        put_parameter(SIO_PROTOKOLL, 0, 10, SPEICHERN_SOFORT, FALSE);
        vInitFeldbusse();
        bus->waitSent([](const platform::CanFrame &f) { return f.id == 0x707 && f.dlc == 1; }, 10000);
        sio_remote = true;
        WortKostenAn(int(state.range(0)));
        std::atomic<bool> ende{false};
        std::thread master([&] {
            platform::CanFrame sdo;
            sdo.id = 0x607;
            sdo.dlc = 8;
            const uint8_t daten[8] = {0x2B, 0x02, 0x74, 0x01, 0x58, 0x02, 0x00, 0x00}; // 60.0 degC
            std::copy(daten, daten + 8, sdo.data);
            while (!ende.load()) {
                bus->inject(sdo);
                bus->takeSent();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        IstwertSchreiber istwerte;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SperrWarten schreiber;
        state.ResumeTiming();
        const Uhr::time_point anfang = Uhr::now();
        put_parameter_pre(PARAMETER_STORE, 0, 3, SPEICHERN, false, false);
        resetMs += std::chrono::duration<double, std::milli>(Uhr::now() - anfang).count();
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sperreMs = std::max(sperreMs, schreiber.Ende());
        ende = true;
        master.join();
        istwerte.Ende();
        sio_remote = false;
        stallMs = std::max(stallMs, istwerte.LaengsteMs());
        verworfen += istwerte.Verworfen();
        state.ResumeTiming();
    }
    WortKostenAus();
    vFkt_CanopenBeenden();
    qInstallMessageHandler(alt);
    platform::setCanPortFactory(nullptr);
    state.counters["reset_ms"] = resetMs / double(state.iterations());
    state.counters["lock_ms"] = sperreMs;
    state.counters["stall_ms"] = stallMs;
    state.counters["dropped"] = verworfen / double(state.iterations());
    state.counters["not_ended"] = double(nichtBeendet.load()) / double(state.iterations());
}
BENCHMARK(BM_FactoryResetWithCanopenHoldsCallerAndActualValues)
    ->Arg(0)
    ->Arg(5000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return SatzBenchHaupt(argc, argv); }
