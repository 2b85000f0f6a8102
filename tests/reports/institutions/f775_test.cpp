// 0503775: the obligations that an institution has taken and not executed (sections 1 and 2), those it took above
// its plan (section 3), and the savings of its competitive procurement (section 4).

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "reports/engine/batch.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn kodbk{u"kodbk"}, inn{u"inn_775"}, kod_name{u"kod_name"}, arisen{u"c3"}, due{u"c4"};
constexpr TextColumn niveau{u"niveau"};
constexpr IntColumn limit{u"limit"};

const Columns entered{col::rasdel, col::chet, kodbk, c[2], arisen, due, inn, col::k_name, col::kod, kod_name};
const Columns shown{col::rasdel, col::chet, kodbk, c[2], inn, col::id};
constexpr TextColumn origin{u"c5"}, execution{u"c6"}, maska{u"maska"};
const Columns above_plan{col::rasdel, col::chet, kodbk, c[2], c[3], c[4], origin, execution, col::kod, kod_name};
const Columns savings{col::rasdel, col::chet, kodbk, c[2], c[3], c[4]};
const std::string works = "90100000000000000244";
const std::string complete = "|032026|062026|7701000001|Альфа|11|Срок договора";

class Form775 : public ReportsTest {
protected:
    Lines items(const creport& report, const Columns& columns = entered) {
        return lines_of(report.rows().filter(equals(col::calc_mark, false)), columns);
    }
    // The threshold of both sections at the level of the test's folder, a municipal district.
    void threshold_of(int amount) {
        set_option(u"templ775", niveau, QString("05"));
        set_option(u"templ775", limit, amount);
    }
};

TEST_F(Form775, EqualRowsMergeAndEachAccountAndTheFormAreTotalled) {
    store(u"g1_775", school, entered,
          {"2|150211226|" + works + "|100" + complete, "2|150211226|" + works + "|50" + complete,
           "2|150211226|" + works + "|30.5|022026|062026|7701000002|Бета|11|Срок договора",
           // a KOSGU that goes with no kind of expense, an account of another kind and without its KOSGU
           "2|150211211|" + works + "|20" + complete, "2|250211226|" + works + "|1" + complete,
           "2|150211000|" + works + "|2" + complete});
    const auto report = open("0503775_1");
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|150211000|" + works + "|2|7701000001|83", "2|150211000|Итого по коду счета:|2||0",
                            "2|150211211|" + works + "|20|7701000001|8", "2|150211211|Итого по коду счета:|20||0",
                            "2|150211226|" + works + "|30.5|7701000002|0", "2|150211226|" + works + "|150|7701000001|0",
                            "2|150211226|Итого по коду счета:|180.5||0", "2|250211226|" + works + "|1|7701000001|3",
                            "2|250211226|Итого по коду счета:|1||0", "3|150211000||0||0", "9|Всего||203.5||0"));
    EXPECT_EQ(report->rows().back()[TextColumn(u"maska")], "99xxxxxx");
    EXPECT_EQ(report->rows()[0][TextColumn(u"maska")], "99999999");
    EXPECT_EQ(report->print_proc(report->rows()).tables.at(0)[4][arisen], "02.2026");
}

// The letters point at what an obligation lacks; a month "00" passes, a thirteenth month and years outside 1950 to
// 2200 do not, nor an INN of twelve characters.
// A month of origin or a counterparty that the user corrected goes back to its obligation only while the calculation
// gives that one alone: where it now gives two of the account and code, each keeps its own month and counterparty,
// and they are not made one under the corrected one. The basis goes to both.
TEST_F(Form775, ObligationsThatTheCalculationSplitsKeepTheirOwnMonthsAndCounterparties) {
    using namespace post;
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")}, {"1|7700000001|ГМЗ|Школа"});
    put(u"templ738", {col::rasdel, TextColumn(u"chet4"), IntColumn(u"dd4"), TextColumn(u"chet6"), IntColumn(u"kk6")},
        {"2|050410000|1|050211000|1"});
    const auto posting = [](const char* amount, const char* date, const char* article, const char* inn,
                            const char* name) {
        const std::string code = std::string("901|0801|") + article + "|244|226";
        return std::string("03|450610226|450211226|") + amount + "|2026-" + date + "|33|" + code + "|" + code + "|" +
               inn + "|" + name + "|7700000001";
    };
    write_dbf(turnover_file(files.postings_path(), "7700000001"),
              rows_of(Table(posting_fields()),
                      {mes, nd, nk, gsum, dv, prik, adm, rasdr, cst, cstv, st, adm1, rasdr1, cst1, cstv1, st1, inn_k,
                       n_org_k, col::inn},
                      {posting("300", "03-05", "0220100590", "7701000001", "Альфа"),
                       posting("70", "02-06", "0220100600", "7701000002", "Бета")}));
    set_option(u"templ775", TextColumn(u"voc_rasd"), false);
    const struct {
        const char* form;
        const char16_t* table;
        Columns columns;
        std::string completed;
        Lines calculated;
    } cases[] = {
        {"0503775_3",
         u"g3_775",
         {col::chet, c[2], origin, col::kod},
         "2|450211226|90100000000000000244|300|0|0|012026|062026|31|Договор",
         {"450211226|70|022026|31", "450211226|300|032026|31", "450211000|0||"}},
        {"0503775_1",
         u"g1_775",
         {col::chet, c[2], arisen, inn, col::k_name, col::kod},
         "2|450211226|90100000000000000244|370|012026|062026|7701000003|Гамма|11|Срок договора",
         {"450211226|70|022026|7701000002|Бета|11", "450211226|300|032026|7701000001|Альфа|11", "450211000|0||||"}},
    };
    for (const auto& [form, table, columns, completed, calculated] : cases) {
        store(table, school, table == std::u16string_view(u"g3_775") ? above_plan : entered, {completed});
        const auto report = open(form);
        report->calculate();
        EXPECT_THAT(items(*report, columns), testing::ElementsAreArray(calculated)) << form;
    }
}

// A new report lists only the KOSGU that go with a kind of expense, and both parts come under the expense account of
// the report's kind; a row added below another takes its part and account.
TEST_F(Form775, ANewReportHasARowForEachKosguOfAKind) {
    const auto report = open("0503775_1");
    report->create();
    const Table rows = report->rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows.any([](ConstRow row) { return !row[col::chet].startsWith(u"150211"); }));
    EXPECT_FALSE(rows.any(equals(col::chet, "150211271")));
    // Nor does the purchase of securities, which is paid under kind "000", no expense.
    EXPECT_FALSE(rows.any([](ConstRow row) { return row[col::rasdel] == 2 && row[col::chet] == u"150211520"; }));
    EXPECT_TRUE(rows.any([](ConstRow row) { return row[col::rasdel] == 3; }));
    std::size_t at = 0;
    while (at < rows.size() && rows[at][col::chet] != u"150211226") ++at;
    ASSERT_LT(at, rows.size());

    report->add_row(at);
    ASSERT_EQ(report->rows().size(), rows.size() + 1);
    const std::vector<std::size_t> both{at, at + 1};
    EXPECT_THAT(lines_of(report->rows().take(both), {col::rasdel, col::chet, col::str_num}),
                ElementsAre("2|150211226|1", "2|150211226|1"));
}

