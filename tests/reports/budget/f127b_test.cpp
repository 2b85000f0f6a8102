#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace scheme_col;

const std::string services = "11301995050000130", loan = "90101020000050000710", paid_out = "90101050201050000610";
const AmountColumn limit{u"limit"}, p_saldo{u"p_saldo"};
const Columns coded{col::kod, col::plan, col::k_fact};
const Columns expense = expense_code_parts + Columns{col::plan, limit, col::k_fact, col::str_num};

using Form127b = ReportsTest;

TEST_F(Form127b, TheChiefAdministratorSumsEverybodysPlanAndNoExecution) {
    set_option(u"templ27", voc_adm, false);
    set_option(u"templ27", voc_itog, false);
    store(u"bdoh_127", school, coded, {"901" + services + "|100|7", "18210102010010000110|0|9"});
    store(u"bdoh_127", outsider, coded, {"902" + services + "|20.50|7"});
    store(u"bras_127", school, expense, {"901|0104|0110100001|121|400|380|170|2000001"});
    store(u"bras_127", outsider, expense, {"902|0104|0110100001|121|40|30|17|2000001"});

    const auto incomes = open("0503127b_d", chief);
    incomes->calculate();
    EXPECT_THAT(lines_of(incomes->rows().filter(is_detail), coded), ElementsAre("000" + services + "|120.5|0"));
    const auto expenses = open("0503127b_r", chief);
    expenses->calculate();
    EXPECT_THAT(lines_of(expenses->rows().filter(is_detail), expense),
                ElementsAre("000|0104|0110100001|121|440|410|0|2000001"));

    Calculation::End end;
    open("0503127b_d", school)->calculate(&end);
    EXPECT_EQ(end, Calculation::End::unchanged);
    EXPECT_THAT(lines_of(consolidated("0503127b_d").rows.filter(is_detail), {col::plan}), ElementsAre("100"));
}

// Codes that the scheme makes one, by their administrator and by their sub-kind, are one line before anything is
// summed: the total is that line once.
TEST_F(Form127b, IncomesOfCodesThatTheSchemeMakesOneAreOneLine) {
    set_option(u"templ27", voc_adm, false);
    set_option(u"templ27", voc_kodp, false);
    set_option(u"templ27", voc_itog, false);
    store(u"bdoh_127", school, coded, {"901" + services + "|100|5", "90211301995050001130|20.50|1"});
    EXPECT_THAT(lines_of(open("0503127b_d")->rows(), {col::calc_mark, col::kod, col::plan, col::k_fact}),
                ElementsAre("T|00085000000000000000|120.5|6", "F|000" + services + "|120.5|6"));
}

// The result of execution is the saved incomes less the expenses, whose codes of two administrators are one line; it
// has no assignments in this form.
TEST_F(Form127b, TheResultOfExecutionIsTheSavedIncomesLessTheExpenses) {
    set_option(u"templ27", voc_adm, false);
    set_option(u"templ27", voc_itog, false);
    store(u"bdoh_127", school, coded, {"901" + services + "|1000|300"});
    ASSERT_TRUE(open("0503127b_d")->save_click().done);
    store(u"bras_127", school, expense,
          {"901|0104|0110100001|121|400|380|170|2000001", "902|0104|0110100001|121|40|30|17|2000001"});
    EXPECT_THAT(lines_of(open("0503127b_r")->rows(), Columns{col::schem_str} + expense),
                ElementsAre("200|||||440|410|187|2000000", "|000|0104|0110100001|121|440|410|187|2000001",
                            "450|||||0|0|113|4500000"));
}

