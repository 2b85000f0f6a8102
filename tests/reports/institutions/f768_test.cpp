// 0503768, the movement of an institution's non-financial assets: masks, totals, balances at the end and the checks
// of the lines that must be spread over sections 2 and 3.

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "reports/engine/batch.h"
#include "reports/engine/cell_marks.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/folders.h"

namespace zelmina {
namespace {

using col::c;

const Columns entered{col::str_num, c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
const Columns movement{col::str_num, c[4], c[5], c[8], c[11]};
const AmountColumn excluded[]{AmountColumn(u"ckor5"), AmountColumn(u"ckor6")};

class Form768 : public ReportsTest {
protected:
    Form768() {
        // Institutions: the school of subsidies for its assignment, the library of income-generating activity.
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
            {"1|7700000001|ГМЗ|Школа", "2|7700000002|ГМЗ|Библиотека", "3|7700000003|ГМЗ|Архив|0", "4|901|ГМЗ|Свод|0",
             "5|7700000005|ПДД|Музей"});
        context.rebuild_forms();
    }

    Lines lines(const creport& report, std::initializer_list<int> numbers, const Columns& columns = movement) {
        return lines_of(
            report.rows().filter([&](ConstRow row) { return std::ranges::count(numbers, row[col::str_num]) > 0; }),
            columns);
    }
};

TEST_F(Form768, TotalsMasksAndBalancesAtTheEnd) {
    store(u"g_768", school, entered,
          {"11|100|30|0|0|10|0|0", "12|50|0|0|0|0|0|0",
           // Depreciation has no receipts: a negative one is an accrual, and both lessen the disposals.
           "51|500|-30|0|0|100|0|0", "52|0|20|0|0|100|0|0", "110|7|7|0|0|0|0|0"});
    const auto report = open("0503768");
    EXPECT_THAT(lines(*report, {10, 11, 12, 50, 51, 52, 110}),
                ElementsAre("10|150|30|10|170", "11|100|30|10|120", "12|50|0|0|50", "50|500|0|150|650",
                            "51|500|0|70|570", "52|0|0|80|80", "110|7|7|0|14"));

    // Leasing does not apply to income-generating activity: its line stays empty and closed.
    store(u"g_768", 5, entered, {"14|1|0|0|0|0|0|0"});
    const auto museum = open("0503768", 5);
    EXPECT_THAT(lines(*museum, {10, 14}), ElementsAre("10|0|0|0|0", "14|0|0|0|0"));
    EXPECT_EQ((*museum->rows().find(equals(col::str_num, 14)))[col::maska], "xxxxxxxx");
}

TEST_F(Form768, OnlyAnXOfTheMaskClosesAColumn) {
    // A line added to the scheme without a mask keeps every column typed on it, and so does its total.
    set_option(u"templ768", col::maska, QString(), equals(col::str_num, 13));
    store(u"g_768", school, entered, {"13|100|30|5|2|10|1|1"});
    const Columns typed{col::str_num, c[5], c[6], c[7], c[8], c[9], c[10]};
    EXPECT_THAT(lines(*open("0503768"), {10, 13}, typed), ElementsAre("10|30|5|2|10|1|1", "13|30|5|2|10|1|1"));
}

TEST_F(Form768, LinesSpreadOverSectionsTwoAndThreeAreChecked) {
    store(u"g_768", school, entered,
          {"12|50|10|4|5|0|0|0", "210|30|0|0|0|0|0|0", "220|30|0|0|0|0|0|0",
           // Column 8 of line 350 is spread; column 4 is not.
           "350|10|0|0|0|3|0|0", "351|4|0|0|0|1|0|0", "352|5|0|0|0|2|0|0"});
    const auto report = open("0503768");
    const auto marks = [&](int line) { return cell_marks(*report->rows().find(equals(col::str_num, line))); };
    // Section 2 holds more at the start than line 012 does.
    EXPECT_EQ(marks(12), "1");
    // 4 + 5 is not 10, and so the balance at the end is not spread either.
    EXPECT_EQ(marks(350), "18");
    EXPECT_EQ((*report->rows().find(equals(col::str_num, 350)))[IntColumn(u"kont")], 1);

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Выделенные суммы должны быть расписаны по строкам");
    EXPECT_TRUE(stored(u"g_768").filter(equals(col::str_num, 350)).front()[col::klient].isEmpty());

    // A batch saves it, and says what is wrong.
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503768")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.ГМЗ(Расписать суммы по забалансу)");

