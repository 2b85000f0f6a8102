#pragma once

// Whatever replaces files of a year folder is first unpacked, checked and completed aside, and then swapped in by
// one transaction. So a failure or a kill at any moment leaves either the old folder or the new one.

#include <QTemporaryDir>

#include "app/context.h"
#include "storage/year_folder.h"

namespace zelmina {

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
// These two copy with the files' times, each file whole; what `source` lacks stays.
void copy_sub_folders(const QString& source, const QString& target);
void copy_folder(const QString& source, const QString& target);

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
