#include "app/code_rules.h"
#include "app/organisations.h"
#include "calc/columns.h"
#include "calc/derived/r117317.h"
#include "calc/derived/ras317.h"
#include "delivery/demo/demo_folder.h"
#include "platform/workbook.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/consolidation.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "support/context.h"
#include "support/settlements_as_members.h"
#include "support/workbooks.h"
#include "table/amounts.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using namespace col317;

const Columns levels{col::c[14], col::c[15], col::c[27], col::c[28], c60, c61};
const Columns consolidated{col::c[6], col::c[7], col::c[19], col::c[20]};

// The demo's district consolidates its two settlements: Заречное (rural, 9802) and Озерное (urban and twice as large,
// 9803). Each received the district's transfer for a part of its powers, which the consolidation excludes.
TEST(Demo317, IncomesAreTheSettlementsReportsLessWhatTheDistrictTransferredToThem) {
    DemoContext finance(demo::Role::financial_body);
    count_the_settlements_as_members(finance.folder());
    const auto report =
        make_report(finance.context, finance.context.forms().at(u"0503317_d"), {demo::budget_id, 12, Caller::window});
    report->load();
    report->calculate().show(finance.dialogs);
    const Table details =
        report->rows().filter([](ConstRow row) { return !row[col::calc_mark] && has_amounts(row, amounts_317()); });
    EXPECT_THAT(lines_of(details, Columns{col::kod} + levels + consolidated),
                ElementsAre("00010102010010000110|2400000|1200000|2375000|1187500|0|0|3600000|0|3562500|0",
                            "00010601030100000110|0|310000|0|296400|0|0|310000|0|296400|0",
                            "00010601030130000110|620000|0|592800|0|0|0|620000|0|592800|0",
                            "00020215001100000150|0|2400000|0|2400000|0|0|2400000|0|2400000|0",
                            "00020215001130000150|4800000|0|4800000|0|0|0|4800000|0|4800000|0",
                            "00020240014100000150|0|350000|0|350000|0|-350000|350000|0|0|350000",
                            "00020240014130000150|700000|0|700000|0|-700000|0|700000|0|0|700000"));
    const Table total = report->rows().filter(equals(col::str_num, 1000100));
    EXPECT_THAT(lines_of(total, consolidated + Columns{col::id}), ElementsAre("12780000|0|11651700|1050000|0"));
}

// Their expenses are the same five lines; the result of execution is the saved incomes less the expenses.
TEST(Demo317, ExpensesAreTotalledByTheirCodesAndGiveTheResultOfExecution) {
    DemoContext finance(demo::Role::financial_body);
    count_the_settlements_as_members(finance.folder());
    const auto open = [&](QStringView form) { return calculated_in_demo(finance, form, demo::budget_id); };
    ASSERT_TRUE(open(u"0503317_d")->save_click().done);
    const auto report = open(u"0503317_r");
    const Columns shown{col::kod, col::c[14], col::c[15], col::c[27], col::c[28], col::c[19], col::id};
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), shown),
                ElementsAre("00001040000000000121|3000000|1500000|2960000|1480000|4440000|0",
                            "00001040000000000244|1200000|600000|1120600|560300|1680900|0",
                            "00001130000000000244|2400000|1200000|2300000|1150000|3450000|0",
                            "00008010000000000611|1400000|700000|1241600|620800|1862400|0",
                            "00011010000000000244|800000|400000|666000|333000|999000|0"));
    // A kind's group or subgroup that the scheme has no line for is named after the kind, not after one of its rows;
    // a line of the scheme keeps its own name.
    const auto name_of = [&](const QString& code) {
        return lines_of(report->rows().filter(equals(col::kod, code)), {col::k_name});
    };
    EXPECT_THAT(
        name_of("00001040000000000240"),
        ElementsAre("Иные закупки товаров, работ и услуг для обеспечения государственных (муниципальных) нужд"));
    EXPECT_THAT(name_of("00001040000000000120"),
                ElementsAre("Расходы на выплаты персоналу государственных (муниципальных) органов"));
    EXPECT_THAT(name_of("00096000000000000610"), ElementsAre("Субсидии бюджетным учреждениям"));
    EXPECT_THAT(name_of("00001040000000000244"), ElementsAre("Прочая закупка товаров, работ и услуг"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 2000010)), shown),
                ElementsAre("00096000000000000000|8800000|4400000|8288200|4144100|12432300|0"));
    // 11 651 700 of incomes, of which 1 050 000 are excluded, less 12 432 300 of expenses.
    EXPECT_THAT(
        lines_of(report->rows().filter(equals(col::str317, 450)), {col::c[27], col::c[28], col::c[20], col::c[19]}),
        ElementsAre("179600|89800|1050000|-780600"));
}

// The body that consolidates the budgets of the territory sums the district's own 0503117 with the settlements': the
// district's transfers to them, 350 000 and 700 000, leave the incomes (their 0503125) and the expenses (its own).
TEST(Demo317, TheTerritorysBudgetsSumTheDistrictAndTheSettlementsLessTheirTransfers) {
    DemoContext budgets(demo::Role::budgets);
    const auto open = [&](QStringView form) { return calculated_in_demo(budgets, form, demo::territory.id); };
    const Columns district{col::c[13], col::c[26], c59};
    const Columns whole{col::c[6], col::c[19], col::c[20]};
    const auto incomes = open(u"0503317_d");
    // Approved: 10 100 000 of the district, 4 260 000 of the rural and 8 520 000 of the urban settlement. Executed:
    // 10 000 000 + 4 233 900 + 8 467 800 = 22 701 700, less the transfers.
    EXPECT_THAT(lines_of(incomes->rows().filter(equals(col::str_num, 1000100)), district + whole),
                ElementsAre("10100000|10000000|0|22880000|21651700|1050000"));
    ASSERT_TRUE(incomes->save_click().done);

    const auto expenses = open(u"0503317_r");
    // 10 300 000 of the district and 4 144 100 of each settlement's size, less the transfers that the district paid.
    EXPECT_THAT(lines_of(expenses->rows().filter(equals(col::str_num, 2000010)), district + whole),
                ElementsAre("10550000|10300000|-1050000|23750000|21682300|1050000"));
    ASSERT_TRUE(expenses->save_click().done);
    // 21 651 700 − 21 682 300: the district's accounts lost 300 000, the settlements' gained 89 800 and 179 600. The
    // sources show the same as the change of the balances, and the plan's 22 880 000 − 23 750 000 likewise.
    EXPECT_THAT(lines_of(expenses->rows().filter(equals(col::str317, 450)), {col::c[19]}), ElementsAre("-30600"));
    const auto sources = open(u"0503317_i");
    EXPECT_THAT(lines_of(sources->rows().filter(equals(col::str317, 500)), {col::c[6], col::c[19]}),
                ElementsAre("870000|30600"));
    // The cash that the settlements received from the district leaves the increase of the balances, and what the
    // district paid them the decrease, at their levels: "rural|urban|district|excluded".
    const Columns excluded{c61, c60, c59, col::c[20]};
    EXPECT_THAT(lines_of(sources->rows().filter(equals(col::str_num, 5201140)), excluded),
                ElementsAre("350000|700000|0|-1050000"));
    EXPECT_THAT(lines_of(sources->rows().filter(equals(col::str_num, 5201770)), excluded),
                ElementsAre("0|0|-1050000|1050000"));
}
}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace col317;

bool unadmitted(ConstRow row) {
    return cell_marks(row).contains(u'P');
}

// A district's budget (organisation 4, code 901) and its members: a rural settlement (1), an urban one (2), a
// settlement that is left out of consolidations (3) and a city district (5).
class Form317 : public ReportsTest {
protected:
    static constexpr int rural = 1, urban = 2, left_out = 3, budget = 4, city = 5;

    Form317() {
        context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "901";
        context.settings.qmembud.okato_bud = "98601000";
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
            {"1|90101|БД||4", "2|90102|БД||5", "3|90103|БД|0|4", "4|901|БД|0|3", "5|90105|БД||2"});
        context.rebuild_forms();
    }

    void add_rows(QStringView table, const Columns& columns, const Lines& lines) {
        Table rows = folder().read(table);
        rows.append(rows_of(rows.structure(), columns, lines));
        folder().transact([&](Transaction& change) { change.replace(table, {}, rows); });
    }

    // Rows of "str_num|f_chet|chet|korrch|vidb|okato|kod|c7" of an organisation's 0503125.
    void store_receipts(int org_id, const Lines& lines) {
        store(u"m_125", org_id,
              {col::str_num, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
               ColumnName(u"okato"), col::kod, col::c[7]},
              lines);
    }

    // A receipt of `amount` from the district's budget, on the receivable from other budgets.
    void store_receipt(int org_id, const std::string& code, const std::string& amount, const std::string& vidb = "05") {
        store_receipts(org_id, {"1|120551660|120551660|121002000|" + vidb + "|98601000|" + code + "|" + amount});
    }

    Table open_calculated(const QString& form_num) {
        const auto report = open(form_num, budget);
        report->calculate().show(dialogs);
        return report->rows();
    }

    Table calculated(const QString& form_num = "0503317_d") {
        const auto report = open(form_num, budget);
        report->calculate().show(dialogs);
        return report->rows().filter([](ConstRow row) { return has_amounts(row, amounts_317()); });
    }
};

const Columns income{col::kod, col::plan, col::fact};
const Columns by_level{col::c[10], col::c[14], col::c[15], col::c[23], col::c[27], col::c[28]};

