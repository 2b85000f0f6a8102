// 0503172: credits granted and debt (sections 1 and 2), the analytic detail (section 3) and guarantees (section 4).

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;
using namespace std::string_literals;
using testing::ElementsAreArray;

// Sections 1 and 2 share the table `g_172`, and this column tells them apart. `col::rasdel` beside
// it is a marker of the row's sort: in that table 3 is a line and 9 the total.
constexpr IntColumn rasdeln{u"rasdeln"};
const Columns entered{rasdeln, col::rasdel, col::chet, col::kod, c[2], c[3]};
const Columns shown{col::chet, col::kod, c[2], c[3]};
// Each is administrator 901, then 14 characters, then 000: the form in which the calculation
// leaves codes ending in 540, 640, 710 or 810.
const std::string credit = "90101060501050000000", debt = "90101030100050000000";

class Form172 : public ReportsTest {
protected:
    // The school's turnover file of March: the given columns, with `inn` and `mes` where they are not given.
    void write_postings(const Columns& columns, const Lines& lines) const {
        // The full posting layout supplies the types, and `select` then drops the columns not
        // given. The file written therefore lacks them altogether, and a test that leaves out
        // `prik` or `n_org` also shows that the calculation manages without it.
        Table rows = rows_of(Table(posting_fields()), columns, lines).select(columns);
        for (const auto& [column, usual] : {std::pair{col::inn, u"7700000001"_s}, {post::mes, u"03"_s}}) {
            // A column the test gave keeps its own values, which is how a test brings in another
            // month or another organisation.
            if (rows.has(column)) continue;
            rows.add_column(text_field(column, 12));
            rows.fill(column, usual);
        }
        write_dbf(turnover_file(files.postings_path(), "7700000001"), rows);
    }

    // Last year's folder, where the school was organisation 7; its table of sections 1 and 2 keeps a long `kod`, as
    // the older layout did.
    void keep_last_year(const Lines& lines) {
        // The settings point at the folder of `last_year_`, so the new report looks for its
        // predecessor there.
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        // Organisation 1 has the school's number too, but another activity. A lookup by `id`, or
        // by the number alone, could take its balances instead of those of organisation 7.
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ВР", "7|7700000001|БД"});
        // `kod` is 26 wide because the older layout puts the nine characters of the account after
        // the 17 of the code; a narrower field could not hold both.
        const Table rows =
            table_of({integer_field(col::org_id), integer_field(col::month_n), number_field(rasdeln, 1),
                      number_field(col::rasdel, 1), integer_field(col::str_num), text_field(col::chet, 9),
                      text_field(col::kod, 26), amount_field(c[2]), amount_field(c[3]), logical_field(col::calc_mark)},
                     lines);
        write_dbf(last_year_.files.year_path() + "/g_172.dbf", rows);
    }

    StarterContext last_year_;
};

TEST_F(Form172, TotalsMergeTheLinesOfASectionAndLeaveTheOtherAlone) {
    // Section 2 already lies in the shared table with its total. Saving section 1 must leave both
    // rows as they are.
    store(u"g_172", school, entered, {"2|3|130111000|" + debt + "|5000|3000", "2|9|Всего||5000|3000"});
    const auto report = open("0503172_1");
    Table rows = report->rows().structure();
    for (const std::string& line : {"1|3|120751000|" + credit + "|100|150", "1|3|120751000|" + credit + "|10|20",
                                    // without a code, and with one of 17 characters typed with blanks
                                    "1|3|120751000||5|0"s, "1|3|120751000|0106050105 0000640|0|7"s,
                                    // a line that came without its section is this one's
                                    "0|3|120751000|" + credit + "|1|1"}) {
        // `entered` has no organisation column, so the school is set on each appended row by hand.
        rows.append(rows_of(rows.structure(), entered, {line}).front()).set(col::org_id, school);
    }
    report->take_calculation(Calculation::of(rows));
    // The three lines of one code give 100 + 10 + 1 = 111 and 150 + 20 + 1 = 171. A blank code
    // becomes twenty zeros, and the one typed with a blank keeps its last nine characters,
    // 050000640, behind eleven zeros. The total is 116 and 178.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("120751000|00000000000000000000|5|0", "120751000|00000000000050000640|0|7",
                            "120751000|" + credit + "|111|171", "Всего||116|178"));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[rasdeln] != 1; }));

    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_172").filter(equals(rasdeln, 2)), shown),
                ElementsAre("130111000|" + debt + "|5000|3000", "Всего||5000|3000"));
    // Four rows are the three merged lines and their total.
    EXPECT_EQ(stored(u"g_172").filter(equals(rasdeln, 1)).size(), 4u);
}

