#include "reports/budget/f127b/f127b.h"

#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/members.h"
#include "table/amounts.h"

namespace zelmina {

using namespace scheme_col;

std::optional<Table> assignments_of_members(const creport& report, const Columns& amounts, const TextColumn& code) {
    const Context& context = report.context();
    if (!report.org_id() || report.organisation().inn != context.kppp()) return std::nullopt;

    Table rows = rows_of_members(report, is_detail, {.left_out = MemberRule::LeftOut::nobody});
    clear_amounts(rows, amounts);
    if (!option_of(report.scheme(), voc_adm)) set_administrator(rows, code, "000");
    return rows;
}

Calculation sum_coded_assignments(const creport& report) {
    std::optional<Table> rows = assignments_of_members(report, {col::plan}, col::kod);
    if (!rows) return {};
    rows->erase_if([](ConstRow row) { return row[col::kod].isEmpty() || row[col::plan] == 0; });
    if (!option_of(report.scheme(), voc_kodp)) drop_sub_kind(*rows);
    return Calculation::of(rows->sum_by({col::kod}));
}

}  // namespace zelmina
