#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace scheme_col;

const std::string tax = "18210102010010000110", services = "90111301995050000130";
const AmountColumn limit{u"limit"}, p_saldo{u"p_saldo"}, l_saldo{u"l_saldo"};
const Columns coded{col::kod, col::plan, col::k_fact, col::b_fact};
const Columns expense = expense_code_parts + Columns{col::plan, limit, col::k_fact};

class Form127 : public ReportsTest {
protected:
    // Incomes of 300 and expenses of 170, totalled and saved.
    void save_incomes_and_expenses() {
        store(u"kdoh_127", school, coded, {services + "|500|300"});
        store(u"kras_127", school, expense + Columns{col::str_num}, {"901|0104|0110100001|121|400|380|170|2000001"});
        for (const char* section : {"0503127_d", "0503127_r"}) ASSERT_TRUE(open(section)->save_click().done);
    }

    static Table exported(const creport& report) {
        Table rows = report.rows().without({col::org_id, col::gsum1, col::maska});
        rows.add_column(text_field(col::inn, 12));
        rows.fill(col::inn, "7700000001");
        return rows;
    }
};

TEST_F(Form127, IncomesAreTotalledAndUnknownCodesAreNamed) {
    store(u"kdoh_127", school, coded,
          {services + "|100|120|30.01", tax + "|1000|400", "18219999999990000110|0|5", "18210100000000000000|0|6"});
    const auto report = open("0503127_d");

    // The remainder of the total is the sum of the rows' remainders, and an exceeded plan leaves none.
    EXPECT_THAT(
        lines_of(report->rows(), {col::kod, col::plan, col::fact, col::saldo, col::id}),
        ElementsAre("00085000000000000000|1100|550.01|600|0", tax + "|1000|400|600|0", services + "|100|150.01|0|9"));
    EXPECT_EQ(cell_tint(report->description(), report->description().columns[3], report->rows()[2]), Tint::warning);
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, {col::k_fact}), ElementsAre("5", "6"));
    EXPECT_TRUE(report->changed());
}

// Where nothing was planned, any execution exceeds the plan and leaves no remainder.
TEST_F(Form127, AnUnplannedIncomeIsMarkedAsAboveThePlan) {
    store(u"kdoh_127", school, coded, {services + "|0|10.01"});
    EXPECT_THAT(lines_of(details_of(*open("0503127_d")), {col::kod, col::fact, col::saldo, col::id}),
                ElementsAre(services + "|10.01|0|9"));
}

// A financial body's codes must be of its own budget's level, or of the federal and regional ones; the level's two
// digits are looked for anywhere in the classifier's text.
TEST_F(Form127, AFinancialBodyMarksIncomesOfAnotherBudgetLevel) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    context.settings.qmembase.vidbud_bas = 1;
    store(u"kdoh_127", school, coded,
          {tax + "|10|5", "18210601020040000110|10|5", "18210601030050000110|10|5", "18210601030100000110|10|5"});
    const std::pair<const char*, Lines> cases[] = {
        {"04", {"01|0", "04|0", "05|1", "10|1"}},
        {"10", {"01|0", "04|1", "05|1", "10|0"}},
    };
    for (const auto& [zna, expected] : cases) {
        Lines levels;
        for (int id = 1; id <= 9; ++id) levels.push_back(std::to_string(id) + "|" + zna);
        put(u"org_sv", {col::id, TextColumn(u"zna")}, levels);
        Lines marked;
        for (ConstRow row : details_of(*open("0503127_d"))) {
            marked.push_back((slice(row[col::kod], 12, 2) + "|" + QString::number(row[col::id])).toStdString());
        }
        EXPECT_THAT(marked, testing::ElementsAreArray(expected)) << zna;
    }
}

TEST_F(Form127, IncomeCodesAreShapedByTheScheme) {
    for (const auto& option : {voc_adm, voc_kodp}) set_option(u"templ27", option, false);
    for (const auto& option : {voc_itog, voc_otkl}) set_option(u"templ27", option, true);
    store(u"kdoh_127", school, coded, {"18210102010011000110|10|4", "10010102010012100110|0|9"});
    const auto report = open("0503127_d");
    EXPECT_THAT(
        lines_of(report->rows(), {col::kod, col::fact, col::saldo, col::calc_mark}),
        ElementsAre("00085000000000000000|13|-3|T", "00010000000000000000|13|-3|T", "00010100000000000000|13|-3|T",
                    "00010102000010000110|13|-3|T", "00010102010010000110|13|-3|F"));

    // Intermediate totals are not saved, and making them again is no change.
    report->save_click();
    EXPECT_EQ(stored(u"kdoh_127").size(), 2u);
    EXPECT_FALSE(open("0503127_d")->changed());
}

