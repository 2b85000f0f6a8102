// 0503369 part 2, the overdue debts of the consolidated budget. No node of the tree opens it: it is tested under a
// form-list row of its own.

#include "calc/debt_terms.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/consolidation.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace debt_col;

constexpr TextColumn arose{u"c3"}, due{u"c4"}, party_inn{u"c5"}, reason{u"c7"};

class Form3692 : public ReportsTest {
protected:
    Form3692() { consolidate_as_budget(); }

    std::unique_ptr<creport> open_overdue(int org_id) {
        FormRow row = context.forms().at(u"0503369.1_д");
        row.form_num = "0503369.2_д";
        row.param_str = "g2_369";
        row.repcust = "k_3692";
        auto report = make_report(context, row, {org_id, context.ReportMonth(), Caller::window});
        report->load();
        return report;
    }

    const Columns member{dk,    rasdeln, col::kod,  kodbk,  rasdell,       col::c[2],
                         arose, due,     party_inn, reason, col::calc_mark};
};

TEST_F(Form3692, TheMembersOverdueDebtsOfTheSideByAccountDatesAndDebtor) {
    store(u"g2_169", school, member,
          {"д|2|120621244||2|30|012025|062025|7700000055|01|F", "д|2|120621246||2|20|012025|062025|7700000055|02|F",
           "д|2|120621244||2|5|022025|062025|7700000055|01|F", "к|2|130211000||2|900|012025|062025|7700000055|01|F",
           "д|2|120621000||2|55|||||T"});
    store(u"g2_169", library, member, {"д|2|120621244||2|10|012025|062025|7700000055|01|F"});
    store(u"g2_169", outsider, member, {"д|2|120621244||2|1000|012025|062025|7700000055|01|F"});  // krn "0"
    store(u"g2_169", chief, member, {"д|2|120621244||2|5000|012025|062025|7700000055|01|F"});

    // The budget is not its own chief administrator, and the scheme keeps no codes: each debt has twenty "0" in
    // their place and no section of codes.
    context.settings.qmembud.ved_bud = "";
    const auto report = open_overdue(chief);
    report->create();
    EXPECT_THAT(
        lines_of(details_of(*report), {col::kod, kodbk, rasdell, col::c[2], arose, col::org_id}),
        ElementsAre("120621000|00000000000000000000|0|60|012025|4", "120621000|00000000000000000000|0|5|022025|4"));

    const auto other = open_overdue(school);
    other->calculate();
    EXPECT_TRUE(other->rows().empty());
}

// The section has one total and no total of each account. A debt whose date of origin has month 13 or a year before
// 1950 is marked 5, one without a due date 6, and the latter keeps the section from being saved until it has no
// amount: then it goes at the save. A date of origin typed with "*" is told once by 4, which refuses that save, and
// is kept without its star; the star took one of the date's six places, so the date lacks its last digit and is
// marked 5 as well.
TEST_F(Form3692, OneTotalAndEachDebtsDatesAreCheckedBeforeItIsSaved) {
    store(u"g2_169", school, member,
          {"д|2|120621244||2|30|012025|062025|7700000055|01|F", "д|2|120621244||2|20|132025|062025|7700000055|01|F",
           "д|2|120621244||2|10|011949||7700000055|01|F"});
    const auto report = open_overdue(chief);
    report->create();
    const Columns shown{col::kod, col::c[2], arose, due, col::id};
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("120621000|10|011949||56", "120621000|30|012025|062025|0",
                                                             "120621000|20|132025|062025|5", "Всего|60|||0"));
    const auto row_of = [&](int amount) { return report->rows().find(equals(col::c[2], Decimal(amount)))->index(); };

    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages.front().title, "Запись не может быть осуществлена");
    // Each reason on a line of its own.
    EXPECT_TRUE(refused.messages.front().text.endsWith(
        "\nкод счета не соответствует виду задолженности или\nсумма просроченной задолженности не совпадает с 1 разделом"));

    report->edit(row_of(10), col::c[2], Decimal());
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g2_369", chief), {col::kod, col::c[2], arose, due}),
                ElementsAre("120621000|30|012025|062025", "120621000|20|132025|062025", "Всего|50||"));

    report->edit(row_of(30), arose, QString("*012025"));
    EXPECT_FALSE(report->save_click().done);
    EXPECT_EQ(lines_of(report->rows(), shown)[0], "120621000|30|01202|062025|45");
    report->total();
    EXPECT_EQ(lines_of(report->rows(), shown)[0], "120621000|30|01202|062025|5");
    EXPECT_TRUE(report->save_click().done);
}

