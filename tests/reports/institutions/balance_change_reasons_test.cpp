// 0503773 part 2: the changes that part 1 books under reason 01, by group of accounts.

#include "calc/columns.h"
#include "reports/engine/registry.h"
#include "reports/support/reports_test.h"
#include "support/context.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

TEST(InstitutionBalanceChangeReasons, ResultsAreShownByFiveDigitsAndOtherAccountsByFour) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"g_773", {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, c[4]},
             {"9|12|1|10|010100000|50", "9|12|1|20|010400000|-20", "9|12|2|570|040110000|30", "9|12|2|520|040160000|0",
              "9|12|2|470|020500000|5", "9|12|2|410|030200000|7"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g2_773"), {9, 12, Caller::batch});
    report->load();
    report->calculate();
    // The entries follow the lines of part 1, and each section's total comes after them, on the line of its balance;
    // an entry lacks its reason yet.
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::str_num, col::chet, c[2], col::id}),
                ElementsAre("1|10|010100000|50|1", "1|20|010400000|-20|1", "1|350| Счета актива баланса, итого|70|0",
                            "2|410|030200000|7|1", "2|470|020500000|5|1", "2|570|040110000|30|1",
                            "2|600| Счета пассива баланса, итого|42|0"));
}

// Part 1 explains the cash of line 170 and, among it, that on the treasury accounts of line 171. Each stays an entry
// of its own, though both are shown under the account 020100000: the assets' total takes line 170 alone, 500, as
// the totals of part 1 do, and not 500 + 300.
TEST(InstitutionBalanceChangeReasons, ALineAndItsBreakdownAreEntriesOfTheirOwn) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"g_773", {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, c[4]},
             {"9|12|1|170|020100000|500", "9|12|1|171|020110000|300"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g2_773"), {9, 12});
    report->load();
    report->calculate();
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::str_num, col::chet, c[2]}),
                ElementsAre("1|170|020100000|500", "1|171|020100000|300", "1|350| Счета актива баланса, итого|500"));
}

// The entries are made afresh from part 1 at every "Расчет": the chapter and the reason entered before are gone.
TEST(InstitutionBalanceChangeReasons, ACalculationMakesTheEntriesAfreshFromPartOne) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"klas173", {col::kod, col::k_name}, {"01|Изменение учетной политики"});
    demo.put(u"templ773",
             {col::str_num, col::rasdel, col::chet, col::bal_name, TextColumn(u"maska2"), FlagColumn(u"voc_173_2"),
              col::calc_mark, col::itog[0]},
             {"10|1|010100000|Основные средства|9999|T|F|350", "350|1||БАЛАНС|9999|F|T|0"});
    demo.put(u"g_773", {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, c[4]},
             {"9|12|1|10|010100000|50"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g2_773"), {9, 12});
    report->load();
    report->calculate();
    const auto entry = [&] {
        return lines_of(report->rows().filter(equals(col::calc_mark, false)),
                        {col::str_num, col::chet, c[2], TextColumn(u"c3"), TextColumn(u"c5"), col::id});
    };
    const std::size_t at = report->rows().find(equals(col::calc_mark, false))->index();
    report->edit(at, TextColumn(u"c3"), u"901"_s);
    report->edit(at, TextColumn(u"c5"), u"01 // переоценка"_s);
    report->total();
    EXPECT_THAT(entry(), ElementsAre("10|010100000|50|901|01 // переоценка|0"));

    report->calculate();
    EXPECT_THAT(entry(), ElementsAre("10|010100000|50|||1"));
}

// What the totals of assets and of liabilities leave between them shows on line 9999 as the deviation, and only while
// it is not nought; the scheme's sixth link carries them there as its second does.
TEST(InstitutionBalanceChangeReasons, TheDeviationOfTheTwoTotalsShowsOnLine9999) {
    for (const IntColumn& link : {col::itog[1], col::itog[5]}) {
        SCOPED_TRACE(link.name().toStdString());
        DemoContext demo(demo::Role::culture_house);
        demo.put(u"templ773",
                 {col::str_num, col::rasdel, col::chet, col::bal_name, FlagColumn(u"voc_173_2"), col::calc_mark,
                  col::itog[0], link},
                 {"10|1|010100000|Основные средства|T|F|350|0", "350|1||БАЛАНС|F|T|0|9999",
                  "400|2|030100000|Расчеты с кредиторами|T|F|600|0", "600|2||БАЛАНС|F|T|0|-9999",
                  "9999|2||Отклонение|F|T|0|0"});
        demo.put(u"g_773", {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, c[4]},
                 {"9|12|1|10|010100000|50", "9|12|2|400|030100000|30"});
        auto report = make_report(demo.context, *demo.context.forms().find_report(u"g2_773"), {9, 12});
        report->load();
        report->calculate();
        report->total();
        EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::chet, c[2]}),
                    testing::UnorderedElementsAre("350| Счета актива баланса, итого|50", "10|010100000|50",
                                                  "600| Счета пассива баланса, итого|30", "400|030100000|30",
                                                  "9999| Отклонение|20"));

        report->edit(report->rows().find(equals(col::str_num, 400))->index(), c[2], Decimal(50));
        report->total();
        EXPECT_FALSE(report->rows().any(equals(col::str_num, 9999)));
    }
}

