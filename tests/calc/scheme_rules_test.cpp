/*
 * Small accounting schemes are applied to postings, and the sums in each scheme line and column
 * are compared with expected figures. A posting counts from both sides: its debit account is
 * weighted by dd and its credit account by kk. The account's first digit then picks the columns,
 * and a grouping may filter or scale what its columns take. Building the rules and matching run as
 * one step, so an error from either stage reaches the test that caused it.
 */
#include "calc/postings/scheme_rules.h"

#include <gmock/gmock.h>

#include "base/error.h"
#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;
using testing::ElementsAre;
using testing::HasSubstr;

// The text rows in the tests fill these fields in order and may stop early: a row without usl sets
// no condition. gr1, gr2 and gr3 hold kinds as a string of digits, so 24 admits kind 2 and kind 4.
const Fields scheme_fields{integer_field(col::str_num),     text_field(col::chet, 254),
                           integer_field(scheme_col::dd),   integer_field(scheme_col::kk),
                           text_field(scheme_col::gr1, 20), text_field(scheme_col::gr2, 20),
                           text_field(scheme_col::gr3, 20), text_field(scheme_col::usl, 254)};
const Fields posting_columns{text_field(nd, 12), text_field(nk, 12), amount_field(gsum)};

// The order of the columns matters, because they pair with gr1, gr2 and gr3: under 5|4|2, c[3]
// receives kind 5, c[4] kind 4 and c[5] kind 2.
const SchemeMatching by_kind{.groups = {{.columns = {c[3], c[4], c[5]}}}};

// The name templ730 passed here is the one quoted in error messages, so the test of faulty lines
// depends on it.
Table matched(const Context& context, const Table& scheme, const Table& postings, const SchemeMatching& how = by_kind) {
    return match_scheme(context, postings, scheme_rules(scheme, u"templ730"_s), how);
}

TEST(SchemeRules, CodesStandForAccountsByTheirZerosAndEachSideCountsOncePerLine) {
    StarterContext t;
    // Line 10 lists the group 101 and, inside it, 1011: a posting on 10112 is in both, and counts once.
    const Table scheme = table_of(
        scheme_fields, {"10|010100000,010110000|1|-1|5|4|2", "20|020111000|1|-1|5|4|2", "30|040110131|-1|1|5|4|2"});
    const Table postings = table_of(posting_columns, {
                                                         "410134000|430234000|1000",  // state task buys equipment
                                                         "210112000|220111510|300",   // fees buy a building
                                                         "410412000|410134000|50",    // its depreciation
                                                         "220111510|240110131|80",    // a fee received
                                                         "520111510|540110138|7",     // not the line's KOSGU
                                                         "|110134000|9",              // kind 1 is in no column
                                                     });
    // Debits × dd, credits × kk, into the column whose kinds hold the account's first digit.
    EXPECT_THAT(lines_of(matched(t.context, scheme, postings), {col::str_num, c[3], c[4], c[5]}),
                ElementsAre("10|0|950|300", "20|7|0|-220", "30|0|0|80"));
}

// The kinds of support of the columns may overlap: an amount goes into every column that admits its kind.
TEST(SchemeRules, AKindAdmittedByTwoColumnsFillsBoth) {
    StarterContext t;
    const Table scheme = table_of(scheme_fields, {"10|020111000|1|-1|5|24|4"});
    // Kind 4 stands in both 24 and 4, so 300 enters c[4] and c[5]. Kind 2 adds 20 to c[4] alone,
    // which makes 320, and kind 7 is in no column.
    const Table postings = table_of(posting_columns, {"420111510|440110131|300", "220111510|240110131|20",
                                                      "520111510|540110131|1", "720111510|740110131|9"});
    EXPECT_THAT(lines_of(matched(t.context, scheme, postings), {col::str_num, c[3], c[4], c[5]}),
                ElementsAre("10|1|320|300"));
}

TEST(SchemeRules, ConditionsTellApartTheGroupsTheyNameAndSeeTheLineByName) {
    StarterContext t;
    const Table scheme = table_of(scheme_fields, {
                                                     "10|020531000|1|-1||4||subs(nk,2,3)='401'",
                                                     "20|020531000|1|-1||4||dd=2",
                                                     "30|020531000|1|-1||4||str_num=30 .and. dk='д'",
                                                 });
    const Table postings =
        table_of(posting_columns, {"420531560|440110131|500", "420531560|430226730|70", "420111510|420531660|120"});
    EXPECT_THAT(lines_of(matched(t.context, scheme, postings), {col::str_num, c[4]}), ElementsAre("10|500", "30|570"));
}

TEST(SchemeRules, AFaultyConditionOrCodeNamesTheSchemeLine) {
    StarterContext t;
    const Table postings = table_of(posting_columns, {"420531560|440110131|500"});
    // Returns an empty string when nothing is thrown, so an error that fails to appear makes the
    // HasSubstr checks fail.
    const auto failure = [&](const Lines& lines) {
        try {
            matched(t.context, table_of(scheme_fields, lines), postings);
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_THAT(failure({"40|020531000|1|-1||4||nk=="}).toStdString(), HasSubstr("Схема templ730, строка 40"));
    // nk is text, so comparing it with the number 1 is refused just like the unfinished expression
    // before it.
    EXPECT_THAT(failure({"40|020531000|1|-1||4||nk=1"}).toStdString(), HasSubstr("Схема templ730, строка 40"));
    EXPECT_THAT(failure({"50|02053100|1|-1||4||"}).toStdString(),
                HasSubstr("строка 50: код счета «02053100» в поле chet должен состоять из 9 цифр"));
}

TEST(SchemeRules, GroupsChooseTheirMatchesAndFactors) {
    StarterContext t;
    const Table scheme = table_of(scheme_fields, {"10|010100000|1|-1|5|4|2"});
    const Table postings = table_of(posting_columns, {"410134000||400", "410134000|430234000|100"});
    // Each group goes through the postings independently. The first takes only the posting without
    // a second account, hence 400 in c[4]. The second has no filter and takes both, and its factor
    // receives a column index counted from 0: c[8] is index 1, so (400 + 100) × 2 = 1000.
    const SchemeMatching periods{
        .groups = {
            {.columns = {c[3], c[4], c[5]}, .takes = [](const RuleMatch& m) { return m.other_account().isEmpty(); }},
            {.columns = {c[7], c[8], c[9]}, .factor = [](const RuleMatch&, int column) { return column + 1; }}}};
    EXPECT_THAT(lines_of(matched(t.context, scheme, postings, periods), {col::str_num, c[4], c[8]}),
                ElementsAre("10|400|1000"));
}

}  // namespace
}  // namespace zelmina
