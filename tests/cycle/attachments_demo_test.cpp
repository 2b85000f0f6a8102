// The attachments of the explanatory note on the demo's December agree with the balance that the same books give.

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using col::c;

constexpr int december = 12;
constexpr int fixed_assets = 10;  // the line of both forms

// Runs with the demo's chief administrator role, under which the tests calculate forms for the
// administration, the school and the consolidated chapter.
class AttachmentsOnTheDemo : public testing::Test, public DemoContext {
protected:
    AttachmentsOnTheDemo() : DemoContext(demo::Role::chief_administrator) {}

    // Loads before calculating and never calls save_click, so callers compare rows as calculated,
    // not as read back from storage.
    Table calculated(const QString& form_num, int org_id) {
        const auto report = make_report(context, context.forms().at(form_num), {org_id, december, Caller::batch});
        report->load();
        report->calculate();
        return report->rows();
    }
};

TEST_F(AttachmentsOnTheDemo, FixedAssetsMoveFromTheOpeningToTheClosingBalance) {
    for (const demo::Organisation& whose : {demo::administration, demo::school}) {
        SCOPED_TRACE(whose.name.toString().toStdString());
        const Table movement = calculated("0503168", whose.id);
        const Table balance = calculated("b_0503130", whose.id);
        // A missing line reads as 0, here and in of_balance, so two absent lines would compare
        // equal.
        const auto of_assets = [&](const AmountColumn& column) {
            return movement.first(column, equals(col::str_num, fixed_assets)).value_or(0);
        };
        const auto of_balance = [&](const AmountColumn& column) {
            return balance.first(column, equals(col::str_num, fixed_assets)).value_or(0);
        };
        EXPECT_NE(of_assets(c[11]), 0);
        EXPECT_EQ(of_assets(c[4]), of_balance(c[3]));
        EXPECT_EQ(of_assets(c[11]), of_balance(c[6]));
        // Within the movement table itself, closing is opening plus column 5 less column 8.
        EXPECT_EQ(of_assets(c[11]), of_assets(c[4]) + of_assets(c[5]) - of_assets(c[8]));
    }
}

TEST_F(AttachmentsOnTheDemo, TheChapterSumsWhatItsRecipientsTyped) {
    for (const char* form : {"0503161", "0503296_1", "0503296_2"}) {
        SCOPED_TRACE(form);
        const Table own = calculated(form, demo::administration.id);
        const Table chapter = calculated(form, demo::consolidated_id);
        // Adds column 3 of the rows whose calc_mark is true; the others are left out.
        const auto total = [](const Table& rows) {
            return rows.sum(c[3], [](ConstRow row) { return row[col::calc_mark] == true; });
        };
        EXPECT_NE(total(chapter), 0);
        // Equality with the administration alone means that no other member of the chapter may add
        // to column 3.
        EXPECT_EQ(total(chapter), total(own));
    }
}

TEST_F(AttachmentsOnTheDemo, ACalculatedInvestmentKeepsItsKindAndIssuer) {
    const auto report = make_report(context, context.forms().at(u"0503171"), {demo::administration.id, december});
    report->load();
    report->calculate();
    // Exactly one row without calc_mark may remain; a second one, or a lost c4 or c5, fails the
    // match.
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)),
                         {col::chet, c[2], TextColumn(u"c4"), TextColumn(u"c5")}),
                ElementsAre("120431000|750000|02|9801000136"));
    // Checks that saving these rows is reported as done, not what was stored.
    EXPECT_TRUE(report->save_click().done);
}

}  // namespace
}  // namespace zelmina
