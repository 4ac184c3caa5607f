// CPU time of the distributor work in one idle pass with both distributor
// boards fitted: the measurement of one channel group (seven channels and
// the group's extra work, over all five groups in turn), one step of the
// valve control (flow controller on every circuit), one step of the limit
// alarms, and the three together. The boards are the in-process simulator,
// polled by the 10 ms tick before the timed loops.

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerAlarme.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "SimSender.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTemporaryDir>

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
    // Unit and both distributors, Pt100 circuits, 4-20 mA flows and
    // pressures with their alarms, flow controller on every circuit.
    para0(GER_KONF_QVM_WQX, 2);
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
    ses_ein_flag = true;
    reset_verz = 0;
    BenchSimulator().plant().setTemperatures(60.0, 60.0);
    for (int i = 0; i < 600; ++i) {
        QMutexLocker lock(&msMutex);
        timing(nullptr);
    }
}

// The distributor part of the idle loop's actual-value slot of group G.
void KanalGruppe(int g)
{
    for (int i = 0; i < 7; ++i)
        get_istwert_verteiler(T_INTEGER16(g + 5 * i));
    switch (g) {
    case 0:
        MittleIstwertAV_TEMP_IN();
        MittleIstwertAV_TEMP_OUT();
        break;
    case 1: vCheckWatchdogWasserVerteiler_1(); break;
    case 2:
        vCheckWatchdogWasserVerteiler_2();
        get_istwert_verteiler(35);
        break;
    case 3: get_istwert_verteiler(36); break;
    default: get_istwert_verteiler(37); break;
    }
}

void BM_KanalGruppe(benchmark::State &state)
{
    Starten();
    int g = 0;
    for (auto _ : state) {
        KanalGruppe(g);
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

// One idle pass's distributor work: a channel group, the limit alarms of
// the sequence control, then the valve control.
void BM_LeerlaufMitVerteilern(benchmark::State &state)
{
    Starten();
    int g = 0;
    for (auto _ : state) {
        KanalGruppe(g);
        g = g == 4 ? 0 : g + 1;
        WV_AlarmHandling();
        WV_Regelung();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LeerlaufMitVerteilern);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
