// The first part of the certificate on the closing of accounts, 0503710, and its twin under the separating balance.

#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/scheme_rules.h"
#include "reports/institutions/closing/closing.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

constexpr TextColumn vfo710{u"vfo710"};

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

TEST(ClosingTotals, ClosingEntriesAccountTotalsChartAndTheGrandTotalOfWhatIsShown) {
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
        shown(closing::totalled(rows, scheme, chart, false)),
        ElementsAre("0|30|030300000||0|0|0|0|8|0|0|0|F", "1|10|240110100||0|300|0|0|300|0|0|300|T",
                    "1|10|240110131|00000000000000000131|0|300|0|0|300|0|0|300|F",
                    "1|10|440110100||0|0|0|1000|0|0|0|0|T", "1|10|440110131|00000000000000000131|0|0|0|1000|0|0|0|0|F",
                    "2|20|440120200||600|0|0|0|0|600|600|0|T",
                    "2|20|440120211|00000000000000000111|600|0|0|0|0|600|600|0|F",
                    "9|900|Итого||600|300|0|1000|308|600|600|300|T"));
}

TEST(ClosingTotals, NettingLeavesTheLargerSide) {
    const Table rows = rows_of_lines({"1|1|10|240110131|00000000000000000131|100|30|50|50|"});
    // Debit 100 against credit 30 leaves a debit of 70; equal sides leave nothing.
    EXPECT_THAT(lines_of(closing::totalled(rows, scheme, chart, true).filter(equals(col::calc_mark, false)),
                         {c[2], c[3], c[4], c[5], c[6], c[7], c[10], c[11]}),
                ElementsAre("70|0|0|0|0|70|70|0"));
}

TEST(ClosingTotals, TotalAccountsKeepTheFirstKosguDigitOfIncomesAndExpenses) {
    EXPECT_EQ(closing::total_account(u"240110131"_s), u"240110100"_s);
    EXPECT_EQ(closing::total_account(u"440220271"_s), u"440220200"_s);
    EXPECT_EQ(closing::total_account(u"420534660"_s), u"420534000"_s);
}

TEST(ClosingPostings, SidesGoToTheKindsOfTheirAccountAndClosingEntriesAreLeftOut) {
    using namespace post;
    const Table postings = table_of(
        {text_field(col::inn, 12), text_field(prik, 4), text_field(nd, 12), text_field(nk, 12), amount_field(gsum),
         text_field(adm, 3), text_field(rasdd, 20), text_field(adm1, 3), text_field(rasdd1, 20), text_field(rasdr, 4),
         text_field(cst, 10), text_field(cstv, 3), text_field(rasd769, 4)},
        {
            "7700000001|33|420531561|440110131|1000|||000|131||||0702",  // the subsidy accrued,
            "7700000001|33|420531561|440110131|500|||000|131||||0702",   // once more: one line
            "7700000001|33|440120211|430211000|600|000||||0702|0000000000|111|",
            "7700000001|33|440110131|440130131|9|000|131||||||",    // a closing entry
            "7700000002|33|420531561|440110131|70|||000|131||||",   // another organisation
            "7700000001|191|420531561|440110131|70|||000|131||||",  // another instruction
        });
    EXPECT_THAT(
        lines_of(closing::from_postings(postings, u"7700000001"_s, scheme),
                 {col::rasdel, col::str_num, col::chet, col::kod, c[2], c[3], c[4], c[5]}),
        ElementsAre("1|10|440110131|00007020000000000131|0|0|0|1500", "2|20|440120211|00007020000000000111|0|0|600|0"));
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

class Form710 : public InstitutionsTest {};

TEST_F(Form710, CalculatingAsksAboutTheSavedSeparatingCertificateAndReplacesItOnSave) {
    using namespace post;
    post_entries({nd, nk, gsum, adm1, rasdd1, prik, col::inn}, {"420531561|440110131|1000|000|131|33|7700000001"});
    store(u"klik_710", school, {col::rasds, col::rasdel, col::chet, c[5]}, {"1|1|440110131|5"});
    const auto calculated = [&](Answer answer) {
        dialogs.will_answer("При расчете ф.0503710 (730) отчет 0503710 (830) будет удален. Выполнить расчет?", answer);
        auto report = open("0503710");
        report->calculate();
        return report;
    };
    EXPECT_TRUE(calculated(Answer::no)->rows().empty());
    EXPECT_EQ(stored(u"klik_710").size(), 1u);
    auto report = calculated(Answer::yes);
    EXPECT_EQ(report->rows().sum(c[5], equals(col::chet, u"440110131"_s)), Decimal(1000));
    report->save_click();
    EXPECT_TRUE(stored(u"klik_710").empty());
    EXPECT_FALSE(stored(u"k_710").empty());
}

}  // namespace
}  // namespace zelmina