TEST_F(Form317, MembersFillTheirLevelsAndTheirReceiptsFromTheDistrictAreExcluded) {
    store(u"mdoh_117", rural, income, {"92110102010010000110|100|90", "92120240014100000150|50|50"});
    store(u"mdoh_117", urban, income, {"92210102010010000110|200|180"});
    store(u"mdoh_117", left_out, income, {"92310102010010000110|1000|1000"});
    store(u"mdoh_117", city, income, {"92410102010010000110|7|3"});
    store(u"mdoh_117", budget, income, {"90110102010010000110|5000|5000"});
    store_receipt(rural, "92120240014100000150", "50");
    // A receipt from the region's budget is no settlement inside the district, nor is a city district's.
    store_receipt(urban, "92210102010010000110", "30", "02");
    store_receipt(city, "92410102010010000110", "3");

    const Table rows = calculated();
    // The tax: 7 + 200 + 100 approved, 3 + 180 + 90 executed; the transfer: 50 in, 50 excluded.
    EXPECT_THAT(lines_of(rows.filter(equals(col::calc_mark, false)),
                         Columns{col::kod} + by_level + Columns{c61, col::c[6], col::c[19], col::c[20], col::id}),
                ElementsAre("00010102010010000110|7|200|100|3|180|90|0|307|273|0|0",
                            "00020240014100000150|0|0|50|0|0|50|-50|50|0|50|0"));
    EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, 1000100)), {col::c[6], col::c[19], col::c[20]}),
                ElementsAre("357|273|50"));
    EXPECT_THAT(dialogs.notices, testing::Contains("Расчёт выполнен."));
}

// A body that consolidates the budgets of a territory leaves out its budget's own report under every kind of support
// that the budget stands in the directory with: only the rural settlement's 100 approved and 90 executed remain.
TEST_F(Form317, TheBudgetUnderAnotherKindOfSupportIsNoMember) {
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|90101|БД||4", "4|901|БД|0|0", "7|901|АУ||3"});
    context.rebuild_forms();
    store(u"mdoh_117", rural, income, {"92110102010010000110|100|90"});
    store(u"mdoh_117", 7, income, {"90110102010010000110|5000|5000"});
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)),
                         {col::kod, col::c[13], col::c[15], col::c[26], col::c[28]}),
                ElementsAre("00010102010010000110|0|100|0|90"));
}

// Members whose codes have no line of the scheme leave no row: the notice of the calculation goes again.
TEST_F(Form317, ACalculationThatLeavesNoRowTakesBackItsNotice) {
    store(u"mdoh_117", rural, income, {"92119999999999999999|100|90"});
    EXPECT_THAT(calculated(), IsEmpty());
    EXPECT_THAT(dialogs.notices, testing::Contains("Расчёт выполнен."));
    EXPECT_THAT(dialogs.withdrawn, testing::Contains("Расчёт выполнен."));
    EXPECT_THAT(dialogs.messages, testing::Contains(HasSubstr("Для расчёта нет данных")));
}

TEST_F(Form317, ACodeTakesItsOwnDictionaryEntryBeforeTheOneOfItsKind) {
    add_rows(u"dohod", {col::kod, col::kod_ot, col::str_num}, {"00020240014101234150|00020240014101234150|1022750"});
    add_rows(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::itog[0]},
             {"1|00020240014101234150|1022750|10|1022500"});
    // The first has an entry of its own; the second's sub-kind is unknown and falls on the kind's "0000".
    store(u"mdoh_117", rural, income, {"92120240014101234150|10|10", "92120240014109999150|4|4"});
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), {col::kod, col::c[15], col::c[28]}),
                ElementsAre("00020240014100000150|4|4", "00020240014101234150|10|10"));
}

TEST_F(Form317, SignsOfTheMappingAndOfItsListCancelOut) {
    store(u"mdoh_117", urban, income, {"92220240014130000150|80|80"});
    store_receipt(urban, "92220240014130000150", "80");
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), {c60, col::c[19]}), ElementsAre("-80|0"));
    set_option(u"templ25", ColumnName(u"z_317"), "-120551660*-150", equals(col::chet, QString("120551660")));
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), {c60, col::c[19]}), ElementsAre("80|160"));
}

// The budget's own 0503125 as «Сохранить» keeps it, without the scheme's columns: a settlement with the region's
// budget on the receivable from other budgets is judged money by the scheme's condition, and the totals, which compare
// the budget's settlements with its receipts, are made.
TEST_F(Form317, TheBudgetsOwnSavedSettlementsDoNotStopItsTotals) {
    store(u"mdoh_117", budget, income, {"90120215001050000150|1000|1000"});
    store_receipt(budget, "90120215001050000150", "1000", "02");
    ASSERT_FALSE(folder().structure(u"m_125").has(ColumnName(u"kitog")));
    const auto report = open("0503317_d", budget);
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->total().done);
    EXPECT_NO_THROW(control_317(context, Organisations(folder(), {budget}).all().front(), 12, 1));
}

// A step that fails stops the calculation, which leaves the report as it was.
TEST_F(Form317, AFailureStopsTheCalculationAndKeepsTheReport) {
    store(u"mdoh_117", urban, income, {"92220240014130000150|80|80"});
    store_receipt(urban, "92220240014130000150", "80");
    const auto report = open("0503317_d", budget);
    report->calculate().show(dialogs);
    const Table before = report->rows();
    ASSERT_TRUE(before.any([](ConstRow row) { return row[c60] == -80; }));

    set_option(u"templ25", ColumnName(u"v_chet"), "subs(korrch,2,5)$", equals(col::str_num, 530));
    EXPECT_ANY_THROW(report->calculate());
    EXPECT_EQ(report->rows(), before);
    const auto table = open("0503317_k", budget);
    EXPECT_ANY_THROW(table->calculate());
    EXPECT_TRUE(table->rows().empty());
}

// The table of consolidated settlements: the members' receipts from the district by kind of transfer and level.
// With the target articles kept, a total that the scheme has no line for is named after its kind of expense, or after
// its article when it has no kind.
TEST_F(Form317, TotalsThatTheSchemeLacksAreNamedAfterTheirKindOrArticle) {
    set_option(u"templ317", ColumnName(u"voc_cst"), true, equals(col::rasdel, 2));
    store(u"mras_117", rural, {col::ved, col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"921|0104|9900000110|121|100|90"});
    const Table rows = calculated("0503317_r");
    const auto name_of = [&](const QString& code) {
        return lines_of(rows.filter(equals(col::kod, code)), {col::k_name});
    };
    EXPECT_THAT(name_of("00001049900000110121"),
                ElementsAre("Фонд оплаты труда государственных (муниципальных) органов"));
    EXPECT_THAT(name_of("00001049900000110120"),
                ElementsAre("Расходы на выплаты персоналу государственных (муниципальных) органов"));
    EXPECT_THAT(name_of("00001049900000110000"), ElementsAre("Обеспечение деятельности администрации района"));
}

// With the target articles kept the budget's expenses are still one line of all of them, which Keysystems takes once.
// By hand: the rural settlement's 100 and 40 planned under two articles, 140 in all.
TEST_F(Form317, WithTheArticlesKeptAllExpensesAreOneLine) {
    set_option(u"templ317", ColumnName(u"voc_cst"), true, equals(col::rasdel, 2));
    store(u"mras_117", rural, {col::ved, col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"921|0104|9900000110|121|100|90", "921|0104|9900000190|244|40|30"});
    const auto report = open("0503317_r", budget);
    report->calculate().show(dialogs);
    const auto all_expenses = equals(col::kod, u"00096000000000000000"_s);
    EXPECT_THAT(lines_of(report->rows().filter(all_expenses), {col::c[15], col::c[28]}), ElementsAre("140|120"));

    Table rows = export_table(*report);
    KeysystemsExport run;
    for (const KeysystemsStep& step : hooks_of(*report).keysystems_steps()) rows = step.apply(rows, run);
    EXPECT_THAT(lines_of(rows.filter(all_expenses), {col::c[15], col::c[28]}), ElementsAre("140|120"));
}

// With the target articles kept a member's transfer to a settlement is excluded under its own article, on the line
// of its execution: the district's 100 executed under 1403 9900000540 kind 540 and the 100 it paid to the urban
// settlement on 0503125 leave 0 consolidated and 100 excluded there, and no error, instead of a line of the section
// without an article holding the exclusion alone.
TEST_F(Form317, WithTheArticlesKeptATransferIsExcludedUnderItsArticle) {
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"2|90102|БД||5", "4|901|БД|0|0", "6|90106|БД||3"});
    context.rebuild_forms();
    set_option(u"templ317", ColumnName(u"voc_cst"), true, equals(col::rasdel, 2));
    store(u"mras_117", 6, {col::ved, col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"906|1403|9900000540|540|100|100"});
    store(u"m_125", 6,
          {col::str_num, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
           ColumnName(u"okato"), col::kod, col::c[6]},
          {"1|120651560|120651560|130405251|13|98601000|90614039900000540540|100"});
    const auto report = open("0503317_r", budget);
    report->calculate().show(dialogs);
    const Table subsection = report->rows().filter(
        [](ConstRow row) { return row[col::kod].startsWith(u"0001403") && has_amounts(row, amounts_317()); });
    EXPECT_THAT(lines_of(subsection, {col::kod, col::c[26], c59, col::c[19], col::c[20], col::id}),
                ElementsAre("00014039900000540000|100|-100|0|100|0", "00014039900000540500|100|-100|0|100|0",
                            "00014039900000540540|100|-100|0|100|0"));
}

TEST_F(Form317, TheTableOfSettlementsShowsTheReceiptsByLevel) {
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    context.rebuild_forms();
    store_receipt(rural, "92120240014100000150", "50");
    store_receipt(urban, "92220240014130000150", "80");
    const Columns shown{col::str_num, col::c[9], col::c[10], col::c[12]};
    const auto table = [&] {
        const auto report = open("0503317_k", budget);
        report->calculate().show(dialogs);
        return lines_of(report->rows().filter([](ConstRow row) { return has_amounts(row, {col::c[12]}); }), shown);
    };
    EXPECT_THAT(table(), ElementsAre("100|80|50|130", "140|80|50|130"));

    // The rural settlement's receipt, now without a budget element, brings in the line for such receipts.
    store_receipt(rural, "92120240014100000150", "50", "");
    EXPECT_THAT(table(), ElementsAre("100|80|50|130", "140|80|0|80", "190|0|50|50"));

    // That line takes every kind of transfer that the lines by kind take: by hand, the 50 of 2 02 40 014 and the
    // 20 of the dotation 2 02 15 001, 70 in all.
    store_receipts(rural, {"1|120551660|120551660|121002000||98601000|92120240014100000150|50",
                           "2|120551660|120551660|121002000||98601000|92120215001100000150|20"});
    EXPECT_THAT(table(), ElementsAre("100|80|70|150", "140|80|0|80", "190|0|70|70"));
}

