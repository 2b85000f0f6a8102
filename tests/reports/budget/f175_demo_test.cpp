// 0503175 on the demo: the obligations that the institutions' books leave unfulfilled at the end of the year.

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr int december = 12;

class UnfulfilledOnTheDemo : public testing::Test, public DemoContext {
protected:
    UnfulfilledOnTheDemo() : DemoContext(demo::Role::chief_administrator) {
        context.settings.qmembase.month_bas = december;
    }

    Table calculated(const QString& form, int org_id) {
        auto report = make_report(context, context.forms().at(form), {org_id, december, Caller::batch});
        report->load();
        EXPECT_TRUE(report->calculate().done) << form.toStdString() << ' ' << org_id;
        EXPECT_TRUE(report->save_click().done);
        return report->rows();
    }
};

// What section 1 lists adds up to column 11 of the same organisation's 0503128, section 2 to its column 12, and the
// contracts of section 4 to its column 8: both forms come from the same postings under the same rules.
TEST_F(UnfulfilledOnTheDemo, EachSectionAddsUpToTheUnfulfilledOf0503128) {
    const auto grand_total = [](const Table& rows) {
        return rows.sum(col::c[2], [](ConstRow row) { return row[col::rasdel] == 9; });
    };
    const auto details = [](const Table& rows, const AmountColumn& column) {
        return rows.sum(column, [](ConstRow row) { return !row[col::calc_mark]; });
    };
    for (const demo::Organisation& organisation : demo::organisations) {
        SCOPED_TRACE(organisation.id);
        const Table expenses = calculated("0503128_r", organisation.id);
        const Table sources = calculated("0503128_i", organisation.id);
        const Table section_1 = calculated("0503175_1", organisation.id);
        const Table section_2 = calculated("0503175_2", organisation.id);
        EXPECT_GT(grand_total(section_1), 0);
        EXPECT_EQ(grand_total(section_1), details(expenses, col::c[11]) + details(sources, col::c[11]));
        EXPECT_EQ(grand_total(section_2), details(expenses, col::c[12]) + details(sources, col::c[12]));
        const Table section_4 = calculated("0503175_4", organisation.id);
        EXPECT_EQ(details(section_4, col::c[3]), details(expenses, col::c[8]));
        EXPECT_FALSE(section_4.any([](ConstRow row) { return row[col::c[4]] < 0; })) << "no saving is negative";
        EXPECT_FALSE(section_1.any([](ConstRow row) {
            return !row[col::calc_mark] && row[col::c[2]] != 0 && row[TextColumn(u"inn_175")].isEmpty();
        })) << "every item names its counterparty";
    }
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
