/*
 * Checks how budget codes are formatted, matched to dictionary lines, validated and totalled.
 * Tables are written as text lines, with fields split by bars in column order. Tests on the
 * CodeRulesTest fixture first store a dictionary with put() where they need one, then call the
 * function under test and compare its rows, the stored table or the messages collected in dialogs.
 * ElementsAre makes the order of rows and messages part of what is checked.
 */
#include "app/code_rules.h"

#include "app/codes.h"
#include "app/column_sets.h"
#include "app/expense_codes.h"
#include "support/context.h"

namespace zelmina {
namespace {

// Callers give only kod and plan; the line number, mark and name are left unset. The amounts are
// powers of two, so an amount or a sum tells which rows it came from.
Table amounts(const Lines& lines) {
    return table_of({text_field(col::kod, 20), amount_field(col::plan), integer_field(col::str_num),
                     logical_field(col::calc_mark), text_field(col::k_name, 20)},
                    lines);
}

struct CodeRulesTest : testing::Test, StarterContext {};

TEST(Codes, AreWrittenAsFormsPrintThem) {
    // A negative number or a word gives an empty string, and a text over ten characters is cut to
    // ten. without_subkind() zeroes both the first three digits and the four before the last
    // three: 182...1000110 becomes 000...0000110. deltrim() shrinks each run of spaces to one but
    // keeps one at either end.
    const std::pair<QString, const char*> cases[] = {{str_templ(5), "005"},
                                                     {str_templ(-5), ""},
                                                     {str_templ(u" 05"), "005"},
                                                     {str_templ(u"итого"), ""},
                                                     {str_templ(u"123456789012"), "1234567890"},
                                                     {kod_templ(u"10102010010000110"), "1 01 02010 01 0000 110"},
                                                     {ist_templ(u"01050201050000510"), "01 05 02 01 05 0000 510"},
                                                     {chet_templ(u"130211730"), "1 302 11 730"},
                                                     {without_subkind(u"18210102010011000110"), "00010102010010000110"},
                                                     {deltrim("  а     б "), " а б "}};
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(CodeRules, ARowTakesTheLineOfItsClosestCodeOnceAndUnknownRowsAreHandedBack) {
    const Table dictionary =
        table_of({text_field(col::kod, 20), integer_field(col::str_num), logical_field(col::calc_mark),
                  text_field(col::k_name, 20), integer_field(col::itog[0])},
                 {"00010102010010000110|10|F|Налог|-7", "00010102010010000110|11|F|Повтор|0",
                  "00010102010011000110|20|F|Подвид|7", "18210102010011000110|30|T|Свой|0", "|40|T|Всего|0"});
    const Recoded result = obnov_voc_kod(amounts({"18210102010013000110|1", "90110102010011000110|2",
                                                  "18210102010011000110|4", "18219999999999999110|8", "|16"}),
                                         dictionary);

    EXPECT_THAT(lines_of(result.rows, {col::plan, col::str_num, col::calc_mark, col::k_name, col::itog[0]}),
                ElementsAre("4|30|T|Свой|0", "2|20|F|Подвид|7", "1|10|F|Налог|-7"));
    EXPECT_THAT(lines_of(result.dropped, {col::plan}), ElementsAre("8", "16"));
}

TEST_F(CodeRulesTest, CodesAreBroughtToTheirReportingCodes) {
    const Columns columns{col::kod, col::kod_ot, col::str_num, col::calc_mark};
    put(u"dohod", columns,
        {"00010102010010000110|00010102010010000110|10|F", "00010102011010000110|00010102010010000110|11|F",
         "00010100000000000000|00010100000000000000|1|T"});
    const Table rows = amounts(
        {"18210102010010000110|1", "18210102010011000110|2", "18210102011010000110|4", "18210100000000000000|8"});

    EXPECT_THAT(lines_of(nsi_kod(context, rows, {CodeKind::income, 3}), {col::kkod_ot, col::kstr_num}),
                ElementsAre("00010102010010000110|10", "00010102010010000110|11", "|0", "|0"));
    // The reporting code keeps the row's own administrator, 182, instead of the dictionary's 000.
    // Rows that end up with the same code are not summed here.
    const Recoded folded = to_reporting_codes(context, rows, {CodeKind::income, 3, false});
    EXPECT_THAT(lines_of(folded.rows, {col::kod, col::plan}),
                ElementsAre("18210102010010000110|1", "18210102010010000110|2"));
    // 12 is 4 + 8, so exactly those two rows were dropped. The row of 8 corresponds to a
    // dictionary line marked as a total.
    EXPECT_EQ(folded.dropped.sum(col::plan), 12);
    EXPECT_THAT(dialogs.messages, IsEmpty());

    put(u"dohodst", columns, {"00010102011010000110|00010102010010000110|11|F"});
    context.settings.qmembase.god_bas = 2018;
    // Only the messages matter from here: the two calls together must leave exactly one.
    nsi_kod(context, rows, {CodeKind::income, 9});
    nsi_kod(context, rows, {CodeKind::income, 8});
    EXPECT_THAT(dialogs.messages, ElementsAre("Проверка: Выполните в НСИ обновление классификатора ДОХОДОВ"));
}

TEST_F(CodeRulesTest, MissingPartsOfExpenseCodesAreListedAndTheirPostingsMarked) {
    constexpr TextColumn soo_erro{u"soo_erro"};
    Table postings{text_field(soo_erro, 20)};
    for (const auto& side : {debit_code, credit_code}) {
        for (const TextColumn& part : side) postings.add_column(text_field(part, 10));
    }
    // The sixth field is the first part of the credit code, so the last posting has nothing but a
    // credit department.
    postings = rows_of(postings, Columns(debit_code.begin(), debit_code.end()) + Columns{credit_code[0]},
                       {"000|0702|0000000000|244|999", "902|0702|0000000000|244|226", "901|0104|5550000000|244|226",
                        "903||0000000000|244|226", "|||||902"});

    // The same table is read and marked. Missing codes are listed once and sorted, 901 before 902.
    // The third posting lacks both its department and its target article, and the article's mark
    // is the one that remains. The last is marked for its credit department although debit_code is
    // passed.
    PROV_KODRAS(context, postings, debit_code, "Контроль БК по дебету.", &postings);
    EXPECT_THAT(dialogs.messages, ElementsAre("Внимание!: Контроль БК по дебету.\n Нет ведомств -901,902\n"
                                              " Нет целевых статей -5550000000\n"));
    EXPECT_THAT(lines_of(postings, {soo_erro}), ElementsAre("", "См. код ГРБС", "См. код ЦСР", "", "См. код ГРБС"));

    // "555" stands within "1555000000", which sorts before it: it is not listed again, and its posting is marked.
    Table within = rows_of(postings.structure(), Columns(debit_code.begin(), debit_code.end()),
                           {"000|0702|1555000000|244|226", "000|0702|555|244|226", "000|0702|0000000000|244|226"});
    PROV_KODRAS(context, within, debit_code, {}, &within);
    EXPECT_EQ(dialogs.messages.back(), "Внимание!:  Нет целевых статей -1555000000\n");
    EXPECT_THAT(lines_of(within, {soo_erro}), ElementsAre("См. код ЦСР", "См. код ЦСР", ""));

    // Article 999 passed unreported under the fixture's own year; with 2015 set it is listed. No
    // table is given to mark, so only the message is checked.
    context.settings.qmembase.god_bas = 2015;
    PROV_KODRAS(context, postings, debit_code);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr(" Нет статей расходов -999\n"));
}

TEST_F(CodeRulesTest, TargetArticlesAreAddedAndNamedButNeverRenamed) {
    constexpr TextColumn st_name{u"st_name"};
    put(u"statya", {col::cst, st_name}, {"1|Своё", "2|"});
    // Article 1 keeps its own name, 2 has an empty name and receives one, and 3 is added once,
    // named by its second line because the first has no name.
    dob_cst(folder(),
            table_of({text_field(col::cst, 10), text_field(st_name, 20)}, {"3|", "1|Чужое", "2|Два", "3|Три"}));
    EXPECT_THAT(lines_of(folder().read(u"statya"), {col::cst, st_name}), ElementsAre("1|Своё", "2|Два", "3|Три"));
}

TEST_F(CodeRulesTest, TotalsAreMarkedByTheirLinksAndCutOffFromOtherSections) {
    const Columns columns{col::str_num, col::rasdel, col::itog[0], col::itog[1], col::calc_mark};
    put(u"templ27", columns, {"10|1|-20|0|T", "20|1|0|40|F", "30|2|0|40|F", "40|2|0|0|F"});
    MarkCalcStr(folder(), u"templ27", 2);
    const Table scheme = folder().read(u"templ27");
    EXPECT_THAT(lines_of(scheme, {col::calc_mark}), ElementsAre("F", "T", "F", "T"));

    Table rows = scheme.select(columns);
    iskl_it_svod_tab(scheme, rows, 2);
    EXPECT_THAT(lines_of(rows), ElementsAre("10|1|-20|0|F", "20|1|0|0|T", "30|2|0|0|F", "40|2|0|0|F"));
}

TEST(ColumnSets, ARowIsWorthKeepingForAnAmountOrAnAdministrator) {
    const Table rows = table_of({integer_field(col::str_num), text_field(col::kod, 20), amount_field(col::c[4]),
                                 amount_field(col::c[5]), amount_field(col::gsum1)},
                                {"1|000101|0|0|9", "2|182101|0|0|0", "3|000101|5|-5|0"});
    // Row 1 goes although gsum1 is 9, as that column does not count. Row 2 stays for its
    // administrator 182 alone, and row 3 because 5 and -5 do not cancel out.
    EXPECT_THAT(lines_of(rows.filter(getAbsStr(rows)), {col::str_num}), ElementsAre("2", "3"));
    // With kod excluded, the administrator no longer saves row 2.
    EXPECT_THAT(lines_of(rows.filter(getAbsStr(rows, {col::kod})), {col::str_num}), ElementsAre("3"));
    EXPECT_TRUE(key_columns(rows) == (Columns{col::str_num, col::kod}));
}

}  // namespace
}  // namespace zelmina
