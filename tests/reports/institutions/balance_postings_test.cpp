#include <gmock/gmock.h>

#include "calc/postings/postings.h"
#include "calc/postings/scheme_rules.h"
#include "reports/institutions/balance/balance.h"
#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;
using testing::ElementsAre;

constexpr TextColumn chetm{u"chetm"};

const Fields scheme_fields{integer_field(col::str_num),     text_field(col::chet, 254),
                           text_field(chetm, 254),          text_field(scheme_col::chet1, 254),
                           integer_field(scheme_col::dd),   integer_field(scheme_col::kk),
                           text_field(scheme_col::gr1, 20), text_field(scheme_col::gr2, 20),
                           text_field(scheme_col::gr3, 20), text_field(scheme_col::usl, 254)};
const Fields file_columns{text_field(col::inn, 12), text_field(prik, 4),     text_field(nd, 12),     text_field(nk, 12),
                          amount_field(gsum),       text_field(n_org_d, 50), text_field(n_org_k, 50)};

const QString inn = u"9801000079"_s;

Table lines_of_balance(const Context& context, const Table& scheme, const Lines& file) {
    const Table postings = balance_postings(Postings(table_of(file_columns, file)), inn, scheme);
    return balance_from_postings(context, postings, scheme, u"templ730"_s);
}

TEST(InstitutionBalance, OpeningAndClosingBalancesLessTheSubtractedAccounts) {
    StarterContext t;
    // Fixed assets at their residual value; the payables for them.
    const Table scheme = table_of(scheme_fields, {"10|010100000|010400000||1|-1|5|4|2|", "20|030234000|||-1|1|5|4|2|"});
    const Table lines =
        lines_of_balance(t.context, scheme,
                         {
                             "9801000079||410134000||1000",              // opening: equipment of the state task,
                             "9801000079|||410434000|200",               // and its depreciation
                             "9801000079|33|410134000|430234000|500",    // bought on credit
                             "9801000079|33н|440120271|410434000|50",    // depreciated
                             "9801000079|191|410134000|430234000|9000",  // reported under the budget's instruction
                             "9801000023||410134000|430234000|7000",     // another organisation's
                             "9801000079||101|||3",                      // off the balance
                         });
    EXPECT_THAT(lines_of(lines, {col::str_num, c[4], c[8], c[3], c[5], c[7], c[9]}),
                ElementsAre("10|800|1250|0|0|0|0", "20|0|500|0|0|0|0"));
}

// On the starter scheme the depreciation of the intangible assets (0 104 39) reduces them and not the fixed assets:
// equipment of 1000 depreciated by 200, software of 600 amortised by 150 and by 30 more in the month.
TEST(InstitutionBalance, TheStarterSchemeReducesEachKindOfAssetByItsOwnDepreciation) {
    StarterContext t;
    const Table scheme = t.folder().read(u"templ730").filter([](ConstRow line) {
        return one_of(int(line[col::str_num]), 10, 20, 40, 50);
    });
    const Table lines = lines_of_balance(t.context, scheme,
                                         {
                                             "9801000079||410134000||1000",
                                             "9801000079|||410434000|200",
                                             "9801000079||410230000||600",
                                             "9801000079|||410439000|150",
                                             "9801000079|33н|440120271|410439000|30",
                                         });
    EXPECT_THAT(lines_of(lines, {col::str_num, c[4], c[8]}),
                ElementsAre("10|1000|1000", "20|200|200", "40|600|600", "50|150|180"));
}

TEST(InstitutionBalance, CounterpartiesKeepTheNetOfTheirDebitsAndCreditsOnTheirSide) {
    StarterContext t;
    // Receivables on incomes, and the same account's credit balances among the liabilities.
    const Table scheme =
        table_of(scheme_fields, {"30|020500000||020500000 д|1|-1||4||", "40|020500000||020500000 к|-1|1||4||"});
    const Table lines =
        lines_of_balance(t.context, scheme,
                         {
                             "9801000079||420531560|440110131|100|Альфа|", "9801000079||420111510|420531660|30||Альфа",
                             "9801000079||420531560|440110131|30|Бета|", "9801000079||420111510|420531660|100||Бета",
                             "9801000079||420531560|440110131|50|Гамма|", "9801000079||420111510|420531660|50||Гамма",
                             "9801000079||420531000||15|Дельта|",  // opening debit balance
                         });
    EXPECT_THAT(lines_of(lines, {col::str_num, c[4], c[8]}), ElementsAre("30|15|85", "40|0|70"));
}

