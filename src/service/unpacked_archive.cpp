#include "service/unpacked_archive.h"

#include <QDir>

#include "base/error.h"
#include "base/text.h"
#include "platform/shell.h"
#include "platform/zip_folder.h"
#include "service/archive_dates.h"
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
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name);
}

void put_files(Transaction& change, const QString& source) {
    for (const QString& name : files_in(source)) change.put_file(name, read_file(source + u'/' + name));
}

void copy_sub_folders(const QString& source, const QString& target) {
    for (const QString& name : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        copy_folder(source + u'/' + name, target + u'/' + name);
    }
}

void copy_folder(const QString& source, const QString& target) {
    const QString made = make_folder(target);
    for (const QString& name : files_in(source)) copy_file(source + u'/' + name, made + u'/' + name);
    copy_sub_folders(source, made);
}

QString file_time_text(const QString& file, const QString& between) {
    const QDateTime time = QFileInfo(file).lastModified();
    return time.isValid() ? date_text(time.date()) + between + time_text(time.time()) : QString();
}

DeliveredArchive::DeliveredArchive(const QString& delivered, const QString& applied_copy)
    : applied_copy_(resolve_path(applied_copy)),
      path_(is_outdated(applied_copy, delivered) ? resolve_path(delivered) : applied_copy_) {}

bool DeliveredArchive::exists() const {
    return file_exists(path_);
}

void DeliveredArchive::install(const Workplace& place, const std::function<void(const QString&)>& apply) const {
    apply(UnpackedArchive(place, path_).path());
    if (path_ != applied_copy_) copy_file(path_, applied_copy_);
}

}  // namespace zelmina
