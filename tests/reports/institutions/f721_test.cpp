// 0503721, the institution's financial results.

#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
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

// Below the result, what the postings did to the assets and the liabilities, each side of a posting once: the
// office equipment invested in, taken to account and partly sent back, its depreciation, its payment, the subsidy
// accrued and received and a reserve of the task; a loan of the earnings, and the cost of a service gathered and
// charged to its income. Line 310 plus line 380 is line 300 in every column.
TEST_F(Form721, TheOperationsWithAssetsAndLiabilitiesAddUpToTheResult) {
    post_entries({nd, nk, gsum, prik, col::inn},
                 {
                     "410631310|430231730|1000|33|7700000001",  // invested in equipment, owed to the supplier,
                     "410134310|410631410|1000|33|7700000001",  // taken to account from the investments,
                     "430231730|410631310|100|33|7700000001",   // part of it sent back,
                     "440120271|410434411|300|33|7700000001",   // depreciated,
                     "430231830|420111610|1000|33|7700000001",  // paid for;
                     "420531560|440110131|500|33|7700000001",   // the subsidy accrued
                     "420111510|420531660|500|33|7700000001",   // and received;
                     "440120211|440160211|80|33|7700000001",    // a reserve for holidays;
                     "220111510|230111710|200|33|7700000001",   // a bank loan of the earnings,
                     "210960226|230226730|60|33|7700000001",    // a service's cost gathered
                     "240110131|210960226|60|33|7700000001",    // and charged to its income
                 });
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {300, 310, 320, 321, 322, 370, 371, 372, 380, 390, 410,
                                411, 412, 480, 510, 520, 521, 540, 541, 542, 560}),
                ElementsAre("300|0|120|-60|60", "310|0|600|0|600", "320|0|600|0|600", "321|0|1900|0|1900",
                            "322|0|1300|0|1300", "370|0|0|0|0", "371|0|0|60|60", "372|0|0|60|60", "380|0|-480|-60|-540",
                            "390|0|-500|200|-300", "410|0|-500|200|-300", "411|0|500|200|700", "412|0|1000|0|1000",
                            "480|0|0|0|0", "510|0|-20|260|240", "520|0|0|200|200", "521|0|0|200|200",
                            "540|0|-100|60|-40", "541|0|900|60|960", "542|0|1000|0|1000", "560|0|80|0|80"));
}

// Read from another program by analytic codes alone: a known code comes to its line, and a row whose code is on no
// line of the scheme is listed with its figures as it leaves the report.
TEST_F(Form721, ImportedRowsOfUnknownCodesAreListedAsTheyLeave) {
    const auto report = open("0503721");
    Table read(report->rows().fields());
    for (const auto& [code, task, earned] :
         {std::tuple{"13X", 8371936.14, 230533.82}, {"99Z", 0.0, 1500.5}, {"98Z", 0.0, 0.0}}) {
        Row row = read.append();
        row[col::str_kod] = QString(code);
        row[col::c[5]] = Decimal::from_double(task);
        row[col::c[6]] = Decimal::from_double(earned);
    }
    report->take_imported(read, {.source = ImportSource::keysystems}).show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::str_kod, col::c[5], col::c[6]}),
                ElementsAre("40|13X|8371936.14|230533.82"));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(dialogs.listings[0].title.toStdString(), testing::HasSubstr("строки исключены из отчета"));
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, {col::str_kod, col::c[5], col::c[6]}), ElementsAre("99Z|0|1500.5"));
}

// The printed lines carry the form's codes of three digits, as the balance prints its own: 010, 030 ... 300, and the
// cash received prints on the lines of the financial assets below it.
TEST_F(Form721, PrintsTheLineCodesOfTheForm) {
    post_entries({nd, nk, gsum, prik, col::inn}, {"220111510|240110131|300|1933|7700000001"});
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    const Table printed = report->print_proc(report->rows()).tables.front();
    EXPECT_THAT(lines_of(printed.filter([](ConstRow row) { return one_of(row[col::c[7]], Decimal(300)); }),
                         {col::str_num, col::c[6], col::c[7]}),
                ElementsAre("010|300|300", "040|300|300", "300|300|300", "380|300|300", "390|300|300", "410|300|300",
                            "411|300|300"));
}

// The cost of the services sold is charged to their income: the income stays whole, and the cost is an expense by
// the KOSGU that it was gathered under.
TEST_F(Form721, TheCostChargedToIncomeIsAnExpenseByItsKosguAndLeavesTheIncomeWhole) {
    post_entries({nd, nk, gsum, prik, col::inn},
                 {
                     "220531560|240110131|1000|33|7700000001",  // the services sold,
                     "210960226|230226000|600|33|7700000001",   // what a contractor did for them,
                     "240110131|210960226|600|33|7700000001",   // charged to their income
                 });
    const auto report = open("0503721");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {10, 40, 150, 170, 176, 300}),
                ElementsAre("10|0|0|1000|1000", "40|0|0|1000|1000", "150|0|0|600|600", "170|0|0|600|600",
                            "176|0|0|600|600", "300|0|0|400|400"));
}

