#pragma once

#include <unordered_set>

#include "dictionaries/catalog.h"

namespace zelmina {

// The deletion rule of a dictionary: a row stays for as long as something refers to it.
// It answers for the folder as it was when the rule was made.
class DeletionRule {
public:
    DeletionRule(const YearFolder& folder, const Catalog& catalog);

    // The first table that refers to the row.
    std::optional<QString> user_of(ConstRow row) const;

private:
    struct Use {
        QString table;
        Columns ours;
        std::unordered_set<Key, KeyHash> keys;
    };

    Key key_of(ConstRow row, const Columns& columns) const;

    bool any_administrator_;
    std::vector<Use> uses_;
};

}  // namespace zelmina
