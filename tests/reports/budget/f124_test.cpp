#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using col::c;

const std::string services = "90111301995050000130", loan = "90101020000050000710", paid_out = "90101050201050000610";
const Columns income{col::kod, c[4], c[5]};
const Columns source{col::kod, c[4], c[6], c[7]};
const Columns expense = expense_code_parts + Columns{c[4], c[6], c[7], col::str_num};

// The financial body of a district, whose budget has the code 9801.
class Form124 : public ReportsTest {
protected:
    static constexpr int budget = 4, budget_deposits = 5, marked = 6;

    Form124() {
        context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
        context.settings.qmembud.kodb_bud = "9801";
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
            {"1|7700000001|БД", "2|7700000002|БД", "3|7700000003|БД|0", "4|9801|БД", "5|9801|ВР", "6|7700000006|БД|7"});
        put(u"org_sv", {col::id, ColumnName(u"zna")}, {"4|05"});
        context.rebuild_forms();
        set_option(u"templ24", voc_itog, false);
    }
};

TEST_F(Form124, TheBudgetSumsTheOthersByTheRuleOfEachSection) {
    for (const auto& [org, amount] : {std::pair{school, "1"}, {library, "20"}, {outsider, "300"}, {marked, "4000"}}) {
        store(u"mdoh_124", org, income, {services + "|0|" + amount});
        store(u"mras_124", org, expense, {std::string("901|0104|0110100001|121|0|") + amount + "|0.01|2000001"});
        store(u"mist_124", org, source, {loan + "|0|" + amount});
    }
    const std::tuple<const char*, int, const char*> cases[] = {
        {"0503124_d", vvsdoh45, "4021"}, {"0503124_r", vvsras, "21.02"}, {"0503124_i", vvsist45, "21"}};
    for (const auto& [form, line, total] : cases) {
        const auto report = open(form, budget);
        ASSERT_TRUE(report->calculate().done) << form;
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, line)), {c[5]}), ElementsAre(total)) << form;
        EXPECT_FALSE(can_consolidate(report->description())) << form;
    }
}

// A month in which no other organisation has saved anything leaves the budget's own report of it with no figures,
// whatever an earlier calculation had saved.
TEST_F(Form124, TheBudgetsReportOfAMonthThatTheOthersLeftEmptyIsEmpty) {
    store(u"mras_124", budget, expense, {"901|0104|0110100001|121|5|6|7|2000001"});
    store(u"mist_124", budget, source, {loan + "|1|2|3"});
    store(u"mdoh_124", budget, income, {services + "|5|6"});
    for (const char* form : {"0503124_d", "0503124_r", "0503124_i"}) {
        const auto report = open(form, budget);
        ASSERT_TRUE(report->rows().any([](ConstRow row) { return row[c[4]] != 0; })) << form;
        ASSERT_TRUE(report->calculate().done) << form;
        EXPECT_FALSE(report->rows().any(holds_amounts({c[4], c[5], c[6], c[7]}))) << form;
    }
}

// A member's subtotals by kind, which it saves with their whole codes, are not summed once more with its rows.
TEST_F(Form124, TheBudgetSumsTheOthersCodeRowsWithoutTheirSubtotals) {
    set_option(u"templ24", voc_itog, true);
    store(u"mras_124", school, expense,
          {"901|0104|0110100001|121|100|80|0|2000001", "901|0104|0110100001|244|50|7|0.5|2000001"});
    const auto member = open("0503124_r");
    ASSERT_TRUE(member->save_click().done);
    ASSERT_TRUE(stored(u"mras_124").any([](ConstRow row) { return is_total(row) && row[col::vid] == u"100"; }));

    const auto report = open("0503124_r", budget);
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, vvsras)), {c[4], c[5], c[6], c[7]}),
                ElementsAre("150|87.5|87|0.5"));
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return row[col::vid] == u"100"; }), {c[4], c[5]}),
                ElementsAre("100|80"));
}

// The cells of a row that show red, by field.
std::string red_cells(const creport& report, ConstRow row) {
    std::string red;
    for (const ReportColumn& column : report.description().columns) {
        if (cell_tint(report.description(), column, row) == Tint::error) red += column.field.name().toStdString() + " ";
    }
    return red;
}

