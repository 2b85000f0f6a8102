// «Расчет всех отчетов» of the consolidated budget of the territory, in the folder that sums its budgets: the
// territory keeps no books, and its accountant reads the file without postings that the accounting program exports
// under its code.

#include "app/organisations.h"
#include "delivery/demo/municipality.h"
#include "service/operational_data.h"
#include "support/context.h"

namespace zelmina {
namespace {

// What the 0503117 of December of the budgets of `whose` say, line by line.
Lines saved_execution(const YearFolder& folder, std::vector<int> whose) {
    const Selection december{.organisations = std::move(whose), .month = 12};
    Lines lines;
    for (QStringView table : {u"mdoh_117", u"mras_117", u"mist_117"}) {
        for (const std::string& line : lines_of(folder.read(table, december), {col::str_num, col::plan, col::fact}))
            lines.push_back(table.toString().toStdString() + '|' + line);
    }
    std::ranges::sort(lines);
    return lines;
}

TEST(TerritoryOnTheDemo, CalculatingAllItsReportsFindsItsFileAndSumsItsBudgets) {
    DemoContext budgets(demo::Role::budgets);
    const std::vector<int> members{demo::budget_id, demo::settlements[0].id, demo::settlements[1].id};
    const Lines before = saved_execution(budgets.folder(), members);
    ASSERT_FALSE(before.empty());

    const Organisation territory = Organisations(budgets.folder()).at(demo::territory.id);
    EXPECT_TRUE(calculate_all_reports(budgets.context, &territory));
    EXPECT_THAT(budgets.dialogs.messages, testing::Not(testing::Contains(testing::HasSubstr("не сформирован файл"))));
    EXPECT_THAT(budgets.dialogs.messages, testing::Contains(testing::StartsWith("Пересчет итогов")));
    // The budgets' own reports stay as they came; the territory's are summed from them: the guarantee of 3 000 000
    // that the financial body gave the water company last year, with recourse, until the end of the third year after
    // this one.
    EXPECT_EQ(saved_execution(budgets.folder(), members), before);
    const Selection december{.organisations = {{demo::territory.id}}, .month = 12};
    const std::string ends = QDate(ZELMINA_YEAR + 3, 12, 31).toString(u"yyyy-MM-dd").toStdString();
    EXPECT_THAT(lines_of(budgets.folder().read(u"g4_172", december), {col::c[2], col::c[3], col::c[4], col::c[5]}),
                testing::ElementsAre("9801000270|3000000|3000000|" + ends, "Всего|3000000|3000000|"));
}

}  // namespace
}  // namespace zelmina
