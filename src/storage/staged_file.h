#pragma once

#include <map>

#include "base/error.h"
#include "storage/file_system.h"

namespace zelmina {

// What makes one state of a file into another. Applying it twice does no harm.
struct Patch {
    bool exists = true;
    qint64 size = 0;
    std::map<qint64, QByteArray> runs = {};  // new bytes by offset; they do not overlap
    // The file becomes a copy of this one, which is a path outside the folder or an old state kept in it. The copy
    // is written beside the file and renamed into its place, so the old bytes need not be kept anywhere.
    QString copy_of = {};
    // Of a patch that undoes a copy: the file was put in place by renaming, and the old one waits beside it.
    bool renamed = false;
};

// Where a file that is replaced by a copy is written first, and where the file that it replaces waits until the
// change counts.
inline QString new_copy_of(const QString& path) {
    return path + ".new";
}
inline QString replaced_by_copy(const QString& path) {
    return path + ".old";
}

// By the name of the file, as the folder spells it.
using Patches = std::map<QString, Patch>;

// A file as it will be: what is on the disk under a patch that is kept in memory. Writing touches no disk.
class StagedFile {
public:
    // A file that does not exist yet.
    explicit StagedFile(QString path) : path_(std::move(path)) {}
    StagedFile(QString path, std::unique_ptr<File> stored);

    const QString& path() const { return path_; }
    // Of the file on the disk.
    const FileStamp& stamp() const { return stamp_; }

    bool exists() const { return patch_ ? patch_->exists : stored_ != nullptr; }
    qint64 size() const { return patch_ ? patch_->size : stamp_.size; }
    // Both throw when the file ends sooner.
    void read(qint64 offset, std::span<char> buffer) const;
    QByteArray read(qint64 offset, qint64 length) const;

    // The offset is within the file or at its end.
    void write(qint64 offset, QByteArrayView bytes);
    void assign(const QByteArray& content);
    // The file becomes a copy of `source`, which is read only as far as it is asked for.
    void copy(const QString& path, std::shared_ptr<File> source);
    void remove();

    // Nothing while the file is as on the disk.
    const std::optional<Patch>& patch() const { return patch_; }
    // `source` is the file that the patch copies, if it copies one.
    void set_patch(std::optional<Patch> patch, std::shared_ptr<File> source = nullptr);

    DamagedFile damaged(const QString& how) const {
        return DamagedFile(QString("Файл %1 повреждён: %2.").arg(path_, how));
    }

private:
    void check_range(qint64 offset, qint64 length) const;

    QString path_;
    std::unique_ptr<File> stored_;
    FileStamp stamp_;
    std::optional<Patch> patch_;
    std::shared_ptr<File> source_;
};

}  // namespace zelmina
