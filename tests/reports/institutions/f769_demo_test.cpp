// 0503769 on the demo's books of an institution: the debts by account agree with its ledger, and part 2 lists the
// debts past their dates above the threshold.

#include <gmock/gmock.h>

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/debt_terms.h"
#include "delivery/demo/books.h"
#include "delivery/demo/overdue_debts.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace debt_col;
using testing::UnorderedElementsAreArray;

// The report comes back loaded but not calculated, so the caller runs calculate() itself. The form
// number must be one that the forms know, since the lookup's result is dereferenced.
std::unique_ptr<creport> report_of(DemoContext& demo, const QString& form_num, int org_id) {
    auto report = make_report(demo.context, *demo.context.forms().find(form_num),
                              {.org_id = org_id, .month = demo.context.ReportMonth(), .caller = Caller::batch});
    report->load();
    return report;
}

// The balance of each account of settlements in the ledger, as the side counts it: debit less credit for debtors.
std::map<QString, Decimal> ledger_debts(const demo::Ledger& books, QStringView class_digit, const Table& chart) {
    // Keyed by the five characters after the first, the part that a chart account and a posting's
    // account are matched on.
    QSet<QString> shown;
    for (ConstRow account : chart) {
        if (account[FlagColumn(u"show_flag2")]) shown.insert(account[col::chet].mid(1, 5));
    }
    std::map<QString, Decimal> balances;
    for (const demo::Posting& posting : books.postings()) {
        // A posting counts on both its sides, plus on the debit and minus on the credit. Class 3
        // turns the sign round below, so what is owed to creditors comes out positive.
        for (const auto& [side, sign] : {std::pair{posting.debit, 1}, std::pair{posting.credit, -1}}) {
            if (side.account.size() != 9 || side.account.mid(1, 1) != class_digit) continue;
            if (!shown.contains(side.account.mid(1, 5))) continue;
            // Endings fall together under one key: 220626560 and 220626660 both add to 020626000.
            balances[u'0' + side.account.mid(1, 5) + u"000"_s] +=
                Decimal::scaled(posting.amount * sign * (class_digit == u"2" ? 1 : -1), 2);
        }
    }
    // A settled account would otherwise stay as a zero entry and break the exact comparison of the
    // maps; form_debts drops its zeros too.
    std::erase_if(balances, [](const auto& balance) { return balance.second.is_zero(); });
    return balances;
}

// Sums the detail lines' closing debts under the keys that ledger_debts builds, whatever code or
// ending a line has: 020626560 counts as 020626000.
std::map<QString, Decimal> form_debts(const Table& rows) {
    std::map<QString, Decimal> balances;
    for (ConstRow row : rows.filter(is_detail)) balances[row[col::kod].left(6) + u"000"_s] += row[c9];
    std::erase_if(balances, [](const auto& balance) { return balance.second.is_zero(); });
    return balances;
}

TEST(DemoInstitutionDebts, PartOneAgreesWithTheLedgerAndPartTwoListsWhatIsPastDue) {
    DemoContext demo(demo::Role::culture_house);
    const int year = demo.context.year();
    const demo::TwoYears books = demo::municipality_books(year);
    const demo::Ledger& earned = demo::ledger_of(books.this_year, demo::culture_house, u'2');
    const Organisations directory(demo.folder());
    const int own_income = directory.find(demo::culture_house.inn, u"ПДД")->id;
    const QDate report_date = demo.context.report_date(demo.context.ReportMonth());

    Lines overdue;
    for (const QString& side : {u"д"_s, u"к"_s}) {
        SCOPED_TRACE(side.toStdString());
        const auto first = report_of(demo, "0503769.1_" + side, own_income);
        first->calculate();
        const std::map<QString, Decimal> expected =
            ledger_debts(earned, side == u"д" ? u"2" : u"3", demo.folder().read(u"pbchet1"));
        // Two empty maps would compare equal, so the ledger must have something to compare.
        EXPECT_FALSE(expected.empty());
        // The ledger's side holds class 2 or class 3 alone, so lines of class 4 are taken out
        // before the comparison.
        EXPECT_EQ(form_debts(first->rows().filter([](ConstRow row) { return slice(row[col::kod], 2, 1) != u"4"; })),
                  expected);

        // The accountant marks as overdue what is past its date, and part 2 takes what stands above 10 000.
        Lines listed;
        for (const demo::DatedDebt& debt : demo::dated_debts(demo::culture_house, year)) {
            // A debt due on the report date itself is not yet overdue.
            if (debt.owed_to_us != (side == u"д") || debt.due >= report_date) continue;
            const QString account = u'0' + debt.account.mid(1, 5) + u"000"_s;
            const auto line =
                first->rows().find([&](ConstRow row) { return is_detail(row) && row[col::kod] == account; });
            ASSERT_TRUE(line.has_value()) << account.toStdString();
            // Entered whatever its size, so that leaving out the small debts is the work of part 2
            // and not of this loop. The edit sets the cell, so the demo may have only one such
            // debt for an account.
            first->edit(line->index(), c11, Decimal::scaled(debt.amount, 2));
            if (debt.amount > demo::roubles(10'000)) {
                listed.push_back(account.toStdString() + "|" +
                                 Decimal::scaled(debt.amount, 2).to_string().toStdString());
            }
        }
        // Part 2 is a separate report that starts from the stored part 1, so the edits have to be
        // saved before it is calculated.
        ASSERT_TRUE(first->save_click().done);
        const auto second = report_of(demo, "0503769.2_" + side, own_income);
        second->calculate();
        EXPECT_THAT(lines_of(second->rows().filter(is_detail), {col::kod, col::c[2]}),
                    UnorderedElementsAreArray(listed));
        // Gathered over both sides, so the count after the loop shows that the lists were not
        // simply empty.
        overdue.insert(overdue.end(), listed.begin(), listed.end());
    }
    EXPECT_EQ(overdue.size(), 2u);  // the customer's debt and the stage works; the small phone bill is below the limit
}

}  // namespace
}  // namespace zelmina