// Only a code of six or seven characters, or a list, names the receipts that a line takes; a receipt of another
// territory is not taken, nor is one without a budget element. By hand: the urban settlement's 80 on 2 02 40 014 13,
// 30 of a territory whose OKATO begins otherwise, 7 without an OKATO, 9 with one of three digits, and 5 without an
// element.
TEST_F(Form317, TheTableOfSettlementsTakesTheCodesItNames) {
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    context.rebuild_forms();
    store_receipts(urban, {"1|120551660|120551660|121002000|13|98601000|92220240014130000150|80",
                           "2|120551660|120551660|121002000|13|98701000|92220240014130000150|30",
                           "3|120551660|120551660|121002000||98601000|92220240014130000150|5",
                           "4|120551660|120551660|121002000|13||92220240014130000150|7",
                           "5|120551660|120551660|121002000|13|986|92220240014130000150|9"});
    for (const auto& [kod317, c9] :
         {std::pair("20240,20245", "80"), {"20240", "0"}, {"0002024", "80"}, {"000202", "80"}, {"00020240", "0"}}) {
        set_option(u"temp317k", ColumnName(u"kod317"), QString(kod317), equals(col::str_num, 140));
        const auto report = open("0503317_k", budget);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 140)), {col::c[9]}), ElementsAre(c9)) << kod317;
    }
    // A line takes the elements that occur in its list, however the list is written.
    set_option(u"temp317k", ColumnName(u"kod317"), QString("20240,20245"), equals(col::str_num, 140));
    for (const auto& [elements, c9] : {std::pair("0513", "80"), {"05 10 13", "80"}, {"05,10", "0"}}) {
        set_option(u"temp317k", ColumnName(u"vidb"), QString(elements), equals(col::str_num, 140));
        const auto report = open("0503317_k", budget);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 140)), {col::c[9]}), ElementsAre(c9))
            << elements;
    }
    set_option(u"temp317k", ColumnName(u"vidb"), QString("05,10,13"), equals(col::str_num, 140));
    // Without the "-" of the mapping the receipt changes its sign.
    set_option(u"templ25", ColumnName(u"z_317"), QString("120551660"), equals(col::str_num, 130));
    set_option(u"temp317k", ColumnName(u"kod317"), QString("20240,20245"), equals(col::str_num, 140));
    const auto report = open("0503317_k", budget);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 140)), {col::c[9]}), ElementsAre("-80"));
}

// What the district's budget paid its settlements in cash, by kind of transfer: the dotations and subsidies of general
// character under their own kinds, subventions under the section of the powers that they pay for. By hand: a dotation
// of 60 (1401, 511) on 210; a subsidy of 40 (1403, 521) on 220; subventions of 30 (0203) to the rural and 20 (0104)
// to the urban settlement, 50 on 230; 100 of other transfers on 240; 250 in all on 200. A subvention that is no cash
// (its correspondent is a receivable) is not taken.
TEST_F(Form317, TheTableOfSettlementsShowsTheTransfersPaidByKind) {
    const Columns settlement{col::str_num,        ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"),
                             ColumnName(u"vidb"), ColumnName(u"okato"),  col::kod,  col::c[6]};
    store(u"m_125", budget, settlement,
          {"1|120651560|120651560|130405251|10|98601000|90102039900051180530|30",
           "2|120651560|120651560|130405251|13|98601000|90101049900070010530|20",
           "3|120651560|120651560|130405251|13|98601000|99214039900000540540|100",
           "4|120651560|120651560|120651660|13|98601000|90101049900070010530|7",
           "5|120651560|120651560|130405251|10|98601000|99214019900000510511|60",
           "6|120651560|120651560|130405251|13|98601000|99214039900000520521|40"});
    const auto report = open("0503317_k", budget);
    report->calculate().show(dialogs);
    const Table paid = report->rows().filter([](ConstRow row) { return has_amounts(row, {col::c[12]}); });
    EXPECT_THAT(lines_of(paid, {col::str_num, col::c[8], col::c[12]}),
                ElementsAre("200|250|250", "210|60|60", "220|40|40", "230|50|50", "240|100|100"));
}

// The consolidated report, its table of settlements, the reference tables and the district appendices are made once,
// by the budget, from its members' forms: none of them is summed over organisations or months, so «Свод» is not
// offered for them.
TEST_F(Form317, TheBudgetsConsolidatedFormsOfferNoConsolidation) {
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    context.rebuild_forms();
    for (const char* form :
         {"0503317_d", "0503317_r", "0503317_i", "0503317_k", "0503487", "0503487m", "0503444", "0503012"})
        EXPECT_FALSE(can_consolidate(open(form, budget)->description())) << form;
}

// The table's totals: what is typed for the city districts enters the line's total and the totals above; a line
// left out of the report is never shown, and a masked cell shows 0 once the totals have taken it. By hand: 7 typed
// on 110, 80 and 50 on 140, whose mask blocks the urban settlements; 3 on 120, which the scheme leaves out.
TEST_F(Form317, TheTableOfSettlementsTotalsWhatIsTypedAndMasksAfterwards) {
    set_option(u"temp317k", col::maska, QString(" x"), equals(col::str_num, 140));
    set_option(u"temp317k", FlagColumn(u"iskl"), true, equals(col::str_num, 120));
    store(u"kons_317", budget, {col::str_num, col::c[5], col::c[8], col::c[9], col::c[10]},
          {"100|0|0|0|0", "110|7|0|0|0", "120|0|3|0|0", "140|0|0|80|50"});
    const auto report = open("0503317_k", budget);
    const Columns shown{col::str_num, col::c[5], col::c[8], col::c[9], col::c[10], col::c[12]};
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("100|7|0|80|50|137", "110|7|0|0|0|7", "140|0|0|0|50|130"));
}

// Appendix 7 takes the rural settlements' expenses on their bodies of government, and marks a pair of expense kind
// and КОСГУ that is not admitted, whatever the length of the target article.
TEST_F(Form317, AppendixSevenTakesTheRuralSettlementsAndChecksTheirPairs) {
    const Columns expense{col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact};
    store(u"mras_117", rural, expense,
          {"0104|0020000|121|211|100|90", "0104|9900000190|244|226|40|30", "0104|9900000190|244|211|5|5",
           "0801|0100000590|611|241|70|70"});
    store(u"mras_117", urban, expense, {"0104|0020000|121|211|1000|1000"});
    const auto report = open("0503012", budget);
    report->calculate().show(dialogs);
    const Table rows = report->rows();
    const auto marked = [&](const QString& code) {
        const auto row = rows.find([&](ConstRow row) { return row[col::inn] == u"90101" && row[col::kod] == code; });
        return row ? std::optional(unadmitted(*row)) : std::nullopt;
    };
    // 244 with 211 is not admitted; the positions of a seven-character article would read "90." and "44." here.
    EXPECT_EQ(marked("000.0104.9900000190.244.211"), true);
    EXPECT_EQ(marked("000.0104.9900000190.244.226"), false);
    EXPECT_EQ(marked("000.0104.0020000.121.211"), false);
    // The urban settlement and the section 0801 stay out: 100 + 40 + 5 approved, 90 + 30 + 5 executed.
    EXPECT_THAT(lines_of(rows.filter(equals(col::calc_mark, true)), {col::inn, col::k_name, col::plan, col::fact}),
                ElementsAre("90101||145|125", "99999999|    ИТОГО ПО ПОСЕЛЕНИЯМ|145|125"));
}

// Each rural settlement's block opens with its total, named after it in capitals, and has a group row for each
// target article's first three characters; the block of all settlements follows the last one.
TEST_F(Form317, AppendixSevenGroupsTheArticlesAndOpensEachBlockWithItsTotal) {
    put(u"org", {col::id, col::inn, col::org_name, col::plat_mark, ColumnName(u"sv_id")},
        {"1|90101|Заречное|БД|4", "2|90102|Озерное|БД|5", "4|901|Район|БД|3", "6|90106|Лесное|ПДД|4"});
    const Columns expense{col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact};
    store(u"mras_117", rural, expense,
          {"0104|9900000190|244|226|40|30", "0104|9900000290|244|226|5|4", "0104||244|226|1|1"});
    store(u"mras_117", 6, expense, {"0104|9900000190|244|226|100|90"});
    const auto report = open("0503012", budget);
    report->calculate().show(dialogs);
    const Table rows = report->rows();
    const Columns shown{col::inn, col::kod, col::k_name, col::plan, col::fact};

    // The article group takes only the rows with an article: 40 + 5 and 30 + 4; the other kind of support counts too,
    // since only the level is compared.
    EXPECT_THAT(lines_of(rows.filter(equals(col::kod, "000.0104.9900000.000.000")), {col::inn, col::plan, col::fact}),
                ElementsAre("90101|45|34", "90106|100|90", "99999999|145|124"));
    EXPECT_THAT(lines_of(rows.filter(equals(col::calc_mark, true)), shown),
                ElementsAre("90101|000.0000.0000000.000.000|    ЗАРЕЧНОЕ|46|35",
                            "90106|000.0000.0000000.000.000|    ЛЕСНОЕ|100|90",
                            "99999999|000.0000.0000000.000.000|    ИТОГО ПО ПОСЕЛЕНИЯМ|146|125"));
    // Every block begins with its total.
    QString block;
    for (ConstRow row : rows) {
        if (row[col::inn] == block) continue;
        block = row[col::inn];
        EXPECT_TRUE(row[col::calc_mark]) << block.toStdString();
    }
}

