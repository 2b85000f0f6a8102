// 0503173, the changes of the balance's currency.

#include "app/organisation_types.h"
#include "calc/columns.h"
#include "reports/support/reports_test.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using col::c;

const Columns scheme_columns{col::str_num, col::rasdel,  col::calc_mark,          col::znak, col::maska,   col::itog[0],
                             col::itog[1], col::itog[2], TextColumn(u"str_num0"), col::chet, col::bal_name};
const Columns balance{col::str_num, col::chet, c[3], c[4], c[6], c[7]};

// Line 30 is line 10 less line 20, the asset total 350 is line 30, the liabilities 700 are line 400.
class Form173 : public ReportsTest {
protected:
    static constexpr int temporary = 5;  // the school's funds in temporary disposal

    Form173() {
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")},
            {"1|7700000001|БД|Школа", "2|7700000002|БД|Библиотека", "3|7700000003|БД|Архив", "4|901|БД|Свод",
             "5|7700000001|ВР|Школа"});
        put(u"templ73", scheme_columns,
            {"10|1||| 99|30|||010,020,030-040|010100000|Основные средства",
             "20|1|||x9|-30|||120|010400000|Уменьшение стоимости", "30|1|T|=|99||350||||Остаточная стоимость",
             "350|1|T|=|99|||999|||БАЛАНС", "400|2|||99||700||010,020|030100000|Долговые обязательства",
             "700|2|T|=|99|||-999|||БАЛАНС", "999|2|T|=|99|||||Контроль"});
    }

    void last_year_had(QStringView table, const Columns& columns, const Lines& lines, const Lines& organisations) {
        const QString path = make_folder(year_folder_in(files.path(), ZELMINA_YEAR - 1));
        context.settings.qmembase.puthpg_bas = path;
        YearFolder then(path, {.durable = false});
        Table rows = rows_of(folder().structure(table), columns, lines);
        rows.fill(col::month_n, 12);
        const Table directory = rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark}, organisations);
        then.transact([&](Transaction& change) {
            change.create(table, rows);
            change.create(u"org", directory);
        });
    }

    // A school's balance of this year and of last year, where the school was organisation 21.
    void balances() {
        store(u"k_130", school, balance,
              {"10|010100000|150|7|0|0", "10|021002000**|1000|1000|0|0", "20|010400000|40|4|0|0",
               "400|030100000|90|9|0|0"});
        last_year_had(u"k_130", {col::org_id, col::str_num, col::chet, c[6], c[7]},
                      {"21|10||100|1", "21|20||20|2", "21|30||3|3", "21|40||4|4", "21|120||50|5", "21|120|x**|7|7",
                       "22|10||9000|9000"},
                      {"21|7700000001|БД", "22|7700000002|БД"});
    }

    static Lines figures(const creport& report, const Columns& columns = {col::str_num, c[1], c[2], c[3], col::id}) {
        return lines_of(report.rows(), columns);
    }
};

TEST_F(Form173, BalancesOfBothYearsMakeTheChange) {
    balances();
    const auto report = open("0503173_1");
    report->calculate();
    // Line 10: last year 100 + 20 + 3 - 4; line 400: 100 + 20. Line 20, last year's line 120 without its working
    // line, is locked for every kind but temporary disposal: its figures go once they have made line 30.
    EXPECT_THAT(figures(*report), ElementsAre("10|119|150|31|1", "20|0|0|0|0", "30|69|110|41|1", "350|69|110|41|1",
                                              "400|120|90|-30|1", "700|120|90|-30|1", "999|-51|20|71|1"));

    // Funds in temporary disposal read the same balances, in their own columns; their mask leaves line 20 open.
    const auto held = open("0503173_1", temporary);
    held->calculate();
    EXPECT_THAT(figures(*held), ElementsAre("10|2|7|5|1", "20|5|4|-1|1", "30|-3|3|6|1", "350|-3|3|6|1", "400|3|9|6|1",
                                            "700|3|9|6|1", "999|-6|-6|0|0"));
}

