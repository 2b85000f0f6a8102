// 0503161, the number of subordinate recipients.

#include "reports/engine/cell_rules.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

// Checks how report 0503161 totals, prints, edits, calculates and creates its lines, starting from
// rows held in g_161. Rows go in and come out as text with "|" between fields, so one column list
// serves both for storing them and for comparing the result. The scheme options in templ61 and the
// organisations in org shape the outcome, so a test puts them in place before opening the report
// they should affect. Questions and picks are answered through dialogs, where the answers are
// queued ahead of the call that asks.
constexpr TextColumn reasons{u"c5"};
const Columns counted{col::str_num, c[3], c[4]};

class Form161 : public ReportsTest {
protected:
    // A line stays if either count is non-zero, so "41|1|0" is kept while blank lines of the
    // scheme drop out. A missing blank line would go unnoticed here, which is why some tests also
    // check the number of rows.
    Lines lines_with_counts(const creport& report) {
        return lines_of(report.rows().filter([](ConstRow row) { return row[c[3]] != 0 || row[c[4]] != 0; }), counted);
    }
};

TEST_F(Form161, TotalsItsLinesInThreePasses) {
    store(u"g_161", school, counted, {"11|5|6", "12|7|7", "41|1|0", "20|2|2", "77|9|9"});
    const auto report = open("0503161");
    // Line 10 adds 11 and 12, line 40 adds 41, and line 900 the totals of the first pass; line 77 is no line.
    EXPECT_THAT(lines_with_counts(*report),
                ElementsAre("10|12|13", "11|5|6", "12|7|7", "20|2|2", "40|1|0", "41|1|0", "900|15|15"));
    // Seven lines carry counts and two are blank.
    EXPECT_EQ(report->rows().size(), 9u);

    set_option(u"templ61", col::itog[0], -10, equals(col::str_num, 12));
    EXPECT_THAT(lines_with_counts(*open("0503161")).front(), "10|-2|-1");
}

TEST_F(Form161, IsPrintedInUnitsOfOrganisationsNotOfRoubles) {
    store(u"g_161", school, counted, {"11|5|6"});
    const auto report = open("0503161");
    const PreparedPrint print = prepare_print(*report, report->rows());
    EXPECT_EQ(print.texts.at(25), "единиц");
    EXPECT_EQ(print.texts.at(okei_text), "642");
}

// Organisations are counted whole: the thousands of roubles of the other forms leave them as they are.
TEST_F(Form161, TheCountsArePrintedWholeInThousandsOfRoubles) {
    // 1500 is large enough to show a wrong scaling: in thousands it would no longer print as 1500,
    // nor its total as 1506.
    store(u"g_161", school, counted, {"11|5|6", "12|7|1500"});
    const auto report = open("0503161");
    for (const bool thousands : {false, true}) {
        SCOPED_TRACE(thousands);
        const PreparedPrint print =
            prepare_print(*report, report->rows(), report->print_units({.thousands = thousands, .decimals = 0}));
        // The printed table holds line numbers padded to three digits, so "010" stands where the
        // report's own rows have "10".
        EXPECT_THAT(lines_of(print.tables.at(0).filter([](ConstRow row) { return row[c[3]] != 0; }), counted),
                    ElementsAre("010|12|1506", "011|5|6", "012|7|1500", "900|12|1506"));
        EXPECT_EQ(print.texts.at(okei_text), "642");
    }
}

TEST_F(Form161, ALineThatIsLargerThanItsPartsKeepsItsNumber) {
    set_option(u"templ61", col::znak, ">=", equals(col::str_num, 10));
    set_option(u"templ61", col::calc_mark, false, equals(col::str_num, 10));
    store(u"g_161", school, counted, {"10|20|0", "11|5|0", "12|7|0"});
    // The parts give 5 + 7 = 12, less than the typed 20, so 20 stays.
    EXPECT_THAT(lines_with_counts(*open("0503161")).front(), "10|20|0");
    store(u"g_161", school, counted, {"10|20|0", "11|18|0", "12|7|0"});
    // Now the parts give 18 + 7 = 25, which exceeds 20 and replaces it.
    EXPECT_THAT(lines_with_counts(*open("0503161")).front(), "10|25|0");
}

