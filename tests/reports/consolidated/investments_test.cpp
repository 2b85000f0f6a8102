// 0503371, the financial investments of the consolidated budget.

#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn kind_name{u"c3"}, kind_code{u"c4"};

class Form371 : public ReportsTest {
protected:
    Form371() { consolidate_as_budget(); }

    const Columns member{col::rasdel, col::chet, col::kod, c[2], kind_name, kind_code, col::calc_mark};
    const Columns shown{col::rasdel, col::chet, col::kod, c[2], kind_code, col::str_num, col::id};
};

TEST_F(Form371, TheMembersInvestmentsBySyntheticAccountCodeAndKind) {
    store(u"g_171", school, member,
          {"2|120431530|90107020000000000530|100|Акции|01|F", "2|120431530|90107020000000000530|0|Акции|02|F",
           "8|120430000|Итого по коду счета:|100|||T"});
    store(u"g_171", library, member, {"2|120431540|90107020000000000540|50|Акции|01|F"});
    store(u"g_171", outsider, member, {"3|121531000|90101060000000000540|10|Доли|03|F"});  // krn "0" counts here
    store(u"g_171", chief, member, {"2|120431530|90107020000000000530|5000|Акции|01|F"});

    const auto report = open("0503371", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("2|120431000|00000000000000000000|150|01|120431000|0",
                            "8|120430000|Итого по коду счета:|150||120431000|0",
                            "3|121531000|00000000000000000000|10|03|121531000|0",
                            "8|121530000|Итого по коду счета:|10||121531000|0", "9|Всего||160||888888888|0"));
}

// An account group whose investments stand in two sections is totalled after all of them, wherever its last row
// stood before.
TEST_F(Form371, AGroupOfTwoSectionsIsTotalledAfterItsAccounts) {
    store(u"g_171", school, member,
          {"2|120432530|90107020000000000530|40|Доли|02|F", "3|120431530|90101060000000000530|60|Акции|01|F"});
    const auto report = open("0503371", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, c[2], col::str_num}),
                ElementsAre("3|120431000|60|120431000", "2|120432000|40|120432000", "8|120430000|100|120432000",
                            "9|Всего|100|888888888"));
}

// The budget's code makes the consolidating organisation only of a financial body or of a body of budgets.
TEST_F(Form371, OnlyTheBudgetOfAFinancialBodyOrOfBudgetsConsolidates) {
    store(u"g_171", school, member, {"2|120431530|90107020000000000530|100|Акции|01|F"});
    for (const auto& [type, computes] :
         std::vector<std::pair<OrganisationType, bool>>{{OrganisationType::administrator, false},
                                                        {OrganisationType::chief_administrator, false},
                                                        {OrganisationType::financial_body, true},
                                                        {OrganisationType::budgets, true}}) {
        context.settings.qmembase.orgtyp_bas = int(type);
        context.rebuild_forms();
        const auto report = open("0503371", chief);
        report->calculate();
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
    set_option(u"templ371", IntColumn(u"kol_zn"), 4, equals(col::rasdel, 2));
    store(u"g_171", school, member,
          {"2|120431530|90107020000000000530|100|Акции|01|F", "2|120431530|90107029900000000530|20|Акции|01|F",
           "2|120431530||7|Акции|01|F"});
    const auto report = open("0503371", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, c[2], col::id}),
                ElementsAre("00000000000000000000|7|1", "00007020000000000000|120|0"));
}

}  // namespace
}  // namespace zelmina
