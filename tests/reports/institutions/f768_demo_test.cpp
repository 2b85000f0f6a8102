// 0503768 as "Расчет" makes it from the house of culture's turnover file: the balances at the end of its lines are
// those of the ledger.

#include "calc/postings/posting_fields.h"
#include "delivery/demo/municipality.h"
#include "delivery/demo/turnover_file.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

TEST(Form768FromPostings, TheBalancesAtTheEndAreTheLedgers) {
    DemoContext t(demo::Role::culture_house);
    const demo::Municipality books = demo::municipality_books(t.context.year()).this_year;
    const demo::Ledger& ledger = demo::ledger_of(books, demo::culture_house, u'4');
    const Table postings = demo::turnover_rows({demo::culture_house, ledger}, 12);
    // Debit less credit of the accounts of a group, by characters 2 to 5.
    const auto balance = [&](QStringView group) {
        return postings.sum(post::gsum, [&](ConstRow row) { return row[post::nd].mid(1).startsWith(group); }) -
               postings.sum(post::gsum, [&](ConstRow row) { return row[post::nk].mid(1).startsWith(group); });
    };

    const auto report = make_report(t.context, t.context.forms().at(u"0503768"), {demo::culture_house.id, 12});
    report->load();
    const Outcome calculated = report->calculate();
    EXPECT_TRUE(calculated.done);
    const auto line = [&](int number, const AmountColumn& column) {
        return report->rows().sum(column, equals(col::str_num, number));
    };
    const Decimal movables = balance(u"1013");
    EXPECT_GT(movables, 0);
    EXPECT_EQ(line(13, c[11]), movables);
    EXPECT_EQ(line(10, c[11]), balance(u"101"));
    // Depreciation lies on the credit.
    EXPECT_EQ(line(50, c[11]), -balance(u"104"));
    EXPECT_GT(line(13, c[5]), 0);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