// Each stored row is a fault that the totals find or mend.
TEST_F(Form124, ExpensesAreTotalledAndTheirFaultsMarked) {
    store(u"mras_124", school, expense + Columns{c[5]},
          {"901|0104|0110100001|121|100|80|30|2000001|7",  // above its assignment; column 5 is made anew
           "901|0104|0110100001|122|0|80|30|2000001|0",    // the same without an assignment
           "901|0104|0110100001|611|1|0|0|2000001|0",      // a kind that 0104 does not admit
           "901|0108|0110100001|611|2|0|0|2000001|0",      // 0108 has no pairs, so admits any kind
           "901|0104|0110100|244|3|0|0|2000001|0",         // a target article of seven characters
           "|0104|0110100001|244|4|0|0|2000001|0"});       // no administrator
    const auto report = open("0503124_r");
    ASSERT_EQ(dialogs.listings.size(), 1u) << "the row without an administrator is named as it leaves";
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, {col::vid, c[4]}), ElementsAre("244|4"));
    const Outcome totalled = report->total();
    // Incomes have no split of their execution, so the result has none either.
    const Table& rows = report->rows();
    EXPECT_THAT(lines_of(rows, {col::schem_str, col::ved, col::rasd, col::vid, c[4], c[5], c[6], c[7], col::id}),
                ElementsAre("200||||106|220|160|60|0", "|901|0104|244|3|0|0|0|0", "|901|0104|121|100|110|80|30|0",
                            "|901|0104|122|0|110|80|30|0", "|901|0104|611|1|0|0|0|1", "|901|0108|611|2|0|0|0|0",
                            "450||||-106|-220|0|0|0"));
    std::vector<std::string> red;
    for (ConstRow row : rows) red.push_back(red_cells(*report, row));
    EXPECT_THAT(red, ElementsAre("", "cst ", "c4 ", "", "rasd vid ", "", ""));
    EXPECT_EQ(totalled.focus, 1u);

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Длина целевой статьи не соответствует 10 знакам");
    EXPECT_EQ(refused.messages[0].title, "Запись не может быть осуществлена");
    EXPECT_EQ(stored(u"mras_124").size(), 6u);

    report->edit(1, col::cst, "0110100002");
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(
        lines_of(stored(u"mras_124").sorted_by({col::str_num, col::rasd, col::vid}), {col::str_num, col::cst, c[5]}),
        ElementsAre("2000000||220", "2000001|0110100001|110", "2000001|0110100001|110", "2000001|0110100002|0",
                    "2000001|0110100001|0", "2000001|0110100001|0", "4500000||-220"));
}

// Without administrators two chapters' rows of one code are one; an empty target article is as short as any.
TEST_F(Form124, ExpensesWithoutAdministratorsMerge) {
    set_option(u"templ24", voc_adm, false);
    store(u"mras_124", school, expense,
          {"901|0104|0110100001|121|100|80|30|2000001", "902|0104|0110100001|121|50|0|0.01|2000001",
           "901|0104||244|1|0|0|2000001"});
    const auto report = open("0503124_r");
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::vid, c[4], c[5]}),
                ElementsAre("000|244|1|0", "000|121|150|110.01"));
    EXPECT_FALSE(report->save_click().done);
}

// Subtotals are made anew at every totals pass, and only those with a whole code are saved; without the option they
// are gone.
TEST_F(Form124, ExpenseSubtotalsAreMadeAnewAndNotSaved) {
    // A subtotal of the section that an earlier pass left behind, with an amount that is no longer true.
    store(u"mras_124", school, expense + Columns{col::calc_mark},
          {"901|0104|0110100001|121|100|80|30|2000001|F", "901|0104|||50|0|0|2000001|T"});
    const RowTest partly_coded = [](ConstRow row) { return row[col::cst].isEmpty() && !row[col::rasd].isEmpty(); };
    EXPECT_FALSE(open("0503124_r")->rows().any(partly_coded));

    set_option(u"templ24", voc_itog, true);
    const auto report = open("0503124_r");
    ASSERT_TRUE(report->rows().any(partly_coded));
    const Table shown = report->rows();
    ASSERT_TRUE(report->save_click().done);
    // Those of a kind have the whole code, as have the total and the result; those of a section or an article not.
    EXPECT_THAT(lines_of(stored(u"mras_124").sorted_by({col::str_num, col::vid}),
                         {col::str_num, col::cst, col::vid, col::calc_mark, c[4]}),
                ElementsAre("2000000|||T|100", "2000001|0110100001|100|T|100", "2000001|0110100001|120|T|100",
                            "2000001|0110100001|121|F|100", "4500000|||T|-100"));
    EXPECT_EQ(open("0503124_r")->rows().without({col::klient}), shown.without({col::klient}));
}