// The members have weighed their debtors: an entrepreneur's INN of twelve characters is no error here, and only a debt
// without its debtor's INN shows that cell red.
TEST_F(Form3692, ADebtWithoutItsDebtorIsRedAndAnEntrepreneursInnIsNoError) {
    store(u"g2_169", school, member,
          {"д|2|120621244||2|30|012025|062025|770000005512|01|F", "д|2|120621244||2|20|012025|062025||01|F"});
    const auto report = open_overdue(chief);
    report->create();
    EXPECT_THAT(lines_of(report->rows(), {col::c[2], party_inn, col::id}),
                ElementsAre("20||0", "30|770000005512|0", "50||0"));
    const FormDescription& form = report->description();
    // The members' forms have weighed and summed their debts: the body of the budget's has no «Свод» either.
    EXPECT_FALSE(can_consolidate(form));
    const auto inn_column = std::ranges::find(form.columns, ColumnName(party_inn), &ReportColumn::field);
    ASSERT_NE(inn_column, form.columns.end());
    EXPECT_EQ(cell_tint(form, *inn_column, report->rows()[0]), Tint::error);
    EXPECT_NE(cell_tint(form, *inn_column, report->rows()[1]), Tint::error);
    EXPECT_NE(cell_tint(form, *inn_column, report->rows()[2]), Tint::error);
}

// With four characters of the expense codes and without the administrator, a member's code keeps its section and
// subsection: "000", "0113" and thirteen "0". The codes go where the budget is its own chief administrator.
TEST_F(Form3692, TheMembersCodesAreCutByTheSchemeOrGoWithTheChiefAdministrator) {
    const auto expense_codes = [](ConstRow line) { return line[rasdeln] == 2 && line[col::rasdel] == 2; };
    set_option(u"templ369", FlagColumn(u"voc_bk"), true, expense_codes);
    set_option(u"templ369", IntColumn(u"kol_zn"), 4, expense_codes);
    store(u"g2_169", school, member, {"д|2|120621244|99201130000000000244|2|30|012025|062025|7700000055|01|F"});
    for (const char* chief_administrator : {"", "901"}) {
        SCOPED_TRACE(chief_administrator);
        context.settings.qmembud.ved_bud = chief_administrator;
        const auto report = open_overdue(chief);
        report->create();
        EXPECT_EQ(lines_of(details_of(*report), {kodbk, rasdell}),
                  Lines{*chief_administrator ? "|0" : "00001130000000000000|2"});
    }
}

// The codes are cut before the debts are summed: two debts of one debtor whose expense codes differ only past the
// section and subsection that the scheme keeps are one debt of 30 + 20, under the reason of one of them. An income
// code keeps the ten characters of its kind; an account that the chart does not show is no debt of the form.
TEST_F(Form3692, DebtsWhoseCodesMeetOnceCutAreOneDebt) {
    const auto codes_of = [](int section) {
        return [section](ConstRow line) { return line[rasdeln] == 2 && line[col::rasdel] == section; };
    };
    set_option(u"templ369", FlagColumn(u"voc_bk"), true, [](ConstRow line) { return line[rasdeln] == 2; });
    set_option(u"templ369", IntColumn(u"kol_zn"), 4, codes_of(2));
    set_option(u"templ369", IntColumn(u"kol_zn"), 10, codes_of(1));
    context.settings.qmembud.ved_bud = "";
    store(u"g2_169", school, member,
          {"д|2|120621244|99201130000000000244|2|30|012025|062025|7700000055|01|F",
           "д|2|120621244|99201130000000000111|2|20|012025|062025|7700000055|02|F",
           "д|2|120511000|18210102010011000110|1|7|012025|062025|7700000055|02|F",
           "д|2|199999000|18210102010011000110|1|9|012025|062025|7700000055|02|F"});
    const auto report = open_overdue(chief);
    report->create();
    EXPECT_THAT(
        lines_of(report->rows(), {col::kod, kodbk, rasdell, col::c[2]}),
        ElementsAre("120511000|00010102010010000000|1|7", "120621000|00001130000000000000|2|50", "Всего||0|57"));
}

// The print names each account, under the report's own digit of the kind of support, and leaves out the total. A
// code is printed as the form keeps it, administrator and all: the consolidated scheme has no option to drop it.
TEST_F(Form3692, ThePrintNamesTheAccountsAndKeepsTheCodesWhole) {
    context.settings.qmembud.ved_bud = "";
    const auto expense_codes = [](ConstRow line) { return line[rasdeln] == 2 && line[col::rasdel] == 2; };
    set_option(u"templ369", FlagColumn(u"voc_bk"), true, [](ConstRow line) { return line[rasdeln] == 2; });
    set_option(u"templ369", FlagColumn(u"voc_adm"), true);
    set_option(u"templ369", IntColumn(u"kol_zn"), 4, expense_codes);
    store(u"g2_169", school, member,
          {"д|2|120621244|99201130000000000244|2|30|012025|062025|7700000055|01|F",
           "д|2|120600000|99201130000000000244|2|40|012025|062025|7700000055|01|F"});
    const auto report = open_overdue(chief);
    report->create();
    ASSERT_THAT(lines_of(report->rows(), {col::kod, kodbk, col::c[2]}),
                ElementsAre("120621000|99201130000000000000|30", "Всего||30"));
    report->edit(0, col::kod, QString("220621000"));
    const Printout printout = report->print_proc(report->rows());
    EXPECT_EQ(printout.templ_name, "f_3692");
    EXPECT_THAT(lines_of(printout.tables.at(0), {col::kod, kodbk, TextColumn(u"ch_name"), col::c[2]}),
                ElementsAre("120621000|99201130000000000000|Расчеты по авансам (услуги связи)|30"));
}

}  // namespace
}  // namespace zelmina
