// The consolidated balance: members by level at the start of the year and the end of the period, less their
// settlements of last December and of this month.

#include <gmock/gmock.h>

#include "calc/totals/link_totals.h"
#include "platform/workbook.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/consolidation.h"
#include "reports/engine/print.h"
#include "reports/support/budgets_test.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

class Form320 : public BudgetsTest {
protected:
    Form320() {
        const Columns sides{col::str_num, c[3], c[6]};
        store(u"k_120", district, sides, {"201|1000|1200", "410|300|500"}, december);
        store(u"k_120", rural, sides, {"201|100|150", "250|40|60"}, december);
        store(u"k_120", urban, sides, {"201|200|250"}, december);
        store(u"k_120", no_level, sides, {"201|9999|9999"}, december);
        store(u"k_120", city, sides, {"201|7|8"}, december);
        store(u"k_120", budget, sides, {"201|5000|6000"}, december);

        // The settlements' receivables from the district are its payables to them. A line below 100 takes its own.
        set_option(u"templ25", ColumnName(u"z_320"), "-250", equals(col::chet, QString("120551000")));
        set_option(u"templ25", ColumnName(u"z_320"), "410", equals(col::chet, QString("130251000")));
        set_option(u"templ25", ColumnName(u"z_320"), "-80", equals(col::chet, QString("120651000")));
    }

    // The budgets of the territory, their levels (rows 11 to 14 of `org_sv`, which the organisations name) and what
    // their 0503125 settled.
    void put_territory(const Lines& organisations, const Lines& settlements) {
        put(u"org_sv", {col::id, col::inn, ColumnName(u"zna")}, {"11|3|05", "12|4|10", "13|5|13", "14|2|04"});
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")}, organisations);
        put(u"m_125", settlement_columns + Columns{ColumnName(u"korrch")}, settlements);
    }
    // The columns of a table of settlements that the cases compare: each budget's level and the total.
    const Columns settlement_columns_shown{col::str_num, c[5], c[8], c[9], c[10], c[12]};

    static std::string settlement(int org_id, const std::string& line, int month = december) {
        return std::to_string(org_id) + '|' + std::to_string(month) + '|' + line;
    }

    static inline const Columns settlement_columns{
        col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"vidb"), ColumnName(u"okato"),
        c[6],        c[7]};

    Table calculated() {
        const auto report = open("b_0503320", budget);
        report->calculate().show(dialogs);
        return report->rows();
    }

    StarterContext last_year;
};

const Columns opening{col::str_num,      c[5], c[6], c[9], c[12], c[13], c[14], ColumnName(u"c54"), ColumnName(u"c55"),
                      ColumnName(u"c56")};
const Columns closing{
    col::str_num,       c[18],  c[19], c[22], c[25], c[26], c[27], ColumnName(u"c67"), ColumnName(u"c68"),
    ColumnName(u"c69"), col::id};

// This month's certificates correct the end of the period and last December's the start of the year, each by the
// member's level: a rural settlement's receivable from the district, the district's payable to it, an urban one's
// advance. Last year the rural settlement had another id. Settlements with the region or with another territory's
// budgets stay.
TEST_F(Form320, MembersFillTheirLevelsLessTheirSettlements) {
    put(u"m_125", settlement_columns,
        {settlement(rural, "120551000|120551000|05|98601000|60|0"),
         settlement(district, "130251000|130251000|10|98601410|0|60"),
         settlement(urban, "120651000|120651000|05|98601000|25|0"),
         settlement(rural, "120551000|120551000|02|98000000|70|0"),
         settlement(rural, "120551000|120551000|05|98602000|80|0")});
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")}, {"30|9803|БД|4", "1|9801|БД|3"});
    last_year.put(u"membud", {ColumnName(u"okato_bud")}, {"98601000"});
    last_year.put(u"m_125", settlement_columns,
                  {"30|12|120551000|120551000|05|98601000|40|0", "1|12|120551000|120551000|10|98601410|900|0"});

    const Table rows = calculated();
    EXPECT_THAT(on_lines(rows, {201, 250, 410, 80}, opening),
                ElementsAre("80|0|0|0|0|0|0|0|0|0", "201|1307|0|7|1000|200|100|0|0|0", "250|0|40|0|0|0|40|0|0|-40",
                            "410|300|0|0|300|0|0|0|0|0"));
    EXPECT_THAT(on_lines(rows, {201, 250, 410, 80}, closing),
                ElementsAre("80|-25|25|0|0|0|0|0|-25|0|3", "201|1608|0|8|1200|250|150|0|0|0|0",
                            "250|0|60|0|0|0|60|0|0|-60|0", "410|440|60|0|500|0|0|-60|0|0|0"));
    // A non-financial asset below zero at the end of the period.
    EXPECT_EQ(cell_marks(*rows.find(equals(col::str_num, 80))), "6");
    // The sections' totals take the corrected lines.
    const auto line = [&](int number, const AmountColumn& column) {
        return rows.first(column, equals(col::str_num, number)).value();
    };
    EXPECT_EQ(line(350, c[18]), 1608 - 25);
    EXPECT_EQ(line(700, c[18]), 440);
}

