/*
 * Decides which entries and institutions a block reads, and builds the functions that blocks run
 * later on their tables. The holders are split in steps: using_separate finds who has amounts on
 * the separating form, reporting_on_separate narrows that list, and without gives the rest, who
 * stay on the usual form. The functions from with_scheme_cell and threshold_of read the scheme
 * when they are called, not when they are made. They keep a reference to the tables, which must
 * therefore outlive the blocks.
 */
#include "control/operands/institution_forms.h"

#include <set>

#include "control/run.h"
#include "table/amounts.h"

namespace zelmina::operands {

bool correspondent_fits(const FormulaRow& formula, ConstRow row) {
    const QString wanted = formula.kod.trimmed(), correspondent = row[TextColumn(u"korrch")];
    if (wanted.isEmpty()) return true;
    if (wanted.startsWith(u'-')) return !correspondent.contains(slice(formula.kod, 2, 6));
    if (wanted.size() == 5 || wanted.size() == 6) return correspondent.left(wanted.size()) == wanted;
    // A kod of another length, such as three characters, admits no entry.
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
    // The result keeps the order and the very pointers of the given list.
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
        // Pointers are compared, not ids, so both lists must come from the same holders.
        if (std::ranges::find(left_out, one) == left_out.end()) rest.push_back(one);
    }
    return rest;
}

std::function<Table(Table)> with_scheme_cell(ControlTables& tables, QString scheme, std::vector<SchemeKey> keys,
                                             QString cell) {
    return [=, &tables](Table rows) {
        const auto key_of = [&](ConstRow row, bool of_scheme) {
            QStringList parts;
            for (const SchemeKey& key : keys) {
                QString part = row.value(ColumnName(of_scheme ? key.of_scheme : key.of_row)).to_string();
                // The cut comes before the trimming: with a width of 3, "12 4" becomes "12 " and
                // then "12".
                if (key.width > 0) part.truncate(key.width);
                parts.append(part.trimmed());
            }
            return parts;
        };
        // The first line of a key counts, as a lookup takes it.
        std::map<QStringList, QString> by_key;
        for (ConstRow line : tables.whole(scheme)) {
            by_key.try_emplace(key_of(line, true), line.value(ColumnName(cell)).to_string().trimmed());
        }
        const TextColumn added(cell);
        if (!rows.has(added)) rows.add_column(text_field(added, 20));
        for (Row row : rows) {
            const auto found = by_key.find(key_of(row, false));
            // A cell that already had a value is overwritten too, with an empty text when no line
            // agrees.
            row[added] = found == by_key.end() ? QString() : found->second;
        }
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
