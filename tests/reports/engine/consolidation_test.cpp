/*
 * Checks how saved reports of several organisations are merged into one consolidated report, or
 * spread over a cross table with columns by organisation or by month. The fixture saves the
 * incomes of a school, a library and an outsider; the tests add or replace reports, call
 * consolidated() with a form, a layout and options, and compare the resulting rows as text.
 * Storing a report again for the same organisation and month replaces the earlier one, so the
 * order of the store calls matters. A store without a month goes to March.
 */
#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/support/reports_test.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

const std::string tax = "18210102010010000110", services = "90111301995050000130";
const Columns income{col::kod, col::str_num, col::calc_mark, col::k_fact, col::fact};
const Columns expense = expense_code_parts + Columns{col::k_fact};

// The outsider's 7 must stay out of the figures below: the tax comes to the school's 100 and the
// library's 50, so 150 and not 157.
class Consolidating : public ReportsTest {
protected:
    // The library's total was saved wrong.
    Consolidating() {
        store(u"kdoh_127", school, income, {"00085000000000000000|1000100|T|100|100", tax + "|1000500|F|100|100"});
        // The total says 60 over a single detail of 50, so a test can tell a total that was summed
        // anew (150 for both) from one taken as saved (160). The detail is already under
        // administrator 000 and the school's under 182, so the two meet on one line only when
        // administrators are folded.
        store(u"kdoh_127", library, income,
              {"00085000000000000000|1000100|T|60|60", "10010102010010000110|1000500|F|50|50"});
        store(u"kdoh_127", outsider, income, {tax + "|1000500|F|7|7"});
    }

    static Lines captions(const Consolidation& cross) {
        Lines texts;
        for (const ReportColumn& column : cross.columns) {
            // The code columns carry no amounts and are skipped, so what remains is the total, any
            // control columns and the organisations or months, in their order on the screen.
            if (column.is_amount) texts.push_back(column.caption.toStdString());
        }
        return texts;
    }

    // The key columns come first in the text, then the amounts in the order of the cross table; a
    // changed column order therefore changes the expected lines.
    static Lines figures(const Consolidation& cross, Columns columns = {col::str_num}) {
        for (const ReportColumn& column : cross.columns) {
            if (column.is_amount) columns.push_back(column.field);
        }
        return lines_of(cross.rows, columns);
    }
};

TEST_F(Consolidating, MergesTheChosenReportsAsTheToolBarSays) {
    EXPECT_THAT(lines_of(consolidated("0503127_d").rows, {col::kod, col::fact}),
                ElementsAre("00085000000000000000|150", "00010102010010000110|150"));
    // With the administrators kept the tax stays on two lines, 50 under 000 and 100 under 182,
    // below the same total of 150.
    EXPECT_THAT(lines_of(consolidated("0503127_d", {.options = {.with_administrator = true}}).rows, {col::fact}),
                ElementsAre("150", "50", "100"));
}

TEST_F(Consolidating, AFormThatConsolidatesOnlyOnAskingOpensEmpty) {
    put(u"templ21", {col::str_num, col::itog[0], col::calc_mark}, {"10||T", "11|10"});
    store(u"k_121", school, {col::str_num, col::c[4]}, {"11|40"});
    store(u"k_121", library, {col::str_num, col::c[4]}, {"11|2"});
    // Its lines are there, without figures.
    EXPECT_THAT(lines_of(consolidated("0503121", {Layout::keys}).rows, {col::str_num, col::c[4]}),
                ElementsAre("10|0", "11|0"));
    EXPECT_THAT(lines_of(consolidated("0503121").rows, {col::str_num, col::c[4]}), ElementsAre("10|42", "11|42"));
    // A form without the flag shows its figures from the start.
    EXPECT_EQ(consolidated("0503127_d", {Layout::keys}).rows.sum(col::fact, is_detail), 150);
}

TEST_F(Consolidating, OneReportsExcessDoesNotEatAnothersRemainder) {
    // The remainder is taken in each report before the sum: the school's 100 - 150 counts as 0 and
    // the library's 100 - 70 as 30, which gives 30. Taken from the summed figures, 200 - 220, it
    // would be lost.
    store(u"kdoh_127", school, {col::kod, col::plan, col::k_fact}, {tax + "|100|150"});
    store(u"kdoh_127", library, {col::kod, col::plan, col::k_fact}, {tax + "|100|70"});
    EXPECT_THAT(lines_of(consolidated("0503127_d").rows, {col::fact, col::saldo}), ElementsAre("220|30", "220|30"));
}

