#include "calc/by_level.h"
#include "calc/derived/reference_by_level.h"
#include "calc/derived/reference_columns.h"
#include "support/tables.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace col387;
using enum BudgetLevel;

Table members_of(const Lines& lines) {
    return table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(ctr, 5),
                     text_field(col::inn, 12), amount_field(c4), amount_field(f4), amount_field(c5), amount_field(f5),
                     amount_field(c7), amount_field(c8), amount_field(c27), amount_field(c28)},
                    lines);
}

// Lines 10 and 20 add into the total 30; line 40 is "of which" of 30 and 50 keeps the larger.
Table scheme_of(const Lines& lines) {
    return table_of({integer_field(col::str_num), text_field(ctr, 10), text_field(rasd0, 10), text_field(vid0, 10),
                     text_field(col::znak, 2), logical_field(col::calc_mark), integer_field(col::itog[0]),
                     integer_field(col::itog[1]), integer_field(col::itog[2]), integer_field(col::itog[3]),
                     integer_field(col::itog[4])},
                    lines);
}

const Table scheme = scheme_of(
    {"10|00100|0102|121||F|30", "20|00200|0103|122||F|30", "30|00300|||=|T", "40|00400||||F|50", "50|00500|||>=|F"});
const std::set<BudgetLevel> all_levels{region,           city_district,    municipal_district,
                                       rural_settlement, urban_settlement, federal};

TEST(PlaceByLevel, EachRowFillsOnlyTheColumnsOfItsLevel) {
    const Table rows = members_of(
        {"1|3|00100|3|100|30|80|20|10|0|5|0", "2|3|00100|4|7|0|6|0|1|0|0|0", "3|3|00100|6|900|0|900|0|0|0|0|0"});
    const LevelMap map{{c4, municipal_district, c19},
                       {c4, rural_settlement, c23},
                       {c7, municipal_district, ckor71, LevelPlacement::negated},
                       {c7, rural_settlement, ckor73, LevelPlacement::negated}};
    const Table placed = place_by_level(
        rows, [](ConstRow row) { return level_of_code(row[col::inn]); }, map);
    EXPECT_FALSE(placed.has(c4));
    EXPECT_FALSE(placed.has(c7));
    EXPECT_THAT(lines_of(placed, {col::org_id, c19, c23, ckor71, ckor73, c5}),
                ElementsAre("1|100|0|-10|0|80", "2|0|7|0|-1|6", "3|0|0|0|0|900"));
}

TEST(PlaceByLevel, LevelCodesAreTheOnesToSixOfTheDirectory) {
    const std::pair<const char16_t*, BudgetLevel> cases[] = {
        {u"2", city_district}, {u" 5 ", urban_settlement}, {u"6", federal}, {u"0", none}, {u"7", none}, {u"", none},
        {u"9801", none}};
    for (const auto& [code, level] : cases)
        EXPECT_EQ(level_of_code(code), level) << QStringView(code).toString().toStdString();
}

// A city district's 100 approved with 30 federal, of which 10 is excluded: 90 and 30 in the consolidated budget.
TEST(ByBudgetLevel, TheConsolidatedColumnsAreTheLevelsLessTheExclusions) {
    const Table result =
        by_budget_level(members_of({"5|3|00100|2|100|30|40|0|10|0|0|0"}), scheme, all_levels, layout_0503387());
    EXPECT_THAT(lines_of(result, {col::org_id, ctr, rasd0, c13, c14, c33, c5, c6, c25, c7}),
                ElementsAre("5|00100|0102|100|30|40|90|30|40|10"));
}

TEST(ByBudgetLevel, OrganisationsComeInTurnEachByLineCode) {
    const Table result = by_budget_level(members_of({"9|3|00200|3|5|0|0|0|0|0|0|0", "4|3|00200|5|2|0|0|0|0|0|0|0",
                                                     "4|3|00100|4|1|0|0|0|0|0|0|0", "4|3|00300|4|0|0|0|0|0|0|0|0"}),
                                         scheme, all_levels, layout_0503387());
    // Organisation 4 reported the total 00300, so it is totalled: 1 rural and 2 urban settlement. 9 did not.
    EXPECT_THAT(lines_of(result, {col::org_id, ctr, c19, c21, c23, c5, col::str_num}),
                ElementsAre("4|00100|0|0|1|1|10", "4|00200|0|2|0|2|20", "4|00300|0|2|1|3|30", "9|00200|5|0|0|5|20"));
}