TEST_F(Form127, ExpensesShowTheResultOfExecutionAndMarkTheirFaults) {
    set_option(u"templ27", voc_itog, false);
    store(u"kdoh_127", school, coded, {services + "|500|300"});
    open("0503127_d")->save_click();
    const Columns shown{col::schem_str, col::vid, col::plan, col::fact, p_saldo, l_saldo, col::id};
    EXPECT_THAT(lines_of(open("0503127_r")->rows(), shown), ElementsAre("200||0|0|0|0|0", "450||0|300|0|0|0"));

    store(
        u"kras_127", school, expense,
        {"901|0104|0110100001|244|100|90|95", "901|0104|0110100001|611|0|0|-5", "901|0104|0110100001|121|400|380|420"});
    EXPECT_THAT(lines_of(open("0503127_r")->rows(), shown),
                ElementsAre("200||500|510|10|5|0", "|121|400|420|0|0|0", "|244|100|95|5|0|0", "|611|0|-5|5|5|17",
                            "450||0|-210|0|0|0"));
}

// On paper every expense stands under line 200, as the total does; the window shows the code on the total alone.
TEST_F(Form127, EveryExpenseIsPrintedUnderLine200) {
    for (const bool subtotals : {false, true}) {
        SCOPED_TRACE(subtotals);
        set_option(u"templ27", voc_itog, subtotals);
        save_incomes_and_expenses();
        const auto expenses = open("0503127_r");
        const Table printed = expenses->print_proc(expenses->rows()).tables.at(0);
        ASSERT_EQ(printed.size(), expenses->rows().size());
        for (ConstRow row : printed) {
            EXPECT_EQ(row[col::schem_str].trimmed().toStdString(), row[col::str_num] == vvsras45 ? "450" : "200")
                << row[col::kod].toStdString();
        }
        EXPECT_TRUE(details_of(*expenses).front()[col::schem_str].trimmed().isEmpty());
    }
}

// Without administrators the codes of two administrators are one; what is executed by non-cash operations alone may
// be negative.
TEST_F(Form127, ExpensesMergeWithoutAdministratorsAndOnlyTheirTotalExecutionMustNotBeNegative) {
    set_option(u"templ27", voc_adm, false);
    store(u"kras_127", school, expense + Columns{col::n_fact},
          {"051|0104|0110100001|244|100|90|60|0", "052|0104|0110100001|244|50|40|30.05|0",
           "051|0104|0110100001|121|0|0|10|-5"});
    EXPECT_THAT(lines_of(details_of(*open("0503127_r")), {col::ved, col::vid, col::plan, limit, col::fact, col::id}),
                ElementsAre("000|121|0|0|5|0", "000|244|150|130|90.05|0"));
}

TEST_F(Form127, AnExpenseWithAShortTargetArticleIsNotSaved) {
    store(u"kras_127", school, expense, {"901|0104|011010000|244|100|90|60"});
    const Outcome refused = open("0503127_r")->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Длина целевой статьи не соответствует 10 знакам");
    EXPECT_EQ(refused.messages[0].title, "Запись не может быть осуществлена");
    EXPECT_EQ(stored(u"kras_127").size(), 1u);  // no total line was saved beside it

    const Outcome batch = open("0503127_r", school, Caller::batch)->save_click();
    EXPECT_FALSE(batch.done);
    EXPECT_TRUE(batch.messages.empty());
    EXPECT_EQ(batch.soer, u"(Нет кода)");
}

TEST_F(Form127, TotallingTwiceChangesNothing) {
    save_incomes_and_expenses();
    store(u"kist_127", school, coded, {"90101020000050000710|50|20"});
    for (const char* section : {"0503127_d", "0503127_r", "0503127_i"}) {
        const auto report = open(section);
        report->save_click();
        const Table saved = report->rows();
        report->total();
        EXPECT_EQ(report->rows(), saved) << section;
        EXPECT_FALSE(open(section)->changed()) << section;
    }
}

TEST_F(Form127, SourcesCarryAControlLineUntilTheyCoverTheResult) {
    save_incomes_and_expenses();
    const auto report = open("0503127_i");
    const auto figures = [&] {
        return lines_of(report->rows().filter([](ConstRow row) { return has_amounts(row, {col::fact}); }),
                        {col::schem_str, col::fact});
    };
    const auto enter = [&](int line, int amount) {
        report->edit(report->rows().find(equals(col::str_num, line))->index(), col::k_fact, amount);
    };
    EXPECT_TRUE(report->changed());
    EXPECT_THAT(figures(), ElementsAre("999|130"));

    enter(vvsis811, -300);
    enter(vvsis812, 170);
    report->total();
    EXPECT_THAT(figures(), ElementsAre("500|-130", "800|-130", "810|-130", "811|-300", "812|170"));
    EXPECT_EQ(report->rows().back()[col::schem_str], "822");
}

