// The balance, the financial results and the cash flows as "Расчет" makes them from the demo's turnover files.

#include "calc/postings/posting_fields.h"
#include "delivery/demo/turnover_file.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

class BalanceFromPostings : public testing::Test, public DemoContext {
protected:
    ~BalanceFromPostings() override {
        EXPECT_THAT(dialogs.messages, IsEmpty());
        for (const Listing& listing : dialogs.listings) ADD_FAILURE() << testing::PrintToString(listing.rows);
    }

    std::unique_ptr<creport> calculated(QStringView table, int org_id) {
        auto report = make_report(context, *context.forms().find_report(table), {org_id, 12, Caller::batch});
        report->load().show(dialogs);
        report->calculate().show(dialogs);
        return report;
    }

    // The report must have no control line and no cell in error.
    Table saved(QStringView table, int org_id) {
        const auto report = calculated(table, org_id);
        EXPECT_TRUE(report->save_click().done);
        const auto is_wrong = [](ConstRow row) { return row[col::id] != 0 || row[col::str_num] == 999; };
        EXPECT_THAT(lines_of(report->rows().filter(is_wrong)), IsEmpty()) << table.toString().toStdString();
        return report->rows();
    }

    static Decimal on_line(const Table& rows, int line, const AmountColumn& column) {
        return rows.sum(column, equals(col::str_num, line));
    }

    // What the December books of these organisations closed to the result of past years from their settlements with
    // the financial body and within the chapter, which the results of the year do not see: credit less debit.
    static Decimal closed_settlements(const demo::Municipality& books, const std::vector<int>& whose) {
        Decimal closed;
        for (const int org_id : whose) {
            const Table december = demo::turnover_rows(books[org_id - 1], 12);
            const auto onto = [&](const TextColumn& result, const TextColumn& settlement) {
                return december.sum(post::gsum, [&](ConstRow row) {
                    return row[result] == u"140130000" &&
                           (row[settlement].startsWith(u"121002") || row[settlement].startsWith(u"1304"));
                });
            };
            closed += onto(post::nk, post::nd) - onto(post::nd, post::nk);
        }
        return closed;
    }
};

// The chapter's consolidated results leave out what its recipients declare in their 0503125 of each other, such as
// the computers that the administration handed the school, and nothing that they paid outside the chapter's
// recipients: the subsidies to the institutions stay among its expenses, and the results still balance. The books
// are closed at the end of the year: the result changes by that of 0503121 and by what the settlements with the
// financial body and within the chapter closed into it, and no line of the year's incomes, expenses or those
// settlements is left.
TEST_F(BalanceFromPostings, BalancesAndItsResultChangesByThatOf0503121) {
    for (const int org_id : {1, 2, 3, 4}) {
        for (const FormRow& form : context.forms().rows()) {
            if (form.param_str.trimmed() != u"m_125") continue;
            const auto report = make_report(context, form, {org_id, 12, Caller::batch});
            report->load().show(dialogs);
            report->calculate().show(dialogs);
            report->save_click().show(dialogs);
        }
    }
    const demo::Municipality books = demo::municipality_books(context.year()).this_year;
    Decimal assets_of_members;
    for (const int org_id : {1, 2, 3, 4, demo::consolidated_id}) {
        SCOPED_TRACE(org_id);
        const Table balance = saved(u"k_130", org_id);
        const Table results = saved(u"k_121", org_id);
        saved(u"g_130", org_id);

        for (const AmountColumn& column : {c[3], c[4], c[5], c[6], c[7], c[8]}) {
            EXPECT_EQ(on_line(balance, 350, column), on_line(balance, 700, column));
        }
        EXPECT_GT(on_line(balance, 350, c[5]), 0);
        EXPECT_NE(on_line(results, 300, c[6]), 0);
        const std::vector<int> members =
            org_id == demo::consolidated_id ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{org_id};
        EXPECT_NE(closed_settlements(books, members), 0);
        EXPECT_EQ(on_line(balance, 570, c[8]) - on_line(balance, 570, c[5]),
                  on_line(results, 300, c[6]) + closed_settlements(books, members));
        for (const int line : {281, 432, 435, 571, 572}) EXPECT_EQ(on_line(balance, line, c[8]), 0) << line;

        if (org_id == demo::consolidated_id) {
            EXPECT_EQ(on_line(balance, 350, c[8]), assets_of_members);
        }
        assets_of_members += on_line(balance, 350, c[8]);
    }
}

TEST_F(BalanceFromPostings, CashFlowsAgreeWithTheLedgerAndWithTheirAnalytics) {
    const demo::Municipality books = demo::municipality_books(context.year()).this_year;
    for (const demo::Organisation& organisation : demo::organisations) {
        SCOPED_TRACE(organisation.id);
        const Table ledger = demo::turnover_rows(books[organisation.id - 1], 12);
        const auto turnover = [&](const TextColumn& side, QStringView account) {
            return ledger.sum(post::gsum, [&](ConstRow row) { return row[side].startsWith(account); });
        };

        const Table flows = saved(u"m_123", organisation.id);
        EXPECT_EQ(on_line(flows, 10, c[4]), turnover(post::nd, u"121002"));
        EXPECT_EQ(on_line(flows, 210, c[4]), turnover(post::nk, u"130405"));

        const Decimal expenses = turnover(post::nk, u"130405") - turnover(post::nk, u"130405810");
        EXPECT_GT(expenses, 0);
        EXPECT_EQ(saved(u"m2_123", organisation.id).front()[c[5]], expenses);
    }
}

TEST_F(BalanceFromPostings, SeparatingBalanceReplacesTheOrdinaryOneWhenItIsSaved) {
    const int school = demo::school.id;
    saved(u"k_130", school);
    saved(u"g_130", school);

    dialogs.will_answer("будут удалены", Answer::yes);
    const auto separating = calculated(u"k_230", school);
    for (const auto* table : {u"k_130", u"g_130"}) EXPECT_FALSE(folder().read(table).empty());

    separating->save_click();
    for (const auto* table : {u"k_130", u"g_130"}) EXPECT_TRUE(folder().read(table).empty());
    EXPECT_FALSE(folder().read(u"k_230").empty());
}

}  // namespace
}  // namespace zelmina
