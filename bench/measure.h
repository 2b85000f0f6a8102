#pragma once

// A speed target is a ratio to a yardstick timed in the same run, so that it means the same on any machine.
//
//     void sum_postings(benchmark::State& state) {
//         write_csv(csv, postings);
//         report_ratio(state, [&] { sum(postings); }, [&] { run_sqlite(import_csv(csv, "p") + query); }, 0.25);
//     }
//     ZELMINA_BENCHMARK(sum_postings);

#include <benchmark/benchmark.h>

#include "table/table.h"

#define ZELMINA_BENCHMARK(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

namespace zelmina::bench {

using Work = std::function<void()>;

// Runs the two in turn, `rounds` times each, and compares their best times. The benchmark's time is that of `work`;
// its counters are `yardstick_ms`, `ratio` and `ratio_target`.
void report_ratio(benchmark::State& state, const Work& work, const Work& yardstick, double target, int rounds = 3);
// The same for times taken elsewhere, in seconds. `also` is added to the label.
void report_ratio_of(benchmark::State& state, double ours, double theirs, double target, const QString& also = {});
// The counters `peak_MiB` and `peak_target`, and what to add to the label about them.
QString report_peak(benchmark::State& state, double peak_mib, int target_mib);

// The counters `peak_MiB` and `peak_target`: the most memory that the whole process holds while `work` runs.
// Let go of large fixtures first.
void report_peak_memory(benchmark::State& state, const Work& work, int target_mib);

// UTF-8, with the names of the columns in the first line.
void write_csv(const QString& path, const Table& rows);
// The command of the sqlite3 shell that makes a table of such a file.
QString import_csv(const QString& path, const QString& table);
// What the sqlite3 shell prints for the script, on a database in memory. Throws when it fails.
QString run_sqlite(const QString& script);

}  // namespace zelmina::bench
