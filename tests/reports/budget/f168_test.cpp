// 0503168, the movement of non-financial assets.

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/settlements.h"
#include "reports/engine/batch.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr TextColumn str_voc{u"str_voc"};
const Columns movement{col::str_num, c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
const Columns shown{col::str_num, c[4], c[5], c[8], c[11], col::id};

Lines lines_numbered(const Table& rows, const std::vector<int>& numbers, const Columns& columns = shown) {
    return lines_of(rows.filter([&](ConstRow row) { return std::ranges::count(numbers, row[col::str_num]) > 0; }),
                    columns);
}

class Form168 : public ReportsTest {
protected:
    void keep_last_year(const Lines& lines, const Lines& organisations = {"1|7700000001|ВР", "7|7700000001|БД"}) {
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, organisations);
        last_year_.put(u"g_268", {col::org_id, col::month_n, col::str_num, c[11], col::calc_mark}, lines);
    }

private:
    StarterContext last_year_;
};

TEST_F(Form168, ClosedColumnsMoveTotalsAndBalancesAreMadeByTheMask) {
    store(u"g_268", school, movement,
          {"11|100|30|10|5|20|5|3", "12|50|0|0|0|10|0|0", "13|0|-5|0|0|0|0|0", "14|0|10|8|4|0|0|0", "15|0|0|0|0|2|2|1",
           // depreciation: what is entered as received goes to the disposals, which hold its net change
           "51|20|4|1|1|3|1|1", "151|0|-2|0|0|0|0|0", "800|5|2|0|0|1|0|0"});
    const auto report = open("0503168");
    EXPECT_THAT(lines_numbered(report->rows(), {10, 11, 12, 13, 14, 15, 50, 51, 150, 151, 800}),
                ElementsAre("10|150|35|32|153|0", "11|100|30|20|110|0", "12|50|0|10|40|0", "13|0|-5|0|-5|4",
                            "14|0|10|0|10|1", "15|0|0|2|-2|2", "50|20|0|7|27|0", "51|20|0|7|27|0", "150|0|-2|0|-2|0",
                            "151|0|-2|0|-2|0", "800|5|2|1|6|0"));
    EXPECT_THAT(lines_numbered(report->rows(), {10, 51}, {col::str_num, c[6], c[7], c[9], c[10]}),
                ElementsAre("10|18|9|7|4", "51|0|0|0|0"));
}

// A month whose postings give nothing to the form, and a sum whose members saved nothing, leave none of the figures
// saved before, and the window says that there was nothing to calculate from.
TEST_F(Form168, ACalculationFromNothingLeavesNoSavedFigure) {
    Table postings = rows_of(Table(posting_fields()), {post::nd, post::nk, post::gsum}, {"130211000|120211000|5"});
    postings.fill(post::mes, "3");
    postings.fill(col::inn, "7700000001");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), postings);
    for (const int organisation : {chief, school}) {
        store(u"g_268", organisation, movement, {"11|100|30|10|5|20|5|3"});
        const auto report = open("0503168", organisation);
        report->calculate().show(dialogs);
        EXPECT_TRUE(report->rows().empty()) << organisation;
        EXPECT_THAT(dialogs.messages, Contains(HasSubstr("Для расчёта нет данных"))) << organisation;
        dialogs.messages.clear();
    }
}

TEST_F(Form168, ALineToBeSpreadIsNotSavedFromTheWindowButABatchSavesAndListsIt) {
    set_option(u"templ268", ColumnName(u"flag"), true, equals(col::str_num, 70));
    store(u"g_268", school, movement, {"70|10|0|0|0|0|0|0"});
    const Outcome refused = open("0503168")->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].title, "Запись не может быть осуществлена");
    EXPECT_EQ(refused.messages[0].text, "Выделенные суммы должны быть расписаны по строкам");

    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503168")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(Расписать суммы по забалансу)");
    EXPECT_EQ(stored(u"g_268").first(c[11], equals(col::str_num, 70)), 10);
}

