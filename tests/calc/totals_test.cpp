#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/totals/code_totals.h"
#include "calc/totals/expense_subtotals.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/roll_up.h"
#include "calc/totals/section_totals.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr AmountColumn c4 = col::c[4];

Table scheme_of(const Lines& lines) {
    return table_of({integer_field(col::str_num), logical_field(col::calc_mark), text_field(col::znak, 2),
                     integer_field(col::itog[0]), integer_field(col::itog[1]), text_field(col::k_name, 10)},
                    lines);
}

Table entered(const Lines& lines) {
    return table_of({integer_field(col::org_id), integer_field(col::str_num), amount_field(c4),
                     logical_field(col::calc_mark), text_field(col::k_name, 10)},
                    lines);
}

TEST(LinkTotals, RunInPassesOverEachOrganisationsLines) {
    // 30 = 10 - 20 and 50 = 30 + 40; line 60 is linked to 30 in the same pass, so it sees the old figure.
    const Table scheme = scheme_of({"10|F||30", "20|F||-30", "30|T||60|50", "40|F|||50", "50|T", "60|T"});
    Table lines = lay_on_scheme(entered({"1|10|70", "1|10|30", "1|20|25", "1|30|7", "1|77|9", "2|40|5"}), scheme, 1);
    total_by_links(lines);
    EXPECT_THAT(lines_of(lines, {col::org_id, col::str_num, c4}),
                ElementsAre("1|10|100", "1|20|25", "1|30|75", "1|40|0", "1|50|75", "1|60|7",  //
                            "2|10|0", "2|20|0", "2|30|0", "2|40|5", "2|50|5", "2|60|0"));
}

TEST(LinkTotals, ATargetTakesTheSumByItsSign) {
    const std::tuple<std::string, std::string, const char*> cases[] = {
        {"T|", "500", "300"},   {"F|=", "500", "300"},  {"F|", "500", "500"},    {"T|#", "500", "500"},
        {"F|>=", "500", "500"}, {"F|>=", "200", "300"}, {"F|>=", "-300", "300"},
    };
    const AmountColumn kont4{u"kont4"};
    for (const auto& [sign, own, expected] : cases) {
        Table lines = lay_on_scheme(entered({"1|10|" + own, "1|11|300"}), scheme_of({"10|" + sign, "11|F||10"}), 1);
        total_by_links(lines, {.control_sums = {{c4, kont4}}});
        EXPECT_EQ(lines_of(lines, {c4, kont4}).front(), expected + std::string("|300")) << sign << ' ' << own;
    }
}

// The k-th letter of `maska` governs the k-th column listed: an account is blanked, an amount becomes 0.
TEST(LinkTotals, AMaskEmptiesTheCellsThatItBlocks) {
    const TextColumn chet{u"chet"};
    constexpr AmountColumn c2 = col::c[2], c3 = col::c[3];
    Table rows =
        table_of({text_field(chet, 20), amount_field(c2), amount_field(c3), text_field(col::maska, 3)},
                 {"20111|5|7|x", "20111|5|7| x", "20111|5|7|xx", "20111|5|7|", "20111|5|7|X", "20111|5|7|  x"});
    update_maska(rows, {chet, c2});
    EXPECT_THAT(lines_of(rows, {chet, c2, c3}),
                ElementsAre("|5|7", "20111|0|7", "|0|7", "20111|5|7", "20111|5|7", "20111|5|7"));

    Table unmasked = table_of({amount_field(c2)}, {"5"});
    update_maska(unmasked, {c2});
    EXPECT_THAT(lines_of(unmasked, {c2}), ElementsAre("5"));
}

TEST(RollUp, AppendsTotalsThatFeedOnlyLaterPasses) {
    const Lookup lines(scheme_of({"1|F||10|", "2|F||-10|", "3|F|||10", "10|T||99|20|part", "20|T||||all"}),
                       {col::str_num});
    Table rows = entered({"1|1|8", "1|2|3", "1|3|100", "2|1|4"});
    take_links(rows, lines);
    const Columns shown{col::org_id, col::str_num, c4, col::k_name};
    EXPECT_THAT(lines_of(roll_up(rows, lines).filter(is_total), shown),
                ElementsAre("1|10|5|part", "2|10|4|part", "1|10|100|part", "1|20|5|all", "2|20|4|all"));
}

