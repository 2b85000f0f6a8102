// 0503373, the changes of the balance's currency of the consolidated budget by the kind of the members' budgets.

#include "reports/engine/print.h"
#include "reports/support/reports_test.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn tip{u"tip"};

class Form373 : public ReportsTest {
protected:
    Form373() {
        consolidate_as_budget();
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        // The school's budget is a municipal district's (the level row 3), the library's an urban settlement's.
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), IntColumn(u"sv_id")},
            {"1|7700000001|БД||3", "2|7700000002|БД||5", "3|7700000003|БД|0|3", "4|901|БД|0|0"});
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"14|901|БД"});
        context.rebuild_forms();
    }

    StarterContext last_year_;
    const Columns part_one{col::rasdel, col::str_num, c[1], c[2], c[3], c[4], c[5], col::calc_mark};
};

TEST_F(Form373, TheBalancesOfTheKindsBudgetsAndTheChangesOfItsMembers) {
    store(u"k_320", chief, {col::str_num, col::chet, c[12], c[13]}, {"10|010100000|1000|70", "20|010400000|300|0"});
    last_year_.put(u"k_320", {col::org_id, col::month_n, col::str_num, col::chet, c[25]},
                   {"14|12|10|010100000|900", "14|12|20|010400000|280", "14|11|10|010100000|5"});
    store(u"g_173", school, part_one, {"1|10|0|0|100|60|40|F", "1|20|0|0|20|20|0|F"});
    store(u"g_173", library, part_one, {"1|10|0|0|7|7|0|F"});   // an urban settlement's
    store(u"g_173", outsider, part_one, {"1|10|0|0|9|9|0|F"});  // krn "0"

    const auto report = open("0503373_105", chief);
    report->calculate();
    const Table lines =
        report->rows().filter([](ConstRow row) { return one_of(int(row[col::str_num]), 10, 20, 30, 190); });
    EXPECT_THAT(lines_of(lines, {col::str_num, c[1], c[2], c[3], c[4], c[5], col::id}),
                ElementsAre("10|900|1000|100|60|40|0", "20|280|300|20|20|0|0", "30|620|700|80|40|40|0",
                            "190|620|700|80|40|40|0"));
    EXPECT_FALSE(std::as_const(report->rows()).any([](ConstRow row) { return row[tip] != "05"; }));
}

// Column 1 of a line is last December's lines that the scheme lists for it, a code after a minus taken off: the other
// settlements with debtors (280) are last year's 500 less the 120 with the financial body (281), the other settlements
// (430) its 10, 20 and 30 of lines 431, 433 and 434 without the 7 of 432, which the financial result (570) takes with
// its own 1 000, less the 120 again. A working line of the balance ("**") counts nowhere.
TEST_F(Form373, LastYearsLinesMakeColumnOneAsTheSchemeListsThem) {
    last_year_.put(
        u"k_320", {col::org_id, col::month_n, col::str_num, col::chet, c[25]},
        {"14|12|280|021000000|500", "14|12|281|021000000|120", "14|12|431|030400000|10", "14|12|432|030400000|7",
         "14|12|433|030400000|20", "14|12|434|030400000|30", "14|12|570|040100000|1000", "14|12|435|0304**|999"});

    const auto report = open("0503373_105", chief);
    report->calculate();
    const Table lines =
        report->rows().filter([](ConstRow row) { return one_of(int(row[col::str_num]), 280, 430, 570); });
    EXPECT_THAT(lines_of(lines, {col::str_num, c[1], c[2], c[3]}),
                ElementsAre("280|380|0|-380", "430|60|0|-60", "570|887|0|-887"));
}

