#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using testing::ElementsAre;

const std::string meals = "90120225304050000150", returns = "90121960010050000150", roads = "90120229999050000150";
const Columns movement_saved{col::ved, col::cst, col::kod, col::c[5], col::c[7], col::c[8], col::c[10]};
const Columns movement_shown{col::ved,  col::cst,   col::kod,   col::c[5], col::c[7],
                             col::c[8], col::c[10], col::c[12], col::id};
const TextColumn adm{u"adm"}, reason{u"c5"};
const FlagColumn f324_voc_adm1{u"voc_adm1"};

class Form324 : public ReportsTest {
protected:
    Form324() { put(u"pril6", {col::rasd, col::vid}, {"0702|244", "0409|244"}); }

    Outcome save(const QString& form_num, int org_id, Caller caller = Caller::window) {
        const auto report = open(form_num, org_id, caller);
        return report->save_click();
    }

    // The school's turnover file of March.
    void write_postings(const Columns& columns, const Lines& lines) const {
        Table rows = rows_of(Table(posting_fields()), columns, lines).select(columns);
        for (const auto& [column, usual] : {std::pair{col::inn, u"7700000001"_s}, {post::mes, u"03"_s}}) {
            rows.add_column(text_field(column, 12));
            rows.fill(column, usual);
        }
        write_dbf(turnover_file(files.postings_path(), "7700000001"), rows);
    }
};

// c12 = c5 + c7 - c8 + c9 - c10 + c11, by hand: 100 + 1000 - 700 = 400; 50 + 20 - 30 = 40; 10 - 10 = 0.
TEST_F(Form324, TheMovementIsTotalledByChapterUnderTheSchemesAdministrator) {
    set_scheme_options(u"templ324", "", "voc_adm");
    store(u"k1_324", school, movement_saved,
          {"812|02202R3040|" + meals + "|100|1000|700|0", "812|0220100000|" + returns + "|50|20|0|30",
           "813|0310100000|" + roads + "|0|10|10|0"});
    const auto report = open("0503324_1");
    EXPECT_THAT(lines_of(report->rows(), movement_shown),
                ElementsAre("|||150|1030|710|30|440|0", "812|||150|1020|700|30|440|0",
                            "812|0220100000|00021960010050000150|50|20|0|30|40|4",
                            "812|02202R3040|00020225304050000150|100|1000|700|0|400|0", "813|||0|10|10|0|0|0",
                            "813|0310100000|00020229999050000150|0|10|10|0|0|0"));
    EXPECT_EQ(report->rows().front()[col::k_name], "Движение целевых средств");
    EXPECT_EQ(report->rows()[1][col::k_name], "- по коду главы");

    context.settings.qmembud.ved_bud = "181";
    EXPECT_THAT(lines_of(open("0503324_1")->rows(), {col::c[12]}), testing::Each("0"));
}

TEST_F(Form324, ALineWithAnAmountAndNoCodeIsNotSaved) {
    store(u"k1_324", school, movement_saved, {"|02202R3040|" + meals + "|100|0|0|0", "812|||0|0|0|0"});
    const Outcome refused = save("0503324_1", school);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messages.at(0).text, "Ошибка заполнения КБК");
    const Outcome in_batch = save("0503324_1", school, Caller::batch);
    EXPECT_FALSE(in_batch.done);
    EXPECT_EQ(in_batch.soer, "(ош.КБК)");
    EXPECT_EQ(stored(u"k1_324").size(), 2u) << "as it was stored";

    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|0|0|0|0", "812||" + meals + "|0|0|0|0"});
    EXPECT_TRUE(save("0503324_1", school).done) << "lines without amounts need no codes";
}

// The outsider's krn is "0"; the chief administrator's code replaces the administrator as it is.
TEST_F(Form324, TheChiefAdministratorSumsTheOthers) {
    set_scheme_options(u"templ324", "voc_adm voc_adm1");
    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|100|1000|700|0"});
    store(u"k1_324", library, movement_saved, {"812|02202R3040|90220225304050000150|1|2|3|0"});
    store(u"k1_324", outsider, movement_saved, {"812|02202R3040|" + meals + "|5000|0|0|0"});
    save("0503324_1", school);
    const auto report = open("0503324_1", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), movement_shown),
                ElementsAre("812|02202R3040|" + meals + "|101|1002|703|0|400|0"));

    // The library of another kind of support counts all the same.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "2|7700000002|АУ|Библиотека|", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0"});
    const auto of_all_kinds = open("0503324_1", chief);
    of_all_kinds->calculate();
    EXPECT_THAT(lines_of(details_of(*of_all_kinds), movement_shown),
                ElementsAre("812|02202R3040|" + meals + "|101|1002|703|0|400|0"));
}

