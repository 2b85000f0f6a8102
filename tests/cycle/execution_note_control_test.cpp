// 0503164 against the 0503127 that it explains, on the demo's December as the chief administrator's accountant
// leaves it, with each member's 0503164 calculated and saved on its own after «Расчет всех отчетов»: each
// organisation's totals of incomes and expenses pass, and a kopeck typed over one of them is named by the formula of
// that total.

#include "app/organisations.h"
#include "control/control.h"
#include "support/context.h"
#include "support/december.h"
#include "support/demo_month.h"
#include "support/kopeck.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

class ExecutionNoteOnTheDemo : public testing::Test {
protected:
    ExecutionNoteOnTheDemo() {
        save_december_of(demo.context);
        for (const demo::Organisation& member : demo::organisations)
            save_december_forms(demo.context, member.id, {u"0503164"});
    }

    // The deviations of the year's МДК of one organisation that compare 0503164 with 0503127.
    Lines found(int id) {
        Lines of_the_note;
        for (const std::string& line : found_by(demo.context, mdkst, id, ControlPeriod::annual)) {
            if (line.starts_with("164-127.")) of_the_note.push_back(line);
        }
        return of_the_note;
    }

    // The same, with a kopeck more in a total line of the organisation's saved 0503164.
    Lines with_a_kopeck_in(int id, int line, int column) {
        const Selection december{.organisations = {{id}}, .month = 12};
        const RowTest total = [line](ConstRow row) { return row[col::calc_mark] && row[col::str_num] == line; };
        return with_a_kopeck_more(demo.folder(), u"g_164", december, total, col::c[column], [&] { return found(id); });
    }

    TestContext<MadeDemo> demo{demo::Role::chief_administrator};
};

TEST_F(ExecutionNoteOnTheDemo, ATotalTypedOverIsFoundAgainstTheExecutionReport) {
    for (const demo::Organisation& organisation : demo::organisations) {
        EXPECT_THAT(found(organisation.id), IsEmpty()) << organisation.id;
    }
    // The school's incomes approved and executed (line 010, columns 3 and 5), and its expenses executed (line 200,
    // column 5), are columns 4, 8 and 9 of its 0503127, which a kopeck more in 0503164 exceeds.
    const int school = demo::school.id;
    EXPECT_THAT(with_a_kopeck_in(school, 10, 3), ElementsAre("164-127.1|-0.01"));
    EXPECT_THAT(with_a_kopeck_in(school, 10, 5), ElementsAre("164-127.2|-0.01"));
    EXPECT_THAT(with_a_kopeck_in(school, 200, 5), ElementsAre("164-127.4|-0.01"));
    // A recipient's approved expenses are its limits, which 0503127 does not give as its appropriations.
    EXPECT_THAT(with_a_kopeck_in(school, 200, 3), IsEmpty());
    EXPECT_THAT(found(school), IsEmpty()) << "each kopeck is taken away again";
}

// The chapter's consolidated report sums its members' 0503164, with the appropriations of its own 0503127 as the
// approved expenses; its total of expenses is that of its 0503127, made first.
TEST_F(ExecutionNoteOnTheDemo, TheChaptersApprovedExpensesAreItsAppropriations) {
    const int chapter = demo::consolidated_id;
    save_december_forms(demo.context, chapter, {u"0503127_r", u"0503164"});
    EXPECT_THAT(found(chapter), IsEmpty());
    EXPECT_THAT(with_a_kopeck_in(chapter, 200, 3), ElementsAre("164-127.3|-0.01"));
    EXPECT_THAT(with_a_kopeck_in(chapter, 200, 5), ElementsAre("164-127.4|-0.01"));
}

// An organisation that has not made its 0503164, as the district's other administrators whose packages do not carry
// it, is not compared: its execution report alone says nothing against the note.
TEST_F(ExecutionNoteOnTheDemo, AnOrganisationWithoutItIsNotCompared) {
    const int library = demo::library.id;
    demo.folder().transact(
        [&](Transaction& change) { change.erase(u"g_164", {.organisations = {{library}}, .month = 12}); });
    ASSERT_TRUE(demo.folder().read(u"g_164", {.organisations = {{library}}, .month = 12}).empty());
    EXPECT_THAT(found(library), IsEmpty());
}

}  // namespace
}  // namespace zelmina
