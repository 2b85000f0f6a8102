#include "dictionaries/keep_rules.h"

#include "dictionaries/stored_rows.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

struct KeptColumn {
    ColumnName column;
    KeepRule rule;
};

std::vector<KeptColumn> kept_columns(const Catalog& catalog) {
    std::vector<KeptColumn> kept;
    for (const CatalogColumn& column : catalog.columns) {
        if (column.keep) kept.push_back({column.name(), *column.keep});
    }
    for (const CatalogOption& option : catalog.options) {
        if (option.keep) kept.push_back({option.column, *option.keep});
    }
    return kept;
}

}  // namespace

bool has_keep_rules(const Catalog& catalog) {
    return !kept_columns(catalog).empty();
}

Table carry_over(const Catalog& catalog, const Table& old_rows, Table delivered, int month) {
    const Table ordered = old_rows.sorted_by(present(catalog.order, old_rows));
    for (const auto& [column, rule] : kept_columns(catalog)) {
        const Columns needed = rule.key + Columns{column};
        if (!has_all(old_rows, needed) || !has_all(delivered, needed)) continue;
        if (rule.except_in_december && month == 12) continue;

        // The test chooses among the old rows before the key does: of two old rows with the line's key, the one
        // that passes it gives the value, whichever comes first.
        const Table sources = rule.from ? ordered.filter(rule.from) : ordered;
        const Lookup old(sources, rule.key);
        for (Row row : delivered) {
            if (const auto source = old.find(row.key(rule.key))) row.set(column, source->value(column));
        }
    }
    return delivered;
}

}  // namespace zelmina
