// The first part of the certificate on the closing of accounts, 0503710, and its twin under the separating balance.

#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "dictionaries/editor.h"
#include "reports/engine/print.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/closing/closing.h"
#include "reports/institutions/institutions_test.h"
#include "storage/dbf.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using testing::Contains;
using testing::ElementsAre;

constexpr TextColumn vfo710{u"vfo710"}, kosgu_list{u"kosgu"}, vid710{u"vid710"};
constexpr FlagColumn kosgu_flag{u"kosgu"};
using closing::SchemeRules;

// The lines as "rasdel|str_num|chet|kod|c2|c3|c4|c5|c6|c7|c10|c11|total".
Lines shown(const Table& rows) {
    return lines_of(rows, {col::rasdel, col::str_num, col::chet, col::kod, c[2], c[3], c[4], c[5], c[6], c[7], c[10],
                           c[11], col::calc_mark});
}

Table scheme_of(const Lines& lines) {
    return table_of({integer_field(col::rasds), integer_field(col::rasdel), integer_field(col::str_num),
                     text_field(col::chet, 20), text_field(col::maska, 5), text_field(scheme_col::gr1, 20),
                     text_field(scheme_col::gr2, 20), text_field(TextColumn(u"usl00"), 254)},
                    lines);
}

const Table scheme = scheme_of(
    {"1|1|10|040110000|9999|5|24|", "1|2|20|040120000|9999|5|24|", "1|0|30|030300000|9X99|5|24|", "1|9|900|Итого||||"});

const Table chart = table_of({text_field(col::chet, 12), logical_field(col::show_flag), text_field(vfo710, 5)},
                             {"040110131|T|", "040110100|T|", "040120211|T|99X9", "040120200|T|99X9"});

Table rows_of_lines(const Lines& lines) {
    return table_of({integer_field(col::rasds), integer_field(col::rasdel), integer_field(col::str_num),
                     text_field(col::chet, 9), text_field(col::kod, 20), amount_field(c[2]), amount_field(c[3]),
                     amount_field(c[4]), amount_field(c[5]), logical_field(col::calc_mark)},
                    lines);
}

// The grand total is of every line before the chart and the masks take theirs away: 600 + 70 + 5 of debits, 300 + 8 of
// credits. An account's total is of its lines before the chart takes theirs: 600 + 5 of wages and services.
TEST(ClosingTotals, ClosingEntriesAccountTotalsChartAndTheGrandTotalOfEveryLine) {
    const Table rows = rows_of_lines({
        "1|1|10|240110131|00000000000000000131|0|300|0|0|",   // income of the income-earning activity
        "1|1|10|440110131|00000000000000000131|0|0|0|1000|",  // the subsidy for the state task
        "1|2|20|440120211|00000000000000000111|600|0|0|0|",   // wages on the state task
        "1|2|20|540120211|00000000000000000111|70|0|0|0|",    // targeted funds, which the chart does not admit
        "1|2|20|440120226|00000000000000000244|5|0|0|0|",     // an account that the chart lacks
        "1|0|30|030300000||0|8|0|0|",                         // section 0 keeps its line; the mask clears c3
        "1|9|900|Итого||999|999|0|0|T",                       // an old grand total is recomputed
    });
    EXPECT_THAT(
        shown(closing::totalled(rows, scheme, chart, {})),
        ElementsAre("0|30|030300000||0|0|0|0|8|0|0|0|F", "1|10|240110100||0|300|0|0|300|0|0|300|T",
                    "1|10|240110131|00000000000000000131|0|300|0|0|300|0|0|300|F",
                    "1|10|440110100||0|0|0|1000|0|0|0|0|T", "1|10|440110131|00000000000000000131|0|0|0|1000|0|0|0|0|F",
                    "2|20|440120200||605|0|0|0|0|605|605|0|T",
                    "2|20|440120211|00000000000000000111|600|0|0|0|0|600|600|0|F",
                    "9|900|Итого||675|308|0|1000|308|675|675|308|T"));
}

TEST(ClosingTotals, NettingLeavesTheLargerSide) {
    const Table rows = rows_of_lines({"1|1|10|240110131|00000000000000000131|100|30|50|50|"});
    // Debit 100 against credit 30 leaves a debit of 70; equal sides leave nothing.
    EXPECT_THAT(lines_of(closing::totalled(rows, scheme, chart, {.nets = true}).filter(equals(col::calc_mark, false)),
                         {c[2], c[3], c[4], c[5], c[6], c[7], c[10], c[11]}),
                ElementsAre("70|0|0|0|0|70|70|0"));
}

