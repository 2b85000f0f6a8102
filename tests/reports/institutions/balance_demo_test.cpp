// The institutions' balances as "Расчет" makes them from the demo's turnover files, and their founder's sum.

#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

// The two sides must agree in each of these columns by itself, so differences that offset each
// other between columns still fail.
const Columns balance_amounts{c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]};

// Sums the column over all rows with that number, so a line held in several rows counts as a
// whole.
Decimal on_line(const Table& rows, int line, const AmountColumn& column) {
    return rows.sum(column, equals(col::str_num, line));
}

// The table must belong to a known report, since the lookup's result is dereferenced unchecked.
// Whatever loading or calculating has to say goes to the demo's dialogs, which the test expects to
// be empty at the end.
std::unique_ptr<creport> calculated(DemoContext& demo, QStringView table, int org_id) {
    auto report = make_report(demo.context, *demo.context.forms().find_report(table), {org_id, 12, Caller::batch});
    report->load().show(demo.dialogs);
    report->calculate().show(demo.dialogs);
    return report;
}

TEST(InstitutionBalanceOnTheDemo, EachInstitutionBalancesAndCountsItsCashOffTheBalance) {
    std::map<int, Table> balances;
    for (const auto& [role, organisation] : {std::pair{demo::Role::culture_house, demo::culture_house},
                                             std::pair{demo::Role::sports_school, demo::sports_school}}) {
        SCOPED_TRACE(organisation.id);
        // Made anew for each institution, so one's dialog messages cannot fail the other's check.
        DemoContext institution(role);
        const auto report = calculated(institution, u"k_730", organisation.id);
        const Table& balance = report->rows();
        EXPECT_FALSE(balance.any(equals(col::str_num, 999)));
        // A nonzero id names the columns at fault, as 35 does columns 3 and 5; a failure lists the
        // marked lines.
        EXPECT_THAT(lines_of(balance.filter([](ConstRow row) { return row[col::id] != 0; })), IsEmpty());
        for (const ColumnName& column : balance_amounts) {
            EXPECT_EQ(on_line(balance, 350, AmountColumn(column)), on_line(balance, 600, AmountColumn(column)));
        }
        // Two empty sides would also be equal, hence the checks for real amounts.
        EXPECT_GT(on_line(balance, 350, c[8]), 0);
        EXPECT_GT(on_line(balance, 350, c[9]), 0);
        EXPECT_GT(on_line(balance, 170, c[10]), 0);
        // The sports school placed 50 000 of its earnings on a deposit last March, and keeps it there.
        const Decimal deposit = organisation.id == demo::sports_school.id ? Decimal(50'000) : Decimal(0);
        EXPECT_EQ(on_line(balance, 172, c[5]), deposit);
        EXPECT_EQ(on_line(balance, 172, c[9]), deposit);
        EXPECT_TRUE(report->save_click().done);

        // What reached the institution's accounts, and what left them, off the balance.
        const auto reference = calculated(institution, u"g_730", organisation.id);
        // With the next check this makes both lines positive: money came in, some went out, and a
        // remainder is left.
        EXPECT_GT(on_line(reference->rows(), 170, c[11]), on_line(reference->rows(), 180, c[11]));
        EXPECT_GT(on_line(reference->rows(), 180, c[11]), 0);
        EXPECT_EQ(on_line(reference->rows(), 170, c[7]), 0);
        EXPECT_TRUE(reference->save_click().done);
        EXPECT_THAT(institution.dialogs.messages, IsEmpty());
        balances[organisation.id] = balance;
    }
}

}  // namespace
}  // namespace zelmina
