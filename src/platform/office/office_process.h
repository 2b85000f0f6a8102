#pragma once

#include <sys/types.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

namespace zelmina {

// Stands for the time of a request to the office. An office that keeps it waiting too long is ended, which makes the
// request fail; the next command starts another. Requests may nest, and come from one thread.
class OfficeRequest {
public:
    static inline std::chrono::milliseconds patience = std::chrono::minutes(3);

    OfficeRequest();
    ~OfficeRequest();
    OfficeRequest(const OfficeRequest&) = delete;

    // Throws when the office was ended for keeping this request waiting.
    void throw_if_overdue() const;
};

// A LibreOffice without windows, with a profile of its own, that listens on a pipe which only this program knows.
// It does not outlive the program, even one that is killed.
class OfficeProcess {
public:
    // Throws NoOffice when none is installed.
    OfficeProcess();
    ~OfficeProcess();

    const QString& program_folder() const { return program_folder_; }
    const QString& pipe() const { return pipe_; }
    // A new name in a private folder that goes with the process.
    QString scratch_file(const QString& extension);

    // Also repeats the start, which the office asks for once it has made its profile.
    bool keeps_running();

private:
    void start();
    void watch(const std::stop_token& stop) const;

    QString program_folder_;
    QString pipe_;
    QTemporaryDir folder_;
    std::atomic<pid_t> id_ = 0;
    int scratch_files_ = 0;
    std::jthread watchdog_;
};

}  // namespace zelmina
