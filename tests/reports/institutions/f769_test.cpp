#include <QDir>

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/budget_codes.h"
#include "calc/debt_terms.h"
#include "calc/postings/posting_fields.h"
#include "calc/reporting_threshold.h"
#include "calc/scheme_options.h"
#include "dictionaries/editor.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/consolidation.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/folders.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

using namespace debt_col;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string supplies = "00008010000000000244", fee = "00000000000000000130";
const Columns entered{dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c77, c9, c12};
const Columns shown{col::kod, kodbk, c2, c55, c77, c9, c12, col::id};

class Form769 : public ReportsTest {
protected:
    // Of no month yet, unless the postings (month, instruction, debit, credit, amount) are given.
    void give_turnover_file(int org_id, const Lines& postings = {}) {
        using namespace post;
        const QString inn = folder().read(u"org").first(col::inn, equals(col::id, org_id)).value();
        const QString file = turnover_file(main_fil(context, inn).dfoxusf, inn);
        QDir().mkpath(QFileInfo(file).path());
        Table rows = table_of({text_field(mes, 2), text_field(prik, 4), text_field(nd, 12), text_field(nk, 12),
                               amount_field(gsum), text_field(col::inn, 12)},
                              postings);
        rows.fill(col::inn, inn);
        write_dbf(file, rows);
    }
};

TEST_F(Form769, LinesOfOneCodeMergeUnderTheTotalsOfTheirAccounts) {
    // Two counterparties' advances of one code; one of them has last year's figure, which goes to a line without a
    // code. Without a turnover file the debt at the end is what the others make of it.
    store(u"g_769", school, entered,
          {"д|1|2|020626000|" + supplies + "|100|50|30|0|80", "д|1|2|020626000|" + supplies + "|100|50|30|0|0",
           "д|1|1|020531000|" + fee + "|40|0|0|0|0"});
    const auto report = open("0503769.1_д");
    // An advance that falls other than by settlements in kind is marked (G and Q, so 5); its totals are not.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("020531000|" + fee + "|40|0|0|40|0|0", "Итого по коду счета: 020531000||40|0|0|40|0|0",
                            "Итого по коду синтетического счета: 020500000||40|0|0|40|0|0", "020626000||0|0|0|0|80|0",
                            "020626000|" + supplies + "|200|100|60|240|0|5",
                            "Итого по коду счета: 020626000||200|100|60|240|80|0",
                            "Итого по коду синтетического счета: 020600000||200|100|60|240|80|0",
                            "Всего задолженности||240|100|60|280|80|0"));
}

TEST_F(Form769, PayablesTotalTheAccountsOfResultsApart) {
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c77, c10},
          {"к|1|1|040140130|" + fee + "|0|50|0|3",       // its mask closes the long-term debt
           "к|1|2|030226000|" + supplies + "|10|0|0|5",  //
           // Not a payable of the chart (4), nor of the group of incomes that 205 21 takes (8), and long-term (I, 5).
           "к|1|1|020521000|" + fee + "|7|0|0|7"});
    const auto report = open("0503769.1_к");
    EXPECT_THAT(
        lines_of(report->rows(), {col::kod, c9, c10, col::id}),
        ElementsAre("020521000|7|7|485", "Итого по коду счета: 020521000|7|7|0",
                    "Итого по коду синтетического счета: 020500000|7|7|0", "030226000|10|5|0",
                    "Итого по коду счета: 030226000|10|5|0", "Итого по коду синтетического счета: 030200000|10|5|0",
                    "Всего задолженности|17|12|0", "040140130|50|0|0", "Всего по счету 040140000|50|0|0"));
}

TEST_F(Form769, TheSchemesSettingsOfCodesDecideWhichCodesAreWrong) {
    // A fee under a code without a section, an advance without a code, and one on no section of the chart's.
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2},
          {"д|1|1|020531000|" + fee + "|40", "д|1|2|020626000||5", "д|1|0|020626000||7"});
    const std::string no_code(20, '0');
    const struct {
        const char* settings;
        int income_digits;
        bool with_codes;
        Lines expected;  // kodbk and id of the three lines
    } cases[] = {
        // Incomes kept to their full length need no section; the line of no section is on no account's.
        {"as delivered", 17, true, {fee + "|0", "|3", no_code + "|4"}},
        // Incomes kept by their section need one.
        {"incomes by section", 4, true, {fee + "|3", "|3", no_code + "|4"}},
        // Without codes no code is wrong, and the account still decides.
        {"without codes", 17, false, {fee + "|0", "|0", no_code + "|4"}},
    };
    for (const auto& [settings, income_digits, with_codes, expected] : cases) {
        SCOPED_TRACE(settings);
        set_option(u"templ769", scheme_col::kol_zn, income_digits,
                   [](ConstRow line) { return line[rasdeln] == 1 && line[col::rasdel] == 1; });
        set_option(u"templ769", scheme_col::voc_bk, with_codes);
        EXPECT_THAT(lines_of(details_of(*open("0503769.1_д")), {kodbk, col::id}),
                    ElementsAre(expected[0], expected[1], expected[2]));
    }
}

TEST_F(Form769, AnAdvanceSettledOtherwiseThanInKindIsMarkedOnce) {
    // 10 came in kind, 5 went in money: one digit 1 for the kind, letters G and Q for the money, and so digit 5.
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c55, c6, c77, c8},
          {"д|1|2|020626000|" + supplies + "|10|10|5|0"});
    const auto report = open("0503769.1_д");
    const Table details = details_of(*report);
    const ConstRow advance = details.front();
    EXPECT_EQ(advance[c9], 5);
    EXPECT_EQ(advance[col::id], 15);
    EXPECT_EQ(cell_marks(advance), "GQ");
}

TEST_F(Form769, IncomesOfTheYearAreInNoTotal) {
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c55},
          {"к|1|1|040110130|" + fee + "|0|50", "к|1|2|030226000|" + supplies + "|10|0"});
    EXPECT_THAT(
        lines_of(open("0503769.1_к")->rows(), {col::kod, c9}),
        ElementsAre("030226000|10", "Итого по коду счета: 030226000|10",
                    "Итого по коду синтетического счета: 030200000|10", "Всего задолженности|10", "040110130|50"));
}

