#pragma once

// The container is itself a table: a row for each table, and under it a row for each field and index tag.

#include "storage/catalogue.h"
#include "storage/staged_folder.h"

namespace zelmina {

inline const QString container_name = QStringLiteral("zebase.dbc");

// New entries by table; nothing for a table that leaves the container.
using CatalogueChanges = std::map<QString, std::optional<CatalogueEntry>>;

Catalogue read_container(StagedFolder& folder);
// Makes the container when there is none. The rows of other tables stay as they are.
void change_container(StagedFolder& folder, const CatalogueChanges& changes);

}  // namespace zelmina