TEST(InstitutionBalanceChangeReasons, AReasonIsItsCodeAndItsWordsInOneColumn) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"klas173", {col::kod, col::k_name}, {"01|Изменение учетной политики", "02|Исправление ошибок"});
    demo.put(u"g2_773", {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, c[2], TextColumn(u"c5")},
             {"9|12|1|10|010100000|50|01 // переоценка", "9|12|1|20|010400000|-20|77 // неизвестная причина",
              "9|12|1|80|010500000|7|02", "9|12|1|90|011100000|3|77"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g2_773"), {9, 12});
    report->load();
    report->total();
    const auto reasons = [&] {
        return lines_of(report->rows().filter(equals(col::calc_mark, false)),
                        {col::str_num, TextColumn(u"c5"), TextColumn(u"c50"), col::id});
    };
    // A code that the classifier lacks is no code, and the reason is marked as one without a code. A code of the
    // classifier typed alone is a reason, and stays as it was typed.
    EXPECT_THAT(reasons(),
                ElementsAre("10|01 // переоценка||0", "20|77 // неизвестная причина||2", "80|02||0", "90|77||2"));

    demo.dialogs.will_pick(table_of({text_field(col::kod, 10)}, {"02"}));
    demo.dialogs.will_answer("Заменить код", Answer::yes);
    report->replace_code(report->rows().find(equals(col::str_num, 20))->index(), TextColumn(u"c5"));
    report->total();
    EXPECT_THAT(reasons(),
                ElementsAre("10|01 // переоценка||0", "20|02 // неизвестная причина||0", "80|02||0", "90|77||2"));
}

// The scheme's mask of this part blocks the chapter, the OKATO code, the sum and the reason of its line: a blocked
// value is cleared, so that a line whose sum is blocked has nothing left to explain, and a sum whose reason is
// blocked asks for none. A sum without any reason is told apart from one
// whose reason has no code of the classifier.
TEST(InstitutionBalanceChangeReasons, TheMaskOfTheLineBlocksItsColumnsAndTheReasonItAsksFor) {
    DemoContext demo(demo::Role::culture_house);
    demo.put(u"klas173", {col::kod, col::k_name}, {"01|Изменение учетной политики"});
    demo.put(u"templ773", {col::str_num, col::rasdel, col::chet, col::bal_name, TextColumn(u"maska2")},
             {"10|1|010100000|Основные средства|x99x", "20|1|010400000|Амортизация|99x9",
              "30|1|010500000|Материальные запасы|", "40|1|010600000|Вложения|9999"});
    demo.put(
        u"g2_773",
        {col::org_id, col::month_n, col::rasdel, col::str_num, col::chet, c[2], TextColumn(u"c3"), TextColumn(u"c5")},
        {"9|12|1|10|010100000|50|123|", "9|12|1|20|010400000|-20||01 // ошибка", "9|12|1|30|010500000|7||",
         "9|12|1|40|010600000|8||прочее"});
    auto report = make_report(demo.context, *demo.context.forms().find_report(u"g2_773"), {9, 12});
    report->load();
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, TextColumn(u"c3"), c[2], TextColumn(u"c5"), col::id}),
                ElementsAre("10||50||0", "30||7||1", "40||8|прочее|2"));
}