class ExpenseSubtotalsTest : public testing::Test, public StarterContext {
protected:
    const Columns shown{col::rasd, col::cst, col::vid, col::fact};
    const Table rows =
        rows_of(folder().structure(u"kras_127"), shown + Columns{col::ved, col::calc_mark},
                {"0104|0110100001|121|100|901", "0104|0110100001|129|30|901", "0113|0110200002|540|7|901",
                 "0104|0110100001|120|130|901|T", "0104|0110100001|999|1|901"});
};

TEST_F(ExpenseSubtotalsTest, StandAboveTheirDetails) {
    const auto [totalled, dropped] = itog_click2_16(folder(), rows, {});
    EXPECT_THAT(lines_of(totalled, shown),
                ElementsAre("|||137", "0104|||130", "0104|0110100001||130", "0104|0110100001|100|130",
                            "0104|0110100001|120|130", "0104|0110100001|121|100", "0104|0110100001|129|30", "0113|||7",
                            "0113|0110200002||7", "0113|0110200002|500|7", "0113|0110200002|540|7"));
    EXPECT_THAT(lines_of(dropped, {col::vid}), ElementsAre("999"));

    // A consolidation that totals every report anew adds the section over its subsections: 100 + 30 + 7. Entry,
    // above, writes none, and neither does a consolidation that keeps the reports' own totals.
    const auto sections = [&](const ExpenseGrouping& grouping) {
        return lines_of(
            itog_click2_16(folder(), rows, grouping).rows.filter([](ConstRow row) { return row[col::cst].isEmpty(); }),
            shown);
    };
    EXPECT_THAT(sections({.consolidation = true}), ElementsAre("|||137", "0100|||137", "0104|||130", "0113|||7"));
    EXPECT_THAT(sections({.consolidation = true, .ks_check = false}), ElementsAre("|||137", "0104|||130", "0113|||7"));
}

TEST_F(ExpenseSubtotalsTest, FollowTheConditionsOfAConsolidation) {
    const ExpenseLevels levels{
        .conditions = true, .chi1 = true, .chc0 = false, .chc03 = true, .ch02 = false, .check4 = false};
    EXPECT_THAT(lines_of(itog_click2_16(folder(), rows, {levels, true}).rows, shown),
                ElementsAre("|||137", "||100|130", "||500|7", "0100|||137", "0104|||130", "0104|0110000000||130",
                            "0104|0110100001|100|130", "0113|||7", "0113|0110000000||7", "0113|0110200002|500|7"));

    // Saved subtotals are not details, whichever classifier picks the rows.
    const ExpenseLevels sections_only{.chr0 = false, .ch01 = false, .ch02 = false, .ch0 = false};
    EXPECT_THAT(lines_of(itog_click2_16(folder(), rows, {sections_only, true}).rows, shown),
                ElementsAre("|||138", "0104|||131", "0113|||7"));

    const ExpenseLevels by_article{.ch01 = false, .ch02 = false};
    EXPECT_THAT(lines_of(itog_clickcst(folder(), rows, {by_article}).rows.filter(is_total), shown),
                ElementsAre("|||137", "|0110100001||130", "|0110100001|121|100", "|0110100001|129|30", "|0110200002||7",
                            "|0110200002|540|7"));

    // The whole form by kind needs no choice of conditions when the articles come first.
    const ExpenseLevels by_article_and_kind{.chi3 = true, .ch01 = false, .ch02 = false};
    EXPECT_THAT(lines_of(itog_clickcst(folder(), rows, {by_article_and_kind}).rows.filter(is_total), shown),
                ElementsAre("|||137", "||121|100", "||129|30", "||540|7", "|0110100001||130", "|0110100001|121|100",
                            "|0110100001|129|30", "|0110200002||7", "|0110200002|540|7"));
}

