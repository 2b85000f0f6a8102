#pragma once

#include "storage/file_system.h"

namespace zelmina {

// A file that is written beside its target and takes the target's place only when it is complete.
// Dropped before that, it leaves nothing behind.
class NewFile {
public:
    explicit NewFile(const QString& target);
    NewFile(const NewFile&) = delete;
    ~NewFile();

    File& file() { return *file_; }
    void replace_target();

private:
    QString target_;
    QString draft_;
    std::unique_ptr<File> file_;
};

}  // namespace zelmina