// Part 1 spent 700 under chapter 812 and 10 under 813; part 2 shows 700 and 5.
TEST_F(Form324, SpendingIsCheckedAgainstTheMovementAndTheKindsOfItsSections) {
    store(u"k1_324", school, movement_saved,
          {"812|02202R3040|" + meals + "|100|1000|700|0", "813|0310100000|" + roads + "|0|10|10|0"});
    save("0503324_1", school);
    store(u"k2_324", school, {adm, col::ved, col::rasd, col::cst, col::vid, col::c[4]},
          {"812|901|0702|02202R3040|244|400", "812|901|0702|02202R3040|244|300", "813|901|0409|0310100000|540|5",
           "813|901|1403|0310100000|540|0"});
    const auto report = open("0503324_2");
    EXPECT_THAT(lines_of(report->rows(), {adm, col::rasd, col::vid, col::c[4], col::id}),
                ElementsAre("|||705|4", "812|||700|0", "812|0702|244|700|0", "813|||5|4", "813|0409|540|5|1",
                            "813|1403|540|0|0"));

    folder().transact([](Transaction& change) { change.erase(u"k1_324", {}); });
    EXPECT_EQ(lines_of(open("0503324_2")->rows(), {col::id}).at(1), "4") << "no movement saved";
}

// Receipts 1000 leave 400 (40 %), 20 leave 40 (200 %), 1000 leave 50 (exactly 5 %), nothing received leaves 100.
TEST_F(Form324, TheReasonsListTheArticlesWhoseBalanceIsAboveTheSchemesShare) {
    store(u"k1_324", school, movement_saved,
          {"812|02202R3040|" + meals + "|100|600|500|0", "812|02202R3040|" + roads + "|0|400|200|0",
           "812|0220100000|" + returns + "|50|20|0|30", "812|0310100000|" + roads + "|50|1000|1000|0",
           "812|0410100000|" + roads + "|100|0|0|0", "813|0310100000|" + roads + "|-10|100|0|0"});
    save("0503324_1", school);
    const auto report = open("0503324_3");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::ved, col::cst, col::c[4], reason}),
                ElementsAre("812|0220100000|40|", "812|02202R3040|400|", "813|0310100000|90|"));

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messages.at(0).text, "Ошибка заполнения граф отчета");
    const auto in_batch = open("0503324_3", school, Caller::batch);
    in_batch->calculate();
    const Outcome saved = in_batch->save_click();
    EXPECT_TRUE(saved.done);
    EXPECT_EQ(saved.soer, "(ош.Граф)");
    EXPECT_EQ(stored(u"k3_324").size(), 3u);
}

// The postings give the movement's receipts and cash expense, the accountant the confirmed need, the balances
// restored and what is to be returned; a calculation again keeps these: 0 + 900 - 700 + 20 = 220 left.
TEST_F(Form324, WhatThePostingsDoNotGiveStaysWhenTheMovementIsCalculatedAgain) {
    using namespace post;
    set_scheme_options(u"templ324", "voc_adm", "voc_324");
    const std::string granted = "812 0702 02202R3040", subsidy = "20225304050000150";
    write_postings(
        {nd, nk, gsum, dopkod, adm, adm1, rasdd, rasdd1, dkd, dkd1, dkdr, rasddr, rasdr, cst, cstv, st},
        {"120211510|140210151|900|53040|901|901|" + subsidy + "|" + subsidy + "|" + granted + "|" + granted,
         "140220226|120211610|700|53040|901|901|||||" + granted + "|901" + subsidy + "|0702|0110100590|244|226"});
    store(u"k1_324", school, {col::ved, col::cst, col::kod, col::c[6], col::c[9], col::c[13]},
          {"812|02202R3040|901" + subsidy + "|50|20|220"});
    const Columns shown{col::c[6], col::c[7], col::c[8], col::c[9], col::c[12], col::c[13]};
    for (const Caller caller : {Caller::window, Caller::batch}) {
        const auto report = open("0503324_1", school, caller);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre("50|900|700|20|220|220"));
    }
}

