// 0503773: the institution's balance lines in the columns of the report's kind of support.

#include "calc/columns.h"
#include "reports/engine/registry.h"
#include "reports/support/reports_test.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

Lines calculated(DemoContext& demo, int org_id) {
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {org_id, 12, Caller::batch});
    report->load();
    report->calculate();
    return lines_of(report->rows().filter([](ConstRow row) { return row[col::str_num] <= 30; }),
                    {col::str_num, c[1], c[2], c[3]});
}

TEST(InstitutionBalanceChanges, TakeTheColumnOfTheKindAndTheSeparatingBalanceWhenThereIsOne) {
    DemoContext demo(demo::Role::culture_house);
    const int state_task = demo::culture_house.id, own_income = demo::culture_house.id + 1;
    // The balance is kept under the row of the state task.
    demo.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[3], c[4], c[5]},
             {"9|12|10|1|100|7", "9|12|20|0|30|2", "10|12|10|0|900|900"});
    EXPECT_THAT(calculated(demo, state_task), ElementsAre("10|0|100|100", "20|0|30|30", "30|0|70|70"));
    EXPECT_THAT(calculated(demo, own_income), ElementsAre("10|0|7|7", "20|0|2|2", "30|0|5|5"));

    demo.put(u"k_830", {col::org_id, col::month_n, col::str_num, c[4]}, {"9|12|10|555"});
    EXPECT_THAT(calculated(demo, state_task), ElementsAre("10|0|555|555", "20|0|0|0", "30|0|555|555"));
}

// The grid shows a line by its printed code, as the balance does, and keeps its number out of sight.
TEST(InstitutionBalanceChanges, TheGridShowsEachLineByItsPrintedCode) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[4]}, {"9|12|10|100"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {demo::culture_house.id, 12});
    report->load();
    report->calculate();
    std::vector<std::string> keys;
    for (const ReportColumn& column : report->description().columns) {
        if (column.is_shown && !column.is_amount) keys.push_back(column.field.name().toStdString());
    }
    EXPECT_THAT(keys, ElementsAre("bal_name", "chet", "str_kod"));
    EXPECT_THAT(
        lines_of(report->rows().filter([](ConstRow row) { return row[col::str_num] <= 30; }), {col::str_kod, c[2]}),
        ElementsAre("010|100", "020|0", "030|100"));
}

// "Расчет" gives every line what the balances say: a reason typed before is gone, and the change is again to be
// explained.
TEST(InstitutionBalanceChanges, ACalculationTakesTheLinesAfreshWithoutTheReasonsTypedBefore) {
    DemoContext demo(demo::Role::culture_house);
    const int state_task = demo::culture_house.id;
    demo.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[4]}, {"9|12|10|100"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {state_task, 12});
    report->load();
    report->calculate();
    const auto line_10 = [&] {
        return lines_of(report->rows().filter(equals(col::str_num, 10)), {c[2], c[3], c[4], c[6], col::id});
    };
    report->edit(report->rows().find(equals(col::str_num, 10))->index(), c[4], Decimal(60));
    report->edit(report->rows().find(equals(col::str_num, 10))->index(), c[6], Decimal(40));
    report->total();
    EXPECT_THAT(line_10(), ElementsAre("100|100|60|40|0"));

    report->calculate();
    EXPECT_THAT(line_10(), ElementsAre("100|100|0|0|1"));
}

// Without a balance of either year "Расчет" still gives every line, as "Создать отчет" does, for the changes to be
// typed by hand.
TEST(InstitutionBalanceChanges, WithoutABalanceACalculationGivesEveryLine) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"templ773", {col::str_num, col::str_kod, col::rasdel, col::maska, col::bal_name},
             {"10|010|1|9999999|Основные средства", "20|020|1|9999999|Материальные запасы"});
    demo.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[4]}, {});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {demo::culture_house.id, 12});
    report->load();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[1], c[2], c[3]}), ElementsAre("10|0|0|0", "20|0|0|0"));
}

