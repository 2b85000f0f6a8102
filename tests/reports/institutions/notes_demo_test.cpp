// The institutions' typed attachments on the demo agree with themselves: the writs with the decisions, the totals
// with their lines, the end of the debts with their movement.

#include "app/row_terms.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

std::unique_ptr<creport> opened(Context& context, const QString& form, int org_id) {
    auto report = make_report(context, context.forms().at(form), {org_id, 12});
    report->load();
    return report;
}

TEST(InstitutionNotesOnTheDemo, TheHouseOfCulturesWritsAndServices) {
    DemoContext t(demo::Role::culture_house);
    const auto writs = opened(t.context, "0503295_2", demo::culture_house.id);
    EXPECT_THAT(lines_of(writs->rows(), {ColumnName(u"st"), c[3], col::id}),
                ElementsAre("225|24000|0", "Всего|24000|0"));
    const auto services = opened(t.context, "0503762", demo::culture_house.id);
    EXPECT_FALSE(services->changed());
    EXPECT_THAT(lines_of(services->rows().filter(equals(col::str_num, 888888)), {c[4], c[6], c[8], c[5], c[7]}),
                ElementsAre("52|50|2|700000|689000"));
}

TEST(InstitutionNotesOnTheDemo, TheSportsSchoolsBranchAndItsStolenBicycle) {
    DemoContext t(demo::Role::sports_school);
    const auto branch = opened(t.context, "0503761", demo::sports_school.id);
    EXPECT_THAT(lines_of(branch->rows(), {col::k_name, c[3], c[6]}),
                ElementsAre("Филиал в с. Заречье|6|8", "Всего|6|8"));
    const auto stadium = opened(t.context, "0503790", demo::sports_school.id);
    EXPECT_FALSE(stadium->changed());
    EXPECT_EQ(stadium->rows().sum(c[20], equals(col::str_num, 600)), 1300000);
    // Its description is complete: no cell is marked.
    EXPECT_EQ(cell_marks(stadium->rows().filter(equals(col::str_num, 101)).front()), "");
    const auto damage = opened(t.context, "0503776", demo::sports_school.id);
    EXPECT_FALSE(damage->changed());
    EXPECT_THAT(lines_of(damage->rows().filter(holds_amounts({c[3]})), {col::str_num, c[3]}),
                ElementsAre("20|15000", "22|15000", "30|5000", "31|5000", "40|10000"));
    // The stadium's subsidy of this year is spent in full: nothing is unexecuted and nothing needs a reason.
    const auto subsidy = opened(t.context, "0503766", demo::sports_school.id);
    EXPECT_FALSE(subsidy->changed());
    EXPECT_THAT(lines_of(subsidy->rows(), {col::cst, col::k_name, c[4], c[5], AmountColumn(u"c60")}),
                ElementsAre("0410140010|Реконструкция стадиона|900000|900000|0", "||900000|900000|0"));
    EXPECT_TRUE(subsidy->save_click().done);
}

// The stadium's rebuilding began last year: last December's report holds the object as it closed that year, and this
// year opens with it.
TEST(InstitutionNotesOnTheDemo, TheStadiumOpensTheYearAsLastDecemberClosedIt) {
    DemoContext t(demo::Role::sports_school);
    const YearFolder* last_year = t.context.last_year();
    ASSERT_TRUE(last_year);
    const Columns object{col::str_num, col::k_name, TextColumn(u"inn3"), c[6], c[7], TextColumn(u"c13")};
    const auto objects = [&](const Table& rows, const AmountColumn& column) {
        Columns shown = object;
        shown.push_back(column);
        return lines_of(rows.filter(equals(col::str_num, 101)), shown);
    };
    const Table december = last_year->read(u"k_790", {.organisations = {{demo::sports_school.id}}, .month = 12});
    const std::string stadium = "101|Реконструкция стадиона|9801000086|9011234567890123456789000011|" +
                                std::string(28, '0') + "|" + std::to_string(ZELMINA_YEAR - 1);
    EXPECT_THAT(objects(december, c[20]), ElementsAre(stadium + "|400000"));
    EXPECT_THAT(lines_of(december.filter(equals(col::str_num, 101)), {c[16], c[17], c[18], c[21]}),
                ElementsAre("3000000|0|400000|400000"));
    EXPECT_THAT(objects(opened(t.context, "0503790", demo::sports_school.id)->rows(), c[17]),
                ElementsAre(stadium + "|400000"));
}

}  // namespace
}  // namespace zelmina