TEST(ClosingTotals, NettingKeepsABalanceOfOneSideOnItsSide) {
    // "c2|c3|c4|c5" before and after, with the closing entries "c6|c7|c8|c9|c10|c11|c12|c13" that follow.
    struct Case {
        const char* given;
        const char* netted;
    };
    for (const Case& one : {
             // Expenses are debits only, incomes credits only: neither changes side.
             Case{"0|0|600|0", "0|0|600|0|0|0|0|600|0|0|600|0"},
             Case{"0|0|0|1000", "0|0|0|1000|0|0|1000|0|0|0|0|1000"},
             Case{"70|0|0|0", "70|0|0|0|0|70|0|0|70|0|0|0"},
             // Cost charged to its income: 48 000 against 60 000 leaves a credit of 12 000.
             Case{"0|0|48000|60000", "0|0|0|12000|0|0|12000|0|0|0|0|12000"},
             Case{"30|100|0|0", "0|70|0|0|70|0|0|0|0|70|0|0"},
         }) {
        SCOPED_TRACE(one.given);
        const Table rows = rows_of_lines({"1|1|10|240110131|00000000000000000131|" + std::string(one.given) + "|"});
        EXPECT_THAT(
            lines_of(closing::totalled(rows, scheme, chart, {.nets = true}).filter(equals(col::calc_mark, false)),
                     {c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13]}),
            ElementsAre(one.netted));
    }
}

// Two sections of one income that the scheme leaves out of its codes are one line, which nets what both hold: a
// credit of 1 000 under 0701 against a debit of 300 under 0702 leaves a credit of 700, not both sides.
TEST(ClosingTotals, NettingWeighsTheLineThatTheCutCodesMake) {
    const Table rows = rows_of_lines(
        {"1|1|10|240110131|90107010000000000131|0|1000|0|0|", "1|1|10|240110131|90107020000000000131|300|0|0|0|"});
    EXPECT_THAT(lines_of(closing::totalled(rows, scheme, chart, {.nets = true}).filter(equals(col::calc_mark, false)),
                         {col::kod, c[2], c[3], c[4], c[5], c[6], c[7], c[10], c[11]}),
                ElementsAre("90100000000000000131|0|700|0|0|700|0|0|700"));
}

TEST(ClosingTotals, TotalAccountsKeepTheFirstKosguDigitOfIncomesAndExpenses) {
    EXPECT_EQ(closing::total_account(u"240110131"_s), u"240110100"_s);
    EXPECT_EQ(closing::total_account(u"440220271"_s), u"440220200"_s);
    EXPECT_EQ(closing::total_account(u"420534660"_s), u"420534000"_s);
}

// Postings with every code column; the institution's codes keep their KOSGU and the sections of all but the
// first kind, its own section "0000".
Table coded_postings(const Lines& lines) {
    using namespace post;
    return table_of(
        {text_field(col::inn, 12), text_field(prik, 4), text_field(nd, 12), text_field(nk, 12), amount_field(gsum),
         text_field(adm, 3), text_field(rasdd, 20), text_field(adm1, 3), text_field(rasdd1, 20), text_field(rasdr, 4),
         text_field(cst, 10), text_field(cstv, 3), text_field(rasd769, 4)},
        lines);
}

const closing::CodeShaping keeping_codes{
    .rules = {.kosgu = {true, true, true, true}, .sections = {false, true, true, true}}, .own_section = u"0000"_s};

TEST(ClosingPostings, SidesGoToTheKindsOfTheirAccountAndClosingEntriesAreLeftOut) {
    const Table postings = coded_postings({
        "7700000001|33|420531561|440110131|1000|||000|131||||0702",  // the subsidy accrued,
        "7700000001|33|420531561|440110131|500|||000|131||||0702",   // once more: one line
        "7700000001|33|440120211|430211000|600|000||||0702|0000000000|111|",
        "7700000001|33|440110131|440130131|9|000|131||||||",    // a closing entry
        "7700000002|33|420531561|440110131|70|||000|131||||",   // another organisation
        "7700000001|191|420531561|440110131|70|||000|131||||",  // another instruction
    });
    EXPECT_THAT(
        lines_of(closing::shaped(closing::from_postings(postings, u"7700000001"_s, scheme), keeping_codes),
                 {col::rasdel, col::str_num, col::chet, col::kod, c[2], c[3], c[4], c[5]}),
        ElementsAre("1|10|440110131|00007020000000000131|0|0|0|1500", "2|20|440120211|00007020000000000111|0|0|600|0"));
}

// What one kind of activity settles with another inside the institution is no income or expense of the year.
TEST(ClosingPostings, SettlementsBetweenTheInstitutionsOwnActivitiesAreLeftOut) {
    const Table postings = coded_postings({
        "7700000001|33|420531561|440110131|1000|||000|131||||0702",          // the subsidy accrued
        "7700000001|33|430484000|440110131|300|||000|131||||0702",           // an income settled inside,
        "7700000001|33|440120211|430496000|40|000||||0702|0000000000|111|",  // an expense too
        "7700000001|33|440118131|440110131|25|||000|131||||0702",            // and their own accounts
    });
    EXPECT_THAT(lines_of(closing::shaped(closing::from_postings(postings, u"7700000001"_s, scheme), keeping_codes),
                         {col::rasdel, col::str_num, col::chet, col::kod, c[2], c[3], c[4], c[5]}),
                ElementsAre("1|10|440110131|00007020000000000131|0|0|0|1000"));
}

