/*
 * Opens the files of a folder on demand and keeps each under its lower-case name, so that everyone
 * who asks for a name shares one staged state. patches() gathers what has changed, keyed by the
 * spelling on the disk, and set_patches() puts such a set back in place of the present changes.
 * The folder is listed at most once, when a spelling is first needed.
 */
#include "storage/staged_folder.h"

namespace zelmina {

const std::map<QString, QString>& StagedFolder::spellings() {
    if (!spellings_) {
        QStringList stored = files_.list(path_);
        stored.sort();  // of names that differ only in case, every station takes the same one
        spellings_.emplace();
        for (const QString& name : stored) (*spellings_)[name.toLower()] = name;
    }
    return *spellings_;
}

StagedFile& StagedFolder::file(const QString& name) {
    if (const auto found = opened_.find(name); found != opened_.end()) return found->second;
    QString path = path_ + u'/' + name;
    // The name is tried as asked for first, which spares listing the folder when it is spelt that
    // way.
    if (!files_.stamp(path)) {
        const auto spelt = spellings().find(name);
        if (spelt == spellings().end()) return opened_.try_emplace(name, path).first->second;
        path = path_ + u'/' + spelt->second;
    }
    return opened_.try_emplace(name, path, files_.open(path, FileSystem::Access::read)).first->second;
}

QStringList StagedFolder::names() {
    QStringList names;
    for (const auto& [name, spelling] : spellings()) {
        if (!opened_.contains(name)) names.append(name);
    }
    // For an opened file its staged state decides, not the listing: a removed one is left out and
    // a new one appears.
    for (const auto& [name, file] : opened_) {
        if (file.exists()) names.append(name);
    }
    names.sort();
    return names;
}

Patches StagedFolder::patches() const {
    Patches patches;
    for (const auto& [name, file] : opened_) {
        if (file.patch()) patches[file.path().sliced(path_.size() + 1)] = *file.patch();
    }
    return patches;
}

void StagedFolder::set_patches(const Patches& patches) {
    for (auto& [name, file] : opened_) file.set_patch(std::nullopt);
    for (auto [name, patch] : patches) {
        if (patch.renamed) {
            // The old file is back under its name once it is renamed back, or is still there when it never left.
            const QString old = replaced_by_copy(path_ + u'/' + name);
            const auto stamp = files_.stamp(old);
            if (!patch.exists) {
                patch = Patch{.exists = false};
            } else if (stamp) {
                // Undoing a replacement is staged as a copy of the old file that waits beside it.
                patch = Patch{.size = stamp->size, .copy_of = old};
            } else {
                continue;
            }
        }
        std::shared_ptr<File> source;
        if (!patch.copy_of.isEmpty()) source = files_.open(patch.copy_of, FileSystem::Access::read);
        // Patches are keyed by the spelling on the disk, opened files by lower case; without the
        // conversion one file could be opened twice.
        file(name.toLower()).set_patch(patch, std::move(source));
    }
}

}  // namespace zelmina