TEST_F(Form775, LettersPointAtTheCellsThatAreWrong) {
    const std::pair<std::string, std::string> cases[] = {
        {"|002026|122200|7701000001|Альфа|11|Срок", ""}, {"|132026|012201|7701000001|Альфа|11|Срок", "AB"},
        {"|031949||770100000112|Альфа|11|Срок", "ABC"},  {"|032026|062026|||11|", "CDF"},
        {"|*032026|062026|7701000001|Альфа||Срок", "E"},
    };
    for (const auto& [rest, letters] : cases) {
        store(u"g1_775", school, entered, {"2|150211226|" + works + "|10" + rest});
        const auto report = open("0503775_1");
        EXPECT_EQ(cell_marks(report->rows()[0]), QString::fromStdString(letters)) << rest;
    }
    // The star of a date of origin is marked once, and goes.
    const auto report = open("0503775_1");
    EXPECT_THAT(items(*report, {arisen, col::id}), ElementsAre("032026|4", "|0"));
    report->total();
    EXPECT_THAT(items(*report, {arisen, col::id}), ElementsAre("032026|0", "|0"));
}

// At or below the threshold an obligation is not reported: the calculation leaves it out, and one typed in is marked
// and not checked.
TEST_F(Form775, TheThresholdLeavesOutSmallObligations) {
    threshold_of(100);
    store(u"g1_775", school, entered,
          {"2|150211226|" + works + "|100|012026|||||", "2|150211226|" + works + "|100.01|022026|||||"});
    const auto own = open("0503775_1");
    EXPECT_THAT(items(*own, {c[2], col::id}), ElementsAre("100|2", "100.01|0", "0|0"));
    EXPECT_EQ(cell_marks(own->rows()[0]), "");
    EXPECT_EQ(cell_marks(own->rows()[1]), "BCDEF");
    EXPECT_THAT(lines_of(own->rows().filter(equals(col::rasdel, 9)), {c[2], col::id}), ElementsAre("200.01|0"));

    // The members' rows come as they are, each on its own, but those of obligations that together do not exceed
    // the threshold: 60 and 50 owed to one counterparty are reported, though neither alone would be.
    const std::string other = "|032026|062026|7701000002|Бета|11|Срок договора";
    store(u"g1_775", school, entered,
          {"2|150211226|" + works + "|300" + complete, "2|150211226|" + works + "|-5",
           "2|150211226|" + works + "|60" + other});
    store(u"g1_775", library, entered,
          {"2|150211226|" + works + "|300" + complete, "2|150211226|" + works + "|50" + other});
    store(u"g1_775", outsider, entered, {"2|150211226|" + works + "|900" + complete});
    const auto chief_report = open("0503775_1", chief);
    chief_report->calculate();
    EXPECT_THAT(items(*chief_report, {col::rasdel, c[2], inn}),
                ElementsAre("2|600|7701000001", "2|110|7701000002", "3|0|"));
}

// The administrators go before the rows are merged: without them in the scheme, two obligations whose codes differ
// only there are one. A row without an amount stays, but neither its account nor the form is totalled for it.
TEST_F(Form775, CodesTakeTheSchemesAdministratorBeforeEqualRowsMerge) {
    set_option(u"templ775", TextColumn(u"voc_adm"), false);
    store(u"g2_775", school, entered,
          {"2|150212226|90100000000000000244|100" + complete, "2|150212226|90200000000000000244|50" + complete,
           "2|150212211|" + works + "|0" + complete});
    EXPECT_THAT(lines_of(open("0503775_2")->rows(), {col::rasdel, col::chet, kodbk, c[2]}),
                ElementsAre("2|150212211|00000000000000000244|0", "2|150212226|00000000000000000244|150",
                            "2|150212226|Итого по коду счета:|150", "3|150212000||0", "9|Всего||150"));

    store(u"g2_775", school, entered, {"2|150212226|" + works + "|0" + complete});
    EXPECT_THAT(lines_of(open("0503775_2")->rows(), {col::rasdel, col::chet, c[2]}),
                ElementsAre("2|150212226|0", "3|150212000|0"));
}

// "Расчет" of the consolidating organisation sums only the members of the report's own kind of support: a member's
// other kind keeps its obligations and savings to itself in every section.
TEST_F(Form775, TheConsolidationTakesOnlyMembersOfTheReportsKind) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "2|7700000002|БД|Библиотека|", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0",
         "5|7700000001|АУ|Школа|"});
    for (const auto& [form, table] : {std::pair{"0503775_1", u"g1_775"}, std::pair{"0503775_2", u"g2_775"}}) {
        store(table, school, entered, {"2|150211226|" + works + "|300" + complete});
        store(table, library, entered, {"2|150211226|" + works + "|40" + complete});
        store(table, 5, entered, {"2|150211226|" + works + "|7" + complete});
        const auto report = open(form, chief);
        report->calculate();
        EXPECT_THAT(items(*report, {col::rasdel, c[2]}), ElementsAre("2|340", "3|0")) << form;
    }
    store(u"g3_775", school, above_plan, {"2|150211226|" + works + "|100|0|100|032026|062026|32|Решение суда"});
    store(u"g3_775", 5, above_plan, {"2|150211226|" + works + "|7|0|7|032026|062026|32|Решение суда"});
    const auto beyond = open("0503775_3", chief);
    beyond->calculate();
    EXPECT_THAT(items(*beyond, {col::rasdel, c[2], c[4]}), ElementsAre("2|100|100", "3|0|0"));
    store(u"g4_775", school, savings, {"2|150217310|" + works + "|200|184.5|15.5"});
    store(u"g4_775", 5, savings, {"2|150217310|" + works + "|7|6|1"});
    const auto saved = open("0503775_4", chief);
    saved->calculate();
    EXPECT_THAT(items(*saved, {col::rasdel, c[2], c[3], c[4]}), ElementsAre("2|200|184.5|15.5"));
}

// An empty form shows a row of each part and no totals; a total that does not exceed the threshold is marked as the
// rows are.
TEST_F(Form775, AnEmptyFormHasARowOfEachPartAndASmallTotalIsMarked) {
    const auto empty = open("0503775_1");
    empty->total();
    EXPECT_THAT(lines_of(empty->rows(), {col::rasdel, col::chet, col::str_num}),
                ElementsAre("2|150211000|1", "3|150211000|1"));

    threshold_of(100);
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|100" + complete});
    EXPECT_THAT(lines_of(open("0503775_1")->rows(), {col::rasdel, col::chet, c[2], col::id}),
                ElementsAre("2|150211226|100|2", "2|150211226|100|2", "3|150211000|0|0", "9|Всего|100|2"));
}

// An account is of the report's kind of support when it begins with the kind's digit. The consolidation of all the
// kinds has no digit of its own: only an account without its KOSGU is marked there.
TEST_F(Form775, TheConsolidationOfAllKindsMarksNoAccountForItsDigit) {
    store(u"g2_775", school, entered, {"2|150212226|" + works + "|100" + complete});
    store(u"g2_775", library, entered,
          {"2|250212226|" + works + "|50" + complete, "2|150212000|" + works + "|7" + complete});
    const auto marked = [](const Table& rows) {
        Lines accounts;
        for (ConstRow row : rows) {
            if (!row[col::calc_mark] && QString::number(row[col::id]).contains(u'3'))
                accounts.push_back(row[col::chet].toStdString());
        }
        return accounts;
    };
    EXPECT_THAT(marked(consolidated("0503775_2").rows), ElementsAre("150212000", "250212226"));

    const auto all_kinds = make_report(context, context.forms().at(u"0503775_2"),
                                       {.month = march, .members = {school, library}, .tab = ""});
    all_kinds->load();
    EXPECT_THAT(marked(consolidate(*all_kinds, {}).rows), ElementsAre("150212000"));
}

