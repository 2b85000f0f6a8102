#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

const Columns from_127{col::rasd, col::cst, col::vid, col::plan, col::limit, col::k_fact};
const Columns debts{col::rasd, col::cst, col::vid, col::c[6], col::c[7], col::c[14], col::c[15], col::c[16]};
const Columns shown{col::eco_name, col::rasd,  col::vid,   col::c[6],  col::c[7],  col::c[8],
                    col::c[9],     col::c[10], col::c[13], col::c[14], col::c[15], col::c[16]};

class Appendix9 : public ReportsTest {
protected:
    Appendix9() {
        set_scheme_options(u"templ27", "voc_plan voc_lim", "voc_itog");
        store(u"kras_127", school, from_127,
              {"0702|0110100590|244|1000|800|300", "0702|0110100590|244|0|0|0", "0702|0110100590|111|0|0|50"});
    }
};

TEST_F(Appendix9, TakesAppropriationsAndCashFrom0503127AndCarriesTheOpeningDebts) {
    store(u"pril4", school, debts, {"0702|0110100590|244|70|999|0|0|20"}, march - 1);
    const auto report = open("pril9");
    report->calculate();
    // Column 10 is 7 - 9 and column 13 is 8 - 9, but 0 where nothing was appropriated.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("Всего|||70|1000|800|350|650|450|0|0|20", "|0702|111|0|0|0|50|0|0|0|0|0",
                            "|0702|244|70|1000|800|300|700|500|0|0|20"));
}

TEST_F(Appendix9, ARecalculationRefreshesTheCashAndKeepsWhatWasEntered) {
    set_scheme_options(u"templ27", "", "voc_plan");
    store(u"pril4", school, debts, {"0702|0110100590|244|70|555|90|10|20"});
    const auto report = open("pril9");
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), shown),
                ElementsAre("|0702|111|0|0|0|50|0|0|0|0|0", "|0702|244|70|555|800|300|255|500|90|10|20"));
}

// What the appendix keeps of its appropriations, and of what is left of them, the first line of the scheme says,
// not the first line of its expenses.
TEST_F(Appendix9, TheFirstLineOfTheSchemeChoosesWhatIsKept) {
    const auto of_expenses = equals(col::rasdel, 2);
    const auto of_the_rest = std::not_fn(of_expenses);
    set_option(u"templ27", ColumnName(u"voc_plan"), false, of_the_rest);
    set_option(u"templ27", ColumnName(u"voc_otkl"), true, of_the_rest);
    set_option(u"templ27", ColumnName(u"voc_otkl"), false, of_expenses);
    store(u"pril4", school, debts, {"0702|0110100590|244|70|555|90|10|20"});
    const auto report = open("pril9");
    report->calculate();
    // Column 7 as saved; column 10 of the kind 111, appropriated nothing, is 0 - 50.
    EXPECT_THAT(lines_of(details_of(*report), shown),
                ElementsAre("|0702|111|0|0|0|50|-50|-50|0|0|0", "|0702|244|70|555|800|300|255|500|90|10|20"));
}

// Cash expenses are 0503127's alone: once it has none, nothing of the appendix is left to report.
TEST_F(Appendix9, ARecalculationWithNothingToReportLeavesNoLines) {
    store(u"pril4", library, {col::rasd, col::cst, col::vid, col::c[9]}, {"0702|0110100590|244|300"});
    const auto report = open("pril9", library);
    ASSERT_FALSE(report->rows().empty());
    report->calculate();
    EXPECT_TRUE(report->rows().empty());
}

TEST_F(Appendix9, ThePickerAddsOnlyTheCodesChosen) {
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::eco_name},
        {"901|0702|0110100590|244|225|Работы", "901|0702|0110100590|244|226|Услуги", "901|0801|0210100590|244|225|",
         "901|1001|9900010010|312|264|"});
    store(u"pril4", school, debts, {"0702|0110100590|244|70|0|0|0|0"});
    const auto report = open("pril9");
    Table chosen = folder().read(u"ras_cl").filter(equals(col::rasd, "1001"));
    dialogs.will_pick(chosen);
    dialogs.will_answer("Изменить схему", Answer::yes);
    report->add_codes(1, col::rasd);
    EXPECT_EQ(dialogs.pick_requests.at(0).rows->size(), 3u);
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::rasd, col::cst, col::vid}),
                ElementsAre("0702|0110100590|244", "1001|9900010010|312"));

    // The classifier's codes are under their administrator, the appendix's under "000": a code already in the
    // appendix is known all the same, and neither put in place of another line's nor added again.
    const Table present =
        folder().read(u"ras_cl").filter([](ConstRow code) { return code[col::eco_name] == u"Работы"; });
    dialogs.will_pick(present);
    const auto social = report->rows().find([](ConstRow row) { return row[col::rasd] == u"1001"; });
    EXPECT_EQ(report->replace_code(social->index(), col::rasd).messages.at(0).text, "Код существует в отчете.");
    dialogs.will_pick(present);
    report->add_codes(1, col::rasd);
    EXPECT_THAT(lines_of(details_of(*report), {col::rasd, col::cst, col::vid}),
                ElementsAre("0702|0110100590|244", "1001|9900010010|312"));
}

