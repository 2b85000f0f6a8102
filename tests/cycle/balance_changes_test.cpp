// The change of the balance's currency on the demo's books, with last year's December saved as the program saves it.

#include "delivery/working_folder.h"
#include "last_december/last_december.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using col::c;

// Column 1 is last year's closing balance, column 2 this year's opening one. The school's stock-take at the start
// of the year changes its stores, and with them its result. The accountant gave the reason, which the balances
// cannot: reason 01 of both lines, and in the reasons the groups of accounts 0105 and 0401 with the chapter, element,
// OKTMO and reason's code. Calculated again, no line's reasons differ from its change, and the reasons stay.
TEST(BalanceChanges, AgreeWithBothYearsBalancesAndKeepTheirReasonOnTheDemo) {
    TestContext<MadeDemo> demo;
    const int school = demo::school.id;
    save_december_of(demo.context, std::array{demo::school});
    const auto report = make_report(demo.context, demo.context.forms().at(u"0503173_1"), {school, 12, Caller::batch});
    report->load();
    report->calculate();

    const auto figure = [&](int line, const AmountColumn& column) {
        return report->rows().first(column, equals(col::str_num, line)).value_or(Decimal());
    };
    const auto balance = [&](const YearFolder& folder, int org_id, int line, const AmountColumn& column) {
        return folder.read(u"k_130", {.organisations = {{org_id}}, .month = 12})
            .first(column, equals(col::str_num, line))
            .value_or(Decimal());
    };
    const YearFolder& last_year = *demo.context.last_year();
    const Organisations then(last_year);
    const int last_years_id = then.find(demo::school.inn, u"БД")->id;
    for (const int line : {10, 80, 260, 410, 520}) {
        SCOPED_TRACE(line);
        EXPECT_NE(figure(line, c[1]) + figure(line, c[2]), 0);
        EXPECT_EQ(figure(line, c[1]), balance(last_year, last_years_id, line, c[6]));
        EXPECT_EQ(figure(line, c[2]), balance(demo.folder(), school, line, c[3]));
        EXPECT_EQ(figure(line, c[3]), figure(line, c[2]) - figure(line, c[1]));
    }
    EXPECT_EQ(figure(350, c[2]), figure(700, c[2]));
    // 12,000 roubles of stores found; the fixed assets are as they were.
    EXPECT_EQ(figure(80, c[3]), 12'000);
    EXPECT_EQ(figure(10, c[3]), 0);

    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return !row[c[3]].is_zero(); }),
                         {col::str_num, c[3], c[4], col::id}),
                ElementsAre("80|12000|12000|0", "190|12000|12000|0", "350|12000|12000|0", "570|12000|12000|0",
                            "700|12000|12000|0"));
    ASSERT_TRUE(report->save_click().done);
    const auto reasons = make_report(demo.context, demo.context.forms().at(u"0503173_2"), {school, 12, Caller::batch});
    reasons->load();
    reasons->calculate();
    const TextColumn chapter{u"c3"}, oktmo{u"c4"}, element{u"c40"}, reason_code{u"c50"};
    EXPECT_THAT(lines_of(reasons->rows(), {col::chet, c[2], chapter, element, oktmo, reason_code, col::id}),
                ElementsAre(" Счета актива баланса, итого|12000|||||0", "010500000|12000|901|05|98601000|01|0",
                            " Счета пассива баланса, итого|12000|||||0", "040100000|12000|901|05|98601000|01|0"));
}

// Reason 01 is the correction of last years' errors, and the demo's accountants explain their changes under it: the
// school its stock-take, the district its restated fixed assets as the folder of the territory's budgets holds them.
// The classifier that their reasons are picked from
// names the code so.
TEST(BalanceChanges, TheDemosReasonsAreTheClassifiersCorrectionOfErrors) {
    for (const demo::Role role : {demo::Role::school, demo::Role::budgets}) {
        SCOPED_TRACE(demo::folder_of(role).toStdString());
        const DemoContext demo(role);
        const Table classifier = demo.folder().read(u"klas173");
        const TextColumn reason_code{u"c50"};
        const Table reasons =
            demo.folder().read(u"g2_173").filter([&](ConstRow row) { return !row[reason_code].isEmpty(); });
        ASSERT_FALSE(reasons.empty());
        for (ConstRow reason : reasons) {
            EXPECT_EQ(classifier.first(col::k_name, equals(col::kod, reason[reason_code])),
                      u"Исправление ошибок прошлых лет"_s);
        }
    }
}

}  // namespace
}  // namespace zelmina