// A financial body's incomes must be of its budget's level, or of the federal and regional ones that are shared;
// transfers to other budgets (group 208) show red while they have a plan, which is no error.
TEST_F(Form127b, IncomesOfAFinancialBodyAreCheckedForTheirLevel) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    put(u"org_sv", {col::id, ColumnName(u"zna")}, {"4|04"});
    store(u"bdoh_127", school, coded,
          {"90111301994040000130|100", "90110102010010000110|50", "90111301995050000130|30", "90111301995100000130|20",
           "90120805000050000150|5", "90120804000040000150|0|1"});
    const auto report = open("0503127b_d");
    const Table details = report->rows().filter(is_detail);
    EXPECT_THAT(lines_of(details, {col::kod, col::id}),
                ElementsAre("90110102010010000110|0", "90111301994040000130|0", "90111301995050000130|1",
                            "90111301995100000130|1", "90120804000040000150|0", "90120805000050000150|1"));
    const ReportColumn& plan = report->description().columns[3];
    std::vector<bool> red;
    for (ConstRow row : details) red.push_back(cell_tint(report->description(), plan, row) == Tint::error);
    EXPECT_THAT(red, ElementsAre(false, false, false, false, false, true));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"bdoh_127").count(is_detail), 6u);
}

// Sources must be of the budget's own level: the federal and regional levels, which incomes share, do not pass here.
// One code with a plan lays out every line of the scheme's sources.
TEST_F(Form127b, SourcesLayOutTheSchemeAndAreOfTheBudgetsOwnLevel) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    put(u"org_sv", {col::id, ColumnName(u"zna")}, {"4|04"});
    const std::string federal = "00001020000010000710";
    folder().transact([&](Transaction& change) {
        change.append(u"ist_fin", rows_of(folder().structure(u"ist_fin"),
                                          {col::kod, col::kod_ot, col::str_num, col::str428, col::itog[0], col::k_name},
                                          {federal + "|" + federal + "|5200045|520|5200040|Федеральные кредиты"}));
    });
    store(u"bist_127", school, coded,
          {"90101020000040000710|50", "90101020000050000710|20", "901" + federal.substr(3) + "|5"});
    const Table rows = open("0503127b_i")->rows();
    EXPECT_THAT(lines_of(rows.filter(is_detail).filter([](ConstRow row) { return !row[col::kod].isEmpty(); }),
                         {col::kod, col::id}),
                testing::IsSupersetOf<std::vector<std::string>>(
                    {"901" + federal.substr(3) + "|1", "90101020000040000710|0", "90101020000050000710|1"}));

    // The control line masks the plan, so with no execution it has nothing and goes.
    const Table lines = folder().read(u"templ27").filter([](ConstRow line) {
        return line[col::rasdel] == 3 && line[col::str_num] != vvs999;
    });
    EXPECT_FALSE(rows.any(equals(col::str_num, vvs999)));
    for (ConstRow line : lines) {
        EXPECT_TRUE(rows.any(equals(col::str_num, line[col::str_num]))) << line[col::str_num];
    }
    EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, vvsist45)), {col::plan}), ElementsAre("75"));
    EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, vvsis812)), {col::plan, col::fact}), ElementsAre("0|0"));
}

TEST_F(Form127b, ItHasItsOwnMasksAndHeading) {
    set_option(u"templ27", maska1, "9x", equals(str_voc, 200));
    set_option(u"templ27", maska1, "x", equals(str_voc, 720));
    set_option(u"templ27", voc_itog, false);
    store(u"bras_127", school, expense, {"901|0104|0110100001|121|400|380|170|2000001"});
    const auto expenses = open("0503127b_r");
    EXPECT_THAT(lines_of(expenses->rows().filter(is_detail), {col::plan, limit, col::k_fact, col::fact}),
                ElementsAre("400|0|170|0"));
    EXPECT_EQ(expenses->print_proc(expenses->rows()).texts.at(27), "о бюджетныx назначенияx");

    store(u"bist_127", school, coded, {loan + "|50", paid_out + "|9|3"});
    const Table sources =
        open("0503127b_i")->rows().filter([](ConstRow row) { return row[col::kod].endsWith(u"050000610"); });
    EXPECT_THAT(lines_of(sources, {col::plan, col::fact}), ElementsAre("0|3"));

    const auto report = open("0503127b_i");
    const RowTest is_repayment = equals(col::kod, "00001020000050000810");
    dialogs.will_pick(folder().read(u"ist_fin").filter(is_repayment));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(report->rows().find(equals(col::kod, sources.front()[col::kod]))->index());
    EXPECT_EQ(report->rows().first(col::maska, is_repayment), "x");
}

