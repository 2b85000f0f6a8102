// The expenses of a budget execution report as they are printed, and exported to Keysystems.

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/expense_report.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {

using namespace scheme_col;

Table ExpenseReport::printed(const Table& shown) const {
    return printed_expenses(folder(), shown, option(voc_itog));
}

Table printed_expenses(const YearFolder& folder, const Table& shown, bool has_subtotals) {
    Table rows = shown;
    rows.alter_column(col::eco_name, memo_field(col::eco_name));
    rows.add_column(text_field(col::kod, 27));
    for (Row row : rows) {
        // The part widths 4 + 5 + 11 + 4 + 3 add up to the 27 characters of the column, so a
        // change to one of them must change the column too.
        row[col::kod] = padded(row[col::ved], 4) + padded(row[col::rasd], 5) + padded(row[col::cst], 11) +
                        padded(row[col::vid], 4) + padded(row[col::eco_st], has_subtotals ? 3 : 0);
    }
    if (!has_subtotals) return rows;

    // Each classifier names the rows that end with its part of the code; a part that it lacks leaves them unnamed.
    const std::tuple<const char16_t*, TextColumn, Columns> classifiers[] = {
        {u"ved_cl", col::ved, {col::ved_name}},
        {u"rasdel", col::rasd, {col::r_name}},
        {u"statya", col::cst, {col::st_name, col::st_name1, ColumnName(u"st_name2")}},
        {u"vid_ras", col::vid, {col::v_name, ColumnName(u"v_name1")}},
    };
    // Must stay in the order of `classifiers`: each pass drops the first column, which leaves just
    // the parts after the one being named.
    Columns later_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    for (const auto& [table, part, names] : classifiers) {
        later_parts.erase(later_parts.begin());
        const Lookup entries(folder.read(table), trimmed(part));
        for (Row row : rows) {
            // A row with section 0104 and nothing after it is skipped by the `ved_cl` pass, since
            // its section is filled, and named by the `rasdel` pass. A row with `eco_st` is
            // skipped in each pass and keeps its name.
            if (row[part].isEmpty() || !std::ranges::all_of(row.key(later_parts), &Value::is_empty)) continue;
            const auto entry = entries.find({row[part].trimmed()});
            row[col::eco_name] = entry ? long_name(*entry, names) : QString();
        }
    }
    return rows;
}

// The order of the steps matters. Old totals of kinds go before new ones are made, or the new ones
// would be removed with them, and the printed lines come last so that the new totals get them too.
KeysystemsSteps ExpenseReport::expense_steps(bool takes_chief_administrator) const {
    // The steps run after this method has returned, so they hold this helper by value. It also
    // holds `this`, so the report must outlive its steps. The flags are copied because the change
    // to `vvv_adm1` is meant for this lookup alone.
    const auto administrator = [this, takes_chief_administrator](const KeysystemsExport& run) {
        KeysystemsFlags flags = run.flags;
        if (!takes_chief_administrator) flags.vvv_adm1 = false;
        return flags.administrator(context().kppp());
    };
    return {
        {"common administrator",
         {},
         [administrator](Table rows, KeysystemsExport& run) {
             // With no common administrator the rows keep their own.
             if (const QString common = administrator(run); !common.isEmpty()) rows.fill(col::ved, common);
             return rows;
         }},
        {"no totals of kinds",
         {},
         [](Table rows, KeysystemsExport&) {
             rows.erase_if([](ConstRow row) { return is_total(row) && !row[col::vid].isEmpty(); });
             return rows;
         }},
        {"totals of kinds", flag_is(&KeysystemsFlags::vvv_itog, true),
         [this](Table rows, KeysystemsExport&) {
             const Columns line = rows.has(col::schem_str) ? Columns{col::schem_str} : Columns{};
             return with_kind_totals(rows).sorted_by(line + expense_code_parts + Columns{col::eco_st});
         }},
        {"printed lines",
         {},
         [administrator](Table rows, KeysystemsExport& run) {
             const QString common = administrator(run);
             // The codes written here need three digits of administrator, hence the zeros when
             // there is no common one.
             set_keysystems_lines(rows, common.isEmpty() ? "000" : common);
             // Has to follow the call above, which gives the totals these sections.
             rows.update([](ConstRow row) { return is_total(row) && one_of(row[col::rasd], u"9600", u"7900"); },
                         [](Row row) { row[col::eco_st] = "000"; });
             return rows;
         }},
    };
}

// Lines without a kind, as a scheme that drops the article and the kind makes them, have no totals of kinds: each
// would be the line itself once more.
Table ExpenseReport::with_kind_totals(Table rows) const {
    // Both kinds of totals are taken from these details, before anything is appended to `rows`, so
    // no total is summed into another.
    const Table details = rows.filter([](ConstRow row) { return is_detail(row) && row[col::vid] != u"000"; });
    const auto kind_totals = [&](int digits, const RowTest& over) {
        // Kind 244 counts towards 200 with one digit kept and towards 240 with two.
        const KeptPart kind = prefix(col::vid, digits, QString(3 - digits, u'0'));
        return subtotals(details, {{col::ved, col::rasd, col::cst, kind}, over, details.columns()});
    };
    Table levels = kind_totals(1, {});
    // A kind that ends in 0, such as 240, is its own subgroup, and a total of it would repeat the
    // line.
    levels.append(kind_totals(2, [](ConstRow row) { return slice(row[col::vid], 3, 1) != u"0"; }));
    name_by_kind(levels, folder().read(u"vid_ras"));
    Table articles = subtotals(details, {{col::ved, col::rasd, col::cst}, {}, details.columns()});
    articles.fill(col::vid, "000");
    rows.append(levels);
    rows.append(articles);
    return rows;
}

void ExpenseReport::set_keysystems_lines(Table& rows, const QString& administrator) {
    for (Row row : rows) {
        row[col::str_num] = printed_expense_line(row);
        if (is_detail(row) || !row[col::rasd].isEmpty() || !one_of(int(row[col::str_num]), 200, 450)) continue;
        const QString section = row[col::str_num] == 200 ? "9600" : "7900";
        // Three digits of administrator, four of section and 13 zeros make the 20 of a whole code:
        // 000 and 9600 give 00096000000000000000.
        set_expense_code(row, padded(administrator, 3) + section + QString(13, u'0'));
    }
}

}  // namespace zelmina