// The printout has the approved and the executed amounts beside each name and code, the settlement's total in bold.
TEST_F(Form317, AppendixSevenPrintsWhatWasApprovedAndExecuted) {
    put(u"org", {col::id, col::inn, col::org_name, col::plat_mark, ColumnName(u"sv_id")},
        {"1|90101|Заречное|БД|4", "4|901|Район|БД|3"});
    store(u"mras_117", rural, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9900000190|244|226|40.5|30.25"});
    const auto report = open("0503012", budget);
    report->calculate().show(dialogs);
    install_templates_of(*report);
    const Lines lines = xls_lines(print_form(*report, report->rows()).value());
    EXPECT_THAT(lines, testing::IsSupersetOf({"*    ЗАРЕЧНОЕ|*000.0000.0000000.000.000|*#40.5|*#30.25",
                                              "*    ИТОГО ПО ПОСЕЛЕНИЯМ|*000.0000.0000000.000.000|*#40.5|*#30.25"}));
    EXPECT_THAT(lines, testing::Contains(testing::EndsWith("|000.0104.9900000190.244.226|#40.5|#30.25")));
    EXPECT_THAT(lines, testing::Contains(HasSubstr("Утвержденные бюджетные назначения|Исполнено")));
}

// A target article's group row is named and numbered as the last of its rows in the order of their codes, whatever
// the order in which the settlement saved them: 9900000190 follows 9900000110, so its line 201 and the name of its
// kind 244 head the group of 40 + 100 approved and 30 + 90 executed, in the settlement's block as in all settlements'.
TEST_F(Form317, AppendixSevenNamesAnArticleGroupAfterItsLastCode) {
    const Columns expense{col::rasd,     col::cst,     col::vid,  col::eco_st,
                          col::eco_name, col::str_num, col::plan, col::fact};
    store(u"mras_117", rural, expense,
          {"0104|9900000190|244|226|Услуги|201|40|30", "0104|9900000110|121|211|Оплата|200|100|90"});
    const auto report = open("0503012", budget);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::kod, "000.0104.9900000.000.000")),
                         {col::inn, col::k_name, col::str_num, col::plan, col::fact}),
                ElementsAre("90101|Прочая закупка товаров, работ и услуг|201|140|120",
                            "99999999|Прочая закупка товаров, работ и услуг|201|140|120"));
}

// The appendix writes every administrator as "000", so the rows of two administrators of a settlement under one
// section, article, kind and КОСГУ are one line of its block, as they are one line of all settlements'. By hand:
// 40 + 5 approved and 30 + 4 executed.
TEST_F(Form317, AppendixSevenShowsOneLineForACodeOfTwoAdministrators) {
    const Columns expense{col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact};
    store(u"mras_117", rural, expense, {"921|0104|9900000190|244|226|40|30", "923|0104|9900000190|244|226|5|4"});
    const auto report = open("0503012", budget);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::kod, "000.0104.9900000190.244.226")),
                         {col::inn, col::plan, col::fact}),
                ElementsAre("90101|45|34", "99999999|45|34"));
}

// Appendix 3: the consolidated budget, the district, the settlements together and each settlement by its budget
// number, from the members' incomes laid on the lines of 0503317, their expenses by section and their sources.
TEST_F(Form317, AppendixThreeShowsEachBudgetOfTheDistrict) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")},
        {"1|90101001|БД|4", "2|90101002|БД|5", "4|901|БД|3", "5|90105|БД|2", "6|90100000|БД|3", "7|90107|ПДД|4"});
    const auto report = open("0503444", budget);
    report->calculate().show(dialogs);
    EXPECT_THAT(dialogs.messages, testing::Contains("Возврат: Для расчета нет данных"));

    store(u"mdoh_117", 1, income, {"92110102010010000110|100|90"});
    store(u"mdoh_117", 2, income, {"92210102010010000110|200|180"});
    store(u"mdoh_117", 6, income, {"90510102010010000110|50|50"});
    store(u"mdoh_117", city, income, {"92410102010010000110|7|3"});
    store(u"mdoh_117", budget, income, {"90110102010010000110|5000|5000"});
    store(u"mdoh_117", 7, income, {"92710102010010000110|9|9"});  // of another kind of support
    store(u"mras_117", 1, {col::rasd, col::cst, col::vid, col::plan, col::fact}, {"0104|9900000190|244|40|30"});
    store(u"mist_117", 2, income, {"92201050201130000510|-300|-250"});
    report->calculate().show(dialogs);
    Columns shown{col::str_num};
    for (int k = 3; k <= 14; ++k) shown.push_back(AmountColumn(u"c"_s + QString::number(k)));
    EXPECT_THAT(
        lines_of(report->rows().filter([](ConstRow row) { return one_of(row[col::str_num], 10, 20, 30, 200, 500); }),
                 shown),
        ElementsAre("10|357|323|50|50|300|270|50|50|100|90|200|180", "20|357|323|50|50|300|270|50|50|100|90|200|180",
                    "30|357|323|50|50|300|270|50|50|100|90|200|180", "200|40|30|0|0|40|30|0|0|40|30|0|0",
                    "500|-300|-250|0|0|-300|-250|0|0|0|0|-300|-250"));
}

// The expenses of every section reach the totals, the debt service among them, and so do the borrowings among the
// sources: with them the sources cover what the expenses exceed the incomes by.
TEST_F(Form317, AppendixThreeTotalsEverySectionAndEveryGroupOfSources) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")}, {"1|90101001|БД|4", "4|901|БД|3"});
    store(u"mdoh_117", 1, income, {"92110102010010000110|100|90"});
    store(u"mras_117", 1, {col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"0104|9900000190|244|110|80", "1301|9900000190|730|20|15"});
    store(u"mist_117", 1, income,
          {"92101020000100000710|50|40", "92101020000100000810|-10|0", "92101050201100000510|-150|-130",
           "92101050201100000610|140|95"});
    const auto report = open("0503444", budget);
    report->calculate().show(dialogs);
    // Expenses 110 + 20 and 80 + 15; borrowed 50 − 10 and 40; the balances -150 + 140 and -130 + 95; the sources
    // 40 − 10 = 30 = 130 − 100 and 40 − 35 = 5 = 95 − 90.
    EXPECT_THAT(
        lines_of(report->rows().filter([](ConstRow row) { return one_of(row[col::str_num], 200, 275, 500, 504); }),
                 {col::str_num, col::c[3], col::c[4]}),
        ElementsAre("200|130|95", "275|20|15", "500|30|5", "504|40|40"));
}

// Each member's budget level and budget number choose its columns. The district's own number is that of its first
// organisation with an eight-character INN, 1005 here: it gets no settlement pair, though the number lies among them.
TEST_F(Form317, AppendixThreeCountsEachMemberInTheColumnsOfItsLevelAndNumber) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")},
        {"1|90101005|БД|3", "2|90101023|БД|4", "3|90101002|БД|4", "4|901|БД|3", "5|90105|БД|2", "6|90101002|БД|5",
         "7|90101001|ПДД|4", "8|90101001|БД|0"});
    store(u"mdoh_117", 8, income, {"92110102010010000110|5|5"});  // a member without a level: its incomes count nowhere
    const Columns expense{col::rasd, col::cst, col::vid, col::plan, col::fact};
    const struct {
        int org_id;
        std::string plan;
    } members[] = {{1, "1"},     {2, "10"},     {3, "100"},     {6, "1000"},
                   {5, "10000"}, {7, "100000"}, {8, "1000000"}, {budget, "10000000"}};
    for (const auto& member : members)
        store(u"mras_117", member.org_id, expense, {"0104|9900000190|244|" + member.plan + "|0"});
    const auto report = open("0503444", budget);
    report->calculate().show(dialogs);

    // c3: all that count, the chosen budget's own expenses too; c5 and c9: the district's two; c7: the settlements;
    // c13: the rural and the urban settlement numbered 1002; 1023 and the other kind of support have no pair.
    const Columns plans{col::str_num, col::c[3],  col::c[5],  col::c[7],           col::c[9],
                        col::c[11],   col::c[13], col::c[19], AmountColumn(u"c53")};
    EXPECT_THAT(
        lines_of(report->rows().filter([](ConstRow row) { return one_of(row[col::str_num], 10, 200, 210); }), plans),
        ElementsAre("10|0|0|0|0|0|0|0|0", "200|10011111|10000001|1110|10000001|0|1100|0|0",
                    "210|10011111|10000001|1110|10000001|0|1100|0|0"));

    // The section leads the grid; the line's number travels with the rows but is not shown.
    std::map<QString, QString> captions;
    std::vector<std::string> shown_keys;
    for (const ReportColumn& column : report->description().columns) {
        captions[column.field.name()] = column.caption;
        if (!column.is_amount && column.is_shown) shown_keys.push_back(column.caption.toStdString());
    }
    EXPECT_THAT(shown_keys, ElementsAre("Раздел", "1. Наименование показателя", "2. КБК"));
    EXPECT_EQ(captions[u"str_num"_s], u"Код строки"_s);
    const PrintSheet printed = print_templates_of(*report).front().sheets.front();
    ASSERT_FALSE(printed.columns.empty());
    EXPECT_EQ(printed.columns.front().field, ColumnName(col::k_name)) << "the print starts with the name";
    EXPECT_EQ(captions[u"c9"_s], u"9. 1005 Утверждено "_s);
    EXPECT_EQ(captions[u"c13"_s], u"13. 1002 Утверждено"_s);
    EXPECT_EQ(captions[u"c14"_s], u"14. 1002  Исполнено"_s);
    EXPECT_FALSE(captions.contains(u"c19"_s));
}