// Opening only proposes what creates rows; the window applies it, and a batch is proposed nothing.
TEST_F(Form127, SourcesThatAreDueAreProposedOnOpening) {
    save_incomes_and_expenses();
    const auto report = make_report(context, context.forms().at(u"0503127_i"), {school, march});
    const Outcome loaded = report->load();
    ASSERT_TRUE(loaded.pending);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_FALSE(report->changed());

    report->apply_pending();
    EXPECT_TRUE(report->changed());
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return has_amounts(row, {col::fact}); }),
                         {col::schem_str, col::fact}),
                ElementsAre("999|130"));
    EXPECT_FALSE(report->apply_pending().pending);

    const auto in_batch = make_report(context, context.forms().at(u"0503127_i"), {school, march, Caller::batch});
    EXPECT_FALSE(in_batch->load().pending);
}

// What is left to execute: the plan less the execution, and nothing where there was no plan unless the deviation is
// asked for. A code whose plan and execution came in a row each, as an import leaves them, has what is left of their
// sums: 600 of the 900 planned with 300 executed; and so have two codes that the classifier puts on one line, here
// two sub-kinds of one credit, or the credit under two administrators.
TEST_F(Form127, SourcesShowWhatIsLeftOfTheirPlan) {
    const std::string credit = "01020000050000710";
    const std::tuple<Lines, bool, const char*> cases[] = {
        {{"901" + credit + "|100|30|20|0"}, false, "100|50|50"},
        {{"901" + credit + "|0|30|20|0"}, false, "0|50|0"},
        {{"901" + credit + "|0|30|20|0"}, true, "0|50|-50"},
        {{"901" + credit + "|900|0|0|0", "901" + credit + "|0|200|100|0"}, false, "900|300|600"},
        {{"901" + credit + "|900|0|0|0", "90101020000050001710|0|200|100|0"}, false, "900|300|600"},
        {{"901" + credit + "|900|0|0|0", "902" + credit + "|0|200|100|0"}, false, "900|300|600"}};
    for (const auto& [stored, deviation, shown] : cases) {
        set_option(u"templ27", voc_otkl, deviation);
        store(u"kist_127", school, coded + Columns{col::n_fact}, stored);
        const Table rows = open("0503127_i")->rows();
        EXPECT_THAT(lines_of(rows.filter([](ConstRow row) { return is_detail(row) && row[col::kod].endsWith(u"710"); }),
                             {col::plan, col::fact, col::saldo}),
                    ElementsAre(shown))
            << stored.back() << (deviation ? " with the deviation" : "");
    }
}

// Executing more than the plan is marked where the chief administrator answers for it: in its own codes, or in all
// of its consolidated report; and only on the lines whose mask begins with "9", the changes of balances, not on a
// credit, which has no mask.
TEST_F(Form127, SourcesExecutedAbovePlanAreMarked) {
    const Lines stored{"90101020000050000710|10|20", "90101050201050000510|-10|-20", "90201050201050000610|10|20"};
    const Columns shown{col::kod, col::id};
    const auto above_plan = [&](const creport& report) {
        return lines_of(report.rows().filter([](ConstRow row) { return is_detail(row) && row[col::fact] != 0; }),
                        shown);
    };
    store(u"kist_127", school, coded, stored);
    const auto report = open("0503127_i");
    EXPECT_THAT(above_plan(*report),
                ElementsAre("90101020000050000710|0", "90101050201050000510|9", "90201050201050000610|0"));
    const auto marked = report->rows().find(equals(col::kod, "90101050201050000510"));
    ASSERT_TRUE(marked);
    EXPECT_EQ(cell_tint(report->description(), report->description().columns[3], *marked), Tint::warning);

    store(u"kist_127", chief, coded, stored);
    EXPECT_THAT(above_plan(*open("0503127_i", chief)),
                ElementsAre("90101020000050000710|0", "90101050201050000510|9", "90201050201050000610|9"));
}

