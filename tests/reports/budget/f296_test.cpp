// 0503296, the execution of court decisions: part 1 by lines, part 2 the unexecuted writs by KOSGU.

#include "platform/workbook.h"
#include "reports/engine/batch.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "support/workbooks.h"
#include "table/cross_tab.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn kosgu{u"st"};
const Columns part_1{col::str_num, c[3], c[4], c[5], c[6], c[7], c[8]};
const Columns part_2{kosgu, c[2], c[3]};

class Form296 : public ReportsTest {};

TEST_F(Form296, Part1TotalsAllButTheRevaluation) {
    store(u"g1_296", school, part_1, {"10|100|20|5|15|0|100", "20|50|0|0|10|3|43", "900|0|0|0|0|7|0"});
    const auto report = open("0503296_1");
    EXPECT_THAT(lines_of(report->rows(), part_1),
                ElementsAre("10|100|20|5|15|0|100", "20|50|0|0|10|3|43", "30|0|0|0|0|0|0", "900|150|20|5|25|7|143"));

    // A revaluation is expected only on the lines from 20 on.
    store(u"g1_296", school, part_1, {"10|0|0|0|0|1|0", "20|0|0|0|0|1|0"});
    const auto lines = open("0503296_1");
    const ReportColumn& revaluation = lines->description().columns[6];
    EXPECT_EQ(cell_tint(lines->description(), revaluation, lines->rows()[0]), Tint::warning);
    EXPECT_EQ(cell_tint(lines->description(), revaluation, lines->rows()[1]), Tint::none);
}

// The revaluation of the total line is no sum of its lines: the accountant types it there, and the totals keep it.
TEST_F(Form296, Part1TakesTheRevaluationOfItsTotalTyped) {
    store(u"g1_296", school, part_1, {"10|100|0|0|0|5|100"});
    const auto report = open("0503296_1");
    const std::size_t total = report->rows().size() - 1;
    const auto takes = [&](const ColumnName& field) { return takes_entry_at(*report, field, total); };
    EXPECT_THAT((std::vector{takes(c[3]), takes(c[6]), takes(c[7]), takes(c[8])}),
                ElementsAre(false, false, true, false));
    report->edit(total, c[7], Decimal::scaled(300, 2));
    report->total();
    EXPECT_THAT(lines_of(report->rows(), part_1), testing::Contains("900|100|0|0|0|3|100"));
}

// A sign holding ">" keeps, column by column, an entered amount greater than the sum; an entered line with "=" that
// is not computed keeps its own figures.
TEST_F(Form296, Part1SignsDecideWhichLinesTakeTheirSums) {
    set_option(u"templ296", col::znak, QString(">"), equals(col::str_num, 900));
    set_option(u"templ296", col::znak, QString("="), equals(col::str_num, 30));
    set_option(u"templ296", col::itog[1], 30, equals(col::str_num, 10));
    store(u"g1_296", school, part_1,
          {"10|100|20|5|15|0|100", "20|50|0|0|10|0|40", "30|1|1|1|1|0|1", "900|500|0|0|0|0|100"});
    const auto report = open("0503296_1");
    // Line 900 sums 10, 20 and 30: column 3 keeps its 500 against 151, columns 4, 5, 6 and 8 take 21, 6, 26 and 141.
    // Line 30, which line 10 adds into in the second pass, is not computed and keeps what was entered.
    EXPECT_THAT(lines_of(report->rows(), part_1),
                ElementsAre("10|100|20|5|15|0|100", "20|50|0|0|10|0|40", "30|1|1|1|1|0|1", "900|500|21|6|26|0|141"));
}

TEST_F(Form296, TheConsolidationOfTheReportMonthTakesEveryKindButKrnZero) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|ВР|", "3|7700000003|БД|0", "4|901|БД|0"});
    store(u"g1_296", school, part_1, {"10|100|0|0|0|0|100"});
    store(u"g1_296", library, part_1, {"20|1|0|0|0|2|3"});
    store(u"g1_296", outsider, part_1, {"10|1000|0|0|0|0|1000"});
    store(u"g2_296", school, part_2 + Columns{col::calc_mark}, {"226|2|60|F", "296|1|40|F", "Всего|3|100|T"});
    store(u"g2_296", library, part_2, {"226|1|3", "290|0|0"});
    store(u"g2_296", outsider, part_2, {"226|9|1000"});

    const auto lines = open("0503296_1", chief);
    lines->calculate();
    EXPECT_THAT(lines_of(lines->rows(), {col::str_num, c[3], c[7], c[8]}),
                ElementsAre("10|100|0|100", "20|1|2|3", "30|0|0|0", "900|101|0|103"));
    const auto writs = open("0503296_2", chief);
    writs->calculate();
    EXPECT_THAT(lines_of(writs->rows(), part_2), ElementsAre("226|3|63", "296|1|40", "Всего|4|103"));
}

// Part 2 has no line numbers, only KOSGU: a consolidation with a column for each organisation keeps a row for each
// code, instead of adding all the writs into one.
TEST_F(Form296, Part2ConsolidatedByOrganisationKeepsARowForEachCode) {
    store(u"g2_296", school, part_2 + Columns{col::calc_mark}, {"226|2|60|F", "296|1|40|F", "Всего|3|100|T"});
    store(u"g2_296", library, part_2 + Columns{col::calc_mark}, {"226|1|3|F", "Всего|1|3|T"});
    const Consolidation cross = consolidated("0503296_2", {Layout::by_organisation, c[3]});
    EXPECT_THAT(lines_of(cross.rows, {kosgu, cross_column(0), cross_column(school), cross_column(library)}),
                ElementsAre("226|63|60|3", "296|40|40|0", "Всего|103|100|3"));
}

