// The change of the balance's currency on the demo's books, with last year's December saved as the program saves it.

#include "calc/zapot.h"
#include "control/control.h"
#include "control/formula_control.h"
#include "control/result.h"
#include "delivery/working_folder.h"
#include "last_december/last_december.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/december.h"
#include "support/kopeck.h"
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

// The chapter's «Свод по главе 901», made as its accountant makes it once the members' December is saved: its balance,
// then both parts of 0503173. The balance gives the change, 12 000 of the school's stores and of the result on both
// sides; the members' reasons, which the school sent with its report, give column 4, and the table of reasons
// explains it by group of accounts, with each side's total. The scheme does not sum the members' tables of reasons,
// so a group's chapter, OKTMO and reason are the chapter's accountant's to give.
// Each relation of 0503173 holds, and a kopeck more in a line or a total is found by exactly those that read it, each
// relation showing its reasons' side less the figure that they explain.
TEST(BalanceChanges, TheChaptersConsolidatedReportExplainsItsMembersChangesAndAKopeckIsFound) {
    TestContext<MadeDemo> chief(demo::Role::chief_administrator);
    save_december_of(chief.context);
    const int chapter = demo::consolidated_id;
    for (const QStringView table : {u"k_130", u"g_173", u"g2_173"}) {
        for (const FormRow& form : chief.context.forms().rows()) {
            if (!has_report_class(form) || form.param_str != table) continue;
            const auto report = make_report(chief.context, form, {chapter, 12, Caller::window});
            report->load();
            ASSERT_TRUE(report->calculate().done) << form.form_num.toStdString();
            ASSERT_TRUE(report->save_click().done) << form.form_num.toStdString();
        }
    }
    const Selection of_chapter{.organisations = {{chapter}}, .month = 12};
    YearFolder& folder = chief.folder();
    EXPECT_THAT(lines_of(folder.read(u"g_173", of_chapter).filter([](ConstRow row) { return !row[c[3]].is_zero(); }),
                         {col::str_num, c[3], c[4], col::id}),
                ElementsAre("80|12000|12000|0", "190|12000|12000|0", "350|12000|12000|0", "570|12000|12000|0",
                            "700|12000|12000|0"));
    const TextColumn chapter_code{u"c3"}, reason_code{u"c50"};
    EXPECT_THAT(lines_of(folder.read(u"g2_173", of_chapter), {col::rasdel, col::chet, c[2], chapter_code, reason_code}),
                ElementsAre("1| Счета актива баланса, итого|12000||", "1|010500000|12000||",
                            "2| Счета пассива баланса, итого|12000||", "2|040100000|12000||"));

    // "label|deviation" of the relations of 0503173.
    const auto deviations = [&] {
        AskingSink sink(chief.dialogs);
        const ControlRequest request{
            .period = ControlPeriod::annual, .chosen = Organisations(folder, {chapter}).all(), .idmy = chapter};
        ControlRun run(chief.context, request, sink, ControlRun::Of::budget_reports);
        return lines_of(test_budget_formulas(run).rows.filter([](ConstRow row) {
            return is_deviation_row(row) && row[control_col::nfo].startsWith(u"173.");
        }),
                        {control_col::nfo, control_col::suma});
    };
    ASSERT_THAT(deviations(), IsEmpty());
    const auto line = [](int number) { return equals(col::str_num, number); };
    const struct {
        QStringView table;
        RowTest line;
        AmountColumn column;
        std::vector<std::string> found;
    } kopecks[] = {
        {u"g_173", line(350), c[4], {"173.1|0.01", "173.3|-0.01"}},
        {u"g_173", line(700), c[3], {"173.2|-0.01"}},
        {u"g2_173", line(350), c[2], {"173.3|0.01"}},
        {u"g2_173", line(700), c[2], {"173.4|0.01"}},
    };
    for (const auto& [table, where, column, found] : kopecks) {
        SCOPED_TRACE(table.toString().toStdString() + " " + column.name().toStdString());
        EXPECT_THAT(with_a_kopeck_more(folder, table, of_chapter, where, column, deviations),
                    testing::UnorderedElementsAreArray(found));
    }
}