// Each way in which a line reads a posting, on a scheme of that one line: the debit's kind of support chooses the
// columns on either side (4 into column 4, 2 into column 5, 7 into column 6), a debit match takes `dd` and a credit
// one `kk`, nothing is read against the closing of the year, and the condition is tested on what each pair of
// accounts brings.
TEST_F(Form721, EachLineReadsThePostingsByTheWayItsFieldsAllow) {
    struct Case {
        const char* what;
        const char* line;  // chet|str_kod|usl|dd|kk|gr1|gr2|gr3
        Lines postings;    // nd|nk|gsum|rasdd1
        const char* amounts;
    };
    const std::vector<Case> cases{
        {"synthetic accounts listed, the credit's column by the debit's kind",
         "040110000,040120000|131|.T.|-1|1|4|2|7",
         {"420531560|240110131|100|", "240120211|230211730|30|"},
         "100|-30|0"},
        {"an account listed without its kind",
         "040120211|1||1|-1|4|2|7",
         {"240120211|230211730|50|", "440120211|430211730|70|", "240120212|230211730|9|"},
         "70|50|0"},
        {"an account listed with its kind",
         "240120211|1||1|-1|4|2|7",
         {"240120211|230211730|50|", "440120211|430211730|70|"},
         "0|50|0"},
        {"a KOSGU on either side, a reversal on the debit",
         "040110000|131|.T.|-1|1|4|2|7",
         {"220531560|240110131|100|", "240110131|220531560|30|", "240110131|240130000|1000|"},
         "0|70|0"},
        {"a credit on 310 only from the investments",
         "010600000|310|.T.|0|1|4|2|7",
         {"410134310|410631310|500|", "410134310|430234310|200|"},
         "500|0|0"},
        {"a group of KOSGU, off the expenses",
         "040110000|13X|.T.|-1|1|4|2|7",
         {"220531560|240110131|100|", "220531560|240120135|40|"},
         "0|100|0"},
        {"an expense, and the cost charged to income with its sign turned",
         "040120000|226|.T.|1|-1|4|2|7",
         {"240120226|230226730|300|", "230226730|240120226|20|", "240110131|210960226|600|",
          "210960226|230226730|600|"},
         "0|880|0"},
        {"an expense on 340 credited only from the stocks or investments",
         "040120000|340|.T.|1|-1|4|2|7",
         {"440120340|430234730|25|", "430234730|440120340|10|"},
         "25|0|0"},
        {"an expense on 320 credited from anywhere",
         "040120000|320|.T.|1|-1|4|2|7",
         {"440120320|430234730|25|", "430234730|440120320|10|"},
         "15|0|0"},
        {"an account of four digits, the cost without its sign turned",
         "010960000||.T.|1|-1|4|2|7",
         {"210960226|230226730|600|", "240110131|210960226|250|"},
         "0|350|0"},
        {"an account of three digits",
         "010500000||.T.|1|-1|4|2|7",
         {"410534340|430234730|80|", "440120272|410534440|30|"},
         "50|0|0"},
        {"an account of six digits, never against the closing",
         "040120200|||1|-1|4|2|7",
         {"440120211|430211730|40|", "440120221|430221730|5|", "440130000|440120211|45|"},
         "45|0|0"},
        {"a code that occurs in the account",
         "040120211||.T.|1|-1|4|2|7",
         {"440120211|430211730|40|", "440120212|430211730|3|"},
         "40|0|0"},
        {"a kind taken by two columns", "040120211||.T.|1|-1||4|4", {"440120211|430211730|40|"}, "0|40|40"},
        {"a condition false for the reversal",
         "040110000|131|subs(nk,2,5)=='40110'|-1|1|4|2|7",
         {"220531560|240110131|100|", "240110131|220531560|30|"},
         "0|100|0"},
        {"a condition on the credit's income code",
         "040110000|131|rasdd1=='1'|-1|1|4|2|7",
         {"220531560|240110131|100|1", "220531560|240110131|7|2"},
         "0|100|0"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        put(u"templ721",
            {col::str_num, col::chet, col::str_kod, scheme_col::usl, scheme_col::dd, scheme_col::kk, scheme_col::gr1,
             scheme_col::gr2, scheme_col::gr3},
            {std::string("1|") + one.line});
        Lines postings;
        for (const std::string& posting : one.postings) postings.push_back(posting + "|33|7700000001");
        post_entries({nd, nk, gsum, rasdd1, prik, col::inn}, postings);
        const auto report = open("0503721");
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows(), {col::c[4], col::c[5], col::c[6]}), ElementsAre(one.amounts));
    }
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
    store(u"k_721", school, results, {"161|0|10|0|10"});
    store(u"k_721", library, results, {"161|0|5|0|5"});
    store(u"k_721", outsider, results, {"161|0|1000|0|1000"});
    store(u"k_721", chief, results, {"161|0|7|0|7"});
    const auto report = open("0503721", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines(*report, {150, 160, 161, 300}),
                ElementsAre("150|0|15|0|15", "160|0|15|0|15", "161|0|15|0|15", "300|0|-15|0|-15"));
}

}  // namespace
}  // namespace zelmina