// A column that the scheme's mask closes on the form's total holds nothing there, in every section: the mask is not
// only painted over a figure that would still be saved.
TEST_F(Form775, TheSchemesMaskEmptiesTheClosedAmountsOfTheTotal) {
    set_option(u"templ775", TextColumn(u"maska"), QString("9x999999"));
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|150000" + complete});
    EXPECT_THAT(lines_of(open("0503775_1")->rows(), {col::chet, c[2]}),
                ElementsAre("150211226|150000", "150211226|150000", "150211000|0", "Всего|0"));

    set_option(u"templ775", TextColumn(u"maska"), QString("9x99"), equals(IntColumn(u"rasdeln"), 4));
    store(u"g4_775", school, {col::rasdel, col::chet, kodbk, c[2], c[3], c[4]},
          {"2|150217226|" + works + "|300|250|50"});
    EXPECT_THAT(lines_of(open("0503775_4")->rows(), {col::chet, c[2], c[3], c[4]}),
                ElementsAre("150217226|300|250|50", "150217226|300|250|50", "Всего|0|0|0"));
}

// Without the section the members' codes keep their administrator and their kind alone; the empty part's row keeps
// its empty code.
TEST_F(Form775, WithoutTheSectionCodesKeepTheirKindAlone) {
    set_option(u"templ775", TextColumn(u"voc_adm"), false);
    store(u"g2_775", school, entered, {"2|150212226|90107020110100590244|300" + complete});
    const auto report = open("0503775_2", chief);
    report->calculate();
    EXPECT_THAT(items(*report, {col::chet, kodbk}), ElementsAre("150212226|00000000000000000244", "150212000|"));
}

// With the section in the scheme, a kind of expense goes with the subsections that the table's rows list; one that
// only a total of the table names takes every kind. Without the table the user is sent to update it, and the pass
// ends after the checks of the account and the code: the star of a date stays for the next pass.
TEST_F(Form775, TheSectionOfACodeIsCheckedByTheTableRowsThatAreNotTotals) {
    set_option(u"templ775", FlagColumn(u"voc_rasd"), true);
    put(u"pril5", {col::eco_st, col::vid, TextColumn(u"vid710")}, {"226|244|244", "226|242|242"});
    put(u"pril6", {col::rasd, col::vid, col::calc_mark}, {"0702|244|F", "0701|111|T"});
    const std::pair<std::string, std::string> cases[] = {
        {"90107020110100590244", "0"},
        {"90107010110100590244", "0"},  // 0701 stands in a total alone
        {"90107020110100590242", "1"},  // 0702 is listed, with 244 only
    };
    for (const auto& [code, id] : cases) {
        store(u"g1_775", school, entered, {"2|150211226|" + code + "|10" + complete});
        EXPECT_THAT(items(*open("0503775_1"), {col::id}), ElementsAre(id, "0")) << code;
    }
    // Only the report that is entered is checked so, not the consolidation of the members.
    store(u"g1_775", library, entered, {"2|150211226|90107020110100590242|10" + complete});
    EXPECT_THAT(lines_of(consolidated("0503775_1").rows.filter(equals(col::calc_mark, false)), {kodbk, col::id}),
                ElementsAre("90107020110100590242|0", "|0"));

    put(u"pril6", {col::rasd, col::vid}, {});
    store(u"g1_775", school, entered,
          {"2|150211226|90107020110100590242|10|*032026|062026|7701000001|Альфа|11|Срок", "2|150211226||5" + complete});
    const auto report = open("0503775_1");
    EXPECT_THAT(dialogs.messages, testing::Contains("Внимание!: В \"НСИ\" выполните обновление классификатора "
                                                    "\"Таблица соответствия разделов, подразделов и видов расходов\""));
    EXPECT_THAT(items(*report, {kodbk, arisen, col::id}),
                ElementsAre("|032026|88", "90107020110100590242|*032026|0", "||0"));
}

// Calculated again, as a calculation of all forms does before it saves, an obligation that is still there keeps
// what the user wrote of it; one that is gone takes its reason along, and a new one has none.
// A turnover file of an accounting program too old to mark its entries is refused by every section, which says so
// once: the form that stays empty is not said to have nothing to calculate as well.
TEST_F(Form775, AnOldTurnoverFileIsRefusedOnce) {
    using namespace post;
    const Table entries =
        rows_of(Table(posting_fields()).without({col_p1}), {mes, nd, nk, gsum, prik, cstv, st, col::inn},
                {"03|150211226|130226000|600|33|244|226|7700000001"});
    write_dbf(turnover_file(files.postings_path(), "7700000001"), entries);
    for (const char* section : {"0503775_1", "0503775_2", "0503775_3", "0503775_4"}) {
        const auto report = open(section);
        dialogs.messages.clear();
        report->calculate().show(dialogs);
        EXPECT_THAT(dialogs.messages,
                    ElementsAre("Возврат: Версия по бухгалтерскому учету устарела. Выполните обновление Тармина."))
            << section;
        EXPECT_TRUE(details_of(*report).filter([](ConstRow row) { return row[c[2]] != 0; }).empty()) << section;
    }
}

// From the postings too, what does not exceed the threshold is left out: 100 owed is not reported, 100.01 is.
TEST_F(Form775, TheThresholdLeavesOutSmallObligationsOfThePostings) {
    using namespace post;
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")}, {"1|7700000001|ГМЗ|Школа"});
    threshold_of(100);
    const Table entries = rows_of(Table(posting_fields()), {mes, nd, nk, gsum, prik, cstv, st, cstv1, st1, col::inn},
                                  {"03|450211226|450212226|150|33|244|226|244|226|7700000001",
                                   "03|450211225|450212225|100|33|244|225|244|225|7700000001",
                                   "03|450211223|450212223|100.01|33|244|223|244|223|7700000001"});
    write_dbf(turnover_file(files.postings_path(), "7700000001"), entries);
    const auto report = open("0503775_2");
    report->calculate();
    EXPECT_THAT(items(*report, {col::rasdel, col::chet, c[2]}),
                ElementsAre("2|450212223|100.01", "2|450212226|150", "3|450212000|0"));
}

TEST_F(Form775, ACalculationKeepsWhatTheUserCompletedOfAnObligation) {
    set_option(u"templ775", TextColumn(u"voc_738"), true);
    store(u"kras_738", school, {col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[10]},
          {"901|0801|0220100590|244|226|450", "901|0801|0220100590|244|310|80"});
    store(u"g1_775", school, entered,
          {"2|150211226|90108010220100590244|300" + complete,
           "2|150211225|90108010220100590244|50|022026|052026|7701000002|Бета|12|Оплата в январе"});
    const auto report = make_report(context, context.forms().at(u"0503775_1"), {school, march, Caller::batch});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g1_775").filter(equals(col::calc_mark, false)), entered),
                ElementsAre("2|150211226|90108010220100590244|450" + complete,
                            "2|150211310|90108010220100590244|80||||||", "3|150211000||0||||||"));
}

