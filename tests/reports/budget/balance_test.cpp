// The balances and their references on off-balance accounts.

#include "reports/budget/balance/balance.h"

#include "calc/columns.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/print.h"
#include "reports/engine/tax_tables.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using col::c;

const Columns line_and_sides{col::str_num, c[3], c[6]};
const Columns reference_line{col::str_num, c[4], c[5]};

Lines lines_numbered(const Table& rows, const std::vector<int>& numbers, const Columns& columns = line_and_sides) {
    return lines_of(rows.filter([&](ConstRow row) { return std::ranges::count(numbers, row[col::str_num]) > 0; }),
                    columns);
}

class Balance : public ReportsTest {
protected:
    // Last year the school had another id, and its id belonged to its other kind of support.
    void keep_last_year(QStringView table, const Columns& columns, const Lines& lines) {
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ВР", "7|7700000001|БД"});
        last_year_.put(table, Columns{col::org_id, col::month_n} + columns, lines);
    }

    void become_budget(OrganisationType type) {
        context.settings.qmembase.orgtyp_bas = int(type);
        context.settings.qmembud.kodb_bud = "901";
        context.rebuild_forms();
    }

    void describe_tax_tables(const Lines& lines) {
        const auto text = [](const char16_t* name) { return text_field(ColumnName(name), 50); };
        write_dbf(files.year_path() + "/fil_fns.dbf", table_of({text(u"imf1"), text(u"imf2"), text(u"usl")}, lines));
    }

private:
    StarterContext last_year_;
};

TEST_F(Balance, TotalsMasksAndChecksItsLines) {
    store(u"k_130", school, {col::str_num, c[3], c[4], c[6], c[7]},
          {"10|100|0|150|0", "20|30|0|-5|0", "201|-2|0|0|-7", "281|4|0|0|0", "431|9|8|9|0", "573|60|0|148|0",
           "777|1|1|1|1"});
    const auto report = open("b_0503130");

    EXPECT_THAT(lines_numbered(report->rows(), {20, 30, 201, 281, 350, 431, 573, 700, 777, 999},
                               {col::str_num, c[3], c[5], c[6], c[8], col::id}),
                ElementsAre("20|30|30|-5|-5|58", "30|70|70|155|155|0", "201|-2|-2|0|-7|1478", "281|4|4|0|0|14",
                            "350|68|68|155|148|0", "431|0|8|0|0|0", "573|60|60|148|148|0", "700|60|68|148|148|0",
                            "999|8|0|7|0|0"));

    EXPECT_EQ(opening_row(report->description(), report->rows()), 0u);
    // The save leaves the cursor on the control line, which is the last.
    EXPECT_EQ(report->save_click().focus, report->rows().size() - 1);
    EXPECT_EQ(report->rows().back()[col::str_num], 999);
    EXPECT_THAT(lines_numbered(stored(u"k_130"), {10, 40}), ElementsAre("10|100|150"));
    EXPECT_FALSE(open("b_0503130")->changed());
}

// Line 30 is lines 10 less 20, 400 - 100 = 300, and line 190 sums it in the next pass. A line ">=" keeps an amount
// larger than its parts' (a tie takes the parts'), a line without a sign takes the sum only when it is a total, and a
// line with any other sign keeps what was entered.
TEST_F(Balance, EachTotalTakesItsSumAsItsSignSays) {
    const std::tuple<QString, bool, std::string, std::vector<std::string>> cases[] = {
        {">=", true, "500", {"30|500|500", "190|500|500"}},  {">=", true, "200", {"30|300|300", "190|300|300"}},
        {">=", true, "-300", {"30|300|300", "190|300|300"}}, {"", true, "200", {"30|300|300", "190|300|300"}},
        {"", false, "200", {"30|200|200", "190|200|200"}},   {"X", true, "200", {"30|200|200", "190|200|200"}},
    };
    for (const auto& [znak, is_total, entered, expected] : cases) {
        set_option(u"templ30", col::znak, znak, equals(col::str_num, 30));
        set_option(u"templ30", col::calc_mark, is_total, equals(col::str_num, 30));
        store(u"k_130", school, {col::str_num, c[3]}, {"10|400", "20|100", "30|" + entered});
        EXPECT_THAT(lines_numbered(open("b_0503130")->rows(), {30, 190}, {col::str_num, c[3], c[5]}),
                    testing::ElementsAreArray(expected))
            << znak.toStdString() << ' ' << is_total << ' ' << entered;
    }
}