TEST_F(Form769, ANewReportOpensWithLastYearsDebtsOfDecemberAndOfTheSameMonth) {
    // Without last year's folder the user picks the accounts at once.
    dialogs.will_pick(std::nullopt);
    open("0503769.1_д")->create();
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Chet1");

    const StarterFolder before;
    YearFolder last_year(before.year_path(), {.durable = false});
    const auto last_years = [&](const Lines& lines) {
        last_year.transact([&](Transaction& change) {
            change.replace(u"org", {},
                           rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark},
                                   {"8|7700000001|БД", "9|7700000001|ПДД"}));
            change.replace(
                u"g_769", {},
                rows_of(folder().structure(u"g_769"),
                        {col::org_id, col::month_n, dk, rasdeln, rasdell, col::kod, kodbk, c9, c10, c11}, lines));
        });
    };
    context.settings.qmembase.puthpg_bas = before.year_path();
    const std::string chapters = "90108010000000000244";  // the scheme keeps no administrator
    const std::string december = "8|12|д|1|2|020626000|" + chapters + "|70|0|20";
    const struct {
        const char* what;
        Lines last_year;
        Lines expected;  // kod, kodbk, c2, c4, c9, c12 of the lines
    } cases[] = {
        // Another kind of support, the other side and another month are not carried.
        {"December only",
         {december, "9|12|д|1|2|020626000|" + chapters + "|1000|0|0", "8|12|к|1|2|030226000|" + chapters + "|5|0|0",
          "8|11|д|1|2|020626000|" + chapters + "|3|0|0"},
         {"020626000|" + supplies + "|70|20|70|0"}},
        // Last year's debt of the same date goes to a line of its own, without a code.
        {"and March",
         {december, "8|3|д|1|2|020626000|" + chapters + "|50|0|0"},
         {"020626000||0|0|0|50", "020626000|" + supplies + "|70|20|70|0"}},
    };
    for (const auto& [what, lines, expected] : cases) {
        SCOPED_TRACE(what);
        last_years(lines);
        const auto report = open("0503769.1_д");
        dialogs.will_answer("Выполнить перенос остатков", Answer::yes);
        report->create();
        EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c4, c9, c12}),
                    testing::ElementsAreArray(expected));
    }
}

TEST_F(Form769, ThePrintBy33nHasNoComparisonWithLastYearOnTheAccounts) {
    set_scheme_options(u"templ769", "voc_33");
    store(u"g_769", school, entered,
          {"д|1|1|020531000|" + fee + "|40|0|0|0|0", "д|1|2|020626000|" + supplies + "|10|0|0|0|4"});
    const auto report = open("0503769.1_д");
    // Each account under the digit of the budget's activity; last year's 4 stays on the synthetic and grand totals
    // alone, and the line that held nothing else is not printed.
    EXPECT_THAT(lines_of(report->print_proc(report->rows()).tables.at(0), {col::kod, c2, c12}),
                ElementsAre("120531000|40|0", "Итого по коду счета: 120531000|40|0",
                            "Итого по коду синтетического счета: 120500000|40|0", "120626000|10|0",
                            "Итого по коду счета: 120626000|10|0", "Итого по коду синтетического счета: 120600000|10|4",
                            "Всего задолженности|50|4"));
}

TEST_F(Form769, ALineIsAddedUnderADetailOnlyAndAnEmptyReportOffersTheAccounts) {
    dialogs.will_pick(std::nullopt);
    open("0503769.1_д")->add_row(std::nullopt);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Chet1");

    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|10|0|0|0|0"});
    const auto report = open("0503769.1_д");
    const std::size_t lines = report->rows().size();
    report->add_row(report->rows().find(equals(col::rasdel, 7))->index());
    EXPECT_EQ(report->rows().size(), lines);
    report->add_row(report->rows().find(is_detail)->index());
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, rasdell, kodbk, c2}),
                ElementsAre("020626000|2|" + supplies + "|10", "020626000|2||0"));
}

TEST_F(Form769, TheFounderSumsItsInstitutionsCodesWithoutTheAdministratorsThatTheSchemeLeavesOut) {
    // One fee under the chapter's administrator and under none, and an advance under the chapter's administrator;
    // the scheme keeps no administrator.
    store(u"g_769", school, entered,
          {"д|1|1|020531000|90100000000000000130|40|0|0|0|0", "д|1|2|020626000|90108010000000000244|10|0|0|0|0"});
    store(u"g_769", library, entered, {"д|1|1|020531000|" + fee + "|2|0|0|0|0"});
    const auto report = open("0503769.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2}),
                ElementsAre("020531000|" + fee + "|42", "020626000|" + supplies + "|10"));
}

// Other settlements carry no code in the founder's sum, though a member's report held one: the two members' debts
// make one line.
TEST_F(Form769, TheFounderSumsOtherSettlementsWithoutACode) {
    constexpr FlagColumn show_flag2{u"show_flag2"};
    put(u"pbchet1", {col::chet, col::rasdel, show_flag2}, {"020531000|1|T", "021005000|1|T"});
    store(u"g_769", school, entered, {"д|1|1|021005000|00000000000000000130|5|0|0|5|0"});
    store(u"g_769", library, entered, {"д|1|1|021005000|00000000000000000000|7|0|0|7|0"});
    const auto report = open("0503769.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2}), ElementsAre("021005000|00000000000000000000|12"));
}

// The budget's own consolidated report has no codes: the institutions' lines of one account under two codes make
// one line, which no check of codes marks.
TEST_F(Form769, TheBudgetsOwnReportSumsEachAccountWithoutCodes) {
    consolidate_as_budget();
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "2|7700000002|БД", "4|901|БД"});
    store(u"g_769", school, entered,
          {"д|1|1|020531000|" + fee + "|40|0|0|40|0", "д|1|2|020626000|" + supplies + "|10|0|0|10|0"});
    store(u"g_769", library, entered, {"д|1|1|020531000|00000000000000000120|2|0|0|2|0"});
    const auto report = open("0503769.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c9, col::id}),
                ElementsAre("020531000||42|42|0", "020626000||10|10|0"));
}

// A line saved without its code, as the picker of accounts adds it, is summed with the lines of no code: the founder
// has one line of twenty zeros, not a code with blanks in it.
TEST_F(Form769, TheFounderSumsALineSavedWithoutACodeAsTheLinesOfNoCode) {
    store(u"g_769", school, entered, {"д|1|2|020626000||10|0|0|10|0"});
    store(u"g_769", library, entered, {"д|1|2|020626000|00000000000000000000|5|0|0|5|0"});
    const auto report = open("0503769.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, rasdell, kodbk, c2, c9}),
                ElementsAre("020626000|2|00000000000000000000|15|15"));
}

// A calculation that finds nothing of its side, from the postings or in the members' reports, leaves the lines that
// the user has typed.
TEST_F(Form769, ACalculationThatFindsNoDebtsOfItsSideKeepsTheLinesTyped) {
    const std::string typed = "д|1|2|020626000|" + supplies + "|100|0|0|100|0";
    // The school is kept on a subsidy of its task. Taxes accrued in March: a payable, of no account that the debtors'
    // side takes.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|ГМЗ|", "2|7700000002|БД|", "4|901|БД|0"});
    give_turnover_file(school, {"03|33|440120211|430301730|70"});
    store(u"g_769", school, entered, {typed});
    const auto report = open("0503769.1_д");
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c9}),
                ElementsAre("020626000|" + supplies + "|100|100"));

    store(u"g_769", chief, entered, {typed});
    store(u"g_769", school, entered, {"к|1|2|030226000|" + supplies + "|10|0|0|10|0"});
    const auto founders = open("0503769.1_д", chief);
    founders->calculate();
    EXPECT_THAT(lines_of(details_of(*founders), {col::kod, kodbk, c2}), ElementsAre("020626000|" + supplies + "|100"))
        << "no institution has saved receivables";
    EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(HasSubstr("нет данных"))));
}