// A balance below zero is marked in each column where it may not be: on the lines of non-financial assets by their
// number, on the payables of account 208 by their account, and nowhere on the debts of borrowings. By hand: the
// district's -5 at the start of line 10 is its column 12 and the consolidated column 5; its -500 at the end of line 410
// its column 25 and the consolidated column 18; line 30, the residual value, totals line 10 and is no such line.
TEST_F(Form320, ANegativeBalanceIsMarkedOnlyWhereNoneMayBe) {
    store(u"k_120", district, {col::str_num, c[3], c[6]}, {"10|-5|0", "400|-3|-3", "410|300|-500"}, december);
    const Table rows = calculated();
    const auto marks = [&](int line) { return cell_marks(*rows.find(equals(col::str_num, line))); };
    EXPECT_EQ(marks(10), "13");
    EXPECT_EQ(marks(30), "");
    EXPECT_EQ(marks(400), "");
    EXPECT_EQ(marks(410), "68");
}

// A member that has not reported this month corrects nothing: the rural settlement's receivable of last December
// would take 40 from the start of the year that its balance has not brought, and leave the line below zero. Once its
// balance is in, the receivable leaves it.
TEST_F(Form320, AMemberCorrectsTheBalanceOnlyOnceItsBalanceIsIn) {
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"sv_id")}, {"30|9803|БД|4"});
    last_year.put(u"membud", {ColumnName(u"okato_bud")}, {"98601000"});
    last_year.put(u"m_125", settlement_columns, {"30|12|120551000|120551000|05|98601000|40|0"});
    const Columns sides{col::str_num, c[3], c[6]};
    store(u"k_120", rural, sides, {}, december);
    EXPECT_THAT(on_lines(calculated(), {250}, opening), ElementsAre("250|0|0|0|0|0|0|0|0|0"));

    store(u"k_120", rural, sides, {"250|40|60"}, december);
    EXPECT_THAT(on_lines(calculated(), {250}, opening), ElementsAre("250|0|40|0|0|0|40|0|0|-40"));
}

// Each budget balances: the district holds 60 in cash and owes it to the rural settlement, which holds the
// receivable and its result. Both declare the debt, so it leaves the consolidated assets (250) and liabilities
// (410), and the consolidated balance is the district's cash and the settlement's result, 60 on each side. The
// district's correction stays on the control line as +60, from the liabilities, and the settlement's as -60, from
// the assets: with nothing else there, the line goes. When only the settlement declares the debt, the consolidated
// budget loses 60 of assets and keeps its liabilities: the control line stays with that -60, marked for excluding
// more than the levels have on it.
TEST_F(Form320, TheControlLineGoesWhenTheCorrectionsOfTheLevelsCancelOut) {
    const Columns sides{col::str_num, c[3], c[6]};
    store(u"k_120", district, sides, {"201|0|60", "410|0|60"}, december);
    store(u"k_120", rural, sides, {"250|0|60", "571|0|60"}, december);
    for (const int member : {urban, city}) store(u"k_120", member, sides, {}, december);
    const std::string receivable = settlement(rural, "120551000|120551000|05|98601000|60|0");
    const std::string payable = settlement(district, "130251000|130251000|10|98601410|0|60");

    put(u"m_125", settlement_columns, {receivable, payable});
    const Table both = calculated();
    EXPECT_THAT(on_lines(both, {250, 350, 410, 700}, closing),
                ElementsAre("250|0|60|0|0|0|60|0|0|-60|0", "350|60|60|0|60|0|60|0|0|-60|0",
                            "410|0|60|0|60|0|0|-60|0|0|0", "700|60|60|0|60|0|60|-60|0|0|0"));
    EXPECT_FALSE(both.any(equals(col::str_num, 999)));

    put(u"m_125", settlement_columns, {receivable});
    EXPECT_THAT(on_lines(calculated(), {999}, closing), ElementsAre("999|-60|60|0|0|0|0|0|0|-60|3"));
}

