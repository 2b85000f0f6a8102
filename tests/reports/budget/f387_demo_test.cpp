#include "app/row_terms.h"
#include "calc/derived/reference_columns.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace col387;

constexpr int december = 12;

// The financial body's folder: the district's budget at the level of a municipal district, and the budgets of its
// rural (9802) and urban (9803) settlement, each with its report on budget execution from its own books.
class ReferenceTableOnTheDemo : public testing::Test, public DemoContext {
protected:
    ReferenceTableOnTheDemo() : DemoContext(demo::Role::financial_body) {
        context.settings.qmembase.month_bas = december;
    }

    std::unique_ptr<creport> opened(const QString& form, int org_id, Caller caller = Caller::batch) {
        auto report = make_report(context, context.forms().at(form), {org_id, december, caller});
        report->load();
        return report;
    }
    void calculate_and_save(const QString& form, int org_id) {
        const auto report = opened(form, org_id);
        ASSERT_TRUE(report->calculate().done) << form.toStdString() << ' ' << org_id;
        ASSERT_TRUE(report->save_click().done);
    }
};

// The district excludes the transfers that it pays its settlements for a part of its powers (kind 540, 350 000 and
// 700 000 approved and paid by December), which are all its transfers.
TEST_F(ReferenceTableOnTheDemo, TheBudgetsOfTheTerritoryStandByLevel) {
    const int district = demo::financial_body.id, rural = demo::settlements[0].id, urban = demo::settlements[1].id;
    // Each under its own chapter, as its administration's station has it: 0503127 plans that chapter's expenses.
    for (const auto& [member, chapter] : {std::pair{district, demo::finance_chapter},
                                          {rural, demo::settlements[0].chapter},
                                          {urban, demo::settlements[1].chapter}}) {
        context.settings.qmembud.ved_bud = chapter.toString();
        calculate_and_save("0503127_r", member);
        calculate_and_save("0503387", member);
    }
    context.settings.qmembud.ved_bud = demo::finance_chapter.toString();
    {
        const auto report = opened("0503387", district, Caller::window);
        const std::size_t transfers = report->rows().find(equals(ctr, u"03000"_s))->index();
        EXPECT_EQ(report->rows()[transfers][c4], Decimal(1050000));
        report->edit(transfers, c7, Decimal(1050000));
        report->edit(transfers, c27, Decimal(1050000));
        ASSERT_TRUE(report->save_click().done);
    }
    const Table saved = folder().read(u"k_387m", {.month = december});
    const auto of = [&](int member, ConstRow line, const AmountColumn& column) {
        return saved.sum(column, [&](ConstRow row) { return row[col::org_id] == member && row[ctr] == line[ctr]; });
    };

    // The body that consolidates the budgets of its territory sums them by level.
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
    const auto consolidated = opened("0503487", demo::budget_id);
    ASSERT_TRUE(consolidated->calculate().done);
    const Table lines = consolidated->rows().filter([](ConstRow row) { return !row[ctr].isEmpty(); });
    ASSERT_FALSE(lines.empty());
    for (ConstRow line : lines) {
        SCOPED_TRACE(line[ctr].toStdString());
        EXPECT_EQ(line[c19], of(district, line, c4));
        EXPECT_EQ(line[c23], of(rural, line, c4));
        EXPECT_EQ(line[c21], of(urban, line, c4));
        EXPECT_EQ(line[c39], of(district, line, c5));
        EXPECT_EQ(line[c43], of(rural, line, c5));
        EXPECT_EQ(line[c41], of(urban, line, c5));
        Decimal excluded = 0, excluded_executed = 0;
        for (const int member : {district, rural, urban}) {
            excluded += of(member, line, c7);
            excluded_executed += of(member, line, c27);
        }
        EXPECT_EQ(line[c5], line[c19] + line[c21] + line[c23] - excluded);
        EXPECT_EQ(line[c25], line[c39] + line[c41] + line[c43] - excluded_executed);
    }
    const ConstRow pay = *lines.find(equals(ctr, u"01010"_s));
    EXPECT_FALSE(pay[c19] == 0 || pay[c21] == 0 || pay[c23] == 0) << "every level has figures";
    const ConstRow transfers = *lines.find(equals(ctr, u"03000"_s));
    EXPECT_EQ(transfers[c5], Decimal(0));
    EXPECT_EQ(transfers[ckor71], Decimal(-1050000));
}

// The body that consolidates the territory gets each budget's reference tables: the district's, at the level of a
// municipal district, which excludes the 1 050 000 of transfers that it pays its settlements, the urban settlement's
// (twice the size) and the rural one's. Wages 6 100 000 + 3 000 000 + 1 500 000 approved, 6 000 000 + 2 960 000 +
// 1 480 000 executed; the settlements' grants 1 400 000 + 700 000, 1 241 600 + 620 800 executed. The works (244) and
// the district's building (412) are on no line of the table: its total is the wages, the grants and the transfers.
TEST(ReferenceTablesOfTheTerritory, SumTheBudgetsByLevel) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = december;
    for (const QString& form : {u"0503487"_s, u"0503487m"_s}) {
        SCOPED_TRACE(form.toStdString());
        const auto report = make_report(budgets.context, budgets.context.forms().at(form),
                                        {demo::territory.id, december, Caller::window});
        report->load();
        ASSERT_TRUE(report->calculate().done);
        const Columns shown{ctr, c19, c21, c23, c7, c5, c39, c41, c43, c27, c25};
        EXPECT_THAT(
            lines_of(report->rows().filter(
                         [](ConstRow row) { return one_of(row[ctr], u"01010"_s, u"02000"_s, u"03000"_s, u"09000"_s); }),
                     shown),
            ElementsAre("01010|6100000|3000000|1500000|0|10600000|6000000|2960000|1480000|0|10440000",
                        "02000|0|1400000|700000|0|2100000|0|1241600|620800|0|1862400",
                        "03000|1050000|0|0|1050000|0|1050000|0|0|1050000|0",
                        "09000|7150000|4400000|2200000|1050000|12700000|7050000|4201600|2100800|1050000|12302400"));
    }
}

}  // namespace
}  // namespace zelmina
