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

// Only the budget's own organisation of kind "БД" sums the others; one of another kind is filled from its postings.
TEST_F(Form124, AnotherKindOfTheBudgetsOrganisationDoesNotSumTheOthers) {
    store(u"mdoh_124", school, income, {services + "|0|1"});
    const auto report = open("0503124_d", budget_deposits);
    report->calculate();
    EXPECT_FALSE(report->rows().any(is_detail));
}

}  // namespace
}  // namespace zelmina