// A financial body's budget is a member of its own balance, and it excludes nothing.
TEST_F(Form320, AFinancialBodySumsItsOwnBalanceWithoutCorrections) {
    become_financial_body();
    put(u"m_125", settlement_columns, {settlement(rural, "120551000|120551000|05|98601000|60|0")});

    EXPECT_THAT(on_lines(calculated(), {201, 250}, closing),
                ElementsAre("201|7608|0|8|7200|250|150|0|0|0|0", "250|60|0|0|0|0|60|0|0|0|0"));
}

// A line takes the sum of the lines linked to it only when it is a total without a sign or with "="; one with ">="
// takes the larger of its own and the sum, column by column; any other line keeps what its members brought. Line
// 200 brings 1 in the district's column and its line 201 brings 7, 1000, 200 and 100 in the four levels.
TEST_F(Form320, OnlyATotalLineTakesTheSumOfItsParts) {
    store(u"k_120", district, {col::str_num, c[3], c[6]}, {"200|1|0", "201|1000|1200", "410|300|500"}, december);
    struct Case {
        bool total;
        QString znak;
        std::string opening;
    };
    for (const auto& [total, znak, expected] :
         {Case{true, "=", "200|1307|0|7|1000|200|100|0|0|0"}, Case{true, "", "200|1307|0|7|1000|200|100|0|0|0"},
          Case{false, "=", "200|1|0|0|1|0|0|0|0|0"}, Case{false, "", "200|1|0|0|1|0|0|0|0|0"},
          Case{false, ">=", "200|1307|0|7|1000|200|100|0|0|0"}}) {
        SCOPED_TRACE(testing::Message() << total << " «" << znak.toStdString() << "»");
        set_option(u"templ320", col::calc_mark, total, equals(col::str_num, 200));
        set_option(u"templ320", col::znak, znak, equals(col::str_num, 200));
        EXPECT_THAT(on_lines(calculated(), {200}, opening), ElementsAre(expected));
    }
}

// A line's level mark hides its consolidated and level columns, the scheme's `mask` the exclusions at the start (its
// first character) and at the end (its second), each column by its own place in the row mask, whichever of the
// marks the line leaves blank.
TEST_F(Form320, EachMarkOfALineHidesItsOwnColumns) {
    const Columns levels{c[5], c[9], c[12], c[13], c[14], c[18], c[22], c[25], c[26], c[27]};
    const Columns start{c[6], ColumnName(u"c54"), ColumnName(u"c55"), ColumnName(u"c56")};
    const Columns end{c[19], ColumnName(u"c67"), ColumnName(u"c68"), ColumnName(u"c69")};
    const Columns all = levels + start + end;
    const Columns masked = open("b_0503320", budget)->description().vkl_maska;
    struct Case {
        QString maska, mask;
        Columns hidden;
    };
    for (const auto& [maska, mask, hidden] :
         {Case{"", "", {}}, Case{"", "x", start}, Case{"", " x", end}, Case{"x", "", levels}, Case{" x", "xx", all}}) {
        SCOPED_TRACE(testing::Message() << "«" << maska.toStdString() << "» «" << mask.toStdString() << "»");
        set_option(u"templ320", col::maska, maska, equals(col::str_num, 201));
        set_option(u"templ320", ColumnName(u"mask"), mask, equals(col::str_num, 201));
        const Table rows = calculated();
        const auto line = rows.find(equals(col::str_num, 201));
        ASSERT_TRUE(line);
        for (const ColumnName& column : all) {
            EXPECT_EQ(is_masked(*line, masked, column), std::ranges::count(hidden, column) > 0)
                << column.name().toStdString();
        }
    }
}

