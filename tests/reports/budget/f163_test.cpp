/*
 * The tests run report 0503163 against stored execution-report rows and compare the resulting
 * lines as text. Calculation sets January's plan beside the report month's, works out the
 * difference, drops unchanged lines and closes with a total in section 9. The fixture supplies one
 * school's data, and a test that needs other figures stores its own rows or changes the templ63
 * options before it opens the report. Later tests follow the rows through consolidation, saving,
 * printing and export, and the last one builds its input from the demo's postings.
 */
#include "app/row_terms.h"
#include "calc/scheme_options.h"
#include "delivery/demo/municipality.h"
#include "delivery/working_folder.h"
#include "reports/engine/batch.h"
#include "reports/engine/reason_texts.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using reason_col::c5;
using reason_col::c51;

// The strings passed to store are split in this order, so a new column here shifts the fields of
// the rows below. A row with its first five fields blank and the mark T is the report's total.
const Columns from_127{col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::str_num, col::calc_mark};
// Sources carry their code whole in one column, so these rows start with twenty digits instead of
// five parts.
const Columns sources_127{col::kod, col::plan, col::str_num, col::calc_mark};
// Columns 2, 3 and 4 are the law's plan, the list's plan and their difference; c5 and c51 hold the
// reason and its continuation.
const Columns form{col::rasdel, col::kod, col::c[2], col::c[3], col::c[4], c5, c51};
const Columns shown{col::rasdel, col::kod, col::c[2], col::c[3], col::c[4]};

class BudgetListChanges : public ReportsTest {
protected:
    // January's total is 1000 + 500 + 300 = 1800 and March's is 1200 + 500 + 300 + 90 = 2090. Many
    // expected totals below rest on these sums, so a changed amount must be carried into the T
    // rows and the expectations.
    BudgetListChanges() {
        // January's plan is the budget law, March's the budget list.
        store(u"kras_127", school, from_127,
              {"901|0702|0110100590|244|225|1000|0|F", "901|0702|0110100590|244|226|500|0|F",
               "901|0801|0210100590|111|211|300|0|F", "|||||1800|2000000|T"},
              1);
        // Section 0801 repeats January's 300 so that a line without a change exists to be dropped,
        // and 1001 has no January row so that its law column comes out as 0.
        store(u"kras_127", school, from_127,
              {"901|0702|0110100590|244|225|1200|0|F", "901|0702|0110100590|244|226|500|0|F",
               "901|0801|0210100590|111|211|300|0|F", "901|1001|9900010010|312|264|90|0|F", "|||||2090|2000000|T"});
        store(u"kist_127", school, sources_127, {"90101050201050000510|-100|0|F"}, 1);
        store(u"kist_127", school, sources_127, {"90101050201050000510|-150|0|F"});
    }
};

TEST_F(BudgetListChanges, JanuarysPlanIsTheLawAndTheChangedCodesKeepTheReasonsTypedBefore) {
    // The saved amounts 1, 1 and 0 differ from the calculated ones on purpose: they show that the
    // figures are replaced while the two reason texts stay.
    store(u"g_163", school, form, {"2|90107020110100590244|1|1|0|Рост контингента|учащихся"});
    const auto report = open("0503163");
    report->calculate();
    // KOSGU 225 and 226 fold into one code: 1500 and 1700. Section 0801 has not changed and leaves; 1001 is new.
    // The total keeps the execution report's, 1800 and 2090; the sources have no total there.
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("2|90107020110100590244|1500|1700|200|Рост контингента|учащихся",
                            "2|90110019900010010312|0|90|90||", "3|90101050201050000510|-100|-150|-50||",
                            "9|Итого|1800|2090|290||"));
}