TEST_F(Consolidating, TotalsByTheSchemeOf0503317) {
    put(u"templ317", {col::rasdel, col::str_num, col::kod, col::calc_mark, col::itog[0]},
        {"1|1|00085000000000000000|T", "1|5|00010102010010000110|F|1"});
    // The services have no line in the template above, so their 9 must not slip into the total of
    // 150; it is reported in a listing instead.
    store(u"kdoh_127", school, income, {tax + "|1000500|F|100|100", services + "|1010200|F|9|9"});
    const Consolidation svod = consolidated("0503127_d", {.options = {.ch317 = true}});
    EXPECT_THAT(lines_of(svod.rows, {col::str_num, col::fact}), ElementsAre("1|150", "5|150"));
    ASSERT_EQ(svod.outcome.listings.size(), 1u);
    EXPECT_THAT(lines_of(svod.outcome.listings[0].rows, {col::fact}), ElementsAre("9"));

    // What is left of the plan: nothing where nothing is planned or a positive plan is exceeded.
    const Columns planned{col::kod, col::str_num, col::calc_mark, col::plan, col::fact};
    store(u"kdoh_127", library, planned, {});
    // In turn: an exceeded plan of 100 gives 0, no plan gives 0, a negative plan keeps the plain
    // difference -10 - 5 = -15, and an unspent plan gives 100 - 30 = 70.
    for (const auto& [plan, fact, saldo] :
         {std::tuple{"100", "150", "0"}, {"0", "20", "0"}, {"-10", "5", "-15"}, {"100", "30", "70"}}) {
        store(u"kdoh_127", school, planned, {tax + "|1000500|F|" + plan + "|" + fact});
        EXPECT_THAT(lines_of(consolidated("0503127_d", {.options = {.ch317 = true}}).rows, {col::str_num, col::saldo}),
                    ElementsAre(std::string("1|") + saldo, std::string("5|") + saldo))
            << plan << ' ' << fact;
    }
}

// The sources stand on the lines of 0503317 by their reporting codes, the administrators folded: the two
// administrators of 01 02 00 00 05 0000 710 make one line, and each organisation's column has its own totals up to
// line 500 (710 into 700 in the first pass, 700 into the credits in the second, into 520 in the fourth, into 500 in
// the sixth).
TEST_F(Consolidating, SourcesBy0503317AreTotalledForEachOrganisation) {
    const Columns sources{col::kod, col::str_num, col::calc_mark, col::k_fact, col::fact};
    store(u"kist_127", school, sources, {"90101020000050000710|5200060|F|100|100"});
    store(u"kist_127", library, sources,
          {"18201020000050000710|5200060|F|30|30", "90101030100050000710|5200170|F|40|40"});
    const Consolidation svod = consolidated("0503127_i", {.options = {.ch317 = true}});
    EXPECT_THAT(lines_of(svod.rows, {col::str_num, col::kod, col::schem_str, col::fact}),
                ElementsAre("5000010|00090000000000000000|500|170", "5200020|00001000000000000000|520|170",
                            "5200030|00001020000000000000|520|130", "5200040|00001020000000000700|520|130",
                            "5200060|00001020000050000710|520|130", "5200140|00001030000000000000|520|40",
                            "5200150|00001030100000000700|520|40", "5200170|00001030100050000710|520|40"));

    const Consolidation cross = consolidated("0503127_i", {Layout::by_organisation, col::fact, {.ch317 = true}});
    EXPECT_THAT(figures(cross),
                ElementsAre("5000010|170|100|70", "5200020|170|100|70", "5200030|130|100|30", "5200040|130|100|30",
                            "5200060|130|100|30", "5200140|40|0|40", "5200150|40|0|40", "5200170|40|0|40"));
}

TEST_F(Consolidating, ShowsWhereASavedTotalDeviates) {
    // With ks_check off the library's column shows its saved 60, and two control columns appear:
    // the saved totals 100 + 60 = 160, and the deviation 150 - 160 = -10. The detail line agrees,
    // so its deviation is 0.
    const Consolidation cross = consolidated("0503127_d", {Layout::by_organisation, col::fact, {.ks_check = false}});
    EXPECT_THAT(captions(cross), ElementsAre("Всего", "Отклонения", "Итого в отчетах", "7700000001 БД\nШкола Заря",
                                             "7700000002 БД\nБиблиотека"));
    EXPECT_THAT(figures(cross), ElementsAre("1000100|150|-10|160|100|60", "1000500|150|0|150|100|50"));
}

