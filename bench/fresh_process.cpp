/*
 * Starts the running executable again to do one named work, and gets its time, peak of memory and
 * answer back through standard output. FreshWork objects register their work in both processes;
 * the new one finds it by the name in its first argument. do_fresh_work prints seconds, peak and
 * answer in the order in which run reads them, so the two must change together.
 */
#include "fresh_process.h"

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>

#include "base/error.h"

namespace zelmina::bench {
namespace {

constexpr std::string_view work_option = "--fresh-work=";

std::map<QString, FreshWork::Work>& works() {
    // Made on first use, so FreshWork objects in other source files can register during static
    // initialisation in whatever order they come.
    static std::map<QString, FreshWork::Work> named;
    return named;
}

// Stays empty unless the work calls stop_the_clock.
std::optional<std::chrono::steady_clock::time_point> stopped_at;

double peak_mib() {
    std::ifstream status("/proc/self/status");
    double kib = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:" && status >> kib) return kib / 1024;
    }
    return 0;
}

}  // namespace

FreshWork::FreshWork(const char* name, Work work) : name_(name) {
    works()[name_] = std::move(work);
}

FreshResult FreshWork::run(const QStringList& arguments) const {
    QProcess process;
    // Errors go straight to the parent's error stream, which leaves standard output to the result
    // alone.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Symbols are bound before the work starts, as they are long bound when a user works.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_BIND_NOW", "1");
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QString::fromLatin1(work_option) + name_} + arguments);
    // The wait has no limit. A crash and the exit codes 1 and 2 of do_fresh_work all end here.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw Error(name_ + " failed in its own process");
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // Even an empty answer makes three parts, as the newline after the peak leaves an empty last
    // one.
    if (lines.size() < 3) throw Error(name_ + " said nothing");
    return {.seconds = lines[0].toDouble(), .peak_mib = lines[1].toDouble(), .answer = lines.mid(2).join(u'\n')};
}

void stop_the_clock() {
    stopped_at = std::chrono::steady_clock::now();
}

std::optional<int> do_fresh_work(int argc, char** argv) {
    // Without the option nothing is done, and main goes on to the benchmarks.
    if (argc < 2 || !std::string_view(argv[1]).starts_with(work_option)) return std::nullopt;
    const auto work = works().find(QString::fromUtf8(argv[1] + work_option.size()));
    if (work == works().end()) return 2;
    QStringList arguments;
    for (int n = 2; n < argc; ++n) arguments << QString::fromUtf8(argv[n]);
    try {
        const auto start = std::chrono::steady_clock::now();
        const QString answer = work->second(arguments);
        // The moment set by stop_the_clock counts if there is one, otherwise the return of the
        // work.
        const auto end = stopped_at.value_or(std::chrono::steady_clock::now());
        const double seconds = std::chrono::duration<double>(end - start).count();
        std::cout << seconds << '\n' << peak_mib() << '\n' << answer.toStdString() << std::flush;
        return 0;
    } catch (const Error& error) {
        std::cerr << error.message().toStdString() << '\n';
        return 1;
    }
}

}  // namespace zelmina::bench
