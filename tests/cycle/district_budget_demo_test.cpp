// The district's budget in the financial body's folder, on the demo as the program delivers it: its accountant
// calculates the financial body's December, then the budget's execution report and the reports that sum its
// administrators', the administration's among them from the package that it sent. Run with SHOW_ROWS=1 to see what
// a check finds.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>

#include "app/organisations.h"
#include "base/error.h"
#include "calc/debt_terms.h"
#include "control/control.h"
#include "control/references/debts_by_code.h"
#include "control/references/expense_sections.h"
#include "control/references/reference_scope.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/december.h"
#include "support/demo_month.h"
#include "support/findings.h"
#include "support/kopeck.h"
#include "support/made_demo.h"
#include "support/references.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

class DistrictBudgetOnTheDemo : public testing::Test {
protected:
    DistrictBudgetOnTheDemo() {
        save_the_budgets_december_execution(finance.context, finance.dialogs);
        // The financial body's own reference table, which its «Расчет всех отчетов» leaves to be calculated.
        const auto reference_table = make_report(finance.context, finance.context.forms().at(u"0503387"_s),
                                                 {demo::financial_body.id, 12, Caller::batch});
        reference_table->load();
        reference_table->calculate().show(finance.dialogs);
        reference_table->save_click().show(finance.dialogs);
        save_the_budgets_consolidated_reports(finance.context, finance.dialogs);
    }

    YearFolder& folder() { return finance.folder(); }
    ControlRequest request_for(int id) { return {ControlPeriod::annual, Organisations(folder(), {id}).all(), id}; }

    // What the year's «МДК» (mdkst) or «МДК с прошлым годом» (mdkprgod) finds of one organisation.
    Lines found_by(Control control, int id) {
        return zelmina::found_by(finance.context, control, id, ControlPeriod::annual);
    }

    // The organisations of the budget's kind that the main window chooses when none is: those in consolidation.
    std::vector<Organisation> of_budget() {
        std::vector<Organisation> chosen;
        for (const Organisation& one : Organisations(folder()).all()) {
            if (one.plat_mark.trimmed() == u"БД" && one.in_consolidation()) chosen.push_back(one);
        }
        return chosen;
    }

    // The checks of the page «Справки» offered for these organisations whose first level shows a difference, with the
    // number of such rows, or why they did not run; but those left aside.
    Lines differing_in(const std::vector<Organisation>& chosen, const std::set<std::string>& left_aside) {
        const Organisation* alone = chosen.size() == 1 ? &chosen.front() : nullptr;
        const ReferenceRun run{finance.context, situation_of(finance.context, u"БД"_s, alone, false),
                               ReferenceScope(chosen, 12)};
        return differing_references(
            run, [&](const QString& caption) { return !left_aside.contains(caption.toStdString()); });
    }

    // "key|deviation" of the debts of 0503169 whose opening differs from last December's closing.
    Lines debts_differing(const std::vector<Organisation>& chosen) {
        using namespace reference_col;
        return lines_of(debts_against_last_year(finance.context, ReferenceScope(chosen, 12)).filter([](ConstRow row) {
            return !row[col::calc_mark] && (row[otkl] != 0 || row[otkl1] != 0 || row[otkl2] != 0);
        }),
                        {debt_col::dk, col::rasdel, col::chet, col::kod, otkl});
    }

    TestContext<MadeDemo> finance{demo::Role::financial_body};
};

