// 0503775, sections 1 and 2: the obligations that an institution has taken and not executed.

#include "reports/engine/batch.h"
#include "reports/engine/cell_marks.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn kodbk{u"kodbk"}, inn{u"inn_775"}, kod_name{u"kod_name"}, arisen{u"c3"}, due{u"c4"};
constexpr TextColumn niveau{u"niveau"};
constexpr IntColumn limit{u"limit"}, rasdeln{u"rasdeln"};

const Columns entered{col::rasdel, col::chet, kodbk, c[2], arisen, due, inn, col::k_name, col::kod, kod_name};
const Columns shown{col::rasdel, col::chet, kodbk, c[2], inn, col::id};
const std::string works = "90100000000000000244";
const std::string complete = "|032026|062026|7701000001|Альфа|11|Срок договора";

class Form775 : public ReportsTest {
protected:
    Lines items(const creport& report, const Columns& columns = entered) {
        return lines_of(report.rows().filter(equals(col::calc_mark, false)), columns);
    }
    // The threshold of both sections at the level of the test's folder, a municipal district.
    void threshold_of(int amount) {
        set_option(u"templ775", niveau, QString("05"));
        set_option(u"templ775", limit, amount);
    }
};

TEST_F(Form775, EqualRowsMergeAndEachAccountAndTheFormAreTotalled) {
    store(u"g1_775", school, entered,
          {"2|150211226|" + works + "|100" + complete, "2|150211226|" + works + "|50" + complete,
           "2|150211226|" + works + "|30.5|022026|062026|7701000002|Бета|11|Срок договора",
           // a KOSGU that goes with no kind of expense, an account of another kind and without its KOSGU
           "2|150211211|" + works + "|20" + complete, "2|250211226|" + works + "|1" + complete,
           "2|150211000|" + works + "|2" + complete});
    const auto report = open("0503775_1");
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|150211000|" + works + "|2|7701000001|83", "2|150211000|Итого по коду счета:|2||0",
                            "2|150211211|" + works + "|20|7701000001|8", "2|150211211|Итого по коду счета:|20||0",
                            "2|150211226|" + works + "|30.5|7701000002|0", "2|150211226|" + works + "|150|7701000001|0",
                            "2|150211226|Итого по коду счета:|180.5||0", "2|250211226|" + works + "|1|7701000001|3",
                            "2|250211226|Итого по коду счета:|1||0", "3|150211000||0||0", "9|Всего||203.5||0"));
    EXPECT_EQ(report->rows().back()[TextColumn(u"maska")], "99xxxxxx");
    EXPECT_EQ(report->rows()[0][TextColumn(u"maska")], "99999999");
    EXPECT_EQ(report->print_proc(report->rows()).tables.at(0)[4][arisen], "02.2026");
}

// The letters point at what an obligation lacks; a month "00" passes, a thirteenth month and years outside 1950 to
// 2200 do not, nor an INN of twelve characters.
TEST_F(Form775, LettersPointAtTheCellsThatAreWrong) {
    const std::pair<std::string, std::string> cases[] = {
        {"|002026|122200|7701000001|Альфа|11|Срок", ""}, {"|132026|012201|7701000001|Альфа|11|Срок", "AB"},
        {"|031949||770100000112|Альфа|11|Срок", "ABC"},  {"|032026|062026|||11|", "CDF"},
        {"|*032026|062026|7701000001|Альфа||Срок", "E"},
    };
    for (const auto& [rest, letters] : cases) {
        store(u"g1_775", school, entered, {"2|150211226|" + works + "|10" + rest});
        const auto report = open("0503775_1");
        EXPECT_EQ(cell_marks(report->rows()[0]), QString::fromStdString(letters)) << rest;
    }
    // The star of a date of origin is marked once, and goes.
    const auto report = open("0503775_1");
    EXPECT_THAT(items(*report, {arisen, col::id}), ElementsAre("032026|4", "|0"));
    report->total();
    EXPECT_THAT(items(*report, {arisen, col::id}), ElementsAre("032026|0", "|0"));
}

// At or below the threshold an obligation is not reported: the calculation leaves it out, and one typed in is marked
// and not checked.
TEST_F(Form775, TheThresholdLeavesOutSmallObligations) {
    threshold_of(100);
    store(u"g1_775", school, entered,
          {"2|150211226|" + works + "|100|012026|||||", "2|150211226|" + works + "|100.01|022026|||||"});
    const auto own = open("0503775_1");
    EXPECT_THAT(items(*own, {c[2], col::id}), ElementsAre("100|2", "100.01|0", "0|0"));
    EXPECT_EQ(cell_marks(own->rows()[0]), "");
    EXPECT_EQ(cell_marks(own->rows()[1]), "BCDEF");
    EXPECT_THAT(lines_of(own->rows().filter(equals(col::rasdel, 9)), {c[2], col::id}), ElementsAre("200.01|0"));

    // The members' rows come as they are, each on its own, but those at or below the threshold.
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300" + complete, "2|150211226|" + works + "|-5"});
    store(u"g1_775", library, entered, {"2|150211226|" + works + "|300" + complete});
    store(u"g1_775", outsider, entered, {"2|150211226|" + works + "|900" + complete});
    const auto chief_report = open("0503775_1", chief);
    chief_report->calculate();
    EXPECT_THAT(items(*chief_report, {col::rasdel, c[2], inn}), ElementsAre("2|600|7701000001", "3|0|"));
}

