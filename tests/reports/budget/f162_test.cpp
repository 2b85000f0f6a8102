#include "app/row_terms.h"
#include "delivery/demo/municipality.h"
#include "reports/support/reports_test.h"
#include "support/december.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

constexpr TextColumn unit{u"ed_izm"};
const Columns saved{col::kod, col::cst, col::k_name, unit, col::c[4], col::c[5], col::c[6], col::c[7], col::str_num};
const Columns shown{col::kod, col::cst, col::str_num, col::c[4], col::c[5], col::c[6], col::c[7], col::id};
const Columns expenses_127{col::rasd, col::cst, col::vid, col::plan, col::fact, col::calc_mark, col::str_num};

using Results = ReportsTest;

TEST_F(Results, TotalsMergeLikeIndicatorsAddUpEachSectionAndCheckTheSummaryLine) {
    store(u"g_162", school, saved,
          {"0702|01102L3040|Обучающиеся|чел.|100|500|90|450|0", "0702|01102L3040|Обучающиеся|чел.|20|100|20|90|0",
           "0702|01102L3040|Питание||0|50|0|40|0", "0801|0210100590|Читатели|чел.|10|0|12|0|0",
           "Итого расходов по Cводной бюджетной росписи||||0|0|0|900|898989"});
    const auto report = open("0503162");
    report->total();
    // The two rows of pupils are one; the row without a unit stays apart and is marked (3). The summary line keeps
    // only its sums, is left out of the total and is marked for its empty planned sum (5).
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("0702|01102L3040|70200|120|600|110|540|0", "0702|01102L3040|70200|0|50|0|40|3",
                            "Итого по 0702||70299|120|650|110|580|0", "0801|0210100590|80100|10|0|12|0|0",
                            "Итого по 0801||80199|10|0|12|0|0", "Итого||888888|130|650|122|580|0",
                            "Итого расходов по Cводной бюджетной росписи||898989|0|0|0|900|5"));
    const Outcome saving = report->save_click();
    saving.show(dialogs);
    EXPECT_FALSE(saving.done);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Не заполнены гр.1, 2 ,3 или")));
}

// A column is closed on a line wherever its character of the mask is not "9": the summary line of a scheme that
// masks it "0909" keeps its sums and loses the quantities typed beside them.
TEST_F(Results, TheTotalsClearEveryColumnThatTheMaskDoesNotOpen) {
    set_option(u"templ62", col::maska, u"0909"_s, equals(col::str_num, 898989));
    store(u"g_162", school, saved, {"Итого расходов по Cводной бюджетной росписи||||5|700|3|600|898989"});
    const auto report = open("0503162");
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 898989)), shown),
                ElementsAre("Итого расходов по Cводной бюджетной росписи||898989|0|700|0|600|0"));
}

TEST_F(Results, TheCalculationTakesTheFederalArticlesOf0503127AndKeepsWhatWasTyped) {
    store(u"kras_127", school, expenses_127,
          {"0702|01102L3040|244|2000|1500|F|2000001", "0702|0110100590|111|5000|4000|F|2000001",
           "|||7000|5500|T|2000000"});
    store(u"g_162", school, saved, {"0702|01102L3040|Обучающиеся|чел.|100|0|90|0|70200"});
    const auto report = open("0503162");
    // Without federal articles in the classification every article comes, without amounts.
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::cst, col::c[5], col::c[7]}),
                ElementsAre("0702|0110100590|0|0", "0702|01102L3040|0|0", "Итого по 0702||0|0", "Итого||0|0",
                            "Итого расходов по Cводной бюджетной росписи||7000|5500"));

    put(u"statya", {col::cst, ColumnName(u"st_name"), ColumnName(u"voc_fed")},
        {"0110100590|Обеспечение деятельности|F", "01102L3040|Горячее питание|T"});
    report->calculate();
    // Only the article that the classification flags as federal, with its plan and cash; the summary line is the
    // total of expenses.
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::cst, unit, col::c[5], col::c[7]}),
                ElementsAre("0702|01102L3040|чел.|2000|1500", "Итого по 0702|||2000|1500", "Итого|||2000|1500",
                            "Итого расходов по Cводной бюджетной росписи|||7000|5500"));
}

