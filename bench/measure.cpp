/*
 * Times a work against a yardstick and puts the ratio, its target and the verdict into the
 * benchmark's counters and label. report_ratio does the timing and passes the best times to
 * report_ratio_of, which also takes times measured elsewhere. A missed target changes only the
 * label, whereas a failed sqlite3 or an unreadable peak throws. The CSV and sqlite3 functions are
 * the parts from which yardsticks are put together.
 */
#include "measure.h"

#include <malloc.h>

#include <QProcess>
#include <chrono>
#include <fstream>

#include "base/error.h"
#include "storage/paths.h"

namespace zelmina::bench {
namespace {

double seconds_of(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void forget_peak_memory() {
    // Comes before the reset, so that heap pages already freed go back to the system and do not
    // count in the new peak.
    malloc_trim(0);
    // On Linux, writing 5 here sets the peak back to what is resident now. The flush makes the
    // write happen before the stream is tested.
    if (!(std::ofstream("/proc/self/clear_refs") << "5" << std::flush)) throw Error("cannot reset the peak of memory");
}

double peak_mib() {
    std::ifstream status("/proc/self/status");
    double kib = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:" && status >> kib) return kib / 1024;
    }
    throw Error("cannot read the peak of memory");
}

QString csv_cell(QString text) {
    // A cell with a comma, quote or newline is put in quotes and its own quotes are doubled: a"b
    // becomes "a""b".
    const bool plain = !text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n');
    return plain ? text : u'"' + text.replace(u'"', u"\"\""_s) + u'"';
}

}  // namespace

void report_ratio(benchmark::State& state, const Work& work, const Work& yardstick, double target, int rounds) {
    for (auto _ : state) {
        // Starting from infinity, the first round always counts. The minimum drops rounds that
        // something else slowed down, and taking turns exposes both sides to the same conditions.
        double ours = HUGE_VAL, theirs = HUGE_VAL;
        for (int round = 0; round < rounds; ++round) {
            ours = std::min(ours, seconds_of(work));
            theirs = std::min(theirs, seconds_of(yardstick));
        }
        state.SetIterationTime(ours);
        report_ratio_of(state, ours, theirs, target);
    }
}

void report_ratio_of(benchmark::State& state, double ours, double theirs, double target, const QString& also) {
    state.counters["yardstick_ms"] = theirs * 1000;
    state.counters["ratio"] = ours / theirs;
    state.counters["ratio_target"] = target;
    // With 30 ms against 20 ms and a target of 2 the label says 1.50 and met, since 30 <= 40.
    // Reaching the target exactly is also met.
    state.SetLabel(QString("%1 of the yardstick: %2%3")
                       .arg(ours / theirs, 0, 'f', 2)
                       .arg(ours <= theirs * target ? "met" : "MISSED", also)
                       .toStdString());
}

QString report_peak(benchmark::State& state, double peak_mib, int target_mib) {
    state.counters["peak_MiB"] = peak_mib;
    state.counters["peak_target"] = target_mib;
    // The text is meant to follow the verdict on time, as the argument also of report_ratio_of.
    return peak_mib <= target_mib ? "; memory met" : "; memory MISSED";
}

void report_peak_memory(benchmark::State& state, const Work& work, int target_mib) {
    forget_peak_memory();
    // Runs once, between the reset and the reading of the peak; its time is not taken.
    work();
    state.counters["peak_MiB"] = peak_mib();
    state.counters["peak_target"] = target_mib;
}

void write_csv(const QString& path, const Table& rows) {
    QByteArray csv;
    QStringList cells;
    for (const Field& field : rows.fields()) cells.append(field.name.name());
    csv += cells.join(u',').toUtf8() + '\n';
    for (ConstRow row : rows) {
        // The list that held the captions is reused for each row, so position and cell move
        // through the columns together.
        for (std::size_t position = 0; QString & cell : cells) cell = csv_cell(row.value(position++).to_string());
        csv += cells.join(u',').toUtf8() + '\n';
    }
    write_file(path, csv);
}

QString import_csv(const QString& path, const QString& table) {
    // The newline ends the dot command, so a query can be appended directly. The import creates
    // the table with the column names from the first line of the CSV.
    return QString(".import --csv '%1' %2\n").arg(path, table);
}

QString run_sqlite(const QString& script) {
    QProcess shell;
    // Each call starts with an empty database in memory, and -bail stops at the first error
    // instead of going on with the script.
    shell.start("sqlite3", {"-batch", "-bail", ":memory:"});
    shell.write(script.toUtf8());
    // The shell exits at the end of its input; with the channel left open, the unlimited wait
    // below would not end.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        throw Error("sqlite3 failed: " + shell.errorString() + ' ' + shell.readAllStandardError());
    }
    return shell.readAllStandardOutput();
}

}  // namespace zelmina::bench
