// The delivered formulas of the institutions' forms on the demo's house of culture, whose last December the program
// has saved: this year's reports pass both controls, and a kopeck changed in either year is found.

#include "control/control.h"
#include "control/result.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

class InstitutionsOnTheDemo : public testing::Test {
protected:
    InstitutionsOnTheDemo() {
        // The house of culture keeps no separating report, of either part of 0503710.
        for (int part = 1; part <= 2; ++part) {
            demo.dialogs.will_answer("При расчете ф.0503810 (830) отчет 0503710 (730) будет удален. Выполнить расчет?",
                                     Answer::no);
        }
        save_december_of(demo.context, std::array{demo::culture_house});
    }

    using Control = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);

    // "label|deviation"
    // What the preliminary checks find in the demo, and the accountant goes on: the penalties of 0503738 (kind 853)
    // were taken without a plan; and 0503769 of the income-generating activity owes 62 000.00 more on kind 244 than
    // 0503738 leaves unpaid.
    const std::array<QString, 2> explained{
        "В отчете ф.738 обнаружено несоответствие между колонками, требуется пояснение",
        "В отчетах ф.738 и 769 обнаружено расхождение "};

    Lines deviations(Control control) {
        if (control == mdkst33) {
            for (const QString& finding : explained) demo.dialogs.will_answer(finding, Answer::yes);
        }
        const int id = demo::culture_house.id;
        const ControlRequest request{ControlPeriod::annual, Organisations(demo.context.folder(), {id}).all(), id};
        AskingSink sink(demo.dialogs);
        const ControlResult result = control(demo.context, request, sink);
        EXPECT_NE(result.status, ControlStatus::not_run) << result.reason.toStdString();
        for (const Finding& finding : result.findings) {
            if (std::ranges::find(explained, finding.message) == explained.end())
                ADD_FAILURE() << finding.message.toStdString()
                              << testing::PrintToString(lines_of(finding.listing.rows));
        }
        return lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
    }

    // Adds a kopeck to a line of the house of culture's December balance.
    static void add_a_kopeck(YearFolder& year, const QString& line, int column) {
        const Selection saved{.organisations = {{demo::culture_house.id}}, .month = 12};
        Table rows = year.read(u"k_730", saved);
        const auto found = rows.find(equals(TextColumn(u"str_kod"), line));
        ASSERT_TRUE(found);
        (*found)[col::c[column]] += 0.01_dec;
        year.transact([&](Transaction& change) { change.replace(u"k_730", saved, rows); });
    }

    TestContext<MadeDemo> demo{demo::Role::culture_house};
};

TEST_F(InstitutionsOnTheDemo, PassBothControlsAndAKopeckIsFoundInEitherYear) {
    EXPECT_THAT(deviations(mdkst33), IsEmpty());
    EXPECT_THAT(deviations(mdkgod33), IsEmpty());

    ASSERT_TRUE(demo.context.last_year());
    YearFolder last_year(demo.context.last_year()->path(), {.durable = false});
    add_a_kopeck(last_year, "010", 8);
    EXPECT_THAT(deviations(mdkgod33), ElementsAre("730.010|-0.01"));

    // The book value of the fixed assets of the state assignment is that of 0503768.
    add_a_kopeck(demo.context.folder(), "010", 8);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("768.10.11|-0.01"));
    // The payments due to the budget of the income-generating activity are those of its 0503769.
    add_a_kopeck(demo.context.folder(), "420", 9);
    EXPECT_THAT(deviations(mdkst33), ElementsAre("768.10.11|-0.01", "769.420.9|-0.01"));
}

}  // namespace
}  // namespace zelmina
