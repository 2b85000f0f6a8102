#pragma once

// Whatever replaces files of a year folder is first unpacked, checked and completed aside, and then swapped in by
// one transaction. So a failure or a kill at any moment leaves either the old folder or the new one.

#include <QTemporaryDir>

#include "app/context.h"
#include "storage/year_folder.h"

namespace zelmina {

class NewFile;

// The content of an archive in a scratch folder of the station, which goes with this object.
class UnpackedArchive {
public:
    // Throws for an archive that is missing or damaged. The files get the times stored for them.
    UnpackedArchive(const Workplace& place, const QString& archive);

    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

// The names of the files that lie directly in a folder.
QStringList files_in(const QString& folder, const QStringList& patterns = {});
// Replaces their namesakes in the year folder with the files that lie directly in `source`.
void put_files(Transaction& change, const QString& source);

// Copies of the files under `source`, with their times, each written beside its namesake under `target`; they
// replace their namesakes only all together, and what `source` lacks stays. Dropped before that, they leave nothing
// behind, not even the folders made for them. So the files of a year folder's sub-folders go in with its tables:
//
//     StagedCopies maps(unpacked, folder.path(), StagedCopies::sub_folders);
//     folder.transact([&](Transaction& change) { put_files(change, unpacked); });
//     maps.replace_targets();
class StagedCopies {
public:
    enum Files { whole_folder, sub_folders };

    // Throws, having left nothing, when a copy cannot be written.
    StagedCopies(const QString& source, const QString& target, Files files);
    StagedCopies(const StagedCopies&) = delete;
    ~StagedCopies();

    void replace_targets();

private:
    void discard();
    void stage_files(const QString& source, const QString& target);
    void stage_sub_folders(const QString& source, const QString& target);

    std::vector<std::unique_ptr<NewFile>> files_;
    QStringList made_folders_;
};

// "26/12/2026" + between + "09:30:00"
QString file_time_text(const QString& file, const QString& between = " ");

// An update that the maker has sent: of the structure, the schemes or the print templates. A copy of the archive
// lies where it was applied, and tells that it was.
class DeliveredArchive {
public:
    DeliveredArchive(const QString& delivered, const QString& applied_copy);

    bool exists() const;
    // The delivered archive when it is newer than the copy, otherwise the copy.
    const QString& path() const { return path_; }
    // "COPY от 26/12/2026 09:30:00": the copy that records the version, dated as the archive it is made from.
    QString description() const { return applied_copy_ + " от " + file_time_text(path_); }

    // Unpacks it aside and hands that folder to `apply`. Only when that returns does the archive count as applied.
    void install(const Workplace& place, const std::function<void(const QString& unpacked)>& apply) const;

private:
    QString applied_copy_;
    QString path_;
};

}  // namespace zelmina
