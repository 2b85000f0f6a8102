// 0503772 on the demo: the sports school's bank loan, 200 000 received in April and 50 000 repaid in September, in
// each of the demo's years under that year's agreement; so it owes 150 000 at the start of this year and 300 000 at its
// end, 150 000 on each agreement.

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

// The loan is the earnings' (account 2 301 11): their report owes it, and that of the municipal task, which the same
// turnover file serves, owes nothing, as line 400 of the balance has it in the column of the earnings alone.
TEST(Form772OnTheDemo, TheSportsSchoolOwesWhatItBorrowedLessWhatItRepaid) {
    DemoContext t(demo::Role::sports_school);
    const auto calculated = [&](int org_id) {
        const auto report = make_report(t.context, t.context.forms().at(u"0503772_2"), {org_id, 12, Caller::batch});
        report->load().show(t.dialogs);
        report->calculate().show(t.dialogs);
        EXPECT_TRUE(report->save_click().done);
        return lines_of(report->rows(), {col::chet, col::kod, c[2], c[3]});
    };
    EXPECT_THAT(calculated(demo::sports_school.id + 1),
                testing::ElementsAre("230111000|00001020000040000000|150000|300000", "Всего||150000|300000"));
    EXPECT_THAT(calculated(demo::sports_school.id), testing::IsEmpty());
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

TEST(Form772OnTheDemo, TheDetailHoldsEachAgreementAndAgreesWithTheBorrowingsReceived) {
    DemoContext t(demo::Role::sports_school);
    const auto open = [&](QStringView form, Caller caller, int org_id = demo::sports_school.id + 1) {
        auto report = make_report(t.context, t.context.forms().at(form), {org_id, 12, caller});
        report->load().show(t.dialogs);
        return report;
    };
    const auto received = open(u"0503772_2", Caller::batch);
    received->calculate().show(t.dialogs);
    ASSERT_TRUE(received->save_click().done);

    // The kind of debt and the bank's OKPO are the accountant's, and stay with each agreement.
    const auto detail = open(u"0503772_3", Caller::window);
    detail->calculate().show(t.dialogs);
    const ColumnName c4{u"c4"}, c7{u"c7"};
    const std::string bank = "АО «Озерный банк»", loan = "00001020000040000000",
                      kind = "Кредиты, полученные от кредитных организаций";
    EXPECT_THAT(lines_of(detail->rows(),
                         {col::rasdel, col::chet, col::kod, c[2], c[3], c4, c[5], c[6], c7, c[8], c[9], col::id}),
                testing::ElementsAre("3|230111000|" + loan + "|" + kind +
                                         "|КД-2025/04|2025-04-10|150000|150000|2028-04-10|90000224|" + bank + "|0",
                                     "3|230111000|" + loan + "|" + kind +
                                         "|КД-2026/04|2026-04-10|0|150000|2029-04-10|90000224|" + bank + "|0",
                                     "9|Всего|||||150000|300000||||0"));
    t.dialogs.messages.clear();
    EXPECT_TRUE(detail->save_click().done);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());

    // The municipal task borrowed nothing.
    const auto task = open(u"0503772_3", Caller::window, demo::sports_school.id);
    task->calculate().show(t.dialogs);
    EXPECT_THAT(lines_of(task->rows(), {col::chet, c[8], c[9]}), testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
