/*
 * Lays changes held in memory over a stored file, so that reads see the file as it will be. A
 * patch either holds runs of new bytes by offset, with the stored bytes showing through between
 * them, or stands for another file, source_, that is read instead. The changing methods touch only
 * patch_ and source_, and existence and length are judged by the patch as soon as there is one.
 */
#include "storage/staged_file.h"

namespace zelmina {
namespace {

qint64 end_of(const std::pair<const qint64, QByteArray>& run) {
    return run.first + run.second.size();
}

// The first run that reaches `offset` or lies after it.
auto run_from(auto& runs, qint64 offset) {
    const auto after = runs.upper_bound(offset);
    return after != runs.begin() && end_of(*std::prev(after)) >= offset ? std::prev(after) : after;
}

}  // namespace

// The stamp comes from the member, since the parameter has been moved from; stored_ must therefore
// stay declared before stamp_.
StagedFile::StagedFile(QString path, std::unique_ptr<File> stored)
    : path_(std::move(path)), stored_(std::move(stored)), stamp_(stored_->stamp()) {}

void StagedFile::check_range(qint64 offset, qint64 length) const {
    if (!exists()) throw Error(QString("Не найден файл %1.").arg(path_));
    if (offset + length > size()) throw damaged("он обрывается");
}

void StagedFile::read(qint64 offset, std::span<char> buffer) const {
    const qint64 end = offset + qint64(buffer.size());
    check_range(offset, end - offset);
    if (patch_ && source_) return source_->read(offset, buffer);
    qint64 at = offset;
    const auto read_stored_up_to = [&](qint64 limit) {
        if (at >= limit) return;
        if (!stored_) throw damaged("он обрывается");
        stored_->read(at, buffer.subspan(at - offset, limit - at));
        at = limit;
    };
    // `at` marks how far the buffer is filled. With a run of 5 bytes at 10, reading 8 to 20 takes
    // 8 to 10 from the disk, 10 to 15 from the run and 15 to 20 from the disk.
    if (patch_) {
        for (auto run = run_from(patch_->runs, offset); run != patch_->runs.end() && run->first < end; ++run) {
            read_stored_up_to(run->first);
            const qint64 length = std::min(end, end_of(*run)) - at;
            std::copy_n(run->second.constData() + (at - run->first), length, buffer.data() + (at - offset));
            at += length;
        }
    }
    read_stored_up_to(end);
}

QByteArray StagedFile::read(qint64 offset, qint64 length) const {
    check_range(offset, length);
    QByteArray bytes(length, Qt::Uninitialized);
    read(offset, bytes);
    return bytes;
}

void StagedFile::write(qint64 offset, QByteArrayView bytes) {
    // A copy has no runs to write into, so its whole content first becomes a single run.
    if (source_) assign(read(0, size()));
    if (!patch_) patch_ = Patch{.size = size()};
    auto& runs = patch_->runs;
    auto run = run_from(runs, offset);
    if (run == runs.end() || run->first > offset) run = runs.emplace_hint(run, offset, QByteArray());

    const qint64 end = offset + bytes.size();
    if (end > end_of(*run)) run->second.resize(end - run->first);
    std::ranges::copy(bytes, run->second.data() + (offset - run->first));
    // Later runs that begin before `end` are swallowed, which keeps runs from overlapping. With 4
    // bytes at 0 and 4 at 6, writing 4 at 3 gives `end` 7: the first run grows to 7 bytes, then
    // takes the last 3 of the second.
    for (auto next = std::next(run); next != runs.end() && next->first < end; next = runs.erase(next)) {
        if (end_of(*next) > end) run->second.append(QByteArrayView(next->second).sliced(end - next->first));
    }
    patch_->size = std::max(patch_->size, end);
}

void StagedFile::assign(const QByteArray& content) {
    patch_ = Patch{.size = content.size(), .runs = {{0, content}}};
    source_.reset();
}

void StagedFile::copy(const QString& path, std::shared_ptr<File> source) {
    patch_ = Patch{.size = source->stamp().size, .copy_of = path};
    source_ = std::move(source);
}

void StagedFile::remove() {
    // A file that was never on the disk needs no patch to be absent, so dropping the patch is
    // enough.
    patch_ = stored_ ? std::optional(Patch{.exists = false}) : std::nullopt;
    source_.reset();
}

void StagedFile::set_patch(std::optional<Patch> patch, std::shared_ptr<File> source) {
    patch_ = std::move(patch);
    source_ = patch_ && !patch_->copy_of.isEmpty() ? std::move(source) : nullptr;
    if (patch_ && !patch_->copy_of.isEmpty() && !source_)
        throw Error(QString("Не найден файл %1.").arg(patch_->copy_of));
}

}  // namespace zelmina