// On paper the balances of the consolidated balance stand beside each line's code, before the changes: line 10 has
// last year's 900 and this year's 1000, changed by 100, 60 of them by reason 01 and 40 by reason 02.
TEST_F(Form373, ThePrintHasTheBalancesBeforeTheirChanges) {
    store(u"k_320", chief, {col::str_num, col::chet, c[12]}, {"10|010100000|1000"});
    last_year_.put(u"k_320", {col::org_id, col::month_n, col::str_num, col::chet, c[25]}, {"14|12|10|010100000|900"});
    store(u"g_173", school, part_one, {"1|10|0|0|100|60|40|F"});
    const auto report = open("0503373_105", chief);
    report->calculate();
    install_templates_of(*report);
    const Lines lines = xls_lines(print_form(*report, report->rows()).value());
    EXPECT_THAT(lines,
                Contains(HasSubstr("Код строки|На конец предыдущего года|На начало отчетного года|Сумма изменений")));
    EXPECT_THAT(lines, Contains(testing::EndsWith("|010|#900|#1000|#100|#60|#40|-|-|-|-")));
}

TEST_F(Form373, FromTheSumOfTheFormsTheCityDistrictTakesOnlyItsOwn) {
    set_scheme_options(u"templ73", "voc_kons");
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), IntColumn(u"sv_id")},
        {"1|7700000001|БД||2", "2|7700000002|БД||3", "4|901|БД||2"});
    store(u"g_173", school, part_one, {"1|10|50|80|30|30|0|F"});
    store(u"g_173", chief, part_one, {"1|10|500|800|300|300|0|F"});
    store(u"g_173", library, part_one, {"1|10|5|8|3|3|0|F"});

    const auto city = open("0503373_104", chief);
    city->calculate();
    EXPECT_THAT(lines_of(city->rows().filter(equals(col::str_num, 10)), {c[1], c[2], c[3]}),
                ElementsAre("500|800|300"));
    const auto districts = open("0503373_105", chief);
    districts->calculate();
    EXPECT_THAT(lines_of(districts->rows().filter(equals(col::str_num, 10)), {c[1], c[2], c[3]}), ElementsAre("5|8|3"));
}

// Both parts are one organisation's: without one chosen they say so and change nothing.
TEST_F(Form373, WithoutAnOrganisationNothingIsCalculated) {
    store(u"g_173", school, part_one, {"1|10|0|0|100|60|40|F"});
    for (const QString& form : {u"0503373_105"_s, u"0503373_205"_s}) {
        const auto report = open(form, 0);
        const Outcome said = report->calculate();
        EXPECT_TRUE(report->rows().empty()) << form.toStdString();
        ASSERT_EQ(said.messages.size(), 1u) << form.toStdString();
        EXPECT_EQ(said.messages[0].text, "Не выбрана организация");
        EXPECT_EQ(said.messages[0].title, "Возврат");
    }
}

// Without balances a line keeps the change that the members gave it, which then differs from that of the balances.
// The control line goes when assets and liabilities change alike, though by other reasons, and stays when not.
TEST_F(Form373, TheControlLineGoesWhenTheBalancesAgree) {
    const Columns saved{tip, col::rasdel, col::str_num, c[3], c[4], c[5]};
    const Columns shown{col::str_num, c[3], c[4], c[5], col::id};
    const auto changed = [](ConstRow row) { return row[c[3]] != 0 || row[c[4]] != 0 || row[c[5]] != 0; };

    store(u"g_373", chief, saved, {"05|1|70|100|100|0", "05|2|400|100|0|100"});
    EXPECT_THAT(lines_of(open("0503373_105", chief)->rows().filter(changed), shown),
                ElementsAre("70|100|100|0|8", "190|100|100|0|8", "350|100|100|0|8", "400|100|0|100|8",
                            "550|100|0|100|8", "700|100|0|100|8"));

    store(u"g_373", chief, saved, {"05|1|70|100|100|0", "05|2|400|100|0|100", "05|1|80|30|20|0"});
    EXPECT_THAT(lines_of(open("0503373_105", chief)->rows().filter(changed), shown),
                ElementsAre("70|100|100|0|8", "80|30|20|0|18", "190|130|120|0|18", "350|130|120|0|18",
                            "400|100|0|100|8", "550|100|0|100|8", "700|100|0|100|8", "999|30|120|-100|18"));
}