// Section 2 may copy section 1: its own accounts, no reasons.
TEST_F(Form775, Section2MayCopySection1) {
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300" + complete});
    set_option(u"templ775", TextColumn(u"voc_1"), true);
    const auto report = open("0503775_2");
    report->calculate();
    EXPECT_THAT(items(*report, {col::chet, c[2], inn, col::kod}),
                ElementsAre("150212226|300|7701000001|", "150212000|0||"));

    // A source of section 1 comes under the account of the section's first line, that of expenses, whatever account
    // its own part has, with its dates and counterparty.
    set_option(u"templ775", col::chet, QString("050312000"),
               [](ConstRow line) { return line[IntColumn(u"rasdeln")] == 2 && line[col::rasdel] == 3; });
    store(u"g1_775", school, entered,
          {"2|150211226|" + works + "|300" + complete, "3|150311510|00000000000000000510|200" + complete});
    const auto sources = open("0503775_2");
    sources->calculate();
    EXPECT_THAT(items(*sources, {col::rasdel, col::chet, c[2], arisen, due, inn, col::kod}),
                ElementsAre("2|150212226|300|032026|062026|7701000001|", "3|150212510|200|032026|062026|7701000001|"));
}

// From the saved 0503738 section 2 takes what is left of the monetary obligations (column 11): the expenses that have
// some, and the sources under the account of expenses with the KOSGU of their code. Where the threshold holds, what
// does not exceed it is left out and the part stands empty.
TEST_F(Form775, Section2MayComeFromTheSaved0503738) {
    set_option(u"templ775", TextColumn(u"voc_738"), true);
    store(u"kras_738", school, {col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[11]},
          {"901|0801|0220100590|244|226|450", "901|0801|0220100590|244|225|0", "901|0801|0220100590|853|295|-5"});
    store(u"kist_738", school, {col::kod, c[11]}, {"00001050201000000510|120", "00001050201000000610|0"});
    const Columns shown{col::rasdel, col::chet, kodbk, c[2]};
    const auto report = open("0503775_2");
    report->calculate();
    EXPECT_THAT(items(*report, shown),
                ElementsAre("2|150212226|90108010220100590244|450", "3|150212510|00001050201000000510|120"));

    threshold_of(120);
    const auto above_threshold = open("0503775_2");
    above_threshold->calculate();
    EXPECT_THAT(items(*above_threshold, shown), ElementsAre("2|150212226|90108010220100590244|450", "3|150212000||0"));
}

// With `voc_exp` sections 1 and 2 print the institution's kinds of support as one: the other kind's saved rows join
// the shown ones line by line, totals with totals; a line whose amounts cancel out is not printed, nor one whose line
// number is 4. Without it only the shown rows print.
TEST_F(Form775, AllKindsOfSupportPrintAsOneInSections1And2) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "2|7700000002|БД|Библиотека|", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0",
         "5|7700000001|АУ|Школа|"});
    const Columns saved = entered + Columns{col::str_num, col::calc_mark};
    const std::string beta = "|022026|062026|7701000002|Бета|11|Срок договора";
    const std::string account_total = "2|150211226|Итого по коду счета: |";
    const Columns printed{col::chet, kodbk, c[2], arisen};
    const struct {
        const char* form;
        QStringView table;
        std::string empty_sources;
    } sections[] = {{"0503775_1", u"g1_775", "150211000||0|"}, {"0503775_2", u"g2_775", "150212000||0|"}};
    for (const auto& [form, table, empty_sources] : sections) {
        store(table, school, entered,
              {"2|150211226|" + works + "|100" + complete, "2|150211226|" + works + "|40" + beta});
        store(table, 5, saved,
              {"2|150211226|" + works + "|50" + complete + "|1|F", "2|150211226|" + works + "|-40" + beta + "|1|F",
               "2|150211226|" + works + "|7" + complete + "|4|F", account_total + "17|||||||5|T",
               "9|Всего||17|||||||5|T"});
        set_option(u"templ775", TextColumn(u"voc_exp"), false);
        const auto apart = open(form);
        EXPECT_THAT(lines_of(apart->print_proc(apart->rows()).tables.at(0), printed),
                    ElementsAre("150211226|" + works + "|40|02.2026", "150211226|" + works + "|100|03.2026",
                                "150211226|Итого по коду счета:|140|", empty_sources, "Всего||140|"))
            << form;

        set_option(u"templ775", TextColumn(u"voc_exp"), true);
        const auto joined = open(form);
        // 100 + 50; 40 - 40 is no line; the totals 140 + 17. The grid's filter, here leaving the 100 alone in sight,
        // does not narrow the form that prints.
        const Table filtered = joined->rows().filter([](ConstRow row) { return row[c[2]] == 100; });
        for (const Table& shown : {joined->rows(), filtered}) {
            EXPECT_THAT(lines_of(joined->print_proc(shown).tables.at(0), printed),
                        ElementsAre("150211226|" + works + "|150|03.2026", "150211226|Итого по коду счета:|157|",
                                    "Всего||157|"))
                << form;
        }
    }
}

// A code is chosen among the kinds of expense that go with the account's KOSGU, in the dictionary's own columns; a
// reason among those of the section.
TEST_F(Form775, PickersOfferWhatGoesWithTheRow) {
    put(u"pril5", {col::eco_st, col::vid, TextColumn(u"vid710")}, {"226|244|244", "226|243|", "211|111|111"});
    put(u"vid_ras", {col::vid}, {"111", "243", "244"});
    store(u"g1_775", school, entered, {"2|150211226||300" + complete, "2|150211000||5" + complete});
    const auto report = open("0503775_1");
    EXPECT_EQ(report->replace_code(0, kodbk).messages.at(0).text, "Уточните код счета");

    dialogs.will_pick(rows_of(folder().structure(u"vid_ras"), {col::vid}, {"244"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(2, kodbk);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::vid}), ElementsAre("244"));
    EXPECT_EQ(report->rows()[2][kodbk], "00000000000000000244");

    dialogs.will_pick(rows_of(folder().structure(u"klas775"), {col::kod, col::k_name}, {"12|По условиям договора"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(2, kod_name);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::kod, kod_name}),
                testing::Contains("12|По условиям договора"));

    // A source's code is its KOSGU alone; the classifier's code and name are not the reason and the counterparty.
    put(u"ist_fin", {col::kod, col::k_name},
        {"00001060100040000630|Продажа акций городских округов", "00001060100050000630|Продажа акций районов",
         "00001060501050000640|Возврат кредитов"});
    store(u"g1_775", school, entered, {"3|150211630||20" + complete});
    const auto sources = open("0503775_1");
    const auto source = sources->rows().find(equals(col::rasdel, 3));
    ASSERT_TRUE(source.has_value());
    dialogs.will_pick(rows_of(folder().structure(u"ist_fin"), {col::kod, col::k_name},
                              {"00001060100050000630|Продажа акций районов"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    sources->replace_code(source->index(), kodbk);
    // One code for each level of budget, offered once under the name of the last.
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::kod, col::k_name}),
                ElementsAre("00000000000000000630|Продажа акций районов"));
    EXPECT_THAT(lines_of(sources->rows().filter(equals(col::rasdel, 3)), {kodbk, col::k_name, col::kod}),
                testing::Contains("00000000000000000630|Альфа|11"));
}

