#include "storage/journal.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <chrono>

namespace zelmina {
namespace {

using Access = FileSystem::Access;

constexpr QByteArrayView signature = "zelmina journal 1\n";
constexpr int checksum_size = 16;

// Against damage, not against forgery.
QByteArray checksum(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray serialise(const Patches& patches) {
    QByteArray bytes = signature.toByteArray();
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    for (const auto& [name, patch] : patches) {
        out << name << patch.exists << patch.size << quint32(patch.runs.size());
        for (const auto& [offset, run] : patch.runs) out << offset << run;
    }
    return bytes + checksum(bytes);
}

std::optional<Patches> parse(QByteArray bytes) {
    const QByteArray sum = bytes.right(checksum_size);
    bytes.chop(checksum_size);
    if (!bytes.startsWith(signature) || checksum(bytes) != sum) return std::nullopt;

    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    in.skipRawData(signature.size());
    Patches patches;
    while (!in.atEnd()) {
        QString name;
        Patch patch;
        quint32 runs = 0;
        in >> name >> patch.exists >> patch.size >> runs;
        for (qint64 offset = 0; runs > 0 && in.status() == QDataStream::Ok; --runs) {
            in >> offset;
            in >> patch.runs[offset];
        }
        // A journal that came with somebody's copy of a folder must not reach outside it.
        if (in.status() != QDataStream::Ok || name.contains(u'/')) return std::nullopt;
        patches[name] = std::move(patch);
    }
    return patches;
}

qint64 nanoseconds_now() {
    return std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Journal::Journal(FileSystem& files, QString folder, bool durable)
    : files_(files), folder_(std::move(folder)), path_(path_of(file_name.toString())), durable_(durable) {}

void Journal::commit(const Patches& changes) {
    Patches undo;
    for (const auto& [name, change] : changes) undo[name] = inverse(name, change);
    write(undo);
    try {
        apply(changes);
        remove();
    } catch (const Error& failure) {
        try {
            if (!is_left_behind()) write(undo);
            roll_back(undo);
        } catch (const Error&) {
            if (!is_left_behind()) throw;
            throw Error(failure.message() + " Прежние данные будут восстановлены при следующем обращении к ним.");
        }
        throw;
    }
}

bool Journal::is_left_behind() const {
    return files_.stamp(path_).has_value();
}

Patches Journal::read() const {
    const StagedFile file(path_, files_.open(path_, Access::read));
    std::optional<Patches> undo = parse(file.read(0, file.size()));
    if (!undo) throw file.damaged("прерванную запись нельзя отменить, восстановите данные из резервной копии");
    return std::move(*undo);
}

void Journal::roll_back(const Patches& undo) {
    apply(undo);
    remove();
}

Patch Journal::inverse(const QString& name, const Patch& change) const {
    if (!files_.stamp(path_of(name))) return {.exists = false};
    // Opened for writing, so that a protected file stops the change before there is anything to undo.
    const StagedFile old(path_of(name), files_.open(path_of(name), Access::write));
    Patch undo{.size = old.size()};
    const auto save = [&](qint64 from, qint64 to) {
        constexpr qint64 longest_run = 1 << 26;
        for (to = std::min(to, old.size()); from < to; from += longest_run) {
            undo.runs[from] = old.read(from, std::min(to - from, longest_run));
        }
    };
    for (const auto& [offset, run] : change.runs) save(offset, offset + run.size());
    save(change.size, old.size());
    return undo;
}

// The journal gets its name only when it is complete, so one that does not parse is damaged, not unfinished.
void Journal::write(const Patches& undo) {
    const QString draft = path_ + ".tmp";
    files_.remove(draft);
    try {
        const auto file = files_.open(draft, Access::create_shared);
        file->write(0, serialise(undo));
        if (durable_) file->sync();
        files_.rename(draft, path_);
    } catch (const Error&) {
        files_.remove(draft);
        throw;
    }
    if (durable_) files_.sync_folder(folder_);
}

void Journal::apply(const Patches& patches) {
    bool names_changed = false;
    for (const auto& [name, patch] : patches) {
        const QString path = path_of(name);
        const bool existed = files_.stamp(path).has_value();
        names_changed |= !existed || !patch.exists;
        if (!patch.exists) {
            files_.remove(path);
            continue;
        }
        const auto file = files_.open(path, existed ? Access::write : Access::create_shared);
        for (const auto& [offset, run] : patch.runs) file->write(offset, run);
        if (file->stamp().size != patch.size) file->resize(patch.size);
        // The system's own time for files moves in ticks, and would hide another program's write in the same tick.
        file->set_modified(nanoseconds_now());
        if (durable_) file->sync();
    }
    if (durable_ && names_changed) files_.sync_folder(folder_);
}

void Journal::remove() {
    files_.remove(path_);
    if (durable_) files_.sync_folder(folder_);
}

}  // namespace zelmina
