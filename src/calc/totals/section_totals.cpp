/*
 * Recomputes, for the last of several report sections, the lines that are fed from more than one
 * section or link. The entered lines of all sections go into one pool under common column names,
 * get their links from the scheme and are rolled up pass by pass. From the pool only the shared
 * lines of the last section are taken, and they replace the rows with the same numbers in a copy
 * of that section.
 */
#include "calc/totals/section_totals.h"

#include <map>
#include <set>

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/roll_up.h"

namespace zelmina {
namespace {

constexpr int passes = 5;

// Expenses under the column names of incomes.
Table as_incomes(Table expenses) {
    // Expenses and incomes must share the code, name and balance columns before they are pooled,
    // because the totals take and sum them under one name.
    expenses.add_columns({text_field(col::kod, 23), text_field(col::k_name, 254), amount_field(col::saldo)});
    for (Row row : expenses) {
        row[col::kod] = expense_code(row) + row[col::eco_st];
        row[col::k_name] = row[col::eco_name];
        if (row.has(col::p_saldo)) row[col::saldo] = row[col::p_saldo];
    }
    return expenses;
}

// The rows of the lines that the scheme does not compute; it computes the others anew from these.
Table pool_entered_lines(const Table& scheme, const std::vector<Table>& sections) {
    const Lookup lines(scheme, {col::rasdel, col::str_num});
    Table pool = sections.front().structure();
    pool.add_columns({integer_field(col::rasdel), text_field(col::maska, 20), text_field(col::schem_str, 10)});
    for (int rasdel = 1; rasdel <= int(sections.size()); ++rasdel) {
        Table rows = sections[rasdel - 1].filter([&](ConstRow row) {
            const auto line = lines.find({rasdel, row[col::str_num]});
            // A row whose line the scheme lacks is dropped too, not only the computed ones;
            // leaving computed rows in would count their parts twice.
            return line && !(*line)[col::calc_mark];
        });
        rows.add_column(integer_field(col::rasdel));
        rows.fill(col::rasdel, rasdel);
        pool.append(rasdel == 2 ? as_incomes(rows) : rows);
    }
    return pool;
}

// The lines that are fed from more than one section or through more than one link.
std::set<int> shared_targets(const Table& scheme, int last_section) {
    std::map<int, std::set<std::pair<int, int>>> feeders;
    for (ConstRow line : scheme) {
        if (line[col::rasdel] > last_section) continue;
        for (int pass = 0; pass < passes; ++pass) {
            const int link = line.get(col::itog[pass]).value_or(0);
            if (link != 0) feeders[std::abs(link)].emplace(line[col::rasdel], pass);
        }
    }
    std::set<int> targets;
    for (const auto& [target, from] : feeders) {
        if (from.size() > 1) targets.insert(target);
    }
    return targets;
}

}  // namespace

Table itog_click123(const Table& scheme, const std::vector<Table>& sections, const ColumnName& mask_column) {
    Table captions = scheme;
    captions.add_columns({text_field(col::maska, 20), text_field(col::schem_str, 10)});
    for (Row line : captions) {
        line.set(col::maska, mask_column.empty() ? Value("") : line.value(mask_column));
        line[col::schem_str] = str_templ(line.get(scheme_col::str_voc).value_or(0));
    }
    const Lookup lines(captions, {col::str_num});

    Table pool = pool_entered_lines(scheme, sections);
    take_links(pool, lines);
    pool = roll_up(pool, lines,
                   {.passes = passes,
                    .within = {col::org_id, col::month_n},
                    .from_line = {col::kod, col::k_name, col::rasdel, col::maska, col::schem_str}});

    const int last_section = int(sections.size());
    const std::set<int> targets = shared_targets(scheme, last_section);
    // A total has the `rasdel` of its own line, not of its parts, so shared lines that belong to
    // earlier sections drop out here.
    const Table computed = pool.filter(
        [&](ConstRow row) { return row[col::rasdel] == last_section && targets.contains(row[col::str_num]); });

    const Lookup computed_lines(computed, {col::str_num});
    Table result = sections.back();
    // Only lines that got a computed row lose their old one; a shared line that nothing fed keeps
    // the row it had.
    result.erase_if([&](ConstRow row) { return computed_lines.contains({row[col::str_num]}); });
    for (ConstRow line : computed) {
        const Row row = result.append(line);
        if (row.has(col::eco_name)) row[col::eco_name] = line[col::k_name];
    }
    return result;
}

}  // namespace zelmina