// With subtotals, a printed line is named by the classifier of the last part of its code; a part that its classifier
// lacks names the line with nothing, whatever name the row carries. A line with a КОСГУ keeps its own name.
TEST_F(Form124, PrintedExpensesAreNamedByTheClassifierOfTheirLastCodePart) {
    set_option(u"templ24", voc_itog, true);
    const auto report = open("0503124_r");
    Table shown = report->rows();
    shown.clear();
    const auto line = [&](const char* ved, const char* rasd, const char* cst, const char* vid, const char* eco_st) {
        const Row row = shown.append();
        row[col::ved] = ved, row[col::rasd] = rasd, row[col::cst] = cst, row[col::vid] = vid, row[col::eco_st] = eco_st;
        row[col::eco_name] = "Своё имя";
    };
    line("901", "0104", "9900000110", "121", "");
    line("901", "0104", "9900000110", "998", "");
    line("901", "0104", "9900000110", "", "");
    line("901", "0104", "9999999999", "", "");
    line("901", "0104", "9900000110", "121", "211");
    EXPECT_THAT(lines_of(report->print_proc(shown).tables.at(0), {col::vid, col::eco_name}),
                ElementsAre("121|Фонд оплаты труда государственных (муниципальных) органов", "998|",
                            "|Обеспечение деятельности администрации района", "|", "121|Своё имя"));
}

// Криста sends an expense without a kind with no code at all.
TEST_F(Form124, KristaExpensesWithoutAKindHaveNoCode) {
    const auto expenses = open("0503124_r", school, Caller::importing);
    const Table read = from_krista(*expenses, rows_of(stored(u"mras_124").structure(), expense,
                                                      {"91|104|110100001||5", "91|104|110100001|244|6"}));
    EXPECT_THAT(lines_of(read, expense_code_parts + Columns{c[4]}), ElementsAre("||||5", "091|0104|0110100001|244|6"));
}

// Without the table of admitted sections and kinds the totals are made all the same, and no pair is marked wrong.
TEST_F(Form124, ExpensesAreTotalledButNotCheckedWithoutTheTableOfPairs) {
    const std::pair<bool, const char*> tables[] = {
        {true,
         "Внимание!: В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и "
         "видов расходов\""},
        {false, "Внимание!: Выполните в Сервисе Корректировку структуры БД"}};
    const std::tuple<const char*, const char16_t*, AmountColumn> forms[] = {{"0503124_r", u"mras_124", c[4]},
                                                                            {"0503127b_r", u"bras_127", col::plan}};
    for (const auto& [is_there, message] : tables) {
        lay_section_kind_pairs(is_there ? std::optional<Lines>(Lines{}) : std::nullopt);
        for (const auto& [form, table, assigned] : forms) {
            store(table, school, expense_code_parts + Columns{assigned, col::str_num},
                  {"901|0104|0110100001|611|5|2000001"});
            dialogs.messages.clear();
            const auto report = open(form);
            EXPECT_THAT(dialogs.messages, testing::Contains(message)) << form;
            EXPECT_THAT(lines_of(report->rows(), {col::vid, assigned, col::id}), testing::Contains("611|5|0")) << form;
            EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, vvsras)), {assigned}), ElementsAre("5"))
                << form;
        }
    }
}