// Negative receipts (4) from which 0503125 excludes something (8), negative disposals with an exclusion (9), and on a
// line to be spread receipts that its parts do not make (8 again): each fault adds its own digit.
TEST_F(Form168, AnExclusionFromNegativeMovementIsAFaultOfItsOwn) {
    set_option(u"templ268", ColumnName(u"flag"), true, equals(col::str_num, 70));
    store(u"g_268", school, movement + Columns{ColumnName(u"ckor5"), ColumnName(u"ckor6")},
          {"70|0|-10|0|0|-2|0|0|5|3", "80|0|-10|0|0|0|0|0|5|0", "140|0|-10|0|0|0|0|0|0|0"});
    EXPECT_THAT(lines_numbered(open("0503168")->rows(), {70, 80, 140}),
                ElementsAre("70|0|-10|-2|-8|4889", "80|0|-10|0|-10|48", "140|0|-10|0|-10|4"));
}

// A line that keeps the larger of its own movement and its parts' keeps its own exclusions: 100 of its own against
// the 30 of its parts, and the 20 excluded from it, not the 30 excluded from them.
TEST_F(Form168, ALineThatKeepsTheLargerKeepsItsOwnExclusions) {
    set_option(u"templ268", col::znak, QString(">="), equals(col::str_num, 10));
    store(u"g_268", school, movement + Columns{ColumnName(u"ckor5"), ColumnName(u"ckor6")},
          {"10|100|0|0|0|0|0|0|20|5", "11|30|0|0|0|0|0|0|30|0"});
    EXPECT_THAT(lines_numbered(open("0503168")->rows(), {10, 11},
                               {col::str_num, c[4], ColumnName(u"ckor5"), ColumnName(u"ckor6")}),
                ElementsAre("10|100|20|5", "11|30|30|0"));
}

TEST_F(Form168, TheSumLeavesOutWhatTheMembersHandedEachOther) {
    put(u"templ25", {col::str_num, col::chet, z_168, z_1681, FlagColumn(u"voc_kons")},
        {"10|130404000|-130404000|-130404000|T", "540|||"});
    const Columns settlement{f_chet, col::chet, korrch, kod_ppp, debit, credit, i168};
    store(u"m_125", school, settlement,
          {"130404000|130404310|110134310|901|30|80|F", "130404000|130404310|110134310|901|1000|1000|T",
           // no member reports line 12, which these would reduce
           "130404000|130404310|110132310|901|7|7|F"});
    store(u"g_268", school, movement, {"14|0|200|100|0|50|40|0"});
    store(u"g_268", library, movement, {"14|0|100|0|0|0|0|0"});
    store(u"g_268", outsider, movement, {"14|0|1000|0|0|0|0|0"});

    const auto report = open("0503168", chief);
    report->calculate();
    const Columns excluded{col::str_num, c[5], c[6], c[8], c[9], c[11], ColumnName(u"ckor5"), ColumnName(u"ckor6")};
    EXPECT_THAT(lines_numbered(report->rows(), {12, 14}, excluded),
                ElementsAre("12|0|0|0|0|0|0|0", "14|220|20|20|10|200|-80|-30"));

    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    context.settings.qmembud.kodb_bud = "901";
    context.rebuild_forms();
    const auto budgets = open("0503168", chief);
    budgets->calculate();
    EXPECT_THAT(lines_numbered(budgets->rows(), {14}, excluded), ElementsAre("14|300|100|50|40|250|0|0"));
}

// The financial body's budget sums the chapters' consolidated reports: what a chapter's members handed each other the
// chapter has left out already, and the budget leaves out only what a member settled with a party of another chapter.
// Of the school's chapter 901 the 30 and 80 stay; the library, of chapter 992, received 5 and handed over 7 to a
// party of 901. 5: 200 + 100 - 5 = 295; 6: 100 - 5 = 95; 8: 50 - 7 = 43; 9: 40 - 7 = 33; 11: 295 - 43 = 252.
TEST_F(Form168, TheBudgetLeavesOutNothingThatAChapterSettledInside) {
    put(u"templ25", {col::str_num, col::chet, z_168, z_1681, FlagColumn(u"voc_kons")},
        {"10|130404000|-130404000|-130404000|T", "540|||"});
    put(u"org", {col::id, col::inn, col::plat_mark, kod_ppp, ColumnName(u"krn")},
        {"1|7700000001|БД|901|", "2|7700000002|БД|992|", "3|7700000003|БД||0", "4|901|БД||0"});
    const Columns settlement{f_chet, col::chet, korrch, kod_ppp, debit, credit};
    store(u"m_125", school, settlement, {"130404000|130404310|110134310|901|30|80"});
    store(u"m_125", library, settlement, {"130404000|130404310|110134310|901|7|5"});
    store(u"g_268", school, movement, {"14|0|200|100|0|50|40|0"});
    store(u"g_268", library, movement, {"14|0|100|0|0|0|0|0"});
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    context.settings.qmembud.kodb_bud = "901";
    context.rebuild_forms();

    const auto report = open("0503168", chief);
    report->calculate();
    const Columns excluded{col::str_num, c[5], c[6], c[8], c[9], c[11], ColumnName(u"ckor5"), ColumnName(u"ckor6")};
    EXPECT_THAT(lines_numbered(report->rows(), {14}, excluded), ElementsAre("14|295|95|43|33|252|-5|-7"));
}