TEST_F(BudgetListChanges, CodesKeepAsManyCharactersAsTheSchemeSaysAndTheAdministratorWhereItSays) {
    // Four characters are counted after the administrator: 0702 stays and the other thirteen
    // become zeros. With the administrator switched off as well, 901 turns into 000, giving
    // 00007020000000000000.
    set_option(u"templ63", scheme_col::kol_zn, 4, equals(col::rasdel, 2));
    set_option(u"templ63", scheme_col::voc_adm, false, equals(col::rasdel, 2));
    set_option(u"templ63", ColumnName(u"voc_vkl"), false, equals(col::rasdel, 3));
    const auto report = open("0503163");
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("2|00007020000000000000|1500|1700|200", "2|00010010000000000000|0|90|90", "9|Итого|1800|2090|290"));
}

TEST_F(BudgetListChanges, WithNoCharactersKeptEachAdministratorIsOneLineOfTheSection) {
    // Zero means that nothing after the administrator is kept, not that the code stays whole. The
    // unchanged 300 of section 0801 is therefore folded into the single line instead of being
    // dropped, which brings it to 1800 and 2090.
    set_option(u"templ63", scheme_col::kol_zn, 0, equals(col::rasdel, 2));
    const auto report = open("0503163");
    report->calculate();
    // January 1000 + 500 + 300, March 1200 + 500 + 300 + 90, all of administrator 901.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|90100000000000000000|1800|2090|290", "3|90101050201050000510|-100|-150|-50",
                            "9|Итого|1800|2090|290"));

    // A line added on the total is of the expenses.
    report->add_row(2);
    // Row 2 is the total, after one expense line and one source. The added line shows up in
    // section 2 with a blank code, and the next check makes sure that section 9 was not doubled.
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::kod}), testing::Contains("2|"));
    EXPECT_EQ(report->rows().count(equals(col::rasdel, 9)), 1u);

    // Totalled, the empty line goes and the form is shown from its first line, as after a calculation.
    EXPECT_EQ(report->total().focus, 0u);
    EXPECT_EQ(report->rows().size(), 3u);
    EXPECT_EQ(report->calculate().focus, 0u);
}

// The consolidating organisation told by the scheme to read its own execution report: a budget's reads 0503117,
// a chief administrator's 0503127.
TEST_F(BudgetListChanges, WithTheSchemesOptionTheConsolidatingOrganisationReadsItsOwnExecutionReport) {
    set_scheme_options(u"templ63", "voc_kons");
    // The member's saved line is a decoy: if the members were still summed, code 0702 would appear
    // in the results below.
    store(u"g_163", school, form, {"2|90107020110100590244|1|2|1||"});
    for (const QStringView table : {u"kras_127", u"mras_117"}) {
        // The two tables get different amounts so that the result tells which one was read: 100
        // and 150 come from kras_127, 7 and 9 from mras_117.
        const Decimal january = table == u"kras_127" ? 100 : 7, march = table == u"kras_127" ? 150 : 9;
        store(table, chief, from_127,
              {"901|0104|9900000000|121|211|" + january.to_string().toStdString() + "|0|F",
               "|||||" + january.to_string().toStdString() + "|2000000|T"},
              1);
        store(table, chief, from_127,
              {"901|0104|9900000000|121|211|" + march.to_string().toStdString() + "|0|F",
               "|||||" + march.to_string().toStdString() + "|2000000|T"});
    }
    // The case without a budget has to come first, because the loop switches the organisation to a
    // budget and never switches it back.
    const std::pair<bool, Lines> cases[] = {
        {false, {"2|90101049900000000121|100|150|50", "9|Итого|100|150|50"}},
        {true, {"2|90101049900000000121|7|9|2", "9|Итого|7|9|2"}},
    };
    for (const auto& [budget, expected] : cases) {
        if (budget) consolidate_as_budget();
        const auto report = open("0503163", chief);
        report->calculate();
        EXPECT_EQ(lines_of(report->rows(), shown), expected) << budget;
    }
}

