#include "calc/budget_codes.h"
#include "calc/debt_terms.h"
#include "calc/scheme_options.h"
#include "reports/engine/consolidation.h"
#include "reports/support/reports_test.h"
#include "table/cross_tab.h"

namespace zelmina {
namespace {

using namespace debt_col;
using testing::Each;
using testing::ElementsAre;
using testing::Eq;

const std::string supplies = "90101130000000000244";
const ColumnName arose(u"c3"), due(u"c4"), inn(u"c5"), name(u"c6"), reason(u"c7"), explanation(u"c8");
const Columns lines_2{dk, rasdeln, rasdell, col::kod, kodbk, c2, arose, due, inn, name, reason, explanation};

class Form169Part2 : public ReportsTest {
protected:
    Form169Part2() { context.settings.qmembase.set_type(OrganisationType::administrator, BudgetLevel::region); }
};

TEST_F(Form169Part2, TheOverdueDebtsOfPartOneAboveTheThresholdWithTheirReasons) {
    store(u"g_169", school, {dk, rasdeln, rasdell, col::kod, kodbk, c11},
          {"к|1|2|140160211|" + supplies + "|60000", "к|1|2|140160226|" + supplies + "|50000",  // one account
           "к|1|2|130226000|" + supplies + "|100000",     // exactly the limit: left out
           "к|1|2|130234000|" + supplies + "|100000.01",  // a kopeck above it
           "д|1|2|120626000|" + supplies + "|500000"});   // the other side
    store(u"g2_169", school, lines_2, {"к|2|2|130234000|" + supplies + "|5|||||01|Поставщик не выставил счет"});
    const auto report = open("0503169.2_к");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, c2, reason, explanation, col::id}),
                ElementsAre("130234000|100000.01|01|Поставщик не выставил счет|568",
                            "Итого по коду счета: 130234000|100000.01|||0", "140160000|110000|||568",
                            "Итого по коду счета: 140160000|110000|||0", "Всего|210000.01|||0"));
}

// Without codes, the overdue debts of both sections of one account are one debt: the threshold tests their sum.
TEST_F(Form169Part2, TheThresholdTestsTheDebtThatTheTotalsMake) {
    set_option(u"templ69", FlagColumn(u"voc_bk"), false, equals(rasdeln, 2));
    store(u"g_169", school, {dk, rasdeln, rasdell, col::kod, kodbk, c11},
          {"к|1|1|130226000|90111302995050000130|60000", "к|1|2|130226000|" + supplies + "|50000",
           "к|1|1|130234000|90111302995050000130|40000", "к|1|2|130234000|" + supplies + "|60000"});
    const auto report = open("0503169.2_к");
    report->calculate();
    // 60 000 + 50 000 is above the limit of 100 000; 40 000 + 60 000 is the limit itself.
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2}),
                ElementsAre("130226000|00000000000000000000|110000"));
}

// The members' debts of the threshold or less are left out of the consolidated part 2 as out of their own, and the
// consolidated lines take the reasons that the chief administrator had saved.
TEST_F(Form169Part2, TheConsolidationLeavesOutTheMembersDebtsNotAboveTheThreshold) {
    const std::string dates = "|012019|062019|";
    store(u"g2_169", school, lines_2,
          {"к|2|2|130234000|" + supplies + "|100000" + dates + "7700000001|Альфа|01|а",  // exactly the limit
           "к|2|2|130226000|" + supplies + "|60000" + dates + "7700000002|Бета|02|б"});
    store(u"g2_169", library, lines_2,
          {"к|2|2|130226000|" + supplies + "|40000.01" + dates + "7700000002|Бета|02|в",  // with the school's: above it
           "к|2|2|130231000|" + supplies + "|0.01" + dates + "7700000003|Гамма|03|г"});
    store(u"g2_169", chief, lines_2, {"к|2|2|130226000|" + supplies + "|1|||||05|пересмотрено"});
    const auto report = open("0503169.2_к", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c2, inn, reason, explanation}),
                ElementsAre("130226000|100000.01|7700000002|05|пересмотрено"));
}

// Members' codes that differ only where the part keeps no characters are one debt: the threshold weighs their sum.
TEST_F(Form169Part2, TheConsolidationWeighsTheDebtOfTheCodeThatThePartKeeps) {
    set_option(u"templ69", scheme_col::kol_zn, 4, [](ConstRow row) { return row[rasdeln] == 2; });
    const std::string rest = "|012019|062019|7700000002|Бета|02|б";
    store(u"g2_169", school, lines_2, {"к|2|2|130226000|90101130110100590244|60000" + rest});
    store(u"g2_169", library, lines_2, {"к|2|2|130226000|90101130220200590851|40000.01" + rest});
    const auto report = open("0503169.2_к", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, inn}),
                ElementsAre("130226000|90101130000000000000|100000.01|7700000002"));
}

