// The consolidated report on financial results: members by level, less their settlements.

#include <gmock/gmock.h>

#include "reports/support/budgets_test.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

class Form321 : public BudgetsTest {
protected:
    Form321() {
        store(u"k_121", district, {col::str_num, c[4]}, {"21|1000", "231|400"}, december);
        store(u"k_121", rural, {col::str_num, c[4]}, {"21|200", "61|150"}, december);
        store(u"k_121", urban, {col::str_num, c[4]}, {"21|300", "61|250"}, december);
        store(u"k_121", no_level, {col::str_num, c[4]}, {"21|99999"}, december);
        store(u"k_121", city, {col::str_num, c[4]}, {"21|7"}, december);
        store(u"k_121", budget, {col::str_num, c[4]}, {"21|5000"}, december);
    }

    void store_settlement(int org_id, const std::string& line) {
        Table rows = folder().read(u"m_125");
        rows.append(rows_of(rows.structure(),
                            {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"),
                             ColumnName(u"vidb"), ColumnName(u"okato"), c[6], c[7]},
                            {std::to_string(org_id) + "|12|" + line}));
        folder().transact([&](Transaction& change) { change.replace(u"m_125", {}, rows); });
    }

    Table calculated() {
        const auto report = open("0503321_1", budget);
        report->calculate().show(dialogs);
        return report->rows();
    }
};

const Columns shown{
    col::str_num,       c[6],   c[7], c[10], c[13], c[14], c[15], ColumnName(u"c56"), ColumnName(u"c57"),
    ColumnName(u"c58"), col::id};

// The settlements' receipts from the district and the district's transfer to them are excluded on the lines of
// their КОСГУ, the transfer's accrued payable on the line of its correspondent account too. A receipt from the
// region, or from a budget of another territory, stays.
TEST_F(Form321, MembersFillTheirLevelsLessTheirSettlements) {
    store_settlement(rural, "140110151|140110151|120551560|05|98601000|0|150");
    store_settlement(urban, "140110151|140110151|120551560|05|98601000|0|250");
    store_settlement(district, "140120251|140120251|130251730|10|98601410|400|0");
    store_settlement(urban, "140110151|140110151|120551560|02|98000000|0|55");
    store_settlement(rural, "140110151|140110151|120551560|05|98602000|0|66");

    const Table rows = calculated();
    EXPECT_THAT(on_lines(rows, {21, 60, 61, 231, 540, 541}, shown),
                ElementsAre("21|1507|0|7|1000|300|200|0|0|0|0", "60|0|400|0|0|250|150|0|-250|-150|0",
                            "61|0|400|0|0|250|150|0|-250|-150|0", "231|0|400|0|400|0|0|-400|0|0|0",
                            "540|-400|400|0|0|0|0|-400|0|0|57", "541|-400|400|0|0|0|0|-400|0|0|5"));
}

// Each budget's 0503121 has left out already what its own participants settled with each other, the district's
// administration with its financial body (05 within the district) and the rural settlement's with its own budget (10
// within 98601410): the territory sums those reports as they are and leaves out only what the budgets settled among
// them, the transfer of 400 to the rural settlement and its receipt of 150. The urban settlement's 30 paid to another
// rural settlement's budget is one of those too, and so is the rural settlement's 20 paid to its neighbour (10 within
// 98601405, the same district but another settlement).
TEST_F(Form321, WhatABudgetSettledInsideItselfItsOwnReportHasLeftOut) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id"), ColumnName(u"okato")},
        {"1|9801|БД|0|3|98601000", "2|9802|БД||3|98601000", "3|9803|БД||4|98601410", "4|9804|БД||5|98601101"});
    store_settlement(district, "140120251|140120251|130251730|10|98601410|400|0");
    store_settlement(district, "140120251|140120251|130251730|05|98601000|70|0");
    store_settlement(rural, "140110151|140110151|120551560|05|98601000|0|150");
    store_settlement(rural, "140120251|140120251|130251730|10|98601410|9|0");
    store_settlement(urban, "140120251|140120251|130251730|10|98601420|30|0");
    store_settlement(rural, "140120251|140120251|130251730|10|98601405|20|0");

    // Line 231: the district's 400 and the urban settlement's 30 and the rural one's 20 in the columns of their levels.
    EXPECT_THAT(on_lines(calculated(), {61, 231},
                         {col::str_num, c[7], ColumnName(u"c56"), ColumnName(u"c57"), ColumnName(u"c58")}),
                ElementsAre("61|150|0|0|-150", "231|450|-400|-30|-20"));
}

