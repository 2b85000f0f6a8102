#include "platform/zip_staging.h"

#include "storage/file_system.h"

namespace zelmina {

bool ZipStaging::can_take(const QString& target) {
    const QFileInfo file(target);
    return !file.exists() || (file.isFile() && file.isWritable() && file.permission(QFile::WriteOwner));
}

void ZipStaging::move(std::size_t number, const QString& target) const {
    if (QFile::exists(target)) {
        // A power cut must not trade the old file for an empty one, and other stations keep their access.
        real_files().open(path(number), FileSystem::Access::read)->sync();
        QFile::setPermissions(path(number), QFile::permissions(target));
    }
    real_files().rename(path(number), target);
}

}  // namespace zelmina
