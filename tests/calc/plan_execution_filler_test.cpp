// 0503737 from postings: the lines find their postings by code, the conditions of the delivered scheme put them into
// the columns of the plan and of the ways of execution.

#include "calc/postings/posting_fields.h"
#include "filler_fixture.h"

namespace zelmina {
namespace {

using col::c;

constexpr IntColumn str_num1{u"str_num1"};
const Columns entry{post::nd,     post::nk,   post::gsum,  post::prik,  post::rasdd,
                    post::rasdd1, post::cstv, post::cstv1, post::col_p1};

class PlanExecutionFiller : public FromPostings {
protected:
    PlanExecutionFiller() {
        put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ"});
        context.rebuild_forms();
    }

    Lines filled(std::initializer_list<int> lines) {
        const Calculation calculation = calculate("k_737");
        return lines_of(calculation.rows.filter([&](ConstRow row) { return std::ranges::count(lines, row[str_num1]); }),
                        {str_num1, c[4], c[5], c[6], c[8]});
    }
};

TEST_F(PlanExecutionFiller, LinesTakeTheirPostingsByCodeAndByTheConditionsOfTheirColumns) {
    const std::string income = "|00000000000000120|00000000000000120|||";
    const std::string services = "|00000000000000131|00000000000000131|||";
    write_postings(entry,
                   {// Incomes: received and refunded, "131" takes every code of "13".
                    "420111510|420531660|1000|33" + services, "420531660|420111510|100|33" + services,
                    "420111510|420531660|10|" + income, "420111510|420531660|7||00000000000000121|00000000000000121|||",
                    // A closing entry of the year.
                    "440130131|420111510|70|33" + services,
                    // The plan of the expense kind 111, its payment, a refund and a withholding.
                    "450410000|450610000|500|33|||111|111|", "430211830|420111610|300||||111|111|",
                    "420111610|430211830|20|33|||111|111|", "430211830|430403000|15|33|||111|111|н",
                    // Money of last years' receivables counts as an expense only against 304 03.
                    "430211830|420111610|40|33|||111|111|н",
                    // Another kind of support.
                    "230211830|220111610|999|33|||111|111|"});
    EXPECT_THAT(filled({30, 40, 201}), ElementsAre("30|0|10|0|0", "40|0|900|0|0", "201|500|280|0|15"));
}

TEST_F(PlanExecutionFiller, AnOutdatedTurnoverFileIsRefused) {
    write_postings({post::nd, post::nk, post::gsum, post::cstv}, {"430211830|420111610|300|111"});
    const Calculation calculation = calculate("k_737");
    EXPECT_EQ(calculation.end, Calculation::End::unchanged);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Возврат: Версия по бухгалтерскому учету устарела. Выполните обновление Тармина.");
}

}  // namespace
}  // namespace zelmina