// The calculation lays out the report anew: where the execution report lists nothing, not even its total of
// expenses, the rows typed before go, and the window says that there was nothing to calculate from.
TEST_F(Results, ACalculationFromNothingLeavesNoTypedRow) {
    store(u"g_162", library, saved, {"0702|0110100590|Читатели|чел.|10|0|12|0|70200"});
    const auto report = open("0503162", library);
    ASSERT_FALSE(report->rows().empty());
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Для расчёта нет данных")));
}

// Where there is no report and nothing to calculate it from, the report stays absent and there is nothing to save.
TEST_F(Results, ACalculationFromNothingOfNoReportLeavesNothingToSave) {
    const auto absent = open("0503162", library);
    ASSERT_TRUE(absent->rows().empty());
    absent->calculate().show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Для расчёта нет данных")));
    EXPECT_TRUE(absent->rows().empty());
    EXPECT_FALSE(absent->changed());
}

// A financial body's organisation other than the budget lists the expenses of its 0503127, and its summary line is
// the total of that report, not of a 0503117 that it may hold too.
TEST_F(Results, TheSummaryLineComesFromTheReportWhoseExpensesAreListed) {
    context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
    context.rebuild_forms();
    store(u"kras_127", school, expenses_127, {"0702|0110100590|111|5000|4000|F|2000001", "|||7000|5500|T|2000000"});
    store(u"mras_117", school, expenses_127, {"0702|0110100590|111|9000|8000|F|2000001", "|||9000|8000|T|2000000"});
    const auto report = open("0503162");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 898989)), {col::c[5], col::c[7]}),
                ElementsAre("7000|5500"));
}

// The consolidation of two reports is one report: their summary lines are one line, and so are the rows of one
// indicator that neither gave a unit. By organisation, each keeps its own figures beside the sum.
TEST_F(Results, AConsolidationHasOneSummaryLine) {
    store(u"g_162", school, saved,
          {"0702|01102L3040|Обучающиеся|чел.|100|500|90|450|0", "0702|01102L3040|Питание||0|50|0|40|0",
           "Итого расходов по Cводной бюджетной росписи||||0|900|0|800|898989"});
    store(u"g_162", library, saved,
          {"0702|01102L3040|Питание||0|7|0|6|0", "Итого расходов по Cводной бюджетной росписи||||0|600|0|550|898989"});
    EXPECT_THAT(lines_of(consolidated("0503162").rows, {col::kod, unit, col::str_num, col::c[5], col::c[7]}),
                ElementsAre("0702||70200|57|46", "0702|чел.|70200|500|450", "Итого по 0702||70299|557|496",
                            "Итого||888888|557|496", "Итого расходов по Cводной бюджетной росписи||898989|1500|1350"));
    const Consolidation cross = consolidated("0503162", {Layout::by_organisation, col::c[7]});
    EXPECT_THAT(lines_of(cross.rows.filter(equals(col::str_num, 898989)),
                         {cross_column(0), cross_column(school), cross_column(library)}),
                ElementsAre("1350|800|550"));
}

// The chief administrator's chapter code is as short as a budget's, and still its expenses are those of its 0503127:
// the totals bring in its summary line from there, as the calculation does.
TEST_F(Results, TheChiefAdministratorsTotalsTakeTheSummaryLineFromIts0503127) {
    store(u"kras_127", chief, expenses_127, {"0702|01102L3040|244|7000|5500|F|2000001", "|||7000|5500|T|2000000"});
    store(u"g_162", chief, saved, {"0702|01102L3040|Обучающиеся|чел.|120|600|110|540|0"});
    const auto report = open("0503162", chief);
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 898989)), {col::kod, col::c[5], col::c[7]}),
                ElementsAre("Итого расходов по Cводной бюджетной росписи|7000|5500"));
}

// The chief administrator sums its recipients' indicators in any quarter it opens, not only in the report month:
// September's pupils are 100 + 20, planned for 500 + 100 and paid 450 + 90. Its own 0503127 of the month does not
// come into it.
TEST_F(Results, TheChiefAdministratorSumsItsRecipientsInAnEarlierQuarterToo) {
    constexpr int september = 9;
    context.settings.qmembase.month_bas = 12;
    context.rebuild_forms();
    store(u"g_162", school, saved, {"0702|01102L3040|Обучающиеся|чел.|100|500|90|450|0"}, september);
    store(u"g_162", library, saved, {"0702|01102L3040|Обучающиеся|чел.|20|100|20|90|0"}, september);
    store(u"kras_127", chief, expenses_127, {"0801|0210100590|111|300|200|F|2000001"}, september);
    const auto report = make_report(context, context.forms().at(u"0503162"), {chief, september, Caller::window});
    report->load();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::cst, unit, col::c[4], col::c[5], col::c[6], col::c[7]}),
                ElementsAre("0702|01102L3040|чел.|120|600|110|540", "Итого по 0702|||120|600|110|540",
                            "Итого|||120|600|110|540"));
}