// Interest on a deposit of an institution's earnings is a receivable of its own account, accrued and paid within the
// month. The monetary parts hold only what went through the accounts of money, which the cash-flow report pays out:
// an accrual stands in the total alone, since a receivable of incomes keeps no part settled otherwise.
TEST_F(Form769, InterestOnADepositIsAReceivableOfItsEarnings) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ПДД"});
    give_turnover_file(school, {"03|33|220524000||500", "03|33|220524560|240110124|4000",
                                "03|33|220524560|220111610|200", "03|33|220111510|220524660|3800"});
    const auto report = open("0503769.1_д");
    report->calculate();
    // 500 owed at the start, 4 000 accrued and 200 paid back to the bank, 3 800 received in money: 900 owed at the
    // end; of the increase only the 200 paid back went through the accounts of money.
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c2, c55, c5, c6, c77, c7, c8, c9}),
                ElementsAre("020524000|500|4200|200|0|3800|3800|0|900"));
}

// The save warns of a wrong code only on a line whose code is all that is wrong with it: a line with further faults
// shows them in its cells and passes without the warning.
TEST_F(Form769, AWrongCodeWarnsAtTheSaveOnlyWhereItIsTheLinesOnlyFault) {
    give_turnover_file(school);
    const auto warned = [](const Outcome& saved) {
        return std::ranges::any_of(saved.messages,
                                   [](const auto& message) { return message.text.contains(u"Не заполнен код БК"); });
    };
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c6, c77, c8, c9},
          {"д|1|2|020626000|" + supplies + "|100|50|10|30|30|100",  // the balance is broken (7); in kind (1)
           "д|1|2|020626000|00000000000000000000|5|0|0|0|0|5"});    // no code (3), so no ending (8)
    // The zeros' section and kind, 0000 and 000, are those of a purchase of financial assets, a pair that `pril6`
    // admits: the row is not marked for its pair.
    auto report = open("0503769.1_д");
    EXPECT_THAT(lines_of(details_of(*report), {kodbk, col::id}),
                ElementsAre("00000000000000000000|38", supplies + "|71"));
    Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    EXPECT_FALSE(warned(saved));
    EXPECT_EQ(stored(u"g_769").count(is_detail), 2u);

    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c9},
          {"д|1|2|020626000||5|5",  // an expense without its code, and nothing else wrong
           "д|1|2|020626000|" + supplies + "|100|100"});
    report = open("0503769.1_д");
    EXPECT_THAT(lines_of(details_of(*report), {kodbk, col::id}), ElementsAre("|3", supplies + "|0"));
    saved = report->save_click();
    EXPECT_TRUE(saved.done);  // a warning, not a refusal
    EXPECT_TRUE(warned(saved));
    EXPECT_EQ(stored(u"g_769").count(is_detail), 2u);
}

// Every row that an import leaves out is listed, a row without a code as well as one with it.
TEST_F(Form769, AnImportListsEveryAccountThatItLeavesOut) {
    const auto report = open("0503769.1_д");
    Table rows = export_table(*report);
    rows.append({{dk, u"д"_s},
                 {rasdeln, 1},
                 {rasdell, 1},
                 {col::kod, u"020531000"_s},
                 {kodbk, QString::fromStdString(fee)},
                 {c9, 40}});
    // Taxes withheld are no receivables, whether the line has a code or not.
    rows.append({{dk, u"д"_s}, {rasdeln, 1}, {rasdell, 2}, {col::kod, u"030301000"_s}, {c9, 7}});
    const Outcome outcome = report->take_imported(rows, {});
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c9}), ElementsAre("020531000|40"));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages.front().text,
              "В отчет 0503769 не будут включены счета, недопустимые для дебиторской задолженности: 130301000");
}

// An imported report keeps the accounts of results of either side, as the totals admit them: they are checked and
// totalled apart there, not refused.
TEST_F(Form769, AnImportKeepsTheAccountsOfResultsOnEitherSide) {
    for (const char* side : {"д", "к"}) {
        SCOPED_TRACE(side);
        const auto report = open(QString("0503769.1_") + side);
        Table rows = export_table(*report);
        rows.append({{dk, QString(side)},
                     {rasdeln, 1},
                     {rasdell, 1},
                     {col::kod, u"040140131"_s},
                     {kodbk, QString::fromStdString(fee)},
                     {c9, 5}});
        const Outcome outcome = report->take_imported(rows, {});
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_THAT(lines_of(details_of(*report), {col::kod, c9}), ElementsAre("040140131|5"));
    }
}

// A view of the institutions side by side, or of the months, shows their lines and the grand total, not the totals of
// the accounts.
TEST_F(Form769, TheViewsSideBySideHoldTheLinesAndTheGrandTotal) {
    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|100|50|30|120|0"});
    store(u"g_769", library, entered, {"д|1|2|020626000|" + supplies + "|10|5|3|12|0"});
    // As the institutions save them, with their totals.
    for (const int member : {school, library}) open("0503769.1_д", member)->save_click();
    const Consolidation svod = consolidated("0503769.1_д", {.layout = Layout::by_organisation, .amount = c9});
    EXPECT_THAT(lines_of(svod.rows, {col::kod, cross_column(0), cross_column(school), cross_column(library)}),
                ElementsAre("020626000|132|120|12", "Всего задолженности|132|120|12"));
    const Consolidation by_month = consolidated("0503769.1_д", {.layout = Layout::by_month, .amount = c9});
    EXPECT_THAT(lines_of(by_month.rows, {col::kod, cross_column(march)}),
                ElementsAre("020626000|132", "Всего задолженности|132"));
}

// A view sums the debts at the end as the institutions saved them: where a balance does not follow from the
// turnovers, the view marks the line and keeps the figure, though the view itself has no turnover file.
TEST_F(Form769, AViewKeepsTheSavedDebtsAtTheEnd) {
    // 100 + 50 - 30 would be 120; the school's postings closed its advances with 90.
    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|100|50|30|90|0"});
    store(u"g_769", library, entered, {"д|1|2|020626000|" + supplies + "|10|5|3|12|0"});
    const Consolidation svod = consolidated("0503769.1_д", {.layout = Layout::linear});
    EXPECT_THAT(lines_of(svod.rows, {col::kod, c2, c55, c77, c9, col::id}),
                ElementsAre("020626000|110|55|33|102|75", "Итого по коду счета: 020626000|110|55|33|102|7",
                            "Итого по коду синтетического счета: 020600000|110|55|33|102|7",
                            "Всего задолженности|110|55|33|102|7"));
}