// The total of sources joins that of expenses while the sources are part of the form, and leaves with them.
TEST_F(BudgetListChanges, TheTotalLineTakesTheTotalOfSourcesOnlyWhileTheSourcesArePartOfTheForm) {
    // Storing the same table, organisation and month again replaces the fixture's rows: the source
    // below is still -100, not -200. What is new is the total row 5000010, which the fixture
    // leaves out.
    store(u"kist_127", school, sources_127, {"90101050201050000510|-100|0|F", "|-100|5000010|T"}, 1);
    store(u"kist_127", school, sources_127, {"90101050201050000510|-150|0|F", "|-150|5000010|T"});
    // 1800 - 100 and 2090 - 150.
    const auto report = open("0503163");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|90107020110100590244|1500|1700|200", "2|90110019900010010312|0|90|90",
                            "3|90101050201050000510|-100|-150|-50", "9|Итого|1700|1940|240"));

    // With section 3 excluded the total returns to 1800 and 2090, though the stored total of
    // sources is still there.
    set_option(u"templ63", ColumnName(u"voc_vkl"), false, equals(col::rasdel, 3));
    const auto without_sources = open("0503163");
    without_sources->calculate();
    EXPECT_THAT(
        lines_of(without_sources->rows(), shown),
        ElementsAre("2|90107020110100590244|1500|1700|200", "2|90110019900010010312|0|90|90", "9|Итого|1800|2090|290"));
}

TEST_F(BudgetListChanges, WithoutExpensesTheChiefAdministratorSumsTheSourcesAndTakesTheirTotalAlone) {
    set_option(u"templ63", ColumnName(u"voc_vkl"), false, equals(col::rasdel, 2));
    store(u"g_163", school, form, {"2|90107020110100590244|1500|1700|200||", "3|90101050201050000510|-100|-150|-50||"});
    store(u"g_163", library, form, {"3|90101050201050000510|-10|-20|-10||"});
    // The chief administrator's own expense total, 5000 and 5300, must not reach the result while
    // section 2 is excluded.
    store(u"kras_127", chief, from_127, {"|||||5000|2000000|T"}, 1);
    store(u"kras_127", chief, from_127, {"|||||5300|2000000|T"});
    store(u"kist_127", chief, sources_127, {"|-500|5000010|T"}, 1);
    store(u"kist_127", chief, sources_127, {"|-700|5000010|T"});
    const auto report = open("0503163", chief);
    report->calculate();
    // The source line adds the members, -100 - 10 = -110 and -150 - 20 = -170. The total ignores
    // those sums and takes the chief administrator's own -500 and -700.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("3|90101050201050000510|-110|-170|-60", "9|Итого|-500|-700|-200"));
}

TEST_F(BudgetListChanges, WithoutTheExecutionReportNothingIsCalculatedAndTheUserIsToldWhichToFill) {
    // The fixture stores execution reports for the school alone, so the library has none to read.
    const auto report = open("0503163", library);
    const Outcome outcome = report->calculate();
    outcome.show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Заполните отчет 0503127")));
}

TEST_F(BudgetListChanges, TheTotalIsTheSumOfTheLinesWhereTheExecutionReportHasNoneAndZeroLinesGoUnlessAllAreShown) {
    store(u"g_163", school, form,
          {"2|90107020110100590244|100|250|0||", "2|90108010210100590111|40|40|0||", "9|Итого|0|999|0||"});
    // Opening is enough here: the totals are worked out on loading, without a calculation. The
    // line of 40 and 40 is counted in the 140 before it is dropped for its zero difference, and
    // the total's difference becomes 999 - 140 = 859.
    const auto report = open("0503163");
    // The law's column of the total is 0, so it becomes the lines' 140; the list's stays as it was.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|90107020110100590244|100|250|150", "9|Итого|140|999|859"));

    set_scheme_options(u"templ63", "voc_vse");
    const auto all = open("0503163");
    EXPECT_EQ(all->rows().size(), 3u);
}