// What the accountant gave as a balance's reason stays with its article when part 3 is calculated again, in the
// batch as in the window: 100 + 600 - 500 = 200 left of 600 (33 %); the new article, 100 of 100, has no reason yet.
TEST_F(Form324, AReasonGivenStaysWithItsArticleWhenTheReasonsAreCalculatedAgain) {
    const TextColumn reason_text{u"c6"};
    store(u"k1_324", school, movement_saved,
          {"812|02202R3040|" + meals + "|100|600|500|0", "812|0310100000|" + roads + "|0|100|0|0"});
    save("0503324_1", school);
    store(u"k3_324", school, {col::ved, col::cst, col::c[4], reason, reason_text},
          {"812|02202R3040|150|01|Экономия по результатам закупок"});

    const auto in_batch = open("0503324_3", school, Caller::batch);
    in_batch->calculate();
    const Outcome saved = in_batch->save_click();
    EXPECT_TRUE(saved.done);
    EXPECT_EQ(saved.soer, "(ош.Граф)") << "the new article lacks its reason";
    const Columns shown{col::ved, col::cst, col::c[4], reason, reason_text};
    EXPECT_THAT(lines_of(stored(u"k3_324"), shown),
                ElementsAre("812|02202R3040|200|01|Экономия по результатам закупок", "812|0310100000|100||"));

    const auto report = open("0503324_3");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::cst, reason}), ElementsAre("02202R3040|01", "0310100000|"));
}

// Columns 5 and 6 go on into the next month; what moved in the month does not, unless the scheme carries sums.
TEST_F(Form324, ANewReportTakesLastMonthsLinesWithTheirOpeningBalances) {
    store(u"k1_324", school, {col::ved, col::cst, col::kod, col::c[5], col::c[6], col::c[7]},
          {"812|02202R3040|" + meals + "|100|60|1000"}, march - 1);
    dialogs.will_answer("прошлого месяца", Answer::yes);
    const auto report = open("0503324_1");
    report->create();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::cst, col::c[5], col::c[6], col::c[7], col::c[12]}),
                ElementsAre("812|02202R3040|100|60|0|100"));

    set_scheme_options(u"templ324", "voc_sum");
    dialogs.will_answer("прошлого месяца с переносом сумм ?", Answer::yes);
    const auto carried = open("0503324_1");
    carried->create();
    EXPECT_THAT(lines_of(details_of(*carried), {col::c[5], col::c[7], col::c[12]}), ElementsAre("100|1000|1100"));
}

// In April "Создать отчет" offers the school's January, then its March, then the others' April, and takes the first
// one accepted: the library's codes, without its amounts.
TEST_F(Form324, ANewReportIsOfferedTheQuarterThenLastMonthThenTheOthersMonth) {
    context.settings.qmembase.month_bas = 4;
    const Columns saved{col::ved, col::cst, col::kod, col::c[5], col::c[7]};
    store(u"k1_324", school, saved, {"812|02202R3040|" + meals + "|100|1000"}, 1);
    store(u"k1_324", school, saved, {"812|02202R3040|" + meals + "|100|900"}, 3);
    store(u"k1_324", library, saved, {"813|0310100000|" + roads + "|5|6"}, 4);
    dialogs.will_answer("прошлого квартала?", Answer::no);
    dialogs.will_answer("прошлого месяца?", Answer::no);
    dialogs.will_answer("текущего месяца?", Answer::yes);
    const auto report = open("0503324_1");
    report->create();
    ASSERT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(dialogs.questions[0].text, "Сформировать отчет из данных прошлого квартала?");
    EXPECT_EQ(dialogs.questions[2].text, "Сформировать отчет из данных текущего месяца?");
    EXPECT_THAT(lines_of(details_of(*report), {col::org_id, col::ved, col::cst, col::c[5], col::c[7], col::c[12]}),
                ElementsAre(std::to_string(school) + "|813|0310100000|0|0|0"));
}