// On paper each budget's pair stands under the budget's name and keeps its number: the district's 9 and 10 beside the
// consolidated budget's, the settlements' four to a sheet, 1002's 13 and 14 on the second, 1007's 23 and 24 on the
// third. The template is drawn where the district has no settlement yet, as the delivered one is.
TEST_F(Form317, AppendixThreeHeadsEachBudgetsPairWithItsName) {
    const Columns org_columns{col::id, col::inn, col::org_name, col::plat_mark, ColumnName(u"sv_id")};
    put(u"org", org_columns, {"1|90101020|Бюджет района|БД|3", "4|901|Район|БД|3"});
    install_templates_of(*open("0503444", budget));
    put(u"org", org_columns,
        {"1|90101020|Бюджет района|БД|3", "3|90101002|Бюджет Озерного поселения|БД|4",
         "5|90101007|Бюджет Лесного поселения|БД|5", "4|901|Район|БД|3"});
    store(u"mdoh_117", 3, income, {"92210102010010000110|200|180"});
    store(u"mdoh_117", 5, income, {"92210102010010000110|50.25|40.1"});
    const auto report = open("0503444", budget);
    report->calculate().show(dialogs);
    const QString printed = print_form(*report, report->rows()).value();

    // The consolidated budget and the settlements together: 200 + 50.25 and 180 + 40.10; the district has none.
    const Lines first = xls_lines(printed);
    EXPECT_THAT(first, testing::Contains(testing::MatchesRegex("([^|]*\\|){8}Бюджет района")));
    EXPECT_THAT(first, testing::Contains("#1|#2|#3|#4|#5|#6|#7|#8|#9|#10"));
    EXPECT_THAT(first, testing::Contains(testing::MatchesRegex(
                           ".*\\|00010102000010000110\\|#250.25\\|#220.1\\|-\\|-\\|#250.25\\|#220.1\\|-\\|-")));
    // Each settlement's pair under its name: 1001 has no organisation, so its head is blank and its figures dashes.
    const Lines second = xls_lines(printed, 2);
    EXPECT_THAT(second, testing::Contains(testing::MatchesRegex("[^|]*\\|[^|]*\\|\\|\\|Бюджет Озерного поселения")));
    EXPECT_THAT(second, testing::Contains("#1|#2|#11|#12|#13|#14|#15|#16|#17|#18"));
    EXPECT_THAT(second, testing::Contains(
                            testing::MatchesRegex(".*\\|00010102000010000110\\|-\\|-\\|#200\\|#180\\|-\\|-\\|-\\|-")));
    const Lines third = xls_lines(printed, 3);
    EXPECT_THAT(third,
                testing::Contains(testing::MatchesRegex("[^|]*\\|[^|]*\\|\\|\\|\\|\\|Бюджет Лесного поселения")));
    EXPECT_THAT(third, testing::Contains("#1|#2|#19|#20|#21|#22|#23|#24|#25|#26"));
    EXPECT_THAT(
        third,
        testing::Contains(testing::MatchesRegex(".*\\|00010102000010000110\\|-\\|-\\|-\\|-\\|#50.25\\|#40.1\\|-\\|-")));
    // The sheets of 1009 to 1022, none of which the district has, are not printed.
    EXPECT_EQ(Workbook::open(printed).sheet_count(), 3);
}

// The template holds the pairs of 1001 to 1022, four to a sheet; a district of two settlements prints its own sheet.
TEST_F(Form317, AppendixThreeLeavesOutTheSheetsOfSettlementsThatTheDistrictHasNot) {
    put(u"org", {col::id, col::inn, col::org_name, col::plat_mark, ColumnName(u"sv_id")},
        {"1|90101020|Бюджет района|БД|3", "3|90101001|Заречное|БД|4", "5|90101022|Озерное|БД|5", "4|901|Район|БД|3"});
    const auto report = open("0503444", budget);
    EXPECT_THAT(report->print_proc(report->rows()).sheets_left_out, ElementsAre(3, 4, 5, 6));
    put(u"org", {col::id, col::inn, col::org_name, col::plat_mark, ColumnName(u"sv_id")},
        {"1|90101020|Бюджет района|БД|3", "4|901|Район|БД|3"});
    EXPECT_THAT(open("0503444", budget)->print_proc(report->rows()).sheets_left_out, ElementsAre(2, 3, 4, 5, 6, 7));
}

// A line that the saved report lacks, as one that the scheme gained after the save, is totalled on opening as any
// other: the incomes' total 10 takes its lines 20 and 50, 7 + 3 approved.
TEST_F(Form317, AppendixThreeTotalsALineThatItsSavedReportLacks) {
    store(u"k_444", budget, {col::rasdel, col::str_num, col::c[5], col::c[6]}, {"1|20|7|6", "1|50|3|2"});
    const auto report = open("0503444", budget);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {col::c[5], col::c[6]}), ElementsAre("10|8"));
}

// "Создать отчет" calculates only for the consolidating organisation, and a calculation that finds nothing leaves the
// rows as they were.
TEST_F(Form317, CreatingTheDistrictAppendicesCalculatesOnlyWhatRasschetWould) {
    store(u"mdoh_117", rural, income, {"92110102010010000110|100|90"});
    store(u"mras_117", rural, {col::rasd, col::cst, col::vid, col::eco_st, col::plan, col::fact},
          {"0104|9900000190|244|226|40|30"});
    for (const QString& form : {u"0503444"_s, u"0503012"_s}) {
        const auto member = open(form, urban);
        member->create();
        EXPECT_TRUE(member->rows().empty()) << form.toStdString();
    }

    folder().transact([](Transaction& change) { change.erase(u"mdoh_117", {}); });
    store(u"k_444", budget, {col::rasdel, col::str_num, col::c[5]}, {"2|210|7"});
    const auto report = open("0503444", budget);
    report->create().show(dialogs);
    EXPECT_THAT(dialogs.messages, testing::Contains("Возврат: Для расчета нет данных"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 210)), {col::c[5]}), ElementsAre("7"));
}

// Keysystems takes all expenses by kind only as their total; a deficit that the scheme of 0503117 marks plans no
// surplus in the result of execution.
TEST_F(Form317, ExpensesGoToKeysystemsWithoutTheirKindsAcrossSections) {
    store(u"mras_117", rural, {col::rasd, col::cst, col::vid, col::plan, col::fact},
          {"0104|9900000190|244|40|30", "0113|9900000190|244|5|5"});
    store(u"kdoh_317", budget, {col::kod, col::str_num, col::c[6], col::c[15]},
          {"00085000000000000000|1000100|100|100"});
    const auto report = open("0503317_r", budget);
    report->calculate().show(dialogs);
    // 100 of incomes less 45 of expenses.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str317, 450)), {col::c[6], col::c[15]}),
                ElementsAre("55|55"));

    Table rows = export_table(*report);
    KeysystemsExport run;
    for (const KeysystemsStep& step : hooks_of(*report).keysystems_steps()) rows = step.apply(rows, run);
    EXPECT_THAT(lines_of(rows.filter([](ConstRow row) { return row[col::kod].startsWith(u"0009600"); }), {col::kod}),
                ElementsAre("00096000000000000000"));
    EXPECT_THAT(lines_of(rows.filter(equals(col::kod, QString("00001000000000000244"))), {col::c[15]}),
                ElementsAre("45"));

    set_option(u"templ17", col::kod, "-", equals(col::str_num, 4500000));
    report->total().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str317, 450)), {col::c[6], col::c[15], col::c[19]}),
                ElementsAre("0|0|-35"));
}

// Keysystems takes a section's rows without the last characters of their target article, summed by kind; the rows
// without a kind of a section's target articles, and the expenses of all sections by kind, stay home.
TEST_F(Form317, KeysystemsTakesTheSectionsByKindWithoutTheirArticles) {
    const auto report = open("0503317_r", budget);
    Table rows = rows_of(export_table(*report).structure(), {col::kod, col::c[15]},
                         {"00001000000000190244|10", "00001000000000290244|5", "00001000000000190000|7",
                          "00096000000000000244|3", "00096000000000000000|20", "00001040000000190244|4"});
    KeysystemsExport run;
    for (const KeysystemsStep& step : hooks_of(*report).keysystems_steps()) rows = step.apply(rows, run);
    EXPECT_THAT(lines_of(rows, {col::kod, col::c[15]}),
                ElementsAre("00001000000000000244|15", "00001040000000190244|4", "00096000000000000000|20"));
}

// The expenses' own totals, where the scheme has no line for their code: all expenses, all of them by kind, and the
// rows of the code's structure, numbered after the line of all expenses, which had eight digits in 2017.
TEST_F(Form317, ExpenseTotalsAreNumberedAfterTheLineOfAllExpenses) {
    store(u"mras_117", rural, {col::rasd, col::cst, col::vid, col::plan, col::fact}, {"0104|9900000190|244|40|30"});
    for (const auto& [year, all, all_code] :
         {std::tuple(2026, 2000010, "00096000000000000000"), std::tuple(2017, 20000010, "")}) {
        context.settings.qmembase.god_bas = year;
        const auto report = open("0503317_r", budget);
        report->calculate().show(dialogs);
        const auto numbered = [all](ConstRow row) {
            return row[col::str_num] - all >= 0 && row[col::str_num] - all <= 2;
        };
        const std::string by_kind = std::to_string(all + 1) + "|00096000000000000",
                          codes = std::to_string(all + 2) + "|0000";
        EXPECT_THAT(lines_of(report->rows().filter(numbered), {col::str_num, col::kod, col::c[15]}),
                    testing::UnorderedElementsAre(std::to_string(all) + "|" + all_code + "|40", by_kind + "200|40",
                                                  by_kind + "240|40", by_kind + "244|40", codes + "1000000000000200|40",
                                                  codes + "1000000000000240|40", codes + "1000000000000244|40",
                                                  codes + "1040000000000200|40", codes + "1040000000000240|40"))
            << year;
    }
}

TEST_F(Form317, TheSourcesKeepTheirHiddenDiscriminatorInTheExchange) {
    const IntColumn discriminator(u"str1");
    store(u"kist_317", budget, {col::kod, col::str_num, discriminator, col::c[6]},
          {"00001050201050000510|5201160|5|10"});
    const auto report = open("0503317_i", budget);
    const auto column = std::ranges::find(report->description().columns, discriminator, &ReportColumn::field);
    ASSERT_NE(column, report->description().columns.end());
    EXPECT_EQ(column->caption, "Дискриминатор");
    EXPECT_FALSE(column->is_shown);
    EXPECT_THAT(lines_of(export_table(*report).filter(equals(col::str_num, 5201160)), {col::kod, discriminator}),
                ElementsAre("00001050201050000510|5"));
}

