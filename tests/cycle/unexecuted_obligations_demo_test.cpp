// 0503175 and 0503775 on the demo: what the accountants typed into their December reports of the obligations left
// unexecuted outlives calculating all forms of the month again.

#include <span>

#include "calc/zapot.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/batch.h"
#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using testing::ContainsRegex;
using testing::Not;

// The month, the reason and the counterparty's INN of each line come back with the calculation, so that the batch
// has no line to send the user to; the lines are those that the postings leave unexecuted.
TEST(UnexecutedObligationsOnTheDemo, CalculatingAllFormsKeepsWhatWasTyped) {
    const auto calculate_all = [](demo::Role role, std::span<const demo::Organisation> whose) {
        DemoContext demo(role);
        Context& context = demo.context;
        int typed = 0;
        for (const demo::Organisation& organisation : whose) {
            SCOPED_TRACE(organisation.inn.toString().toStdString());
            Context of_one = context;
            of_one.settings.qmembud.inn_bud = organisation.inn.toString();
            const std::optional<AllFormsRun> calculated = zapot_all_forms(of_one);
            ASSERT_TRUE(calculated);
            const BatchResult result = glob_itog(context, {.month = 12,
                                                           .caller = Caller::start_up,
                                                           .ginn = organisation.inn.toString(),
                                                           .calcform = true,
                                                           .calculated = &calculated->reports});
            EXPECT_THAT(result.text.toStdString(), ContainsRegex("0503175 Раздел 1"));
            EXPECT_THAT(result.text.toStdString(), Not(ContainsRegex("0503175 Раздел [12][^,]*ош.Граф")));

            const QString next_january = u"01"_s + QString::number(context.year() + 1);
            for (const auto& [table, reason] : {std::pair{u"g1_175", "12"}, std::pair{u"g2_175", "29"}}) {
                const Table lines = context.folder()
                                        .read(table, {.organisations = {{organisation.id}}, .month = 12})
                                        .filter([](ConstRow row) { return !row[col::calc_mark]; })
                                        .filter([](ConstRow row) { return !row[col::c[2]].is_zero(); });
                typed += int(lines.size());
                for (ConstRow line : lines) {
                    EXPECT_EQ(line[col::kod].trimmed(), QString(reason)) << line[col::chet].toStdString();
                    EXPECT_EQ(line[TextColumn(u"c4")], next_january);
                    EXPECT_EQ(line[TextColumn(u"inn_175")].trimmed().size(), 10);
                }
            }
        }
        EXPECT_GT(typed, 0);
    };
    // The chief administrator keeps the books of the recipients with folders of their own too.
    calculate_all(demo::Role::chief_administrator, std::array{demo::administration, demo::school, demo::library});
    calculate_all(demo::Role::financial_body, std::array{demo::financial_body});
}

// The institutions' reports of both their kinds of support: each obligation keeps its code and amount, which are the
// calculation's, its date of execution, its reason and its explanation, and the counterparty that the accountant gave
// the stage lighting, not the books' last one.
TEST(UnexecutedObligationsOnTheDemo, CalculatingAllFormsKeepsWhatTheInstitutionsTyped) {
    const Columns typed{col::chet, TextColumn(u"kodbk"),   col::c[2], TextColumn(u"c4"), TextColumn(u"inn_775"),
                        col::kod,  TextColumn(u"kod_name")};
    for (const auto& [role, whose] : {std::pair{demo::Role::culture_house, demo::culture_house},
                                      std::pair{demo::Role::sports_school, demo::sports_school}}) {
        SCOPED_TRACE(whose.inn.toString().toStdString());
        DemoContext demo(role);
        Context& context = demo.context;
        const auto listed = [&](QStringView table) {
            return lines_of(context.folder()
                                .read(table, {.organisations = {{whose.id, whose.id + 1}}, .month = 12})
                                .filter([](ConstRow row) { return !row[col::calc_mark] && !row[col::c[2]].is_zero(); }),
                            typed);
        };
        const Lines section_1 = listed(u"g1_775"), section_2 = listed(u"g2_775");
        ASSERT_FALSE(section_1.empty());
        ASSERT_FALSE(section_2.empty());

        Context of_one = context;
        of_one.settings.qmembud.inn_bud = whose.inn.toString();
        const std::optional<AllFormsRun> calculated = zapot_all_forms(of_one);
        ASSERT_TRUE(calculated);
        const BatchResult result = glob_itog(context, {.month = 12,
                                                       .caller = Caller::start_up,
                                                       .ginn = whose.inn.toString(),
                                                       .calcform = true,
                                                       .calculated = &calculated->reports});
        EXPECT_THAT(result.text.toStdString(), ContainsRegex("0503775 Раздел 1"));
        EXPECT_THAT(listed(u"g1_775"), testing::UnorderedElementsAreArray(section_1));
        EXPECT_THAT(listed(u"g2_775"), testing::UnorderedElementsAreArray(section_2));
    }
}

}  // namespace
}  // namespace zelmina