// A member that consolidates its own members saves what it excluded; the sum above it excludes only what it finds
// itself, and nothing where it finds nothing.
TEST_F(Form168, TheSumTakesNoMembersExclusions) {
    const Columns saved = movement + Columns{ColumnName(u"ckor5"), ColumnName(u"ckor6")};
    store(u"g_268", school, saved, {"14|0|-20|0|0|-10|0|0|-80|-30"});
    store(u"g_268", library, saved, {"14|0|100|0|0|40|0|0|-5|-7"});
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    context.settings.qmembud.kodb_bud = "901";
    context.rebuild_forms();
    const auto report = open("0503168", chief);
    report->calculate();
    // 5: -20 + 100 = 80; 8: -10 + 40 = 30; 11: 0 + 80 - 30 = 50; no exclusion, so no fault either.
    EXPECT_THAT(lines_numbered(report->rows(), {14},
                               {col::str_num, c[5], c[8], c[11], ColumnName(u"ckor5"), ColumnName(u"ckor6"), col::id}),
                ElementsAre("14|80|30|50|0|0|0"));
}

TEST_F(Form168, ANewFormOpensWithLastDecembersClosingBalances) {
    set_option(u"templ268", ColumnName(u"str_num0"), QString("011,013-014"), equals(col::str_num, 12));
    keep_last_year({"7|12|11|110|F", "7|12|13|5|F", "7|12|14|2|F", "7|12|10|117|T", "1|12|11|999|F"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503168");
    report->create();
    EXPECT_THAT(
        lines_numbered(report->rows(), {10, 11, 12, 13, 14}),
        ElementsAre("10|230|0|0|230|0", "11|110|0|0|110|0", "12|113|0|0|113|0", "13|5|0|0|5|0", "14|2|0|0|2|0"));
}

// Of a list, only the first line after a minus is subtracted; a later minus is read as a mere separator.
TEST_F(Form168, ALastYearListSubtractsOnlyItsFirstLineAfterAMinus) {
    set_option(u"templ268", ColumnName(u"str_num0"), QString("011-013-014"), equals(col::str_num, 12));
    keep_last_year({"7|12|11|110|F", "7|12|13|5|F", "7|12|14|2|F"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503168");
    report->create();
    // 110 of line 11 and 2 of line 14, less 5 of line 13.
    EXPECT_THAT(lines_numbered(report->rows(), {12}, {col::str_num, c[4]}), ElementsAre("12|107"));
}

// The question comes only when last December holds a closing balance on a line that is no total; without one, or
// without the organisation in last year's directory, the form opens blank and nothing is said.
TEST_F(Form168, ANewFormAsksOnlyWhenLastDecemberHoldsBalances) {
    struct Case {
        const char* name;
        Lines last_year;
        Lines organisations = {"1|7700000001|ВР", "7|7700000001|БД"};
    };
    const Case cases[] = {{"only totals and noughts", {"7|12|10|117|T", "7|12|11|0|F", "7|11|11|50|F"}},
                          {"another organisation's lines", {"1|12|11|110|F"}},
                          {"nothing at all", {}},
                          {"not in last year's directory", {"7|12|11|110|F"}, {"7|7700000099|БД"}}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        keep_last_year(one.last_year, one.organisations);
        dialogs.messages.clear();
        const auto report = open("0503168");
        report->create();
        EXPECT_THAT(dialogs.messages, testing::IsEmpty());
        EXPECT_FALSE(report->rows().empty());
        EXPECT_FALSE(report->rows().any([](ConstRow row) { return !row[c[4]].is_zero(); }));
    }
}

// The row that the user is on chooses the property printed: on a line of the treasury its balance section and its
// off-balance section 3.1, on any other line those of the property in operational management.
TEST_F(Form168, PrintsTheTreasuryWhenTheUserIsOnItsLines) {
    store(u"g_268", school, movement, {"11|100|0|0|0|0|0|0"});
    const auto report = open("0503168");
    const auto printed_on = [&](int rasdel) {
        const auto line = report->rows().find(equals(col::rasdel, rasdel));
        if (!line) throw std::logic_error("no line of the section");
        report->point_at(line->index());
        return report->print_proc(report->rows());
    };
    const auto sections = [](const Table& rows) { return lines_of(rows.distinct({col::rasdel}), {col::rasdel}); };
    // The starter scheme has no off-balance lines of the treasury: its section 3.1 prints empty.
    const Printout treasury = printed_on(2);
    EXPECT_EQ(treasury.texts.at(61), "3.1.  Движение материальных ценностей имущества казны  на забалансовых счетах");
    EXPECT_THAT(sections(treasury.tables[0]), IsEmpty());
    EXPECT_THAT(sections(treasury.tables[1]), ElementsAre("2"));
    EXPECT_THAT(sections(treasury.tables[2]), IsEmpty());
    for (const int rasdel : {1, 3}) {
        const Printout own = printed_on(rasdel);
        EXPECT_EQ(own.texts.at(61), "3. Движение материальных ценностей на забалансовых счетах");
        EXPECT_THAT(sections(own.tables[0]), ElementsAre("1"));
        EXPECT_THAT(sections(own.tables[1]), IsEmpty());
        EXPECT_THAT(sections(own.tables[2]), ElementsAre("3"));
    }
}

TEST_F(Form168, PrintsOnlyTheLinesOfASubSection) {
    store(u"g_268", school, movement, {"11|100|0|0|0|0|0|0"});
    const auto report = open("0503168");
    const auto line = report->rows().find(equals(col::str_num, 11));
    ASSERT_TRUE(line);
    report->point_at(line->index());
    Table shown = report->rows();
    const Table all = report->print_proc(shown).tables[0];
    ASSERT_TRUE(all.any(equals(col::str_num, 11)));
    shown.update(equals(col::str_num, 11), [](Row row) { row[IntColumn(u"prasd")] = 0; });
    const Table printed = report->print_proc(shown).tables[0];
    EXPECT_EQ(printed.size(), all.size() - 1);
    EXPECT_FALSE(printed.any(equals(col::str_num, 11)));
}

TEST_F(Form168, AnImportFrom1CKeepsTheSavedReportOnceAndMovesItsLinesFrom490) {
    store(u"g_268", school, movement, {"11|100|0|0|0|0|0|0"});
    const auto report = open("0503168");
    Table imported = report->rows().structure();
    imported.append({{str_voc, QString("011")}, {c[4], 5}});
    imported.append({{str_voc, QString("800")}, {ColumnName(u"kont5"), 7}, {c[6], 2}, {c[8], 3}});
    const ImportOptions options{.source = ImportSource::one_c_other, .keep_existing = true};
    ImportPreview preview{.rows = imported};
    hooks_of(*report).import_preview(preview, options);
    EXPECT_THAT(lines_of(preview.rows, {str_voc, c[5], c[6], c[8], c[11]}), ElementsAre("011|0|0|0|0", "800|7|0|2|3"));

    report->take_imported(preview.rows, options);
    report->total();
    EXPECT_THAT(lines_numbered(report->rows(), {11}), ElementsAre("11|105|0|0|105|0"));
}

TEST_F(Form168, AnOlderPackageWithoutPrintedCodesTakesThemFromTheScheme) {
    const auto report = open("0503168");
    Table imported = report->rows().structure();
    imported.append({{col::str_num, 14}, {c[4], 5}});
    ImportPreview preview{.rows = imported};
    hooks_of(*report).import_preview(preview, {});
    EXPECT_THAT(lines_of(preview.rows, {str_voc, col::str_num}), ElementsAre("014|14"));
}

}  // namespace
}  // namespace zelmina