// A line's condition may name the posting's debit and credit: the subsidy's income only from its settlements, the
// wages' expense only against the settlements with the staff.
TEST(ClosingPostings, AConditionReadsTheDebitAndTheCreditOfThePosting) {
    const Table postings = coded_postings({
        "7700000001|33|420531561|440110131|1000|||000|131||||0702",
        "7700000001|33|420521561|440110131|70|||000|131||||0702",
        "7700000001|33|440120211|430211000|600|000||||0702|0000000000|111|",
        "7700000001|33|440120211|430302000|200|000||||0702|0000000000|111|",
    });
    const Table conditioned = scheme_of({"1|1|10|040110000|9999|5|24|subs(nd,2,5)=='20531'",
                                         "1|2|20|040120000|9999|5|24|subs(nk,2,5)=='30211'", "1|9|900|Итого||||"});
    EXPECT_THAT(
        lines_of(closing::shaped(closing::from_postings(postings, u"7700000001"_s, conditioned), keeping_codes),
                 {col::rasdel, col::str_num, col::chet, col::kod, c[2], c[3], c[4], c[5]}),
        ElementsAre("1|10|440110131|00007020000000000131|0|0|0|1000", "2|20|440120211|00007020000000000111|0|0|600|0"));
}

// A condition on the amounts weighs what one pair of accounts and one code bring the line in the month, not each
// posting alone: two wages of 60 pass "at least 100" together, 50 against another account does not.
TEST(ClosingPostings, AConditionWeighsTheSumOfThePostingsOfOnePairOfAccounts) {
    const Table postings = coded_postings({
        "7700000001|33|440120211|430211000|60|000||||0702|0000000000|111|",
        "7700000001|33|440120211|430211000|60|000||||0702|0000000000|111|",
        "7700000001|33|440120211|430302000|50|000||||0702|0000000000|111|",
    });
    const Table conditioned = scheme_of({"1|2|20|040120000|9999|5|24|c4 >= 100", "1|9|900|Итого||||"});
    EXPECT_THAT(lines_of(closing::shaped(closing::from_postings(postings, u"7700000001"_s, conditioned), keeping_codes),
                         {col::rasdel, col::str_num, col::chet, col::kod, c[2], c[3], c[4], c[5]}),
                ElementsAre("2|20|440120211|00007020000000000111|0|0|120|0"));
}

TEST(ClosingPostings, ABadConditionNamesTheSchemeLine) {
    using namespace post;
    const Table postings = table_of(
        {text_field(col::inn, 12), text_field(prik, 4), text_field(nd, 12), text_field(nk, 12), amount_field(gsum)},
        {"7700000001|33|440120211|430211000|600"});
    const Table bad = scheme_of({"1|2|20|040120000|9999|5|24|c4 >"});
    EXPECT_THROW(
        {
            try {
                closing::from_postings(postings, u"7700000001"_s, bad);
            } catch (const Error& error) {
                EXPECT_TRUE(error.message().contains(u"строка 20"));
                throw;
            }
        },
        Error);
}

bool has_balance(ConstRow row) {
    return row[c[2]] != 0 || row[c[4]] != 0 || row[c[5]] != 0;
}

class Form710 : public InstitutionsTest {
protected:
    // A row of a saved certificate: "rasdel|str_num|chet|kod|c5".
    void store_lines(const Lines& lines) {
        store(u"k_710", school, {col::rasds, col::rasdel, col::str_num, col::chet, col::kod, c[5]}, prefixed(lines));
    }
    static Lines prefixed(const Lines& lines) {
        Lines result;
        for (const std::string& line : lines) result.push_back("1|" + line);
        return result;
    }
    static std::size_t row_of(const creport& report, const QString& account, const QString& code = {}) {
        const auto found = report.rows().find(
            [&](ConstRow row) { return !row[col::calc_mark] && row[col::chet] == account && row[col::kod] == code; });
        EXPECT_TRUE(found);
        return found ? found->index() : 0;
    }
};