// Every control of the year passes for the budget and for the financial body: the budget's balance, results,
// obligations, list, debts and unexecuted obligations sum those of the financial body and of the administration,
// which agree with their own execution reports; its last December summed the administration's package of that
// December, which its balance and debts open with. The administration's МДК and «МДК с прошлым годом» pass too, on
// the chapter's annual forms that its package brings, its balance, closing certificate, results, consolidated
// settlements and the changes of its balance since last year among them. So does the tax office's МДК, on the
// execution report that it sent with its totals (the expenses, which are none, and the result that its incomes make),
// and on the results and the closing certificate of the year in which its income tax came into the budget's account.
// The page «Справки» finds nothing either, with
// nothing chosen or the budget alone. Of the latter, «Баланс с группировкой» and «128.9» read the books of the
// organisation chosen, which the budget does not keep, and «169-769» compares the institutions' debts of last year.
// «123-117» finds the budget's cash (lines 501 and 502 of its 0503123, which sum its administrators', the tax office's
// among them) moved as its balances changed in 0503117 (510 and 610), once the administration's contract deposits,
// which are no budget's, are taken off.
TEST_F(DistrictBudgetOnTheDemo, EveryControlOfTheYearPasses) {
    for (const int id : {demo::budget_id, demo::financial_body.id}) {
        SCOPED_TRACE(id);
        EXPECT_THAT(found_by(mdkst, id), IsEmpty());
        EXPECT_THAT(found_by(mdkprgod, id), IsEmpty());
    }
    EXPECT_THAT(found_by(mdkst, demo::administration.id), IsEmpty());
    EXPECT_THAT(found_by(mdkprgod, demo::administration.id), IsEmpty());
    EXPECT_THAT(found_by(mdkst, demo::tax_service.id), IsEmpty());
    for (const demo::Settlement& settlement : demo::settlements) {
        SCOPED_TRACE(settlement.administration_id);
        EXPECT_THAT(found_by(mdkst, settlement.administration_id), IsEmpty());
        EXPECT_THAT(found_by(mdkprgod, settlement.administration_id), IsEmpty());
    }
    // «169 по кодам БК» shows only the reserves for leave, which it compares from last year's side alone.
    const std::vector<std::string> reserves = districts_leave_reserves();
    const std::string only_reserves = "169 по кодам БК: " + std::to_string(reserves.size());
    EXPECT_THAT(differing_in(of_budget(), {"169-769"}), ElementsAre(only_reserves));
    EXPECT_THAT(
        differing_in(Organisations(folder(), {demo::budget_id}).all(), {"Баланс с группировкой", "128.9", "169-769"}),
        ElementsAre(only_reserves));
    EXPECT_THAT(debts_differing(of_budget()), testing::ElementsAreArray(reserves));
    EXPECT_THAT(debts_differing(Organisations(folder(), {demo::budget_id}).all()), testing::ElementsAreArray(reserves));
}

// A kopeck more in one line of a form that the budget's accountant made is found by the preliminary check that
// compares that form with another, on the line's code; the formulas that take the line find the kopeck alone. So is a
// kopeck in the budget's balance or results, which the financial body summed from its administrators', by the formula
// that compares them with the budget's debts or with each other; and a kopeck in the balance or the closing
// certificate of the administration's package, by the formula that compares it with the chapter's debts or its
// execution report.
TEST_F(DistrictBudgetOnTheDemo, AKopeckInTheBudgetsFormsIsFoundByTheCheckThatComparesThem) {
    const auto detail = [](const AmountColumn& column) {
        return [column](ConstRow row) { return !row[col::calc_mark] && row[column] != 0; };
    };
    const auto payable = [](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == u"к" &&
               row[debt_col::c9] != 0;
    };
    const auto line_of = [](int number, const AmountColumn& column) {
        return [number, column](ConstRow row) { return row[col::str_num] == number && row[column] != 0; };
    };
    const int budget = demo::budget_id, administration = demo::administration.id,
              rural = demo::settlements[0].administration_id;
    const struct {
        int id;
        QStringView table;
        RowTest line;
        AmountColumn column;
        const char* check;
    } cases[] = {
        {budget, u"kras_128", detail(col::c[10]), col::c[10], "ф.128 (расходы)"},
        {budget, u"kras_128", detail(col::c[4]), col::c[4], "ф.128 (расходы)"},
        {budget, u"g_163", [](ConstRow row) { return row[col::rasdel] == 2 && row[col::c[3]] != 0; }, col::c[3],
         "ф.163 и 117"},
        {budget, u"g_169", payable, debt_col::c9, "ф.128 и 169"},
        {budget, u"g1_175", detail(col::c[2]), col::c[2], "0503128 и 0503175.1"},
        // The receivables on incomes at the end of the year, which the budget's debts sum, and the change of its
        // non-financial assets, which its results explain.
        {budget, u"k_120", line_of(250, col::c[6]), col::c[6], "169-120.1|"},
        {budget, u"k_121", line_of(310, col::c[6]), col::c[6], "120-121.1|"},
        {budget, u"g2_175", detail(col::c[2]), col::c[2], "0503128 и 0503175.2"},
        // The receivables by payments at the end of the year, and what the chapter's incomes brought into the budget
        // before the accounts were closed.
        {administration, u"k_130", line_of(260, col::c[6]), col::c[6], "169-130.2|"},
        {administration, u"kgr_110", [](ConstRow row) { return row[col::chet] == u"121002121"; }, col::c[2],
         "110-127.1|"},
        // What the rural settlement's administration sent of its year: the region's dotation received in cash against
        // its execution report, its appropriations against its obligations, its payments against its cash
        // expenses, its cash against its results, and its result against its balance; its closing of the
        // subsidy to its house of culture against the settlement that it declared, and its list against its plan.
        {rural, u"m_125",
         [](ConstRow row) { return row[col::chet] == u"120551660" && row[col::kod].contains(u"15001"); }, col::c[7],
         "125-127.1|"},
        {rural, u"bras_128", line_of(2000000, col::c[4]), col::c[4], "128b-128.1|"},
        {rural, u"m2_123", detail(col::c[5]), col::c[5], "123-127.1|"},
        {rural, u"k_121", line_of(430, col::c[6]), col::c[6], "123-121.1|"},
        {rural, u"k_130", line_of(570, col::c[8]), col::c[8], "130-121.6|"},
        {rural, u"kgr_110", [](ConstRow row) { return row[col::chet] == u"140120241"; }, col::c[2], "125-110.3|"},
        {rural, u"g_163", [](ConstRow row) { return row[col::rasdel] == 2 && row[col::c[3]] != 0; }, col::c[3],
         "ф.163 и 127"},
    };
    for (const auto& [id, table, line, column, check] : cases) {
        SCOPED_TRACE(table.toString().toStdString() + " " + column.name().toStdString());
        const Selection saved{.organisations = {{id}}, .month = 12};
        const Table right = folder().read(table, saved);
        Table changed = right;
        const auto row = changed.find(line);
        ASSERT_TRUE(row);
        (*row)[column] += 0.01_dec;
        folder().transact([&](Transaction& change) { change.replace(table, saved, changed); });
        const Lines found = found_by(mdkst, id);
        folder().transact([&](Transaction& change) { change.replace(table, saved, right); });
        EXPECT_THAT(found, testing::Contains(testing::AllOf(testing::HasSubstr(check), testing::HasSubstr("0.01"))));
        for (const std::string& each : found) EXPECT_THAT(each, testing::HasSubstr("0.01"));
    }
}

