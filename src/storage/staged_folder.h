#pragma once

#include "storage/staged_file.h"

namespace zelmina {

// The files of a folder during one reading or one transaction. Names are asked for in lower case and found in any.
class StagedFolder {
public:
    StagedFolder(FileSystem& files, QString path) : files_(files), path_(std::move(path)) {}

    // Also one that does not exist. The reference lasts as long as the folder.
    StagedFile& file(const QString& name);
    // In lower case and in order.
    QStringList names();

    Patches patches() const;
    // Drops all other changes.
    void set_patches(const Patches& patches);

private:
    const std::map<QString, QString>& spellings();

    FileSystem& files_;
    QString path_;
    std::map<QString, StagedFile> opened_;
    std::optional<std::map<QString, QString>> spellings_;
};

}  // namespace zelmina
