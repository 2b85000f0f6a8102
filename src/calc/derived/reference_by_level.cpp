/*
 * Turns the rows of single organisations into rows laid out like the consolidated table.
 * by_budget_level() first moves an organisation's amounts into the columns of its budget's level,
 * then passes the rows of one organisation at a time to one_organisation(), which lays them on the
 * scheme's lines, totals these along the scheme's links and works out the consolidated columns
 * last. A ReferenceLayout steers these steps, so the two variants differ only in their tables of
 * columns. levels_in_force() gives a set of levels that by_budget_level() can take.
 */
#include "calc/derived/reference_by_level.h"

#include <QFileInfo>

#include "app/row_terms.h"
#include "calc/derived/reference_columns.h"
#include "calc/totals/link_totals.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace col387;
using enum BudgetLevel;

// Gives the four moves of one level, from the organisation's own column to the consolidated one.
// For the region in 0503387, c4 goes to c9, f4 to c10, c5 to c29 and f5 to c30.
LevelMap four_columns(BudgetLevel level, AmountColumn approved, AmountColumn approved_federal, AmountColumn executed,
                      AmountColumn executed_federal) {
    return {{c4, level, approved}, {f4, level, approved_federal}, {c5, level, executed}, {f5, level, executed_federal}};
}

LevelMap joined(std::initializer_list<LevelMap> parts) {
    LevelMap map;
    for (const LevelMap& part : parts) map.insert(map.end(), part.begin(), part.end());
    return map;
}

constexpr IntColumn reported{u"reported"};  // the organisation has a row for the line

// A line that the organisation did not report keeps what it has; of the others, as the sign says.
Takes reported_by_znak(ConstRow line) {
    if (line[reported] == 0) return Takes::nothing;
    const QString znak = line[col::znak].trimmed();
    // The sign ">=" is tested before `calc_mark`, so such a line takes the larger amount even when
    // it is not marked as computed. A sum, in contrast, needs both the mark and an empty or "="
    // sign.
    if (znak == u">=") return Takes::larger;
    return (znak.isEmpty() || znak == u"=") && line[col::calc_mark] ? Takes::sum : Takes::nothing;
}

// Starts from the scheme's lines, not from the rows, so a row whose code the scheme lacks is left
// out, and a scheme line without rows stays at zero until the last filter drops it. The links
// `itog` are selected along with the codes because the totalling reads them.
Table one_organisation(const Table& rows, const Table& scheme, const ReferenceLayout& layout) {
    const Columns placed = targets_of(layout.levels);
    Columns taken = Columns{col::str_num, col387::ctr, col::znak, col::calc_mark} + layout.codes;
    for (int pass = 0; pass < layout.passes; ++pass) taken.push_back(col::itog[pass]);
    Table lines = scheme.select(taken);
    lines.add_columns({integer_field(col::org_id), integer_field(col::month_n), integer_field(reported)});
    for (const ColumnName& amount : layout.amounts) lines.add_column(amount_field(amount));
    clear_amounts(lines);

    for (Row line : lines) {
        // The rows' codes were trimmed by by_budget_level(); only the scheme's code still needs it
        // here for the two to match.
        const Table of_line = rows.filter(equals(col387::ctr, line[col387::ctr].trimmed()));
        if (of_line.empty()) continue;
        line[col::org_id] = of_line.back()[col::org_id];
        line[col::month_n] = of_line.back()[col::month_n];
        line[reported] = 1;
        // Several rows of one line add up in the level columns, while the kept columns come from
        // the last row alone: rows with 10 and 5 in c9 and 3 and 3 in c7 give 15 and 3.
        for (const ColumnName& amount : placed) line.set(amount, of_line.sum(amount));
        for (const ColumnName& amount : layout.kept) line.set(amount, of_line.back().value(amount));
    }
    total_by_links(lines,
                   {.passes = layout.passes, .within = {}, .amounts = layout.totalled, .takes = reported_by_znak});

    // Runs after the passes, so that a total line is consolidated from level amounts and
    // exclusions that are already totalled. It overwrites whatever the passes left in these
    // columns. With 100 in c9, 50 in c13, nothing at the other levels and 30 excluded in c7, c5
    // becomes 120.
    for (Row line : lines) {
        for (const auto& [into, levels, less] : layout.consolidated) {
            Decimal sum = 0;
            for (const ColumnName& level : levels) sum += line[AmountColumn(level)];
            line[into] = less ? sum - line[*less] : sum;
        }
    }
    lines.erase_if([&](ConstRow line) { return !has_amounts(line, layout.amounts); });
    return lines.sorted_by({col387::ctr});
}

}  // namespace