// Last December stands before the year's closing entries, which carried the settlements with the financial body
// (281, a line that the official balance lacks) into the debts; a line of the scheme that names it opens where last
// year's closed after them: 100 + 20 - 30 = 90, as this year's 90, so no change.
TEST_F(Form173, ALineOfLastYearThatTheOfficialBalanceLacksCountsWhereTheSchemeNamesIt) {
    put(u"templ73", scheme_columns,
        {"10|1||| 99|30|||010|010100000|Основные средства", "30|1|T|=|99||350||||Остаточная стоимость",
         "350|1|T|=|99|||999|||БАЛАНС", "400|2|||99||700||010,020-281|030100000|Долговые обязательства",
         "700|2|T|=|99|||-999|||БАЛАНС", "999|2|T|=|99|||||Контроль"});
    store(u"k_130", school, balance, {"10|010100000|100|0|0|0", "400|030100000|90|0|0|0"});
    last_year_had(u"k_130", {col::org_id, col::str_num, col::chet, c[6], c[7]},
                  {"21|10||100|0", "21|20||20|0", "21|281|021002000**|30|0"}, {"21|7700000001|БД"});
    const auto report = open("0503173_1");
    report->calculate();
    EXPECT_THAT(figures(*report, {col::str_num, c[1], c[2], c[3]}), testing::Contains("400|90|90|0"));
}

// Of last year's list only the line after the first minus is subtracted: 100 of line 10 and 3 of line 30, less 20 of
// line 20.
TEST_F(Form173, ALastYearListSubtractsOnlyTheLineAfterItsFirstMinus) {
    put(u"templ73", scheme_columns,
        {"400|2|||99||700||010-020-030|030100000|Долговые обязательства", "700|2|T|=|99|||-999|||БАЛАНС",
         "999|2|T|=|99|||||Контроль"});
    balances();
    const auto report = open("0503173_1");
    report->calculate();
    EXPECT_THAT(figures(*report, {col::str_num, c[1], c[2], c[3]}), testing::Contains("400|83|90|7"));
}

// A financial body reads the 0503130 and 0503140 of an organisation, line by line added, and the budget's 0503120; so
// does the consolidator of budgets.
TEST_F(Form173, AFinancialBodyAddsTheBalancesOfItsOrganisationsAndReadsTheBudgetsOwn) {
    store(u"k_130", school, balance, {"10|010100000|100|0|0|0"});
    store(u"k_140", school, balance, {"10|010100000|5|0|0|0", "400|030100000|7|0|0|0"});
    store(u"k_120", school, balance, {"10|010100000|1000|0|0|0"});
    const struct {
        OrganisationType type;
        const char* budget;
        std::vector<std::string> lines;
    } cases[] = {{OrganisationType::financial_body, "9801", {"10|0|105|105", "20|0|0|0", "400|0|7|7"}},
                 {OrganisationType::financial_body, "7700000001", {"10|0|1000|1000", "20|0|0|0", "400|0|0|0"}},
                 {OrganisationType::budgets, "9800", {"10|0|1000|1000", "20|0|0|0", "400|0|0|0"}}};
    for (const auto& [type, budget, lines] : cases) {
        SCOPED_TRACE(budget);
        context.settings.qmembase.set_type(type);
        context.settings.qmembud.kodb_bud = budget;
        context.rebuild_forms();
        const auto report = open("0503173_1");
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::str_num, c[1], c[2], c[3]}), testing::ElementsAreArray(lines));
    }
}

TEST_F(Form173, WithoutLastYearTheChangeIsTheOpeningBalance) {
    store(u"k_130", school, balance, {"10|010100000|150|0|0|0"});
    const auto report = open("0503173_1");
    report->calculate();
    EXPECT_THAT(figures(*report, {col::str_num, c[1], c[2], c[3]}), testing::Contains("10|0|150|150"));
}

TEST_F(Form173, TheChangeIsCheckedAgainstItsReasonsAndTheBalances) {
    const Columns entered{col::str_num, c[1], c[2], c[3], c[4], c[5], c[9]};
    // Without balances column 3 stays as entered.
    store(u"g_173", school, entered, {"10|0|0|500|200|0|300", "400|0|0|500|0|0|0"});
    const auto entered_only = open("0503173_1");
    entered_only->total();
    EXPECT_THAT(figures(*entered_only, {col::str_num, c[3], col::id}),
                testing::IsSupersetOf({"10|500|8", "400|500|18"}));

    store(u"g_173", school, entered, {"10|100|600|0|499|0|0", "400|0|0|7|0|0|7"});
    const auto report = open("0503173_1");
    report->total();
    EXPECT_THAT(figures(*report, {col::str_num, c[3], col::id}), testing::IsSupersetOf({"10|500|1", "400|0|1"}));
    // Lines without figures are not saved.
    report->save_click();
    EXPECT_THAT(lines_of(stored(u"g_173"), {col::str_num}), ElementsAre("10", "30", "350", "400", "700", "999"));
}