// Neither certificate asks before it is calculated: 0503710 does not look at 0503810, which its save leaves where it
// is, and 0503810 is not calculated while the organisation has 0503710 for the month.
TEST_F(Form710, OnlyTheSeparatingCertificateGivesWayToTheOtherWhenCalculated) {
    using namespace post;
    post_entries({nd, nk, gsum, adm1, rasdd1, prik, col::inn}, {"420531561|440110131|1000|000|131|33|7700000001"});
    const Columns saved{col::rasds, col::rasdel, col::chet, c[5]};
    store(u"klik_710", school, saved, {"1|1|440110131|5"});
    const auto calculated = [&](const QString& form) {
        auto report = open(form);
        report->calculate();
        return report;
    };
    const auto certificate = calculated("0503710");
    EXPECT_EQ(certificate->rows().sum(c[5], equals(col::chet, u"440110131"_s)), Decimal(1000));
    ASSERT_TRUE(certificate->save_click().done);
    EXPECT_EQ(stored(u"klik_710").size(), 1u);

    EXPECT_EQ(calculated("0503810")->rows().sum(c[5], equals(col::chet, u"440110131"_s)), Decimal(5));
    store(u"k_710", school, saved, {});
    EXPECT_EQ(calculated("0503810")->rows().sum(c[5], equals(col::chet, u"440110131"_s)), Decimal(1000));
}

// A month whose postings bring nothing to the certificate's lines leaves it empty, not holding what the postings of
// an earlier calculation found; a month without the institution's postings leaves it as it stands.
TEST_F(Form710, AMonthWhosePostingsBringNothingEmptiesTheCertificate) {
    using namespace post;
    const Columns posted{nd, nk, gsum, adm1, rasdd1, prik, col::inn};
    post_entries(posted, {"420531561|440110131|1000|000|131|33|7700000001"});
    auto report = open("0503710");
    report->calculate();
    ASSERT_EQ(report->rows().sum(c[5], equals(col::chet, u"440110131"_s)), Decimal(1000));

    post_entries(posted, {"420531561|440110131|1000|000|131|33|7700000002"});  // another institution's
    report->calculate();
    EXPECT_EQ(report->rows().sum(c[5], equals(col::chet, u"440110131"_s)), Decimal(1000));

    for (const char* posting : {
             "420531561|440130000|1000|000|131|33|7700000001",  // the closing of the year itself
             "420111000|420831000|1000|000||33|7700000001",     // accounts that the certificate does not close
         }) {
        SCOPED_TRACE(posting);
        post_entries(posted, {"420531561|440110131|1000|000|131|33|7700000001"});
        report = open("0503710");
        report->calculate();
        ASSERT_FALSE(report->rows().empty());
        post_entries(posted, {posting});
        report->calculate();
        EXPECT_TRUE(report->rows().empty());
    }
}

// The separating certificate is nobody's sum: the founder's comes from its own entries, as any institution's.
TEST_F(Form710, TheFoundersSeparatingCertificateComesFromItsOwnEntries) {
    using namespace post;
    Table entries = rows_of(Table(posting_fields()), {nd, nk, gsum, adm1, rasdd1, prik, col::inn},
                            {"420531561|440110131|1000|000|131|33|901"});
    entries.fill(mes, "03");
    write_dbf(turnover_file(files.postings_path(), "901"), entries);
    store(u"klik_710", school, {col::rasds, col::rasdel, col::chet, c[5]}, {"1|1|440110131|5"});
    const auto report = open("0503810", chief);
    report->calculate();
    EXPECT_EQ(
        report->rows().sum(c[5], [](ConstRow row) { return !row[col::calc_mark] && row[col::chet] == u"440110131"; }),
        Decimal(1000));
}

TEST(ClosingCodes, CodesAreShapedAsTheSchemeKeepsThem) {
    using closing::CodeShaping;
    const SchemeRules all{.keeps_administrator = true,
                          .kosgu = {true, true, true, true},
                          .sections = {false, true, true, true},
                          .kosgu30404 = true};
    const auto with = [&](auto change) {
        CodeShaping shaping{.rules = all, .own_section = u"0801"_s};
        change(shaping);
        return shaping;
    };
    const auto nothing = [](CodeShaping&) {};
    const struct {
        CodeShaping shaping;
        std::string found, shaped;  // rasdel|chet|kod|rasd769 -> chet|kod
    } cases[] = {
        {with(nothing), "2|440120211|90108010000000000111|", "440120211|90108010000000000111"},
        {with(nothing), "2|440120211|90100001234567890111|0702", "440120211|90107020000000000111"},
        {with([](CodeShaping& s) { s.rules.sections[2] = false; }), "2|440120211|90108010000000000111|",
         "440120211|90100000000000000111"},
        {with(nothing), "1|440110131|00000000000000000130|", "440110131|00008010000000000130"},
        {with([](CodeShaping& s) { s.rules.kosgu[1] = false; }), "1|440110131|00000000000000000130|",
         "440110131|00008010000000000000"},
        {with([](CodeShaping& s) { s.rules.keeps_administrator = false; }), "2|440120211|90108010000000000111|",
         "440120211|00008010000000000111"},
        {with([](CodeShaping& s) {
             s.consolidating = true;
             s.chief_administrator = u"902"_s;
             s.rules.sections[1] = false;
         }),
         "1|440110131|90100001234567890130|", "440110131|90200000000000000130"},
        {with([](CodeShaping& s) { s.rules.kosgu30404 = false; }), "0|430404211||", "430404000|"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.found);
        Table found = table_of({integer_field(col::rasds), integer_field(col::rasdel), text_field(col::chet, 9),
                                text_field(col::kod, 20), text_field(post::rasd769, 4), amount_field(c[4])},
                               {"1|" + test.found + "|10"});
        for (const ColumnName& amount : closing::summed()) found.add_column(amount_field(AmountColumn(amount)));
        EXPECT_THAT(lines_of(closing::shaped(found, test.shaping), {col::chet, col::kod}), ElementsAre(test.shaped));
    }
}

