// 0503776, the debts for damage and theft: signed totals, the control line and the consolidation.

#include "app/row_terms.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

const Columns debts{col::str_num, c[3], c[4], c[5]};

class Form776 : public ReportsTest {};

TEST_F(Form776, TotalsKeepTheControlLineOnlyWhenItIsNotZero) {
    store(u"g_776", school, debts, {"10|100|60|40", "21|30|30|0", "22|20|0|20", "31|15|5|10", "40|135|85|50"});
    const auto report = open("0503776");
    EXPECT_THAT(lines_of(report->rows(), debts),
                ElementsAre("10|100|60|40", "20|50|30|20", "21|30|30|0", "22|20|0|20", "23|0|0|0", "30|15|5|10",
                            "31|15|5|10", "32|0|0|0", "33|0|0|0", "40|135|85|50"));

    // An end that does not follow leaves the control line, with what is missing.
    store(u"g_776", school, debts, {"10|100|60|40", "21|30|30|0", "40|120|90|30"});
    EXPECT_THAT(lines_of(open("0503776")->rows().filter(equals(col::str_num, 999)), debts), ElementsAre("999|10|0|10"));
    // A line typed under a number that the scheme lacks goes at the next totals.
    store(u"g_776", school, debts, {"10|1|1|0", "77|5|5|0", "40|1|1|0"});
    EXPECT_FALSE(open("0503776")->rows().any(equals(col::str_num, 77)));
}

TEST_F(Form776, AGreaterSignKeepsWhatWasTyped) {
    set_option(u"templ776", col::znak, QString(">="), equals(col::str_num, 20));
    const std::pair<std::string, std::string> cases[] = {{"150", "150"}, {"80", "100"}, {"-150", "-150"}};
    for (const auto& [typed, kept] : cases) {
        store(u"g_776", school, debts, {"20|" + typed + "|0|0", "21|60|0|0", "22|40|0|0"});
        EXPECT_THAT(lines_of(open("0503776")->rows().filter(equals(col::str_num, 20)), {c[3]}), ElementsAre(kept))
            << typed;
    }
}

// The view of several reports is one report of nobody's: its lines are the sums, totalled like any report's.
TEST_F(Form776, TheConsolidationViewTotalsTheSumsOfTheLines) {
    store(u"g_776", school, debts, {"10|100|60|40", "21|30|30|0", "40|130|90|40"});
    store(u"g_776", library, debts, {"10|7|0|7", "40|7|0|7"});
    const Table rows = consolidated("0503776").rows;
    EXPECT_THAT(lines_of(rows.filter(holds_amounts({c[3]})), Columns{col::org_id} + debts),
                ElementsAre("0|10|107|60|47", "0|20|30|30|0", "0|21|30|30|0", "0|40|137|90|47"));
    EXPECT_FALSE(rows.any(equals(col::str_num, 999)));
}

TEST_F(Form776, TheConsolidationTakesEveryKindButKrnZero) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|ГМЗ|", "2|7700000002|ПДД|", "3|7700000003|ГМЗ|0", "4|901|ГМЗ|"});
    context.rebuild_forms();
    store(u"g_776", school, debts, {"10|100|100|0", "40|100|100|0"});
    store(u"g_776", library, debts, {"10|7|0|7", "40|7|0|7"});
    store(u"g_776", outsider, debts, {"10|1000|0|1000"});
    const auto report = open("0503776", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(holds_amounts({c[3]})), debts),
                ElementsAre("10|107|100|7", "40|107|100|7"));
}

}  // namespace
}  // namespace zelmina
