// 0503121, the report on financial results.

#include "calc/columns.h"
#include "calc/settlements.h"
#include "reports/budget/f121/exclusions.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using col::c;

const Columns entered{col::str_num, c[4], c[5]};

class Form121 : public ReportsTest {
protected:
    Lines lines_with_amounts(const creport& report, const Columns& columns) {
        return lines_of(report.rows().filter(report.description().saving.del_save), columns);
    }
};

TEST_F(Form121, TotalsItsLinesAndShowsAnImbalance) {
    const auto blank = open("0503121");
    blank->create();
    EXPECT_EQ(blank->rows().size(), blank->scheme().size() - 1);
    blank->save_click();
    EXPECT_TRUE(stored(u"k_121").empty());

    set_option(u"templ21", col::maska, "xx9", equals(col::str_num, 302));
    store(u"k_121", school, entered, {"21|100|0", "161|30|0", "431|60|5"});
    const auto report = open("0503121");
    const Outcome outcome = report->total();
    EXPECT_THAT(lines_with_amounts(*report, entered + Columns{c[6]}),
                testing::IsSupersetOf({"10|100|0|100", "150|30|0|30", "300|70|0|70", "410|60|5|65", "999|10|-5|5"}));
    EXPECT_EQ(outcome.focus, report->rows().size() - 1);
    EXPECT_EQ(report->rows().first(col::maska, equals(col::str_num, 302)), "xxx");
}

TEST_F(Form121, ConsolidationExcludesMutualSettlements) {
    put(u"templ21", {col::str_num, col::chet, col::str_kod, col::itog[0], col::calc_mark},
        {"10||||T", "11|40120251|251|10", "12|30404000к,40100251д||10", "13|10100410", "14|40120251,10134000|41X",
         "15|30405000"});
    put(u"templ25", {col::chet, z_121, FlagColumn(u"voc_kons")}, {"140120251|-140120251|T", "130404000|130404000|T"});
    store(u"k_121", school, entered + Columns{b_125}, {"11|4000|7|-1"});
    store(u"k_121", library, entered, {"11|5000|0"});
    for (const int left_out : {outsider, chief}) store(u"k_121", left_out, entered, {"11|1|1"});
    const Columns settlement{f_chet, col::chet, korrch, kod_ppp, debit, credit, i121};
    store(u"m_125", school, settlement,
          {"140120251|140120251|130405000|901|1000|0|F", "140120251|140120251|130405000|902|1|0|F",
           "140120251|140120251|130405000|901|2|0|T", "130404000|130404310|110134410||30|80|F",
           "130404000|330404310|110134410||4|0|F"});
    store(u"m_125", library, settlement, {"140120251|140120251|130405000|901|500|0|F"});

    const auto report = open("0503121", chief);
    report->calculate();
    // Line 12: the credit of 30404 is 80, and the debit of group 401 is -1500. Lines 13 and 14: 30 less 80, netted.
    const Columns columns = entered + Columns{b_125, col::id};
    EXPECT_THAT(lines_with_amounts(*report, columns),
                ElementsAre("10|6080|7|0|0", "11|7500|7|-1500|0", "12|-1420|0|-1420|1", "13|-50|0|-50|1",
                            "14|-50|0|-50|1", "15|-1500|0|-1500|1"));

    set_scheme_options(u"templ25", "", "voc_kons");
    report->calculate();
    EXPECT_THAT(lines_with_amounts(*report, columns), ElementsAre("10|9000|7|0|0", "11|9000|7|0|0"));
}

TEST_F(Form121, ReadsOlderAndKristaLayouts) {
    const auto report = open("0503121");
    const auto amount = [](const char16_t* name) { return amount_field(ColumnName(name)); };
    EXPECT_THAT(lines_of(hooks_of(*report).import_old_layout(
                             table_of({amount(u"bud"), amount(u"vrem"), amount(u"total")}, {"1|2|3"})),
                         {c[4], c[5], c[6]}),
                ElementsAre("1|2|3"));
    const Table krista =
        table_of({integer_field(col::str_num), integer_field(col::str_kod), amount_field(c[4])}, {"302|0|5"});
    EXPECT_THAT(lines_of(from_krista(*report, krista), {col::str_num, col::str_kod, c[4], c[5], c[6]}),
                ElementsAre("302|000|5|0|0"));
}

}  // namespace
}  // namespace zelmina