// Line 10 may never be negative. A starred account is closed yearly and may not open the year, unless it is one of
// the results 040130000 and 040230000; each failure adds its digit, so that a cell can be marked twice.
TEST_F(Balance, MarksEachFailureOfALineWithItsOwnDigit) {
    const std::pair<std::string, std::string> cases[] = {
        {"010100000*", "-2|0|0|0|144"}, {"010100000*", "0|-3|0|0|3344"}, {"010100000*", "5|0|0|0|14"},
        {"010100000*", "0|0|-1|0|58"},  {"010100000*", "0|0|0|-4|78"},   {"040130000*", "5|-1|0|0|3"},
        {"010100000", "5|-1|0|0|3"},
    };
    for (const auto& [account, expected] : cases) {
        set_option(u"templ30", col::chet, QString::fromStdString(account), equals(col::str_num, 10));
        const std::string entered = expected.substr(0, expected.rfind('|'));
        store(u"k_130", school, {col::str_num, c[3], c[4], c[6], c[7]}, {"10|" + entered});
        EXPECT_THAT(lines_numbered(open("b_0503130")->rows(), {10}, {c[3], c[4], c[6], c[7], col::id}),
                    ElementsAre(expected))
            << account;
    }
}

TEST_F(Balance, PrintsEveryLineThatHasAFigureOnPagesNumberedOnAcrossItsSides) {
    store(u"k_130", school, line_and_sides, {"10|10|25", "281|5|7", "435|3|4"});
    const auto report = open("b_0503130");
    install_templates_of(*report);
    const QString path = print_form(*report, report->rows()).value();

    const auto printed = [&](int sheet, const char* line) {
        const Lines lines = xls_lines(path, sheet);
        const auto found =
            std::ranges::find_if(lines, [&](const std::string& each) { return each.find(line) != std::string::npos; });
        return found == lines.end() ? std::string() : *found;
    };
    EXPECT_THAT(printed(1, "|281|"), HasSubstr("|281|#5|-|#5|#7|-|#7"));
    EXPECT_THAT(printed(2, "|435|"), HasSubstr("|435|#3|-|#3|#4|-|#4"));
    EXPECT_THAT(printed(2, "|*430|"), HasSubstr("|*430|*#3|*-|*#3|*#4|*-|*#4"));  // a bold total of 435 alone

    // The year's incomes and expenses are lines of the form, printed though empty.
    EXPECT_THAT(printed(2, "|571|"), HasSubstr("|571|-|-|-|-|-|-"));

    // The assets take two pages, the liabilities two.
    Lines numbers;
    for (const std::string& page : printed_pages(path)) numbers.push_back(page.substr(0, page.find('|')));
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4"));
}

TEST_F(Balance, IsSummedByWhoeverConsolidatesIt) {
    store(u"k_130", school, line_and_sides, {"10|1|10"});
    store(u"k_230", library, line_and_sides, {"10|2|20", "280|0|3"});
    store(u"k_140", library, line_and_sides, {"280|0|400", "583|0|7"});
    store(u"k_120", outsider, line_and_sides, {"10|5|50"});
    store(u"k_130", outsider, line_and_sides, {"10|1000|1000"});
    for (const auto* table : {u"k_130", u"k_120", u"k_140"}) store(table, chief, line_and_sides, {"10|900|900"});
    const auto calculated = [&](const QString& form) {
        const auto report = open(form, chief);
        report->calculate();
        return lines_numbered(report->rows(), {10, 280, 583});
    };

    EXPECT_THAT(calculated("b_0503130"), ElementsAre("10|3|30", "280|0|3"));
    become_budget(OrganisationType::financial_body);
    EXPECT_THAT(calculated("b_0503120"), ElementsAre("10|3|30", "280|0|403"));
    EXPECT_THAT(calculated("b_0503140"), testing::Contains("583|0|7"));
    become_budget(OrganisationType::budgets);
    EXPECT_THAT(calculated("b_0503120"), ElementsAre("10|5|50", "280|0|0"));
}