// «Итоги» take the accountant to the first line whose change does not add up, else to the top of the form.
TEST_F(Form373, TheTotalsGoToTheFirstLineWithAnErrorElseToTheTop) {
    const Columns saved{tip, col::rasdel, col::str_num, c[1], c[2], c[3], c[4]};
    store(u"g_373", chief, saved, {"05|1|70|100|150|50|50", "05|2|400|100|150|50|50"});
    const auto report = open("0503373_105", chief);
    ASSERT_FALSE(report->rows().any([](ConstRow row) { return row[col::id] != 0; }));
    EXPECT_EQ(report->total().focus, std::optional<std::size_t>(0));

    store(u"g_373", chief, saved, {"05|1|70|100|150|50|50", "05|2|400|100|150|50|40"});
    const auto wrong = open("0503373_105", chief);
    const auto first = wrong->rows().find([](ConstRow row) { return row[col::id] != 0; });
    ASSERT_TRUE(first);
    EXPECT_EQ(wrong->rows()[first->index()][col::str_num], 400);
    EXPECT_EQ(wrong->total().focus, std::optional<std::size_t>(first->index()));
}

// What the accountant typed as excluded by 0503125 adds up into the totals as the changes do (line 30 is 10 less
// 20, 190 takes 30 and 70, the balance 350 takes 190), and a line that holds nothing else is saved all the same.
TEST_F(Form373, TheExclusionsTypedByHandAreTotalledAndSaved) {
    const AmountColumn excluded{u"f_125"};
    store(u"g_373", chief, {tip, col::rasdel, col::str_num, c[3], c[4], excluded},
          {"05|1|10|100|100|50", "05|1|20|0|0|20", "05|1|70|0|0|5"});
    const auto report = open("0503373_105", chief);
    const auto on = [&](std::initializer_list<int> lines) {
        return lines_of(
            report->rows().filter([&](ConstRow row) { return std::ranges::count(lines, int(row[col::str_num])) > 0; }),
            {col::str_num, c[3], excluded});
    };
    EXPECT_THAT(on({10, 20, 30, 70, 190, 350}),
                ElementsAre("10|100|50", "20|0|20", "30|100|30", "70|0|5", "190|100|35", "350|100|35"));

    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(
        lines_of(stored(u"g_373", chief).filter([](ConstRow row) { return one_of(int(row[col::str_num]), 20, 70); }),
                 {col::str_num, excluded}),
        ElementsAre("20|20", "70|5"));
}

TEST_F(Form373, TheReasonsAreThoseOfTheOwnPartOneOfTheSameKind) {
    const Columns saved{tip, col::rasdel, col::str_num, col::chet, c[3], c[4]};
    store(u"g_373", chief, saved, {"05|1|10|010100000|100|60", "05|1|20|010400000|20|0", "13|1|10|010100000|500|500"});
    const auto reasons = open("0503373_205", chief);
    reasons->calculate();
    EXPECT_THAT(lines_of(reasons->rows(), {col::chet, c[2], tip}),
                // Nothing on the side of the liabilities: the assets' 60 is the deviation.
                ElementsAre(" Счета актива баланса, итого|60|05", "010100000|60|05", " Отклонение|60|05"));

    const auto nothing = open("0503373_210", chief);
    const Outcome said = nothing->calculate();
    ASSERT_EQ(said.messages.size(), 1u);
    EXPECT_EQ(said.messages[0].text, "Расхождений по синтетическим счетам нет.");
}