TEST_F(BudgetListChanges, TheSaveCleansTheReasonsAndKeepsThemWholeAndThePrintJoinsTheContinuation) {
    const auto report = open("0503163");
    report->calculate();
    // The input holds what the cleaning changes, ampersands that become quotation marks and a tab
    // and a no-break space that vanish, next to runs of ordinary spaces that must survive.
    report->edit(0, c5, u"Субсидия &Развитие&\tна    12"_s);
    report->edit(0, c51, u"по письму\u00A0№5    ok"_s);
    ASSERT_TRUE(report->save_click().done);
    const Table saved = stored(u"g_163").filter(equals(col::kod, u"90107020110100590244"_s));
    EXPECT_THAT(lines_of(saved, {c5, c51}), ElementsAre("Субсидия \"Развитие\"на    12|по письму№5    ok"));

    // The printed table has no c51: its text follows that of c5 after one space, so a reason split
    // over two columns prints as one.
    const Table printed = report->print_proc(report->rows()).tables.front();
    EXPECT_FALSE(printed.has(c51));
    EXPECT_EQ(printed.front()[c5], u"Субсидия \"Развитие\"на    12 по письму№5    ok"_s);
    EXPECT_TRUE(printed.back()[col::calc_mark]) << "the total prints in bold";
}

TEST_F(BudgetListChanges, TheChiefAdministratorSumsItsRecipientsIncludedSectionsAndTakesItsOwnTotal) {
    set_option(u"templ63", ColumnName(u"voc_vkl"), false, equals(col::rasdel, 3));
    store(u"g_163", school, form,
          {"2|90107020110100590244|1500|1700|200|Рост|", "3|90101050201050000510|-100|-150|-50||"});
    store(u"g_163", library, form,
          {"2|90107020110100590244|100|100|0||", "2|90108010210100590111|0|40|40||", "9|Итого|100|140|40||"});
    // This organisation is not among the chief administrator's members. Its 999 must stay out of
    // 1500 + 100 = 1600 and 1700 + 100 = 1800.
    store(u"g_163", outsider, form, {"2|90107020110100590244|999|999|0||"});
    store(u"kras_127", chief, from_127, {"|||||5000|2000000|T"}, 1);
    store(u"kras_127", chief, from_127, {"|||||5300|2000000|T"});
    const auto report = open("0503163", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("2|90107020110100590244|1600|1800|200||", "2|90108010210100590111|0|40|40||",
                            "9|Итого|5000|5300|300||"));
}

// Without an execution report of its own the consolidating organisation still has its total line: the lines' sums.
TEST_F(BudgetListChanges, TheSumOfTheMembersHasItsTotalLineWhereTheOwnExecutionReportHasNone) {
    set_option(u"templ63", ColumnName(u"voc_vkl"), false, equals(col::rasdel, 3));
    // The members' own section 9 rows are not summed as lines; the total is made from the detail
    // lines, 1500 + 0 and 1700 + 40.
    store(u"g_163", school, form, {"2|90107020110100590244|1500|1700|200||", "9|Итого|1500|1700|200||"});
    store(u"g_163", library, form, {"2|90108010210100590111|0|40|40||", "9|Итого|0|40|40||"});
    const auto report = open("0503163", chief);
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("2|90107020110100590244|1500|1700|200", "2|90108010210100590111|0|40|40", "9|Итого|1500|1740|240"));
}

// «Расчет» of the consolidating organisation sums its members' lines afresh, with no reasons; the calculation of all
// reports only totals what it saved, so the reasons typed there stay. Its saved total of 0 becomes the lines' sum.
TEST_F(BudgetListChanges, CalculatingAllReportsKeepsTheReasonsTypedInTheConsolidatedReport) {
    store(u"g_163", school, form, {"2|90107020110100590244|1500|1700|200||"});
    // Code 0801 is in no member's form here, so a fresh summing would lose that line as well as
    // the reasons. Its survival shows that the batch only totalled the saved rows.
    store(u"g_163", chief, form,
          {"2|90107020110100590244|1500|1700|200|Рост контингента|учащихся", "2|90108010210100590111|0|40|40|Новая|",
           "9|Итого|0|0|0||"});
    const BatchResult run = glob_itog(context, {.month = march, .gid = {chief}, .calcform = true});
    EXPECT_THAT(run.text.toStdString(), testing::HasSubstr("0503163"));
    // The rows are read back from storage because the batch works on its own report and saves it.
    EXPECT_THAT(lines_of(stored(u"g_163", chief), form),
                ElementsAre("2|90107020110100590244|1500|1700|200|Рост контингента|учащихся",
                            "2|90108010210100590111|0|40|40|Новая|", "9|Итого|1500|1740|240||"));
}

