/*
 * Claims a file by an exclusive flock that does not wait, and keeps the descriptor open for as
 * long as the claim lasts.
 */
#include "platform/file_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <utility>

namespace zelmina {

FileClaim::FileClaim(QString path) : path_(std::move(path)) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // O_CLOEXEC keeps the descriptor from programs started by this one, which would hold the lock
    // on.
    descriptor_ = open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor_ < 0 || flock(descriptor_, LOCK_EX | LOCK_NB) != 0) error_ = errno;
}

// The source is left with -1, so its destructor does not close the descriptor and release the
// lock.
FileClaim::FileClaim(FileClaim&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}

FileClaim::~FileClaim() {
    if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace zelmina
