#pragma once

#include <map>
#include <optional>

#include "table/table.h"

namespace zelmina {

// What an exchange package holds; layout.h names its entries.
struct PackageContent {
    std::map<QString, Table> tables = {};  // by exchange alias
    std::optional<Table> status = {};
    std::map<QString, QString> notes = {};  // the paths of the workbooks, by their templates' names
    QDateTime time = {};                    // of the tables; a workbook keeps its own
};

// Replaces the archive at the path. A failure throws and leaves the older one as it was.
void write_package(const QString& path, const PackageContent& content);

}  // namespace zelmina