TEST_F(Form172, TheSectionsComeFromTheirAccountsInTheTurnoverFile) {
    using namespace post;
    // A posting with one account only is a balance brought forward and counts at both dates; one
    // with two accounts changes the end alone. For 120751000 that is 1000 at the start and 1000 +
    // 300 - 100 - 50 = 1150 at the end, and the 50 reappears under 120752000. The debt is 5000 and
    // 5000 - 2000 = 3000. The 999 of month 02 and the 888 of instruction 33 are in neither.
    write_postings(
        {mes, nd, nk, adm, adm1, ist, ist1, gsum, prik},
        {// a credit granted in earlier years, one granted and one returned this year
         "03|120751540||901||01060501050000540||1000|", "03|120751540|120111510|901||01060501050000540||300|191",
         "03|120211000|120751640||901||01060501050000640|100|",
         // from one credit account to another: both lines
         "03|120752540|120751640|901|901|01060502050000540|01060501050000640|50|",
         // another month, another instruction
         "02|120751540||901||01060501050000540||999|", "03|120751540||901||01060501050000540||888|33",
         // the debt brought forward and repaid in part
         "03||130111710||901||01030100050000710|5000|", "03|130111810|120211000|901||01030100050000810||2000|"});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"0503172_1",
         {"120751000|" + credit + "|1000|1150", "120752000|90101060502050000000|0|50", "Всего||1000|1200"}},
        {"0503172_2", {"130111000|" + debt + "|5000|3000", "Всего||5000|3000"}},
    };
    for (const auto& [form, expected] : cases) {
        const auto report = open(form);
        report->calculate();
        EXPECT_THAT(lines_of(report->rows(), shown), ElementsAreArray(expected)) << form;
    }
}

TEST_F(Form172, TheSumTakesTheMembersLinesOfTheSectionWithCodesAsTheSchemeKeepsThem) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|7700000003|БД|0", "4|901|БД|0", "5|7700000005|ПД|"});
    // Of these lines only the first counts for section 1 with an amount: the second is of section
    // 2, the third is zero, the fourth has no account, and the stored total is not added as a
    // line. With 10 and 20 of `library` and 1 and 1 of `outsider` the sum is 111 and 221.
    store(u"g_172", school, entered,
          {"1|3|120751000|90101060501050000540|100|200", "2|3|130111000|90101030100050000710|1|1",
           "1|3|120751000|90101060501050000640|0|0", "1|3||90101060501050000540|7|7", "1|9|Всего||107|207"});
    store(u"g_172", library, entered, {"1|3|120751000|90101060501050000640|10|20"});
    store(u"g_172", outsider, entered, {"1|3|120751000|90101060501050000540|1|1"});
    // This organisation is of activity ПД while the consolidating one is of БД, so its 1000 stays
    // out.
    store(u"g_172", 5, entered, {"1|3|120751000|90101060501050000540|1000|1000"});

    const auto report = open("0503172_1", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("120751000|90101060501050000000|111|221", "Всего||111|221"));
    // Without administrators 901 gives way to 000 and the amounts stay the same. The report is
    // opened again so that it works under the changed scheme.
    set_option(u"templ72", scheme_col::voc_adm, false);
    const auto without_administrators = open("0503172_1", chief);
    without_administrators->calculate();
    EXPECT_THAT(lines_of(details_of(*without_administrators), shown),
                ElementsAre("120751000|00001060501050000000|111|221"));
}

// Of a scheme that keeps 16 characters of a source code, the sum of the members keeps 14, and the calculation from
// the postings all 16.
TEST_F(Form172, ASchemeOfSixteenCharactersKeepsFourteenInTheSumAndSixteenFromThePostings) {
    set_option(u"templ72", scheme_col::kol_zn, 16, equals(rasdeln, 1));
    store(u"g_172", library, entered, {"1|3|120751000|90101060501050002540|10|20"});
    // Sixteen characters after the administrator end in 254, and the seventeenth is 0 in any case,
    // so from the postings the code looks uncut. Fourteen characters end in 2 and lose the 54.
    write_postings({post::mes, post::nd, post::nk, post::adm, post::ist, post::gsum},
                   {"03|120751540||901|01060501050002540|1000"});
    const std::pair<int, std::string> cases[] = {
        {chief, "120751000|90101060501050002000|10|20"},
        {school, "120751000|90101060501050002540|1000|1000"},
    };
    // Who opens the report decides the way it is calculated: `chief` sums what the members stored,
    // here the line of `library`, and `school` reads its turnover file.
    for (const auto& [whose, expected] : cases) {
        const auto report = open("0503172_1", whose);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre(expected)) << whose;
    }
}

