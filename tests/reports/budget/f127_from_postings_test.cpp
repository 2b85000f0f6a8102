// 0503127 as "Расчет" makes it from the demo's turnover files.

#include "calc/postings/posting_fields.h"
#include "delivery/demo/turnover_file.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

// Calculates and saves one section, and returns its rows.
Table calculated(Context& context, QStringView table, int org_id) {
    // The form is looked up by its table name and dereferenced unchecked, so the name must be a
    // registered one.
    const auto report =
        make_report(context, *context.forms().find_report(table), {org_id, context.ReportMonth(), Caller::batch});
    // The outcomes of all three steps are gathered into one, so a message from any of them reaches
    // the dialogs that the test inspects at its end.
    Outcome outcome = report->load();
    outcome.add(report->calculate());
    outcome.add(report->save_click());
    outcome.show(context.dialogs());
    return report->rows();
}

Decimal line_amount(const Table& rows, int line, const AmountColumn& column) {
    return rows.sum(column, equals(col::str_num, line));
}

TEST(Form127FromPostings, AgreesWithTheLedgerOfEveryOrganisation) {
    DemoContext t;
    const demo::Municipality books = demo::municipality_books(t.context.year()).this_year;
    for (const demo::Organisation& organisation : demo::organisations) {
        SCOPED_TRACE(organisation.id);
        // Organisation ids count from 1 and the books from 0: organisation 1 reads books[0].
        const Table ledger = demo::turnover_rows(books[organisation.id - 1], 12);
        // Sums the turnovers whose account on the given side begins with the prefix, leaving out
        // rows without a classification code.
        const auto cash = [&](const TextColumn& side, QStringView account, const TextColumn& code) {
            return ledger.sum(post::gsum,
                              [&](ConstRow row) { return row[side].startsWith(account) && !row[code].isEmpty(); });
        };

        // Incomes and expenses go first because each call saves its section, and the sources are
        // balanced against those saved results.
        const Table incomes = calculated(t.context, u"kdoh_127", organisation.id);
        const Table expenses = calculated(t.context, u"kras_127", organisation.id);
        const Table sources = calculated(t.context, u"kist_127", organisation.id);

        EXPECT_EQ(line_amount(incomes, 1000100, col::fact), cash(post::nd, u"121002", post::rasdd));
        const Decimal paid = cash(post::nk, u"130405", post::rasdr1);
        // Without this, a ledger with no matching rows would let the next comparison pass as 0 =
        // 0.
        EXPECT_GT(paid, 0);
        EXPECT_EQ(line_amount(expenses, 2000000, col::fact), paid);
        EXPECT_GT(line_amount(expenses, 2000000, col::plan), paid);
        // Sources carry the result with the opposite sign: incomes of 300 and expenses of 170 need
        // sources of -130.
        EXPECT_EQ(line_amount(sources, 5000010, col::fact), paid - line_amount(incomes, 1000100, col::fact));
        EXPECT_FALSE(sources.any(equals(col::str_num, 9999999)));
    }
    EXPECT_THAT(t.dialogs.messages, IsEmpty());
    // Each listing fails the test with its rows printed, which shows the codes concerned and not
    // just that a listing appeared.
    for (const Listing& listing : t.dialogs.listings) ADD_FAILURE() << testing::PrintToString(listing.rows);
}

}  // namespace
}  // namespace zelmina