// Where the scheme says so, the budget sums its members' reasons of the kind's level: entries of one group, chapter,
// budget element and OKTMO are one whatever their reasons, and a whole section of the balance is never explained. By
// hand: the school's 40 and 15 under reasons 01 and 02; the archive takes no part, the library is of another level.
TEST_F(Form373, TheMembersReasonsOfTheLevelAreSummedByGroup) {
    const TextColumn chapter{u"c3"}, element{u"c40"}, oktmo{u"c4"}, reason_code{u"c50"};
    set_option(u"templ73", FlagColumn(u"voc_kons"), true);
    const Columns entered{col::rasdel, col::str_num, col::chet, chapter, element, oktmo, reason_code, c[2]};
    store(u"g2_173", school, entered,
          {"1|10|010134000|901|05|12345000|01|40", "1|10|010131000|901|05|12345000|02|15",
           "1|10|010000000|901|05|12345000|01|5"});
    store(u"g2_173", 3, entered, {"1|10|010134000|901|05|12345000|01|1000"});
    store(u"g2_173", library, entered, {"1|10|010134000|901|05|12345000|01|2000"});
    const auto reasons = open("0503373_205", chief);
    ASSERT_TRUE(reasons->calculate().done);
    EXPECT_THAT(lines_of(reasons->rows().filter(equals(col::calc_mark, false)), {col::chet, chapter, c[2], tip}),
                ElementsAre("010100000|901|55|05"));
}

// The members' entries are summed by the group of their account: two accounts of one group that cancel each other
// leave the section with nothing to explain, so that no total of the section stands alone in the form.
TEST_F(Form373, MembersEntriesThatCancelInTheirGroupLeaveNoTotal) {
    const TextColumn chapter{u"c3"}, element{u"c40"}, oktmo{u"c4"};
    set_option(u"templ73", FlagColumn(u"voc_kons"), true);
    const Columns entered{col::rasdel, col::str_num, col::chet, chapter, element, oktmo, c[2]};
    store(u"g2_173", school, entered, {"1|10|010134000|901|05|12345000|40", "1|10|010131000|901|05|12345000|-40"});
    const auto reasons = open("0503373_205", chief);
    reasons->calculate();
    EXPECT_THAT(lines_of(reasons->rows(), {col::chet, c[2]}), testing::IsEmpty());
}

// Each calculation makes the entries afresh from part 1: what was typed for a group before is gone with it.
TEST_F(Form373, ACalculationOfTheReasonsMakesTheEntriesAfresh) {
    const TextColumn chapter{u"c3"}, element{u"c40"}, oktmo{u"c4"}, reason{u"c5"};
    store(u"g_373", chief, {tip, col::rasdel, col::str_num, col::chet, c[3], c[4]}, {"05|1|10|010100000|100|60"});
    const auto reasons = open("0503373_205", chief);
    reasons->calculate();
    const auto entry = [&] {
        return lines_of(reasons->rows().filter(equals(col::chet, u"010100000"_s)),
                        {col::chet, chapter, element, oktmo, reason, c[2]});
    };
    const std::size_t at = reasons->rows().find(equals(col::chet, u"010100000"_s))->index();
    reasons->edit(at, chapter, u"901"_s);
    reasons->edit(at, oktmo, u"12345000"_s);
    reasons->edit(at, reason, u"переоценка"_s);
    reasons->total();
    EXPECT_THAT(entry(), ElementsAre("010100000|901||12345000|переоценка|60"));

    reasons->calculate();
    EXPECT_THAT(entry(), ElementsAre("010100000|||||60"));
}

// An entry typed with its whole account is one of its synthetic account's at the next totals, and merges with the
// entry of the same chapter, budget element and OKTMO there.
TEST_F(Form373, TheReasonsOfAWholeAccountJoinItsGroup) {
    const TextColumn chapter{u"c3"}, element{u"c40"}, oktmo{u"c4"};
    store(u"g2_373", chief, {tip, col::rasdel, col::str_num, col::chet, chapter, element, oktmo, c[2]},
          {"05|1|10|010134000|901|05|12345000|40", "05|1|10|010100000|901|05|12345000|20",
           "05|1|10|010134000|902|05|12345000|7", "13|1|10|010134000|901|05|12345000|1000"});
    const auto reasons = open("0503373_205", chief);
    EXPECT_THAT(lines_of(reasons->rows().filter(equals(col::str_num, 10)), {col::chet, chapter, c[2], tip}),
                ElementsAre("010100000|901|60|05", "010100000|902|7|05"));
}

}  // namespace
}  // namespace zelmina
