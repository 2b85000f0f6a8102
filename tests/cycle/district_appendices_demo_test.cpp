// The appendices of the district's consolidated budget in the folder that sums the budgets of its territory. Each
// budget is known there by the territory's code and its number, the settlements' 1001 and 1002 and the district's
// 9801, so that each has columns of its own and its name at their head.

#include "delivery/demo/municipality.h"
#include "reports/engine/print.h"
#include "reports/engine/print_texts.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr int december = 12;

std::unique_ptr<creport> calculated_appendix(Context& context, QStringView key) {
    auto report = make_report(context, context.forms().at(key.toString()), {demo::territory.id, december});
    report->load();
    report->calculate();
    return report;
}

// The incomes of the year, as each budget's 0503117 of December reports them: the rural settlement planned 4 260 000
// and received 4 233 900, the urban one twice as much, the district 10 100 000 and 10 000 000.
TEST(DistrictAppendicesOnTheDemo, AppendixThreeGivesEachBudgetItsColumnsAndItsName) {
    DemoContext budgets(demo::Role::budgets);
    const auto report = calculated_appendix(budgets.context, u"0503444");
    const Columns budget_by_budget{col::c[9], col::c[10], col::c[11], col::c[12], col::c[13], col::c[14]};
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), budget_by_budget),
                ElementsAre("10100000|10000000|4260000|4233900|8520000|8467800"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {col::c[7], col::c[8]}),
                ElementsAre("12780000|12701700"));

    std::map<QString, QString> captions;
    for (const ReportColumn& column : report->description().columns) captions[column.field.name()] = column.caption;
    EXPECT_EQ(captions[u"c9"_s], u"9. 9801 Утверждено "_s);
    EXPECT_EQ(captions[u"c11"_s], u"11. 1001 Утверждено"_s);
    EXPECT_EQ(captions[u"c14"_s], u"14. 1002  Исполнено"_s);
    EXPECT_FALSE(captions.contains(u"c15"_s));

    const std::map<int, QString> heads = header_texts(*report, print_templates_of(*report).front());
    EXPECT_EQ(heads.at(1), demo::budget.name.toString());
    EXPECT_EQ(heads.at(2), demo::settlements[0].name.toString());
    EXPECT_EQ(heads.at(3), demo::settlements[1].name.toString());
    EXPECT_EQ(heads.at(4), QString());
}

// Appendix 7 heads its columns with the same names.
TEST(DistrictAppendicesOnTheDemo, AppendixSevenNamesTheDistrictAndItsSettlements) {
    DemoContext budgets(demo::Role::budgets);
    const auto report = calculated_appendix(budgets.context, u"0503012");
    const std::map<int, QString> heads = header_texts(*report, print_templates_of(*report).front());
    EXPECT_EQ(heads.at(1), demo::budget.name.toString());
    EXPECT_EQ(heads.at(2), demo::settlements[0].name.toString());
    EXPECT_EQ(heads.at(3), demo::settlements[1].name.toString());
}

}  // namespace
}  // namespace zelmina