// Each printed income line takes its name from the classifier's row of its line; a line that the classifier does not
// know has no name to print, whatever name the row carries.
TEST_F(Form127b, IncomesPrintTheNamesOfTheirClassifierLines) {
    store(u"bdoh_127", school, coded, {"901" + services + "|100"});
    store(u"mdoh_124", school, {col::kod, col::c[4]}, {"901" + services + "|100"});
    for (const char* form : {"0503127b_d", "0503124_d"}) {
        const auto report = open(form);
        ASSERT_FALSE(report->rows().filter(is_detail).empty()) << form;
        Table shown = report->rows().filter(is_detail);
        const Row row = shown.append(shown[0]);
        row[col::str_num] = 1999999;
        row[col::k_name] = "Строка вне классификатора";
        EXPECT_THAT(lines_of(report->print_proc(shown).tables.at(0), {col::str_num, col::k_name}),
                    ElementsAre("1010200|Прочие доходы от оказания платных услуг (работ) получателями средств бюджетов "
                                "муниципальных районов",
                                "1999999|"))
            << form;
    }
}

// Unless column 4 is to be kept, the assignments leave as zeros while the report keeps them; with the chief
// administrator's code asked for, every line leaves under it. The result of execution has no limits: incomes have none.
TEST_F(Form127b, ExpensesLeaveWithoutAssignmentsUnderTheChiefAdministrator) {
    set_option(u"templ27", voc_pol4, false);
    set_option(u"templ27", voc_itog, false);
    store(u"bras_127", school, expense + Columns{p_saldo}, {"902|0104|0110100001|244|400|380|170|2000001|230"});
    const auto expenses = open("0503127b_r");
    EXPECT_THAT(lines_of(details_of(*expenses), {col::plan, p_saldo}), ElementsAre("400|230"));
    const Table printed = expenses->print_proc(expenses->rows()).tables.at(0);
    EXPECT_THAT(lines_of(printed.filter(is_detail), {col::plan, limit, p_saldo}), ElementsAre("0|380|0"));

    KeysystemsExport run{{.vvv_adm = true, .vvv_adm1 = true, .vvv_itog = true}};
    EXPECT_THAT(lines_of(keysystems_layout(*expenses, export_table(*expenses), run),
                         Columns{col::str_num} + expense_code_parts + Columns{col::plan, limit, p_saldo}),
                ElementsAre("200|901|0104|0110100001|000|0|380|0", "200|901|0104|0110100001|200|0|380|0",
                            "200|901|0104|0110100001|240|0|380|0", "200|901|0104|0110100001|244|0|380|0",
                            "200|901|9600|0000000000|000|0|380|0", "450|901|7900|0000000000|000|0|0|0"));
}

// "Свод" makes the total of expenses from the members' codes, whatever total their saved reports hold.
TEST_F(Form127b, TheConsolidatedTotalOfExpensesIsMadeFromTheCodes) {
    set_option(u"templ27", voc_itog, false);
    store(u"bras_127", school, expense + Columns{col::calc_mark},
          {"901|0104|0110100001|121|400|380|170|2000001|F", "||||999|999|0|2000000|T"});
    store(u"bras_127", library, expense, {"901|0104|0110100001|244|40.05|30|17|2000001"});
    EXPECT_THAT(lines_of(consolidated("0503127b_r").rows.filter(equals(col::str_num, vvsras)), {col::plan, limit}),
                ElementsAre("440.05|410"));
}

