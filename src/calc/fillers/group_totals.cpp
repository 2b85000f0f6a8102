// Forms of a budget or a chief administrator that are the sums of the other organisations' saved ones.

#include "calc/columns.h"
#include "calc/fillers/fillers.h"
#include "calc/other_reports.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

Table rows_of_group(const FillerRun& run, QStringView table, const QString& plat_mark, const RowTest& where = {}) {
    const Organisation head{.id = run.orgid(), .inn = run.finn, .plat_mark = plat_mark};
    return rows_of_members(run.context, table, head, run.month, {.same_kind = true}, where);
}

}  // namespace

Filling zap120s(FillerRun& run) {
    const OrganisationType type = run.context.OrgType();
    if (!one_of(type, OrganisationType::financial_body, OrganisationType::budgets)) {
        run.context.dialogs().inform({"Расчет для данного статуса не предусмотрен", "Возврат"});
        return {};
    }
    Table rows = rows_of_group(run, type == OrganisationType::budgets ? u"g_120" : u"g_130", run.plat_mark1);
    if (type == OrganisationType::financial_body) rows.append(rows_of_group(run, u"g_140", run.plat_mark1));

    const Columns amounts = amount_columns(rows);
    const Lookup lines(run.table(u"templs20").distinct({col::str_num}), {col::str_num});
    rows = join(rows.select(Columns{col::org_id, col::month_n, col::str_num} + amounts), {col::str_num}, lines,
                {col::str_num, col::chet, col::bal_name, col::calc_mark},
                type == OrganisationType::budgets ? Join::inner : Join::left);
    return {.rows = rows.sum_by({col::str_num}, amounts)};
}

// The investments are summed by kind, budget code and account without its KOSGU. The account is either the end of a
// long `kod` or a column of its own.
Filling zap160gr(FillerRun& run) {
    constexpr int code_with_account = 26;
    Table rows = rows_of_group(run, run.fali, run.fplat, [](ConstRow row) { return row[col::c[2]] != 0; });
    rows.add_column(text_field(col::chet, 9));
    for (Row row : rows) {
        const QString code = row[col::kod].trimmed();
        if (code.size() >= code_with_account) row[col::kod] = code.left(17) + code.right(9).left(6) + "000";
        if (!row[col::chet].isEmpty()) row[col::chet] = slice(row[col::chet], 1, 6) + "000";
    }
    const Columns key{col::rasdel, col::kod, col::chet, col::c[3], col::c[4]};
    return {
        .rows =
            rows.select(key + Columns{col::org_id, col::month_n, col::c[2], col::calc_mark}).sum_by(key, {col::c[2]})};
}

}  // namespace zelmina