// Where the budget keeps a turnover file of its own, a financial body's balance brought forward counts only with its
// counterparty; without one the budget's file holds it.
TEST_F(Form172, AFinancialBodyWithTheBudgetsTurnoverFileTakesNoBalanceWithoutACounterparty) {
    using namespace post;
    // Brought forward are 1000 without a counterparty and 200 with one; the 30 has a second
    // account and is a change of the year. That gives 1200 and 1230, or 200 and 230 once the 1000
    // is left to the budget's file. The 30 counts in both cases although it names no counterparty.
    write_postings({mes, nd, nk, adm, adm1, ist, ist1, gsum, n_org},
                   {"03|120751540||901||01060501050000540||1000|", "03|120751540||901||01060501050000540||200|Район А",
                    "03|120751540|120211510|901||01060501050000540||30|"});
    // The case without the budget's file has to run first, because the file written for the second
    // one stays in the folder.
    const std::pair<bool, std::string> cases[] = {{false, "120751000|" + credit + "|1200|1230"},
                                                  {true, "120751000|" + credit + "|200|230"}};
    for (const auto& [budget_file, expected] : cases) {
        context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
        context.settings.qmembud.kodb_bud = "9801";
        // The forms are built again after the settings change, before the report is opened.
        context.rebuild_forms();
        if (budget_file) {
            // The 5 in the budget's file appears in no expected amount: what matters to the
            // school's report is that the file is there.
            Table rows = rows_of(Table(posting_fields()), {mes, nd, gsum}, {"03|120751540|5"});
            rows.fill(col::inn, "9801");
            write_dbf(budget_turnover_file(files.postings_path(), "9801"), rows);
        }
        const auto report = open("0503172_1");
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre(expected)) << budget_file;
    }
}

TEST_F(Form172, ANewReportOpensWithLastDecembersBalancesInEitherLayout) {
    // The end balance 500 in the last amount column becomes the opening balance of the new year.
    // The line with 5 at the start and 0 at the end has nothing to carry and is dropped. In the
    // older layout the last nine characters of `kod`, 130111000, become the account, and the 17
    // before them get 000 as administrator.
    keep_last_year({"7|12|1|3|1|120751000|" + credit + "|0|500|F", "7|12|1|3|1|120752000|90101060502050000000|5|0|F",
                    "7|12|1|9|1|Всего||5|500|T",
                    // the older layout: the code without its administrator, then the account
                    "7|12|2|3|1||01030100050000000130111000|0|900|F", "1|12|2|3|1|130111000|" + debt + "|0|7|F"});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"0503172_1", {"120751000|" + credit + "|500|0", "Всего||500|0"}},
        {"0503172_2", {"130111000|00001030100050000000|900|0", "Всего||900|0"}},
    };
    for (const auto& [form, expected] : cases) {
        dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
        const auto report = open(form);
        report->create();
        EXPECT_THAT(lines_of(report->rows(), shown), ElementsAreArray(expected)) << form;
        // One side is made a `std::string` so that the texts are compared; two `const char*` would
        // compare addresses.
        const int section = form == std::string("0503172_1") ? 1 : 2;
        EXPECT_FALSE(report->rows().any([&](ConstRow row) { return row[rasdeln] != section; }));
    }
}

TEST_F(Form172, WithoutLastYearANewReportIsOneEmptyLineAndAddingALineSkipsTheTotal) {
    const auto report = open("0503172_2");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), entered), ElementsAre("2|3|||0|0"));
    // With an amount in place, `total` fills the blank code with twenty zeros and adds the total
    // row. The line added after that still has its code blank.
    report->edit(0, c[3], 5);
    report->total();
    ASSERT_EQ(report->rows().size(), 2u);
    // Row 1 is the total, and nothing may be added below it, so the row count stays at 2.
    report->add_row(1);
    EXPECT_EQ(report->rows().size(), 2u);
    report->add_row(0);
    EXPECT_THAT(lines_of(report->rows(), entered),
                ElementsAre("2|3||00000000000000000000|0|5", "2|3|||0|0", "2|3|Всего||0|5"))
        << "until the next totals, every line is of the data marker of added lines";
}

