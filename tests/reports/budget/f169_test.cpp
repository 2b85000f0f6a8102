#include <QDir>

#include "app/turnover_files.h"
#include "calc/budget_codes.h"
#include "calc/debt_terms.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "reports/budget/f169/debt_prints.h"
#include "reports/engine/cell_marks.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

using namespace debt_col;
using namespace settlement_col;
using testing::ElementsAre;
using testing::ElementsAreArray;

const std::string supplies = "90101130000000000244", rent = "90111105035050000120";
const std::string fee = "90111302995050000130";
const Columns entered{dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c77, c9, c12};
const Columns shown{col::kod, kodbk, c2, c55, c77, c9, c12, col::id};

class Form169 : public ReportsTest {
protected:
    // Rows of "dk|rasdeln|rasdell|kod|kodbk|c2|c55|c77|c9|c12" of the debtors' form.
    void enter(int org_id, const Lines& lines) { store(u"g_169", org_id, entered, lines); }

    // The school's 0503125 of March: 100 of its supplies debited on 120551000 against 130226000 of 901.
    void settle_school_supplies() {
        Table settlement = rows_of(folder().structure(u"m_125"), {f_chet, col::chet, col::kod, korrch, debit, kod_ppp},
                                   {"120551000|120626000|" + supplies + "|130226000|100|901"});
        settlement.fill(col::org_id, school);
        settlement.fill(col::month_n, march);
        folder().transact([&](Transaction& change) { change.append(u"m_125", settlement); });
    }

    void give_turnover_file(int org_id) {
        const QString inn = folder().read(u"org").first(col::inn, equals(col::id, org_id)).value();
        const QString file = turnover_file(main_fil(context, inn).dfoxusf, inn);
        QDir().mkpath(QFileInfo(file).path());
        write_dbf(file, table_of({text_field(TextColumn{u"mes"}, 2)}, {}));  // of no month yet
    }

    // The school's postings of March.
    void post(const Columns& columns, const Lines& lines) {
        Table postings = rows_of(Table(posting_fields()), columns, lines);
        postings.fill(col::inn, u"7700000001"_s);
        postings.fill(post::mes, u"03"_s);
        const QString file = turnover_file(main_fil(context, u"7700000001"_s).dfoxusf, u"7700000001"_s);
        QDir().mkpath(QFileInfo(file).path());
        write_dbf(file, postings);
    }

    // Last year's folder, where the school was organisation 7: rows of "month_n|kod|kodbk|c9" of its debtors.
    void keep_last_year(const Lines& lines) {
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ВР", "7|7700000001|БД"});
        Table rows = rows_of(folder().structure(u"g_169"), {col::month_n, col::kod, kodbk, c9}, lines);
        for (Row row : rows) {
            row[col::org_id] = 7;
            row[dk] = debtors.toString();
            row[rasdeln] = 1;
            row[rasdell] = 2;
            row[col::str_num] = 1;
        }
        write_dbf(last_year_.files.year_path() + "/g_169.dbf", rows);
    }

    // What the picker of the first line's BK code offers, with the picker itself declined.
    PickRequest code_request(const QString& form) {
        const auto report = open(form);
        dialogs.will_pick(std::nullopt);
        report->replace_code(0, debt_col::kodbk);
        return dialogs.pick_requests.back();
    }

    // The rows of the classifier that the request offers: its own, or those of the table that pass its filter.
    Table offered_rows(const PickRequest& request, QStringView table) {
        return request.rows.value_or(folder().read(table).filter(request.filter));
    }

    StarterContext last_year_;
};

TEST_F(Form169, TotalsOfAccountsSyntheticAccountsAndAllDebts) {
    // The advance has figures of both years; last year's go to a line of their own.
    enter(school, {"д|1|2|120626000|" + supplies + "|100|50|30|0|80", "д|1|1|120531000|" + fee + "|40|0|0|0|0"});
    const auto report = open("0503169.1_д");
    // Without a turnover file the debt at the end is what the others make of it: 100 + 50 - 30.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("120531000|" + fee + "|40|0|0|40|0|0", "Итого по коду счета: 120531000||40|0|0|40|0|0",
                            "Итого по синтетическому коду счета: 120500000||40|0|0|40|0|0",
                            "120626000||0|0|0|0|80|0",                       // last year's figures stand without a code
                            "120626000|" + supplies + "|100|50|30|120|0|5",  // an advance goes down by set-off alone
                            "Итого по коду счета: 120626000||100|50|30|120|80|0",
                            "Итого по синтетическому коду счета: 120600000||100|50|30|120|80|0",
                            "Всего задолженности||140|50|30|160|80|0"));
}

// The deferred incomes and the reserves are no debts: they follow the debts' total, each with a total of its own.
TEST_F(Form169, TheAccountsOfClassFourStandAfterTheTotalOfTheDebts) {
    enter(school, {"к|1|1|140140151|" + fee + "|100|0|0|0|0", "к|1|2|140160211|" + supplies + "|7|0|0|0|0",
                   "к|1|2|130226000|" + supplies + "|10|5|3|0|0"});
    const auto report = open("0503169.1_к");
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c2, c9}),
                ElementsAre("130226000|10|12", "Итого по коду счета: 130226000|10|12",
                            "Итого по синтетическому коду счета: 130200000|10|12", "Всего задолженности|10|12",
                            "140140151|100|100", "Всего по счету 040140000|100|100", "140160211|7|7",
                            "Всего по счету 040160000|7|7"));
}