// The first quarter: the school's forms of March saved by «Расчет всех отчетов», and its reference table 0503387, which
// that leaves to be calculated on its own, then 0503173 as its accountant makes it. «Расчет» gives the change from the
// balances, 12 000 on both sides, since the stock-take opened the year; the accountant puts it under reason 01 on the
// lines of the stores (080) and of the result (570), «Пересчитать итоги» carries it to the totals, and the table of
// reasons is calculated from it. The starter composition of forms does not make 0503173 quarterly, so the quarter's
// control takes its relations away and a kopeck more goes unseen; with «Кв. форма» ticked for it, the control finds
// nothing, and a kopeck more in a side's total or in its table of reasons is found by exactly the relations that read
// it.
TEST(BalanceChanges, TheFirstQuarterExplainsTheStockTakeAndAKopeckIsFound) {
    TestContext<MadeDemo> demo;
    const int school = demo::school.id, march = 3;
    demo.context.settings.qmembase.month_bas = march;
    // March is calculated from March's export.
    demo.context.workplace.dfoxusf = month_postings_folder_in(demo.files.path(), march);
    Context of_school = demo.context;
    of_school.settings.qmembud.inn_bud = demo::school.inn.toString();
    const std::optional<AllFormsRun> calculated = zapot_all_forms(of_school);
    glob_itog(demo.context, {.month = march,
                             .caller = Caller::start_up,
                             .ginn = demo::school.inn.toString(),
                             .calcform = true,
                             .calculated = calculated ? &calculated->reports : nullptr});
    const auto reference =
        make_report(demo.context, demo.context.forms().at(u"0503387"), {school, march, Caller::window});
    reference->load();
    ASSERT_TRUE(reference->calculate().done);
    ASSERT_TRUE(reference->save_click().done);

    const auto changes =
        make_report(demo.context, demo.context.forms().at(u"0503173_1"), {school, march, Caller::window});
    changes->load();
    ASSERT_TRUE(changes->calculate().done);
    for (const int line : {80, 570}) {
        const auto row = changes->rows().find(equals(col::str_num, line));
        ASSERT_TRUE(row);
        changes->edit(row->index(), c[4], Decimal(12'000));
    }
    changes->total();
    ASSERT_TRUE(changes->save_click().done);
    const auto reasons =
        make_report(demo.context, demo.context.forms().at(u"0503173_2"), {school, march, Caller::window});
    reasons->load();
    ASSERT_TRUE(reasons->calculate().done);
    ASSERT_TRUE(reasons->save_click().done);

    const Selection of_march{.organisations = {{school}}, .month = march};
    YearFolder& folder = demo.folder();
    EXPECT_THAT(
        lines_of(folder.read(u"g_173", of_march).filter([](ConstRow row) { return !row[c[3]].is_zero(); }),
                 {col::str_num, c[3], c[4]}),
        ElementsAre("80|12000|12000", "190|12000|12000", "350|12000|12000", "570|12000|12000", "700|12000|12000"));
    EXPECT_THAT(lines_of(folder.read(u"g2_173", of_march), {col::chet, c[2]}),
                ElementsAre(" Счета актива баланса, итого|12000", "010500000|12000",
                            " Счета пассива баланса, итого|12000", "040100000|12000"));

    // "label|deviation" of the quarter's formulas.
    const auto deviations = [&] {
        AskingSink sink(demo.dialogs);
        const ControlRequest request{
            .period = ControlPeriod::quarterly, .chosen = Organisations(folder, {school}).all(), .idmy = school};
        ControlRun run(demo.context, request, sink, ControlRun::Of::budget_reports);
        return lines_of(test_budget_formulas(run).rows.filter(is_deviation_row), {control_col::nfo, control_col::suma});
    };
    const auto line = [](int number) { return equals(col::str_num, number); };
    const auto plant = [&](QStringView table, const RowTest& where, const AmountColumn& column, const Decimal& by) {
        Table rows = folder.read(table, of_march);
        const auto row = rows.find(where);
        ASSERT_TRUE(row);
        (*row)[column] += by;
        folder.transact([&](Transaction& change) { change.replace(table, of_march, rows); });
    };
    plant(u"g_173", line(350), c[3], 0.01_dec);
    EXPECT_THAT(deviations(), IsEmpty());
    plant(u"g_173", line(350), c[3], -0.01_dec);

    Table composition = folder.read(u"klassot");
    for (Row form : composition) {
        if (form[TextColumn(u"form_num")].startsWith(u"0503173")) form[FlagColumn(u"kv_inc")] = true;
    }
    folder.transact([&](Transaction& change) { change.replace(u"klassot", {}, composition); });
    ASSERT_THAT(deviations(), IsEmpty());
    const struct {
        QStringView table;
        RowTest line;
        AmountColumn column;
        std::vector<std::string> found;
    } kopecks[] = {
        {u"g_173", line(350), c[3], {"173.1|-0.01"}},
        {u"g_173", line(700), c[4], {"173.2|0.01", "173.4|-0.01"}},
        {u"g2_173", line(350), c[2], {"173.3|0.01"}},
    };
    for (const auto& [table, where, column, found] : kopecks) {
        SCOPED_TRACE(table.toString().toStdString() + " " + column.name().toStdString());
        plant(table, where, column, 0.01_dec);
        EXPECT_THAT(deviations(), testing::UnorderedElementsAreArray(found));
        plant(table, where, column, -0.01_dec);
    }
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