TEST_F(Form172, ASaveRefusedForALineWithoutItsCodeKeepsTheLinesAndWritesNothing) {
    store(u"g_172", school, entered + Columns{col::calc_mark},
          {"2|3|130111000|" + debt + "|5000|3000|F", "2|9|Всего||5000|3000|T"});
    const auto report = open("0503172_2");
    report->add_row(0);
    // An amount of 0.01 on the added line, which has neither account nor code, is enough for the
    // refusal.
    report->edit(1, c[3], 0.01_dec);
    EXPECT_FALSE(report->save_click().done);
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("130111000|" + debt + "|5000|3000", "||0|0.01", "Всего||5000|3000"))
        << "the total stays on the screen until the next totals";
    EXPECT_THAT(lines_of(stored(u"g_172"), shown), ElementsAre("130111000|" + debt + "|5000|3000", "Всего||5000|3000"));
}

// In this table `c[2]` is the principal's number, not an amount as in `g_172`; the amounts are
// `c[3]` and `c[4]`, and the end date is the text column `c5`.
const Columns guarantee{rasdeln, col::rasdel, c[1], c[2], c[3], c[4], ColumnName(u"c5")};

TEST_F(Form172, GuaranteesOfOnePrincipalAndEndDateAreOneLine) {
    // The number and the end date decide what is one line, not the name: 1000 + 500 = 1500 under
    // two spellings, while the 300 with a later date stays apart. The two lines without a
    // principal meet as well, 7 + 3 = 10 and 0 + 1 = 1.
    store(u"g4_172", school, guarantee,
          {"4|2|ООО Вектор|7701000001|1000|400|2026-12-31", "4|2|Вектор, ООО|7701000001|500|0|2026-12-31",
           "4|2|ООО Вектор|7701000001|300|300|2027-06-30", "4|2|||7|0|", "4|2|||3|1|",
           "4|2|ООО Пустая|7701000002|0|0|2027-01-01"});
    const auto report = open("0503172_4");
    EXPECT_THAT(lines_of(report->rows(), {c[2], c[3], c[4], ColumnName(u"c5")}),
                ElementsAre("|10|1|", "7701000001|1500|400|2026-12-31", "7701000001|300|300|2027-06-30",
                            "7701000002|0|0|2027-01-01", "Всего|1810|701|"));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"g4_172").size(), 5u) << "a line without amounts is saved";
    // Of the four lines and the total that were saved, the one with zero amounts is left out.
    EXPECT_EQ(export_table(*report).size(), 4u) << "but it does not travel";
}

TEST_F(Form172, TheSumOfGuaranteesTakesTheMembersOfTheSameKind) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|7700000003|БД|0", "4|901|БД|0", "5|7700000005|ПД|"});
    store(u"g4_172", school, guarantee + Columns{col::calc_mark},
          {"4|2|ООО Вектор|7701000001|1000|400|2026-12-31|F", "4|9||Всего|1000|400||T"});
    store(u"g4_172", library, guarantee,
          {"4|2|Вектор|7701000001|200|0|2026-12-31", "4|2|ООО Пустая|7701000002|0|0|2027-01-01"});
    store(u"g4_172", outsider, guarantee, {"4|2|ООО Вектор|7701000001|1|1|2026-12-31"});
    store(u"g4_172", 5, guarantee, {"4|2|ООО Вектор|7701000001|5000|5000|2026-12-31"});
    const auto report = open("0503172_4", chief);
    // The members give 1000 + 200 + 1 = 1201 and 400 + 0 + 1 = 401. The school's stored total is
    // not counted again, the 5000 belongs to activity ПД, and a line with zero amounts, kept in an
    // organisation's own report, is dropped from the sum.
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, c[2], c[3], c[4]}),
                ElementsAre("0|7701000001|1201|401", "9|Всего|1201|401"));

    const auto own = open("0503172_4");
    // A new form starts from one empty line even though the school has guarantees stored.
    own->create();
    EXPECT_THAT(lines_of(own->rows(), guarantee), ElementsAre("4|2|||0|0|"));
}

// "Добавить запись" copies the columns marked for copying, here the principal's name, and nothing on the total.
TEST_F(Form172, AGuaranteeAddedAfterAnotherCopiesTheMarkedColumns) {
    store(u"g4_172", school, guarantee, {"4|2|ООО Вектор|7701000001|1000|400|2026-12-31"});
    const auto report = open("0503172_4");
    // Row 1 is the total, so this call adds nothing; the next one adds a row below the guarantee,
    // with the name copied and the number, the amounts and the date left blank. The total then
    // shows marker 2 in place of 9.
    report->add_row(1, {c[1]});
    ASSERT_EQ(report->rows().size(), 2u);
    report->add_row(0, {c[1]});
    EXPECT_THAT(lines_of(report->rows(), guarantee), ElementsAre("4|2|ООО Вектор|7701000001|1000|400|2026-12-31",
                                                                 "4|2|ООО Вектор||0|0|", "4|2||Всего|1000|400|"));
}

