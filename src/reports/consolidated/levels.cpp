/*
 * Computes the consolidated budget from its level columns and corrections, and builds the member
 * rules and print columns that go with them. A form lays its members out through into_levels and
 * members_by_level, then calls derive on its lines once their level amounts are final. The later
 * steps read what derive wrote: excludes_too_much compares the exclusions, and the print builders
 * show the derived columns beside the levels. LevelColumns::all() sets the order of the levels
 * throughout, so captions and numbers must follow it.
 */
#include "reports/consolidated/levels.h"

#include <algorithm>
#include <set>

#include "app/context.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"

namespace zelmina {

// Corrections are added with their own sign, and the exclusions show them reversed. Levels of 100
// and 50 with a correction of -30 give a consolidated 120 and exclusions of 30. Without
// corrections the result is the plain sum of the levels. The levels must be final first, since
// nothing here follows later changes to them.
void ConsolidatedColumns::derive(Row line) const {
    Decimal corrected = 0;
    for (const AmountColumn& correction : corrections) corrected += line[correction];
    Decimal sum = corrected;
    for (const AmountColumn& level : levels.all()) sum += line[level];
    line[consolidated] = sum;
    if (excluded) line[*excluded] = -corrected;
    if (consolidated_copy) line[*consolidated_copy] = sum;
    if (excluded_copy) line[*excluded_copy] = -corrected;
}

// Reads the exclusions that derive stored, so it must run after it. Exclusions of 50 against 30,
// 10 and 5 exceed 45 and give true; equality gives false, as does a side without an exclusions
// column.
bool ConsolidatedColumns::excludes_too_much(ConstRow line) const {
    return excluded && abs(line[*excluded]) > abs(line[levels.municipal_districts]) +
                                                  abs(line[levels.urban_settlements]) +
                                                  abs(line[levels.rural_settlements]);
}

void drop_balanced_control_lines(Table& lines, const Columns& amounts,
                                 std::initializer_list<const ConsolidatedColumns*> sides) {
    Columns counted = amounts;
    // With the corrections left out of the count, -30 and +30 alone do not hold the line. With -30
    // and +20, derive leaves -10 in the consolidated column, which keeps the line provided
    // `amounts` names that column.
    for (const ConsolidatedColumns* side : sides)
        std::erase_if(counted,
                      [&](const ColumnName& column) { return std::ranges::count(side->corrections, column) > 0; });
    lines.erase_if([&](ConstRow line) { return is_control_line(line) && !has_amounts(line, counted); });
}

// Covers one source column; a form with several joins the maps, as k_320s does for its opening and
// closing amounts.
LevelMap into_levels(const AmountColumn& source, const LevelColumns& levels) {
    return {{source, BudgetLevel::city_district, levels.city_districts},
            {source, BudgetLevel::municipal_district, levels.municipal_districts},
            {source, BudgetLevel::urban_settlement, levels.urban_settlements},
            {source, BudgetLevel::rural_settlement, levels.rural_settlements}};
}

MemberSum members_by_level(const creport& report, Consolidator who, QStringView table, LevelMap by_level,
                           Columns sum_by, RowTest rows, MemberRule::LeftOut left_out) {
    return {.consolidator = who,
            .rule = {.left_out = left_out,
                     .with_level = true,
                     .head_too = report.context().OrgType() == OrganisationType::financial_body},
            .tables = {table.toString()},
            .rows = std::move(rows),
            .sum_by = std::move(sum_by),
            .by_level = std::move(by_level)};
}

RowTest on_lines_of(const Table& scheme, const IntColumn& key) {
    std::set<int> lines;
    for (ConstRow line : scheme) lines.insert(line[key]);
    // The set is captured by value, so the test outlives this call and does not follow later
    // changes to the scheme. An empty scheme lets no row through.
    return [lines, key](ConstRow row) { return lines.contains(row[key]); };
}

std::vector<PrintColumn> printed_levels(const LevelColumns& levels, const std::array<int, 4>& numbers,
                                        QStringView heading) {
    const std::array<QStringView, 4> captions{u"бюджеты городских округов", u"бюджеты муниципальных районов",
                                              u"бюджеты городских поселений", u"бюджеты сельских поселений"};
    std::vector<PrintColumn> printed;
    for (std::size_t k = 0; k < 4; ++k) {
        QString caption = heading.toString() + captions[k].toString();
        // Only a caption standing alone starts with a capital; after a heading it stays in lower
        // case.
        if (heading.isEmpty()) caption[0] = caption[0].toUpper();
        printed.push_back(numbered(print_amount(levels.all()[k], caption), numbers[k]));
    }
    return printed;
}

namespace {

int number_of(const ColumnName& column) {
    // Drops the first character and reads the rest; toInt gives 0 when that is not a number.
    return column.name().mid(1).toInt();
}

}  // namespace

std::vector<PrintColumn> printed_side(const ConsolidatedColumns& side, QStringView heading) {
    const QString caption = heading.toString();
    std::vector<PrintColumn> printed{numbered(print_amount(side.consolidated, caption + u"консолидированный бюджет"_s),
                                              number_of(side.consolidated))};
    // A side without exclusions goes straight on to its levels: the opening side of k_320s prints
    // 5, 8, 11, 12, 13.
    if (side.excluded) {
        printed.push_back(numbered(print_amount(*side.excluded, caption + u"суммы, подлежащие исключению"_s),
                                   number_of(*side.excluded)));
    }
    std::array<int, 4> numbers;
    for (std::size_t k = 0; k < 4; ++k) numbers[k] = number_of(side.levels.all()[k]);
    for (PrintColumn& level : printed_levels(side.levels, numbers, heading)) printed.push_back(std::move(level));
    return printed;
}

const ConsolidatedColumns& results_columns() {
    using col::c;
    static const ConsolidatedColumns columns{
        .consolidated = c[6],
        .levels = {c[10], c[13], c[14], c[15]},
        .corrections = {AmountColumn(u"c56"), AmountColumn(u"c57"), AmountColumn(u"c58")},
        .excluded = c[7],
        .consolidated_copy = c[4],
        .excluded_copy = c[5]};
    return columns;
}

// Prints the copies c4 and c5, not c6 and c7, so derive must have filled them.
std::vector<PrintColumn> printed_results() {
    std::vector<PrintColumn> printed{print_name(col::k_name, u"Наименование показателя"),
                                     print_code(col::str_num, u"Код строки"), print_code(col::str_kod, u"Код по КОСГУ"),
                                     numbered(print_amount(col::c[4], u"Консолидированный бюджет"), 4),
                                     numbered(print_amount(col::c[5], u"Суммы, подлежащие исключению"), 5)};
    for (PrintColumn& level : printed_levels(results_columns().levels, {10, 13, 14, 15})) {
        printed.push_back(std::move(level));
    }
    return printed;
}

}  // namespace zelmina