// A line that is not computed keeps what was entered on it, even with the sign "=" and a line adding into it.
TEST_F(Form173, OnlyAComputedLineTakesItsSum) {
    set_option(u"templ73", col::znak, QString("="), equals(col::str_num, 400));
    set_option(u"templ73", col::itog[2], 400, equals(col::str_num, 10));
    store(u"g_173", school, {col::str_num, c[3], c[4]}, {"10|500|500", "400|70|70"});
    const auto report = open("0503173_1");
    report->total();
    EXPECT_THAT(figures(*report, {col::str_num, c[3], c[4]}), testing::IsSupersetOf({"400|70|70", "700|70|70"}));
}

// The balances give the change and the accountant its reasons, which a calculation keeps on their lines: line 10
// changed by 150 - 119 = 31 and line 400 by 90 - 120 = -30. Totals are made again, not kept: line 30 is line 10
// less line 20, whose figures the mask locks, so 31 of a change of 110 - 69 = 41.
TEST_F(Form173, ACalculationKeepsTheReasonsEnteredOnEachLine) {
    balances();
    store(u"g_173", school, {col::rasdel, col::str_num, c[3], c[4], c[9], col::calc_mark},
          {"1|10|31|31|0|", "1|30|41|999|0|T", "2|400|-30|0|-30|"});
    const auto report = open("0503173_1");
    const Columns shown{col::str_num, c[3], c[4], c[9], col::id};
    for (int time = 1; time <= 2; ++time) {
        report->calculate();
        EXPECT_THAT(figures(*report, shown),
                    testing::IsSupersetOf({"10|31|31|0|0", "30|41|31|0|1", "400|-30|0|-30|0", "700|-30|0|-30|0"}))
            << "calculation " << time;
    }
}

TEST_F(Form173, TotalsTakeTheKindFromTheOrganisationWhateverTheTab) {
    const Columns entered{col::str_num, c[3], c[4]};
    store(u"g_173", school, entered, {"20|5|5"});
    store(u"g_173", temporary, entered, {"20|5|5"});
    // From the tab "все", with nobody's report open, each organisation keeps the mask of its own kind.
    const auto all = make_report(context, context.forms().at(u"0503173_1"), {.month = march, .all_kinds = true});
    all->load();
    Table rows = stored(u"g_173", school);
    rows.append(stored(u"g_173", temporary));
    Outcome outcome;
    const Table totalled = all->totalled(rows, {.mode = Totals::Mode::by_organisation}, outcome);
    EXPECT_THAT(lines_of(totalled.filter(equals(col::str_num, 20)), {col::org_id, c[3], c[4]}),
                ElementsAre("1|0|0", "5|5|5"));
}

TEST_F(Form173, ImportKeepsBalancesOrTakesThemFromTheBalanceSheet) {
    balances();
    const auto report = open("0503173_1");
    const Columns imported{col::str_num, c[1], c[2], c[3], c[4]};
    const auto take = [&](const Lines& lines) {
        report->take_imported(rows_of(folder().structure(u"g_173"), imported, lines), {});
        return lines_of(report->rows().filter(equals(col::str_num, 10)), {c[1], c[2], c[4]});
    };
    EXPECT_THAT(take({"10|1|2|1|1"}), ElementsAre("1|2|1"));
    EXPECT_THAT(take({"10|0|0|31|31"}), ElementsAre("119|150|31"));
}

// The sender explains its change on line 10 and sends no balance. Columns 1 and 2 come from the balances, on every
// line that they give: line 10 last year 100 + 20 + 3 - 4 = 119 and 150 now, line 20 (last year's line 120) 50 and
// 40, line 400 (last year's 10 and 20) 120 and 90. The sides then total the whole balance: 350 = 119 - 50 and
// 150 - 40, 700 = line 400, and the control line shows what the balances leave between them (69 - 120 = -51 and
// 110 - 90 = 20), not the asset side alone. Line 20 is locked for the school's kind. The reason stays where it was
// sent and goes up into the totals of the assets.
TEST_F(Form173, AnImportWithoutBalancesTakesEveryLineOfTheBalances) {
    balances();
    const auto report = open("0503173_1");
    report->take_imported(
        rows_of(folder().structure(u"g_173"), {col::str_num, c[1], c[2], c[3], c[4]}, {"10|0|0|31|31"}), {});
    report->total();
    EXPECT_THAT(figures(*report, {col::str_num, c[1], c[2], c[3], c[4]}),
                ElementsAre("10|119|150|31|31", "20|0|0|0|0", "30|69|110|41|31", "350|69|110|41|31", "400|120|90|-30|0",
                            "700|120|90|-30|0", "999|-51|20|71|31"));
}