// A target article is picked with its name; a total line has no codes to pick.
TEST_F(Form324, ATargetArticleIsPickedWithItsName) {
    store(u"k1_324", school, movement_saved, {"812|0220100000|" + meals + "|100|0|0|0"});
    const auto report = open("0503324_1");
    EXPECT_EQ(report->replace_code(0, col::cst).messages.size(), 0u) << "a double click on a total does nothing";
    EXPECT_EQ(report->add_codes(0, col::cst).messages.at(0).text, "Выберите неитоговую строку");

    Table article{text_field(col::cst, 10), text_field(col::st_name, 254)};
    article.append({{col::cst, "02202R3040"}, {col::st_name, "Горячее питание"}});
    dialogs.will_pick(article);
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(2, col::cst);
    EXPECT_EQ(dialogs.pick_requests.at(0).form_voc, "FVoc_Cst");
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::cst, col::k_name, col::c[5]}),
                ElementsAre("812|02202R3040|Горячее питание|100"));
}

// Last December's balances under target articles that this year's classifier lacks are all that the picker offers,
// found under the school as last year's folder knows it: its balance of 300 under 0990000000 and of 40 under
// 0880000000, not the article that is still in the classifier, nor one that closed the year at 0, nor the archive's.
TEST_F(Form324, TheArticlesOfferedAreThoseOfLastDecembersBalancesThatTheClassifierLacks) {
    const QString last_path = make_folder(year_folder_in(files.path(), ZELMINA_YEAR - 1));
    context.settings.qmembase.puthpg_bas = last_path;
    YearFolder last_year(last_path, {.durable = false});
    const auto had = [&](QStringView table, const Columns& columns, const Lines& lines) {
        const Table rows = rows_of(folder().structure(table), columns, lines);
        last_year.transact([&](Transaction& change) {
            change.create(table, folder().structure(table));
            change.replace(table, {}, rows);
        });
    };
    had(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|БД", "8|7700000003|БД"});
    had(u"k1_324", {col::org_id, col::month_n, col::calc_mark, col::cst, col::k_name, col::c[12]},
        {"7|12|F|0990000000|Ремонт школ|300", "7|12|F|0880000000|Учебники|40", "7|12|F|02202R3040|Питание|500",
         "7|12|F|0770000000|Спорт|0", "7|12|T|||840", "7|11|F|0660000000|Ноябрь|5", "8|12|F|0550000000|Архив|9"});
    put(u"statya", {col::cst, col::st_name}, {"02202R3040|Горячее питание"});
    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|100|0|0|0"});

    const auto report = open("0503324_1");
    dialogs.will_pick(Table{text_field(col::cst, 10)});
    report->replace_code(2, col::cst);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    ASSERT_TRUE(dialogs.pick_requests[0].rows);
    EXPECT_THAT(lines_of(*dialogs.pick_requests[0].rows, {col::cst, col::st_name}),
                testing::UnorderedElementsAre("0990000000|Ремонт школ", "0880000000|Учебники"));

    put(u"statya", {col::cst, col::st_name},
        {"02202R3040|Горячее питание", "0990000000|Ремонт школ", "0880000000|Учебники"});
    dialogs.will_pick(std::nullopt);
    open("0503324_1")->replace_code(2, col::cst);
    EXPECT_FALSE(dialogs.pick_requests.at(1).rows) << "with nothing missing the classifier itself is offered";
}

// A target article is printed under all three parts of its classifier's name, in part 1 as in part 2; a line
// without an article keeps its own name.
TEST_F(Form324, ATargetArticleIsPrintedUnderItsWholeName) {
    const ColumnName st_name2{u"st_name2"};
    put(u"statya", {col::cst, col::st_name, col::st_name1, st_name2},
        {"02202R3040|Субсидии на организацию|бесплатного горячего питания|обучающихся"});
    const std::string whole = "Субсидии на организацию бесплатного горячего питания обучающихся";
    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|100|0|0|0"});
    const auto movement = open("0503324_1");
    EXPECT_THAT(lines_of(movement->print_proc(movement->rows()).tables.at(0), {col::cst, col::k_name}),
                ElementsAre("|Движение целевых средств", "|- по коду главы", "02202R3040|" + whole));

    store(u"k2_324", school, {adm, col::ved, col::rasd, col::cst, col::vid, col::c[4]},
          {"812|901|0702|02202R3040|244|100"});
    const auto spending = open("0503324_2");
    EXPECT_EQ(lines_of(spending->print_proc(spending->rows()).tables.at(0), {col::eco_name}).back(), whole);
}

// An empty part 2 takes a line for each expense code chosen, under the kind "000" while the scheme keeps no kinds.
TEST_F(Form324, CodesChosenForAnEmptySpendingAreItsLines) {
    set_scheme_options(u"templ324", "", "voc_vid");
    const auto report = open("0503324_2");
    const Table codes =
        table_of({text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3)},
                 {"901|0702|02202R3040|244", "901|0409|0310100000|540"});
    dialogs.will_pick(codes);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes();
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::org_id, col::ved, col::rasd, col::cst, col::vid}),
                ElementsAre(std::to_string(school) + "|901|0409|0310100000|000",
                            std::to_string(school) + "|901|0702|02202R3040|000"));
}

