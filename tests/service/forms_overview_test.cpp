#include <gmock/gmock.h>

#include "service/operational_data.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::ElementsAre;

constexpr AmountColumn c2{u"c2"}, plan{u"plan"}, fact{u"fact"};

// A library that works on the budget and on its own income under one INN, and a school. Organisation 99 has left
// the directory but its rows are still in the tables.
class FormsOverviewTest : public testing::Test, public StarterContext {
protected:
    FormsOverviewTest() {
        put(u"org", {col::id, col::inn, col::plat_mark, col::org_name, col::full_name},
            {"1|7700000001|БД|Библиотека|", "2|7700000001|ПДД||Библиотека \"Чтение\"", "3|7700000003|БД|Школа|"});
        // 0503175, section 1: the library's budget side owes 5.00, its income side wrote a line of nothing, the
        // school has only November, and the organisation that left owes 3.00.
        put(u"g1_175", {col::org_id, col::month_n, c2},
            {"1|12|2.00", "1|12|3.00", "2|12|0.00", "3|11|7.00", "99|12|3.00"});
        // 0503127b, income: the library's plan and its execution cancel out across the columns; November's lines of
        // the school count for nothing in December.
        put(u"bdoh_127", {col::org_id, col::month_n, plan, fact}, {"1|12|5.00|-5.00", "3|11|1.00|1.00"});
    }

    Lines shown(const FormsOverview& overview) const { return lines_of(overview.rows); }
};

TEST_F(FormsOverviewTest, MarksFormsWithAmountsZeroOrAbsentForEachOrganisation) {
    // Every organisation that has rows, also one that the directory lacks, which comes first. The rest go by kind of
    // support and then by id.
    const FormsOverview all = forms_overview(context, 12, std::nullopt);
    EXPECT_THAT(all.organisations,
                ElementsAre("? 99_", "7700000001_БД Библиотека", "7700000001_ПДД Библиотека Чтение"));
    EXPECT_THAT(shown(all),
                ElementsAre("0503127b-ДОХОДЫ||0|", "Раздел 1-Сведения о неисполненных бюджетных обязательствах|+|+|0"));

    // Only the organisations asked for: a form that none of them has saved is not listed.
    const FormsOverview school = forms_overview(context, 11, std::vector{3});
    EXPECT_THAT(school.organisations, ElementsAre("7700000003_БД Школа"));
    EXPECT_THAT(shown(school),
                ElementsAre("0503127b-ДОХОДЫ|+", "Раздел 1-Сведения о неисполненных бюджетных обязательствах|+"));

    EXPECT_THAT(shown(forms_overview(context, 10, std::nullopt)), testing::IsEmpty());
}

// Debtors and creditors share one table: each line counts for the form of its side alone, so that the library's
// debtors of 4.00 make a "+" while its creditors, who owe nothing, make a "0", and the school's creditors' line makes
// no debtors' form of its own.
TEST_F(FormsOverviewTest, CountsALineOfDebtsForTheFormOfItsSide) {
    put(u"g1_175", {col::org_id}, {});
    put(u"bdoh_127", {col::org_id}, {});
    put(u"g_169", {col::org_id, col::month_n, ColumnName(u"dk"), ColumnName(u"rasdeln"), c2},
        {"1|12|д|1|4.00", "1|12|к|1|0.00", "3|12|к|1|-2.50"});

    const FormsOverview both = forms_overview(context, 12, std::vector{1, 3});
    EXPECT_THAT(both.organisations, ElementsAre("7700000001_БД Библиотека", "7700000003_БД Школа"));
    EXPECT_THAT(shown(both), ElementsAre("0503169.1-ДЕБИТОРЫ|+|", "0503169.1-КРЕДИТОРЫ|0|+"));
}

}  // namespace
}  // namespace zelmina