// Incomplete rows do not stop the save: the window warns, a batch marks the form.
TEST_F(Form775, AnIncompleteObligationIsSavedWithAWarning) {
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300||062026|77010|Альфа|11|Срок"});
    const auto report = open("0503775_1");
    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    ASSERT_EQ(saved.messages.size(), 1u);
    EXPECT_EQ(saved.messages[0].title, "Контроль при записи");
    EXPECT_EQ(saved.messages[0].text, "Возможно:\nневерный номер (код) счета или\nне заполнены графы     3, 4, 5");
    EXPECT_EQ(stored(u"g1_775").size(), 4u);
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503775_1")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(ош.Граф)");
}

// An import changes nothing until it is saved; then this month's rows of all four sections give way.
TEST_F(Form775, AnImportClearsTheFormOnlyWhenItIsSaved) {
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300" + complete});
    store(u"g2_775", school, entered, {"2|150212226|" + works + "|200" + complete});
    store(u"g2_775", school, entered, {"2|150212226|" + works + "|7" + complete}, 2);
    const auto report = open("0503775_1");
    Table package = report->rows().structure();
    package.append({{col::rasdel, 2},
                    {col::chet, QString("150211226")},
                    {kodbk, QString::fromStdString(works)},
                    {c[2], 400},
                    {inn, QString("770100000112 ")}});
    report->take_imported(package, {.source = ImportSource::package});
    EXPECT_EQ(stored(u"g2_775").size(), 1u);
    report->save_click();
    EXPECT_THAT(lines_of(stored(u"g1_775").filter(equals(col::calc_mark, false)), {c[2]}), ElementsAre("400", "0"));
    EXPECT_TRUE(stored(u"g2_775").empty());
    EXPECT_EQ(stored(u"g2_775", school, 2).size(), 1u);
}

// An import that saves one kind of support of the INN, and not its others, leaves the others' rows as they were.
TEST_F(Form775, AnImportOfOneKindKeepsTheOtherKindsOfTheInn) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")},
        {"1|7700000001|БД|Школа", "5|7700000001|АУ|Школа"});
    for (const int org : {school, 5}) {
        store(u"g1_775", org, entered, {"2|150211226|" + works + "|300" + complete});
        store(u"g4_775", org, savings, {"2|150217226|" + works + "|7|7|0"});
    }
    for (const auto& [saved, kept] : {std::pair{std::optional{std::set{school}}, size_t{1}}, {std::nullopt, 0u}}) {
        const auto report = open("0503775_1");
        Table package = report->rows().structure();
        package.append(
            {{col::rasdel, 2}, {col::chet, QString("150211226")}, {kodbk, QString::fromStdString(works)}, {c[2], 400}});
        report->take_imported(package, {.source = ImportSource::package, .saved_organisations = saved});
        ASSERT_TRUE(report->save_click().done);
        EXPECT_TRUE(stored(u"g4_775").empty());
        EXPECT_EQ(stored(u"g1_775", 5).size(), kept);
        EXPECT_EQ(stored(u"g4_775", 5).size(), kept);
    }
}

// Section 3: rows of one account, code and month of origin are one, their basis that of the last; the accounts of
// expenses are totalled with all three amounts, sources are not, and the form's total carries column 2 alone. A
// thirteenth month of origin is marked, a starred one once; column 2 is red while it is not its two parts.
TEST_F(Form775, AboveThePlanRowsMergeByMonthOfOrigin) {
    store(u"g3_775", school, above_plan,
          {"2|150211226|" + works + "|100|30|50|032026|062026|31|До изменения плана",
           "2|150211226|" + works + "|20|0|0|032026|072026|32|Решение суда",
           "2|150211226|" + works + "|70|0|70|132026|062026|32|Решение суда", "2|150211310|" + works + "|0|0|0||||",
           "3|150211610|00000000000000000610|40|40|0|*042026|052026|33|Налог"});
    const auto report = open("0503775_3");
    const Columns shown{col::rasdel, col::chet, kodbk, c[2], c[3], c[4], origin, execution, col::kod, col::id};
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|150211226|" + works + "|120|30|50|032026|072026|32|0",
                            "2|150211226|" + works + "|70|0|70|132026|062026|32|5",
                            "2|150211226|Итого по коду счета:|190|30|120||||0", "2|150211310|" + works + "|0|0|0||||0",
                            "3|150211610|00000000000000000610|40|40|0|042026|052026|33|4", "9|Всего||230|0|0||||0"));
    EXPECT_EQ(report->rows().back()[maska], "99xxxxxx");
    const ReportColumn& whole = report->description().columns[3];
    EXPECT_EQ(cell_tint(report->description(), whole, report->rows()[0]), Tint::error);
    EXPECT_NE(cell_tint(report->description(), whole, report->rows()[1]), Tint::error);
    EXPECT_EQ(report->print_proc(report->rows()).tables.at(0)[1][origin], "13.2026");

    report->total();
    EXPECT_EQ(report->rows()[4][col::id], 0);
}