const Columns analytic{rasdeln,           col::rasdel, col::chet, col::kod,          c[2], c[3],
                       ColumnName(u"c4"), c[5],        c[6],      ColumnName(u"c7"), c[8], c[9]};
// The last column shows which amounts differ from sections 1 and 2: 3 stands for the end of the
// period, 23 for the start and the end together, and 0 for no difference.
const Columns checked{col::rasdel, col::chet, col::kod, c[5], c[6], col::id};

TEST_F(Form172, TheAnalyticDetailIsTotalledByAccountGroupAndComparedWithTheSections) {
    store(u"g_172", school, entered,
          {"1|3|120751000|" + credit + "|1000|1150", "2|3|130111000|" + debt + "|5000|3000"});
    // The two credits add up to 1000 and 1150, as in section 1, and get no mark. The debt merges
    // to 5000 and 2500 against 5000 and 3000 in section 2, so its end differs. Account 130112000
    // has 0 at the start, which agrees with its absence there, and 70 at the end, which does not.
    store(u"g3_172", school, analytic,
          {"3|2|120751000|" + credit + "|Кредит|Д-1|2025-03-01|600|600|2027-03-01|7701|Район А",
           "3|2|120751000|" + credit + "|Кредит|Д-2|2025-04-01|400|550|2027-04-01|7702|Район Б",
           // lines that differ only in the counterparty's name are one
           "3|3|130111000|" + debt + "|Кредит банка|К-1|2024-01-10|5000|2000|2028-01-10|7703|Банк",
           "3|3|130111000|" + debt + "|Кредит банка|К-1|2024-01-10|0|500|2028-01-10|7703|Банк, ПАО",
           // an account that sections 1 and 2 lack
           "3|3|130112000|" + debt + "|Кредит банка|К-2|2024-02-01|0|70|2028-02-01|7704|Банк"});
    const auto report = open("0503172_3");
    EXPECT_THAT(
        lines_of(report->rows(), checked),
        ElementsAre("2|120751000|" + credit + "|600|600|0", "2|120751000|" + credit + "|400|550|0",
                    "2|120751000||1000|1150|0", "3|130111000|" + debt + "|5000|2500|3", "3|130111000||5000|2500|0",
                    "3|130112000|" + debt + "|0|70|3", "3|130112000||0|70|0", "9|Всего||6000|3720|0"));

    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done) << "the differences only warn";
    ASSERT_EQ(saved.messages.size(), 1u);
    EXPECT_EQ(saved.messages[0].title, "Контроль при записи");
    // The eight rows are the four merged lines, the three account totals and the grand total; the
    // totals are stored with the lines.
    EXPECT_EQ(stored(u"g3_172").size(), 8u);
}

// The codes are mended and compared with sections 1 and 2 only in the organisation's own report: the consolidation
// view sums the lines as they were saved. 17 characters typed with a blank keep their last nine, "050000540".
TEST_F(Form172, OnlyTheOwnReportOfTheAnalyticDetailMendsItsCodesAndChecksThem) {
    const std::string typed = "01060501 050000540";
    store(u"g3_172", school, analytic,
          {"3|2|120751000|" + typed + "|Кредит|Д-1|2025-03-01|600|600|2027-03-01|7701|Район А"});
    store(u"g3_172", library, analytic,
          {"3|2|120751000|" + typed + "|Кредит|Д-1|2025-03-01|10|20|2027-03-01|7701|Район Б"});
    // Nothing is stored in sections 1 and 2 here, so the 600 at either date has no match and the
    // mark is 23.
    EXPECT_THAT(
        lines_of(open("0503172_3")->rows(), checked),
        ElementsAre("2|120751000|00000000000050000540|600|600|23", "2|120751000||600|600|0", "9|Всего||600|600|0"));
    // The lines meet under the code as typed although their counterparties' names differ: 600 + 10
    // = 610 and 600 + 20 = 620.
    EXPECT_THAT(lines_of(consolidated("0503172_3").rows, checked),
                ElementsAre("2|120751000|" + typed + "|610|620|0", "2|120751000||610|620|0", "9|Всего||610|620|0"));
}