// The school's stock-take changed line 10 by 12 000 and it sent no balance. The balances here would give that line
// 150 - 119 = 31 and the totals would make its change 31: the report stays as sent, its change and reason summed into
// the assets (30 = 10 - 20, 350 = 30) and the control line (350 - 700), and no line of the balances is added.
TEST_F(Form173, AnImportWhoseChangeTheBalancesHereDoNotGiveArrivesAsSent) {
    balances();
    const auto report = open("0503173_1");
    report->take_imported(
        rows_of(folder().structure(u"g_173"), {col::str_num, c[1], c[2], c[3], c[4]}, {"10|0|0|12000|12000"}), {});
    report->total();
    EXPECT_THAT(figures(*report, {col::str_num, c[1], c[2], c[3], c[4]}),
                ElementsAre("10|0|0|12000|12000", "20|0|0|0|0", "30|0|0|12000|12000", "350|0|0|12000|12000",
                            "400|0|0|0|0", "700|0|0|0|0", "999|0|0|12000|12000"));
}

TEST_F(Form173, ItsPrintPartsAssetsFromLiabilitiesAndBlanksTheHeadingsCodes) {
    balances();
    const auto report = open("0503173_1");
    report->calculate();
    Table shown = report->rows();
    shown[0][col::bal_name] = "II. Финансовые активы";
    const Printout printout = report->print_proc(shown);
    ASSERT_EQ(printout.tables.size(), 2u);
    EXPECT_THAT(lines_of(printout.tables[0], {col::str_num}), ElementsAre("", "020", "030", "350"));
    EXPECT_THAT(lines_of(printout.tables[1], {col::str_num}), ElementsAre("400", "700", "999"));

    // Without the rows of zeros, line 20, which its mask keeps at 0, has no change to print; line 30 keeps its
    // change of 41 (110 - 69) although line 20 is 0 now.
    report->show_zero_rows(false);
    const Printout changes = report->print_proc(shown);
    EXPECT_THAT(lines_of(changes.tables[0], {col::str_num, c[3]}), ElementsAre("|31", "030|41", "350|41"));
    EXPECT_THAT(lines_of(changes.tables[1], {col::str_num}), ElementsAre("400", "700", "999"));
}

// The chief sums its members' forms of its own kind, the archive's (whose `krn` is "0") and the school's funds in
// temporary disposal left out. With "Гр.1-3 из суммы отчетов" all nine columns are the members': line 10 is the
// school's and the library's, 100 + 1 and 150 + 2, changed by 50 + 1; line 20 is locked for budget activity, so the
// assets (30, 350) are line 10, and the control line is 350 less 700. Without the option the chief's own balance
// gives columns 1 and 2, here only this year's 500 and 60, which the change then follows, while the reasons of the
// change are still the members'.
TEST_F(Form173, TheChiefSumsItsMembersFormsOrOnlyTheirReasons) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "2|7700000002|БД|Библиотека|", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0",
         "5|7700000001|ВР|Школа|"});
    const Columns saved{col::rasdel, col::str_num, c[1], c[2], c[3], c[4], c[5], c[9]};
    store(u"g_173", school, saved, {"1|10|100|150|50|50|0|0", "2|400|20|30|10|0|10|0"});
    store(u"g_173", library, saved, {"1|10|1|2|1|0|0|1"});
    store(u"g_173", outsider, saved, {"1|10|1000|1000|0|0|0|0"});
    store(u"g_173", temporary, saved, {"1|10|7|7|0|0|0|0"});
    store(u"k_130", chief, balance, {"10|010100000|500|0|0|0", "400|030100000|60|0|0|0"});
    const Columns shown{col::str_num, c[1], c[2], c[3], c[4], c[5], c[9]};

    set_scheme_options(u"templ73", "voc_kons");
    const auto summed = open("0503173_1", chief);
    summed->calculate();
    EXPECT_THAT(figures(*summed, shown),
                ElementsAre("10|101|152|51|50|0|1", "20|0|0|0|0|0|0", "30|101|152|51|50|0|1", "350|101|152|51|50|0|1",
                            "400|20|30|10|0|10|0", "700|20|30|10|0|10|0", "999|81|122|41|50|-10|1"));

    set_scheme_options(u"templ73", "", "voc_kons");
    const auto own = open("0503173_1", chief);
    own->calculate();
    EXPECT_THAT(figures(*own, shown), testing::IsSupersetOf({"10|0|500|500|50|0|1", "400|0|60|60|0|10|0"}));
}

}  // namespace
}  // namespace zelmina