TEST_F(Form769, APackageWithoutTotalsOfTurnoversHoldsThemInTheMonetaryParts) {
    // A total that sums to nothing is a total all the same: +100 on one line and -100 on another.
    const struct {
        const char* c55_first;
        const char* c55_second;
        Lines expected;  // c55 and c5 of the two lines
    } cases[] = {{"0", "0", {"40|0", "7|0"}}, {"100", "-100", {"100|40", "-100|7"}}};
    for (const auto& [c55_first, c55_second, expected] : cases) {
        SCOPED_TRACE(c55_first);
        const auto report = open("0503769.1_д");
        Table rows = rows_of(export_table(*report), {dk, rasdeln, rasdell, col::kod, kodbk, c55, c5},
                             {"д|1|2|020626000|" + supplies + "|" + c55_first + "|40",
                              "д|1|1|020531000|" + fee + "|" + c55_second + "|7"});
        report->take_imported(rows, {});
        EXPECT_THAT(lines_of(details_of(*report), {c55, c5}), testing::UnorderedElementsAreArray(expected));
    }
}

// The tax service reads the lines from the highest account down: the report's total first, then each account's total
// before its lines, and a synthetic account's total after its accounts.
TEST_F(Form769, TheTaxServicesTableRunsFromTheHighestAccountDown) {
    put(u"fil_fns", {ColumnName(u"imf1"), ColumnName(u"imf2"), ColumnName(u"usl")},
        {"f769|f769_111|rasdeln = 1 .and. dk = \"д\""});
    store(u"g_769", school, entered,
          {"д|1|1|020531000|" + fee + "|40|0|0|40|0", "д|1|2|020626000|" + supplies + "|10|0|0|10|0",
           "д|1|2|020626000|00008010000000000226|5|0|0|5|0"});
    const auto report = open("0503769.1_д");
    const Table table = hooks_of(*report).export_fns(export_table(*report)).at("f769_111");
    // The two codes of the advances are one line of their account.
    EXPECT_THAT(lines_of(table, {chet, col::rasdel, col::kod, c2}),
                ElementsAre("99999|7|Всего задолженности|55", "020626000|4|Итого по коду счета: 020626000|15",
                            "020626000|0|020626000|15", "020600000|3|Итого по коду синтетического счета: 020600000|15",
                            "020531000|4|Итого по коду счета: 020531000|40", "020531000|0|020531000|40",
                            "020500000|3|Итого по коду синтетического счета: 020500000|40"));
}

TEST_F(Form769, AnExpenseCodeIsPickedAsTheSchemeKeepsIt) {
    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|100|0|0|100|0"});
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid},
        {"901|0702|0110100590|244", "901|0702|0110100590|111", "901|0801|0220100590|244"});
    const auto report = open("0503769.1_д");
    const Columns parts{col::ved, col::rasd, col::cst, col::vid};
    dialogs.will_pick(
        table_of({text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 9)},
                 {"000|0702|0000000000|244"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, kodbk);
    // With four characters of expenses kept, the list has the administrator "000", the section and the kind, and
    // only kinds that advances admit: no wages.
    ASSERT_FALSE(dialogs.pick_requests.empty());
    EXPECT_THAT(lines_of(dialogs.pick_requests.back().rows.value(), parts),
                ElementsAre("000|0702|0000000000|244", "000|0801|0000000000|244"));
    EXPECT_EQ(details_of(*report).front()[kodbk], "00007020000000000244");

    // The classifier's picker shows the offered codes by their parts.
    const DictionaryEditor picker(context, dialogs.pick_requests.back());
    Columns columns;
    for (const CatalogColumn& column : picker.columns()) columns.push_back(column.name());
    EXPECT_THAT(columns, testing::IsSupersetOf(parts));
}

// Codes added from the classifier put the cursor on the line they make, where its amounts are typed next.
TEST_F(Form769, AnAddedCodeTakesTheCursorToItsLine) {
    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|100|0|0|100|0"});
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid}, {"901|0702|0110100590|244"});
    const auto report = open("0503769.1_д");
    dialogs.will_pick(
        table_of({text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 9)},
                 {"000|0702|0000000000|244"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome added = report->add_codes(report->rows().find(is_detail)->index(), kodbk);
    ASSERT_TRUE(added.focus);
    EXPECT_EQ(lines_of(report->rows().take(std::vector{*added.focus}), {col::kod, rasdell, kodbk, c2}),
              Lines{"020626000|2|00007020000000000244|0"});
}

TEST_F(Form769, AnImportedTableTakesTheSectionsOfItsCodes) {
    const struct {
        ImportSource source;
        Lines rows;      // kod, kodbk, chet, c2, c55, c12
        Lines expected;  // kod, rasdell, kodbk, c2, c55, str_num
    } cases[] = {
        // A code and its account in one text, and a total of a synthetic account, which is left out.
        {ImportSource::parus,
         {"00000000000000130 020531000|||40|5|0", "Итого по синтетическому счету 020500000|||40|5|0"},
         {"020531000|1|" + fee + "|40|5|100"}},
        // 401 60 holds expenses whatever its code ends in; a line without a code holds only last year's figure.
        {ImportSource::keysystems,
         {"040160000|00000000000000000999||0|5|0", "020531000|||7|0|0", "020531000|||0|0|3"},
         {"040160000|2|00000000000000000999|0|5|100", "020531000|1||0|0|100"}},
    };
    for (const auto& [source, rows, expected] : cases) {
        SCOPED_TRACE(int(source));
        const auto report = open("0503769.1_к");
        ImportPreview preview{rows_of(export_table(*report), {col::kod, kodbk, chet, c2, c55, c12}, rows)};
        hooks_of(*report).import_preview(preview, {.source = source});
        EXPECT_THAT(lines_of(preview.rows, {col::kod, rasdell, kodbk, c2, c55, col::str_num}),
                    testing::ElementsAreArray(expected));
    }
}

// A file of 1C takes the section of the chart only for a code of zeros: a code of a high administrator, beyond any
// machine word, keeps the section of its kind of expense.
TEST_F(Form769, AnImportFrom1CTakesTheChartsSectionOnlyForACodeOfZeros) {
    constexpr FlagColumn show_flag2{u"show_flag2"};
    put(u"pbchet1", {col::chet, col::rasdel, show_flag2}, {"030226000|12|T"});
    const auto report = open("0503769.1_к");
    ImportPreview preview{rows_of(export_table(*report), {col::kod, kodbk, c2, c55},
                                  {"030226000|90108010000000000244|40|5", "030226000|00008010000000000244|7|1",
                                   "030226000|00000000000000000000|3|2"})};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::one_c_other});
    EXPECT_THAT(lines_of(preview.rows, {col::kod, rasdell, kodbk, c2, c55}),
                ElementsAre("030226000|2|90108010000000000244|40|5", "030226000|2|" + supplies + "|7|1",
                            "030226000|1|00000000000000000000|3|2"));
}