// The analytic detail of the budget, under whichever of its rows it is calculated, sums the members of the budget's
// own activity, those whose `krn` is "0" as well: 600 + 10, 600 + 10, without the 1000 of another kind.
TEST_F(Form172, TheAnalyticDetailSumsTheMembersOfTheBudgetsKindWhateverTheirKrn) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|0", "5|7700000005|ВР|", "6|901|ВР|"});
    const std::string line = "3|2|120751000|" + credit + "|Кредит|Д-1|2025-03-01|";
    store(u"g3_172", school, analytic, {line + "600|600|2027-03-01|7701|Район А"});
    store(u"g3_172", library, analytic, {line + "10|20|2027-03-01|7701|Район А"});
    store(u"g3_172", 5, analytic, {line + "1000|1000|2027-03-01|7701|Район А"});
    // Organisation 6 is itself of activity ВР, yet the members summed are those of БД.
    const auto report = open("0503172_3", 6);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::chet, col::kod, c[5], c[6]}),
                ElementsAre("2|120751000|" + credit + "|610|620"));
}

// So do the credits, the debt and the guarantees, which leave out only the members of another kind: 100 + 10 of the
// budget's activity, without the 1000 of the budget's own row of another kind.
TEST_F(Form172, TheSectionsOfTheBudgetUnderAnotherOfItsRowsSumTheMembersOfTheBudgetsKind) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|0", "5|7700000005|ВР|", "6|901|ВР|"});
    for (const int section : {1, 2}) {
        // Both rounds use the same account and code, so the section number at the head of the line
        // is what separates them in the table.
        const std::string line = std::to_string(section) + "|3|130111000|" + debt + "|";
        store(u"g_172", school, entered, {line + "100|100"});
        store(u"g_172", library, entered, {line + "10|20"});
        store(u"g_172", 5, entered, {line + "1000|1000"});
        const auto report = open(section == 1 ? u"0503172_1"_s : u"0503172_2"_s, 6);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre("130111000|" + debt + "|110|120"))
            << "section " << section;
    }
    const std::string guaranteed = "4|2|ООО Вектор|7701000001|";
    store(u"g4_172", school, guarantee, {guaranteed + "100|40|2026-12-31"});
    store(u"g4_172", library, guarantee, {guaranteed + "10|0|2026-12-31"});
    store(u"g4_172", 5, guarantee, {guaranteed + "1000|1000|2026-12-31"});
    const auto guarantees = open("0503172_4", 6);
    guarantees->calculate();
    // The amounts are 100 + 10 = 110 and 40 + 0 = 40.
    EXPECT_THAT(lines_of(details_of(*guarantees), {c[2], c[3], c[4]}), ElementsAre("7701000001|110|40"));
}

TEST_F(Form172, TheAnalyticDetailComesFromThePostingsOrElseFromTheSections) {
    using namespace post;
    // For Д-1 the 1000 brought forward counts at both dates and the 100 returned lowers the end to
    // 900; the 999 is of another month. The debt К-1 stands at 5000 at both.
    write_postings({mes, nd, nk, adm, adm1, ist, ist1, gsum, nd0, dd0, n_org},
                   {"03|120751540||901||01060501050000540||1000|Д-1|2025-03-01|Район А",
                    "03|120211000|120751640||901||01060501050000640|100|Д-1|2025-03-01|Район А",
                    "02|120751540||901||01060501050000540||999|Д-1|2025-03-01|Район А",
                    "03||130111710||901||01030100050000710|5000|К-1|2024-01-10|Банк"});
    // `library` has no turnover file, so its detail is laid out from these two lines, without
    // document or counterparty. The debt has zero amounts and gives no line.
    store(u"g_172", library, entered, {"1|3|120751000|" + credit + "|10|20", "2|3|130111000|" + debt + "|0|0"});
    const std::pair<int, std::vector<std::string>> cases[] = {
        {school, {"2|120751000|" + credit + "|Д-1|Район А|1000|900", "3|130111000|" + debt + "|К-1|Банк|5000|5000"}},
        {library, {"2|120751000|" + credit + "|||10|20"}},
    };
    for (const auto& [whose, expected] : cases) {
        const auto report = open("0503172_3", whose);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::chet, col::kod, c[3], c[9], c[5], c[6]}),
                    ElementsAreArray(expected))
            << whose;
    }

    // Neither postings nor sections 1 and 2: what an earlier calculation laid out goes.
    store(u"g3_172", outsider, {rasdeln, col::rasdel, col::chet, col::kod, c[5], c[6]},
          {"3|2|120751000|" + credit + "|10|20"});
    const auto report = open("0503172_3", outsider);
    // This makes sure that the stored line was there before the calculation; otherwise the empty
    // result below would prove nothing.
    ASSERT_EQ(details_of(*report).size(), 1u);
    report->calculate();
    EXPECT_TRUE(report->rows().empty());
}