TEST_F(Balance, TakesThePlaceOfItsPartnerOnlyWhenSaved) {
    // The amounts cancel, and it is a report all the same.
    const auto store_partner = [&] {
        store(u"k_230", school, {col::str_num, c[3], c[5], c[6], c[8]}, {"10|5|5|-5|-5"});
    };
    const auto created = [&](std::initializer_list<Answer> answers) {
        store_partner();
        for (const Answer answer : answers) dialogs.will_answer("0503230", answer);
        auto report = open("b_0503130");
        report->create();
        EXPECT_EQ(stored(u"k_230").size(), 1u);
        return report;
    };

    EXPECT_TRUE(created({Answer::no, Answer::no})->rows().empty());

    auto report = created({Answer::no, Answer::yes});
    EXPECT_THAT(lines_numbered(report->rows(), {10}), ElementsAre("10|0|0"));
    report->save_click();
    EXPECT_TRUE(stored(u"k_230").empty());

    report = created({Answer::yes});
    report->save_click();
    EXPECT_THAT(lines_numbered(stored(u"k_130"), {10, 30}), ElementsAre("10|5|-5", "30|5|-5"));
    EXPECT_TRUE(stored(u"k_230").empty());
}

TEST_F(Balance, OpensWithLastYearsOrLastQuartersBalances) {
    keep_last_year(u"k_130", line_and_sides,
                   {"7|12|10|1|100", "7|12|280|0|45", "7|12|281|0|40", "7|12|571|0|90", "7|12|573|0|55", "7|9|10|2|2",
                    "1|12|10|3|3"});
    const auto created = [&](int org_id, const QString& period, Answer answer) {
        dialogs.will_answer("за предыдущий " + period, answer);
        const auto report = open("b_0503130", org_id);
        report->create();
        return lines_numbered(report->rows(), {10, 280, 281, 571, 573, 999});
    };
    const auto zeros = ElementsAre("10|0|0", "280|0|0", "281|0|0", "571|0|0", "573|0|0");

    EXPECT_THAT(created(school, "год", Answer::yes),
                ElementsAre("10|100|0", "280|5|0", "281|0|0", "571|0|0", "573|105|0"));
    EXPECT_THAT(created(school, "год", Answer::no), zeros);
    EXPECT_THAT(created(library, "год", Answer::yes), zeros);
    EXPECT_THAT(dialogs.messages, ElementsAre("По выбранной организации не обнаружен отчет за прошлый год"));

    set_scheme_options(u"templ30", "voc_ost");
    context.settings.qmembase.month_bas = 6;
    store(u"k_130", school, line_and_sides, {"10|70|80", "573|70|80"});
    EXPECT_THAT(created(school, "квартал", Answer::yes),
                ElementsAre("10|70|0", "280|0|0", "281|0|0", "571|0|0", "573|70|0"));
}

// The funds in temporary disposal open the year with last December's, each line with its own: line 431 has no budget
// activity, whatever last year's report held there. A separating balance opens with last year's separating balance.
TEST_F(Balance, OpensTheFundsInTemporaryDisposalWithLastDecembersOwnLine) {
    const Columns columns{col::str_num, c[6], c[7], c[8]};
    keep_last_year(u"k_230", columns, {"7|12|201|10|3|13", "7|12|431|9|25|34", "7|12|10|40|0|40", "7|11|201|1|1|2"});
    dialogs.will_answer("за предыдущий год", Answer::yes);
    const auto report = open("b_0503230");
    report->create();
    EXPECT_THAT(
        lines_numbered(report->rows(), {10, 200, 201, 431, 430}, {col::str_num, c[3], c[4], c[5], c[6], c[7], c[8]}),
        ElementsAre("10|40|0|40|0|0|0", "200|10|3|13|0|0|0", "201|10|3|13|0|0|0", "430|0|25|25|0|0|0",
                    "431|0|25|25|0|0|0"));
}

