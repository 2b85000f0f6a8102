#include <benchmark/benchmark.h>

#include <QApplication>

#include "base/memory.h"
#include "fresh_process.h"

int main(int argc, char** argv) {
    // As the program does, so that what is timed is what the user waits for.
    zelmina::keep_freed_memory_for_reuse();
    if (const auto done = zelmina::bench::do_fresh_work(argc, argv)) return *done;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
