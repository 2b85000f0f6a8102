// 0503721, the institution's financial results.

#include "calc/postings/posting_fields.h"
#include "reports/engine/batch.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;

const Columns results{col::str_num, col::c[4], col::c[5], col::c[6], col::c[7]};
constexpr FlagColumn flag_column{u"flag"};

class Form721 : public InstitutionsTest {
protected:
    // "str_num|c4|c5|c6|c7" of these lines of the report.
    std::vector<std::string> lines(const creport& report, const std::vector<int>& numbers) {
        return lines_of(report.rows().filter([&](ConstRow row) {
            return std::ranges::find(numbers, row[col::str_num]) != numbers.end();
        }),
                        results);
    }
};

TEST_F(Form721, PostingsUnderTheInstructionFillTheLinesOfTheirKosguAndKindOfSupport) {
    post_entries({nd, nk, gsum, prik, col::inn},
                 {
                     "440120211|430302000|1000|33|7700000001",   // wages under the state task,
                     "430302000|440120211|100|33|7700000001",    // less a reversal,
                     "540120226|530201000|200||7700000001",      // services bought from a target subsidy,
                     "220111510|240110131|300|1933|7700000001",  // a fee: the debit's kind chooses the column
                     "440120211|430302000|999|191|7700000001",   // another instruction
                     "440130000|440120211|5000|33|7700000001",   // the result closed: nothing
                     "440120211|440130000|7000|33|7700000001",
                 });
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {10, 40, 150, 160, 170, 300}),
                ElementsAre("10|0|0|300|300", "40|0|0|300|300", "150|200|900|0|1100", "160|0|900|0|900",
                            "170|200|0|0|200", "300|-200|-900|300|-800"));
}

// The printed lines carry the form's codes of three digits, as the balance prints its own: 010, 030 ... 300.
TEST_F(Form721, PrintsTheLineCodesOfTheForm) {
    post_entries({nd, nk, gsum, prik, col::inn}, {"220111510|240110131|300|1933|7700000001"});
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    const Table printed = report->print_proc(report->rows()).tables.front();
    EXPECT_THAT(lines_of(printed.filter([](ConstRow row) { return one_of(row[col::c[7]], Decimal(300)); }),
                         {col::str_num, col::c[6], col::c[7]}),
                ElementsAre("010|300|300", "040|300|300", "300|300|300"));
}

TEST_F(Form721, TheCostOfServicesSoldIsAnExpenseAndTheCostOfGoodsLowersTheirIncome) {
    post_entries({nd, nk, gsum, prik, col::inn},
                 {
                     "220531560|240110131|1000|33|7700000001",  // the services sold,
                     "210960226|230226000|600|33|7700000001",   // what a contractor did for them,
                     "240110131|210960226|600|33|7700000001",   // charged to their income;
                     "240110131|210537440|150|33|7700000001",   // the goods sold lower it
                 });
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {40, 170, 300}), ElementsAre("40|0|0|850|850", "170|0|0|600|600", "300|0|0|250|250"));
}

TEST_F(Form721, PostingsOnATotalKosguAreListedAndLeaveTheirPairOfAccountsOut) {
    put(u"tspgs", {st, col::rasdel, col::calc_mark}, {"210|2|T", "211|2|"});
    post_entries({nd, nk, gsum, prik, cstv, col::inn},
                 {"440120210|430302000|70|33|111|7700000001", "440120210|430302000|30|33||7700000001",
                  "440120211|430302000|40|33|111|7700000001"});
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_EQ(dialogs.listings[0].title, "По данным проводкам с итоговыми КОСГУ данные не попадут в отчет");
    EXPECT_EQ(dialogs.listings[0].rows.size(), 1u);
    EXPECT_THAT(lines(*report, {160}), ElementsAre("160|0|40|0|40"));
}

TEST_F(Form721, ReversedSettlementsWithOtherCreditorsLeaveOnlyTheirDifference) {
    post_entries({nd, nk, gsum, prik, im, col::inn},
                 {
                     // Of the group 2401 the debits exceed the credits by 300, which the first debit carries.
                     "240110131|230406000|500|33|-возврат|7700000001",
                     "230406000|240110152|200|33|-возврат|7700000001",
                     // Equal sums leave nothing of the group 4401.
                     "440110131|430406000|80|33|-возврат|7700000001",
                     "430406000|440110152|80|33|-возврат|7700000001",
                     // Without the mark the posting stands.
                     "230406000|240110152|25|33|зачет|7700000001",
                 });
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {40, 60}), ElementsAre("40|0|0|-300|-300", "60|0|0|25|25"));
}

TEST_F(Form721, AControlledTotalTypedByHandMustBeSpreadOverItsLines) {
    store(u"k_721", school, results, {"90|0|100|0|0", "92|0|60|0|0"});
    const auto report = open("0503721");
    EXPECT_THAT(lines(*report, {10, 90}), ElementsAre("10|0|100|0|100", "90|0|100|0|100"));
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Выделенные суммы должны быть расписаны по строкам");

    // A batch saves it, and says what is wrong.
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503721")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.ГМЗ(Расписать суммы по сч.40110172)");

    // Spread whole, or left to the lines, it is saved.
    store(u"k_721", school, results, {"90|0|100|0|0", "91|0|40|0|0", "92|0|60|0|0"});
    EXPECT_TRUE(open("0503721")->save_click().done);
    store(u"k_721", school, results, {"92|0|60|0|0"});
    const auto summed = open("0503721");
    EXPECT_THAT(lines(*summed, {90}), ElementsAre("90|0|60|0|60"));
    EXPECT_TRUE(summed->save_click().done);
}

// A line with ">=" is at least the sum of its parts, column by column; a masked cell is empty and the total is that of
// the cells shown; the control line stays only while it holds anything.
TEST_F(Form721, TotalsKeepTheLargerOfOwnAndPartsMaskCellsAndDropAnEmptyControlLine) {
    put(u"templ721", {col::str_num, col::calc_mark, flag_column, col::znak, col::maska, col::itog[0]},
        {"10|T|F|>=|999|0", "11|F|F||999|10", "20|F|F||x9x|0", "999|F|F||999|0"});
    for (const auto& [control, expected] :
         {std::pair{"999|0|0|0|0", Lines{"10|80|-90|0|-10", "11|80|-80|0|0", "20|0|7|0|7"}},
          std::pair{"999|0|0|0.01|0", Lines{"10|80|-90|0|-10", "11|80|-80|0|0", "20|0|7|0|7", "999|0|0|0.01|0.01"}}}) {
        store(u"k_721", school, results, {"10|50|-90|0|0", "11|80|-80|0|0", "20|5|7|1|0", control});
        EXPECT_THAT(lines_of(open("0503721")->rows(), results), testing::ElementsAreArray(expected)) << control;
    }
}

TEST_F(Form721, TheFounderAddsUpItsMembersWithoutTheLeftOut) {
    store(u"k_721", school, results, {"160|0|10|0|10"});
    store(u"k_721", library, results, {"160|0|5|0|5"});
    store(u"k_721", outsider, results, {"160|0|1000|0|1000"});
    store(u"k_721", chief, results, {"160|0|7|0|7"});
    const auto report = open("0503721", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {150, 160, 300}), ElementsAre("150|0|15|0|15", "160|0|15|0|15", "300|0|-15|0|-15"));
}

}  // namespace
}  // namespace zelmina