// A settlement of the organisation in 0503125 whose correspondent account ends as the source code does is shown
// beside that code's execution, as the amount of its turnover.
TEST_F(Form127, SourcesShowTheirSettlementsOf0503125) {
    put(u"templ25", {col::chet, col::rasdel, col::str_num, col::calc_mark}, {"130271000|3|10", "|0|530|T"});
    store(u"m_125", school, {ColumnName(u"f_chet"), col::kod, ColumnName(u"korrch"), col::c[6], col::c[7]},
          {"130271000|90101020000050000710|130271710|10|25", "130271000|90101020000050000710|130271810|4|0"});
    store(u"kist_127", school, coded, {"90101020000050000710|50|20"});
    EXPECT_THAT(
        lines_of(open("0503127_i")->rows().filter(equals(col::kod, "90101020000050000710")), {col::fact, col::gsum1}),
        ElementsAre("20|15"));
}

TEST_F(Form127, SourceCodesRollUpThroughTheirClassifierAndMasksHold) {
    store(u"kist_127", school, coded + Columns{col::str_num},
          {"90101020000050000710|50|20", "90101020000050000810|-10|-5", "90101050201050000610|7|0|3"});
    const Table rows = open("0503127_i")->rows();
    const auto line = [&](int number) {
        return lines_of(rows.filter(equals(col::str_num, number)), {col::plan, col::fact, col::saldo, col::calc_mark});
    };
    EXPECT_THAT(line(vvsis520), ElementsAre("40|15|25|T"));
    EXPECT_THAT(line(vvsis720(2026)), ElementsAre("7|3|0|T"));
    EXPECT_THAT(line(vvsis812), ElementsAre("0|0|0|F"));
    EXPECT_THAT(line(vvsist45), ElementsAre("47|18|29|T"));
}

TEST_F(Form127, ALineOfBalancesTakesNoSourceCode) {
    store(u"kist_127", school, coded + Columns{col::str_num}, {"||7||8120000"});
    const auto report = open("0503127_i");
    const Table before = report->rows();
    report->replace_code(before.find(equals(col::str_num, vvsis812))->index(), col::kod);  // no picker opens
    EXPECT_EQ(report->rows(), before);
}

TEST_F(Form127, CashSettlementsOf0503125StandBesideTheExecution) {
    put(u"templ25", {col::chet, col::rasdel, col::str_num, col::calc_mark, ColumnName(u"v_chet")},
        {"140120251|2|10", "|0|530|T|subs(korrch,2,5)='30405'"});
    store(u"m_125", school, {ColumnName(u"f_chet"), col::kod, ColumnName(u"korrch"), col::c[6]},
          {"140120251|90101040110100001540|130405251|60", "140120251|90101040110100001540|130251730|1000",
           "140120251|90101040110100001777|130405251|2"});
    store(u"kras_127", school, expense, {"901|0104|0110100001|540|100|100|61"});
    const auto report = open("0503127_r");

    const ConstRow transfers = report->rows().find(equals(col::vid, "540")).value();
    EXPECT_EQ(transfers[col::gsum1], 60);
    EXPECT_EQ(cell_tint(report->description(), report->description().columns[12], transfers), Tint::error);
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("140120251 обнаружены несуществующие виды расходов: 777")));
}

TEST_F(Form127, KeysystemsGetsItsOwnCodesAndLines) {
    save_incomes_and_expenses();
    set_option(u"templ27", voc_pol4, false);
    KeysystemsExport run{{.vvv_adm = false, .vvv_kodp = false, .vvv_itog = true}};
    const auto expenses = open("0503127_r");
    Table rows = exported(*expenses).filter(expenses->description().saving.del_save);
    EXPECT_THAT(lines_of(keysystems_layout(*expenses, rows, run),
                         Columns{col::str_num} + expense_code_parts + Columns{col::plan, col::fact}),
                ElementsAre("200|000|0104|0110100001|000|0|170", "200|000|0104|0110100001|100|0|170",
                            "200|000|0104|0110100001|120|0|170", "200|000|0104|0110100001|121|0|170",
                            "200|000|9600|0000000000|000|0|170", "450|000|7900|0000000000|000|0|130"));

    run.flags.vvv_itog = false;
    const auto incomes = open("0503127_d");
    EXPECT_THAT(lines_of(keysystems_layout(*incomes, exported(*incomes), run), {col::inn, col::kod, col::saldo}),
                ElementsAre("7700000001|00085000000000000000|200", "7700000001|00011301995050000130|200"));

    const auto sources = open("0503127_i");
    rows = keysystems_layout(*sources, exported(*sources), run);
    EXPECT_EQ(rows.count(equals(col::schem_str, "500")), 1u);
    EXPECT_FALSE(rows.any(equals(col::schem_str, "999")));
    EXPECT_EQ(rows.first(col::kod, equals(col::schem_str, "811")), QString(20, u'0'));
}

