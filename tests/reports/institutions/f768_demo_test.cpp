// 0503768 as "Расчет" makes it from the house of culture's turnover file: the balances at the end of its lines are
// those of the ledger, and both institutions' open and close as their balances do.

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

// Each kind of support of each institution: the fixed assets, their depreciation, the land and the stores of 0503768
// open and close with lines 010, 020, 070 and 080 of 0503730, in the balance's columns of that kind.
TEST(Form768FromPostings, EachKindOpensAndClosesAsTheBalance) {
    struct Kind {
        int offset;  // of the kind's row in the directory, from the institution's first
        AmountColumn start, end;
    };
    const Kind assignment{0, c[4], c[8]}, earnings{1, c[5], c[9]};
    const std::pair<int, int> lines[] = {{10, 10}, {50, 20}, {70, 70}, {80, 80}};
    const auto of = [](const Table& rows, int number, const AmountColumn& column) {
        return rows.sum(column, equals(col::str_num, number));
    };
    for (const auto& [role, institution] : {std::pair{demo::Role::culture_house, demo::culture_house},
                                            std::pair{demo::Role::sports_school, demo::sports_school}}) {
        DemoContext t(role);
        const auto calculated = [&](QStringView form, int org_id) {
            const auto report = make_report(t.context, t.context.forms().at(form), {org_id, 12});
            report->load();
            EXPECT_TRUE(report->calculate().done) << form.toString().toStdString();
            return report->rows();
        };
        const Table balance = calculated(u"b_0503730", institution.id);
        for (const Kind& kind : {assignment, earnings}) {
            const Table movement = calculated(u"0503768", institution.id + kind.offset);
            for (const auto& [line, balance_line] : lines) {
                SCOPED_TRACE(testing::Message() << institution.inn.toString().toStdString() << " kind " << kind.offset
                                                << " line " << line);
                EXPECT_EQ(of(movement, line, c[4]), of(balance, balance_line, kind.start));
                EXPECT_EQ(of(movement, line, c[11]), of(balance, balance_line, kind.end));
            }
            // Both kinds hold fixed assets that the year has depreciated further.
            EXPECT_GT(of(movement, 10, c[11]), 0);
            EXPECT_GT(of(movement, 50, c[11]), of(movement, 50, c[4]));
        }
    }
}

}  // namespace
}  // namespace zelmina
