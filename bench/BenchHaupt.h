#pragma once
// The main function of the benchmark programs: a core application, a fresh
// host root for the device files, debug lines off, then the benchmarks.

#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

inline int BenchHaupt(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