// A kopeck more of the income tax that came into the budget's account, in the 0503123 that the tax office sent, reaches
// the budget's 0503123 when it is calculated again, and «123-117» with the budget alone finds it on the receipts.
TEST_F(DistrictBudgetOnTheDemo, AKopeckInTheTaxOfficesCashFlowsIsFoundAgainstTheBudgetsBalances) {
    const Selection december{.organisations = {{demo::tax_service.id}}, .month = 12};
    Table flows = folder().read(u"m_123", december);
    const auto received = flows.find([](ConstRow row) { return !row[col::calc_mark] && row[col::str_num] == 501; });
    ASSERT_TRUE(received);
    (*received)[col::c[4]] -= 0.01_dec;
    folder().transact([&](Transaction& change) { change.replace(u"m_123", december, flows); });
    const auto cash_flows =
        make_report(finance.context, finance.context.forms().at(u"0503123_1"_s), {demo::budget_id, 12, Caller::batch});
    cash_flows->load();
    cash_flows->calculate().show(finance.dialogs);
    cash_flows->save_click().show(finance.dialogs);

    const std::vector<Organisation> budget = Organisations(folder(), {demo::budget_id}).all();
    const ReferenceRun run{finance.context, situation_of(finance.context, u"БД"_s, &budget.front(), false),
                           ReferenceScope(budget, 12)};
    const Table sections = expense_sections(finance.context, run, section_forms(run.situation));
    EXPECT_THAT(lines_of(sections.filter([](ConstRow row) { return row[reference_col::otkl] != 0; }),
                         {col::rasdel, reference_col::sections_code, reference_col::otkl}),
                ElementsAre("3|510|-0.01", "3|ИТОГО|-0.01"));
}

