#pragma once

// Work timed in a process of its own, so that the heap and the pages that earlier benchmarks left count for nothing,
// and the peak of memory is the work's own.
//
//     const FreshWork sum_file("sum_file", [](const QStringList& arguments) { return digest_of(sum(arguments[0])); });
//     const FreshResult result = sum_file.run({path});

#include <QStringList>
#include <functional>
#include <optional>

namespace zelmina::bench {

struct FreshResult {
    double seconds = 0;   // of the work alone, without the start of the process
    double peak_mib = 0;  // of the whole process
    QString answer;       // what the work returned, for the caller to check
};

class FreshWork {
public:
    using Work = std::function<QString(const QStringList& arguments)>;

    // At static initialisation: the work is found by its name in the new process.
    FreshWork(const char* name, Work work);

    FreshResult run(const QStringList& arguments) const;

private:
    QString name_;
};

// Called by a work whose time ends before it returns, as a window's ends when it is painted and not when it is torn
// down again.
void stop_the_clock();

// When the process was started to do one work: does it, prints its result and gives the exit code.
std::optional<int> do_fresh_work(int argc, char** argv);

}  // namespace zelmina::bench