// A receipt that a settlement reports both as income and as the receivable it settled is excluded once.
TEST_F(Form321, ASettlementReportedUnderTwoAccountsIsExcludedOnce) {
    set_option(u"templ25", ColumnName(u"z_321"), "-120551560", equals(col::chet, QString("120551560")));
    store_settlement(rural, "140110151|140110151|120551560|05|98601000|0|150");
    store_settlement(rural, "120551560|120551560|140110151|05|98601000|150|0");
    // Another amount is another settlement.
    store_settlement(urban, "140110151|140110151|120551560|05|98601000|0|250");
    store_settlement(urban, "120551560|120551560|140110151|05|98601000|240|0");

    EXPECT_THAT(on_lines(calculated(), {61}, shown), ElementsAre("61|-240|640|0|0|250|150|0|-490|-150|5"));
}

// How an entry of `z_321` signs what it takes. A rural settlement's line is taken by the entries of its certificate's
// account and shows, in its level's column, on the lines of its own КОСГУ (151 on line 61, 560 on line 481) and of
// its correspondent's (560, or 251 on line 231).
TEST_F(Form321, TheEntriesSignTheirExclusionsAsTheySay) {
    const ColumnName z_321{u"z_321"}, sit_gr7{u"sit_gr7"};
    const QString receipts = "140110151", transfers = "120651560";
    struct Case {
        const char* what;
        QString account, mapping, moved;
        std::string settlement;
        Lines expected;  // c58 of lines 61, 231 and 481
    };
    const std::vector<Case> cases{
        {"a credit moved into the debit: 30 - 100",
         receipts,
         "-140110151",
         "-6",
         "140110151|140110151|120551560|05|98601000|30|100",
         {"61|70", "231|0", "481|70"}},
        {"both sides counted",
         receipts,
         "-140110151",
         "",
         "140110151|140110151|120551560|05|98601000|30|100",
         {"61|-130", "231|0", "481|-130"}},
        {"taken by the whole account and by its correspondent",
         receipts,
         "-140110151,-120551560",
         "",
         "140110151|140110151|120551560|05|98601000|0|150",
         {"61|-300", "231|0", "481|-300"}},
        {"the КОСГУ after the star turns back",
         receipts,
         "-140110151*151",
         "",
         "140110151|140110151|120551560|05|98601000|0|150",
         {"61|150", "231|0", "481|-150"}},
        {"a transfer's advance keeps its sign and its credit",
         transfers,
         "-120651560",
         "-6",
         "120651560|120651560|140120251|05|98601000|30|100",
         {"61|0", "231|130", "481|130"}},
    };
    for (const Case& one : cases) {
        set_option(u"templ25", z_321, QString(), equals(col::chet, transfers));
        set_option(u"templ25", z_321, QString(), equals(col::chet, receipts));
        set_option(u"templ25", sit_gr7, QString());
        set_option(u"templ25", z_321, one.mapping, equals(col::chet, one.account));
        set_option(u"templ25", sit_gr7, one.moved, equals(col::chet, one.account));
        folder().transact([&](Transaction& change) { change.erase(u"m_125", {}); });
        store_settlement(rural, one.settlement);
        EXPECT_THAT(on_lines(calculated(), {61, 231, 481}, {col::str_num, ColumnName(u"c58")}),
                    ElementsAre(one.expected[0], one.expected[1], one.expected[2]))
            << one.what;
    }
}

// «Итоги» take the accountant to the first line whose exclusions are wrong or to the control line, else to the top
// of the form. Here the control line is left out of the scheme; the district's transfer of 400 is excluded on lines
// of the result itself, the first of them line 300.
TEST_F(Form321, TheTotalsGoToTheFirstLineWithAnErrorElseToTheTop) {
    Table scheme = folder().read(u"templ321");
    scheme.erase_if([](ConstRow line) { return line[col::str_num] == 999; });
    folder().transact([&](Transaction& change) { change.replace(u"templ321", {}, scheme); });
    const auto report = open("0503321_1", budget);
    report->calculate();
    ASSERT_FALSE(report->rows().any([](ConstRow row) { return row[col::id] != 0; }));
    EXPECT_EQ(report->total().focus, std::optional<std::size_t>(0));

    store_settlement(district, "140120251|140120251|130251730|10|98601410|400|0");
    report->calculate();
    const auto wrong = report->rows().find([](ConstRow row) { return row[col::id] != 0; });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(report->rows()[wrong->index()][col::str_num], 300);
    EXPECT_EQ(report->total().focus, std::optional<std::size_t>(wrong->index()));
}