TEST(ClosingLines, TheSchemeLaysOutItsAccountsOnceForEachKosguOfTheirSection) {
    const Table lines = table_of({integer_field(col::rasds), integer_field(col::rasdel), integer_field(col::str_num),
                                  text_field(col::chet, 20), logical_field(col::show_flag), logical_field(kosgu_flag)},
                                 {"1|1|10|040110000|T|T", "1|2|20|040120000|T|T", "1|0|30|030300000|T|F",
                                  "1|0|40|030400000|F|F", "2|2|50|050600000|T|F"});
    const Table kosgu = table_of({text_field(post::st, 4), integer_field(col::rasdel), integer_field(col::itog[0]),
                                  logical_field(col::calc_mark)},
                                 {"130|1|100|T", "131|1|130|F", "121|1|120|F", "211|2|210|F", "226|2||F"});
    // The budget's chart: the accounts of every kind of support, the KOSGU of each section.
    const Table budget_chart =
        table_of({text_field(col::chet, 12)},
                 {"140110131", "140110130", "140110121", "140110211", "140120211", "140120226", "130300000"});
    EXPECT_THAT(lines_of(closing::scheme_lines(lines, budget_chart, kosgu), {col::rasdel, col::str_num, col::chet}),
                ElementsAre("0|30|030300000", "1|10|040110131", "1|10|040110121", "2|20|040120211"));
    // A new report lays out the institutions' chart, whose accounts it shows.
    const Table chart = table_of({text_field(col::chet, 12), logical_field(col::show_flag)},
                                 {"040110131|T", "040110121|F", "040120211|T", "040120226|T"});
    EXPECT_THAT(lines_of(closing::new_lines(lines, chart, kosgu), {col::rasdel, col::str_num, col::chet}),
                ElementsAre("1|10|040110131", "2|20|040120211", "2|20|040120226", "0|30|030300000"));
}

TEST_F(Form710, ANewCertificateLaysOutTheChartInPlaceOfTheSeparatingOne) {
    store(u"klik_710", school, {col::rasds, col::rasdel, col::chet, col::kod, c[5]},
          {"1|1|440110131|00000000000000000130|5"});
    dialogs.will_answer("Выполнить перенос отчета из ф.0503810(830) в текущую?", Answer::no);
    dialogs.will_answer("При создании текущего отчета отчет 0503810(830) будет удален.", Answer::yes);
    auto report = open("0503710");
    report->create();
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1].text,
              "По данной организации обнаружен отчет ф.0503810(830).\nПри создании текущего "
              "отчета отчет 0503810(830) будет удален.");
    EXPECT_EQ(dialogs.questions[1].title, "Продолжить?");
    // Each account of the chart under the line of its synthetic account, once; the grand total last.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 1)), {col::str_num, col::chet}),
                ElementsAre("10|040110100", "10|040110121", "10|040110124", "10|040110130", "10|040110131",
                            "10|040110150", "10|040110152", "10|040110172"));
    EXPECT_EQ(report->rows().count(equals(col::rasdel, 2)), 11u);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 9)), {col::chet, col::calc_mark}),
                ElementsAre("Итого|T"));
    EXPECT_EQ(stored(u"klik_710").size(), 1u);
    EXPECT_TRUE(report->save_click().done);
    EXPECT_TRUE(stored(u"klik_710").empty());
}

TEST_F(Form710, TheFounderSumsBothCertificatesOfItsInstitutionsUnderItsOwnChapter) {
    const Columns columns{col::rasds, col::rasdel, col::str_num, col::chet, col::kod, c[4], closing::ckorbd};
    store(u"k_710", school, columns, {"1|2|20|440120211|90308010000000000111|600|7"});
    store(u"klik_710", library, columns, {"1|2|20|440120211|90408010000000000111|50|0"});
    store(u"k_710", outsider, columns, {"1|2|20|440120211|90308010000000000111|9000|0"});
    const auto report = open("0503710", chief);
    report->calculate();
    // The codes take the chief administrator's chapter; the corrections of the members are not carried.
    EXPECT_THAT(lines_of(details_of(*report).filter(has_balance), {col::chet, col::kod, c[4], c[9], closing::ckorbd}),
                ElementsAre("440120211|" + context.kppp().toStdString() + "08010000000000111|650|650|0"));
    EXPECT_TRUE(open("0503810", chief)->rows().empty());
}