// The larger of its own amount and the parts' sum, by absolute value; a tie goes to the sum.
TEST(ByBudgetLevel, AnOfWhichLineKeepsTheLargerAbsoluteValue) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"100", "-150", "-150"}, {"-200", "150", "-200"}, {"150", "-150", "-150"}};
    for (const auto& [own, parts, expected] : cases) {
        const Table result = by_budget_level(members_of({std::string("1|3|00500|2|") + own + "|0|0|0|0|0|0|0",
                                                         std::string("1|3|00400|2|") + parts + "|0|0|0|0|0|0|0"}),
                                             scheme, all_levels, layout_0503387());
        EXPECT_EQ(lines_of(result, {ctr, c13}).back(), std::string("00500|") + expected) << own << ' ' << parts;
    }
}

// Lines 10 and 20 add into 30 in the first pass and 30 into 60 in the second: the exclusions are totalled with the
// levels, a total's own exclusion gives way to its parts', and each line's consolidated budget is its own levels less
// its own exclusions.
TEST(ByBudgetLevel, TotalsOfLaterPassesCarryTheExclusionsOfTheirParts) {
    const Table two_passes =
        scheme_of({"10|00100||||F|30", "20|00200||||F|30", "30|00300|||=|T|0|60", "60|00600|||=|T"});
    const Table result =
        by_budget_level(members_of({"7|3|00100|3|100|10|80|5|20|0|8|0", "7|3|00200|3|50|0|40|0|5|0|0|0",
                                    "7|3|00300|3|0|0|0|0|3|0|0|0", "7|3|00600|3|0|0|0|0|0|0|0|0"}),
                        two_passes, all_levels, layout_0503387());
    EXPECT_THAT(lines_of(result, {ctr, c19, c20, c39, c40, c7, c27, c5, c6, c25, c26}),
                ElementsAre("00100|100|10|80|5|20|8|80|10|72|5", "00200|50|0|40|0|5|0|45|0|40|0",
                            "00300|150|10|120|5|25|8|125|10|112|5", "00600|150|10|120|5|25|8|125|10|112|5"));
}

TEST(ByBudgetLevel, WhatPlacesNothingStillExcludes) {
    // Level 6 and a level that the directory does not list place nothing; the exclusion of the last row of a line
    // is taken, not summed; a line without any amount is left out.
    const std::set<BudgetLevel> without_rural{city_district, municipal_district, urban_settlement};
    const Table result = by_budget_level(
        members_of({"1|3|00100|6|100|0|100|0|3|0|0|0", "1|3|00100|4|50|0|0|0|4|0|0|0", "1|3|00200|2|0|0|0|0|0|0|0|0"}),
        scheme, without_rural, layout_0503387());
    EXPECT_THAT(lines_of(result, {ctr, c13, c23, c7, c5, c25}), ElementsAre("00100|0|0|4|-4|0"));
}

// The regional layout has the settlements of both kinds in one column and knows no exclusions.
TEST(ByBudgetLevel, TheRegionalLayoutJoinsTheSettlements) {
    const Table result = by_budget_level(
        members_of({"1|6|00100|4|10|1|8|0|99|0|0|0", "2|6|00100|5|20|2|16|4|0|0|0|0", "3|6|00100|1|7|0|0|0|0|0|0|0"}),
        scheme, all_levels, layout_0503387m());
    EXPECT_FALSE(result.has(c7) && result.has(c27));
    EXPECT_THAT(lines_of(result, {col::org_id, c9, f9, c15, f15, c5, c4, c10}),
                ElementsAre("1|10|1|8|0|0|10|8", "2|20|2|16|4|0|20|16", "3|0|0|0|0|7|7|0"));
}

}  // namespace
}  // namespace zelmina
