#pragma once

// A body of budgets (organisation 1, code 9801, ОКТМО 98601000) in December, and its members: a municipal district
// (2), a rural (3) and an urban settlement (4), a budget without a level (5) and a city district (6).

#include "reports/support/reports_test.h"
#include "storage/year_folder.h"

namespace zelmina {

class BudgetsTest : public ReportsTest {
protected:
    static constexpr int budget = 1, district = 2, rural = 3, urban = 4, no_level = 5, city = 6;
    static constexpr int december = 12;

    BudgetsTest() {
        context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::none);
        context.settings.qmembase.month_bas = december;
        context.settings.qmembud.kodb_bud = "9801";
        context.settings.qmembud.okato_bud = "98601000";
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
            {"1|9801|БД|0|3", "2|9802|БД||3", "3|9803|БД||4", "4|9804|БД||5", "5|9805|БД||0", "6|9806|БД||2"});
        context.rebuild_forms();
    }

    // The budget's own report becomes one of the members.
    void become_financial_body() {
        context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
        context.rebuild_forms();
    }

    // The rows of these lines, in their order.
    static Lines on_lines(const Table& rows, const std::vector<int>& numbers, const Columns& columns,
                          const IntColumn& key = col::str_num) {
        return lines_of(rows.filter([&](ConstRow row) { return std::ranges::count(numbers, row[key]) > 0; }), columns);
    }
};

}  // namespace zelmina
