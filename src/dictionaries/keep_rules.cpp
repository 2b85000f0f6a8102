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

        const Lookup old(ordered, rule.key);
        for (Row row : delivered) {
            const auto source = old.find(row.key(rule.key));
            if (source && (!rule.from || rule.from(*source))) row.set(column, source->value(column));
        }
    }
    return delivered;
}

}  // namespace zelmina