// The holder of the budget's code sums its members' certificates only where the year folder is a budget's: in a chief
// administrator's the organisation with that INN has a certificate of its own entries.
TEST_F(Form710, TheBudgetsCodeMakesASumOnlyInTheFolderOfABudget) {
    using namespace post;
    post_entries({nd, nk, gsum, adm1, rasdd1, prik, col::inn}, {"420531561|440110131|1000|000|131|33|7700000001"});
    store(u"k_710", library, {col::rasds, col::rasdel, col::str_num, col::chet, col::kod, c[5]},
          {"1|1|10|440110131|00000000000000000131|7"});
    context.settings.qmembud.kodb_bud = "7700000001";
    const auto income = [](const creport& report) {
        return report.rows().sum(c[5],
                                 [](ConstRow row) { return !row[col::calc_mark] && row[col::chet] == u"440110131"; });
    };
    const auto calculated = [&] {
        auto report = open("0503710");
        report->calculate();
        return income(*report);
    };
    EXPECT_EQ(calculated(), Decimal(1000));
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    context.rebuild_forms();
    EXPECT_EQ(calculated(), Decimal(7));
}

// Only the report month's certificate is the members' sum; a founder's of another month comes from its own entries.
TEST_F(Form710, OutsideTheReportMonthTheFoundersCertificateComesFromItsOwnEntries) {
    using namespace post;
    Table entries = rows_of(Table(posting_fields()), {nd, nk, gsum, adm1, rasdd1, prik, col::inn},
                            {"420531561|440110131|1000|000|131|33|901"});
    entries.fill(mes, "03");
    write_dbf(turnover_file(files.postings_path(), "901"), entries);
    store(u"k_710", school, {col::rasds, col::rasdel, col::str_num, col::chet, col::kod, c[5]},
          {"1|1|10|440110131|00000000000000000131|7"});
    context.settings.qmembase.month_bas = 12;
    auto report = make_report(context, context.forms().at(u"0503710"), {chief, march, Caller::window});
    report->load().show(dialogs);
    report->calculate();
    EXPECT_EQ(
        report->rows().sum(c[5], [](ConstRow row) { return !row[col::calc_mark] && row[col::chet] == u"440110131"; }),
        Decimal(1000));
}

TEST_F(Form710, CodesThatDoNotFitTheirAccountCarryErrorDigits) {
    const Table chart = table_of({text_field(col::chet, 12), integer_field(col::rasdel), logical_field(col::show_flag),
                                  text_field(kosgu_list, 60), logical_field(col::calc_mark)},
                                 {"040110131|1|T|130|", "040110130|1|T||", "040120211|2|T|211|", "040120200|2|T||"});
    const Table pril5 = table_of({text_field(col::eco_st, 4), text_field(vid710, 9)}, {"211|111", "211|121"});
    const SectionKinds kinds(folder(), table_of({text_field(col::rasd, 5), text_field(col::vid, 9)}, {"0801|111"}));
    const Table rows = rows_of_lines({
        "1|2|20|440120211|90108010000000000111|600|0|0|0|",  // fits
        "1|2|20|440120211|90108010000000000244|600|0|0|0|",  // neither the section's kinds nor the KOSGU's
        "1|2|20|440120211|90108010000000000244|0|0|0|0|",    // without amounts nothing is checked
        "1|2|20|440120200|90108010000000000244|5|0|0|0|",    // an account that takes any code
        "1|1|10|440110131|00008010000000000130|0|0|0|100|",  // fits
        "1|1|10|440110131|00008010000000000120|0|0|0|100|",  // another analytic group
        "1|1|10|440110130|00008010000000000131|0|0|0|100|",  // the chart lists no KOSGU for the account
        "1|1|10|440110131|00000000000000000130|0|0|0|100|",  // no section, where the scheme keeps it
    });
    const Columns key{col::chet, col::kod, col::id};
    Table checked = rows;
    checked.add_column(integer_field(col::id));
    Table budgets_own = checked;
    closing::check_codes(checked, {.chart = chart, .pril5 = pril5, .kinds = &kinds, .keeps_income_sections = true});
    EXPECT_THAT(lines_of(checked, {col::id}), ElementsAre("0", "13", "0", "6", "0", "3", "6", "7"));
    closing::check_codes(
        budgets_own,
        {.chart = chart, .pril5 = pril5, .kinds = &kinds, .marks_accounts = false, .keeps_income_sections = true});
    EXPECT_THAT(lines_of(budgets_own, {col::id}), ElementsAre("0", "0", "0", "0", "0", "0", "0", "7"));
}