// A consolidation that finds no entry of the members empties the form; the saved report stays until it is saved
// again. Were the form calculated by the calculation of all forms, it would lose what was typed unseen at every run,
// and it stays as it stands instead.
class InstitutionBalanceChangeReasonsOfMembers : public ReportsTest {};

TEST_F(InstitutionBalanceChangeReasonsOfMembers, NoEntryOfTheMembersEmptiesTheFormUnlessTheBatchCalculatesIt) {
    store(u"g2_773", chief, {col::rasdel, col::str_num, col::chet, c[2], TextColumn(u"c5")},
          {"1|10|010100000|50|01 // переоценка"});
    set_scheme_options(u"templ773", "voc_kons");
    struct Case {
        QString plusminus;
        std::vector<std::string> rows;
        std::string said;
    };
    for (const Case& test : {Case{"+-s", {}, "Возврат: Для расчёта нет данных"},
                             Case{"+-sz", {"010100000|50"}, "Возврат: Нет данныx для расчета в гр.4 ф.0503773"}}) {
        FormRow form = context.forms().at(u"0503773_2"_s);
        form.plusminus = test.plusminus;
        const auto report = make_report(context, form, {chief, context.ReportMonth(), Caller::window});
        report->load().show(dialogs);
        ASSERT_EQ(report->rows().size(), 1u);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows(), {col::chet, c[2]}), testing::ElementsAreArray(test.rows))
            << test.plusminus.toStdString();
        EXPECT_EQ(dialogs.messages.back(), test.said);
        EXPECT_EQ(stored(u"g2_773", chief).size(), 1u);
    }
}

// Outside the report month the consolidating organisation explains its own part 1, as any institution does, and
// its members' saved reasons of that month are not summed.
TEST_F(InstitutionBalanceChangeReasonsOfMembers, OutsideTheReportMonthTheFounderExplainsItsOwnPartOne) {
    constexpr int february = 2;
    set_scheme_options(u"templ773", "voc_kons");
    store(u"g_773", chief, {col::rasdel, col::str_num, col::chet, c[4]}, {"1|10|010100000|40"}, february);
    store(u"g2_773", school, {col::rasdel, col::str_num, col::chet, c[2], TextColumn(u"c5")},
          {"1|10|010100000|50|01 // переоценка"}, february);
    const auto report = make_report(context, context.forms().at(u"0503773_2"_s), {chief, february, Caller::window});
    report->load();
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::chet, c[2]}),
                ElementsAre("010100000|40", " Счета актива баланса, итого|40"));
}

// The institutions explain the cash of line 170 and, among it, that of line 171, both shown under 020100000. The
// founder's sum keeps them apart, as each institution's form does: its assets' total takes line 170 alone.
TEST_F(InstitutionBalanceChangeReasonsOfMembers, TheMembersLineAndItsBreakdownStayApartInTheSum) {
    set_scheme_options(u"templ773", "voc_kons");
    for (const int member : {school, library}) {
        store(u"g2_773", member, {col::rasdel, col::str_num, col::chet, c[2], TextColumn(u"c5")},
              {"1|170|020100000|500|01 // переоценка", "1|171|020100000|300|01 // переоценка"});
    }
    const auto report = make_report(context, context.forms().at(u"0503773_2"_s), {chief, march, Caller::window});
    report->load().show(dialogs);
    report->calculate().show(dialogs);
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::chet, c[2]}),
                ElementsAre("170|020100000|1000", "171|020100000|600", "350| Счета актива баланса, итого|1000"));
}

}  // namespace
}  // namespace zelmina
