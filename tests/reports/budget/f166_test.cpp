/*
 * Checks that form 0503166 turns budget execution lines into one line per programme and activity
 * with a total below, and that those lines survive editing, saving, printing and export. A fixture
 * stores a programme directory and one execution report; the tests add or replace tables, open the
 * report and compare its rows as pipe-separated text. Whatever a calculation reads has to be
 * stored before it runs. A closing test follows the same path on the demo data, where the
 * execution report must be calculated and saved before the programme report.
 */
#include "app/row_terms.h"
#include "calc/columns.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/export_by_description.h"
#include "reports/engine/reason_texts.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::st_name;
using reason_col::c6;

// In the expected rows this is c[4] less c[5], the part of the plan not executed: 1000 - 850 =
// 150.
constexpr AmountColumn c60{u"c60"};
// The order here is the order of the cells in each row stored under it, so moving a column shifts
// the meaning of those literals.
const Columns from_127{col::rasd, col::cst, col::vid, col::plan, col::fact, col::calc_mark};
const Columns form{st_name, col::cst, col::k_name, col::k_name1, col::c[4], col::c[5], c60, c6};
// The mark comes last, so a stored row ends in F for a detail line and T for a total.
const Columns marked = form + Columns{col::calc_mark};
const Columns shown{st_name, col::cst, col::k_name, col::c[4], col::c[5], c60};

class ProgrammeExecution : public ReportsTest {
protected:
    // Runs before each test, so a test that wants other programmes or figures stores its own over
    // or beside these.
    ProgrammeExecution() {
        // The two flags act separately: voc_fed decides whether a programme enters the
        // calculation, voc_166 whether its name is taken from here. The second programme has only
        // the latter and so must not appear in the report.
        put(u"statya1", {col::cst, col::k_name, col::k_name1, FlagColumn(u"voc_fed"), FlagColumn(u"voc_166")},
            {"0110200000|Подпрограмма «Здоровое питание»|школьников|T|T",
             "0110100000|Подпрограмма «Общее образование»||F|T"});
        // An article belongs to the programme that shares its first five characters, the rest
        // being zeros: 01102L3040 and 0110200010 both fall under 0110200000, while 0110100590
        // falls under 0110100000.
        store(u"kras_127", school, from_127,
              {"0702|01102L3040|244|600|450|F", "0702|0110200010|244|400|400|F", "0702|0110100590|111|5000|4000|F",
               "|||6000|4850|T"});
    }
};

// The directory's k_name arrives in the report's st_name; the report's own k_name, the activity,
// stays empty until someone enters it.
TEST_F(ProgrammeExecution, EachMarkedProgrammeIsOneLineOfItsArticlesPlanAndExecution) {
    const auto report = open("0503166");
    report->calculate();
    // 600 + 400 approved, 450 + 400 executed; the unmarked programme and the total of 0503127 stay out.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("Подпрограмма «Здоровое питание»|0110200000||1000|850|150", "Всего|||1000|850|150"));
}

// A budget reports from its 0503117, whatever its 0503127 holds.
TEST_F(ProgrammeExecution, ABudgetTakesItsProgrammesFromItsExecutionOfTheBudget) {
    // The figures differ from the fixture's 1000 and 850 on purpose: a result of 70 and 30 shows
    // which of the two reports was read.
    store(u"mras_117", school, from_127, {"0702|0110200010|244|70|30|F", "|||70|30|T"});
    consolidate_as_budget();
    const auto report = open("0503166");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("Подпрограмма «Здоровое питание»|0110200000||70|30|40", "Всего|||70|30|40"));
}

TEST_F(ProgrammeExecution, WithoutAMarkedProgrammeNothingIsCalculatedAndTheUserIsTold) {
    put(u"statya1", {col::cst, FlagColumn(u"voc_fed")}, {"0410100000|T"});
    store(u"g_166", school, form, {"|0210100000|Выдача книг||10|10|0|"});
    const auto report = open("0503166");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), {col::cst}), ElementsAre("0210100000"));
    EXPECT_THAT(dialogs.messages, testing::Contains(testing::HasSubstr("не обнаружено отмеченных")));
}