// Without the section the members' codes keep their administrator and their kind alone.
TEST_F(Form775, WithoutTheSectionCodesKeepTheirKindAlone) {
    set_option(u"templ775", TextColumn(u"voc_adm"), false);
    store(u"g2_775", school, entered, {"2|150212226|90107020110100590244|300" + complete});
    const auto report = open("0503775_2", chief);
    report->calculate();
    EXPECT_THAT(items(*report, {col::chet, kodbk}),
                ElementsAre("150212226|00000000000000000244", "150212000|00000000000000000"));
}

// Section 2 may copy section 1: its own accounts, no reasons.
TEST_F(Form775, Section2MayCopySection1) {
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300" + complete});
    set_option(u"templ775", TextColumn(u"voc_1"), true);
    const auto report = open("0503775_2");
    report->calculate();
    EXPECT_THAT(items(*report, {col::chet, c[2], inn, col::kod}),
                ElementsAre("150212226|300|7701000001|", "150212000|0||"));
}

// A code is chosen among those that go with the account's KOSGU, a reason among those of the section.
TEST_F(Form775, PickersOfferWhatGoesWithTheRow) {
    put(u"pril5", {col::eco_st, col::vid, TextColumn(u"vid710")}, {"226|244|244", "226|243|", "211|111|111"});
    put(u"vid_ras", {col::vid}, {"111", "243", "244"});
    store(u"g1_775", school, entered, {"2|150211226||300" + complete, "2|150211000||5" + complete});
    const auto report = open("0503775_1");
    EXPECT_EQ(report->replace_code(0, kodbk).messages.at(0).text, "Уточните код счета");

    dialogs.will_pick(rows_of(report->rows(), {kodbk}, {"00000000000000000244"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(2, kodbk);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {kodbk}), ElementsAre("00000000000000000244"));
    EXPECT_EQ(report->rows()[2][kodbk], "00000000000000000244");

    dialogs.will_pick(rows_of(folder().structure(u"klas775"), {col::kod, col::k_name}, {"12|По условиям договора"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(2, kod_name);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::kod, kod_name}),
                testing::Contains("12|По условиям договора"));
}

// Incomplete rows do not stop the save: the window warns, a batch marks the form.
TEST_F(Form775, AnIncompleteObligationIsSavedWithAWarning) {
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300||062026|77010|Альфа|11|Срок"});
    const auto report = open("0503775_1");
    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    ASSERT_EQ(saved.messages.size(), 1u);
    EXPECT_EQ(saved.messages[0].title, "Контроль при записи");
    EXPECT_EQ(saved.messages[0].text, "Возможно:\nневерный номер (код) счета или\nне заполнены графы     3, 4, 5");
    EXPECT_EQ(stored(u"g1_775").size(), 4u);
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503775_1")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(ош.Граф)");
}

// An import changes nothing until it is saved; then this month's rows of all four sections give way.
TEST_F(Form775, AnImportClearsTheFormOnlyWhenItIsSaved) {
    store(u"g1_775", school, entered, {"2|150211226|" + works + "|300" + complete});
    store(u"g2_775", school, entered, {"2|150212226|" + works + "|200" + complete});
    store(u"g2_775", school, entered, {"2|150212226|" + works + "|7" + complete}, 2);
    const auto report = open("0503775_1");
    Table package = report->rows().structure();
    package.append({{col::rasdel, 2},
                    {col::chet, QString("150211226")},
                    {kodbk, QString::fromStdString(works)},
                    {c[2], 400},
                    {inn, QString("770100000112 ")}});
    report->take_imported(package, {.source = ImportSource::package});
    EXPECT_EQ(stored(u"g2_775").size(), 1u);
    report->save_click();
    EXPECT_THAT(lines_of(stored(u"g1_775").filter(equals(col::calc_mark, false)), {c[2]}), ElementsAre("400", "0"));
    EXPECT_TRUE(stored(u"g2_775").empty());
    EXPECT_EQ(stored(u"g2_775", school, 2).size(), 1u);
}

}  // namespace
}  // namespace zelmina
