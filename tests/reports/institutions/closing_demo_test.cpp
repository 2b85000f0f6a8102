// The December certificate on the closing of accounts as "Расчет" makes it from the demo institutions' turnover
// files: what it closes on 401 10 and 401 20 is what the ledger moved there during the year, by the entries with
// which the books closed it.

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/postings/postings.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

TEST(ClosingOnTheDemo, TheYearClosesWhatTheLedgerMovedOnIncomesAndExpenses) {
    for (const auto& [role, organisation] : {std::pair{demo::Role::culture_house, demo::culture_house},
                                             std::pair{demo::Role::sports_school, demo::sports_school}}) {
        SCOPED_TRACE(organisation.name.toString().toStdString());
        DemoContext institution(role);
        const Table postings =
            Postings::read(turnover_file(institution.context.workplace.dfoxusf, organisation.inn.toString()), 12)
                .rows();
        // The year's turnovers on a group of accounts, without the closing entries themselves.
        const auto turnover = [&](const PostingSide& side, QStringView group) {
            return postings.sum(post::gsum, [&](ConstRow row) {
                return !row[post::nd].contains(u"40130") && !row[post::nk].contains(u"40130") &&
                       row[side.account].mid(1).startsWith(group);
            });
        };
        const Decimal incomes = turnover(credit_side, u"40110") - turnover(debit_side, u"40110");
        const Decimal expenses = turnover(debit_side, u"40120") - turnover(credit_side, u"40120");
        ASSERT_GT(incomes, 0);
        ASSERT_GT(expenses, 0);

        auto report = make_report(institution.context, *institution.context.forms().find_report(u"k_710"),
                                  {organisation.id, 12, Caller::batch});
        report->load().show(institution.dialogs);
        EXPECT_TRUE(report->calculate().done);
        const Table& rows = report->rows();
        const auto on = [&](const AmountColumn& column, QStringView account) {
            return rows.sum(column, [&](ConstRow row) {
                return !row[col::calc_mark] && row[col::chet].mid(1).startsWith(account);
            });
        };
        // Both institutions work on the state task and earn; nothing is of targeted funds.
        EXPECT_EQ(on(c[5], u"40110") - on(c[4], u"40110"), incomes);
        EXPECT_EQ(on(c[4], u"40120") - on(c[5], u"40120"), expenses);
        const auto grand = rows.find(equals(col::rasdel, 9));
        ASSERT_TRUE(grand);
        EXPECT_EQ((*grand)[c[2]] + (*grand)[c[3]], 0);
        EXPECT_EQ((*grand)[c[5]] - (*grand)[c[4]], incomes - expenses);
        // Each balance is closed by its opposite entry, and each on 040130000 as it stands.
        EXPECT_EQ((*grand)[c[8]], (*grand)[c[5]]);
        EXPECT_EQ((*grand)[c[9]], (*grand)[c[4]]);
        EXPECT_EQ((*grand)[c[12]], (*grand)[c[4]]);
        EXPECT_EQ((*grand)[c[13]], (*grand)[c[5]]);
        // The columns are balances: a line holds a debit or a credit, never both, so that the sports school's fees
        // charged with its coach's cost show what is left of them.
        EXPECT_FALSE(rows.any([](ConstRow row) { return !row[col::calc_mark] && row[c[4]] != 0 && row[c[5]] != 0; }));
        // They close what the books closed on 31 December, of both kinds of support, each side as the books took it
        // to 040130000.
        const auto closed = [&](const PostingSide& result, const PostingSide& other) {
            return postings.sum(post::gsum, [&](ConstRow row) {
                return row[result.account].mid(1).startsWith(u"40130") && !row[other.account].isEmpty();
            });
        };
        EXPECT_GT(closed(credit_side, debit_side), 0);
        EXPECT_GT(closed(debit_side, credit_side), 0);
        EXPECT_EQ((*grand)[c[13]] - (*grand)[c[12]], closed(credit_side, debit_side) - closed(debit_side, credit_side));
        EXPECT_EQ((*grand)[c[13]], closed(credit_side, debit_side));
        EXPECT_EQ((*grand)[c[12]], closed(debit_side, credit_side));
        // Every code fits its account, and the report saves.
        EXPECT_FALSE(
            rows.any([](ConstRow row) { return ErrorDigit{1}(row) || ErrorDigit{3}(row) || ErrorDigit{7}(row); }));
        EXPECT_TRUE(report->save_click().done);
        EXPECT_THAT(institution.dialogs.messages, testing::IsEmpty());
    }
}

}  // namespace
}  // namespace zelmina