// Opening alone merges and totals here; nothing is calculated. Lines merge on code and activity,
// c60 is worked out anew from the merged sums, not added up from the saved noughts, and the saved
// total of 999 gives way to 150 + 30 = 180.
TEST_F(ProgrammeExecution, LinesOfOneCodeAndActivityMergeAndAnUnexplainedDeviationIsRed) {
    store(u"g_166", school, marked,
          {"Старое имя|0110200000|Питание||100|60|0||F", "Новое имя|0110200000|Питание|1|50|50|0|Экономия|F",
           "|0110100000|Ремонт||30|0|0||F", "Всего||||999|999|999||T"});
    const auto report = open("0503166");
    // The later line gives the name, the continuation and the reason; 150 - 110 = 40 is not executed.
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("|0110100000|Ремонт||30|0|30|", "Новое имя|0110200000|Питание|1|150|110|40|Экономия",
                            "Всего||||180|110|70|"));
    const auto reason = std::ranges::find(report->description().columns, c6, &ReportColumn::field);
    // Rows are addressed by position, so the calls below rely on the order asserted above: the
    // unexplained 30, the explained 40, the total.
    const auto red = [&](std::size_t row) { return reason->colours.front().when(report->rows()[row]); };
    EXPECT_TRUE(red(0));
    EXPECT_FALSE(red(1)) << "explained";
    EXPECT_FALSE(red(2)) << "a total";
}

// Articles are first reduced to their programme, so the school's 100 and the library's 20 meet in
// one line of 120, with 90 + 20 = 110 executed. The library's line of noughts leaves no line, and
// the outsider's 1000 is not added.
TEST_F(ProgrammeExecution, TheChiefAdministratorSumsItsRecipientsByProgrammeAndKeepsItsOwnReasons) {
    store(u"g_166", school, marked, {"Питание|0110200010|Обеды||100|90|10||F", "Всего||||100|90|10||T"});
    store(u"g_166", library, marked, {"Питание|01102L3040|Обеды||20|20|0||F", "Питание|0110200010|Завтраки||0|0|0||F"});
    store(u"g_166", outsider, marked, {"Питание|0110200010|Обеды||1000|0|1000||F"});
    // Supplies the reason alone: its noughts do not replace the sum. It finds its line by
    // programme and activity.
    store(u"g_166", chief, marked, {"|0110200000|Обеды||0|0|0|Поставщик сорвал сроки|F"});
    const auto report = open("0503166", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("Питание|0110200000|Обеды||120|110|10|Поставщик сорвал сроки", "Всего||||120|110|10|"));
}

// The chief administrator's reason wins over the school's on the line both have. The library's
// line has no counterpart there, so it keeps its own reason.
TEST_F(ProgrammeExecution, TheSumKeepsAMembersReasonWhereTheChiefAdministratorHasNotSavedTheLine) {
    store(u"g_166", school, marked, {"Питание|0110200010|Обеды||100|90|10|Поздняя поставка|F"});
    store(u"g_166", library, marked, {"Кружки|0110300010|Робототехника||50|20|30|Нет преподавателя|F"});
    store(u"g_166", chief, marked, {"|0110200000|Обеды||0|0|0|Поставщик сорвал сроки|F"});
    const auto report = open("0503166", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), form),
                ElementsAre("Питание|0110200000|Обеды||100|90|10|Поставщик сорвал сроки",
                            "Кружки|0110300000|Робототехника||50|20|30|Нет преподавателя", "Всего||||150|110|40|"));
}

