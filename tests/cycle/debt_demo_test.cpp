// 0503172 on the demo: the financial body's credit to a settlement, the administration's bank loan and the
// financial body's guarantee.

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using col::c;

constexpr int december = 12;

Table calculated(Context& context, const QString& form_num, int org_id) {
    const auto report = make_report(context, context.forms().at(form_num), {org_id, december, Caller::batch});
    report->load();
    report->calculate();
    report->total();
    return report->rows();
}

TEST(DebtOnTheDemo, TheCreditLentLastYearIsOwedWhole) {
    DemoContext finance(demo::Role::financial_body);
    // Lent 400 000 last year, to be returned by December of next year.
    EXPECT_THAT(
        lines_of(calculated(finance.context, "0503172_1", demo::financial_body.id), {col::chet, col::kod, c[2], c[3]}),
        ElementsAre("120711000|99201060502050000000|400000|400000", "Всего||400000|400000"));
    EXPECT_THAT(lines_of(calculated(finance.context, "0503172_3", demo::financial_body.id),
                         {col::rasdel, col::chet, c[8], c[9], c[5], c[6]}),
                ElementsAre("2|120711000|9801000231|Администрация Озерного городского поселения|400000|400000",
                            "2|120711000|||400000|400000", "9|Всего|||400000|400000"));
    EXPECT_THAT(lines_of(calculated(finance.context, "0503172_4", demo::budget_id), {c[2], c[3], c[4]}),
                ElementsAre("9801000270|3000000|3000000", "Всего|3000000|3000000"));
}

TEST(DebtOnTheDemo, TheAdministrationsBankLoanIsItsDebt) {
    DemoContext chief(demo::Role::chief_administrator);
    // 1 500 000 borrowed and 900 000 repaid in each year.
    EXPECT_THAT(
        lines_of(calculated(chief.context, "0503172_2", demo::administration.id), {col::chet, col::kod, c[2], c[3]}),
        ElementsAre("130113000|90101020000050000000|600000|1200000", "Всего||600000|1200000"));
}

}  // namespace
}  // namespace zelmina
