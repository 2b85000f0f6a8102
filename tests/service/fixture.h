#pragma once

#include <QDir>

#include "app/folder_paths.h"
#include "platform/zip.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {

inline const QString this_yy = two_digits(ZELMINA_YEAR);

// The live rows of every table but the session's own.
inline std::map<QString, Table> tables_of(const YearFolder& folder) {
    std::map<QString, Table> tables;
    for (const QString& name : folder.tables()) {
        if (name != "current" && name != "protocol") tables[name] = folder.read(name);
    }
    return tables;
}

// An archive of these tables, with a container when they go into a folder of the archive.
inline void write_archive_of(const QString& archive, const std::vector<NewTable>& tables, const QString& folder = {}) {
    const QTemporaryDir made;
    create_year_folder(made.path(), tables, {.durable = false});
    ziparc zip(archive, ziparc::replace);
    for (const QFileInfo& file : QDir(made.path()).entryInfoList(QDir::Files)) {
        if (!folder.isEmpty() || file.baseName() != "zebase") zip.add_file({folder + file.fileName()}, file.filePath());
    }
    zip.zipclose();
}

}  // namespace zelmina