// The codes of the lines of 401 40 and 401 60 keep as many characters as the scheme's lines of incomes and expenses
// that name 401 say: an income's code its administrator and that many more, an expense's of 7 its first seven and
// its kind; without such a line of incomes, an income keeps its administrator alone. Other accounts keep theirs.
TEST_F(Form169, TheCodesOnTheAccountsOf401AreCutAsTheSchemeSays) {
    const std::string wages = "90107020110100590111";
    enter(school, {"к|1|1|140140151|" + fee + "|100|0|0|0|0", "к|1|2|140160211|" + wages + "|7|0|0|0|0",
                   "к|1|2|130211000|" + wages + "|10|0|0|0|0"});
    const auto on_401 = [](int section) {
        return [section](ConstRow line) {
            return line[rasdeln] == 1 && line[col::rasdel] == section && line[col::k_name].contains(u"401");
        };
    };
    const struct {
        int incomes, expenses;  // the widths; 0 for incomes: no line of them names 401
        std::string income, expense;
    } cases[] = {
        {17, 17, fee, wages},
        {10, 7, "90111302995050000000", "90107020000000000111"},
        {0, 12, "90100000000000000000", wages},
    };
    for (const auto& with : cases) {
        SCOPED_TRACE(with.incomes);
        set_option(u"templ69", scheme_col::kol_zn, with.incomes, on_401(1));
        set_option(u"templ69", scheme_col::kol_zn, with.expenses, on_401(2));
        if (with.incomes == 0) {
            set_option(u"templ69", col::k_name, u"Коды доходов"_s,
                       [](ConstRow line) { return line[rasdeln] == 1 && line[col::rasdel] == 1; });
        }
        const auto report = open("0503169.1_к");
        EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk}),
                    ElementsAre("130211000|" + wages, "140140151|" + with.income, "140160211|" + with.expense));
    }
}

// From the postings: the deferred incomes (401 40) and the reserves (401 60) keep their КОСГУ, each with its opening,
// its increase, its decrease and its closing, and stand apart from the debts, which the use of the reserve makes.
TEST_F(Form169, TheDeferredIncomesAndTheReservesOfThePostingsHaveLinesAndTotalsOfTheirOwn) {
    using namespace post;
    post({nd, nk, gsum, prik, adm, rasdr, cst, cstv, st, rasdd, adm1, rasdr1, cst1, cstv1, st1, rasdd1, n_org},
         {
             "|140160211|300||||||||901|0702|0110100590|111|211||",  // the reserve for leave at the start
             "140120211|140160211|120||||||||901|0702|0110100590|111|211||",
             "140160211|130211730|50||901|0702|0110100590|111|211||901|0702|0110100590|111|211||",
             "|140140131|200||||||||901|||||11301995050000130|",  // paid for services not yet rendered
             "120531560|140140131|60||||||||901|||||11301995050000130|",
             "140140131|140110131|80||901|||||11301995050000130|||||||",
         });
    const auto report = open("0503169.1_к");
    ASSERT_TRUE(report->calculate().done);
    report->total();
    const std::string wages = "90107020110100590111", services = "90111301995050000130";
    // The reserve: 300 + 120 - 50 = 370; the deferred incomes: 200 + 60 - 80 = 180; what the reserve paid for is
    // owed to the workers, a debt of 50, and the only one that the total of the debts takes.
    EXPECT_THAT(
        lines_of(report->rows(), {col::kod, kodbk, c2, c55, c77, c9}),
        ElementsAre("130211000|" + wages + "|0|50|0|50", "Итого по коду счета: 130211000||0|50|0|50",
                    "Итого по синтетическому коду счета: 130200000||0|50|0|50", "Всего задолженности||0|50|0|50",
                    "140140131|" + services + "|200|60|80|180", "Всего по счету 040140000||200|60|80|180",
                    "140160211|" + wages + "|300|120|50|370", "Всего по счету 040160000||300|120|50|370"));
}

TEST_F(Form169, ASectionWithoutCodesHasOneLineForEachAccount) {
    set_option(u"templ69", FlagColumn(u"voc_bk"), false, equals(col::rasdel, 2));
    enter(school,
          {"д|1|2|120626000|" + supplies + "|100|0|0|100|80", "д|1|2|120626000|90101040000000000244|5|0|0|5|0"});
    const auto report = open("0503169.1_д");
    EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre("120626000|00000000000000000000|105|0|0|105|80|0"));
}

TEST_F(Form169, WithATurnoverFileTheClosingDebtIsCheckedNotComputed) {
    give_turnover_file(school);
    enter(school, {"д|1|2|120626000|" + supplies + "|100|50|30|0|0"});
    const auto report = open("0503169.1_д");
    EXPECT_EQ(lines_of(details_of(*report), shown).front(), "120626000|" + supplies + "|100|50|30|0|0|75");
}

TEST_F(Form169, ChecksMarkTheirDigitsAndOnlyAMissingCodeRefusesTheSave) {
    // In December a debt that has not moved all year and is not shown as overdue is marked as well (J, so 5).
    context.settings.qmembase.month_bas = 12;
    store(u"g_169", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c6, c9},
          {"д|1|2|120626000|9010113|10|0|0|10",          // the code is short: 9
           "д|1|2|120626000|" + supplies + "|0|5|5|5",   // grows by other than cash on an advance: 1
           "д|1|1|120531000|" + rent + "|7|0|0|7",       // a group of incomes that the account does not take: 8
           "к|1|2|130406000|" + supplies + "|1|0|0|1"},  // other creditors, in December: 3; not shown: 4
          12);
    const auto debtors = open("0503169.1_д", school);
    EXPECT_THAT(lines_of(details_of(*debtors), {col::kod, kodbk, col::id}),
                ElementsAre("120531000|" + rent + "|85", "120626000|9010113|95", "120626000|" + supplies + "|11"));
    const Outcome refused = debtors->save_click();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(stored(u"g_169", school, 12).size(), 4u);  // the refused save has changed nothing

    const auto creditors = open("0503169.1_к", school);
    EXPECT_THAT(lines_of(details_of(*creditors), {col::kod, col::id}), ElementsAre("130406000|345"));
    EXPECT_TRUE(creditors->save_click().done);  // digits other than 9 only mark
}