// A line of receivables and the line that singles part of them out both show debit balances of the account: each
// keeps the counterparty's net, and neither doubles it.
TEST(InstitutionBalance, TwoLinesOfOneSideEachShowTheNetOfTheCounterparty) {
    StarterContext t;
    const Table scheme =
        table_of(scheme_fields, {"30|020500000||020500000 д|1|-1||4||", "35|020500000||020500000 д|1|-1||4||",
                                 "40|020500000||020500000 к|-1|1||4||"});
    const auto lines = [&](const std::string& debit, const std::string& credit) {
        return lines_of(lines_of_balance(t.context, scheme,
                                         {"9801000079||420531560|440110131|" + debit + "|Альфа|",
                                          "9801000079||420111510|420531660|" + credit + "||Альфа"}),
                        {col::str_num, c[8]});
    };
    EXPECT_THAT(lines("100", "30"), ElementsAre("30|70", "35|70", "40|0"));
    EXPECT_THAT(lines("30", "100"), ElementsAre("30|0", "35|0", "40|70"));
}

// A condition of a line that names the posting's accounts does not part a counterparty's balance by them: the debits
// of 100 and 50 on two KOSGU of one account against the credit of 30 leave 120, and the debit of 30 against the
// credits of 60 and 40 leaves 70 on the other side.
TEST(InstitutionBalance, ACounterpartysNetDoesNotDependOnTheAccountsThatAConditionNames) {
    StarterContext t;
    const Table scheme = table_of(scheme_fields, {"30|020500000||020500000 д|1|-1||4||!EMPTY(nd)",
                                                  "40|020500000||020500000 к|-1|1||4||!EMPTY(nk)"});
    const auto lines = [&](const Lines& file) {
        return lines_of(lines_of_balance(t.context, scheme, file), {col::str_num, c[8]});
    };
    EXPECT_THAT(lines({"9801000079||420531560|440110131|100|Альфа|", "9801000079||420531561|440110131|50|Альфа|",
                       "9801000079||420111510|420531660|30||Альфа"}),
                ElementsAre("30|120", "40|0"));
    EXPECT_THAT(lines({"9801000079||420531560|440110131|30|Альфа|", "9801000079||420111510|420531660|60||Альфа",
                       "9801000079||420111511|420531661|40||Альфа"}),
                ElementsAre("30|0", "40|70"));
}

// A line's condition weighs each of its postings: equipment bought in the month (a posting with both accounts) fails
// "EMPTY(nk)" and stays off the first line, while the second line, without a condition, takes it.
TEST(InstitutionBalance, APostingThatFailsItsLinesConditionAddsNothingToTheLine) {
    StarterContext t;
    const Table scheme = table_of(scheme_fields, {"10|010100000|||1|-1|5|4|2|EMPTY(nk)", "20|010100000|||1|-1|5|4|2|"});
    const Table lines =
        lines_of_balance(t.context, scheme, {"9801000079||410134000||1000", "9801000079||410134000|430234000|500"});
    EXPECT_THAT(lines_of(lines, {col::str_num, c[4], c[8]}), ElementsAre("10|1000|1000", "20|1000|1500"));
}

// On the lines shown by counterparty each kind of support is netted in its own column: Альфа's debit of 100 under the
// state task (kind 4) and credit of 30 under income-earning activity (kind 2) are not set off against each other.
// Дельта's opening balances, debit 15 and credit 25, leave 10 on the credit side at the start and, with no other
// entry, at the end. An opening balance counts whatever the sign of the line's factor: on lines whose factors are
// -1 the opening debit of 15 and credit of 4 stay 15 and 4.
TEST(InstitutionBalance, CounterpartiesAreNettedByKindOfSupportAndOpeningBalancesKeepTheirSign) {
    StarterContext t;
    const Table scheme =
        table_of(scheme_fields, {"30|020500000||020500000 д|1|-1||4|2|", "40|020500000||020500000 к|-1|1||4|2|"});
    const Table lines =
        lines_of_balance(t.context, scheme,
                         {"9801000079||420531560|440110131|100|Альфа|", "9801000079||220111510|220531660|30||Альфа",
                          "9801000079|||420531000|25||Дельта", "9801000079||420531000||15|Дельта|"});
    EXPECT_THAT(lines_of(lines, {col::str_num, c[4], c[8], c[9]}), ElementsAre("30|0|100|0", "40|10|10|30"));

    const Table negative =
        table_of(scheme_fields, {"30|020500000||020500000 д|-1|-1||4|2|", "40|020500000||020500000 к|-1|-1||4|2|"});
    EXPECT_THAT(lines_of(lines_of_balance(t.context, negative,
                                          {"9801000079||420531000||15|Дельта|", "9801000079|||420531000|4||Эпсилон"}),
                         {col::str_num, c[4], c[8]}),
                ElementsAre("30|15|15", "40|4|4"));
}

}  // namespace
}  // namespace zelmina