// The plan turns red where an expense is executed above it: 150 executed of 100 approved, on the line and on the
// total of expenses. The result of execution, 300 of incomes less 150 of expenses, is no expense and has no plan,
// neither in the window nor on the Keysystems page, whose lines are numbered as printed (450 for the result).
TEST_F(Form127, OnlyAnExpenseAboveItsPlanIsRedInTheWindowAndOnTheKeysystemsPage) {
    set_option(u"templ27", voc_itog, false);
    store(u"kdoh_127", school, coded, {services + "|500|300"});
    store(u"kras_127", school, expense + Columns{col::str_num}, {"901|0104|0110100001|244|100|100|150|2000001"});
    for (const char* section : {"0503127_d", "0503127_r"}) ASSERT_TRUE(open(section)->save_click().done);
    const auto expenses = open("0503127_r");
    const auto plan = std::ranges::find(expenses->description().columns, col::plan, &ReportColumn::field);
    ASSERT_NE(plan, expenses->description().columns.end());
    const auto marked = [&](const Table& rows) {
        Lines lines;
        for (ConstRow row : rows) {
            lines.push_back(std::to_string(printed_expense_line(row)) + "|" + row[col::vid].toStdString() + "|" +
                            row[col::fact].to_string().toStdString() + "|" +
                            (plan->colours.front().when(row) ? "red" : "-"));
        }
        return lines;
    };
    EXPECT_THAT(marked(expenses->rows()), ElementsAre("200||150|red", "200|244|150|red", "450||150|-"));
    KeysystemsExport run{{.vvv_adm = false, .vvv_itog = false}};
    const Table rows = exported(*expenses).filter(expenses->description().saving.del_save);
    EXPECT_THAT(marked(keysystems_layout(*expenses, rows, run)),
                ElementsAre("200|000|150|red", "200|244|150|red", "450|000|150|-"));
}

// Each kind adds into the totals of its first digit and of all kinds; into that of its first two digits only when
// it is not that total itself.
TEST_F(Form127, KeysystemsTotalsEachLevelOfTheKinds) {
    set_option(u"templ27", voc_pol4, false);
    store(u"kras_127", school, expense + Columns{col::str_num},
          {"901|0104|0110100001|111|0|0|10|2000001", "901|0104|0110100001|112|0|0|20.5|2000001",
           "901|0104|0110100001|119|0|0|3.05|2000001", "901|0113|0110200002|540|0|0|7|2000001"});
    const auto expenses = open("0503127_r");
    const Table rows = exported(*expenses).filter(expenses->description().saving.del_save);
    KeysystemsExport run{{.vvv_adm = false, .vvv_itog = true}};
    EXPECT_THAT(
        lines_of(keysystems_layout(*expenses, rows, run),
                 Columns{col::str_num} + expense_code_parts + Columns{col::fact}),
        ElementsAre("200|000|0104|0110100001|000|33.55", "200|000|0104|0110100001|100|33.55",
                    "200|000|0104|0110100001|110|33.55", "200|000|0104|0110100001|111|10",
                    "200|000|0104|0110100001|112|20.5", "200|000|0104|0110100001|119|3.05",
                    "200|000|0113|0110200002|000|7", "200|000|0113|0110200002|500|7", "200|000|0113|0110200002|540|7",
                    "200|000|9600|0000000000|000|40.55", "450|000|7900|0000000000|000|-40.55"));
}

TEST_F(Form127, ImportedSourcesComeBackAsTheyLeft) {
    store(u"kist_127", school, coded + Columns{col::str_num}, {"90101020000050000710|50|20", "||7||8120000"});
    const Table sent = open("0503127_i")->rows();
    const auto report = open("0503127_i", library, Caller::importing);
    ImportPreview preview{sent};
    hooks_of(*report).import_preview(preview, {});
    report->take_imported(preview.rows, {});
    report->total();
    EXPECT_EQ(lines_of(report->rows().without({col::org_id})), lines_of(sent.without({col::org_id})));
}

// The plan and the execution come in a row each, and what is left is 600 of the 900 planned.
TEST_F(Form127, KristaBringsThePlanAndTheSavedExecutionStays) {
    store(u"kdoh_127", school, coded, {services + "|1|300"});
    const auto report = open("0503127_d", school, Caller::importing);
    report->take_imported(rows_of(report->rows(), coded, {services + "|900", "90119999999990000130|5"}),
                          {.source = ImportSource::krista});
    report->total();
    EXPECT_THAT(lines_of(report->rows(), coded + Columns{col::saldo}),
                ElementsAre("00085000000000000000|900|300|0|600", services + "|900|300|0|600"));
}

}  // namespace
}  // namespace zelmina
