#include "calc/budget_consolidation.h"

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "support/context.h"
#include "support/settlements_as_members.h"
#include "table/field.h"

namespace zelmina {
namespace {

using testing::ElementsAre;
using enum BudgetLevel;

// A member's level is the level row that its `sv_id` names. Here two rows have the code of the rural settlements,
// and the member of the second is one all the same; an `sv_id` that names no row, or 0, is no level.
TEST(MemberLevels, FollowTheLevelRowThatTheMemberNames) {
    StarterContext t;
    t.put(u"org_sv", {col::id, col::inn}, {"1|3", "2|4", "7|4", "9|"});
    t.put(u"org", {col::id, col::inn, ColumnName(u"sv_id")},
          {"1|9801|1", "2|9802|2", "3|9803|7", "4|9804|8", "5|9805|0", "6|9806|9"});
    const MemberLevels levels(t.folder());
    const std::pair<int, BudgetLevel> cases[] = {{1, municipal_district},
                                                 {2, rural_settlement},
                                                 {3, rural_settlement},
                                                 {4, none},
                                                 {5, none},
                                                 {6, none},
                                                 {99, none}};
    for (const auto& [org_id, level] : cases) EXPECT_EQ(levels.of(org_id), level) << org_id;
}

TEST(MemberLevels, SumEachLevelIntoItsOwnColumns) {
    const AmountColumn amount{u"amount"}, c67{u"c67"}, c68{u"c68"}, c69{u"c69"};
    const Table rows = table_of({integer_field(col::org_id), integer_field(col::str_num), amount_field(amount)},
                                {"1|10|100", "2|10|30", "3|10|7", "2|20|-5", "4|20|1000", "1|10|0.5"});
    StarterContext t;
    t.put(u"org", {col::id, col::inn, ColumnName(u"sv_id")}, {"1|9801|3", "2|9802|4", "3|9803|5", "4|9804|2"});
    const Table summed = sum_by_level(rows, MemberLevels(t.folder()),
                                      {{amount, municipal_district, c67},
                                       {amount, urban_settlement, c68},
                                       {amount, rural_settlement, c69, LevelPlacement::negated}},
                                      {col::str_num});
    // The city district's 1000 has no column; its line is there with nothing.
    EXPECT_THAT(lines_of(summed, {col::str_num, c67, c68, c69}), ElementsAre("10|100.5|7|-30", "20|0|0|5"));
}

TEST(MemberLevels, BudgetElementsNameTheLocalLevels) {
    const std::pair<int, BudgetLevel> cases[] = {
        {4, city_district}, {5, municipal_district}, {10, rural_settlement}, {13, urban_settlement}, {2, none},
        {0, none}};
    for (const auto& [element, level] : cases) EXPECT_EQ(level_of_element(element), level) << element;
}

// Last year's December certificates of the settlements' budgets, under this year's ids and levels. The district's
// own certificate is not a member's; the settlements' administrations', which declare the district's transfer that
// they administer, are, with no level of their own, unless their `krn` of "0" leaves them out.
// Last year's members are those whose `krn` the form's rule admits, as this year's are: here settlement 14 had "0".
TEST(MemberLevels, LastYearsSettlementsComeUnderThisYearsIds) {
    DemoContext finance(demo::Role::financial_body);
    count_the_settlements_as_members(finance.folder());
    YearFolder last_year(finance.files.last_year_path(), YearFolder::Options{.durable = false});
    count_the_settlements_as_members(last_year);
    last_year.transact([&](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, 14)}, [](Row row) { row[TextColumn(u"krn")] = "0"; });
    });
    finance.folder().transact([&](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, 13)}, [](Row row) { row[col::id] = 31; });
    });
    const Organisation head = Organisations(finance.folder()).at(demo::budget_id);
    const auto settled = [&](MemberRule::LeftOut left_out, MemberLevels* levels = nullptr) {
        const Table rows = last_years_settlements(finance.context, head,
                                                  {.mapping = settlement_col::z_317,
                                                   .account = SettlementRule::Account::f_chet_of_any_kind,
                                                   .parties = SettlementRule::Parties::of_own_budget},
                                                  left_out, levels);
        return lines_of(rows, {col::org_id, col::month_n, settlement_col::credit});
    };
    MemberLevels levels(finance.folder());
    EXPECT_THAT(settled(MemberRule::LeftOut::nobody, &levels),
                ElementsAre("31|12|350000", "14|12|700000", "17|12|350000", "18|12|700000"));
    EXPECT_EQ(levels.of(31), rural_settlement);
    EXPECT_EQ(levels.of(14), urban_settlement);
    EXPECT_EQ(levels.of(13), none);
    EXPECT_EQ(levels.of(demo::settlements[0].administration_id), none);
    EXPECT_THAT(settled(MemberRule::LeftOut::krn_zero), ElementsAre("31|12|350000"));
}

}  // namespace
}  // namespace zelmina
