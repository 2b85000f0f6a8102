// The expenses of 0503317 in the older layout, by budget level from the members' 0503117 by KOSGU.

#include "calc/columns.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/consolidation.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

const Columns entered{col::rasd, col::cst, col::eco_st, col::plan, col::fact, col::calc_mark};
const Columns shown{col::kod, col::k_name, col::str_num, c[5], c[8], c[9], c[10], c[13], c[16], c[17], c[18]};
const AmountColumn c54{u"c54"};

// The budget 901 consolidates the school, a municipal district's, the archive, a city district's, and the library,
// an urban settlement's, which this layout has no column for.
class Form317ByLevel : public ReportsTest {
protected:
    Form317ByLevel() {
        context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
        context.settings.qmembud.kodb_bud = "901";
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
            {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД||2", "4|901|БД|0|3"});
        put(u"eco_cl", {col::eco_st, col::eco_name}, {"211|Заработная плата"});
        store(u"dras_117", school, entered,
              {"0702|4219900|211|1000|600|", "0702|4219900|211|99|99|T", "|4219900|211|5|5|"});
        store(u"dras_117", outsider, entered, {"0702|4219900|211|500|100|"});
        store(u"dras_117", library, entered, {"0702|4219900|211|7000|7000|", "0801|0800000|226|50|50|"});
        store(u"dras_117", chief, entered, {"0702|4219900|211|3|3|"});
    }

    std::unique_ptr<creport> open_form(int org_id = chief, const QString& sxema = "templ317") {
        FormRow form{.form_num = "0503317d",
                     .class_name = NodeClass::base_frame,
                     .param_str = "dras_317",
                     .repcust = "k_317_f",
                     .sxema = sxema};
        auto report = make_report(context, form, {.org_id = org_id, .month = march});
        report->load();
        return report;
    }
};

TEST_F(Form317ByLevel, TheMembersStandInTheColumnsOfTheirLevels) {
    const auto report = open_form();
    ASSERT_TRUE(report->calculate().done);
    // The municipal district's 1000 and 600, the city district's 500 and 100; the urban settlement's code has nothing.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("00096000000000000000|Расходы всего|2000000|1500|500|1000|0|700|100|600|0",
                            "00007024219900000211|Заработная плата|2000001|1500|500|1000|0|700|100|600|0"));
}

TEST_F(Form317ByLevel, SavedApprovedAmountsOfTheMonthBeforeStandForTheMembers) {
    store(u"dras_317", chief, {col::kod, col::str317, col::str_num, c[9], c[17], c54},
          {"00007024219900000211|200|2000001|900|77|5"}, 2);
    const auto report = open_form();
    ASSERT_TRUE(report->calculate().done);
    // The members' approved 1500 give way to the saved 900; their executed amounts count, the saved 77 does not.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::month_n, c[5], c[9], c[17], c54}),
                ElementsAre("3|900|900|600|5"));
}

// The form is of the expenses: the option to calculate the plan is read, as every option of the form, from the
// first line of the scheme's section of expenses, not from the incomes before it. By hand: with the option the
// members' 1000 of the municipal district and 500 of the city district, 1500 in all; without it the saved 900.
TEST_F(Form317ByLevel, TheOptionOfThePlanIsTheExpenseSections) {
    store(u"dras_317", chief, {col::kod, col::str317, col::str_num, c[9]}, {"00007024219900000211|200|2000001|900"}, 2);
    for (const auto& [calculated_in, approved] : {std::pair(2, "1500|1000"), {1, "900|900"}}) {
        set_option(u"templ17", FlagColumn(u"voc_plan"), false);
        set_option(u"templ17", FlagColumn(u"voc_plan"), true, equals(col::rasdel, calculated_in));
        const auto report = open_form(chief, u"templ17"_s);
        ASSERT_TRUE(report->calculate().done);
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {c[5], c[9]}), ElementsAre(approved))
            << "the option on the lines of section " << calculated_in;
    }
}

// A level's plan below its execution is red on the rows of codes, never on the total. By hand: the city district's
// 100 approved and 500 executed, so 100 + 1000 approved and 500 + 600 executed in all, 1100 each.
TEST_F(Form317ByLevel, APlanBelowItsExecutionIsRedOnTheRowsOfCodes) {
    store(u"dras_117", outsider, entered, {"0702|4219900|211|100|500|"});
    const auto report = open_form();
    ASSERT_TRUE(report->calculate().done);
    const FormDescription description = report->description();
    const auto red = [&](ConstRow row) {
        std::string marked;
        for (const ReportColumn& column : description.columns)
            if (cell_tint(description, column, row) == Tint::error) marked += column.field.name().toStdString() + " ";
        return marked;
    };
    ASSERT_EQ(report->rows().size(), 2u);
    EXPECT_THAT(lines_of(report->rows(), {c[5], c[8], c[13], c[16]}),
                ElementsAre("1100|100|1100|500", "1100|100|1100|500"));
    EXPECT_EQ(red(report->rows()[0]), "") << "the total";
    EXPECT_EQ(red(report->rows()[1]), "c8 ");
}

// A financial body's own budget is one of those that it consolidates, and its report holds those of its own level
// already; a body that consolidates budgets has none of its own. By hand: the city district's 500 and 100 in both;
// the school's 1000 and 600 of the municipal district, or in its place the body's own 3 and 3 at that level.
TEST_F(Form317ByLevel, AFinancialBodysOwnBudgetCountsAtItsLevel) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД||2", "4|901|БД||3"});
    const Columns levels{c[8], c[9], c[16], c[17]};
    const auto report = open_form();
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), levels),
                ElementsAre("500|1000|100|600"));

    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
    const auto own = open_form();
    ASSERT_TRUE(own->calculate().done);
    EXPECT_THAT(lines_of(own->rows().filter(equals(col::calc_mark, false)), levels), ElementsAre("500|3|100|3"));
}

// Made once by the budget from its members' reports, the form is summed over no organisations: it has no «Свод».
TEST_F(Form317ByLevel, OffersNoConsolidation) {
    EXPECT_FALSE(can_consolidate(open_form()->description()));
}

TEST_F(Form317ByLevel, OnlyTheBudgetCalculatesIt) {
    open_form(school)->calculate().show(dialogs);
    EXPECT_EQ(dialogs.messages.back(),
              "Внимание!: Для расчёта формы 0503317d выберите из списка организаций код бюджета901");
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::none);
    open_form()->calculate().show(dialogs);
    EXPECT_EQ(dialogs.messages.back(),
              "Внимание!: Расчёт формы 0503317d не предусмотрен для данного статуса организации.");
}

}  // namespace
}  // namespace zelmina
