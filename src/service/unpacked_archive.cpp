/*
 * Archives are unpacked into a scratch folder, and from there files travel on in one of two ways:
 * put_files hands them to a transaction, while StagedCopies writes them beside their targets and
 * swaps them in later. DeliveredArchive decides at construction which archive to use. Its install
 * then unpacks, runs the caller's work and records the applied copy, in that order.
 */
#include "service/unpacked_archive.h"

#include <QDir>
#include <ranges>

#include "base/error.h"
#include "base/text.h"
#include "platform/shell.h"
#include "platform/zip_folder.h"
#include "service/archive_dates.h"
#include "storage/new_file.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The station unpacks one archive at a time, so what lies there was left by a run that was killed.
QString emptied_scratch_folder(const Workplace& place) {
    const QString path = place.TmpDir + "/unpacked";
    deldir(path);
    return make_folder(path);
}

}  // namespace

UnpackedArchive::UnpackedArchive(const Workplace& place, const QString& archive)
    : folder_(emptied_scratch_folder(place) + "/XXXXXX") {
    if (!folder_.isValid())
        throw Error(u"Не удалось создать папку в %1: %2"_s.arg(place.TmpDir, folder_.errorString()));
    // The copies that the update leaves are replaced by the next one, whatever the archive says of them.
    for (const QString& extracted : ext_zip(*place.dialogs, archive, path())) {
        QFile::setPermissions(extracted, QFile::permissions(extracted) | QFile::WriteOwner);
    }
    zip_list_m(archive, path());
}

QStringList files_in(const QString& folder, const QStringList& patterns) {
    // An empty pattern list matches every file. Hidden files are asked for by name, because QDir
    // would otherwise leave them out.
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name);
}

void put_files(Transaction& change, const QString& source) {
    for (const QString& name : files_in(source)) change.put_file(name, read_file(source + u'/' + name));
}

StagedCopies::StagedCopies(const QString& source, const QString& target, Files files) {
    // The destructor does not run for an object whose constructor throws, so copies and folders
    // made so far are dropped here by hand.
    try {
        if (files == whole_folder) stage_files(source, target);
        stage_sub_folders(source, target);
    } catch (...) {
        discard();
        throw;
    }
}

StagedCopies::~StagedCopies() {
    discard();
}

void StagedCopies::replace_targets() {
    for (const auto& file : files_) file->replace_target();
    // Forgetting the made folders keeps the destructor off them: its rmdir would take away a new
    // folder that is still empty.
    files_.clear();
    made_folders_.clear();
}

void StagedCopies::discard() {
    // The copies go before the folders, since rmdir removes only an empty folder. The list runs
    // backwards because a parent is noted before its children: "maps/a" must go before "maps".
    files_.clear();
    for (const QString& made : std::views::reverse(made_folders_)) QDir().rmdir(made);
    made_folders_.clear();
}

void StagedCopies::stage_files(const QString& source, const QString& target) {
    const QString folder = resolve_path(target);
    // Only a folder that was absent is noted, so discard never tries to remove one that was there
    // before.
    if (!folder_exists(folder)) made_folders_ << make_folder(folder);
    for (const QString& name : files_in(source)) {
        files_.push_back(staged_copy(source + u'/' + name, resolve_path(folder, name)));
    }
}

void StagedCopies::stage_sub_folders(const QString& source, const QString& target) {
    // Each sub-folder has its own files staged whatever `files` was; that choice concerns only the
    // top level.
    for (const QString& name : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = resolve_path(target, name);
        stage_files(source + u'/' + name, folder);
        stage_sub_folders(source + u'/' + name, folder);
    }
}

QString file_time_text(const QString& file, const QString& between) {
    const QDateTime time = QFileInfo(file).lastModified();
    // A missing file has no valid time and gives an empty text, without `between`.
    return time.isValid() ? date_text(time.date()) + between + time_text(time.time()) : QString();
}

DeliveredArchive::DeliveredArchive(const QString& delivered, const QString& applied_copy)
    : applied_copy_(resolve_path(applied_copy)),
      path_(is_outdated(applied_copy, delivered) ? resolve_path(delivered) : applied_copy_) {}

bool DeliveredArchive::exists() const {
    return file_exists(path_);
}

// The unpacked folder is a temporary that lives until `apply` returns or throws. If it throws, the
// last line is not reached, and the staged copy is dropped with the earlier applied copy left in
// place. When `path_` already is the applied copy, there is nothing to record.
void DeliveredArchive::install(const Workplace& place, const std::function<void(const QString&)>& apply) const {
    // Written first, so that a copy that cannot be written stops the update before anything has changed.
    const auto applied = path_ != applied_copy_ ? staged_copy(path_, applied_copy_) : nullptr;
    apply(UnpackedArchive(place, path_).path());
    if (applied) applied->replace_target();
}

}  // namespace zelmina