// A year before 2016 shows the sources in its own columns: the settlements together in 12 and 22, the consolidated
// budget in 6 and 16; the corrections of the settlements stay home. Its cells go red as that year's checks say: an
// increase of balances above zero, an exclusion on line 700, an execution unlike the budget's own 0503125.
TEST_F(Form317, TheSourcesOfAYearBefore2016HaveTheirOwnColumns) {
    context.settings.qmembase.god_bas = 2015;
    const auto report = open("0503317_i", budget);
    std::vector<std::string> shown, kept_home;
    for (const ReportColumn& column : report->description().columns) {
        if (column.is_shown) shown.push_back((column.field.name() + u'|' + column.caption).toStdString());
        if (!column.is_exchanged) kept_home.push_back(column.field.name().toStdString());
    }
    EXPECT_THAT(shown, ElementsAre("k_name|1.Наименование показателя", "str317|2.Код строки", "kod|3.Код источника",
                                   "c5|6. Утверждено: конс. БС РФ", "c11|7. Суммы, подлежащие исключению",
                                   "c8|10. Утверждено: бюджеты ГО", "c9|11. Утверждено: бюджеты МР",
                                   "c10|12. Утверждено: бюджеты ГиСП", "c13|16. Исполнено: конс. БС РФ",
                                   "kontrol|Контроль по ф.0503125", "c19|17. Суммы, подлежащие исключению",
                                   "c16|20. Исполнено: бюджеты ГО", "c17|21. Исполнено: бюджеты МР",
                                   "c18|22. Исполнено: бюджеты ГиСП", "c54|11. Корректировка план МР",
                                   "c55|12. Корректировка план ГСП", "c59|21. Корректировка факт МР ф.125",
                                   "c60|22. Корректировка факт ГСП ф.125"));
    // Of the corrections only the district's plan goes out.
    EXPECT_THAT(kept_home, ElementsAre("kontrol", "c55", "c59", "c60"));

    const auto red = [&](const char* column, const Lines& line) {
        Table rows = rows_of(report->rows().structure(),
                             {col::kod, col::str317, col::c[5], col::c[11], col::c[13], kontrol, col::id}, line);
        for (const ReportColumn& shown_column : report->description().columns) {
            if (shown_column.field != ColumnName(QString::fromUtf8(column))) continue;
            return std::ranges::any_of(shown_column.colours, [&](const ReportColumn::Colour& colour) {
                return colour.tint == Tint::error && colour.when(rows.front());
            });
        }
        return false;
    };
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"c5", "00001050201050000510|0|10|0|0|0|0", true},
        {"c5", "00001050201050000610|0|10|0|0|0|0", false},
        {"c13", "00001050201050000510|0|0|0|10|0|0", true},
        {"c11", "00001050201050000510|700|0|5|0|0|0", true},
        {"c11", "00001050201050000510|710|0|5|0|0|0", false},
        {"kontrol", "00001050201050000610|0|0|0|10|-10|0", false},
        {"kontrol", "00001050201050000610|0|0|0|10|9|0", true},
        {"kod", "00001050201050000610|0|0|0|0|0|4", true},
        {"kod", "00001050201050000610|0|0|0|0|0|0", false}};
    for (const auto& [column, line, expected] : cases)
        EXPECT_EQ(red(column, {line}), expected) << column << " " << line;

    context.settings.qmembase.god_bas = 2016;
    const auto later = open("0503317_i", budget);
    EXPECT_EQ(later->description().columns[3].caption, "6. Утверждено: конс. БС РФ");
    EXPECT_EQ(later->description().columns[3].field, ColumnName(col::c[6]));
}

// A line that collects a КОСГУ takes what its section's lines exclude under it out of their levels' execution.
TEST_F(Form317, ALineThatCollectsAnOperationTakesItsExclusions) {
    add_rows(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::str_kod, col::show_flag},
             {"1|00020299999000000150|1099000|10|150|T"});
    store(u"mdoh_117", urban, income, {"92220240014130000150|80|80"});
    store_receipt(urban, "92220240014130000150", "80");
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), {col::kod, col::c[27], c60, col::c[19]}),
                ElementsAre("00020240014130000150|80|-80|0", "00020299999000000150|80|0|80"));
}

TEST_F(Form317, PlanExclusionsComeBackFromTheMonthBefore) {
    store(u"kdoh_317", budget, {col::kod, col::str_num, col::c[14], c55}, {"00010102010010000110|1000500|900|-40"},
          march - 1);
    store(u"mdoh_117", urban, income, {"92210102010010000110|200|180"});
    const Table rows = calculated();
    EXPECT_THAT(lines_of(rows.filter(equals(col::calc_mark, false)), {col::c[14], c55, col::c[6], col::c[7]}),
                ElementsAre("200|-40|160|40"));
}

// A budget that keeps its exclusions by hand keeps this month's as it saved them: last month's do not come back and
// the settlements of 0503125 are not read.
TEST_F(Form317, ExclusionsKeptByHandStayAsSaved) {
    const std::string tax = "00010102010010000110";
    const Columns saved{col::kod, col::str_num, col::c[15], col::c[28], c55, c56, c61};
    store(u"kdoh_317", budget, saved, {tax + "|1000500|999|888|0|-15|0"}, march - 1);
    store(u"kdoh_317", budget, saved, {tax + "|1000500|999|888|-4|0|-7"});
    store(u"mdoh_117", rural, income, {"92110102010010000110|100|90"});
    store_receipt(rural, "92110102010010000110", "20");
    const Columns shown{col::c[15], col::c[28], c55, c56, c61};
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), shown), ElementsAre("100|90|0|-15|-20"));
    set_scheme_options(u"templ317", "voc_obor");
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), shown), ElementsAre("100|90|-4|0|-7"));
}

// A settlement's debit and credit both leave the member's level: 100 + 30. The budget's own settlement with the
// region counts as the difference, positive whichever side is larger. Rows on accounts of other activity than the
// budget's own count for neither.
TEST_F(Form317, ExclusionsTakeBothSidesAndTheControlTheirDifference) {
    const Columns settlement{col::str_num,
                             ColumnName(u"f_chet"),
                             col::chet,
                             ColumnName(u"korrch"),
                             ColumnName(u"vidb"),
                             ColumnName(u"okato"),
                             col::kod,
                             col::c[6],
                             col::c[7]};
    const std::string transfer = "20240014130000150", subsidy = "20215001050000150";
    store(u"mdoh_117", urban, income, {"922" + transfer + "|500|500"});
    store(u"m_125", urban, settlement,
          {"1|120551660|120551660|121002000|05|98601000|922" + transfer + "|100|30",
           "2|120551660|220551660|221002000|05|98601000|922" + transfer + "|1000|1000"});
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), {col::c[27], c60, col::c[19]}),
                ElementsAre("500|-130|370"));

    const Organisation head = Organisations(folder(), {budget}).all().front();
    for (const auto& [debit, credit] : {std::pair("100", "30"), {"30", "100"}}) {
        store(u"m_125", budget, settlement,
              {"1|120551660|120551660|121002000|02|98601000|901" + subsidy + "|" + debit + "|" + credit,
               "2|120551660|220551660|221002000|02|98601000|901" + subsidy + "|1000|0"});
        EXPECT_THAT(lines_of(control_317(context, head, march, 1), {kontrol}), ElementsAre("70")) << debit;
    }
}

// From January to August 2018 the budget's settlements are compared under the codes of the dictionary of that time.
TEST_F(Form317, EarlyIn2018TheControlTakesTheCodesOfThatTime) {
    context.settings.qmembase.god_bas = 2018;
    const std::string early = "20299999050000150";
    add_rows(u"dohodst", {col::kod, col::kod_ot, col::str_num}, {"000" + early + "|000" + early + "|1"});
    store(u"m_125", budget,
          {col::str_num, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
           ColumnName(u"okato"), col::kod, col::c[6], col::c[7]},
          {"1|120551660|120551660|121002000|02|98601000|901" + early + "|100|30"});
    const Organisation head = Organisations(folder(), {budget}).all().front();
    EXPECT_THAT(lines_of(control_317(context, head, march, 1), {col::kod, kontrol}),
                ElementsAre("000" + early + "|70"));
}

// A member's 0503117 laid on lines of the scheme of 0503317. Two sub-kinds that report under their kind fill its line,
// which adds into a total in the first pass and into another in the second, which the fifth pass then gives a line of
// its own. A total that the member reported keeps its amounts unless a line with amounts adds into it; one whose parts
// hold nothing is 0. A member that reported nothing has every line at 0. The user is told whose scheme totalled them.
TEST_F(Form317, AMembersIncomesLieOnTheLinesOfTheScheme) {
    add_rows(u"dohod", {col::kod, col::kod_ot, col::str_num}, {"00011111111010000110|00011111111010000110|1"});
    add_rows(u"templ317",
             {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, col::show_flag, col::itog[0],
              col::itog[1], col::itog[2], col::itog[4]},
             {"1|00011111111010000110|9000100|10|F|T|9000200|9000300|0|0",
              "1|00011122222000000110|9000110|10|F|T|0|0|0|9000300",
              "1|00011133333000000110|9000120|10|F|T|9000500|0|9000600|0",
              "1|00011100000000000000|9000200|10|T|T|0|0|0|0", "1|00011200000000000000|9000300|10|T|T|0|0|0|0",
              "1|00011300000000000000|9000500|10|T|T|0|0|0|0", "1|00011400000000000000|9000600|10|T|T|0|0|0|0"});
    store(u"mdoh_117", rural, income + Columns{col::calc_mark},
          {"92111111111011000110|10|8|F", "92111111111012000110|5|4|F", "92111122222000000110|3|2|F",
           "92111100000000000000|999|999|T", "92111300000000000000|70|60|T"});
    const auto ours = [](ConstRow line) { return line[col::str_num] >= 9000100 && line[col::str_num] < 9000700; };
    EXPECT_THAT(lines_of(incomes_on_0503317_lines(context, rural, march).filter(ours),
                         {col::str_num, col::plan, col::fact, col::saldo}),
                ElementsAre("9000100|15|12|3", "9000110|3|2|1", "9000120|0|0|0", "9000200|15|12|3", "9000300|3|2|1",
                            "9000500|70|60|10", "9000600|0|0|0"));
    EXPECT_THAT(dialogs.notices, testing::Contains("Итоги расчитаны по схеме 0503317."));
    const Table nothing = incomes_on_0503317_lines(context, urban, march).filter(ours);
    EXPECT_EQ(nothing.size(), 7u);
    EXPECT_FALSE(nothing.any([](ConstRow line) { return line[col::plan] != 0 || line[col::fact] != 0; }));
}

