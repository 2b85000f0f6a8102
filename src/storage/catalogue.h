#pragma once

// What the container `zebase.dbc` says of a year folder's tables.

#include <QStringList>
#include <map>
#include <vector>

namespace zelmina {

// Only a description: no index file is kept.
struct IndexTag {
    QString tag;
    QString expression;  // empty when another program made the container

    bool operator==(const IndexTag&) const = default;
};
using IndexTags = std::vector<IndexTag>;

struct CatalogueEntry {
    QStringList fields;  // full names in lower case, in the table's order
    IndexTags tags = {};

    bool operator==(const CatalogueEntry&) const = default;
};

// By the table's name in lower case.
using Catalogue = std::map<QString, CatalogueEntry>;

}  // namespace zelmina
