/*
 * Turns the saved rows of a report into the table that is exchanged. The rows first take the INN,
 * name and plat_mark of their label, then pass the rule of the alias, are added up when the mode
 * asks for it, and lose the lines without amounts. What remains is appended to the empty
 * export_structure(), and article names are filled in last, where that structure has columns for
 * them.
 */
#include "exchange/package/export_table.h"

#include "app/lookups.h"
#include "exchange/package/layout.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace package_col;

// What the exchange asks of single forms.
struct AliasRule {
    QStringView number;
    bool only_budget_activity = false;
    Columns largest = {};  // of a group's rows, and not their sum: the greatest amount, or the last text in order
};

// The number may stand anywhere in the alias, and the first rule that matches wins; with no match,
// nothing is filtered and no column goes by its greatest value.
AliasRule rule_of(const QString& ei_alias) {
    const AliasRule rules[] = {{.number = u"168", .only_budget_activity = true},
                               {.number = u"177", .largest = {col::c[5]}}};
    for (const AliasRule& rule : rules) {
        if (ei_alias.contains(rule.number)) return rule;
    }
    return {};
}

// Such columns may be numeric without being amounts: they must neither be summed nor make an
// otherwise empty line look filled.
bool numbers_lines(const ColumnName& column) {
    return column.view().startsWith(u"str_num") || column.view().startsWith(u"rasdel");
}

Table labelled(const Table& saved, const std::vector<ExportLabel>& labels, const Table& structure) {
    const Columns label{col::inn, org_name, col::plat_mark};
    Table names = structure.select(label);
    names.add_column(integer_field(col::org_id));
    for (const ExportLabel& one : labels) {
        names.append({{col::org_id, one.org_id},
                      {col::inn, one.inn},
                      {org_name, one.org_name},
                      {col::plat_mark, one.plat_mark}});
    }
    return join(saved, {col::org_id}, Lookup(names, {col::org_id}), label);
}

// Without org_id in the key, organisations that share a label fall into one group; inn and
// plat_mark of the label take its place.
Columns line_key(const FormDescription& form) {
    Columns line = !form.merged_by.empty()   ? form.merged_by
                   : form.uni_key.size() > 1 ? Columns{col::str_num} + form.uni_key
                                             : form.candkey + form.uni_key;
    std::erase(line, col::org_id);
    return Columns{col::inn, col::plat_mark} + line;
}

Table summed(const Table& rows, Columns key, const Columns& largest) {
    std::erase_if(key, [&](const ColumnName& column) { return !rows.has(column); });
    Columns amounts = amount_columns(rows, key + largest);
    std::erase_if(amounts, numbers_lines);

    Table sums = rows.sum_by(key, amounts);
    const Lookup groups(rows, key);
    for (const ColumnName& name : largest) {
        for (Row sum : sums) {
            Value greatest = sum.value(name);
            // Amounts of 100 and 250 in one group give 250 here, not 350.
            for (ConstRow row : groups.all(sum.key(key))) greatest = std::max(greatest, row.value(name));
            sum.set(name, greatest);
        }
    }
    return sums;
}

void drop_empty_rows(Table& rows, Columns exchanged) {
    std::erase_if(exchanged,
                  [&](const ColumnName& column) { return !rows.field(column).is_numeric() || numbers_lines(column); });
    // With no numeric exchanged column there is nothing to judge a row by, so all rows stay.
    if (!exchanged.empty()) rows.erase_if([&](ConstRow row) { return !has_amounts(row, exchanged); });
}

void name_articles(Table& rows, const YearFolder& folder) {
    const auto article = [](ConstRow row) { return row[col::cst].trimmed(); };
    const Lookup statya(read_if_present(folder, u"statya", {.columns = {col::cst, st_name, st_name1}}), article);
    for (Row row : rows) {
        if (const auto found = statya.find({article(row)})) row.assign(*found, {st_name, st_name1});
    }
}

}  // namespace

Table export_table(const creport& report, const Table& saved, const std::vector<ExportLabel>& labels, ExportRows mode) {
    const YearFolder& folder = report.context().folder();
    const AliasRule rule = rule_of(report.form().ei_alias);
    Table table = export_structure(report);

    Table rows = labelled(saved, labels, table);
    if (rule.only_budget_activity) rows = rows.filter(equals(col::plat_mark, SupportKinds(folder).b_plat_mark()));
    if (mode == ExportRows::summed) rows = summed(rows, line_key(report.description()), rule.largest);
    // Comes after the summing, so that a line is judged by its total and not by its parts.
    drop_empty_rows(rows, exchanged_columns(report));

    table.append(rows);
    if (table.has(st_name1)) name_articles(table, folder);
    return table;
}

}  // namespace zelmina
