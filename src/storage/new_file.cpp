/*
 * Writes a draft under a random name beside the target, then syncs it and renames it over the
 * target.
 */
#include "storage/new_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "base/error.h"

namespace zelmina {

NewFile::NewFile(const QString& target)
    : target_(target), draft_(target + u'.' + QString::number(QRandomGenerator::system()->generate(), 36) + ".tmp") {
    const QFileInfo old(target);
    // Renaming over a file asks for no right to write to it, so that is checked here.
    if (old.exists() && !old.isWritable()) {
        throw Error(QString("Не удалось записать файл %1: нет прав доступа.").arg(target));
    }
    try {
        file_ = real_files().open(draft_, FileSystem::Access::create);
    } catch (const Error& error) {
        throw Error(error.message().replace(draft_, target_));
    }
    if (old.isFile()) QFile::setPermissions(draft_, old.permissions());
}

NewFile::~NewFile() {
    // file_ is still set when the sync or the rename has thrown, so the draft goes then too.
    if (file_) QFile::remove(draft_);
}

void NewFile::replace_target() {
    file_->sync();
    real_files().rename(draft_, target_);
    file_.reset();
}

}  // namespace zelmina
