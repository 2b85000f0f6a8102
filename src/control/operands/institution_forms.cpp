#include "control/operands/institution_forms.h"

#include <set>

#include <QHash>

#include "control/run.h"
#include "table/amounts.h"

namespace zelmina::operands {

bool correspondent_fits(const FormulaRow& formula, ConstRow row) {
    const QString wanted = formula.kod.trimmed(), correspondent = row[TextColumn(u"korrch")];
    if (wanted.isEmpty()) return true;
    if (wanted.startsWith(u'-')) return !correspondent.contains(slice(formula.kod, 2, 6));
    if (wanted.size() == 5 || wanted.size() == 6) return correspondent.left(wanted.size()) == wanted;
    return false;
}

Holders using_separate(Scope& scope, const Holders& of, QStringView separate, const Columns& amounts) {
    std::vector<int> ids;
    for (const Organisation* one : of) ids.push_back(one->id);
    std::set<int> filled;
    for (ConstRow row : scope.run.tables.saved(separate, ids)) {
        if (has_amounts(row, amounts)) filled.insert(row[col::org_id]);
    }
    Holders found;
    for (const Organisation* one : of) {
        if (filled.contains(one->id)) found.push_back(one);
    }
    return found;
}

Holders reporting_on_separate(Scope& scope, const Holders& of, QStringView separate, const Columns& amounts) {
    Holders found = using_separate(scope, of, separate, amounts);
    if (scope.run.request.idmy == 0) {
        std::erase_if(found, [](const Organisation* one) { return !one->in_consolidation(); });
    }
    return found;
}

Holders without(const Holders& all, const Holders& left_out) {
    Holders rest;
    for (const Organisation* one : all) {
        if (std::ranges::find(left_out, one) == left_out.end()) rest.push_back(one);
    }
    return rest;
}

std::function<Table(Table)> with_scheme_cell(ControlTables& tables, QString scheme, QString key, QString of_scheme,
                                             QString cell) {
    return [=, &tables](Table rows) {
        QHash<QString, QString> by_key;
        for (ConstRow line : tables.whole(scheme)) {
            const QString value = line.value(ColumnName(cell)).to_string().trimmed();
            by_key.insert(line.value(ColumnName(of_scheme)).to_string().trimmed(), value);
        }
        const TextColumn added(cell);
        if (!rows.has(added)) rows.add_column(text_field(added, 20));
        for (Row row : rows) row[added] = by_key.value(row.value(ColumnName(key)).to_string().trimmed());
        return rows;
    };
}

std::function<void(Names&)> threshold_of(ControlTables& tables, QString scheme, int section) {
    return [=, &tables](Names& names) {
        // The section's first line holds it; the scheme repeats it on the lines of the section's other parts.
        const Decimal limit =
            tables.has(scheme)
                ? tables.whole(scheme).first(AmountColumn(u"limit"), holds(u"rasdeln", section)).value_or(0)
                : Decimal(0);
        names.set("vvlim", limit);
    };
}

Blocks of_existing_kinds(Blocks blocks) {
    std::erase_if(blocks, [](const Block& block) { return block.of.empty(); });
    return blocks;
}

}  // namespace zelmina::operands
