#pragma once

#include <chrono>

#include "storage/file_system.h"

namespace zelmina {

// The file through which the stations of a folder take turns, by locks on its bytes, and tell one another which
// tables they have changed. What it holds matters only while stations are at work.
class LockFile : public std::enable_shared_from_this<LockFile> {
public:
    // The lock lasts as long as this does.
    using Held = std::shared_ptr<void>;

    static constexpr QStringView file_name = u"zelmina.lck";
    static QString path_in(const QString& folder) { return folder + u'/' + file_name.toString(); }

    enum class Role { reader, writer };

    // Joins the stations. A reader writes nothing, so it gets nothing when there is no lock file yet.
    static std::shared_ptr<LockFile> join(FileSystem& files, const QString& folder, Role role,
                                          std::chrono::milliseconds wait);

    Role role() const { return role_; }
    // False when the folder has got another lock file, as from a backup.
    bool is_current(FileSystem& files) const;

    // One station at a time prepares changes; others go on reading meanwhile.
    Held lock_for_transaction();
    // Any number of stations read the files, or one writes them.
    Held lock_for_reading();
    Held lock_for_commit();
    // Empty when another station has joined.
    Held try_lock_out_others();

    // A station holds a byte of its own for as long as it works, so that the others can tell its session from one
    // that ended with its process. Empty when another holds the byte: the same station and client, or another
    // whose name falls on the same byte.
    Held hold_station(const QString& station);
    // Whether a station other than this one holds the byte of that name.
    bool is_station_at_work(const QString& station);

    // Differs after note_change() by any station. Now and then it differs for another file's change too.
    quint64 version(const QString& file_name) const;
    void note_change(const QString& file_name);

private:
    LockFile() = default;
    Held lock_in_turn(qint64 queue, qint64 byte, Lock kind);
    Held wait_for(qint64 byte, Lock kind, std::chrono::steady_clock::time_point deadline);
    Held held(qint64 byte, Lock afterwards);

    QString path_;
    std::unique_ptr<File> file_;
    FileStamp stamp_;
    Role role_ = Role::reader;
    std::chrono::milliseconds wait_{};
    std::weak_ptr<void> others_locked_out_;
};

}  // namespace zelmina