TEST_F(Balance, ImportMayTakeOpeningBalancesFromLastYear) {
    keep_last_year(u"k_130", {col::str_num, c[6], c[8]}, {"7|12|10|100|100"});
    store(u"k_130", school, line_and_sides, {"10|1|1"});
    const auto report = open("b_0503130", school, Caller::importing);
    Fields older{integer_field(col::str_num)};
    for (const auto* name : {u"b_bud", u"b_vrem", u"b_total", u"e_bud", u"e_vrem", u"e_total"}) {
        older.push_back(amount_field(ColumnName(name)));
    }
    ImportPreview preview{hooks_of(*report).import_old_layout(table_of(older, {"10|7|0|7|25|0|25"}))};
    hooks_of(*report).import_preview(preview, {});

    report->take_imported(preview.rows, {});
    EXPECT_THAT(lines_numbered(report->rows(), {10}), ElementsAre("10|7|25"));

    preview.rows.fill(preview.choices.at(0).field, true);
    dialogs.will_answer("за предыдущий год", Answer::yes);
    report->take_imported(preview.rows, {});
    EXPECT_THAT(lines_numbered(report->rows(), {10}), ElementsAre("10|100|25"));

    // The first row speaks for the whole report: a line that last year lacks opens with nothing.
    ImportPreview two{hooks_of(*report).import_old_layout(table_of(older, {"10|7|0|7|25|0|25", "20|5|0|5|9|0|9"}))};
    hooks_of(*report).import_preview(two, {});
    bool is_first = true;
    for (Row row : two.rows) row.set(two.choices.at(0).field, std::exchange(is_first, false));
    dialogs.will_answer("за предыдущий год", Answer::yes);
    report->take_imported(two.rows, {});
    EXPECT_THAT(lines_numbered(report->rows(), {10, 20}), ElementsAre("10|100|25", "20|0|9"));

    const Table oldest =
        table_of({text_field(ColumnName(u"n2"), 3), amount_field(c[3]), amount_field(c[6])}, {"010|7|25"});
    EXPECT_THAT(lines_of(upd_import(*report, oldest, false), line_and_sides), ElementsAre("10|7|25"));
    EXPECT_THAT(lines_of(upd_import(*report, oldest, true), line_and_sides), ElementsAre("10|100|25"));
    EXPECT_THAT(lines_of(upd_import(*open("b_0503130", library), oldest, true), line_and_sides),
                ElementsAre("10|7|25"));
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("прошлый год. Остатки возьмутся из импортируемого отчета.")));

    // With the quarter's balances January looks for a quarter before it, finds none and keeps the imported ones,
    // although last year's December has some.
    set_scheme_options(u"templ30", "voc_ost");
    context.settings.qmembase.month_bas = 1;
    dialogs.messages.clear();
    EXPECT_THAT(lines_of(upd_import(*open("b_0503130", school), oldest, true), line_and_sides), ElementsAre("10|7|25"));
    EXPECT_THAT(dialogs.messages, ElementsAre("Не обнаружены остатки в балансе за прошлый квартал.Остатки возьмутся из "
                                              "импортируемого отчета."));
}

TEST_F(Balance, WorkingLinesArePrintedWhenTheyHoldAFigureAndGoOnlyToTheTaxService) {
    // A scheme that keeps two lines of its own, which the official form lacks.
    set_option(u"templ30", col::chet, "021002000**", equals(col::str_num, 281));
    set_option(u"templ30", col::chet, "040110000,040116,040117,040118,040119**", equals(col::str_num, 571));
    store(u"k_130", school, line_and_sides, {"10|10|25", "571|0|20"});
    const auto report = open("b_0503130");
    const auto printed = [&](std::size_t section, const Table& shown) {
        return lines_of(report->print_proc(shown).tables.at(section), {col::str_num});
    };
    EXPECT_THAT(printed(0, export_table(*report)), ElementsAre("010", "030", "190", "350"));
    EXPECT_THAT(printed(1, export_table(*report)), ElementsAre("570", "571", "700", "999"));
    // An empty working line is printed only with all the accounts.
    EXPECT_THAT(printed(0, report->rows()), testing::Not(testing::Contains("281")));
    set_scheme_options(u"templ30", "voc_prn");
    report->update_voc();
    EXPECT_THAT(printed(0, report->rows()), testing::Contains("281"));

    KeysystemsExport run;
    EXPECT_THAT(lines_numbered(keysystems_layout(*report, export_table(*report), run), {570, 571}),
                ElementsAre("570|0|20"));

    describe_tax_tables({"f130|f130a|str_num<30", "f130|f130p|str_num>570 and str_num#700", "f121|f121|"});
    const ExportTables tables = hooks_of(*report).export_fns(export_table(*report));
    const Columns columns = line_and_sides + Columns{ColumnName(u"priz")};
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_THAT(lines_of(tables.at("f130a"), columns), ElementsAre("10|10|0| НачГод", "10|25|25|КонПер"));
    EXPECT_THAT(lines_of(tables.at("f130p"), columns), ElementsAre("571|0|0| НачГод", "571|20|20|КонПер"));
}