    store(u"g_768", school, entered,
          {"12|100|50|30|30|0|0|0", "350|9|0|0|0|3|0|0", "351|4|0|0|0|1|0|0", "352|5|0|0|0|2|0|0"});
    const auto spread = open("0503768");
    // What came free and what was found exceed what came.
    EXPECT_EQ(cell_marks(*spread->rows().find(equals(col::str_num, 12))), "34");
    EXPECT_EQ(cell_marks(*spread->rows().find(equals(col::str_num, 350))), "");
    EXPECT_TRUE(spread->save_click().done);
}

TEST_F(Form768, SignsOfTheTotals) {
    // Line 10 takes its parts; with ">=" it keeps what is greater, with "#" what was entered.
    store(u"g_768", school, entered, {"10|500|0|0|0|0|0|0", "11|300|0|0|0|0|0|0"});
    set_option(u"templ768", col::znak, QString(">="), equals(col::str_num, 10));
    EXPECT_THAT(lines(*open("0503768"), {10}), ElementsAre("10|500|0|0|500"));
    store(u"g_768", school, entered, {"10|200|0|0|0|0|0|0", "11|300|0|0|0|0|0|0"});
    EXPECT_THAT(lines(*open("0503768"), {10}), ElementsAre("10|300|0|0|300"));
    set_option(u"templ768", col::znak, QString("#"), equals(col::str_num, 10));
    EXPECT_THAT(lines(*open("0503768"), {10}), ElementsAre("10|200|0|0|200"));
    store(u"g_768", school, entered, {"11|300|0|0|0|0|0|0"});
    EXPECT_THAT(lines(*open("0503768"), {10}), ElementsAre("10|300|0|0|300"));
}

TEST_F(Form768, ATotalOfALaterPassTakesTheSubtotalsOfTheEarlierOnesAndOnlyThem) {
    // Line 80 adds up 81 and 82 in the first pass, and is the only part of line 10 in the second, which replaces
    // what line 10 had from the first.
    set_option(u"templ768", ColumnName(u"itog2"), 10, equals(col::str_num, 80));
    store(u"g_768", school, entered, {"11|100|0|0|0|0|0|0", "81|7|0|0|0|0|0|0", "82|3|0|0|0|0|0|0"});
    EXPECT_THAT(lines(*open("0503768"), {10, 11, 80}), ElementsAre("10|10|0|0|10", "11|100|0|0|100", "80|10|0|0|10"));
}

TEST_F(Form768, ANegativeBalanceIsMarked) {
    // Line 11 opens below zero, line 13 loses more than it had, and their total ends below zero as well.
    store(u"g_768", school, entered, {"11|-5|0|0|0|0|0|0", "13|5|0|0|0|8|0|0"});
    const auto report = open("0503768");
    const auto marks = [&](int line) { return cell_marks(*report->rows().find(equals(col::str_num, line))); };
    EXPECT_EQ(marks(11), "18");
    EXPECT_EQ(marks(13), "8");
    EXPECT_EQ(marks(10), "8");
}

// Each section prints on a sheet of its own, of the lines that the grid shows; a line of sub-section 0 never prints.
TEST_F(Form768, PrintsTheShownLinesOfEachSection) {
    set_option(u"templ768", ColumnName(u"prasd"), 0, equals(col::str_num, 13));
    store(u"g_768", school, entered, {"11|100|0|0|0|0|0|0", "13|5|0|0|0|0|0|0", "310|7|0|0|0|0|0|0"});
    const auto report = open("0503768");
    const Table shown = report->rows().filter([](ConstRow row) { return !row[c[4]].is_zero(); });
    const Printout printout = report->print_proc(shown);
    ASSERT_EQ(printout.tables.size(), 3u);
    const auto numbers = [](const Table& rows) { return lines_of(rows, {col::str_num}); };
    EXPECT_THAT(numbers(printout.tables[0]), ElementsAre("10", "11"));
    EXPECT_THAT(numbers(printout.tables[1]), IsEmpty());
    EXPECT_THAT(numbers(printout.tables[2]), ElementsAre("310"));
}

// 1C keeps the receipts, disposals and balance at the end of the lines from 450 on in other columns.
TEST_F(Form768, AnImportFrom1CMovesTheColumnsOfTheLinesFrom450On) {
    const auto report = open("0503768");
    Table imported = report->rows().structure();
    for (const int line : {449, 450}) {
        imported.append({{col::str_num, line}, {AmountColumn(u"kont5"), 7}, {c[5], 1}, {c[6], 2}, {c[8], 3}});
    }
    ImportPreview preview{.rows = imported};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::one_c_other});
    EXPECT_THAT(lines_of(preview.rows, {col::str_num, c[5], c[6], c[8], c[11]}),
                ElementsAre("449|1|2|3|0", "450|7|0|2|3"));
    // Any other source keeps its columns.
    ImportPreview other{.rows = imported};
    hooks_of(*report).import_preview(other, {.source = ImportSource::one_c});
    EXPECT_THAT(lines_of(other.rows, {col::str_num, c[5], c[6], c[8], c[11]}),
                ElementsAre("449|1|2|3|0", "450|1|2|3|0"));
}