// The certificate on off-balance accounts: levels without corrections. A line with ">=" keeps the larger of its
// own and its parts' amounts in each level, and its consolidated budget adds up what it kept. The budget's own
// certificate is a consolidation of others', and an organisation without a level has none.
TEST_F(Form320, OffBalanceAccountsAreSummedByLevel) {
    become_financial_body();
    const Columns sides{col::str_num, c[4], c[5]};
    store(u"g_120", district, sides, {"10|100|120", "100|50|50", "101|30|30", "102|10|10", "400|40|45"}, december);
    store(u"g_120", rural, sides, {"10|5|6", "171|7|8", "999|1|1", "400|2|3"}, december);
    store(u"g_120", urban, sides, {"101|70|70"}, december);
    store(u"g_120", no_level, sides, {"10|9999|9999"}, december);
    store(u"g_120", budget, sides, {"10|5000|5000"}, december);

    const auto report = open("s_0503320", budget);
    report->calculate().show(dialogs);
    const Columns shown{col::str_num, c[5], c[8], c[11], c[12], c[13], c[16], c[22], c[23], c[24]};
    EXPECT_THAT(
        on_lines(report->rows(), {10, 100, 101, 170, 171, 400}, shown),
        ElementsAre("10|105|0|100|0|5|126|120|0|6", "100|120|0|50|70|0|120|50|70|0", "101|100|0|30|70|0|100|30|70|0",
                    "170|7|0|0|0|7|8|0|0|8", "171|7|0|0|0|7|8|0|0|8", "400|42|0|40|0|2|48|45|0|3"));
    // The account's line is the form's: its number times ten.
    EXPECT_THAT(on_lines(report->rows(), {400}, {col::str_num, col::chet}), ElementsAre("400|40"));
    // On paper the lines have the form's codes of three digits.
    const Table printed = report->print_proc(report->rows()).tables.front();
    EXPECT_THAT(lines_of(printed.filter([](ConstRow row) { return one_of(row[col::chet].trimmed(), u"01", u"40"); }),
                         {col::chet, col::str_num, c[5]}),
                ElementsAre("01|010|105", "40|400|42"));
}

// Only a line of the certificate's scheme without a sign takes the sum of its parts; one marked "=" keeps its own.
TEST_F(Form320, AnOffBalanceLineTakesItsPartsOnlyWithoutASign) {
    const Columns sides{col::str_num, c[4], c[5]};
    store(u"g_120", rural, sides, {"171|7|8"}, december);
    for (const auto& [sign, line] : {std::pair{"", "170|7|8"}, {"=", "170|0|0"}}) {
        SCOPED_TRACE(sign);
        set_option(u"temps320", col::znak, QString(sign), equals(col::str_num, 170));
        const auto report = open("s_0503320", budget);
        report->calculate().show(dialogs);
        EXPECT_THAT(on_lines(report->rows(), {170}, {col::str_num, c[5], c[16]}), ElementsAre(line));
    }
}

