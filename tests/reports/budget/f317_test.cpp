#include "calc/derived/ras317.h"
#include "delivery/demo/demo_folder.h"
#include "reports/support/reports_test.h"
#include "support/context.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace col317;

const Columns levels{col::c[14], col::c[15], col::c[27], col::c[28], c60, c61};
const Columns consolidated{col::c[6], col::c[7], col::c[19], col::c[20]};

// The demo's district consolidates its two settlements: Заречное (rural, 9802) and Озерное (urban and twice as large,
// 9803). Each received the district's transfer for a part of its powers, which the consolidation excludes.
TEST(Demo317, IncomesAreTheSettlementsReportsLessWhatTheDistrictTransferredToThem) {
    DemoContext finance(demo::Role::financial_body);
    const auto report =
        make_report(finance.context, finance.context.forms().at(u"0503317_d"), {demo::budget_id, 12, Caller::window});
    report->load();
    report->calculate().show(finance.dialogs);
    const Table details =
        report->rows().filter([](ConstRow row) { return !row[col::calc_mark] && has_amounts(row, amounts_317()); });
    EXPECT_THAT(lines_of(details, Columns{col::kod} + levels + consolidated),
                ElementsAre("00010102010010000110|2400000|1200000|2375000|1187500|0|0|3600000|0|3562500|0",
                            "00010601030100000110|0|310000|0|296400|0|0|310000|0|296400|0",
                            "00010601030130000110|620000|0|592800|0|0|0|620000|0|592800|0",
                            "00020215001100000150|0|2400000|0|2400000|0|0|2400000|0|2400000|0",
                            "00020215001130000150|4800000|0|4800000|0|0|0|4800000|0|4800000|0",
                            "00020240014100000150|0|350000|0|350000|0|-350000|350000|0|0|350000",
                            "00020240014130000150|700000|0|700000|0|-700000|0|700000|0|0|700000"));
    const Table total = report->rows().filter(equals(col::str_num, 1000100));
    EXPECT_THAT(lines_of(total, consolidated + Columns{col::id}), ElementsAre("12780000|0|11651700|1050000|0"));
}

}  // namespace
}  // namespace zelmina
