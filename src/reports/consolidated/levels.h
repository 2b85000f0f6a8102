#pragma once

// What the consolidated forms of a budget share in their descriptions: their members, each in the columns of its
// budget's level, and those columns in print.
//
//     form.members = members_by_level(*this, Consolidator::budget_code, u"k_121",
//                                     into_levels(c[4], {c[10], c[13], c[14], c[15]}), {col::str_num},
//                                     on_lines_of(scheme()));

#include "reports/engine/form_description.h"

namespace zelmina {

class creport;

// The columns of the city districts, the municipal districts, the urban and the rural settlements.
struct LevelColumns {
    AmountColumn city_districts, municipal_districts, urban_settlements, rural_settlements;

    std::array<AmountColumn, 4> all() const {
        return {city_districts, municipal_districts, urban_settlements, rural_settlements};
    }
    Columns names() const { return {city_districts, municipal_districts, urban_settlements, rural_settlements}; }
};

// A consolidated budget made of its levels, less the corrections by the members' settlements (МР, ГП, СП), which
// stand apart as the amounts to be excluded. Some forms keep copies of both.
struct ConsolidatedColumns {
    AmountColumn consolidated;
    LevelColumns levels;
    std::vector<AmountColumn> corrections = {};
    std::optional<AmountColumn> excluded = {};
    std::optional<AmountColumn> consolidated_copy = {}, excluded_copy = {};

    void derive(Row line) const;
    // The exclusions are more than the municipal districts and the settlements have together.
    bool excludes_too_much(ConstRow line) const;
};

// Drops the control line when it holds nothing but the corrections of `sides`. A correction takes an amount off one
// level because another level has it too, so each level's correction stays on the control line of a right report;
// what the corrections of a side fail to cancel stands in its consolidated budget and its exclusions, which count.
void drop_balanced_control_lines(Table& lines, const Columns& amounts,
                                 std::initializer_list<const ConsolidatedColumns*> sides);

// The layout of the consolidated results and cash flows: c6 and c7 with their copies c4 and c5, the levels c10 and
// c13 to c15, the corrections c56 to c58.
const ConsolidatedColumns& results_columns();
// Their print: the name, the line code, the КОСГУ, the consolidated budget, its exclusions and the levels.
std::vector<PrintColumn> printed_results();

// Each member's `source` in the column of its level.
LevelMap into_levels(const AmountColumn& source, const LevelColumns& levels);

// The members are the organisations whose budget has a level: a financial body's own budget among them, while a body
// of budgets sums only the others'. The kind of support plays no part, `krn` only as `left_out` says.
MemberSum members_by_level(const creport& report, Consolidator who, QStringView table, LevelMap by_level,
                           Columns sum_by, RowTest rows, MemberRule::LeftOut left_out = MemberRule::LeftOut::nobody);

// The rows of the lines that the scheme has, by the line's number in `key`.
RowTest on_lines_of(const Table& scheme, const IntColumn& key = col::str_num);

// The level columns in print, under their numbers in the official form, each caption after `heading`.
std::vector<PrintColumn> printed_levels(const LevelColumns& levels, const std::array<int, 4>& numbers,
                                        QStringView heading = {});

// One side of a balance in print: its consolidated budget, its exclusions where it has them, and its levels, each
// under the number that its name carries ("c12" is column 12), the captions after `heading`.
std::vector<PrintColumn> printed_side(const ConsolidatedColumns& side, QStringView heading);

}  // namespace zelmina