// Section 4: rows of one account and code are one; the saving stays as it was entered, a negative one red.
TEST_F(Form775, SavingsRowsMergeByAccountAndCode) {
    store(u"g4_775", school, savings,
          {"2|150217310|" + works + "|200|184.5|15.5", "2|150217310|" + works + "|100|100|0",
           "2|150217225|" + works + "|50|60|-10", "3|150217610|00000000000000000610|10|10|0",
           "2|150217211|" + works + "|5|5|0"});
    const auto report = open("0503775_4");
    EXPECT_THAT(
        lines_of(report->rows(), {col::rasdel, col::chet, kodbk, c[2], c[3], c[4], col::id}),
        ElementsAre("2|150217211|" + works + "|5|5|0|8", "2|150217211|Итого по коду счета:|5|5|0|0",
                    "2|150217225|" + works + "|50|60|-10|0", "2|150217225|Итого по коду счета:|50|60|-10|0",
                    "2|150217310|" + works + "|300|284.5|15.5|0", "2|150217310|Итого по коду счета:|300|284.5|15.5|0",
                    "3|150217610|00000000000000000610|10|10|0|0", "9|Всего||365|0|0|0"));
    EXPECT_EQ(report->rows().back()[maska], "99xx");
    const ReportColumn& saving = report->description().columns[5];
    EXPECT_EQ(cell_tint(report->description(), saving, report->rows()[2]), Tint::error);
    EXPECT_NE(cell_tint(report->description(), saving, report->rows()[4]), Tint::error);

    // Savings may be of obligations of later years: their accounts are offered too.
    dialogs.will_pick(rows_of(report->rows(), {col::chet}, {"150227225"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(2, col::chet);
    const Table& offered = *dialogs.pick_requests.back().rows;
    for (const char* account : {"150217225", "150227225", "150237225", "150247225", "150297225"}) {
        EXPECT_TRUE(offered.any(equals(col::chet, QString(account)))) << account;
    }
    EXPECT_EQ(report->rows()[2][col::chet], "150227225");
}

// With `voc_exp` the kinds of support print as one, each account's total after its own rows, as the form shows
// them: the other kind's rows of the same account join them, those of its other accounts come in their place.
TEST_F(Form775, AllKindsOfSupportPrintEachAccountWithItsTotal) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")},
        {"1|7700000001|БД|Школа", "5|7700000001|АУ|Школа"});
    set_option(u"templ775", TextColumn(u"voc_exp"), true);
    const Columns saved = savings + Columns{col::str_num, col::calc_mark};
    const std::string court = "|032026|062026|32|Решение суда";
    const struct {
        const char* form;
        QStringView table;
        Columns entered, saved;
        Lines own, others;
    } cases[] = {
        {"0503775_2",
         u"g2_775",
         entered,
         entered + Columns{col::str_num, col::calc_mark},
         {"2|150212221|" + works + "|10" + complete, "2|150212226|" + works + "|20" + complete},
         {"2|150212226|" + works + "|5" + complete + "|1|F", "2|150212310|" + works + "|7" + complete + "|1|F",
          "2|150212226|Итого по коду счета: |5|||||||5|T", "2|150212310|Итого по коду счета: |7|||||||5|T",
          "9|Всего||12|||||||5|T"}},
        {"0503775_3",
         u"g3_775",
         above_plan,
         above_plan + Columns{col::str_num, col::calc_mark},
         {"2|150211221|" + works + "|10|0|10" + court, "2|150211226|" + works + "|20|0|20" + court},
         {"2|150211226|" + works + "|5|0|5" + court + "|1|F", "2|150211310|" + works + "|7|0|7" + court + "|1|F",
          "2|150211226|Итого по коду счета: |5|0|5|||||5|T", "2|150211310|Итого по коду счета: |7|0|7|||||5|T",
          "9|Всего||12|0|0|||||5|T"}},
        {"0503775_4",
         u"g4_775",
         savings,
         saved,
         {"2|150217221|" + works + "|10|9|1", "2|150217226|" + works + "|20|18|2"},
         {"2|150217226|" + works + "|5|4|1|1|F", "2|150217310|" + works + "|7|6|1|1|F",
          "2|150217226|Итого по коду счета: |5|4|1|5|T", "2|150217310|Итого по коду счета: |7|6|1|5|T",
          "9|Всего||12|0|0|5|T"}},
    };
    for (const auto& [form, table, own_columns, saved_columns, own, others] : cases) {
        store(table, school, own_columns, own);
        store(table, 5, saved_columns, others);
        const auto report = open(form);
        const std::string stem = own.front().substr(2, 6);
        std::vector<Table> shown{report->rows()};
        // Sections 2 and 3 print the whole report whatever the grid's filter leaves in sight, here the 10 alone.
        if (table != u"g4_775") shown.push_back(report->rows().filter([](ConstRow row) { return row[c[2]] == 10; }));
        for (const Table& in_sight : shown) {
            EXPECT_THAT(lines_of(report->print_proc(in_sight).tables.at(0), {col::chet, kodbk, c[2]}),
                        ElementsAre(stem + "221|" + works + "|10", stem + "221|Итого по коду счета:|10",
                                    stem + "226|" + works + "|25", stem + "226|Итого по коду счета:|25",
                                    stem + "310|" + works + "|7", stem + "310|Итого по коду счета:|7", "Всего||42"))
                << form << " " << in_sight.size();
        }
    }
}

// The savings print the other kinds' rows of a line summed before a line without column 2 is left out: contracts
// that one kind took without competition still add to the line of another kind that put it to competition.
TEST_F(Form775, SavingsOfOtherKindsAreSummedBeforeTheyPrint) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")},
        {"1|7700000001|БД|Школа", "5|7700000001|АУ|Школа", "6|7700000001|ВР|Школа"});
    set_option(u"templ775", TextColumn(u"voc_exp"), true);
    const Columns saved = savings + Columns{col::str_num, col::calc_mark};
    store(u"g4_775", school, savings, {"2|150217221|" + works + "|10|9|1"});
    store(u"g4_775", 5, saved, {"2|150217226|" + works + "|0|10|0|1|F"});
    store(u"g4_775", 6, saved, {"2|150217226|" + works + "|5|3|1|1|F", "2|150217310|" + works + "|0|4|0|1|F"});
    const auto report = open("0503775_4");
    const Table printed = report->print_proc(report->rows()).tables.at(0);
    EXPECT_THAT(
        lines_of(printed.filter([](ConstRow row) { return !row[col::calc_mark]; }), {col::chet, c[2], c[3], c[4]}),
        ElementsAre("150217221|10|9|1", "150217226|5|13|1"));
}

// Keysystems takes the rows without totals and a counterparty's INN of ten characters. With `voc_exp` the kinds of
// support are one: a row of another kind that differs only in the first digit of its account and in its kind joins
// the row of the same account after "0", under the kind "ГМЗ", with its amounts summed.
TEST_F(Form775, KeysystemsTakesTheKindsOfSupportAsOne) {
    const struct {
        const char* form;
        QStringView table;
        Columns columns;
        std::string own, other_kind;
        Columns exported;
        Lines apart, as_one;
    } cases[] = {
        {"0503775_1",
         u"g1_775",
         entered,
         "2|150211226|" + works + "|100|032026|062026|770100000112|Альфа|11|Срок",
         "2|250211226|" + works + "|50|032026|062026|770100000199|Альфа|11|Срок",
         {col::plat_mark, col::chet, c[2], inn},
         {"БД|150211226|100|7701000001", "АУ|250211226|50|7701000001"},
         {"ГМЗ|050211226|150|7701000001"}},
        {"0503775_4",
         u"g4_775",
         savings,
         "2|150217310|" + works + "|200|184.5|15.5",
         "2|250217310|" + works + "|100|90.25|9.75",
         {col::plat_mark, col::chet, c[2], c[3], c[4]},
         {"БД|150217310|200|184.5|15.5", "АУ|250217310|100|90.25|9.75"},
         {"ГМЗ|050217310|300|274.75|25.25"}},
    };
    for (const auto& [form, table, columns, own, other_kind, exported, apart, as_one] : cases) {
        store(table, school, columns, {own});
        for (const bool joined : {false, true}) {
            set_option(u"templ775", TextColumn(u"voc_exp"), joined);
            const auto report = open(form);
            Table rows = export_table(*report);
            rows.add_column(text_field(col::plat_mark, 3));
            rows.fill(col::plat_mark, QString("БД"));
            Table other = rows_of(rows.structure(), columns, {other_kind});
            other.fill(col::plat_mark, QString("АУ"));
            other.fill(col::month_n, march);
            other.fill(col::inn, QString("7700000001"));
            rows.append(other);
            KeysystemsExport run;
            EXPECT_THAT(lines_of(run_steps(hooks_of(*report).keysystems_steps(), rows, run), exported),
                        testing::ElementsAreArray(joined ? as_one : apart))
                << form << joined;
        }
    }
}

// The consolidating organisation takes its members' rows; the totals merge the equal ones. Section 3 leaves the
// bases to the user.
TEST_F(Form775, TheMembersRowsOfSections3And4AreMerged) {
    store(u"g3_775", school, above_plan, {"2|150211226|" + works + "|100|0|100|032026|062026|32|Решение суда"});
    store(u"g3_775", library, above_plan, {"2|150211226|" + works + "|50|0|0|032026|092026|31|Договор"});
    store(u"g3_775", outsider, above_plan, {"2|150211226|" + works + "|900|0|0|032026|092026|31|Договор"});
    const auto beyond = open("0503775_3", chief);
    beyond->calculate();
    EXPECT_THAT(items(*beyond, {col::rasdel, c[2], c[4], origin, execution, col::kod}),
                ElementsAre("2|150|100|032026|092026|", "3|0|0|||"));

    store(u"g4_775", school, savings, {"2|150217310|" + works + "|200|184.5|15.5"});
    store(u"g4_775", library, savings, {"2|150217310|" + works + "|100|90|10"});
    const auto saved = open("0503775_4", chief);
    saved->calculate();
    EXPECT_THAT(items(*saved, {col::rasdel, c[2], c[3], c[4]}), ElementsAre("2|300|274.5|25.5"));
}

