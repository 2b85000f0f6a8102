#include <benchmark/benchmark.h>

#include <QApplication>

#include "fresh_process.h"

int main(int argc, char** argv) {
    if (const auto done = zelmina::bench::do_fresh_work(argc, argv)) return *done;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
