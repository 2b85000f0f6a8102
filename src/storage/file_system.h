#pragma once

// What storage asks of the operating system. It is an interface so that tests can make any step fail.
// Paths are spelt exactly. Every failure throws an Error that names the file.

#include <QStringList>
#include <memory>
#include <optional>
#include <span>

namespace zelmina {

// Differs when the file was written or another was put in its place.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // in nanoseconds
    qint64 status_changed = 0;

    bool same_file(const FileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileStamp&) const = default;
};

enum class Lock { none, shared, exclusive };

class File {
public:
    virtual ~File() = default;

    virtual FileStamp stamp() const = 0;
    // Fills the whole buffer.
    virtual void read(qint64 offset, std::span<char> buffer) const = 0;
    virtual void write(qint64 offset, QByteArrayView bytes) = 0;
    virtual void resize(qint64 size) = 0;
    // Returns when what was written would outlast a loss of power.
    virtual void sync() = 0;
    // Where the file system and the user's rights allow it.
    virtual void set_modified(qint64 nanoseconds) = 0;

    // Locks one byte, or changes the kind of its lock; false when another open file is in the way, even one of this
    // process. Locks end when the file is closed, however that happens.
    virtual bool try_lock(qint64 byte, Lock lock) = 0;
};

class FileSystem {
public:
    enum class Access {
        read,
        write,
        create,         // write, making the file when there is none
        create_shared,  // the same, and whoever may write to the folder may write to the new file
    };

    virtual ~FileSystem() = default;

    virtual std::unique_ptr<File> open(const QString& path, Access access) = 0;
    // Nothing when there is no such file.
    virtual std::optional<FileStamp> stamp(const QString& path) = 0;
    virtual QStringList list(const QString& folder) = 0;
    // A file that is not there is no failure.
    virtual void remove(const QString& path) = 0;
    virtual void rename(const QString& from, const QString& to) = 0;
    // Makes the folder's list of names lasting.
    virtual void sync_folder(const QString& folder) = 0;
};

FileSystem& real_files();

}  // namespace zelmina