// The tables of consolidated settlements: each line takes the members of one level with the budgets it names, and
// shows what they settled as a positive amount. The level rows have ids of their own, which the members name.
TEST_F(Form320, TheTablesOfSettlementsShowEachLevelWithTheOthers) {
    put_territory({"1|9801|БД|0|11", "2|9802|БД||11", "3|9803|БД||12", "4|9804|БД||13", "5|9805|БД||0"},
                  {settlement(rural, "120551000|120551000|05|98601000|60|0|"),
                   settlement(district, "130251000|130251000|10|98601410|0|60|"),
                   settlement(urban, "130251000|130251000|05|98602000|0|70|"),
                   settlement(rural, "140110151|140110151|05|98601000|0|150|120551561"),
                   settlement(district, "140120251|140120251|10|98601410|400|0|130251730"),
                   settlement(no_level, "140120251|140120251|10|98601410|999|0|130251730")});
    const Columns& shown = settlement_columns_shown;

    const auto balance = open("t_0503320", budget);
    balance->calculate().show(dialogs);
    EXPECT_THAT(on_lines(balance->rows(), {100, 120, 300, 310}, shown),
                ElementsAre("100|0|60|0|0|60", "120|0|60|0|0|60", "300|0|0|0|60|60", "310|0|0|0|60|60"));

    const auto results = open("0503321_t", budget);
    results->calculate().show(dialogs);
    EXPECT_THAT(on_lines(results->rows(), {100, 120, 300, 310}, shown),
                ElementsAre("100|0|150|0|0|150", "120|0|150|0|0|150", "300|0|0|0|400|400", "310|0|0|0|400|400"));
}

// A line may name several accounts, or several КОСГУ: it takes the settlements of each, also of one that no other
// line names, and its total with them.
TEST_F(Form320, ALineOfTheTablesOfSettlementsTakesEachAccountThatItNames) {
    put_territory({"1|9801|БД|0|11", "2|9802|БД||11", "3|9803|БД||12", "4|9804|БД||13"},
                  {settlement(rural, "120551000|120551000|05|98601000|60|0|"),
                   settlement(rural, "120911000|120911000|05|98601000|25|0|"),
                   settlement(rural, "140110151|140110151|05|98601000|0|150|120551561"),
                   settlement(rural, "140110171|140110171|05|98601000|0|30|120911561")});
    set_option(u"temp320k", TextColumn(u"kod317"), u"120551000, 120911000"_s, equals(col::str_num, 120));
    set_option(u"temp321k", TextColumn(u"kosgu"), u"151,171"_s, equals(col::str_num, 120));
    const Columns& shown = settlement_columns_shown;

    const auto balance = open("t_0503320", budget);
    balance->calculate().show(dialogs);
    EXPECT_THAT(on_lines(balance->rows(), {100, 120}, shown), ElementsAre("100|0|85|0|0|85", "120|0|85|0|0|85"));

    const auto results = open("0503321_t", budget);
    results->calculate().show(dialogs);
    EXPECT_THAT(on_lines(results->rows(), {100, 120}, shown), ElementsAre("100|0|180|0|0|180", "120|0|180|0|0|180"));
}

// A line that the scheme leaves out is neither shown nor totalled, and a cell that its mask closes holds nothing
// whatever the members settled. A body of budgets sums its members' settlements; a financial body its own alone.
TEST_F(Form320, TheTablesOfSettlementsFollowTheirSchemeAndTheirMembers) {
    put_territory({"1|9801|БД|0|11", "2|9802|БД||11", "3|9803|БД||12", "4|9804|БД||13"},
                  {settlement(rural, "120551000|120551000|05|98601000|60|0|"),
                   settlement(district, "130251000|130251000|10|98601410|0|60|"),
                   settlement(district, "130251000|130251000|13|98601101|0|25|"),
                   settlement(budget, "130251000|130251000|10|98601410|0|40|")});
    set_option(u"temp320k", FlagColumn(u"iskl"), true, equals(col::str_num, 120));
    set_option(u"temp320k", col::maska, u" x"_s, equals(col::str_num, 310));
    const Columns& shown = settlement_columns_shown;
    const auto calculated_table = [&] {
        const auto table = open("t_0503320", budget);
        table->calculate().show(dialogs);
        return table->rows();
    };

    const Table of_members = calculated_table();
    EXPECT_FALSE(of_members.any(equals(col::str_num, 120)));
    EXPECT_THAT(on_lines(of_members, {100, 310}, shown), ElementsAre("100|0|0|0|0|0", "310|0|0|0|60|60"));

    become_financial_body();
    EXPECT_THAT(on_lines(calculated_table(), {310}, shown), ElementsAre("310|0|0|0|40|40"));
}

