// The reference checks against last year's reports on the demo, whose last December the program has saved.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/changed_reporting.h"
#include "control/references/debts_by_code.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"
#include "support/references.h"

namespace zelmina {
namespace {

using namespace reference_col;

// Takes the differences before and after one changed amount, so the test needs no clean start:
// differences already there are expected first, then subtracted.
TEST(ReferenceChecksBetweenYears, DebtsMeetLastDecembersAndAKopeckIsFoundAtBothLevelsOnTheDemo) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    save_december_of(context);
    const ReferenceScope district(Organisations(context.folder(), {1, 2, 3, 4}).all(), 12);
    // Runs the whole comparison again on each call, so the call after the change sees what was
    // written to last year's folder.
    const auto differing = [&] {
        return lines_of(debts_against_last_year(context, district).filter([](ConstRow row) {
            return is_detail(row) && (row[otkl] != 0 || row[otkl1] != 0 || row[otkl2] != 0);
        }),
                        {debt_col::dk, col::rasdel, col::chet, col::kod, otkl});
    };
    EXPECT_THAT(differing(), testing::ElementsAreArray(chapters_leave_reserves));

    // A kopeck more in one organisation's payables of last December.
    const Selection december{.month = 12};
    YearFolder last_year(context.last_year()->path(), {.durable = false});
    Table rows = last_year.read(u"g_169", december);
    // The row found lies inside `rows`, so the kopeck added through it is in the table written
    // back below.
    const auto payable = rows.find([](ConstRow row) {
        return !row[col::calc_mark] && row[debt_col::rasdeln] == 1 && row[col::kod].trimmed() == u"130225000" &&
               row[debt_col::c9] > 0;
    });
    ASSERT_TRUE(payable);
    (*payable)[debt_col::c9] += 0.01_dec;
    // Identifiers belong to a year's own folder, so the owner is looked up in last year's and
    // matched below by INN and `plat_mark`.
    const Organisation owner = Organisations(last_year).at((*payable)[col::org_id]);
    // Replaces under the same selection that was read, so December's other rows go back unchanged.
    last_year.transact([&](Transaction& change) { change.replace(u"g_169", december, rows); });

    Lines found = differing();
    std::erase_if(found, [](const std::string& line) { return std::ranges::count(chapters_leave_reserves, line) > 0; });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_THAT(found.front(), testing::StartsWith("к|2|030225000|"));
    // The deviation is this year's figure less last year's: 0.01 more in last December gives
    // -0.01.
    EXPECT_THAT(found.front(), testing::EndsWith("|-0.01"));
    const Table first = debts_against_last_year(context, district);
    // The differences expected from the start are still in this table, so accounts beginning with
    // 0401 are passed over to reach the changed debt, whose key opens the level by organisation.
    const auto row = first.find(
        [](ConstRow each) { return is_detail(each) && each[otkl] != 0 && !each[col::chet].startsWith(u"0401"); });
    const Organisations directory(context.folder());
    const Organisation* now = directory.find(owner.inn, owner.plat_mark);
    ASSERT_TRUE(now);
    EXPECT_EQ(
        lines_of(debts_against_last_year_by_organisation(context, district, debt_key(*row)).filter([](ConstRow each) {
            return each[otkl] != 0;
        }),
                 {col::org_id, otkl}),
        Lines{std::to_string(now->id) + "|-0.01"});
}

}  // namespace
}  // namespace zelmina
