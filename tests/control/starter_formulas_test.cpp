// The formulas that the program delivers, on a budget's figures worked out by hand.

#include "formulas_fixture.h"

namespace zelmina {

using namespace control_col;

namespace {

// The consolidated report of the budget (9), against the formula table as it is delivered.
class StarterFormulasOfTheConsolidatedReport : public FormulasTest {
protected:
    // "nfo|deviation" of the formulas of these labels
    Lines deviations_of(const std::set<std::string>& labels) {
        Lines found;
        for (const std::string& line : deviations(test_consolidated(), "nfo|suma")) {
            if (labels.contains(line.substr(0, line.find('|')))) found.push_back(line);
        }
        return found;
    }
};

// The analytics of disposals (0503323, line 900) list by the codes of expenses what the budgets paid: their current
// and investment disposals, not the repayment of their debt, a financial disposal (line 330) that is a source of
// financing. The municipal district paid 1 000.00 in all, 300.00 of it to repay a budget credit; the urban
// settlement 500.00 and the rural one 200.00, none of it financial. So their analytics hold 700.00, 500.00 and
// 200.00, and no level deviates. Had the district's analytics listed the repayment too, 1 000.00, they and the
// repayment would make 1 300.00 of the 1 000.00 paid, 300.00 too much.
TEST_F(StarterFormulasOfTheConsolidatedReport, TheAnalyticsOfDisposalsLeaveOutTheFinancialOperations) {
    save(u"k_323", "str_num|str_kod|calc_mark|c13|c14|c15",
         {"9|210||T|1000|500|200", "9|220|200|T|700|500|200", "9|330||T|300|0|0", "9|350|800|T|300|0|0"});
    const std::set<std::string> analytics{"323.5", "323.6", "323.7"};
    const auto analysed = [&](const std::string& district) {
        save(u"k2_323", "str_voc|eco_st|calc_mark|c14|c15|c16",
             {"9|900||T|" + district + "|500|200", "9|900|211|F|" + district + "|500|200"});
    };
    analysed("700");
    EXPECT_THAT(deviations_of(analytics), IsEmpty());
    analysed("1000");
    EXPECT_THAT(deviations_of(analytics), ElementsAre("323.5|300"));
}

// A budget's cash stands in its balance against the result of the cash operations of the budget (line 580), beside
// the result of its activity (570); both make its financial result (560). The budget's operating result was -100.00:
// its cash fell by 200.00, from 500.00 to 300.00, and the result of its activity rose by 100.00, from 1 000.00 to
// 1 100.00, as its administrators closed their receipts and payments into it. The financial result fell from
// 1 500.00 to 1 400.00, by the -100.00; the result of the activity alone would have risen by 200.00 more than that.
TEST_F(StarterFormulasOfTheConsolidatedReport, TheFinancialResultOfTheBalanceMovesByTheOperatingResult) {
    save(u"k_320", "str_num|calc_mark|c5|c18", {"9|560|T|1500|1400", "9|570|T|1000|1100", "9|580|F|500|300"});
    save(u"k_321", "str_num|calc_mark|c6", {"9|300|T|-100"});
    EXPECT_THAT(deviations_of({"321.2"}), IsEmpty());
    save(u"k_321", "str_num|calc_mark|c6", {"9|300|T|100"});
    EXPECT_THAT(deviations_of({"321.2"}), ElementsAre("321.2|-200"));
}

}  // namespace
}  // namespace zelmina
