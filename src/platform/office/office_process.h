#pragma once

#include <sys/types.h>

#include <QTemporaryDir>

namespace zelmina {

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

    QString program_folder_;
    QString pipe_;
    QTemporaryDir folder_;
    pid_t id_ = 0;
    int scratch_files_ = 0;
};

}  // namespace zelmina
