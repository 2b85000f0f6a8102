// The plan of 0503124 where the scheme does not calculate it: the financial body's saved report, else last month's,
// and the plan that the organisations marked "п124" keep in their 0503127, which either of those replaces.

#include "calc/filler_fixture.h"

namespace zelmina {
namespace {

using namespace post;

const std::string schooling = "901|0702|0110100590|";
const std::string loan = "90101020000050000710";

class CashReportPlans : public FromPostings {
protected:
    CashReportPlans() {
        context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
        put(u"org", {col::id, col::inn, col::plat_mark, krn}, {"1|7700000001|БД|", "2|7700000002|БД|п124"});
        set_option(u"templ24", u"voc_plan", false);
    }
    Lines filled(const QString& table, const Columns& columns) { return lines_of(calculate(table).rows, columns); }
};

// Nothing saved for March: the library's 800 stays, unless the user takes February's plan, which has no rows.
TEST_F(CashReportPlans, TheMarkedOrganisationsExpensePlanStaysUnlessLastMonthsIsTaken) {
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::plan},
        {"2|3|" + schooling + "244|800"});
    write_postings({nd, nk, gsum, adm, rasdr, cst, cstv}, {"140220221|120211610|300|" + schooling + "244"});
    const std::pair<Answer, const char*> cases[] = {{Answer::no, "800|300"}, {Answer::yes, "0|300"}};
    for (const auto& [answer, row] : cases) {
        dialogs.will_answer("за прошлый месяц", answer);
        EXPECT_THAT(filled("mras_124", {col::c[4], col::c[6]}), ElementsAre(row)) << int(answer);
    }
}

// January has no last month: the user is still offered one, and taking it adds nothing, though rows of no month lie
// in the table.
TEST_F(CashReportPlans, JanuaryTakesNoPlanOfLastMonth) {
    context.settings.qmembase.month_bas = 1;
    put(u"mdoh_124", {col::org_id, col::month_n, col::kod, col::c[4]}, {"1|0|90111301995050000130|700"});
    write_postings({nd, nk, gsum, adm, rasdd, mes}, {"120211510|140210131|80|901|11301995050000130|01"});
    dialogs.will_answer("за прошлый месяц", Answer::yes);
    EXPECT_THAT(filled("mdoh_124", {col::month_n, col::kod, col::c[4], col::c[5]}),
                ElementsAre("1|90111301995050000130|0|80"));
}

// The saved 500 of March replaces the library's 800 under the same code, rather than adding to it; the payment of 25
// keeps its execution and has no plan.
TEST_F(CashReportPlans, TheSavedSourcesPlanReplacesTheMarkedOrganisations) {
    put(u"kist_127", {col::org_id, col::month_n, col::kod, col::plan}, {"2|3|" + loan + "|800"});
    put(u"mist_124", {col::org_id, col::month_n, col::kod, col::c[4]}, {"1|3|" + loan + "|500"});
    write_postings({nd, nk, gsum, adm, ist, adm1, ist1}, {"140210510|120211610|25|901|01050201050000510||"});
    EXPECT_THAT(lines_of(calculate("mist_124").rows.filter(std::not_fn(equals(col::kod, ""))),
                         {col::kod, col::c[4], col::c[6]}),
                ElementsAre(loan + "|500|0", "90101050201050000510|0|-25"));
}

}  // namespace
}  // namespace zelmina
