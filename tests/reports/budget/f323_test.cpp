// The consolidated cash flows: members by level, less the transfers between the budgets of the territory.

#include <gmock/gmock.h>

#include "reports/support/reports_test.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

constexpr IntColumn str_num1{u"str_num1"};

// A body of budgets (1) and its members: a municipal district (2), a rural (3) and an urban settlement (4), and a
// budget without a level (5).
class Form323 : public ReportsTest {
protected:
    static constexpr int budget = 1, district = 2, rural = 3, urban = 4, no_level = 5;

    Form323() {
        context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
        context.settings.qmembase.month_bas = 12;
        context.settings.qmembud.kodb_bud = "9801";
        context.settings.qmembud.okato_bud = "98601000";
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
            {"1|9801|БД|0|3", "2|9802|БД|0|3", "3|9803|БД||4", "4|9804|БД||5", "5|9805|БД||0"});
        context.rebuild_forms();
        const Columns lines{str_num1, c[4]};
        store(u"m_123", district, lines, {"310|1000", "2710|400"}, 12);
        store(u"m_123", rural, lines, {"310|200", "710|150"}, 12);
        store(u"m_123", urban, lines, {"310|300", "710|250"}, 12);
        store(u"m_123", no_level, lines, {"310|9999"}, 12);
    }
};

// The settlements' receipts from the district and its transfer to them leave the consolidated budget, by the sign
// of the line. A receipt booked on the payments from budgets counts by what it settled, a non-monetary one not at
// all.
TEST_F(Form323, MembersFillTheirLevelsLessTheirTransfers) {
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), c[6], c[7]},
        {"3|12|140110151|140110151|121002000|05|98601000|0|150", "4|12|140110151|140110151|121002000|05|98601000|0|250",
         "4|12|140110151|140110151|130405251|05|98601000|100|30", "4|12|140110151|140110151|120551561|05|98601000|0|9",
         "2|12|140120251|140120251|121002000|10|98601410|400|0"});
    const auto report = open("0503323_1", budget);
    report->calculate().show(dialogs);

    const Columns shown{str_num1,           c[6],   c[7], c[13], c[14], c[15], ColumnName(u"c56"), ColumnName(u"c57"),
                        ColumnName(u"c58"), col::id};
    const auto on = [&](int line) { return lines_of(report->rows().filter(equals(str_num1, line)), shown); };
    EXPECT_THAT(on(310), ElementsAre("310|1500|0|1000|300|200|0|0|0|0"));
    EXPECT_THAT(on(710), ElementsAre("710|-70|470|0|250|150|0|-320|-150|7"));
    EXPECT_THAT(on(2710), ElementsAre("2710|0|400|400|0|0|-400|0|0|0"));
}

}  // namespace
}  // namespace zelmina
