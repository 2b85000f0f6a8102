// The obligations that the demo's institutions leave unexecuted at the end of the year.

#include <map>

#include "app/row_terms.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "reports/support/reports_test.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

// The lighting contracted in December for 184 000.50 and the court's award of 37 500.00 of penalties are listed,
// dated and explained as the accountant typed them, beside the bills of December, and every row passes the checks.
// They are not monetary obligations yet, so the typed section 2 has neither; copied from section 1 it takes both,
// under the accounts of monetary obligations and without reasons.
TEST(ObligationsOnTheDemo, TheHouseOfCultureOwesForItsLightingAndAPenalty) {
    DemoContext t(demo::Role::culture_house);
    const auto loaded = [&](QStringView form) {
        auto report = make_report(t.context, t.context.forms().at(form), {demo::culture_house.id, 12});
        report->load();
        EXPECT_FALSE(report->changed());
        EXPECT_FALSE(report->rows().any([](ConstRow row) { return !cell_marks(row).isEmpty(); }));
        return report;
    };
    const Columns typed{
        col::chet, c[2], col::id, col::kod, TextColumn(u"c3"), TextColumn(u"c4"), TextColumn(u"inn_775")};
    const std::string next_january = "01" + std::to_string(t.context.year() + 1);
    const std::string december = "12" + std::to_string(t.context.year());
    EXPECT_THAT(lines_of(loaded(u"0503775_1")->rows(), typed),
                testing::IsSupersetOf({"450211310|184000.5|0|12|" + december + '|' + next_january + "|9801007731",
                                       "450211295|37500|0|12|" + december + '|' + next_january + "|9801000143"}));
    const Lines owed = lines_of(loaded(u"0503775_2")->rows(), {col::chet});
    EXPECT_THAT(owed, testing::Not(testing::Contains(testing::AnyOf("450212310", "450212295"))));

    t.context.folder().transact([](Transaction& change) {
        change.update(u"templ775", {}, [](Row line) { line.set(FlagColumn(u"voc_1"), true); });
    });
    auto second = make_report(t.context, t.context.forms().at(u"0503775_2"), {demo::culture_house.id, 12});
    second->load();
    second->calculate();
    EXPECT_THAT(lines_of(second->rows().filter(equals(col::calc_mark, false)), {col::chet, c[2], col::kod}),
                testing::IsSupersetOf({"450212310|184000.5|", "450212295|37500|"}));
}

// The amount of each kind of expense of a report's rows, as "kind|amount".
std::vector<std::string> by_kind(const Table& rows, const std::function<QString(ConstRow)>& kind,
                                 const AmountColumn& column) {
    std::map<QString, Decimal> sums;
    for (ConstRow row : rows) {
        if (!row[col::calc_mark] && row[column] != 0) sums[kind(row)] += row[column];
    }
    std::vector<std::string> lines;
    for (const auto& [code, sum] : sums) lines.push_back((code + u'|' + sum.to_string()).toStdString());
    return lines;
}

QString kind_of_code(ConstRow row) {
    return row[TextColumn(u"kodbk")].right(3);
}

// What 0503738 leaves unexecuted is what section 1 lists, kind by kind, from the postings or from the saved 0503738.
// Of the house of culture's December: the stage lighting contracted by auction for 184 000.50 and not yet paid, and
// the court's award of 37 500.00 of penalties, not paid either.
TEST(ObligationsOnTheDemo, Section1IsWhat0503738LeavesUnexecuted) {
    DemoContext t(demo::Role::culture_house);
    auto expenses = calculated_in_demo(t, u"0503738_1", demo::culture_house.id);
    ASSERT_TRUE(expenses->save_click().done);
    const std::vector<std::string> unexecuted = by_kind(
        expenses->rows(), [](ConstRow row) { return row[col::vid]; }, c[10]);
    ASSERT_GE(unexecuted.size(), 4u);
    EXPECT_THAT(unexecuted, testing::Contains("853|37500"));

    const auto listed = calculated_in_demo(t, u"0503775_1", demo::culture_house.id);
    EXPECT_EQ(by_kind(listed->rows(), kind_of_code, c[2]), unexecuted);
    EXPECT_THAT(lines_of(listed->rows().filter(equals(col::calc_mark, false)), {col::chet, c[2]}),
                testing::IsSupersetOf({"450211310|184000.5", "450211295|37500"}));

    t.context.folder().transact([](Transaction& change) {
        change.update(u"templ775", {}, [](Row line) { line.set(FlagColumn(u"voc_738"), true); });
    });
    EXPECT_EQ(by_kind(calculated_in_demo(t, u"0503775_1", demo::culture_house.id)->rows(), kind_of_code, c[2]),
              unexecuted);
}

// What 0503738 leaves unpaid of its monetary obligations (column 11) is what section 2 lists, kind by kind: the
// contributions of December and the lighting, not paid by the end of the year.
TEST(ObligationsOnTheDemo, Section2IsWhat0503738LeavesUnpaid) {
    DemoContext t(demo::Role::culture_house);
    const auto expenses = calculated_in_demo(t, u"0503738_1", demo::culture_house.id);
    ASSERT_TRUE(expenses->save_click().done);
    const std::vector<std::string> unpaid = by_kind(
        expenses->rows(), [](ConstRow row) { return row[col::vid]; }, c[11]);
    ASSERT_FALSE(unpaid.empty());
    for (const std::string& kind : unpaid) EXPECT_EQ(kind.find('-'), std::string::npos) << kind;

    const auto listed = calculated_in_demo(t, u"0503775_2", demo::culture_house.id);
    EXPECT_EQ(by_kind(listed->rows(), kind_of_code, c[2]), unpaid);
}

// The plan provides for the court's award, so no kind takes obligations above its plan and section 3 has nothing to
// list; what the auctions put out and contracted is what 0503738 has put to competitive procurement
// and taken by it.
TEST(ObligationsOnTheDemo, NothingIsAboveThePlanAndTheAuctionsSaved) {
    DemoContext t(demo::Role::culture_house);
    const auto expenses = calculated_in_demo(t, u"0503738_1", demo::culture_house.id);
    const auto kind = [](ConstRow row) { return row[col::vid]; };
    EXPECT_THAT(by_kind(expenses->rows(), kind, c[4]), testing::Contains("853|37500"));
    EXPECT_FALSE(expenses->rows().any([](ConstRow row) { return row[c[6]] > row[c[4]]; }));

    const auto above_plan = calculated_in_demo(t, u"0503775_3", demo::culture_house.id);
    EXPECT_TRUE(above_plan->rows().empty());
    EXPECT_THAT(t.dialogs.messages, ElementsAre(testing::HasSubstr("Для расчёта нет данных")));

    const auto savings = calculated_in_demo(t, u"0503775_4", demo::culture_house.id);
    const Table& own = savings->rows();
    EXPECT_EQ(by_kind(own, kind_of_code, c[2]), by_kind(expenses->rows(), kind, c[5]));
    EXPECT_EQ(by_kind(own, kind_of_code, c[3]), by_kind(expenses->rows(), kind, c[7]));
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace zelmina