TEST_F(Appendix9, TheChiefAdministratorSumsItsRecipientsOfTheReportMonth) {
    store(u"pril4", school, debts, {"0702|0110100590|244|70|100|0|0|0"});
    store(u"pril4", library, debts, {"0702|0110100590|244|5|0|3|0|0", "0801|0210100590|244|0|0|0|0|0"});
    store(u"pril4", outsider, debts, {"0702|0110100590|244|1000|0|0|0|0"});
    const auto report = open("pril9", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::rasd, col::vid, col::c[6], col::c[7], col::c[10], col::c[14]}),
                ElementsAre("0702|244|75|100|100|3"));

    const Consolidation layout = consolidated("pril9", {Layout::by_organisation, col::c[6]});
    EXPECT_TRUE(layout.outcome.done);
    EXPECT_FALSE(layout.rows.empty());
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

TEST_F(Appendix9, ItsExportTableComesBackAsItWas) {
    store(u"pril4", school, debts, {"0702|0110100590|244|70.15|1000|90|10|20", "0702|0110100590|111|0|5|0|0|0.01"});
    const auto report = open("pril9");
    report->total();
    const Lines before = lines_of(report->rows(), shown);
    const Table exported = export_table(*report);
    EXPECT_FALSE(exported.has(col::ved));
    report->take_imported(exported, {});
    report->total();
    EXPECT_EQ(lines_of(report->rows(), shown), before);
}

TEST_F(Appendix9, KeysystemsHasTheCodesAndTheTotalInThousandsAndAnAdmittedPairIsNotRed) {
    put(u"pril6", {col::rasd, col::vid}, {"0702|244"});
    store(u"pril4", school, debts, {"0702|0110100590|244|1234.56|0|0|0|0", "0702|0110100590|111|0|0|0|0|49.96"});
    const auto report = open("pril9");
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::vid, col::id}), ElementsAre("|0", "111|1", "244|0"));

    context.settings.qmembud.ved_bud = "";
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, report->rows(), run);
    EXPECT_THAT(lines_of(exported, {col::vid, col::c[6], col::c[16]}), ElementsAre("|1.2|0", "111|0|0", "244|1.2|0"));
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("нулевым администратором")));
}

// A kind of expense outside its section's admitted pairs is marked, unless the section has no pairs at all; without
// the table of pairs the user is told what to do and nothing is marked.
TEST_F(Appendix9, AKindOutsideItsSectionsPairsIsMarkedOnlyWhereThereArePairs) {
    put(u"rasdel", {col::rasd}, {"0702", "0801"});
    store(u"pril4", school, debts,
          {"0702|0110100590|244|1|0|0|0|0", "0702|0110100590|111|1|0|0|0|0", "0801|0210100590|244|1|0|0|0|0"});
    const struct {
        std::optional<Lines> pairs;  // none: the year folder has no table of pairs (the last case, it stays so)
        std::string told;
        Lines marked;  // section, kind and id of each row, the total first
    } cases[] = {
        {Lines{"0702|244"}, "", {"||0", "0702|111|1", "0702|244|0", "0801|244|0"}},
        {Lines{},
         "Внимание!: В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и "
         "видов расходов\"",
         {"||0", "0702|111|0", "0702|244|0", "0801|244|0"}},
        {std::nullopt,
         "Внимание!: Выполните в Сервисе Корректировку структуры БД",
         {"||0", "0702|111|0", "0702|244|0", "0801|244|0"}},
    };
    for (const auto& c : cases) {
        lay_section_kind_pairs(c.pairs);
        const auto report = open("pril9");
        report->total().show(dialogs);
        EXPECT_THAT(lines_of(report->rows(), {col::rasd, col::vid, col::id}), testing::ElementsAreArray(c.marked))
            << c.told;
        if (c.told.empty()) {
            EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(testing::HasSubstr("Внимание!"))));
        } else {
            EXPECT_THAT(dialogs.messages, testing::Contains(c.told));
        }
    }
}