// The options of the whole scheme are in every line: without part 1's line, part 2 reads them from the first line
// there is, and keeps the kind of expense of a code chosen.
TEST_F(Form324, WithoutPartOnesSchemeLineTheOptionsOfTheWholeSchemeStillHold) {
    set_scheme_options(u"templ324", "voc_vid");
    folder().transact([](Transaction& change) { change.erase(u"templ324", {.where = equals(col::rasdel, 1)}); });
    const auto report = open("0503324_2");
    dialogs.will_pick(
        table_of({text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3)},
                 {"901|0702|02202R3040|244"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes();
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::rasd, col::vid}), ElementsAre("901|0702|244"));
}

// With lines of the month saved, "Создать отчет" on an emptied part makes nothing and asks nothing.
TEST_F(Form324, ANewReportIsNotMadeOverASavedOne) {
    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|100|0|0|0"}, march - 1);
    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|100|0|0|0"});
    const auto report = open("0503324_1");
    report->remove_row(2);
    report->total();
    ASSERT_TRUE(details_of(*report).empty());
    report->create();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(details_of(*report).empty());
}

// The batch marks part 3 only where a line with a balance lacks its reason: a report that is whole is no error.
TEST_F(Form324, TheBatchMarksTheReasonsOnlyWhereOneIsMissing) {
    store(u"k3_324", school, {col::ved, col::cst, col::c[4], reason}, {"812|02202R3040|400|01"});
    const Outcome whole = save("0503324_3", school, Caller::batch);
    EXPECT_TRUE(whole.done);
    EXPECT_EQ(whole.soer, "");
    store(u"k3_324", school, {col::ved, col::cst, col::c[4], reason}, {"812|02202R3040|400|01", "812|0310100000|5|"});
    const Outcome lacking = save("0503324_3", school, Caller::batch);
    EXPECT_TRUE(lacking.done);
    EXPECT_EQ(lacking.soer, "(ош.Граф)");
}

// 100 + 1000 - 700 + 50 - 30 + 20 = 440 left; a January of 2016 drops what came, went and was restored, and column
// 13: 100 - 30 + 20 = 90.
TEST_F(Form324, TheMovementOfJanuary2016KeepsOnlyItsBalancesAndReturns) {
    const Columns saved{col::ved,  col::cst,  col::kod,   col::c[5],  col::c[7],
                        col::c[8], col::c[9], col::c[10], col::c[11], col::c[13]};
    const Columns shown{col::c[7], col::c[8], col::c[9], col::c[13], col::c[12]};
    const struct {
        int year, month;
        std::string line;
    } cases[] = {{2016, 1, "0|0|0|0|90"}, {2016, 2, "1000|700|50|80|440"}, {2017, 1, "1000|700|50|80|440"}};
    for (const auto& one : cases) {
        context.settings.qmembase.god_bas = one.year;
        context.settings.qmembase.month_bas = one.month;
        store(u"k1_324", school, saved, {"812|02202R3040|" + meals + "|100|1000|700|50|30|20|80"}, one.month);
        EXPECT_THAT(lines_of(details_of(*open("0503324_1")), shown), ElementsAre(one.line))
            << one.year << "-" << one.month;
    }
}

// Without a line of part 1 in the scheme the grand total has no name and no income code keeps its administrator.
TEST_F(Form324, AMovementWithoutItsSchemeLineKeepsNoAdministrators) {
    set_scheme_options(u"templ324", "voc_adm");
    folder().transact([](Transaction& change) { change.erase(u"templ324", {.where = equals(col::rasdel, 1)}); });
    store(u"k1_324", school, movement_saved, {"812|02202R3040|" + meals + "|100|0|0|0"});
    const auto report = open("0503324_1");
    EXPECT_EQ(report->rows().front()[col::k_name], "");
    EXPECT_EQ(lines_of(details_of(*report), {col::kod}).at(0), "000" + meals.substr(3));
}

