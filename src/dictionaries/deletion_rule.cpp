/*
 * Gathers, at construction, the keys under which other tables refer to a dictionary, then answers
 * for a row by looking its key up in those sets, so that the tables are read once and not per row.
 */
#include "dictionaries/deletion_rule.h"

#include "dictionaries/report_tables.h"
#include "dictionaries/stored_rows.h"

namespace zelmina {

DeletionRule::DeletionRule(const YearFolder& folder, const Catalog& catalog)
    : any_administrator_(catalog.administrator_variants) {
    for (const RowReference& reference : catalog.references) {
        for (const QString& table : reference.table.isEmpty() ? report_tables(folder) : QStringList{reference.table}) {
            if (!folder.has(table) || !has_all(folder.structure(table), reference.theirs)) continue;
            Use use{table, reference.ours};
            const Table users = folder.read(table, {.columns = reference.theirs});
            for (ConstRow row : users) use.keys.insert(key_of(row, reference.theirs));
            uses_.push_back(std::move(use));
        }
    }
}

std::optional<QString> DeletionRule::user_of(ConstRow row) const {
    for (const Use& use : uses_) {
        if (use.keys.contains(key_of(row, use.ours))) return use.table;
    }
    return std::nullopt;
}

Key DeletionRule::key_of(ConstRow row, const Columns& columns) const {
    // Both sides of the comparison pass through here. With administrator variants `columns` is
    // ignored, so a reference to one variant holds the others with the same code_proper too.
    return any_administrator_ ? Key{code_proper(row)} : trimmed_key(row, columns);
}

}  // namespace zelmina