TEST_F(Consolidating, GivesEachOrganisationAColumnOfItsOwnInTheUsersOrder) {
    const Columns sorting{col::inn, ColumnName(u"sorti")};
    // Equal order numbers leave the school ahead of the library.
    put(u"org_rek", sorting, {"7700000001|5", "7700000002|5"});
    EXPECT_THAT(figures(consolidated("0503127_d", {Layout::by_organisation, col::fact})).front(), "1000100|150|100|50");

    put(u"org_rek", sorting, {"7700000001|0", "7700000002|5"});
    folder().transact([](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, school)}, [](Row row) { row[IntColumn(u"sv_id")] = 4; });
    });
    // The school's sv_id of 4 brings a subtotal column of 100 right after the total. The
    // organisations follow, the library's 50 now ahead of the school's 100.
    const Consolidation cross = consolidated("0503127_d", {Layout::by_organisation, col::fact});
    EXPECT_EQ(captions(cross)[1], "Итого по сельским поселениям");
    EXPECT_THAT(figures(cross).front(), "1000100|150|100|50|100");
    // The fixture's reports were saved without plan figures, and a cross table over the plan does
    // not come out as done.
    EXPECT_FALSE(consolidated("0503127_d", {Layout::by_organisation, col::plan}).outcome.done);
}

TEST_F(Consolidating, NamesAColumnWithoutTheSignsThatWouldBreakItsCaption) {
    folder().transact([](Transaction& change) {
        // Quotes, the tab, the control character, the line break and the trailing non-breaking
        // space are dropped without a space in their place, while plain spaces stay. The one line
        // break left is the caption's own, between the number and the name.
        change.update(u"org", {.where = equals(col::id, school)},
                      [](Row row) { row[col::org_name] = "МБОУ \"Школа\"\t\x01'Заря'\r\n№ 1\u00A0"; });
    });
    EXPECT_EQ(captions(consolidated("0503127_d", {Layout::by_organisation, col::fact}))[1],
              "7700000001 БД\nМБОУ ШколаЗаря№ 1");
}

TEST_F(Consolidating, KeepsTheResultOfExecutionApartByOrganisationAndByMonth) {
    store(u"kras_127", school, expense, {"901|0104|0110100001|121|30"});
    store(u"kras_127", library, expense, {"901|0104|0110100001|121|5"});
    store(u"kras_127", library, expense, {"901|0113|0110200002|540|2"}, 1);
    const auto main_lines = [](Consolidation cross) {
        // Totals that carry a section are dropped, which leaves the details and the totals 200 and
        // 450. The lambda takes the table by value, so the caller's copy keeps its rows.
        cross.rows.erase_if([](ConstRow row) { return is_total(row) && !row[col::rasd].isEmpty(); });
        return figures(cross, {col::schem_str, col::vid});
    };

    // The result takes the incomes from their saved totals: the school's 100 - 30 = 70 and the
    // library's 60 - 5 = 55, though its only detail is 50.
    EXPECT_THAT(main_lines(consolidated("0503127_r", {Layout::by_organisation, col::fact})),
                ElementsAre("200||35|30|5", "|121|35|30|5", "450||125|70|55"));
    // The library's January expense of 2 has no income beside it, so that month's result is -2.
    // February has no report and gets no column.
    const Consolidation by_month = consolidated("0503127_r", {Layout::by_month, col::fact});
    EXPECT_THAT(captions(by_month), ElementsAre("01 январь", "03 март"));
    EXPECT_THAT(main_lines(by_month), ElementsAre("200||2|35", "|121|0|35", "|540|2|0", "450||-2|125"));
}

// Outside the three expense forms a month shows its figures as they were saved, wrong totals included; a line that
// only another month has keeps the code and name of the report that gave it.
TEST_F(Consolidating, ByMonthAnIncomeFormShowsItsSavedFiguresAndTheLinesOfOtherMonths) {
    const Columns named = income + Columns{col::k_name};
    store(u"kdoh_127", library, named,
          {"00085000000000000000|1000100|T|9|9|Доходы", services + "|1010200|F|9|9|Услуги"}, 1);
    // A report saved without lines gives its month no column, so February is missing from the
    // captions.
    store(u"kdoh_127", school, income, {}, 2);
    const Consolidation cross = consolidated("0503127_d", {Layout::by_month, col::fact});
    EXPECT_THAT(captions(cross), ElementsAre("01 январь", "03 март"));
    // March shows 160, the saved 100 + 60, where the layout by organisation sums the details to
    // 150 by default.
    EXPECT_THAT(figures(cross, {col::str_num, col::kod}),
                ElementsAre("1000100|00085000000000000000|9|160", "1000500|00010102010010000110|0|150",
                            "1010200|" + services + "|9|0"));
    EXPECT_EQ(lines_of(cross.rows.filter(equals(col::str_num, 1010200)), {col::k_name}), Lines{"Услуги"});
}