// With subtotals, a code that the classifier lacks leaves the form, and its amounts leave the total with it.
TEST_F(Appendix9, ACodeLeftOutOfTheSubtotalsIsLeftOutOfTheTotal) {
    set_scheme_options(u"templ27", "voc_plan voc_lim voc_itog");
    store(u"kras_127", school, from_127, {"0702|0110100590|244|1000|800|300", "0909|9999999999|999|5|4|3"});
    const auto report = open("pril9");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::rasd, col::vid, col::c[7]}),
                ElementsAre("0702|244|1000"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::eco_name, u"Всего"_s)), shown),
                ElementsAre("Всего|||0|1000|800|300|700|500|0|0|0"));
}

TEST_F(Appendix9, IsPrintedInThousandsWithOneDecimalWhenTheUserAsks) {
    store(u"pril4", school, debts, {"0702|0110100590|244|1234567.89|0|0|0|0"});
    const auto report = open("pril9");
    report->total();
    install_templates_of(*report);
    const auto printed_debts = [&](Answer answer) {
        dialogs.will_answer("Печатать отчет в тыс.руб.?", answer);
        const QString path = print_form(*report, report->rows()).value();
        for (const std::string& line : xls_lines(path, 1)) {
            if (line.find("|244|") != std::string::npos) return line;
        }
        return std::string();
    };
    EXPECT_THAT(printed_debts(Answer::yes), HasSubstr("|#1234.6|"));
    EXPECT_THAT(printed_debts(Answer::no), HasSubstr("|#1234567.89|"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The demo's district has no region's chief administrator; its administration stands in for one.
TEST(Appendix9OnTheDemo, ARegionsChiefAdministratorHasItsDebtsFromItsPostings) {
    DemoContext chief;
    ScriptedDialogs dialogs;
    chief.context.workplace.dialogs = &dialogs;
    chief.context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::region);
    chief.context.rebuild_forms();
    const FormRow& form = chief.context.forms().at(u"pril9");
    ASSERT_TRUE(form.form_inc);
    const auto report = make_report(chief.context, form, {demo::administration.id, chief.context.ReportMonth()});
    report->load();
    report->calculate();
    const Table lines = report->rows().filter(is_detail);
    EXPECT_GT(lines.size(), 5u);
    for (const int column : {7, 14}) EXPECT_GT(lines.sum(col::c[column]), 0) << column;
    const ConstRow total = report->rows().front();
    EXPECT_EQ(total[col::eco_name], "Всего");
    EXPECT_EQ(total[col::c[10]], total[col::c[7]] - total[col::c[9]]);
}

// The organisation's own postings of the report month give the debts: one-sided entries the balances at the start of
// the year, every posting on the accounts of 0503169 those at the reporting date.
TEST_F(Appendix9, TheDebtsComeFromTheOrganisationsOwnPostings) {
    using namespace post;
    set_scheme_options(u"templ27", "", "voc_plan");
    context.settings.qmembud.inn_bud = "7700000001";
    const Columns columns{nd, nk, gsum, rasdr, cst, cstv, rasdr1, cst1, cstv1};
    Table postings = rows_of(Table(posting_fields()), columns,
                             {
                                 // payables brought forward, then partly paid
                                 "|130226730|500||||0702|0110100590|244",
                                 "130226830|120111610|200|0702|0110100590|244|||",
                                 // receivables brought forward, then partly settled
                                 "120826560||70|0702|0110100590|244|||",
                                 "120111510|120826660|30||||0702|0110100590|244",
                                 // of another kind of support, or without a code on its side: not the form's
                                 "|230226730|1000||||0702|0110100590|244",
                                 "|130226730|1000|0702|0110100590|244|||",
                             });
    postings.fill(col::inn, "7700000001");
    postings.fill(mes, "03");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), postings);

    const auto report = open("pril9");
    report->calculate();
    // c6 = 500; c14 = 500 - 200; c16 = 70; c17 = 70 - 30.
    EXPECT_THAT(
        lines_of(details_of(*report), {col::vid, col::c[6], col::c[7], col::c[9], col::c[14], col::c[16], col::c[17]}),
        ElementsAre("111|0|0|50|0|0|0", "244|500|1000|300|300|70|40"));

    // Calculated by the scheme, the appropriations come from the postings too, in place of 0503127's; a posting
    // against 1 401 30 is none.
    set_scheme_options(u"templ27", "voc_plan");
    Table with_limits = postings;
    with_limits.append(
        rows_of(Table(posting_fields()), columns,
                {"150111000|150113000|800|0702|0110100590|244|||", "150111000|140130000|99|0702|0110100590|244|||"}));
    with_limits.fill(col::inn, "7700000001");
    with_limits.fill(mes, "03");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), with_limits);
    const auto planned = open("pril9");
    planned->calculate();
    EXPECT_THAT(lines_of(details_of(*planned), {col::vid, col::c[7], col::c[8], col::c[9], col::c[14]}),
                ElementsAre("111|0|0|50|0", "244|0|800|300|300"));
}

}  // namespace
}  // namespace zelmina