// Incomes (section 1) total into line 100, expenses (section 2) into line 200, and the result of execution 450 is
// 100 less 200 through the second link. Line 300 is fed only by its own section through one link; line 500 by its
// own section through two links, so it comes out as one row from each of them.
class SectionTotalsTest : public testing::Test {
protected:
    const Table scheme =
        table_of({integer_field(col::rasdel), integer_field(col::str_num), logical_field(col::calc_mark),
                  text_field(col::kod, 23), text_field(col::k_name, 20), text_field(col::maska, 20),
                  integer_field(col::itog[0]), integer_field(col::itog[1]), integer_field(col::itog[2])},
                 {"1|10|F|18210102010010000110|Налог||100", "1|100|T|00085000000000000000|Доходы|||450",
                  "2|20|F||Оплата труда||200", "2|200|T|00096000000000000000|Расходы|||-450",
                  "2|450|T|00079000000000000000|Результат|xx", "2|30|F||Прочие||300", "2|300|T||Прочие итого",
                  "2|40|F||Часть||500", "2|41|F||Часть||||500", "2|500|T||Двойная|x"});
    // A computed line of the saved incomes holds a stale sum, which counts for nothing.
    const Table incomes = table_of(
        {integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
         logical_field(col::calc_mark), text_field(col::kod, 20), text_field(col::k_name, 20), amount_field(col::fact)},
        {"1|3|10|F|18210102010010000110|Налог|1000", "1|3|100|T|00085000000000000000|Доходы|999",
         "2|3|10|F|18210102010010000110|Налог|50"});
    // Incomes have no limits: the computed lines have none either.
    const Table expenses = table_of(
        {integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
         logical_field(col::calc_mark), text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11),
         text_field(col::vid, 4), text_field(col::eco_st, 4), text_field(col::eco_name, 20), text_field(col::maska, 20),
         amount_field(col::fact), amount_field(col::limit)},
        {"1|3|20|F|901|0104|0110100001|121||Оплата||300|700", "1|3|200|T||||||Расходы||1|1",
         "1|3|450|T||||||Старый||5|5", "1|3|30|F|901|0113|0110200002|244||||7|7", "1|3|300|T||||||Прочие итого||7|0",
         "1|3|40|F|901|0113|0110200002|244||||4|4", "1|3|41|F|901|0113|0110200002|244||||6|6",
         "1|3|500|T||||||Двойная||999|999"});
    const Columns shown{col::org_id, col::str_num, col::fact, col::limit, col::eco_name, col::maska};
};

TEST_F(SectionTotalsTest, ReplaceOnlyTheLinesFedFromSeveralSectionsOrLinks) {
    // 450 = 1000 - 300 for the first organisation and 50 for the second, which has no expenses; 500 = 4 and 6.
    EXPECT_THAT(lines_of(itog_click123(scheme, {incomes, expenses}, col::maska), shown),
                ElementsAre("1|20|300|700|Оплата|", "1|200|1|1|Расходы|", "1|30|7|7||", "1|300|7|0|Прочие итого|",
                            "1|40|4|4||", "1|41|6|6||", "1|500|4|0|Двойная|x", "1|450|700|0|Результат|xx",
                            "2|450|50|0|Результат|xx", "1|500|6|0|Двойная|x"));

    // Without a mask column the computed lines take none; without incomes the result is the expenses' own.
    const Table alone = itog_click123(scheme, {incomes.structure(), expenses});
    EXPECT_THAT(lines_of(alone.filter(equals(col::str_num, 450)), shown), ElementsAre("1|450|-300|0|Результат|"));
}

TEST_F(ExpenseSubtotalsTest, AddALevelOnlyWhereItSaysSomethingNew) {
    Table more = rows;
    more.append(rows_of(rows.structure(), shown + Columns{col::ved},
                        {"0113|0110200000|244|5|901", "0100|0110100001|121|3|901"}));
    const auto article_rows = [](const Table& totalled) {
        return totalled.filter([](ConstRow row) { return !row[col::cst].isEmpty() && row[col::vid].isEmpty(); });
    };
    // The first five signs of 0110200002 make 0110200000, which is a whole target article already.
    const ExpenseLevels by_five{.conditions = true, .chc05 = true};
    EXPECT_THAT(lines_of(article_rows(itog_click2_16(folder(), more, {by_five, true}).rows), shown),
                ElementsAre("0100|0110100000||3", "0100|0110100001||3", "0104|0110100000||130", "0104|0110100001||130",
                            "0113|0110200000||5", "0113|0110200002||7"));

    // Without subsections the section rows sum every row of the section, and its own section's rows sum those of
    // its subsections: 145 less the 3 entered on the section itself.
    const ExpenseLevels without_subsections{.chp0 = false};
    EXPECT_THAT(lines_of(itog_click2_16(folder(), more, {without_subsections, true}).rows.filter([](ConstRow row) {
                    return row[col::cst].isEmpty();
                }),
                         shown),
                ElementsAre("|||145", "0100|||145", "0100|||142"));
}