// A line picked for a new account or code, wherever the cursor stood, is an ordinary line: picked from a total, it
// takes none of the total's line number, and meets the same account picked from a detail as one line.
TEST_F(Form769, APickedLineIsAnOrdinaryLineWhereverTheCursorStood) {
    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|10|0|0|0|0"});
    const auto report = open("0503769.1_д");
    const Table account = table_of({text_field(col::chet, 12), integer_field(col::rasdel)}, {"020531000|1"});
    const RowTest grand_total = equals(col::rasdel, 7), account_total = equals(col::rasdel, 4),
                  advance = [](ConstRow row) { return is_detail(row) && row[col::kod] == u"020626000"; };
    for (const RowTest& cursor : {grand_total, account_total, advance}) {
        dialogs.will_pick(account);
        dialogs.will_answer("Изменить схему отчета?", Answer::yes);
        report->add_codes(report->rows().find(cursor)->index(), col::kod);
    }
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, rasdell, kodbk, col::str_num}),
                ElementsAre("020531000|1||1", "020626000|2|" + supplies + "|1"));

    // A code added under an imported line, which keeps the import's number, is a line of the report's own.
    store(u"g_769", school, entered + Columns{col::str_num}, {"д|1|2|020626000|" + supplies + "|10|0|0|0|0|100"});
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid}, {"901|0702|0110100590|244"});
    const auto imported = open("0503769.1_д");
    dialogs.will_pick(
        table_of({text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 9)},
                 {"000|0702|0000000000|244"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    imported->add_codes(imported->rows().find(is_detail)->index(), kodbk);
    EXPECT_THAT(lines_of(details_of(*imported), {kodbk, col::str_num}),
                ElementsAre("00007020000000000244|1", supplies + "|100"));
}

TEST_F(Form769, ThePickersOfferWhatTheLineAdmits) {
    // An advance's account is replaced by another account of expenses, and the advance keeps its code.
    store(u"g_769", school, entered, {"д|1|2|020626000|" + supplies + "|10|0|0|0|0"});
    const auto report = open("0503769.1_д");
    dialogs.will_pick(table_of({text_field(col::chet, 12), integer_field(col::rasdel)}, {"020634000|2"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(report->rows().find(is_detail)->index(), col::kod);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    const Table accounts = dialogs.pick_requests[0].rows.value();
    EXPECT_TRUE(accounts.any(equals(col::rasdel, 2)));
    EXPECT_FALSE(accounts.any([](ConstRow account) { return account[col::rasdel] != 2; }));
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, chet, kodbk}), ElementsAre("020634000|020634000|" + supplies));

    // Payments to budgets offer the code without a section or kind among the expenses.
    store(u"g_769", school, entered, {"к|1|2|030406000|" + supplies + "|10|0|0|0|0"});
    const auto payables = open("0503769.1_к");
    dialogs.will_pick(std::nullopt);
    payables->replace_code(payables->rows().find(is_detail)->index(), kodbk);
    ASSERT_EQ(dialogs.pick_requests.size(), 2u);
    EXPECT_TRUE(dialogs.pick_requests[1].rows.value().any(
        [](ConstRow code) { return expense_code(code) == QString(20, u'0'); }));
}

// With incomes kept to their section, a fee is offered under each section of the directory in the order of their
// codes, with the КОСГУ that the account admits; an account that admits none is offered each section alone.
TEST_F(Form769, AnIncomeBySectionIsOfferedUnderEachSectionInTheOrderOfTheirCodes) {
    set_option(u"templ769", scheme_col::voc_adm, false);
    set_option(u"templ769", scheme_col::kol_zn, 4,
               [](ConstRow line) { return line[rasdeln] == 1 && line[col::rasdel] == 1; });
    put(u"dohod", {col::kod, col::k_name, col::calc_mark},
        {"18210102010011000110|Налог на доходы физических лиц|F",
         "90111302995050000130|Прочие доходы от компенсации затрат|F"});
    // a section added by the user stands last in the directory
    put(u"rasdel", {col::rasd, col::r_name, col::calc_mark},
        {"0000|Раздел не указан|F", "0703|Дополнительное образование детей|F", "0701|Дошкольное образование|F"});
    const struct {
        std::string account;
        Lines offered;
    } cases[] = {
        {"020531000", {"00000000000000000130", "00007010000000000130", "00007030000000000130"}},
        // 205 41 has no admitted КОСГУ among the incomes
        {"020541000", {"00000000000000000000", "00007010000000000000", "00007030000000000000"}},
    };
    for (const auto& [account, offered] : cases) {
        SCOPED_TRACE(account);
        store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2},
              {"д|1|1|" + account + "|00007030000000000130|200"});
        const auto report = open("0503769.1_д");
        dialogs.pick_requests.clear();
        dialogs.will_pick(std::nullopt);
        report->replace_code(report->rows().find(is_detail)->index(), kodbk);
        ASSERT_EQ(dialogs.pick_requests.size(), 1u);
        EXPECT_THAT(lines_of(dialogs.pick_requests[0].rows.value(), {col::kod}), testing::ElementsAreArray(offered));
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace debt_col;
using testing::ElementsAre;

const std::string expenses = "00008010000000000244";
constexpr TextColumn arose{u"c3"}, due{u"c4"}, party_inn{u"c5"}, party_name{u"c6"}, reason{u"c7"}, explanation{u"c8"};

class Form769Overdue : public ReportsTest {
protected:
    Form769Overdue() {
        // A city district's chief administrator, whose level the threshold of 100 roubles names.
        context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::city_district);
        set_option(u"templ769", scheme_col::limit, 100, equals(rasdeln, 2));
        set_option(u"templ769", scheme_col::niveau, u"04"_s, equals(rasdeln, 2));
        store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c9, c11},
              {"д|1|2|020626000|" + expenses + "|300|150", "д|1|2|020626560|" + expenses + "|60|50",
               "д|1|1|020531000|00000000000000000130|100|100",  // no more than the threshold
               "д|1|1|020531000|00000000000000000130|0|0", "к|1|2|030226000|" + expenses + "|70|70"});
    }
};

TEST_F(Form769Overdue, TheOverdueDebtsOfPartOneAboveTheThresholdKeepWhatTheUserTyped) {
    // The creditors' part of the same account and code was saved with other details, which stay on their side. The
    // debtor's name is not taken over.
    store(u"g2_769", school,
          {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn, party_name, reason, explanation},
          {"д|2|2|020626000|" + expenses + "|200|032025|062025|7701000001|Подрядчик|01|Не поставлено",
           "к|2|2|020626000|" + expenses + "|1|012025|022025|7702000002|Другой|02|Иное"});
    const auto report = open("0503769.2_д");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(),
                         {col::kod, kodbk, col::c[2], arose, due, party_inn, party_name, reason, explanation, col::id}),
                ElementsAre("020626000|" + expenses + "|200|032025|062025|7701000001||01|Не поставлено|0",
                            "Всего||200|||||||0"));
}