TEST_F(Balance, ReferenceIsSavedOnlyWhenItsAmountsAreSpread) {
    store(u"g_130", school, reference_line, {"10|-1|0", "100|50|10", "101|30|20", "111|0|4", "171|9|-3"});
    const auto report = open("s_0503130");
    EXPECT_THAT(lines_numbered(report->rows(), {10, 100, 110, 111, 170}, reference_line + Columns{col::id}),
                ElementsAre("10|-1|0|2", "100|50|20|1", "110|0|4|0", "111|0|4|5", "170|0|-3|0"));

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messages.at(0).text, "Выделенные суммы должны быть расписаны по строкам");
    EXPECT_EQ(stored(u"g_130").size(), 5u);

    const Outcome in_batch = open("s_0503130", school, Caller::batch)->save_click();
    EXPECT_TRUE(in_batch.done);
    EXPECT_EQ(in_batch.soer, "(Расписать суммы по забалансу)");

    store(u"g_130", school, reference_line, {"101|30|20"});
    EXPECT_EQ(open("s_0503130", school, Caller::batch)->save_click().soer, "");
}

// The lines of accounts 12 and 16 and the guarantees' sub-lines are rare on a balance: an amount on them is shown
// in yellow, column by column, and is saved all the same.
TEST_F(Balance, ReferenceShowsInYellowTheLinesThatAreRareOnABalance) {
    store(u"g_130", school, reference_line, {"120|5|0", "130|4|4", "160|0|7", "112|3|3"});
    const auto report = open("s_0503130");
    const FormDescription& form = report->description();
    ASSERT_EQ(form.columns[3].caption, "4.На начало года");
    ASSERT_EQ(form.columns[4].caption, "5.На конец отчетного периода");
    std::vector<std::string> tints;
    for (ConstRow row : report->rows().filter([](ConstRow row) { return row[c[4]] != 0 || row[c[5]] != 0; })) {
        std::string line = std::to_string(row[col::str_num]);
        for (const int at : {3, 4}) line += cell_tint(form, form.columns[at], row) == Tint::warning ? " y" : " -";
        tints.push_back(line);
    }
    EXPECT_THAT(tints, ElementsAre("110 - -", "112 y y", "120 y -", "130 - -", "160 - y"));

    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_numbered(stored(u"g_130"), {120, 160}, reference_line), ElementsAre("120|5|0", "160|0|7"));
}

// A reference has the lines that name its balance; that of the separating balance has all, and the budget's balance
// takes those of 0503130.
TEST_F(Balance, ReferenceHasTheLinesOfItsBalance) {
    set_option(u"templs20", TextColumn(u"imot"), u"230"_s, equals(col::str_num, 10));
    set_option(u"templs20", TextColumn(u"imot"), u"140"_s, equals(col::str_num, 20));
    const std::tuple<QStringView, QString, Lines> cases[] = {
        {u"g_230", "s_0503230", {"10", "20", "30"}},
        {u"g_130", "s_0503130", {"30"}},
        {u"g_140", "s_0503140", {"20"}},
        {u"g_120", "s_0503120", {"30"}},
    };
    for (const auto& [table, form, expected] : cases) {
        store(table, school, reference_line, {"10|1|1", "20|2|2", "30|3|3"});
        EXPECT_THAT(lines_numbered(open(form)->rows(), {10, 20, 30}, {col::str_num}),
                    testing::ElementsAreArray(expected))
            << form.toStdString();
    }
}