// A report saved with codes on its result line: the line is still the one result of execution of the cross table, and
// the consolidated report names it.
TEST_F(Consolidating, TheResultOfExecutionIsOneLineWhateverCodesAReportGaveIt) {
    const Columns saved = expense + Columns{col::fact, col::str_num, col::calc_mark};
    // The school's result line carries the code 901 and the library's none. Matched by code they
    // would make two lines.
    store(u"kras_127", school, saved, {"901|0104|0110100001|121|30|30|0|F", "901||||70|70|4500000|T"});
    store(u"kras_127", library, saved, {"901|0104|0110100001|121|5|5|0|F", "||||55|55|4500000|T"});
    Consolidation cross = consolidated("0503127_r", {Layout::by_organisation, col::fact, {.ks_check = false}});
    cross.rows = cross.rows.filter(equals(col::str_num, vvsras45));
    // The amounts are the total, the deviation, the saved total, then the school and the library:
    // 70 + 55 = 125 agrees with what was saved, so the deviation is 0.
    EXPECT_THAT(figures(cross, {col::schem_str, col::ved}), ElementsAre("450||125|0|125|70|55"));
}

// An exceeded plan leaves no remainder in the month's report unless the scheme asks for the plain difference; the
// consolidation by month keeps the difference wherever something was planned.
TEST_F(Consolidating, ByMonthAnExceededPlanKeepsItsNegativeRemainder) {
    set_option(u"templ27", scheme_col::voc_otkl, false);
    const AmountColumn p_saldo{u"p_saldo"};
    // The three lines are an exceeded plan, 100 - 120.01 = -20.01, an unspent one, 100 - 30.05 =
    // 69.95, and an expense with nothing planned, whose remainder is 0 in both views.
    store(u"kras_127", school, expense_code_parts + Columns{col::plan, col::k_fact},
          {"901|0104|0110100001|121|100|120.01", "901|0104|0110100001|244|100|30.05", "901|0104|0110100001|611|0|10"});
    EXPECT_THAT(lines_of(details_of(*open("0503127_r")), {col::vid, p_saldo}),
                ElementsAre("121|0", "244|69.95", "611|0"));

    // A line whose column is empty throughout has no place in the cross table.
    Consolidation by_month = consolidated("0503127_r", {Layout::by_month, p_saldo});
    by_month.rows.erase_if(is_total);
    EXPECT_THAT(figures(by_month, {col::vid}), ElementsAre("121|-20.01", "244|69.95"));
}

TEST_F(Consolidating, BlankedLevelsDoNotCountSavedSubtotalsAgain) {
    store(u"kras_127", school, expense, {"901|0104|0110100001|121|30", "901|0104|0110200002|244|4"});
    // Saving puts the report's subtotals beside its two details. Were they read back as details
    // once their levels are switched off, the sum would exceed 30 + 4 = 34.
    open("0503127_r")->save_click();
    const ExpenseLevels sections{.chc0 = false, .ch01 = false, .ch02 = false, .ch0 = false};
    const Table rows = consolidated("0503127_r", {.options = {.levels = sections}}).rows;
    EXPECT_EQ(rows.front()[col::fact], 34);
    EXPECT_EQ(rows.sum(col::fact, is_detail), 34);
}

TEST_F(Consolidating, LevelsThatRepeatALineDoNotDoubleItInACrossTable) {
    store(u"kras_127", school, expense, {"901|0104|0110100001|121|30"});
    const ExpenseLevels choices[] = {
        {.conditions = true, .chp0 = false},
        {.conditions = true, .chp3 = true, .chc3 = true},
        {.conditions = true, .chc0 = false, .ch01 = false, .ch02 = false, .ch0 = false},
    };
    for (const ExpenseLevels& levels : choices) {
        for (const Layout layout : {Layout::by_organisation, Layout::by_month}) {
            Consolidation cross = consolidated("0503127_r", {layout, col::fact, {.levels = levels}});
            // The result line is income less expense, 100 - 30 = 70 for the school, so it has to
            // go before the rest is compared with 30.
            cross.rows.erase_if(equals(col::schem_str, "450"));
            // The column is keyed by the month or by the organisation, depending on the layout. A
            // line counted twice under repeated levels would show 60 here.
            EXPECT_THAT(lines_of(cross.rows, {cross_column(layout == Layout::by_month ? march : school)}),
                        testing::Each("30"));
        }
    }
}

}  // namespace
}  // namespace zelmina