// "+" makes an indicator of the section and article of the current row, numbered as the totals number it; on the
// summary line it makes one of no section. "Создать отчет" calculates, and where nothing is listed gives one empty
// row to start from.
TEST_F(Results, ANewRowIsAnIndicatorOfTheSectionItIsOnAndANewReportIsTheCalculatedOne) {
    store(u"g_162", school, saved,
          {"0702|01102L3040|Обучающиеся|чел.|100|500|90|450|0",
           "Итого расходов по Cводной бюджетной росписи||||0|500|0|450|898989"});
    const auto report = open("0503162");
    const Columns added{col::kod, col::cst, col::k_name, unit, col::str_num, col::maska, col::c[5]};
    ASSERT_THAT(lines_of(report->rows(), {col::kod, col::str_num}),
                ElementsAre("0702|70200", "Итого по 0702|70299", "Итого|888888",
                            "Итого расходов по Cводной бюджетной росписи|898989"));
    ASSERT_TRUE(report->add_row(0).done);
    ASSERT_TRUE(report->add_row(3).done);
    EXPECT_THAT(lines_of(report->rows(), added), ElementsAre(testing::_, testing::_, testing::_, testing::_,
                                                             "0702|01102L3040|||70200|9999|0", "||||1|9999|0"));

    store(u"kras_127", library, expenses_127, {"0702|0110100590|111|5000|4000|F|2000001"});
    const auto calculated = open("0503162", library);
    calculated->create();
    EXPECT_THAT(lines_of(calculated->rows(), {col::kod, col::cst}),
                ElementsAre("0702|0110100590", "Итого по 0702|", "Итого|"));
    const auto empty = open("0503162", outsider);
    empty->create();
    // The empty row stands under a section of no code until one is picked.
    EXPECT_THAT(lines_of(empty->rows(), {col::kod, col::cst, col::str_num}),
                ElementsAre("||0", "Итого по||99", "Итого||888888"));
}

// "-" takes away an indicator, never a line whose code holds "Итого": the totals, nor the summary line that is typed.
TEST_F(Results, OnlyIndicatorsAreRemoved) {
    store(u"g_162", school, saved,
          {"0702|01102L3040|Обучающиеся|чел.|100|500|90|450|0",
           "Итого расходов по Cводной бюджетной росписи||||0|500|0|450|898989"});
    const auto report = open("0503162");
    ASSERT_THAT(lines_of(report->rows(), {col::kod}),
                ElementsAre("0702", "Итого по 0702", "Итого", "Итого расходов по Cводной бюджетной росписи"));
    const Table before = report->rows();
    for (std::size_t line : {3u, 2u, 1u}) EXPECT_FALSE(report->remove_row(line).done) << line;
    EXPECT_EQ(report->rows(), before);

    EXPECT_TRUE(report->remove_row(0).done);
    EXPECT_THAT(lines_of(report->rows(), {col::kod}),
                ElementsAre("Итого по 0702", "Итого", "Итого расходов по Cводной бюджетной росписи"));
}

// The user types the indicators of the articles that the calculation lists.
TEST(ResultsOnTheDemo, TheSchoolListsItsArticlesBesideItsWholeExpenses) {
    DemoContext chief;
    save_december_of(chief.context);
    const auto report = make_report(chief.context, chief.context.forms().at(u"0503162"), {demo::school.id, 12});
    report->load();
    report->calculate();
    // The school's 0503127 plans 42 991 000 of expenses, and 60 000 more since October, and pays 40 110 080.39.
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::cst, col::c[5], col::c[7]}),
                ElementsAre("0702|0110100590|0|0", "0702|01102L3040|0|0", "Итого по 0702||0|0", "Итого||0|0",
                            "Итого расходов по Cводной бюджетной росписи||43051000|40110080.39"));
    EXPECT_TRUE(report->save_click().done);
}

}  // namespace
}  // namespace zelmina