TEST_F(Form161, AChangeWithoutAReasonIsRedAndTheReasonIsPicked) {
    store(u"g_161", school, counted, {"11|5|6", "12|7|7"});
    const auto report = open("0503161");
    const ReportColumn& column = report->description().columns.back();
    // The row is looked up anew on each call, so the same helper sees the reason once it has been
    // picked. The line must exist, because the result of the search is dereferenced unchecked.
    const auto tint_of = [&](int line) {
        return cell_tint(report->description(), column, *report->rows().find(equals(col::str_num, line)));
    };
    EXPECT_EQ(tint_of(11), Tint::error);
    EXPECT_EQ(tint_of(12), Tint::none);
    EXPECT_NE(tint_of(10), Tint::error) << "a total needs no reason";

    // Gives only the first message, as "title: text", or an empty string when there is none. An
    // empty title therefore leaves a leading ": ".
    const auto told = [](const Outcome& outcome) {
        return outcome.messages.empty() ? std::string()
                                        : (outcome.messages[0].title + ": " + outcome.messages[0].text).toStdString();
    };
    EXPECT_EQ(told(report->add_codes()), ": Для выбора причины дважды щелкните мышкой");
    const std::size_t line_11 = report->rows().find(equals(col::str_num, 11))->index();
    EXPECT_EQ(told(report->replace_code(line_11, c[3])), "Возврат: Выбор производится по графе 5");

    // Both replies have to be queued before replace_code asks. The name from the picked row, not
    // its code 01, ends up in the reason column.
    dialogs.will_pick(table_of({text_field(col::kod, 10), text_field(col::k_name, 254)}, {"01|Создание"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(line_11, reasons);
    EXPECT_EQ(report->rows()[line_11][reasons], "Создание");
    EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FKlas_161");
    EXPECT_EQ(tint_of(11), Tint::none);

    report->replace_code(report->rows().find(equals(col::str_num, 10))->index(), reasons);  // a total: nothing
    EXPECT_EQ(dialogs.pick_requests.size(), 1u);
}

TEST_F(Form161, TheBudgetAddsUpItsRecipientsOfItsKindWithoutTheirReasons) {
    // Organisation 5 differs from the others in plat_mark, so its 100s must stay out of the
    // budget's sum.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|7700000003|БД|0", "4|901|БД|0", "5|7700000005|ВР|"});
    const Columns entered = counted + Columns{reasons};
    store(u"g_161", school, entered, {"11|3|4|Создание"});
    store(u"g_161", library, entered, {"11|1|1", "41|0|2|Создание"});
    // The chief's own 100s are an earlier result: the calculation must replace them, not add to
    // them.
    for (const int other : {outsider, chief, 5}) store(u"g_161", other, entered, {"11|100|100"});

    const auto report = open("0503161", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return row[c[3]] != 0 || row[c[4]] != 0; }),
                         counted + Columns{reasons}),
                ElementsAre("10|4|5|", "11|4|5|", "40|0|2|", "41|0|2|", "900|4|7|"));
}

// A calculation that finds nothing still lays out the lines of the scheme, as the totals do: the budget whose
// recipients have not reported loses the counts of its earlier sum, and a recipient without a form gets the lines to
// type into.
TEST_F(Form161, ACalculationFromNothingLaysOutTheLinesOfTheScheme) {
    store(u"g_161", chief, counted, {"11|5|5"});
    for (const int whose : {chief, school}) {
        const auto report = open("0503161", whose);
        // Showing the outcome passes its messages to dialogs; without it the check after the loop
        // would hold whatever the calculation said.
        report->calculate().show(dialogs);
        EXPECT_EQ(report->rows().size(), 9u) << whose;
        EXPECT_TRUE(lines_with_counts(*report).empty()) << whose;
    }
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("Для расчёта нет данных"))));
}

// The budget's row of another kind of support adds up the same recipients: those of the budget's own activity.
TEST_F(Form161, TheBudgetsRowOfAnotherKindAddsUpTheRecipientsOfTheBudgetsKind) {
    // Rows 4 and 6 share the inn 901 and differ in plat_mark. Opening 6 must still add up school
    // and library, 3 + 1 and 4 + 1, and not organisation 5, whose mark matches its own.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "4|901|БД|0", "5|7700000005|ВР|", "6|901|ВР|"});
    store(u"g_161", school, counted, {"11|3|4"});
    store(u"g_161", library, counted, {"11|1|1"});
    for (const int other : {chief, 5}) store(u"g_161", other, counted, {"11|100|100"});

    const auto report = open("0503161", 6);
    report->calculate();
    EXPECT_THAT(lines_with_counts(*report), ElementsAre("10|4|5", "11|4|5", "900|4|5"));
}

// A total that keeps the larger of its own number and its parts' sum compares the sum with the recipients' own
// totals added up: 20 + 6 against 5 + 3 + 7.
TEST_F(Form161, TheBudgetKeepsItsRecipientsLargerTotals) {
    set_option(u"templ61", col::znak, ">=", equals(col::str_num, 10));
    store(u"g_161", school, counted + Columns{col::calc_mark}, {"10|20|0|T", "11|5|0|F", "12|7|0|F"});
    store(u"g_161", library, counted + Columns{col::calc_mark}, {"10|6|0|T", "11|3|0|F"});
    const auto report = open("0503161", chief);
    report->calculate();
    EXPECT_THAT(lines_with_counts(*report), ElementsAre("10|26|0", "11|8|0", "12|7|0", "900|26|0"));
}

TEST_F(Form161, ANewQuarterStartsFromTheLastQuartersOpeningNumbers) {
    // These rows are stored before the month moves to 6, so they belong to the earlier quarter.
    store(u"g_161", school, counted + Columns{reasons, col::calc_mark},
          {"10|3|4||T", "11|3|4|Создание", "12|0|9|Создание"});
    context.settings.qmembase.month_bas = 6;
    context.rebuild_forms();

    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий квартал?", Answer::yes);
    const auto june = open("0503161");
    june->create();
    EXPECT_THAT(lines_of(june->rows().filter([](ConstRow row) { return row[c[3]] != 0 || row[c[4]] != 0; }),
                         counted + Columns{reasons, col::month_n}),
                ElementsAre("10|3|0||6", "11|3|0||6", "900|3|0||6"));
    EXPECT_EQ(june->rows().size(), 9u);
}

TEST_F(Form161, TheFirstQuarterStartsFromBlankLines) {
    const auto report = open("0503161");
    report->create();
    EXPECT_EQ(report->rows().size(), 9u);
    // With no earlier rows stored, the lines are laid out with nothing to carry into them.
    EXPECT_EQ(report->rows().sum(c[3]) + report->rows().sum(c[4]), 0);
}

}  // namespace
}  // namespace zelmina