// The founder's sums of its institutions' debts are what the threshold weighs: 60 + 50 stays, 80 + 20 is no more than
// the limit.
TEST_F(Form769Overdue, TheThresholdWeighsTheFoundersSums) {
    const Columns typed{dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn};
    store(u"g2_769", school, typed,
          {"д|2|2|020626000|" + expenses + "|60|032025|062025|7701000001",
           "д|2|2|020626000|" + expenses + "|80|032025|062025|7701000002"});
    store(u"g2_769", library, typed,
          {"д|2|2|020626000|" + expenses + "|50|032025|062025|7701000001",
           "д|2|2|020626000|" + expenses + "|20|032025|062025|7701000002"});
    const auto report = open("0503769.2_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {party_inn, col::c[2]}), ElementsAre("7701000001|110"));
}

// The founder cuts its institutions' codes before it sums them: two debts of one debtor whose expense codes meet once
// cut to the section and subsection are one debt of 60 + 70, which the threshold keeps, not two that it leaves out.
TEST_F(Form769Overdue, TheFounderSumsTheDebtsWhoseCodesMeetOnceCut) {
    const auto of_expenses = [](ConstRow line) { return line[rasdeln] == 2 && line[col::rasdel] == 2; };
    set_option(u"templ769", scheme_col::voc_bk, true, equals(rasdeln, 2));
    set_option(u"templ769", scheme_col::kol_zn, 4, of_expenses);
    set_option(u"templ769", FlagColumn(u"voc_kosgu"), true, of_expenses);
    const Columns typed{dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn};
    store(u"g2_769", school, typed, {"д|2|2|020626000|00008010110000000244|60|032025|062025|7701000001"});
    store(u"g2_769", library, typed, {"д|2|2|020626000|00008010220000000244|70|032025|062025|7701000001"});
    const auto report = open("0503769.2_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, party_inn, col::c[2]}),
                ElementsAre("020626000|" + expenses + "|7701000001|130"));
}

// The payables of part 1 hold accounts of class 4, whose overdue debts the institutions list in part 2 too; the
// founder sums them with the others: 300 + 200 on 302 26, and 150 of the school's on 401 60.
TEST_F(Form769Overdue, TheFounderTakesThePayablesOfClassFourWithTheOthers) {
    const Columns typed{dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn};
    store(u"g2_769", school, typed,
          {"к|2|2|030226000|" + expenses + "|300|032025|062025|7701000001",
           "к|2|2|040160000|" + expenses + "|150|032025|062025|7701000002",
           "д|2|2|020626000|" + expenses + "|400|032025|062025|7701000001"});
    store(u"g2_769", library, typed, {"к|2|2|030226000|" + expenses + "|200|032025|062025|7701000001"});
    const auto report = open("0503769.2_к", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, party_inn, col::c[2]}),
                ElementsAre("030226000|7701000001|500", "040160000|7701000002|150"));
}

// Side by side, the institutions' debts are compared with what they saved, whatever "!" says: the library's total
// of 25 lags behind its debt of 30, so the founder's total strays from the saved ones (60 + 25) by 5.
TEST_F(Form769Overdue, TheViewSideBySideComparesTheSavedTotals) {
    const Columns typed{dk,        rasdeln, rasdell, col::rasdel, col::kod,      kodbk,
                        col::c[2], arose,   due,     party_inn,   col::calc_mark};
    const std::string debt = "д|2|2|0|020626000|" + expenses + "|";
    const std::string rest = "|032025|062025|7701000001|F";
    store(u"g2_769", school, typed, {debt + "60" + rest, "д|2|0|4|Всего||60||||T"});
    store(u"g2_769", library, typed, {debt + "30" + rest, "д|2|0|4|Всего||25||||T"});
    for (const bool anew : {true, false}) {
        SCOPED_TRACE(anew);
        const Consolidation svod = consolidated(
            "0503769.2_д", {.layout = Layout::by_organisation, .amount = col::c[2], .options = {.ks_check = anew}});
        EXPECT_THAT(lines_of(svod.rows, {col::kod, cross_column(0), cross_column(-1), cross_column(-2),
                                         cross_column(school), cross_column(library)}),
                    ElementsAre("020626000|90|90|0|60|30", "Всего|90|85|5|60|25"));
    }
}

TEST_F(Form769Overdue, ARecalculatedDebtTakesTheDetailsOfItsFirstSavedRow) {
    const Columns typed{dk,    rasdeln, rasdell,   col::kod,   kodbk,  col::c[2],
                        arose, due,     party_inn, party_name, reason, explanation};
    const std::string saved = "д|2|2|020626000|" + expenses + "|";
    const struct {
        const char* what;
        Lines rows;
        std::string line;
    } cases[] = {
        // split by the user: one debt again, with part 1's amount and the first row's details but not its name
        {"split",
         {saved + "120|032025|062025|7701000001|Подрядчик|01|Не поставлено",
          saved + "80|042025|072025|7702000002|Другой|02|Иное"},
         "200|032025|062025|7701000001||01|Не поставлено"},
        // the first row as saved, though another's dates come before its own
        {"split, the first row later",
         {saved + "120|102025|112025|7701000001|Подрядчик|01|Не поставлено",
          saved + "80|092025|122025|7702000002|Другой|02|Иное"},
         "200|102025|112025|7701000001||01|Не поставлено"},
        // without a reason the explanation is not taken
        {"no reason", {saved + "200|032025|062025|7701000001|Подрядчик||Пояснение"}, "200|032025|062025|7701000001|||"},
    };
    for (const auto& [what, rows, line] : cases) {
        SCOPED_TRACE(what);
        store(u"g2_769", school, typed, rows);
        const auto report = open("0503769.2_д");
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::c[2], arose, due, party_inn, party_name, reason, explanation}),
                    ElementsAre(line));
    }
}

TEST_F(Form769Overdue, TheThresholdLeavesOutWhatIsNoMoreThanItToTheKopeck) {
    const std::string income = "|00000000000000000130|0|";
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c9, c11},
          {"д|1|1|020531000" + income + "100.01", "д|1|1|020532000" + income + "100", "д|1|1|020533000" + income + "-5",
           "д|1|1|020534000" + income + "0"});
    const struct {
        const char* niveau;
        Lines expected;
    } cases[] = {{"04", {"020531000|100.01", "Всего|100.01"}},
                 // a level that the scheme's code does not name: no threshold, and a negative debt is a debt
                 {"99", {"020531000|100.01", "020532000|100", "020533000|-5", "Всего|195.01"}}};
    for (const auto& [niveau, expected] : cases) {
        SCOPED_TRACE(niveau);
        set_option(u"templ769", scheme_col::niveau, QString(niveau), equals(rasdeln, 2));
        const auto report = open("0503769.2_д");
        report->calculate();
        EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[2]}), testing::ElementsAreArray(expected));
    }
}

// Another program's file: the controls and blanks of the account and of the INN go, a seventeen-character code gets
// the chief administrator in front only from Keysystems, whose layout it is, and "000" from the others.
TEST_F(Form769Overdue, AnotherProgramsFileIsCleanedOfControlsAndGetsItsAdministrator) {
    context.settings.qmembud.ved_bud = u"905"_s;
    set_option(u"templ769", scheme_col::voc_adm, true);
    set_option(u"templ769", scheme_col::voc_adm1, true);
    const Lines file{"0206\t26 560|08010000000000244|7701\t00 0001\r", "020531000|00000000000000000130|7702000002"};
    const struct {
        ImportSource source;
        std::string administrator;
    } cases[] = {{ImportSource::parus, "000"}, {ImportSource::one_c, "000"}, {ImportSource::keysystems, "905"}};
    for (const auto& [source, administrator] : cases) {
        SCOPED_TRACE(int(source));
        const auto report = open("0503769.2_д");
        const Table read = rows_of(export_table(*report), {col::kod, kodbk, party_inn}, file);
        ImportPreview preview{read};
        hooks_of(*report).import_preview(preview, {.source = source});
        EXPECT_THAT(lines_of(preview.rows, {col::kod, rasdell, kodbk, party_inn}),
                    ElementsAre("020626560|2|" + administrator + "08010000000000244|7701000001",
                                "020531000|1|00000000000000000130|7702000002"));
    }
}