// Laying a member's incomes on the lines asks nothing of the classifier's own codes: the appendix lays each member in
// turn, and a classifier whose reporting code has no row of its own is told of where codes are brought to it.
TEST_F(Form317, AMembersIncomesAreLaidWithoutTellingOfTheClassifier) {
    // The classifier's one row reports under a code that no row of its own has.
    add_rows(u"dohod", {col::kod, col::kod_ot, col::str_num}, {"00019999999990000110|00019999999980000110|1"});
    add_rows(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::show_flag},
             {"1|00011111111010000110|9000100|10|T"});
    store(u"mdoh_117", rural, income, {"92111111111010000110|10|8"});
    const std::string told = "Проверка: Выполните в НСИ обновление классификатора ДОХОДОВ";
    EXPECT_THAT(lines_of(incomes_on_0503317_lines(context, rural, march).filter(equals(col::str_num, 9000100)),
                         {col::plan, col::fact}),
                ElementsAre("10|8"));
    EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(told)));
    // Where codes are brought to the classifier, it is told.
    nsi_kod(context, folder().read(u"mdoh_117"), {.kind = CodeKind::income, .month = march});
    EXPECT_THAT(dialogs.messages, testing::Contains(told));
}

// A line of the sources that collects by a list takes its level's exclusions that the budget saved this month: those
// of the rural settlements' transfers received (150) with the opposite sign, those of its expenses on transfers (540,
// marked "+") with their own. The line of the increase of balances takes them out of the settlements' execution.
// With the option, the collecting line keeps what was entered on it, and the increase still follows it.
TEST_F(Form317, SourcesCollectTheExclusionsByTheListsOfTheirLines) {
    const std::string list_line = "00001050201100000510", increase_line = "00001050000000000510";
    // The lines of the levels collect by their own lists in the delivered scheme: here these two lines alone do.
    folder().transact([](Transaction& change) {
        change.update(u"templ317", {.where = equals(col::rasdel, 3)}, [](Row line) { line[col::str_kod] = QString(); });
    });
    add_rows(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::str_kod, col::show_flag},
             {"3|" + list_line + "|5990100|710|150,+540|T", "3|" + increase_line + "|5990200|710|510|T"});
    store(u"kdoh_317", budget, {col::kod, col::str317, c61}, {"00020240014100000150|10|-50"});
    store(u"kras_317", budget, {col::kod, col::str317, c61},
          {"00001040000000000540|200|30", "00001040110100001540|200|1000"});
    store(u"mist_117", rural, income, {"92101020000100000710|100|100"});
    const auto ours = [](ConstRow line) { return one_of(line[col::str_num], 5990100, 5990200); };
    const Columns shown{col::kod, c56, c61, col::c[28], col::c[19], col::c[20]};
    EXPECT_THAT(lines_of(calculated("0503317_i").filter(ours), shown),
                ElementsAre(list_line + "|0|80|0|80|-80", increase_line + "|0|0|-80|-80|0"));

    set_scheme_options(u"templ317", "voc_510");
    const auto report = open("0503317_i", budget);
    report->calculate().show(dialogs);
    const auto line = report->rows().find(equals(col::str_num, 5990100));
    ASSERT_TRUE(line);
    report->edit(line->index(), c61, Decimal(7));
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(ours), shown),
                ElementsAre(list_line + "|0|7|0|7|-7", increase_line + "|0|0|-7|-7|0"));
}

// The sources' totals by hand: line 5990410 holds 10 and 5990420 two saved rows of 20 and 5; the total 5990500 takes
// both in pass 1 (35) and only 5990410 in pass 3 (10), whatever was typed on it; the control line 99999999 stays while
// a level holds an amount and goes when only an exclusion does.
TEST_F(Form317, SourcesTotalTheirLinesByTheLastPassThatNamesThem) {
    add_rows(
        u"templ317",
        {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, col::show_flag, col::itog[0], col::itog[2]},
        {"3|00001030100000000710|5990410|710|F|T|5990500|5990500", "3|00001030100000000810|5990420|810|F|T|5990500|0",
         "3|00001030000000000000|5990500|700|T|T|0|0", "3|00000000000000000000|99999999|900|F|T|0|0"});
    const Columns saved{col::str_num, col::c[10], col::c[23], c54};
    const auto ours = [](ConstRow line) { return one_of(line[col::str_num], 5990410, 5990420, 5990500, 99999999); };
    const Columns shown{col::str_num, col::c[10], col::c[23], col::c[6], col::c[19]};
    const Lines lines{"5990410|10|10|0", "5990420|20|20|0", "5990420|5|5|0", "5990500|999|999|0"};
    Lines with_control = lines;
    with_control.push_back("99999999|0|0|5");
    store(u"kist_317", budget, saved, with_control);
    EXPECT_THAT(lines_of(open("0503317_i", budget)->rows().filter(ours), shown),
                ElementsAre("5990410|10|10|10|10", "5990420|25|25|25|25", "5990500|10|10|10|10"));

    with_control.back() = "99999999|0|3|5";
    store(u"kist_317", budget, saved, with_control);
    EXPECT_THAT(lines_of(open("0503317_i", budget)->rows().filter(equals(col::str_num, 99999999)), shown),
                ElementsAre("99999999|0|3|5|3"));
}

// A total of the sources may take, in a later pass, the totals of the incomes and of the expenses as the budget saved
// them this month: here the expenses less the incomes. Without saved expenses it takes nothing; those totals are no
// lines of the sources.
TEST_F(Form317, SourcesTakeTheSavedTotalsOfIncomesAndExpensesThatTheirLinesName) {
    add_rows(u"templ317",
             {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, col::show_flag, col::itog[0],
              ColumnName(u"itog10")},
             {"3|00090000000000000000|5990300|500|T|T|0|0", "1|00089999000000000000|1999900|10|T|T|0|-5990300",
              "2|00099999000000000000|2999900|200|T|T|0|5990300"});
    store(u"mist_117", rural, income, {"92101020000100000710|100|100"});
    store(u"kdoh_317", budget, {col::kod, col::calc_mark, col::c[10], col::c[23]}, {"00089999000000000000|T|100|90"});
    const auto ours = [](ConstRow line) { return one_of(line[col::str_num], 1999900, 2999900, 5990300); };
    const Columns shown{col::str_num, col::c[10], col::c[23], col::c[6], col::c[19]};
    EXPECT_THAT(lines_of(open_calculated("0503317_i").filter(ours), shown), ElementsAre("5990300|0|0|0|0"));

    store(u"kras_317", budget, {col::kod, col::calc_mark, col::c[10], col::c[23]}, {"00099999000000000000|T|70|60"});
    EXPECT_THAT(lines_of(open_calculated("0503317_i").filter(ours), shown), ElementsAre("5990300|-30|-30|-30|-30"));
}

// Early in 2018 the lines of incomes and expenses that the sources add are those of the scheme of that time.
TEST_F(Form317, EarlyIn2018TheSourcesAddTheSavedTotalsOfTheLinesOfThatTime) {
    context.settings.qmembase.god_bas = 2018;
    add_rows(u"templ317st",
             {col::rasdel, col::kod, col::str_num, col::str317, col::calc_mark, col::show_flag, col::itog[0],
              ColumnName(u"itog10")},
             {"3|00001020000000000000|5200000|520|T|T|0|0", "3|00090000000000000000|5990300|500|T|T|0|0",
              "1|00089999000000000000|1999900|10|T|T|0|-5990300", "2|00099999000000000000|2999900|200|T|T|0|5990300"});
    store(u"mist_117", rural, income, {"92101020000100000710|100|100"});
    store(u"kdoh_317", budget, {col::kod, col::calc_mark, col::c[10], col::c[23]}, {"00089999000000000000|T|100|90"});
    store(u"kras_317", budget, {col::kod, col::calc_mark, col::c[10], col::c[23]}, {"00099999000000000000|T|70|60"});
    const Columns shown{col::str_num, col::c[10], col::c[23]};
    EXPECT_THAT(lines_of(open_calculated("0503317_i").filter(equals(col::str_num, 5990300)), shown),
                ElementsAre("5990300|-30|-30"));
}

// Each section's checks write their digits into the row's error code, and the cells that a digit concerns take its
// colour: red for an error, yellow for what is only worth a look.
TEST_F(Form317, ChecksMarkTheirDigitsAndColourTheirCells) {
    struct Case {
        const char* form;
        std::string row;  // as the budget saved it: kod|str_num|c10|c13|c15|c26|c28|c54|c59
        std::string id;
        std::vector<std::pair<const char*, char>> cells;  // r: red, y: yellow, -: neither
    };
    const std::string district_tax = "00010601030050000110|1003100", urban_tax = "00010601030130000110|1003300",
                      refunds = "00020805000050000150|1024000", district_credit = "00001020000050000710|5200060";
    const Case cases[] = {
        // A city district's amount on a district's code; in the district's own column it passes.
        {"0503317_d", district_tax + "|100|0|0|0|0|0|0", "4", {{"kod", 'r'}}},
        {"0503317_d", district_tax + "|0|100|0|0|0|0|0", "0", {{"kod", '-'}}},
        // An urban settlement's code fails both the city's and the district's level, and is marked once; excluding
        // 500 from a plan of 100 adds the digit 2.
        {"0503317_d", urban_tax + "|100|100|0|0|0|0|0", "4", {{"kod", 'r'}, {"c7", '-'}}},
        {"0503317_d",
         urban_tax + "|100|100|0|0|0|500|0",
         "42",
         {{"kod", 'r'}, {"c7", 'r'}, {"c13", 'r'}, {"c14", 'r'}, {"c15", 'r'}}},
        // Refunds between budgets are worth a look; the cell turns red when more is excluded than was executed.
        {"0503317_d", refunds + "|0|0|0|100|0|0|0", "8", {{"c26", 'y'}, {"kod", '-'}}},
        {"0503317_d", refunds + "|0|0|0|100|0|0|500", "38", {{"c26", 'r'}, {"c20", 'r'}}},
        {"0503317_i", district_credit + "|100|0|0|0|0|0|0", "1", {{"kod", 'r'}}},
        {"0503317_i", district_credit + "|0|100|0|0|0|0|0", "0", {{"kod", '-'}}},
        // Expenses: 150 executed on a plan of 100 over-executes the budget (5) and the district (7); with 200 more
        // planned as an exclusion the budget's plan is 300, but 200 is excluded of the levels' 100 (2).
        {"0503317_r", "00001040000000000244|0|0|100|0|150|0|0|0", "57", {{"c13", 'y'}, {"c6", 'y'}, {"kod", '-'}}},
        {"0503317_r", "00001040000000000244|0|0|100|0|150|0|200|0", "27", {{"c13", 'r'}, {"c6", '-'}}},
        // A kind that the subsection does not admit; a subsection that the list of kinds never names but the
        // classifier of sections does admits every kind; one that neither knows is checked.
        {"0503317_r", "00001040000000000611|0|0|0|10|0|10|0|0", "1", {{"kod", 'r'}}},
        {"0503317_r", "00004090000000000360|0|0|0|10|0|10|0|0", "0", {{"kod", '-'}}},
        {"0503317_r", "00009990000000000244|0|0|0|10|0|10|0|0", "1", {{"kod", 'r'}}},
    };
    const Columns saved{col::kod, col::str_num, col::c[10], col::c[13], col::c[15], col::c[26], col::c[28], c54, c59};
    for (const Case& check : cases) {
        const QString form(check.form);
        const QStringView table = form == u"0503317_r" ? u"kras_317" : form == u"0503317_i" ? u"kist_317" : u"kdoh_317";
        store(table, budget, saved, {check.row});
        const auto report = open(form, budget);
        const QString code = QString::fromStdString(check.row.substr(0, 20));
        const auto line =
            report->rows().find([&](ConstRow row) { return !row[col::calc_mark] && row[col::kod].trimmed() == code; });
        ASSERT_TRUE(line) << check.row;
        EXPECT_EQ(std::to_string((*line)[col::id]), check.id) << check.row;
        const FormDescription description = report->description();
        for (const auto& [field, colour] : check.cells) {
            const auto column =
                std::ranges::find(description.columns, ColumnName(QString(field)), &ReportColumn::field);
            ASSERT_NE(column, description.columns.end()) << field;
            const Tint tint = cell_tint(description, *column, *line);
            EXPECT_EQ(tint == Tint::error     ? 'r'
                      : tint == Tint::warning ? 'y'
                                              : '-',
                      colour)
                << check.row << " " << field;
        }
        store(table, budget, saved, {});
    }
}

