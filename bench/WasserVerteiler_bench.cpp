// CPU time of the distributor work of the idle loop with both distributor
// boards fitted (a distributor-only unit, so that nothing else runs): one
// idle pass that measures a channel group (seven channels and the group's
// extra work, the five groups in turn) and runs the sequence control's
// limit alarms and the valve control (flow controller on every circuit),
// as the IO-bus schedule asks every 50 ms; and the measurement, the valve
// control and the limit alarms alone. The boards are the in-process
// simulator, polled by the 10 ms tick before the timed loops.

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerAlarme.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "BenchHaupt.h"
#include "SimSender.h"

#include <mutex>

#include <benchmark/benchmark.h>

namespace {

void para0(T_INTEGER16 index, T_INTEGER16 wert) { put_parameter(index, 0, wert, NUR_RAM, FALSE); }

void Starten()
{
    static bool gestartet = false;
    if (gestartet)
        return;
    gestartet = true;
    vFkt_MBIO_SetzeSender(&BenchSimSenden);
    // The stores as the start-up thread opens them (fresh: initial values).
    InitEaromFile();
    InitExtEaromFile();
    InitAlLogFile();
    HardwareInit();
    MesswerteInit();
    // Both distributors, Pt100 circuits, 4-20 mA flows and pressures with
    // their alarms, flow controller on every circuit.
    para0(GER_KONF_QVM_WQX, 4);
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    para0(TEMP_CIR, 2);
    para0(FLOW_INPUT, 1);
    para0(PRESS_COM_INPUT, 1);
    para0(EN_PRESS_IN, 1);
    para0(EN_PRESS_OUT, 1);
    para0(DRUCK_EINHEITEN, 1);
    para0(FILTER_PROCESS, 30);
    para0(EN_MOTOR_VALVE, 1);
    para0(MODUS_WV, 1);
    para0(ALARM_TEMP_MAX_1, 90);
    para0(ALARM_PRESS_MAX_1, 50);
    for (T_INTEGER16 k = 0; k < 16; ++k)
        put_parameter(ALARM_TEMP_CIR_MAX_X, k, 90, NUR_RAM, FALSE);
    para0(CONTROL_ON, 1); // the unit on, as the sequence control keeps it
    ses_ein_flag = true;
    reset_verz = 0;
    BenchSimulator().plant().setTemperatures(60.0, 60.0);
    for (int i = 0; i < 600; ++i) {
        std::lock_guard<platform::PiMutex> lock(msMutex);
        timing(nullptr);
    }
}

// One idle pass with the mailbox holding channel group G and ACTION.
void Leerlauf(int g, T_UNSIGNED8 aktion)
{
    {
        std::lock_guard<platform::PiMutex> lock(msMutex);
        u8RegelZone = T_UNSIGNED8(g);
        u8AktionsFlags = aktion;
    }
    main_idle(nullptr);
}

void BM_LeerlaufMitVerteilern(benchmark::State &state)
{
    Starten();
    int g = 0;
    for (auto _ : state) {
        Leerlauf(g, IO_AKTION_ISTWERTE | IO_AKTION_STEUERUNG);
        g = g == 4 ? 0 : g + 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LeerlaufMitVerteilern);

void BM_KanalGruppe(benchmark::State &state)
{
    Starten();
    int g = 0;
    for (auto _ : state) {
        Leerlauf(g, IO_AKTION_ISTWERTE);
        g = g == 4 ? 0 : g + 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KanalGruppe);

void BM_WV_Regelung(benchmark::State &state)
{
    Starten();
    for (auto _ : state) {
        WV_Regelung();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WV_Regelung);

void BM_WV_AlarmHandling(benchmark::State &state)
{
    Starten();
    for (auto _ : state) {
        WV_AlarmHandling();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WV_AlarmHandling);

} // namespace

int main(int argc, char **argv) { return BenchHaupt(argc, argv); }