// Where the scheme gives every code the chief administrator's, the members' debts under 902 and 903 are one debt of
// 901: the threshold weighs 60 000 + 50 000 together, and not each of them.
TEST_F(Form169Part2, TheConsolidationWeighsTheDebtUnderTheChiefAdministratorsCode) {
    set_scheme_options(u"templ69", u"voc_adm voc_adm1"_s);
    const std::string code = "01130000000000244", rest = "|012019|062019|7700000002|Бета|02|б";
    store(u"g2_169", school, lines_2, {"к|2|2|130226000|902" + code + "|60000" + rest});
    store(u"g2_169", library, lines_2, {"к|2|2|130226000|903" + code + "|50000" + rest});
    const auto report = open("0503169.2_к", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, c2, inn}),
                ElementsAre("130226000|901" + code + "|110000|7700000002"));
}

// A new report is a calculated one: the chief administrator's sums its members' debtors, not its own part 1, which
// knows none of them.
TEST_F(Form169Part2, TheConsolidatingOrganisationsNewReportSumsTheMembers) {
    const std::string dates = "|012019|062019|";
    store(u"g2_169", school, lines_2, {"к|2|2|130226000|" + supplies + "|150000" + dates + "7700000002|Бета|02|б"});
    store(u"g2_169", library, lines_2, {"к|2|2|130226000|" + supplies + "|50000" + dates + "7700000002|Бета|02|в"});
    store(u"g_169", chief, {dk, rasdeln, rasdell, col::kod, kodbk, c11}, {"к|1|2|130226000|" + supplies + "|200000"});
    const auto report = open("0503169.2_к", chief);
    report->create();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c2, arose, inn, reason}),
                ElementsAre("130226000|200000|012019|7700000002|02"));
}

// The view of the organisations side by side shows each debt and the grand total, not the totals of the accounts,
// and compares them with the reports as they were saved, whatever "!" says.
TEST_F(Form169Part2, TheViewSideBySideHoldsTheDebtsAndTheGrandTotal) {
    const std::string debt = "к|2|2|130234000|" + supplies + "|";
    const std::string rest = "|012019|062019|7700000001|Альфа|01|а";
    store(u"g2_169", school, lines_2, {debt + "200000" + rest});
    store(u"g2_169", library, lines_2, {debt + "300000" + rest});
    for (const int member : {school, library}) ASSERT_TRUE(open("0503169.2_к", member)->save_click().done);
    for (const bool anew : {true, false}) {
        SCOPED_TRACE(anew);
        const Consolidation svod = consolidated(
            "0503169.2_к", {.layout = Layout::by_organisation, .amount = c2, .options = {.ks_check = anew}});
        EXPECT_THAT(lines_of(svod.rows, {col::kod, cross_column(0), cross_column(-1), cross_column(-2),
                                         cross_column(school), cross_column(library)}),
                    ElementsAre("130234000|500000|500000|0|200000|300000", "Всего|500000|500000|0|200000|300000"));
    }
}

// "+" parts a debt by debtor: the new line is of the same account and code, for its own amount, dates and debtor.
TEST_F(Form169Part2, APlusAddsALineOfTheSameAccountAndCode) {
    store(u"g2_169", school, lines_2, {"к|2|2|130234000|" + supplies + "|200000|012019|062019|7700000001|Альфа|01|а"});
    const auto report = open("0503169.2_к");
    const Outcome added = report->add_row(0);
    ASSERT_TRUE(added.done);
    EXPECT_EQ(added.focus, 0u);  // the cursor stays on the line that is parted
    EXPECT_THAT(lines_of(details_of(*report), {dk, rasdeln, rasdell, col::kod, kodbk, c2, arose, inn, reason}),
                ElementsAre("к|2|2|130234000|" + supplies + "|200000|012019|7700000001|01",
                            "к|2|2|130234000|" + supplies + "|0|||"));

    const auto empty = open("0503169.2_д");
    empty->add_row(std::nullopt);
    EXPECT_TRUE(empty->rows().empty());
}

TEST_F(Form169Part2, DatesAreCheckedKeptApartAndOrderedByYearThenMonth) {
    const std::string line = "к|2|2|130234000|" + supplies + "|200000|";
    store(u"g2_169", school, lines_2,
          {line + "012019|062019|7700000001|Альфа|01|а", line + "122018|062019|7700000001|Альфа|01|б",
           line + "132018|002019|7700000001|Альфа|01|в", line + "012019|062019|7700000001|Альфа|01|г",
           "к|2|2|130234000|" + supplies + "|50000|022019|062019|7700000002|Бета|01|д"});
    const auto report = open("0503169.2_к");
    // Lines of the same dates and debtor are one; "122018" is earlier than "012019" and apart from it; a month 13 is
    // no date, a month "00" is; and 50 000 is not above the threshold.
    EXPECT_THAT(lines_of(report->rows(), {arose, due, inn, c2, explanation, col::id}),
                ElementsAre("122018|062019|7700000001|200000|б|0", "132018|002019|7700000001|200000|в|5",
                            "012019|062019|7700000001|400000|г|0", "022019|062019|7700000002|50000|д|2", "|||850000||0",
                            "|||850000||0"));
    EXPECT_TRUE(report->save_click().done);

    report->edit(0, arose, u""_s);  // an overdue debt must say when it arose
    EXPECT_FALSE(report->save_click().done);
}