TEST_F(Form710, AnIncomeWithoutACodeCannotBeSaved) {
    store_lines({"1|10|440110131||100"});
    auto report = open("0503710");
    const Outcome refused = report->save_click();
    refused.show(dialogs);
    EXPECT_FALSE(refused.done);
    EXPECT_THAT(dialogs.messages, Contains("Прерывание: Для заполненного раздела нет кода БК"));
    auto batch = open("0503710", school, Caller::batch);
    const Outcome saved = batch->save_click();
    EXPECT_FALSE(saved.done);
    EXPECT_EQ(saved.soer, u"(Нет кода)");
    EXPECT_EQ(stored(u"k_710").sum(c[5]), Decimal(100));
}

// The separating balance's certificate shares the template of 0503710, but not its code.
TEST_F(Form710, EachCertificatePrintsItsOwnOkud) {
    store_lines({"1|10|440110131|00000000000000000130|100"});
    for (const auto& [form, okud] : {std::pair{u"0503710"_s, u"0503710"_s}, std::pair{u"0503810"_s, u"0503810"_s}}) {
        SCOPED_TRACE(form.toStdString());
        const auto report = open(form);
        const PreparedPrint print = prepare_print(*report, report->rows());
        EXPECT_EQ(print.form.templ_name, u"f_710");
        EXPECT_EQ(print.texts.at(okud_text), okud);
    }
}

