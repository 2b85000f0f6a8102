// The control against last year's reports on the demo, whose last December the program has saved.

#include "control/control.h"
#include "control/result.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

// This year's opening balances are last year's closing ones, and a kopeck changed in last year's December shows.
TEST(ControlBetweenYears, FindsAKopeckChangedInLastYearsDecemberOnTheDemo) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    Context& context = demo.context;
    ScriptedDialogs& dialogs = demo.dialogs;
    save_december_of(context);
    const YearFolder* last_year = context.last_year();
    ASSERT_TRUE(last_year);
    const int id = demo::administration.id;
    const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {id}).all(), id};
    AskingSink sink(dialogs);
    const auto deviating = [&](const ControlResult& result) {
        return lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
    };
    // The non-financial assets, whose opening the demo's postings carry over, pass.
    const Lines before = deviating(mdkprgod(context, request, sink));
    for (const char* nfo : {"130.30|", "130.60|", "130.190|", "130.200|"}) {
        EXPECT_THAT(before, testing::Not(testing::Contains(testing::StartsWith(nfo))));
    }

    const Selection december{.month = 12};
    const Table right = last_year->read(u"k_130", december);
    Table changed = right;
    const auto cash = changed.find([&](ConstRow row) { return row[col::str_num] == 200 && row[col::org_id] != 0; });
    ASSERT_TRUE(cash);
    const int whose = (*cash)[col::org_id];
    (*cash)[col::c[8]] += 0.01_dec;
    YearFolder writable(last_year->path(), {.durable = false});
    writable.transact([&](Transaction& change) { change.replace(u"k_130", december, changed); });

    const Organisation owner = Organisations(writable).at(whose);
    const Organisations directory(context.folder());
    const Organisation* now = directory.find(owner.inn, owner.plat_mark);
    ASSERT_TRUE(now);
    const ControlResult found =
        mdkprgod(context, {ControlPeriod::annual, Organisations(context.folder(), {now->id}).all(), now->id}, sink);
    Lines expected = before;
    expected.insert(expected.begin(), "130.200|-0.01");
    EXPECT_THAT(deviating(found), testing::ElementsAreArray(expected));
}

}  // namespace
}  // namespace zelmina