TEST_F(Form127b, SourcesWithoutAPlanAreEmptiedButNotBeforeItCanBeEntered) {
    store(u"bist_127", school, coded, {loan + "|0|70"});
    EXPECT_TRUE(open("0503127b_i")->rows().empty());

    // Whoever has expenses in 0503127 has the report created as it opens: with no earlier month to take over, in the
    // code picker; the codes picked wait for their plan. A batch is offered nothing.
    store(u"kras_127", library, expense, {"901|0104|0110100001|121|400|380|170|2000001"});
    EXPECT_TRUE(open("0503127b_i", library, Caller::batch)->rows().empty());
    EXPECT_TRUE(dialogs.pick_requests.empty());
    dialogs.will_pick(folder().read(u"ist_fin").filter(equals(col::kod, "00001020000050000710")));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const auto report = open("0503127b_i", library);
    EXPECT_EQ(dialogs.pick_requests.size(), 1u);
    const auto picked = report->rows().find(equals(col::kod, "00001020000050000710"));
    ASSERT_TRUE(picked);
    report->edit(picked->index(), col::plan, 50);
    report->save_click();
    EXPECT_THAT(lines_of(stored(u"bist_127", library).filter(equals(col::str_num, vvsist45)), {col::plan}),
                ElementsAre("50"));
}

// A code whose plan and execution came in a row each has what is left of their sums.
TEST_F(Form127b, SourcesOfACodeInTwoRowsLeaveWhatIsLeftOfTheirSums) {
    set_option(u"templ27", voc_otkl, false);
    store(u"bist_127", school, coded, {loan + "|900|0", loan + "|0|300"});
    EXPECT_THAT(
        lines_of(open("0503127b_i")->rows().filter(equals(col::kod, loan.c_str())), {col::plan, col::fact, col::saldo}),
        ElementsAre("900|300|600"));
}

// A report taken over from an earlier month with its plan is totalled at once, as any other report is; without the
// plan its codes wait for it, since the totals empty a report that has none.
TEST_F(Form127b, SourcesTakenOverWithTheirPlanAreTotalled) {
    store(u"bist_127", school, coded, {loan + "|50|3"}, 2);
    const Lines created_with_plan = [&] {
        const auto report = open("0503127b_i");
        dialogs.will_answer("перенос схемы", Answer::yes);
        dialogs.will_answer("перенос плана", Answer::yes);
        EXPECT_TRUE(report->create().done);
        EXPECT_EQ(report->rows().count(equals(col::kod, "")), 7u);  // lines 800 to 822, which have no code
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, vvsist45)), {col::plan}), ElementsAre("50"));
        return lines_of(report->rows().filter(equals(col::kod, loan.c_str())),
                        {col::plan, col::k_fact, col::fact, col::saldo});
    }();
    EXPECT_THAT(created_with_plan, ElementsAre("50|0|0|50"));

    const auto report = open("0503127b_i");
    dialogs.will_answer("перенос схемы", Answer::yes);
    dialogs.will_answer("перенос плана", Answer::no);
    ASSERT_TRUE(report->create().done);
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::plan, col::k_fact}), ElementsAre(loan + "|0|0"));
}

// A double click replaces the code of a row that has one; the lines of the scheme without a code keep their place.
TEST_F(Form127b, OnlyACodeOfSourcesIsReplacedByADoubleClick) {
    store(u"bist_127", school, coded, {loan + "|50"});
    const auto report = open("0503127b_i");
    const auto settlements = report->rows().find(equals(col::str_num, 8110000));
    ASSERT_TRUE(settlements && !(*settlements)[col::calc_mark]);
    const Table before = report->rows();
    report->replace_code(settlements->index(), col::kod);
    EXPECT_TRUE(dialogs.pick_requests.empty());
    EXPECT_EQ(report->rows(), before);

    const RowTest is_repayment = equals(col::kod, "00001020000050000810");
    dialogs.will_pick(folder().read(u"ist_fin").filter(is_repayment));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(report->rows().find(equals(col::kod, loan.c_str()))->index(), col::kod);
    EXPECT_THAT(lines_of(report->rows().filter(is_repayment), {col::plan}), ElementsAre("50"));
}

}  // namespace
}  // namespace zelmina
