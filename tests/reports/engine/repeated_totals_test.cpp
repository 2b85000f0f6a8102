#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

// A form whose totals count how often they run: they put one total line under the details and say what it holds.
// Its save asks for fresh totals before it checks them, as many forms do.
class CountedTotals : public creport {
public:
    using creport::creport;

    int totals_run = 0;

private:
    FormDescription describe() const override {
        return {.columns = {key_column(col::kod, u"Код", 150), amount_column(col::c[4], u"Сумма")},
                .uni_key = {col::kod},
                .saving = {.checks_totals = true}};
    }
    Calculation from_postings() override {
        return Calculation::of(rows_of(rows().structure(), {col::kod, col::c[4]}, {"a|1", "b|2"}));
    }
    Table itog_click(Table rows, const Totals&) override {
        ++totals_run;
        rows.erase_if([](ConstRow row) { return row[col::calc_mark]; });
        const Decimal sum = rows.sum(col::c[4]);
        rows.append({{col::calc_mark, true}, {col::kod, "итого"}, {col::c[4], sum}});
        tell({"Итог: " + sum.to_string(2)});
        return rows;
    }
};

// A calculation, what happens after it, and the save, whose check and writing both want totals. The save totals again,
// once, only where the rows may no longer be what the calculation's totals made: the rows were edited, the scheme was
// read again, or a window's user could have changed other reports between the two clicks. Whatever is skipped, the
// save still says what the totals say. By hand: 1 + 2, or 1 + 5.
TEST_F(ReportsTest, TotalsRunOnceForRowsThatNothingHasChangedSince) {
    struct Case {
        const char* name;
        Caller caller;
        std::function<void(creport&)> between;
        int totals_at_save;
        const char* total;
    };
    const auto edit_b = [](creport& report) {
        const auto row = report.rows().find(equals(col::kod, "b"));
        report.edit(row->index(), col::c[4], 5);
    };
    const Case cases[] = {
        {"a batch", Caller::batch, {}, 0, "3.00"},
        {"an edited row", Caller::batch, edit_b, 1, "6.00"},
        {"the scheme read again", Caller::batch, [](creport& report) { report.update_voc(); }, 1, "3.00"},
        {"a window", Caller::window, {}, 1, "3.00"},
    };
    for (const Case& one : cases) {
        CountedTotals report(context, context.forms().at(u"0503184"), {school, march, one.caller});
        report.load();
        ASSERT_TRUE(report.calculate().done) << one.name;
        if (one.between) one.between(report);
        const int before_save = report.totals_run;
        const Outcome saved = report.save_click();
        ASSERT_TRUE(saved.done) << one.name;
        EXPECT_EQ(report.totals_run - before_save, one.totals_at_save) << one.name;
        ASSERT_EQ(saved.messages.size(), 1u) << one.name;
        EXPECT_EQ(saved.messages[0].text, QString("Итог: ") + one.total) << one.name;
        EXPECT_EQ(stored(u"mdoh_184").sum(col::c[4], equals(col::kod, "итого")).to_string(2), one.total) << one.name;
    }
}

// A form whose every calculated line falls below its reporting threshold: its totals leave nothing.
class AllBelowThreshold : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override {
        return {.columns = {key_column(col::kod, u"Код", 150), amount_column(col::c[4], u"Сумма")},
                .uni_key = {col::kod}};
    }
    Calculation from_postings() override {
        Calculation calculation = Calculation::of(rows_of(rows().structure(), {col::kod, col::c[4]}, {"a|1"}));
        calculation.notices = {"Расчёт формы 0503184 выполнен."};
        return calculation;
    }
    Table itog_click(Table rows, const Totals&) override {
        rows.erase_if([](ConstRow) { return true; });
        return rows;
    }
};

// The notice that the form was calculated is taken back when its totals leave no line: the user reads only that there
// is nothing to calculate.
TEST_F(ReportsTest, ACalculationThatItsTotalsLeaveEmptyTakesBackItsNotice) {
    AllBelowThreshold report(context, context.forms().at(u"0503184"), {school, march, Caller::window});
    report.load();
    report.calculate().show(dialogs);
    EXPECT_TRUE(report.rows().empty());
    EXPECT_THAT(dialogs.withdrawn, testing::Contains("Расчёт формы 0503184 выполнен."));
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("Для расчёта нет данных")));
}

}  // namespace
}  // namespace zelmina
