// 0503117 of the budgets that the financial body's folder holds, on the demo as the program delivers it.

#include <gmock/gmock.h>

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr int december = 12;
const int district = demo::budget_id, rural = demo::settlements[0].id, urban = demo::settlements[1].id;

// The financial body of a municipal district (budget element 05) holds the reports of its rural (9802, element 10)
// and urban (9803, element 13) settlement besides its own budget's. Each budget's codes are checked against its own
// level, which the directory gives the settlements; an income code may have the elements 01 and 02 besides.
class BudgetLevelsOnTheDemo : public testing::Test, public DemoContext {
protected:
    BudgetLevelsOnTheDemo() : DemoContext(demo::Role::financial_body) {
        context.settings.qmembase.month_bas = december;
    }

    // "code|error digit" of the rows of a section as the window opens it.
    Lines marked(const QString& form, int org_id) {
        const auto report = make_report(context, context.forms().at(form), {org_id, december, Caller::window});
        report->load();
        return lines_of(report->rows().filter([](ConstRow row) { return !row[col::calc_mark]; }), {col::kod, col::id});
    }
};

TEST_F(BudgetLevelsOnTheDemo, ASettlementsDeliveredReportHasNoCodeOfAWrongLevel) {
    for (const int settlement : {rural, urban}) {
        for (const QString& section : {u"0503117_d"_s, u"0503117_i"_s}) {
            SCOPED_TRACE(section.toStdString() + ' ' + std::to_string(settlement));
            const Lines rows = marked(section, settlement);
            EXPECT_GE(rows.size(), 2u);
            EXPECT_THAT(rows, testing::Each(testing::EndsWith("|0")));
        }
    }
}

TEST_F(BudgetLevelsOnTheDemo, EachBudgetsCodesAreCheckedAgainstItsOwnLevel) {
    const std::string tax = "18210102010010000110", district_dotation = "99220215001050000150",
                      rural_dotation = "92120215001100000150", urban_dotation = "92220215001130000150";
    put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::plan, col::fact},
        {"8|12|" + tax + "|100|100", "8|12|" + district_dotation + "|100|100", "8|12|" + rural_dotation + "|100|100",
         "13|12|" + tax + "|100|100", "13|12|" + rural_dotation + "|100|100", "13|12|" + urban_dotation + "|100|100",
         "13|12|" + district_dotation + "|100|100", "14|12|" + urban_dotation + "|100|100",
         "14|12|" + rural_dotation + "|100|100"});
    // The district's own budget keeps the level of the folder.
    EXPECT_THAT(marked(u"0503117_d"_s, district),
                testing::UnorderedElementsAre(tax + "|0", district_dotation + "|0", rural_dotation + "|1"));
    // A settlement's 0503125 adds the district's transfer under its own code, for the control of its execution.
    EXPECT_THAT(marked(u"0503117_d"_s, rural),
                testing::UnorderedElementsAre(tax + "|0", rural_dotation + "|0", urban_dotation + "|1",
                                              district_dotation + "|1", "92120240014100000150|0"));
    EXPECT_THAT(marked(u"0503117_d"_s, urban),
                testing::UnorderedElementsAre(urban_dotation + "|0", rural_dotation + "|1", "92220240014130000150|0"));
}

}  // namespace
}  // namespace zelmina