TEST_F(Form768, TheConsolidationTakesTheMembersOfItsKind) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|ГМЗ|", "2|7700000002|ПДД|", "3|7700000003|ГМЗ|0", "4|901|ГМЗ|", "6|7700000006|ГМЗ|"});
    context.rebuild_forms();
    // The school's report still holds settlements left out of its receipts and disposals; they are its own, and the
    // sum starts without them.
    store(u"g_768", school, {col::str_num, c[4], excluded[0], excluded[1]}, {"11|100|7|3", "310|5|0|0"});
    store(u"g_768", library, entered, {"11|1000|0|0|0|0|0|0"});
    store(u"g_768", outsider, entered, {"11|1000|0|0|0|0|0|0"});
    store(u"g_768", 6, entered, {"11|20|0|0|0|0|0|0"});
    const auto report = open("0503768", chief);
    report->calculate();
    EXPECT_THAT(lines(*report, {10, 11, 310}), ElementsAre("10|120|0|0|120", "11|120|0|0|120", "310|5|0|0|5"));
    EXPECT_THAT(lines(*report, {10, 11}, {col::str_num, excluded[0], excluded[1]}), ElementsAre("10|0|0", "11|0|0"));

    // At the top of a region's consolidation the off-balance section is left out, unless the scheme keeps it.
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::region);
    const auto regional = open("0503768", chief);
    regional->calculate();
    EXPECT_THAT(lines(*regional, {11, 310}), ElementsAre("11|120|0|0|120"));
    set_scheme_options(u"templ768", "voc_kons");
    const auto kept = open("0503768", chief);
    kept->calculate();
    EXPECT_THAT(lines(*kept, {11, 310}), ElementsAre("11|120|0|0|120", "310|5|0|0|5"));
}

// A month that gives nothing, from the postings or from the members, leaves no line of an earlier calculation.
TEST_F(Form768, AMonthThatGivesNothingEmptiesTheReport) {
    using namespace post;
    const auto post = [&](const char* month) {
        Table rows = rows_of(Table(posting_fields()), {mes, prik, nd, nk, gsum, col::inn},
                             {std::string(month) + "|33|410134310|430234730|500|7700000001"});
        write_dbf(turnover_file(files.postings_path(), "7700000001"), rows);
    };
    const struct {
        const char* month;
        Lines expected;
    } cases[] = {{"03", {"13|0|500|0|500"}}, {"02", {}}};
    for (const auto& [month, expected] : cases) {
        SCOPED_TRACE(month);
        store(u"g_768", school, entered, {"13|100|30|0|0|10|0|0"});
        post(month);
        const auto report = open("0503768");
        report->calculate();
        EXPECT_THAT(lines(*report, {13}), testing::ElementsAreArray(expected));
    }

    store(u"g_768", school, entered, {});
    store(u"g_768", chief, entered, {"11|100|30|0|0|10|0|0"});
    const auto founders = open("0503768", chief);
    founders->calculate();
    EXPECT_TRUE(founders->rows().empty()) << "no member has saved the month";
}

TEST_F(Form768, ANewReportOpensWithLastDecembersBalancesByTheLinesOfLastYear) {
    const StarterFolder before;
    YearFolder last_year(before.year_path(), {.durable = false});
    last_year.transact([&](Transaction& change) {
        change.replace(u"org", {},
                       rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark},
                               {"8|7700000001|ГМЗ", "9|7700000001|ПДД"}));
        change.replace(u"g_768", {},
                       rows_of(folder().structure(u"g_768"), {col::org_id, col::month_n, col::str_num, c[11]},
                               {"8|12|11|500", "8|12|12|70", "8|12|13|30", "9|12|11|9000", "8|11|11|1"}));
    });
    context.settings.qmembase.puthpg_bas = before.year_path();
    // This year's line 11 opens with last year's lines 11 and 12 less 13.
    set_option(u"templ768", ColumnName(u"str_num0"), QString("011,012-013"), equals(col::str_num, 11));

    const auto refused = open("0503768");
    dialogs.will_answer("Выполнить перенос остатков", Answer::no);
    refused->create();
    EXPECT_FALSE(refused->rows().any([](ConstRow row) { return row[c[4]] != 0; }));

    const auto carried = open("0503768");
    dialogs.will_answer("Выполнить перенос остатков", Answer::yes);
    carried->create();
    EXPECT_THAT(lines(*carried, {10, 11, 12, 13}),
                ElementsAre("10|640|0|0|640", "11|540|0|0|540", "12|70|0|0|70", "13|30|0|0|30"));

    // Only the line after the first minus is subtracted: the others of the list are added, minus or not.
    set_option(u"templ768", ColumnName(u"str_num0"), QString("011-012-013"), equals(col::str_num, 11));
    const auto listed = open("0503768");
    dialogs.will_answer("Выполнить перенос остатков", Answer::yes);
    listed->create();
    EXPECT_THAT(lines(*listed, {11}), ElementsAre("11|460|0|0|460"));
}

}  // namespace
}  // namespace zelmina