// A settlement's receivable from the district settled in cash counts once more as its disposal, on line 411, and
// line 412 takes that too: here the rural settlement's debit 500 and credit 200 exclude -700 on the lines of КОСГУ 560
// and 610 (a cash settlement with a debit), and the disposal, credit -500 under the entry's minus, gives +500 to line
// 411 (КОСГУ 510), which no ordinary exclusion reached; line 412 keeps -700 + 500, while line 432, of the same КОСГУ,
// keeps -700.
TEST_F(Form321, Line412TakesTheCashDisposalsOfLine411) {
    const QString receivables = "120551560";
    set_option(u"templ25", ColumnName(u"z_321"), QString());
    set_option(u"templ25", ColumnName(u"sit_gr6"), QString());
    set_option(u"templ25", ColumnName(u"sit_gr7"), QString());
    set_option(u"templ25", ColumnName(u"z_321"), "-" + receivables, equals(col::chet, receivables));
    Table scheme = folder().read(u"templ321");
    scheme.append(rows_of(scheme.structure(), {col::str_num, ColumnName(u"str_kod"), col::k_name},
                          {"411|510|выбытие дебиторской задолженности", "412|610|из них: денежными средствами"}));
    folder().transact([&](Transaction& change) { change.replace(u"templ321", {}, scheme); });
    store_settlement(rural, "120551560|120551560|121002510|05|98601000|500|200");

    EXPECT_THAT(on_lines(calculated(), {411, 412, 432, 481}, {col::str_num, ColumnName(u"c58")}),
                ElementsAre("411|0", "412|-200", "432|-700", "481|-700"));
}

// The subsidies that a budget pays its own institutions are expenses of the consolidated budget too: no budget of the
// territory has them among its incomes. The district declares them in its certificate of settlements with the
// administrator that pays them, a participant of its own budget, and they stay whole, so the result is not touched.
TEST_F(Form321, TheSubsidiesToTheInstitutionsStay) {
    store(u"k_121", district, {col::str_num, c[4]}, {"21|1000", "211|8000"}, december);
    store_settlement(district, "140120241|140120241|130241730|05|98601000|8000|0");
    store_settlement(district, "140120281|140120281|130241730|05|98601000|300|0");

    const Table rows = calculated();
    EXPECT_THAT(on_lines(rows, {211}, {col::str_num, c[6], c[7], ColumnName(u"c56")}), ElementsAre("211|8000|0|0"));
    EXPECT_FALSE(rows.any([](ConstRow row) { return row[c[7]] != 0 || row[col::id] != 0; }));
}

// A financial body's budget is a member of its own report, and it excludes nothing.
TEST_F(Form321, AFinancialBodySumsItsOwnReportWithoutExclusions) {
    become_financial_body();
    store_settlement(rural, "140110151|140110151|120551560|05|98601000|0|150");

    const Table rows = calculated();
    EXPECT_THAT(on_lines(rows, {21, 61}, shown),
                ElementsAre("21|6507|0|7|6000|300|200|0|0|0|0", "61|400|0|0|0|250|150|0|0|0|0"));
}

// An administrator of the financial body's budget reports at the budget's level, and the budget's own report sums
// it: once the budget has saved its own, the administrator's 800 of taxes is in the 5 000 and counts no more, and the
// district's level holds 5 000 + 1 000 of the other municipal district. Before that, the administrator counts with
// the other district, 800 + 1 000, and the total is 7 + 1 800 + 300 + 200.
TEST_F(Form321, AFinancialBodysOwnReportStandsForItsAdministrators) {
    become_financial_body();
    Table directory = folder().read(u"org");
    directory.append(rows_of(directory.structure(), {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")},
                             {"7|9801000016|БД|3"}));
    folder().transact([&](Transaction& change) { change.replace(u"org", {}, directory); });
    store(u"k_121", 7, {col::str_num, c[4]}, {"21|800"}, december);

    EXPECT_THAT(on_lines(calculated(), {21}, shown), ElementsAre("21|6507|0|7|6000|300|200|0|0|0|0"));
    folder().transact([&](Transaction& change) {
        change.erase(u"k_121", {.where = [](ConstRow row) { return row[col::org_id] == budget; }});
    });
    EXPECT_THAT(on_lines(calculated(), {21}, shown), ElementsAre("21|2307|0|7|1800|300|200|0|0|0|0"));
}

}  // namespace
}  // namespace zelmina