// Other creditors' debts and the overdue debts that have not moved are the year's closing checks: in March neither
// marks the line that December marks with 3, and with 5 for its letter J; the inadmissible account's 4 stays.
TEST_F(Form169, TheChecksOfTheYearsEndMarkOnlyInDecember) {
    for (const auto& [month, digits] : {std::pair{12, "345"}, {march, "4"}}) {
        context.settings.qmembase.month_bas = month;
        store(u"g_169", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c9},
              {"к|1|2|130406000|" + supplies + "|1|1"}, month);
        const auto creditors = open("0503169.1_к", school);
        EXPECT_THAT(lines_of(details_of(*creditors), {col::id}), ElementsAre(digits)) << month;
    }
}

TEST_F(Form169, NegativeDebtsMarkTheirCellsAndTheMarksAreNotSaved) {
    store(u"g_169", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c5, c55, c9},
          {"д|1|2|120626000|" + supplies + "|-10|-3|-3|-13",  // an advance: its turnovers are not marked
           "д|1|1|120531000|" + fee + "|0|-4|-4|-4"});
    const auto report = open("0503169.1_д");
    const Table details = details_of(*report);
    const auto marks = [](ConstRow row) {
        QString letters;
        for (const QChar letter : u"ADHN"_s) letters += CellMark{letter.unicode()}(row) ? letter : QChar(u'.');
        return letters;
    };
    EXPECT_EQ(marks(details[0]), ".DHN");  // 120531000: the increase and the debt at the end
    EXPECT_EQ(marks(details[1]), "A.H.");  // 120626000
    EXPECT_EQ(lines_of(details, {col::id}), (Lines{"5", "5"}));
    ASSERT_TRUE(report->save_click().done);
    for (ConstRow row : stored(u"g_169")) EXPECT_TRUE(cell_marks(row).isEmpty());
}

TEST_F(Form169, TheConsolidationSumsTheMembersLessTheirSettlements) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|300|0|400|0"});
    enter(library, {"д|1|2|120626000|" + supplies + "|20|0|20|0|0", "к|1|2|130226000|" + supplies + "|9|0|0|9|0"});
    enter(outsider, {"д|1|2|120626000|" + supplies + "|1000|0|0|1000|0"});
    set_option(u"templ25", z_169, u"120626000"_s, equals(col::chet, "120551000"));
    settle_school_supplies();

    const auto report = open("0503169.1_д", chief);
    report->calculate();
    // Of the increase of 300 the 100 settled between members is left out, and without a turnover file the debt at
    // the end follows: 120 + 200 - 20.
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c55, c77, c9, ckor55}),
                ElementsAre("120626000|" + supplies + "|120|200|20|300|-100"));
}

// A mapping that begins with "-" turns the settlement round: the 100 that the school debited on its supplies raises
// the consolidated increase, 300 + 100, and the debt at the end follows, 100 + 400.
TEST_F(Form169, ASettlementMappedWithAMinusRaisesTheIncrease) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|300|0|400|0"});
    set_option(u"templ25", z_169, u"-120626000"_s, equals(col::chet, "120551000"));
    settle_school_supplies();

    const auto report = open("0503169.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c55, c5, c6, c9, ckor55}),
                ElementsAre("120626000|" + supplies + "|100|400|0|0|500|100"));
}

// The members' codes of two articles are one code where the scheme keeps four characters of expenses: one line of
// 100 + 20. A month in which the members saved nothing leaves no line of an earlier calculation.
TEST_F(Form169, TheConsolidationMakesOneLineOfCodesCutAlikeAndEmptiesAMonthWithoutForms) {
    set_option(u"templ69", scheme_col::kol_zn, 4,
               [](ConstRow row) { return row[rasdeln] == 1 && row[col::rasdel] == 2; });
    enter(school, {"д|1|2|120626000|90101130110100590244|100|0|0|100|0"});
    enter(library, {"д|1|2|120626000|90101130220200590244|20|0|0|20|0"});
    const auto report = open("0503169.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c9}),
                ElementsAre("120626000|90101130000000000000|120|120"));

    folder().transact([](Transaction& change) { change.erase(u"g_169", {}); });
    Calculation::End end = Calculation::End::replaced;
    report->calculate(&end);
    EXPECT_EQ(end, Calculation::End::emptied);
    EXPECT_TRUE(report->rows().empty());
}

// A member's payable on the debtors' form is no receivable: the consolidation tells of it and sums the rest.
TEST_F(Form169, TheConsolidationLeavesOutAndListsTheMembersAccountsThatTheSideDoesNotAdmit) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|0|0|100|0", "д|1|2|130226000|" + supplies + "|5|0|0|5|0"});
    enter(library, {"д|1|2|120626000|" + supplies + "|20|0|0|20|0"});
    const auto report = open("0503169.1_д", chief);
    const Outcome outcome = report->calculate();
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages.front().text,
              "В расчет отчета не будут включены счета, недопустимые для дебиторской задолженности: 130226000");
    EXPECT_EQ(outcome.messages.front().title, "Внимание!");
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c2}), ElementsAre("120626000|120"));
}