// In month 2 the member's saved 100 and 90 are ignored, and the lines come from the chief
// administrator's own execution report: 80 - 60 = 20.
TEST_F(ProgrammeExecution, OutOfTheReportMonthTheChiefAdministratorReportsItsOwnProgrammes) {
    store(u"g_166", school, marked, {"Питание|0110200010|Обеды||100|90|10||F"}, 2);
    store(u"kras_127", chief, from_127, {"0702|0110200010|244|80|60|F"}, 2);
    // The month is part of the request, so the report is made and loaded by hand here.
    const auto report = make_report(context, context.forms().at(u"0503166"), {chief, 2, Caller::window});
    report->load();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("Подпрограмма «Здоровое питание»|0110200000||80|60|20", "Всего|||80|60|20"));
}

TEST_F(ProgrammeExecution, TheSaveCleansTheReasonAndThePrintShowsWholeNames) {
    put(u"dop_cl", {col::cst, col::k_name, col::k_name1}, {"0110200000|Региональная программа|«Питание»"});
    const auto report = open("0503166");
    report->calculate();
    report->edit(0, col::k_name, u"Горячее питание"_s);
    report->edit(0, col::k_name1, u"учеников 1-4 классов"_s);
    // On saving, the tab is dropped without a space in its place and each ampersand becomes a
    // double quote.
    report->edit(0, c6, u"Карантин\tв &школе&"_s);
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_166").filter(is_detail), {c6}), ElementsAre("Карантинв \"школе\""));

    // The answer decides which programme name is printed: no keeps the report's, yes takes both
    // name parts from dop_cl joined by a space. The activity is joined from its two parts in the
    // same way.
    dialogs.will_answer("длинные наименования", Answer::no);
    const Table plain = report->print_proc(report->rows()).tables.front();
    EXPECT_THAT(lines_of(plain, {st_name, col::k_name}),
                ElementsAre("Подпрограмма «Здоровое питание»|Горячее питание учеников 1-4 классов", "Всего|"));
    dialogs.will_answer("длинные наименования", Answer::yes);
    const Table named = report->print_proc(report->rows()).tables.front();
    EXPECT_EQ(named.front()[st_name], u"Региональная программа «Питание»"_s);
}

// Where `statya1` gives no names, a programme's name comes from the regional codes, and the lines picked so stay
// under the target article of the line they were picked on, which no one can type.
TEST_F(ProgrammeExecution, NamesPickedFromTheRegionalCodesKeepTheArticleOfTheirLine) {
    const TextColumn kod_dop{u"kod_dop"};
    // With voc_fed set and voc_166 not, the programme is still calculated but its line has no
    // name.
    put(u"statya1", {col::cst, col::k_name, FlagColumn(u"voc_fed"), FlagColumn(u"voc_166")},
        {"0110200000|Подпрограмма «Здоровое питание»|T|F"});
    put(u"dop_cl", {col::cst, kod_dop, col::k_name, col::calc_mark},
        {"0410100000|77|Питание детей-сирот|F", "0410100000|78|Питание в лагерях|F"});
    const auto report = open("0503166");
    report->calculate();
    dialogs.will_pick(folder().read(u"dop_cl"));
    dialogs.will_answer("Изменить схему", Answer::yes);
    report->add_codes(0, st_name);
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Dop");
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {st_name, col::cst, kod_dop, col::k_name, col::c[4]}),
                testing::UnorderedElementsAre("|0110200000|||1000", "Питание детей-сирот|0110200000|77||0",
                                              "Питание в лагерях|0110200000|78||0"));

    // Where `statya1` names the programmes, a line picked from it keeps the regional code of its line.
    put(u"statya1", {col::cst, col::k_name, FlagColumn(u"voc_fed"), FlagColumn(u"voc_166")},
        {"0110200000|Подпрограмма «Здоровое питание»|T|T"});
    // Looked up afresh, because the lines added above have changed the positions.
    const std::size_t regional = report->rows().find(equals(kod_dop, u"78"_s))->index();
    dialogs.will_pick(folder().read(u"statya1"));
    dialogs.will_answer("Изменить схему", Answer::yes);
    report->add_codes(regional, col::cst);
    // The line picked on stays, and the new one beside it has the same regional code.
    EXPECT_EQ(report->rows().filter(equals(kod_dop, u"78"_s)).size(), 2u);
    EXPECT_TRUE(report->rows().any(
        [&](ConstRow row) { return row[kod_dop] == u"78"_s && row[st_name] == u"Подпрограмма «Здоровое питание»"_s; }));
}