// "Свод" shows the columns that tell one line from another and the amounts, never a text that one member gave for a
// line that several make: section 3's date of execution, basis and explanation are left out; section 2's
// counterparty name, which stands beside the INN that keys it, too.
TEST_F(Form775, TheConsolidationShowsOnlyTheKeysAndTheAmounts) {
    store(u"g3_775", school, above_plan, {"2|150211226|" + works + "|100|0|100|032026|062026|32|Решение суда"});
    store(u"g3_775", library, above_plan, {"2|150211226|" + works + "|50|0|0|032026|092026|31|Договор"});
    store(u"g2_775", school, entered, {"2|150212226|" + works + "|100" + complete});
    const struct {
        const char* form;
        Columns columns;
    } cases[] = {
        {"0503775_3", {col::rasdel, col::chet, kodbk, c[2], c[3], c[4], origin}},
        {"0503775_2", {col::rasdel, col::chet, kodbk, c[2], arisen, due, inn, col::kod, kod_name}},
    };
    for (const auto& [form, columns] : cases) {
        Lines shown, expected;
        for (const ReportColumn& column : consolidated(form).columns)
            shown.push_back(column.field.view().toString().toStdString());
        for (const ColumnName& column : columns) expected.push_back(column.view().toString().toStdString());
        EXPECT_EQ(shown, expected) << form;
    }
    EXPECT_THAT(lines_of(consolidated("0503775_3").rows.filter(equals(col::calc_mark, false)),
                         {col::rasdel, col::chet, c[2], c[4], origin}),
                ElementsAre("2|150211226|150|100|032026", "3|150211000|0|0|"));
}

// A consolidation gives no code to a row that has none, though the scheme leaves the section out of the codes:
// members that saved no row of section 3 leave the empty row of each part and a total of nothing, and a member's
// saving without a code stays without one and is marked for it (8, then 3 and 8 for the empty code).
TEST_F(Form775, AConsolidationGivesNoCodeToARowWithoutOne) {
    const auto beyond = open("0503775_3", chief);
    beyond->calculate();
    EXPECT_THAT(lines_of(beyond->rows(), {col::rasdel, kodbk, c[2], c[3], c[4], col::calc_mark}),
                ElementsAre("2||0|0|0|F", "3||0|0|0|F", "9||0|0|0|T"));

    store(u"g4_775", school, savings, {"2|150217310||200|184.5|15.5"});
    const auto saved = open("0503775_4", chief);
    saved->calculate();
    EXPECT_THAT(lines_of(saved->rows(), {col::rasdel, kodbk, c[2], c[3], c[4], col::id}),
                ElementsAre("2||200|184.5|15.5|838", "2|Итого по коду счета:|200|184.5|15.5|0", "9||200|0|0|0"));
}

// Calculated again, section 3 keeps the parts of an obligation above the plan, its dates and its basis, and section 4
// the saving, as the user entered them. Without the section two codes are one obligation, but the sums stay with the
// code that they were entered for, and only once.
TEST_F(Form775, Sections3And4KeepWhatTheUserEnteredOfTheSameCode) {
    set_option(u"templ775", TextColumn(u"voc_738"), true);
    set_option(u"templ775", TextColumn(u"voc_rasd"), false);
    store(u"kras_738", school, {col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4], c[5], c[6], c[7]},
          {"901|0801|0220100590|244|226|100|80|150|60", "901|0702|0110100590|244|226|0|30|20|10"});
    store(u"g3_775", school, above_plan,
          {"2|150211226|90108010220100590244|40|10|20|032026|062026|31|До изменения плана"});
    store(u"g4_775", school, savings, {"2|150217226|90108010220100590244|70|55|15"});
    const auto beyond = open("0503775_3");
    beyond->calculate();
    EXPECT_THAT(items(*beyond, above_plan),
                ElementsAre("2|150211226|90107020110100590244|20|0|0||||",
                            "2|150211226|90108010220100590244|50|10|20|032026|062026|31|До изменения плана",
                            "3|150211000||0|0|0||||"));
    const auto saved = open("0503775_4");
    saved->calculate();
    EXPECT_THAT(items(*saved, savings),
                ElementsAre("2|150217226|90107020110100590244|30|10|0", "2|150217226|90108010220100590244|80|60|15"));
}

// From the saved 0503738: section 3 takes the obligations beyond the plan (column 6 above column 4), section 4 what
// was put to competition and what it contracted where the first exceeds the second.
TEST_F(Form775, Sections3And4MayComeFromTheSaved0503738) {
    set_option(u"templ775", TextColumn(u"voc_738"), true);
    store(u"kras_738", school, {col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4], c[5], c[6], c[7]},
          {"901|0801|0220100590|244|226|100|80|150|60", "901|0801|0220100590|853|295|0|0|37500|0",
           "901|0801|0220100590|247|223|300|0|300|0"});
    const auto beyond = open("0503775_3");
    beyond->calculate();
    EXPECT_THAT(
        items(*beyond, {col::rasdel, col::chet, kodbk, c[2]}),
        ElementsAre("2|150211226|90108010220100590244|50", "2|150211295|90108010220100590853|37500", "3|150211000||0"));
    const auto saved = open("0503775_4");
    saved->calculate();
    EXPECT_THAT(items(*saved, {col::rasdel, col::chet, c[2], c[3], c[4]}), ElementsAre("2|150217226|80|60|0"));
}

// Neither section refuses a save for an incomplete row: the window warns.
TEST_F(Form775, Sections3And4WarnOfIncompleteRowsAndSave) {
    const struct {
        const char* form;
        const char16_t* table;
        Columns columns;
        std::string row;
        const char* warning;
    } cases[] = {
        {"0503775_3", u"g3_775", above_plan, "2|150211226|" + works + "|100|0|0||062026|32|Суд",
         "Возможно:\nневерный номер (код) счета или\nне заполнены графы     5, 6"},
        {"0503775_4", u"g4_775", savings, "2|150217226||100|90|10", "Возможно:\nневерный номер (код) счета"},
    };
    for (const auto& one : cases) {
        store(one.table, school, one.columns, {one.row});
        const auto report = open(one.form);
        const Outcome saved = report->save_click();
        EXPECT_TRUE(saved.done) << one.form;
        ASSERT_EQ(saved.messages.size(), 1u) << one.form;
        EXPECT_EQ(saved.messages[0].text, one.warning);
        EXPECT_FALSE(stored(one.table).empty());
    }
}

// An import into section 3 or 4 clears this month's rows of all four sections only when it is saved.
TEST_F(Form775, AnImportIntoSection3Or4ClearsTheFormWhenItIsSaved) {
    for (const auto& [form, table] : {std::pair{"0503775_3", u"g3_775"}, {"0503775_4", u"g4_775"}}) {
        store(u"g1_775", school, entered, {"2|150211226|" + works + "|300" + complete});
        store(table, school, savings, {"2|150217226|" + works + "|7|7|0"});
        const auto report = open(form);
        Table package = report->rows().structure();
        package.append(
            {{col::rasdel, 2}, {col::chet, QString("150211226")}, {kodbk, QString::fromStdString(works)}, {c[2], 400}});
        report->take_imported(package, {.source = ImportSource::package});
        EXPECT_EQ(stored(u"g1_775").size(), 1u) << form;
        report->save_click();
        EXPECT_TRUE(stored(u"g1_775").empty()) << form;
        EXPECT_THAT(lines_of(stored(table).filter(equals(col::calc_mark, false)), {c[2]}), testing::Contains("400"));
    }
}