// A new report offers last year's debt at the end of the same month as columns 12 to 14 and, from March on, that of
// last December as the debt at the start of the year; from April on the last quarter's report offers its debt at
// the start of the year in place of December's.
TEST_F(Form169, ANewReportCarriesLastYearsDebtsAndTheLastQuartersOpening) {
    keep_last_year(
        {"6|120626000|" + supplies + "|500", "12|120626000|" + supplies + "|300", "3|120626000|" + supplies + "|40"});
    enter(school, {"д|1|2|120626000|" + supplies + "|200|0|0|200|0"});  // this year's March
    const std::string last_years = "Выполнить перенос остатков на начало года и в гр.12-14 из базы прошлого года?";
    const std::string quarters = "Выполнить перенос остатков на начало года из отчета за предыдущий квартал?";
    const Columns carried{col::kod, kodbk, c2, c9, c12};
    const struct {
        int month;
        std::vector<std::pair<std::string, Answer>> answers;
        Lines lines;
    } cases[] = {
        // March: last March's 40 and December's 300; no quarter before the first.
        {march, {{last_years, Answer::yes}}, {"120626000||0|0|40", "120626000|" + supplies + "|300|300|0"}},
        // June: last June's 500 stays beside the quarter's 200, which replaces December's 300.
        {6,
         {{last_years, Answer::yes}, {quarters, Answer::yes}},
         {"120626000||0|0|500", "120626000|" + supplies + "|200|200|0"}},
        {6, {{last_years, Answer::no}, {quarters, Answer::yes}}, {"120626000|" + supplies + "|200|200|0"}},
        {6,
         {{last_years, Answer::yes}, {quarters, Answer::no}},
         {"120626000||0|0|500", "120626000|" + supplies + "|300|300|0"}},
    };
    for (const auto& with : cases) {
        context.settings.qmembase.month_bas = with.month;
        for (const auto& [question, answer] : with.answers)
            dialogs.will_answer(QString::fromStdString(question), answer);
        const auto report = open("0503169.1_д");
        report->create();
        EXPECT_THAT(lines_of(details_of(*report), carried), ElementsAreArray(with.lines)) << with.month;
    }
}

TEST_F(Form169, AnImportListsEveryRowThatItLeavesOut) {
    const auto report = open("0503169.1_к");
    Table rows = export_table(*report);
    rows.append({{dk, u"к"_s},
                 {rasdeln, 1},
                 {rasdell, 2},
                 {col::kod, u"130226000"_s},
                 {kodbk, QString::fromStdString(supplies)},
                 {c5, 40}});
    // Advances are no payables, and a row without a code was dropped unlisted.
    rows.append({{dk, u"к"_s}, {rasdeln, 1}, {rasdell, 2}, {col::kod, u"120626000"_s}, {c9, 7}});
    const Outcome outcome = report->take_imported(rows, {});
    // A package with only the monetary parts of the increase holds its total in them.
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c5, c55}), ElementsAre("130226000|0|40"));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages.front().text,
              "В отчет 0503169 не будут включены счета, недопустимые для кредиторской задолженности: 120626000");
}

// Where the scheme asks for it, an import takes columns 12 to 14 from last year's report of the same month, in place
// of those it brings: a row that had only last year's figures goes, and last year's debts at the end come as lines of
// their own, without a code.
TEST_F(Form169, AnImportTakesLastYearFromLastYearsReport) {
    set_option(u"templ69", FlagColumn(u"voc_imp"), true);
    keep_last_year({"3|120626000|" + supplies + "|500", "4|120626000|" + supplies + "|900"});
    const auto report = open("0503169.1_д");
    Table rows = export_table(*report);
    for (const auto& [code, opening, closing, last_year] :
         {std::tuple{QString::fromStdString(supplies), 100, 100, 77}, {QString(), 0, 0, 50}}) {
        rows.append({{dk, u"д"_s},
                     {rasdeln, 1},
                     {rasdell, 2},
                     {col::kod, u"120626000"_s},
                     {kodbk, code},
                     {c2, opening},
                     {c9, closing},
                     {c12, last_year}});
    }
    report->take_imported(rows, {});
    report->total();
    // Last March's 500, not the 77 and 50 of the file.
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c9, c12}),
                ElementsAre("120626000||0|0|500", "120626000|" + supplies + "|100|100|0"));
}

// 1C writes the total of an account as a line whose code says so: taken, it would double the account's debts. It
// is known by its code before the code is cut to what the scheme keeps, which would make it unrecognisable.
TEST_F(Form169, AnAccountingProgramsTotalOfAnAccountIsNotImported) {
    for (const bool keeps_administrator : {true, false}) {
        set_option(u"templ69", FlagColumn(u"voc_adm"), keeps_administrator);
        const auto report = open("0503169.1_к");
        ImportPreview preview{export_table(*report)};
        for (const QString& code : {QString::fromStdString(supplies), u"Всего по счету"_s}) {
            preview.rows.append({{col::kod, u"130226000"_s}, {kodbk, code}, {c5, 40}});
        }
        hooks_of(*report).import_preview(preview, {.source = ImportSource::one_c});
        const std::string code = keeps_administrator ? supplies : "000" + supplies.substr(3);
        EXPECT_THAT(lines_of(preview.rows, {col::kod, kodbk, c55}), ElementsAre("130226000|" + code + "|40"))
            << keeps_administrator;
    }
}

// The name comes from the chart by the code as the form keeps it; only the printed code shows the kind of support.
// Codes are picked for the account or the code of a line: asked from any other column, the picker says so and
// opens nothing; a report without lines takes its first ones from the picker at the add-row button.
TEST_F(Form169, CodesArePickedOnlyForTheAccountOrTheCodeOfALine) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|0|0|100|0"});
    const auto report = open("0503169.1_д");
    const Outcome refused = report->add_codes(0, c2);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages.front().text, "В схеме отчета установлен режим без кодов БК");
    EXPECT_TRUE(dialogs.pick_requests.empty());

    dialogs.will_pick(std::nullopt);
    EXPECT_TRUE(report->add_codes(0, col::kod).messages.empty());
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Chet");

    const auto creditors = open("0503169.1_к");
    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet, col::rasdel}, {"030226000|2"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    creditors->add_row(std::nullopt, {});
    ASSERT_EQ(dialogs.pick_requests.size(), 2u);
    EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Chet");
    EXPECT_THAT(lines_of(details_of(*creditors), {dk, col::kod, rasdell}), ElementsAre("к|130226000|2"));

    // An account added to a report with lines takes the cursor, for its code and amounts to be typed.
    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet, col::rasdel}, {"020831000|2"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome added = report->add_codes(0, col::kod);
    ASSERT_TRUE(added.focus);
    const std::size_t current[] = {*added.focus};
    EXPECT_THAT(lines_of(report->rows().take(current), {col::kod, kodbk, rasdell}), ElementsAre("120831000||2"));
}