TEST_F(Form124, TheResultOfCashOperationsMustCancelTheSources) {
    store(u"mdoh_124", school, income, {services + "|0|300", "90111301995100000130|0|0"});
    store(u"mras_124", school, expense,
          {"901|0104|0110100001|121|0|400|50|2000001", "|0104|0110100001|121|0|7|0|2000001"});
    const auto incomes = open("0503124_d");
    EXPECT_THAT(lines_of(incomes->rows(), {col::id}), ElementsAre("0", "0", "1"));
    incomes->save_click();
    const auto expenses = open("0503124_r");
    EXPECT_THAT(lines_of(expenses->rows(), {col::schem_str, c[5]}), ElementsAre("200|450", "|450", "450|-150"));
    EXPECT_EQ(dialogs.listings.size(), 1u);
    expenses->save_click();

    const auto scheme_lines = [&](const std::string& borrowed) {
        store(u"mist_124", school, source, {loan + "|0|" + borrowed + "|10", paid_out + "|0|40"});
        return lines_of(open("0503124_i")->rows().filter([](ConstRow row) {
            return one_of(int(row[col::str_num]), vvsist45, vvsis520, vvsis700(2026), 8250000, vvs999);
        }),
                        {col::schem_str, c[5]});
    };
    EXPECT_THAT(scheme_lines("100"), ElementsAre("500|150", "520|110", "700|40", "825|0"));
    EXPECT_THAT(scheme_lines("100.01"), ElementsAre("500|150.01", "520|110.01", "700|40", "825|0", "999|0.01"));
}

// A code takes its line from the dictionary, or leaves; one of another budget's level is marked.
TEST_F(Form124, SourceCodesAreKeyedByTheDictionaryAndTheBudgetsLevel) {
    set_scheme_options(u"templ24", {}, "voc_adm voc_kodp");
    store(u"mist_124", school, source,
          {"90201020000050000710|10|1|0", "90101020000050001710|7|0|0.5", "90101020000040000710|5|0|0",
           "99999999999999999999|3|3|3", "|2|0|0"});
    const auto report = open("0503124_i");
    const Table entered = report->rows().filter([](ConstRow row) { return is_detail(row) && row[c[4]] != 0; });
    EXPECT_THAT(lines_of(entered, {col::str_num, col::kod, c[4], c[5], col::id}),
                ElementsAre("0||2|0|0", "5200050|00001020000040000710|5|0|1", "5200060|00001020000050000710|17|1.5|0"));
    EXPECT_EQ(red_cells(*report, entered[1]), "kod ");
    // The lines of internal balances are there to be entered.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 8250000)), {col::calc_mark, c[4]}),
                ElementsAre("F|0"));
}

TEST_F(Form124, KeysystemsGetsPrintedLinesAndKindTotals) {
    store(u"mras_124", school, expense,
          {"901|0104|0110100001|244|10|3|0|2000001", "901|0104|0110100001|851|20|4|0|2000001"});
    KeysystemsExport run{{.vvv_adm = true, .vvv_adm1 = true, .vvv_kodp = false, .vvv_itog = true}};
    const auto expenses = open("0503124_r");
    EXPECT_THAT(lines_of(keysystems_layout(*expenses, export_table(*expenses), run),
                         {col::str_num, col::ved, col::rasd, col::vid, c[5]}),
                ElementsAre("200|000|9600|000|7", "200|901|0104|000|7", "200|901|0104|200|3", "200|901|0104|240|3",
                            "200|901|0104|244|3", "200|901|0104|800|4", "200|901|0104|850|4", "200|901|0104|851|4",
                            "450|000|7900|000|-7"));

    // The plan is summed like the other amounts, and the two lines that have one code stay apart.
    store(u"mist_124", school, source, {loan + "|70|5", "90101020000100000710|30|1", paid_out + "|9|2"});
    const auto sources = open("0503124_i");
    run.flags = {.vvv_adm = false, .vvv_kodp = false};
    const auto exported =
        lines_of(keysystems_layout(*sources, export_table(*sources), run), {col::str_num, col::kod, c[4]});
    EXPECT_THAT(exported, testing::IsSupersetOf({"520|00001000000000000000|100", "700|00001000000000000000|9",
                                                 "720|00001050201050000610|9"}));
    run.flags = {.vvv_itog = true};
    EXPECT_THAT(lines_of(keysystems_layout(*sources, export_table(*sources), run), {col::kod, c[4]}),
                testing::Contains(testing::EndsWith("01020000000000700|100")));
}

