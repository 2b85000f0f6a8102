// 0503761, the separate subdivisions: merged subdivisions, the total last, the save's checks and the carry-over.

#include "reports/engine/batch.h"
#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "support/folders.h"

namespace zelmina {
namespace {

using col::c;

// The seventh column holds text on this form, so it is declared apart from the amounts in `c`.
constexpr TextColumn reasons{u"c7"};
// The order of the cells in the rows below: name, code, four counts, then the reasons. A row
// ending in a bare `|` has no reasons.
const Columns subdivisions{col::k_name, col::kod, c[3], c[4], c[5], c[6], reasons};

class Form761 : public ReportsTest {};

TEST_F(Form761, LikeSubdivisionsMergeAndTheTotalComesAfterEveryName) {
    // The two rows of Филиал add up, 10 + 1 = 11 in the first count, while the reasons are not
    // joined: the last row's text stays. By name alone Всего would come first, so it is line
    // number 2 that keeps the total at the end.
    store(u"g_761", school, subdivisions,
          {"Ясли|02|5|5|6|6|", "Филиал|01|10|9|12|11|набор", "Филиал|01|1|1|1|1|перевод"});
    EXPECT_THAT(lines_of(open("0503761")->rows(), subdivisions + Columns{col::str_num}),
                ElementsAre("Филиал|01|11|10|13|12|перевод|1", "Ясли|02|5|5|6|6||1", "Всего||16|15|19|18||2"));
}

// The figures are people: printed as they are, in thousands of roubles or not, under the unit of persons.
TEST_F(Form761, TheStaffIsPrintedInPersons) {
    // 1500 would show any scaling to thousands, which would leave 1.5 or a rounded figure.
    store(u"g_761", school, subdivisions, {"Филиал|01|10|9|12|1500|"});
    const auto report = open("0503761");
    for (const bool thousands : {false, true}) {
        SCOPED_TRACE(thousands);
        const PreparedPrint print =
            prepare_print(*report, report->rows(), report->print_units({.thousands = thousands}));
        EXPECT_THAT(lines_of(print.tables.at(0), {col::k_name, c[3], c[6]}),
                    ElementsAre("Филиал|10|1500", "Всего|10|1500"));
        EXPECT_EQ(print.texts.at(25), "человек");
        EXPECT_EQ(print.texts.at(okei_text), "792");
    }
}

TEST_F(Form761, StaffWithoutANameOrCodeIsRefusedInTheWindowAndSavedInABatch) {
    // One subdivision without staff, staff of 7 with neither name nor code, and a blank row. Only
    // the second breaks the rule.
    store(u"g_761", school, subdivisions, {"Филиал|01|0|0|0|0|", "||0|0|0|7|", "||0|0|0|0|"});
    const auto report = open("0503761");
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Не заполнены графы 1 или 2");

    // The batch works on the stored rows, saves in spite of the same fault and reports it as a
    // mark beside the INN.
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503761")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(ош.Граф)");
    // A subdivision named but without staff is kept; an empty row is not.
    EXPECT_THAT(lines_of(stored(u"g_761"), {col::k_name, c[6]}), ElementsAre("|7", "Филиал|0", "Всего|7"));
}

TEST_F(Form761, TheConsolidationSumsBySubdivisionCode) {
    // The school's stored total is marked as calculated. Were it summed with the details, the
    // result would be 21 instead of 10 + 1 = 11.
    store(u"g_761", school, subdivisions + Columns{col::calc_mark},
          {"Филиал|01|10|10|10|10||F", "Всего||10|10|10|10||T"});
    store(u"g_761", library, subdivisions, {"Отделение|01|1|1|1|1|"});
    store(u"g_761", outsider, subdivisions, {"Филиал|01|100|100|100|100|"});
    const auto report = open("0503761", chief);
    report->calculate();
    // Rows are matched by code 01 although their names differ, and one name is kept, here the
    // library's. The outsider's 100 stays out.
    EXPECT_THAT(lines_of(report->rows(), {col::k_name, col::kod, c[3], reasons}),
                ElementsAre("Отделение|01|11|", "Всего||11|"));

    // An organisation of another kind of support counts as well.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "2|7700000002|БД|Библиотека|", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0",
         "6|7700000006|ПДД|Музей|"});
    // The museum adds 3 under the same code: 11 + 3 = 14, and its name replaces the earlier one.
    store(u"g_761", 6, subdivisions, {"Фонды|01|3|0|0|0|"});
    const auto with_museum = open("0503761", chief);
    with_museum->calculate();
    EXPECT_THAT(lines_of(with_museum->rows(), {col::k_name, col::kod, c[3]}), ElementsAre("Фонды|01|14", "Всего||14"));
}

// The members' forms of the month are gone: the sum made of them before goes too.
TEST_F(Form761, AConsolidationWithoutMembersFormsEmptiesTheSum) {
    store(u"g_761", chief, subdivisions + Columns{col::calc_mark},
          {"Филиал|01|10|10|10|10||F", "Всего||10|10|10|10||T"});
    // The member's form belongs to the month before, so it must not serve as data for this one.
    store(u"g_761", school, subdivisions, {"Филиал|01|10|10|10|10|"}, march - 1);
    const auto report = open("0503761", chief);
    // Shows that the old sum was loaded, so that the empty rows below are the work of the
    // calculation.
    ASSERT_EQ(report->rows().size(), 2u);
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Для расчёта нет данных"));
}

TEST_F(Form761, ANewRowKeepsTheOrganisationAndLineOfTheCurrentOneButNotBesideTheTotal) {
    store(u"g_761", school, subdivisions, {"Филиал|01|1|1|1|1|"});
    const auto report = open("0503761");
    ASSERT_EQ(report->rows().size(), 2u);
    report->add_row(1);
    EXPECT_EQ(report->rows().size(), 2u) << "the total is current";
    report->add_row(0);
    ASSERT_EQ(report->rows().size(), 3u);
    EXPECT_THAT(lines_of(report->rows(), {col::org_id, col::str_num, col::k_name, col::kod, c[3]}),
                ElementsAre("1|1|Филиал|01|1", "1|1|||0", "1|2|Всего||1"));
}

TEST_F(Form761, ANewReportCarriesLastDecembersStaffAtTheEnd) {
    const StarterFolder before;
    YearFolder last_year(before.year_path(), {.durable = false});
    last_year.transact([&](Transaction& change) {
        // The organisation had another id last year; the INN is what ties it to this year's.
        change.replace(u"org", {},
                       rows_of(folder().structure(u"org"), {col::id, col::inn, col::plat_mark}, {"8|7700000001|БД"}));
        // Only Филиал qualifies: Склад ended December with no staff, and the row of Ясли is
        // September's.
        change.replace(u"g_761", {},
                       rows_of(folder().structure(u"g_761"), Columns{col::org_id, col::month_n} + subdivisions,
                               {"8|12|Филиал|01|1|2|12|11|набор", "8|12|Склад|03|4|4|0|0|", "8|9|Ясли|04|1|1|1|1|"}));
    });
    context.settings.qmembase.puthpg_bas = before.year_path();
    // The answer is queued first because `create` asks before it carries anything over.
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503761");
    report->create();
    // The closing 12 and 11 become the opening counts, and the closing ones restart at zero. The
    // reasons are carried along.
    EXPECT_THAT(lines_of(report->rows(), subdivisions), ElementsAre("Филиал|01|12|11|0|0|набор", "Всего||12|11|0|0|"));
}

}  // namespace
}  // namespace zelmina