// An expense code is picked among the kinds that the table of analytic codes admits for the account, or among all when
// the classifier has none of them; the other creditors of 30406 may also take a code of zeros. A code that the
// classifier holds under several KOSGU is offered once, without a KOSGU.
TEST_F(Form169, ExpenseCodesAreOfferedByTheKindsThatTheAccountAdmits) {
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::calc_mark},
        {"901|0113|0000000000|000||T", "901|0113|0110100590|244|223|F", "901|0113|0110100590|851|291|F",
         "901|0702|0110100590|111|211|F", "901|0113|0110100590|244|225|F"});
    const auto offered = [&](const std::string& account, const std::string& kinds) {
        if (!kinds.empty()) {
            set_option(u"pril69", TextColumn(u"vid"), QString::fromStdString(kinds), [&](ConstRow row) {
                return row[col::chet].trimmed() == QString::fromStdString(account) && row[col::rasdel] == 2;
            });
        }
        enter(school, {"к|1|2|" + account + "|" + supplies + "|100|0|0|100|0"});
        const PickRequest request = code_request("0503169.1_к");
        EXPECT_EQ(request.form_voc, "FVoc_Ras_cl");
        const Table rows = offered_rows(request, u"ras_cl");
        QStringList codes;
        for (ConstRow row : rows) {
            EXPECT_EQ(row[col::eco_st], QString());
            codes << expense_code(row);
        }
        return codes;
    };
    const QString fuel = "90101130110100590244", salary = "90107020110100590111", tax = "90101130110100590851";
    EXPECT_THAT(offered("130226000", "244,111"), ElementsAre(fuel, salary));
    EXPECT_THAT(offered("130226000", "999"), ElementsAre(fuel, tax, salary));  // a kind that no code has
    EXPECT_THAT(offered("130406000", ""), ElementsAre(fuel, tax, salary, no_code.toString()));
}

// Where the scheme keeps no administrator and only part of a code, the picker offers each code cut as the line will
// take it, and once: the codes of two administrators, or of two articles of one section, are one choice.
TEST_F(Form169, ThePickerOffersEachCodeAsTheSchemeKeepsIt) {
    set_option(u"templ69", scheme_col::voc_adm, false);
    const auto of_section = [](int section) {
        return [section](ConstRow row) { return row[rasdeln] == 1 && row[col::rasdel] == section; };
    };
    set_option(u"templ69", scheme_col::kol_zn, 10, of_section(1));
    set_option(u"templ69", scheme_col::kol_zn, 4, of_section(2));
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::calc_mark},
        {"901|0113|0110100590|244|F", "921|0113|9100000190|244|F", "901|0702|0110100590|244|F"});
    put(u"dohod", {col::kod, col::calc_mark},
        {"00011105035050000120|F", "00011105035100000120|F", "00011105035050001120|F"});
    put(u"pril69", {col::rasdel, col::chet, TextColumn(u"vfo"), TextColumn(u"vid")},
        {"2|130226000|1|244", "1|120521000|1|120"});
    const struct {
        std::string form, line;
        QStringView classifier;
        std::vector<QString> offered;
    } cases[] = {
        {"0503169.1_к",
         "к|1|2|130226000|" + supplies + "|100|0|0|100|0",
         u"ras_cl",
         {"00001130000000000000", "00007020000000000000"}},
        {"0503169.1_д",
         "д|1|1|120521000|" + rent + "|100|0|0|100|0",
         u"dohod",
         {"00011105035050000000", "00011105035100000000"}},
    };
    for (const auto& with : cases) {
        SCOPED_TRACE(with.form);
        enter(school, {with.line});
        QStringList codes;
        for (ConstRow row : offered_rows(code_request(QString::fromStdString(with.form)), with.classifier)) {
            codes << (with.classifier == u"ras_cl" ? expense_code(row) : QString(row[col::kod]));
        }
        EXPECT_THAT(codes, ElementsAreArray(with.offered));
    }
}

// A source code is picked among those whose ending the table of analytic codes lists for the account, or among all
// where it lists none; the groups of the classifier are never offered as codes.
TEST_F(Form169, SourceCodesAreOfferedWithoutTheGroupsOfTheClassifier) {
    put(u"ist_fin", {col::kod, col::calc_mark},
        {"00001000000000000000|T", "00001050000000000000|T", "00001050201050000510|F", "00001050201050000610|F"});
    for (const auto& [kinds, offered] : std::vector<std::pair<QString, std::vector<std::string>>>{
             {"", {"00001050201050000510", "00001050201050000610"}}, {"610", {"00001050201050000610"}}}) {
        SCOPED_TRACE(kinds.toStdString());
        put(u"pril69", {col::rasdel, col::chet, TextColumn(u"vfo"), TextColumn(u"vid")},
            {"3|130301000|1|" + kinds.toStdString()});
        enter(school, {"к|1|3|130301000||100|0|0|100|0"});
        const PickRequest request = code_request("0503169.1_к");
        EXPECT_EQ(request.form_voc, "FVoc_Ist");
        EXPECT_THAT(lines_of(offered_rows(request, u"ist_fin"), {col::kod}), ElementsAreArray(offered));
    }
}

