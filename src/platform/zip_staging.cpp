#include "platform/zip_staging.h"

#include <QDir>

#include "base/error.h"
#include "storage/file_system.h"

namespace zelmina {
namespace {

constexpr QStringView pattern = u".zip-XXXXXX", writer_file = u"writer";
constexpr int unlocked_life_seconds = 3600;

}  // namespace

ZipStaging::ZipStaging(const QString& parent) : folder_(parent + u'/' + pattern.toString()) {
    if (!folder_.isValid()) return;
    try {
        auto lock = real_files().open(folder_.filePath(writer_file.toString()), FileSystem::Access::create);
        if (lock->try_lock(0, Lock::exclusive)) lock_ = std::move(lock);
    } catch (const Error&) {
        // Not ready: the writer says that the archive cannot be written.
    }
}

ZipStaging::~ZipStaging() = default;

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

void ZipStaging::remove_abandoned(const QString& parent, const QDateTime& now) {
    const QStringView prefix = pattern.left(pattern.indexOf(u'X'));
    // By the start of the name, not by a wildcard, which would be matched against each file of a year folder.
    for (const QFileInfo& folder : QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!folder.fileName().startsWith(prefix, Qt::CaseInsensitive)) continue;
        const QString writer = folder.filePath() + u'/' + writer_file.toString();
        try {
            if (!QFileInfo::exists(writer)) {
                if (folder.lastModified().secsTo(now) > unlocked_life_seconds)
                    QDir(folder.filePath()).removeRecursively();
                continue;
            }
            // Held while the folder goes, so that no writer can take it meanwhile.
            const auto lock = real_files().open(writer, FileSystem::Access::read);
            if (lock->try_lock(0, Lock::shared)) QDir(folder.filePath()).removeRecursively();
        } catch (const Error&) {
            // A folder that cannot be looked into is left where it is, as other files that cannot be erased are.
        }
    }
}

}  // namespace zelmina
