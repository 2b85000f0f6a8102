// 0503772 on the demo: the sports school's bank loan, 200 000 received in April and 50 000 repaid in September, in
// each of the demo's years; so it owes 150 000 at the start of this year and 300 000 at its end.

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

TEST(Form772OnTheDemo, TheSportsSchoolOwesWhatItBorrowedLessWhatItRepaid) {
    DemoContext t(demo::Role::sports_school);
    const auto report =
        make_report(t.context, t.context.forms().at(u"0503772_2"), {demo::sports_school.id, 12, Caller::batch});
    report->load().show(t.dialogs);
    report->calculate().show(t.dialogs);
    EXPECT_THAT(lines_of(report->rows(), {col::chet, col::kod, c[2], c[3]}),
                testing::ElementsAre("230111000|00001020000040000000|150000|300000", "Всего||150000|300000"));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