// A settlement with another territory's budget, or with a budget of an element that no column names, adds
// nothing; a financial body without a level of its own has no settlements in the table.
TEST_F(Form320, TheTablesOfSettlementsTakeOnlyTheTerritorysLocalBudgets) {
    put_territory({"1|9801|БД|0|0", "2|9802|БД||11", "3|9803|БД||12", "4|9804|БД||13"},
                  {settlement(district, "130251000|130251000|10|98601410|0|60|"),
                   settlement(district, "130251000|130251000|10|98701410|0|7|"),
                   settlement(district, "130251000|130251000|1|98601410|0|9|"),
                   settlement(district, "130251000|130251000|13|98601101|-25|0|"),
                   settlement(budget, "130251000|130251000|10|98601410|0|40|")});
    const Columns& shown = settlement_columns_shown;
    const auto calculated = [&] {
        const auto table = open("t_0503320", budget);
        table->calculate().show(dialogs);
        return on_lines(table->rows(), {300, 310}, shown);
    };
    EXPECT_THAT(calculated(), ElementsAre("300|0|0|25|60|85", "310|0|0|25|60|85"));
    become_financial_body();
    EXPECT_THAT(calculated(), ElementsAre("300|0|0|0|0|0", "310|0|0|0|0|0"));
}

// A line of many accounts prints them all, wrapped a few to a line, and its row grows to hold them; they are not
// shrunk out of sight into the width of one.
TEST_F(Form320, ALineOfManyAccountsPrintsThemWrapped) {
    const auto report = open("b_0503320", budget);
    report->calculate().show(dialogs);
    install_templates_of(*report);
    const Workbook printed = Workbook::open(print_form(*report, report->rows()).value());
    const Sheet sheet = printed.sheet(1);
    const CellBlock cells = sheet.read(sheet.used_range());
    const auto row_of = [&](QStringView line) {
        for (int row = 1; row <= int(cells.size()); ++row) {
            if (cells[row - 1].size() > 2 && cells[row - 1][2].is_identical(Value(line.toString()))) return row;
        }
        return 0;
    };
    const int one = row_of(u"010"), many = row_of(u"020");
    ASSERT_GT(one, 0);
    ASSERT_GT(many, 0);
    EXPECT_EQ(cells[one - 1][1], Value(u"010100000"_s));
    EXPECT_EQ(cells[many - 1][1], Value(u"010410000, 010432000, 010433000, 010434000, 010435000, 010436000, 010437000, "
                                        u"010438000, 010490000, 011410000, 011432000, 011433000, 011434000, 011435000, "
                                        u"011436000, 011437000, 011438000"_s));
    EXPECT_TRUE(sheet.style(many, 2).wrap.value_or(false));
    EXPECT_FALSE(sheet.style(many, 2).shrink.value_or(false));
    // Seventeen accounts, at most three to a line of the column.
    EXPECT_GT(sheet.row_height(many), 5 * sheet.row_height(one));
}

// The balance, its certificate on off-balance accounts, the tables of settlements, the certificate on the closing of
// the accounts and the information on dividends are made once, by the body of the budget, from its members' forms:
// none of them has a «Свод» of its own. The cash flows, which a body of budgets also lays out by month, keep theirs.
TEST_F(Form320, TheBalanceAndItsCompanionsOfferNoConsolidation) {
    for (const char* form : {"b_0503320", "s_0503320", "t_0503320", "0503321_t", "0503310", "0503374"}) {
        EXPECT_FALSE(can_consolidate(open(form, budget)->description())) << form;
    }
    EXPECT_TRUE(can_consolidate(open("0503323_1", budget)->description()));
}

// The results, the debts of either side, the movement of non-financial assets and the investments of the budget are
// made once from the members' forms as well; the changes of the balance's currency and their reasons keep «Свод».
TEST_F(Form320, TheConsolidatedNoteFormsOfferNoConsolidation) {
    for (const char* form : {"0503321_1", "0503369.1_д", "0503369.1_к", "0503368", "0503371"}) {
        EXPECT_FALSE(can_consolidate(open(form, budget)->description())) << form;
    }
    for (const char* form : {"0503373_105", "0503373_205"}) {
        EXPECT_TRUE(can_consolidate(open(form, budget)->description())) << form;
    }
}

}  // namespace
}  // namespace zelmina