// One import saves the sections one after another: the first save clears the month's earlier rows of all four
// sections of the INN, and no later one clears what an earlier one has saved.
TEST_F(Form775, TheSectionsOfOneImportKeepEachOther) {
    store(u"g3_775", school, savings, {"2|150217226|" + works + "|7|7|0"});
    const ImportOptions one_import{.source = ImportSource::package};
    for (const auto& [form, account, amount] :
         {std::tuple{"0503775_1", "150211226", 400}, {"0503775_2", "150212226", 200}}) {
        const auto report = open(form);
        Table package = report->rows().structure();
        package.append({{col::rasdel, 2},
                        {col::chet, QString(account)},
                        {kodbk, QString::fromStdString(works)},
                        {c[2], amount},
                        {inn, QString("7701000001")}});
        report->take_imported(package, one_import);
        ASSERT_TRUE(report->save_click().done) << form;
    }
    EXPECT_THAT(lines_of(stored(u"g1_775").filter(equals(col::calc_mark, false)), {c[2]}), ElementsAre("400", "0"));
    EXPECT_THAT(lines_of(stored(u"g2_775").filter(equals(col::calc_mark, false)), {c[2]}), ElementsAre("200", "0"));
    EXPECT_TRUE(stored(u"g3_775").empty());
    // The next import clears again.
    const auto report = open("0503775_4");
    Table package = report->rows().structure();
    package.append(
        {{col::rasdel, 2}, {col::chet, QString("150211226")}, {kodbk, QString::fromStdString(works)}, {c[2], 9}});
    report->take_imported(package, {.source = ImportSource::package});
    report->save_click();
    EXPECT_TRUE(stored(u"g1_775").empty());
    EXPECT_TRUE(stored(u"g2_775").empty());
}

// The import shows in the line numbers what the totals would mark of the rows it read: 8 for an expense row whose
// kind does not go with its KOSGU, then a 3 added for a row without its account or its KOSGU, and in section 4 also
// for one without its code. Rows without an amount are not marked.
TEST_F(Form775, TheImportMarksTheRowsThatLackTheirCodes) {
    const struct {
        const char* form;
        Columns columns;
        Lines read, marked;
    } cases[] = {
        {"0503775_1",
         {col::rasdel, col::chet, kodbk, c[2], col::str_num},
         {"2|150211226|" + works + "|10|1", "2|150211211|" + works + "|10|1", "2|150211000|" + works + "|10|1",
          "2|150211226||10|1", "2|150211211|" + works + "|0|1", "3||00000000000000000610|10|1"},
         {"1", "8", "83", "8", "1", "13"}},
        {"0503775_4",
         {col::rasdel, col::chet, kodbk, c[2], c[3], c[4], col::str_num},
         {"2|150217226|" + works + "|10|0|0|1", "2|150217226||10|0|0|1", "3|150217610||0|5|0|1",
          "2|150217211|" + works + "|0|0|0|1"},
         {"1", "83", "13", "1"}},
    };
    for (const auto& [form, columns, read, marked] : cases) {
        const auto report = open(form);
        ImportPreview preview{rows_of(report->rows().structure(), columns, read)};
        hooks_of(*report).import_preview(preview, {.source = ImportSource::package});
        EXPECT_THAT(lines_of(preview.rows, {col::str_num}), testing::ElementsAreArray(marked)) << form;
    }
}

// A file of several kinds of support gives each row, before the user sees it, to the kind whose digit begins its
// account; an account of no kind, and a file of one digit, keep the kind that the file names. Only Keysystems and the
// joined files of 1C bring several kinds.
TEST_F(Form775, AFileOfSeveralKindsGivesEachRowToTheKindOfItsAccount) {
    const auto report = open("0503775_1");
    put(u"org_vbd", {col::plat_mark, TextColumn(u"vbd")}, {"БД|1", "АУ|2"});
    const Lines mixed{"150211226|БД", "250211226|БД", "950211226|БД"};
    const struct {
        ImportOptions options;
        Lines read, kinds;
    } cases[] = {
        {{.source = ImportSource::keysystems}, mixed, {"БД", "АУ", "БД"}},
        {{.source = ImportSource::one_c_other, .way = "Сводная ведомость"}, mixed, {"БД", "АУ", "БД"}},
        {{.source = ImportSource::one_c_other, .way = "По учреждению"}, mixed, {"БД", "БД", "БД"}},
        {{.source = ImportSource::parus}, mixed, {"БД", "БД", "БД"}},
        {{.source = ImportSource::keysystems}, {"250211226|БД", "250211211|БД"}, {"БД", "БД"}},
    };
    for (const auto& [options, read, kinds] : cases) {
        Table read_rows = report->rows().structure();
        read_rows.add_column(text_field(col::plat_mark, 3));
        ImportPreview preview{rows_of(read_rows, {col::chet, col::plat_mark}, read)};
        hooks_of(*report).import_preview(preview, options);
        EXPECT_THAT(lines_of(preview.rows, {col::plat_mark}), testing::ElementsAreArray(kinds))
            << int(options.source) << options.way.toStdString();
    }
}

// What another program gives section 3 loses its points, and its rows without an amount; a whole code stays whole.
TEST_F(Form775, AnotherProgramsRowsOfSection3AreReshaped) {
    const auto report = open("0503775_3");
    Table package = report->rows().structure();
    package.append({{col::rasdel, 2},
                    {col::chet, QString("150211226")},
                    {kodbk, QString("901.0801.0220100590.244")},
                    {c[2], 100},
                    {origin, QString("03.2026")},
                    {execution, QString("06.2026")}});
    package.append({{col::rasdel, 2}, {col::chet, QString("150211225")}, {kodbk, QString::fromStdString(works)}});
    report->take_imported(package, {.source = ImportSource::parus});
    EXPECT_THAT(items(*report, {col::chet, kodbk, c[2], origin, execution}),
                ElementsAre("150211226|90108010220100590244|100|032026|062026"));
}

// What 1C gives without the administrator gets one of zeros, and a code that is still short is filled with zeros in
// front to its twenty characters: the kind of expense stays at the end, where the checks read it.
TEST_F(Form775, AShortImportedCodeIsFilledWithZerosToItsTwentyCharacters) {
    const auto report = open("0503775_1");
    Table package = report->rows().structure();
    const auto read = [&](const char* account, const char* code) {
        package.append({{col::rasdel, 2}, {col::chet, QString(account)}, {kodbk, QString(code)}, {c[2], 100}});
    };
    read("150211226", "244");
    read("150211225", "0801.0220100590.244");
    read("150211221", "90108010220100590244");
    report->take_imported(package, {.source = ImportSource::one_c});
    EXPECT_THAT(items(*report, {col::chet, kodbk}),
                ElementsAre("150211226|00000000000000000244", "150211225|00008010220100590244",
                            "150211221|90108010220100590244"));
}

}  // namespace
}  // namespace zelmina
