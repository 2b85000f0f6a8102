// On the demo the obligations executed of 0503738 are 0503737's execution, expense kind by expense kind, whether
// they come from the postings or from the saved 0503737.

#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;

// The amount of each expense kind of a report, as "kind|amount".
std::vector<std::string> by_kind(const Table& rows, const TextColumn& kind, const AmountColumn& column) {
    std::vector<std::string> lines;
    for (ConstRow row : rows) {
        if (row[col::calc_mark] || row[column] == 0) continue;
        lines.push_back((row[kind].trimmed() + u'|' + row[column].to_string()).toStdString());
    }
    std::ranges::sort(lines);
    return lines;
}

TEST(Form738FromPostings, ExecutedObligationsAreThePlansExecution) {
    DemoContext t(demo::Role::culture_house);
    const auto calculated = [&](const QString& form) {
        auto report = make_report(t.context, t.context.forms().at(form), {demo::culture_house.id, 12});
        report->load();
        EXPECT_TRUE(report->calculate().done);
        EXPECT_TRUE(report->save_click().done);
        return report;
    };
    const auto plan = calculated("0503737");
    const Table expenses = plan->rows().filter([](ConstRow row) { return row[col::rasdel] == 2; });
    const std::vector<std::string> executed = by_kind(expenses, TextColumn(u"str_kod"), c[9]);
    ASSERT_GE(executed.size(), 3u);

    const auto obligations = calculated("0503738_1");
    EXPECT_EQ(by_kind(obligations->rows(), col::vid, c[9]), executed);
    EXPECT_EQ(by_kind(obligations->rows(), col::vid, c[4]), by_kind(expenses, TextColumn(u"str_kod"), c[4]));

    t.context.folder().transact([&](Transaction& change) {
        change.update(u"templ738", {}, [](Row line) { line.set(ColumnName(u"voc_137"), true); });
    });
    EXPECT_EQ(by_kind(calculated("0503738_1")->rows(), col::vid, c[9]), executed);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