// The name c5 has two meanings here. In the members' rows it is the executed amount, which the
// level map moves to c29 and its like; in the result it is the consolidated approved amount. The
// exclusions c7, c8, c27 and c28 are totalled too, since the consolidated columns of a total line
// subtract them.
const ReferenceLayout& layout_0503387() {
    static const ReferenceLayout layout{
        .levels = joined({four_columns(region, c9, c10, c29, c30), four_columns(city_district, c13, c14, c33, c34),
                          four_columns(municipal_district, c19, c20, c39, c40),
                          four_columns(urban_settlement, c21, c22, c41, c42),
                          four_columns(rural_settlement, c23, c24, c43, c44)}),
        .kept = {c7, c8, c27, c28},
        .codes = {rasd0, vid0},
        .passes = 5,
        .totalled = {c5,  c6,  c7,  c8,  c9,  c10, c13, c14, c19, c20, c21, c22, c23, c24,
                     c25, c26, c27, c28, c29, c30, c33, c34, c39, c40, c41, c42, c43, c44},
        .consolidated = {{c5, {c9, c13, c19, c21, c23}, c7},
                         {c6, {c10, c14, c20, c22, c24}, c8},
                         {c25, {c29, c33, c39, c41, c43}, c27},
                         {c26, {c30, c34, c40, c42, c44}, c28}},
        .amounts = {c5,  c6,  c7,  c8,  c9,  c10, c13, c14, c19, c20, c21, c22, c23, c24,
                    c25, c26, c27, c28, c29, c30, c33, c34, c39, c40, c41, c42, c43, c44},
    };
    return layout;
}

// Urban and rural settlements share c9, f9, c15 and f15, so five levels fill four groups of
// columns. The names c5 and f5 are both a source and a target of the level map: executed in the
// members' rows, the region's approved amounts in the result.
const ReferenceLayout& layout_0503387m() {
    static const ReferenceLayout layout{
        .levels = joined({four_columns(region, c5, f5, c11, f11), four_columns(city_district, c7, f7, c13, f13),
                          four_columns(municipal_district, c8, f8, c14, f14),
                          four_columns(urban_settlement, c9, f9, c15, f15),
                          four_columns(rural_settlement, c9, f9, c15, f15)}),
        .kept = {},
        .codes = {},
        .passes = 3,
        .totalled = {c5, c7, c8, c9, c11, c13, c14, c15, f5, f7, f8, f9, f11, f13, f14, f15},
        .consolidated = {{c4, {c5, c7, c8, c9}},
                         {f4, {f5, f7, f8, f9}},
                         {c10, {c11, c13, c14, c15}},
                         {f10, {f11, f13, f14, f15}}},
        .amounts = {c4, c5, c7, c8, c9, c10, c11, c13, c14, c15, f4, f5, f7, f8, f9, f10, f11, f13, f14, f15},
    };
    return layout;
}

Table by_budget_level(const Table& members, const Table& scheme, const std::set<BudgetLevel>& in_force,
                      const ReferenceLayout& layout) {
    // A level outside `in_force` is turned into `none`, which has no entry in the level map.
    const auto level_of = [&](ConstRow row) {
        const BudgetLevel level = level_of_code(row[col::inn]);
        return in_force.contains(level) ? level : none;
    };
    Table placed =
        place_by_level(members.filter([](ConstRow row) { return row[col::org_id] != 0; }), level_of, layout.levels);
    for (Row row : placed) row[col387::ctr] = row[col387::ctr].trimmed();

    Table result;
    for (const Table& organisation : placed.group_by({col::org_id})) {
        Table lines = one_organisation(organisation, scheme, layout);
        // The result takes its fields from the first organisation's table, since the layout
        // decides which ones there are.
        if (result.fields().empty()) result = lines.structure();
        result.append(lines);
    }
    // With no organisation at all the result has no fields to select from and goes back without
    // columns. When organisations were there but none of their lines held an amount, the fields
    // exist and the caller gets an empty table with the usual columns.
    return result.empty() && result.fields().empty()
               ? result
               : result.select(Columns{col::month_n, col::org_id, col387::ctr} + layout.codes + layout.amounts +
                               Columns{col::str_num});
}

std::optional<std::set<BudgetLevel>> levels_in_force(const YearFolder& folder) {
    const QString path = resolve_path(folder.path(), QStringLiteral("NEWVOC/org_svv.dbf"));
    // No file and a file without a recognised level are different answers: the first gives
    // nullopt, the second an empty set, under which by_budget_level() would put no organisation at
    // any level.
    if (!QFileInfo::exists(path)) return std::nullopt;
    std::set<BudgetLevel> levels;
    for (ConstRow row : read_dbf(path)) {
        const BudgetLevel level = level_of_code(row[col::inn]);
        if (level != none) levels.insert(level);
    }
    return levels;
}

}  // namespace zelmina