// A flag line is compared with the sum of its sub-lines, whatever its sign takes of that sum; one that no sub-line
// adds into has a sum of nothing.
TEST_F(Balance, ReferenceComparesEachFlagLineWithItsSubLines) {
    const std::tuple<QString, std::string, std::string> cases[] = {
        {"", "100|50|0", "100|30|0|0"},  {">=", "100|50|0", "100|50|0|1"}, {">=", "100|20|0", "100|30|0|0"},
        {"X", "100|20|0", "100|20|0|1"}, {"X", "100|30|0", "100|30|0|0"},
    };
    for (const auto& [znak, entered, expected] : cases) {
        set_option(u"templs20", col::znak, znak, equals(col::str_num, 100));
        store(u"g_130", school, reference_line, {entered, "101|30|0"});
        EXPECT_THAT(lines_numbered(open("s_0503130")->rows(), {100}, reference_line + Columns{col::id}),
                    ElementsAre(expected))
            << znak.toStdString() << ' ' << entered;
    }

    set_option(u"templs20", col::itog[0], 0, [](ConstRow line) { return one_of(line[col::str_num], 111, 112); });
    store(u"g_130", school, reference_line, {"110|0|7", "111|0|0"});
    EXPECT_THAT(lines_numbered(open("s_0503130")->rows(), {110}, reference_line + Columns{col::id}),
                ElementsAre("110|0|7|6"));
}

TEST_F(Balance, ReferencesAreSummedWithoutTheConsolidatorsOwn) {
    const Columns columns{col::str_num, col::chet, c[5], col::bal_name};
    set_option(u"templs20", col::bal_name, "", equals(col::str_num, 10));
    store(u"g_130", school, columns, {"10|01|1|Своё название", "190|19|20"});
    store(u"g_230", library, columns, {"10|01|2", "190|19|300"});
    store(u"g_140", library, columns, {"190|19|4000"});
    folder().transact(
        [](Transaction& change) { change.update(u"org", {}, [](Row row) { row[TextColumn(u"krn")] = ""; }); });
    store(u"g_140", chief, columns, {"190|19|50000"});
    const auto calculated = [&](const QString& form) {
        const auto report = open(form, chief);
        report->calculate().show(dialogs);
        return lines_numbered(report->rows(), {10, 190}, {c[5], col::bal_name});
    };
    const std::string unidentified = "|Невыясненные поступления прошлых лет";

    EXPECT_THAT(calculated("s_0503130"), ElementsAre("3|Своё название", "320" + unidentified));
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::region);
    set_scheme_options(u"templs20", "", "voc_kons");
    EXPECT_THAT(calculated("s_0503130"), IsEmpty());
    EXPECT_THAT(dialogs.messages, ElementsAre("Расчет консолидированного отчета не предусмотрен")) << "and no more";

    become_budget(OrganisationType::financial_body);
    EXPECT_THAT(calculated("s_0503120"), ElementsAre("3|Своё название", "4300" + unidentified));
    EXPECT_THAT(calculated("s_0503140"), ElementsAre("4000" + unidentified));
}

TEST_F(Balance, ReferenceCarriesAndExportsTheLinesThatItsSchemeNames) {
    keep_last_year(u"g_130", reference_line, {"7|12|10|1|11", "7|12|20|2|22", "7|12|30|3|33", "7|12|171|0|5"});
    set_option(u"templs20", IntColumn(u"str_num0"), 0, equals(col::str_num, 30));
    set_option(u"templs20", kr_name, "Имущ", [](ConstRow line) { return line[col::str_num] == 20; });
    // A line that the scheme gives no short names is not for the tax service.
    for (const TextColumn& name : {kr_name, kr1_name}) set_option(u"templs20", name, "", equals(col::str_num, 10));
    set_option(u"templs20", col::bal_name, "", equals(col::str_num, 20));
    dialogs.will_answer("за предыдущий год", Answer::yes);
    const auto report = open("s_0503130");
    report->create();
    EXPECT_THAT(lines_of(export_table(*report), reference_line), ElementsAre("10|11|0", "20|22|0"));

    describe_tax_tables({"s130|s130|"});
    EXPECT_THAT(lines_of(hooks_of(*report).export_fns(export_table(*report)).at("s130"),
                         {col::str_num, kr_name, ColumnName(u"naimpok")}),
                ElementsAre("20|Имущ|1"));
    EXPECT_THAT(lines_numbered(with_marked_sub_lines(report->rows()), {102, 190}, {col::bal_name}),
                ElementsAre("- залог", "Невыясненные поступления прошлых лет"));
}

}  // namespace
}  // namespace zelmina