TEST_F(Form124, KristaJoinsWhatIsSavedOnce) {
    store(u"mras_124", school, expense + Columns{c[5]}, {"901|0104|0110100001|121|100|80|0|2000001|80"});
    const auto expenses = open("0503124_r", school, Caller::importing);
    ImportPreview preview{from_krista(*expenses, rows_of(stored(u"mras_124").structure(), expense,
                                                         {"91|104|110100001|244|5", "0|9600|0|000|5",
                                                          "91|104|110100001|200|5", "91|104|110100001|851|0"}))};
    hooks_of(*expenses).import_preview(preview, {ImportSource::krista});
    EXPECT_THAT(lines_of(preview.rows, expense_code_parts),
                ElementsAre("091|0104|0110100001|244", "091|0104|0110100001|200"));
    expenses->take_imported(preview.rows, {ImportSource::krista});
    expenses->total();
    EXPECT_THAT(lines_of(expenses->rows().filter(is_detail), {col::ved, c[4], c[5]}),
                ElementsAre("091|5|0", "901|100|80"));

    store(u"mdoh_124", school, income, {services + "|500|300"});
    const auto incomes = open("0503124_d", school, Caller::importing);
    Table read = rows_of(incomes->rows().structure(), income, {"11301995050000130|600", "10000000000000000|600"});
    read.add_column(integer_field(ColumnName(u"adm")));
    read.fill(ColumnName(u"adm"), 901);
    incomes->take_imported(from_krista(*incomes, read), {ImportSource::krista});
    incomes->total();
    EXPECT_THAT(lines_of(incomes->rows().filter(is_detail), income), ElementsAre(services + "|600|300"));
}

// Криста brings the plan: what is saved keeps its execution without its plan, for a code that Криста lacks too.
TEST_F(Form124, KristaKeepsTheSavedExecutionOfTheCodesThatItLacks) {
    const std::string settlements = "90111301995100000130";
    store(u"mdoh_124", school, income, {services + "|500|300", settlements + "|7|40"});
    const auto incomes = open("0503124_d", school, Caller::importing);
    Table read = rows_of(incomes->rows().structure(), income, {"11301995050000130|600"});
    read.add_column(integer_field(ColumnName(u"adm")));
    read.fill(ColumnName(u"adm"), 901);
    incomes->take_imported(from_krista(*incomes, read), {ImportSource::krista});
    incomes->total();
    EXPECT_THAT(lines_of(incomes->rows(), income),
                ElementsAre("00085000000000000000|600|340", services + "|600|300", settlements + "|0|40"));
}

// Each code that the classifier lacks has a box on its rows, which the user may tick; a ticked code enters it once.
TEST_F(Form124, AnImportedCodeThatTheClassifierLacksEntersItWhenTicked) {
    const std::string taken = "90119999999050000130", left = "90119999998050000130";
    const auto incomes = open("0503124_d", school, Caller::importing);
    ImportPreview preview{rows_of(incomes->rows().structure(), income,
                                  {services + "|5|1", taken + "|7|2", left + "|9|3", taken + "|4|4"})};
    hooks_of(*incomes).import_preview(preview, {});
    ASSERT_EQ(preview.choices.size(), 1u);
    EXPECT_EQ(preview.choices[0].caption, "Вкл. код");
    EXPECT_FALSE(preview.choices[0].is_read_only);
    const FlagColumn box{preview.choices[0].field};
    EXPECT_THAT(lines_of(preview.rows, {box}), ElementsAre("NULL", "F", "F", "F"));

    for (const std::size_t row : {1, 3}) preview.rows[row][box] = true;
    incomes->take_imported(preview.rows, {});
    EXPECT_EQ(folder().read(u"dohod").count(equals(col::kod, taken.c_str())), 1u);
    EXPECT_EQ(folder().read(u"dohod").count(equals(col::kod, left.c_str())), 0u);
}

// Only the budget's own organisation of kind "БД" sums the others; one of another kind is filled from its postings.
TEST_F(Form124, AnotherKindOfTheBudgetsOrganisationDoesNotSumTheOthers) {
    store(u"mdoh_124", school, income, {services + "|0|1"});
    const auto report = open("0503124_d", budget_deposits);
    report->calculate();
    EXPECT_FALSE(report->rows().any(is_detail));
}

}  // namespace
}  // namespace zelmina