// Without a line of part 3 in the scheme the share is 0: 10 left of 100 is listed; nothing left, 10 short of nothing
// (-50 + 100 - 60) and 30 left of nothing received are not.
TEST_F(Form324, WithoutItsSchemeLineTheReasonsListEveryBalanceOfWhatCame) {
    folder().transact([](Transaction& change) { change.erase(u"templ324", {.where = equals(col::rasdel, 3)}); });
    store(u"k1_324", school, movement_saved,
          {"812|0110100000|" + meals + "|0|100|90|0", "812|0210100000|" + meals + "|0|100|100|0",
           "812|0310100000|" + meals + "|-50|100|60|0", "812|0410100000|" + meals + "|30|0|0|0"});
    save("0503324_1", school);
    const auto report = open("0503324_3");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::cst, col::c[4]}), ElementsAre("0110100000|10"));
}

// Without the first five digits both articles are 00000R3040: 400 + 300 = 700. Part 2 leaves an empty article
// empty; part 3 makes it 00000.
TEST_F(Form324, ArticlesWithoutTheirProgrammeAreTotalledTogether) {
    set_scheme_options(u"templ324", "voc_null");
    store(u"k2_324", school, {adm, col::ved, col::rasd, col::cst, col::vid, col::c[4]},
          {"812|901|0702|02202R3040|244|400", "812|901|0702|03102R3040|244|300", "812|901|0702||244|5"});
    EXPECT_THAT(lines_of(open("0503324_2")->rows(), {adm, col::cst, col::c[4]}),
                ElementsAre("||705", "812||705", "812||5", "812|00000R3040|700"));

    store(u"k3_324", school, {col::ved, col::cst, col::c[4], reason},
          {"812|02202R3040|400|01", "812|03102R3040|300|01", "812||5|01"});
    EXPECT_THAT(lines_of(open("0503324_3")->rows(), {col::ved, col::cst, col::c[4], reason}),
                testing::UnorderedElementsAre("812|00000R3040|700|01", "812|00000|5|01"));
}

// Without the first five digits an article's share is that of the whole target: under 812, 10 left of 1000 and 90
// of 100 are 100 of 1100, 9 %, above the scheme's 5 %; under 813, 0 of 1000 and 9 of 10 are 9 of 1010, under 1 %.
TEST_F(Form324, TheReasonsWeighATargetWithoutItsProgrammeWhole) {
    set_scheme_options(u"templ324", "voc_null");
    store(u"k1_324", school, movement_saved,
          {"812|02202R3040|" + meals + "|0|1000|990|0", "812|03102R3040|" + meals + "|0|100|10|0",
           "813|02202R3040|" + roads + "|0|1000|1000|0", "813|03102R3040|" + roads + "|0|10|1|0"});
    save("0503324_1", school);
    const auto report = open("0503324_3");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::ved, col::cst, col::c[4], reason}), ElementsAre("812|00000R3040|100|"));
}

// Part 2's scheme line keeps no administrators: totals leave an empty one empty, or give it the chief administrator's
// code 901 where the scheme says so; the chief administrator's sum makes every one "000", the empty one too.
TEST_F(Form324, SpendingWithoutAdministratorsKeepsAnEmptyOneUntilItIsSummed) {
    const auto section_2 = equals(col::rasdel, 2);
    set_option(u"templ324", scheme_col::voc_adm, false, section_2);
    set_option(u"templ324", f324_voc_adm1, false, section_2);
    const Columns spending{adm, col::ved, col::rasd, col::cst, col::vid, col::c[4]};
    store(u"k2_324", school, spending, {"812|901|0702|02202R3040|244|400", "812||0702|02202R3040|244|5"});
    EXPECT_THAT(lines_of(details_of(*open("0503324_2")), {col::ved, col::c[4]}), ElementsAre("|5", "000|400"));

    set_option(u"templ324", f324_voc_adm1, true, section_2);
    EXPECT_THAT(lines_of(details_of(*open("0503324_2")), {col::ved, col::c[4]}), ElementsAre("000|400", "901|5"));

    set_option(u"templ324", f324_voc_adm1, false, section_2);
    store(u"k2_324", library, spending, {"812|902|0702|02202R3040|244|20"});
    const auto report = open("0503324_2", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::ved, col::c[4]}), ElementsAre("000|425"));
}

}  // namespace
}  // namespace zelmina
