// The control of the territory's consolidated report against last year's, on the demo of the body that consolidates
// the budgets, whose last December the program has saved.

#include "app/status_stamps.h"
#include "control/chosen_control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using col::c;

// This year's consolidated balance and its off-balance accounts open where last year's closed, but for the changes
// that 0503373 of each kind of budget gives to the balance; a kopeck changed in last year's December shows.
TEST(ConsolidatedControlBetweenYears, PassesOnTheDemoAndFindsAKopeckChangedInLastYearsDecember) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    Context& context = budgets.context;
    const int territory = demo::territory.id;
    for (const QString& form_num :
         {u"b_0503320"_s, u"s_0503320"_s, u"0503373_105"_s, u"0503373_110"_s, u"0503373_113"_s}) {
        const auto report = make_report(context, context.forms().at(form_num), {territory, 12, Caller::batch});
        report->load();
        if (report->rows().empty()) report->create();
        ASSERT_TRUE(report->calculate().done) << form_num.toStdString();
        report->total();
        report->save_click();
    }

    const QString inn = demo::territory.inn.toString();
    const ControlInstruction instruction = instruction_for(context, true, inn);
    ASSERT_EQ(instruction, ControlInstruction::consolidated_report);
    const ControlRequest request{ControlPeriod::annual, Organisations(context.folder(), {territory}).all(), territory};
    const auto controlled = [&] {
        return context.folder()
            .read(u"data_mdk", {.where = [&](ConstRow row) { return row[col::inn].trimmed() == inn; }})
            .first(stamp_column(Stamp::controlled), [](ConstRow row) { return row[col::month_n] == 12; });
    };
    const auto before = controlled();
    const ControlResult clean = run_control_with_last_year(context, instruction, request);
    EXPECT_EQ(clean.status, ControlStatus::clean);
    EXPECT_THAT(budgets.dialogs.messages, testing::Contains(testing::HasSubstr("Ошибок нет")));
    EXPECT_EQ(controlled(), before) << "passing last year's control stamps nothing";

    const YearFolder& last_year = *context.last_year();
    const Organisations then(last_year);
    const Selection december{.organisations = {{then.find(inn, u"БД")->id}}, .month = 12};
    YearFolder writable(last_year.path(), {.durable = false});
    const auto add_a_kopeck = [&](const char16_t* table, int line, int column) {
        Table changed = last_year.read(table, december);
        const auto row = changed.find(equals(col::str_num, line));
        ASSERT_TRUE(row) << line;
        (*row)[c[column]] += 0.01_dec;
        writable.transact([&](Transaction& change) { change.replace(table, december, changed); });
    };
    add_a_kopeck(u"k_320", 210, 18);
    add_a_kopeck(u"g_320", 30, 16);

    const ControlResult found = run_control_with_last_year(context, instruction, request);
    ASSERT_EQ(found.status, ControlStatus::deviations);
    EXPECT_THAT(lines_of(found.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}),
                testing::ElementsAre("320.210.5|-0.01", "320с30.5|-0.01"));
}

}  // namespace
}  // namespace zelmina