TEST_F(ProgrammeExecution, ItsExportTableComesBackAsItWasAndKeysystemsGetsNoTotal) {
    const auto report = open("0503166");
    report->calculate();
    report->edit(0, c6, u"Экономия"_s);
    const Lines before = lines_of(report->rows(), form);
    KeysystemsExport run;
    // The report has two rows, a programme and the total, so a size of one means the total was
    // dropped.
    EXPECT_EQ(keysystems_layout(*report, export_table(*report), run).size(), 1u);
    EXPECT_EQ(after_its_export(*report, form), before);
}

// The export by the descriptions that bind the table leaves the total out; the package keeps it with its mark.
TEST_F(ProgrammeExecution, ItsExportByDescriptionGoesWithoutTheTotal) {
    // The last two cells tie the table to its description: prog matches the tablename prog.dbf,
    // and cnd_166 the XML file written next.
    put(u"fil_kris", {ColumnName(u"imf1"), ColumnName(u"imf2"), ColumnName(u"shablon")}, {"ef166|prog|cnd_166"});
    write_file(files.year_path() + "/cnd_166.xml",
               "<table tablename=\"prog.dbf\">\n\t<f tablefieldname=\"cst\" type=\"String10\">\n"
               "\t<f tablefieldname=\"c4\" type=\"Double\">\n\t<f tablefieldname=\"c5\" type=\"Double\">\n");
    const auto report = open("0503166");
    report->calculate();
    Table exported = export_table(*report);
    EXPECT_THAT(lines_of(exported, {col::cst, col::c[4], col::calc_mark}), ElementsAre("0110200000|1000|F", "|1000|T"));
    exported.add_column(text_field(col::lic_ch, 20));  // which the descriptions' layout leads with
    EXPECT_THAT(lines_of(export_by_description(*report, "f166", exported).value(), {col::cst, col::c[4], col::c[5]}),
                ElementsAre("0110200000|1000|850"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The demo's school serves hot meals under a programme that the federal budget co-finances.
TEST(ProgrammeExecutionOnTheDemo, TheSchoolReportsItsMealsUnderTheirProgramme) {
    DemoContext school(demo::Role::school);
    ScriptedDialogs dialogs;
    school.context.workplace.dialogs = &dialogs;
    school.context.rebuild_forms();
    // Each call makes a new report, so the second one sees the first only through what was saved.
    const auto made = [&](const QString& form) {
        auto report = make_report(school.context, school.context.forms().at(form), {demo::school.id, 12});
        report->load();
        report->calculate();
        return report;
    };
    // Must come first: the programme lines are calculated from the saved execution report.
    ASSERT_TRUE(made("0503127_r")->save_click().done);
    const auto report = made("0503166");
    const Table lines = report->rows().filter(is_detail);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()[col::cst], u"0110200000"_s);
    EXPECT_THAT(lines.front()[st_name].toStdString(), testing::HasSubstr("горячего питания"));
    // Relations are checked instead of sums, so the demo's amounts can change without breaking the
    // test.
    EXPECT_GT(lines.front()[col::c[5]], 0);
    EXPECT_GE(lines.front()[col::c[4]], lines.front()[col::c[5]]);
    // The total is the last row, and with a single detail line its unexecuted part must equal that
    // line's.
    EXPECT_EQ(report->rows().back()[c60], lines.front()[col::c[4]] - lines.front()[col::c[5]]);
}

}  // namespace
}  // namespace zelmina