// Column 5 of the budget's cash flows, which sums its administrators', is last year's: the receipts of last December
// are the tax office's 48 518 196.18 of income tax, the administration's 41 743 763.73 and the financial body's
// 23 670 860.58, 113 932 820.49 in all, as the budget's 0503123 of last December has them in its column 4.
TEST_F(DistrictBudgetOnTheDemo, TheBudgetsCashFlowsOfLastYearAreItsReportOfLastDecember) {
    const Selection december{.organisations = {{demo::budget_id}}, .month = 12};
    const auto receipts = [](ConstRow row) { return one_of(row[col::str_num], 10, 31); };
    EXPECT_THAT(lines_of(folder().read(u"m_123", december).filter(receipts), {col::str_num, col::c[5]}),
                ElementsAre("10|113932820.49", "31|48518196.18"));
    const YearFolder last_year(finance.context.last_year()->path(), {.read_only = true});
    EXPECT_THAT(lines_of(last_year.read(u"m_123", december).filter(receipts), {col::str_num, col::c[4]}),
                ElementsAre("10|113932820.49", "31|48518196.18"));
}

// A kopeck more in a payable of the administration's package of last December, as the financial body's last year
// holds it, is found by «169 по кодам БК» under the payable's account and code, with nothing chosen.
TEST_F(DistrictBudgetOnTheDemo, AKopeckInLastYearsPackageIsFoundAgainstThisYearsOpening) {
    const Selection december{.organisations = {{demo::administration.id}}, .month = 12};
    YearFolder last_year(finance.context.last_year()->path(), {.durable = false});
    Table debts = last_year.read(u"g_169", december);
    const auto payable = debts.find([](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[debt_col::dk] == u"к" &&
               row[debt_col::c9] > 0 && !row[col::kod].startsWith(u"1401");
    });
    ASSERT_TRUE(payable);
    (*payable)[debt_col::c9] += 0.01_dec;
    const std::string account = (*payable)[col::kod].trimmed().toStdString();
    last_year.transact([&](Transaction& change) { change.replace(u"g_169", december, debts); });

    Lines found = debts_differing(of_budget());
    std::erase_if(found, [reserves = districts_leave_reserves()](const std::string& line) {
        return std::ranges::count(reserves, line) > 0;
    });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_THAT(found.front(), testing::StartsWith("к|"));
    EXPECT_THAT(found.front(), testing::EndsWith("|-0.01"));
}

// The changes of the balance that the administration's package brings: the chapter's 12 000 of the school's
// stock-take on both sides, with the reasons that its members gave under reason 01, and its table of reasons by group
// of accounts with each side's total. The budget's balance changes by as much, and its 0503173 takes the reasons. A
// kopeck more in a side's total line or in its table of reasons is found by exactly the relations of 0503173 that read
// it, each showing its reasons' side less the figure that they explain. The budget's «Расчет» of its table of reasons
// gives the same groups and totals as the package.
TEST_F(DistrictBudgetOnTheDemo, AKopeckInTheChangesOfTheBalanceIsFoundByTheirRelations) {
    const int budget = demo::budget_id, administration = demo::administration.id;
    for (const int id : {administration, budget}) {
        SCOPED_TRACE(id);
        const Selection saved{.organisations = {{id}}, .month = 12};
        EXPECT_THAT(lines_of(folder().read(u"g2_173", saved), {col::rasdel, col::chet, col::c[2]}),
                    ElementsAre("1| Счета актива баланса, итого|12000", "1|010500000|12000",
                                "2| Счета пассива баланса, итого|12000", "2|040100000|12000"));
        EXPECT_THAT(
            lines_of(folder().read(u"g_173", saved).filter([](ConstRow row) { return row[col::c[3]] != 0; }),
                     {col::str_num, col::c[3], col::c[4]}),
            ElementsAre("80|12000|12000", "190|12000|12000", "350|12000|12000", "570|12000|12000", "700|12000|12000"));
    }
    const auto line = [](int number) { return equals(col::str_num, number); };
    const struct {
        int id;
        QStringView table;
        RowTest line;
        AmountColumn column;
        std::vector<std::string> found;
    } kopecks[] = {
        {administration, u"g_173", line(350), col::c[4], {"173.1|0.01", "173.3|-0.01"}},
        {administration, u"g_173", line(700), col::c[3], {"173.2|-0.01"}},
        {administration, u"g2_173", line(350), col::c[2], {"173.3|0.01"}},
        {administration, u"g2_173", line(700), col::c[2], {"173.4|0.01"}},
        {budget, u"g_173", line(350), col::c[4], {"173.1|0.01", "173.3|-0.01"}},
        {budget, u"g_173", line(700), col::c[9], {"173.2|0.01"}},
        {budget, u"g2_173", line(350), col::c[2], {"173.3|0.01"}},
        {budget, u"g2_173", line(700), col::c[2], {"173.4|0.01"}},
    };
    for (const auto& [id, table, where, column, found] : kopecks) {
        SCOPED_TRACE(std::to_string(id) + " " + table.toString().toStdString() + " " + column.name().toStdString());
        const Selection saved{.organisations = {{id}}, .month = 12};
        EXPECT_THAT(with_a_kopeck_more(folder(), table, saved, where, column, [&] { return found_by(mdkst, id); }),
                    testing::UnorderedElementsAreArray(found));
    }
}