// The account picker offers the accounts of the line's section; one of all three sections only where the admitted
// accounts of the form name it for the report's kind of support.
TEST_F(Form769Overdue, AnAccountOfThreeSectionsIsOfferedOnlyWhereTheAdmittedAccountsNameIt) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2]},
          {"д|2|2|020626000|" + expenses + "|200"});
    const auto report = open("0503769.2_д");
    const std::string vbd = report->vbd().toStdString();
    const std::string other = vbd == "1" ? "2" : "1";
    constexpr FlagColumn show_flag2{u"show_flag2"};
    constexpr TextColumn vfo{u"vfo"};
    put(u"pbchet1", {col::chet, col::rasdel, show_flag2},
        {"020626000|2|T", "020931000|123|T", "020932000|123|T", "020933000|12|T", "020934000|1|T", "020935000|123|F",
         "030931000|123|T"});
    put(u"pril69", {col::rasdel, col::chet, vfo},
        {"2|020931000|" + vbd, "2|020932000|" + other, "2|020935000|" + vbd, "2|030931000|" + vbd});
    dialogs.will_pick(std::nullopt);
    report->replace_code(report->rows().find(is_detail)->index(), col::kod);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.pick_requests[0].rows.value(), {col::chet, col::rasdel}),
                ElementsAre("020626000|2", "020931000|2", "020933000|2"));
}

// An institution's income is offered by its administrator, at most its section and subsection, and its КОСГУ, not by
// the budget's codes of its taxes.
TEST_F(Form769Overdue, AnIncomeCodeIsOfferedAsThePartKeepsIt) {
    constexpr FlagColumn voc_kosgu{u"voc_kosgu"};
    const auto incomes = [](ConstRow line) { return line[rasdeln] == 2 && line[col::rasdel] == 1; };
    set_option(u"templ769", scheme_col::voc_bk, true);
    set_option(u"templ769", scheme_col::voc_adm, false);
    set_option(u"templ769", voc_kosgu, true, incomes);
    put(u"dohod", {col::kod, col::k_name, col::calc_mark},
        {"00085000000000000000|Доходы - всего|T", "18210102010011000110|Налог на доходы физических лиц|F",
         "90111302995050000130|Прочие доходы от компенсации затрат|F",
         "90111302995050000130|Прочие доходы от компенсации затрат|F"});
    put(u"rasdel", {col::rasd, col::r_name, col::calc_mark},
        {"0000|Раздел не указан|F", "0700|Образование|T", "0703|Дополнительное образование детей|F"});
    const std::string income = "д|2|1|020531000|";
    const struct {
        const char* what;
        int kept;
        std::string code;  // of the line
        Lines offered;     // kod, k_name
    } cases[] = {
        {"by КОСГУ alone",
         17,
         "00000000000000000130",
         {"00000000000000000110|Налог на доходы физических лиц",
          "00000000000000000130|Прочие доходы от компенсации затрат"}},
        {"by section, the line's КОСГУ",
         4,
         "00007030000000000130",
         {"00000000000000000130|Раздел не указан", "00007030000000000130|Дополнительное образование детей"}},
        {"by section, a line without a code",
         4,
         "",
         {"00000000000000000110|", "00000000000000000130|", "00007030000000000110|", "00007030000000000130|"}},
    };
    for (const auto& [what, kept, code, offered] : cases) {
        SCOPED_TRACE(what);
        set_option(u"templ769", scheme_col::kol_zn, kept, incomes);
        store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2]}, {income + code + "|200"});
        const auto report = open("0503769.2_д");
        dialogs.pick_requests.clear();
        dialogs.will_pick(std::nullopt);
        report->replace_code(report->rows().find(is_detail)->index(), kodbk);
        ASSERT_EQ(dialogs.pick_requests.size(), 1u);
        EXPECT_THAT(lines_of(dialogs.pick_requests[0].rows.value(), {col::kod, col::k_name}),
                    testing::ElementsAreArray(offered));
    }
    // The code chosen is the line's.
    dialogs.will_pick(table_of({text_field(col::kod, 20)}, {"00000000000000000110"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    const auto report = open("0503769.2_д");
    report->replace_code(report->rows().find(is_detail)->index(), kodbk);
    EXPECT_EQ(details_of(*report).front()[kodbk], "00000000000000000110");
}

// A reason picked for a line is checked with the line at once: what the user typed before is no longer marked.
TEST_F(Form769Overdue, APickedReasonTotalsTheFormAgain) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], due, party_inn},
          {"д|2|2|020626000|" + expenses + "|200|062025|7701000001"});
    const auto report = open("0503769.2_д");
    EXPECT_THAT(lines_of(report->rows(), {col::c[2], col::id}), ElementsAre("200|5", "200|0"));
    report->edit(0, arose, u"032025"_s);
    dialogs.will_pick(table_of({text_field(col::kod, 2), text_field(col::k_name, 60)}, {"01|Нарушение сроков"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    const Outcome picked = report->replace_code(0, reason);
    EXPECT_THAT(lines_of(report->rows(), {col::c[2], arose, reason, explanation, col::id}),
                ElementsAre("200|032025|01|Нарушение сроков|0", "200||||0"));
    EXPECT_EQ(picked.focus, 0u);
}

// On paper as on the screen: the months of the debts with their point, and no total line; an empty date stays empty.
TEST_F(Form769Overdue, ThePrintShowsTheMonthsWithTheirPoint) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn},
          {"д|2|2|020626000|" + expenses + "|200|032025|062025|7701000001",
           "д|2|2|020626000|" + expenses + "|150||122025|7701000002"});
    const auto report = open("0503769.2_д");
    const Table printed = report->print_proc(report->rows()).tables.at(0);
    EXPECT_THAT(lines_of(printed, {col::c[2], arose, due, party_inn}),
                ElementsAre("150||12.2025|7701000002", "200|03.2025|06.2025|7701000001"));
}

