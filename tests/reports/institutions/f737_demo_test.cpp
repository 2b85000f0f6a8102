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
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
