// «Расчет всех отчетов» of December in each of the demo's working folders: what the accountants typed into the forms
// that the postings cannot complete (the kinds of investments and debts, the issuers' and lenders' codes, the payers of
// profit, the reasons of the obligations left unexecuted) outlives the calculation, so no form is marked.

#include "service/operational_data.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(TypedReportsOnTheDemo, CalculatingAllReportsOfDecemberMarksNoForm) {
    struct Books {
        demo::Role role;
        std::vector<demo::Organisation> kept;
        std::vector<QStringView> typed = {};  // the forms whose texts the demo delivers beside the calculated figures
    };
    const Books whose_books[] = {
        // The school's and the library's reports come to the chief administrator in their packages.
        {demo::Role::chief_administrator, {demo::administration, demo::maintenance}, {u"g3_172", u"g_174"}},
        {demo::Role::financial_body, {demo::financial_body}, {u"g_172", u"g3_172"}},
        {demo::Role::school, {demo::school}},
        {demo::Role::library, {demo::library}},
        {demo::Role::culture_house, {demo::culture_house}, {u"g_771"}},
        {demo::Role::sports_school, {demo::sports_school}, {u"g_771", u"g3_772"}},
    };
    for (const auto& [role, kept, typed_forms] : whose_books) {
        DemoContext demo(role);
        const Organisations directory(demo.folder());
        for (const demo::Organisation& organisation : kept) {
            SCOPED_TRACE(organisation.inn.toString().toStdString());
            const Organisation* chosen = directory.find(organisation.inn, organisation.kinds.left(3));
            ASSERT_TRUE(chosen);
            const auto typed = [&] {
                std::vector<int> kinds;
                for (const Organisation& kind : directory.with_inn(organisation.inn)) kinds.push_back(kind.id);
                Lines lines;
                for (const QStringView table : typed_forms) {
                    const Table rows = demo.folder().read(table, {.organisations = kinds, .month = 12});
                    const Columns compared = rows.without({col::id, ColumnName(u"klient")}).columns();
                    for (const std::string& line : lines_of(rows, compared))
                        lines.push_back(table.toString().toStdString() + ' ' + line);
                }
                return lines;
            };
            const Lines delivered = typed();
            demo.dialogs.messages.clear();
            ASSERT_TRUE(calculate_all_reports(demo.context, chosen));
            // What was delivered is what the calculation makes of the postings, with what was typed.
            EXPECT_THAT(typed(), testing::UnorderedElementsAreArray(delivered));
            ASSERT_FALSE(demo.dialogs.messages.empty());
            const std::string& summary = demo.dialogs.messages.back();
            EXPECT_THAT(summary, HasSubstr("Пересчет итогов: Расчитаны отчеты для ИНН:"));
            EXPECT_THAT(summary, Not(HasSubstr("(ош."))) << summary;
            EXPECT_THAT(summary, Not(HasSubstr("Не сохранены")));
        }
    }
}

}  // namespace
}  // namespace zelmina