// An income code is picked among those whose ending the table of analytic codes lists for the account, and none is
// offered where it lists nothing or has no row; the deferred incomes of 40140182 may also take the groups of the
// gratuitous receipts, which the classifier holds as totals.
TEST_F(Form169, IncomeCodesAreOfferedByTheEndingsThatTheAccountAdmits) {
    put(u"dohod", {col::kod, col::calc_mark},
        {"00010000000000000000|T", "00011100000000000120|T", "00011105035050000120|F", "00011302995050000130|F",
         "00020000000000000000|T", "00020200000000000000|T", "00020215001050000150|F", "00020215001050000000|F"});
    struct Case {
        std::string account;
        Lines analytics;                   // the table's rows of "rasdel|chet|vfo|vid"
        std::vector<std::string> offered;  // the codes, and whether each can be chosen
    };
    const std::vector<Case> cases{
        {"120521000", {"1|120521000|1|120,130"}, {"00011105035050000120|F", "00011302995050000130|F"}},
        {"120521000", {"1|120521000|2|120", "1|120521000|1|130"}, {"00011302995050000130|F"}},  // of its own support
        {"120531000", {"1|120531000|1|"}, {}},                                                  // no ending listed
        {"120531000", {"2|120531000|1|120"}, {}},  // a row of expenses only
        {"140140182",
         {"1|140140182|1|150"},
         {"00020000000000000000|F", "00020200000000000000|F", "00020215001050000150|F"}},
        {"140140182", {"1|140140182|1|"}, {}},  // the groups come beside the codes of the endings, not in their place
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.analytics));
        put(u"pril69", {col::rasdel, col::chet, TextColumn(u"vfo"), TextColumn(u"vid")}, each.analytics);
        enter(school, {"д|1|1|" + each.account + "|" + rent + "|100|0|0|100|0"});
        const PickRequest request = code_request("0503169.1_д");
        EXPECT_EQ(request.form_voc, "FVoc_Dohod");
        ASSERT_TRUE(request.rows.has_value());
        EXPECT_THAT(lines_of(*request.rows, {col::kod, col::calc_mark}), ElementsAreArray(each.offered));
    }
}

// A view of the organisations side by side, or of the months, shows their lines and the debts' total, not the totals
// of the accounts and synthetic accounts.
TEST_F(Form169, TheViewsSideBySideHoldTheLinesAndTheTotalOfTheDebts) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|50|30|120|0"});
    enter(library, {"д|1|2|120626000|" + supplies + "|10|5|3|12|0"});
    for (const int member : {school, library}) ASSERT_TRUE(open("0503169.1_д", member)->save_click().done);
    const Consolidation svod = consolidated("0503169.1_д", {.layout = Layout::by_organisation, .amount = c9});
    EXPECT_THAT(lines_of(svod.rows, {col::kod, cross_column(0), cross_column(school), cross_column(library)}),
                ElementsAre("120626000|132|120|12", "Всего задолженности|132|120|12"));
    const Consolidation by_month = consolidated("0503169.1_д", {.layout = Layout::by_month, .amount = c9});
    EXPECT_THAT(lines_of(by_month.rows, {col::kod, cross_column(march)}),
                ElementsAre("120626000|132", "Всего задолженности|132"));
}

// A view sums the debts at the end as the members saved them: where a balance does not follow from the turnovers (the
// school's postings closed its supplies with 90, not 100 + 50 - 30), the view marks the line and keeps the figure,
// though the view itself has no turnover file.
TEST_F(Form169, AViewKeepsTheSavedDebtsAtTheEnd) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|50|30|90|0"});
    enter(library, {"д|1|2|120626000|" + supplies + "|10|5|3|12|0"});
    const Consolidation svod = consolidated("0503169.1_д", {.layout = Layout::linear});
    const Table lines = svod.rows.filter([](ConstRow row) { return row[col::kod] == u"Всего задолженности"; });
    EXPECT_THAT(lines_of(lines, {c2, c55, c77, c9}), ElementsAre("110|55|33|102"));
    EXPECT_TRUE(QString::number(lines.front()[col::id]).contains(u'7')) << "110 + 55 - 33 is not 102";
}

// "+" adds a line of the same account and section, for the user to give its code and amounts.
TEST_F(Form169, APlusAddsALineOfTheSameAccountAndSection) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|50|30|120|0"});
    const auto report = open("0503169.1_д");
    ASSERT_TRUE(report->add_row(0).done);
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return !row[col::calc_mark]; }),
                         {dk, rasdeln, rasdell, col::kod, kodbk, c2}),
                ElementsAre("д|1|2|120626000|" + supplies + "|100", "д|1|2|120626000||0"));
}

TEST_F(Form169, ThePrintNamesEachAccountFromTheChartUnderTheKindOfSupport) {
    const int held_in_trust = 5;
    folder().transact([&](Transaction& change) {
        change.append(u"org", rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark},
                                      {std::to_string(held_in_trust) + "|7700000005|ВР"}));
    });
    enter(held_in_trust, {"д|1|2|120626000|" + supplies + "|100|0|0|100|0"});
    const auto report = open("0503169.1_д", held_in_trust);
    const Table printed = report->print_proc(report->rows()).tables.at(0);
    EXPECT_THAT(lines_of(printed, {col::kod, TextColumn(u"ch_name")}),
                ElementsAre("320626000|Расчеты по авансам (прочие работы, услуги)",
                            "Итого по коду счета: 320626000|Расчеты по авансам (прочие работы, услуги)",
                            "Итого по синтетическому коду счета: 320600000|Расчеты по выданным авансам",
                            "Всего задолженности|"));
}

