// 0503738's expenses: the total, what is left unexecuted, and the checks of the expense kinds and of the plan.

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

const Columns entered{col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4], c[5], c[6], c[7], c[8], c[9]};
const Columns shown{col::vid, c[4], c[5], c[6], c[8], c[9], c[10], c[11], col::id};

class Form738 : public ReportsTest {
protected:
    Form738() {
        put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ", "4|901|ГМЗ"});
        context.rebuild_forms();
    }
};

TEST_F(Form738, TheTotalComesFirstAndTheChecksMarkKindsAndPlans) {
    store(u"kras_738", school, entered,
          {"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|111|000|0|0|0|0|5|5",
           // Obligations above the plan, of a kind that 0503737 does not plan.
           "000|0000|0000000000|999|000|10|5|6|0|0|0",
           // A blank row without amounts leaves.
           "|||||0|0|0|0|0|0"});
    const auto report = open("0503738_1");
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("|110|5|86|75|55|31|20|0", "111|100|0|80|75|55|25|20|0", "999|10|5|6|0|0|6|0|79"));
    EXPECT_EQ(report->rows().front().value(ColumnName(u"schem_str")).to_string(), "200");
    EXPECT_EQ(report->rows().front()[col::str_num], 2000000);

    store(u"kras_738", school, entered, {"|||||0|0|0|0|0|0"});
    EXPECT_TRUE(open("0503738_1")->rows().empty());
}

TEST_F(Form738, TheWholeFormPrintsWithTheControlLine) {
    store(u"kras_738", school, entered,
          {"000|0000|0000000000|111|000|100|0|80|0|70|50", "000|0000|0000000000|244|000|10|0|5|0|5|5"});
    store(u"kist_738", school, {col::kod, col::k_name, col::str_num, c[4], c[6], c[9], col::calc_mark},
          {"|Источники|5000010|30|20|5|T", "00000000000000000530|Акции|5000010|30|20|5|F"});
    const auto report = open("0503738_1");
    const std::vector<Table> printed = report->print_proc(report->rows()).tables;
    ASSERT_EQ(printed.size(), 3u);
    const Columns printed_columns{col::schem_str, col::kod, c[4], c[5], c[6], c[8], c[9], c[10], c[11]};
    EXPECT_THAT(lines_of(printed[0], printed_columns),
                ElementsAre("200||110|0|85|75|55|30|20", "200|000 0000 0000000000 111|100|0|80|70|50|30|20",
                            "200|000 0000 0000000000 244|10|0|5|5|5|0|0"));
    EXPECT_THAT(lines_of(printed[1], printed_columns),
                ElementsAre("520||30|0|20|0|5|0|0", "520|00000000000000000530|30|0|20|0|5|0|0"));
    // The following years, not saved, print the lines of the scheme; line 999 sums the sections' totals.
    EXPECT_THAT(lines_of(printed[2], {col::schem_str, c[4], c[6], c[9]}),
                ElementsAre("900|0|0|0", "910|0|0|0", "911|0|0|0", "920|0|0|0", "999|140|105|60"));

    store(u"kras_738", school, entered, {"000|0000|0000000000|111|000|0|0|0|0|0|0"});
    store(u"kist_738", school, {col::kod, c[4]}, {});
    const auto empty = open("0503738_1");
    for (const Table& table : empty->print_proc(empty->rows()).tables) EXPECT_TRUE(table.empty());
}

}  // namespace
}  // namespace zelmina