// The administration holds a contractor's deposit in temporary disposal: 85 000 taken and 60 000 returned each year, so
// 25 000 at the start of the year and 25 000 + 85 000 - 60 000 = 50 000 at its end, in column 4 and 7 of its
// 0503130's line 431. The budget's balance, summed from its administrators', carries them on line 800 beside the
// result of its cash operations (line 580 of the financial body's 0503140), and the «Расчет» of section 2 of its
// closing certificate, which no administrator's certificate of the 0503140 kind feeds, closes their growth,
// 50 000 - 25 000 = 25 000, as receipts of the funds: on 340210510 to the credit and by the closing entries, under its
// synthetic account and in the grand total. The disbursements' line of the scheme stays at zero.
TEST_F(DistrictBudgetOnTheDemo, ItsCertificateClosesTheGrowthOfItsFundsInTemporaryDisposal) {
    const auto balance =
        make_report(finance.context, finance.context.forms().at(u"b_0503120"_s), {demo::budget_id, 12, Caller::window});
    balance->load();
    ASSERT_TRUE(balance->calculate().done);
    const auto line = [&](int number) { return balance->rows().filter(equals(col::str_num, number)); };
    EXPECT_THAT(lines_of(line(800), {col::c[4], col::c[7]}), ElementsAre("25000|50000"));
    EXPECT_EQ(line(800).sum(col::c[3]), line(580).sum(col::c[3]));
    EXPECT_EQ(line(800).sum(col::c[6]), line(580).sum(col::c[6]));
    ASSERT_TRUE(balance->save_click().done);

    const auto certificate =
        make_report(finance.context, finance.context.forms().at(u"05031102"_s), {demo::budget_id, 12, Caller::window});
    certificate->load();
    const Outcome calculated = certificate->calculate();
    ASSERT_TRUE(calculated.done);
    EXPECT_THAT(calculated.messages, IsEmpty());
    EXPECT_THAT(lines_of(certificate->rows(), {col::rasdel, col::str_num, col::chet, col::c[2], col::c[3], col::c[4],
                                               col::c[5], col::c[6], col::c[7]}),
                ElementsAre("0|230|340210500|0|25000|25000|0|0|25000", "0|230|340210510|0|25000|25000|0|0|25000",
                            "0|240|340220610|0|0|0|0|0|0", "9|900|Итого|0|25000|25000|0|0|25000"));
}

// The budget's 0503166 sums the programmes of the chapter's package, with the reason that the school and the
// administration gave for what the year left unspent: the meals, 2 244 000.00 approved and 1 980 303.50 paid, leave
// 263 696.50; the support of guardians, 717 000.00 and 689 271.90, leaves 27 728.10; in all 291 424.60. So no reason
// of the window is red, as it is for a line that falls short without one.
TEST_F(DistrictBudgetOnTheDemo, ItsProgrammesCarryTheReasonsOfWhatTheYearLeftUnspent) {
    constexpr AmountColumn not_executed{u"c60"};
    const auto programmes =
        make_report(finance.context, finance.context.forms().at(u"0503166"_s), {demo::budget_id, 12, Caller::window});
    programmes->load();
    EXPECT_THAT(
        lines_of(programmes->rows(), {col::cst, col::c[4], col::c[5], not_executed, reason_col::c6}),
        ElementsAre("0110200000|2244000|1980303.5|263696.5|Питание оплачено по фактическому числу дней посещения: "
                    "пропуски занятий обучающимися по болезни",
                    "0320100000|717000|689271.9|27728.1|Выплаты произведены по заявлениям получателей: число "
                    "обратившихся меньше планового",
                    "|2961000|2669575.4|291424.6|"));
    const auto reason = std::ranges::find(programmes->description().columns, reason_col::c6, &ReportColumn::field);
    ASSERT_NE(reason, programmes->description().columns.end());
    for (ConstRow row : programmes->rows())
        EXPECT_FALSE(reason->colours.front().when(row)) << row[col::cst].toStdString();
}

}  // namespace
}  // namespace zelmina