// A tax's debts take codes of incomes and of expenses (the chart gives 030303 both sections): each code goes to its
// own section once, and the program's total of the synthetic account leaves last year's figure to the line before.
// A line without a code stands in the account's highest section.
TEST_F(Form169, AnAccountingProgramsLinesGoToTheSectionOfTheirCode) {
    const auto report = open("0503169.1_к");
    ImportPreview preview{export_table(*report)};
    const std::string tax = "18210102010011000110";
    for (const auto& [account, code, at_end, last_year] :
         {std::tuple{"130303000", tax, 50, 0},
          {"130303000", supplies, 20, 0},
          {"", std::string("Итого по синтетическому счету"), 0, 70},
          {"120531000", std::string(), 0, 30}}) {  // a line without a code is one of twenty "0"
        preview.rows.append({{col::kod, QString::fromUtf8(account)},
                             {kodbk, QString::fromStdString(code)},
                             {c9, at_end},
                             {c12, last_year}});
    }
    hooks_of(*report).import_preview(preview, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(preview.rows, {col::kod, kodbk, rasdell, c9, c12}),
                ElementsAre("130303000|" + tax + "|1|50|0", "130303000|" + supplies + "|2|20|0",
                            "130303000|00000000000000000000|2|0|70", "120531000|00000000000000000000|1|0|30"));
}

// The section that a Keysystems text names is that of the line's code; the line itself is one of the debts, and the
// views of the organisations side by side count it as such.
TEST_F(Form169, AKeysystemsLineIsSavedAsADebtThatTheViewsCount) {
    const auto report = open("0503169.1_д");
    ImportPreview keysystems{export_table(*report)};
    keysystems.rows.append({{col::kod, u"РД=2"_s}});
    keysystems.rows.append({{col::kod, QString::fromStdString(supplies) + "020626000"}, {c2, 5}, {c9, 5}});
    hooks_of(*report).import_preview(keysystems, {.source = ImportSource::keysystems});
    report->take_imported(keysystems.rows, {});
    ASSERT_TRUE(report->save_click().done);
    const Consolidation svod = consolidated("0503169.1_д", {.layout = Layout::by_organisation, .amount = c9});
    EXPECT_THAT(lines_of(svod.rows, {col::kod, cross_column(0), cross_column(school)}),
                ElementsAre("120626000|5|5", "Всего задолженности|5|5"));
}

// By instruction 191n the lines of accounts show no figures of last year, and a line left without figures is not
// printed; the synthetic totals and the total of the debts keep them.
TEST_F(Form169, ThePrintByTheInstructionLeavesOutLastYearOnTheLinesOfAccounts) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|0|0|100|0", "д|1|2|120626000||0|0|0|0|80"});
    const struct {
        bool by_instruction;
        QString templ_name;
        Lines printed;
    } cases[] = {
        {true,
         "f_1691",
         {"120626000|100|0", "Итого по коду счета: 120626000|100|0",
          "Итого по синтетическому коду счета: 120600000|100|80", "Всего задолженности|100|80"}},
        {false,
         "f_1690",
         {"120626000|0|80", "120626000|100|0", "Итого по коду счета: 120626000|100|80",
          "Итого по синтетическому коду счета: 120600000|100|80", "Всего задолженности|100|80"}},
    };
    for (const auto& c : cases) {
        set_option(u"templ69", FlagColumn(u"voc_191"), c.by_instruction);
        const auto report = open("0503169.1_д");
        const Printout printout = report->print_proc(report->rows());
        EXPECT_EQ(printout.templ_name, c.templ_name);
        EXPECT_EQ(lines_of(printout.tables.at(0), {col::kod, c2, c12}), c.printed) << c.by_instruction;
    }
}

// The sheet shows the increase and the decrease whole, with their non-monetary parts, in columns 5 to 8: an accrued
// income, which is no monetary settlement, is printed as the increase that the debt at the end follows from.
TEST(DebtPrints, ColumnsFiveToEightAreTheIncreaseAndTheDecreaseWithTheirNonMonetaryParts) {
    for (const PrintTemplate& print : debt_print_templates({"f_169", "СВЕДЕНИЯ", "0503169"})) {
        std::vector<std::string> movement;
        for (const PrintColumn& column : print.sheets.at(0).columns) {
            if (column.number >= 5 && column.number <= 8) movement.push_back(column.field.name().toStdString());
        }
        EXPECT_THAT(movement, ElementsAre("c55", "c6", "c77", "c8")) << print.templ_name.toStdString();
    }
}

TEST_F(Form169, TheKeysystemsCopyKeepsLastYearOnlyOnTheSyntheticTotals) {
    enter(school, {"д|1|2|120626000|" + supplies + "|100|0|0|100|0", "д|1|2|120626000||0|0|0|0|80"});
    const auto report = open("0503169.1_д");
    KeysystemsExport run{.flags = {.vvv_adm = true}};
    const Table exported = keysystems_layout(*report, export_table(*report), run);
    EXPECT_THAT(lines_of(exported, {col::kod, kodbk, c9, c12}),
                ElementsAre("120626000|" + supplies + "|100|0", "120626000|88888888888888888888|100|0",
                            "120600000|88888888888888888888|100|80", "888888888|88888888888888888888|100|80"));
}

// The export settings decide the administrator of the codes sent; a form that they say nothing of sends "000". The
// chief administrator's code takes the place of any other but in a code of zeros.
TEST_F(Form169, TheKeysystemsCopyTakesTheAdministratorFromTheExportSettings) {
    context.settings.qmembud.ved_bud = "902";
    const std::string zeros(20, '0');
    enter(school, {"д|1|2|120626000|" + supplies + "|100|0|0|100|0", "д|1|2|120626000|" + zeros + "|50|0|0|50|0"});
    const auto report = open("0503169.1_д");
    const std::string without = "000" + supplies.substr(3);
    const struct {
        std::optional<bool> keeps, chiefs;
        std::string code;
    } cases[] = {{std::nullopt, true, without},
                 {false, true, without},
                 {true, std::nullopt, supplies},
                 {true, true, "902" + supplies.substr(3)}};
    for (const auto& c : cases) {
        KeysystemsExport run{.flags = {.vvv_adm = c.keeps, .vvv_adm1 = c.chiefs}};
        const Table exported = keysystems_layout(*report, export_table(*report), run);
        EXPECT_THAT(lines_of(exported.filter(equals(col::calc_mark, false)), {kodbk}), ElementsAre(zeros, c.code))
            << c.keeps.has_value() << c.chiefs.has_value();
    }
    // Without any settings the codes go as they are.
    folder().transact([&](Transaction& change) { change.drop(u"klassot"); });
    KeysystemsExport unset;
    const Table exported = keysystems_layout(*report, export_table(*report), unset);
    EXPECT_THAT(lines_of(exported.filter(equals(col::calc_mark, false)), {kodbk}), ElementsAre(zeros, supplies));
}