// Each amount has its letter of the mask but the reasons typed in column 6; an import from the accounting programs
// finds the lines by their printed codes.
TEST(InstitutionBalanceChanges, MaskEachColumnAndImportByPrintedCodes) {
    DemoContext demo(demo::Role::culture_house);
    const int state_task = demo::culture_house.id;
    demo.put(u"templ773", {col::str_num, col::str_kod, col::rasdel, col::maska, col::bal_name},
             {"10|010|1|99x99x9|Основные средства", "20|020|1|9999999|Материальные запасы"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {state_task, 12});
    report->load();
    const Table read = rows_of(report->rows(), {col::str_kod, col::str_num, c[1], c[2], c[3], c[6], c[7], c[8]},
                               {"10|0|1|4|3|3|0|8", "20|0|1|1|0|0|0|0"});
    report->take_imported(read, {.source = ImportSource::one_c});
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::rasdel, c[1], c[2], c[3], c[6], c[7], c[8]}),
                ElementsAre("10|1|1|4|0|3|0|8", "20|1|1|1|0|0|0|0"));

    // Криста's rows keep their own line numbers.
    report->take_imported(read, {.source = ImportSource::krista});
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[1]}), ElementsAre("10|0", "20|0"));
}

// Without any balance a change typed by hand stays, and is marked when the reasons do not make it up and when it is
// not the difference of the balances; once a balance is there, the change is that difference on every line.
TEST(InstitutionBalanceChanges, AChangeTypedWithoutBalancesStaysAndIsMarked) {
    DemoContext demo(demo::Role::culture_house);
    const std::string state_task = std::to_string(demo::culture_house.id);
    demo.put(u"templ773", {col::str_num, col::str_kod, col::rasdel, col::maska, col::bal_name},
             {"10|010|1|9999999|Основные средства", "20|020|1|9999999|Материальные запасы", "30|030|1|9999999|Вложения",
              "40|040|1|9999999|Дебиторы"});
    demo.put(u"g_773", {col::org_id, col::month_n, col::str_num, col::rasdel, c[3], c[4], c[7]},
             {state_task + "|12|10|1|5|5|0", state_task + "|12|20|1|5|0|0", state_task + "|12|30|1|0|1|2",
              state_task + "|12|40|1|0|0|0"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {demo::culture_house.id, 12});
    report->load();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[1], c[2], c[3], col::id}),
                ElementsAre("10|0|0|5|8", "20|0|0|5|18", "30|0|0|0|1", "40|0|0|0|0"));

    report->edit(0, c[1], Decimal(2));
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[1], c[2], c[3], col::id}),
                ElementsAre("10|2|0|-2|1", "20|0|0|0|0", "30|0|0|0|1", "40|0|0|0|0"));
}

// The sums of the linked lines replace the amounts of a line of totals, under "=" as under no sign; a line that is no
// total keeps what was entered on it, even under "=". The institution's scheme links a line to its totals in six
// passes: a total that adds into another only in the sixth still reaches it.
TEST(InstitutionBalanceChanges, OnlyALineOfTotalsTakesTheSumsOfItsLines) {
    const struct {
        IntColumn link;  // the second link of the scheme's lines
        Lines scheme, saved, shown;
    } cases[] = {
        {col::itog[1],
         {"10|010|1|9999999|Основные средства||F|30|50", "20|020|1|9999999|Амортизация||F|30|50",
          "30|030|1|9999999|Остаточная стоимость|=|F|0|0", "50|050|1|9999999|Итого|=|T|0|0"},
         {"12|10|1|1", "12|20|1|2", "12|30|1|7", "12|50|1|9"},
         {"10|1", "20|2", "30|7", "50|3"}},
        {col::itog[5],
         {"10|010|1|9999999|Основные средства||F|50|0", "20|020|1|9999999|Амортизация||F|-50|0",
          "50|050|1|9999999|Остаточная стоимость||T|0|60", "60|060|1|9999999|БАЛАНС||T|0|0"},
         {"12|10|1|9", "12|20|1|2"},
         {"10|9", "20|2", "50|7", "60|7"}},
    };
    for (const auto& [link, scheme, saved, shown] : cases) {
        SCOPED_TRACE(link.name().toStdString());
        DemoContext demo(demo::Role::culture_house);
        demo.put(u"templ773",
                 {col::str_num, col::str_kod, col::rasdel, col::maska, col::bal_name, col::znak, col::calc_mark,
                  col::itog[0], link},
                 scheme);
        Lines rows;
        for (const std::string& row : saved) rows.push_back(std::to_string(demo::culture_house.id) + "|" + row);
        demo.put(u"g_773", {col::org_id, col::month_n, col::str_num, col::rasdel, c[4]}, rows);
        auto report =
            make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {demo::culture_house.id, 12});
        report->load();
        EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[4]}), testing::ElementsAreArray(shown));
    }
}