// The shortest article by КОСГУ follows its own box, and a line by КОСГУ is new beside the article's own total.
TEST_F(ExpenseSubtotalsTest, ShortArticlesByKosguFollowTheirOwnBoxes) {
    const Columns coded{col::rasd, col::cst, col::vid, col::eco_st, col::fact};
    const Table paid = rows_of(folder().structure(u"kras_127"), coded + Columns{col::ved},
                               {"0104|0110100001|121|211|100|901", "0104|0110100001|129|213|30|901"});
    const auto by_two = [&](const ExpenseLevels& levels) {
        return lines_of(itog_click2_16(folder(), paid, {levels, true}).rows.filter(equals(col::cst, u"0100000000"_s)),
                        coded);
    };
    EXPECT_THAT(by_two({.conditions = true, .chc0 = false, .chc02 = true, .chc32 = true}),
                ElementsAre("0104|0100000000|||130", "0104|0100000000||211|100", "0104|0100000000||213|30"));
    EXPECT_THAT(by_two({.conditions = true, .chc0 = false, .chc02 = true, .chc33 = true}),
                ElementsAre("0104|0100000000|||130"));
}

TEST_F(ExpenseSubtotalsTest, ATotalOfExpensesWithoutDetailsKeepsItsSum) {
    const Columns owned{col::org_id, col::str_num, col::vid, col::fact, col::calc_mark, col::eco_name};
    const Table saved =
        rows_of(rows.structure(), owned,
                {"1|2000000||1|T|Всего расходов", "1|10|121|20|F", "2|2000000||50|T|Всего расходов", "2|10|999|8|F"});
    EXPECT_THAT(
        lines_of(itog_click2_16(folder(), saved, {}).rows.filter(is_total), {col::org_id, col::fact, col::eco_name})
            .front(),
        "1|20|Всего расходов");
    EXPECT_THAT(lines_of(itog_click2_16(folder(), saved, {}).rows.filter(equals(col::org_id, 2)), {col::fact}),
                ElementsAre("50"));
}

// From January to August 2018 incomes stand on the lines of the scheme of that time; sources always on those of
// today, each with its printed code of 3 characters.
TEST(Lines0503317, IncomesOfEarly2018GoByTheSchemeOfThatTime) {
    StarterContext starter;
    const Columns given{col::rasdel, col::str_num, col::kod, col::str317};
    starter.put(u"templ317", given, {"1|10|00010100000000000000|1", "3|30|01000000000000000000|5"});
    starter.put(u"templ317st", given, {"1|11|00010100000000000000|1"});
    const std::tuple<int, CodeKind, int, const char*> cases[] = {
        {2018, CodeKind::income, 1, "11"},      {2018, CodeKind::income, 8, "11"},
        {2018, CodeKind::income, 9, "10"},      {2019, CodeKind::income, 5, "10"},
        {2018, CodeKind::sources, 5, "30|  5"}, {2026, CodeKind::sources, 12, "30|  5"},
    };
    for (const auto& [year, kind, month, expected] : cases) {
        starter.context.settings.qmembase.god_bas = year;
        const Columns shown = kind == CodeKind::sources ? Columns{col::str_num, col::schem_str} : Columns{col::str_num};
        EXPECT_THAT(lines_of(lines_of_0503317(starter.context, kind, month), shown), ElementsAre(expected))
            << year << ' ' << month;
    }
}

TEST(OtherReports, MembersAndLastYearGoByTheDirectory) {
    DemoContext demo;
    demo.put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
             {"10|901|БД", "11|1|БД", "12|2|БД|0", "13|3|БД|7", "14|4|ВР"});
    const Organisation head = Organisations(demo.folder()).at(10);
    EXPECT_THAT(members_of(demo.context, head), ElementsAre(11, 13, 14));
    EXPECT_THAT(members_of(demo.context, head, {MemberRule::LeftOut::any_krn, /*same_kind=*/true}), ElementsAre(11));

    // Last year the same organisation had another id, and its id of today was somebody else's.
    YearFolder then(demo.files.last_year_path(), {.durable = false});
    then.transact([&](Transaction& change) {
        change.replace(u"org", {},
                       rows_of(then.structure(u"org"), {col::id, col::inn, col::plat_mark}, {"10|5|БД", "77|901|БД"}));
        change.replace(u"kdoh_127", {},
                       rows_of(then.structure(u"kdoh_127"), {col::org_id, col::month_n, col::plan},
                               {"10|12|1", "77|11|2", "77|12|3"}));
    });
    EXPECT_THAT(lines_of(last_year_rows(demo.context, u"kdoh_127", head).value(), {col::org_id, col::plan}),
                ElementsAre("10|3"));
    EXPECT_FALSE(last_year_rows(demo.context, u"kdoh_127", Organisations(demo.folder()).at(11)));
}

}  // namespace
}  // namespace zelmina