TEST_F(Form710, ACodePickedForAnUncodedLineKeepsItsAmounts) {
    store_lines({"1|10|440110131||100"});
    auto report = open("0503710");
    const std::size_t line = row_of(*report, u"440110131"_s);
    dialogs.will_pick(table_of({text_field(col::kod, 20)}, {"00008010000000000130", "00007020000000000130"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(line, col::kod);
    // The first code goes to the line and keeps its amount; the next is a line of its own for the same account.
    EXPECT_THAT(lines_of(details_of(*report).filter(equals(col::chet, u"440110131"_s)),
                         {col::rasdel, col::str_num, col::kod, c[5]}),
                ElementsAre("1|10|00007020000000000130|0", "1|10|00008010000000000130|100"));
    report->total();
    EXPECT_EQ(report->rows().sum(c[5], equals(col::rasdel, 9)), Decimal(100));

    // A code needs a line of a coded section.
    store_lines({"0|30|030300000||5"});
    auto uncoded = open("0503710");
    uncoded->replace_code(row_of(*uncoded, u"030300000"_s), col::kod).show(dialogs);
    EXPECT_THAT(dialogs.messages, Contains("Прерывание: Выберите счет с непустым разделом"));
}

TEST_F(Form710, AReplacedAccountTakesItsPlaceInTheOrderAndTheCursorGoesWithIt) {
    store_lines({"2|20|440120211|90108010000000000111|600", "2|20|440120226|90108010000000000244|30"});
    auto report = open("0503710");
    dialogs.will_pick(table_of({integer_field(col::rasdel), text_field(col::chet, 9)}, {"2|440120291"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    const Outcome replaced =
        report->replace_code(row_of(*report, u"440120211"_s, u"90108010000000000111"_s), col::chet);
    ASSERT_TRUE(replaced.focus);
    // The row keeps its code and amount, and is the one that the cursor is on.
    EXPECT_THAT(lines_of(report->rows().take(std::vector{*replaced.focus}), {col::rasdel, col::chet, col::kod, c[5]}),
                ElementsAre("2|440120291|90108010000000000111|600"));
    EXPECT_LT(row_of(*report, u"440120226"_s, u"90108010000000000244"_s), *replaced.focus);
}

TEST_F(Form710, AnExpenseIsOfferedWithItsTargetArticleAndTakenWithoutIt) {
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::calc_mark},
        {"901|0801|0810100590|111|", "901|0801|0810100590|244|", "901|0801|0810100590||T"});
    set_option(u"templ710", scheme_col::kol_zn, 14, equals(col::rasdel, 2));
    store_lines({"2|20|440120211|90107020000000000111|600"});
    auto report = open("0503710");
    const Columns parts{col::ved, col::rasd, col::cst, col::vid};
    dialogs.will_pick(
        table_of({text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 9)},
                 {"901|0801|0810100590|111"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(row_of(*report, u"440120211"_s, u"90107020000000000111"_s), col::kod);
    // Wages take the kinds of expense that go with their KOSGU.
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_THAT(lines_of(*dialogs.pick_requests[0].rows, parts), ElementsAre("901|0801|0810100590|111"));
    EXPECT_THAT(lines_of(details_of(*report).filter(has_balance), {col::kod, c[5]}),
                ElementsAre("90108010000000000111|600"));

    // The classifier's picker shows the offered codes by their parts, and the chosen one is found among them.
    const DictionaryEditor picker(context, dialogs.pick_requests[0]);
    Columns columns;
    for (const CatalogColumn& column : picker.columns()) columns.push_back(column.name());
    EXPECT_THAT(columns, testing::IsSupersetOf(parts));
}

TEST_F(Form710, TheAccountPickerOffersEachAccountUnderEveryKindOfSupportAndSection) {
    put(u"pbchet1", {col::chet, col::rasdel, col::show_flag, ColumnName(u"ch_name")},
        {"040110131|1|T|Доходы", "040140000|12|T|Доходы будущих периодов", "020531000|1|T|Расчеты"});
    store_lines({"1|10|440110131|00000000000000000130|100"});
    auto report = open("0503710");
    dialogs.will_pick(std::nullopt);
    report->replace_code(row_of(*report, u"440110131"_s, u"00000000000000000130"_s), col::chet);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_THAT(lines_of(*dialogs.pick_requests[0].rows, {col::rasdel, col::chet}),
                ElementsAre("1|240110131", "1|240140000", "2|240140000", "1|440110131", "1|440140000", "2|440140000",
                            "1|540110131", "1|540140000", "2|540140000", "1|640110131", "1|640140000", "2|640140000"));
}

TEST_F(Form710, AnAccountingProgramsRowsTakeTheirSectionAndLineFromTheKosguAndTheScheme) {
    const auto report = open("0503710", school, Caller::importing);
    const Table imported = rows_of(report->rows(), {col::rasdel, col::str_num, col::chet, col::kod, c[4], c[5]},
                                   {"0|0|440120211|08010000000000111|600|0", "0|0|440110131|00000000000000130|0|100"});
    report->take_imported(imported, {.source = ImportSource::one_c});
    report->total();
    // A code of seventeen characters lacks its administrator; the KOSGU of the account tells the section.
    EXPECT_THAT(lines_of(details_of(*report).filter([](ConstRow row) {
                    return has_amounts(row, {c[4], c[5]});
                }),
                         {col::rasdel, col::str_num, col::chet, col::kod, c[4], c[5]}),
                ElementsAre("1|10|440110131|00000000000000000130|0|100", "2|20|440120211|00008010000000000111|600|0"));
}

TEST_F(Form710, KeysystemsRowsOfACodedSectionLoseTheirUncodedLines) {
    const auto report = open("0503710", school, Caller::importing);
    const Table imported = rows_of(report->rows(), {col::rasdel, col::chet, col::kod, c[4], c[5]},
                                   {"0|440120211|08010000000000111|600|0", "0|440120226||30|0", "0|440110131||0|100"});
    report->take_imported(imported, {.source = ImportSource::keysystems});
    // The income without a code takes the analytic group that the chart gives its account.
    EXPECT_THAT(lines_of(details_of(*report).filter([](ConstRow row) {
                    return has_amounts(row, {c[4], c[5]});
                }),
                         {col::rasdel, col::chet, col::kod, c[4], c[5]}),
                ElementsAre("1|440110131|00000000000000000130|0|100", "2|440120211|00008010000000000111|600|0"));
}

TEST_F(Form710, TaxServiceTablesHaveTheGrandTotalAndEachAccountByActivity) {
    put(u"fil_fns", {ColumnName(u"imf1"), ColumnName(u"imf2")}, {"f710,f710k|fns710"});
    const auto report = open("0503710");
    const Table exported = rows_of(
        export_table(*report), {col::rasdel, col::chet, col::kod, col::calc_mark, c[2], c[4], c[7], c[9], c[10], c[12]},
        {"2|440120211|00008010000000000111|F|0|600|0|600|0|600", "9|Итого||T|10|600|10|600|10|600"});
    const Table table = hooks_of(*report).export_fns(exported).at("fns710");
    EXPECT_THAT(
        lines_of(table, {kr_name, kr1_name, ColumnName(u"kr2_name"), ColumnName(u"kr3_name"), ColumnName(u"chet1"),
                         c[2], c[3]}),
        ElementsAre(" Остаток||| ЦелевСред||10|0", " Остаток|||ОказУслуг||600|0", "ЗаклЗапис||| ЦелевСред||0|10",
                    "ЗаклЗапис|||ОказУслуг||0|600", "ЗаклЗапис|Счет|| ЦелевСред||10|0",
                    "ЗаклЗапис|Счет||ОказУслуг||600|0", "СведСчетНом| Остаток||ОказУслуг|440120211|600|0",
                    "СведСчетНом|ЗаклЗапис||ОказУслуг|440120211|0|600",
                    "СведСчетНом|ЗаклЗапис|Счет|ОказУслуг|440120211|600|0"));
}

}  // namespace
}  // namespace zelmina
