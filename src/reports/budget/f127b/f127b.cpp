/*
 * Calculates the plan of 0503127b from the detail rows of its members. The rows are stripped to
 * the wanted amounts, given their administrator, and then summed by code.
 */
#include "reports/budget/f127b/f127b.h"

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "table/amounts.h"

namespace zelmina {

using namespace scheme_col;

MemberSum members_127b() {
    return {.consolidator = Consolidator::administrator_code,
            .rule = {.left_out = MemberRule::LeftOut::nobody},
            .rows = is_detail};
}

Table assignments_of_members(const creport& report, Table rows, const Columns& amounts, const TextColumn& code) {
    clear_amounts(rows, amounts);
    if (!option_of(report.scheme(), voc_adm)) set_administrator(rows, code, "000");
    return rows;
}

Calculation sum_coded_assignments(const creport& report, const Table& members) {
    Table rows = assignments_of_members(report, members, {col::plan}, col::kod);
    // Tests single rows and not their sum: plans of 100 and -100 under one code both pass and are
    // added up below.
    rows.erase_if([](ConstRow row) { return row[col::kod].isEmpty() || row[col::plan] == 0; });
    if (!option_of(report.scheme(), voc_kodp)) drop_sub_kind(rows);
    return Calculation::of(rows.sum_by({col::kod}));
}

}  // namespace zelmina
