// 0503737 as "Расчет" makes it from the house of culture's turnover file: the plan and the money of each kind of
// support are those of its ledger.

#include "calc/postings/posting_fields.h"
#include "delivery/demo/municipality.h"
#include "delivery/demo/turnover_file.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

TEST(Form737FromPostings, ThePlanAndTheMoneyAreTheLedgers) {
    DemoContext t(demo::Role::culture_house);
    const demo::Municipality books = demo::municipality_books(t.context.year()).this_year;
    const demo::Ledger& ledger = demo::ledger_of(books, demo::culture_house, u'4');
    const Table postings = demo::turnover_rows({demo::culture_house, ledger}, 12);
    const auto sum = [&](QStringView debit, QStringView credit, const TextColumn& code) {
        return postings.sum(post::gsum, [&](ConstRow row) {
            return row[post::nd].mid(1).startsWith(debit) && row[post::nk].mid(1).startsWith(credit) &&
                   !row[code].trimmed().isEmpty();
        });
    };

    const auto report = make_report(t.context, t.context.forms().at(u"0503737"), {demo::culture_house.id, 12});
    report->load();
    EXPECT_TRUE(report->calculate().done);
    const auto line = [&](int number, const AmountColumn& column) {
        return report->rows().sum(column, [&](ConstRow row) { return row[IntColumn(u"str_num1")] == number; });
    };

    // Every expense kind paid from the personal account, less what came back to it.
    const Decimal paid = sum(u"", u"20111", post::cstv) - sum(u"20111", u"", post::cstv1);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(line(200, c[5]), paid);
    EXPECT_EQ(line(200, c[9]), paid);
    EXPECT_EQ(line(200, c[4]), sum(u"50410", u"50610", post::cstv));
    EXPECT_EQ(line(200, c[10]), line(200, c[4]) - paid);
    const Decimal received = sum(u"20111", u"", post::rasdd1);
    EXPECT_GT(received, 0);
    EXPECT_EQ(line(10, c[5]), received);
    EXPECT_EQ(line(10, c[4]), sum(u"50710", u"50410", post::rasdd1));
    EXPECT_EQ(line(450, c[9]), received - paid);
    // The money itself is the source that finances the result: what came in increases its balances, what went out
    // decreases them, and the state assignment has no other source.
    EXPECT_EQ(line(710, c[5]), -received);
    EXPECT_EQ(line(720, c[5]), paid);
    EXPECT_EQ(line(520, c[9]), 0);
    EXPECT_EQ(line(500, c[9]), paid - received);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

// The sports school's earnings borrowed 200 000.00 from a bank in April and repaid 50 000.00 of it in September, and
// bought bonds for 30 000.00 in October: they are its internal sources, and its money went in and out with them, so
// that its sources are still the result with the opposite sign.
TEST(Form737FromPostings, LoansAndSecuritiesAreInternalSources) {
    DemoContext t(demo::Role::sports_school);
    const auto report = make_report(t.context, t.context.forms().at(u"0503737"), {demo::sports_school.id + 1, 12});
    report->load();
    EXPECT_TRUE(report->calculate().done);
    const auto line = [&](int number, const AmountColumn& column) {
        return report->rows().sum(column, [&](ConstRow row) { return row[IntColumn(u"str_num1")] == number; });
    };
    EXPECT_EQ(line(528, c[5]), 200000);
    EXPECT_EQ(line(529, c[5]), -50000);
    EXPECT_EQ(line(522, c[5]), -30000);
    EXPECT_EQ(line(520, c[9]), 120000);
    const Decimal received = -line(710, c[9]), paid = line(720, c[9]);
    EXPECT_EQ(received - line(10, c[9]), 200000) << "the loan came in with the earnings";
    EXPECT_EQ(paid - line(200, c[9]), 80000) << "the repayment and the bonds went out with the expenses";
    EXPECT_EQ(line(700, c[9]), paid - received);
    EXPECT_NE(line(450, c[9]), 0);
    EXPECT_EQ(line(500, c[9]), -line(450, c[9]));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[col::rasdel] == 3 && row[col::id] != 0; }))
        << "the lines of what goes out are negative, as their sign wants";
}

}  // namespace
}  // namespace zelmina