// The budget's own settlements on a code, beside what it executed there: red where they differ, whatever the sign,
// in each section, but never on a total.
TEST_F(Form317, TheControlBySettlementsIsRedWhereItDiffers) {
    for (const QString form : {"0503317_d", "0503317_r", "0503317_i"}) {
        const auto report = open(form, budget);
        const FormDescription description = report->description();
        const auto column = std::ranges::find(description.columns, ColumnName(kontrol), &ReportColumn::field);
        ASSERT_NE(column, description.columns.end()) << form.toStdString();
        const Table rows = rows_of(report->rows().structure(), {col::calc_mark, col::c[19], kontrol},
                                   {"F|10|-10", "F|10|9", "T|10|9", "F|10|0"});
        std::vector<bool> red;
        for (ConstRow row : rows) red.push_back(cell_tint(description, *column, row) == Tint::error);
        EXPECT_THAT(red, ElementsAre(false, true, false, false)) << form.toStdString();
    }
}

// The result of execution keeps its planned surplus unless the scheme of 0503117 marks it a deficit, in every section
// that has that line; what was executed and a planned loss stay.
TEST_F(Form317, AResultOfExecutionMarkedADeficitPlansNoSurplus) {
    add_rows(u"templ317", {col::rasdel, col::kod, col::str_num, col::str317, col::show_flag, col::calc_mark},
             {"1|00079000000000000000|1999000|450|T|F"});
    store(u"kdoh_317", budget, {col::kod, col::str_num, col::c[10], col::c[13], col::c[23]},
          {"00079000000000000000|1999000|100|-30|40"});
    const Columns shown{col::c[6], col::c[10], col::c[13], col::c[19], col::c[23]};
    const auto result = [&] {
        return lines_of(open("0503317_d", budget)->rows().filter(equals(col::str317, 450)), shown);
    };
    EXPECT_THAT(result(), ElementsAre("70|100|-30|40|40"));
    set_option(u"templ17", col::kod, "-", equals(col::str_num, 4500000));
    EXPECT_THAT(result(), ElementsAre("0|0|-30|40|40"));
}

// From January to August 2018 the incomes and the sources stand on the lines of that time alone, from September on
// again on those of the year.
TEST_F(Form317, EarlyIn2018IncomesAndSourcesStandOnTheLinesOfThatTime) {
    context.settings.qmembase.god_bas = 2018;
    add_rows(u"templ317st", {col::rasdel, col::kod, col::str_num, col::str317, col::show_flag, col::calc_mark},
             {"1|00010102010010000110|1777000|10|T|F", "3|00001050201050000510|3777000|710|T|F"});
    for (const int month : {march, 8, 9}) {
        context.settings.qmembase.month_bas = month;
        store(u"kdoh_317", budget, {col::kod, col::str_num, col::c[13]}, {"00010102010010000110|1777000|100"}, month);
        store(u"kist_317", budget, {col::kod, col::str_num, col::c[13]}, {"00001050201050000510|3777000|-40"}, month);
        const bool early = month <= 8;
        for (const auto& [form, line, amount] :
             {std::tuple("0503317_d", 1777000, "100"), {"0503317_i", 3777000, "-40"}}) {
            const Table rows = open(form, budget)->rows();
            EXPECT_EQ(rows.size() == 1, early) << form << ' ' << month;
            const auto laid = lines_of(rows.filter(equals(col::str_num, line)), {col::c[13]});
            if (early) {
                EXPECT_THAT(laid, ElementsAre(amount)) << form;
            } else {
                EXPECT_THAT(laid, testing::IsEmpty()) << form;
            }
        }
    }
}

// A line whose name the scheme continues in two more columns prints it whole, longer than one column holds; a code
// that the scheme has no line for prints no name. The incomes' line prints its code as the form has it.
TEST_F(Form317, IncomesPrintTheWholeNamesOfTheirLines) {
    const QString agent_tax = "00010102010010000110", continued = QString(" и далее").repeated(30);
    set_option(u"templ317", col::k_name1, continued, [&](ConstRow line) { return line[col::kod] == agent_tax; });
    set_option(u"templ317", col::k_name2, "(окончание)", [&](ConstRow line) { return line[col::kod] == agent_tax; });
    store(u"kdoh_317", budget, {col::kod, col::str_num, col::c[13], col::c[26]},
          {"00010102010010000110|1000500|100|90"});
    const auto report = open("0503317_d", budget);

    Table shown = report->rows().filter([&](ConstRow row) { return row[col::kod] == agent_tax; });
    ASSERT_EQ(shown.size(), 1U);
    Table unknown = shown;
    unknown[0][col::kod] = "00011111111111111111";
    shown.append(unknown);
    const Table printed = report->print_proc(shown).tables.front();
    const QString whole = "Налог на доходы физических лиц с доходов, источником которых является налоговый агент" +
                          continued + " (окончание)";
    ASSERT_EQ(printed.size(), 2U);
    EXPECT_EQ(printed[0][col::k_name], whole);
    EXPECT_GT(whole.size(), 254);
    EXPECT_EQ(printed[1][col::k_name], "");
    EXPECT_EQ(printed[0][col::c[13]], 100);
    EXPECT_EQ(printed[0][TextColumn(col::str317)], "010");
}

TEST_F(Form317, OnlyTheBudgetCalculatesAndAWrongLevelIsMarked) {
    store(u"mdoh_117", rural, income, {"92110102010010000110|100|90"});
    // Each of the form's tables refuses another organisation in the same words, as information.
    for (const QString form : {"0503317_d", "0503317_r", "0503317_i", "0503317_k"}) {
        dialogs.messages.clear();
        dialogs.icons.clear();
        const auto other = open(form, rural);
        other->calculate().show(dialogs);
        EXPECT_THAT(dialogs.messages,
                    ElementsAre("Внимание!: Для расчёта формы 0503317 выберите из списка организаций код бюджета901"))
            << form.toStdString();
        EXPECT_THAT(dialogs.icons, ElementsAre(Icon::information)) << form.toStdString();
        EXPECT_TRUE(other->rows().empty()) << form.toStdString();
    }

    // A municipal district's income in a rural settlement's column.
    store(u"mdoh_117", rural, income, {"92111105013050000120|10|10"});
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)), {col::kod, col::id}),
                ElementsAre("00011105013050000120|4"));
}

// A financial body's own budget is a member of its level when the directory counts it in the consolidation; a member
// that has no level counts nowhere. By hand: the budget's 5000 approved and 4000 executed as a municipal district's,
// the rural settlement's 100 and 90, nothing of the 7 of the member without a level: 5100 and 4090 consolidated.
TEST_F(Form317, AFinancialBodysOwnBudgetCountsAtItsLevelAndAMemberWithoutOneNowhere) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|90101|БД||4", "4|901|БД||3", "6|90106|БД||0"});
    context.rebuild_forms();
    store(u"mdoh_117", budget, income, {"90110102010010000110|5000|4000"});
    store(u"mdoh_117", 6, income, {"90610102010010000110|7|7"});
    store(u"mdoh_117", rural, income, {"92110102010010000110|100|90"});
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)),
                         {col::kod, col::c[13], col::c[15], col::c[26], col::c[28], col::c[6], col::c[19]}),
                ElementsAre("00010102010010000110|5000|100|4000|90|5100|4090"));
}

// Only the settlements with the local budgets of the district's own territory are excluded, whichever local budget
// element they name. By hand: the rural settlement received 10 from a municipal district (05), 20 from a rural (10)
// and 40 from an urban settlement (13) of the district, and 80 from a district of another territory: 70 excluded of
// the 100 executed, 30 consolidated.
TEST_F(Form317, ExclusionsTakeTheLocalBudgetsOfTheTerritoryOnly) {
    store(u"mdoh_117", rural, income, {"92120240014100000150|100|100"});
    store_receipts(rural, {"1|120551660|120551660|121002000|05|98601000|92120240014100000150|10",
                           "2|120551660|120551660|121002000|10|98601410|92120240014100000150|20",
                           "3|120551660|120551660|121002000|13|98601101|92120240014100000150|40",
                           "4|120551660|120551660|121002000|05|98701000|92120240014100000150|80"});
    EXPECT_THAT(lines_of(calculated().filter(equals(col::calc_mark, false)),
                         {col::kod, col::c[28], c61, col::c[19], col::c[20]}),
                ElementsAre("00020240014100000150|100|-70|30|70"));
}

}  // namespace
}  // namespace zelmina