TEST_F(BudgetListChanges, KeysystemsTakesOneTotalOfTheExpensesUnderItsCodeAndItsImportNamesTheTotalAgain) {
    const auto report = open("0503163");
    report->calculate();
    KeysystemsExport run;
    // The exported total differs from the form's 1800 and 2090, which come from the execution
    // report: it adds the listed expense lines, 1500 + 0 and 1700 + 90.
    const Table exported = keysystems_layout(*report, export_table(*report), run);
    // Expenses 1500 and 90 in the law's and the list's columns; the sources' -100 and -150 stay out.
    EXPECT_THAT(lines_of(exported, shown),
                ElementsAre("2|90107020110100590244|1500|1700|200", "2|90110019900010010312|0|90|90",
                            "3|90101050201050000510|-100|-150|-50", "9|00096000000000000000|1500|1790|290"));

    Table back = exported;
    report->take_imported(back, {.source = ImportSource::keysystems});
    EXPECT_EQ(lines_of(report->rows(), {col::kod}).back(), "Итого");
    EXPECT_THAT(report->rows().values(col::str_num), testing::Each(1));
}

TEST_F(BudgetListChanges, ItsExportTableComesBackAsItWas) {
    const auto report = open("0503163");
    report->calculate();
    // A typed reason is added first so that the round trip has to carry text as well as codes and
    // amounts.
    report->edit(0, c5, u"Причина"_s);
    const Lines before = lines_of(report->rows(), form);
    EXPECT_EQ(after_its_export(*report, form), before);
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The demo's school is given more for the upkeep of its building in October.
TEST(BudgetListChangesOnTheDemo, TheSchoolShowsTheChangeOfItsUpkeepBetweenJanuaryAndDecember) {
    DemoContext school(demo::Role::school);
    ScriptedDialogs dialogs;
    school.context.workplace.dialogs = &dialogs;
    // January is calculated from January's export.
    const auto calculate_and_save = [&](const QString& form, int month) {
        school.context.settings.qmembase.month_bas = month;
        // December reads the demo's full postings, an earlier month the folder exported for it.
        // Month and path are both set before the forms are rebuilt and the report is made from
        // them.
        school.context.workplace.dfoxusf =
            month == 12 ? school.files.postings_path() : month_postings_folder_in(school.files.path(), month);
        school.context.rebuild_forms();
        const auto report =
            make_report(school.context, school.context.forms().at(form), {demo::school.id, month, Caller::batch});
        report->load();
        report->calculate();
        // A failed assertion leaves only this lambda, so the calls after it still run; the message
        // names the form and month that failed.
        ASSERT_TRUE(report->save_click().done) << form.toStdString() << " " << month;
    };
    // Both execution reports must be saved before 0503163 is calculated, since it takes its two
    // plan columns from them.
    calculate_and_save("0503127_r", 1);
    calculate_and_save("0503127_r", 12);
    calculate_and_save("0503163", 12);

    const Table saved = school.folder().read(u"g_163", {.organisations = {{demo::school.id}}, .month = 12});
    const Table lines = saved.filter([](ConstRow row) { return row[col::rasdel] != 9; });
    ASSERT_EQ(lines.size(), 1u);
    // Positions count from 1: characters 18 to 20 of the twenty-digit code are the kind of
    // expense.
    EXPECT_EQ(slice(lines.front()[col::kod], 18, 3), u"244");
    EXPECT_EQ(lines.front()[col::c[4]], Decimal(60'000));
    // A January plan above zero shows that an existing line was raised, not that a new one
    // appeared.
    EXPECT_GT(lines.front()[col::c[2]], 0);
    const auto total = saved.find(equals(col::rasdel, 9));
    ASSERT_TRUE(total);
    // The total's change equals that of the single line, so no other change was lost among the
    // dropped lines.
    EXPECT_EQ((*total)[col::c[4]], Decimal(60'000));
}

}  // namespace
}  // namespace zelmina
