#include "storage/journal.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <chrono>

namespace zelmina {
namespace {

using Access = FileSystem::Access;

// A journal of the first kind has no copies; one may be left by the program before it was updated.
constexpr QByteArrayView signature = "zelmina journal 2\n", first_signature = "zelmina journal 1\n";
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
        out << patch.copy_of << patch.renamed;
    }
    return bytes + checksum(bytes);
}

std::optional<Patches> parse(QByteArray bytes) {
    const QByteArray sum = bytes.right(checksum_size);
    bytes.chop(checksum_size);
    const bool is_first = bytes.startsWith(first_signature);
    if ((!is_first && !bytes.startsWith(signature)) || checksum(bytes) != sum) return std::nullopt;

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
        if (!is_first) in >> patch.copy_of >> patch.renamed;
        // A journal that came with somebody's copy of a folder must not reach outside it.
        if (in.status() != QDataStream::Ok || name.contains(u'/') || !patch.copy_of.isEmpty()) return std::nullopt;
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
    const bool copies = std::ranges::any_of(undo, [](const auto& file) { return file.second.renamed; });
    write(undo);
    try {
        apply(changes);
        // Renamed, the journal counts no more, and still names what the copies replaced.
        if (copies) {
            files_.rename(path_, retired_path());
            if (durable_) files_.sync_folder(folder_);
        } else {
            set_aside();
        }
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
    remove_replaced();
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
    set_aside();
}

Patch Journal::inverse(const QString& name, const Patch& change) const {
    const bool is_copy = !change.copy_of.isEmpty();
    if (!files_.stamp(path_of(name))) return {.exists = false, .renamed = is_copy};
    // Opened for writing, so that a protected file stops the change before there is anything to undo.
    const StagedFile old(path_of(name), files_.open(path_of(name), Access::write));
    if (is_copy) return {.size = old.size(), .renamed = true};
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

// The journal gets its name only when it is complete, so one that does not parse is damaged, not unfinished. The
// draft is the file of the journal before, written over: a file system makes a new file more slowly than it writes a
// few kilobytes, and a batch of reports makes one change after another.
void Journal::write(const Patches& undo) {
    const QByteArray bytes = serialise(undo);
    try {
        const auto file = files_.open(draft_path(), Access::create_shared);
        file->write(0, bytes);
        if (file->stamp().size != bytes.size()) file->resize(bytes.size());
        if (durable_) file->sync();
        files_.rename(draft_path(), path_);
    } catch (const Error&) {
        files_.remove(draft_path());
        throw;
    }
    if (durable_) files_.sync_folder(folder_);
}

void Journal::apply(const Patches& patches) {
    bool names_changed = false;
    for (const auto& [name, patch] : patches) {
        const QString path = path_of(name);
        if (!patch.copy_of.isEmpty() || patch.renamed) {
            patch.renamed ? undo_copy(path, patch) : put_copy(path, patch);
            names_changed = true;
            continue;
        }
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

// The copy is whole on the disk before it takes the file's name, and the file that it replaces keeps its bytes.
void Journal::put_copy(const QString& path, const Patch& patch) {
    const QString draft = new_copy_of(path);
    files_.remove(draft);
    const auto source = files_.open(patch.copy_of, Access::read);
    const FileStamp stamp = source->stamp();
    if (stamp.size != patch.size) throw Error(QString("Файл %1 изменился во время копирования.").arg(patch.copy_of));
    const auto file = files_.open(draft, Access::create_shared);
    constexpr qint64 block = 1 << 20;  // stays in the processor's cache between the read and the write
    QByteArray bytes(std::min(block, patch.size), Qt::Uninitialized);
    for (qint64 at = 0; at < patch.size; at += block) {
        const qint64 length = std::min(block, patch.size - at);
        source->read(at, std::span(bytes.data(), length));
        file->write(at, QByteArrayView(bytes.constData(), length));
    }
    if (patch.size == 0) file->resize(0);
    // The copy keeps the time of its source, so that the next calculation sees it is the same without reading it.
    file->set_modified(stamp.modified);
    if (durable_) file->sync();
    if (files_.stamp(path)) files_.rename(path, replaced_by_copy(path));
    files_.rename(draft, path);
}

void Journal::undo_copy(const QString& path, const Patch& undo) {
    files_.remove(new_copy_of(path));
    if (!undo.exists) {
        files_.remove(path);
    } else if (files_.stamp(replaced_by_copy(path))) {
        files_.rename(replaced_by_copy(path), path);
    }
}

// The journal leaves its name at once, as a removal would, and waits as the draft of the next one.
void Journal::set_aside() {
    files_.rename(path_, draft_path());
    if (durable_) files_.sync_folder(folder_);
}

void Journal::remove_replaced() {
    const QString retired = retired_path();
    if (!files_.stamp(retired)) return;
    // The change has counted, so a failure here loses nothing: the next change tries again.
    try {
        const StagedFile file(retired, files_.open(retired, Access::read));
        // One that does not parse names nothing to remove.
        for (const auto& [name, undo] : parse(file.read(0, file.size())).value_or(Patches{})) {
            if (undo.renamed) files_.remove(replaced_by_copy(path_of(name)));
        }
        files_.remove(retired);
    } catch (const Error&) {
    }
}

}  // namespace zelmina
