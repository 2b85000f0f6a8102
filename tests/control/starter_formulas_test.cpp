// The formulas that the program delivers, on a budget's figures worked out by hand.

#include "formulas_fixture.h"

namespace zelmina {

using namespace control_col;

namespace {

// The formula tables as they are delivered, on a fixture's figures.
class StarterFormulas : public FormulasTest {
protected:
    // "nfo|nstr|deviation" of the formulas whose label begins with `label`
    static Lines labelled(const ControlResult& result, const std::string& label) {
        Lines found;
        for (const std::string& line : deviations(result, "nfo|nstr|suma")) {
            if (line.starts_with(label)) found.push_back(line);
        }
        return found;
    }
};

// The consolidated report of the budget (9), against the formula table as it is delivered.
class StarterFormulasOfTheConsolidatedReport : public StarterFormulas {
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

using StarterFormulasOfTheBudgetReports = StarterFormulas;

// The school (1) paid its staff (kinds 111 and 119) and its pupils' grants (321), and bought services (244), which no
// line of its reference table 0503387 holds. Line 01020 carries what the staff were approved, 1 000.00 + 302.00 =
// 1 302.00, and paid, 750.00 + 226.50 = 976.50; line 04000 the grants, 120.00 and 90.00. A kopeck more typed into the
// staff's payments and line 04000 left out are found in the month's control, each as 0503127 less 0503387.
TEST_F(StarterFormulasOfTheBudgetReports, TheReferenceTableRepeatsTheExpensesOfItsKinds) {
    save(u"kras_127", "str_num|calc_mark|rasd|vid|plan|fact",
         {"1|2000001|F|0702|111|1000|750", "1|2000002|F|0702|119|302|226.5", "1|2000003|F|0702|244|400|300",
          "1|2000004|F|1003|321|120|90"});
    const auto reference = [&](const std::string& paid, Lines more) {
        more.push_back("1|01020|F|1302|" + paid);
        more.push_back("1|01000|T|1302|" + paid);
        save(u"k_387m", "ctr|calc_mark|c4|c5", more);
        return labelled(test_budget(request({1}, ControlPeriod::monthly)), "387-127");
    };
    EXPECT_THAT(reference("976.5", {"1|04000|F|120|90"}), IsEmpty());
    EXPECT_THAT(reference("976.51", {}),
                ElementsAre("387-127.4|01020 откл|-0.01", "387-127.9|04000 откл|120", "387-127.10|04000 откл|90"));
}

// A budget's reference table is drawn from its 0503117: 5 000.00 approved and 4 000.00 paid in transfers to the
// settlements (kind 540), and 2 000.00 and 1 500.00 in subsidies to its institutions (611).
TEST_F(StarterFormulasOfTheBudgetReports, ABudgetsReferenceTableRepeatsItsExecutionReport) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    save(u"mras_117", "str_num|calc_mark|rasd|vid|plan|fact",
         {"9|2000001|F|1403|540|5000|4000", "9|2000002|F|0801|611|2000|1500"});
    const auto reference = [&](const std::string& transfers) {
        save(u"k_387m", "ctr|c4|c5", {"9|03000|" + transfers + "|4000", "9|02000|2000|1500"});
        return labelled(test_budget(request({9})), "387-117");
    };
    EXPECT_THAT(reference("5000"), IsEmpty());
    EXPECT_THAT(reference("5000.01"), ElementsAre("387-117.7|03000 откл|-0.01"));
}

// The consolidated budget paid 700.00 of the 800.00 approved to the staff of its local governments (121), and 280.00
// of 300.00 in subsidies to its institutions (611); its reference table repeats them in lines 01010 and 02000.
TEST_F(StarterFormulasOfTheConsolidatedReport, TheReferenceTableRepeatsTheExpensesOfItsKinds) {
    save(u"kras_317", "kod|calc_mark|c6|c19", {"9|00001040000000000121|F|800|700", "9|00008010000000000611|F|300|280"});
    const auto reference = [&](const std::string& subsidies) {
        save(u"k_387", "ctr|c5|c25", {"9|01010|800|700", "9|02000|300|" + subsidies});
        return labelled(test_consolidated(), "387.");
    };
    EXPECT_THAT(reference("280"), IsEmpty());
    EXPECT_THAT(reference("280.01"), ElementsAre("387.6|02000 откл|-0.01"));
}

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
