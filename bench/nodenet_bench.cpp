// Building the companion's value list ("get_param_data") from the live
// parameters: the unit's list alone, and with distributor board 1 the
// distributors' list after it, as the bridge sends them; the unit's
// metadata list for comparison. Parameters at their stored initial values,
// the unit texts from the language file of this build.

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/nodenet.h"
#include "BenchHaupt.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void Starten()
{
    static bool gestartet = false;
    if (gestartet)
        return;
    gestartet = true;
    const QString appDir = platform::devicePath(QStringLiteral("/home/root"));
    QDir().mkpath(appDir);
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../data/DataFlash.bin"),
                appDir + QStringLiteral("/DataFlash.bin"));
    InitEaromFile();
    InitExtEaromFile();
    InitAlLogFile();
    ParameterStartLaden();
    if (i32Fkt_SetupLanguageSystem() != 0)
        std::fprintf(stderr, "language file missing: unit texts are error words\n");
}

void verteiler(bool an)
{
    const T_UNSIGNED32 w = rz[0].status_betriebsart;
    rz[0].status_betriebsart = an ? (w | KONF_VERTEILER_1) : (w & ~KONF_VERTEILER_1);
}

void WerteListe(benchmark::State &state)
{
    Starten();
    verteiler(false);
    NodeNet net;
    for (auto _ : state)
        benchmark::DoNotOptimize(net.ExportListe().toUtf8() + net.ExportListeWqx().toUtf8());
}
BENCHMARK(WerteListe)->Unit(benchmark::kMicrosecond);

void WerteListeMitVerteiler(benchmark::State &state)
{
    Starten();
    verteiler(true);
    NodeNet net;
    for (auto _ : state)
        benchmark::DoNotOptimize(net.ExportListe().toUtf8() + net.ExportListeWqx().toUtf8());
    verteiler(false);
}
BENCHMARK(WerteListeMitVerteiler)->Unit(benchmark::kMicrosecond);

void MetaListe(benchmark::State &state)
{
    Starten();
    verteiler(false);
    NodeNet net;
    for (auto _ : state)
        benchmark::DoNotOptimize(net.ExportMetaDataList().toUtf8() + net.ExportMetaDataListWqx().toUtf8());
}
BENCHMARK(MetaListe)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return BenchHaupt(argc, argv); }