// Column 1 is last December's balance in last year's folder, read under the institution's row of the state task there:
// the lines that the scheme lists by four digits, less the one after the first minus. Reporting for 2018, last
// year's line 6250 counts with its sign reversed.
TEST(InstitutionBalanceChanges, LastDecembersLinesMakeColumnOne) {
    DemoContext demo(demo::Role::culture_house);
    const int state_task = demo::culture_house.id;
    demo.put(u"templ773", {col::str_num, col::str_kod, col::rasdel, col::maska, col::bal_name, TextColumn(u"str_num0")},
             {"10|010|1|9999999|Основные средства|01000200-0150", "20|020|1|9999999|Резервы|6250"});
    demo.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[4]}, {});

    const QString path = make_folder(year_folder_in(demo.files.path(), ZELMINA_YEAR - 1));
    demo.context.settings.qmembase.puthpg_bas = path;
    YearFolder then(path, {.durable = false});
    const Table december =
        rows_of(demo.folder().structure(u"k_730"), {col::org_id, col::month_n, col::str_num, c[8]},
                {std::to_string(state_task) + "|12|100|1000", std::to_string(state_task) + "|12|150|300",
                 std::to_string(state_task) + "|12|200|20", std::to_string(state_task) + "|12|6250|5",
                 std::to_string(state_task) + "|11|100|9"});
    then.transact([&](Transaction& change) {
        change.create(u"k_730", december);
        change.create(u"org", demo.folder().read(u"org"));
    });
    const auto column_1 = [&] {
        auto report = make_report(demo.context, *demo.context.forms().find_report(u"g_773"), {state_task, 12});
        report->load();
        report->calculate();
        return lines_of(report->rows(), {col::str_num, c[1]});
    };
    EXPECT_THAT(column_1(), ElementsAre("10|720", "20|5"));  // 1000 + 20 - 300

    demo.context.settings.qmembase.god_bas = 2018;
    EXPECT_THAT(column_1(), ElementsAre("10|720", "20|-5"));
}

// A founder that does not sum its institutions' forms shows the change of its own balances, and of its institutions'
// forms their reasons alone: without a balance of its own its change is nought, which the reasons then do not make up.
class InstitutionBalanceChangesOfMembers : public ReportsTest {};

TEST_F(InstitutionBalanceChangesOfMembers, TheFounderTakesTheReasonsOfItsMembersAndNotTheirChange) {
    store(u"g_773", school, {col::rasdel, col::str_num, c[1], c[2], c[3], c[4], c[6]}, {"1|10|100|150|50|30|20"});
    const auto report = make_report(context, context.forms().at(u"0503773_1"_s), {chief, march, Caller::window});
    report->load().show(dialogs);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {c[1], c[2], c[3], c[4], c[6], col::id}),
                ElementsAre("0|0|0|30|20|1"));
}

// A founder that sums its institutions' forms takes every column of their lines; without any saved form of theirs
// it still has every line of the scheme, at nought.
TEST_F(InstitutionBalanceChangesOfMembers, TheFounderThatSumsTheFormsTakesAllTheirColumns) {
    set_scheme_options(u"templ773", "voc_kons");
    const Columns saved{col::rasdel, col::str_num, c[1], c[2], c[3], c[4], c[6]};
    const auto line_10 = [&] {
        const auto report = make_report(context, context.forms().at(u"0503773_1"_s), {chief, march, Caller::window});
        report->load().show(dialogs);
        report->calculate().show(dialogs);
        EXPECT_EQ(report->rows().size(), folder().read(u"templ773").size());
        return lines_of(report->rows().filter(equals(col::str_num, 10)), {c[1], c[2], c[3], c[4], c[6], col::id});
    };
    store(u"g_773", school, saved, {"1|10|100|150|50|30|20"});
    store(u"g_773", library, saved, {"1|10|1|2|1|1|0"});
    store(u"g_773", outsider, saved, {"1|10|1000|1000|0|0|0"});
    EXPECT_THAT(line_10(), ElementsAre("101|152|51|31|20|0"));

    put(u"g_773", {col::org_id}, {});
    EXPECT_THAT(line_10(), ElementsAre("0|0|0|0|0|0"));
}

}  // namespace
}  // namespace zelmina
