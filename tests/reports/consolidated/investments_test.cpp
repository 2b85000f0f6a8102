// 0503371, the financial investments of the consolidated budget.

#include "app/row_terms.h"
#include "calc/scheme_options.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

// In this form columns 3 and 4 hold text, such as "Акции" and "01", so they are declared here as
// text columns, and `c[2]` is the one amount.
constexpr TextColumn kind_name{u"c3"}, kind_code{u"c4"};

class Form371 : public ReportsTest {
protected:
    Form371() { consolidate_as_budget(); }

    // The order must match the fields between the bars in the `g_171` lines below; the last one is
    // T on a member's own total.
    const Columns member{col::rasdel, col::chet, col::kod, c[2], kind_name, kind_code, col::calc_mark};
    // `str_num` comes back as the row's own account, on a group total as the last account of that
    // group, and on the grand total as 888888888.
    const Columns shown{col::rasdel, col::chet, col::kod, c[2], kind_code, col::str_num, col::id};
};

TEST_F(Form371, TheMembersInvestmentsBySyntheticAccountCodeAndKind) {
    // The line of kind 02 has a zero amount and yields no row. The T line is a total of the same
    // 100, so adding it would count the money twice.
    store(u"g_171", school, member,
          {"2|120431530|90107020000000000530|100|Акции|01|F", "2|120431530|90107020000000000530|0|Акции|02|F",
           "8|120430000|Итого по коду счета:|100|||T"});
    store(u"g_171", library, member, {"2|120431540|90107020000000000540|50|Акции|01|F"});
    store(u"g_171", outsider, member, {"3|121531000|90101060000000000540|10|Доли|03|F"});  // krn "0" counts here
    store(u"g_171", chief, member, {"2|120431530|90107020000000000530|5000|Акции|01|F"});

    const auto report = open("0503371", chief);
    report->calculate();
    // Accounts 120431530 and 120431540 lose their last three digits and meet in 120431000 under
    // kind 01: 100 + 50 = 150. With the outsider's 10 the grand total is 160; the chief's own 5000
    // is not in it.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|120431000|00000000000000000000|150|01|120431000|0",
                            "8|120430000|Итого по коду счета:|150||120431000|0",
                            "3|121531000|00000000000000000000|10|03|121531000|0",
                            "8|121530000|Итого по коду счета:|10||121531000|0", "9|Всего||160||888888888|0"));
}

// An account group whose investments stand in two sections is totalled after all of them, wherever its last row
// stood before.
TEST_F(Form371, AGroupOfTwoSectionsIsTotalledAfterItsAccounts) {
    // The sections run against the order of the accounts: 120431 is in section 3 and 120432 in
    // section 2. Sorting by section first would part the group, whose total is 60 + 40 = 100.
    store(u"g_171", school, member,
          {"2|120432530|90107020000000000530|40|Доли|02|F", "3|120431530|90101060000000000530|60|Акции|01|F"});
    const auto report = open("0503371", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, c[2], col::str_num}),
                ElementsAre("3|120431000|60|120431000", "2|120432000|40|120432000", "8|120430000|100|120432000",
                            "9|Всего|100|888888888"));
}

// The accounts offered are those that the members' own form admits (its scheme's filter), each under the form's
// digit and without its КОСГУ; the consolidated form's scheme lists no accounts of its own.
TEST_F(Form371, TheAccountPickerOffersTheAccountsOfTheMembersForm) {
    set_option(u"templ71", scheme_col::filtt, u"204,215"_s);
    store(u"g_171", school, member, {"2|120431530|90107020000000000530|100|Акции|01|F"});
    const auto report = open("0503371", chief);
    report->calculate();

    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet}, {"121531000"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::chet);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    const Table& offered = *dialogs.pick_requests.back().rows;
    // Without this check an empty list would pass the loop below without testing anything.
    ASSERT_FALSE(offered.empty());
    for (ConstRow account : offered) {
        const QString chet = account[col::chet];
        // The first digit is the form's own, so the filter's 204 and 215 are compared from the
        // second digit on.
        EXPECT_TRUE(one_of(chet.mid(1, 3), u"204", u"215") && chet.endsWith(u"000")) << chet.toStdString();
    }
    EXPECT_EQ(report->rows()[0][col::chet], "121531000");
}

// The budget's code makes the consolidating organisation only of a financial body or of a body of budgets.
TEST_F(Form371, OnlyTheBudgetOfAFinancialBodyOrOfBudgetsConsolidates) {
    store(u"g_171", school, member, {"2|120431530|90107020000000000530|100|Акции|01|F"});
    for (const auto& [type, computes] :
         std::vector<std::pair<OrganisationType, bool>>{{OrganisationType::administrator, false},
                                                        {OrganisationType::chief_administrator, false},
                                                        {OrganisationType::financial_body, true},
                                                        {OrganisationType::budgets, true}}) {
        // The type is set before the forms are rebuilt and the report is opened, so each pass
        // calculates under its own type.
        context.settings.qmembase.orgtyp_bas = int(type);
        context.rebuild_forms();
        const auto report = open("0503371", chief);
        report->calculate();
        // A type that does not consolidate leaves no rows at all, not even the grand total, though
        // the school's 100 is stored in every pass.
        EXPECT_EQ(report->rows().empty(), !computes) << int(type);
    }
}

// Keysystems takes the consolidated form as it stands, its totals with it.
TEST_F(Form371, GoesToKeysystemsWithItsTotals) {
    store(u"g_171", school, member,
          {"2|120431530|90107020000000000530|100|Акции|01|F", "3|121531000|90101060000000000540|10|Доли|03|F"});
    const auto report = open("0503371", chief);
    report->calculate();
    KeysystemsExport run;
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), run), {col::rasdel, col::chet, c[2]}),
                ElementsAre("2|120431000|100", "8|120430000|100", "3|121531000|10", "8|121530000|10", "9|Всего|110"));
}

TEST_F(Form371, KeptCodesAreCutByTheirGroupAndAnInvestmentWithoutOneIsRed) {
    set_scheme_options(u"templ371", "voc_bk");
    // Four digits are kept after the administrator, and for section 2 only.
    set_option(u"templ371", IntColumn(u"kol_zn"), 4, equals(col::rasdel, 2));
    store(u"g_171", school, member,
          {"2|120431530|90107020000000000530|100|Акции|01|F", "2|120431530|90107029900000000530|20|Акции|01|F",
           "2|120431530||7|Акции|01|F"});
    const auto report = open("0503371", chief);
    report->calculate();
    // Both codes of 901 0702 are cut to 000 0702 and filled with zeros to twenty digits, so 100 +
    // 20 = 120 on one line. The investment of 7 without a code shows twenty zeros and stays apart,
    // told by its `id` of 1.
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c[2], col::id}),
                ElementsAre("00000000000000000000|7|1", "00007020000000000000|120|0"));
}

}  // namespace
}  // namespace zelmina
