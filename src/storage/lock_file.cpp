/*
 * Coordinates the stations by locking bytes far beyond the file's contents and by keeping a random
 * version for each slot of a table. join() opens the file and keeps a shared lock on the presence
 * byte; the later locks go through the same open file. Transactions, reads and commits pass a
 * queue byte before the byte they want, while presence and station bytes are tried once, without
 * waiting. A Held handle gives its byte back when its last copy goes, and keeps the LockFile alive
 * until then.
 */
#include "storage/lock_file.h"

#include <QRandomGenerator>
#include <thread>

#include "base/error.h"

namespace zelmina {
namespace {

using namespace std::chrono_literals;

// The file holds a table of versions. The locked bytes lie beyond it, since some servers refuse to read locked ones.
constexpr qint64 version_count = 8191;
// The version table ends at 8191 * 8 = 65528 bytes, well below the first of these. Stations must
// agree on the numbers, so the order here matters.
enum : qint64 { presence_byte = 1 << 30, transaction_queue, transaction_byte, files_queue, files_byte };

// Stations fall on a million bytes, so two of a few hundred share one only by a rare chance.
constexpr qint64 station_bytes = qint64(1) << 31, station_byte_count = 1 << 20;

// Names that differ only in case share a place. The remainder is taken at each letter, so a long
// name cannot overflow: "ab" with a count of 8191 gives 97, then (97 * 131 + 98) % 8191 = 4614,
// which version_offset() turns into byte 36912.
qint64 place_of(const QString& name, qint64 count) {
    qint64 place = 0;
    for (const QChar letter : name.toLower()) place = (place * 131 + letter.unicode()) % count;
    return place;
}

qint64 version_offset(const QString& file_name) {
    return place_of(file_name, version_count) * qint64(sizeof(quint64));
}

qint64 station_byte(const QString& station) {
    return station_bytes + place_of(station, station_byte_count);
}

}  // namespace

std::shared_ptr<LockFile> LockFile::join(FileSystem& files, const QString& folder, Role role,
                                         std::chrono::milliseconds wait) {
    using Access = FileSystem::Access;
    const std::shared_ptr<LockFile> locks(new LockFile);
    locks->path_ = path_in(folder);
    locks->wait_ = wait;
    locks->role_ = role;
    if (role == Role::writer) {
        locks->file_ = files.open(locks->path_, Access::create_shared);
    } else if (files.stamp(locks->path_)) {
        locks->file_ = files.open(locks->path_, Access::read);
    } else {
        return nullptr;
    }
    locks->stamp_ = locks->file_->stamp();
    // Shared, so that stations coexist. It fails at once, whatever wait_ is, while another has the
    // byte from try_lock_out_others().
    if (!locks->file_->try_lock(presence_byte, Lock::shared)) {
        throw Error(QString("База данных %1 занята другой станцией в монопольном режиме.").arg(folder));
    }
    return locks;
}

bool LockFile::is_current(FileSystem& files) const {
    const auto stamp = files.stamp(path_);
    return stamp && stamp->same_file(stamp_);
}

LockFile::Held LockFile::lock_for_transaction() {
    return lock_in_turn(transaction_queue, transaction_byte, Lock::exclusive);
}

LockFile::Held LockFile::lock_for_reading() {
    return lock_in_turn(files_queue, files_byte, Lock::shared);
}

LockFile::Held LockFile::lock_for_commit() {
    return lock_in_turn(files_queue, files_byte, Lock::exclusive);
}

LockFile::Held LockFile::try_lock_out_others() {
    Held lock = others_locked_out_.lock();
    // Released down to shared, not to none, or this station would no longer count as joined.
    if (!lock && file_->try_lock(presence_byte, Lock::exclusive)) lock = held(presence_byte, Lock::shared);
    others_locked_out_ = lock;
    return lock;
}

// Whoever waits holds the queue's byte, so stations that come later, or come again, cannot pass it for ever.
LockFile::Held LockFile::lock_in_turn(qint64 queue, qint64 byte, Lock kind) {
    // One deadline covers both waits. The queue's byte is let go on return. Readers take it shared
    // and pass together; a commit waiting for them to finish holds it exclusively, which stops new
    // ones.
    const auto deadline = std::chrono::steady_clock::now() + wait_;
    const Held first_in_queue = wait_for(queue, kind, deadline);
    return wait_for(byte, kind, deadline);
}

LockFile::Held LockFile::wait_for(qint64 byte, Lock kind, std::chrono::steady_clock::time_point deadline) {
    // The byte is tried before the clock is read, so even a wait of zero gets one attempt. The
    // pauses run 100, 200, 400 and so on up to 3200 microseconds.
    for (auto pause = 100us; !file_->try_lock(byte, kind); pause = std::min(pause * 2, 3200us)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw Error(QString("Файл %1 заблокирован другой станцией. Повторите операцию позже.").arg(path_));
        }
        std::this_thread::sleep_for(pause);
    }
    return held(byte, Lock::none);
}

LockFile::Held LockFile::held(qint64 byte, Lock afterwards) {
    return Held(this, [self = shared_from_this(), byte, afterwards](void*) mutable {
        try {
            self->file_->try_lock(byte, afterwards);
        } catch (const Error&) {
            self->stamp_ = {};  // no longer current: the file will be closed, which ends its locks, and opened anew
        }
        // others_locked_out_ may still refer to the control block that stores this lambda. Without
        // the reset, `self` would close a cycle and the LockFile would never be freed.
        self.reset();
    });
}

LockFile::Held LockFile::hold_station(const QString& station) {
    const qint64 byte = station_byte(station);
    return file_->try_lock(byte, Lock::exclusive) ? held(byte, Lock::none) : nullptr;
}

bool LockFile::is_station_at_work(const QString& station) {
    const qint64 byte = station_byte(station);
    // Shared, so that two stations asking at the same time do not take each other for the session.
    if (!file_->try_lock(byte, Lock::shared)) return true;
    file_->try_lock(byte, Lock::none);
    return false;
}

quint64 LockFile::version(const QString& file_name) const {
    quint64 version = 0;
    const qint64 offset = version_offset(file_name);
    // The size is asked anew, since another station may have lengthened the file. A slot beyond
    // its end has not been written yet and reads as 0.
    if (offset + qint64(sizeof version) > file_->stamp().size) return 0;
    file_->read(offset, {reinterpret_cast<char*>(&version), sizeof version});
    return version;
}

void LockFile::note_change(const QString& file_name) {
    const quint64 version = QRandomGenerator::system()->generate64();
    file_->write(version_offset(file_name), {reinterpret_cast<const char*>(&version), sizeof version});
}

}  // namespace zelmina