// For Keysystems the budget's own form carries the debts of its institutions, each kind of support apart: not those of
// the other side, of a total line, of an organisation left out of the consolidation or of the budget itself.
TEST_F(Form769Overdue, TheBudgetsOwnFormSendsKeysystemsTheDebtsOfItsInstitutions) {
    consolidate_as_budget();
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа", "2|7700000002|ПДД|Библиотека", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0"});
    put(u"klas169", {col::kod, col::k_name, ColumnName(u"k_name1")}, {"01|Нарушение сроков|Срок"});
    const Columns typed{dk,    rasdeln, rasdell,   col::kod,   kodbk,  col::c[2],
                        arose, due,     party_inn, party_name, reason, col::calc_mark};
    const std::string debt = "д|2|2|020626000|" + expenses + "|";
    store(u"g2_769", school, typed,
          {debt + "60|032025|062025|770100000112|Подрядчик|01|F", debt + "40|032025|062025|770100000112|Подрядчик|01|F",
           "к|2|2|030226000|" + expenses + "|70|032025|062025|7701000001|Поставщик|01|F", "д|2|4|Всего||100||||||T"});
    store(u"g2_769", library, typed, {debt + "30|032025|062025|770100000112|Подрядчик|01|F"});
    store(u"g2_769", 3, typed, {debt + "500|032025|062025|770100000112|Подрядчик|01|F"});
    store(u"g2_769", chief, typed, {debt + "999|042025|072025|7702000002|Другой|01|F"});
    const auto report = open("0503769.2_д", chief);
    Table exported = export_table(*report);
    exported.add_columns({text_field(col::plat_mark, 30), text_field(ColumnName(u"org_name"), 60)});
    exported.fill(col::plat_mark, u"БД"_s);
    exported.fill(ColumnName(u"org_name"), u"Свод"_s);
    KeysystemsExport run;
    EXPECT_THAT(
        lines_of(keysystems_layout(*report, exported, run),
                 {col::inn, ColumnName(u"org_name"), col::plat_mark, dk, col::kod, col::c[2], party_inn, explanation}),
        ElementsAre("901|Свод|БД|д|020626000|100|7701000001|Срок", "901|Свод|ПДД|д|020626000|30|7701000001|Срок"));
}

TEST_F(Form769Overdue, DatesCodesAndTheInnAreChecked) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn, reason},
          {"д|2|2|020626000|" + expenses + "|160|132025|002025|770100000112|01",  // month 13 (5); person's INN (8)
           "д|2|2|020626000|" + expenses + "|40|011949|012025|7701000001|01",  // before 1950 (5); no more than 100 (2)
           "д|2|2|020626000|0000801|10|032025|052025|7701000001|01"});         // a short code (3)
    const auto report = open("0503769.2_д");
    // Together the first two make the 200 of part 1; the short code's 10 has nothing there (4).
    EXPECT_THAT(lines_of(report->rows(), {col::c[2], col::id}), ElementsAre("10|342", "40|52", "160|58", "210|0"));
    EXPECT_TRUE(report->save_click().done) << "the faults are shown in their cells; no date is missing";
}

// A wrong code refuses the save only where it is all that is wrong with the line; with a wrong INN as well the line
// shows both and is saved.
TEST_F(Form769Overdue, AWrongCodeRefusesTheSaveOnlyWhereItIsTheLinesOnlyFault) {
    // Part 1 has the short code too, so that the line agrees with it.
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c9, c11}, {"д|1|2|020626000|0000801|120|120"});
    const struct {
        std::string inn;
        int id;
        bool saved;
    } cases[] = {{"7701000001", 3, false}, {"770100000112", 38, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.inn);
        store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn, reason},
              {"д|2|2|020626000|0000801|120|032025|052025|" + test.inn + "|01"});
        const auto report = open("0503769.2_д");
        EXPECT_THAT(lines_of(report->rows(), {col::c[2], col::id}),
                    ElementsAre("120|" + std::to_string(test.id), "120|0"));
        const Outcome saved = report->save_click();
        EXPECT_EQ(saved.done, test.saved);
        EXPECT_EQ(stored(u"g2_769").count(is_total), test.saved ? 1u : 0u) << "the save writes the total line";
    }
}

// A debt parted between two counterparties: the new line, still without its amount and dates, stays in the report
// while the save is refused for the other line, and is dropped only by the save that goes ahead.
TEST_F(Form769Overdue, ARefusedSaveKeepsTheLineBeingPartedOff) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn, reason},
          {"д|2|2|020626000|" + expenses + "|200|032025||7701000001|01"});  // no due date
    const auto report = open("0503769.2_д");
    report->add_row(0);
    ASSERT_EQ(report->rows().size(), 3u);
    report->edit(1, party_inn, QString("7702000002"));
    EXPECT_FALSE(report->save_click().done);
    EXPECT_THAT(lines_of(report->rows(), {col::c[2], due, party_inn}),
                ElementsAre("200||7701000001", "0||7702000002", "200||"));
    EXPECT_EQ(stored(u"g2_769").count(is_total), 0u) << "nothing is written";

    report->edit(0, due, QString("062025"));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g2_769"), {col::c[2], party_inn}), ElementsAre("200|7701000001", "200|"));
}

TEST_F(Form769Overdue, AnExpenseCodeIsOfferedAsThePartKeepsIt) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2]},
          {"д|2|2|020626000|" + expenses + "|200"});
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid},
        {"901|0702|0110100590|244", "901|0702|0220100590|244", "901|0801|0220100590|111"});
    const auto report = open("0503769.2_д");
    dialogs.will_pick(std::nullopt);
    report->replace_code(0, kodbk);
    // Four characters of expenses and the kind of expense: the administrator and the article leave, and the two
    // articles of one section are one code.
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.pick_requests[0].rows.value(), {col::ved, col::rasd, col::cst, col::vid}),
                ElementsAre("000|0702|0000000000|244", "000|0801|0000000000|111"));

    dialogs.will_pick(dialogs.pick_requests[0].rows->take(std::vector<std::size_t>{1}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, kodbk);
    EXPECT_EQ(details_of(*report).front()[kodbk], "00008010000000000111");
}

TEST_F(Form769Overdue, ASourceCodeIsOfferedAsThePartKeepsIt) {
    // Four characters of sources after the administrator, with their operation.
    set_option(u"templ769", scheme_col::kol_zn, 4,
               [](ConstRow row) { return row[rasdeln] == 2 && row[col::rasdel] == 3; });
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2]},
          {"к|2|3|030101000|00001020000000000710|200"});
    put(u"ist_fin", {col::kod, col::k_name},
        {"90101020000040000710|Привлечение кредитов", "90101020000050000710|Привлечение кредитов районом",
         "90101030100040000810|Погашение кредитов"});
    const auto report = open("0503769.2_к");
    dialogs.will_pick(std::nullopt);
    report->replace_code(0, kodbk);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.pick_requests[0].rows.value(), {col::kod, col::k_name}),
                ElementsAre("00001020000000000710|Привлечение кредитов", "00001030000000000810|Погашение кредитов"));
}

TEST_F(Form769Overdue, TheTotalsTakeTheCursorToTheFirstWrongLine) {
    store(u"g2_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, col::c[2], arose, due, party_inn, reason},
          {"д|2|2|020626000|" + expenses + "|150|032025|062025|7701000001|01",
           "д|2|2|020626000|" + expenses + "|50|032025|132025|7701000001|01"});  // month 13 (6); no more than 100 (2)
    const auto report = open("0503769.2_д");
    const Outcome totalled = report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::c[2], col::id}), ElementsAre("150|0", "50|62", "200|0"));
    EXPECT_EQ(totalled.focus, 1u);
}

}  // namespace
}  // namespace zelmina