// Only the school's postings under an instruction holding 191 (or none) count. A financial body whose budget has a
// turnover file takes no balance brought in without a counterparty: 1000 + 10 + 1 + 7 for anyone else, 7 less for it.
TEST_F(Form172, TheAnalyticDetailTakesTheOrganisationsPostingsOfInstruction191) {
    using namespace post;
    const std::string of_credit = "|120751540||901||01060501050000540||";
    // The amounts differ in size so that the sum tells which postings went in: 100000 would betray
    // instruction 33 and 5000 the other organisation. "191н" counts because it contains 191.
    write_postings({col::inn, prik, nd, nk, adm, adm1, ist, ist1, gsum, nd0, n_org},
                   {"7700000001|191" + of_credit + "1000|Д-1|Район А", "7700000001|" + of_credit + "10|Д-1|Район А",
                    "7700000001|33" + of_credit + "100000|Д-1|Район А", "7700000001|191н" + of_credit + "1|Д-1|Район А",
                    "7700000002|191" + of_credit + "5000|Д-1|Район А", "7700000001|191" + of_credit + "7|Д-1|"});
    const struct {
        bool of_budget;
        std::string line;
    } cases[] = {{false, "120751000|" + credit + "|1018|1018"}, {true, "120751000|" + credit + "|1011|1011"}};
    // The case variable hides the column array `c`, so the columns in this loop are written
    // `col::c`.
    for (const auto& c : cases) {
        if (c.of_budget) {
            context.settings.qmembase.set_type(OrganisationType::financial_body);
            context.settings.qmembud.kodb_bud = "9801";
            // An empty table will do, since the existence of the budget's file is what changes the
            // result.
            write_dbf(budget_turnover_file(files.postings_path(), "9801"), Table(posting_fields()));
        }
        const auto report = open("0503172_3");
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::chet, col::kod, col::c[5], col::c[6]}), ElementsAre(c.line))
            << c.of_budget;
    }
}

// A debit lessens the debt: brought into the year without a second account (50) it counts at both dates, in the year
// (300) at its end only, so -50 and -350. A credit account credited alone gives -20 at both dates; a credit moved
// from one credit account to another nets to nothing and is dropped. Without administrators every code begins 000.
TEST_F(Form172, TheAnalyticDetailSignsEachSideAndWithoutAdministratorsCodesThem000) {
    using namespace post;
    set_option(u"templ72", scheme_col::voc_adm, false);
    // The two sides of Д-2 have administrators 904 and 905 and codes ending in 540 and 640. With
    // 000 for the administrator and the endings cut they fall on one line, 7 - 7 = 0, and it
    // disappears.
    write_postings(
        {mes, nd, nk, adm, adm1, ist, ist1, gsum, nd0, n_org},
        {"03|130111710|120111000|902||01030100050000710||300|К-1|Банк",
         "03|130111810||902||01030100050000810||50|К-1|Банк", "03||120751540||903||01060501050000540|20|Д-1|Район А",
         "03|120751540|120751640|904|905|01060501050000540|01060501050000640|7|Д-2|Район А"});
    const auto report = open("0503172_3");
    report->calculate();
    EXPECT_THAT(
        lines_of(report->rows(), {col::rasdel, col::chet, col::kod, c[3], c[5], c[6]}),
        ElementsAre("2|120751000|00001060501050000000|Д-1|-20|-20", "2|120751000|||-20|-20",
                    "3|130111000|00001030100050000000|К-1|-50|-350", "3|130111000|||-50|-350", "9|Всего|||-70|-370"));
}

// Imported lines take the data marker of their account, 207 credits and 301 debt, and a code of the scheme's 14
// characters after their administrator.
TEST_F(Form172, AnImportedDetailLineFollowsItsAccountAndTheSchemesCode) {
    const auto report = open("0503172_3");
    // The first code has 22 characters. After 901 the scheme keeps 14 and the rest becomes zeros,
    // so both 540 and the surplus 99 go. Section and marker arrive as 0 and are filled in.
    report->take_imported(
        rows_of(export_table(*report), {rasdeln, col::rasdel, col::chet, col::kod, c[3], c[5], c[6]},
                {"0|0|120751000|9010106050105000054099|Д-1|10|20", "0|0|130111000|90201030100050000710|К-1|30|40"}),
        {});
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {rasdeln, col::rasdel, col::chet, col::kod}),
                ElementsAre("3|2|120751000|90101060501050000000", "3|3|130111000|90201030100050000000"));
}