// Both parts are typed in: "Расчет" sums the members only for the consolidating organisation in the report month, and
// leaves any other form as it was typed.
TEST_F(Form296, OutsideTheConsolidationACalculationLeavesTheTypedForm) {
    constexpr int february = 2;
    store(u"g1_296", school, part_1, {"20|100|10|0|20|5|90"});
    store(u"g1_296", school, part_1, {"20|50|0|0|0|0|50"}, february);
    store(u"g1_296", chief, part_1, {"20|7|0|0|0|0|7"}, february);
    store(u"g2_296", chief, part_2, {"226|1|7"}, february);
    const std::pair<int, int> typed[] = {{school, march}, {chief, february}};
    for (const auto& [whose, month] : typed) {
        SCOPED_TRACE(whose);
        for (const char* form : {"0503296_1", "0503296_2"}) {
            auto report = make_report(context, context.forms().at(QString(form)), {whose, month, Caller::window});
            report->load();
            const Table before = report->rows();
            report->calculate();
            EXPECT_EQ(report->rows(), before) << form;
        }
    }
}

TEST_F(Form296, Part2MergesCodesAndChecksItsTotalAgainstPart1) {
    store(u"g1_296", school, part_1 + Columns{col::calc_mark}, {"10|0|0|0|0|0|500", "900|0|0|0|0|0|500|T"});
    store(u"g2_296", school, part_2, {"226|2|300", "226|1|150", "290|0|0"});
    const auto report = open("0503296_2");
    EXPECT_THAT(lines_of(report->rows(), part_2 + Columns{col::str_num, col::id}),
                ElementsAre("226|3|450|0|0", "290|0|0|0|0", "Всего|3|450|888|4"));
    const ReportColumn& sum = report->description().columns[2];
    EXPECT_EQ(cell_tint(report->description(), sum, report->rows()[2]), Tint::error);

    // Only shown: the report is saved without its empty row, and a batch lists it apart.
    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    EXPECT_TRUE(saved.messages.empty());
    EXPECT_THAT(lines_of(stored(u"g2_296"), part_2), ElementsAre("226|3|450", "Всего|3|450"));
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503296_2")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(ош.Граф)");

    store(u"g2_296", school, part_2, {"226|3|500"});
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503296_2")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД");
    EXPECT_FALSE(open("0503296_2")->rows().any(ErrorDigit{4}));
}

// The consolidation view adds up the writs of both recipients and compares nothing with part 1.
TEST_F(Form296, Part2IsCheckedAgainstPart1OnlyInTheOwnReport) {
    store(u"g1_296", school, part_1 + Columns{col::calc_mark}, {"10|0|0|0|0|0|500", "900|0|0|0|0|0|500|T"});
    store(u"g2_296", school, part_2, {"226|2|300", "290|1|150"});
    store(u"g2_296", library, part_2, {"226|1|7"});
    EXPECT_THAT(lines_of(open("0503296_2")->rows(), part_2 + Columns{col::id}),
                ElementsAre("226|2|300|0", "290|1|150|0", "Всего|3|450|4"));
    EXPECT_THAT(lines_of(consolidated("0503296_2").rows, part_2 + Columns{col::id}),
                ElementsAre("226|3|307|0", "290|1|150|0", "Всего|4|457|0"));
}

TEST_F(Form296, Part2WithoutWritsHasNoTotalAndImportedCodesAreTheirLines) {
    store(u"g2_296", school, part_2, {"226|0|0"});
    EXPECT_THAT(lines_of(open("0503296_2")->rows(), part_2), ElementsAre("226|0|0"));

    const auto report = open("0503296_2");
    Table imported = report->rows().structure();
    imported.append({{kosgu, QString("226")}, {c[2], 1}, {c[3], 5}});
    report->take_imported(imported, {});
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {kosgu, col::str_num}), ElementsAre("226|226", "Всего|888"));

    report->add_row(0);
    EXPECT_THAT(lines_of(report->rows(), {kosgu, col::str_num}), ElementsAre("226|226", "|1", "Всего|888"));
}

TEST_F(Form296, Part2PicksEachKosguCodeOnce) {
    store(u"g2_296", school, part_2, {"226|1|10", "290|1|20"});
    const auto report = open("0503296_2");
    const auto code = [](const char* st, int line) {
        return table_of({text_field(kosgu, 4), integer_field(col::str_num)},
                        {std::string(st) + "|" + std::to_string(line)});
    };
    dialogs.will_pick(code("226", 226));
    const Outcome refused = report->replace_code(1, kosgu);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Код существует в отчете.");

    dialogs.will_pick(code("296", 296));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, kosgu);
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {kosgu, col::str_num, c[3]}),
                ElementsAre("226|0|10", "290|0|20", "296|296|0", "Всего|888|30"));
}

// Writs are counted: the print shows their number as a whole number, and their sum in roubles and kopecks.
TEST_F(Form296, Part2PrintsTheNumberOfWritsWhole) {
    store(u"g2_296", school, part_2, {"226|3|450.5"});
    const auto report = open("0503296_2");
    install_templates_of(*report);
    const QString path = print_form(*report, report->rows()).value();
    const Lines lines = xls_lines(path);
    const auto line = std::ranges::find_if(lines, [](const std::string& each) { return each.starts_with("226|"); });
    ASSERT_NE(line, lines.end());
    const Workbook book = Workbook::open(path);
    const Sheet sheet = book.sheet(1);
    const int row = int(line - lines.begin()) + 1;
    EXPECT_EQ(sheet.text(row, 2), "3");
    EXPECT_EQ(sheet.text(row, 3), "450,50");
}

}  // namespace
}  // namespace zelmina