// The refusal names a missing code only when the first line of the part keeps codes, whatever its section.
TEST_F(Form169Part2, TheRefusalSpeaksOfCodesAsThePartsFirstLineSays) {
    const QString rest =
        "\nне указан год возникновения задолженности или\nкод счета не соответствует виду задолженности или"
        "\nсумма просроченной задолженности не совпадает с 1 разделом";
    store(u"g2_169", school, lines_2, {"к|2|2|130234000|" + supplies + "|200000||062019|7700000001|Альфа|01|а"});
    const auto of_section = [](int section) {
        return [=](ConstRow row) { return row[rasdeln] == 2 && row[col::rasdel] == section; };
    };
    // The expenses' line comes first now; the incomes' line after it keeps its codes.
    set_option(u"templ69", col::rasdel, 9, of_section(1));
    set_option(u"templ69", col::rasdel, 1, of_section(2));
    set_option(u"templ69", col::rasdel, 2, of_section(9));
    for (const bool first_keeps_codes : {true, false}) {
        set_option(u"templ69", FlagColumn(u"voc_bk"), first_keeps_codes, of_section(2));
        const auto report = open("0503169.2_к");
        const Outcome refused = report->save_click();  // the debt does not say when it arose
        EXPECT_FALSE(refused.done);
        ASSERT_EQ(refused.messages.size(), 1u);
        EXPECT_EQ(refused.messages.front().text, (first_keeps_codes ? u"Не заполнен код БК или "_s : QString()) + rest);
        EXPECT_EQ(refused.messages.front().title, "Запись не может быть осуществлена");
    }
}

// An accounting program's lines take the section of their account from the chart; an account that it lacks is none.
TEST_F(Form169Part2, AnAccountingProgramsLinesTakeTheirSectionFromTheChart) {
    const auto report = open("0503169.2_к");
    ImportPreview preview{export_table(*report)};
    for (const auto& [account, inn_read] :
         {std::pair{"130 226 000\r\n", "7700000001\t"}, {"199999000", "7700000002"}}) {  // 99999 is no account
        preview.rows.append({{col::kod, QString::fromUtf8(account)},
                             {kodbk, QString::fromStdString(supplies)},
                             {inn, QString::fromUtf8(inn_read)},
                             {c2, 500}});
    }
    hooks_of(*report).import_preview(preview, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(preview.rows, {dk, rasdeln, col::kod, kodbk, rasdell, c2, inn, col::str_num}),
                ElementsAre("к|2|130226000|" + supplies + "|2|500|7700000001|100"));
}

// The account and the code of a line come from their pickers: an expense code cut to the characters that the part
// keeps completes the line of an account without its code, and an account of the line's section takes its place.
TEST_F(Form169Part2, TheAccountAndTheCodeOfALineArePicked) {
    const auto of_part_2 = [](ConstRow row) { return row[rasdeln] == 2; };
    set_option(u"templ69", FlagColumn(u"voc_bk"), true, of_part_2);
    set_option(u"templ69", scheme_col::kol_zn, 14, of_part_2);
    set_option(u"templ69", scheme_col::voc_adm, false);
    store(u"g2_169", school, lines_2, {"к|2|2|130234000||200000|012019|062019|7700000001|Альфа|01|а"});
    const auto report = open("0503169.2_к");

    const Fields expense{text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                         text_field(col::vid, 3)};
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::calc_mark},
        {"901|0113|0000000000|000|T", "901|0113|0110100590|244|F", "921|0113|0110100590|851|F",
         "901|0702|0110100590|111|F"});
    dialogs.will_pick(table_of(expense, {"901|0113|0110100590|244"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, kodbk);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Ras_cl");
    // Each code is offered once, as the line will take it: without the administrator and the kind of expense.
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, expense_code_parts),
                ElementsAre("000|0113|0110100590|000", "000|0702|0110100590|000"));

    dialogs.will_pick(table_of({text_field(col::chet, 9), number_field(col::rasdel, 1)}, {"030226000|2"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::kod);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::rasdel}), Each(Eq("2")));
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, rasdell, c2, inn}),
                ElementsAre("130226000|00001130110100590000|2|200000|7700000001"));
}

TEST_F(Form169Part2, TheKeysystemsCopyHasTenCharactersOfTheInnAndTheReasonInItsWords) {
    store(u"g2_169", school, lines_2,
          {"к|2|2|130234000|" + supplies + "|200000|012019|062019|770000000112|Альфа|02|своими словами"});
    const auto report = open("0503169.2_к");
    KeysystemsExport run;
    const Table exported = keysystems_layout(*report, export_table(*report), run);
    EXPECT_EQ(lines_of(exported.filter(equals(col::calc_mark, false)), {inn, explanation}).front(),
              "7700000001|Отсутствие (недостаточность) финансового обеспечения");
}

}  // namespace
}  // namespace zelmina
