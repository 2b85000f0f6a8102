/*
 * Carries out the storage interface with POSIX calls; reads and writes carry their own offsets, so
 * no file position is shared. Opening a path gives a PosixFile, which owns its descriptor until it
 * is destroyed. Where a failure matters, errno goes to fail, which throws an Error with the path
 * and a reason in Russian. The file system object keeps no state of its own.
 */
#include "storage/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "base/error.h"

namespace zelmina {
namespace {

constexpr qint64 nanoseconds_a_second = 1'000'000'000;

QString reason(int code) {
    switch (code) {
        case ENOENT: return "нет такого файла или папки";
        case EACCES:
        case EPERM: return "нет прав доступа";
        case EROFS: return "диск доступен только для чтения";
        case ENOSPC:
        case EDQUOT: return "на диске нет места";
        case EISDIR: return "это папка, а не файл";
        case EIO: return "ошибка диска или сети";
        default: return qt_error_string(code);
    }
}

[[noreturn]] void fail(const char* action, const QString& path) {
    // Taken first, because building the message may overwrite errno.
    const int code = errno;
    throw Error(QString("Не удалось %1 %2: %3.").arg(action, path, reason(code)));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The time of the status change is in the stamp because set_modified can give a file any
// modification time, but not that one.
FileStamp stamp_of(const struct stat& status) {
    const auto nanoseconds = [](const timespec& time) {
        // 2 s and 5 ns become 2'000'000'005. The arithmetic is unsigned, so an absurd time wraps
        // where a signed product would be undefined.
        return qint64(quint64(time.tv_sec) * nanoseconds_a_second + time.tv_nsec);
    };
    return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

class PosixFile final : public File {
public:
    PosixFile(int descriptor, QString path) : descriptor_(descriptor), path_(std::move(path)) {}
    ~PosixFile() override { ::close(descriptor_); }

    FileStamp stamp() const override {
        struct stat status;
        if (::fstat(descriptor_, &status) != 0) fail("прочитать файл", path_);
        return stamp_of(status);
    }

    // The system may hand over less than was asked: if 60 of 100 bytes come, the loop asks for 40
    // more at offset + 60. Zero bytes means that the file ended too early, which sets no errno and
    // so has an error of its own.
    void read(qint64 offset, std::span<char> buffer) const override {
        while (!buffer.empty()) {
            const ssize_t done = ::pread(descriptor_, buffer.data(), buffer.size(), offset);
            if (done < 0 && errno == EINTR) continue;
            if (done < 0) fail("прочитать файл", path_);
            if (done == 0) throw DamagedFile(QString("Файл %1 повреждён: он обрывается.").arg(path_));
            buffer = buffer.subspan(done);
            offset += done;
        }
    }

    void write(qint64 offset, QByteArrayView bytes) override {
        while (!bytes.empty()) {
            const ssize_t done = ::pwrite(descriptor_, bytes.data(), bytes.size(), offset);
            if (done < 0 && errno == EINTR) continue;
            // Zero bytes taken counts as a failure too, or the loop might never end.
            if (done <= 0) fail("записать файл", path_);
            bytes = bytes.sliced(done);
            offset += done;
        }
    }

    void resize(qint64 size) override {
        if (::ftruncate(descriptor_, size) != 0) fail("записать файл", path_);
    }

    void sync() override {
        // Some network file systems cannot sync a folder, and say so by EINVAL.
        if (::fsync(descriptor_) != 0 && errno != EINVAL) fail("записать файл", path_);
    }

    void set_modified(qint64 nanoseconds) override {
        const timespec times[] = {{0, UTIME_OMIT},
                                  {nanoseconds / nanoseconds_a_second, nanoseconds % nanoseconds_a_second}};
        ::futimens(descriptor_, times);
    }

    bool try_lock(qint64 byte, Lock lock) override {
        const short type = lock == Lock::none ? F_UNLCK : lock == Lock::shared ? F_RDLCK : F_WRLCK;
        // This kind of lock belongs to the open file and not to the process, so closing another
        // descriptor of the same file does not drop it. The call does not wait. The fields not
        // named here are zero, as the system requires of l_pid.
        struct flock range = {.l_type = type, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1};
        if (::fcntl(descriptor_, F_OFD_SETLK, &range) == 0) return true;
        if (errno == EAGAIN || errno == EACCES || errno == EINTR) return false;
        fail("заблокировать файл", path_);
    }

private:
    int descriptor_;
    QString path_;
};

// Makes an empty file with the rights of its folder, whatever the user's mask; one that exists stays as it is.
void make_shared_file(const QString& path) {
    // O_EXCL lets only the call that creates the file go on to set its rights. A failure is passed
    // over: either the file exists, or the open that follows reports the cause.
    const int descriptor = ::open(native(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return;
    struct stat folder;
    // A folder with 0775 gives a file with 0664: the execute bits are dropped.
    if (::stat(native(QFileInfo(path).path()), &folder) == 0) ::fchmod(descriptor, folder.st_mode & 0666);
    ::close(descriptor);
}

class PosixFiles final : public FileSystem {
public:
    std::unique_ptr<File> open(const QString& path, Access access) override {
        if (access == Access::create_shared) make_shared_file(path);
        const int flags = access == Access::read ? O_RDONLY : access == Access::write ? O_RDWR : O_RDWR | O_CREAT;
        // Without O_CLOEXEC a program started from this one would inherit the descriptor and keep
        // its locks alive.
        const int descriptor = ::open(native(path), flags | O_CLOEXEC, 0666);
        if (descriptor < 0) fail(access == Access::read ? "открыть файл" : "открыть для записи файл", path);
        return std::make_unique<PosixFile>(descriptor, path);
    }

    std::optional<FileStamp> stamp(const QString& path) override {
        struct stat status;
        if (::stat(native(path), &status) == 0) return stamp_of(status);
        // Only absence gives nothing. Other failures throw, so a lack of rights is not taken for a
        // missing file.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fail("открыть файл", path);
    }

    QStringList list(const QString& folder) override {
        const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(native(folder)), ::closedir);
        if (!entries) fail("открыть папку", folder);
        QStringList names;
        while (true) {
            // readdir returns null both at the end and on failure; only errno, cleared beforehand,
            // tells them apart.
            errno = 0;
            const dirent* entry = ::readdir(entries.get());
            if (!entry && errno != 0) fail("прочитать папку", folder);
            if (!entry) return names;
            if (entry->d_type != DT_DIR) names.append(QFile::decodeName(entry->d_name));
        }
    }

    void remove(const QString& path) override {
        if (::unlink(native(path)) != 0 && errno != ENOENT) fail("удалить файл", path);
    }

    void rename(const QString& from, const QString& to) override {
        // A file already named `to` is replaced in one step, so the name is never without a file
        // in between. Both paths must be on one file system.
        if (::rename(native(from), native(to)) != 0) fail("записать файл", to);
    }

    void sync_folder(const QString& folder) override { open(folder, Access::read)->sync(); }
};

}  // namespace

FileSystem& real_files() {
    static PosixFiles files;
    return files;
}

}  // namespace zelmina