// The kind of instrument and the counterparty's code are the user's: calculated again, each line takes them from the
// line of its own document, though the saved code is longer than the scheme keeps it.
TEST_F(Form172, TheAnalyticDetailKeepsWhatTheUserCompletedOfEachDebt) {
    using namespace post;
    write_postings({nd, nk, adm, adm1, ist, ist1, gsum, nd0, dd0, dgash, n_org},
                   {"120751540||901||01060501050000540||1000|Д-1|2025-03-01|2027-03-01|Район А",
                    "|130111710||901||01030100050000710|5000|К-1|2024-01-10|2028-01-10|Банк",
                    "120111510|130111710||901||01030100050000710|3000|К-2|2026-03-20|2029-03-20|Банк"});
    const std::string typed_debt = "90101030100050000710";
    // К-1 and К-2 share account and code, so the document is what brings each its own kind of
    // instrument. The amounts come from the postings: the stored 2000 of К-2 becomes 3000. К-9 has
    // no posting left and goes, and Д-1, not stored before, gets a blank kind and code.
    store(u"g3_172", school, analytic,
          {"3|3|130111000|" + typed_debt + "|Иные долговые обязательства|К-2|2026-03-20|0|2000|2029-03-20|7703|Банк",
           "3|3|130111000|" + typed_debt +
               "|Кредиты, полученные от кредитных организаций|К-1|2024-01-10|5000|5000|2028-01-10|7703|Банк",
           // an account that the postings no longer have
           "3|3|130112000|" + typed_debt + "|Иные долговые обязательства|К-9|2024-02-01|0|70|2028-02-01|7704|Банк"});
    const auto report = open("0503172_3");
    report->calculate();
    EXPECT_THAT(
        lines_of(details_of(*report), {col::rasdel, col::chet, col::kod, c[2], c[3], c[8], c[5], c[6]}),
        ElementsAre("2|120751000|" + credit + "||Д-1||1000|1000",
                    "3|130111000|" + debt + "|Иные долговые обязательства|К-2|7703|0|3000",
                    "3|130111000|" + debt + "|Кредиты, полученные от кредитных организаций|К-1|7703|5000|5000"));
}

TEST_F(Form172, TheAnalyticDetailOpensWithLastDecembersBalancesOfTheOlderLayout) {
    context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
    last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|БД"});
    // The account column is empty and the account sits in the last nine of the 26 characters of
    // `kod`. К-1 opens with its end balance of 900, and К-2, which ended at 0, is not carried
    // over.
    const Table rows = table_of(
        {integer_field(col::org_id), integer_field(col::month_n), number_field(rasdeln, 1),
         number_field(col::rasdel, 1), text_field(col::chet, 9), text_field(col::kod, 26), text_field(c[3], 20),
         amount_field(c[5]), amount_field(c[6]), logical_field(col::calc_mark)},
        {"7|12|3|3||01030100050000000130111000|К-1|0|900|F", "7|12|3|3||01030100050000000130111000|К-2|5|0|F"});
    write_dbf(last_year_.files.year_path() + "/g3_172.dbf", rows);
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503172_3");
    report->create();
    EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::chet, col::kod, c[3], c[5], c[6]}),
                ElementsAre("3|130111000|00001030100050000000|К-1|900|0"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The guarantees of one principal and end date are one line across the chosen organisations.
TEST_F(Form172, TheSumOfTheChosenOrganisationsHasOneLineForEachGuaranteeAndOneTotal) {
    store(u"g4_172", school, guarantee + Columns{col::calc_mark},
          {"4|2|ООО Вектор|7701000001|1000|400|2026-12-31|F", "4|9||Всего|1000|400||T"});
    store(u"g4_172", library, guarantee + Columns{col::calc_mark},
          {"4|2|Вектор|7701000001|200|0|2026-12-31|F", "4|2|ИП Петров|7701000003|50|50|2027-03-01|F",
           "4|9||Всего|250|50||T"});
    // The stored totals are left out and a new one is made: 1000 + 200 = 1200 for the shared
    // guarantee, plus 50, is 1250, and 400 + 50 is 450.
    const Consolidation linear = consolidated("0503172_4");
    EXPECT_THAT(lines_of(linear.rows, {c[2], c[3], c[4], ColumnName(u"c5")}),
                ElementsAre("7701000001|1200|400|2026-12-31", "7701000003|50|50|2027-03-01", "Всего|1250|450|"));
}

}  // namespace
}  // namespace zelmina
