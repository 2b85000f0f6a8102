// The attachments of the district's consolidated explanatory note on the demo: each line is the sum of the members'
// lines less what they handed and owe each other.

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/settlements_as_members.h"

namespace zelmina {
namespace {

using col::c;

constexpr int december = 12;

// The financial body's folder: the administration and the financial body at the district's level, the settlements'
// budgets at theirs, and the budget's row of consolidated reports.
class NotesOnTheDemo : public testing::Test, public DemoContext {
protected:
    NotesOnTheDemo() : DemoContext(demo::Role::financial_body) {
        context.settings.qmembase.month_bas = december;
        count_the_settlements_as_members(folder());
    }

    Table calculated(const QString& form) {
        auto report = make_report(context, context.forms().at(form), {demo::budget_id, december, Caller::window});
        report->load();
        EXPECT_TRUE(report->calculate().done) << form.toStdString();
        return report->rows();
    }
    static Table lines_numbered(const Table& rows, std::initializer_list<int> numbers) {
        return rows.filter([&](ConstRow row) { return std::ranges::count(numbers, int(row[col::str_num])) > 0; });
    }
};

// The administration handed the rural settlement a building of 120 000: its disposal and the settlement's receipt
// are shown to be excluded, and the consolidated end of the year is the members' own. The buildings at the start are
// the district's 4 200 000, the rural settlement's 1 100 000 and the urban one's 2 200 000; the district bought one of
// 300 000. Equipment, 800 000 + 900 000 + 1 800 000, did not move. Together they are the balances' 11 000 000.
TEST_F(NotesOnTheDemo, TheAssetsMovementExcludesTheBuildingThatTheDistrictHandedOn) {
    const AmountColumn ckor4{u"ckor4"}, ckor14{u"ckor14"};
    EXPECT_THAT(lines_of(lines_numbered(calculated("0503368"), {10, 12, 14}),
                         {col::str_num, c[6], c[13], c[20], ckor4, ckor14, c[10], c[11], c[17], c[18], c[23], col::id}),
                ElementsAre("10|11000000|420000|120000|-120000|-120000|300000|120000|0|120000|11300000|0",
                            "12|7500000|420000|120000|-120000|-120000|300000|120000|0|120000|7800000|0",
                            "14|3500000|0|0|0|0|0|0|0|0|3500000|0"));
}

// The district is still due 25 000 of taxes, all of it overdue, and owes 150 000 for works; the budgets owe each
// other nothing at the end of the year.
TEST_F(NotesOnTheDemo, TheDebtsAreTheMembersOwnAndNoneIsBetweenTheBudgets) {
    const Columns shown{col::kod, c[2], c[3], c[4], c[5], AmountColumn(u"f_125")};
    const auto details = [](const Table& rows) { return rows.filter(equals(col::calc_mark, false)); };
    EXPECT_THAT(lines_of(details(calculated("0503369.1_д")), shown), ElementsAre("120511000|25000|0|25000|25000|0"));
    EXPECT_THAT(lines_of(details(calculated("0503369.1_к")), shown), ElementsAre("130226000|0|0|150000|0|0"));
}

// The district's shares of 750 000 and the urban settlement's of 200 000. A settlement's investments reach the folder
// that sums the budgets of the territory, and not the financial body's, whose district's 0503171 would sum them
// whatever their `krn`: the territory's 0503371 sums them there.
TEST_F(NotesOnTheDemo, InvestmentsSubordinatesAndDividendsAreTheMembersSums) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = december;
    auto investments = make_report(budgets.context, budgets.context.forms().at(u"0503371"_s),
                                   {demo::territory.id, december, Caller::window});
    investments->load();
    ASSERT_TRUE(investments->calculate().done);
    EXPECT_THAT(lines_of(investments->rows(), {col::chet, c[2]}),
                ElementsAre("120431000|950000", "120430000|950000", "Всего|950000"));
    EXPECT_THAT(lines_of(lines_numbered(calculated("0503361"), {10, 12, 20, 30, 900}), {col::str_num, c[3], c[4]}),
                ElementsAre("10|6|6", "12|6|6", "20|2|3", "30|1|1", "900|9|10"));
    EXPECT_THAT(lines_of(calculated("0503374"), {col::rasdel, col::kod, IntColumn(u"kolich"), c[6], c[7], c[8]}),
                ElementsAre("1||1|60000|55000|5000", "1|00011107015130000120|1|60000|55000|5000", "2||1|90000|90000|0",
                            "2|00011101050050000120|1|90000|90000|0", "3||0|150000|145000|5000"));
}

}  // namespace
}  // namespace zelmina
