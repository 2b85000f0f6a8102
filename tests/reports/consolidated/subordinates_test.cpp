// 0503361, the number of subordinate budget recipients of the consolidated budget.

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn reasons{u"c5"};

class Form361 : public ReportsTest {
protected:
    Form361() { consolidate_as_budget(); }
    const Columns counted{col::str_num, c[3], c[4], reasons, col::calc_mark};
};

TEST_F(Form361, TheMembersCountsLineByLineWithTheTotalsMadeAnewAndNoReasons) {
    store(u"g_161", school, counted, {"12|5|6|Открыт филиал|F", "10|5|6||T", "20|2|2||F"});
    store(u"g_161", library, counted, {"12|7|7||F", "10|999|999||T"});
    store(u"g_161", outsider, counted, {"12|100|100||F"});  // krn "0"
    store(u"g_161", chief, counted, {"12|1000|1000||F"});

    const auto report = open("0503361", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[3], c[4], reasons}),
                ElementsAre("10|12|13|", "11|0|0|", "12|12|13|", "20|2|2|", "30|0|0|", "40|0|0|", "41|0|0|", "42|0|0|",
                            "900|14|15|"));
}

TEST_F(Form361, AnotherOrganisationHasTheLinesLaidOut) {
    const auto report = open("0503361", school);
    report->calculate();
    EXPECT_EQ(report->rows().size(), 9u);
    EXPECT_EQ(report->rows().sum(c[3]), 0);
}

}  // namespace
}  // namespace zelmina