// Keysystems writes the code and the account in one text, under a line "РД=2" that names the section of the lines
// after it; the section's line and the lines that it marks 888 are left out. A package's line whose
// code is short is shown for the user to complete, unless it carries only last year's figures.
TEST_F(Form169, AKeysystemsTextTakesTheSectionFromItsLineAndShortCodesAreShown) {
    const auto report = open("0503169.1_д");
    ImportPreview keysystems{export_table(*report)};
    keysystems.rows.append({{col::kod, u"РД=2"_s}});
    keysystems.rows.append({{col::kod, QString::fromStdString(supplies) + "020626000"}, {c9, 5}});
    keysystems.rows.append({{col::kod, "888" + QString::fromStdString(supplies) + "020626000"}, {c9, 7}});
    hooks_of(*report).import_preview(keysystems, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(keysystems.rows, {col::kod, kodbk, col::rasdel, rasdell, dk, c9}),
                ElementsAre("120626000|" + supplies + "|0|2|д|5"));

    ImportPreview package{export_table(*report)};
    for (const AmountColumn& amount : {c9, c12}) {
        package.rows.append({{rasdell, 2}, {col::kod, u"120626000"_s}, {kodbk, u"90101130000000000"_s}, {amount, 5}});
    }
    hooks_of(*report).import_preview(package, {.source = ImportSource::package});
    EXPECT_THAT(lines_of(package.rows, {c9, c12, col::str_num}), ElementsAre("5|0|999", "0|5|0"));
}

// The treasury's text names no section: the chart gives the account's only one, else the code tells an income, an
// expense by its kind, or a source. The tax office's text holds the code without its administrator and the account
// after it; the administrator is the chief administrator's where the scheme replaces it, else "000".
TEST_F(Form169, TheTreasuryAndTheTaxOfficeTextsGiveEachLineItsSection) {
    const std::string tax = "18210102010011000110";
    const auto debtors = open("0503169.1_д");
    ImportPreview treasury{export_table(*debtors)};
    for (const auto& [account, code] : {std::pair{"020626000", tax},  // the chart has 120626000 under section 2 only
                                        {"030303000", tax},           // 130303000 stands under sections 1 and 2
                                        {"030303000", std::string("90101130000000000244")},
                                        {"030303000", std::string("90101050000000000999")}}) {
        treasury.rows.append({{col::kod, QString::fromUtf8(account)}, {kodbk, QString::fromStdString(code)}, {c9, 5}});
    }
    hooks_of(*debtors).import_preview(treasury, {.source = ImportSource::keysystems, .way = "ФК"});
    const Columns line{rasdeln, dk, col::rasdel, col::str_num, rasdell, col::kod, kodbk};
    EXPECT_THAT(
        lines_of(treasury.rows, line),
        ElementsAre("1|д|0|100|2|020626000|" + tax, "1|д|0|100|1|030303000|" + tax,
                    "1|д|0|100|2|030303000|90101130000000000244", "1|д|0|100|3|030303000|90101050000000000999"));

    context.settings.qmembud.ved_bud = "905";
    for (const bool replaces : {true, false}) {
        set_option(u"templ69", scheme_col::voc_adm, true);
        set_option(u"templ69", scheme_col::voc_adm1, replaces);
        const auto report = open("0503169.1_д");
        ImportPreview office{export_table(*report)};
        office.rows.append({{col::kod, QString::fromStdString(tax) + "020626000"}, {c9, 5}});
        hooks_of(*report).import_preview(office, {.source = ImportSource::tax_service});
        EXPECT_THAT(lines_of(office.rows, line),
                    ElementsAre("1|д|0|100|1|120626000|" + std::string(replaces ? "905" : "000") + tax.substr(0, 17)))
            << replaces;
    }
}

// Worked cases of the calculation from postings.
TEST_F(Form169, ARecalculatedMonthWithoutPostingsEmptiesTheReport) {
    using namespace post;
    const Columns columns{nd, nk, gsum, prik, adm1, rasdr1, cst1, cstv1, n_org_k};
    post(columns, {"|130234000|500||901|0113|0110100590|244|Поставщик"});
    const auto report = open("0503169.1_к");
    ASSERT_TRUE(report->calculate().done);
    ASSERT_FALSE(details_of(*report).empty());
    post(columns, {});
    Calculation::End end = Calculation::End::replaced;
    report->calculate(&end);
    EXPECT_EQ(end, Calculation::End::emptied);
    EXPECT_TRUE(report->rows().empty());
}

// Codes that differ only where the scheme keeps no characters make one line of the code kept.
TEST_F(Form169, CodesThatTheSchemeCutsAlikeMakeOneLineOfTheCalculation) {
    using namespace post;
    set_option(u"templ69", scheme_col::kol_zn, 4,
               [](ConstRow row) { return row[rasdeln] == 1 && row[col::rasdel] == 2; });
    post({nd, nk, gsum, prik, adm1, rasdr1, cst1, cstv1, n_org_k},
         {"|130234000|500||901|0113|0110100590|244|Поставщик", "|130234000|70||901|0113|0220200590|244|Поставщик",
          "|130234000|30||901|0113|0220200590|244|Подрядчик"});
    const auto report = open("0503169.1_к");
    ASSERT_TRUE(report->calculate().done);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, c55, c77, c9}),
                ElementsAre("130234000|90101130000000000000|600|0|0|600"));
}

}  // namespace
}  // namespace zelmina
